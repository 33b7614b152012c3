// Sound options in the settings store.

#include "quarry/sound_options.h"

#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "tessel/kv_log.h"
#include "user_folder.h"

#include <gtest/gtest.h>

namespace quarrytest {
namespace {

class SoundOptionsTest : public ::testing::Test {
protected:
    // Applying default-constructed options after each test keeps changes to the process-wide
    // KvMidi and KvWave from reaching the next test.
    void TearDown() override { quarry::ApplySoundOptions({}); }
    UserFolder user;
};

TEST_F(SoundOptionsTest, DefaultsWhenNothingIsStored) {
    KvReg key;
    const quarry::SoundOptions options = quarry::ReadSoundOptions(key);
    EXPECT_TRUE(options.music);
    EXPECT_TRUE(options.sound);
    EXPECT_EQ(80, options.volume);
    EXPECT_FALSE(user.Exists("settings.ini")); // reading writes nothing
}

TEST_F(SoundOptionsTest, StoredVolumeIsClamped) {
    KvReg key;
    // Both 150 and the largest DWORD read back as 100, each with its own warning naming
    // MusicVolume, since a new capture is made for each value.
    for (DWORD stored : {150u, 4294967295u}) {
        ASSERT_TRUE(key.PutDword("MusicVolume", stored));
        KvLogCapture log;
        EXPECT_EQ(100, quarry::ReadSoundOptions(key).volume);
        EXPECT_EQ(1, log.WarningsContaining("MusicVolume"));
    }
}

TEST_F(SoundOptionsTest, SavedOptionsComeBack) {
    KvReg key;
    KvMidi::Enable(false);
    KvWave::Enable(true);
    KvMidi::SetDefaultVolume(35);
    ASSERT_TRUE(quarry::SaveSoundOptions(key));
    // Changing the globals after saving shows that the values read next come from the settings,
    // not from KvMidi.
    KvMidi::Enable(true);
    KvMidi::SetDefaultVolume(80);

    tesseltest::ResetSettings(); // read the file again
    KvReg again;
    const quarry::SoundOptions options = quarry::ReadSoundOptions(again);
    EXPECT_FALSE(options.music);
    EXPECT_TRUE(options.sound);
    EXPECT_EQ(35, options.volume);
    // Applying the read options puts KvMidi back to disabled at volume 35.
    quarry::ApplySoundOptions(options);
    EXPECT_FALSE(KvMidi::Enabled());
    EXPECT_EQ(35, KvMidi::GetDefaultVolume());
}

} // namespace
} // namespace quarrytest
