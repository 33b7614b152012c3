// The harness over the real back-end module: frames drawn headless, read back, hashed and saved;
// the loop body stepped on the hand-driven clock; scripted input through the program's key path.
#include "testing/harness.h"
#include "testing/test_files.h"

#include "d3d8/d3d8_test_hooks.h"
#include "lumen/kv_lumen_app.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "sdl/sdl_events.h"
#include "tessel/kv_path.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A picture of one colour with its own top-left pixel (24 bits: no alpha).
void WritePicture(const std::string& path, int w, int h, uint32_t rgb, uint32_t corner) {
    kvtesting::WriteBmp(
        path, w, h, [&](int x, int y) { return (x == 0 && y == 0) ? corner : rgb; }, 24);
}

class SceneApp : public KvLumenApp {
public:
    std::vector<uint64_t> frameTimes;
    std::vector<unsigned> keys;
    void OnAnimate() override {
        frameTimes.push_back(GetTickCount64());
        LUMEN::SpriteFlip();
    }
    void OnKey(unsigned code, unsigned) override { keys.push_back(code); }
};

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Valid());
        root = folder.Path();
        KvSetDataRoot(root.c_str());
        WritePicture(folder.File("red.bmp"), 16, 8, 0xFF0000, 0xFF0000);
        WritePicture(folder.File("keyed.bmp"), 8, 8, 0x00FF00, 0xFF00FF); // the magenta corner is the key
        harness = std::make_unique<kvtesting::Harness>();
        ASSERT_TRUE(harness->OpenDisplay(app)) << "libvellum.so beside the test";
    }
    void TearDown() override {
        app.UninitGraphics();
        kvtesting::Harness::ResetKernel();
    }

    kvtesting::TempFolder folder{"hoverfare-harness"};
    std::string root;
    SceneApp app;
    std::unique_ptr<kvtesting::Harness> harness;
};

TEST_F(HarnessTest, TheDevicesAreTheHeadlessOnes) {
    EXPECT_TRUE(LUMEN::Initialized());
    EXPECT_STREQ(lumen::CurrentVideoHost()->Name(), "scripted");
    EXPECT_EQ(harness->Host().Title(), "Hoverfare II");
    EXPECT_NE(harness->Audio(), nullptr);
}

TEST_F(HarnessTest, ASceneIsDrawnThroughTheRealBackEndAndReadBack) {
    KvSprite red;
    ASSERT_TRUE(red.InitKeyed("red.bmp", false));
    red.SetScreenPos(100, 50);
    KvSprite keyed;
    ASSERT_TRUE(keyed.InitKeyed("keyed.bmp", true));
    keyed.SetScreenPos(104, 52); // in front of the red one (registered later)
    harness->StepFrames(app, 1);
    ASSERT_TRUE(harness->HasFrame());
    EXPECT_EQ(harness->Pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(harness->Pixel(104, 52) & 0xFFFFFF, 0xFF0000u); // the key colour shows what is behind
    EXPECT_EQ(harness->Pixel(105, 53) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(harness->Pixel(99, 50) & 0xFFFFFF, 0u);

    uint64_t hash = harness->FrameHash();
    harness->StepFrames(app, 1);
    EXPECT_EQ(harness->FrameHash(), hash); // nothing moved: the same picture
    red.SetScreenPos(101, 50);
    harness->StepFrames(app, 1);
    EXPECT_NE(harness->FrameHash(), hash);

    std::string png = root + "/frame.png";
    ASSERT_TRUE(harness->SaveFrame(png));
    std::ifstream in(png, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(HarnessTest, FramesRunTheLoopBodyOnTheTenMillisecondGrid) {
    harness->Advance(3);
    harness->StepFrames(app, 3);
    ASSERT_EQ(app.frameTimes.size(), 3u);
    EXPECT_EQ(app.frameTimes[0] % 10, 0u);
    EXPECT_EQ(app.frameTimes[1] - app.frameTimes[0], 10u);
    EXPECT_EQ(app.frameTimes[2] - app.frameTimes[1], 10u);
    EXPECT_EQ(harness->Now(), app.frameTimes[2]);
    int presents = harness->PresentCount();
    EXPECT_TRUE(harness->StepUntil(app, [&] { return harness->PresentCount() >= presents + 5; }));
}

TEST_F(HarnessTest, ScriptedInputTakesTheProgramsKeyPath) {
    ASSERT_TRUE(harness->TapKey("Left"));
    ASSERT_TRUE(harness->TapKey("A", sdl::KEY_MOD_SHIFT));
    EXPECT_FALSE(harness->TapKey("no such key"));
    harness->StepFrames(app, 1);
    EXPECT_EQ(app.keys, std::vector<unsigned>({0x250000, 'A'}));
}

// Device loss happens only through the test hooks: the kernel restores the device, rebuilds every
// picture from its recipe and tells every surface.
TEST_F(HarnessTest, ALostDeviceIsRestoredAndEveryPictureReloaded) {
    struct Restored : KvSprite {
        int restores = 0;
        void OnRestore(bool) override { ++restores; }
    } sprite;
    ASSERT_TRUE(sprite.InitKeyed("red.bmp", false));
    sprite.SetScreenPos(10, 10);
    harness->StepFrames(app, 1);
    ASSERT_EQ(harness->Pixel(10, 10) & 0xFFFFFF, 0xFF0000u);

    d3d8test::SetDeviceLost(true);
    harness->StepFrames(app, 3);
    EXPECT_EQ(sprite.restores, 0);
    d3d8test::SetReadyForReset();
    harness->StepFrames(app, 2);
    d3d8test::ResetHooks();
    EXPECT_GE(sprite.restores, 1);
    harness->StepFrames(app, 1);
    EXPECT_EQ(harness->Pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(harness->Pixel(9, 10) & 0xFFFFFF, 0u);
}

} // namespace
