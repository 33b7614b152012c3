// Init and Uninit of the game application over the real kernel (dummy video driver) and the
// recording audio device.

#include "quarry/kv_game_app.h"

#include "chime/audio_system.h"
#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "lumen/backend.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"
#include "user_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quarrytest {
namespace {

class GameAppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(chime::InstallAudioDevice(std::make_unique<null::NullAudioDevice>()));
    }
    void TearDown() override {
        lumentest::SetEngineFactory(nullptr);
        KvWave::Enable(true);
        KvMidi::Enable(true);
        KvMidi::SetDefaultVolume(80);
    }
    static bool SoundOpen() { return chime::AudioSystem::Instance().IsOpen(); }

    UserFolder user;
};

TEST_F(GameAppLifecycle, InitOpensSoundWithTheStoredOptionsAndUninitRunsTwice) {
    KvReg settings;
    ASSERT_TRUE(settings.PutDword("MusicVolume", 150));
    ASSERT_TRUE(settings.Put("SoundEnabled", false));
    KvGameApp game("Hoverfare II");
    ASSERT_EQ(1, game.Init());
    EXPECT_TRUE(SoundOpen());
    EXPECT_EQ(100, KvMidi::GetDefaultVolume());
    EXPECT_FALSE(KvWave::Enabled());
    EXPECT_TRUE(KvMidi::Enabled());
    EXPECT_EQ(KV_NO_STATE, game.CurrentState());
    game.Uninit();
    EXPECT_FALSE(SoundOpen());
    game.Uninit();
    EXPECT_FALSE(SoundOpen());
}

TEST_F(GameAppLifecycle, NoBackEndMeansInitFailsAndNothingStaysOpen) {
    lumentest::SetEngineFactory([]() -> IENGINE* { return nullptr; });
    KvGameApp game("Hoverfare II");
    KvLogCapture log(true);
    EXPECT_EQ(0, game.Init());
    EXPECT_FALSE(SoundOpen());
    game.Uninit();
}

// A fatal message carries file names and level text: it is printed as it is, never used as a
// format, and the loop ends so that Uninit still runs.
TEST_F(GameAppLifecycle, AFatalErrorIsReportedAsTextAndEndsTheLoop) {
    class Failing : public KvGameApp {
    public:
        Failing() : KvGameApp("Hoverfare II") {}
        void OnAnimate() override { throw std::runtime_error("Levels\\100%s%n.map is broken"); }
    } game;
    ASSERT_EQ(1, game.Init());
    testing::internal::CaptureStderr();
    const int status = game.Execute();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, printed.find("Levels\\100%s%n.map is broken")) << printed;
    game.Uninit();
    EXPECT_FALSE(SoundOpen());
}

} // namespace
} // namespace quarrytest
