// Writes generated files under the data root. Names are written the way the game
// spells them (backslashes); each file may be written once per run.
#pragma once

#include "canvas.h"
#include "image_writers.h"

#include <map>
#include <set>
#include <string>

namespace datagen {

class Output {
public:
    explicit Output(std::string root);

    const std::string& Root() const { return m_root; }
    // Writes bytes to root + name; a second write of the same name is a generator fault.
    void WriteFile(const std::string& name, const Bytes& bytes);

    // Opaque picture, encoded by the name's extension (.png, .jpg, .bmp).
    void Picture(const std::string& name, const Canvas& c);
    // Picture plus its 8-bit alpha mask; hard masks hold only 0 and 255 (colliding objects).
    void Masked(const std::string& name, const std::string& mask, const Canvas& c, bool hard);
    // Colour-keyed picture: transparent pixels become magenta, pixel (0, 0) is always the key.
    void Keyed(const std::string& name, const Canvas& c);
    // RGBA PNG whose own alpha channel is kept (level art).
    void Alpha(const std::string& name, const Canvas& c, bool hard);

    const std::set<std::string>& Written() const { return m_written; }

private:
    Bytes Encode(const std::string& name, const Canvas& c, RowMap map) const;

    std::string m_root;
    std::set<std::string> m_written;
    std::map<std::string, std::string> m_folders; // lower-case folder -> its one spelling
};

// Path helpers shared with the checks.
std::string ToSlashes(const std::string& name);
std::string LowerAscii(std::string s);
bool EndsWithNoCase(const std::string& s, const std::string& suffix);
// Creates every missing folder of the path's parent chain.
void MakeParentDirs(const std::string& path);

} // namespace datagen
