#pragma once
// Every chime test starts with the recording device installed and opened, a fresh data root, the
// frame clock in the test's hand and the global switches at their defaults.

#include "chime/audio_system.h"
#include "chime/sound_font.h"
#include "null/null_audio_device.h"
#include "sound_fixtures.h"
#include "tessel/kv_log.h"
#include "win32/tick_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace chimetest {

class ChimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("HOVERFARE_SOUNDFONT");
        unsetenv("SDL_SOUNDFONTS");
        KvResetWarnOnce();
        auto device = std::make_unique<null::NullAudioDevice>();
        m_device = device.get();
        ASSERT_TRUE(chime::InstallAudioDevice(std::move(device)));
        ASSERT_TRUE(Audio().Open());
    }

    void TearDown() override {
        Audio().Close();
        Audio().EnableWaves(true);
        Audio().EnableMusic(true);
        Audio().SetMusicVolume(chime::AudioSystem::kDefaultMusicVolume);
        chime::test::ResetSoundFontSystemPaths();
    }

    static chime::AudioSystem& Audio() { return chime::AudioSystem::Instance(); }
    null::NullAudioDevice& Device() { return *m_device; }
    const null::NullAudioDevice::PlayRecord& LastPlay() { return Device().Plays().back(); }

    win32test::ScopedFakeClock m_clock{1000};
    DataRoot m_root;
    null::NullAudioDevice* m_device = nullptr;
};

} // namespace chimetest
