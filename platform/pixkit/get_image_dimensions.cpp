/*
 * Finds a picture's width and height by reading only its header bytes, either from the disk file
 * or from the archive copy the data resolver points to. HeaderSource hides which of the two it is
 * behind bounds-checked reads. The PNG, BMP and JPEG readers are tried in that order; each checks
 * its own signature first, and the first match wins. Sides outside 1..8192 are refused, and every
 * failure is logged and leaves 0 x 0.
 */
#include "pixkit/get_image_dimensions.h"

#include "tessel/kv_file.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Sides beyond this are refused: no decoder of ours reads them.
constexpr int64_t kMaxSide = 8192;
// A JPEG's frame header lies within its first markers; further than this is not a header.
constexpr int64_t kMaxHeaderScan = 4 * 1024 * 1024;

// Reads byte ranges from a disk file or from a file already in memory (the archive).
class HeaderSource {
public:
    explicit HeaderSource(std::FILE* f) : m_file(f) {
        // The size comes from seeking to the end; when that fails it stays 0, and every Read then
        // fails. The source owns the file and closes it on destruction.
        if (f && std::fseek(f, 0, SEEK_END) == 0) {
            long size = std::ftell(f);
            m_size = size > 0 ? size : 0;
        }
    }
    explicit HeaderSource(KvFile&& memory) : m_memory(std::move(memory)) {
        m_size = static_cast<int64_t>(m_memory.Size());
    }
    ~HeaderSource() {
        if (m_file) std::fclose(m_file);
    }
    HeaderSource(const HeaderSource&) = delete;
    HeaderSource& operator=(const HeaderSource&) = delete;

    int64_t Size() const { return m_size; }
    bool Read(int64_t offset, void* out, size_t n) {
        // Refuses any range that reaches past the measured size, so the readers need no length
        // checks of their own.
        if (offset < 0 || offset + int64_t(n) > m_size) return false;
        if (m_file) {
            if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) return false;
            return std::fread(out, 1, n, m_file) == n;
        }
        std::memcpy(out, m_memory.Data() + offset, n);
        return true;
    }

private:
    std::FILE* m_file = nullptr;
    KvFile m_memory;
    int64_t m_size = 0;
};

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}
uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

bool Png(HeaderSource& s, int64_t& w, int64_t& h) {
    uint8_t b[24];
    if (!s.Read(0, b, sizeof b)) return false;
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The 8-byte signature is followed by the first chunk's length (at least 13 for IHDR) and its
    // type; width and height are the first two big-endian words of the IHDR body, at offsets 16
    // and 20.
    if (std::memcmp(b, kSig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0 || Be32(b + 8) < 13) return false;
    w = Be32(b + 16);
    h = Be32(b + 20);
    return true;
}

bool Bmp(HeaderSource& s, int64_t& w, int64_t& h) {
    uint8_t b[26];
    if (!s.Read(0, b, sizeof b) || b[0] != 'B' || b[1] != 'M') return false;
    // The 14-byte file header is followed by the info header, whose first word is its own size; a
    // size of 40 or more means 32-bit signed sizes at offsets 18 and 22.
    int32_t headerSize = Le32(b + 14);
    if (headerSize == 12) { // the old core header: 16-bit sizes
        w = Le16(b + 18);
        h = Le16(b + 20);
        return true;
    }
    if (headerSize < 40) return false;
    w = Le32(b + 18);
    int64_t height = Le32(b + 22);
    h = height < 0 ? -height : height; // negative: stored top-down
    return true;
}

bool Jpeg(HeaderSource& s, int64_t& w, int64_t& h) {
    uint8_t b[9];
    if (!s.Read(0, b, 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
    int64_t pos = 2;
    const int64_t end = std::min(s.Size(), kMaxHeaderScan);
    while (pos + 2 <= end) {
        if (!s.Read(pos, b, 2) || b[0] != 0xFF) return false;
        uint8_t marker = b[1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return false; // image data before any frame header
        if (!s.Read(pos, b, 2)) return false;
        uint32_t length = Be16(b);
        if (length < 2) return false;
        // SOF markers C0..CF carry the frame header, except C4, C8 and CC, which mark other
        // segments; the body starts with the 2-byte length and a 1-byte precision, so the height
        // sits at offset 3 and the width at offset 5.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || !s.Read(pos, b, 7)) return false;
            h = Be16(b + 3);
            w = Be16(b + 5);
            return true;
        }
        // A segment length counts its own two bytes, so this step lands on the next marker.
        pos += length;
    }
    return false;
}

} // namespace

bool GetImageDimensions(const char* file, int& width, int& height) {
    width = height = 0;
    const char* name = file ? file : "";
    KvResolvedPath where;
    // A folder and a path the resolver cannot place fail alike.
    if (!*name || !KvResolveDataPath(name, &where) || where.isFolder) {
        KvLog(KV_WARN, "picture size of %s: file not found", name);
        return false;
    }
    std::unique_ptr<HeaderSource> source;
    if (where.source == KvResolvedPath::DISK) {
        std::FILE* f = std::fopen(where.diskPath, "rb");
        if (!f) {
            KvLog(KV_WARN, "picture size of %s: cannot open the file", name);
            return false;
        }
        source = std::make_unique<HeaderSource>(f);
    } else {
        KvFile memory = KvReadDataFile(name);
        if (!memory.IsValid()) {
            KvLog(KV_WARN, "picture size of %s: cannot read the file", name);
            return false;
        }
        source = std::make_unique<HeaderSource>(std::move(memory));
    }
    int64_t w = 0;
    int64_t h = 0;
    bool ok = Png(*source, w, h) || Bmp(*source, w, h) || Jpeg(*source, w, h);
    if (!ok) {
        KvLog(KV_WARN, "picture size of %s: not a PNG, JPEG or BMP header", name);
        return false;
    }
    // A BMP width can be read as negative; it fails here together with every other side outside
    // 1..8192.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        KvLog(KV_WARN, "picture size of %s: %lld x %lld is not a usable size", name,
              static_cast<long long>(w), static_cast<long long>(h));
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
