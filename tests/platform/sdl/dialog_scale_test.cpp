// Dialog windows on a 1024 x 768 screen: a small dialog grows in whole steps; one opened from
// another takes its parent's scale, so the text of both is the same size, unless the screen could
// not hold it at that scale.
#include "display_fixture.h"

#include "mfc/dialog_window.h"
#include "sdl/sdl_dialog_window.h"

#include <algorithm>
#include <memory>

namespace sdltest {
namespace {

class DialogScaleTest : public DisplayTest {
protected:
    // Opens a dialog window of width x height picture pixels filled with one colour and answers
    // the size of that colour's area on the screen.
    void OpenAndMeasure(mfc::DialogWindow& window, int width, int height, uint32_t colour, int& shownW,
                        int& shownH) {
        std::string error;
        ASSERT_TRUE(window.Open("dialog", width, height, error)) << error;
        const std::vector<uint32_t> picture(size_t(width) * height, colour);
        window.Present(picture.data(), width, height);
        const std::vector<uint32_t> screen = Screen();
        int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (screen[size_t(y) * kScreenWidth + x] != (colour | 0xFF000000u)) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        shownW = right - left + 1;
        shownH = bottom - top + 1;
    }
};

TEST_F(DialogScaleTest, ADialogFromAnotherTakesItsScale) {
    struct Case {
        const char* name;
        int parentW, parentH; // 0: opened alone
        int width, height;
        int scale;
    };
    const Case cases[] = {
        // The advanced options alone fit twice.
        {"options alone", 0, 0, 224, 250, 2},
        // The keyboard settings alone fit only once, ...
        {"keyboard alone", 0, 0, 300, 258, 1},
        // ... but opened from the advanced options they take their scale.
        {"keyboard from the options", 224, 250, 300, 258, 2},
        // A small parent grows three times; its child would not fit the screen at that.
        {"too large at the parent's scale", 100, 100, 400, 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<mfc::DialogWindow> parent;
        if (c.parentW > 0) {
            parent = sdl::CreateSdlDialogWindow();
            int w = 0;
            int h = 0;
            OpenAndMeasure(*parent, c.parentW, c.parentH, 0x00336699u, w, h);
        }
        std::unique_ptr<mfc::DialogWindow> window = sdl::CreateSdlDialogWindow();
        int w = 0;
        int h = 0;
        OpenAndMeasure(*window, c.width, c.height, 0x00996633u, w, h);
        EXPECT_EQ(w, c.width * c.scale);
        EXPECT_EQ(h, c.height * c.scale);
        window->Close();
        if (parent) parent->Close();
    }
}

} // namespace
} // namespace sdltest
