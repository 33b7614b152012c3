// NOT_AVAILABLE (state 2): a planet or mode chosen on the intro is not open yet. Two pictures say
// why over the title backdrop; "OK" goes back to the intro, on its planet menu after a refused
// planet.
#include "screens/state_not_available.h"

#include "app/hoverfare.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"

namespace not_available {

FlyInButton ok("OK");
MoveSmoothSprite headline;
MoveSmoothSprite reason;

} // namespace not_available

using namespace not_available;

void Hoverfare::NotAvailableInit() {
    ok.Load("States\\btn_ok.png", nullptr, OkX, OkY);
    ok.sprite.SetScreenPos(ok.button.ScreenX(), ok.button.ScreenY());
    headline.m_inWorld = 0;
    reason.m_inWorld = 0;
}

void Hoverfare::NotAvailableEnter() {
    headline.InitKeyed(HeadlinePicture, true, 1, 1, 1);
    reason.InitKeyed(m_modeRefused ? ModeReasonPicture : PlanetReasonPicture, true, 1, 1, 1);
    headline.Center(CRect(0, 0, 0, 0));
    headline.MoveBy(0, HeadlineDrop);
    reason.SetScreenPos(headline.ScreenX(), headline.ScreenY() + headline.Height());

    screens::ShowAndRegister(m_starsBackdrop);
    screens::ShowAndRegister(m_title);
    screens::ShowAndRegister(m_titleGlass);

    screens::ShowAndRegister(headline);
    screens::ShowAndRegister(reason);
    screens::SlideInFromLeft(headline, PictureSlideMs);
    screens::SlideInFromRight(reason, PictureSlideMs);
    ok.Prepare();
    screens::SlideInFromBottom(ok.sprite, OkSlideMs);

    // The cursor stays on, as the intro left it.
    LUMEN::SetCursorPos(ok.button.ScreenXCenter(), ok.button.ScreenYCenter());
}

void Hoverfare::NotAvailableOnButton(const KvButton* button) {
    // A press of a button that is not (or no longer) pressable, posted earlier, is ignored.
    if (button != &ok.button || !ok.button.IsButtonRegistered()) return;
    if (!m_modeRefused) m_reopenPlanetMenu = true;
    ChangeState(INTRO);
}

void Hoverfare::NotAvailableLeave(unsigned next) {
    screens::HideAndUnregister(m_starsBackdrop);
    screens::HideAndUnregister(m_title);
    screens::HideAndUnregister(m_titleGlass);
    screens::HideAndUnregisterSprite(headline);
    screens::HideAndUnregisterSprite(reason);
    ok.Withdraw();
}
