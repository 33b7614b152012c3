#pragma once

#include "engine_headers/level.h"
#include "engine_headers/list.h"
#include "mfc/c_string.h"
#include "tessel/kv_string.h"

class KvReg;
class KvSprite;
class KvTickCount;
class PAD;
class PIECE;
class Taxi;

// What the hazards ask of the application beyond the level map, the state, the game mode and
// positional sound (common/game_host.h): the cab, the level's pads, pieces and gravity, the
// panel's message and the settings store. The application implements it; the hazards never
// include the application.
class HazardsHost {
public:
    // The player's cab.
    virtual Taxi& Cab() = 0;
    // The level's pieces, in file order.
    virtual const LIST<PIECE*>& Pieces() const = 0;
    // The cab stands on the ground.
    virtual bool Landed() const = 0;
    // Runs from the cab's last lift-off (or the start of play).
    virtual const KvTickCount& FlightTimer() const = 0;
    // A warp transporter asks for the jump to the planet's level 6.
    virtual void SetWarpRequested(bool requested) = 0;
    // The settings store of the run (the best level reached).
    virtual const KvReg& Settings() const = 0;
    // The level the level map has made current (planet = skill).
    virtual LEVEL CurrentLevel() const = 0;
    // The scrambler's thrusts; each acts as its thrust key held.
    virtual void SetForcedThrust(bool left, bool right, bool up, bool down) = 0;
    // The first pad numbered n in file order; null when none is.
    virtual PAD* FindPad(int n) = 0;
    // Whether pad's customer definition sends and receives passengers.
    virtual void SetPadAvailable(int pad, bool available) = 0;
    // A copy of the panel's message, compared exactly (leading blank included).
    virtual CString GetPanelMessage() const = 0;
    // One source of gravity from "fx, fy" or "Well, x, y, strength".
    virtual void AddGravity(KvString text) = 0;
    // The total force at the sprite's centre, less percent per cent of it, onto its velocity.
    virtual void ApplyGravity(KvSprite* sprite, int percent) = 0;

protected:
    ~HazardsHost() = default;
};

// The running application, or null while there is none (a hazard tested on its own).
extern HazardsHost* g_hazardsHost;
