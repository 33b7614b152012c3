// Bonus balloons on the application: launch chances, launches and the pool.
#include "app/hoverfare.h"

#include "level_objects/bonus_balloon.h"
#include "lumen/lumen.h"
#include "tessel/kv_random.h"
#include "tessel/kv_tick_count.h"

// Stops while any pooled balloon is still visible, and also waits 2000 on the launch timer; after
// that each call launches with a 5% chance, up to three balloons in game mode 1 and two otherwise.
void Hoverfare::UpdateBalloons() {
    for (POSITION pos = m_balloons.GetHeadPosition(); pos;)
        if (m_balloons.GetNext(pos)->IsVisible()) return;
    if (!m_balloonLaunchTimer.IsRunning()) m_balloonLaunchTimer.Restart();
    if (!m_balloonLaunchTimer.IsDue(2000)) return;
    const int limit = m_gameMode == 1 ? 3 : 2;
    if (RandomProb() < 0.05 && m_balloonsLaunched < limit) LaunchBalloon();
}

// Reuses and shows the first hidden balloon, so the pool grows only when every balloon is in
// flight.
BonusBalloon* Hoverfare::GetFreeBalloon() {
    for (POSITION pos = m_balloons.GetHeadPosition(); pos;) {
        BonusBalloon* b = m_balloons.GetNext(pos);
        if (b->IsVisible()) continue;
        b->Show();
        return b;
    }
    auto* b = new BonusBalloon();
    b->Init();
    m_balloons.AddTail(b);
    return b;
}

void Hoverfare::LaunchBalloon() {
    if (GetParameter("SpaceLevel", "false").equi("true")) return;
    ++m_balloonsLaunched;
    // Starts 100 from each side edge and a full balloon height below the screen's bottom, then
    // rises.
    const int x = RandomRange(100, LUMEN::ScrXRes() - 100);
    BonusBalloon* b = GetFreeBalloon();
    b->SetCurrentImage(BonusBalloon::KindFor(RandomProb()));
    b->SetScreenPos(x, LUMEN::ScrYRes() + b->Height());
    b->SetVelocity(0, -RandomRange(50, 100));
}
