#pragma once
// MINING_BOT: a deadly robot that walks back and forth along a chain of waypoints and, at
// waypoints marked for it, stops, opens to one side, mines for a random while and closes again.
// The waypoints are the level's "BotPos" sections; each bot walks those that come before its own
// section in the level file.

#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "tessel/kv_tick_count.h"

// One waypoint: the world point the bot's centre stops at, and whether and to which side it
// mines there.
struct ACTION {
    bool action = false;
    bool right = false;
    int x = 0;
    int y = 0;
};

class MINING_BOT : public GameSprite {
public:
    enum STATE { WALKING = 0, OPENING = 1, MINING = 2, CLOSING = 3 };

    // A "BotPos" section: the next waypoint of the level's chain.
    static void AddWaypoint(const KvInifile::SECTION& section);

    explicit MINING_BOT(const KvInifile::SECTION& section);
    ~MINING_BOT() override;

    // Draws; once the bot stands still, the next step of its walk.
    void DrawToBack() override;
    // The start velocity would cut short the walk that began when the level loaded: it goes on.
    void OnLevelStart() override;
    bool HideWhilePaused() override { return true; }

    bool backwards = false;
    int state = WALKING;
    // The waypoints the bot walks (those defined before it); below 2 it stands still.
    int count = 0;
    int index = 0;
    unsigned wait = 0;
    KvTickCount timer{true};

    static const LIST<ACTION>& Waypoints() { return Chain(); }
    static int InstanceCount();

private:
    static LIST<ACTION>& Chain();
    // Forgets waypoints that a level without bots left behind.
    static void DropStaleChain(const KvInifile::SECTION& section, bool waypoint);
    void WalkTo(int i);
    void WalkOn();
};
