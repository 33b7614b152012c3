// PLAYING (state 4): the play step. Entering prepares the level or the next life, one simulation
// step runs per 10 ms of the pausable clock, and leaving tidies up for the state that follows.
#include "app/hoverfare.h"

#include "level_objects/bonus_balloon.h"
#include "level_objects/game_sprite.h"
#include "app/key_definitions.h"
#include "animation/kv_fire_effect.h"
#include "passengers/man.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "common/game_rules.h"
#include "common/level_scaling.h"
#include "common/saturate_int.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Set by Enter, taken by the next frame.
bool transitionRequested = false;

// A side thrust held long enough turns the cab.
struct TurnHold {
    bool held = false;
    unsigned ms = 0;
};
TurnHold leftHold;
TurnHold rightHold;

// The walk over the level sprites: removals asked for while it runs wait for its end.
struct LeavingSprite {
    GameSprite* sprite;
    bool destroy;
};
int levelSpriteWalks = 0;
LIST<LeavingSprite> leavingSprites;

// The play step's timers, running from their first use.
enum PlayTimer { kSeconds, kStep, kRefuelAmount, kRefuelSound, kTurnLeft, kTurnRight, kLowFuel, kPlayTimers };
KvTickCount& Timer(PlayTimer which) {
    static KvTickCount timers[kPlayTimers];
    return timers[which];
}

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A whole number of a level parameter, read as atol reads it; one beyond the int range is cut
// to it (warned).
int ReadLevelInt(const KvString& text, const char* key, const KvString& whole, const KvString& file) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    const int cut = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    if (errno == ERANGE || cut != value)
        KvLog(KV_WARN, "%s: %s=%s is beyond the whole numbers the game keeps; %d is used", file.c_str(), key,
              whole.c_str(), cut);
    return cut;
}

// A thrust times the level's scaling, truncated toward zero; a product beyond the int range is
// cut to it (warned).
int ScaledThrust(int thrust, float scaling, const KvString& whole, const KvString& file) {
    const int cut = ScaleByLevel(thrust, scaling);
    if (cut != std::trunc(double(thrust) * double(scaling)))
        KvLog(KV_WARN, "%s: Thrust=%s scaled by %g is beyond the whole numbers the game keeps; %d is used",
              file.c_str(), whole.c_str(), double(scaling), cut);
    return cut;
}

// One side's thrust key and its turn: true while the side thrust fires.
bool SideThrust(bool held, bool gearDown, TurnHold& hold, KvTickCount& timer, Taxi& taxi, bool left) {
    if (!held || gearDown) {
        hold.held = false;
        if (left)
            taxi.ThrustLeft(false);
        else
            taxi.ThrustRight(false);
        return false;
    }
    if (left)
        taxi.ThrustLeft(true);
    else
        taxi.ThrustRight(true);
    if (hold.held) {
        const int64_t since = timer.IsPaused() ? 0 : std::max<int64_t>(0, timer.ElapsedMs());
        hold.ms = unsigned(std::min<int64_t>(int64_t(hold.ms) + since, UINT_MAX));
        timer.Restart();
        if (hold.ms > 150) {
            if (left)
                taxi.TurnLeft();
            else
                taxi.TurnRight();
        }
    } else {
        timer.Restart();
        hold.ms = 0;
    }
    hold.held = true;
    return true;
}

} // namespace

void Hoverfare::PlayingInit() {
    m_radar.Init();
    // A new application starts the step's clocks and requests afresh (a run makes one).
    for (int t = 0; t < kPlayTimers; ++t) Timer(PlayTimer(t)).Restart();
    transitionRequested = false;
    leftHold = TurnHold();
    rightHold = TurnHold();
    SetForcedThrust(false, false, false, false);
}

void Hoverfare::PlayingUninit() {
    DeleteLevelObjects();
    PIECE_TEMPLATE::DeleteAll();
    KvFireEffect::DeleteAll();
    MAN::ReleaseLevelGraphics();
    while (!m_balloons.IsEmpty()) delete m_balloons.RemoveHead();
}

void Hoverfare::PlayingEnter() {
    const unsigned previous = CurrentState();
    m_warpRequested = false;
    if (m_resetTaxiPending) {
        m_resetTaxiPending = false;
        AddLives(-1);
        m_taxi.ResetAfterCrash();
    }
    if (IsGameOver() && previous != PAUSED) return;
    if (previous == PAUSED) {
        if (m_destinationPad) ShowPadArrow(true);
        if (GetPanelMessage() == " UP PLEASE!") ShowUpArrow(true);
        return;
    }

    SetForcedThrust(false, false, false, false);
    m_landed = false;
    m_flightTimer.Restart();
    KvFireEffect::DeleteAll();

    if (previous == START_LEVEL) {
        const KvString file = Inifile().FileName();
        // Text that is not a finite number leaves 1.0 (warned).
        const KvString scalingText = GetParameter("Scaling", "1.0");
        const ScalingRead scalingRead = ReadLevelScaling(scalingText.c_str());
        if (scalingRead.result == ScalingRead::kNotANumber)
            KvLog(KV_WARN, "%s: Scaling=%s is not a number; 1.0 is used", file.c_str(), scalingText.c_str());
        if (scalingRead.result == ScalingRead::kNotFinite)
            KvLog(KV_WARN, "%s: Scaling=%s is not a finite number; 1.0 is used", file.c_str(),
                  scalingText.c_str());
        const float scaling = scalingRead.factor;
        SetLevelScaling(scaling);
        AddGravity(GetParameter("Gravity", ""));
        ResetGlobalForce();
        StartLevelObjects();

        // Any whole numbers: the cab's fuel is never filled by a negative thrust or rate.
        const KvString thrustText = GetParameter("Thrust", game_rules::kDefaultThrust);
        KvString thrust = thrustText;
        const int x = ReadLevelInt(thrust.strtok(","), "Thrust", thrustText, file);
        const int y = ReadLevelInt(thrust, "Thrust", thrustText, file);
        m_taxi.thrustX = ScaledThrust(x, scaling, thrustText, file);
        m_taxi.thrustY = ScaledThrust(y, scaling, thrustText, file);
        const KvString rate = GetParameter("FuelRate", "1000");
        m_taxi.fuelRate = ReadLevelInt(rate, "FuelRate", rate, file);

        LUMEN::TurnCursor(false);
        SetWindyLevel(Inifile().NullSection().GetBool("WindyLevel", false));
        m_radar.Hide();
        if (!m_radar.IsRegistered()) {
            m_radar.Show();
            m_radar.RegisterThis();
        }
        m_wrenches.Show();
    } else {
        ResetWorld();
        if (previous == CRASHED && m_passenger) m_passenger->CallTaxi();
    }

    for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) m_levelSprites.GetNext(pos)->OnPlayStart();

    if (m_taxiStarts.IsEmpty()) {
        // Nowhere to put the cab: back to the intro rather than reading a start that is not there.
        KvLog(KV_WARN, "level (%u, %u) %s has no taxi start; play cannot start and returns to the intro",
              m_currLevel.skill, m_currLevel.level, Inifile().FileName().c_str());
        m_quitRequested = true;
        return;
    }
    if (previous != TRANSITION) {
        transitionRequested = true;
        return;
    }

    const TAXIDEF start = m_taxiStarts.GetHead();
    m_taxi.Show();
    m_taxi.lastStartX = start.x;
    m_taxi.lastStartY = start.y;
    m_taxi.SetWorldPos(start.x, start.y);
    m_taxi.SetCurrentImage(start.firstImage);
    m_taxi.SetVelocity(0, 0);
    // A cab that stands still is never scrolled to: bring one that starts outside the view into it.
    if (!m_taxi.FullyOnScreen(0))
        LUMEN::Scroll(SaturateInt(LUMEN::ScrXRes() / 2 - int64_t(m_taxi.ScreenXCenter())),
                      SaturateInt(LUMEN::ScrYRes() / 2 - int64_t(m_taxi.ScreenYCenter())));

    ShowUpArrow(false);
    if (m_hasDoorBeam) m_doorBeam.TurnOn();

    if (!m_passenger) {
        SpawnCustomer();
    } else if (m_passenger->aboard) {
        // He rode out of the last level: he asks for pad 1 here.
        m_passenger->UnregisterThis();
        m_passenger->RegisterThis();
        m_passenger->Resume();
        SetDestinationPad(1);
        m_passenger->AskForPad(0);
        SetPadSignActive(1, true);
    }
}

void Hoverfare::UpdateLevelSprites() {
    // Appended objects are updated too. Removals wait for the walk's end, so no object is skipped;
    // an object that handed itself to the kernel's deletion leaves the list, so it is deleted once.
    ++levelSpriteWalks;
    for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) {
        POSITION at = pos;
        GameSprite* sprite = m_levelSprites.GetAt(at);
        sprite->Update();
        if (sprite->IsDeleted()) leavingSprites.AddTail(LeavingSprite{sprite, false});
        pos = at;
        m_levelSprites.GetNext(pos);
    }
    if (--levelSpriteWalks > 0) return;
    while (!leavingSprites.IsEmpty()) {
        const LeavingSprite leaving = leavingSprites.RemoveHead();
        POSITION pos = m_levelSprites.Find(leaving.sprite);
        if (!pos) continue;
        m_levelSprites.RemoveAt(pos);
        if (leaving.destroy && !leaving.sprite->IsDeleted()) delete leaving.sprite;
    }
}

void Hoverfare::RemoveLevelSprite(GameSprite* sprite) {
    if (!sprite) return;
    if (levelSpriteWalks > 0) {
        leavingSprites.AddTail(LeavingSprite{sprite, true});
        return;
    }
    POSITION pos = m_levelSprites.Find(sprite);
    if (!pos) return;
    m_levelSprites.RemoveAt(pos);
    if (!sprite->IsDeleted()) delete sprite;
}

void Hoverfare::PlayingAnimate() {
    if (m_warpRequested) {
        m_warpRequested = false;
        const LEVEL warp(m_currLevel.skill, 6);
        // Without a level 6 on this planet the jump would load nothing: play on.
        if (Exists(warp)) {
            SetCurrLevel(warp);
            ChangeState(START_LEVEL);
            return;
        }
        KvLog(KV_WARN, "level (%u, 6) does not exist; the warp is ignored", m_currLevel.skill);
    }
    if (m_quitRequested) {
        m_quitRequested = false;
        ChangeState(INTRO);
        return;
    }
    if (transitionRequested) {
        transitionRequested = false;
        ChangeState(TRANSITION);
        return;
    }
    if (Timer(kSeconds).IsDue(1000)) ++m_levelSeconds;
    if (m_nextPadIndicator.IsVisible()) PlacePadArrow();
    if (m_upIndicator.IsVisible()) PlaceUpArrow();

    if (!Timer(kStep).IsDue(game_rules::kStepMs)) {
        ScrollToTaxi(&m_taxi);
        return;
    }
    if (IsGameOver()) {
        ChangeState(GAME_OVER);
        return;
    }
    if (m_taxi.OffScreen(0)) {
        ChangeState(END_LEVEL);
        return;
    }

    UpdatePolice();
    UpdateWind();
    UpdateBalloons();
    // The robot may have impounded the cab: the rest of the step belongs to play.
    if (CurrentState() != PLAYING) return;
    if (m_landingPending) {
        m_landingPending = false;
        OnTaxiLanded();
        if (CurrentState() != PLAYING) return;
    }

    bool thrustHeld = false;
    if (m_ticketPending) {
        if (m_ticketDue > 0) {
            const int part = std::min(20, m_ticketDue);
            m_ticketDue -= part;
            AddScore(-part, true);
        } else {
            m_ticketDue = 0;
            if (!PoliceGlowShown()) {
                m_ticketPending = false;
                POINT to{-100, -100};
                if (m_police.m_inWorld) {
                    const POINT world = LUMEN::GetWorldPos();
                    to.x += world.x;
                    to.y += world.y;
                }
                m_police.MoveToV(to.x, to.y, 200);
            }
        }
    } else if (m_landed) {
        m_taxi.SetVelocity(0, 0);
        m_taxi.StopJets();
        const bool up = IsKeyDown(keyThrustUp.key) || m_forcedThrust.up;
        if (up && m_landedTimer.IsDue(500) && !m_taxi.m_shaking) {
            m_taxi.ThrustUp(true, true);
            m_taxi.ToggleLandingGear();
            m_landed = false;
            m_flightTimer.Restart();
            KvSprite* carrier = m_taxi.GetCarrier();
            m_taxi.MoveWith(nullptr);
            if (carrier)
                m_taxi.AddVelocity(ClampToInt(int64_t(carrier->GetXVelocity()) * 1000),
                                   ClampToInt(int64_t(carrier->GetYVelocity()) * 1000));
            m_refuelling = false;
            if (m_passenger) m_passenger->StopAndWave();
        }
        if (m_landed && m_refuelling && m_score != 0) {
            if (Timer(kRefuelAmount).IsDue(150)) {
                // At most 15 cents' worth, never more than the player has.
                const int before = m_taxi.fuel;
                m_taxi.AddFuel(std::min(m_score, 15) * 1000);
                const int gained = std::max(0, m_taxi.fuel - before);
                AddScore(-(gained / 1000), true);
            }
            if (Timer(kRefuelSound).IsDue(500)) {
                if (m_taxi.fuel >= Taxi::FullTank) {
                    m_refuelling = false;
                    m_fullTankSound.Play();
                } else {
                    m_refuellingSound.Play();
                }
            }
        }
    } else {
        ApplyGravity(&m_taxi, 0);
        const bool up = IsKeyDown(keyThrustUp.key) || m_forcedThrust.up;
        const bool down = IsKeyDown(keyThrustDown.key) || m_forcedThrust.down;
        thrustHeld = up || down;
        m_taxi.ThrustUp(up, false);
        m_taxi.ThrustDown(down);
        const bool gearDown = m_taxi.IsGearDown();
        if (SideThrust(IsKeyDown(keyThrustLeft.key) || m_forcedThrust.left, gearDown, leftHold,
                       Timer(kTurnLeft), m_taxi, true))
            thrustHeld = true;
        if (SideThrust(IsKeyDown(keyThrustRight.key) || m_forcedThrust.right, gearDown, rightHold,
                       Timer(kTurnRight), m_taxi, false))
            thrustHeld = true;
        if (thrustHeld && m_taxi.fuel < 250000 && Timer(kLowFuel).IsDue(1000)) m_lowFuelSound.Play();
    }

    ScrollToTaxi(&m_taxi);
    UpdateCustomers();
    UpdateLevelSprites();
    m_doorBeam.Update();
    const bool changed = TakeChanged();
    if (changed || thrustHeld) InvalidatePanel();
    if (!m_landed) m_touchedPad = 0;
}

void Hoverfare::PlayingRedraw() {
    for (int i = 0; i < 2; ++i) {
        LUMEN::DrawRectToBack(LUMEN::ScreenRect(), 0, 0, false);
        LUMEN::SpriteFlip();
    }
}

bool Hoverfare::PlayingOnKey(unsigned key) {
    if (key == 27) {
        ChangeState(PAUSED);
        return true;
    }
    if (KeyMatches(key, keyLandingGear.key)) {
        if (!m_landed && !m_landingPending && !m_taxi.m_shaking) m_taxi.ToggleLandingGear();
        return true;
    }
    if (KeyMatches(key, keyToggleRadar.key)) {
        m_radar.ToggleSlide();
        return true;
    }
    return false;
}

void Hoverfare::PlayingLeave(unsigned next) {
    if (next == TRANSITION) return;
    m_wrenches.Hide();
    ShowPadArrow(false);
    ShowUpArrow(false);
    if (next == PAUSED) return;

    m_landingPending = false;
    m_taxi.MoveWith(nullptr);
    // A ticket ends with the life or the level it was paid in.
    m_ticketPending = false;
    m_ticketDue = 0;
    if (next != IMPOUNDED) {
        m_taxi.StopAnimation();
        m_taxi.SetCurrentImage(0);
        DismissPolice();
        m_taxi.Hide();
    }
    if (next == CRASHED || next == IMPOUNDED) {
        if (m_passenger && m_passenger->aboard) {
            m_passenger->DeleteMe();
            m_passenger = nullptr;
        }
        m_destinationPad = nullptr;
        return;
    }

    m_windSound.Stop();
    if (next != END_LEVEL && next != START_LEVEL) {
        Clear(true);
        ClearLevel();
        if (m_passenger) {
            m_passenger->DeleteMe();
            m_passenger = nullptr;
        }
        return;
    }

    if (m_passenger) {
        if (m_passenger->aboard) {
            m_passenger->Pause();
        } else {
            m_passenger->DeleteMe();
            m_passenger = nullptr;
        }
    }
    for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) m_levelSprites.GetNext(pos)->OnPlayStop();

    if (next == START_LEVEL) {
        ClearLevel();
        m_music.Stop();
        for (int i = 0; i < 2; ++i) {
            LUMEN::BackBuffer().Fill(0, 0);
            LUMEN::Flip();
        }
    }
}

void Hoverfare::ScrollToTaxi(Taxi* taxi) {
    if (!taxi) return;
    static const RECT box{(LUMEN::ScrXRes() - 300) / 2, (LUMEN::ScrYRes() - 200) / 2,
                          (LUMEN::ScrXRes() + 300) / 2, (LUMEN::ScrYRes() + 136) / 2};
    // 64 bits: a cab far out in the world is farther from the box than an int can say.
    const int64_t x = taxi->ScreenX(), y = taxi->ScreenY();
    const int64_t right = x + taxi->Width(), bottom = y + taxi->Height();
    const int vx = taxi->GetXVelocity(), vy = taxi->GetYVelocity();
    // Only in the direction the cab moves: one drifting back towards the middle is not followed.
    if (vx > 0 && right > box.right)
        LUMEN::Scroll(SaturateInt(box.right - right), 0);
    else if (vx < 0 && x < box.left)
        LUMEN::Scroll(SaturateInt(box.left - x), 0);
    if (vy < 0 && y < box.top)
        LUMEN::Scroll(0, SaturateInt(box.top - y));
    else if (vy > 0 && bottom > box.bottom)
        LUMEN::Scroll(0, SaturateInt(box.bottom - bottom));
}
