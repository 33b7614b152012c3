/*
 * Implements the hazard fixture. It builds level text from sections and plays it as level (skill,
 * level), or copies a fixture level byte for byte from the test data directory. It reads the null
 * audio device's play log, places the cab, and writes or removes pictures under the data root.
 * PlaysOf, HeardAt and ForgetPlays share m_playsSeen, so plays made before the last ForgetPlays
 * are never reported.
 */
#include "hazards_fixture.h"

#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "testing/test_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace hazardtest {

void HazardTest::TearDown() {
    if (app) app->DeleteLevelObjects();
    PlayTest::TearDown();
}

std::string HazardTest::Level(const std::string& sections, const std::string& parameters) {
    std::string text = "Title=HAZARD TEST\n";
    // An empty parameters string selects the default world; given parameters replace all of it,
    // gravity included.
    text += parameters.empty() ? "Left=0\nRight=800\nTop=0\nBottom=544\nGravity=0, 0\n" : parameters;
    text += "\n";
    // A start piece is added only when the sections hold no "Piece=Taxi"; it puts the cab at (80,
    // 90).
    if (sections.find("Piece=Taxi") == std::string::npos)
        text += "[Start]\nPiece=Taxi\nImage=0\nXPos=80\nYPos=90\n\n";
    text += sections;
    return text;
}

bool HazardTest::Play(const std::string& sections, const std::string& parameters, unsigned skill,
                      unsigned level) {
    WriteLevel(skill, level, Level(sections, parameters));
    return StartLevel(skill, level);
}

void HazardTest::UseHazardLevel(const std::string& name, unsigned skill, unsigned level) {
    const fs::path path = fs::path(HOVERFARE_TEST_DATA_DIR) / "hazards" / name;
    // ASSERT returns from this void function at once, so a missing file writes no level and the
    // later StartLevel plays whatever was there.
    ASSERT_TRUE(fs::exists(path)) << path;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    WriteLevel(skill, level, text.str());
}

std::vector<null::NullAudioDevice::PlayRecord> HazardTest::PlaysOf(const std::string& text) const {
    std::vector<null::NullAudioDevice::PlayRecord> found;
    null::NullAudioDevice* audio = harness->Audio();
    if (!audio) return found;
    const auto& plays = audio->Plays();
    // Scanning begins at the mark set by ForgetPlays, so earlier plays never count; with no audio
    // device the result is empty.
    for (size_t i = m_playsSeen; i < plays.size(); ++i)
        if (plays[i].sound.find(text) != std::string::npos) found.push_back(plays[i]);
    return found;
}

std::vector<uint64_t> HazardTest::HeardAt(const std::string& text, size_t count, int limit,
                                          const std::function<void()>& beforeFrame) {
    std::vector<uint64_t> times;
    // The baseline keeps plays already made from counting. A frame with several new matching plays
    // records the clock only once, so fewer than count times may come back within limit frames.
    size_t heard = PlaysOf(text).size();
    for (int i = 0; i < limit && times.size() < count; ++i) {
        if (beforeFrame) beforeFrame();
        Frame();
        const size_t n = PlaysOf(text).size();
        if (n != heard) times.push_back(harness->Now());
        heard = n;
    }
    return times;
}

void HazardTest::ExpectGaps(const std::vector<uint64_t>& times, uint64_t lo, uint64_t hi) {
    // Fewer than two times check nothing; the unsigned differences assume the times rise.
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], lo) << i;
        EXPECT_LE(times[i] - times[i - 1], hi) << i;
    }
}

void HazardTest::ForgetPlays() {
    if (null::NullAudioDevice* audio = harness->Audio()) m_playsSeen = audio->Plays().size();
}

void HazardTest::PlaceCab(int x, int y) {
    app->m_taxi.SetWorldPosCenter(x, y);
    app->m_taxi.SetVelocity(0, 0);
}

void HazardTest::PlaceCabInView(int x, int y) {
    PlaceCab(x, y);
    const Taxi& cab = app->m_taxi;
    // The offset from the cab's screen centre to the screen's centre goes to Scroll; for example,
    // a 640-wide screen with the cab at screen x 500 gives 320 - 500 = -180.
    LUMEN::Scroll(LUMEN::ScrXRes() / 2 - cab.ScreenXCenter(), LUMEN::ScrYRes() / 2 - cab.ScreenYCenter());
}

void HazardTest::Picture(const std::string& relative, int w, int h, uint32_t rgb) {
    ASSERT_FALSE(root.empty()) << "pictures of the test's own need the test's data root";
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    const fs::path path = fs::path(root) / name;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(kvtesting::WriteBmp(
        path.string(), w, h,
        [rgb](int x, int y) { return 0xFF000000u | (x == 0 && y == 0 ? 0xFF00FFu : rgb); }, 24));
    KvSetDataRoot(root.c_str()); // forget cached listings
}

void HazardTest::RemoveFile(const std::string& relative) {
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    // The error code absorbs a file that is not there, so a second removal fails nothing.
    std::error_code ignored;
    fs::remove(fs::path(root) / name, ignored);
    KvSetDataRoot(root.c_str());
}

void HazardTest::Steps(int n) {
    for (int i = 0; i < n; ++i) {
        // Update runs on every level sprite before the frame, in the order the play step uses.
        app->UpdateLevelSprites();
        Frame();
    }
}

uint64_t HazardTest::Now() const {
    return harness->Now();
}

GameSprite* HazardTest::Obstacle(const char* type, int x, int y, int w, int h) {
    // Add hands ownership to the level sprites, so the obstacle is deleted with them at teardown.
    auto* sprite = Add(new GameSprite);
    sprite->InitBlank(w, h);
    sprite->SetType(type);
    sprite->SetWorldPos(x, y);
    return sprite;
}

} // namespace hazardtest
