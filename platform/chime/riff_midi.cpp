#include "chime/riff_midi.h"

#include <cstring>

namespace chime {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool HasTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

bool IsStandardMidi(const std::uint8_t* data, std::size_t size) {
    return data && size >= 4 && HasTag(data, "MThd");
}

namespace {

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Reads a variable-length number of at most four bytes inside [at, end).
bool ReadVarLen(const std::uint8_t* data, std::size_t& at, std::size_t end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return false;
        const std::uint8_t c = data[at++];
        value = (value << 7) | (c & 0x7F);
        if (!(c & 0x80)) return true;
    }
    return false;
}

// One track's events, up to its end-of-track event; `ticks`, the time up to that event.
bool CheckTrack(const std::uint8_t* data, std::size_t at, std::size_t end, std::uint64_t& ticks,
                std::string& error) {
    std::uint8_t running = 0;
    ticks = 0;
    while (true) {
        std::uint32_t delta = 0;
        if (!ReadVarLen(data, at, end, delta) || at >= end) {
            error = "a MIDI track ends without its end-of-track event or has a bad time";
            return false;
        }
        ticks += delta;
        std::uint8_t status = data[at];
        if (status & 0x80) {
            ++at;
        } else if (running) {
            status = running;
        } else {
            error = "a MIDI event has no status";
            return false;
        }
        std::uint32_t length = 0;
        // The synthesiser keeps a meta or system-exclusive event's status running, as no other
        // reader does: a data byte after one would be read there as another such event (00 2F 00
        // as the track's end). Such a track needs a status of its own for its next channel event.
        if (status >= 0xF0) running = 0;
        if (status == 0xFF) {
            if (at >= end) break;
            const std::uint8_t type = data[at++];
            if (!ReadVarLen(data, at, end, length) || length > end - at) break;
            // The synthesiser fails on these meta events at any other length.
            static const struct {
                std::uint8_t type;
                std::uint32_t length;
                const char* error;
            } kFixed[] = {
                {0x2F, 0, "a MIDI end-of-track event is not empty"},
                {0x51, 3, "a MIDI tempo event is not three bytes"},
                {0x54, 5, "a MIDI SMPTE offset event is not five bytes"},
                {0x58, 4, "a MIDI time signature event is not four bytes"},
                {0x59, 2, "a MIDI key signature event is not two bytes"},
            };
            for (const auto& fixed : kFixed) {
                if (type == fixed.type && length != fixed.length) {
                    error = fixed.error;
                    return false;
                }
            }
            at += length;
            if (type == 0x2F) return true;
            continue;
        }
        if (status == 0xF0) {
            if (!ReadVarLen(data, at, end, length) || length > end - at) break;
            at += length;
            continue;
        }
        // The synthesiser knows no escape event (F7): it fails on the track.
        if (status >= 0xF0) {
            error = "a MIDI event of an unknown kind";
            return false;
        }
        running = status;
        const std::uint8_t kind = status & 0xF0;
        length = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (length > end - at) break;
        // A data byte below 128: one above it would be read by the synthesiser as a new event,
        // and the track as another one than this check reads.
        for (std::uint32_t i = 0; i < length; ++i) {
            if (data[at + i] & 0x80) {
                error = "a MIDI event's data byte is not below 128";
                return false;
            }
        }
        at += length;
    }
    error = "a MIDI event runs past the end of its track";
    return false;
}

} // namespace

bool CheckStandardMidi(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (!IsStandardMidi(data, size) || size < 14) {
        error = "not a standard MIDI file";
        return false;
    }
    // The synthesiser reads a header of exactly six bytes, of format 0, 1 or 2.
    const std::uint32_t headerLength = ReadBe32(data + 4);
    if (headerLength != 6 || data[8] != 0 || data[9] > 2) {
        error = "the MIDI header is not one of the formats 0, 1 and 2";
        return false;
    }
    const unsigned tracks = static_cast<unsigned>(data[10]) << 8 | data[11];
    if (data[12] & 0x80) {
        error = "it counts time in SMPTE frames, which the synthesiser does not play";
        return false;
    }
    if (tracks == 0) {
        error = "the MIDI file has no tracks";
        return false;
    }
    std::size_t at = 8 + static_cast<std::size_t>(headerLength);
    std::uint64_t longest = 0;
    for (unsigned found = 0; found < tracks;) {
        if (size - at < 8) {
            error = "the MIDI file ends before its last track";
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (data[at + i] & 0x80) {
                error = "a MIDI chunk name is not ASCII";
                return false;
            }
        }
        const std::size_t length = ReadBe32(data + at + 4);
        if (length > size - at - 8) {
            error = "a MIDI chunk runs past the end of the file";
            return false;
        }
        // The synthesiser's loader cannot step over another chunk while it looks for a track: it
        // fails, and a looping song that fails to load loops in the audio thread for ever.
        if (!HasTag(data + at, "MTrk")) {
            error = "a chunk that is not a track comes before the last MIDI track";
            return false;
        }
        std::uint64_t ticks = 0;
        if (!CheckTrack(data, at + 8, at + 8 + length, ticks, error)) return false;
        if (ticks > longest) longest = ticks;
        ++found;
        at += 8 + length;
    }
    // Looped, a song in which no time passes starts over and over within one block of sound, for
    // ever, in the audio thread.
    if (longest == 0) {
        error = "no time passes in the song: every track ends where it begins";
        return false;
    }
    return true;
}

bool UnwrapRiffMidi(const std::uint8_t* data, std::size_t size, ByteRange& payload, std::string& error) {
    payload = ByteRange{0, size};
    if (!data || size < 12 || !HasTag(data, "RIFF") || !HasTag(data + 8, "RMID")) return true;
    // The outer size may be rounded by some writers; the file's own length bounds the walk.
    std::size_t end = size;
    const std::size_t declared = static_cast<std::size_t>(ReadLe32(data + 4)) + 8;
    if (declared < end) end = declared;
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::size_t chunkSize = ReadLe32(data + at + 4);
        const std::size_t body = at + 8;
        if (chunkSize > end - body) {
            error = "RIFF chunk size runs past the end of the file";
            return false;
        }
        if (HasTag(data + at, "data")) {
            payload = ByteRange{body, chunkSize};
            return true;
        }
        at = body + chunkSize + (chunkSize & 1);
    }
    error = "RIFF MIDI file without a \"data\" chunk";
    return false;
}

} // namespace chime
