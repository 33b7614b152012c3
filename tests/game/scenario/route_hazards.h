// The hazards a route must meet: every one that the level file places in the case's mode must
// stand in the running level, and every one that can destroy the cab must have had the cab within
// its reach during the flight, judged by the pilot where the pilot watches that kind. A hazard
// that no route ever comes near threatens nothing: it is disarmed.
#pragma once

#include "play_fixture.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class GameSprite;

namespace playtest {

class RouteHazards {
public:
    struct Hazard {
        std::string section; // as the level file names it
        std::string type;
        // What the running level built for the section; null when it built nothing (or the
        // wrong kind of object).
        GameSprite* object = nullptr;
        // It can destroy the cab; a judge of the pilot's watches it (cannons, lifts, stars,
        // machines).
        bool deadly = false;
        bool watched = false;
        // A judge cleared a way that lay in its reach; the cab was in its reach in some frame of
        // play.
        bool judged = false;
        bool flown = false;
        // The nearest the cab's box came to where the hazard could hit it, px (0: inside; -1:
        // not reckoned).
        int closest = -1;
        // Where what it is made of has been, in cells (for those the pilot does not time).
        std::unordered_set<int64_t> sweep;
    };

    // The hazards of the level file the game has loaded, read in the mode the game set, each with
    // the object the game made for its section.
    void Collect(TestApp& app);
    // After a frame of play: whether the cab is in each hazard's reach, and where the cab and the
    // hazards have been.
    void Observe(TestApp& app);
    // After the flight: whether the cab's way came near where each hazard has been.
    void Finish();
    // A judge cleared a way that lies in this object's reach.
    void Judged(const GameSprite* object);
    // Whether the cab's box (world left, top, right, bottom) lies in a cannon's fan as the pilot
    // watches it: some aim of its turn sends a fireball, grown by half of it and a margin, across
    // the box.
    static bool InFan(const GameSprite& cannon, const int box[4], int margin);

    void Clear() {
        m_hazards.clear();
        m_cabSpots.clear();
    }
    const std::vector<Hazard>& All() const { return m_hazards; }

private:
    bool Alive(TestApp& app, const GameSprite* object) const;
    std::vector<Hazard> m_hazards;
    // Where the cab's top-left has been, in cells, and its size.
    std::unordered_set<int64_t> m_cabSpots;
    int m_cabWidth = 0;
    int m_cabHeight = 0;
};

// The one log of the case being flown.
RouteHazards& Hazards();

} // namespace playtest
