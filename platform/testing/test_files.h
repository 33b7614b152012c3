#pragma once
// Files tests and benchmarks make for themselves: BMP pictures from a pixel function, and a
// temporary folder that disappears with the object (use it as the data root, never user files).

#include <cstdint>
#include <functional>
#include <string>

namespace kvtesting {

// Bottom-up BMP of width x height from pixel(x, y) = 0xAARRGGBB; 32 bits per pixel keep the
// alpha byte, 24 drop it. False when the file cannot be written.
bool WriteBmp(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& pixel,
              int bitsPerPixel = 32);

class TempFolder {
public:
    // A new folder /tmp/<prefix>-XXXXXX.
    explicit TempFolder(const char* prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Valid() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace kvtesting
