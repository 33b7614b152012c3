// The six jets: where they sit, their start, idle and stop animations, the shared thrust loop,
// sputter frames and the turbo switch.

#include "taxi_fixture.h"

#include "level_objects/piece_template.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

using cabtest::CabDataTest;
using cabtest::CabTest;

namespace {

class JetTest : public CabTest {
protected:
    // 0 when the harness has no audio device.
    int Sounding() { return harness->Audio() ? harness->Audio()->SoundingChannels() : 0; }
    // The name of the section the jet's sequence now plays.
    std::string Current(const Taxi::Jet& jet) { return jet.sequence->GetCurrentName().c_str(); }
    // Distinct section names the jet plays over n frames, in order.
    std::vector<std::string> NamesOver(const Taxi::Jet& jet, int frames) {
        // Starts with the current name so the first section is counted even if it never changes.
        std::vector<std::string> names{Current(jet)};
        for (int i = 0; i < frames; ++i) {
            Step();
            // Only changes are added, so each section appears once per run of it.
            if (names.back() != Current(jet)) names.push_back(Current(jet));
        }
        return names;
    }
};

} // namespace

TEST_F(JetTest, OffsetsFollowTheFacing) {
    struct Case {
        int facing;
        int bottom0, bottom1;
    };
    // Frame 21 is a step short of facing right: cos 343 degrees turns 20 and 12 into 19 and 11.
    const Case cases[] = {{0, 7, 39}, {11, 47, 15}, {21, 8, 38}};
    // Facing 11 mirrors the bottom jets, 47 and 15 against 7 and 39.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        cab->PlaceJets(c.facing, true);
        EXPECT_EQ(cab->bottomJets[0].offsetX, c.bottom0);
        EXPECT_EQ(cab->bottomJets[1].offsetX, c.bottom1);
        for (int i = 0; i < 2; ++i) {
            // Bottom jets sit 25 down and top jets 3 down whatever the facing; top jets share the
            // bottom jets' x.
            EXPECT_EQ(cab->bottomJets[i].offsetY, 32 - 7);
            EXPECT_EQ(cab->topJets[i].offsetX, cab->bottomJets[i].offsetX);
            EXPECT_EQ(cab->topJets[i].offsetY, 15 - 12);
        }
        // The side jets do not move with the facing: at -16 and 64 across, both 15 down.
        EXPECT_EQ(cab->leftJet.offsetX, -16);
        EXPECT_EQ(cab->leftJet.offsetY, (32 - 12) / 2 + 5);
        EXPECT_EQ(cab->rightJet.offsetX, 64);
        EXPECT_EQ(cab->rightJet.offsetY, (32 - 12) / 2 + 5);
        // Screen positions add the offsets to the cab's: a bottom jet sits 25 px below it.
        EXPECT_EQ(cab->leftJet.ScreenX(), cab->ScreenX() - 16);
        EXPECT_EQ(cab->bottomJets[1].ScreenY(), cab->ScreenY() + 25);
    }
}

TEST_F(JetTest, AFirstPlacementFacingLeftPutsTheSideJetsRight) {
    // With facing -1 and the side offsets cleared, the frame and move that follow must place the
    // jets themselves.
    cab->jetFacing = -1;
    cab->leftJet.offsetX = cab->leftJet.offsetY = 0;
    cab->rightJet.offsetX = cab->rightJet.offsetY = 0;
    cab->SetCurrentImage(11);
    cab->SetScreenPos(100, 100);
    // Setting frame 11 records facing 11 and places the side jets as in every facing.
    EXPECT_EQ(cab->jetFacing, 11);
    EXPECT_EQ(cab->leftJet.offsetX, -16);
    EXPECT_EQ(cab->rightJet.offsetX, 64);
    // 100 + 64 across and 100 + 15 down.
    EXPECT_EQ(cab->rightJet.ScreenX(), 164);
    EXPECT_EQ(cab->rightJet.ScreenY(), 115);
}

TEST_F(JetTest, OneThrustLoopForAllJets) {
    // Thrusting up fires both bottom jets and starts one looping thrust sound.
    cab->ThrustUp(true, false);
    EXPECT_EQ(TaxiJet::FiringJets(), 2);
    EXPECT_EQ(Plays("Thrust.ogg"), 1);
    EXPECT_TRUE(LastPlayLoops("Thrust.ogg"));
    Step(5);
    cab->ThrustUp(true, false);
    // A side jet joins, but the loop is not started again.
    cab->ThrustLeft(true);
    EXPECT_EQ(TaxiJet::FiringJets(), 3);
    EXPECT_EQ(Plays("Thrust.ogg"), 1) << "the loop plays once";
    // With two of three stopped, the one left keeps the loop sounding; the last to stop silences
    // it.
    cab->bottomJets[0].Stop();
    cab->ThrustLeft(false);
    EXPECT_EQ(TaxiJet::FiringJets(), 1);
    EXPECT_EQ(Sounding(), 1) << "still looping";
    cab->bottomJets[1].Stop();
    EXPECT_EQ(TaxiJet::FiringJets(), 0);
    EXPECT_EQ(Sounding(), 0);
}

TEST_F(JetTest, StartStopAndHide) {
    Taxi::Jet& jet = cab->bottomJets[0];
    EXPECT_FALSE(jet.IsVisible());
    // Starting shows the jet, which runs its start section and then settles on idle within 30
    // steps.
    cab->ThrustUp(true, false);
    EXPECT_TRUE(jet.IsVisible());
    EXPECT_EQ(NamesOver(jet, 30), (std::vector<std::string>{"JET_START_DOWN", "JET_IDLE_DOWN"}));
    // Stopping clears firing at once but keeps the jet shown while the stop section plays.
    cab->ThrustUp(false, false);
    EXPECT_FALSE(jet.firing);
    EXPECT_TRUE(jet.IsStopping());
    EXPECT_TRUE(jet.IsVisible());
    Step(20);
    EXPECT_FALSE(jet.IsVisible()) << "hidden when the stop animation has ended";
    cab->ThrustUp(false, false); // a hidden jet does not stop again
    EXPECT_EQ(TaxiJet::FiringJets(), 0);
}

TEST_F(JetTest, StartingDuringTheStopQueuesStartAndIdle) {
    Taxi::Jet& jet = cab->bottomJets[0];
    cab->ThrustUp(true, false);
    Step(30);
    cab->ThrustUp(false, false);
    ASSERT_EQ(Current(jet), "JET_STOP_DOWN");
    // A restart during the stop counts the jet as firing at once but lets the stop section finish
    // before start and idle follow.
    cab->ThrustUp(true, false);
    EXPECT_TRUE(jet.IsVisible());
    EXPECT_TRUE(jet.firing) << "counted at once";
    EXPECT_EQ(TaxiJet::FiringJets(), 2);
    EXPECT_EQ(Current(jet), "JET_STOP_DOWN") << "the stop animation plays out";
    EXPECT_EQ(NamesOver(jet, 60),
              (std::vector<std::string>{"JET_STOP_DOWN", "JET_START_DOWN", "JET_IDLE_DOWN"}));
    EXPECT_TRUE(jet.IsVisible());
}

TEST_F(JetTest, StartingAgainLeavesTheRunningAnimationAlone) {
    Taxi::Jet& jet = cab->bottomJets[0];
    cab->ThrustUp(true, false);
    // Checked once in the start section, after 1 step, and again in idle, 30 steps later.
    for (int frames : {1, 30}) {
        SCOPED_TRACE(frames);
        Step(frames);
        const KvAnimation* running = jet.sequence->entries[jet.sequence->current].animation;
        const int frame = jet.GetCurrentImage();
        const std::string name = Current(jet);
        // A second start changes neither the animation, the frame nor the section, and plays no
        // second thrust sound.
        cab->ThrustUp(true, false);
        EXPECT_EQ(jet.sequence->entries[jet.sequence->current].animation, running);
        EXPECT_EQ(jet.GetCurrentImage(), frame);
        EXPECT_EQ(Current(jet), name);
    }
    EXPECT_EQ(Plays("Thrust.ogg"), 1);
}

TEST_F(JetTest, AJetWhoseAnimationsEndByThemselvesStopsCounting) {
    struct Case {
        const char* idle;
        bool loopFalse;
    };
    // An idle that does not loop; an idle section that does not exist.
    for (const Case& c : {Case{"JET_IDLE_DOWN", true}, Case{"NO_SUCH_SECTION", false}}) {
        SCOPED_TRACE(c.idle);
        KvInifile file = TaxiTemplate();
        // Loop false makes the idle end by itself; the second case names an idle section the file
        // lacks.
        if (c.loopFalse) file.GetSection("JET_IDLE_DOWN").Put("Loop", "false");
        static const char* stop[] = {"JET_STOP_DOWN"};
        const char* start[] = {"JET_START_DOWN", c.idle};
        // Both bottom jets are reloaded from the changed copy with this case's start and stop
        // names.
        for (Taxi::Jet& jet : cab->bottomJets) {
            jet.Init("JetY", file);
            jet.SetNames(start, 2, stop, 1);
        }
        cab->ThrustUp(true, false);
        ASSERT_EQ(TaxiJet::FiringJets(), 2);
        // Bounded at 60 steps; the jet must hide by itself once its sections end.
        for (int i = 0; i < 60 && cab->bottomJets[0].IsVisible(); ++i) Step();
        EXPECT_FALSE(cab->bottomJets[0].IsVisible());
        // A jet that hides by itself also stops firing and releases the loop.
        EXPECT_FALSE(cab->bottomJets[0].firing);
        EXPECT_EQ(TaxiJet::FiringJets(), 0);
        EXPECT_EQ(Sounding(), 0) << "the thrust loop stops";
        // Loop is put back to true before the next case.
        if (c.loopFalse) file.GetSection("JET_IDLE_DOWN").Put("Loop", "true");
    }
}

TEST_F(JetTest, SwitchingTheJetsWhileFiringStopsTheLoop) {
    cab->ThrustUp(true, false);
    cab->ThrustLeft(true);
    ASSERT_EQ(TaxiJet::FiringJets(), 3);
    // Switching to turbo stops all three firing jets, hides them and silences the loop.
    cab->SetTurbo(true);
    EXPECT_EQ(TaxiJet::FiringJets(), 0);
    EXPECT_EQ(Sounding(), 0);
    for (const Taxi::Jet* jet : {&cab->leftJet, &cab->bottomJets[0], &cab->bottomJets[1]})
        EXPECT_FALSE(jet->IsVisible());
}

TEST_F(JetTest, AMisfiringJetShowsItsSputterHalf) {
    Taxi::Jet& jet = cab->leftJet;
    // While misfiring, frame 1 shows as 5, four frames on; without it, 1 shows as 1.
    jet.misfiring = true;
    jet.SetCurrentImage(1);
    EXPECT_EQ(jet.GetCurrentImage(), 5);
    jet.misfiring = false;
    jet.SetCurrentImage(1);
    EXPECT_EQ(jet.GetCurrentImage(), 1);
}

TEST_F(JetTest, TurboSwitchesPicturesAndSoundOnce) {
    cab->SetTurbo(true);
    EXPECT_TRUE(Taxi::IsTurbo());
    // Kept to show that a second switch to turbo builds nothing new.
    const KvAnimationSequence* sequence = cab->leftJet.sequence;
    // Turbo recolours the side and top jets alike.
    EXPECT_EQ(ColourOf(cab->leftJet), TurboColour);
    EXPECT_EQ(ColourOf(cab->topJets[1]), TurboColour);
    cab->SetTurbo(true);
    EXPECT_EQ(cab->leftJet.sequence, sequence) << "initialised once";
    cab->ThrustRight(true);
    EXPECT_EQ(Plays("Thrust Turbo"), 1);
    EXPECT_TRUE(LastPlayLoops("Thrust Turbo"));
    // Back to normal: plain colours, plain sound, and the bottom jets placed again at 7, their
    // facing-0 offset.
    cab->SetTurbo(false);
    EXPECT_FALSE(Taxi::IsTurbo());
    EXPECT_EQ(ColourOf(cab->leftJet), JetColour);
    EXPECT_EQ(ColourOf(cab->bottomJets[0]), JetColour);
    cab->ThrustRight(true);
    EXPECT_EQ(Plays("Thrust.ogg"), 1);
    EXPECT_EQ(cab->bottomJets[0].offsetX, 7) << "placed again";
}

TEST_F(JetTest, OnlyTheExactStopNameIsStopping) {
    static const char* start[] = {"jet_stop_left", "JET_IDLE_LEFT"};
    static const char* stop[] = {"JET_STOP_LEFT"};
    Taxi::Jet& jet = cab->leftJet;
    // The start list's first name differs from the stop name only in case.
    jet.SetNames(start, 2, stop, 1);
    jet.Start();
    ASSERT_EQ(Current(jet), "jet_stop_left");
    // Only the exact stop name counts, so this jet is not stopping.
    EXPECT_FALSE(jet.IsStopping());
}

TEST_F(CabDataTest, MissingTurboPicturesKeepThePlainFlame) {
    // The tiles give JetX and JetY with no turbo sections.
    root->Write("tiles.dat", "[Taxi]\nFilename=Sprites\\taxi.bmp\nCols=11\nRows=2\nNumImages=22\n"
                             "[Explosion]\nFilename=Sprites\\explosion.bmp\nCols=8\nRows=1\nNumImages=8\n"
                             "[Debris]\nFilename=Sprites\\debris.bmp\nCols=12\nRows=1\nNumImages=12\n"
                             "[JetX]\nFilename=Sprites\\jetx.bmp\nCols=8\nRows=1\nNumImages=8\n"
                             "[JetY]\nFilename=Sprites\\jety.bmp\nCols=8\nRows=1\nNumImages=8\n");
    Start();
    KvLogCapture log;
    // Each missing turbo picture logs one warning, and the jets keep their plain colour and 8
    // images.
    cab->SetTurbo(true);
    EXPECT_EQ(log.WarningsContaining("\"JetXTurbo\": the jets keep \"JetX\""), 1);
    EXPECT_EQ(log.WarningsContaining("\"JetYTurbo\": the jets keep \"JetY\""), 1);
    EXPECT_EQ(ColourOf(cab->leftJet), JetColour);
    EXPECT_EQ(cab->bottomJets[0].GetImageCount(), 8);
    cab->ThrustUp(true, false);
    // The jets still fire with the plain pictures.
    EXPECT_TRUE(cab->bottomJets[0].firing);
}
