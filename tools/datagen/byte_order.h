// Little- and big-endian byte appenders for the file writers.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

// Writes only the low 16 bits of v, low byte first: 0x1234 gives 34 12.
inline void PutLe16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
    PutLe16(b, v & 0xffff);
    PutLe16(b, v >> 16);
}
inline void PutBe16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
// High half first, e.g. 0x01020304 gives 01 02 03 04, the reverse of PutLe32.
inline void PutBe32(std::vector<uint8_t>& b, uint32_t v) {
    PutBe16(b, v >> 16);
    PutBe16(b, v & 0xffff);
}

} // namespace datagen
