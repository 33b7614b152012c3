// The presenters: the null one keeps what it was given; the SDL one refuses to start without a window.
#include "d3d8_fixture.h"

#include "d3d8/picture_codec.h"
#include "null/null_presenter.h"
#include "sdl/sdl_presenter.h"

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
