// END_LEVEL (state 9): the tally after a level left by flying off the screen. Row after row it
// counts the fares, the tips, the flight time and the fuel left, which is drained and paid into
// the score; "Ok" then leads to the planet's next level or to the mission screen. A press while
// the count runs completes it at once.
#include "screens/state_end_level.h"

#include "level_objects/bonus_balloon.h"
#include "app/hoverfare.h"
#include "common/once_per_run.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"

#include <algorithm>
#include <cstdint>

namespace end_level {

KvOverlay panel;
KvButton okButton;
KvWave countdown;
DollarField faresDollars;
TwoDigitField faresCents;
DollarField tipsDollars;
TwoDigitField tipsCents;
TwoDigitField minutes;
TwoDigitField seconds;
DollarField fuelDollars;
TwoDigitField fuelCents;
EndLevelPunctuation punctuation;
int phase = PHASE_FARES;

} // namespace end_level

namespace {

using namespace end_level;

struct FieldPlace {
    KvTiledOverlay* field;
    bool lowerCentre; // aligned with the panel's lower centre, else its lower right
    int dx, dy;
};

const FieldPlace kFieldPlaces[8] = {
    {&faresDollars, false, -185, -190}, {&faresCents, false, -80, -190}, {&tipsDollars, false, -185, -150},
    {&tipsCents, false, -80, -150},     {&minutes, false, -155, -110},   {&seconds, false, -80, -110},
    {&fuelDollars, true, -85, -35},     {&fuelCents, true, 20, -35},
};

// Digit fields hold unsigned values; what does not fit a row leaves it blank when drawn.
template <class Field> void SetValue(Field& field, int64_t value) {
    field.m_value = unsigned(std::clamp<int64_t>(value, 0, UINT32_MAX));
    field.m_redraw = 2;
}

// One step of a row: up to `step` units move from the source into the low field, which carries
// into the high field at `carry`. False when the source was already empty.
template <class High, class Low> bool CountStep(int& source, High& high, Low& low, int step, unsigned carry) {
    if (source <= 0) {
        source = 0;
        return false;
    }
    const int moved = std::min(step, source);
    source -= moved;
    int64_t lowValue = int64_t(low.m_value) + moved;
    if (lowValue >= carry) {
        SetValue(high, int64_t(high.m_value) + 1);
        lowValue %= carry;
    }
    SetValue(low, lowValue);
    return true;
}

// A whole row at once: what the fields show plus what is left in the source, split at `carry`.
template <class High, class Low> void CountAll(int source, High& high, Low& low, unsigned carry) {
    const int64_t total = int64_t(low.m_value % carry) + std::max(source, 0) + int64_t(high.m_value) * carry;
    SetValue(high, total / carry);
    SetValue(low, total % carry);
}

void Finish() {
    phase = PHASE_DONE;
    okButton.Enable(true);
}

} // namespace

void Hoverfare::EndLevelInit() {
    panel.m_inWorld = 0;
    panel.InitMasked("States\\END_LEVEL\\endlevelpanel.png", "States\\END_LEVEL\\endlevelpanel_mask.bmp");
    panel.Center(CRect());
    panel.MoveBy(0, -20);
    panel.SetGroup(0);

    okButton.m_inWorld = 0;
    okButton.InitKeyed("States\\END_LEVEL\\btn_ok.jpg", false, KvButton::STYLE_PUSH);
    okButton.SetScreenPos(panel.ScreenX() + 400, panel.ScreenY() + 260);
    okButton.SetGroup(0);

    countdown.Create("Countdown.wav");

    faresDollars.InitMasked("States\\END_LEVEL\\endlevel_digits.png",
                            "States\\END_LEVEL\\endlevel_digits_mask.bmp", 10, 1, 10);
    const CRect r = panel.ScreenRect();
    for (const FieldPlace& p : kFieldPlaces) {
        KvTiledOverlay& f = *p.field;
        if (&f != &faresDollars) f.InitCopy(&faresDollars, false);
        f.m_inWorld = 0;
        f.SetGroup(0);
        if (p.lowerCentre)
            f.LowerCenter(r);
        else
            f.LowerRight(r);
        f.MoveBy(p.dx, p.dy);
    }
    faresDollars.m_leadingZeros = tipsDollars.m_leadingZeros = fuelDollars.m_leadingZeros = false;
    faresCents.m_leadingZeros = tipsCents.m_leadingZeros = fuelCents.m_leadingZeros = true;
    minutes.m_leadingZeros = seconds.m_leadingZeros = true;

    punctuation.m_inWorld = 0;
    punctuation.SetGroup(0);
    punctuation.SetFont(&m_earthFont);
    punctuation.SetFields({&faresDollars, &tipsDollars, &fuelDollars}, {&faresCents, &tipsCents, &fuelCents},
                          &seconds);
}

void Hoverfare::EndLevelEnter() {
    LUMEN::TurnCursor(true);
    phase = PHASE_FARES;
    screens::ShowAndRegister(panel);
    screens::RegisterAndAppend(okButton, "Ok");
    okButton.Enable(false);
    for (const FieldPlace& p : kFieldPlaces) screens::ShowAndRegister(*p.field);
    screens::ShowAndRegister(punctuation);
    SetValue(faresDollars, 0);
    SetValue(faresCents, 0);
    SetValue(tipsDollars, 0);
    SetValue(tipsCents, 0);
    SetValue(minutes, 0);
    SetValue(seconds, 0);
    SetValue(fuelDollars, 0);
    SetValue(fuelCents, 0);
    for (POSITION pos = m_balloons.GetHeadPosition(); pos;) m_balloons.GetNext(pos)->Hide();
    LUMEN::SetCursorPos(okButton.ScreenXCenter(), okButton.ScreenYCenter());
}

void Hoverfare::EndLevelAnimate() {
    // Started at their first use in this application's run, not in an earlier application's
    // (whose clock may have run ahead of this one's).
    static KvTickCount stepTimer(true);
    static KvTickCount tickTimer(true);
    static OncePerRun timersStarted;
    if (timersStarted.First()) {
        stepTimer.Restart();
        tickTimer.Restart();
    }
    if (phase != PHASE_DONE && stepTimer.IsDue(StepMs)) {
        switch (phase) {
        case PHASE_FARES:
            if (!CountStep(m_levelFares, faresDollars, faresCents, MoneyPerStep, 100)) phase = PHASE_TIPS;
            break;
        case PHASE_TIPS:
            if (!CountStep(m_levelTips, tipsDollars, tipsCents, MoneyPerStep, 100)) phase = PHASE_TIME;
            break;
        case PHASE_TIME:
            if (!CountStep(m_levelSeconds, minutes, seconds, SecondsPerStep, 60)) phase = PHASE_FUEL;
            break;
        case PHASE_FUEL: {
            const int taken = std::clamp(m_taxi.fuel, 0, FuelPerStep);
            const int money = taken / FuelPerCent;
            int64_t cents = int64_t(fuelCents.m_value) + money;
            if (cents >= 100) {
                SetValue(fuelDollars, int64_t(fuelDollars.m_value) + 1);
                cents %= 100;
            }
            SetValue(fuelCents, cents);
            m_taxi.AddFuel(-taken);
            InvalidatePanel();
            if (m_taxi.fuel <= 0) Finish();
            AddScore(money, true);
            InvalidatePanel();
            break;
        }
        default:
            break;
        }
    }
    if (phase != PHASE_DONE && tickTimer.IsDue(TickMs)) countdown.Play(-1000, 0, 0);
}

void Hoverfare::EndLevelOnButton(const KvButton*) {
    if (phase == PHASE_DONE) {
        ChangeState(IncrementLevel() ? START_LEVEL : NEXT_MISSION);
        return;
    }
    // The whole tally at once, as the count would have ended. The fuel is read before the tank
    // is drained, so it is paid for.
    CountAll(m_levelFares, faresDollars, faresCents, 100);
    CountAll(m_levelTips, tipsDollars, tipsCents, 100);
    CountAll(m_levelSeconds, minutes, seconds, 60);
    const int fuel = std::max(m_taxi.fuel, 0);
    m_taxi.AddFuel(-fuel);
    const int money = fuel / FuelPerCent;
    CountAll(money, fuelDollars, fuelCents, 100);
    Finish();
    AddScore(money, true);
    InvalidatePanel();
}

void Hoverfare::EndLevelLeave(unsigned next) {
    LUMEN::TurnCursor(false);
    for (const FieldPlace& p : kFieldPlaces) screens::HideAndUnregister(*p.field);
    screens::HideAndUnregister(panel);
    screens::HideAndUnregister(punctuation);
    screens::RemoveButton(okButton);
    // To the mission screen the finished level stays until that screen is left; to the next
    // level the level map keeps the level IncrementLevel selected.
    if (next != NEXT_MISSION) {
        if (next != START_LEVEL) Clear(true);
        ClearLevel();
    }
    m_music.Stop();
    LUMEN::SpriteFlip();
    LUMEN::SpriteFlip();
}
