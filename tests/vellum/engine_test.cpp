// The engine: display modes, texture formats, fixed answers, presenting, loss and restore.
#include "vellum_fixture.h"

#include "d3d8/presenter.h"
#include "null/null_presenter.h"
#include "win32/tick_clock.h"

#include <memory>

namespace {

// One row of the mode table: the depth requested, the modes the adapter hook reports, whether Init
// succeeds, and the back-buffer format and refresh rate expected in the last present parameters.
// Init's result and the format are checked separately, so a row can expect Init to fail and still
// expect the parameters of the device it asked for.
struct ModeCase {
    const char* what;
    int bpp;
    std::vector<D3DDISPLAYMODE> modes;
    bool initOk;
    // D3DFMT_UNKNOWN makes the loop check for an untouched back-buffer width instead of a format.
    D3DFORMAT format; // D3DFMT_UNKNOWN: no device was asked for
    UINT refresh;
};

// A presenter whose presents fail while `failing` is set.
struct FlakyPresenter : d3d8::Presenter {
    // Static, so the test can change it while the engine owns the presenter instance that Make
    // created.
    static bool failing;
    bool Open(HWND, int, int, bool) override { return true; }
    bool Present(const uint32_t*, int, int, int) override { return !failing; }
    void Close() override {}
    // Handed to d3d8::SetPresenterFactory. Every presenter it makes reads the same static flag.
    static std::unique_ptr<d3d8::Presenter> Make() { return std::make_unique<FlakyPresenter>(); }
};
bool FlakyPresenter::failing = false;

// An engine made outside the fixture, released at the end of the scope.
struct Engine {
    IENGINE* e;
    // The engine is the result of calling what VellumCreateEngine returns.
    Engine() : e(VellumCreateEngine()()) {}
    ~Engine() {
        // The null check keeps the destructor from calling through a missing engine.
        if (e) e->Release();
    }
    IENGINE* operator->() { return e; }
};

} // namespace

// The mode search keeps only modes of the requested size at 72 Hz or below and takes the fastest.
// For 32 bits with the mixed list, the 640x480 X8R8G8B8 modes at 60 and 72 Hz qualify and 72 wins.
// The 75 Hz mode is too fast and 800x600 is the wrong size.
TEST(VellumEngineModes, FullScreenModeIsTheFastestAtOrBelow72Hz) {
    const D3DFORMAT X8 = D3DFMT_X8R8G8B8, R8 = D3DFMT_R8G8B8, R565 = D3DFMT_R5G6B5;
    const std::vector<D3DDISPLAYMODE> mixed = {{640, 480, 60, X8},
                                               {640, 480, 72, X8},
                                               {640, 480, 75, X8},
                                               {640, 480, 85, R565},
                                               {800, 600, 60, R565}};
    // In the 16-bit row, the only 640x480 R5G6B5 mode runs at 85 Hz, which is over the limit, so
    // the 32-bit 72 Hz mode is used. In the tie row, two 60 Hz modes match and the first one
    // enumerated (R8G8B8) is kept. At 24 bits the R5G6B5 mode is chosen.
    const ModeCase cases[] = {
        {"32 bits", 32, mixed, true, X8, 72},
        {"16 bits: 85 Hz is cut, the 32-bit list serves", 16, mixed, true, X8, 72},
        {"ties keep the enumeration order", 32, {{640, 480, 60, R8}, {640, 480, 60, X8}}, false, R8, 60},
        {"24 bits take the 16-bit list", 24, {{640, 480, 60, X8}, {640, 480, 60, R565}}, false, R565, 60},
        {"nothing of the size at 72 Hz or below",
         32,
         {{640, 480, 75, X8}, {800, 600, 60, X8}},
         false,
         D3DFMT_UNKNOWN,
         0},
    };
    // The null presenter lets Init run without a real window.
    NullPresenter::Install();
    for (const ModeCase& c : cases) {
        // Resetting before each row keeps a previous row's present parameters from showing up in
        // LastPresentParameters.
        d3d8test::ResetHooks();
        d3d8test::SetAdapterModes(c.modes.data(), static_cast<unsigned>(c.modes.size()));
        Engine engine;
        EXPECT_EQ(engine->Init(640, 480, c.bpp, false, nullptr), c.initOk) << c.what;
        const D3DPRESENT_PARAMETERS p = d3d8test::LastPresentParameters();
        if (c.format == D3DFMT_UNKNOWN) {
            // After ResetHooks, a zero back-buffer width means no device creation was attempted.
            EXPECT_EQ(p.BackBufferWidth, 0u) << c.what << ": no device was asked for";
        } else {
            EXPECT_EQ(p.BackBufferFormat, c.format) << c.what;
            EXPECT_EQ(p.FullScreen_RefreshRateInHz, c.refresh) << c.what;
            EXPECT_FALSE(p.Windowed) << c.what;
        }
    }
    // Clears the adapter mode list so that later tests see the default hooks.
    d3d8test::ResetHooks();
}

// In windowed Init, the texture format checked depends on the depth: A8R8G8B8 for 32 bits,
// A1R5G5B5 for 16 and 24 bits. The back buffer always takes the desktop's X8R8G8B8.
TEST(VellumEngineModes, TextureFormatFollowsTheDepth) {
    NullPresenter::Install();
    const struct {
        int bpp;
        D3DFORMAT format;
    } cases[] = {{32, D3DFMT_A8R8G8B8}, {16, D3DFMT_A1R5G5B5}, {24, D3DFMT_A1R5G5B5}};
    for (const auto& c : cases) {
        d3d8test::ResetHooks();
        Engine engine;
        EXPECT_TRUE(engine->Init(320, 200, c.bpp, true, nullptr)) << c.bpp;
        EXPECT_EQ(d3d8test::LastCheckedFormat(), c.format) << c.bpp;
        EXPECT_EQ(d3d8test::LastPresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8)
            << "the desktop's format";
    }
}

// Runs without Init: name, reserved slots and surface creation.
TEST(VellumEngine, FixedSlotsNameAndSurfacesBeforeInit) {
    Engine engine;
    EXPECT_EQ(CString("Direct 3D"), engine->GetName());
    EXPECT_TRUE(engine->Reserved4(1, 2, 3));
    const bool answers[] = {engine->Reserved5(), engine->Reserved6(), engine->Reserved7(),
                            engine->Reserved8(), engine->Reserved9(), engine->Reserved10()};
    // Expected answers, in the order Reserved5 through Reserved10.
    const bool expected[] = {false, false, true, false, true, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(answers[i], expected[i]) << "slot " << i + 6;
    ISURFACE* s = nullptr;
    // Without a device, CreateSurface fails and leaves the out pointer null.
    EXPECT_FALSE(engine->CreateSurface(&s));
    EXPECT_EQ(s, nullptr);
}

// The older engine is released after the newer one has initialised. The newer one must still draw,
// flip and present afterwards.
TEST(VellumEngine, ReleasingAnOlderEngineLeavesTheNewerOneWorking) {
    NullPresenter::Install();
    d3d8test::ResetHooks();
    IENGINE* older = VellumCreateEngine()();
    Engine newer;
    ASSERT_TRUE(newer->Init(64, 64, 32, true, nullptr));
    older->Release();
    ISURFACE* primary = nullptr;
    ISURFACE* back = nullptr;
    ASSERT_TRUE(newer->CreateSurface(&primary));
    ASSERT_TRUE(newer->CreateSurface(&back));
    EXPECT_TRUE(primary->AttachBackBuffer(back));
    const RECT r = {0, 0, 4, 4};
    back->DrawRect(&r, RGB(255, 0, 0), RGB(255, 0, 0));
    EXPECT_TRUE(primary->Flip());
    // RGB(255, 0, 0) drawn into the back buffer reaches the presented frame as opaque ARGB red.
    EXPECT_EQ(NullPresenter::LastFrame()[0], 0xFFFF0000u);
    back->Release();
    primary->Release();
}

TEST(VellumEngine, AfterAFailedInitSurfacesExistButDoNothing) {
    NullPresenter::Install();
    d3d8test::ResetHooks();
    // A single 1x1 mode, so a full-screen 640x480 Init finds no usable mode.
    const D3DDISPLAYMODE none = {1, 1, 60, D3DFMT_X8R8G8B8};
    d3d8test::SetAdapterModes(&none, 1);
    Engine engine;
    ASSERT_FALSE(engine->Init(640, 480, 32, false, nullptr));
    ISURFACE* a = nullptr;
    ISURFACE* b = nullptr;
    // Surfaces can still be created after the failed Init. Only Create succeeds on them; every
    // other call below reports failure.
    ASSERT_TRUE(engine->CreateSurface(&a));
    ASSERT_TRUE(engine->CreateSurface(&b));
    EXPECT_FALSE(a->AttachBackBuffer(b)) << "no device, no back buffer";
    EXPECT_TRUE(b->Create(8, 8));
    const RECT r = {0, 0, 8, 8};
    KvPixel pixels[64];
    EXPECT_FALSE(b->GetPixels(&r, pixels, false, false));
    const PIXEL_WRITE w = {RGB(1, 2, 3), 0, 0};
    EXPECT_FALSE(b->SetPixels(&w, 1));
    EXPECT_FALSE(b->Load("missing.png", false, false));
    EXPECT_FALSE(a->Flip());
    EXPECT_FALSE(a->Restore());
    EXPECT_FALSE(a->BltFast(b, 0, 0, &r, false, false, nullptr));
    HDC dc = nullptr;
    EXPECT_FALSE(b->GetDC(&dc));
    // No device means no textures, so nothing is counted.
    EXPECT_EQ(engine->GetSurfaceMemory(), 0);
    a->Release();
    b->Release();
    d3d8test::ResetHooks();
}

// A failed present makes Flip return false, but the next Flip must succeed, which means the scene
// that follows was still opened.
TEST(VellumEngine, FlipOpensTheNextSceneEvenAfterAFailedPresent) {
    d3d8test::ResetHooks();
    FlakyPresenter::failing = false;
    // Replaces the presenter factory. The NullPresenter::Install at the end puts the usual
    // presenter back for later tests.
    d3d8::SetPresenterFactory(FlakyPresenter::Make);
    Engine engine;
    ASSERT_TRUE(engine->Init(64, 64, 32, true, nullptr));
    ISURFACE* primary = nullptr;
    ISURFACE* back = nullptr;
    ASSERT_TRUE(engine->CreateSurface(&primary));
    ASSERT_TRUE(engine->CreateSurface(&back));
    ASSERT_TRUE(primary->AttachBackBuffer(back));
    EXPECT_TRUE(primary->Flip());
    FlakyPresenter::failing = true;
    EXPECT_FALSE(primary->Flip());
    FlakyPresenter::failing = false;
    EXPECT_TRUE(primary->Flip()) << "a scene was begun after the failure";
    EXPECT_TRUE(primary->Flip());
    back->Release();
    primary->Release();
    NullPresenter::Install();
}

TEST_F(VellumTest, VideoMemoryIsTheBudgetLessWhatTexturesTake) {
    DWORD memory[2] = {0, 0};
    ASSERT_TRUE(engine->GetVideoMemory(memory));
    // The first DWORD is the 256 MiB budget (256 << 20). The second is what remains of it.
    EXPECT_EQ(memory[0], 256u << 20);
    const DWORD before = memory[1];
    Picture(Solid(16, 16, 0xFF000000u));
    ASSERT_TRUE(engine->GetVideoMemory(memory));
    // A 16x16 picture takes 16 * 16 * 4 = 1024 bytes off the remainder.
    EXPECT_EQ(before - memory[1], 16u * 16 * 4);
}

// A device loss during present is not reported as an error. It marks every surface lost and frees
// their textures. Each later Flip only sleeps 30 ms and presents nothing.
TEST_F(VellumTest, ALostPresentLosesEverySurfaceAndFlipThenOnlySleeps) {
    ISURFACE* picture = Picture(TestSprite(8, 8));
    ASSERT_TRUE(primary->Flip());
    const int presents = NullPresenter::PresentCount();
    d3d8test::SetDeviceLost(true);
    EXPECT_TRUE(primary->Flip()) << "a loss is not an error";
    for (ISURFACE* s : {primary, back, picture}) EXPECT_TRUE(s->IsLost());
    EXPECT_EQ(engine->GetSurfaceMemory(), 0);
    int slept = 0;
    DWORD sleptFor = 0;
    win32test::SetSleepHook([&](DWORD ms) {
        ++slept;
        sleptFor = ms;
    });
    // The sleep hook counts calls, so exactly one sleep per lost Flip is expected.
    EXPECT_TRUE(primary->Flip());
    win32test::SetSleepHook(nullptr);
    EXPECT_EQ(slept, 1);
    EXPECT_EQ(sleptFor, 30u);
    EXPECT_EQ(NullPresenter::PresentCount(), presents);
    // Drawing during the loss is skipped without error and makes no texture.
    const RECT r = {0, 0, 8, 8};
    EXPECT_TRUE(back->BltFast(picture, 0, 0, &r, false, false, nullptr));
    ISURFACE* fresh = NewSurface();
    EXPECT_TRUE(fresh->Create(8, 8));
    EXPECT_TRUE(fresh->BltFast(picture, 0, 0, &r, false, false, nullptr));
    EXPECT_TRUE(fresh->CopyPixels(picture, 0, 0, &r));
    EXPECT_FALSE(fresh->Load("nothing-yet.png", false, false));
    EXPECT_EQ(engine->GetSurfaceMemory(), 0);
    // Every other drawing call on a lost surface, or from a lost source, is skipped too: a texture
    // made now would keep the device from being reset.
    const RECT wide = {0, 0, 16, 8};
    EXPECT_TRUE(fresh->StretchBlt(picture, &wide, &r)) << "scaled from a lost source";
    EXPECT_TRUE(back->StretchBlt(picture, &wide, &r));
    fresh->DrawRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
    fresh->DrawFrame(&r, RGB(255, 0, 0));
    picture->DrawRect(&r, RGB(255, 0, 0), RGB(0, 0, 255));
    picture->DrawFrame(&r, RGB(255, 0, 0));
    const PIXEL_WRITE write = {RGB(1, 2, 3), 1, 1};
    EXPECT_TRUE(picture->SetPixels(&write, 1));
    const POINT triangle[] = {{0, 0}, {7, 0}, {0, 7}};
    EXPECT_TRUE(picture->Polygon(triangle, 3, RGB(1, 1, 1), RGB(2, 2, 2)));
    HDC dc = nullptr;
    // GetDC is the one call here that reports failure on a lost surface; it leaves dc null.
    EXPECT_FALSE(picture->GetDC(&dc));
    EXPECT_EQ(dc, nullptr);
    EXPECT_EQ(engine->GetSurfaceMemory(), 0) << "no texture was made while lost";
    // Lets the hooked device accept a reset, so Restore can bring the primary back.
    d3d8test::SetReadyForReset();
    EXPECT_TRUE(primary->Restore()) << "nothing keeps the device from its reset";
    EXPECT_FALSE(primary->IsLost());
}

TEST_F(VellumTest, RestoreResetsWhenReadyStaysLostOtherwise) {
    ISURFACE* picture = Picture(TestSprite(8, 8));
    d3d8test::SetDeviceLost(true);
    // Presents into the lost device, so the loss is noticed.
    ASSERT_TRUE(primary->Flip());
    // Still lost: true, and the surface stays lost.
    EXPECT_TRUE(primary->Restore());
    EXPECT_TRUE(primary->IsLost());
    EXPECT_TRUE(primary->Flip());
    // Ready: the device is reset, the back buffer taken again and made the target, a scene opened.
    d3d8test::SetReadyForReset();
    EXPECT_TRUE(primary->Restore());
    EXPECT_FALSE(primary->IsLost());
    EXPECT_FALSE(back->IsLost());
    // 800 * 600 * 4 = 1,920,000 bytes, the back buffer alone. The picture's texture is not back
    // yet.
    EXPECT_EQ(engine->GetSurfaceMemory(), 800 * 600 * 4);
    ClearScreen(RGB(0, 0, 255));
    const Image screen = Screen();
    EXPECT_EQ(screen.At(400, 300), 0xFF0000FFu);
    // The device is fine now: another surface only stops being lost; the kernel reloads it.
    EXPECT_TRUE(picture->IsLost());
    EXPECT_TRUE(picture->Restore());
    EXPECT_FALSE(picture->IsLost());
    // Restore only clears the lost state. Until the picture is loaded again it has no texture, so
    // Size is 0.
    EXPECT_EQ(picture->Size(), 0);
}
