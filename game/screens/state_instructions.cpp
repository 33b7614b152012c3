// INSTRUCTIONS (state 1): the help pages, turned with "MORE"; "PLAY" on the last page goes back
// to the intro. At start-up it is the quick-start guide: four pages and a check box that keeps
// the guide on at the next start. A planet circles the logo, a light sweeps the top, and the
// magnifier icon turns the mouse into a magnifying glass while the button is held on it.
#include "screens/state_instructions.h"

#include "app/hoverfare.h"
#include "common/once_per_run.h"
#include "lumen/lumen.h"
#include "mfc/c_string.h"
#include "screens/screen_frame.h"

#include <cstring>

namespace instructions {

KvOverlay backgroundTop;
KvOverlay backgroundBottom;
KvOverlay page;
KvButton check;
KvButton more;
KvButton play;
KvOverlay magnifierIcon;
KvOverlay logo;
KvManualSprite planet;
KvManualSprite magnifyingGlass;

KvOrbit orbit(60, 60, 45, 2000, 0);
KvLens lens(CRect(0, 0, 100, 100), 1.4f, 4);
KvLightBulb light(POINT{0, 0}, 50, 30, 0xFFFFFF);

int pageCounter = 0;
bool magnifierOn = false;
bool sweepRunning = false;

POINT LightCentre() {
    const CPoint c = light.CenterPoint();
    return POINT{c.x, c.y};
}

POINT LensOrigin() {
    return POINT{lens.left, lens.top};
}

} // namespace instructions

namespace {

using namespace instructions;

constexpr double kPi = 3.14159265358979323846;

// Effects are moved by steps; these place them.
void MoveLightTo(int x, int y) {
    const POINT c = LightCentre();
    light.Translate(x - c.x, y - c.y, false);
}

void MoveLensTo(int x, int y) {
    lens.Translate(x - lens.left, y - lens.top, false);
}

// The eight pictures the lens magnifies.
KvOverlay* const kMagnified[] = {&backgroundTop, &backgroundBottom, &page, &logo, &more, &play, &check,
                                 &planet};

bool Named(const KvButton* button, const char* name) {
    return std::strcmp(button->GetName(), name) == 0;
}

int LastPage(bool quickStart) {
    return quickStart ? QuickStartLastPage : HelpLastPage;
}

} // namespace

void Hoverfare::InstructionsInit() {
    KvOverlay* const all[] = {&backgroundTop, &backgroundBottom, &page, &check,  &more,
                              &play,          &magnifierIcon,    &logo, &planet, &magnifyingGlass};
    for (KvOverlay* o : all) o->m_inWorld = 0;

    backgroundTop.InitKeyed("States\\INSTRUCTIONS\\background_top.png", false);
    backgroundTop.SetScreenPos(0, 0);
    backgroundBottom.InitKeyed("States\\INSTRUCTIONS\\background_bottom.png", false);
    backgroundBottom.SetScreenPos(0, BottomY);
    backgroundTop.SetGroup(BackdropGroup);
    backgroundBottom.SetGroup(BackdropGroup);
    page.SetGroup(BackdropGroup);

    check.InitKeyed("States\\INSTRUCTIONS\\checkbox.png", false, KvButton::STYLE_TOGGLE);
    check.SetScreenPos(0, CheckY);
    more.InitKeyed("States\\INSTRUCTIONS\\btn_more.png", false, KvButton::STYLE_PUSH);
    more.SetScreenPos(ButtonX, ButtonY);
    play.InitKeyed("States\\INSTRUCTIONS\\btn_play.png", false, KvButton::STYLE_PUSH);
    play.SetScreenPos(ButtonX, ButtonY);

    magnifierIcon.InitKeyed("States\\INSTRUCTIONS\\glass (icon).png", false);
    magnifierIcon.UpperRight(CRect(0, 0, 0, 0));
    magnifierIcon.MoveBy(-5, 2);

    // 5 px right of where a new overlay stands (a second start in one process starts over).
    logo.InitKeyed("States\\INSTRUCTIONS\\logo.png", true, false);
    logo.SetScreenPos(0, 0);
    logo.MoveBy(5, 0);
    logo.SetGroup(LogoGroup);

    planet.InitKeyed("States\\INSTRUCTIONS\\planet.png", true, 10, 2, 20);
    planet.SetAnimationDelay(100);
    planet.StartAnimation();

    magnifyingGlass.InitKeyed("States\\INSTRUCTIONS\\glass (100).png", true, 1, 1, 1);
    magnifyingGlass.SetGroup(GlassGroup);

    // The planet's centre circles a point just left of the logo's centre.
    orbit.centred = true;
    orbit.FocusAt(logo.ScreenXCenter() - 10, logo.ScreenYCenter());
    orbit.RotateX(70);
    orbit.StartMoving(0);

    pageCounter = 0;
    magnifierOn = false;
    sweepRunning = false;
}

void Hoverfare::ShowInstructionsPage() {
    CString name;
    name.Format("States\\INSTRUCTIONS\\instructions_page%d.png", pageCounter + 1);
    page.InitKeyed(name, false);
    page.SetScreenPos(0, PageY);
}

void Hoverfare::InstructionsEnter() {
    LUMEN::TurnCursor(true);
    LUMEN::SetCursorPos(more.ScreenXCenter(), more.ScreenYCenter());
    pageCounter = 0;

    screens::ShowAndRegister(backgroundTop);
    screens::ShowAndRegister(backgroundBottom);
    ShowInstructionsPage();
    screens::ShowAndRegister(page);

    if (m_quickStartMode) {
        screens::RegisterAndAppend(check, "CHECK");
        check.SetCurrentImage(1);
        check.SetToggleState(1);
    }

    screens::RegisterAndAppend(more, "MORE");
    screens::ShowAndRegister(logo);
    planet.SetTrajectory(&orbit);
    screens::ShowAndRegister(planet);
    screens::ShowAndRegister(magnifyingGlass);
    screens::ShowAndRegister(magnifierIcon);

    magnifyingGlass.Hide();
    backgroundTop.AddLocalLightingEffect(&light);
    MoveLightTo(ParkedLight, ParkedLight);
    sweepRunning = false;
}

void Hoverfare::InstructionsAnimate() {
    // Over each half turn the planet passes to the other side of the logo. The C remainder keeps
    // a negative half-turn count behind it.
    const int halfTurns = static_cast<int>(orbit.CurrAngle() / kPi);
    planet.SetGroup(halfTurns % 2 == 1 ? FrontGroup : BehindLogoGroup);

    // Started at its first use in this application's run, not in an earlier application's.
    static KvTickCount stepTimer(true);
    static OncePerRun stepTimerStarted;
    if (stepTimerStarted.First()) stepTimer.Restart();
    if (!sweepRunning) {
        sweepRunning = true;
        MoveLightTo(SweepStartX, SweepY);
    } else if (stepTimer.IsDue(SweepStepMs)) {
        MoveLightTo(LightCentre().x + SweepStep, SweepY);
        if (LightCentre().x > SweepEndX) {
            sweepRunning = false;
            MoveLightTo(ParkedLight, ParkedLight);
        }
    }
}

void Hoverfare::InstructionsOnButton(const KvButton* button) {
    // A press posted before its button was taken away is ignored.
    if (!button || !button->IsButtonRegistered()) return;
    if (Named(button, "MORE")) {
        const int last = LastPage(m_quickStartMode);
        // A press posted before "MORE" gave way to "PLAY" turns no page past the last.
        if (pageCounter >= last) return;
        ++pageCounter;
        ShowInstructionsPage();
        if (pageCounter == last) {
            screens::RemoveButton(more);
            screens::RegisterAndAppend(play, "PLAY");
        }
    } else if (Named(button, "PLAY")) {
        ChangeState(INTRO);
    } else if (Named(button, "CHECK")) {
        const bool checked = button->GetToggleState() == 1;
        Put("QuickStart", checked);
        if (checked) {
            if (pageCounter <= 1) {
                screens::RegisterAndAppend(more, "MORE");
                screens::RemoveButton(play);
            }
        } else {
            // The player can leave the guide at once.
            screens::RemoveButton(more);
            screens::RegisterAndAppend(play, "PLAY");
        }
    }
}

bool Hoverfare::InstructionsOnKey(unsigned key) {
    if (key == 27) {
        ChangeState(INTRO);
        return true;
    }
    return MenuKey(key);
}

void Hoverfare::InstructionsOnLButtonDown(unsigned flags) {
    if (magnifierIcon.IntersectsCursor(false))
        MagnifierOn();
    else
        MagnifierOff();
}

void Hoverfare::InstructionsOnLButtonUp(unsigned flags) {
    MagnifierOff();
}

void Hoverfare::InstructionsOnMouseMove(int x, int y, bool leftDown, bool rightDown) {
    magnifyingGlass.SetScreenPos(x - 50, y - 50);
    MoveLensTo(x - 36, y - 36);
}

void Hoverfare::MagnifierOn() {
    if (magnifierOn) return;
    magnifierOn = true;
    backgroundTop.RemoveLocalLightingEffect(&light);
    magnifyingGlass.Show();
    LUMEN::TurnCursor(false);
    for (KvOverlay* o : kMagnified) o->AddLocalTransform(&lens);
    magnifierIcon.Hide();
}

void Hoverfare::MagnifierOff() {
    if (!magnifierOn) return;
    magnifierOn = false;
    for (KvOverlay* o : kMagnified) o->RemoveLocalTransform(&lens);
    magnifierIcon.Show();
    magnifyingGlass.Hide();
    backgroundTop.AddLocalLightingEffect(&light);
    LUMEN::TurnCursor(true);
}

void Hoverfare::InstructionsLeave(unsigned next) {
    screens::HideAndUnregister(magnifierIcon);
    screens::HideAndUnregister(backgroundTop);
    screens::HideAndUnregister(backgroundBottom);
    screens::HideAndUnregister(page);
    screens::HideAndUnregister(logo);
    screens::RemoveButton(check);
    screens::RemoveButton(more);
    screens::RemoveButton(play);
    screens::HideAndUnregisterSprite(planet);
    screens::HideAndUnregisterSprite(magnifyingGlass);
    // The registry value takes effect at the next start; a visit through "HELP" shows the
    // whole guide.
    m_quickStartMode = false;
    MagnifierOff();
    backgroundTop.RemoveLocalLightingEffect(&light);
}
