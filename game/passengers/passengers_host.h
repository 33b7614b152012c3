#pragma once

#include "engine_headers/list.h"
#include "tessel/kv_point.h"
#include "tessel/kv_string.h"
#include "win32/windows_types.h"

class GameSprite;
class KvSprite;
class KvTickCount;
class MAN;

// What a passenger asks of the application beyond the level map (common/game_host.h), in his own
// terms: who the current passenger is, the cab he bumps into or tips in, the words on the panel, the
// arrows, the radar and the callout that show where he is or wants to go, the police his death
// calls, and the level's passenger kinds. The cab and the panel sit above this room, so they are
// reached only through here. The application implements it.
class PassengersHost {
public:
    // The current passenger (waiting or riding); null when there is none.
    virtual MAN* Passenger() = 0;
    virtual void SetPassenger(MAN* passenger) = 0;
    // Restarted when the current passenger dies: the next one comes after the spawn delay.
    virtual KvTickCount& PassengerTimer() = 0;
    // The running fare in cents.
    virtual int CurrentFare() const = 0;
    // The cab stands on the ground; it stands on pad n (n above 0); where it is on the screen.
    virtual bool CabLanded() const = 0;
    virtual bool CabStandsOnPad(int pad) const = 0;
    virtual KvPoint CabScreenCenter() const = 0;
    // The passenger's words on the panel.
    virtual void ShowPanelMessage(const char* text) = 0;
    // The player's ShowArrowsAndCallouts option; without it the radar slides in instead of the
    // arrows and the marker.
    virtual bool ArrowsAndCalloutsOn() const = 0;
    virtual void SlideInRadar() = 0;
    // The UP arrow over the level's door (he wants out of the level).
    virtual void PointUp() = 0;
    // Puts his off-screen marker (the frame of its picture given) beside him, on the side facing
    // the screen's middle.
    virtual void PlaceMarker(RECT target, KvSprite* marker, RECT frame) = 0;
    // He was killed.
    virtual void CallPolice() = 0;
    // A level sprite of its own from now on (the chute of one who bailed out).
    virtual void AddLevelSprite(GameSprite* sprite) = 0;
    // The passenger kinds the level names, and the level's ForceLastMan kind (may be empty).
    virtual const LIST<KvString>& PassengerKindNames() const = 0;
    virtual const KvString& ForceLastMan() const = 0;

protected:
    ~PassengersHost() = default;
};

// The running application, or null while there is none (a passenger tested on his own).
extern PassengersHost* g_passengersHost;
