// Generated art that holds text keeps room around it: the passenger's "HEY TAXI!" balloon.
#include "generator.h"
#include "picture_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

namespace {

using namespace datagen;

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return Bytes(text.begin(), text.end());
}

// Each of the four callouts (pointer up-left, up-right, down-left, down-right): from the edges of
// the red text, at least 8 px of the balloon's own colour before its outline, on all four sides.
TEST(ArtFit, TaxiCallBalloonKeepsRoomAroundItsText) {
    TempDir tmp;
    GeneratorOptions opt;
    opt.out = tmp / "root";
    opt.src = std::string(HOVERFARE_SOURCE_DIR) + "/data";
    opt.fileList = HOVERFARE_TEXT_DATA_LIST;
    opt.only = "HeyTaxi.png";
    ASSERT_EQ(Generate(opt), 0);
    Canvas picture, mask;
    std::string why;
    ASSERT_TRUE(DecodePicture(ReadBytes(tmp / "root/HeyTaxi.png"), picture, why)) << why;
    ASSERT_TRUE(DecodeMask(ReadBytes(tmp / "root/HeyTaxi_mask.bmp"), mask, why)) << why;
    const int w = picture.Width() / 2, h = picture.Height() / 2;
    const auto text = [&](int x, int y) {
        const Rgba p = picture.Get(x, y);
        return p.r > 150 && p.g < 100 && p.b < 100;
    };
    const auto balloon = [&](int x, int y) {
        const Rgba p = picture.Get(x, y);
        return mask.Get(x, y).a > 0 && p.r > 200 && p.g > 200 && p.b > 150;
    };
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const int x0 = (f % 2) * w, y0 = (f / 2) * h;
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (text(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "no text";
        const int midY = (top + bottom) / 2, midX = (left + right) / 2;
        const auto room = [&](int x, int y, int dx, int dy) {
            int n = 0;
            for (x += dx, y += dy; x >= x0 && x < x0 + w && y >= y0 && y < y0 + h && balloon(x, y);
                 x += dx, y += dy)
                ++n;
            return n;
        };
        EXPECT_GE(room(left, midY, -1, 0), 8) << "left";
        EXPECT_GE(room(right, midY, 1, 0), 8) << "right";
        EXPECT_GE(room(midX, top, 0, -1), 8) << "above";
        EXPECT_GE(room(midX, bottom, 0, 1), 8) << "below";
    }
}

// The sliding doors open (frame 0) leave the way through them free: the cab crosses a gate from
// side to side and a hatch from top to bottom; only the blocks at the door's two ends stay solid.
struct SliderCase {
    const char* mask;
    bool vertical; // a gate: the way runs across its width
};

void PrintTo(const SliderCase& c, std::ostream* out) {
    *out << c.mask;
}

class OpenSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(OpenSlider, LeavesTheWayThroughFree) {
    TempDir tmp;
    GeneratorOptions opt;
    opt.out = tmp / "root";
    opt.src = std::string(HOVERFARE_SOURCE_DIR) + "/data";
    opt.fileList = HOVERFARE_TEXT_DATA_LIST;
    opt.only = "vslider.png"; // both doors are drawn together
    ASSERT_EQ(Generate(opt), 0);
    Canvas mask;
    std::string why;
    ASSERT_TRUE(DecodeMask(ReadBytes(tmp / (std::string("root/Sprites/") + GetParam().mask)), mask, why))
        << why;
    // Frame 0 is the first of 11 cells in a row; the way is its length less 8 px at either end.
    const int w = mask.Width() / 11, h = mask.Height();
    const int length = GetParam().vertical ? h : w;
    int solid = 0;
    for (int along = 8; along < length - 8; ++along)
        for (int across = 0; across < (GetParam().vertical ? w : h); ++across)
            if (mask.Get(GetParam().vertical ? across : along, GetParam().vertical ? along : across).a > 0)
                ++solid;
    EXPECT_EQ(solid, 0);
    // Closed (frame 10), the door fills the way.
    int closed = 0;
    for (int along = 8; along < length - 8; ++along) {
        const int x = 10 * w + (GetParam().vertical ? w / 2 : along), y = GetParam().vertical ? along : h / 2;
        if (mask.Get(x, y).a > 0) ++closed;
    }
    EXPECT_EQ(closed, length - 16);
}

INSTANTIATE_TEST_SUITE_P(Doors, OpenSlider,
                         ::testing::Values(SliderCase{"vslider_mask.bmp", true},
                                           SliderCase{"hslider_mask.bmp", false}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) {
                             return std::string(info.param.vertical ? "Gate" : "Hatch");
                         });

} // namespace
