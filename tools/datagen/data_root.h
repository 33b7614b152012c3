// A data root as the game's file layer sees it: '\' becomes '/', every path
// component matches without regard to case, absolute names and ".." are refused.
#pragma once

#include "canvas.h"
#include "image_writers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datagen {

class DataRoot {
public:
    explicit DataRoot(std::string root);

    // Why a name can never be looked up (absolute, drive letter, ".."); empty when fine.
    static std::string RefuseReason(const std::string& name);
    // The path on disk of a root-relative name, or "" when it does not exist.
    std::string Resolve(const std::string& name) const;
    bool Exists(const std::string& name) const { return !Resolve(name).empty(); }
    // Names of the entries of a folder (as on disk); empty when it does not exist.
    std::vector<std::string> List(const std::string& folder) const;

    // The file's bytes, or its first `limit` bytes.
    bool Read(const std::string& name, Bytes& out, size_t limit = SIZE_MAX) const;
    // Decoded picture (cached); null when missing or undecodable, with the reason.
    const Canvas* Picture(const std::string& name, std::string& why) const {
        return Decoded(name, false, why);
    }
    // Decoded alpha mask (cached); null with the reason.
    const Canvas* Mask(const std::string& name, std::string& why) const { return Decoded(name, true, why); }

    const std::string& Path() const { return m_root; }

private:
    const Canvas* Decoded(const std::string& name, bool mask, std::string& why) const;

    std::string m_root;
    // The bytes of the picture being decoded; one buffer serves every picture.
    mutable Bytes m_scratch;
    mutable std::map<std::string, std::vector<std::string>> m_listings;
    mutable std::map<std::string, std::unique_ptr<Canvas>> m_pictures;
    mutable std::map<std::string, std::unique_ptr<Canvas>> m_masks;
};

} // namespace datagen
