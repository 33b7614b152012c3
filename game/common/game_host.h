#pragma once

#include "engine_headers/level.h"
#include "engine_headers/list.h"
#include "mfc/c_string.h"
#include "tessel/kv_point.h"
#include "tessel/kv_string.h"
#include "win32/windows_types.h"

class EnergyBeam;
class FUEL;
class GameSprite;
class KvGameState;
class KvHideSprite;
class KvReg;
class KvSprite;
class KvTickCount;
class KvTiledOverlay;
class KvWave;
class KvZonechart;
class MAN;
class MANDEF;
class PAD;
class PIECE;
class PROJECTOR;
struct TAXIDEF;

// The application as the rooms under it see it: what any of them asks of it, each operation under
// the one name the application gives it. The application implements it and g_app points at it, so
// no room below the application includes it; the types of the rooms are only named here, each room
// includes what it uses. Where the application is a thing of the platform (the level map, the
// settings store) or of common (the score record), the rooms get that thing and use its own
// operations.
class GameHost {
public:
    // --- What the application is besides: the level map (its tile groups, the game's ini and its
    // parameters), the settings store of the run, the player's score record.
    virtual KvZonechart& Chart() = 0;
    virtual const KvReg& Settings() const = 0;
    virtual KvGameState& ScoreRecord() = 0;
    // The level the level map has made current (planet = skill).
    virtual LEVEL CurrentLevel() const = 0;

    // --- The game. States are GAME_STATEs (common/game_states.h).
    virtual unsigned CurrentState() const = 0;
    virtual void ChangeState(unsigned state) = 0;
    // 0 standard, 1 EXPERT.
    virtual int GameMode() const = 0;
    // A fatal error: start-up cannot go on; the message says what the data lacks.
    virtual void OnAbort(KvString& message) = 0;
    // Sounds placed by where they come from, when the player's stereo effects are on.
    virtual void PlayPositional(KvWave* wave, const KvPoint source, int range) = 0;
    virtual bool UseStereoEffects() const = 0;
    // The "ShowProximityDetectors" setting (stored as off when absent).
    virtual bool ShowProximityDetectors() = 0;
    // The player's ShowArrowsAndCallouts option; without it the radar slides in instead of the
    // arrows and the callouts.
    virtual bool ArrowsAndCalloutsOn() const = 0;

    // --- The level's lists, in file order, and what the level file names.
    virtual const LIST<GameSprite*>& LevelSprites() const = 0;
    // A level sprite of its own from now on (the chute of one who bailed out).
    virtual void AddLevelSprite(GameSprite* sprite) = 0;
    virtual const LIST<PAD*>& Pads() const = 0;
    virtual const LIST<PIECE*>& Pieces() const = 0;
    virtual const LIST<PROJECTOR*>& Projectors() const = 0;
    virtual const LIST<FUEL*>& FuelPieces() const = 0;
    virtual const LIST<MANDEF>& Customers() const = 0;
    // Where the cab may start; the transporters send it among them.
    virtual const LIST<TAXIDEF>& TaxiStarts() const = 0;
    // The passenger kinds the level names, and its ForceLastMan kind (may be empty).
    virtual const LIST<KvString>& PassengerKindNames() const = 0;
    virtual const KvString& ForceLastMan() const = 0;
    // Fires "[MODE:]id,id,..." at the level's pieces: all of them, or none when one of them cannot
    // be triggered now (false then).
    virtual bool TriggerPieces(CString trigger) = 0;

    // --- The pads.
    // The first pad numbered n in file order; null when none is.
    virtual PAD* FindPad(int n) = 0;
    // Whether pad's customer definition sends and receives passengers.
    virtual void SetPadAvailable(int pad, bool available) = 0;
    // Switches the number sign of pad n; a pad without a sign has the pad arrow instead.
    virtual void SetPadSignActive(int n, bool on) = 0;
    // The riding passenger's destination pad (null before the first) and number (0: up and out
    // of the level).
    virtual PAD* DestinationPad() const = 0;
    virtual int DestinationPadNumber() const = 0;
    // The cab touches the pad numbered n.
    virtual void SetTouchedPad(int n) = 0;
    // A pad that moves carries the passenger waiting on it, not yet aboard, along to (x, y).
    virtual void CarryWaitingPassenger(PAD* pad, int x, int y) = 0;

    // --- The cab, seen as the sprites it is made of (the rooms below app know it only so; the
    // cab room defines the Taxi, app holds it and play drives it), and where it stands.
    virtual KvSprite& Cab() = 0;
    virtual KvSprite& CabGear() = 0;
    virtual int CabFuel() const = 0;
    // The halo behind the towed cab.
    virtual void ShowCabGlow(bool on) = 0;
    // The cab stands on a surface; on pad n (never for n <= 0); a touch-down waits to be booked.
    virtual bool Landed() const = 0;
    virtual bool IsLandedOnPad(int pad) const = 0;
    virtual bool LandingPending() const = 0;
    virtual void SetLandingPending(bool pending) = 0;
    virtual void SetRefuelling(bool on) = 0;
    // Runs from the cab's last lift-off (or the start of play).
    virtual const KvTickCount& FlightTimer() const = 0;
    // The scrambler's thrusts; each acts as its thrust key held.
    virtual void SetForcedThrust(bool left, bool right, bool up, bool down) = 0;
    // A warp transporter asks for the jump to the planet's level 6.
    virtual void SetWarpRequested(bool requested) = 0;
    // One source of gravity from "fx, fy" or "Well, x, y, strength"; the total force at the
    // sprite's centre, less percent per cent of it, onto its velocity.
    virtual void AddGravity(KvString text) = 0;
    virtual void ApplyGravity(KvSprite* sprite, int percent) = 0;

    // --- The passenger: the current one (waiting, riding or walking off; null when none) and the
    // timer after which the next comes.
    virtual MAN* Passenger() = 0;
    virtual void SetPassenger(MAN* passenger) = 0;
    virtual KvTickCount& PassengerTimer() = 0;
    // His death calls the police robot.
    virtual void SummonPolice() = 0;

    // --- The level door: whether the level has one, and its beam (shown while the door is the
    // way out; it keeps the last level's ends when the level has none).
    virtual bool HasDoorBeam() const = 0;
    virtual const EnergyBeam& DoorBeam() const = 0;

    // --- The panel and what the screen tells the player.
    // The passenger's words (a copy is kept), compared exactly (leading blank included).
    virtual void SetPanelMessage(const char* text) = 0;
    virtual CString GetPanelMessage() const = 0;
    // The strip the panel's digit rows are drawn from.
    virtual KvTiledOverlay& PanelDigits() = 0;
    // The landing-gear lamp; the proximity warning (at every contact of a detector); the damage
    // display (its frame, 4 for a whole cab, and whether it shows).
    virtual void SetGearIndicator(bool on) = 0;
    virtual void SetProximityWarning(bool on) = 0;
    virtual void SetDamageDisplay(int frame) = 0;
    virtual void ShowDamageDisplay(bool show) = 0;
    virtual void SlideInRadar() = 0;
    // The UP arrow over the level's door; the arrow at the destination pad (while its sign cannot
    // be seen).
    virtual void ShowUpArrow(bool show) = 0;
    virtual void ShowPadArrow(bool show) = 0;
    // Puts the sprite beside the target, on the side facing the screen's middle; the sprite's
    // frame (callout) names the side.
    virtual void PlaceCallout(RECT target, KvSprite* sprite, RECT callout) = 0;
    // A bonus collected: the texts that rise from the cab, the stars, one more balloon.
    virtual KvHideSprite& BonusText() = 0;
    virtual KvHideSprite& SecretBonusText() = 0;
    virtual void BurstBonusStars(int x, int y) = 0;
    virtual void LaunchBalloon() = 0;

protected:
    ~GameHost() = default;
};

// The application, from its construction to its destruction; null outside that time (a room's
// objects that outlive it, or are tested without it). File-scope constructors must not read
// through it.
extern GameHost* g_app;
