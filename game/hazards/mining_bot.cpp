/*
 * Walks deadly bots along a shared chain of waypoints read from the level's BotPos sections in
 * file order. Each bot takes the number of waypoints added before its own section and walks back
 * and forth among them. DropStaleChain clears waypoints left by another level or by an earlier
 * load of the same level. Each time the bot stops, DrawToBack advances a WALKING, OPENING, MINING,
 * CLOSING cycle, and WalkOn turns the walk round at either end. The chain is emptied when the last
 * bot is destroyed.
 */
#include "hazards/mining_bot.h"

#include "tessel/kv_log.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

namespace {

// Live bots; the chain is emptied when this drops to zero.
int instances = 0;
// The level file and the first section of the chain: waypoints stay with their level.
KvString chainFile;
KvString chainFirst;

// Opening plays from frame 0 outward, and closing plays the same frames reversed so that it ends
// on frame 0. The right side starts at 0 and then jumps to 11.
const int kOpenLeft[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const int kCloseLeft[] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
const int kOpenRight[] = {0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
const int kCloseRight[] = {24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 0};

// N is taken from the array, so the animation length always matches the table.
template <size_t N> void PlayOnce(KvSprite& bot, const int (&frames)[N]) {
    bot.SetAnimationSet(frames, int(N));
    bot.StartAnimation(true, false);
}

} // namespace

LIST<ACTION>& MINING_BOT::Chain() {
    static LIST<ACTION> chain;
    return chain;
}

int MINING_BOT::InstanceCount() {
    return instances;
}

void MINING_BOT::DropStaleChain(const KvInifile::SECTION& section, bool waypoint) {
    // The chain empties when the last bot goes; waypoints of a level that built no bot (a bot
    // left out by ShouldCreate) are still here when the next level loads.
    if (instances > 0) return;
    const KvString file = section.Inifile().FileName();
    const KvString name = section.Name();
    LIST<ACTION>& chain = Chain();
    // A non-empty chain from another file is stale. The first section name of the current chain
    // coming back means the same level is loading again, which would otherwise give P1,P2,P1,P2.
    const bool otherLevel = !chain.IsEmpty() && file != chainFile;
    const bool levelAgain = waypoint && !chain.IsEmpty() && name == chainFirst;
    if (otherLevel || levelAgain) chain.RemoveAll();
    // A waypoint that starts an empty chain records where the chain came from.
    if (waypoint && chain.IsEmpty()) {
        chainFile = file;
        chainFirst = name;
    }
}

void MINING_BOT::AddWaypoint(const KvInifile::SECTION& section) {
    DropStaleChain(section, true);
    ACTION a;
    const KvString action = section.Get("Action");
    // Any non-empty Action marks a mining stop; only "MineLeft" mines to the left, and every other
    // value mines to the right.
    a.action = !action.IsEmpty();
    a.right = !action.equi("MineLeft");
    a.x = section.Get("XPos").atol();
    a.y = section.Get("YPos").atol();
    Chain().AddTail(a);
}

MINING_BOT::MINING_BOT(const KvInifile::SECTION& section) : GameSprite(section) {
    DropStaleChain(section, false);
    ++instances;
    // Fixed now: waypoints from sections after this bot are never walked by it.
    count = int(Chain().GetCount());
    SetType("DeadlySubstance");
    SetAnimationDelay(50);
    backwards = section.Get("Direction").equi("Backwards");
    index = backwards ? count - 1 : 0;
    // With 0 or 1 waypoints the bot never moves, and DrawToBack returns before its state machine.
    if (count < 2) {
        KvLog(
            KV_WARN,
            "%s [%s]: a mining bot needs at least two BotPos sections before it (%d found); it stands still",
            section.Inifile().FileName().c_str(), section.Name().c_str(), count);
        return;
    }
    WalkTo(index);
}

MINING_BOT::~MINING_BOT() {
    if (--instances == 0) Chain().RemoveAll();
}

void MINING_BOT::OnLevelStart() {
    GameSprite::OnLevelStart();
    // Re-aims at the current waypoint.
    if (count >= 2 && state == WALKING) WalkTo(index);
}

void MINING_BOT::WalkTo(int i) {
    const ACTION& a = Chain()[unsigned(i)];
    MoveToV(a.x - Width() / 2, a.y - Height() / 2, 100);
}

// The walk bounces between the ends: with count 3 going forward the index goes 0, 1, 2, then turns
// to 1, 0, and turns again to 1.
void MINING_BOT::WalkOn() {
    if (backwards) {
        if (index > 0) {
            --index;
        } else {
            backwards = false;
            ++index;
        }
    } else if (index >= count - 1) {
        backwards = true;
        --index;
    } else {
        ++index;
    }
    WalkTo(index);
}

void MINING_BOT::DrawToBack() {
    GameSprite::DrawToBack();
    // Each step waits until the current walk has finished.
    if (count < 2 || IsMoving()) return;
    const ACTION& here = Chain()[unsigned(index)];
    switch (state) {
    case WALKING:
        // A waypoint without an action is passed straight through.
        if (!here.action) {
            WalkOn();
            break;
        }
        if (here.right)
            PlayOnce(*this, kOpenRight);
        else
            PlayOnce(*this, kOpenLeft);
        state = OPENING;
        break;
    case OPENING:
        if (IsAnimating()) break;
        state = MINING;
        // Mines for a random 1000 to 5000 ms.
        wait = unsigned(RandomRange(1000, 5000));
        timer.Restart();
        break;
    case MINING:
        // A paused timer holds the bot in MINING.
        if (timer.IsPaused() || timer.Elapsed() < wait) break;
        timer.Restart();
        state = CLOSING;
        if (here.right)
            PlayOnce(*this, kCloseRight);
        else
            PlayOnce(*this, kCloseLeft);
        break;
    // CLOSING: once the closing frames are done, the walk resumes.
    default:
        if (IsAnimating()) break;
        state = WALKING;
        WalkOn();
        break;
    }
}
