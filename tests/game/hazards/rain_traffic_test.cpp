// Rain and traffic: the pellets and their jumps, the rain sound by the amount of rain, the two
// lanes of vehicles with their depths, pictures and speeds, the wrap at the screen's edges, and
// counts and names the level data gets wrong.

#include "hazards_fixture.h"
#include "level_objects_fixture.h"

#include "hazards/rain.h"
#include "hazards/traffic.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"

#include <string>

using hazardtest::HazardTest;
using hazardtest::Unnamed;

namespace {

class RainTest : public HazardTest {
protected:
    // Each rain is an unnamed section, with NumRain and the other keys appended.
    RAIN* Make(const std::string& keys) { return Add(new RAIN(Unnamed("Rain=true\n" + keys))); }
    // The last play of a sound whose name contains text; null when none.
    const null::NullAudioDevice::PlayRecord* LastPlay(const std::string& text) const {
        // Searched newest first, so a sound started again is found at its latest play.
        const auto& plays = harness->Audio()->Plays();
        for (auto it = plays.rbegin(); it != plays.rend(); ++it)
            if (it->sound.find(text) != std::string::npos) return &*it;
        return nullptr;
    }
};

// Each picture has a small variant at half width and half height: cars 400x20 and 200x10, trucks
// 120x30 and 60x15.
class TrafficTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Picture("HazB\\City\\cars.png", 400, 20);
        Picture("HazB\\City\\CARS_SMALL.PNG", 200, 10);
        Picture("HazB\\City\\trucks.png", 120, 30);
        Picture("HazB\\City\\TRUCKS_SMALL.PNG", 60, 15);
    }
    // Both pictures are named, and the counts come from keys.
    TRAFFIC* Make(const std::string& keys) {
        return Add(new TRAFFIC(
            Unnamed("Traffic=true\nCars=HazB\\City\\cars.png\nTrucks=HazB\\City\\trucks.png\n" + keys)));
    }
};

} // namespace

TEST_F(RainTest, TheRainSoundLoopsOnceFromTheFirstStepLighterBelowTwentyPellets) {
    struct Case {
        const char* keys;
        int pellets;
        const char* sound;
        const char* other;
    } cases[] = {
        {"NumRain=19", 19, "Rain Small", "Rain.ogg"},
        {"NumRain=20", 20, "Rain.ogg", "Rain Small"},
        {"", 100, "Rain.ogg", "Rain Small"},
    };
    for (const Case& c : cases) {
        // Below 20 pellets the light sound plays, and from 20 up the heavy one. With no NumRain
        // the rain has 100 pellets.
        RAIN* rain = Make(c.keys);
        EXPECT_EQ(rain->NumRain, c.pellets) << c.keys;
        EXPECT_FALSE(rain->HideWhilePaused());
        ClearPlays();
        // Five steps still give one play, since the loop is started only once.
        Steps(5);
        EXPECT_EQ(Plays(c.sound), 1) << c.keys;
        EXPECT_EQ(Plays(c.other), 0) << c.keys;
        const auto* play = LastPlay(c.sound);
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(play->loop);
        // Full volume and centred, as recorded by the null audio device.
        EXPECT_EQ(play->volume, 0);
        EXPECT_EQ(play->pan, 0);
        app->DeleteLevelObjects();
        // The rain's sound ends with it.
        EXPECT_FALSE(RAIN::HeavySound().IsPlaying());
        EXPECT_FALSE(RAIN::LightSound().IsPlaying());
    }
}

TEST_F(RainTest, PelletsJumpAtTheFirstStepAndThenEverySixToSixteenSteps) {
    RAIN* rain = Make("NumRain=5");
    // The first of the rain's pellets. Every pellet is checked the same way through it.
    SPRRAIN& pellet = rain->pellets[0];
    EXPECT_EQ(pellet.GetGroup(), 0);
    EXPECT_EQ(pellet.Width(), 8);
    // The first Update jumps the pellet: it gets a wait of 5 to 15 steps and a velocity of (-300,
    // 400).
    rain->Update();
    EXPECT_GE(pellet.countdown, 5);
    EXPECT_LE(pellet.countdown, 15);
    EXPECT_EQ(pellet.GetXVelocity(), -300);
    EXPECT_EQ(pellet.GetYVelocity(), 400);
    for (int jump = 0; jump < 20; ++jump) {
        const int wait = pellet.countdown;
        for (int i = 0; i < wait; ++i) rain->Update();
        // The wait counts down one per Update and reaches exactly 0 before the next jump.
        ASSERT_EQ(pellet.countdown, 0);
        // Moved far off screen, so a pass below shows the jump placed it again.
        pellet.SetScreenPos(5000, 5000);
        rain->Update();
        ASSERT_GE(pellet.countdown, 5);
        ASSERT_LE(pellet.countdown, 15);
        // A jump lands within 20 px beyond the sides and top, and at least 64 px above the
        // screen's bottom edge.
        ASSERT_GE(pellet.ScreenX(), -20);
        ASSERT_LE(pellet.ScreenX(), LUMEN::ScrXRes() + 20);
        ASSERT_GE(pellet.ScreenY(), -20);
        ASSERT_LE(pellet.ScreenY(), LUMEN::ScrYRes() - 64);
    }
}

TEST_F(RainTest, AmountsOfRainTheDataGetsWrong) {
    // With this prefix active, EXPERT_ keys take the place of the plain ones.
    static const char* const kExpert[] = {"EXPERT_"};
    struct Case {
        const char* keys;
        bool expert;
        int pellets;
        bool warned;
    } cases[] = {{"NumRain=-1", false, 0, true},
                 {"NumRain=0", false, 0, false},
                 {"NumRain=300", false, 300, false},
                 {"NumRain=301", false, 300, true},
                 {"NumRain=99999999", false, 300, true},
                 {"NumRain=50\nEXPERT_NumRain=-3", true, 0, true},
                 {"NumRain=50\nEXPERT_NumRain=-3", false, 50, false}};
    for (const Case& c : cases) {
        KvLogCapture log;
        KvInifile::SetOverrides(kExpert, c.expert ? 1 : 0);
        RAIN* rain = Make(c.keys);
        // Overrides are reset straight after construction so they do not carry into later cases.
        KvInifile::SetOverrides(nullptr, 0);
        // Counts are clamped to 0..300, with a warning for anything out of that range. A bad
        // EXPERT_ value counts only while the prefix is active.
        EXPECT_EQ(rain->NumRain, c.pellets) << c.keys;
        EXPECT_EQ(log.WarningsContaining("NumRain") > 0, c.warned) << c.keys;
        Steps(2);
        app->DeleteLevelObjects();
    }
}

TEST_F(TrafficTest, WithoutCountsThereIsOneCarAndOneTruck) {
    Make("");
    // Cars() and Trucks() are class-wide lists, filled by the TRAFFIC and emptied when it is
    // deleted.
    EXPECT_EQ(TRAFFIC::Cars().GetCount(), 1);
    EXPECT_EQ(TRAFFIC::Trucks().GetCount(), 1);
    app->DeleteLevelObjects();
    Make("NumCars=3\nNumTrucks=0");
    EXPECT_EQ(TRAFFIC::Cars().GetCount(), 3);
    EXPECT_EQ(TRAFFIC::Trucks().GetCount(), 0);
    app->DeleteLevelObjects();
    EXPECT_TRUE(TRAFFIC::Cars().IsEmpty());
}

TEST_F(TrafficTest, NearVehiclesAreFullSizeAndGoRightFarOnesSmallAndGoLeft) {
    struct Lane {
        // Draws 1 and 2 both lead to the far lane, so two of three vehicles go far.
        int draw; // RandomRange(0, 2): 0 near, else far
        int depth;
        int carWidth; // the full picture's frame or the small one's
        int yLo, yHi;
        int vLo, vHi;
    } lanes[] = {
        {0, 240, 40, 450, 550, 50, 100}, {1, 340, 20, 450, 500, -50, -25}, {2, 340, 20, 450, 500, -50, -25}};
    for (const Lane& lane : lanes) {
        {
            // The script lives only for this construction, so later draws are not scripted.
            lvltest::RandomScript script;
            script.Range(lane.draw, 0, 2);
            Make("NumTrucks=0");
        }
        CAR* car = TRAFFIC::Cars().GetHead();
        EXPECT_EQ(car->GetZPos(), lane.depth) << lane.draw;
        EXPECT_EQ(car->Width(), lane.carWidth) << lane.draw;
        EXPECT_EQ(car->GetImageCount(), 10) << lane.draw;
        EXPECT_GE(car->ScreenY(), lane.yLo);
        EXPECT_LE(car->ScreenY(), lane.yHi);
        EXPECT_GE(car->GetXVelocity(), lane.vLo);
        EXPECT_LE(car->GetXVelocity(), lane.vHi);
        app->DeleteLevelObjects();
    }
    // With the seeded draws, both lanes come up among many vehicles, trucks with their pictures.
    Make("NumCars=30\nNumTrucks=30");
    int far = 0;
    for (POSITION pos = TRAFFIC::Trucks().GetHeadPosition(); pos;) {
        TRUCK* truck = TRAFFIC::Trucks().GetNext(pos);
        // Truck frames are 60 px full size (120 / 2) and 30 px small.
        EXPECT_EQ(truck->Width(), truck->GetZPos() == 340 ? 30 : 60);
        far += truck->GetZPos() == 340;
    }
    // Both lanes must appear among the 30 trucks.
    EXPECT_GT(far, 0);
    EXPECT_LT(far, 30);
}

TEST_F(TrafficTest, AVehicleLeavingOneEdgeComesBackAtTheOtherAtItsHeight) {
    Make("NumCars=2\nNumTrucks=0");
    CAR* right = TRAFFIC::Cars().GetHead();
    CAR* left = TRAFFIC::Cars().GetTail();
    right->SetVelocity(60, 0);
    // One pixel past the right edge at 60 px/s.
    right->SetScreenPos(LUMEN::ScrXRes() + 1, 470);
    left->SetVelocity(-30, 0);
    left->SetScreenPos(-left->Width() - 1, 480);
    Frame(1);
    // Re-entered just outside the left edge, at the same height, with a new speed in the near
    // lane's range.
    EXPECT_EQ(right->ScreenX(), -right->Width());
    EXPECT_EQ(right->ScreenY(), 470);
    EXPECT_GE(right->GetXVelocity(), 50);
    EXPECT_LE(right->GetXVelocity(), 100);
    // The leftbound car comes back at the right edge with a speed in the far lane's range.
    EXPECT_EQ(left->ScreenX(), LUMEN::ScrXRes());
    EXPECT_EQ(left->ScreenY(), 480);
    EXPECT_GE(left->GetXVelocity(), -50);
    EXPECT_LE(left->GetXVelocity(), -25);
    // On the edge itself nothing happens yet.
    right->SetScreenPos(LUMEN::ScrXRes(), 470);
    right->SetVelocity(1, 0);
    Frame(1);
    // At exactly ScrXRes the car is not wrapped yet.
    EXPECT_EQ(right->ScreenX(), LUMEN::ScrXRes());
}

TEST_F(TrafficTest, PausingHidesTheWholeTraffic) {
    TRAFFIC* traffic = Make("NumCars=2\nNumTrucks=2");
    EXPECT_TRUE(traffic->HideWhilePaused());
    // Hiding the TRAFFIC reaches every car and truck in the class-wide lists.
    traffic->Hide();
    for (POSITION pos = TRAFFIC::Cars().GetHeadPosition(); pos;)
        EXPECT_FALSE(TRAFFIC::Cars().GetNext(pos)->IsVisible());
    for (POSITION pos = TRAFFIC::Trucks().GetHeadPosition(); pos;)
        EXPECT_FALSE(TRAFFIC::Trucks().GetNext(pos)->IsVisible());
    // Showing it brings them all back.
    traffic->Show();
    for (POSITION pos = TRAFFIC::Cars().GetHeadPosition(); pos;)
        EXPECT_TRUE(TRAFFIC::Cars().GetNext(pos)->IsVisible());
    for (POSITION pos = TRAFFIC::Trucks().GetHeadPosition(); pos;)
        EXPECT_TRUE(TRAFFIC::Trucks().GetNext(pos)->IsVisible());
}

TEST_F(TrafficTest, PicturesAndCountsTheDataGetsWrong) {
    struct Case {
        const char* keys;
        int cars;
        const char* warning;
    } cases[] = {
        {"Cars=HazB\\City\\cars.png\nNumCars=-2\nNumTrucks=-1", 0, "NumCars -2 is below 0"},
        {"Cars=HazB\\City\\cars.png\nNumCars=5000000\nNumTrucks=0", TRAFFIC::kMaxVehicles, "NumCars"},
        {"Cars=..\\..\\etc\\cars.png\nNumCars=2", 2, "Cars"},
        {"Cars=\nTrucks=\nNumCars=2", 2, nullptr},
        {"NumCars=2", 2, nullptr},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        Add(new TRAFFIC(Unnamed(c.keys)));
        EXPECT_EQ(TRAFFIC::Cars().GetCount(), c.cars) << c.keys;
        if (c.warning) {
            EXPECT_GT(log.WarningsContaining(c.warning), 0) << c.keys;
        }
        // A few frames check that the traffic runs with the corrected data.
        Frame(3);
        app->DeleteLevelObjects();
    }
}
