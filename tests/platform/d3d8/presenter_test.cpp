// The presenters: the null one keeps what it was given; the SDL one refuses to start without a
// window, shows a frame the same whichever way it goes to the window, takes the way the window's
// size asks for, keeps the scaled way's renderer from frame to frame, and gives the same picture
// back after full screen is switched on and off.
#include "d3d8_fixture.h"

#include "d3d8/picture_codec.h"
#include "null/null_presenter.h"
#include "sdl/sdl_events.h"
#include "sdl/sdl_presenter.h"
#include "sdl/sdl_window.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

TEST(D3d8Presenters, NullPresenterKeepsTheLastFrameAsShown) {
    NullPresenter::Forget();
    EXPECT_FALSE(NullPresenter::HasFrame());
    EXPECT_EQ(NullPresenter::LastFrameHash(), 0u);
    NullPresenter p;
    ASSERT_TRUE(p.Open(nullptr, 3, 2, true));
    // Pitch wider than the frame; alpha is not shown.
    const uint32_t pixels[] = {0x00010203u, 0x11111111u, 0x22222222u, 0xDEADBEEFu,
                               0x80000000u, 0x7F00FF00u, 0x000000FFu, 0xDEADBEEFu};
    ASSERT_TRUE(p.Present(pixels, 3, 2, 4));
    EXPECT_EQ(NullPresenter::FrameWidth(), 3);
    EXPECT_EQ(NullPresenter::LastFrame(), (std::vector<uint32_t>{0xFF010203u, 0xFF111111u, 0xFF222222u,
                                                                 0xFF000000u, 0xFF00FF00u, 0xFF0000FFu}));
    const uint64_t first = NullPresenter::LastFrameHash();
    const uint32_t other[] = {0x00010203u, 0x11111111u, 0x22222222u, 0,
                              0x80000000u, 0x7F00FF00u, 0x000000FEu, 0};
    ASSERT_TRUE(p.Present(other, 3, 2, 4));
    EXPECT_NE(NullPresenter::LastFrameHash(), first);
    EXPECT_EQ(NullPresenter::PresentCount(), 2);

    char dir[] = "/tmp/hoverfare-presenter-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/frame.png";
    ASSERT_TRUE(NullPresenter::SaveLastFrame(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    d3d8::Picture picture;
    std::string error;
    ASSERT_TRUE(d3d8::DecodePicture(bytes.data(), bytes.size(), picture, error));
    EXPECT_EQ(picture.pixels, NullPresenter::LastFrame());
    std::remove(path.c_str());
    rmdir(dir);
    NullPresenter::Forget();
}

TEST(D3d8Presenters, SdlPresenterNeedsAWindow) {
    SdlPresenter p;
    EXPECT_FALSE(p.Open(nullptr, 800, 600, true));
    EXPECT_FALSE(p.Present(nullptr, 800, 600, 800));
    p.Close();
    // A device cannot be made on a presenter that cannot start.
    SdlPresenter::Install();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 8;
    params.BackBufferHeight = 8;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &params, &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    d3d->Release();
    d3d8::SetPresenterFactory(nullptr);
}

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

// A frame where a shift or a scale shows: every pixel different, with alpha that must not show.
std::vector<uint32_t> TestFrame(int pitch) {
    std::vector<uint32_t> frame(static_cast<size_t>(pitch) * kFrameHeight, 0xDEADBEEFu);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            frame[size_t(y) * pitch + x] = (uint32_t(x * 7 + y) << 24) | (uint32_t(x & 0xFF) << 16) |
                                           (uint32_t(y & 0xFF) << 8) | uint32_t((x ^ y) & 0xFF);
    return frame;
}

// What the window should show of TestFrame at 1:1.
std::vector<uint32_t> Shown(const std::vector<uint32_t>& frame, int pitch) {
    std::vector<uint32_t> shown;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) shown.push_back(frame[size_t(y) * pitch + x] | 0xFF000000u);
    return shown;
}

// The program's window (the SDL host on the test's video driver) and a presenter in it.
class SdlPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = sdl::CreateSdlVideoHost();
        std::string error;
        ASSERT_TRUE(host->Open("presenter test", kFrameWidth, kFrameHeight, false, error)) << error;
        ASSERT_TRUE(
            presenter.Open(win32::MakeWindowHandle(host->NativeWindow()), kFrameWidth, kFrameHeight, true));
    }
    void TearDown() override {
        presenter.Close();
        if (host) host->Close();
    }
    bool Read(std::vector<uint32_t>& pixels, int& width, int& height) {
        return presenter.ReadShown(pixels, width, height);
    }

    std::unique_ptr<lumen::VideoHost> host;
    SdlPresenter presenter;
};

TEST_F(SdlPresenterTest, BothPathsShowTheSamePixels) {
    const int pitch = kFrameWidth + 8;
    const std::vector<uint32_t> frame = TestFrame(pitch);
    const std::vector<uint32_t> expected = Shown(frame, pitch);
    // The way taken, and the renderers made so far: the window surface needs none.
    struct Case {
        SdlPresenter::Path path;
        const char* name;
        SdlPresenter::Path taken;
        int renderers;
    } cases[] = {{SdlPresenter::Path::Auto, "chosen", SdlPresenter::Path::Direct, 0},
                 {SdlPresenter::Path::Scaled, "renderer", SdlPresenter::Path::Scaled, 1},
                 {SdlPresenter::Path::Scaled, "the same renderer", SdlPresenter::Path::Scaled, 1},
                 {SdlPresenter::Path::Direct, "window surface", SdlPresenter::Path::Direct, 1},
                 {SdlPresenter::Path::Scaled, "renderer again", SdlPresenter::Path::Scaled, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.ForcePath(c.path);
        ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, pitch));
        EXPECT_EQ(presenter.LastPath(), c.taken);
        EXPECT_EQ(presenter.RenderersMade(), c.renderers);
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        ASSERT_TRUE(Read(pixels, w, h));
        ASSERT_EQ(w, kFrameWidth);
        ASSERT_EQ(h, kFrameHeight);
        EXPECT_TRUE(pixels == expected);
    }
    // A window of the frame's size takes the way without a renderer.
    presenter.ForcePath(SdlPresenter::Path::Auto);
    ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, pitch));
    EXPECT_EQ(presenter.LastPath(), SdlPresenter::Path::Direct);
}

TEST_F(SdlPresenterTest, FullScreenOnAndOffGivesTheFirstPictureBack) {
    const std::vector<uint32_t> frame = TestFrame(kFrameWidth);
    ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth));
    EXPECT_EQ(presenter.LastPath(), SdlPresenter::Path::Direct);
    std::vector<uint32_t> first;
    int fw = 0;
    int fh = 0;
    ASSERT_TRUE(Read(first, fw, fh));
    ASSERT_EQ(first, Shown(frame, kFrameWidth));
    std::vector<lumen::InputEvent> events;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Alt+Enter, as the player presses it: full screen on ...
        ASSERT_TRUE(sdl::PushTestKey("Return", true, sdl::KEY_MOD_ALT));
        ASSERT_TRUE(sdl::PushTestKey("Return", false, sdl::KEY_MOD_ALT));
        host->Pump(events);
        ASSERT_TRUE(host->IsFullscreen());
        // Scaled to the screen, every frame through the one renderer made for full screen.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth));
            EXPECT_EQ(presenter.LastPath(), SdlPresenter::Path::Scaled);
            EXPECT_EQ(presenter.RenderersMade(), round + 1);
        }
        // ... and off again.
        ASSERT_TRUE(sdl::PushTestKey("Return", true, sdl::KEY_MOD_ALT));
        ASSERT_TRUE(sdl::PushTestKey("Return", false, sdl::KEY_MOD_ALT));
        host->Pump(events);
        ASSERT_FALSE(host->IsFullscreen());
        ASSERT_TRUE(presenter.Present(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth));
        EXPECT_EQ(presenter.LastPath(), SdlPresenter::Path::Direct);
        std::vector<uint32_t> again;
        int w = 0;
        int h = 0;
        ASSERT_TRUE(Read(again, w, h));
        EXPECT_EQ(w, fw);
        EXPECT_EQ(h, fh);
        EXPECT_TRUE(again == first);
    }
}

} // namespace
