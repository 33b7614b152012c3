// Mining bots: the waypoints the level defines before each bot, the walk forwards and back, the
// opening, mining and closing at marked waypoints, the pause, bots with too few waypoints, and
// waypoints of a level without bots.
#include "hazards_fixture.h"

#include "hazards/mining_bot.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

namespace hazardtest {
namespace {

// The Action line is written only when an action is given; otherwise the waypoint has no Action
// key at all.
std::string BotPos(const char* name, int x, int y, const char* action = nullptr) {
    return std::string("[") + name + "]\nType=BotPos\nXPos=" + std::to_string(x) +
           "\nYPos=" + std::to_string(y) + "\n" +
           (action ? std::string("Action=") + action + "\n" : std::string()) + "\n";
}

// The bot picture is a 5 by 5 grid of 25 frames with a separate alpha mask; the extra keys are
// appended after YPos.
std::string Bot(const char* name, int x, int y, const char* more = "") {
    return std::string("[") + name + "]\nType=MiningBot\nFilename=Art\\Zizaz7\\Mine\\bot.png\n" +
           "AlphaMask=Art\\Zizaz7\\Mine\\bot_mask.bmp\nCols=5\nRows=5\nNumImages=25\nXPos=" +
           std::to_string(x) + "\nYPos=" + std::to_string(y) + "\n" + more + "\n";
}

class BotTest : public HazardTest {
protected:
    // The waypoint indexes the bot walks to, in turn, over the frames.
    std::vector<int> Walk(MINING_BOT* bot, size_t legs, int limit = 3000) {
        // The current index is recorded first. A new entry is added only when the index changes,
        // so a waypoint visited again later appears again. The walk stops after legs entries or
        // limit frames, whichever comes first.
        std::vector<int> seen{bot->index};
        for (int i = 0; i < limit && seen.size() < legs; ++i) {
            Frame();
            if (bot->index != seen.back()) seen.push_back(bot->index);
        }
        return seen;
    }
};

// Any non-empty Action marks the waypoint as one to mine at; only MineLeft, in any case, faces
// left, while MineRight and unknown words like Dig face right. An empty Action counts as none. A
// missing XPos or YPos reads as 0, and "12px" reads as 12.
TEST_F(BotTest, AWaypointTakesItsPlaceAndWhatToDoThere) {
    struct Case {
        const char* keys;
        bool action, right;
        int x, y;
    } cases[] = {
        {"XPos=80\nYPos=776\n", false, true, 80, 776},
        {"XPos=200\nYPos=776\nAction=MineLeft\n", true, false, 200, 776},
        {"XPos=1\nYPos=2\nAction=mineLEFT\n", true, false, 1, 2},
        {"XPos=3\nYPos=4\nAction=MineRight\n", true, true, 3, 4},
        {"Action=Dig\n", true, true, 0, 0},
        {"XPos=-40\nYPos=12px\nAction=\n", false, true, -40, 12},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Waypoints pile up across the cases, so the count before each call checks that exactly
        // one is added.
        const int before = MINING_BOT::Waypoints().GetCount();
        const std::string name = "BotPos" + std::to_string(++n);
        MINING_BOT::AddWaypoint(Section(c.keys, name.c_str()));
        ASSERT_EQ(MINING_BOT::Waypoints().GetCount(), before + 1);
        const ACTION& a = MINING_BOT::Waypoints().GetTail();
        EXPECT_EQ(a.action, c.action) << c.keys;
        EXPECT_EQ(a.right, c.right) << c.keys;
        EXPECT_EQ(a.x, c.x) << c.keys;
        EXPECT_EQ(a.y, c.y) << c.keys;
    }
}

// A bot's count is every waypoint defined before its section, not just those since the previous
// bot. B1 sees P1 and P2 (2), and B2 sees P1 to P3 (3).
TEST_F(BotTest, EachBotWalksTheWaypointsBeforeItsSection) {
    // Just loaded: the bots set off at once.
    WriteLevel(1, 1,
               Level(BotPos("P1", 300, 400) + BotPos("P2", 400, 400) + Bot("B1", 276, 376) +
                     BotPos("P3", 500, 400) + Bot("B2", 476, 376, "Direction=backwards")));
    LoadLevel();
    const std::vector<MINING_BOT*> bots = All<MINING_BOT>();
    ASSERT_EQ(bots.size(), 2u);
    EXPECT_EQ(bots[0]->count, 2);
    EXPECT_EQ(bots[1]->count, 3);
    EXPECT_EQ(bots[0]->GetType(), "DeadlySubstance");
    EXPECT_FALSE(bots[0]->backwards);
    EXPECT_TRUE(bots[1]->backwards);
    // A backwards bot with three waypoints starts at index 3 - 1 = 2.
    EXPECT_EQ(bots[1]->index, 2); // starts at the last of its waypoints
    EXPECT_TRUE(bots[0]->HideWhilePaused());
}

TEST_F(BotTest, BotsWalkTheChainForwardsAndBackWithoutEnd) {
    WriteLevel(1, 1,
               Level(BotPos("P1", 300, 300) + BotPos("P2", 340, 300) + BotPos("P3", 380, 300) +
                     BotPos("P4", 420, 300) + Bot("Forth", 276, 276) +
                     Bot("Back", 396, 276, "Direction=Backwards")));
    LoadLevel();
    MINING_BOT* forth = All<MINING_BOT>()[0];
    MINING_BOT* back = All<MINING_BOT>()[1];
    std::vector<int> forthSeen{forth->index}, backSeen{back->index};
    // The loop ends when both records are long enough or after 3000 frames; a record that falls
    // short is padded with zeros by resize and fails the comparison.
    for (int i = 0; i < 3000 && (forthSeen.size() < 9 || backSeen.size() < 8); ++i) {
        Frame();
        if (forth->index != forthSeen.back()) forthSeen.push_back(forth->index);
        if (back->index != backSeen.back()) backSeen.push_back(back->index);
    }
    forthSeen.resize(9);
    backSeen.resize(8);
    // The walk turns at each end without repeating the end index: 0, 1, 2, 3 and back through 2,
    // 1, 0.
    EXPECT_EQ(forthSeen, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
    EXPECT_EQ(backSeen, (std::vector<int>{3, 2, 1, 0, 1, 2, 3, 2}));
}

TEST_F(BotTest, ABackwardsBotFirstWalksDownTheChain) {
    WriteLevel(1, 1,
               Level(BotPos("P1", 300, 300) + BotPos("P2", 340, 300) + BotPos("P3", 380, 300) +
                     Bot("Back", 396, 276, "Direction=Backwards")));
    LoadLevel();
    MINING_BOT* back = First<MINING_BOT>();
    EXPECT_EQ(Walk(back, 7), (std::vector<int>{2, 1, 0, 1, 2, 1, 0}));
    // It turns to the next waypoint standing with its centre on the last one.
    const int reached = back->index;
    // The index changes only once the bot's centre stands exactly on the waypoint it reached.
    ASSERT_TRUE(FrameUntil([&] { return back->index != reached; }, 200));
    const ACTION& at = MINING_BOT::Waypoints()[unsigned(reached)];
    EXPECT_EQ(back->WorldXCenter(), at.x);
    EXPECT_EQ(back->WorldYCenter(), at.y);
}

TEST_F(BotTest, AtAMarkedWaypointTheBotOpensMinesAndCloses) {
    struct Case {
        const char* action;
        int lowest, highest; // frames while opening
    } cases[] = {{"MineLeft", 0, 10}, {"MineRight", 11, 24}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Play(BotPos("P1", 300, 300) + BotPos("P2", 340, 300, c.action) + Bot("B", 276, 276)));
        MINING_BOT* bot = First<MINING_BOT>();
        ASSERT_TRUE(FrameUntil([&] { return bot->state == MINING_BOT::OPENING; }, 300)) << c.action;
        EXPECT_EQ(bot->index, 1);
        EXPECT_EQ(bot->WorldXCenter(), 340); // at the waypoint: the level's start did not cut the walk short
        bool sideOk = true;
        ASSERT_TRUE(FrameUntil(
            [&] {
                const int f = bot->GetCurrentImage();
                if (f != 0 && (f < c.lowest || f > c.highest)) sideOk = false;
                return bot->state == MINING_BOT::MINING;
            },
            200))
            << c.action;
        EXPECT_TRUE(sideOk) << c.action;
        // Opening ends on the highest frame of its side.
        EXPECT_EQ(bot->GetCurrentImage(), c.highest) << c.action;
        // The mining wait lies between 1000 and 5000, and the closing starts between wait and wait
        // + 20 later in harness time.
        EXPECT_GE(bot->wait, 1000u);
        EXPECT_LE(bot->wait, 5000u);
        const uint64_t mined = harness->Now();
        ASSERT_TRUE(FrameUntil([&] { return bot->state == MINING_BOT::CLOSING; }, 600)) << c.action;
        EXPECT_GE(harness->Now() - mined, bot->wait);
        EXPECT_LE(harness->Now() - mined, bot->wait + 20);
        ASSERT_TRUE(FrameUntil([&] { return bot->state == MINING_BOT::WALKING; }, 200)) << c.action;
        EXPECT_EQ(bot->GetCurrentImage(), 0) << c.action;
        // P2 is the last of two waypoints, so after closing the bot walks back towards index 0.
        EXPECT_EQ(bot->index, 0); // on to the next waypoint
        EXPECT_TRUE(bot->IsMoving());
        app->ClearLevel();
    }
}

TEST_F(BotTest, APauseHidesTheBotAndFreezesItsMining) {
    ASSERT_TRUE(Play(BotPos("P1", 300, 300) + BotPos("P2", 340, 300, "MineLeft") + Bot("B", 276, 276)));
    MINING_BOT* bot = First<MINING_BOT>();
    ASSERT_TRUE(FrameUntil([&] { return bot->state == MINING_BOT::MINING; }, 400));
    // Over 700 paused frames the mining timer may advance by at most 10, and the bot is hidden.
    const int64_t mined = bot->timer.ElapsedMs();
    app->ChangeState(PAUSED);
    Frame(700);
    EXPECT_FALSE(bot->IsVisible());
    EXPECT_EQ(bot->state, MINING_BOT::MINING);
    EXPECT_LE(bot->timer.ElapsedMs(), mined + 10);
    app->ChangeState(PLAYING);
    Frame();
    EXPECT_TRUE(bot->IsVisible());
}

TEST_F(BotTest, ABotWithFewerThanTwoWaypointsStandsStill) {
    // Two cases: no waypoint before the bot, and one. P2 follows the bot's section, so it never
    // counts.
    for (const std::string& before : {std::string(), BotPos("P1", 300, 300)}) {
        KvLogCapture log;
        ASSERT_TRUE(Play(before + Bot("B", 500, 200) + BotPos("P2", 340, 300)));
        MINING_BOT* bot = First<MINING_BOT>();
        // The bot draws one "stands still" warning, stays at its XPos and YPos, and leaves the
        // game playing.
        EXPECT_EQ(log.WarningsContaining("stands still"), 1);
        Frame(100);
        EXPECT_FALSE(bot->IsMoving());
        EXPECT_EQ(bot->WorldX(), 500);
        EXPECT_EQ(bot->WorldY(), 200);
        EXPECT_EQ(app->CurrentState(), PLAYING);
        app->ClearLevel();
        // Clearing the level empties the shared waypoint list.
        EXPECT_EQ(MINING_BOT::Waypoints().GetCount(), 0);
    }
}

// The waypoints of a level whose bot is not created stay in the list after that level. Loading the
// same level again replaces them instead of adding to them.
TEST_F(BotTest, WaypointsOfALevelWithoutBotsStayWithThatLevel) {
    // A level whose bot is left out: its waypoints stay behind when the level is cleared.
    WriteLevel(1, 1,
               Level(BotPos("P1", 300, 300) + BotPos("P2", 340, 300) + BotPos("P3", 380, 300) +
                     Bot("B", 276, 276, "ShouldCreate=false")));
    ASSERT_TRUE(StartLevel(1, 1));
    EXPECT_EQ(MINING_BOT::Waypoints().GetCount(), 3);
    // The same level again keeps three, not six.
    ASSERT_TRUE(StartLevel(1, 1));
    EXPECT_EQ(MINING_BOT::Waypoints().GetCount(), 3);
    // Another level's bots walk only their own waypoints.
    WriteLevel(1, 2, Level(BotPos("Q1", 500, 300) + BotPos("Q2", 600, 300) + Bot("B", 476, 276)));
    ASSERT_TRUE(StartLevel(1, 2));
    MINING_BOT* bot = First<MINING_BOT>();
    ASSERT_NE(bot, nullptr);
    // Level 1,2's bot counts only its own two waypoints, and the list now begins with Q1 at x 500.
    EXPECT_EQ(bot->count, 2);
    EXPECT_EQ(MINING_BOT::Waypoints().GetHead().x, 500);
    // And a level whose first bot comes before any waypoint gets none of those left behind.
    ASSERT_TRUE(StartLevel(1, 1));
    ASSERT_EQ(MINING_BOT::Waypoints().GetCount(), 3);
    WriteLevel(1, 3, Level(Bot("B", 476, 276) + BotPos("R1", 500, 300)));
    ASSERT_TRUE(StartLevel(1, 3));
    // Three waypoints are left from level 1,1, yet the bot defined before R1 counts none of them.
    EXPECT_EQ(First<MINING_BOT>()->count, 0);
}

TEST_F(BotTest, TouchingABotDestroysTheCab) {
    ASSERT_TRUE(Play(BotPos("P1", 300, 300) + BotPos("P2", 340, 300) + Bot("B", 276, 276)));
    MINING_BOT* bot = First<MINING_BOT>();
    Frame(20);
    PlaceCab(bot->WorldXCenter(), bot->WorldYCenter());
    // Touching the bot crashes the cab within 5 frames.
    ASSERT_TRUE(FrameUntil([&] { return app->CurrentState() != PLAYING; }, 5));
    EXPECT_EQ(app->CurrentState(), CRASHED);
}

} // namespace
} // namespace hazardtest
