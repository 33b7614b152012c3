// The bundled levels that use these hazards: every section of their types becomes its object with
// no stand-in warning, and each level plays for a while.
#include "hazards_fixture.h"

#include "hazards/black_hole.h"
#include "hazards/cannon.h"
#include "hazards/elevator.h"
#include "hazards/laser.h"
#include "hazards/mine_trigger.h"
#include "hazards/mining_bot.h"
#include "hazards/radar_scrambler.h"
#include "hazards/secret_bonus.h"
#include "hazards/shield.h"
#include "hazards/space_guard.h"
#include "hazards/warp_a_tron.h"
#include "tessel/kv_log.h"

#include <map>
#include <string>

namespace hazardtest {
namespace {

class BundledLevelsTest : public HazardTest {
protected:
    BundledLevelsTest() { bundledLevels = true; }

    // The level sprites of these types, by the Type that makes them.
    std::map<std::string, int> Made() const {
        std::map<std::string, int> made;
        for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;) {
            GameSprite* s = app->m_levelSprites.GetNext(pos);
            if (dynamic_cast<ELEVATOR*>(s)) ++made["Elevator"];
            if (dynamic_cast<RADAR_SCRAMBLER*>(s)) ++made["RadarScrambler"];
            if (dynamic_cast<SHIELD*>(s)) ++made["Shield"];
            if (dynamic_cast<LASER*>(s)) ++made["Laser"];
            if (dynamic_cast<BLACK_HOLE*>(s)) ++made["BlackHole"];
            if (dynamic_cast<SPACE_GUARD*>(s)) ++made["SpaceGuard"];
            if (dynamic_cast<WARP_A_TRON*>(s)) ++made["WarpATron"];
            if (dynamic_cast<SECRET_BONUS*>(s)) ++made["SecretBonus"];
            if (dynamic_cast<CANNON*>(s)) ++made["Cannon"];
            if (dynamic_cast<MINING_BOT*>(s)) ++made["MiningBot"];
            if (dynamic_cast<MINE_TRIGGER*>(s)) ++made["MineTrigger"];
        }
        made["BotPos"] = MINING_BOT::Waypoints().GetCount();
        return made;
    }

    // The sections of these types in the level file, left out where ShouldCreate is false.
    std::map<std::string, int> Asked() {
        static const char* const kTypes[] = {"Elevator",  "RadarScrambler", "Shield",      "Laser",
                                             "BlackHole", "SpaceGuard",     "WarpATron",   "SecretBonus",
                                             "Cannon",    "MiningBot",      "MineTrigger", "BotPos"};
        std::map<std::string, int> asked;
        KvInifile& ini = app->Inifile();
        for (POSITION pos = ini.GetFirstSection(); pos;) {
            const KvInifile::SECTION s = ini.GetNextSection(pos);
            if (s.Get("ShouldCreate").equi("false")) continue;
            for (const char* type : kTypes)
                if (s.Get("Type").equi(type)) ++asked[type];
        }
        return asked;
    }
};

struct BundledLevel {
    unsigned skill, level;
    const char* shows;
};
const BundledLevel kLevels[] = {
    {1, 2, "a secret bonus"},
    {1, 3, "a warp transporter"},
    {1, 4, "lifts and a laser"},
    {1, 6, "secret bonuses"},
    {2, 1, "mining bots and a tripwire"},
    {2, 2, "radar scramblers"},
    {2, 3, "a shield, a laser and a cannon"},
    {2, 4, "cannons, one only in EXPERT"},
    {3, 2, "a black hole and space guards"},
    {3, 3, "lasers, cannons and a black hole"},
};

TEST_F(BundledLevelsTest, EveryHazardSectionBecomesItsObject) {
    for (const BundledLevel& l : kLevels) {
        KvLogCapture log;
        LoadLevel(l.skill, l.level);
        ASSERT_EQ(app->CurrentState(), START_LEVEL) << l.shows;
        const std::map<std::string, int> asked = Asked();
        EXPECT_FALSE(asked.empty()) << l.shows;
        std::map<std::string, int> made = Made();
        for (const auto& [type, n] : asked) EXPECT_EQ(made[type], n) << l.shows << ": " << type;
        EXPECT_EQ(log.WarningsContaining("is not made"), 0) << l.shows;
        EXPECT_EQ(log.WarningsContaining("mining bot"), 0) << l.shows;
        EXPECT_EQ(log.WarningsContaining("Trigger"), 0) << l.shows;
        app->ClearLevel();
    }
}

TEST_F(BundledLevelsTest, TheLiftsOfSkylineLifts) {
    LoadLevel(1, 4);
    app->ChangeState(PLAYING); // the level start pairs drivers and cars
    EXPECT_EQ(ELEVATOR::floorTop, 300);
    EXPECT_EQ(ELEVATOR::floorMiddle, 650);
    EXPECT_EQ(ELEVATOR::floorBottom, 1000);
    EXPECT_EQ(ELEVATOR::shaftMiddle, 550);
    EXPECT_EQ(ELEVATOR::MoveTime, 3000u);
    EXPECT_EQ(ELEVATOR::WaitTime, 2000u);
    ASSERT_NE(ELEVATOR::carrier, nullptr);
    EXPECT_EQ(ELEVATOR::carrier->GetId(), "CarMid");
    int drivers = 0;
    for (ELEVATOR* e : All<ELEVATOR>()) drivers += e->partner != nullptr;
    EXPECT_EQ(drivers, 3);
}

TEST_F(BundledLevelsTest, TheTripwireOfDeepShaftFindsItsMines) {
    ASSERT_TRUE(StartLevel(2, 1));
    KvLogCapture log;
    MINE_TRIGGER* wire = First<MINE_TRIGGER>();
    ASSERT_NE(wire, nullptr);
    wire->OnCollision("Taxi", nullptr);
    EXPECT_TRUE(MINE_TRIGGER::beam->on);
    EXPECT_EQ(log.Warnings(), 0);
    for (MINING_BOT* bot : All<MINING_BOT>()) EXPECT_EQ(bot->count, 4);
}

TEST_F(BundledLevelsTest, EachLevelPlaysOn) {
    for (const BundledLevel& l : kLevels) {
        ASSERT_TRUE(StartLevel(l.skill, l.level)) << l.shows;
        Frame(600);
        const unsigned state = app->CurrentState();
        EXPECT_TRUE(state == PLAYING || state == CRASHED || state == TRANSITION) << l.shows << ": " << state;
        app->ClearLevel();
    }
}

} // namespace
} // namespace hazardtest
