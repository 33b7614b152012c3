// Elevators: the lift system a level builds from six sections, the drivers' legs, the cars they
// drag, the carrier's flight out of the level and back, and degenerate lift data.
#include "hazards_fixture.h"

#include "hazards/elevator.h"

#include <memory>
#include <vector>

namespace hazardtest {
namespace {

class ElevatorTest : public HazardTest {
protected:
    bool PlayLifts() {
        UseHazardLevel("lifts.map");
        return StartLevel();
    }
    // The elevator of the level standing in this shaft, a driver or a car.
    ELEVATOR* At(int x, bool driver) const {
        for (ELEVATOR* e : All<ELEVATOR>())
            if (e->WorldX() == x && (e->partner != nullptr) == driver) return e;
        return nullptr;
    }
    // Frames until the elevator starts to move (true) or stands (false); the clock when it did.
    uint64_t FrameUntilMoving(ELEVATOR* e, bool moving, int limit = 2000) {
        EXPECT_TRUE(FrameUntil([&] { return e->IsMoving() == moving; }, limit));
        return harness->Now();
    }
    static std::unique_ptr<ELEVATOR> Make(const std::string& keys) {
        return std::make_unique<ELEVATOR>(Section("Filename=Art\\Vuzeverivu\\Towers\\lift_car.png\n" + keys));
    }
};

TEST_F(ElevatorTest, ThreeDriversAndThreeCarsMakeOneLiftSystem) {
    ASSERT_TRUE(PlayLifts());
    EXPECT_EQ(All<ELEVATOR>().size(), 6u);
    EXPECT_EQ(ELEVATOR::floorTop, 300);
    EXPECT_EQ(ELEVATOR::floorMiddle, 650);
    EXPECT_EQ(ELEVATOR::floorBottom, 1000);
    EXPECT_EQ(ELEVATOR::shaftLeft, 250);
    EXPECT_EQ(ELEVATOR::shaftMiddle, 550);
    EXPECT_EQ(ELEVATOR::shaftRight, 850);
    // The first non-zero times hold for every elevator.
    EXPECT_EQ(ELEVATOR::MoveTime, 2000u);
    EXPECT_EQ(ELEVATOR::WaitTime, 1000u);

    for (int shaft : {250, 550, 850}) {
        ELEVATOR* driver = At(shaft, true);
        ASSERT_NE(driver, nullptr) << shaft;
        EXPECT_EQ(driver->partner->WorldX(), shaft);
        EXPECT_EQ(driver->partnerOffset, -120) << shaft;
        EXPECT_EQ(driver->GetType(), "MovingLand");
    }
    // The middle car is the carrier; a car drags nothing.
    ASSERT_NE(ELEVATOR::carrier, nullptr);
    EXPECT_EQ(ELEVATOR::carrier, At(550, true)->partner);
    EXPECT_EQ(ELEVATOR::carrier->partner, nullptr);
}

TEST_F(ElevatorTest, ADriverVisitsTheFloorsInTurnAndDragsItsCar) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(250, true); // at the bottom floor
    ELEVATOR* car = driver->partner;
    ForgetPlays();
    driver->Restart();
    const uint64_t t0 = harness->Now();

    // Each leg starts MoveTime + WaitTime after the previous one: bottom, middle, top, middle, bottom.
    const int floors[] = {650, 300, 650, 1000, 650};
    for (int leg = 0; leg < 5; ++leg) {
        const uint64_t started = FrameUntilMoving(driver, true);
        // The step that finds the timer due runs on the 10 ms grid.
        EXPECT_GE(started - t0, uint64_t(3000 * (leg + 1))) << leg;
        EXPECT_LE(started - t0, uint64_t(3000 * (leg + 1) + 20)) << leg;
        FrameUntilMoving(driver, false);
        Frame(); // the car is placed when the driver draws
        EXPECT_EQ(driver->WorldY(), floors[leg]) << leg;
        EXPECT_EQ(car->WorldY(), floors[leg] - 120) << leg;
        EXPECT_EQ(car->WorldX(), 250);
    }
    EXPECT_GE(PlaysOf("Elevator").size(), 5u);
}

TEST_F(ElevatorTest, ADraggedCarTellsTheCabItsDriversVelocity) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(850, true);
    ELEVATOR* car = driver->partner;
    driver->Restart();
    FrameUntilMoving(driver, true);
    Frame(100); // half-way down the leg
    const int v = driver->GetYVelocity();
    EXPECT_GT(v, 0); // downwards, from the top floor
    EXPECT_FALSE(car->IsMoving());
    EXPECT_NEAR(car->GetYVelocity(), v, std::max(5, v / 20));
    FrameUntilMoving(driver, false);
    Frame(2);
    EXPECT_EQ(car->GetYVelocity(), 0);
}

TEST_F(ElevatorTest, TheCarrierFliesOutFromTheTopFloorAndComesBackWhenTheWordsChange) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(550, true); // at the middle floor
    ELEVATOR* carrier = ELEVATOR::carrier;
    ASSERT_EQ(driver->partner, carrier);
    app->SetPanelMessage(" UP PLEASE!");
    driver->Restart();

    // From the middle floor the driver goes up; the carrier is dragged, it does not leave.
    FrameUntilMoving(driver, true);
    EXPECT_FALSE(carrier->IsMoving());
    FrameUntilMoving(driver, false);
    Frame();
    EXPECT_EQ(carrier->WorldY(), 180);

    // At the top floor the next leg sends the carrier up alone, over 3000 ms.
    const uint64_t left = FrameUntilMoving(carrier, true);
    EXPECT_TRUE(driver->IsMoving());
    Frame(150);
    EXPECT_LT(carrier->WorldY(), 180);
    // The words change while it climbs: it climbs on.
    app->SetPanelMessage("   THANKS!");
    const uint64_t up = FrameUntilMoving(carrier, false);
    EXPECT_GE(up - left, 3000u);
    EXPECT_EQ(carrier->WorldY(), -(carrier->Height() + 300));

    // Then it comes back to its place above the top floor over MoveTime.
    const uint64_t back = FrameUntilMoving(carrier, true);
    EXPECT_LE(back - up, 20u);
    const uint64_t home = FrameUntilMoving(carrier, false);
    EXPECT_GE(home - back, 2000u);
    EXPECT_EQ(carrier->WorldY(), 180);

    // Detached, it waits there while its driver is elsewhere...
    ASSERT_NE(driver->WorldY(), ELEVATOR::floorTop);
    const int shaftY = driver->WorldY();
    FrameUntilMoving(driver, true);
    Frame(50);
    EXPECT_NE(driver->WorldY(), shaftY);
    EXPECT_EQ(carrier->WorldY(), 180);
    // ...until the driver is back at the top floor: then it rides again.
    ASSERT_TRUE(
        FrameUntil([&] { return driver->WorldY() == ELEVATOR::floorTop && !driver->IsMoving(); }, 3000));
    FrameUntilMoving(driver, true);
    Frame(50);
    EXPECT_EQ(carrier->WorldY(), driver->WorldY() - 120);
}

TEST_F(ElevatorTest, ACabLandedOnALiftRidesItAndLetsGoOnLiftOff) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(250, true);
    ELEVATOR* car = driver->partner; // its top at y 880
    Taxi& cab = app->m_taxi;
    PlaceCabInView(298, 800);
    cab.ToggleLandingGear();
    ASSERT_TRUE(FrameUntil(
        [&] {
            PlaceCab(298, 800);
            return cab.IsGearDown();
        },
        100));
    bool seen = FrameUntil(
        [&] {
            cab.SetVelocity(0, 30);
            return app->m_landed;
        },
        400);
    ASSERT_TRUE(seen);
    Frame();
    EXPECT_EQ(cab.GetCarrier(), car);
    const int above = car->WorldY() - cab.WorldY();
    // The driver takes the car up to the middle floor, and the cab with it.
    driver->Restart();
    harness->Advance(3000);
    ASSERT_TRUE(FrameUntil([&] { return driver->IsMoving(); }, 10));
    ASSERT_TRUE(FrameUntil([&] { return !driver->IsMoving(); }, 300));
    Frame(2);
    EXPECT_EQ(car->WorldY(), 650 - 120);
    EXPECT_EQ(car->WorldY() - cab.WorldY(), above);
    EXPECT_EQ(app->CurrentState(), PLAYING);
    // Lift-off lets go.
    harness->PressKey("Up");
    ASSERT_TRUE(FrameUntil([&] { return !app->m_landed; }, 100));
    harness->ReleaseKey("Up");
    EXPECT_EQ(cab.GetCarrier(), nullptr);
}

TEST_F(ElevatorTest, TheCarrierCarriesALandedCabOutOfTheLevel) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(550, true);
    ELEVATOR* carrier = ELEVATOR::carrier; // its top at y 530
    Taxi& cab = app->m_taxi;
    PlaceCabInView(598, 450);
    cab.ToggleLandingGear();
    ASSERT_TRUE(FrameUntil(
        [&] {
            PlaceCab(598, 450);
            return cab.IsGearDown();
        },
        100));
    ASSERT_TRUE(FrameUntil(
        [&] {
            cab.SetVelocity(0, 30);
            return app->m_landed;
        },
        400));
    app->SetPanelMessage(" UP PLEASE!");
    driver->Restart();
    // Up to the top floor with its driver, then out alone with the cab, which leaves the screen.
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != PLAYING; }, 1500));
    EXPECT_EQ(app->CurrentState(), END_LEVEL);
    EXPECT_LT(carrier->WorldY(), 180);
}

TEST_F(ElevatorTest, ACrashBringsTheCarrierBackWhileTheWordsStillAskToGoUp) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* carrier = ELEVATOR::carrier;
    app->SetPanelMessage(" UP PLEASE!");
    carrier->SetWorldPos(550, -400); // away: above the world's top
    Frame(20);
    EXPECT_FALSE(carrier->IsMoving());
    EXPECT_EQ(carrier->WorldY(), -400);

    app->ChangeState(CRASHED);
    Frame(2);
    EXPECT_TRUE(carrier->IsMoving());
    ASSERT_TRUE(FrameUntil([&] { return !carrier->IsMoving(); }, 300));
    EXPECT_EQ(carrier->WorldY(), 180);
}

TEST_F(ElevatorTest, TheFirstNonZeroTimesHoldUntilTheLastElevatorGoes) {
    struct Case {
        const char* first;
        const char* second;
        unsigned move, wait;
    } cases[] = {
        {"MoveTime=2000\nWaitTime=1000", "MoveTime=3000\nWaitTime=4000", 2000, 1000},
        {"", "MoveTime=3000\nWaitTime=4000", 3000, 4000},
        {"MoveTime=0\nWaitTime=700", "MoveTime=500", 500, 700},
        {"MoveTime=oops", "", 0, 0},
    };
    for (const Case& c : cases) {
        {
            auto a = Make(c.first);
            auto b = Make(c.second);
            EXPECT_EQ(ELEVATOR::MoveTime, c.move) << c.first;
            EXPECT_EQ(ELEVATOR::WaitTime, c.wait) << c.first;
        }
        EXPECT_EQ(ELEVATOR::InstanceCount(), 0);
        EXPECT_EQ(ELEVATOR::MoveTime, 0u);
        EXPECT_EQ(ELEVATOR::WaitTime, 0u);
    }
}

TEST_F(ElevatorTest, FloorsAndShaftsComeThreeAtATime) {
    std::vector<std::unique_ptr<ELEVATOR>> lifts;
    for (int y : {1000, 300, 650})
        lifts.push_back(Make("Orientation=Bottom\nXPos=5\nYPos=" + std::to_string(y)));
    EXPECT_EQ(ELEVATOR::floorTop, 300);
    EXPECT_EQ(ELEVATOR::floorMiddle, 650);
    EXPECT_EQ(ELEVATOR::floorBottom, 1000);
    // A fourth driver starts a new collection and changes nothing; so does a lone car.
    lifts.push_back(Make("Orientation=Bottom\nYPos=50"));
    lifts.push_back(Make("XPos=900"));
    EXPECT_EQ(ELEVATOR::floorTop, 300);
    // A section without Orientation, or with another one, is a car.
    lifts.push_back(Make("Orientation=Top\nXPos=100"));
    lifts.push_back(Make("XPos=500"));
    EXPECT_EQ(ELEVATOR::shaftLeft, 100);
    EXPECT_EQ(ELEVATOR::shaftMiddle, 500);
    EXPECT_EQ(ELEVATOR::shaftRight, 900);
    lifts.clear();

    // The next level collects afresh: the fourth driver's height is not lent to it.
    for (int y : {200, 100}) lifts.push_back(Make("Orientation=Bottom\nYPos=" + std::to_string(y)));
    EXPECT_EQ(ELEVATOR::floorTop, 300);
    lifts.push_back(Make("Orientation=Bottom\nYPos=400"));
    EXPECT_EQ(ELEVATOR::floorTop, 100);
    EXPECT_EQ(ELEVATOR::floorMiddle, 200);
    EXPECT_EQ(ELEVATOR::floorBottom, 400);
}

TEST_F(ElevatorTest, ACarAtAFloorHeightNeverDragsItself) {
    ASSERT_TRUE(
        Play("[Stray]\nType=Elevator\nFilename=Art\\Vuzeverivu\\Towers\\lift_car.png\nXPos=300\nYPos=" +
             std::to_string(ELEVATOR::floorMiddle) + "\n"));
    ELEVATOR* stray = First<ELEVATOR>();
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->partner, nullptr);
    Frame(100);
    EXPECT_FALSE(stray->IsMoving());
}

TEST_F(ElevatorTest, DegenerateLiftsPlayOn) {
    struct Case {
        const char* what;
        const char* sections;
    } cases[] = {
        {"no times: a leg of 0 ms on every step",
         "[D1]\nType=Elevator\nOrientation=Bottom\nFilename=Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos="
         "650\nYPos=100\n"
         "[D2]\nType=Elevator\nOrientation=Bottom\nFilename=Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos="
         "250\nYPos=300\n"
         "[D3]\nType=Elevator\nOrientation=Bottom\nFilename=Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos="
         "450\nYPos=500\n"
         "[C1]\nType=Elevator\nFilename=Art\\Vuzeverivu\\Towers\\lift_car.png\nXPos=650\nYPos=50\n"
         "[C2]\nType=Elevator\nFilename=Art\\Vuzeverivu\\Towers\\lift_car.png\nXPos=250\nYPos=250\n"
         "[C3]\nType=Elevator\nFilename=Art\\Vuzeverivu\\Towers\\lift_car.png\nXPos=450\nYPos=450\n"},
        {"two drivers and one car",
         "[D1]\nType=Elevator\nOrientation=Bottom\nFilename=Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos="
         "650\nYPos=100\n"
         "MoveTime=100\nWaitTime=50\n"
         "[D2]\nType=Elevator\nOrientation=Bottom\nFilename=Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos="
         "250\nYPos=300\n"
         "[C1]\nType=Elevator\nFilename=Art\\Vuzeverivu\\Towers\\lift_car.png\nXPos=650\nYPos=50\n"},
        {"times beyond any leg", "[D1]\nType=Elevator\nOrientation=Bottom\nFilename="
                                 "Art\\Vuzeverivu\\Towers\\lift_base.png\nXPos=650\nYPos=100\n"
                                 "MoveTime=4294967295\nWaitTime=4294967295\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Play(c.sections)) << c.what;
        app->SetPanelMessage(" UP PLEASE!");
        Frame(300);
        EXPECT_EQ(app->CurrentState(), PLAYING) << c.what;
        for (ELEVATOR* e : All<ELEVATOR>()) {
            // Standing parts stand at a floor or at their offset from one (the carrier may be out).
            if (e->IsMoving() || e == ELEVATOR::carrier) continue;
            const int y = e->WorldY();
            EXPECT_TRUE(y == 50 || y == 250 || y == 450 || y == 100 || y == 300 || y == 500 || e->partner)
                << c.what << ": " << y;
        }
        app->ClearLevel();
        EXPECT_EQ(ELEVATOR::InstanceCount(), 0) << c.what;
    }
}

TEST_F(ElevatorTest, ACarThatGoesBeforeItsDriverIsForgotten) {
    ASSERT_TRUE(PlayLifts());
    ELEVATOR* driver = At(250, true);
    ELEVATOR* car = driver->partner;
    ELEVATOR* carrier = ELEVATOR::carrier;
    app->RemoveLevelSprite(car);
    app->RemoveLevelSprite(carrier);
    EXPECT_EQ(driver->partner, nullptr);
    EXPECT_EQ(ELEVATOR::carrier, nullptr);
    driver->Restart();
    app->SetPanelMessage(" UP PLEASE!");
    Frame(400); // the drivers step on without their cars
    EXPECT_EQ(app->CurrentState(), PLAYING);
}

} // namespace
} // namespace hazardtest
