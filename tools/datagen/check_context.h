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

// One frame of a loaded picture, seen in place (the picture outlives the check).
class FrameView {
public:
    FrameView() = default;
    FrameView(const Canvas& pic, int x, int y, int w, int h) : m_pic(&pic), m_x(x), m_y(y), m_w(w), m_h(h) {}

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    // Clear outside the frame, as a cut-out copy would be.
    Rgba Get(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_w && y < m_h ? m_pic->Row(m_y + y)[m_x + x] : kClear;
    }
    bool AnyOpaque() const;

private:
    const Canvas* m_pic = nullptr;
    int m_x = 0, m_y = 0, m_w = 0, m_h = 0;
};

// A picture as the game would load it, with its alpha applied.
struct LoadedPicture {
    // The picture's own pixels when its file holds its alpha (shared with the root's
    // cache), else the copy with the mask or key applied.
    const Canvas* shared = nullptr;
    Canvas own;
    int cols = 1, rows = 1, count = 1;
    const Canvas& Pixels() const { return shared ? *shared : own; }
    int FrameW() const { return Pixels().Width() / cols; }
    int FrameH() const { return Pixels().Height() / rows; }
    FrameView Frame(int i) const;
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
