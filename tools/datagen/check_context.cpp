/*
 * Provides the shared machinery of the data checks: a CheckFault exception whose text starts
 * "file:line: ", frame views that read a loaded picture in place, case-insensitive lookup of tile
 * groups and templates, and Load. Load validates a picture's existence, readability and frame
 * grid, then builds the form the game would draw, using the mask's alpha, the colour key, or the
 * file's own alpha. Results are cached in m_loaded under a key made of every argument that shapes
 * the result. Because std::map nodes never move, the references Load hands out stay valid while
 * later loads add entries.
 */
#include "check_context.h"

#include "output.h"
#include "picture_reader.h"

namespace datagen {

namespace {
// A line of 0 or below means no line to blame. For example, ("a.map", 12) gives "a.map:12", while
// ("a.map", 0) gives just "a.map".
std::string Where(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) : file;
}
} // namespace

// The whole location and text go into the runtime_error message, so catching code only needs
// what().
CheckFault::CheckFault(const std::string& file, int line, const std::string& what)
    : std::runtime_error(Where(file, line) + ": " + what) {}

// Always throws, so a caller's code after Fail runs only when the check passed.
void Fail(const std::string& file, int line, const std::string& what) {
    throw CheckFault(file, line, what);
}

// Reports true at the first pixel with non-zero alpha. An empty frame (0 x 0) gives false.
bool FrameView::AnyOpaque() const {
    for (int y = 0; y < m_h; ++y) {
        // The frame's offset is added to each row pointer, so only the frame's own cells are read.
        const Rgba* row = m_pic->Row(m_y + y) + m_x;
        for (int x = 0; x < m_w; ++x)
            if (row[x].a) return true;
    }
    return false;
}

// Frames run left to right, then top to bottom. For example, with 4 columns of 8 x 8 frames, frame
// 5 starts at x = (5 % 4) * 8 = 8 and y = (5 / 4) * 8 = 8.
FrameView LoadedPicture::Frame(int i) const {
    // The grid divides the picture and i < cols * rows, so the frame lies inside it.
    const int w = FrameW(), h = FrameH();
    return FrameView(Pixels(), (i % cols) * w, (i / cols) * h, w, h);
}

// The name is lowercased before the search, so matches depend on the map keys being stored in
// lower case. The result points into the map, or is null when nothing matches.
const TileGroupInfo* CheckContext::Group(const std::string& name) const {
    auto it = groups.find(LowerAscii(name));
    return it == groups.end() ? nullptr : &it->second;
}

// Same lookup as Group, against the templates map.
const TemplateInfo* CheckContext::Template(const std::string& name) const {
    auto it = templates.find(LowerAscii(name));
    return it == templates.end() ? nullptr : &it->second;
}

// The refusal reason is checked first, so a name that is not allowed is reported that way even
// when the file exists.
void CheckContext::RequireFile(const std::string& name, const std::string& file, int line,
                               const std::string& what) const {
    const std::string refused = DataRoot::RefuseReason(name);
    if (!refused.empty()) Fail(file, line, what + " \"" + name + "\": " + refused);
    if (!root.Exists(name)) Fail(file, line, what + " \"" + name + "\" does not exist");
}

// The checks run in a fixed order: the file exists, it can be read, all counts are above 0, count
// fits the cells, and the size divides into the grid. Only after that is the cache consulted, so
// these checks run again on every call, including calls whose result is cached.
const LoadedPicture& CheckContext::Load(const std::string& name, const std::string& mask, bool key, int cols,
                                        int rows, int count, const std::string& file, int line) const {
    RequireFile(name, file, line, "picture");
    std::string why;
    const Canvas* pic = root.Picture(name, why);
    if (!pic) Fail(file, line, "picture \"" + name + "\" cannot be read: " + why);
    // This check must come before the modulo below, or a zero column or row count would divide by
    // zero.
    if (cols <= 0 || rows <= 0 || count <= 0)
        Fail(file, line, "picture \"" + name + "\": frame counts must be above 0");
    // For example, 7 frames fit a 2 x 4 grid of 8 cells, while 9 frames fail.
    if (count > cols * rows)
        Fail(file, line,
             "picture \"" + name + "\": " + std::to_string(count) + " frames do not fit " +
                 std::to_string(cols) + " x " + std::to_string(rows) + " cells");
    // For example, a 192 x 96 picture divides into 2 x 4 cells of 96 x 24, while a 190-pixel width
    // fails.
    if (pic->Width() % cols != 0 || pic->Height() % rows != 0)
        Fail(file, line,
             "picture \"" + name + "\" (" + std::to_string(pic->Width()) + " x " +
                 std::to_string(pic->Height()) + ") does not divide into " + std::to_string(cols) + " x " +
                 std::to_string(rows) + " cells");
    // The mask file is checked only for existence here. Its size is compared later, and only when
    // no cached entry matches.
    if (!mask.empty()) RequireFile(mask, file, line, "alpha mask");
    // The fields are joined with newlines so they cannot run together. The same file loaded with
    // another grid, mask or key flag gets its own entry.
    const std::string id = name + '\n' + mask + '\n' + (key ? "key" : "") + '\n' + std::to_string(cols) +
                           ' ' + std::to_string(rows) + ' ' + std::to_string(count);
    const auto done = m_loaded.find(id);
    // Returns the earlier result, so a picture's alpha is applied only once for each distinct key.
    if (done != m_loaded.end()) return done->second;
    LoadedPicture out;
    out.cols = cols;
    out.rows = rows;
    out.count = count;
    // With a mask, alpha comes only from the mask and the colour-key flag is ignored.
    if (!mask.empty()) {
        const Canvas* m = root.Mask(mask, why);
        if (!m) Fail(file, line, "alpha mask \"" + mask + "\": " + why);
        // The mask must match the picture pixel for pixel, because the loop below indexes both
        // with the same x and y.
        if (m->Width() != pic->Width() || m->Height() != pic->Height())
            Fail(file, line,
                 "alpha mask \"" + mask + "\" is " + std::to_string(m->Width()) + " x " +
                     std::to_string(m->Height()) + ", its picture " + std::to_string(pic->Width()) + " x " +
                     std::to_string(pic->Height()));
        // Built once, row by row: the picture's colours with the mask's alpha.
        out.own = Canvas(pic->Width(), pic->Height(), Canvas::Unset{});
        for (int y = 0; y < pic->Height(); ++y) {
            const Rgba *from = pic->Row(y), *alpha = m->Row(y);
            Rgba* to = out.own.Row(y);
            // Takes colour from the picture and alpha from the mask, pixel by pixel.
            for (int x = 0; x < pic->Width(); ++x) to[x] = Rgba{from[x].r, from[x].g, from[x].b, alpha[x].a};
        }
    } else if (key) {
        // The first bytes tell the format.
        Bytes b;
        // Eight bytes are enough for SniffFormat to tell the format. The keyed path refuses JPEG
        // files.
        root.Read(name, b, 8);
        if (SniffFormat(b) == PictureFormat::Jpeg)
            Fail(file, line, "keyed picture \"" + name + "\" is a JPEG");
        // The key colour is whatever the top-left pixel holds, and it must be exactly 255, 0, 255.
        const Rgba k = pic->Get(0, 0);
        if (k.r != 255 || k.g != 0 || k.b != 255)
            Fail(file, line, "keyed picture \"" + name + "\" does not hold the magenta key at (0, 0)");
        out.own = Canvas(pic->Width(), pic->Height(), Canvas::Unset{});
        for (int y = 0; y < pic->Height(); ++y) {
            const Rgba* from = pic->Row(y);
            Rgba* to = out.own.Row(y);
            for (int x = 0; x < pic->Width(); ++x) {
                const Rgba p = from[x];
                // Only the colour channels are compared: any pixel of the key colour becomes
                // kClear, whatever its alpha.
                to[x] = p.r == k.r && p.g == k.g && p.b == k.b ? kClear : p;
            }
        }
    } else {
        // No copy is made: Pixels() reads the canvas held by the root's cache.
        out.shared = pic;
    }
    // emplace places the entry in a map node that never moves, so the returned reference survives
    // later inserts.
    return m_loaded.emplace(id, std::move(out)).first->second;
}

const LoadedPicture& CheckContext::LoadGroup(const TileGroupInfo& g, const std::string& file,
                                             int line) const {
    // Forwards the tiles.dat fields of the group, so groups share cache entries with direct loads
    // of the same file and grid.
    return Load(g.file, g.mask, g.key, g.cols, g.rows, g.count, file, line);
}

} // namespace datagen
