/*
 * Writes the generator's files under one root folder and turns canvases into picture files on the
 * way. WriteFile is the only path to disk: it records each name lower-cased and throws on a second
 * write, checks that every folder keeps one spelling, creates the parent folders and writes the
 * bytes. Encode picks PNG, JPEG or BMP from the name's extension and passes the encoder a row
 * callback (RowMap) that rewrites each row as it is encoded. Picture, Masked, Keyed and Alpha
 * differ only in that callback and in how they call the encoders.
 */
#include "output.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>

namespace datagen {

// Game names use backslashes, but paths and set keys are built with forward slashes, so "a\\b.png"
// becomes "a/b.png".
std::string ToSlashes(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Only A to Z are lowered and other bytes stay as they are, so every case-insensitive comparison
// here folds ASCII letters only.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    // The length check comes first so substr never starts before the string; "PIC.PNG" against
    // ".png" compares ".png" with ".png" and returns true.
    return s.size() >= suffix.size() && LowerAscii(s.substr(s.size() - suffix.size())) == LowerAscii(suffix);
}

void MakeParentDirs(const std::string& path) {
    // Starting at 1 keeps a leading '/' from asking mkdir for the empty string. Each later slash
    // names one ancestor, created shallowest first; the last component has no slash after it, so
    // the file itself is never made a folder.
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string dir = path.substr(0, i);
        // A folder that already exists (EEXIST) is accepted; any other mkdir failure stops the
        // run.
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create folder " + dir);
    }
}

Output::Output(std::string root) : m_root(std::move(root)) {
    // The trailing slash lets WriteFile join root and name by plain concatenation; an empty root
    // stays empty, leaving names relative to the working folder.
    if (!m_root.empty() && m_root.back() != '/') m_root += '/';
}

void Output::WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string rel = ToSlashes(name);
    // The set holds lower-cased names, so "A/B.png" followed by "a/b.PNG" counts as the same file
    // and throws.
    if (!m_written.insert(LowerAscii(rel)).second) throw std::runtime_error("file written twice: " + name);
    // Each folder exists once on disk, so every name must spell it the same way.
    for (size_t i = rel.find('/'); i != std::string::npos; i = rel.find('/', i + 1)) {
        // Each prefix before a slash is a folder: "gfx/ui/x.png" checks "gfx", then "gfx/ui".
        const std::string folder = rel.substr(0, i);
        // emplace keeps the first spelling seen for a key; a later folder with the same lower-case
        // key but different letters fails the comparison below.
        const auto it = m_folders.emplace(LowerAscii(folder), folder).first;
        if (it->second != folder)
            throw std::runtime_error("folder spelled two ways: " + it->second + ", " + folder);
    }
    const std::string path = m_root + rel;
    MakeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // ok is computed before fclose so the file is closed in every case; a short write and a failed
    // close give the same error.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

Bytes Output::Encode(const std::string& name, const Canvas& c, RowMap map) const {
    if (EndsWithNoCase(name, ".png")) return EncodePng(c, false, map);
    if (EndsWithNoCase(name, ".jpg")) return EncodeJpeg(c, 90, map);
    if (EndsWithNoCase(name, ".bmp")) return EncodeBmp24(c, map);
    throw std::runtime_error("unknown picture type: " + name);
}

// The pictures are stored changed (opaque, hardened, keyed) row by row on the way to the
// encoder: the canvas given is never copied.
namespace {

// Hardens alpha at the midpoint: 127 becomes 0 and 128 becomes 255.
uint8_t Hard(uint8_t a) {
    return a >= 128 ? 255 : 0;
}

// Passes alpha / 255 to Shade as the factor (about 0.5 for alpha 128), then forces alpha to 255.
void OverBlack(const Rgba* from, Rgba* to, int n, int) {
    for (int i = 0; i < n; ++i) to[i] = WithAlpha(Shade(from[i], from[i].a / 255.0), 255);
}

// Colours under alpha 0 never show; black keeps the files small.
void MaskedColours(const Rgba* from, Rgba* to, int n, int) {
    // Any nonzero alpha keeps the colour at full opacity; the separate mask file carries the real
    // alpha.
    for (int i = 0; i < n; ++i) to[i] = from[i].a ? WithAlpha(from[i], 255) : Rgb(0, 0, 0);
}
void HardMaskedColours(const Rgba* from, Rgba* to, int n, int) {
    // Uses the same threshold of 128 as HardAlpha, so the colour file and the hard mask agree on
    // which pixels are present.
    for (int i = 0; i < n; ++i) to[i] = Hard(from[i].a) ? WithAlpha(from[i], 255) : Rgb(0, 0, 0);
}
// Row map for hard masks: colours pass through and only alpha is snapped to 0 or 255.
void HardAlpha(const Rgba* from, Rgba* to, int n, int) {
    for (int i = 0; i < n; ++i) {
        to[i] = from[i];
        to[i].a = Hard(from[i].a);
    }
}

// Pixels below alpha 128 become the key; the others become opaque, and one already equal to (255,
// 0, 255) gets red 254 so it cannot be read as transparent.
void KeyedColours(const Rgba* from, Rgba* to, int n, int y) {
    for (int i = 0; i < n; ++i) {
        Rgba p = from[i];
        if (p.a < 128) {
            p = kKey;
        } else {
            p.a = 255;
            if (p.r == 255 && p.g == 0 && p.b == 255) p.r = 254; // the key colour is used nowhere else
        }
        to[i] = p;
    }
    // The first pixel of row 0 is set to the key whatever it held, so a reader can take the key
    // colour from pixel (0, 0).
    if (y == 0 && n > 0) to[0] = kKey;
}

// Fully transparent pixels are stored as clear black.
void ClearUnderZero(const Rgba* from, Rgba* to, int n, int) {
    // Any nonzero alpha, however small, keeps both its colour and its alpha.
    for (int i = 0; i < n; ++i) to[i] = from[i].a == 0 ? kClear : from[i];
}
// Alpha is hardened first; pixels that drop to 0 become kClear, and the rest keep their colour
// with alpha 255.
void HardClearUnderZero(const Rgba* from, Rgba* to, int n, int) {
    for (int i = 0; i < n; ++i) {
        const uint8_t a = Hard(from[i].a);
        to[i] = a == 0 ? kClear : Rgba{from[i].r, from[i].g, from[i].b, a};
    }
}

} // namespace

void Output::Picture(const std::string& name, const Canvas& c) {
    WriteFile(name, Encode(name, c, OverBlack));
}

void Output::Masked(const std::string& name, const std::string& mask, const Canvas& c, bool hard) {
    // Both encodings are finished before either file is written, so an encoder error leaves
    // neither file on disk; the soft mask is encoded with no row map.
    const Bytes colours = Encode(name, c, hard ? HardMaskedColours : MaskedColours);
    const Bytes alpha = EncodeMaskBmp(c, hard ? HardAlpha : nullptr);
    WriteFile(name, colours);
    WriteFile(mask, alpha);
}

void Output::Keyed(const std::string& name, const Canvas& c) {
    // JPEG is lossy and would not keep the exact key colour, so such names are refused before
    // encoding.
    if (EndsWithNoCase(name, ".jpg")) throw std::runtime_error("keyed pictures are never JPEG: " + name);
    WriteFile(name, Encode(name, c, KeyedColours));
}

void Output::Alpha(const std::string& name, const Canvas& c, bool hard) {
    // Only PNG names are accepted. EncodePng is called directly rather than through Encode so that
    // its alpha argument can be true, where Encode always passes false.
    if (!EndsWithNoCase(name, ".png")) throw std::runtime_error("alpha pictures must be PNG: " + name);
    WriteFile(name, EncodePng(c, true, hard ? HardClearUnderZero : ClearUnderZero));
}

} // namespace datagen
