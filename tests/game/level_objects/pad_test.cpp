// The landing pads: motion tables, touches and signs, look-ups, riding and the pause.
#include "passengers/businessman.h"
#include "level_objects/gear.h"
#include "level_objects/moving_pad.h"
#include "level_objects/number.h"
#include "level_objects/oscillating_pad.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "level_objects/space_pad.h"
#include "null/null_audio_device.h"
#include "play_fixture.h"
#include "tessel/kv_log.h"
#include "tessel/kv_math.h"

#include <cmath>
#include <string>

namespace playtest {
namespace {

// A level of the test's own: the sections given, a taxi start in a corner.
std::string Level(const std::string& sections) {
    return "Title=PADS\nLeft=0\nRight=2000\nTop=0\nBottom=544\n\n" + sections +
           "\n[Start]\nPiece=Taxi\nXPos=1800\nYPos=100\n";
}

// Helpers below wrap the play fixture for pads. Load starts the objects itself, so a test can
// Frame() at once. The sign and chain helpers read what the application keeps, not what it draws.
class PadTest : public PlayTest {
protected:
    // Loads the level (START_LEVEL) and starts its objects as the first entry into play does.
    void Load(const std::string& sections) {
        // WriteLevel puts the text at skill 1, level 1, which is the level LoadLevel is then
        // expected to open.
        WriteLevel(1, 1, Level(sections));
        LoadLevel();
        // An ASSERT in a void helper leaves only the helper. The calling test goes on, but
        // StartLevelObjects is then never called.
        ASSERT_EQ(app->CurrentState(), START_LEVEL);
        app->StartLevelObjects();
    }
    // dynamic_cast yields nullptr both when no pad bears n and when the pad found is of another
    // class, so one ASSERT_NE in the tests covers both cases.
    template <class T> T* PadNumbered(int n) { return dynamic_cast<T*>(app->FindPad(n)); }
    // A linear search over the level's own sprite list that returns the first sprite whose id
    // matches, in list order, or nullptr if none does. The empty id finds the first sprite without
    // one.
    GameSprite* LevelSprite(const char* id) {
        // GetNext hands back the element at pos and moves pos on; the loop ends when pos comes
        // back null after the tail.
        for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;) {
            GameSprite* s = app->m_levelSprites.GetNext(pos);
            if (s->id == id) return s;
        }
        return nullptr;
    }
    // The number sign of pad n, owned by the level's list of signs.
    NUMBER* AddSign(int pad) {
        // Image is one below the pad number. For pad 2 the text is Image=1 and XPos=200, and the
        // EXPECT below checks that NUMBER reads this as sign number 2.
        const std::string text = "[Sign]\nPiece=Number\nImage=" + std::to_string(pad - 1) +
                                 "\nXPos=" + std::to_string(100 * pad) + "\nYPos=50\n";
        const KvInifile ini = KvInifile::FromText(text.c_str(), text.size(), "signs.map");
        auto* sign = new NUMBER(ini.GetSection("Sign"));
        // The test never deletes the sign; once added, it stays in m_numbers with the level's
        // other signs.
        app->m_numbers.AddTail(sign);
        EXPECT_EQ(sign->number, pad);
        return sign;
    }
    // The chain's loop: its last recorded play, and whether it still sounds.
    bool ChainSounding() {
        null::NullAudioDevice* audio = harness->Audio();
        const auto& plays = audio->Plays();
        // Plays are scanned newest first, so only the most recent chain play decides. If the chain
        // was never played, the answer is false.
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if (it->sound.find("Anchor Chain") != std::string::npos)
                return it->loop && audio->IsSounding(it->channel);
        return false;
    }
};

// An anchor typed MovingLand that bears no pad number. It travels from (100, 200) to (XMove,
// YMove) = (300, 200) in MoveTime 2000 ms and back. y stays 200.
const char* const kTrolley =
    "[Trolley]\nType=MovingPad\nIsAnchor=true\nAnchor=1\nInGameType=MovingLand\n"
    "Filename=Art\\Common\\pad1.png\nXPos=100\nYPos=200\nXMove=300\nYMove=200\nMoveTime=2000\n";
// Pad 3 carried by anchor 1, a hundred pixels below the trolley's y.
const char* const kRider = "[Pad3]\nType=MovingPad\nInGameType=MovingPad\nPad=3\nAnchor=1\n"
                           "Filename=Art\\Common\\pad3.png\nXPos=100\nYPos=300\n";
// A gear that the tests expect pad 3 to take as its own, found by pad number 3's gear pointer.
const char* const kGear3 =
    "[Gear3]\nType=Gear\nId=Gear3\nFilename=Art\\Common\\gearwheel.png\nXPos=600\nYPos=50\n";

TEST_F(PadTest, FactoryPutsPadsInTheirLists) {
    Load(std::string(
             "[Pad1]\nType=Pad\nPad=1\nActivate=Gate\nFilename=Art\\Common\\pad1.png\nXPos=10\nYPos=400\n") +
         kTrolley + kRider + kGear3 +
         "[Bob]\nType=OscillatingPad\nPad=5\nFilename=Art\\Common\\pad5.png\nXPos=900\nYPos=300\n"
         "[Moon]\nType=SpacePad\nOrbit=X\nPad=6\nFilename=Art\\Common\\pad6.png\n");
    PAD* fixed = app->FindPad(1);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetType(), "Pad");
    EXPECT_EQ(fixed->GetTrigger(), "Gate");
    EXPECT_NE(PadNumbered<MOVING_PAD>(3), nullptr);
    EXPECT_NE(PadNumbered<SPACE_PAD>(6), nullptr);
    // Four sections carry Pad=, yet three pads are expected: Pad1, the rider and Moon. The bobbing
    // part with pad 5 is not among them.
    EXPECT_EQ(app->m_pads.GetCount(), 3);
    // The trolley (MovingLand) and the bobbing part without a pad type are moving parts.
    EXPECT_NE(dynamic_cast<MOVING_PAD*>(LevelSprite("")), nullptr);
    GameSprite* gear = LevelSprite("Gear3");
    ASSERT_NE(dynamic_cast<GEAR*>(gear), nullptr);
    EXPECT_EQ(gear->GetType(), "Gear");
    // The gear found by id among the level sprites is the same object that the rider holds.
    EXPECT_EQ(PadNumbered<MOVING_PAD>(3)->gear, gear);
}

TEST_F(PadTest, AnchorTravelsToAndFroAndTurnsItsRidersGears) {
    Load(std::string(kTrolley) + kRider + kGear3);
    MOVING_PAD* rider = PadNumbered<MOVING_PAD>(3);
    ASSERT_NE(rider, nullptr);
    auto* trolley = dynamic_cast<MOVING_PAD*>(rider->GetCarrier());
    ASSERT_NE(trolley, nullptr);
    EXPECT_TRUE(trolley->isAnchor);
    GameSprite* gear = rider->gear;
    ASSERT_NE(gear, nullptr);

    Frame(); // the first trip starts
    // x runs linearly from 100 to 300 over the 2000 ms trip and back again. The gear spins at
    // 900000 / 2000 = 450, its sign turning with the trolley's direction at 2000 ms and again at
    // 4000 ms.
    struct Row {
        int ms;   // since the trip started
        int x;    // of the trolley
        int spin; // of the rider's gear
    } rows[] = {
        {0, 100, 450},     {1000, 200, 450}, {1990, 299, 450}, {2000, 300, -450},
        {3000, 200, -450}, {4000, 100, 450}, {5000, 200, 450},
    };
    int at = 0;
    for (const Row& r : rows) {
        // Each step runs from the previous row's time, assuming 10 ms frames. For example, 1000 to
        // 1990 ms is 99 frames.
        Frame((r.ms - at) / 10);
        at = r.ms;
        // x gets a tolerance of 2, but the rider's x must equal the trolley's exactly, since it is
        // carried and not moved on its own.
        EXPECT_NEAR(trolley->WorldX(), r.x, 2) << r.ms << " ms";
        EXPECT_EQ(trolley->WorldY(), 200) << r.ms << " ms";
        EXPECT_EQ(gear->GetAngularVelocity(), r.spin) << r.ms << " ms";
        // The rider keeps its place under the trolley.
        EXPECT_EQ(rider->WorldX(), trolley->WorldX()) << r.ms << " ms";
        EXPECT_EQ(rider->WorldY(), 300) << r.ms << " ms";
    }
}

TEST_F(PadTest, VerticalAnchorSpinsTheSameWayBothTrips) {
    Load("[Lift]\nType=MovingPad\nIsAnchor=true\nAnchor=2\nInGameType=MovingLand\n"
         "Filename=Art\\Common\\pad1.png\nXPos=100\nYPos=100\nXMove=100\nYMove=300\nMoveTime=1500\n"
         "[Pad3]\nType=MovingPad\nInGameType=MovingPad\nPad=3\nAnchor=2\nFilename=Art\\Common\\pad3.png\n"
         "XPos=100\nYPos=200\n" +
         std::string(kGear3));
    GameSprite* gear = PadNumbered<MOVING_PAD>(3)->gear;
    ASSERT_NE(gear, nullptr);
    Frame();
    EXPECT_EQ(gear->GetAngularVelocity(), -600); // -900000 / 1500
    // 150 frames make the 1500 ms trip, so the lift reaches YMove 300. Seventy-five more frames is
    // half the way back, to 200. Unlike the horizontal trolley, the spin keeps its sign after the
    // turn.
    Frame(150);
    EXPECT_EQ(PadNumbered<MOVING_PAD>(3)->GetCarrier()->WorldY(), 300);
    EXPECT_EQ(gear->GetAngularVelocity(), -600);
    Frame(75);
    EXPECT_NEAR(PadNumbered<MOVING_PAD>(3)->GetCarrier()->WorldY(), 200, 2);
}

TEST_F(PadTest, AnchorWithoutMoveTimeStandsWithOneWarning) {
    KvLogCapture log;
    Load(std::string(
             "[Trolley]\nType=MovingPad\nIsAnchor=true\nAnchor=1\nInGameType=MovingPad\nPad=2\n"
             "Filename=Art\\Common\\pad2.png\nXPos=100\nYPos=200\nXMove=300\nYMove=200\nMoveTime=0\n") +
         kRider + kGear3);
    // Fifty frames run, yet each warning count is 1. The message is not repeated per frame, and it
    // names the section and the level file.
    Frame(50);
    MOVING_PAD* anchor = PadNumbered<MOVING_PAD>(2);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->WorldX(), 100);
    EXPECT_FALSE(anchor->IsMoving());
    EXPECT_EQ(PadNumbered<MOVING_PAD>(3)->gear->GetAngularVelocity(), 0);
    EXPECT_EQ(log.WarningsContaining("MoveTime"), 1);
    EXPECT_EQ(log.WarningsContaining("[Trolley]: MoveTime=0 of the anchor"), 1) << "file and section named";
    EXPECT_EQ(log.WarningsContaining("Level_"), 1);
}

TEST_F(PadTest, BobbingAnchorFollowsTheSineAndComesBackEvery180Frames) {
    Load("[Buoy]\nType=OscillatingPad\nIsAnchor=true\nRate=2\nPad=4\nFilename=Art\\Common\\pad4.png\n"
         "XPos=500\nYPos=300\n");
    auto* buoy = PadNumbered<OSCILLATING_PAD>(4);
    ASSERT_NE(buoy, nullptr);
    EXPECT_EQ(buoy->GetType(), "MovingPad");
    EXPECT_EQ(buoy->rate, 2);
    // Screen y grows downward, so lowest keeps the largest y and highest the smallest. With
    // amplitude 20 they end at 320 and 280.
    int lowest = 300, highest = 300;
    for (int frame = 1; frame <= 360; ++frame) {
        Frame();
        const int y = buoy->WorldY();
        // Rate 2 moves the phase 2 degrees each frame, so frame 180 reaches phase 360 and is back
        // at 300.
        EXPECT_EQ(y, 300 + ASinB(20, (2 * frame) % 360)) << "frame " << frame;
        EXPECT_EQ(buoy->WorldX(), 500);
        lowest = std::max(lowest, y);
        highest = std::min(highest, y);
        if (frame % 180 == 0) {
            EXPECT_EQ(y, 300) << "frame " << frame;
        }
    }
    EXPECT_EQ(lowest, 320);
    EXPECT_EQ(highest, 280);
}

TEST_F(PadTest, BobbingSpeedIsTheSinesDerivative) {
    // IsAnchor=TRUE in capitals is expected to count as true: GetYVelocity answers by the rate and
    // phase alone.
    Load("[Buoy]\nType=OscillatingPad\nIsAnchor=TRUE\nRate=2\nPad=4\nFilename=Art\\Common\\pad4.png\n"
         "XPos=500\nYPos=300\n");
    auto* buoy = PadNumbered<OSCILLATING_PAD>(4);
    ASSERT_NE(buoy, nullptr);
    struct Row {
        int phase;
        int speed;
    } rows[] = {{0, -69}, {90, 0}, {180, 69}, {270, 0}};
    for (const Row& r : rows) {
        buoy->phase = r.phase;
        EXPECT_EQ(buoy->GetYVelocity(), r.speed) << "phase " << r.phase;
    }
    // A rate from the level far beyond any sensible one gives a speed, not an overflow.
    buoy->rate = 2000000000;
    buoy->phase = 0;
    EXPECT_EQ(buoy->GetYVelocity(), 0);
    // After three frames at that rate, the phase is still expected to lie strictly between -360
    // and 360.
    Frame(3);
    EXPECT_GE(buoy->phase, -359);
    EXPECT_LE(buoy->phase, 359);
}

TEST_F(PadTest, BobbingPartThatIsNoAnchorRidesItsPad) {
    Load("[Pad4]\nType=Pad\nPad=4\nFilename=Art\\Common\\pad4.png\nXPos=500\nYPos=300\n"
         "[Float]\nType=OscillatingPad\nPad=4\nRate=7\nFilename=Art\\Common\\pad4.png\nXPos=500\nYPos=280\n");
    // Pad4 goes to the pad list, so the Float is the only level sprite.
    ASSERT_EQ(app->m_levelSprites.GetCount(), 1);
    auto* part = dynamic_cast<OSCILLATING_PAD*>(app->m_levelSprites.GetHead());
    ASSERT_NE(part, nullptr);
    // Not being an anchor, the part has its Rate=7 dropped to 0. Its y and speed then stay fixed
    // over 100 frames while it rides pad 4.
    EXPECT_EQ(part->rate, 0);
    EXPECT_EQ(part->GetCarrier(), app->FindPad(4));
    Frame(100);
    EXPECT_EQ(part->WorldY(), 280);
    EXPECT_EQ(part->GetYVelocity(), 0);
}

TEST_F(PadTest, PadsWithoutAnOrbitOrAnchorNeverRideThemselves) {
    // Typed "Pad", each is in the pad list and the first of its number.
    Load("[Float]\nType=OscillatingPad\nInGameType=Pad\nPad=2\nFilename=Art\\Common\\pad2.png\nXPos="
         "100\nYPos=300\n"
         "[Drift]\nType=SpacePad\nInGameType=Pad\nPad=7\nFilename=Art\\Common\\pad7.png\nXPos=300\nYPos=300\n"
         "[Pad7]\nType=Pad\nPad=7\nFilename=Art\\Common\\pad7.png\nXPos=300\nYPos=400\n");
    PAD* floating = app->FindPad(2);
    ASSERT_NE(dynamic_cast<OSCILLATING_PAD*>(floating), nullptr);
    // Float is the only pad of number 2, so it has no other pad to ride.
    EXPECT_EQ(floating->GetCarrier(), nullptr);
    PAD* drifting = app->FindPad(7);
    ASSERT_NE(dynamic_cast<SPACE_PAD*>(drifting), nullptr);
    // It skips itself and rides the next pad of its number.
    ASSERT_EQ(app->m_pads.GetCount(), 3);
    // The tail of the pad list is the [Pad7] section, third in file order.
    EXPECT_EQ(drifting->GetCarrier(), app->m_pads.GetTail());
}

TEST_F(PadTest, OrbitWithoutTargetCirclesTheDefaultFocus) {
    Load("[Moon]\nType=SpacePad\nOrbit=NoSuchObject\nPad=6\nMajorAxis=200\nMinorAxis=100\nPeriod=4000\n"
         "Filename=Art\\Common\\pad6.png\nXPos=900\nYPos=300\n");
    auto* moon = PadNumbered<SPACE_PAD>(6);
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->GetType(), "MovingPad");
    // Period 4000 ms makes each 1000 ms a quarter turn. From (200, 0) on the major axis it passes
    // (0, -100), then (-200, 0), then (0, 100). XPos and YPos do not place it.
    struct Row {
        int ms;
        int cx, cy; // its centre, around (0, 0)
    } rows[] = {{10, 200, 0}, {1000, 0, -100}, {2000, -200, 0}, {3000, 0, 100}};
    int at = 0;
    for (const Row& r : rows) {
        Frame((r.ms - at) / 10);
        at = r.ms;
        EXPECT_NEAR(moon->WorldXCenter(), r.cx, 3) << r.ms;
        EXPECT_NEAR(moon->WorldYCenter(), r.cy, 3) << r.ms;
    }
}

TEST_F(PadTest, OrbitAroundItsTarget) {
    Load("[Planet]\nType=GameSprite\nId=Planet\nFilename=Art\\Common\\gearwheel.png\nXPos=976\nYPos=276\n"
         "[Moon]\nType=SpacePad\nOrbit=planet\nPad=6\nMajorAxis=200\nMinorAxis=200\nPeriod=4000\n"
         "InitialPhase=90\nFilename=Art\\Common\\pad6.png\n");
    auto* moon = PadNumbered<SPACE_PAD>(6);
    ASSERT_NE(moon, nullptr);
    Frame();
    // Orbit=planet is expected to find Id=Planet despite the case. Phase 90 is the top of the
    // circle, as in the test above, so radius 200 puts the centre 200 above the focus.
    EXPECT_NEAR(moon->WorldXCenter(), 1000, 3);
    EXPECT_NEAR(moon->WorldYCenter(), 100, 3);
}

TEST_F(PadTest, LookUpsTakeTheFirstPadInFileOrder) {
    std::string pads;
    const int numbers[] = {1, 2, 3, 4, 5, 3};
    for (int i = 0; i < 6; ++i)
        pads += "[P" + std::to_string(i) + "]\nType=Pad\nPad=" + std::to_string(numbers[i]) +
                "\nFilename=Art\\Common\\pad1.png\nXPos=" + std::to_string(150 * i) + "\nYPos=400\n";
    Load(pads);
    EXPECT_EQ(app->FindPad(0), nullptr);
    EXPECT_EQ(app->FindPad(6), nullptr);
    ASSERT_NE(app->FindPad(3), nullptr);
    // Pad 3 is borne by P2 at x 300 and by P5 at x 750. The expected 300 shows that the first in
    // file order wins.
    EXPECT_EQ(app->FindPad(3)->WorldX(), 300);

    app->SetDestinationPad(3);
    EXPECT_EQ(app->m_destinationPadNumber, 3);
    EXPECT_EQ(app->m_destinationPad, app->FindPad(3));
    // Up and out, or a number no pad bears: the pad stays as it was.
    app->SetDestinationPad(0);
    EXPECT_EQ(app->m_destinationPadNumber, 0);
    EXPECT_EQ(app->m_destinationPad, app->FindPad(3));
    app->SetDestinationPad(8);
    EXPECT_EQ(app->m_destinationPad, app->FindPad(3));
}

TEST_F(PadTest, SignsAndTheArrowThatStandsInForThem) {
    Load("[Pad2]\nType=Pad\nPad=2\nFilename=Art\\Common\\pad2.png\nXPos=100\nYPos=400\n"
         "[Pad3]\nType=Pad\nPad=3\nFilename=Art\\Common\\pad3.png\nXPos=400\nYPos=400\n");
    NUMBER* sign = AddSign(2);
    KvSprite& arrow = app->m_nextPadIndicator;
    // The arrow is hidden first, so its visibility afterwards shows only what SetPadSignActive did
    // to it.
    arrow.Hide();

    // A pad with a sign lights the sign and leaves the arrow alone.
    app->SetPadSignActive(2, true);
    EXPECT_TRUE(sign->active);
    EXPECT_FALSE(arrow.IsVisible());
    app->SetPadSignActive(2, false);
    EXPECT_FALSE(sign->active);

    // Pad 3 has no sign: the arrow.
    app->SetPadSignActive(3, true);
    EXPECT_TRUE(arrow.IsVisible());
    app->SetDestinationPad(2);
    app->SetPadSignActive(3, false);
    EXPECT_TRUE(arrow.IsVisible()) << "3 is not the destination";
    app->SetDestinationPad(3);
    // Switching off the destination pad's missing sign hides the arrow that stood in for it.
    app->SetPadSignActive(3, false);
    EXPECT_FALSE(arrow.IsVisible());

    // With the arrows turned off in the options, nothing shows.
    app->m_showArrowsAndCallouts = false;
    app->SetPadSignActive(3, true);
    EXPECT_FALSE(arrow.IsVisible());
}

TEST_F(PadTest, PadAvailabilityIsTheCustomerDefinitions) {
    Load("[Pad2]\nType=Pad\nPad=2\nFilename=Art\\Common\\pad2.png\nXPos=100\nYPos=400\n"
         "[C2]\nPiece=MAN\nPad=2\nXPos=150\nYPos=360\n[C2b]\nPiece=MAN\nPad=2\nXPos=180\nYPos=360\n");
    ASSERT_EQ(app->m_customers.GetCount(), 2);
    // Only the first definition for pad 2 is switched: C2b keeps available true.
    app->SetPadAvailable(2, false);
    EXPECT_FALSE(app->m_customers.GetHead().available);
    EXPECT_TRUE(app->m_customers.GetTail().available);
    app->SetPadAvailable(9, false); // no definition: nothing
    app->SetPadAvailable(2, true);
    EXPECT_TRUE(app->m_customers.GetHead().available);
}

// A sprite of the test's own that touches pads: an opaque 20 x 20 square.
class Hoverer : public KvSprite {
public:
    Hoverer() : KvSprite(1, true, true) {
        InitBlank(20, 20);
        // Not a cab type: the pads report this sprite through NearSprite rather than in
        // m_touchedPad, as the touch test expects.
        SetType("TaxiProximityDetectorDown");
    }
};

TEST_F(PadTest, TouchesNameThePadOrPutTheSignOut) {
    Load("[Pad4]\nType=Pad\nPad=4\nFilename=Art\\Common\\pad4.png\nXPos=100\nYPos=400\n"
         "[Pad5]\nType=Pad\nPad=5\nFilename=Art\\Common\\pad5.png\nXPos=400\nYPos=400\n");
    PAD* pad4 = app->FindPad(4);
    PAD* pad5 = app->FindPad(5);
    NUMBER* signs[2] = {AddSign(4), AddSign(5)};

    // The cab (and its gear) by their type, in any case.
    for (const char* type : {"Taxi", "TAXI", "taxi"}) {
        app->m_touchedPad = 0;
        app->m_taxi.SetType(type);
        pad4->OnSpriteCollision(&app->m_taxi);
        EXPECT_EQ(app->m_touchedPad, 4) << type;
    }
    app->m_taxi.SetType("Taxi");
    // Touches by the cab set no hovering sprite.
    EXPECT_EQ(PAD::NearSprite(), nullptr);

    // Something else hovering over the destination: the sign goes out until it has left.
    app->SetDestinationPad(4);
    app->SetPadSignActive(4, true);
    Hoverer hoverer;
    hoverer.SetWorldPos(150, 395);
    pad4->OnSpriteCollision(&hoverer);
    EXPECT_EQ(PAD::NearSprite(), &hoverer);
    EXPECT_FALSE(signs[0]->active);
    // Three frames with the hoverer still over the pad keep the sign out.
    Frame(3);
    EXPECT_FALSE(signs[0]->active) << "still over the pad";
    hoverer.SetWorldPos(150, 200);
    // One frame after the hoverer moves away, the sign is back and the hovering sprite is cleared.
    Frame();
    EXPECT_TRUE(signs[0]->active);
    EXPECT_EQ(PAD::NearSprite(), nullptr);

    // Over a pad that is not the destination: its sign goes out and stays out.
    signs[1]->SetActive(true);
    hoverer.SetWorldPos(450, 395);
    pad5->OnSpriteCollision(&hoverer);
    EXPECT_FALSE(signs[1]->active);
    hoverer.SetWorldPos(450, 200);
    Frame(3);
    EXPECT_FALSE(signs[1]->active);
}

TEST_F(PadTest, DestroyedHovererIsForgotten) {
    Load("[Pad4]\nType=Pad\nPad=4\nFilename=Art\\Common\\pad4.png\nXPos=100\nYPos=400\n");
    app->SetDestinationPad(4);
    auto* hoverer = new Hoverer;
    hoverer->SetWorldPos(150, 395);
    app->FindPad(4)->OnSpriteCollision(hoverer);
    ASSERT_EQ(PAD::NearSprite(), hoverer);
    // Deleting the sprite alone is expected to clear NearSprite, with no call to the pad.
    delete hoverer;
    EXPECT_EQ(PAD::NearSprite(), nullptr);
    Frame(2); // the destination pad's drawing reads nothing that is gone

    // The level's clearing forgets it too.
    Hoverer other;
    other.SetWorldPos(150, 395);
    app->FindPad(4)->OnSpriteCollision(&other);
    ASSERT_EQ(PAD::NearSprite(), &other);
    // Clearing the level's objects is the other way the hovering sprite is forgotten.
    app->DeleteLevelObjects();
    EXPECT_EQ(PAD::NearSprite(), nullptr);
}

TEST_F(PadTest, PassengerPadCarriesItsSpawnPointAndTheWaitingPassenger) {
    Load(std::string(
        "[Trolley]\nType=MovingPad\nIsAnchor=true\nAnchor=1\nInGameType=MovingPad\nPad=3\n"
        "Filename=Art\\Common\\pad3.png\nXPos=100\nYPos=300\nXMove=300\nYMove=250\nMoveTime=2000\n"
        "[Customer3]\nPiece=MAN\nPad=3\nXPos=150\nYPos=260\n"));
    auto* pad = PadNumbered<MOVING_PAD>(3);
    ASSERT_NE(pad, nullptr);
    MANDEF def = app->GetManDefForPad(3);
    ASSERT_FALSE(def.hook.IsEmpty());
    EXPECT_EQ(pad->hook, def.hook);
    // The spawn point is the customer section's XPos and YPos, (150, 260).
    EXPECT_EQ(pad->hookStart, CPoint(150, 260));

    // One frame starts the trip, and 100 more are 1000 ms, half of MoveTime. So the pad has moved
    // half of (300-100, 250-300) = (100, -25).
    Frame(101);
    const int dx = pad->WorldX() - 100, dy = pad->WorldY() - 300;
    EXPECT_NEAR(dx, 100, 2);
    EXPECT_NEAR(dy, -25, 2);
    const CPoint hook = def.GetHookWorldPos();
    EXPECT_EQ(hook.x, 150 + dx + def.hook->shiftTotal);
    EXPECT_EQ(hook.y, 260 + dy);

    // A passenger waiting for pad 3 is put on the pad once, then rides it.
    def.kind = PIECE_TEMPLATE::Find("MAN");
    ASSERT_NE(def.kind, nullptr);
    auto* man = new BUSINESSMAN(def);
    app->m_passenger = man;
    man->aboard = false;
    Frame();
    // YOffset comes from the MAN template's [PARAMETERS] section and is added to the passenger's y
    // on the pad.
    const int yOffset = def.kind->file.GetSection("PARAMETERS").Get("YOffset").atol();
    EXPECT_EQ(man->GetCarrier(), pad);
    EXPECT_EQ(man->WorldX(), 150 + pad->WorldX() - 100);
    EXPECT_EQ(man->WorldY(), 260 + pad->WorldY() - 300 + yOffset);
    // Put elsewhere by someone else, he is not put back: he rides from where he is.
    man->SetWorldPos(10, 10);
    Frame();
    // A tolerance of 2 allows for one frame of the pad's own motion.
    EXPECT_NEAR(man->WorldX(), 10, 2);
    // Cleared from the application and unhooked from its carrier before deletion, so neither
    // m_passenger nor the ride refers to it when it is deleted.
    app->m_passenger = nullptr;
    man->MoveWith(nullptr);
    delete man;
}

TEST_F(PadTest, PauseStopsTheChainAndTheGearsAndResumeStartsThemAgain) {
    // Written and started as a real level, so Escape can toggle between PLAYING and PAUSED.
    WriteLevel(
        1, 1,
        Level(std::string("[Ferry]\nType=MovingPad\nIsAnchor=true\nAnchor=1\nInGameType=MovingPad\nPad=2\n"
                          "Filename=Art\\Common\\pad2.png\nXPos=100\nYPos=300\nXMove=300\nYMove=300\n"
                          "MoveTime=4000\n") +
              "[Pad3]\nType=MovingPad\nInGameType=MovingPad\nPad=3\nAnchor=1\n"
              "Filename=Art\\Common\\pad3.png\nXPos=100\nYPos=200\n" +
              kGear3));
    ASSERT_TRUE(StartLevel());
    // The ferry is the first entry of the anchor list.
    ASSERT_EQ(MOVING_PAD::Anchors().GetHead(), app->FindPad(2));
    GameSprite* gear = PadNumbered<MOVING_PAD>(3)->gear;
    ASSERT_NE(gear, nullptr);
    Frame(5);
    EXPECT_TRUE(ChainSounding());
    // The spin is 900000 / MoveTime 4000 = 225.
    EXPECT_EQ(gear->GetAngularVelocity(), 225);

    Escape();
    ASSERT_EQ(app->CurrentState(), PAUSED);
    EXPECT_FALSE(ChainSounding());
    EXPECT_EQ(gear->GetAngularVelocity(), 0);
    // The gear keeps its spin in savedSpin while paused, and resume brings back the same 225.
    EXPECT_EQ(dynamic_cast<GEAR*>(gear)->savedSpin, 225);
    const int x = app->FindPad(2)->WorldX();
    // Fifty paused frames leave the ferry where it was.
    Frame(50);
    EXPECT_EQ(app->FindPad(2)->WorldX(), x);

    Escape();
    ASSERT_EQ(app->CurrentState(), PLAYING);
    EXPECT_TRUE(ChainSounding());
    EXPECT_EQ(gear->GetAngularVelocity(), 225);
    Frame(10);
    EXPECT_GT(app->FindPad(2)->WorldX(), x);
}

TEST_F(PadTest, FirstAnchorTakesTheChainWithItWhenDestroyed) {
    Load(std::string(kTrolley) + kRider);
    Frame();
    EXPECT_TRUE(ChainSounding());
    app->DeleteLevelObjects();
    // With the first anchor gone, the chain's looped play no longer sounds and no anchors remain
    // listed.
    EXPECT_FALSE(ChainSounding());
    EXPECT_TRUE(MOVING_PAD::Anchors().IsEmpty());
}

} // namespace
} // namespace playtest
