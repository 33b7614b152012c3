// The real application started headless on the bundled data (its tiles.dat and piece templates),
// on the hand-driven clock, for the special pieces and the indicators. Pieces are built from
// in-memory level sections, as the factory builds them.
#pragma once

#include "app/hoverfare.h"
#include "level_sections.h"
#include "scoped_config_dir.h"
#include "test_app.h"
#include "testing/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace specialtest {

using testgame::Section;
using testgame::TestApp;

class SpecialTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Before SetUp: the registry value "UseStereoEffects".
    bool stereoEffects = false;

    // The section handed to the factory, as the level map hands it (of the file "special.map").
    void Piece(const std::string& keys) { app->OnPieceSection(Section(keys, "S", "special.map")); }

    // Frames of the real loop, 10 ms apart (the kernel moves, animates, collides and draws).
    void Frame(int n = 1) { harness->StepFrames(*app, n); }
    // Moves the clock without a frame.
    void Advance(uint64_t ms) { harness->Advance(ms); }
    // Draws only these overlays on black and presents the back buffer; then Pixel reads it.
    void DrawAlone(std::initializer_list<KvOverlay*> overlays);
    uint32_t Pixel(int x, int y) const { return harness->Pixel(x, y); }

    // Plays of sounds whose name contains text.
    int Plays(const std::string& text) const;

    // The cab shown and standing at world (x, y).
    void PlaceCab(int x, int y);

    std::unique_ptr<testsupport::ScopedConfigDir> config;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;
};

} // namespace specialtest
