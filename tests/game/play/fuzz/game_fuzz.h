#pragma once
// The real game for fuzz targets, headless (null presenter, recording audio, hand-driven clock), on
// the bundled data with level and piece folders of its own, so an input goes through the same
// start-up, loading, level objects and frames as in play. Every input gets a new application
// started as the player starts the game, on a fresh settings store, seed and clock: what one input
// did never changes what the next one does.

#include <string>

namespace gamefuzz {

class GameFuzz {
public:
    // The folders of the process (made on first use, in $HOVERFARE_FUZZ_WORK when it is set).
    static GameFuzz& Get();

    // Level 1 of skill 1 becomes this text.
    void WriteLevel(const std::string& text);
    // The piece template folder holds every bundled template, the one named `name` (ignoring case)
    // replaced by `text`, or `text` as a template of its own when none has that name. Until the
    // next call.
    void WritePiece(const std::string& name, const std::string& text);

    // What one run of the game came to.
    enum class Outcome {
        NotStarted, // the application refused to start (Init answered 0)
        Refused,    // the level start went back to the intro
        Played,     // the cab arrived and the level was played
    };
    // A new application: started, level 1 of skill 1 chosen and loaded by the level start, whose
    // OK is pressed as the player presses it; when the game takes the level, the cab's arrival and
    // then `frames` frames of play (10 ms each) run. The application then ends as the program
    // ends it.
    Outcome Play(int frames);

private:
    GameFuzz();

    std::string m_root; // the data root; ends with '/'
    std::string m_home; // the settings folder; ends with '/'
    std::string m_replacedPiece;
};

} // namespace gamefuzz
