#pragma once

class EnergyBeam;
class KvTiledOverlay;
class MAN;
class PAD;
class Taxi;

// What the panel and the radar ask of the application beyond the level map (common/game_host.h):
// the cab, the passenger and where he goes, the level's door, the panel's digit strip and the score
// record's figures. The application implements it.
class HudHost {
public:
    // The cab: a dot on the radar; its speed, velocity and fuel on the panel.
    virtual Taxi& Cab() = 0;
    // The current passenger (waiting or riding); null when there is none.
    virtual MAN* Passenger() = 0;
    // The riding passenger's destination pad; null when none.
    virtual PAD* DestinationPad() const = 0;
    // Whether the level has a door; the beam keeps the last level's ends when it has none.
    virtual bool HasDoorBeam() const = 0;
    virtual const EnergyBeam& DoorBeam() const = 0;
    // The strip the panel's digit rows are drawn from.
    virtual KvTiledOverlay& PanelDigits() = 0;
    // In cents: the running fare and the score.
    virtual int CurrentFare() const = 0;
    virtual int Score() const = 0;
    virtual int Lives() const = 0;

protected:
    ~HudHost() = default;
};

// The running application, or null while there is none (the panel or the radar tested on its own).
extern HudHost* g_hudHost;
