#include "output.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>

namespace datagen {

std::string ToSlashes(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && LowerAscii(s.substr(s.size() - suffix.size())) == LowerAscii(suffix);
}

void MakeParentDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/') continue;
        const std::string dir = path.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create folder " + dir);
    }
}

Output::Output(std::string root) : m_root(std::move(root)) {
    if (!m_root.empty() && m_root.back() != '/') m_root += '/';
}

void Output::WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string rel = ToSlashes(name);
    if (!m_written.insert(LowerAscii(rel)).second) throw std::runtime_error("file written twice: " + name);
    // Each folder exists once on disk, so every name must spell it the same way.
    for (size_t i = rel.find('/'); i != std::string::npos; i = rel.find('/', i + 1)) {
        const std::string folder = rel.substr(0, i);
        const auto it = m_folders.emplace(LowerAscii(folder), folder).first;
        if (it->second != folder)
            throw std::runtime_error("folder spelled two ways: " + it->second + ", " + folder);
    }
    const std::string path = m_root + rel;
    MakeParentDirs(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

Bytes Output::Encode(const std::string& name, const Canvas& c) const {
    if (EndsWithNoCase(name, ".png")) return EncodePng(c, false);
    if (EndsWithNoCase(name, ".jpg")) return EncodeJpeg(c);
    if (EndsWithNoCase(name, ".bmp")) return EncodeBmp24(c);
    throw std::runtime_error("unknown picture type: " + name);
}

void Output::Picture(const std::string& name, const Canvas& c) {
    Canvas opaque = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            opaque.Set(x, y, WithAlpha(Shade(c.Get(x, y), c.Get(x, y).a / 255.0), 255));
    WriteFile(name, Encode(name, opaque));
}

void Output::Masked(const std::string& name, const std::string& mask, const Canvas& c, bool hard) {
    Canvas pic = c;
    if (hard) pic.HardenAlpha();
    // Colours under alpha 0 never show; black keeps the files small.
    Canvas colours(pic.Width(), pic.Height());
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            const Rgba p = pic.Get(x, y);
            colours.Set(x, y, p.a ? WithAlpha(p, 255) : Rgb(0, 0, 0));
        }
    WriteFile(name, Encode(name, colours));
    WriteFile(mask, EncodeMaskBmp(pic));
}

void Output::Keyed(const std::string& name, const Canvas& c) {
    if (EndsWithNoCase(name, ".jpg")) throw std::runtime_error("keyed pictures are never JPEG: " + name);
    Canvas pic(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            Rgba p = c.Get(x, y);
            if (p.a < 128) {
                p = kKey;
            } else {
                p.a = 255;
                if (p.r == 255 && p.g == 0 && p.b == 255) p.r = 254; // the key colour is used nowhere else
            }
            pic.Set(x, y, p);
        }
    pic.Set(0, 0, kKey);
    WriteFile(name, Encode(name, pic));
}

void Output::Alpha(const std::string& name, const Canvas& c, bool hard) {
    if (!EndsWithNoCase(name, ".png")) throw std::runtime_error("alpha pictures must be PNG: " + name);
    Canvas pic = c;
    if (hard) pic.HardenAlpha();
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if (pic.Get(x, y).a == 0) pic.Set(x, y, kClear);
    WriteFile(name, EncodePng(pic, true));
}

} // namespace datagen
