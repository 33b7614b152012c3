// Sounds of level objects: volume from the distance to the cab, pan from the side they are on.
#include "spine_fixture.h"

#include "null/null_audio_device.h"

#include <vector>

namespace spinetest {
namespace {

TEST(PositionalSoundTest, VolumeAndPanTable) {
    const KvPoint cab(1000, 1000);
    struct Case {
        KvPoint source;
        int range;
        int volume;
        int pan;
    };
    const Case cases[] = {
        {{1000, 900}, 500, -666, 0},        // straight above: centred
        {{1000, 1000}, 500, 0, 0},          // at the cab
        {{900, 1000}, 500, -666, -10000},   // beside, to the left
        {{1100, 1000}, 1000, -333, 10000},  // to the right
        {{900, 900}, 500, -942, -535},      // 45 degrees: about 5 % of full pan
        {{997, 996}, 500, -33, -183},       // a 3-4-5 triangle
        {{2500, 1000}, 500, -9999, 10000},  // three times the range
        {{3000, 1000}, 500, -10000, 10000}, // beyond: silent
        {{51000, 51000}, 500, -10000, 535}, // far beyond 46340 px: no overflow
        {{-2147480000, 1000}, 500, -10000, -10000},
    };
    for (const Case& c : cases) {
        const PositionalMix mix = PositionalSoundMix(cab, c.source, c.range);
        EXPECT_EQ(mix.volume, c.volume) << c.source.x << "," << c.source.y;
        EXPECT_EQ(mix.pan, c.pan) << c.source.x << "," << c.source.y;
    }
}

class PlayPositionalTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        MakeApp();
        ASSERT_NE(harness->Audio(), nullptr);
        ASSERT_TRUE(app->InitSound());
        wave.Create("Wind.ogg");
        app->m_taxi.SetWorldPos(1000, 1000);
    }
    void TearDown() override {
        app->UninitSound();
        SpineTest::TearDown();
    }
    const std::vector<null::NullAudioDevice::PlayRecord>& Plays() { return harness->Audio()->Plays(); }

    KvWave wave;
};

TEST_F(PlayPositionalTest, StereoOffPlaysPlainlyWhateverTheRange) {
    app->m_useStereoEffects = false;
    app->PlayPositional(&wave, KvPoint(900, 1000), 0);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].volume, 0);
    EXPECT_EQ(Plays()[0].pan, 0);
}

TEST_F(PlayPositionalTest, StereoOnPlaysFromTheSourcesPlace) {
    app->m_useStereoEffects = true;
    app->PlayPositional(&wave, KvPoint(900, 1000), 0);
    app->PlayPositional(&wave, KvPoint(900, 1000), -5);
    EXPECT_TRUE(Plays().empty());
    app->PlayPositional(&wave, KvPoint(900, 1000), 500);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].volume, -666);
    EXPECT_EQ(Plays()[0].pan, -10000);
    EXPECT_FALSE(Plays()[0].loop);
}

} // namespace
} // namespace spinetest
