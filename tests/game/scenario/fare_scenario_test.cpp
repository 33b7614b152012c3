// Fares on the bundled first level, flown by the scripted pilot: a passenger picked up at pad 1 and
// delivered to the pad he asks for, with fare and tip in the score; the next one, with no pad
// left, rides out of the level through the roof and is delivered at pad 1 of the next level; a
// rider bailing out of a crash, and the next passenger coming as soon as play resumes.
#include "passengers/man.h"
#include "cab/taxi.h"
#include "level_objects/pad.h"
#include "pilot.h"
#include "play_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace playtest {
namespace {

class FareScenario : public PlayTest {
protected:
    std::map<std::string, bool> heldKeys;

    void SetUp() override {
        bundledLevels = true;
        PlayTest::SetUp();
    }

    // Holds or lets go of a key.
    void Key(const char* name, bool down) {
        bool& held = heldKeys[name];
        if (held == down) return;
        held = down;
        down ? harness->PressKey(name) : harness->ReleaseKey(name);
    }
    void LetGo() {
        for (auto& k : heldKeys) Key(k.first.c_str(), false);
    }

    // Sets the cab down gently on the end of the pad away from its customer's spawn point, so the
    // cab coming down never bumps a waiting passenger: flown to 50 px above that spot, held there
    // until it stands still, then let down with the gear out at no more than 20 px/s.
    bool LandOn(Pilot& pilot, const PAD* pad) {
        if (!pad) return false;
        Taxi& cab = app->m_taxi;
        const MANDEF* customer = app->FindManDef(pad->number);
        const bool customerRight = customer && customer->GetHookWorldPos().x > pad->WorldXCenter();
        const int x = customerRight ? pad->WorldX() + 16 : pad->WorldX() + pad->Width() - cab.Width() - 16;
        const int y = pad->WorldY() - cab.Height() - 50;
        if (cab.IsGearDown()) pilot.SetGear(false);
        if (!pilot.FlyTo(x, y)) return false;
        for (int i = 0; i < 600; ++i) {
            const int vx = cab.GetXVelocity(), vy = cab.GetYVelocity();
            if (std::abs(cab.WorldX() - x) <= 1 && vx == 0 && std::abs(vy) <= 5) break;
            const int wantVx = std::clamp((x - cab.WorldX()) * 2, -30, 30);
            Key("Right", vx < wantVx);
            Key("Left", vx > wantVx);
            Key("Up", vy > std::clamp((y - cab.WorldY()) * 2, -30, 30));
            Frame();
        }
        LetGo();
        pilot.SetGear(true);
        for (int i = 0; i < 1500 && !app->m_landed && app->CurrentState() == PLAYING; ++i) {
            Key("Up", cab.GetYVelocity() > 20);
            Frame();
        }
        LetGo();
        return app->m_landed;
    }

    // Lands on the passenger's pad and waits until he sits in the cab.
    bool PickUp(Pilot& pilot) {
        MAN* man = app->m_passenger;
        if (!man || !LandOn(pilot, app->FindPad(man->def.pad))) return false;
        return FrameUntil([&] { return man->aboard || app->CurrentState() != PLAYING; }, 1500) && man->aboard;
    }
};

TEST_F(FareScenario, APassengerIsPickedUpAndDeliveredWithHisFareInTheScore) {
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_NE(app->m_passenger, nullptr) << "the first passenger comes as play starts";
    MAN* man = app->m_passenger;
    EXPECT_EQ(man->def.pad, 1);
    Pilot pilot(*harness, *app);
    ASSERT_TRUE(PickUp(pilot));
    EXPECT_EQ(app->m_destinationPadNumber, 2) << "pad 3 sells fuel and has no customer";
    EXPECT_EQ(app->GetPanelMessage(), "PAD 2 PLEASE");

    ASSERT_TRUE(pilot.TakeOff());
    ASSERT_TRUE(LandOn(pilot, app->FindPad(2)));
    EXPECT_EQ(app->m_deliveries, 1);
    EXPECT_EQ(app->GetPanelMessage(), "   THANKS!");
    EXPECT_GT(app->m_levelFares, 0);
    EXPECT_LE(app->m_levelFares, 1500);
    EXPECT_EQ(app->m_score, app->m_levelFares + app->m_levelTips);
    // The pilot sets the cab down gently and never bumps: the passenger is happy and tips.
    EXPECT_TRUE(man->happy);
    EXPECT_GE(app->m_levelTips, 100);
    EXPECT_LE(app->m_levelTips, 500);
    EXPECT_EQ(app->m_customerPads.GetCount(), 0) << "pads 1 and 2 struck";

    // The next one, 4 s later, finds no pad left: he waits at pad 1 and wants to go up.
    ASSERT_TRUE(FrameUntil([&] { return app->m_passenger && app->m_passenger->waiting; }, 800));
    MAN* second = app->m_passenger;
    EXPECT_EQ(second->def.pad, 1);
    ASSERT_TRUE(pilot.TakeOff());
    ASSERT_TRUE(PickUp(pilot));
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
    EXPECT_EQ(app->m_destinationPadNumber, 0);
    EXPECT_FALSE(app->m_doorBeam.IsVisible()) << "the door opens for him";

    // Out through the gap in the roof.
    ASSERT_TRUE(pilot.TakeOff());
    ASSERT_TRUE(pilot.FlyTo(368, 80));
    pilot.FlyTo(368, -200, 600);
    ASSERT_EQ(app->CurrentState(), END_LEVEL);
    EXPECT_EQ(app->m_passenger, second) << "he rides on";
    const int fareAtExit = app->m_fare;
    app->EndLevelOnButton(nullptr);
    app->EndLevelOnButton(nullptr);
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    EXPECT_EQ(app->CurrLevel().level, 2u);
    harness->Advance(5000);
    app->ChangeState(PLAYING);
    ASSERT_TRUE(
        FrameUntil([&] { return app->CurrentState() == PLAYING && app->Entered(TRANSITION) >= 2; }, 300));
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 300));
    ASSERT_EQ(app->m_passenger, second);
    EXPECT_TRUE(second->aboard);
    EXPECT_EQ(app->GetPanelMessage(), "PAD 1 PLEASE");
    EXPECT_EQ(app->m_destinationPadNumber, 1);
    EXPECT_GE(app->m_fare, fareAtExit - 40) << "his fare goes on from where it stood";

    const std::vector<int> padsBefore = [&] {
        std::vector<int> pads;
        for (POSITION pos = app->m_customerPads.GetHeadPosition(); pos;)
            pads.push_back(app->m_customerPads.GetNext(pos));
        return pads;
    }();
    ASSERT_TRUE(LandOn(pilot, app->FindPad(1)));
    EXPECT_EQ(app->m_deliveries, 1);
    EXPECT_EQ(app->GetPanelMessage(), "   THANKS!");
    EXPECT_EQ(app->m_customerPads.GetCount(), int(padsBefore.size())) << "an up-passenger strikes no pad";
}

TEST_F(FareScenario, ARiderBailsOutOfACrashAndTheNextPassengerComesAsPlayResumes) {
    ASSERT_TRUE(StartLevel(1, 1));
    Pilot pilot(*harness, *app);
    ASSERT_TRUE(PickUp(pilot));
    ASSERT_TRUE(pilot.TakeOff());
    ASSERT_TRUE(pilot.FlyTo(368, 150));
    MAN* rider = app->m_passenger;
    app->m_taxi.Explode();
    EXPECT_EQ(app->CurrentState(), CRASHED);
    EXPECT_EQ(app->m_passenger, nullptr);
    EXPECT_TRUE(rider->IsDeleted());
    const int transitions = app->Entered(TRANSITION);
    ASSERT_TRUE(FrameUntil([&] { return app->Entered(TRANSITION) > transitions; }, 600));
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() == PLAYING; }, 600));
    ASSERT_NE(app->m_passenger, nullptr) << "no 4000 ms wait after a bail-out";
    EXPECT_EQ(app->m_passenger->Sequence(), nullptr) << "he is only fading in";
    EXPECT_EQ(app->m_passenger->def.pad, 1);
}

} // namespace
} // namespace playtest
