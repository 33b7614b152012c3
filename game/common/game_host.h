#pragma once

#include "tessel/kv_point.h"

class KvWave;
class KvZonechart;

// What the rooms under the application ask of it, whatever the room: the level map (its tile
// groups, the game's ini and its parameters), the current state, the game mode and positional
// sound. The application implements it; a room with needs of its own declares an interface of its
// own beside this one, so that no room below the application includes it.
class GameHost {
public:
    virtual KvZonechart& Chart() = 0;
    // A GAME_STATE (common/game_states.h).
    virtual unsigned CurrentState() const = 0;
    virtual int GameMode() const = 0;
    virtual void PlayPositional(KvWave* wave, const KvPoint source, int range) = 0;

protected:
    ~GameHost() = default;
};

// The running application, or null while there is none (a room's objects tested on their own).
extern GameHost* g_host;
