// Shared pieces of the level-object tests: a private data root with small pictures, scripted
// random draws, and a headless display to load pictures on.
#pragma once

#include "scoped_config_dir.h"
#include "level_sections.h"
#include "test_app.h"

#include "app/hoverfare.h"
#include "lumen/kv_lumen_app.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

namespace lvltest {

using testgame::Section;
using testgame::TestApp;

// A temporary folder made the data root for as long as it lives.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Absolute, ends with '/'.
    const std::string& Path() const { return m_path; }
    bool Valid() const { return m_folder.Valid(); }
    // Writes a file ('\' or '/' separators, folders made as needed).
    void Write(const std::string& relative, const std::string& bytes);
    // An opaque 24-bit picture of w x h pixels in one colour (0xRRGGBB), magenta top-left pixel.
    void WritePicture(const std::string& relative, int w, int h, uint32_t rgb = 0x3080C0);
    // An 8-bit alpha mask of w x h pixels, every pixel `alpha`.
    void WriteMask(const std::string& relative, int w, int h, int alpha = 255);
    // A short 16-bit mono WAVE sound (ms long).
    void WriteSound(const std::string& relative, int ms = 100);

private:
    kvtesting::TempFolder m_folder{"lvlobj"};
    std::string m_path;
    std::string m_previousRoot;
};

// Replaces the random generator by a script of raw draws for as long as it lives; once the
// script runs out the draws are 0 (the low bound, 0.0).
class RandomScript {
public:
    RandomScript();
    ~RandomScript();
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    // The next RandomProb answers p (to the last bit below it).
    RandomScript& Prob(double p);
    // The next RandomRange(lo, hi) answers v.
    RandomScript& Range(int v, int lo, int hi);
    size_t Left() const { return m_draws.size(); }

private:
    std::deque<uint64_t> m_draws;
};

// A window-less display with the real back-end and the recording sound device, on a
// hand-driven clock.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) { harness->StepFrames(*app, frames); }

    std::unique_ptr<TempRoot> root;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<KvLumenApp> app;
};

// A small data set of the test's own (tiles.dat, pictures, piece templates) and the real
// application started on it headless, with a private settings folder.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Levels\SKILL<skill>\Level_<level>.map.
    void WriteLevel(unsigned skill, unsigned level, const std::string& text);
    // Makes the level current and loads it as the level start does (without the panel).
    void LoadMap(const std::string& text, unsigned skill = 1, unsigned level = 1);
    void Step(int frames = 1) { harness->StepFrames(*app, frames); }
    // Draws only these overlays on black and presents the back buffer (whatever screen the
    // application shows); then Pixel reads it.
    void DrawAlone(std::initializer_list<KvOverlay*> overlays);
    uint32_t Pixel(int x, int y) const { return harness->Pixel(x, y); }

    std::unique_ptr<TempRoot> root;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;
    // Set before SetUp: the application starts on the bundled data instead.
    bool bundledData = false;

private:
    std::unique_ptr<testsupport::ScopedConfigDir> m_config;
};

} // namespace lvltest
