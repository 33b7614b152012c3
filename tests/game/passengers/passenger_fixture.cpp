/*
 * Starts one headless application per test case on a data root shared by the whole run, and drives
 * the passenger manager by hand. SetUp runs in a fixed order: it resets the kernel, the warn-once
 * log and the class-wide voice caches, then lays the fixture files over the shared root. After
 * that the subclass's AddData runs, the data root is switched, and only then does the application
 * start, so kinds written by AddData are known from Init on. TearDown undoes this in reverse and
 * puts the previous data root back. The helpers stand in for the cab and the clock: Land and
 * LiftOff report touch-downs directly, and Play runs UpdateCustomers before each frame, because
 * states do not run.
 */
#include "passenger_fixture.h"

#include "passengers/alien.h"
#include "passengers/alien2.h"
#include "passengers/businessman.h"
#include "animation/kv_animation_sequence.h"
#include "passengers/oldman.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "passengers/robot.h"
#include "passengers/slug.h"
#include "passengers/woman.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace paxtest {

namespace {

// Reads the whole file as raw bytes; if nothing can be read, the result is an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Voices are loaded once per run; every case starts as a fresh run would.
void ForgetVoices() {
    // Covers the seven passenger classes that keep voices. Clearing both the flag and the list
    // lets the next level load rebuild them, which the voice tests count on.
    PassengerVoices* sets[] = {&BUSINESSMAN::voices, &WOMAN::voices,  &ROBOT::voices, &SLUG::voices,
                               &ALIEN::voices,       &ALIEN2::voices, &OLDMAN::voices};
    for (PassengerVoices* voices : sets) {
        voices->loaded = false;
        voices->made.clear();
    }
}

} // namespace

namespace {

// One data root for the whole run, as the game has: class-wide pictures and sounds are loaded once
// per run and keep the files they were loaded from.
const std::string& RunRoot() {
    // The function-local statics make the first call create the folder and fill it, and they keep
    // both for the rest of the process.
    static kvtesting::TempFolder folder("pax");
    static std::string path;
    // Once filled, the path is returned as it is. An invalid folder returns the empty path, and
    // SetUp then fails on it.
    if (!path.empty() || !folder.Valid()) return path;
    std::error_code error;
    // Links are enough: nothing here writes to the bundled files.
    fs::copy(HOVERFARE_BUILD_DATA_DIR, folder.Path(),
             fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
    // Hard links can fail, for example across file systems. The fallback then copies the files in
    // full, overwriting whatever the first attempt left behind.
    if (error) {
        error.clear();
        fs::copy(HOVERFARE_BUILD_DATA_DIR, folder.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    }
    // The path stays empty, so this case fails and the next call tries again.
    if (error) {
        ADD_FAILURE() << "cannot copy the bundled data: " << error.message();
        return path;
    }
    path = folder.Path();
    return path;
}

} // namespace

void PaxTest::SetUp() {
    kvtesting::Harness::ResetKernel();
    // Warnings logged once per run would otherwise stay silent in later cases, and NoPictureTest
    // counts them.
    KvResetWarnOnce();
    ForgetVoices();
    config = std::make_unique<testsupport::ScopedConfigDir>();
    ASSERT_FALSE(config->Path().empty());
    rootPath = RunRoot();
    ASSERT_FALSE(rootPath.empty());
    std::error_code error;
    // Restores the fixture files on each case, whatever an earlier case wrote under the same
    // names.
    fs::copy(fs::path(HOVERFARE_TEST_DATA_DIR) / "passengers", rootPath,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy the passenger fixtures: " << error.message();
    // Runs before the root is set and the application starts, so the added templates are read with
    // the bundled ones.
    AddData();
    // Remembered so that TearDown can restore it. The new root is given with a trailing '/'.
    m_previousRoot = KvDataRoot().c_str();
    KvSetDataRoot((rootPath + "/").c_str());

    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<TestApp>();
    // The passengers on their own: no state runs, frames only move, collide and draw.
    app->runStates = false;
    app->runFrames = false;
    // Init returns zero on failure.
    ASSERT_NE(app->Init(), 0);
    app->ChangeState(PLAYING);
    app->m_police.Hide();
    app->m_taxi.Show();
    app->m_taxi.SetCurrentImage(0);
    app->m_taxi.SetVelocity(0, 0);
    // The cab only stands where the test puts it: its own collisions are the cab's tests' affair.
    app->m_taxi.UnregisterThis();
    ClearPlays();
}

void PaxTest::TearDown() {
    if (app) {
        // The current passenger is dropped before the passengers are deleted below.
        app->m_passenger = nullptr;
        // Passengers not yet handed to the kernel go now; the rest go with the graphics.
        LIST<MAN*> live = MAN::allPassengers;
        for (POSITION pos = live.GetHeadPosition(); pos;) {
            MAN* man = live.GetNext(pos);
            if (!man->IsDeleted()) delete man;
        }
        app->DeleteLevelObjects();
        app->m_customers.RemoveAll();
        app->m_taxiStarts.RemoveAll();
        // These are class-wide and would otherwise carry one case's graphics and kinds into the
        // next case.
        MAN::ReleaseLevelGraphics();
        MAN::levelKinds.RemoveAll();
        app->Uninit();
        app.reset();
    }
    // Templates go after the application, so the next case reads them again, including those
    // written by WriteKind.
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    if (!m_previousRoot.empty()) KvSetDataRoot(m_previousRoot.c_str());
    config.reset();
}

void PaxTest::Write(const std::string& relative, const std::string& bytes) {
    std::string name = relative;
    // Turns game-style paths such as "Levels\SKILL9\Level_050.map" into paths the file system
    // understands.
    for (char& c : name)
        if (c == '\\') c = '/';
    const fs::path path = fs::path(rootPath) / name;
    fs::create_directories(path.parent_path());
    // A new file, never through a link to the bundled one.
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
    KvSetDataRoot(KvDataRoot().c_str());
}

void PaxTest::WriteKind(const std::string& name, const std::string& parameterLines) {
    // Copies the bundled MAN.PCE line by line and changes only its [PARAMETERS] section. For
    // "StopDistance=25", every line beginning "StopDistance=" is dropped, and "StopDistance=25" is
    // appended when the next section header closes the block. Empty input lines are ignored, so ""
    // gives an unchanged copy.
    std::istringstream base(ReadFile(fs::path(HOVERFARE_BUILD_DATA_DIR) / "Pieces" / "MAN.PCE"));
    std::istringstream changes(parameterLines);
    std::vector<std::string> wanted;
    for (std::string line; std::getline(changes, line);)
        if (!line.empty()) wanted.push_back(line);
    std::string out;
    bool inParameters = false;
    for (std::string line; std::getline(base, line);) {
        if (!line.empty() && line[0] == '[') {
            // The section that ends the parameters receives the new values first. A "Key=" line
            // only removes that key and adds nothing.
            if (inParameters)
                for (const std::string& w : wanted)
                    if (w.back() != '=') out += w + "\n";
            inParameters = line == "[PARAMETERS]";
        }
        if (inParameters) {
            bool replaced = false;
            for (const std::string& w : wanted) {
                // The key keeps its '=', so "Stop=" does not match "StopDistance=".
                const std::string key = w.substr(0, w.find('=') + 1);
                if (line.compare(0, key.size(), key) == 0) replaced = true;
            }
            if (replaced) continue;
        }
        out += line + "\n";
    }
    Write("Pieces\\" + name + ".PCE", out);
}

std::string PaxTest::FixtureText(unsigned level) {
    char name[64];
    // For example, level 1 gives Level_001.map. The file is read from the test data, so writes to
    // the root never change what this returns.
    std::snprintf(name, sizeof name, "Level_%03u.map", level);
    return ReadFile(fs::path(HOVERFARE_TEST_DATA_DIR) / "passengers" / "Levels" / "SKILL9" / name);
}

void PaxTest::LoadLevel(unsigned level) {
    // What clearing the last level empties.
    app->m_customers.RemoveAll();
    app->m_taxiStarts.RemoveAll();
    // Every fixture level lives on skill 9.
    ASSERT_TRUE(app->SetCurrLevel(LEVEL(9, level)));
    app->LoadLevel();
}

void PaxTest::LoadLevelText(const std::string& text, unsigned level) {
    char name[64];
    std::snprintf(name, sizeof name, "Levels\\SKILL9\\Level_%03u.map", level);
    Write(name, text);
    LoadLevel(level);
}

void PaxTest::Play(int steps) {
    for (int i = 0; i < steps; ++i) {
        // Called by hand, because with runStates off no state handler calls it.
        app->UpdateCustomers();
        Step(1);
    }
}

MAN* PaxTest::Spawn() {
    EXPECT_TRUE(app->SpawnCustomer());
    // The new passenger becomes the application's current one.
    return app->m_passenger;
}

void PaxTest::FadeIn(MAN* man) {
    ASSERT_NE(man, nullptr);
    // Waits at most 300 frames. The sequence exists only once the fade has ended.
    EXPECT_TRUE(harness->StepUntil(
        *app, [&] { return man->Sequence() != nullptr; }, 300));
}

void PaxTest::Land(int pad) {
    PAD* p = app->FindPad(pad);
    ASSERT_NE(p, nullptr) << "no pad " << pad;
    Taxi& cab = app->m_taxi;
    // Places the cab 8 pixels in from the pad's left edge, with its bottom on the pad's top.
    cab.SetWorldPos(p->WorldX() + 8, p->WorldY() - cab.Height());
    cab.SetVelocity(0, 0);
    // A new touch-down: the cab was in the air before.
    app->m_landed = false;
    app->m_touchedPad = pad;
    app->OnTaxiLanded();
}

void PaxTest::LiftOff() {
    app->m_landed = false;
    app->m_touchedPad = 0;
    if (app->m_passenger) app->m_passenger->StopAndWave();
}

bool PaxTest::Board(MAN* man) {
    if (!man->Sequence()) FadeIn(man);
    Land(man->def.pad);
    // Each step lets the manager send him walking and lets the walk and the boarding move on. The
    // loop gives up after 2000 steps.
    for (int i = 0; i < 2000 && !man->aboard; ++i) Play();
    return man->aboard;
}

int PaxTest::Plays(const std::string& text) const {
    int n = 0;
    // The comparison adds one for each recorded sound whose name contains the text.
    for (const auto& p : harness->Audio()->Plays()) n += p.sound.find(text) != std::string::npos;
    return n;
}

void PaxTest::ClearPlays() {
    // The audio device may be absent, in which case there is nothing to clear.
    if (harness->Audio()) harness->Audio()->ClearRecords();
}

} // namespace paxtest
