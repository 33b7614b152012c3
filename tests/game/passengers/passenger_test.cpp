// The passenger: fading in, calling, walking, boarding, bumps, death, bail-out, the tip bubble;
// his kinds and their voices; the level's kinds and their clean-up.
#include "passenger_fixture.h"

#include "passengers/alien.h"
#include "passengers/alien2.h"
#include "passengers/businessman.h"
#include "passengers/chute.h"
#include "animation/kv_animation_sequence.h"
#include "animation/kv_hide_sprite.h"
#include "passengers/oldman.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "passengers/woman.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

namespace paxtest {
namespace {

std::string CurrentName(const MAN* man) {
    const KvAnimationSequence* s = man->Sequence();
    // Gives "(none)" while he has no sequence, that is, before his fade-in ends.
    return s ? std::string(s->GetCurrentName().c_str()) : std::string("(none)");
}

// The names now queued or playing, as the sequence will play them.
std::vector<std::string> QueueNames(const MAN* man) {
    std::vector<std::string> names;
    const KvAnimationSequence* s = man->Sequence();
    if (!s) return names;
    // Queued names come first. When the queue is empty, the names are those of the sequence now
    // playing.
    if (!s->queue.IsEmpty()) {
        for (POSITION pos = s->queue.GetHeadPosition(); pos;) names.push_back(s->queue.GetNext(pos).c_str());
        return names;
    }
    for (int i = 0; i < s->count; ++i) names.push_back(s->entries[i].name.c_str());
    return names;
}

KvOverlay::ISECT_INFO Impact(int impact) {
    // Every field is zeroed except the impact under test.
    KvOverlay::ISECT_INFO info{};
    info.impact = impact;
    return info;
}

class PassengerTest : public PaxTest {
protected:
    // A waiting passenger of the four-pad level, faded in at pad 1.
    MAN* Waiting() {
        // Clearing the plays means the call he made while fading in is not counted by the case.
        LoadLevel(1);
        MAN* man = Spawn();
        FadeIn(man);
        ClearPlays();
        return man;
    }
};

// --- Fading in and calling -------------------------------------------------------------------------

TEST_F(PassengerTest, FadesInAtHisSpawnPointThenCallsWithTheWaitQueue) {
    LoadLevel(1);
    MAN* man = Spawn();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->def.pad, 1);
    EXPECT_EQ(man->WorldX(), 136);
    EXPECT_EQ(man->WorldY(), 424);
    // No sequence exists until the fade ends, and the teleport effect covers him meanwhile.
    EXPECT_EQ(man->Sequence(), nullptr);
    EXPECT_TRUE(man->teleport.active);
    EXPECT_EQ(CString(man->GetType()), "Customer");
    FadeIn(man);
    EXPECT_EQ(app->GetPanelMessage(), " HEY, TAXI!");
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 1);
    // The wave loop follows a first STATIC entry.
    EXPECT_EQ(QueueNames(man),
              (std::vector<std::string>{"STATIC", "WAVE_START", "WAVE_IDLE", "WAVE_FINISH"}));
}

TEST_F(PassengerTest, OnAPadWhereTheCabAlreadyStandsHeWalksWithoutCalling) {
    LoadLevel(1);
    MAN* man = Spawn();
    // The cab lands before he has faded in, so when he appears it is already waiting.
    Land(1);
    ClearPlays();
    app->SetPanelMessage("x");
    FadeIn(man);
    // The fade clears the panel instead of calling.
    EXPECT_EQ(app->GetPanelMessage(), " ");
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 0);
    EXPECT_FALSE(man->walking);
    // The manager sends him once his teleport particles have settled.
    for (int i = 0; i < 300 && !man->walking; ++i) Play();
    EXPECT_TRUE(man->walking);
    EXPECT_FALSE(man->exiting);
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 0);
    // He walks to the cab's door.
    EXPECT_EQ(man->walkTarget, app->m_taxi.DoorX());
}

TEST_F(PassengerTest, TheTeleportEffectCoversHimShrunkAndRaised) {
    MAN* man = Waiting();
    man->SetWorldPos(100, 200);
    const int w = man->Width(), h = man->Height();
    ASSERT_GT(w, 0);
    // At (100, 200), the effect is inset 5 pixels at each side. Its top is 2 pixels above him and
    // its bottom 8 pixels above his feet.
    EXPECT_EQ(man->teleport.rect, CRect(105, 198, 100 + w - 5, 200 + h - 3 - 5));
}

struct RepeatCase {
    const char* name;
    bool paused, walking, aboard, otherState;
};

TEST_F(PassengerTest, RepeatsHisCallEvery35SecondsTheFirstTimeAfterTheChuteVoice) {
    MAN* man = Waiting();
    man->callClock.Restart();
    // At 34999 ms nothing is due. At 35000 ms the call falls due and the chute voice plays first.
    Advance(34999);
    man->UpdateCallTimer();
    EXPECT_FALSE(man->callDue);
    EXPECT_EQ(Plays("Chute.ogg"), 0);
    Advance(1);
    man->UpdateCallTimer();
    EXPECT_TRUE(man->callDue);
    EXPECT_EQ(Plays("Chute.ogg"), 1);
    app->SetPanelMessage("x");
    man->UpdateCallTimer();
    EXPECT_EQ(app->GetPanelMessage(), "x") << "the call waits for the chute voice";
    // Once the 2000 ms have passed, the call itself is made.
    Advance(2000);
    man->UpdateCallTimer();
    EXPECT_EQ(app->GetPanelMessage(), " HEY, TAXI!");
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 1);
    EXPECT_TRUE(man->callMade);

    // The interval runs from the call.
    ClearPlays();
    // Measured from the call, the repeat is due at 34990 + 10 = 35000 ms. It plays without the
    // chute voice, after one update to find it due and one to make it.
    Advance(34990);
    man->UpdateCallTimer();
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 0);
    Advance(10);
    man->UpdateCallTimer();
    man->UpdateCallTimer();
    EXPECT_EQ(Plays("Chute.ogg"), 0);
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 1);
}

TEST_F(PassengerTest, NoRepeatCallWhilePausedWalkingAboardOrOutOfPlay) {
    const RepeatCase cases[] = {
        {"paused", true, false, false, false},
        {"walking", false, true, false, false},
        {"aboard", false, false, true, false},
        {"another state", false, false, false, true},
    };
    MAN* man = Waiting();
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        man->callClock.Restart();
        man->callDue = false;
        man->walking = c.walking;
        man->aboard = c.aboard;
        if (c.otherState) app->ChangeState(PAUSED);
        // Paused time does not count toward the 40000 ms.
        if (c.paused) KvTickCount::PauseAll();
        Advance(40000);
        man->UpdateCallTimer();
        EXPECT_FALSE(man->callDue);
        // Undone at once, so the next case starts from normal play.
        if (c.paused) KvTickCount::ResumeAll();
        if (c.otherState) app->ChangeState(PLAYING);
    }
}

// --- Bumps -----------------------------------------------------------------------------------------

struct BumpCase {
    const char* type;
    bool landed;
    int impact;
    bool waiting;
    bool fadingIn;
    bool dies;
};

TEST_F(PassengerTest, OnlyACabInTheAirBumpingAWaitingPassengerHarderThan30KillsHim) {
    // Both impacts matter: 30 is not above the limit, and 31 is. A landed cab, the type "taxi" in
    // lower case, a passenger who is not waiting, and one still fading in all spare him.
    const BumpCase cases[] = {
        {"Taxi", false, 30, true, false, false},  {"Taxi", false, 31, true, false, true},
        {"Taxi", true, 31, true, false, false},   {"taxi", false, 99, true, false, false},
        {"Taxi", false, 99, false, false, false}, {"Taxi", false, 99, true, true, false},
    };
    LoadLevel(1);
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " impact " + std::to_string(c.impact));
        // Each case uses a new passenger, deleted once the case ends.
        MAN* man = Spawn();
        if (!c.fadingIn) FadeIn(man);
        man->waiting = c.waiting;
        app->m_landed = c.landed;
        const KvOverlay::ISECT_INFO info = Impact(c.impact);
        man->OnCollision(c.type, &info);
        EXPECT_EQ(man->dying, c.dies);
        EXPECT_EQ(app->m_passenger == nullptr, c.dies);
        app->m_landed = false;
        // Cleared before the delete, so the next case starts with no current passenger.
        app->m_passenger = nullptr;
        delete man;
    }
}

TEST_F(PassengerTest, DiesOnceSummoningThePoliceAndIsGoneWhenHisDeathHasPlayed) {
    MAN* man = Waiting();
    Advance(1000);
    const DWORD before = app->m_passengerTimer.Elapsed();
    ASSERT_GE(before, 1000u);
    man->Die();
    // A second Die changes nothing: the police come and Die.ogg plays only once.
    man->Die();
    EXPECT_TRUE(man->dying);
    EXPECT_EQ(app->m_passenger, nullptr);
    // The spawn timer restarts, so less time has elapsed than before.
    EXPECT_LT(app->m_passengerTimer.Elapsed(), before);
    EXPECT_TRUE(app->m_police.IsVisible());
    EXPECT_EQ(Plays("Die.ogg"), 1);
    EXPECT_EQ(CurrentName(man), "DIE");
    // He leaves allPassengers within 600 frames, once DIE has played.
    EXPECT_TRUE(harness->StepUntil(
        *app, [&] { return MAN::allPassengers.Find(man) == nullptr; }, 600));
}

// --- Walking ---------------------------------------------------------------------------------------

struct WalkCase {
    const char* stopKey; // the template's StopDistance line ("" leaves the default of 10)
    int stop;
    bool right;
    bool exiting;
};

class WalkTest : public PassengerTest {
protected:
    void AddData() override {
        // Written before the start, so the templates are read together with the bundled kinds.
        WriteKind("WALK0", "StopDistance=0");
        WriteKind("WALK25", "StopDistance=25");
    }
};

TEST_F(WalkTest, AWalkEndsAtTheDoorLessTheStopDistanceAndAnExitWalkExactlyAtItsGoal) {
    const WalkCase cases[] = {
        {"MAN", 10, true, false},     {"WALK0", 0, true, false},  {"WALK25", 25, true, false},
        {"WALK25", 25, false, false}, {"WALK25", 25, true, true}, {"WALK25", 25, false, true},
        {"MAN", 10, false, true},
    };
    // Each case rewrites level 50 with the first customer's piece changed and loads it again.
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(std::string(c.stopKey) + (c.right ? " right" : " left") +
                     (c.exiting ? " exit" : " door"));
        std::string level = FixtureText(1);
        const std::string from = "[Customer1]\nPiece=MAN\n";
        level.replace(level.find(from), from.size(),
                      std::string("[Customer1]\nPiece=") + c.stopKey + "\nRandom=false\n");
        LoadLevelText(level);
        MAN* man = Spawn();
        FadeIn(man);
        EXPECT_EQ(man->StopDistance(), c.stop);
        const int x = man->WorldX();
        // The goal is 150 pixels to either side of his position.
        const int goal = c.right ? x + 150 : x - 150;
        man->WalkTo(goal, c.exiting);
        // A walk to the door aims at the goal itself. An exit aims past it by the stop distance;
        // for example, WALK25 to the right with goal x+150 aims at x+175.
        EXPECT_EQ(man->walkTarget, c.exiting ? (c.right ? goal + c.stop : goal - c.stop) : goal);
        int centre = 0;
        const bool arrived = harness->StepUntil(
            *app,
            [&] {
                const std::string name = CurrentName(man);
                centre = man->WorldXCenter();
                // The wait ends when an exit begins to vanish or a door walk begins its STOP_
                // animation.
                return man->vanishing || name.rfind("STOP_", 0) == 0;
            },
            2000);
        ASSERT_TRUE(arrived);
        EXPECT_EQ(man->vanishing, c.exiting);
        // A door walk stops short by the stop distance: with WALK25 to the right, at goal-25. An
        // exit ends at the goal itself. The centre may overshoot by at most one pixel.
        const int edge = c.exiting ? goal : (c.right ? goal - c.stop : goal + c.stop);
        if (c.right) {
            EXPECT_GE(centre, edge);
            EXPECT_LE(centre, edge + 1);
        } else {
            EXPECT_LE(centre, edge);
            EXPECT_GE(centre, edge - 1);
        }
        app->m_passenger = nullptr;
        delete man;
    }
}

TEST_F(PassengerTest, TheGoalMovesWithTheCarrierDuringTheWalk) {
    MAN* man = Waiting();
    KvSprite carrier(1, true, true);
    carrier.SetWorldPos(0, 0);
    man->MoveWith(&carrier);
    const int goal = man->WorldX() + 120;
    man->WalkTo(goal, false);
    Step(5);
    // Moving the carrier 30 pixels shifts his goal by the same 30.
    carrier.SetWorldPos(30, 0);
    Step(1);
    EXPECT_EQ(man->carrierShift, 30);
    int centre = 0;
    ASSERT_TRUE(harness->StepUntil(
        *app,
        [&] {
            centre = man->WorldXCenter();
            return CurrentName(man).rfind("STOP_RIGHT", 0) == 0;
        },
        2000));
    // With the default stop distance of 10, the centre should end between goal+20 and goal+21.
    EXPECT_GE(centre, goal + 30 - man->StopDistance());
    EXPECT_LE(centre, goal + 30 - man->StopDistance() + 1);
    // Detaches him before the local carrier is destroyed.
    man->MoveWith(nullptr);
}

struct StopCase {
    const char* name;
    const char* const* current;
    bool hidden;
    std::vector<std::string> expected;
};

TEST_F(PassengerTest, StoppingTurnsHisWalkIntoAWave) {
    static const char* const walkRight[] = {"TURN_RIGHT", "WALK_RIGHT_START", "WALK_RIGHT_IDLE"};
    static const char* const walkLeft[] = {"TURN_LEFT", "WALK_LEFT_START", "WALK_LEFT_IDLE"};
    static const char* const getIn[] = {"GET_IN"};
    const std::vector<std::string> wave = {"WAVE_START", "WAVE_IDLE", "WAVE_FINISH"};
    const StopCase cases[] = {
        {"walking right",
         walkRight,
         false,
         {"STOP_RIGHT_START", "STOP_RIGHT_MIDDLE", "STOP_RIGHT_FINISH", "WAVE_START", "WAVE_IDLE",
          "WAVE_FINISH"}},
        {"walking left",
         walkLeft,
         false,
         {"STOP_LEFT_START", "STOP_LEFT_MIDDLE", "STOP_LEFT_FINISH", "WAVE_START", "WAVE_IDLE",
          "WAVE_FINISH"}},
        {"getting in", getIn, false, wave},
        {"hidden", walkRight, true, {"TURN_RIGHT"}},
    };
    MAN* man = Waiting();
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts him into the case's animation, as if he were in the middle of it.
        man->Sequence()->Play(const_cast<const char**>(c.current), 1, true, false);
        man->walking = true;
        if (c.hidden) man->Hide();
        man->StopAndWave();
        EXPECT_FALSE(man->walking);
        // A walk is finished with a stop animation before the wave. Getting in goes straight to
        // the wave. When he is hidden, the queue is left as it was and only walking is cleared.
        EXPECT_EQ(QueueNames(man), c.expected);
        // Shown again so the next case does not start hidden.
        man->Show();
    }
}

// --- Boarding --------------------------------------------------------------------------------------

TEST_F(PassengerTest, WalksToTheDoorGetsInAndRidesUnseen) {
    MAN* man = Waiting();
    ASSERT_TRUE(Board(man));
    EXPECT_FALSE(man->waiting);
    EXPECT_FALSE(man->walking);
    EXPECT_EQ(Plays("Car Door Open.ogg"), 1);
    EXPECT_EQ(Plays("Car Door Close.ogg"), 1);
    // While aboard he rides with no carrier.
    EXPECT_EQ(man->GetCarrier(), nullptr);
    // The destination is a pad other than the one he was picked up at.
    EXPECT_NE(app->m_destinationPadNumber, 1);
    EXPECT_EQ(app->GetPanelMessage().Left(4), "PAD ");
}

// --- The tip bubble --------------------------------------------------------------------------------

struct TipCase {
    const char* name;
    int fare, minBonus;
    bool happy;
    int frame;
    bool tipText;
};

TEST_F(PassengerTest, TheBubbleSaysWhatTheRideWasWorth) {
    // The bubble frame depends on the case: 5 for a fare at the minimum or for nothing, 2 for a
    // happy ride above it, and 8 for a rough one. Only the happy ride shows the tip text.
    const TipCase cases[] = {
        {"the minimum", 500, 500, true, 5, false},
        {"nothing, minimum 0", 0, 0, true, 5, false},
        {"a happy ride", 900, 0, true, 2, true},
        {"a rough ride", 900, 0, false, 8, false},
    };
    MAN* man = Waiting();
    Taxi& cab = app->m_taxi;
    // The cab's position decides where the tip text appears.
    cab.SetWorldPos(300, 200);
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sprites are hidden before each case, so their visibility reflects only that case's
        // ShowTip.
        MAN::bubble().Hide();
        MAN::tipText().Hide();
        app->m_fare = c.fare;
        man->minBonus = c.minBonus;
        man->happy = c.happy;
        man->ShowTip();
        const KvAnimationInfo info = MAN::bubble().GetAnimationInfo();
        EXPECT_TRUE(info.useRange);
        EXPECT_EQ(info.first, c.frame);
        EXPECT_EQ(info.last, c.frame);
        EXPECT_EQ(info.delay, 300);
        EXPECT_TRUE(MAN::bubble().IsVisible());
        EXPECT_EQ(MAN::bubble().GetYVelocity(), -3);
        EXPECT_EQ(MAN::tipText().IsVisible(), c.tipText);
        if (c.tipText) {
            // The tip text is centred on the cab, 30 pixels above its centre, and rises at -25.
            EXPECT_EQ(MAN::tipText().ScreenX(), cab.ScreenXCenter());
            EXPECT_EQ(MAN::tipText().ScreenY(), cab.ScreenYCenter() - 30);
            EXPECT_EQ(MAN::tipText().GetYVelocity(), -25);
        }
    }
    // The bubble is still showing after 190 frames and gone by frame 210.
    Step(190);
    EXPECT_TRUE(MAN::bubble().IsVisible());
    Step(20);
    EXPECT_FALSE(MAN::bubble().IsVisible());
}

// --- Bail-out --------------------------------------------------------------------------------------

TEST_F(PassengerTest, BailsOutUnderAChuteThatSinksAndHidesAfter20Seconds) {
    MAN* man = Waiting();
    ASSERT_TRUE(Board(man));
    Advance(1000);
    const DWORD timer = app->m_passengerTimer.Elapsed();
    const int before = app->m_levelSprites.GetCount();
    ClearPlays();
    // The chute is centred on these screen coordinates.
    man->BailOut(400, 300);
    EXPECT_EQ(app->m_passenger, nullptr);
    EXPECT_TRUE(man->IsDeleted());
    // Unlike a death, a bail-out leaves the spawn timer running.
    EXPECT_GE(app->m_passengerTimer.Elapsed(), timer) << "the spawn timer is not restarted";
    EXPECT_EQ(Plays("Chute.ogg"), 1);
    ASSERT_EQ(app->m_levelSprites.GetCount(), before + 1);
    auto* chute = dynamic_cast<Chute*>(app->m_levelSprites.GetTail());
    ASSERT_NE(chute, nullptr);
    EXPECT_GT(chute->Width(), 0);
    EXPECT_EQ(chute->ScreenXCenter(), 400);
    EXPECT_EQ(chute->ScreenYCenter(), 300);
    // The chute sinks at 50 and belongs to group -1.
    EXPECT_EQ(chute->GetYVelocity(), 50);
    EXPECT_EQ(chute->GetGroup(), -1);
    // The 30 s that pass while paused do not count toward the 20 s.
    KvTickCount::PauseAll();
    Advance(30000);
    chute->Update();
    EXPECT_TRUE(chute->IsVisible()) << "paused time does not count";
    KvTickCount::ResumeAll();
    // After 18000 ms of unpaused time it still shows, and it hides once 20000 ms have passed.
    Advance(18000);
    chute->Update();
    EXPECT_TRUE(chute->IsVisible());
    Advance(2000);
    chute->Update();
    EXPECT_FALSE(chute->IsVisible());
}

TEST_F(PassengerTest, OnASpaceLevelHeStaysAboard) {
    // The SpaceLevel line is put in front of the fixture text.
    LoadLevelText("SpaceLevel=TRUE\n" + FixtureText(1));
    MAN* man = Spawn();
    ASSERT_TRUE(Board(man));
    const int before = app->m_levelSprites.GetCount();
    man->BailOut(400, 300);
    EXPECT_EQ(app->m_passenger, man);
    EXPECT_TRUE(man->aboard);
    EXPECT_FALSE(man->IsDeleted());
    EXPECT_EQ(app->m_levelSprites.GetCount(), before);
}

// --- Callouts --------------------------------------------------------------------------------------

TEST_F(PassengerTest, AnOffScreenCallerShowsTheMarkerUnlessCalloutsAreOff) {
    for (bool callouts : {true, false}) {
        SCOPED_TRACE(callouts ? "callouts on" : "callouts off");
        // Each pass loads the level again and takes a new passenger.
        MAN* man = Waiting();
        app->m_showArrowsAndCallouts = callouts;
        MAN::marker().Hide();
        app->m_radar.Hide();
        // An x of 2000 places him outside the screen.
        man->SetWorldPos(2000, 424);
        man->CallTaxi();
        EXPECT_EQ(MAN::marker().IsVisible(), callouts);
        // With callouts off, the radar slides in instead of the marker showing.
        EXPECT_EQ(app->m_radar.IsSliding(), !callouts);
        // Runs only with callouts off, and checks that both kinds of request slide in the radar as
        // well.
        for (int request = 0; request < 2 && !callouts; ++request) {
            app->m_radar.Hide();
            request == 0 ? man->AskForPad(2) : man->AskToGoUp();
            EXPECT_TRUE(app->m_radar.IsSliding());
            EXPECT_FALSE(MAN::marker().IsVisible());
        }
        app->m_passenger = nullptr;
        delete man;
    }
}

// --- Words -----------------------------------------------------------------------------------------

TEST_F(PassengerTest, AsksForPadsOneToNineAndOtherNumbersWithoutAVoice) {
    MAN* man = Waiting();
    // The index counts from zero, so index 2 asks for pad 3 and plays 3.ogg.
    man->AskForPad(2);
    EXPECT_EQ(app->GetPanelMessage(), "PAD 3 PLEASE");
    EXPECT_EQ(Plays("voices\\Man\\3.ogg"), 1);
    ClearPlays();
    // These print as pad 0, 10 and 1001, and none of them plays a voice.
    for (int index : {-1, 9, 1000}) {
        man->AskForPad(index);
        EXPECT_EQ(app->GetPanelMessage(), ("PAD " + std::to_string(index + 1) + " PLEASE").c_str());
    }
    EXPECT_EQ(Plays("voices"), 0);
    man->AskToGoUp();
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
    EXPECT_TRUE(man->goingUp);
    EXPECT_EQ(Plays("voices\\Man\\up.ogg"), 1);
    // An unhappy passenger's thanks sound as YouSuck.ogg.
    man->happy = false;
    man->SayThanks();
    EXPECT_EQ(app->GetPanelMessage(), "   THANKS!");
    EXPECT_EQ(Plays("YouSuck.ogg"), 1);
}

// --- Kinds and voices ------------------------------------------------------------------------------

class VoiceTest : public PassengerTest {
protected:
    void AddData() override {
        // BOB takes its voices from the folder Bob. Businessman is an unchanged copy of MAN.PCE.
        // Fred uses the woman's pictures.
        WriteKind("BOB", "Voices=Bob");
        WriteKind("Businessman", "");
        WriteKind("Fred", "TileGroup=WomanAnim\nFadeGroup=WomanFade");
    }
};

TEST_F(VoiceTest, VoiceFilesAreNamedFromTheTemplatesVoiceFolder) {
    PIECE_TEMPLATE* bob = PIECE_TEMPLATE::Find("BOB");
    ASSERT_NE(bob, nullptr);
    PassengerVoices voices;
    voices.Load(bob->file);
    // There are 15 entries. Only entry 0 is spelt "Voices", and entry 3 chains three files with
    // '+'.
    ASSERT_EQ(voices.made.size(), 15u);
    EXPECT_EQ(voices.made[0], "Voices\\Bob\\HeyTaxi1.ogg");
    EXPECT_EQ(voices.made[3], "voices\\Bob\\pad.ogg+voices\\Bob\\3.ogg+voices\\Bob\\please.ogg");
    EXPECT_EQ(voices.made[10], "voices\\Bob\\up.ogg+voices\\Bob\\please.ogg");
    EXPECT_EQ(voices.made[11], "voices\\Bob\\thanks.ogg");
    EXPECT_EQ(voices.made[12], "voices\\Bob\\YouSuck.ogg");
    EXPECT_EQ(voices.made[13], "voices\\Bob\\Chute.ogg");
    EXPECT_EQ(voices.made[14], "voices\\Bob\\Die.ogg");
    // The second Load finds the set already loaded and adds nothing.
    voices.Load(bob->file);
    EXPECT_EQ(voices.made.size(), 15u) << "loaded once";
}

TEST_F(VoiceTest, EachLevelLoadsOnlyTheVoicesOfKindsNotLoadedBefore) {
    std::string womanOnly = FixtureText(1);
    // Every MAN piece becomes WOMAN, so only the woman's voices are loaded.
    for (size_t at; (at = womanOnly.find("Piece=MAN")) != std::string::npos;)
        womanOnly.replace(at, 9, "Piece=WOMAN");
    LoadLevelText(womanOnly);
    EXPECT_EQ(WOMAN::voices.made.size(), 15u);
    EXPECT_EQ(WOMAN::voices.made[0], "Voices\\Woman\\HeyTaxi1.ogg");
    EXPECT_EQ(BUSINESSMAN::voices.made.size(), 0u);

    std::string both = FixtureText(1);
    // Only the first piece changes this time, so level 51 mixes both kinds. The businessman's
    // voices now load, while the woman's stay at 15 entries rather than loading twice.
    both.replace(both.find("Piece=MAN"), 9, "Piece=WOMAN");
    LoadLevelText(both, 51);
    EXPECT_EQ(BUSINESSMAN::voices.made.size(), 15u);
    EXPECT_EQ(WOMAN::voices.made.size(), 15u);
}

struct ClassCase {
    const char* piece;
    const char* kindClass;
};

TEST_F(VoiceTest, TheClassFollowsTheTemplateNameAndOthersAreBusinessmen) {
    // The template name is matched without regard to case, so "alien2" gives ALIEN2. "Man",
    // "Businessman" and Fred, even with the woman's pictures, all give BUSINESSMAN.
    const ClassCase cases[] = {{"alien2", "ALIEN2"},
                               {"Man", "BUSINESSMAN"},
                               {"Businessman", "BUSINESSMAN"},
                               {"Fred", "BUSINESSMAN"}};
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.piece);
        std::string level = FixtureText(1);
        const std::string from = "[Customer1]\nPiece=MAN\n";
        level.replace(level.find(from), from.size(),
                      std::string("[Customer1]\nPiece=") + c.piece + "\nRandom=false\n");
        LoadLevelText(level);
        MAN* man = Spawn();
        ASSERT_NE(man, nullptr);
        const bool isAlien2 = dynamic_cast<ALIEN2*>(man) != nullptr;
        const bool isBusinessman = dynamic_cast<BUSINESSMAN*>(man) != nullptr;
        EXPECT_EQ(isAlien2, std::string(c.kindClass) == "ALIEN2");
        EXPECT_EQ(isBusinessman, std::string(c.kindClass) == "BUSINESSMAN");
        if (isBusinessman) {
            EXPECT_EQ(man->heyTaxiVoice, &BUSINESSMAN::voices.heyTaxi);
        }
        // The template name is kept either exactly or differing only in case.
        EXPECT_TRUE(CString(man->GetTemplateName()) == c.piece ||
                    KvString(man->GetTemplateName()).equi(c.piece));
        app->m_passenger = nullptr;
        delete man;
    }
}

TEST_F(PassengerTest, ALevelListsEachKindOnceInTheOrderOfFirstMention) {
    std::string level = FixtureText(1);
    // "Alien" and "ALIEN" name one kind, so the level lists three kinds: ALIEN, WOMAN, and the MAN
    // of the remaining pieces.
    level.replace(level.find("Piece=MAN"), 9, "Piece=Alien");
    level.replace(level.find("Piece=MAN"), 9, "Piece=WOMAN");
    level.replace(level.find("Piece=MAN"), 9, "Piece=ALIEN");
    LoadLevelText(level);
    ASSERT_EQ(MAN::levelKinds.GetCount(), 3);
    EXPECT_TRUE(KvString(MAN::levelKinds[0]->GetName()).equi("ALIEN"));
    EXPECT_TRUE(KvString(MAN::levelKinds[1]->GetName()).equi("WOMAN"));
    EXPECT_TRUE(KvString(MAN::levelKinds[2]->GetName()).equi("MAN"));
    // Each kind has one holder, with its fade, tile and chute pictures loaded.
    ASSERT_EQ(MAN::referenceHolders.GetCount(), 3);
    for (POSITION pos = MAN::referenceHolders.GetHeadPosition(); pos;) {
        const REFERENCE_HOLDER& holder = MAN::referenceHolders.GetNext(pos);
        ASSERT_NE(holder.fadeGroup, nullptr);
        EXPECT_GT(holder.fadeGroup->Width(), 0);
        EXPECT_GT(holder.tileGroup->Width(), 0);
        EXPECT_GT(holder.chuteGroup->Width(), 0);
    }
    MAN::ReleaseLevelGraphics();
    EXPECT_EQ(MAN::referenceHolders.GetCount(), 0);
}

TEST_F(PassengerTest, AClearedLevelTakesEveryPassengerButTheCurrentOne) {
    LoadLevel(1);
    MAN* first = Spawn();
    MAN* second = Spawn();
    MAN* current = Spawn();
    // The passengers are only marked deleted here; the next frame removes them from allPassengers.
    MAN::DeleteAllButCurrent();
    EXPECT_TRUE(first->IsDeleted());
    EXPECT_TRUE(second->IsDeleted());
    EXPECT_FALSE(current->IsDeleted());
    Step(1);
    EXPECT_EQ(MAN::allPassengers.GetCount(), 1);
    EXPECT_EQ(MAN::allPassengers.GetHead(), current);
}

TEST_F(PassengerTest, ADeletedPassengerIsNoLongerTheCurrentOne) {
    LoadLevel(1);
    MAN* earlier = Spawn();
    MAN* current = Spawn();
    ASSERT_EQ(app->m_passenger, current);
    // Deleting a passenger takes him off the list. Deleting the current one also clears the
    // application's current passenger.
    delete earlier;
    EXPECT_EQ(app->m_passenger, current);
    EXPECT_EQ(MAN::allPassengers.Find(earlier), nullptr);
    delete current;
    EXPECT_EQ(app->m_passenger, nullptr);
    EXPECT_TRUE(MAN::allPassengers.IsEmpty());
}

// --- Kinds without pictures ------------------------------------------------------------------------

class NoPictureTest : public PassengerTest {
protected:
    void AddData() override {
        // The fade and chute groups do not exist, and the tile group is left empty.
        WriteKind("GHOST", "FadeGroup=NoSuchGroup\nTileGroup=\nChuteGroup=NoSuchChute");
    }
};

TEST_F(NoPictureTest, AKindWithoutPicturesShowsNothingButStillPlaysItsPart) {
    std::string level = FixtureText(1);
    const std::string from = "[Customer1]\nPiece=MAN\n";
    level.replace(level.find(from), from.size(), "[Customer1]\nPiece=GHOST\nRandom=false\n");
    // Capture starts before the load, so the warnings naming GHOST.PCE are counted.
    KvLogCapture log;
    LoadLevelText(level);
    MAN* man = Spawn();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->Width(), 0);
    Step(2);
    // Without pictures the fade cannot play, so he skips straight to calling.
    EXPECT_NE(man->Sequence(), nullptr) << "a fade that cannot play ends at once";
    EXPECT_EQ(app->GetPanelMessage(), " HEY, TAXI!");
    EXPECT_GE(log.WarningsContaining("GHOST.PCE"), 2);
    // Marked aboard so that BailOut goes ahead. The chute it leaves has no picture either.
    man->aboard = true;
    man->BailOut(100, 100);
    auto* chute = dynamic_cast<Chute*>(app->m_levelSprites.GetTail());
    ASSERT_NE(chute, nullptr);
    EXPECT_EQ(chute->Width(), 0);
    Step(2);
}

} // namespace
} // namespace paxtest
