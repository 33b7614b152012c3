// The late screens (game over, next mission, high scores) on the real game: helpers to reach
// them, to read and write the stored high-score table and to count the sounds they play.
#pragma once

#include "screens_fixture.h"

#include "quarry/kv_game_app.h"

#include <string>
#include <vector>

namespace screenstest {

struct Row {
    std::string name;
    int score;
    bool operator==(const Row& o) const { return name == o.name && score == o.score; }
};
std::ostream& operator<<(std::ostream& out, const Row& r);
typedef std::vector<Row> Rows;

class LateScreensTest : public ScreensTest {
protected:
    // Starts at the intro; the rows whose screens a test does not want to run only record.
    void StartWithRecorded(std::initializer_list<unsigned> recorded);
    // The table "Default" as the game library reads it from the settings folder.
    Rows StoredTable();
    // Stores the table "Default" through the game library.
    void StoreTable(const Rows& rows);
    // The five rows the high-score screen holds.
    static Rows ScreenTable();
    // The settings folder's high-score file.
    std::string TableFile() const { return ConfigDir() + "highscores.ini"; }
    // How many times a sound of this name was played so far.
    int Plays(const std::string& sound);
    // A state change as the game makes it from state `from` (entered first through the library).
    void EnterFrom(unsigned from, unsigned to);
};

bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace screenstest
