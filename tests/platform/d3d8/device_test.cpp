// The software device: targets, viewports, copies, memory, scenes and device loss.
#include "d3d8_fixture.h"

#include <cstring>

using D3d8Device = D3d8Test;

TEST_F(D3d8Device, ClearFillsRectanglesClippedToTheViewport) {
    FillBackBuffer(0xFF000000u);
    // The viewport covers x 4 to 13 and y 4 to 13; the rectangle 0..8 by 0..6 clips to x 4 to 7, y
    // 4 to 5, so only 8 pixels change, written with their zero alpha as given.
    const D3DVIEWPORT8 view = {4, 4, 10, 10, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&view), D3D_OK);
    const D3DRECT r = {0, 0, 8, 6};
    ASSERT_EQ(device->Clear(1, &r, D3DCLEAR_TARGET, 0x00123456u, 1.0f, 0), D3D_OK);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 4 && x < 8 && y >= 4 && y < 6;
            EXPECT_EQ(BackPixel(x, y), inside ? 0x00123456u : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(D3d8Device, ViewportsAndTargets) {
    // x 60 plus width 5 reaches 65, past the 64-wide back buffer.
    const D3DVIEWPORT8 tooWide = {60, 0, 5, 10, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    IDirect3DTexture8* t = MakeTexture(8, 8, std::vector<uint32_t>(64, 0));
    // Setting a target resets the viewport to that target's full size, here 8x8.
    ASSERT_EQ(device->SetRenderTarget(t->Level0(), nullptr), D3D_OK);
    D3DVIEWPORT8 view{};
    ASSERT_EQ(device->GetViewport(&view), D3D_OK);
    EXPECT_EQ(view.Width, 8u);
    EXPECT_EQ(view.Height, 8u);
    IDirect3DTexture8* system = MakeTexture(8, 8, std::vector<uint32_t>(64, 0), D3DPOOL_SYSTEMMEM);
    ASSERT_NE(system, nullptr);
    // Any depth surface is refused, since the device has no depth buffers.
    EXPECT_EQ(device->SetRenderTarget(backBuffer, backBuffer), D3DERR_INVALIDCALL); // no depth buffers
    // A target that goes away leaves the device drawing into the back buffer.
    IDirect3DTexture8* temporary = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &temporary), D3D_OK);
    ASSERT_EQ(device->SetRenderTarget(temporary->Level0(), nullptr), D3D_OK);
    // Releasing the last reference to the current target must not leave it dangling; the device
    // falls back to the back buffer.
    temporary->Release();
    EXPECT_EQ(device->CurrentTarget(), backBuffer);
}

TEST_F(D3d8Device, OnlyA8R8G8B8TexturesOfSensibleSizesAreMade) {
    IDirect3DTexture8* t = nullptr;
    // Only A8R8G8B8 is made, and widths of 0 and 8193 are refused; t stays null through every
    // refusal.
    EXPECT_EQ(D3DXCreateTexture(device, 4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &t),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(device, 4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &t), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(device, 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTexture(device, 8193, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(D3DXCreateTexture(device, 3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t), D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
    // 3 by 2 pixels at 4 bytes each is 24 bytes.
    EXPECT_EQ(desc.Size, 24u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t->Level0()->Bits()[i], 0u) << "new textures are black, alpha 0";
    t->Release();
}

TEST_F(D3d8Device, ATextureMadeFromPixelsTakesThemOverAndOnlyTheRightCount) {
    d3d8test::SetBudget(1000);
    std::vector<uint32_t> pixels = {0xff000001u, 0x80000002u, 0x00000003u, 0xff000004u, 0x7f000005u, 6u};
    std::vector<uint32_t> wrong(5, 1u);
    IDirect3DTexture8* t = nullptr;
    // Five pixels for a 3x2 texture are refused and the vector is left intact; with six, level 0
    // holds exactly those values.
    EXPECT_EQ(IDirect3DTexture8::Create(device, 3, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, &wrong),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(wrong.size(), 5u) << "a refused texture leaves the pixels to the caller";
    const std::vector<uint32_t> expected = pixels;
    ASSERT_EQ(IDirect3DTexture8::Create(device, 3, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, &pixels), D3D_OK);
    EXPECT_EQ(std::vector<uint32_t>(t->Level0()->Bits(), t->Level0()->Bits() + 6), expected);
    // Some pixels have alpha below 0xFF, so the surface cannot report itself opaque.
    EXPECT_FALSE(t->Level0()->IsOpaque());
    // 24 of the 1000 bytes are taken, as by a black texture of the same size.
    IDirect3DTexture8* rest = nullptr;
    // 1000 minus 24 leaves 976 bytes: 244 pixels of 4 bytes fit exactly, 245 need 980 and are
    // refused.
    EXPECT_EQ(D3DXCreateTexture(device, 245, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rest),
              D3DERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(D3DXCreateTexture(device, 244, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &rest), D3D_OK);
    rest->Release();
    t->Release();
}

TEST_F(D3d8Device, LockingIsForSystemMemoryAndTheBackBuffer) {
    IDirect3DTexture8* video = MakeTexture(4, 4, std::vector<uint32_t>(16, 0));
    IDirect3DTexture8* system = MakeTexture(4, 4, std::vector<uint32_t>(16, 0), D3DPOOL_SYSTEMMEM);
    D3DLOCKED_RECT locked{};
    // Default-pool textures cannot be locked; a 4-wide system-memory texture locks with a pitch of
    // 16 bytes.
    EXPECT_EQ(video->Level0()->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(system->Level0()->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(system->Level0()->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    // Index 5 is row 1, column 1 of the 4-pixel rows.
    static_cast<uint32_t*>(locked.pBits)[5] = 0xFF112233u;
    // A locked source is refused; after unlocking, the written pixel reaches the video texture.
    EXPECT_EQ(device->UpdateTexture(system, video), D3DERR_INVALIDCALL) << "still locked";
    ASSERT_EQ(system->Level0()->UnlockRect(), D3D_OK);
    ASSERT_EQ(device->UpdateTexture(system, video), D3D_OK);
    EXPECT_EQ(video->Level0()->Bits()[5], 0xFF112233u);
    ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(backBuffer->UnlockRect(), D3D_OK);
}

TEST_F(D3d8Device, CopyRectsConvertsTheScreenAndRefusesWhatDoesNotFit) {
    FillBackBuffer(0x00ABCDEFu);
    IDirect3DTexture8* t = MakeTexture(8, 8, std::vector<uint32_t>(64, 0));
    const RECT r = {2, 2, 6, 5};
    const POINT at = {1, 1};
    // The 4x3 rectangle placed at (1,1) covers x 1 to 4 and y 1 to 3, so (1,1) and (4,3) take the
    // colour with alpha 255 while row 4 stays 0.
    ASSERT_EQ(device->CopyRects(backBuffer, &r, 1, t->Level0(), &at), D3D_OK);
    EXPECT_EQ(t->Level0()->Bits()[1 * 8 + 1], 0xFFABCDEFu) << "the screen has no alpha: it becomes 255";
    EXPECT_EQ(t->Level0()->Bits()[3 * 8 + 4], 0xFFABCDEFu);
    EXPECT_EQ(t->Level0()->Bits()[4 * 8 + 1], 0u);
    const POINT outside = {6, 6};
    // At (6,6) the 4x3 block would reach x 9 of an 8-wide texture; the rectangle 60..70 passes the
    // 64-wide screen; A8R8G8B8 into X8R8G8B8 is refused.
    EXPECT_EQ(device->CopyRects(backBuffer, &r, 1, t->Level0(), &outside), D3DERR_INVALIDCALL);
    const RECT beyond = {60, 40, 70, 44};
    EXPECT_EQ(device->CopyRects(backBuffer, &beyond, 1, t->Level0(), &at), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CopyRects(t->Level0(), &r, 1, backBuffer, &at), D3DERR_INVALIDCALL) << "A8 into X8";
}

TEST_F(D3d8Device, DefaultPoolTexturesCountAgainstTheBudget) {
    d3d8test::SetBudget(1000);
    IDirect3DTexture8* a = nullptr;
    IDirect3DTexture8* b = nullptr;
    // 10x20x4 is 800 of 1000 bytes; a 10x10 needs 400, more than the 200 left, while system memory
    // is not counted.
    ASSERT_EQ(D3DXCreateTexture(device, 10, 20, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &a),
              D3D_OK); // 800 bytes
    EXPECT_EQ(D3DXCreateTexture(device, 10, 10, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &b),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3DXCreateTexture(device, 10, 10, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &b), D3D_OK);
    b->Release();

    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), D3D_OK);
    DDCAPS caps{};
    // GetCaps checks dwSize: 100 is refused, 380 accepted. Total reports the budget and free is
    // 1000 minus 800; releasing a restores 1000.
    caps.dwSize = 100;
    EXPECT_EQ(dd->GetCaps(&caps, nullptr), DDERR_INVALIDPARAMS);
    caps.dwSize = 380;
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), D3D_OK);
    EXPECT_EQ(caps.dwVidMemTotal, 1000u);
    EXPECT_EQ(caps.dwVidMemFree, 200u);
    a->Release();
    ASSERT_EQ(dd->GetCaps(&caps, nullptr), D3D_OK);
    EXPECT_EQ(caps.dwVidMemFree, 1000u);
    dd->Release();
}

TEST_F(D3d8Device, LossAndReset) {
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(RecordingPresenter::presents, 1);
    // While lost, Present fails without reaching the presenter, so the count stays at 1.
    d3d8test::SetDeviceLost(true);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(RecordingPresenter::presents, 1);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Reset is refused until SetReadyForReset; then the device reports DEVICENOTRESET, and a live
    // default-pool texture still blocks Reset until released.
    EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST) << "not ready yet";
    d3d8test::SetReadyForReset();
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t), D3D_OK);
    EXPECT_EQ(device->Reset(&p), D3DERR_INVALIDCALL) << "a default-pool texture is alive";
    t->Release();
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(D3d8Device, ScenesArePairedAndTheBackBufferKeepsItsContent) {
    // EndScene without BeginScene and a nested BeginScene are both refused.
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    FillBackBuffer(0xFF445566u);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Present leaves the back buffer's content in place for the next frame.
    EXPECT_EQ(BackPixel(7, 7), 0xFF445566u);
    // A presenter that returns false makes the device's Present report failure.
    RecordingPresenter::failPresent = true;
    EXPECT_FALSE(SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr)));
}

TEST_F(D3d8Device, TheAdapter) {
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // Six modes, each at 60 Hz, two of them 800x600; index 6 is past the end and refused.
    ASSERT_EQ(d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT), 6u);
    int sizes800 = 0;
    for (UINT i = 0; i < 6; ++i) {
        ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode), D3D_OK);
        EXPECT_EQ(mode.RefreshRate, 60u);
        if (mode.Width == 800 && mode.Height == 600) ++sizes800;
    }
    EXPECT_EQ(sizes800, 2);
    EXPECT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, 6, &mode), D3DERR_INVALIDCALL);
    struct Case {
        D3DFORMAT format;
        HRESULT expected;
    } cases[] = {{D3DFMT_A8R8G8B8, D3D_OK}, {D3DFMT_A1R5G5B5, D3D_OK}, {D3DFMT_R5G6B5, D3DERR_NOTAVAILABLE}};
    // A8R8G8B8 and A1R5G5B5 textures are reported available, R5G6B5 not.
    for (const Case& c : cases)
        EXPECT_EQ(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                         D3DRTYPE_TEXTURE, c.format),
                  c.expected);
    // Back buffers are X8R8G8B8 only.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 8;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = D3DFMT_R5G6B5;
    IDirect3DDevice8* other = nullptr;
    // An R5G6B5 back buffer is refused and leaves other null.
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0, &p, &other),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(other, nullptr);
    // A version number other than D3D_SDK_VERSION, here 120, yields no object.
    EXPECT_EQ(Direct3DCreate8(120), nullptr);
}
