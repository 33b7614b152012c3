#pragma once

#include "cab/taxidef.h"
#include "engine_headers/list.h"

class EnergyBeam;
class KvHideSprite;
class KvString;
class MAN;

// What the cab asks of the application beyond what every room asks (common/game_host.h): the
// passenger, the level's starts and door, the landing and crash bookkeeping, the panel's gear lamp,
// proximity warning and damage display, and the bonuses it pays. The application implements it, so
// the cab never includes the application.
class CabHost {
public:
    // Start-up cannot go on without the cab; the message says what the data lacks.
    virtual void OnAbort(KvString& message) = 0;
    // The "ShowProximityDetectors" setting (stored as off when absent).
    virtual bool ShowProximityDetectors() = 0;

    // The level's passenger (waiting, riding or walking off); null when there is none.
    virtual MAN* Passenger() = 0;
    // Where the cab may start; the transporters send it among them.
    virtual const LIST<TAXIDEF>& TaxiStarts() const = 0;
    // The riding passenger's destination (0: up and out of the level).
    virtual int DestinationPadNumber() const = 0;
    // The level door's beam: shown while the door is the way out.
    virtual const EnergyBeam& DoorBeam() const = 0;
    // The cab stands on a surface; a touch-down waits to be booked.
    virtual bool Landed() const = 0;
    virtual bool LandingPending() const = 0;
    virtual void SetLandingPending(bool pending) = 0;

    // The crash: refuelling stops, the game changes state (a GAME_STATE, common/game_states.h) and
    // the sign of pad n goes out.
    virtual void SetRefuelling(bool on) = 0;
    virtual void ChangeGameState(unsigned state) = 0;
    virtual void SwitchPadSign(int n, bool on) = 0;

    // The panel: the landing-gear lamp, the proximity warning (at every contact of a detector),
    // and the damage display (its frame, 4 for a whole cab, and whether it shows).
    virtual void SetGearLamp(bool on) = 0;
    virtual void ShowProximityWarning() = 0;
    virtual void SetDamageDisplay(int frame) = 0;
    virtual void ShowDamageDisplay(bool show) = 0;

    // A bonus collected: the texts that rise from the cab, the stars, and what it pays.
    virtual KvHideSprite& BonusText() = 0;
    virtual KvHideSprite& SecretBonusText() = 0;
    virtual void BurstStars(int x, int y) = 0;
    virtual void AddToScore(int delta, bool allowExtraLife) = 0;
    virtual void AddToLives(int n) = 0;
    virtual void OnExtraLife() = 0;
    virtual void LaunchBonusBalloon() = 0;

protected:
    ~CabHost() = default;
};

// The running application, or null while there is none (the cab tested on its own).
extern CabHost* g_cabHost;
