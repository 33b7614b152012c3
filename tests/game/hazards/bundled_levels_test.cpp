// The bundled levels that use the hazards: every section of their types, and the traffic and rain
// their flags ask for, becomes its object with no stand-in warning and the level start makes the
// flags' objects first; each level plays on, and the hazards run in play.
#include "hazards_fixture.h"

#include "hazards/beanstalk.h"
#include "hazards/black_hole.h"
#include "hazards/cannon.h"
#include "hazards/dust_clouds.h"
#include "hazards/elevator.h"
#include "hazards/laser.h"
#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "hazards/mine_trigger.h"
#include "hazards/mining_bot.h"
#include "hazards/pingpong_ball.h"
#include "hazards/radar_scrambler.h"
#include "hazards/rain.h"
#include "hazards/secret_bonus.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"
#include "hazards/space_guard.h"
#include "hazards/tentacle.h"
#include "hazards/traffic.h"
#include "hazards/warp_a_tron.h"
#include "level_objects/mandef.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace hazardtest {
namespace {

// Fixture for checking the bundled levels that use the hazards of the first group; Made and Asked
// build maps with the same keys, so a test can compare them type by type.
class BundledLevelsTest : public HazardTest {
protected:
    // The constructor runs before the fixture's SetUp, so the base fixture already sees the flag
    // when it prepares the test.
    BundledLevelsTest() { bundledLevels = true; }

    // The level sprites of these types, by the Type that makes them.
    std::map<std::string, int> Made() const {
        // Each sprite is tested against every type on its own, so a sprite that casts to two of
        // them is counted under both.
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
        // BotPos is not a sprite; its count comes from the waypoint list that all mining bots
        // share. The key is always set, even to 0, while the other keys exist only for types that
        // were found.
        made["BotPos"] = MINING_BOT::Waypoints().GetCount();
        return made;
    }

    // The sections of these types in the level file, left out where ShouldCreate is false.
    std::map<std::string, int> Asked() {
        // BotPos is listed with the sprite types so that waypoint sections are checked against the
        // shared waypoint list.
        static const char* const kTypes[] = {"Elevator",  "RadarScrambler", "Shield",      "Laser",
                                             "BlackHole", "SpaceGuard",     "WarpATron",   "SecretBonus",
                                             "Cannon",    "MiningBot",      "MineTrigger", "BotPos"};
        std::map<std::string, int> asked;
        KvInifile& ini = app->Inifile();
        for (POSITION pos = ini.GetFirstSection(); pos;) {
            const KvInifile::SECTION s = ini.GetNextSection(pos);
            // A section with ShouldCreate=false is left out here because the level does not make
            // an object for it, so Made would not find one.
            if (s.Get("ShouldCreate").equi("false")) continue;
            for (const char* type : kTypes)
                if (s.Get("Type").equi(type)) ++asked[type];
        }
        return asked;
    }
};

// One bundled level to check: its skill, its number, and what it shows, which is printed with each
// failure.
struct BundledLevel {
    unsigned skill, level;
    const char* shows;
};
// These ten levels are shared by the test that counts objects and the test that plays each level.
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
        // A new capture for each level, so warnings from an earlier level in the loop are not
        // counted again.
        KvLogCapture log;
        LoadLevel(l.skill, l.level);
        ASSERT_EQ(app->CurrentState(), START_LEVEL) << l.shows;
        const std::map<std::string, int> asked = Asked();
        // A level with none of these sections would pass the loop below without checking anything.
        EXPECT_FALSE(asked.empty()) << l.shows;
        // Kept non-const because operator[] inserts 0 for a type that was never made, which then
        // fails against the asked count. Example: two Laser sections and no LASER sprite compare 0
        // with 2.
        std::map<std::string, int> made = Made();
        // Only the asked types are compared, so objects made without a section of their own do not
        // fail this check.
        for (const auto& [type, n] : asked) EXPECT_EQ(made[type], n) << l.shows << ": " << type;
        EXPECT_EQ(log.WarningsContaining("is not made"), 0) << l.shows;
        EXPECT_EQ(log.WarningsContaining("mining bot"), 0) << l.shows;
        EXPECT_EQ(log.WarningsContaining("Trigger"), 0) << l.shows;
        // Made walks all level sprites, so the level must be cleared before the next one loads, or
        // its sprites would be counted again.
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
    // A bool adds 0 or 1, so this counts the elevators whose partner was set when play began.
    for (ELEVATOR* e : All<ELEVATOR>()) drivers += e->partner != nullptr;
    EXPECT_EQ(drivers, 3);
}

TEST_F(BundledLevelsTest, TheTripwireOfDeepShaftFindsItsMines) {
    ASSERT_TRUE(StartLevel(2, 1));
    // The capture starts after the level has started, so only warnings raised by the collision
    // below are counted.
    KvLogCapture log;
    MINE_TRIGGER* wire = First<MINE_TRIGGER>();
    ASSERT_NE(wire, nullptr);
    // This acts as if something named "Taxi" touched the wire, with no other object passed in.
    wire->OnCollision("Taxi", nullptr);
    EXPECT_TRUE(MINE_TRIGGER::beam->on);
    EXPECT_EQ(log.Warnings(), 0);
    // Every bot on level 2-1 is expected to report a count of 4 after the wire is tripped.
    for (MINING_BOT* bot : All<MINING_BOT>()) EXPECT_EQ(bot->count, 4);
}

TEST_F(BundledLevelsTest, EachLevelPlaysOn) {
    for (const BundledLevel& l : kLevels) {
        ASSERT_TRUE(StartLevel(l.skill, l.level)) << l.shows;
        // The level runs for 600 frames. A crash or a level transition still counts as playing on;
        // any other state fails.
        Frame(600);
        const unsigned state = app->CurrentState();
        EXPECT_TRUE(state == PLAYING || state == CRASHED || state == TRANSITION) << l.shows << ": " << state;
        // The level is cleared so the next StartLevel in the loop begins from an empty level.
        app->ClearLevel();
    }
}

// --- Tentacles, shooting stars, beanstalks, ping-pong balls, machines, dust, rain and traffic ---

// The bundled levels, copied into the tests' data root: sounds made once per run keep the root
// they were first found in, so every test of the binary plays from the same one.
class BundledHazardsTest : public HazardTest {
protected:
    // Every file under the build's Levels folder is copied into the test root, keeping its
    // relative path. The data root is switched only after the copy is done.
    void SetUp() override {
        HazardTest::SetUp();
        const fs::path from = fs::path(HOVERFARE_BUILD_DATA_DIR) / "Levels";
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
            // Folders are skipped because create_directories below makes each file's parent
            // folder.
            if (!e.is_regular_file()) continue;
            const fs::path to = fs::path(root) / "Levels" / fs::relative(e.path(), from);
            fs::create_directories(to.parent_path());
            // Without overwrite_existing, copy_file throws when the target file already exists in
            // the root.
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
        }
        KvSetDataRoot(root.c_str());
    }

    // Returns the first level sprite of type T in list order, or nullptr if there is none.
    template <class T> T* Find() {
        for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;)
            if (T* found = dynamic_cast<T*>(app->m_levelSprites.GetNext(pos))) return found;
        return nullptr;
    }
};

// Traffic and Rain are not in this list because they come from flags in the unnamed section, not
// from sections with a Type.
const char* const kTypes[] = {"Tentacle",    "ShootingStar",  "BeanstalkPad", "PingpongBall",
                              "MachinePipe", "MachineStatic", "DustCloud"};

// The objects of these types in the level sprites, by type name.
std::map<std::string, int> Made(const LIST<GameSprite*>& sprites) {
    // Traffic and Rain are counted here as well, so the whole map can be compared with Asked,
    // which counts their flags.
    std::map<std::string, int> made;
    for (POSITION pos = sprites.GetHeadPosition(); pos;) {
        GameSprite* s = sprites.GetNext(pos);
        if (dynamic_cast<TENTACLE*>(s)) ++made["Tentacle"];
        if (dynamic_cast<SHOOTING_STARS*>(s)) ++made["ShootingStar"];
        if (dynamic_cast<BEANSTALK*>(s)) ++made["BeanstalkPad"];
        if (dynamic_cast<PINGPONG_BALL*>(s)) ++made["PingpongBall"];
        if (dynamic_cast<MACHINE_PIPE*>(s)) ++made["MachinePipe"];
        if (dynamic_cast<MACHINE_STATIC*>(s)) ++made["MachineStatic"];
        if (dynamic_cast<DUST_CLOUDS*>(s)) ++made["DustCloud"];
        if (dynamic_cast<TRAFFIC*>(s)) ++made["Traffic"];
        if (dynamic_cast<RAIN*>(s)) ++made["Rain"];
    }
    return made;
}

// What the level file asks for, counted from the file itself.
std::map<std::string, int> Asked(const KvInifile& ini) {
    std::map<std::string, int> asked;
    // The unnamed section holds the keys before the first [header], where the Traffic and Rain
    // flags are written.
    const KvInifile::SECTION unnamed = ini.NullSection();
    for (const char* flag : {"Traffic", "Rain"})
        if (unnamed.GetBool(flag, false)) ++asked[flag];
    for (POSITION pos = ini.GetFirstSection(); pos;) {
        const KvInifile::SECTION s = ini.GetNextSection(pos);
        // Sections with a Piece are skipped, such as the [Start] section with Piece=Taxi; sections
        // with ShouldCreate=false are skipped as well.
        if (!s.Get("Piece").IsEmpty() || s.Get("ShouldCreate").equi("false")) continue;
        for (const char* type : kTypes)
            if (s.Get("Type").equi(type)) ++asked[type];
    }
    return asked;
}

// Uses the plain fixture and a level file written here, so the order of the level sprites can be
// checked exactly.
TEST_F(HazardTest, TrafficAndRainComeFirstInTheLevelSpritesAheadOfTheLevelsObjects) {
    Picture("HazB\\City\\cars.png", 400, 20);
    Picture("HazB\\City\\CARS_SMALL.PNG", 200, 10);
    // Rain and Traffic are switched on, next to one GameSprite section and a start piece.
    WriteLevel(1, 1,
               "Title=T\nRain=true\nNumRain=5\nTraffic=true\nCars=HazB\\City\\cars.png\nNumTrucks=0\n"
               "[Thing]\nType=GameSprite\nFilename=HazB\\City\\cars.png\n"
               "[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n");
    KvLogCapture log;
    LoadLevel(1, 1);
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    // There are three sprites: traffic, rain and the Thing. The start piece does not add a level
    // sprite.
    ASSERT_EQ(app->m_levelSprites.GetCount(), 3);
    EXPECT_NE(dynamic_cast<TRAFFIC*>(app->m_levelSprites[0]), nullptr);
    EXPECT_NE(dynamic_cast<RAIN*>(app->m_levelSprites[1]), nullptr);
    // NumRain=5 from the unnamed section reaches the rain object.
    EXPECT_EQ(dynamic_cast<RAIN*>(app->m_levelSprites[1])->NumRain, 5);
    EXPECT_EQ(log.WarningsContaining("is not made in this game"), 0);
}

TEST_F(BundledHazardsTest, EveryBundledLevelMakesTheseHazardsWithoutStandIns) {
    int levelsWithThem = 0;
    for (unsigned skill = 1; skill <= 3; ++skill) {
        for (unsigned level = 1; level <= 9; ++level) {
            // Skills 1 to 3 and levels 1 to 9 are scanned; a level that does not exist is skipped.
            if (!app->Exists(LEVEL(skill, level))) continue;
            ASSERT_TRUE(app->SetCurrLevel(LEVEL(skill, level)));
            // The request is read from the level file before START_LEVEL makes the objects.
            const std::map<std::string, int> asked = Asked(app->Inifile());
            const std::string where = "level " + std::to_string(skill) + "-" + std::to_string(level);
            KvLogCapture log;
            app->ChangeState(START_LEVEL);
            ASSERT_EQ(app->CurrentState(), START_LEVEL) << where;
            // The maps must be equal as a whole, so an extra object of these types also fails, not
            // only a missing one.
            EXPECT_EQ(Made(app->m_levelSprites), asked) << where;
            for (const char* type : kTypes)
                EXPECT_EQ(log.WarningsContaining((std::string("\"") + type + "\" is not made").c_str()), 0)
                    << where;
            for (const char* flag : {"Traffic", "Rain"})
                EXPECT_EQ(log.WarningsContaining((std::string("\"") + flag + "\" is not made").c_str()), 0)
                    << where;
            // Their pictures and sounds are all in the data.
            for (const std::string& line : log.Lines())
                for (const char* name :
                     {"Stalk", "Monster", "ShootingStar", "Debris", "Factory", "dust", "rainpellet",
                      "City\\cars", "City\\trucks", "CARS_SMALL", "TRUCKS_SMALL", "Rain", "Beanstalk",
                      "Pingpong", "Machine Static", "Flag "})
                    EXPECT_EQ(line.find(name), std::string::npos) << where << ": " << line;
            // Only levels that ask for at least one of these types count toward the minimum
            // checked at the end.
            levelsWithThem += asked.empty() ? 0 : 1;
            // A couple of frames let the new objects update once before the level is left.
            Frame(2);
            // The game goes back to INTRO before the level is cleared, as every pass of the loop
            // needs a fresh START_LEVEL.
            app->ChangeState(INTRO);
            app->ClearLevel();
        }
    }
    // At least 9 bundled levels must use these hazards, so a level set that lost them would fail
    // here.
    EXPECT_GE(levelsWithThem, 9);
}

TEST_F(BundledHazardsTest, TrafficRunsAcrossTheDowntownStreet) {
    ASSERT_TRUE(StartLevel(1, 2));
    // The downtown level 1-2 is expected to hold three cars and one truck in the shared lists.
    ASSERT_EQ(TRAFFIC::Cars().GetCount(), 3);
    ASSERT_EQ(TRAFFIC::Trucks().GetCount(), 1);
    CAR* car = TRAFFIC::Cars().GetHead();
    // The car's position is read before the 100 frames, so a change in x shows that it moved.
    const int x = car->ScreenX();
    Frame(100);
    EXPECT_NE(car->ScreenX(), x);
    EXPECT_TRUE(car->IsVisible());
}

TEST_F(BundledHazardsTest, RainSoundsOnTheHarbourAndLightlyOnTheLifts) {
    struct Case {
        unsigned level;
        const char* sound;
    } cases[] = {{3, "Rain.ogg"}, {4, "Rain Small"}};
    for (const Case& c : cases) {
        // The play count is reset for each case, so the count below belongs to this level alone.
        ClearPlays();
        ASSERT_TRUE(StartLevel(1, c.level));
        Frame(10);
        EXPECT_EQ(Plays(c.sound), 1) << c.level;
        // The game goes back to INTRO so the next StartLevel in the loop starts over.
        app->ChangeState(INTRO);
    }
}

TEST_F(BundledHazardsTest, TheMineShaftsDustFallsAndTheFactoryMoves) {
    ASSERT_TRUE(StartLevel(2, 1));
    DUST_CLOUDS* dust = Find<DUST_CLOUDS>();
    ASSERT_NE(dust, nullptr);
    // Level 2-1 gives the dust field 8 clouds.
    ASSERT_EQ(dust->clouds.GetCount(), 8);
    Frame(50);
    // A positive Y velocity means the first cloud is falling after 50 frames.
    EXPECT_GT(dust->clouds.GetHead()->GetYVelocity(), 0);
    app->ChangeState(INTRO);

    ASSERT_TRUE(StartLevel(2, 2));
    MACHINE_PIPE* piston = Find<MACHINE_PIPE>();
    PINGPONG_BALL* ball = Find<PINGPONG_BALL>();
    ASSERT_NE(piston, nullptr);
    ASSERT_NE(ball, nullptr);
    // The piston must have a partner, because the gap below is measured to it.
    ASSERT_NE(piston->partner, nullptr);
    const int pistonX = piston->WorldX();
    const int ballX = ball->WorldX();
    // The pair slides as one: the gap the level file gives them holds.
    const int gap = piston->partner->WorldX() - pistonX;
    EXPECT_GT(gap, 0);
    Frame(100);
    EXPECT_NE(piston->WorldX(), pistonX);
    EXPECT_NE(ball->WorldX(), ballX);
    // After 100 frames both have moved, yet the gap between the piston and its partner is the same
    // as before.
    EXPECT_EQ(piston->partner->WorldX() - piston->WorldX(), gap);
}

TEST_F(BundledHazardsTest, TheBioLabsBeanstalkCarriesPadFiveIntoService) {
    ASSERT_TRUE(StartLevel(2, 3));
    BEANSTALK* stalk = Find<BEANSTALK>();
    ASSERT_NE(stalk, nullptr);
    ASSERT_NE(stalk->pad, nullptr);
    // The beanstalk on level 2-3 carries pad 5. That pad's definition starts out unavailable and
    // becomes available once the stalk is done.
    EXPECT_EQ(stalk->padNumber, 5);
    MANDEF* def = app->FindManDef(5);
    ASSERT_NE(def, nullptr);
    EXPECT_FALSE(def->available);
    EXPECT_EQ(stalk->GetType(), "Land");
    // The harness clock is moved on by 20000, then frames run until the stalk reports done, for at
    // most 300 frames.
    harness->Advance(20000);
    ASSERT_TRUE(FrameUntil([&] { return stalk->done; }, 300));
    EXPECT_EQ(stalk->GetType(), "Used");
    EXPECT_TRUE(app->FindManDef(5)->available);
    // When the stalk is done, its type changes from Land to Used and its flag is shown.
    EXPECT_TRUE(stalk->flag.IsVisible());
}

TEST_F(BundledHazardsTest, StarsFallOnTheMoonHarbourAndTheTentacleRoarsOnTheRingWorld) {
    ASSERT_TRUE(StartLevel(3, 1));
    ASSERT_NE(Find<SHOOTING_STARS>(), nullptr);
    // The clock moves on by 6000 and two frames run, so the falling stars have started; between
    // one and three are expected to be visible.
    harness->Advance(6000);
    Frame(2);
    int falling = 0;
    for (POSITION pos = SHOOTING_STARS::Stars().GetHeadPosition(); pos;)
        falling += SHOOTING_STARS::Stars().GetNext(pos)->IsVisible();
    EXPECT_GE(falling, 1);
    EXPECT_LE(falling, 3);
    app->ChangeState(INTRO);

    // The play count is cleared before level 3-2, so Monster.ogg is counted only for the tentacle.
    ClearPlays();
    ASSERT_TRUE(StartLevel(3, 2));
    TENTACLE* arm = Find<TENTACLE>();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->subs.GetCount(), 1);
    Frame(2);
    EXPECT_EQ(Plays("Monster.ogg"), 1);
    harness->Advance(3000);
    // After the clock moves on by 3000, the arm's sequence must start within 50 frames.
    ASSERT_TRUE(FrameUntil([&] { return arm->IsSequenceRunning(); }, 50));
}

} // namespace
} // namespace hazardtest
