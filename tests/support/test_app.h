// The application under test: the real Hoverfare with the game's state table, and what the tests
// watch or switch in it. Every state entered is recorded; a case may keep the states' handlers and
// Animate from running (the cab's and the passengers' cases drive their objects alone, on frames
// that only move, collide and draw); fatal errors and the progress bar at each section hook are
// recorded; and the level map's protected parts are reachable.
#pragma once

#include "app/hoverfare.h"

#include <string>
#include <utility>
#include <vector>

namespace testgame {

class TestApp : public Hoverfare {
public:
    TestApp();

    // Off: a state change is recorded, but no state's Leave, Init or Enter runs.
    bool runStates = true;
    // Off: a frame only moves, collides and draws (no state's Animate, no frame of the game library).
    bool runFrames = true;

    // Every state entered, in order, and how often one was.
    std::vector<unsigned> entered;
    int Entered(unsigned state) const;
    // The text of every fatal error, in order.
    std::vector<std::string> aborts;
    // The progress bar's percentage just after each section hook advanced it, and the answers of
    // OnTileSection, in file order.
    std::vector<unsigned> progress;
    std::vector<bool> tileAnswers;
    // The level object each section made, by the section's name, in file order (null for a
    // section that made none); emptied as a level starts.
    std::vector<std::pair<std::string, GameSprite*>> madeBySection;

    // The level map's current level, read, and set without the level map's own checks.
    LEVEL CurrLevel() const { return m_currLevel; }
    void SetCurrentLevel(const LEVEL& level) { m_currLevel = level; }
    // The level map alone, without start-up.
    int OpenLevelMap() { return InitLevelMap(); }
    void CloseLevelMap() { UninitLevelMap(); }

    void OnEnterState(unsigned state) override;
    void OnLeaveState(unsigned state, unsigned next) override;
    void OnAnimate() override;
    void OnAbort(KvString& message) override;
    bool OnTileSection(const KvInifile::SECTION& section) override;
    void OnPieceSection(const KvInifile::SECTION& section) override;
};

} // namespace testgame
