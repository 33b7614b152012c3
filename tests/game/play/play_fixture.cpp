/*
 * Each test gets the real application started as a new process would find things. SetUp resets the
 * kernel, the warn-once memory and the random seed, and gives the test its own config folder. It
 * then points the data root either at the bundled data or at one shared temporary root whose skill
 * folders are emptied, and only then builds the harness and the application. WriteLevel and
 * UseFixtureLevel put levels into that root, and LoadLevel and StartLevel drive the game's own
 * state changes. TearDown undoes SetUp in reverse order.
 */
#include "play_fixture.h"

#include "level_objects/piece_template.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "win32/tick_clock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace playtest {

namespace {

// Index into the audio device's list of plays: Plays counts only entries from here on. ClearPlays
// moves it and SetUp sets it back to 0, so one test's sounds are never counted in the next.
size_t clearedPlays = 0;

// The bundled data with a level folder of the tests' own. One folder for the whole process:
// sounds made once per run keep the path they were first found at.
class SharedDataRoot {
public:
    // mkdtemp needs a writable, NUL-terminated buffer that ends in XXXXXX, which the vector copy
    // provides. If it fails, path stays empty and SetUp's assertion reports it. Every bundled
    // entry except Levels is linked in, so tests read the real data but only the level folders are
    // their own.
    SharedDataRoot() {
        std::string pattern = (fs::temp_directory_path() / "play-data-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) return;
        path = std::string(name.data()) + "/";
        for (const fs::directory_entry& e : fs::directory_iterator(HOVERFARE_BUILD_DATA_DIR)) {
            if (e.path().filename() == "Levels") continue;
            fs::create_symlink(e.path(), fs::path(path) / e.path().filename());
        }
    }
    // remove_all deletes the links themselves, not the bundled data they point to.
    ~SharedDataRoot() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    std::string path;
};

// A function-local static, so the root is made on the first SetUp that needs it, shared by every
// later test and removed at process exit.
const std::string& SharedRoot() {
    static SharedDataRoot root;
    return root.path;
}

// Reads the whole file in binary mode, so level text reaches WriteLevel byte for byte.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void PlayTest::SetUp() {
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    KvRandomSeed(seed);
    config = std::make_unique<testsupport::ScopedConfigDir>();

    // With bundledLevels set, no temporary root is made; root stays empty, so a later WriteLevel
    // fails its assertion.
    if (bundledLevels) {
        KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);
    } else {
        root = SharedRoot();
        ASSERT_FALSE(root.empty()) << "no temporary data root";
        // Each skill folder is removed and made again, so a level written by an earlier test
        // cannot be found by this one.
        for (const char* skill : {"SKILL1", "SKILL2", "SKILL3"}) {
            const fs::path folder = fs::path(root) / "Levels" / skill;
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            fs::create_directories(folder);
        }
        // Set only after the folders are rebuilt, so the game's listings are read from the emptied
        // folders.
        KvSetDataRoot(root.c_str());
    }

    harness = std::make_unique<kvtesting::Harness>();
    clearedPlays = 0;
    app = std::make_unique<TestApp>();
    app->Put("QuickStart", false);
    // Init answering 0 means the application refused to start.
    ASSERT_NE(app->Init(), 0);
}

void PlayTest::TearDown() {
    // Keys a test left held are released before the application ends, so the harness carries no
    // held key into the next test.
    for (const char* key : {"Up", "Down", "Left", "Right"}) harness->ReleaseKey(key);
    if (app) {
        // As the game does when play ends: the level's gravity and sounds go with it.
        app->ClearLevel();
        app->Uninit();
        app.reset();
    }
    // Templates are deleted only after Uninit, since the ended level's objects refer to them.
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    // The data root is pointed back at the bundled data before the config folder goes, so code
    // that runs between tests reads the bundled data.
    KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);
    config.reset();
}

void PlayTest::WriteLevel(unsigned skill, unsigned level, const std::string& text) {
    ASSERT_FALSE(root.empty()) << "levels of the test's own need their own data root";
    char name[64];
    // For example, skill 1, level 1 gives Levels/SKILL1/Level_001.map; %03u pads the level to
    // three digits, as the game's file names have it.
    std::snprintf(name, sizeof name, "Levels/SKILL%u/Level_%03u.map", skill, level);
    std::ofstream(fs::path(root) / name, std::ios::binary) << text;
    KvSetDataRoot(root.c_str()); // forget cached listings
}

void PlayTest::UseFixtureLevel(const std::string& name, unsigned skill, unsigned level) {
    const fs::path path = fs::path(HOVERFARE_TEST_DATA_DIR) / "play" / name;
    ASSERT_TRUE(fs::exists(path)) << path;
    WriteLevel(skill, level, ReadFile(path));
}

// ResetGame comes before SetCurrLevel so the new game starts on the chosen level. A level the game
// cannot play leaves START_LEVEL on this entry, which StartLevel checks.
void PlayTest::LoadLevel(unsigned skill, unsigned level) {
    app->ResetGame();
    ASSERT_TRUE(app->SetCurrLevel(LEVEL(skill, level)));
    app->ChangeState(START_LEVEL);
}

// Mirrors the game's entry: the start panel's OK asks for PLAYING, whose next frame must enter
// TRANSITION exactly once. The cab's arrival then returns to PLAYING within 200 frames, or the
// call answers false.
bool PlayTest::StartLevel(unsigned skill, unsigned level) {
    LoadLevel(skill, level);
    if (app->CurrentState() != START_LEVEL) return false;
    // The start panel's OK.
    app->ChangeState(PLAYING);
    const int transitions = app->Entered(TRANSITION);
    Frame();
    if (app->Entered(TRANSITION) != transitions + 1) return false;
    return FrameUntil([&] { return app->CurrentState() == PLAYING; }, 200);
}

// The frame time is latched between two releases, so every clock read inside this one frame sees
// the advanced time, and the next frame starts unlatched.
void PlayTest::FrameAfter(unsigned ms) {
    harness->Advance(ms);
    win32::ReleaseFrameLatch();
    win32::LatchFrameTime(harness->Now());
    app->RunFrame();
    win32::ReleaseFrameLatch();
}

// Only the flags are set; the next play step does the landing itself.
void PlayTest::TouchDown(int pad) {
    app->m_touchedPad = pad;
    app->m_landingPending = true;
}

// Matches by substring, from the ClearPlays mark on. Without an audio device the answer is 0.
int PlayTest::Plays(const std::string& text) const {
    null::NullAudioDevice* audio = harness->Audio();
    if (!audio) return 0;
    int n = 0;
    const auto& plays = audio->Plays();
    for (size_t i = clearedPlays; i < plays.size(); ++i) n += plays[i].sound.find(text) != std::string::npos;
    return n;
}

void PlayTest::ClearPlays() {
    // Marks the present end of the list; later plays are the only ones Plays counts.
    if (null::NullAudioDevice* audio = harness->Audio()) clearedPlays = audio->Plays().size();
}

// The list owns the sprite, so the level's clearing deletes it and the test must not.
CountingSprite* PlayTest::AddCountingSprite() {
    auto* sprite = new CountingSprite;
    app->m_levelSprites.AddTail(sprite);
    return sprite;
}

} // namespace playtest
