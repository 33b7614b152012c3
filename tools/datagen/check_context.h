// Shared state and helpers of the data checks. A check stops at the first fault by
// throwing CheckFault with the file and line to blame.
#pragma once

#include "canvas.h"
#include "data_root.h"
#include "ini_file.h"

#include <map>
#include <stdexcept>
#include <string>

namespace datagen {

class CheckFault : public std::runtime_error {
public:
    CheckFault(const std::string& file, int line, const std::string& what);
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what);

struct TileGroupInfo {
    std::string name, file, mask;
    int cols = 0, rows = 0, count = 0;
    bool key = false;
    int frameW = 0, frameH = 0;
    int line = 0;
};

struct TemplateInfo {
    std::string name; // file name without folder and extension
    IniFile ini;
    std::string type, tileGroup;
};

// A picture as the game would load it, with its alpha applied.
struct LoadedPicture {
    Canvas pixels;
    int cols = 1, rows = 1, count = 1;
    int FrameW() const { return pixels.Width() / cols; }
    int FrameH() const { return pixels.Height() / rows; }
    Canvas Frame(int i) const;
};

class CheckContext {
public:
    explicit CheckContext(const std::string& root) : root(root) {}

    DataRoot root;
    std::map<std::string, TileGroupInfo> groups;   // by lower-case name
    std::map<std::string, TemplateInfo> templates; // by lower-case name

    const TileGroupInfo* Group(const std::string& name) const;
    const TemplateInfo* Template(const std::string& name) const;

    // Fails unless the name is allowed and exists under the root.
    void RequireFile(const std::string& name, const std::string& file, int line,
                     const std::string& what) const;
    // Loads a picture with its transparency (mask file, colour key, or its own alpha), checking
    // the grid, the mask and the key on the way.
    const LoadedPicture& Load(const std::string& name, const std::string& mask, bool key, int cols, int rows,
                              int count, const std::string& file, int line) const;
    const LoadedPicture& LoadGroup(const TileGroupInfo& g, const std::string& file, int line) const;

private:
    // Many sections show one picture the same way; its alpha is applied once.
    mutable std::map<std::string, LoadedPicture> m_loaded;
};

} // namespace datagen
