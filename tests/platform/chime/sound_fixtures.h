#pragma once
// Small sound files made by the tests: a PCM WAVE, a real Ogg Vorbis stream, a one-note MIDI
// file and its RIFF RMID wrapper, and a throw-away data root to put them in.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace chimetest {

using Bytes = std::vector<std::uint8_t>;

// 16-bit mono PCM at `rate` Hz, a quiet sine of `ms` milliseconds.
Bytes MakeWave(int ms, int rate = 22050);
// Ogg Vorbis, mono, `ms` milliseconds.
Bytes MakeOgg(int ms, int rate = 22050);
// The same stream with another sample rate in its identification header (the page's checksum made
// anew, so the decoder takes it).
Bytes WithOggRate(Bytes ogg, std::uint32_t rate);
// A type-0 standard MIDI file playing one note.
Bytes MakeMidi();
// RIFF WAVE of the given chunks (tag, body) in order; an odd body is followed by its pad byte
// unless `padded` is false.
Bytes MakeRiffWave(std::initializer_list<std::pair<const char*, Bytes>> chunks, bool padded = true);
// RIFF "RMID" with a "data" chunk holding `midi` (and an "INFO" list before it).
Bytes WrapRmid(const Bytes& midi);
// The 44-byte RIFF WAVE file that made the mixer's music reader run strlen past a heap block: a
// LIST chunk whose title ("Tun" and three more bytes) has no NUL inside the chunk, and neither
// format nor data.
Bytes ListTitleWithoutNul();

// A fresh data root in a temporary folder, set as the data root while it lives.
class DataRoot {
public:
    DataRoot();
    ~DataRoot();
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    const std::string& Path() const { return m_path; } // ends with '/'
    // Writes root + relative (folders made as needed).
    void Write(const std::string& relative, const Bytes& bytes) const;

private:
    std::string m_path;
};

} // namespace chimetest
