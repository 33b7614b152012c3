// The cab's parts, start-up, drawing, flight, fuel, turns and teleports.
#include "cab/taxi.h"
#include "common/game_host.h"
#include "common/saturate_int.h"

#include "animation/energy_beam.h"
#include "animation/kv_fire_effect.h"
#include "passengers/man.h"
#include "level_objects/piece_template.h"
#include "tessel/directions.h"
#include "lumen/lumen.h"
#include "pixkit/kv_z_rotation.h"
#include "tessel/kv_log.h"
#include "tessel/kv_random.h"
#include "zonechart/kv_zonechart.h"

#include <algorithm>
#include <climits>

namespace {

// The files of Taxi::CabSound, in its order.
const char* const kSoundFiles[Taxi::CabSoundCount] = {
    "Bonus Fuel.ogg",         "Bonus Coin.ogg", "Bonus Wrench.ogg", "Bonus Fuel Rate.ogg",
    "Bonus More Bonuses.ogg", "Cab Bump 0.ogg", "Cab Bump 1.ogg",   "Teleport Cab.ogg"};

// Start-up cannot go on without the cab: the message names what the data lacks.
bool AbortStartUp(const KvString& what) {
    KvString message = FormatString("the cab cannot be built: %s\n", what.c_str());
    if (g_app) g_app->OnAbort(message);
    return false;
}

// A tile group of tiles.dat that the cab needs; empty handle contents mean it is missing.
bool HasFrames(const SMART_POINTER<KvTiledOverlay>& group) {
    return group.Get() && group->GetImageCount() > 0;
}

SMART_POINTER<KvTiledOverlay> FindGroup(const CString& name) {
    if (!g_app) return SMART_POINTER<KvTiledOverlay>();
    return g_app->Chart().TileGroup(KvString(name));
}

// "first,last" of a fragment's frames; without a comma the fragment shows one frame. Both ends
// are kept inside the group's frames.
void ReadDebrisRange(const KvString& value, int frameCount, int& first, int& last) {
    KvString rest = value;
    const bool hasComma = rest.Find(',') >= 0;
    first = rest.strtok(",").atol();
    last = hasComma ? rest.atol() : first;
    const int top = std::max(0, frameCount - 1);
    first = std::clamp(first, 0, top);
    last = std::clamp(last, 0, top);
}

} // namespace

KvWave& Taxi::Sound(CabSound which) {
    static KvWave sounds[CabSoundCount];
    return sounds[which];
}

// The cab is drawn in front of the level's group-1 objects.
Taxi::Taxi() : KvSprite(0, true, true), explosion(1, true, true), glow(480) {
    SetType("Taxi");
    gear.cab = this;
    for (Jet* jet : {&leftJet, &rightJet, &bottomJets[0], &bottomJets[1], &topJets[0], &topJets[1]})
        jet->cab = this;
}

Taxi::~Taxi() {
    if (rotation) {
        // The gear may still hold it when the run ends during a turn.
        gear.RemoveLocalTransform(rotation);
        delete rotation;
        rotation = nullptr;
    }
}

bool Taxi::Init() {
    // 1. Unregister and register again: the cab is drawn after everything made before it.
    UnregisterThis();
    RegisterThis();
    // 2. Sounds.
    // Every start-up makes them anew (a second run in one process finds its own files).
    for (int i = 0; i < CabSoundCount; ++i) Sound(static_cast<CabSound>(i)).Create(kSoundFiles[i]);
    explosionSound.Create("Cab Explodes.ogg");
    TaxiJet::ForgetThrustSound();
    // 3. The cab's own picture, from its template's tile group.
    PIECE_TEMPLATE* taxiTemplate = PIECE_TEMPLATE::Find("Taxi");
    if (!taxiTemplate) return AbortStartUp("there is no piece template \"Taxi\" (Pieces\\Taxi.PCE)");
    if (!taxiTemplate->loaded) taxiTemplate->Load();
    tileGroup = taxiTemplate->tileGroup;
    {
        SMART_POINTER<KvTiledOverlay> group = FindGroup(tileGroup);
        if (!HasFrames(group))
            return AbortStartUp(FormatString("tiles.dat has no tile group \"%s\" (the TileGroup of "
                                             "Pieces\\Taxi.PCE)",
                                             tileGroup.c_str()));
        InitCopy(*group, false, false);
    }
    Optimize();
    // 4. The turn of the gear with the cab.
    const CRect r = ScreenRect();
    if (rotation) gear.RemoveLocalTransform(rotation);
    delete rotation;
    rotation = new KvZRotation(r.left, r.top, r.right, r.bottom);
    // 5. The explosion.
    {
        SMART_POINTER<KvTiledOverlay> group = FindGroup("Explosion");
        if (!HasFrames(group)) return AbortStartUp("tiles.dat has no tile group \"Explosion\"");
        explosion.InitCopy(*group, false, false);
    }
    explosion.Hide();
    explosion.SetAnimationDelay(50);
    // 6. - 7.
    gear.Init();
    bool showDetectors = false;
    if (g_app) showDetectors = g_app->ShowProximityDetectors();
    const KvPoint directions[4] = {LEFT, RIGHT, UP, DOWN};
    for (int i = 0; i < 4; ++i) {
        detectors[i].Init(directions[i]);
        detectors[i].m_draw = showDetectors ? 1 : 0;
    }
    // 8.
    ClipToPlayfield(true);
    SetAnimationDelay(50);
    gear.SetAnimationDelay(game_rules::kGearFrameMs);
    // 9.
    const KvString missingJets = InitJets(taxiTemplate);
    if (!missingJets.IsEmpty())
        return AbortStartUp(FormatString("tiles.dat has no tile group \"%s\"", missingJets.c_str()));
    // 10. The wreck.
    {
        SMART_POINTER<KvTiledOverlay> group = FindGroup("Debris");
        if (!HasFrames(group)) return AbortStartUp("tiles.dat has no tile group \"Debris\"");
        const KvInifile::SECTION parameters = taxiTemplate->file.GetSection("PARAMETERS");
        for (int i = 0; i < 10; ++i) {
            Debris& d = debris[i];
            d.InitCopy(*group, false, false);
            int first = 0;
            int last = 0;
            ReadDebrisRange(parameters.Get(FormatString("Debris%d", i).c_str()), d.GetImageCount(), first,
                            last);
            d.SetAnimationRange(first, last);
            d.SetAnimationDelay(100);
            d.ClipToPlayfield(true);
            d.SetGroup(-1);
            d.Hide();
        }
    }
    // 11. The halo of the towed cab.
    glow.InitMasked("taxiglow.png", "taxiglow_mask.bmp", 2, 1, 2);
    glow.Hide();
    return true;
}

void Taxi::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y);
    PlaceJets(GetCurrentImage(), false);
}

bool Taxi::SetCurrentImage(int frame) {
    if (rotation) rotation->SetAngle(frame * 360 / FrameCount);
    // The gear picks its set by the facing before this change.
    gear.SetCurrentImage(gear.GetCurrentImage());
    return KvSprite::SetCurrentImage(frame);
}

bool Taxi::FacesLeft() const {
    const int frame = GetCurrentImage();
    return frame >= 5 && frame <= 14;
}

void Taxi::DrawToBack() {
    if (fuel == 0) StopJets();
    // 64 bits: a cab far out in the world sits at an end of the int range on screen.
    const int64_t x = ScreenX();
    const int64_t y = ScreenY();
    const int cx = ScreenXCenter();
    const int cy = ScreenYCenter();
    detectors[0].SetScreenPos(SaturateInt(x - 50), cy);
    detectors[1].SetScreenPos(SaturateInt(x + Width()), cy);
    detectors[2].SetScreenPos(cx, SaturateInt(y - 43));
    detectors[3].SetScreenPos(cx, SaturateInt(y + Height() - 3));
    DrawJets();
    if (glow.IsVisible()) {
        glow.SetScreenPosCenter(SaturateInt(int64_t(cx) - 1), cy);
        glow.DrawToBack();
    }
    KvSprite::DrawToBack();
    gear.SetScreenPos(SaturateInt(x), SaturateInt(y + game_rules::kGearTop));
    if (!IsAnimating() && turning) {
        turning = false;
        gear.RemoveLocalTransform(rotation);
    }
}

void Taxi::Show() {
    KvSprite::Show();
    for (ProximityDetector& d : detectors) {
        d.Show();
        d.DrawRect(d.InternalRect(), 0, 0);
    }
    explosion.Hide();
    gear.Show();
}

void Taxi::Hide() {
    KvSprite::Hide();
    gear.Hide();
    explosion.Hide();
    glow.Hide();
    for (ProximityDetector& d : detectors) d.Hide();
    StopJets();
}

// --- Turns -------------------------------------------------------------------------------------------

void Taxi::TurnLeft() {
    static const int frames[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    StartTurn(frames);
}

void Taxi::TurnRight() {
    static const int frames[12] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0};
    StartTurn(frames);
}

void Taxi::StartTurn(const int* frames) {
    // Only from the facing the half-turn starts at, and never during another.
    if (IsAnimating() || GetCurrentImage() != frames[0]) return;
    SetAnimationSet(frames, 12);
    StartAnimation(true, false);
    // The gear turns with the cab until the drawing after the turn takes the rotation back.
    if (!turning && rotation) gear.AddLocalTransform(rotation);
    turning = true;
}

// --- Fuel --------------------------------------------------------------------------------------------

bool Taxi::AddFuel(int delta) {
    return AddFuelWide(delta);
}

bool Taxi::AddFuelWide(int64_t delta) {
    const int64_t sum = static_cast<int64_t>(fuel) + delta;
    fuel = static_cast<int>(std::clamp<int64_t>(sum, 0, FullTank));
    return fuel > 0;
}

int Taxi::FuelPerTick() const {
    return fuelRate / std::max(1, fuelRateDivisor);
}

int64_t Taxi::ThrustCost(int thrust) const {
    return -game_rules::JetBurn(FuelPerTick(), thrust);
}

bool Taxi::ChargeThrust(int thrust) {
    return AddFuelWide(ThrustCost(thrust));
}

int Taxi::LevelTankFill(bool warn) {
    int percent = 100;
    KvString text = "100";
    if (g_app) {
        text = g_app->Chart().GetParameter("PercentTank", "100");
        percent = text.atol();
    }
    const int kept = std::clamp(percent, 0, 100);
    // Said when the level is prepared, not again at every life.
    if (warn && kept != percent && g_app)
        KvLog(KV_WARN, "%s: PercentTank=%s is not from 0 to 100; the tank is filled to %d %%",
              g_app->Chart().Inifile().FileName().c_str(), text.c_str(), kept);
    return static_cast<int>(static_cast<int64_t>(kept) * FullTank / 100);
}

void Taxi::PrepareLevel() {
    explosion.UnregisterThis();
    explosion.RegisterThis();
    fuel = LevelTankFill(true);
    fuelRateDivisor = 1;
}

void Taxi::ResetAfterCrash() {
    Repair();
    damage = 0;
    fuelRateDivisor = 1;
    gear.StopAnimation();
    gear.SetCurrentImage(0);
    // The gear was set straight to retracted: the last step of a retraction never came.
    if (g_app) g_app->SetGearIndicator(false);
    fuel = LevelTankFill();
}

// --- Thrust ------------------------------------------------------------------------------------------

bool Taxi::DecideMisfire(bool takeOff) {
    const bool misfire = damage != 0 && RandomRange(0, game_rules::kMisfireDie - 1) < damage;
    return misfire && !takeOff;
}

void Taxi::FireSideJet(int push, const KvPoint& sparkDirection, const KvPoint& sparkPoint, Jet& jet) {
    const bool misfire = DecideMisfire(false);
    if (misfire) KvFireEffect::Emit(&sparkPoint, &sparkDirection, 200, 2);
    jet.misfiring = misfire;
    const bool expert = g_app && g_app->GameMode() == 1;
    if (misfire && expert) return;
    jet.Start();
    AddVelocity(push, 0);
    if (misfire) AddFuelWide(ThrustCost(thrustX));
}

void Taxi::FireVerticalJets(int push, const KvPoint& sparkDirection, const KvPoint& sparkPoint1,
                            const KvPoint& sparkPoint2, Jet& jet1, Jet& jet2, bool takeOff) {
    const bool misfire = DecideMisfire(takeOff);
    if (misfire) {
        KvFireEffect::Emit(&sparkPoint1, &sparkDirection, 200, 2);
        KvFireEffect::Emit(&sparkPoint2, &sparkDirection, 200, 2);
    }
    jet1.misfiring = misfire;
    jet2.misfiring = misfire;
    const bool expert = g_app && g_app->GameMode() == 1;
    if (misfire && expert) return;
    AddVelocity(0, push);
    jet1.Start();
    jet2.Start();
    // The second charge of a misfire is reckoned by the side thrust, as the game always has.
    if (misfire) AddFuelWide(ThrustCost(thrustX));
}

void Taxi::ThrustLeft(bool held) {
    if (!held) {
        rightJet.Stop();
        return;
    }
    if (!ChargeThrust(thrustX)) return;
    FireSideJet(-thrustX, RIGHT, KvPoint(rightJet.ScreenX(), rightJet.ScreenY()), rightJet);
}

void Taxi::ThrustRight(bool held) {
    if (!held) {
        leftJet.Stop();
        return;
    }
    if (!ChargeThrust(thrustX)) return;
    FireSideJet(thrustX, LEFT,
                KvPoint(SaturateInt(int64_t(leftJet.ScreenX()) + leftJet.Width()), leftJet.ScreenY()),
                leftJet);
}

void Taxi::ThrustUp(bool held, bool takeOff) {
    if (!held) {
        bottomJets[0].Stop();
        bottomJets[1].Stop();
        return;
    }
    if (!ChargeThrust(thrustY)) return;
    const int y = SaturateInt(int64_t(ScreenY()) + 42);
    FireVerticalJets(-thrustY, DOWN, KvPoint(bottomJets[0].ScreenX(), y), KvPoint(bottomJets[1].ScreenX(), y),
                     bottomJets[0], bottomJets[1], takeOff);
}

void Taxi::ThrustDown(bool held) {
    if (!held) {
        topJets[0].Stop();
        topJets[1].Stop();
        return;
    }
    if (!ChargeThrust(thrustY)) return;
    const int y = SaturateInt(int64_t(ScreenY()) - 1);
    FireVerticalJets(thrustY, UP, KvPoint(topJets[0].ScreenX(), y), KvPoint(topJets[1].ScreenX(), y),
                     topJets[0], topJets[1], false);
}

// --- Where the cab is --------------------------------------------------------------------------------

int Taxi::DoorX() {
    return FacesLeft() ? WorldXCenter() + 10 : WorldXCenter() - 10;
}

bool Taxi::IsGearDown() {
    return gear.IsExtended();
}

void Taxi::ShowGlow(bool on) {
    if (!on) {
        glow.Hide();
        return;
    }
    glow.SetCurrentImage(FacesLeft() ? 0 : 1);
    glow.Show();
}

void Taxi::TeleportTo(TAXIDEF start) {
    Sound(TeleportSound).Play();
    lastStartX = start.x;
    lastStartY = start.y;
    SetWorldPos(start.x, start.y);
    SetCurrentImage(start.firstImage);
    SetVelocity(0, 0);
    ++teleportCount;
    LUMEN::Scroll(SaturateInt(LUMEN::ScrXRes() / 2 - int64_t(ScreenX())),
                  SaturateInt(LUMEN::ScrYRes() / 2 - int64_t(ScreenY())));
}

void Taxi::Transport() {
    if (!g_app) return;
    GameHost& host = *g_app;
    const LIST<TAXIDEF>& starts = host.TaxiStarts();
    if (teleportCount > 2) {
        teleportCount = 0;
        int target = 0;
        const MAN* passenger = host.Passenger();
        if (passenger && passenger->waiting)
            target = passenger->def.pad;
        else if (host.DoorBeam().IsVisible())
            target = host.DestinationPadNumber();
        for (POSITION pos = starts.GetHeadPosition(); pos;) {
            const TAXIDEF& start = starts.GetNext(pos);
            if (target > 0 ? start.pad == target : start.hasDoor) {
                TeleportTo(start);
                return;
            }
        }
    }
    // A random start other than the last one; with none elsewhere the cab stays.
    bool elsewhere = false;
    for (POSITION pos = starts.GetHeadPosition(); pos && !elsewhere;) {
        const TAXIDEF& start = starts.GetNext(pos);
        elsewhere = start.x != lastStartX || start.y != lastStartY;
    }
    if (!elsewhere) return;
    for (;;) {
        const TAXIDEF start = starts[static_cast<unsigned>(RandomRange(0, starts.GetCount() - 1))];
        if (start.x != lastStartX || start.y != lastStartY) {
            TeleportTo(start);
            return;
        }
    }
}
