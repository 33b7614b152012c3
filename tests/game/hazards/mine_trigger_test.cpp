// Mine triggers: the shared beam, lighting it once per contact between the two mines the trigger
// names, putting it out when the cab leaves, a second trigger taking it over, the impounded
// state, names that find no mine, and a trigger deleted while it holds the beam.
#include "hazards_fixture.h"

#include "animation/energy_beam.h"
#include "level_objects/piece.h"
#include "hazards/mine_trigger.h"
#include "tessel/kv_log.h"

#include <memory>
#include <string>

namespace hazardtest {
namespace {

std::string Mine(const char* id, int x, int y) {
    return std::string("[") + id + "]\nPiece=MINE\nId=" + id + "\nImage=0\nXPos=" + std::to_string(x) +
           "\nYPos=" + std::to_string(y) + "\n\n";
}

std::string Tripwire(const char* name, int x, int y, const std::string& activate) {
    return std::string("[") + name +
           "]\nType=MineTrigger\nFilename=Art\\Common\\tripwire.png\nDraw=false\nXPos=" + std::to_string(x) +
           "\nYPos=" + std::to_string(y) + "\nActivate=" + activate + "\n\n";
}

class MineTriggerTest : public HazardTest {
protected:
    // Two mines at y 100, a tripwire below them; two more mines and a second tripwire lower down.
    bool PlayMines(const std::string& activate = "Mine1,Mine2") {
        if (!Play(Mine("Mine1", 300, 100) + Mine("Mine2", 600, 100) + Tripwire("Wire", 350, 200, activate) +
                  Mine("Mine3", 300, 380) + Mine("Mine4", 600, 380) +
                  Tripwire("Wire2", 350, 460, "Mine3,Mine4")))
            return false;
        wire = All<MINE_TRIGGER>()[0];
        wire2 = All<MINE_TRIGGER>()[1];
        return true;
    }
    PIECE* Piece(const char* id) const {
        for (POSITION pos = app->m_pieces.GetHeadPosition(); pos;) {
            PIECE* p = app->m_pieces.GetNext(pos);
            if (p->id == id) return p;
        }
        return nullptr;
    }
    // Where the beam's ends lie when lit between the centres of these two mines now.
    static void ExpectedEnds(const PIECE* first, const PIECE* second, KvPoint& endA, KvPoint& endB) {
        KvPoint a(second->WorldXCenter(), second->WorldYCenter());
        KvPoint b(first->WorldXCenter(), first->WorldYCenter());
        a.MoveTowards(b, 30);
        b.MoveTowards(a, 30);
        EnergyBeam oracle;
        oracle.Init("Fx\\beamsolid2.bmp", "Fx\\beam2.bmp", 20, 1, 20);
        oracle.SetEndpoints(a.x, a.y, b.x, b.y);
        endA = oracle.endA;
        endB = oracle.endB;
    }

    MINE_TRIGGER* wire = nullptr;
    MINE_TRIGGER* wire2 = nullptr;
};

TEST_F(MineTriggerTest, TriggersShareOneBeam) {
    ASSERT_TRUE(PlayMines());
    EXPECT_EQ(MINE_TRIGGER::InstanceCount(), 2);
    ASSERT_NE(MINE_TRIGGER::beam, nullptr);
    EXPECT_FLOAT_EQ(MINE_TRIGGER::beam->intensity, 2.0f);
    EXPECT_FLOAT_EQ(MINE_TRIGGER::beam->speed, 1.0f);
    EXPECT_TRUE(MINE_TRIGGER::beam->initialised);
    EXPECT_FALSE(MINE_TRIGGER::beam->on);
    EXPECT_EQ(wire->GetType(), "Trigger");
    app->ClearLevel();
    EXPECT_EQ(MINE_TRIGGER::InstanceCount(), 0);
    EXPECT_EQ(MINE_TRIGGER::beam, nullptr);
}

TEST_F(MineTriggerTest, ATouchLightsTheBeamBetweenTheNamedMines) {
    const char* const kNoPair = "does not name two MINE pieces";
    struct Case {
        const char* activate;
        bool lit;
        const char* warning; // the one warning of an unlit beam
    } cases[] = {
        {"Mine1,Mine2", true, nullptr},
        {" Mine1 ,\tMine2\r\n", true, nullptr},
        {"Mine2,Mine1", true, nullptr},
        {"mine1,Mine2", false, kNoPair}, // Ids match exactly
        {"Mine1", false, kNoPair},
        {"Mine1,Nowhere", false, kNoPair},
        {"", false, kNoPair},
        // Both ends at one point: no beam of no length, and a word naming the section and value.
        {"Mine1,Mine1", false, "[Wire]: Activate \"Mine1,Mine1\" names mines that both lie at"},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        ASSERT_TRUE(PlayMines(c.activate)) << c.activate;
        PIECE* m1 = Piece("Mine1");
        PIECE* m2 = Piece("Mine2");
        wire->OnCollision("Taxi", nullptr);
        EXPECT_EQ(MINE_TRIGGER::current, wire) << c.activate;
        EXPECT_EQ(MINE_TRIGGER::beam->on, c.lit) << c.activate;
        EXPECT_EQ(log.Warnings(), c.lit ? 0 : 1) << c.activate;
        if (c.warning) {
            EXPECT_EQ(log.WarningsContaining(c.warning), 1) << c.activate;
        }
        if (c.lit) {
            KvPoint endA, endB;
            const bool reversed = std::string(c.activate) == "Mine2,Mine1";
            ExpectedEnds(reversed ? m2 : m1, reversed ? m1 : m2, endA, endB);
            EXPECT_EQ(MINE_TRIGGER::beam->endA, endA) << c.activate;
            EXPECT_EQ(MINE_TRIGGER::beam->endB, endB) << c.activate;
        }
        app->ClearLevel();
    }
}

TEST_F(MineTriggerTest, TheBeamIsLitOncePerContactAndGoesOutWhenTheCabLeaves) {
    ASSERT_TRUE(PlayMines());
    const CRect r = wire->WorldRect();
    PlaceCab(r.CenterPoint().x, r.CenterPoint().y);
    Frame();
    ASSERT_EQ(MINE_TRIGGER::current, wire);
    ASSERT_TRUE(MINE_TRIGGER::beam->on);
    const KvPoint endA = MINE_TRIGGER::beam->endA;
    // Contact goes on: the beam is not aimed again, it runs.
    Piece("Mine2")->SetWorldPos(700, 50);
    for (int i = 0; i < 40; ++i) {
        PlaceCab(r.CenterPoint().x, r.CenterPoint().y);
        Frame();
    }
    EXPECT_EQ(MINE_TRIGGER::beam->endA, endA);
    EXPECT_TRUE(MINE_TRIGGER::beam->IsVisible()); // bits travel (about one update in two emits)
    // The cab leaves: out at once, and the next touch lights it again.
    PlaceCab(80, 300);
    Frame();
    EXPECT_EQ(MINE_TRIGGER::current, nullptr);
    EXPECT_FALSE(MINE_TRIGGER::beam->on);
    EXPECT_FALSE(MINE_TRIGGER::beam->IsVisible());
    wire->OnCollision("Taxi", nullptr);
    EXPECT_TRUE(MINE_TRIGGER::beam->on);
}

TEST_F(MineTriggerTest, ASecondTripwireTakesTheBeamOver) {
    ASSERT_TRUE(PlayMines());
    wire->OnCollision("Taxi", nullptr);
    KvPoint endA, endB;
    ExpectedEnds(Piece("Mine3"), Piece("Mine4"), endA, endB);
    wire2->OnCollision("Taxi", nullptr);
    EXPECT_EQ(MINE_TRIGGER::current, wire2);
    EXPECT_EQ(MINE_TRIGGER::beam->endA, endA);
    EXPECT_EQ(MINE_TRIGGER::beam->endB, endB);
}

TEST_F(MineTriggerTest, NothingHappensWhileImpounded) {
    ASSERT_TRUE(PlayMines());
    app->ChangeState(IMPOUNDED);
    wire->OnCollision("Taxi", nullptr);
    EXPECT_EQ(MINE_TRIGGER::current, nullptr);
    EXPECT_FALSE(MINE_TRIGGER::beam->on);
}

TEST_F(MineTriggerTest, ALandedCabTouchingWithItsGearKeepsTheBeam) {
    ASSERT_TRUE(PlayMines());
    wire->OnCollision("Taxi", nullptr);
    // Only the extended gear touches the tripwire; the cab's body is elsewhere.
    Taxi& cab = app->m_taxi;
    const CRect r = wire->WorldRect();
    PlaceCab(80, 400);
    cab.gear.Show();
    cab.gear.SetCurrentImage(9);
    for (int dy = -cab.gear.Height(); dy <= 0 && !cab.gear.Intersects(*wire); ++dy)
        cab.gear.SetWorldPos(r.left + 40, r.top + dy);
    ASSERT_FALSE(cab.Intersects(*wire));
    ASSERT_TRUE(cab.gear.Intersects(*wire));
    wire->DrawToBack();
    EXPECT_EQ(MINE_TRIGGER::current, wire);
    EXPECT_TRUE(MINE_TRIGGER::beam->on);
}

TEST_F(MineTriggerTest, ATripwireDeletedWhileLitPutsTheBeamOut) {
    ASSERT_TRUE(PlayMines());
    wire->OnCollision("Taxi", nullptr);
    ASSERT_TRUE(MINE_TRIGGER::beam->on);
    app->RemoveLevelSprite(wire);
    EXPECT_EQ(MINE_TRIGGER::current, nullptr);
    EXPECT_FALSE(MINE_TRIGGER::beam->on);
    // A trigger of the next level built where the old one lay is not taken for the current one.
    auto next = std::make_unique<MINE_TRIGGER>(Section("Activate=Mine3,Mine4\n"));
    next->OnCollision("Taxi", nullptr);
    EXPECT_EQ(MINE_TRIGGER::current, next.get());
    EXPECT_TRUE(MINE_TRIGGER::beam->on);
}

} // namespace
} // namespace hazardtest
