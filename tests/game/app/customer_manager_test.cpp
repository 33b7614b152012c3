// The passenger manager: customer definitions, the spawn delay, pads and kinds of new passengers,
// the falling fare, landings, the destination and the delivery with fare and tip.
#include "passenger_fixture.h"

#include "passengers/businessman.h"
#include "passengers/oldman.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "level_objects/sliding_door.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_random.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace paxtest {
namespace {

// Scripted RandomRange answers for as long as it lives; unscripted draws give the low bound.
class RandomScript {
public:
    // Installs a source that hands out the queued raw 64-bit draws front first; once the queue
    // runs dry it answers 0, which RandomRange turns into its low bound.
    RandomScript() {
        KvSetRandomSource([this]() -> uint64_t {
            if (m_draws.empty()) return 0;
            const uint64_t v = m_draws.front();
            m_draws.pop_front();
            return v;
        });
    }
    // Uninstalling on destruction ties the script to this object's scope, so draws made after it
    // are no longer scripted.
    ~RandomScript() { KvSetRandomSource(nullptr); }
    // The next RandomRange(lo, hi) answers v.
    RandomScript& Range(int v, int lo, int hi) {
        // The span is formed in long long and then 128 bits, so hi - lo + 1 cannot overflow int
        // and the shift below has room.
        const unsigned __int128 range = (unsigned __int128)((long long)hi - lo + 1);
        const unsigned __int128 offset = (unsigned __int128)((long long)v - lo);
        // Queues the ceiling of offset·2^64 / range, the first raw value of the offset-th of range
        // equal slices of the 64-bit space. Example: Range(1, 0, 1) gives range 2 and offset 1,
        // and (2^64 + 1) / 2 = 2^63, the start of the upper half; Range(lo, lo, hi) always queues
        // 0.
        m_draws.push_back(uint64_t(((offset << 64) + range - 1) / range));
        return *this;
    }

private:
    // Raw draws waiting to be returned, front first.
    std::deque<uint64_t> m_draws;
};

// Copies the list head to tail so a test can compare its order with EXPECT_EQ.
std::vector<int> Pads(const LIST<int>& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
    return out;
}

// Empties the list before adding, so it ends up holding exactly the given pads in the given order.
void SetPads(LIST<int>& list, const std::vector<int>& pads) {
    list.RemoveAll();
    for (int p : pads) list.AddTail(p);
}

class ManagerTest : public PaxTest {
protected:
    // The next passenger, the spawn's shuffle leaving the pads in their order.
    MAN* SpawnInOrder() {
        // The script lives for the whole Spawn call, covering every draw of the shuffle.
        RandomScript script;
        // Each RandomRange(0, i), for i from the last index down to 1, answers i, so every swap is
        // of an entry with itself; a list of 0 or 1 pads queues nothing.
        for (int i = app->m_customerPads.GetCount() - 1; i >= 1; --i) script.Range(i, 0, i);
        return Spawn();
    }
    // A passenger on the cab, bound for `destination`.
    MAN* Rider(int destination) {
        MAN* man = Spawn();
        // Boarding picks a destination, which the next line overrides.
        EXPECT_TRUE(Board(man));
        app->SetDestinationPad(destination);
        // Clearing the recorded sounds leaves only what follows the boarding for Plays to count.
        ClearPlays();
        return man;
    }
    // Lands on the destination and delivers.
    void Deliver() { Land(app->m_destinationPadNumber); }
};

// --- Definitions from the level --------------------------------------------------------------------

TEST_F(ManagerTest, CustomersBecomeDefinitionsPadsAndKinds) {
    LoadLevel(1);
    ASSERT_EQ(app->m_customers.GetCount(), 4);
    const MANDEF& first = app->m_customers.GetHead();
    EXPECT_EQ(first.pad, 1);
    EXPECT_EQ(first.bonus, 1500);
    EXPECT_EQ(first.minBonus, 0);
    EXPECT_TRUE(first.available);
    EXPECT_EQ(first.kind, nullptr);
    EXPECT_EQ(first.GetHookWorldPos(), CPoint(136, 424));
    std::vector<int> pads = Pads(app->m_customerPads);
    // Sorted first, since only which pads are listed is checked here, not their order.
    std::sort(pads.begin(), pads.end());
    EXPECT_EQ(pads, (std::vector<int>{1, 2, 3, 4}));
    // The kinds list holds a single entry, MAN, for this level's four customers.
    ASSERT_EQ(app->m_passengerKinds.GetCount(), 1);
    EXPECT_EQ(app->m_passengerKinds.GetHead(), "MAN");
}

TEST_F(ManagerTest, ACustomerOnAPadOutside1To9IsLeftOutWithAWarning) {
    KvLogCapture log;
    LoadLevel(4);
    // Pads 0 and 10 each raise exactly one warning, and neither definition is kept.
    EXPECT_EQ(log.WarningsContaining("Pad 0 is not 1 to 9"), 1);
    EXPECT_EQ(log.WarningsContaining("Pad 10 is not 1 to 9"), 1);
    std::vector<int> pads = Pads(app->m_customerPads);
    std::sort(pads.begin(), pads.end());
    EXPECT_EQ(pads, (std::vector<int>{2, 3}));
    EXPECT_EQ(app->m_passengerKinds.GetCount(), 1) << "the refused WOMAN names no kind";
}

TEST_F(ManagerTest, FaresStopAtTheTopOfTheirRange) {
    std::string level = FixtureText(1);
    const std::string from = "[Customer1]\nPiece=MAN\n";
    // Inserts values above the 32-bit signed maximum right after Customer1's Piece line.
    level.replace(level.find(from), from.size(), from + "Bonus=4000000000\nMinBonus=3000000000\n");
    // The mode is set before the load, so the fares are doubled as they are read from the level.
    app->m_gameMode = 1;
    LoadLevelText(level);
    // Cut to the most the panel's nine digits show.
    EXPECT_EQ(app->FindManDef(1)->bonus, 999999999);
    EXPECT_EQ(app->FindManDef(1)->minBonus, 999999999);
    EXPECT_EQ(app->FindManDef(2)->bonus, 3000) << "doubled in EXPERT";
    // Puts the mode back for the tests that follow.
    app->m_gameMode = 0;
}

TEST_F(ManagerTest, ADefinitionAssignedToItselfKeepsItsSpawnPoint) {
    MANDEF def;
    // The hook is reached through ->, so a default MANDEF already holds a hook object.
    def.hook->SetWorldPos(40, 50);
    MANDEF& same = def;
    // Self-assignment through a reference must neither drop nor double-count the shared hook.
    def = same;
    ASSERT_NE(def.hook.Get(), nullptr);
    // Still one reference: the block was not released and re-taken.
    EXPECT_EQ(def.hook.Block()->count, 1);
    EXPECT_EQ(def.GetHookWorldPos(), CPoint(40, 50));
    MANDEF copy = def;
    // Copying shares the same block, raising its count to 2.
    EXPECT_EQ(def.hook.Block()->count, 2);
    copy = def;
    // Assigning a definition that already shares the block leaves the count at 2.
    EXPECT_EQ(def.hook.Block()->count, 2);
}

// --- The shuffle -----------------------------------------------------------------------------------

struct ShuffleCase {
    std::vector<int> pads;
    std::vector<int> draws; // RandomRange(0, i) for i = n - 1 down to 1
    std::vector<int> expected;
};

TEST_F(ManagerTest, TheShuffleSwapsFromTheEndWithScriptedDraws) {
    // The five-pad case traced: [1,2,3,4,5]; i = 4 draws 1, swap -> [1,5,3,4,2]; i = 3 draws 3, no
    // change; i = 2 draws 0 -> [3,5,1,4,2]; i = 1 draws 1, no change. Lists of 0 or 1 pads take no
    // draw.
    const ShuffleCase cases[] = {
        {{}, {}, {}},
        {{7}, {}, {7}},
        {{1, 2}, {0}, {2, 1}},
        {{1, 2}, {1}, {1, 2}},
        {{1, 2, 3, 4, 5}, {1, 3, 0, 1}, {3, 5, 1, 4, 2}},
    };
    for (const ShuffleCase& c : cases) {
        RandomScript script;
        // The k-th draw belongs to i = n - 1 - k, so it is queued for RandomRange(0, n - 1 - k).
        for (size_t k = 0; k < c.draws.size(); ++k) script.Range(c.draws[k], 0, int(c.pads.size() - 1 - k));
        SetPads(app->m_customerPads, c.pads);
        app->ShuffleCustomerPads();
        EXPECT_EQ(Pads(app->m_customerPads), c.expected);
    }
}

// --- The spawn -------------------------------------------------------------------------------------

TEST_F(ManagerTest, ALevelWithoutCustomersNeverGetsAPassenger) {
    // Level 3 defines no customers.
    LoadLevel(3);
    EXPECT_FALSE(app->SpawnCustomer());
    // The timer starts at zero so each Advance below reaches exactly the 4000 ms delay.
    app->m_passengerTimer.Restart();
    for (int i = 0; i < 3; ++i) {
        Advance(4000);
        app->UpdateCustomers();
        EXPECT_EQ(app->m_passenger, nullptr);
        // Near zero after each 4000 ms step shows that the failed spawn restarted the timer rather
        // than leaving it to run on.
        EXPECT_LT(app->m_passengerTimer.Elapsed(), 10u) << "the attempt repeats every 4000 ms";
    }
}

struct DelayCase {
    const char* name;
    unsigned after;
    bool paused;
    bool spawns;
};

TEST_F(ManagerTest, TheNextPassengerComes4000MsAfterTheLastLeft) {
    const DelayCase cases[] = {
        {"3999 ms", 3999, false, false},
        {"4000 ms", 4000, false, true},
        {"paused", 10000, true, false},
    };
    LoadLevel(1);
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no passenger and a fresh timer, so only its own wait counts.
        app->m_passenger = nullptr;
        app->m_passengerTimer.Restart();
        // While paused the timer stands still, so even 10000 ms on the clock does not reach the
        // delay.
        if (c.paused) KvTickCount::PauseAll();
        Advance(c.after);
        app->UpdateCustomers();
        EXPECT_EQ(app->m_passenger != nullptr, c.spawns);
        // Resumed here so the next case runs on a moving clock.
        if (c.paused) KvTickCount::ResumeAll();
    }
}

TEST_F(ManagerTest, NoPassengerWhileThePoliceRobotIsOut) {
    LoadLevel(1);
    app->m_passengerTimer.Restart();
    // A visible police robot holds back the spawn however long the delay has run.
    app->m_police.Show();
    Advance(60000);
    app->UpdateCustomers();
    EXPECT_EQ(app->m_passenger, nullptr);
    app->m_police.Hide();
    // There is no further Advance: the delay has already passed, so the spawn follows as soon as
    // the robot is hidden.
    app->UpdateCustomers();
    EXPECT_NE(app->m_passenger, nullptr);
}

TEST_F(ManagerTest, ADeathRestartsTheSpawnDelay) {
    LoadLevel(1);
    MAN* man = Spawn();
    FadeIn(man);
    man->Die();
    // The police robot he summoned keeps passengers away: it has gone again.
    app->m_police.Hide();
    app->UpdateCustomers();
    EXPECT_EQ(app->m_passenger, nullptr);
    // 3990 ms is still short of 4000; the 10 ms after it makes exactly 4000, and the spawn happens
    // then.
    Advance(3990);
    app->UpdateCustomers();
    EXPECT_EQ(app->m_passenger, nullptr);
    Advance(10);
    app->UpdateCustomers();
    ASSERT_NE(app->m_passenger, nullptr);
}

TEST_F(ManagerTest, TheFirstPassengerWaitsAtPad1EvenWhenItIsUnavailable) {
    LoadLevel(1);
    // Pad 1 is marked unavailable, yet on a fresh level each spawn still goes there.
    app->SetPadAvailable(1, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Spawn()->def.pad, 1);
}

TEST_F(ManagerTest, LaterPassengersWaitAtTheFirstAvailablePadOfAFreshShuffle) {
    LoadLevel(1);
    // One delivery done makes this a later passenger, who takes a pad from the shuffle.
    app->m_deliveries = 1;
    RandomScript script;
    // 4 entries: draws for i = 3, 2, 1: [1,2,3,4] -> swap(3,0) [4,2,3,1] -> swap(2,2) -> swap(1,1).
    script.Range(0, 0, 3).Range(2, 0, 2).Range(1, 0, 1);
    SetPads(app->m_customerPads, {1, 2, 3, 4});
    app->SetPadAvailable(4, false);
    MAN* man = Spawn();
    EXPECT_EQ(Pads(app->m_customerPads), (std::vector<int>{4, 2, 3, 1}));
    // Pad 4 leads the shuffled list but is unavailable, so the first available entry, pad 2, is
    // taken.
    EXPECT_EQ(man->def.pad, 2);
}

TEST_F(ManagerTest, WithNoPadAvailableThePassengerWaitsAtPad1Again) {
    LoadLevel(1);
    // Two deliveries make him a later passenger; the emptied list leaves no pad to pick.
    app->m_deliveries = 2;
    app->m_customerPads.RemoveAll();
    EXPECT_EQ(Spawn()->def.pad, 1);
    SetPads(app->m_customerPads, {3});
    app->SetPadAvailable(3, false);
    // A list whose only pad is unavailable falls back to pad 1 the same way.
    EXPECT_EQ(Spawn()->def.pad, 1);
}

TEST_F(ManagerTest, WithoutACustomerOnPad1TheFirstAvailableCustomerTakesItsPlace) {
    LoadLevel(4);
    // Level 4 keeps customers only on pads 2 and 3, so none stands on pad 1 and the first
    // available, pad 2, is used.
    EXPECT_EQ(Spawn()->def.pad, 2);
    app->SetPadAvailable(2, false);
    EXPECT_EQ(Spawn()->def.pad, 3);
    app->SetPadAvailable(3, false);
    EXPECT_EQ(Spawn()->def.pad, 2) << "none available: the first customer";
}

TEST_F(ManagerTest, TheLastCustomerPadHasTheForcedKind) {
    LoadLevel(2);
    app->m_deliveries = 2;
    // A single pad left in the list makes this the last customer pad, where the level's forced
    // kind applies.
    SetPads(app->m_customerPads, {5});
    MAN* man = Spawn();
    EXPECT_EQ(man->def.pad, 5);
    EXPECT_NE(dynamic_cast<OLDMAN*>(man), nullptr);
    EXPECT_EQ(man->heyTaxiVoice, &OLDMAN::voices.heyTaxi);
    EXPECT_TRUE(OLDMAN::voices.loaded) << "the forced kind's voices are loaded with the level";
    // With two pads left the forced kind is not used.
    SetPads(app->m_customerPads, {4, 5});
    EXPECT_EQ(dynamic_cast<OLDMAN*>(Spawn()), nullptr);
}

TEST_F(ManagerTest, AForcedKindWithoutATemplateFallsBackToTheLevelsKinds) {
    std::string level = FixtureText(2);
    // 19 is the length of ForceLastMan=OLDMAN, so the whole entry is replaced by a kind that has
    // no template.
    level.replace(level.find("ForceLastMan=OLDMAN"), 19, "ForceLastMan=NOBODY");
    KvLogCapture log;
    LoadLevelText(level);
    app->m_deliveries = 2;
    // Two spawns at the last pad, yet only one warning in all is expected below.
    for (int i = 0; i < 2; ++i) {
        SetPads(app->m_customerPads, {5});
        MAN* man = Spawn();
        ASSERT_NE(man, nullptr);
        // The fallback comes from the level's own kinds, which here give a BUSINESSMAN.
        EXPECT_NE(dynamic_cast<BUSINESSMAN*>(man), nullptr);
    }
    EXPECT_EQ(log.WarningsContaining("NOBODY"), 1);
}

TEST_F(ManagerTest, WithoutAnyPassengerKindNoPassengerComes) {
    LoadLevel(1);
    // Clearing the kind list leaves SpawnCustomer nothing to build.
    MAN::levelKinds.RemoveAll();
    EXPECT_FALSE(app->SpawnCustomer());
    EXPECT_EQ(app->m_passenger, nullptr);
}

// --- The fare --------------------------------------------------------------------------------------

struct FareCase {
    int bonus, minBonus;
    unsigned elapsed;
    int fare;
};

TEST_F(ManagerTest, TheFareFallsACentEvery30MsDownToTheMinimum) {
    // Each 30 ms takes one cent: 30 ms -> 1499; 3000 ms takes 100 cents -> 1400; 45000 ms takes
    // 1500 cents -> 0. With a minimum of 500, 30000 ms would take 1000 cents but stops at 500.
    const FareCase cases[] = {
        {1500, 0, 29, 1500}, {1500, 0, 30, 1499},     {1500, 0, 3000, 1400},
        {1500, 0, 45000, 0}, {1500, 500, 30000, 500}, {1500, 500, 45000, 500},
    };
    LoadLevel(1);
    MAN* man = Spawn();
    for (const FareCase& c : cases) {
        SCOPED_TRACE(c.elapsed);
        man->bonus = c.bonus;
        man->minBonus = c.minBonus;
        // Restarted for each case so the elapsed time counts from that case's start.
        man->fareClock().Restart();
        Advance(c.elapsed);
        // The fare is worked out during UpdateCustomers, so m_fare is read after it.
        app->UpdateCustomers();
        EXPECT_EQ(app->m_fare, c.fare);
    }
    man->minBonus = 0;
    man->fareClock().Restart();
    // The 300 ms before the pause take 10 cents, 1500 -> 1490; the 3000 ms while paused take
    // nothing.
    Advance(300);
    KvTickCount::PauseAll();
    Advance(3000);
    app->UpdateCustomers();
    EXPECT_EQ(app->m_fare, 1490) << "frozen while paused";
    KvTickCount::ResumeAll();
}

// --- Landings --------------------------------------------------------------------------------------

TEST_F(ManagerTest, OneReactionPerLanding) {
    LoadLevel(1);
    MAN* man = Spawn();
    FadeIn(man);
    // The first landing on pad 3 brings his reaction.
    Land(3);
    ClearPlays();
    // A marker message shows whether the next landing writes to the panel.
    app->SetPanelMessage("x");
    // A second landing report with no take-off in between changes neither the panel nor the
    // sounds.
    app->OnTaxiLanded();
    EXPECT_EQ(app->GetPanelMessage(), "x");
    EXPECT_EQ(Plays("HeyTaxi"), 0);
}

TEST_F(ManagerTest, LandingElsewhereAWaitingPassengerCallsAgain) {
    LoadLevel(1);
    MAN* man = Spawn();
    FadeIn(man);
    // 6000 ms pass after he fades in, and then the cab lands on pad 3, not on his own pad 1.
    Advance(6000);
    ClearPlays();
    app->SetPanelMessage("x");
    Land(3);
    EXPECT_EQ(app->GetPanelMessage(), " HEY, TAXI!");
    EXPECT_EQ(Plays("HeyTaxi1.ogg"), 1);
    // He calls again from his own pad instead of walking to the cab.
    EXPECT_FALSE(man->walking);
}

TEST_F(ManagerTest, LandingOnAWrongPadTheRiderRepeatsHisWish) {
    LoadLevel(1);
    MAN* man = Rider(3);
    // Pad 2 is not his destination, pad 3.
    Land(2);
    EXPECT_EQ(app->GetPanelMessage(), "PAD 3 PLEASE");
    EXPECT_EQ(Plays("voices\\Man\\3.ogg"), 1);
    EXPECT_TRUE(man->aboard);
}

TEST_F(ManagerTest, AnUpPassengerIsDeliveredOnlyByLeavingTheLevel) {
    LoadLevel(1);
    MAN* man = Rider(0);
    // Marking him as going up makes any landing pad wrong.
    man->goingUp = true;
    Land(2);
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
    // The cab stands on a roof: no numbered pad.
    app->SetPanelMessage("x");
    // Clearing m_landed lets the second OnTaxiLanded count as a new landing.
    app->m_landed = false;
    app->m_touchedPad = 0;
    app->OnTaxiLanded();
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
    EXPECT_TRUE(man->aboard);
    // He is still aboard and nothing counts as delivered.
    EXPECT_EQ(app->m_deliveries, 0);
}

TEST_F(ManagerTest, NoPassengerBoardsOnSurfacesThatAreNoPad) {
    LoadLevel(1);
    MAN* man = Spawn();
    // His definition and the touched pad are both 0, so the numbers match; yet 0 is no pad, so he
    // must not walk to the cab.
    man->def.pad = 0;
    FadeIn(man);
    app->m_touchedPad = 0;
    app->OnTaxiLanded();
    app->UpdateCustomers();
    EXPECT_FALSE(man->walking);
}

TEST_F(ManagerTest, TheTouchedPadCarriesTheCabWhenItMovesAndFiresItsTrigger) {
    std::string level = FixtureText(1);
    // The 16 characters cover the section header and its Type line, so pad 3 becomes a moving
    // anchor pad with the keys given here.
    level.replace(
        level.find("[Pad3]\nType=Pad\n"), 16,
        "[Pad3]\nType=MovingPad\nInGameType=MovingPad\nIsAnchor=true\nXMove=600\nYMove=464\nMoveTime=4000\n");
    // Pad 2 now fires Gate1 when touched.
    level.replace(level.find("[Pad2]\nType=Pad\n"), 16, "[Pad2]\nType=Pad\nActivate=Gate1\n");
    // Adds the gate and an unnumbered pad (Pad=0) that also names Gate1.
    level +=
        "\n[Gate]\nPiece=VSLIDER\nId=Gate1\nXPos=300\nYPos=300\n"
        "\n[PadZero]\nType=Pad\nPad=0\nActivate=Gate1\nFilename=Art\\Common\\pad1.png\nXPos=600\nYPos=100\n";
    LoadLevelText(level);
    // Starting the level objects and stepping five frames sets the moving pad going, so its
    // velocity is nonzero.
    app->StartLevelObjects();
    Step(5);
    PAD* moving = app->FindPad(3);
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(moving->GetXVelocity(), 0);
    Land(3);
    EXPECT_EQ(app->m_taxi.GetCarrier(), moving) << "a moving pad carries the cab";
    // Detaching by hand shows that the next landing, not leftover state, decides the carrier.
    app->m_taxi.MoveWith(nullptr);
    Land(1);
    EXPECT_EQ(app->m_taxi.GetCarrier(), nullptr) << "a pad standing still does not";

    // The gate is the only piece, so it is the head of the list.
    ASSERT_EQ(app->m_pieces.GetCount(), 1);
    auto* gate = dynamic_cast<VSLIDER*>(app->m_pieces.GetHead());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->open);
    Land(2);
    EXPECT_TRUE(gate->open) << "the pad's Activate fires at the touch-down";
    // Waits, within the step limit of 500, until the gate can fire again, so a firing in the last
    // check would show.
    ASSERT_TRUE(harness->StepUntil(
        *app, [&] { return gate->CanTrigger(); }, 500));
    Land(4);
    // After the landing on pad 4 the cab is put on a surface that is no pad, with m_landed cleared
    // so that the landing is taken again.
    app->m_touchedPad = 0;
    app->m_landed = false;
    app->OnTaxiLanded();
    EXPECT_TRUE(gate->open) << "a surface that is no pad fires nothing, not even an unnumbered pad's trigger";
}

// --- Destination and delivery ----------------------------------------------------------------------

TEST_F(ManagerTest, TheDestinationIsTheNextAvailablePadOfTheShuffledOrder) {
    LoadLevel(1);
    // Pad 1 comes first, so the first passenger stands there; 4 is unavailable, so the first pad
    // left for his destination is 2.
    SetPads(app->m_customerPads, {1, 4, 2, 3});
    app->SetPadAvailable(4, false);
    // SpawnInOrder keeps this order through the spawn's shuffle.
    MAN* man = SpawnInOrder();
    ASSERT_TRUE(Board(man));
    EXPECT_EQ(app->m_destinationPadNumber, 2);
    EXPECT_EQ(app->GetPanelMessage(), "PAD 2 PLEASE");
    EXPECT_TRUE(app->FindManDef(1)->available) << "his own pad is available again";
    ASSERT_NE(app->m_destinationPad, nullptr);
    EXPECT_EQ(app->m_destinationPad->number, 2);
}

TEST_F(ManagerTest, WithNoPadLeftHeAsksToGoUpAndTheDoorOpens) {
    LoadLevel(1);
    app->m_deliveries = 2;
    // Two deliveries and an empty list leave no destination pad.
    app->m_customerPads.RemoveAll();
    // The beam is switched on so that its hiding shows the door opening for his ride up.
    app->m_doorBeam.TurnOn();
    MAN* man = Spawn();
    ASSERT_TRUE(Board(man));
    EXPECT_EQ(man->def.pad, 1);
    EXPECT_EQ(app->m_destinationPadNumber, 0);
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
    EXPECT_FALSE(app->m_doorBeam.IsVisible());
}

struct DeliveryCase {
    const char* name;
    int minBonus;
    unsigned rideMs; // fare clock at landing
    bool happy;
    int fare;
    int tip;
    const char* voice;
};

TEST_F(ManagerTest, ADeliveryPaysTheFareAndAGentleRideATip) {
    const DeliveryCase cases[] = {
        {"gentle", 0, 3000, true, 1400, 321, "thanks.ogg"},
        {"at the minimum", 1450, 3000, true, 1450, 0, "thanks.ogg"},
        {"rough", 0, 3000, false, 1400, 0, "YouSuck.ogg"},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(1);
        app->m_deliveries = 0;
        app->m_levelFares = app->m_levelTips = 0;
        app->m_score = 0;
        // He spawns at pad 1, and the next pad in the order, 3, becomes his destination.
        SetPads(app->m_customerPads, {1, 3, 2, 4});
        MAN* man = SpawnInOrder();
        ASSERT_TRUE(Board(man));
        ASSERT_EQ(app->m_destinationPadNumber, 3);
        man->minBonus = c.minBonus;
        man->happy = c.happy;
        // The fare clock restarts after boarding so the ride lasts exactly rideMs.
        man->fareClock().Restart();
        Advance(c.rideMs);
        app->UpdateCustomers();
        // The script starts after the ride, so its one draw answers the tip's RandomRange(100,
        // 500).
        RandomScript script;
        script.Range(321, 100, 500);
        ClearPlays();
        Deliver();
        EXPECT_EQ(app->m_deliveries, 1);
        EXPECT_FALSE(man->aboard);
        EXPECT_EQ(app->m_levelFares, c.fare);
        EXPECT_EQ(app->m_levelTips, c.tip);
        EXPECT_EQ(app->m_score, c.fare + c.tip);
        EXPECT_EQ(Plays(c.voice), 1);
        EXPECT_EQ(app->GetPanelMessage(), "   THANKS!");
        EXPECT_EQ(Pads(app->m_customerPads), (std::vector<int>{2, 4}))
            << "his pad and the destination struck";
        EXPECT_TRUE(man->walking);
        EXPECT_TRUE(man->exiting);
        // He walks off at the height of the customer definition at pad 3.
        const CPoint home = app->FindManDef(3)->GetHookWorldPos();
        EXPECT_EQ(man->WorldY(), home.y);
        app->UpdateCustomers();
        EXPECT_EQ(app->m_passenger, nullptr) << "released at the next step";
        EXPECT_TRUE(harness->StepUntil(
            *app, [&] { return MAN::allPassengers.Find(man) == nullptr; }, 2000))
            << "he walks off and fades out";
    }
}

TEST_F(ManagerTest, OnARingTheDeliveredManWalksToHisSpotOnThePadTheCabStandsOn) {
    // The cab has gone a lap round a ring 4000 px wide: pad 3 (and the cab on it) lies a lap on
    // from where the level put it; he walks to his spot on that pad, not a lap back through the air.
    int target[2] = {};
    for (int lap : {0, 1}) {
        LoadLevel(1);
        // The world wraps horizontally every 4000 px for this lap.
        LUMEN::SetWrap(4000, -1);
        Rider(3);
        MAN* man = app->m_passenger;
        PAD* pad = app->FindPad(3);
        // Moving pad 3 a whole lap on puts it where the cab stands after going round.
        pad->SetWorldPos(pad->WorldX() + lap * 4000, pad->WorldY());
        Deliver();
        EXPECT_TRUE(man->walking) << lap;
        // Saved for each lap; the two must differ by exactly the 4000 px moved.
        target[lap] = man->walkTarget;
        app->UpdateCustomers();
        // The wrap is undone before the next lap and the next test.
        LUMEN::SetWrap(-1, -1);
    }
    EXPECT_EQ(target[1], target[0] + 4000);
}

TEST_F(ManagerTest, WithoutADefinitionAtTheDestinationHeFadesOutBesideTheCab) {
    LoadLevel(1);
    MAN* man = Rider(3);
    // Drops the definition at index 2, leaving the destination pad 3 with no spot to walk to.
    app->m_customers.RemoveAt(app->m_customers.FindIndex(2));
    Deliver();
    EXPECT_TRUE(man->vanishing);
    // With no spot to walk to, he is placed at the cab's centre and vanishes there.
    EXPECT_EQ(man->ScreenXCenter(), app->m_taxi.ScreenXCenter());
    app->UpdateCustomers();
    EXPECT_EQ(app->m_passenger, nullptr);
    EXPECT_TRUE(harness->StepUntil(
        *app, [&] { return MAN::allPassengers.Find(man) == nullptr; }, 500));
}

TEST_F(ManagerTest, ACarriedRiderStrikesHisOldPadNumberAndPad1OrNothingWhenHeWentUp) {
    for (bool wentUp : {false, true}) {
        SCOPED_TRACE(wentUp ? "went up" : "bound for pad 3");
        LoadLevel(1);
        app->m_deliveries = 0;
        SetPads(app->m_customerPads, {4, 3, 1, 2});
        MAN* man = Rider(1);
        // Made on the last level at its pad 3; here he asks for pad 1.
        man->def.pad = 3;
        // When he went up, his pad number belongs to the last level.
        man->goingUp = wentUp;
        // Restores the list that boarding changed, so the strikes at delivery are checked against
        // a known order.
        SetPads(app->m_customerPads, {4, 3, 1, 2});
        Land(1);
        EXPECT_EQ(app->m_deliveries, 1);
        EXPECT_EQ(Pads(app->m_customerPads),
                  wentUp ? (std::vector<int>{4, 3, 1, 2}) : (std::vector<int>{4, 2}));
        // Releases him before the next iteration reloads the level.
        app->UpdateCustomers();
    }
}

TEST_F(ManagerTest, TheThirdPassengerOfFourPadsAsksToGoUpFromPad1) {
    LoadLevel(1);
    // Each delivery strikes two of level 1's four pads, the passenger's and the destination's.
    for (int fare = 0; fare < 2; ++fare) {
        MAN* man = Spawn();
        ASSERT_TRUE(Board(man));
        ASSERT_GT(app->m_destinationPadNumber, 0);
        Deliver();
        app->UpdateCustomers();
    }
    // Two deliveries of two strikes each leave the list empty.
    EXPECT_EQ(app->m_customerPads.GetCount(), 0);
    MAN* third = Spawn();
    EXPECT_EQ(third->def.pad, 1);
    ASSERT_TRUE(Board(third));
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
}

TEST_F(ManagerTest, TheThirdPassengerOfFivePadsIsTheForcedKindAtThePadLeft) {
    LoadLevel(2);
    // Level 2 has five pads; two deliveries strike four and leave one.
    for (int fare = 0; fare < 2; ++fare) {
        MAN* man = Spawn();
        ASSERT_TRUE(Board(man));
        Deliver();
        app->UpdateCustomers();
    }
    ASSERT_EQ(app->m_customerPads.GetCount(), 1);
    const int left = app->m_customerPads.GetHead();
    MAN* third = Spawn();
    EXPECT_EQ(third->def.pad, left);
    // The last customer pad brings the forced kind, OLDMAN.
    EXPECT_NE(dynamic_cast<OLDMAN*>(third), nullptr);
    ASSERT_TRUE(Board(third));
    EXPECT_EQ(app->GetPanelMessage(), " UP PLEASE!");
}

} // namespace
} // namespace paxtest
