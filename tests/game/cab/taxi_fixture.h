// The cab under test: the real application started headless on a small data set of the cab's
// own (a 64 x 32 cab of 22 frames, 8-frame jet strips 16 and 10 px wide, the gear, debris,
// explosion, HUD pictures and every sound the cab plays), on the hand-driven clock. State changes
// are recorded without running any state's handlers, and frames only move, collide and draw, so
// the cab is tested on its own.
#pragma once

#include "app/hoverfare.h"
#include "level_objects_fixture.h"
#include "scoped_config_dir.h"
#include "test_app.h"
#include "testing/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cabtest {

using testgame::TestApp;

class CabTest : public ::testing::Test {
protected:
    // Prepare, then Start.
    void SetUp() override;
    void TearDown() override;

    // A private settings folder, the data set in a temporary data root, the harness.
    void Prepare();
    // Starts the application on the data root; the cab is then shown in play at world (300, 200)
    // facing right, standing still, with a full tank.
    void Start();
    void Step(int frames = 1) { harness->StepFrames(*app, frames); }
    void Advance(unsigned ms) { harness->Advance(ms); }

    // Plays recorded since the last ClearPlays whose sound name contains text.
    int Plays(const std::string& text) const;
    // Loop flag of the last such play; false when none.
    bool LastPlayLoops(const std::string& text) const;
    void ClearPlays();

    // A contact record: overlap counts per quarter, impact and contact point.
    static KvOverlay::ISECT_INFO Record(int tl, int tr, int bl, int br, int impact = -1, int x = 32,
                                        int y = 16);

    // Colours of the pictures (0xRRGGBB), to tell which one an overlay shows.
    static constexpr uint32_t CabColour = 0x3080C0, DamagedColour = 0xC08030;
    static constexpr uint32_t JetColour = 0x20C020, TurboColour = 0xE0E020;
    // The colour at the overlay's centre when only it is drawn (hidden or not) on black.
    uint32_t ColourOf(KvOverlay& overlay);

    // Sparkles of the pool now shown.
    static int ShownSparkles();

    // The piece template "Taxi" as the level map read it.
    static KvInifile TaxiTemplate();

    std::unique_ptr<testsupport::ScopedConfigDir> config;
    std::unique_ptr<lvltest::TempRoot> root;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;
    Taxi* cab = nullptr;
};

// For tests that change the data set before the start.
class CabDataTest : public CabTest {
protected:
    void SetUp() override { Prepare(); }
};

} // namespace cabtest
