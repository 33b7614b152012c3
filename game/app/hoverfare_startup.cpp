// Start-up and shut-down of the application.
#include "app/hoverfare.h"

#include "app/key_definitions.h"
#include "level_objects/piece_template.h"
#include "animation/sparkle.h"
#include "hud/status_panel.h"
#include "lumen/kv_button.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"

namespace {

// Joystick input the kernel turns into key codes: positions 1-4 the stick's directions, 5-36 its
// buttons 1-32.
struct JOYSTICK_REMAP {
    unsigned key[36];
};

// The pairs of sprite types whose collisions the kernel reports, in registration order; the null
// first entry is the type of the "Trigger" piece template.
struct CollisionPair {
    const char* first;
    const char* second;
};
const CollisionPair kCollisionPairs[] = {
    {"Taxi", "Land"},
    {"Taxi", "DeadlySubstance"},
    {"Taxi", "Bonus"},
    {"Taxi", "SecretBonus"},
    {"Taxi", "Pad"},
    {"Taxi", "MovingPad"},
    {"Taxi", "ShootingStar"},
    {"Taxi", "MovingLand"},
    {"Taxi", "Transporter"},
    {"Bonus", "Taxi"},
    {"LevelTransporter", "Taxi"},
    {"ShootingStar", "Land"},
    {"ShootingStar", "Pad"},
    {"Man", "Taxi"},
    {"Customer", "Taxi"},
    {nullptr, "Taxi"},
    {"TaxiProximityDetector", "DeadlySubstance"},
    {"TaxiProximityDetector", "Land"},
    {"TaxiProximityDetector", "Pad"},
    {"TaxiProximityDetector", "MovingLand"},
    {"TaxiProximityDetector", "MovingPad"},
    {"TaxiProximityDetectorDown", "DeadlySubstance"},
    {"TaxiProximityDetectorDown", "Land"},
    {"TaxiProximityDetectorDown", "Pad"},
    {"TaxiProximityDetectorDown", "MovingLand"},
    {"TaxiProximityDetectorDown", "MovingPad"},
    {"Pad", "Taxi"},
    {"Pad", "TaxiProximityDetectorDown"},
    {"MovingPad", "Taxi"},
    {"MovingPad", "TaxiProximityDetectorDown"},
};
static_assert(sizeof(kCollisionPairs) / sizeof(kCollisionPairs[0]) == 30, "30 collision pairs");

const char kEarthFontChars[] = "0123456789ABCDEFGHI\n"
                               "JKLMNOPQRSTUVWXYZ$[]!\"' \n"
                               "@%&-+.,:;\\/";
const char kFlyingFontChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:$! \n"
                                ",()-'\";";

// The shared pictures of the HUD sprites: made at the first Init and kept to the end of the run.
// A picture is loaded when it is empty, which in a run is only at the first Init.
void LoadOnce(KvTiledOverlay& picture, const char* file, const char* mask, int cols, int rows, int count) {
    if (picture.Width() > 0) return;
    if (mask)
        picture.InitMasked(file, mask, cols, rows, count);
    else
        picture.InitKeyed(file, true, cols, rows, count);
}

// A sprite of the interface: drawn from a shared picture, fixed to the screen, hidden, in front.
void SetUpHudSprite(KvSprite& sprite, const KvTiledOverlay& picture) {
    sprite.InitCopy(picture, false, false);
    sprite.m_inWorld = 0;
    sprite.SetGroup(-1);
    sprite.Hide();
}

} // namespace

int Hoverfare::ShowStartDialog() {
    return DisplayStartDialog();
}

int Hoverfare::InitGameLibrary() {
    return KvGameApp::Init();
}

int Hoverfare::InitLevelMap() {
    return KvZonechart::Init(RootDir());
}

void Hoverfare::UninitLevelMap() {
    KvZonechart::Uninit();
}

void Hoverfare::UninitGameLibrary() {
    KvGameApp::Uninit();
}

void Hoverfare::RegisterCollisionPair(const char* first, const char* second) {
    KvSprite::RegisterCollision(first, second);
}

int Hoverfare::Init() {
    // The panel is one file-scope object: what it shows belongs to this run, not to an earlier
    // application of the same process. (Not in the constructor: the application object is
    // file-scope too, and may be built before the panel.)
    statusPanel.message = "";
    statusPanel.gearIndicatorOn = false;
    statusPanel.proximity = BlinkTimer(false, false, StatusPanel::ProximityPeriodMs);
    // 1. The key bindings, as the player configured them.
    {
        LIST<KEYDEF*> keys;
        keys.AddTail(&keyThrustLeft);
        keys.AddTail(&keyThrustRight);
        keys.AddTail(&keyThrustUp);
        keys.AddTail(&keyThrustDown);
        keys.AddTail(&keyLandingGear);
        keys.AddTail(&keyToggleRadar);
        keys.AddTail(&keyAccept);
        KvInifile ini("keyboard.ini", true);
        SetKeyClashRule(&KeysClash);
        InitializeKeyboardLayout(keys, ini, "KeyDefs");
        KeepAcceptApart(KeyLayoutFile());
    }
    // 2. - 3.
    SetArchiveFile("ZOR001.DAT");
    LUMEN::Use3D(true);
    LUMEN::SetDispMode(3);
    LUMEN::AlwaysRedraw(true);
    // 4. - 7.
    if (ShowStartDialog() == 2) return 0;
    LUMEN::SetLowVideoMemThreshold(32);
    SetLoadingPicture("brinmoorloading.jpg");
    if (!InitGameLibrary()) return 0;
    if (!InitLevelMap()) {
        UninitGameLibrary();
        return 0;
    }
    // 8. - 11.
    LUMEN::TurnCursor(true);
    FillJoystickMap();
    RegisterCollisionPairs();
    m_fillStateTable(*this);
    // 12. - 17.
    SPARKLE::InitAll();
    m_music.Init();
    m_panelDigits.InitKeyed("fonts\\panel_digits.bmp", false, 10, 1, 10);
    m_panelDigits.m_leadingZeros = false;
    m_progressBar.Init(180, 9);
    m_progressBar.SetParams(20, 0xffffff, 0);
    m_progressBar.m_inWorld = 0;
    m_progressBar.SetScreenPos(550, 520);
    m_doorBeam.Init("Fx\\beamsolid1.bmp", "Fx\\beam1.bmp", 20, 1, 20);
    m_starsBackdrop.InitKeyed("stars.jpg", false, false);
    m_title.InitMasked("title.jpg", "title_mask.bmp", 1, 1, 1);
    m_titleGlass.InitKeyed("titleglass.jpg", false, 1, 1, 1);
    m_titleGlass.SetAlpha(86);
    m_titleGlass.SetScreenPos(44, 18);
    m_title.Center(m_titleGlass.ScreenRect());
    m_earthFont.Init("Fonts\\earthfont.bmp", kEarthFontChars);
    m_earthFont.SetSpacing(2);
    m_flyingFont.Init("Fonts\\flyingfont.bmp", kFlyingFontChars);
    m_shadowFont = m_earthFont;
    m_shadowFont.SetColor(m_earthFont.GetColor());
    m_shadowFont.SetColor(0);
    // 18. - 19.
    m_police.Init();
    m_police.Hide();
    LoadHudSprites();
    // 20.
    m_slideInSound.Create("Slide In");
    m_buttonClickSound.Create("Button Click.kvw");
    m_buttonMouseoverSound.Create("Button Mouseover.kvw");
    m_ticketMachineSound.Create("Police Ticket Machine.ogg");
    m_refuellingSound.Create("Refuelling.ogg");
    m_fullTankSound.Create("Full Tank.ogg");
    m_windSound.Create("Wind.ogg");
    m_lowFuelSound.Create("Low Fuel Warning.wav");
    KvButton::SetGlobalSounds(&m_buttonClickSound, &m_buttonMouseoverSound);
    // 21. - 25.
    if (!m_taxi.Init()) {
        // The message went through OnAbort; the data lacks the cab.
        mfc::RecordStartupError();
        UninitLevelMap();
        UninitGameLibrary();
        return 0;
    }
    m_taxi.Hide();
    bool quickStart = true;
    ReadRegistryOptions(quickStart);
    SetKeyHook(&Hoverfare::AcceptKeyHook);
    if (quickStart) {
        m_quickStartMode = true;
        ChangeState(INSTRUCTIONS);
    } else {
        ChangeState(INTRO);
    }
    return 1;
}

void Hoverfare::FillJoystickMap() {
    JOYSTICK_REMAP map;
    map.key[0] = keyThrustLeft.key;
    map.key[1] = keyThrustRight.key;
    map.key[2] = keyThrustUp.key;
    map.key[3] = keyThrustDown.key;
    map.key[4] = keyLandingGear.key;
    map.key[5] = keyToggleRadar.key;
    // The pause key of play; it does not follow keyboard.ini.
    map.key[6] = 27;
    for (int i = 7; i < 36; ++i) map.key[i] = keyLandingGear.key;
    unsigned previous[36];
    RemapJoystick(map.key, previous);
}

void Hoverfare::RegisterCollisionPairs() {
    for (const CollisionPair& pair : kCollisionPairs) {
        if (pair.first) {
            RegisterCollisionPair(pair.first, pair.second);
            continue;
        }
        // Triggers, shields and mine triggers all take the "Trigger" template's type; without
        // that template there is no such type to pair.
        const PIECE_TEMPLATE* trigger = PIECE_TEMPLATE::Find("Trigger");
        if (!trigger) {
            KvLog(KV_WARN, "no piece template \"Trigger\" (Pieces\\Trigger.PCE): triggers will not "
                           "react to the cab");
            continue;
        }
        const CString type = trigger->GetType();
        RegisterCollisionPair(type, pair.second);
    }
}

void Hoverfare::LoadHudSprites() {
    static KvTiledOverlay bonusText(480);
    static KvTiledOverlay secretBonus(480);
    static KvTiledOverlay ticketText(480);
    static KvTiledOverlay impoundedText(480);
    static KvTiledOverlay wrenches(480);
    static KvTiledOverlay padDirection(480);
    static KvTiledOverlay upDirection(480);
    static KvTiledOverlay bonusStar(480);
    LoadOnce(bonusText, "States\\Playing\\bonus_text.png", "States\\Playing\\bonus_text_mask.bmp", 1, 4, 4);
    LoadOnce(secretBonus, "States\\Playing\\secretbonus.png", "States\\Playing\\secretbonus_mask.bmp", 1, 1,
             1);
    LoadOnce(ticketText, "ticket_text.png", "ticket_text_mask.bmp", 1, 1, 1);
    LoadOnce(impoundedText, "impounded_text.png", "impounded_text_mask.bmp", 1, 1, 1);
    LoadOnce(wrenches, "States\\Playing\\wrenches.png", "States\\Playing\\wrenches_mask.bmp", 2, 4, 7);
    LoadOnce(padDirection, "PadDirection.png", nullptr, 2, 2, 4);
    LoadOnce(upDirection, "UpDirection.png", nullptr, 1, 1, 1);
    LoadOnce(bonusStar, "bonus_star.png", "bonus_star_mask.bmp", 1, 1, 1);

    KvHideSprite* texts[] = {&m_bonusText, &m_secretBonusText, &m_ticketText, &m_impoundedText};
    const KvTiledOverlay* textPictures[] = {&bonusText, &secretBonus, &ticketText, &impoundedText};
    for (int i = 0; i < 4; ++i) {
        SetUpHudSprite(*texts[i], *textPictures[i]);
        texts[i]->ClipToPlayfield(true);
    }
    SetUpHudSprite(m_wrenches, wrenches);
    m_wrenches.SetCurrentImage(4);
    m_wrenches.SetScreenPos(0, 0);
    SetUpHudSprite(m_nextPadIndicator, padDirection);
    m_nextPadIndicator.SetAlpha(50);
    SetUpHudSprite(m_upIndicator, upDirection);
    m_upIndicator.SetAlpha(50);
    for (MoveSmoothThenHideSprite& star : m_bonusStars) {
        // The stars never register themselves; they are drawn from the start.
        star.RegisterThis();
        SetUpHudSprite(star, bonusStar);
    }
}

void Hoverfare::ReadRegistryOptions(bool& quickStart) {
    // An absent value counts as true (and is written so).
    GetPut("QuickStart", quickStart, true);
    bool joystick = true;
    GetPut("EnableJoystick", joystick, true);
    EnableJoystick(joystick);
    GetPut("ShowArrowsAndCallouts", m_showArrowsAndCallouts, true);
    GetPut("UseStereoEffects", m_useStereoEffects, true);
}

bool Hoverfare::ShowProximityDetectors() {
    bool show = false;
    GetPut("ShowProximityDetectors", show, false);
    return show;
}

void Hoverfare::Uninit() {
    // Every state, entered or not: an Uninit handler must be harmless when its Init never ran.
    for (unsigned s = 0; s < STATE_COUNT; ++s)
        if (m_states[s].Uninit) (this->*m_states[s].Uninit)();
    UninitLevelMap();
    UninitGameLibrary();
}
