/*
 * Resolves root-relative names the way the game's file layer does, then reads or decodes the files
 * found. Resolve walks the name one component at a time. It tries the exact spelling on disk
 * first, and otherwise takes the first case-insensitive match in a cached, sorted folder listing.
 * Read, Exists and Decoded all go through Resolve, and decoded canvases are cached under the
 * resolved path, so two spellings of one file share one entry.
 */
#include "data_root.h"

#include "ini_file.h"
#include "output.h"
#include "picture_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen {

namespace fs = std::filesystem;

DataRoot::DataRoot(std::string root) : m_root(std::move(root)) {
    // Drops one trailing slash so that the joins of m_root + "/" + part in Resolve never double
    // it.
    if (!m_root.empty() && m_root.back() == '/') m_root.pop_back();
}

std::string DataRoot::RefuseReason(const std::string& name) {
    const std::string s = ToSlashes(name);
    if (s.empty()) return "empty file name";
    if (s[0] == '/') return "absolute file name";
    // Catches names such as "C:/x" or "c:file" by their second character.
    if (s.size() > 1 && s[1] == ':') return "file name with a drive letter";
    for (const std::string& part : Split(s, '/'))
        if (part == "..") return "file name climbs out of its folder with \"..\"";
    return std::string();
}

std::vector<std::string> DataRoot::List(const std::string& folder) const {
    const std::string key = folder;
    auto it = m_listings.find(key);
    if (it != m_listings.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened yields an empty list; each listing is cached per folder path
    // for the life of the object, so entries added later are not seen.
    for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec))
        names.push_back(d->path().filename().string());
    std::sort(names.begin(), names.end());
    m_listings[key] = names;
    return names;
}

std::string DataRoot::Resolve(const std::string& name) const {
    if (!RefuseReason(name).empty()) return std::string();
    std::string cur = m_root;
    for (const std::string& part : Split(ToSlashes(name), '/')) {
        if (part.empty() || part == ".") continue;
        std::error_code ec;
        if (fs::exists(cur + "/" + part, ec)) {
            cur += "/" + part;
            continue;
        }
        std::string found;
        // Sorted order makes the pick the same each time when several entries differ only in case.
        for (const std::string& entry : List(cur))
            if (EqualNoCase(entry, part)) {
                found = entry;
                break;
            }
        if (found.empty()) return std::string();
        cur += "/" + found;
    }
    std::error_code ec;
    // A name that ends on a folder resolves to "".
    return fs::is_regular_file(cur, ec) ? cur : std::string();
}

bool DataRoot::Read(const std::string& name, Bytes& out, size_t limit) const {
    const std::string p = Resolve(name);
    if (p.empty()) return false;
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    // A file longer than limit gives only its first limit bytes; an empty file succeeds with out
    // empty.
    const size_t n = std::min(static_cast<size_t>(size), limit);
    out.resize(n);
    in.seekg(0);
    return n == 0 ||
           static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n)));
}

const Canvas* DataRoot::Decoded(const std::string& name, bool mask, std::string& why) const {
    const std::string p = Resolve(name);
    if (p.empty()) {
        why = "missing";
        return nullptr;
    }
    auto& cache = mask ? m_masks : m_pictures;
    auto it = cache.find(p);
    if (it != cache.end()) return it->second.get();
    m_scratch.clear(); // a failed read leaves nothing of the last picture
    Read(name, m_scratch);
    auto c = std::make_unique<Canvas>();
    if (!(mask ? DecodeMask(m_scratch, *c, why) : DecodePicture(m_scratch, *c, why))) return nullptr;
    return (cache[p] = std::move(c)).get();
}

} // namespace datagen
