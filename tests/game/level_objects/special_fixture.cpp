/*
 * Starts a fresh headless application for each case and gives the cases small helpers over it.
 * SetUp resets the kernel and the warn-once state, then sets config and data roots before building
 * the harness and the app. It puts both registry values before Init, which must succeed and take
 * the stereo value. TearDown releases in reverse: level objects, app, templates, harness, kernel,
 * config.
 */
#include "special_fixture.h"

#include "level_objects/piece_template.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

namespace specialtest {

void SpecialTest::SetUp() {
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    config = std::make_unique<testsupport::ScopedConfigDir>();
    ASSERT_FALSE(config->Path().empty());
    KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);
    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<TestApp>();
    app->Put("QuickStart", false);
    app->Put("UseStereoEffects", stereoEffects);
    ASSERT_NE(app->Init(), 0);
    ASSERT_EQ(app->m_useStereoEffects, stereoEffects);
}

void SpecialTest::TearDown() {
    if (app) {
        app->DeleteLevelObjects();
        app->Uninit();
        app.reset();
    }
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    config.reset();
}

void SpecialTest::DrawAlone(std::initializer_list<KvOverlay*> overlays) {
    LUMEN::BackBuffer().Fill(0);
    for (KvOverlay* o : overlays) o->DrawToBack();
    LUMEN::Flip();
}

int SpecialTest::Plays(const std::string& text) const {
    null::NullAudioDevice* audio = harness->Audio();
    if (!audio) return 0;
    int n = 0;
    // Counts each recorded play, so one sound played twice counts 2; a missing audio device gives
    // 0.
    for (const auto& play : audio->Plays()) n += play.sound.find(text) != std::string::npos;
    return n;
}

void SpecialTest::PlaceCab(int x, int y) {
    app->m_taxi.Show();
    app->m_taxi.SetVelocity(0, 0);
    app->m_taxi.SetWorldPos(x, y);
}

} // namespace specialtest
