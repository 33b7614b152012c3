#pragma once

#include "engine_headers/list.h"
#include "mfc/c_string.h"

class FUEL;
class GameSprite;
class KvSprite;
class MANDEF;
class PAD;
class PROJECTOR;

// What the level objects ask of the application beyond what every room asks (common/game_host.h):
// the level's lists they look each other up in, the cab as a sprite (what touches a switch, where
// a mine pulls to, what a transporter's lens bends), and the application's bookkeeping of the pads,
// their signs and the waiting passenger. The application implements it; nothing here names the cab
// or the passengers, which sit above this room.
class LevelObjectsHost {
public:
    // The level's lists, in file order.
    virtual const LIST<GameSprite*>& LevelSprites() const = 0;
    virtual const LIST<PAD*>& Pads() const = 0;
    virtual const LIST<PROJECTOR*>& Projectors() const = 0;
    virtual const LIST<FUEL*>& FuelPieces() const = 0;
    virtual const LIST<MANDEF>& Customers() const = 0;
    // The riding passenger's destination pad; null before the first.
    virtual PAD* DestinationPad() const = 0;
    // The cab touches the pad numbered n.
    virtual void SetTouchedPad(int n) = 0;
    // The player's stereo-effects option: sounds placed by where they come from.
    virtual bool UseStereoEffects() const = 0;

    // The cab and its landing gear.
    virtual KvSprite& Cab() = 0;
    virtual KvSprite& CabGear() = 0;
    // The halo behind the towed cab.
    virtual void ShowCabGlow(bool on) = 0;

    // Switches the number sign of pad n; a pad without a sign has the arrow to the destination pad
    // instead.
    virtual void SwitchPadSign(int n, bool on) = 0;
    // The arrow that points at the destination pad (while its sign cannot be seen).
    virtual void ShowDestinationArrow(bool show) = 0;
    // Fires "[MODE:]id,id,..." at the level's pieces: all of them, or none when one of them cannot
    // be triggered now (false then).
    virtual bool TriggerLevelPieces(CString trigger) = 0;
    // The passenger waiting on the moving pad, not yet aboard, rides along to (x, y).
    virtual void CarryPassengerWaitingOn(PAD* pad, int x, int y) = 0;

protected:
    ~LevelObjectsHost() = default;
};

// The running application, or null while there is none (level objects tested on their own).
extern LevelObjectsHost* g_levelObjectsHost;
