/*
 * Runs one pool of falling stars shared by every generator, and the debris they burst into. A
 * generator's constructor fills the class-wide Settings from its section, builds hidden stars up
 * to MaxStars (the pool capped at kMaxPool) and loads the four debris pictures once. Update then
 * waits WaveTime ms on the shared timer, reuses free stars or makes new ones, and drops each from
 * just above the world top with a random x and velocity. A star that collides deep enough in the
 * world hides, throws out four Debris and plays one of three explosion sounds. Each Debris joins a
 * static live list and deletes itself after four seconds or at level start.
 */
#include "hazards/shooting_stars.h"

#include "common/game_host.h"
#include "common/game_rules.h"
#include "common/game_states.h"
#include "common/once_per_run.h"
#include "hazards/level_section_values.h"
#include "lumen/lumen.h"
#include "tessel/kv_math.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Guards the one-time creation of the three explosion sounds in Star::Init.
OncePerRun soundsLoaded;
const char* const kStarType = "ShootingStar";

// Narrows a 64-bit speed product to int: -1000 * 3000000 clamps to -INT_MAX rather than wrapping.
int ClampInt(int64_t v) {
    // Symmetric, so that a speed can be negated.
    return static_cast<int>(std::clamp<int64_t>(v, -INT_MAX, INT_MAX));
}

// The pointer is never deleted, so a Debris destroyed during static destruction still finds a
// valid list.
std::vector<Debris*>& LiveDebris() {
    static auto* list = new std::vector<Debris*>; // pieces may outlive every generator
    return *list;
}

// A star that has fallen below the world is never seen again: it may fall in anew.
bool Free(Star* star, const RECT& world) {
    // Strictly below: a star whose top lies exactly on world.bottom is still in use.
    return !star->IsVisible() || star->WorldY() > world.bottom;
}

} // namespace

// --- Star ----------------------------------------------------------------------------------------

Star::Star() = default;
Star::~Star() = default;

// Makes the star a copy of the generator's picture and adds it to the shared pool; the caller
// decides whether it starts hidden.
void Star::Init(SHOOTING_STARS* owner) {
    if (soundsLoaded.First()) {
        for (int i = 0; i < 3; ++i)
            SHOOTING_STARS::ExplosionSound(i).Create(FormatString("Shooting Star Explodes %d.ogg", i + 1));
    }
    InitCopy(owner, false, false);
    SetAnimationDelay(100);
    StartAnimation(false, false);
    SetType(kStarType);
    ClipToPlayfield(true);
    // From here on the pool owns the star, and ~SHOOTING_STARS deletes every entry.
    SHOOTING_STARS::Stars().AddTail(this);
}

void Star::OnCollision(CString, const ISECT_INFO*) {
    // A star starts at y = -Height(), so it must fall more than 2 * Height() + kStarNoBurstBand
    // before a contact bursts it.
    if (static_cast<int64_t>(WorldY()) <= static_cast<int64_t>(Height()) + game_rules::kStarNoBurstBand)
        return;
    // Centre and velocity are read before Hide(), and the pieces are placed by screen position.
    const int cx = ScreenXCenter();
    const int cy = ScreenYCenter();
    const int64_t vx = GetXVelocity();
    const int64_t vy = GetYVelocity();
    // Four pieces, one per debris picture; a random angle of 0 to 360 and a speed of 50 to 100
    // give each its starting velocity.
    for (int i = 0; i < 4; ++i) {
        auto* piece = new Debris;
        piece->InitCopy(SHOOTING_STARS::DebrisPicture(i), false, false);
        const int angle = RandomRange(0, 360);
        const int speed = RandomRange(50, 100);
        piece->SetVelocity(ACosB(speed, angle), ASinB(speed, angle));
        piece->ClipToPlayfield(true);
        piece->Show();
        piece->SetScreenPosCenter(cx, cy);
        // Thousandths: the star's own velocity is taken off, so the pieces spring back.
        piece->AddVelocity(ClampInt(-1000 * vx), ClampInt(-1000 * vy));
        piece->SetAnimationDelay(100);
        piece->StartAnimation(false, false);
    }
    // Hiding returns the star to the pool, since Free() counts any hidden star as available.
    Hide();
    // One of the three sounds at random, played at the star's world centre.
    const int sound = RandomRange(0, 2);
    if (g_app)
        g_app->PlayPositional(&SHOOTING_STARS::ExplosionSound(sound), KvPoint(WorldXCenter(), WorldYCenter()),
                              10000);
}

// --- Debris --------------------------------------------------------------------------------------

Debris::Debris() : KvSprite(1, true, true), KvTickCount(true) {
    // The destructor removes the piece again, so Live() holds exactly the pieces not yet
    // destroyed, in creation order.
    LiveDebris().push_back(this);
}

Debris::~Debris() {
    std::vector<Debris*>& live = LiveDebris();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<Debris*>& Debris::Live() {
    return LiveDebris();
}

// Each draw applies gravity and then checks whether the piece's life is over: at START_LEVEL every
// leftover piece goes, and otherwise a piece goes after 4000 ms on its own timer while that timer
// is not paused.
void Debris::DrawToBack() {
    KvSprite::DrawToBack();
    if (!g_app) return;
    g_app->ApplyGravity(this, 0);
    if (g_app->CurrentState() == START_LEVEL)
        DeleteMe();
    else if (!IsPaused() && ElapsedMs() >= 4000)
        DeleteMe();
}

// --- SHOOTING_STARS ------------------------------------------------------------------------------

SHOOTING_STARS::Settings& SHOOTING_STARS::Values() {
    // One Settings for the whole class: each new generator overwrites it, so with several
    // generators the last one built rules every wave.
    static Settings settings;
    return settings;
}

// The list itself lives for the run; only the stars in it are deleted, by ~SHOOTING_STARS.
LIST<Star*>& SHOOTING_STARS::Stars() {
    static auto* stars = new LIST<Star*>;
    return *stars;
}

// Shared by all generators; every constructor and OnPlayStart restart it.
KvTickCount& SHOOTING_STARS::WaveTimer() {
    static auto* timer = new KvTickCount(true);
    return *timer;
}

// i is clamped to 0..3, so an index out of range returns the nearest picture instead of reading
// past the array.
KvTiledOverlay& SHOOTING_STARS::DebrisPicture(int i) {
    static KvTiledOverlay pictures[4];
    return pictures[std::clamp(i, 0, 3)];
}

// Clamped to 0..2 for the same reason.
KvWave& SHOOTING_STARS::ExplosionSound(int i) {
    static auto* sounds = new KvWave[3];
    return sounds[std::clamp(i, 0, 2)];
}

// GameMode 1 sets expert, and game_rules receives it for both the star counts and the speeds.
SHOOTING_STARS::SHOOTING_STARS(KvInifile::SECTION section) : GameSprite(section) {
    WaveTimer().Restart();
    const bool expert = g_app && g_app->GameMode() == 1;
    // Values are widened to 64 bits so the game_rules scaling works before ClampInt narrows them.
    auto number = [&](const char* key) { return static_cast<int64_t>(section.Get(key).atol()); };
    auto speed = [&](const char* key) { return ClampInt(game_rules::StarSpeed(number(key), expert)); };
    Settings& s = Values();
    s.WaveTime = static_cast<int>(number("WaveTime"));
    // Both counts are capped at kMaxWave.
    s.MinStars = LimitCount(section, "MinStars", game_rules::StarCount(number("MinStars"), expert), kMaxWave);
    s.MaxStars = LimitCount(section, "MaxStars", game_rules::StarCount(number("MaxStars"), expert), kMaxWave);
    s.MinX = static_cast<int>(number("MinX"));
    s.MaxX = static_cast<int>(number("MaxX"));
    s.VelYMin = speed("VelYMin");
    s.VelYMax = speed("VelYMax");
    s.VelXMin = speed("VelXMin");
    s.VelXMax = speed("VelXMax");

    // Stops at kMaxPool stars in total across generators: with 990 already pooled and MaxStars 20,
    // only 10 are added.
    for (int i = 0; i < s.MaxStars && Stars().GetCount() < kMaxPool; ++i) {
        auto* star = new Star;
        star->Init(this);
        star->Hide();
    }

    // The debris pictures live beside the stars' picture. They are loaded once for the run (again
    // only when a shut-down emptied them or a first folder lacked them).
    const bool named = !section.Get("FileName").IsEmpty();
    const KvString file = LevelPictureName(section, "FileName");
    // Skipped only when a FileName was given but did not resolve; with no FileName key the loading
    // still runs.
    if (!named || !file.IsEmpty()) {
        const KvString folder = ExtractDirectory(file);
        // Piece 1 has 8 frames and pieces 2 to 4 have 9 each, all in one row.
        const int frames[4] = {8, 9, 9, 9};
        for (int i = 0; i < 4; ++i) {
            KvTiledOverlay& picture = DebrisPicture(i);
            // A picture already loaded (width above 0) is kept, so only the first generator with a
            // usable folder loads it.
            if (picture.Width() > 0) continue;
            const KvString name = folder + FormatString("Debris%d.png", i + 1);
            const KvString mask = folder + FormatString("Debris%d_mask.bmp", i + 1);
            picture.InitMasked(name, mask, frames[i], 1, frames[i]);
        }
    }
    // Each generator shows all four pictures, whatever the load did; each destructor hides them.
    for (int i = 0; i < 4; ++i) DebrisPicture(i).KvSurface::Show();
    // The generator never draws; its picture only serves as the one the stars copy.
    m_draw = 0;
}

// Deletes every pooled star, including those that other generators made.
SHOOTING_STARS::~SHOOTING_STARS() {
    LIST<Star*>& stars = Stars();
    while (!stars.IsEmpty()) delete stars.RemoveHead();
    for (int i = 0; i < 4; ++i) DebrisPicture(i).KvSurface::Hide();
}

void SHOOTING_STARS::Update() {
    const Settings& s = Values();
    KvTickCount& timer = WaveTimer();
    // A negative WaveTime, taken unsigned, never comes round.
    if (timer.IsPaused() || timer.Elapsed() < static_cast<DWORD>(s.WaveTime)) return;
    timer.Restart();
    // n may exceed the free stars. New ones are made until the pool reaches kMaxPool, and then the
    // wave stops short.
    const int n = RandomRange(s.MinStars, s.MaxStars);
    const RECT world = LUMEN::GetWorldRect();
    LIST<Star*>& stars = Stars();
    for (int i = 0; i < n; ++i) {
        Star* star = nullptr;
        // The first free star in pool order is taken.
        for (POSITION pos = stars.GetHeadPosition(); pos;) {
            Star* candidate = stars.GetNext(pos);
            if (Free(candidate, world)) {
                star = candidate;
                break;
            }
        }
        if (star) {
            star->Show();
        } else {
            if (stars.GetCount() >= kMaxPool) break;
            star = new Star;
            star->Init(this);
        }
        const int x = RandomRange(s.MinX, s.MaxX);
        // The star's bottom edge sits at world y 0, just above the top.
        star->SetWorldPos(x, -star->Height());
        // vx is drawn from the range and then flipped by side: with MinX 100 and MaxX 500 the
        // middle is 300, so a star at x 400 gets its vx negated while one at 300 keeps it.
        int vx = RandomRange(s.VelXMin, s.VelXMax);
        const int vy = RandomRange(s.VelYMin, s.VelYMax);
        // Every star drifts towards the middle of its band.
        if ((static_cast<int64_t>(s.MinX) + s.MaxX) / 2 < x) vx = -vx;
        star->SetVelocity(vx, vy);
    }
}

// Each new play restarts the wave clock and hides every star, so the whole pool is free again.
void SHOOTING_STARS::OnPlayStart() {
    WaveTimer().Restart();
    for (POSITION pos = Stars().GetHeadPosition(); pos;) Stars().GetNext(pos)->Hide();
}

// Remembers which stars this pause hid, so that OnResume brings back only those.
void SHOOTING_STARS::OnPause() {
    for (POSITION pos = Stars().GetHeadPosition(); pos;) {
        Star* star = Stars().GetNext(pos);
        star->hiddenByPause = star->IsVisible();
        if (star->hiddenByPause) star->Hide();
    }
}

void SHOOTING_STARS::OnResume() {
    for (POSITION pos = Stars().GetHeadPosition(); pos;) {
        Star* star = Stars().GetNext(pos);
        if (!star->hiddenByPause) continue;
        // The flag is cleared so that a later resume does not show a star again after it has been
        // hidden some other way.
        star->Show();
        star->hiddenByPause = false;
    }
}

// Hiding the generator hides its visible stars as a pause does, and Show brings them back.
void SHOOTING_STARS::Hide() {
    GameSprite::Hide();
    OnPause();
}

void SHOOTING_STARS::Show() {
    GameSprite::Show();
    OnResume();
}
