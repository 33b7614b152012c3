/*
 * Helpers for the late-screen tests. They convert the game library's HIGHSCORE rows into
 * comparable Row values, count sounds recorded by the harness's audio device, force state changes,
 * and read or write plain files. StoredTable and StoreTable go through the app's load and save of
 * the table named highscores::TableName, while ScreenTable reads the screen's own in-memory copy.
 * StartWithRecorded calls StartAtIntro before recording rows, so Init has already filled the
 * table.
 */
#include "late_screens_fixture.h"

#include "null/null_audio_device.h"
#include "screens/state_highscores.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace screenstest {

// Prints a Row as a brace initializer, so gtest failures read like {"ROY", 4321}.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{\"" << r.name << "\", " << r.score << "}";
}

void LateScreensTest::StartWithRecorded(std::initializer_list<unsigned> recorded) {
    StartAtIntro();
    // After Init, which fills the table.
    for (unsigned s : recorded) app->RecordRow(s);
}

Rows LateScreensTest::StoredTable() {
    KvGameApp::HIGHSCORE rows[highscores::RowCount];
    app->LoadHighScoreTable(highscores::TableName, rows, highscores::RowCount);
    Rows out;
    for (const KvGameApp::HIGHSCORE& r : rows) out.push_back({std::string(r.name), r.score});
    return out;
}

void LateScreensTest::StoreTable(const Rows& rows) {
    KvGameApp::HIGHSCORE table[highscores::RowCount];
    // Rows past RowCount are dropped. Slots after a shorter list keep whatever the HIGHSCORE array
    // was constructed with.
    for (size_t i = 0; i < rows.size() && i < size_t(highscores::RowCount); ++i) {
        // The name points into the caller's string, which lives until the save below has finished.
        table[i].name = rows[i].name.c_str();
        table[i].score = rows[i].score;
    }
    ASSERT_TRUE(app->SaveHighScoreTable(highscores::TableName, table, highscores::RowCount));
}

Rows LateScreensTest::ScreenTable() {
    Rows out;
    for (const KvGameApp::HIGHSCORE& r : highscores::table) out.push_back({std::string(r.name), r.score});
    return out;
}

int LateScreensTest::Plays(const std::string& sound) {
    // With no audio device in the harness, nothing has been played.
    if (!harness->Audio()) return 0;
    int n = 0;
    for (const auto& p : harness->Audio()->Plays())
        if (p.sound.find(sound) != std::string::npos) ++n;
    return n;
}

void LateScreensTest::EnterFrom(unsigned from, unsigned to) {
    // `from` is entered only when the app is not already in it, so `to` is always entered with
    // `from` as the state being left.
    if (app->CurrentState() != from) app->ChangeState(from);
    app->ChangeState(to);
}

bool FileExists(const std::string& path) {
    struct stat st;
    // Any successful stat counts, directories included.
    return stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace screenstest
