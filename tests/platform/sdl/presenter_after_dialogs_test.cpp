// The game's window after dialog windows came and went (the start window, the advanced options and
// the keyboard settings opened from them, or none): its frames go straight into the window's own
// surface, the system's frame buffer, with no GL texture behind it, and the screen shows them
// pixel for pixel.
#include "display_fixture.h"

#include "mfc/dialog_window.h"
#include "sdl/sdl_dialog_window.h"
#include "sdl/sdl_presenter.h"
#include "sdl/sdl_window.h"
#include "win32/windows_types.h"

#include <cstring>
#include <link.h>
#include <memory>
#include <ostream>
#include <utility>

namespace sdltest {
namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// Every pixel different, with alpha that must not show.
std::vector<uint32_t> TestFrame() {
    std::vector<uint32_t> frame(size_t(kFrameWidth) * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            frame[size_t(y) * kFrameWidth + x] = (uint32_t(x * 7 + y) << 24) | (uint32_t(x & 0xFF) << 16) |
                                                 (uint32_t(y & 0xFF) << 8) | uint32_t((x ^ y) & 0xFF);
    return frame;
}

// Whether a GL library is loaded in this process: SDL loads one only for a GL texture or renderer.
bool GlLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            const char* name = info->dlpi_name;
            if (name &&
                (std::strstr(name, "/libGL") || std::strstr(name, "/libEGL") || std::strstr(name, "_dri.so")))
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

// The dialog windows that open, each from the one before, and close again before the game's
// window: their sizes in picture pixels.
struct Dialogs {
    const char* name;
    std::vector<std::pair<int, int>> sizes;
};

void PrintTo(const Dialogs& dialogs, std::ostream* out) {
    *out << dialogs.name;
}

class PresenterAfterDialogs : public DisplayTest, public ::testing::WithParamInterface<Dialogs> {};

// SDL decides how window surfaces are shown once per start of its video, and a dialog keeps the
// video up to the end of the process: each case shows its fault only as the first of its process,
// as CTest runs it.
TEST_P(PresenterAfterDialogs, FramesGoTheLightWayAndShowTheSamePixels) {
    std::vector<std::unique_ptr<mfc::DialogWindow>> dialogs;
    for (const auto& [width, height] : GetParam().sizes) {
        dialogs.push_back(sdl::CreateSdlDialogWindow());
        std::string error;
        ASSERT_TRUE(dialogs.back()->Open("dialog", width, height, error)) << error;
        const std::vector<uint32_t> picture(size_t(width) * height, 0x00406080u);
        dialogs.back()->Present(picture.data(), width, height);
    }
    while (!dialogs.empty()) {
        dialogs.back()->Close();
        dialogs.pop_back();
    }

    std::unique_ptr<lumen::VideoHost> host = sdl::CreateSdlVideoHost();
    std::string error;
    ASSERT_TRUE(host->Open("game", kFrameWidth, kFrameHeight, false, error)) << error;
    SdlPresenter presenter;
    ASSERT_TRUE(
        presenter.Open(win32::MakeWindowHandle(host->NativeWindow()), kFrameWidth, kFrameHeight, true));
    const std::vector<uint32_t> frame = TestFrame();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth));
        EXPECT_EQ(presenter.LastPath(), SdlPresenter::Path::Direct);
        EXPECT_FALSE(presenter.SurfaceHasRenderer()) << "SDL draws the window's surface through a GL texture";
        EXPECT_EQ(presenter.RenderersMade(), 0);
    }
    EXPECT_FALSE(GlLoaded()) << "a GL library was loaded for a frame that needs none";

    // The window at 1:1, centred on the screen (no window manager moves it).
    const std::vector<uint32_t> screen = Screen();
    const int left = (kScreenWidth - kFrameWidth) / 2;
    const int top = (kScreenHeight - kFrameHeight) / 2;
    int wrong = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (screen[size_t(top + y) * kScreenWidth + left + x] !=
                (frame[size_t(y) * kFrameWidth + x] | 0xFF000000u))
                ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels of the frame not on the screen";
    presenter.Close();
    host->Close();
}

// The start window; the advanced options with the keyboard settings opened from them.
INSTANTIATE_TEST_SUITE_P(Sdl, PresenterAfterDialogs,
                         ::testing::Values(Dialogs{"NoDialog", {}}, Dialogs{"StartWindow", {{294, 127}}},
                                           Dialogs{"OptionsThenKeyboard", {{224, 250}, {300, 258}}}),
                         [](const ::testing::TestParamInfo<Dialogs>& info) { return info.param.name; });

} // namespace
} // namespace sdltest
