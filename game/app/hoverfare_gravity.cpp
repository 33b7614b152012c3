// Gravity and wind on the application.
#include "app/hoverfare.h"

#include "app/gravity.h"
#include "common/game_rules.h"
#include "common/level_scaling.h"
#include "tessel/kv_random.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Saturates instead of wrapping: any value above INT_MAX becomes INT_MAX, and any below INT_MIN
// becomes INT_MIN.
int ClampToInt(__int128 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// total less percent per cent of it, the quotient truncated toward zero.
int LessPercent(__int128 total, int percent) {
    // The 128-bit product cannot overflow. Total 250 with percent 30 gives 250 - 75 = 175, total
    // -250 gives -175, and percent 100 gives 0.
    return ClampToInt(total - total * percent / 100);
}

// The characters of the constant form's first number (the number reader keeps what it can).
bool IsConstantToken(const KvString& token) {
    const char* text = token.c_str();
    // "12", "-3" or "(4*2)" qualify; "Well" and the empty text do not.
    return *text != '\0' && std::strspn(text, "1234567890*+-/()") == std::strlen(text);
}

} // namespace

// Accepts "fx, fy" for a constant pull or "Well, x, y, strength"; any other first word adds
// nothing. Forces and strength are scaled by the level scaling, but the well's position is not.
void Hoverfare::AddGravity(KvString text) {
    GravityField& field = GravityField::Get();
    text.trim();
    if (text.IsEmpty()) return;
    KvString first = text.strtok(",");
    first.trim();
    if (IsConstantToken(first)) {
        const int fx = ScaleByLevel(first.atol(), field.scaling);
        const int fy = ScaleByLevel(text.trim().atol(), field.scaling);
        field.sources.AddTail(new GT_CONSTANT(fx, fy));
    } else if (first.equi("Well")) {
        const int x = text.strtok(",").trim().atol();
        const int y = text.strtok(",").trim().atol();
        const int strength = ScaleByLevel(text.trim().atol(), field.scaling);
        field.sources.AddTail(new GT_WELL(x, y, strength));
    }
}

// The forces of every source at the sprite's centre are summed in 64 bits and the global wind
// force is added. The total is cut by percent before it becomes velocity, so percent 0 applies it
// whole.
void Hoverfare::ApplyGravity(KvSprite* sprite, int percent) {
    if (!sprite) return;
    GravityField& field = GravityField::Get();
    const int x = sprite->WorldXCenter();
    const int y = sprite->WorldYCenter();
    int64_t sx = 0;
    int64_t sy = 0;
    for (POSITION pos = field.sources.GetHeadPosition(); pos;) {
        Gravity* source = field.sources.GetNext(pos);
        int fx = 0;
        int fy = 0;
        source->GetForce(x, y, &fx, &fy);
        sx += fx;
        sy += fy;
    }
    sprite->AddVelocity(LessPercent(__int128(sx) + field.globalFx, percent),
                        LessPercent(__int128(sy) + field.globalFy, percent));
}

void Hoverfare::AddGlobalForce(int fx, int fy) {
    GravityField& field = GravityField::Get();
    // The sum is taken in 64 bits and clamped, so repeated pushes saturate rather than wrap.
    field.globalFx = ClampToInt(static_cast<int64_t>(field.globalFx) + fx);
    field.globalFy = ClampToInt(static_cast<int64_t>(field.globalFy) + fy);
}

void Hoverfare::ResetGlobalForce() {
    GravityField& field = GravityField::Get();
    field.globalFx = 0;
    field.globalFy = 0;
}

void Hoverfare::ClearGravity() {
    GravityField::Get().ClearSources();
}

void Hoverfare::SetLevelScaling(float scaling) {
    GravityField::Get().scaling = scaling;
}

float Hoverfare::LevelScaling() const {
    return GravityField::Get().scaling;
}

void Hoverfare::SetWindyLevel(bool windy) {
    GravityField& field = GravityField::Get();
    field.windyLevel = windy;
    field.windTimer.Restart();
    // The first calm's length is drawn between the game rules' first-calm bounds.
    field.windInterval = RandomRange(game_rules::kFirstCalmShortestMs, game_rules::kFirstCalmLongestMs);
}

// Wind alternates calm and gust spells. Each time a spell's interval runs out, a new interval is
// drawn, the global force is cleared and the state flips. A paused timer holds the wind as it is.
void Hoverfare::UpdateWind() {
    GravityField& field = GravityField::Get();
    if (!field.windyLevel || field.windTimer.IsPaused()) return;
    if (field.windTimer.ElapsedMs() < field.windInterval) return;
    field.windTimer.Restart();
    field.windInterval = RandomRange(game_rules::ShortestSpellMs(m_gameMode == 1),
                                     game_rules::LongestSpellMs(m_gameMode == 1));
    ResetGlobalForce();
    if (field.windOn) {
        // Calm: the gust's sound plays out.
        field.windOn = false;
        return;
    }
    // Gust strength follows the cab's horizontal thrust. The bounds are ordered with min and max
    // in case the weakest exceeds the strongest, and a random draw picks the sign.
    const int64_t thrust = m_taxi.thrustX;
    const int lo = ClampToInt(game_rules::WeakestGust(thrust));
    const int hi = ClampToInt(game_rules::StrongestGust(thrust));
    const int strength = RandomRange(std::min(lo, hi), std::max(lo, hi));
    const int64_t force = RandomRange(0, 1) != 0 ? -static_cast<int64_t>(strength) : strength;
    AddGlobalForce(ClampToInt(force), 0);
    field.windOn = true;
    m_windSound.Play();
}
