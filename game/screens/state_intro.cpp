// INTRO (state 0): the title screen. The title drops in over the stars; two menus (mode, then
// planet) replace each other by sliding out and in; a planet starts the game through the
// intermission.
#include "screens/state_intro.h"

#include "app/hoverfare.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"
#include "tessel/kv_inifile.h"

#include <cstring>

namespace intro {

MoveSmoothSprite titleGlass;
BounceDropSprite title;
FlyInButton modeButtons[ModeButtonCount] = {"HOVERFARE 2", "EXPERT", "QUIT", "OPTIONS", "HELP", "HIGHSCORES"};
FlyInButton planetButtons[PlanetButtonCount] = {"Vuzeverivu", "Zizaz7", "DAZERIRED", "BACK"};
MoveSmoothSprite modeHeading;
MoveSmoothSprite modeText;
MoveSmoothSprite planetHeading;
MoveSmoothSprite planetText;
bool modeMenuLeaving = false;
bool planetMenuLeaving = false;
bool planetMenuLoaded = false;
LockedCover locks[LockCount];

} // namespace intro

namespace {

using namespace intro;

// A button of the upper row comes in from the right, one of the bottom row from below.
struct ButtonLayout {
    const char* picture;
    const char* mask; // null: colour-keyed
    int x, y;
    bool upperRow;
    int ms;
};

// Headings and texts come in from the left.
struct PictureLayout {
    const char* picture;
    const char* mask;
    int x, y;
    int ms;
};

const ButtonLayout kModeButtons[ModeButtonCount] = {
    {"States\\INTRO\\hoverfare2.bmp", "States\\INTRO\\button_mask.bmp", 195, 290, true, 750},
    {"States\\INTRO\\expert.bmp", "States\\INTRO\\button_mask.bmp", 443, 290, true, 750},
    {"States\\INTRO\\quitbutton.png", nullptr, 7, 537, false, 500},
    {"States\\INTRO\\btn_options.png", nullptr, 239, 537, false, 500},
    {"States\\INTRO\\btn_help.png", nullptr, 442, 537, false, 500},
    {"States\\INTRO\\btn_highscores.png", nullptr, 595, 537, false, 500},
};

const ButtonLayout kPlanetButtons[PlanetButtonCount] = {
    {"States\\INTRO\\Veredodaza.bmp", "States\\INTRO\\button_mask.bmp", 98, 300, true, 750},
    {"States\\INTRO\\Zizaz7.bmp", "States\\INTRO\\button_mask.bmp", 330, 300, true, 750},
    {"States\\INTRO\\DARUVIVI.bmp", "States\\INTRO\\button_mask.bmp", 563, 300, true, 750},
    {"States\\INTRO\\btn_back.png", nullptr, 7, 537, false, 500},
};

const PictureLayout kModePictures[2] = {
    {"States\\INTRO\\semode.png", "States\\INTRO\\semode_mask.bmp", 179, 245, 500},
    {"States\\INTRO\\modetext.png", "States\\INTRO\\modetext_mask.bmp", 120, 468, 750},
};

const PictureLayout kPlanetPictures[2] = {
    {"States\\INTRO\\select_planet.png", "States\\INTRO\\select_planet_mask.bmp", 179, 245, 500},
    {"States\\INTRO\\planettext.png", "States\\INTRO\\planettext_mask.bmp", 40, 468, 750},
};

// One menu's objects and layout, so both menus share one set of operations.
struct Menu {
    FlyInButton* buttons;
    const ButtonLayout* buttonLayout;
    int buttonCount;
    MoveSmoothSprite* pictures[2];
    const PictureLayout* pictureLayout;
    bool* leaving;
};

Menu ModeMenu() {
    return Menu{modeButtons,   kModeButtons,    ModeButtonCount, {&modeHeading, &modeText},
                kModePictures, &modeMenuLeaving};
}

Menu PlanetMenu() {
    return Menu{planetButtons,   kPlanetButtons,    PlanetButtonCount, {&planetHeading, &planetText},
                kPlanetPictures, &planetMenuLeaving};
}

bool Named(const KvButton* button, const char* name) {
    return std::strcmp(button->GetName(), name) == 0;
}

void LoadMenu(const Menu& menu) {
    for (int i = 0; i < menu.buttonCount; ++i) {
        const ButtonLayout& l = menu.buttonLayout[i];
        FlyInButton& b = menu.buttons[i];
        b.Load(l.picture, l.mask, l.x, l.y);
        // The bottom row is drawn opaque.
        if (!l.upperRow) b.button.SetAlpha(0);
    }
    for (int i = 0; i < 2; ++i) {
        const PictureLayout& l = menu.pictureLayout[i];
        MoveSmoothSprite& p = *menu.pictures[i];
        p.m_inWorld = 0;
        p.InitMasked(l.picture, l.mask, 1, 1, 1);
    }
}

// Whether a button's choice leads to the not-available notice now, by the rules of the presses.
bool Locked(const Hoverfare& app, const FlyInButton& b) {
    // The stored progress is a DWORD; read as the signed number it was written from.
    const int completed = static_cast<int>(app.CompletedPlanet());
    // By the name the button will be registered under: it may still be flying.
    const char* name = b.Name();
    if (std::strcmp(name, "EXPERT") == 0) return !app.HasFinishedGame();
    if (std::strcmp(name, "Zizaz7") == 0) return completed < 1;
    if (std::strcmp(name, "DAZERIRED") == 0) return completed < 2;
    return false;
}

void ReleaseLocks() {
    for (LockedCover& lock : locks) {
        lock.Cover(nullptr);
        screens::HideAndUnregister(lock);
    }
}

// Every locked choice of the menu gets its veil, which flies in with it.
void CoverLocked(const Hoverfare& app, const Menu& menu) {
    ReleaseLocks();
    int used = 0;
    for (int i = 0; i < menu.buttonCount && used < LockCount; ++i) {
        if (!Locked(app, menu.buttons[i])) continue;
        locks[used].Cover(&menu.buttons[i]);
        screens::ShowAndRegister(locks[used++]);
    }
}

void ShowMenu(const Hoverfare& app, const Menu& menu, KvWave& slideInSound) {
    for (int i = 0; i < menu.buttonCount; ++i) menu.buttons[i].Prepare();
    CoverLocked(app, menu);
    for (int i = 0; i < 2; ++i) {
        menu.pictures[i]->SetScreenPos(menu.pictureLayout[i].x, menu.pictureLayout[i].y);
        screens::ShowAndRegister(*menu.pictures[i]);
    }
    const int firstX = menu.buttonLayout[0].x;
    for (int i = 0; i < menu.buttonCount; ++i) {
        const ButtonLayout& l = menu.buttonLayout[i];
        MoveSmoothSprite& s = menu.buttons[i].sprite;
        if (l.upperRow)
            screens::SlideInRowFromRight(s, firstX, l.ms);
        else
            screens::SlideInFromBottom(s, l.ms);
    }
    for (int i = 0; i < 2; ++i) screens::SlideInFromLeft(*menu.pictures[i], menu.pictureLayout[i].ms);
    slideInSound.Play();
    // The cursor waits where the keys start: on the first button of the row, still in flight.
    const KvButton& first = menu.buttons[0].button;
    LUMEN::SetCursorPos(first.ScreenXCenter(), first.ScreenYCenter());
}

void Accelerate(KvSprite& sprite, int ax, int ay) {
    // A sprite still sliding in leaves its path first: were the path kept, its end would register
    // the button of a menu that is going away.
    sprite.SetTrajectory(nullptr);
    screens::ShowAndRegister(sprite);
    sprite.SetVelocity(0, 0);
    sprite.SetXAccel(ax);
    sprite.SetYAccel(ay);
}

void LeaveMenu(const Menu& menu, KvWave& slideInSound) {
    *menu.leaving = true;
    for (int i = 0; i < menu.buttonCount; ++i) {
        FlyInButton& b = menu.buttons[i];
        screens::RemoveButton(b.button);
        if (menu.buttonLayout[i].upperRow)
            Accelerate(b.sprite, RowSlideOutAccel, 0);
        else
            Accelerate(b.sprite, 0, BottomSlideOutAccel);
    }
    for (int i = 0; i < 2; ++i) Accelerate(*menu.pictures[i], PictureSlideOutAccel, 0);
    slideInSound.Play();
}

void Halt(KvSprite& sprite) {
    sprite.SetXAccel(0);
    sprite.SetYAccel(0);
    sprite.SetVelocity(0, 0);
}

// One frame of a menu sliding out: sprites far enough off screen stop and go. True once every
// sprite of the menu is hidden.
bool StepSlideOut(const Menu& menu) {
    KvSprite* sprites[ModeButtonCount + 2];
    int n = 0;
    for (int i = 0; i < menu.buttonCount; ++i) sprites[n++] = &menu.buttons[i].sprite;
    for (int i = 0; i < 2; ++i) sprites[n++] = menu.pictures[i];
    bool allHidden = true;
    for (int i = 0; i < n; ++i) {
        KvSprite& s = *sprites[i];
        if (s.IsVisible() && s.OffScreen(SlideOutMargin)) {
            Halt(s);
            s.Hide();
            s.UnregisterThis();
        }
        if (s.IsVisible()) allHidden = false;
    }
    return allHidden;
}

// Planet n opens once planet n - 1 is completed; the first is always open.
void ChoosePlanet(Hoverfare& app, int planet) {
    // The stored progress is a DWORD; read as the signed number it was written from.
    if (planet > 1 && static_cast<int>(app.CompletedPlanet()) < planet - 1) {
        app.ChangeState(NOT_AVAILABLE);
        return;
    }
    app.m_planet = planet;
    app.m_level = 1;
    app.ChangeState(INTERMISSION);
}

void WithdrawMenu(const Menu& menu) {
    for (int i = 0; i < menu.buttonCount; ++i) {
        Halt(menu.buttons[i].sprite);
        menu.buttons[i].Withdraw();
    }
    for (int i = 0; i < 2; ++i) {
        Halt(*menu.pictures[i]);
        screens::HideAndUnregisterSprite(*menu.pictures[i]);
    }
    *menu.leaving = false;
}

} // namespace

void Hoverfare::IntroInit() {
    title.m_inWorld = 0;
    titleGlass.m_inWorld = 0;
    title.InitCopy(m_title, false, false);
    titleGlass.InitCopy(m_titleGlass, false, false);
    m_title.Hide();
    m_titleGlass.Hide();
    LoadMenu(ModeMenu());
    for (int i = 0; i < LockCount; ++i) {
        locks[i].m_inWorld = 0;
        if (i == 0)
            locks[i].InitMasked("States\\INTRO\\locked.png", "States\\INTRO\\locked_mask.bmp");
        else
            locks[i].InitCopy(&locks[0]);
        locks[i].Cover(nullptr);
    }
    // A new application (a second start in one process) loads everything again.
    planetMenuLoaded = false;
    modeMenuLeaving = false;
    planetMenuLeaving = false;
    // A run that ended while a menu slid out left its pictures accelerating.
    for (const Menu& menu : {ModeMenu(), PlanetMenu()})
        for (MoveSmoothSprite* picture : menu.pictures) Halt(*picture);
}

void Hoverfare::IntroEnter() {
    m_music.Stop();
    m_modeRefused = false;
    LUMEN::TurnCursor(true);

    titleGlass.SetScreenPos(m_titleGlass.ScreenX(), m_titleGlass.ScreenY());
    title.SetScreenPos(m_title.ScreenX(), m_title.ScreenY());
    screens::ShowAndRegister(m_starsBackdrop);
    screens::ShowAndRegister(title);
    screens::ShowAndRegister(titleGlass);

    // Back from the options the title stays where it stands; every other entry drops it again.
    if (CurrentState() != OPTIONS) {
        screens::SlideInFromLeft(titleGlass, 500);
        const int restY = title.ScreenY();
        const int height = title.Height();
        title.SetScreenPos(title.ScreenX(), -height);
        title.drop.Stop();
        title.drop.SetParams(restY + height, 5000, 1000, 1200, 0.2f, true);
        title.drop.SetPosition(0, 0);
        title.drop.SetPosition(title.ScreenX(), title.ScreenY());
        title.SetTrajectory(&title.drop);
        title.drop.StartMoving(500);
    }

    if (m_reopenPlanetMenu) {
        m_reopenPlanetMenu = false;
        ShowPlanetMenu();
    } else {
        ShowModeMenu();
    }
}

void Hoverfare::ShowModeMenu() {
    ShowMenu(*this, ModeMenu(), m_slideInSound);
}

void Hoverfare::ShowPlanetMenu() {
    if (!planetMenuLoaded) {
        LoadMenu(PlanetMenu());
        planetMenuLoaded = true;
    }
    ShowMenu(*this, PlanetMenu(), m_slideInSound);
}

void Hoverfare::LeaveModeMenu() {
    LeaveMenu(ModeMenu(), m_slideInSound);
}

void Hoverfare::LeavePlanetMenu() {
    LeaveMenu(PlanetMenu(), m_slideInSound);
}

void Hoverfare::IntroAnimate() {
    if (modeMenuLeaving) {
        if (StepSlideOut(ModeMenu())) {
            modeMenuLeaving = false;
            ShowPlanetMenu();
        }
    } else if (planetMenuLeaving) {
        if (StepSlideOut(PlanetMenu())) {
            planetMenuLeaving = false;
            ShowModeMenu();
        }
    }
}

void Hoverfare::IntroOnButton(const KvButton* button) {
    // A press posted before a menu switch may still arrive during it.
    if (!button || modeMenuLeaving || planetMenuLeaving) return;
    if (Named(button, "HOVERFARE 2")) {
        m_gameMode = 0;
        KvInifile::SetOverrides(nullptr, 0);
        LeaveModeMenu();
    } else if (Named(button, "EXPERT")) {
        if (!HasFinishedGame()) {
            m_modeRefused = true;
            ChangeState(NOT_AVAILABLE);
            return;
        }
        static const char* const expert[] = {"EXPERT_"};
        m_gameMode = 1;
        KvInifile::SetOverrides(expert, 1);
        LeaveModeMenu();
    } else if (Named(button, "Vuzeverivu")) {
        ChoosePlanet(*this, 1);
    } else if (Named(button, "Zizaz7")) {
        ChoosePlanet(*this, 2);
    } else if (Named(button, "DAZERIRED")) {
        ChoosePlanet(*this, 3);
    } else if (Named(button, "BACK")) {
        LeavePlanetMenu();
    } else if (Named(button, "QUIT")) {
        LUMEN::Stop();
    } else if (Named(button, "OPTIONS")) {
        ChangeState(OPTIONS);
    } else if (Named(button, "HIGHSCORES")) {
        ChangeState(HIGHSCORES);
    } else if (Named(button, "HELP")) {
        ChangeState(INSTRUCTIONS);
    }
}

bool Hoverfare::IntroOnKey(unsigned key) {
    if (modeMenuLeaving || planetMenuLeaving) return false;
    if (MenuKey(key)) return true;
    // Esc is "BACK" while the planet menu offers it; the mode menu has nothing to go back to.
    KvButton& back = planetButtons[PlanetButtonCount - 1].button;
    if (key != 27 || !back.IsButtonRegistered()) return false;
    PostButton(&back);
    return true;
}

void Hoverfare::IntroLeave(unsigned next) {
    screens::HideAndUnregister(m_starsBackdrop);
    screens::HideAndUnregisterSprite(title);
    screens::HideAndUnregisterSprite(titleGlass);
    WithdrawMenu(ModeMenu());
    WithdrawMenu(PlanetMenu());
    ReleaseLocks();
    // Every departure starts a fresh score record with the lives of the chosen mode.
    ResetGame();
}
