// Play under test: the real application, started headless on the bundled data (or on the bundled
// data with levels of the test's own in place of the bundled ones), on the hand-driven clock.
// Levels are entered as the game enters them: START_LEVEL loads the level, PLAYING asks for
// TRANSITION, and the second entry into PLAYING places the cab.
#pragma once

#include "level_objects/game_sprite.h"
#include "app/hoverfare.h"
#include "scoped_config_dir.h"
#include "test_app.h"
#include "testing/harness.h"
#include "test_seed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

using testgame::TestApp;

// A level object that counts what the play states ask of it.
class CountingSprite : public GameSprite {
public:
    CountingSprite() = default;
    ~CountingSprite() override {
        if (destroyed) *destroyed = true;
    }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnPause() override { ++pauses; }
    void OnResume() override {
        ++resumes;
        if (resumesSeen) ++*resumesSeen;
    }
    void OnLevelStart() override { ++levelStarts; }
    void OnPlayStart() override { ++playStarts; }
    void OnPlayStop() override { ++playStops; }
    bool HideWhilePaused() override { return hideWhilePaused; }

    int updates = 0;
    int pauses = 0;
    int resumes = 0;
    int levelStarts = 0;
    int playStarts = 0;
    int playStops = 0;
    std::function<void(CountingSprite&)> onUpdate;
    bool* destroyed = nullptr;
    // Counts the resumes where the test can read them after the level (and the sprite) went.
    int* resumesSeen = nullptr;
    bool hideWhilePaused = false;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Before SetUp: play on the bundled data as it is (no levels of the test's own).
    bool bundledLevels = false;
    // Before SetUp: the seed of the game's random numbers (the caller's HOVERFARE_SEED, else 1).
    uint64_t seed = testsupport::TestSeed();

    // Levels of the test's own, written into the private data root before the level starts.
    void WriteLevel(unsigned skill, unsigned level, const std::string& text);
    // A fixture level of data/test/play as level (skill, level).
    void UseFixtureLevel(const std::string& name, unsigned skill = 1, unsigned level = 1);

    // A new game on level (skill, level): START_LEVEL, then PLAYING and TRANSITION until the cab
    // stands at its first start. False when play did not get there.
    bool StartLevel(unsigned skill = 1, unsigned level = 1);
    // Only START_LEVEL's loading (no play yet).
    void LoadLevel(unsigned skill = 1, unsigned level = 1);

    // Frames of the real loop, on the 10 ms grid.
    void Frame(int n = 1) { harness->StepFrames(*app, n); }
    // One frame of the real loop, ms after the clock's present time (off the grid).
    void FrameAfter(unsigned ms);
    template <class Predicate> bool FrameUntil(Predicate done, int limit = 2000) {
        return harness->StepUntil(*app, done, limit);
    }
    // Esc, and the frame that serves it (pauses play, or resumes it).
    void Escape() {
        harness->TapKey("Escape");
        Frame();
    }
    // Holds a key (as SDL names it) until released.
    void Hold(const char* key) { harness->PressKey(key); }
    void Release(const char* key) { harness->ReleaseKey(key); }

    // The cab stands on pad n: the gear reported a touch-down there; the next step lands it.
    void TouchDown(int pad);

    // Plays of sounds whose name contains text since the last ClearPlays.
    int Plays(const std::string& text) const;
    void ClearPlays();

    // A counting level object appended to the level sprites (owned by the list).
    CountingSprite* AddCountingSprite();

    std::unique_ptr<testsupport::ScopedConfigDir> config;
    std::string root;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;
};

} // namespace playtest
