// Passengers and the passenger manager under test: the real application started headless on a copy
// of the bundled data (its passenger kinds, pictures and voices) plus the fixture levels of
// data/test/passengers, on the hand-driven clock. The copy is made once per run and shared by the
// cases, as one run of the game has one data root. State changes are recorded without running any
// state's handlers, so the manager is driven step by step by the test; frames only move, collide
// and draw.
#pragma once

#include "app/hoverfare.h"
#include "passengers/man.h"
#include "scoped_config_dir.h"
#include "test_app.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace paxtest {

using testgame::TestApp;

class PaxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Files a case adds to the data root before the application starts (new files only: the
    // copied data are links to the bundled files and must not be written).
    virtual void AddData() {}

    // Writes a file into the data root ('\' separators allowed).
    void Write(const std::string& relative, const std::string& bytes);
    // A piece template made from the bundled MAN.PCE with some [PARAMETERS] lines replaced or
    // added ("Key=Value" lines; "Key=" removes the key).
    void WriteKind(const std::string& name, const std::string& parameterLines);
    // Loads Levels\SKILL9\Level_00n.map as the level start does.
    void LoadLevel(unsigned level);
    // Writes the text as Levels\SKILL9\Level_0nn.map and loads it.
    void LoadLevelText(const std::string& text, unsigned level = 50);
    // The text of a fixture level, to vary it.
    static std::string FixtureText(unsigned level);

    void Step(int frames = 1) { harness->StepFrames(*app, frames); }
    // Steps of play as far as the manager goes: UpdateCustomers, then a frame.
    void Play(int steps = 1);
    void Advance(unsigned ms) { harness->Advance(ms); }

    // The next passenger, shown at his spawn point.
    MAN* Spawn();
    // Frames until he has faded in (his sequence exists).
    void FadeIn(MAN* man);
    // The cab standing on pad n, facing right at its left end; the touch-down reported.
    void Land(int pad);
    // The cab lifts off: not landed, touching nothing; the passenger stops and waves.
    void LiftOff();
    // Lands on the passenger's pad and plays until he sits in the cab (false when he never does).
    bool Board(MAN* man);

    // Plays since the last ClearPlays whose name contains text.
    int Plays(const std::string& text) const;
    void ClearPlays();

    std::unique_ptr<testsupport::ScopedConfigDir> config;
    // The data root (shared by the cases of a run).
    std::string rootPath;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;

private:
    std::string m_previousRoot;
};

} // namespace paxtest
