// The police robot on the application: summoned when a passenger dies, it follows the cab and
// tickets it once it stands on a pad within the ring.
#include "app/hoverfare.h"

#include "lumen/lumen.h"

#include <cmath>

// Space levels get no police. Elsewhere the robot appears at -100,-100, off the top-left of the
// screen, and UpdatePolice brings it in.
void Hoverfare::SummonPolice() {
    if (GetParameter("SpaceLevel", "false").equi("true")) return;
    m_police.Show();
    m_police.SetScreenPos(-100, -100);
}

void Hoverfare::DismissPolice() {
    m_police.Hide();
    m_police.SetScreenPos(-100, -100);
}

bool Hoverfare::PoliceGlowShown() const {
    return m_police.GlowShown();
}

// Acts only while the robot is shown, still, and no ticket is pending. d is measured between
// top-left corners: nearer than 100 the robot backs off 2 px, beyond 120 it closes 2 px, each plus
// a bob of 0.5 px with a one-second period.
void Hoverfare::UpdatePolice() {
    if (!m_police.IsVisible() || m_police.IsMoving() || m_ticketPending) return;
    if (m_police.GetXVelocity() != 0 || m_police.GetYVelocity() != 0) return;

    const float dx = float(m_taxi.ScreenX() - m_police.ScreenX());
    const float dy = float(m_taxi.ScreenY() - m_police.ScreenY());
    const float d = std::sqrt(dx * dx + dy * dy);
    // Corners that coincide give no direction: the robot only bobs.
    const float ux = d > 0 ? 2 * dx / d : 0, uy = d > 0 ? 2 * dy / d : 0;
    if (!m_policeBobTimer.IsRunning()) m_policeBobTimer.Restart();
    const float bob =
        0.5f * float(std::sin(6.283185307179586 * double(m_policeBobTimer.ElapsedMs()) / 1000.0));

    if (d < 100) {
        m_police.Movef(bob - ux, bob - uy);
    } else if (d > 120) {
        m_police.Movef(bob + ux, bob + uy);
    } else if (m_landed) {
        m_police.siren.Stop();
        m_ticketDue = 2000;
        // A score below 2000 impounds the cab instead of ticketing it.
        if (m_score < 2000) {
            ChangeState(IMPOUNDED);
            return;
        }
        m_ticketPending = true;
        m_ticketMachineSound.Play();
        m_police.StartGlow();
        m_ticketText.SetScreenPosCenter(m_taxi.ScreenXCenter(), m_taxi.ScreenYCenter() - 50);
        m_ticketText.Show();
        m_ticketText.SetVelocity(0, -25);
    }
    // Until the cab lands, every call from 3 s after the timer first ran replays the pull-over
    // sound, whose file is loaded only once.
    if (m_landed) return;
    if (!m_pullOverTimer.IsRunning()) m_pullOverTimer.Restart();
    if (!m_pullOverTimer.IsDue(3000)) return;
    if (!m_pullOverSoundMade) {
        m_pullOverSoundMade = true;
        m_pullOverSound.Create("Police Pull Over.ogg");
    }
    m_pullOverSound.Play(-500, 0, 0);
}
