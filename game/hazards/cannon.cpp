/*
 * Runs a rotating cannon that fires fireballs along its barrel. All cannons share one fireball
 * picture and one pool of fireball sprites; the first construction creates them, and they are
 * deleted when the instance count falls to zero. Each Update first lays the Land collision blocks
 * along the barrel. It then fires once the cannon is neither recoiling, turning nor paused and its
 * interval has run. The recoil's end picks a new aim in the fan around Angle and the next
 * interval.
 */
#include "hazards/cannon.h"

#include "common/game_host.h"
#include "common/level_file_name.h"
#include "lumen/lumen.h"
#include "tessel/kv_math.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"

#include <cstdint>
#include <cstdlib>

// Offset added to the front blocks' distance along the barrel for each frame of the firing
// animation: the barrel draws back by up to 7, then returns.
const int CANNON::recoil[CANNON::RecoilFrames] = {0, -3, -7, -7, -7, -4, -3, -2, -1, 0};
KvTiledOverlay* CANNON::fireballPicture = nullptr;

namespace {

int instances = 0;

// A fireball parked here is free for TakeFireball only while this point lies outside the world
// rectangle grown by the fireball's size.
constexpr int kParkedAt = -1000;
const int kFireballFrames[] = {0, 1, 2, 3, 2, 1};

// Game mode 1 is passed to game_rules as expert.
bool Expert() {
    return g_app && g_app->GameMode() == 1;
}

} // namespace

LIST<KvSprite*>& CANNON::Fireballs() {
    static LIST<KvSprite*> pool;
    return pool;
}

int CANNON::InstanceCount() {
    return instances;
}

int CANNON::FireballWidth() {
    return fireballPicture ? fireballPicture->Width() : 0;
}

int CANNON::FireballHeight() {
    return fireballPicture ? fireballPicture->Height() : 0;
}

CANNON::CANNON(const KvInifile::SECTION& section) : GameSprite(section), KvTickCount(true) {
    shoot.Create("Salvo Shoot.ogg");
    servo.Create("Salvo Servo.ogg");
    ++instances;

    // The companions lie in the folder of the cannon's picture.
    const KvString file = section.Get("Filename");
    // A refused or empty name leaves the folder empty, so neither the fireball picture nor the
    // block picture is loaded from it.
    const bool folderAllowed = !file.IsEmpty() && LevelFileNameAllowed(file, section, "Filename");
    const KvString folder = folderAllowed ? ExtractDirectory(file.c_str()) : KvString();
    // Only the first live cannon loads the fireball picture, from its own folder; later cannons
    // reuse it even when their folders differ.
    if (!fireballPicture) {
        fireballPicture = new KvTiledOverlay(480);
        if (folderAllowed) {
            const KvString picture = folder + "Fireball.png";
            const KvString mask = folder + "Fireball_mask.bmp";
            fireballPicture->InitMasked(picture.c_str(), mask.c_str(), 4, 1, 4);
        }
    }

    // Whole turns are dropped, so no later angle overflows the rotation's thousandths.
    Angle = section.Get("Angle").atol() % 360;
    // For example, 725 is kept as 5 and -370 as -10, since % keeps the sign of the left operand.
    SetAngle(Angle);
    interval = game_rules::kFirstShotMs;

    // Each cannon adds its NumFireballs to the shared pool, parked until fired.
    for (int i = 0; i < NumFireballs; ++i) {
        auto* fireball = new KvSprite(1, true, true);
        fireball->SetType("DeadlySubstance");
        Fireballs().AddTail(fireball);
        fireball->SetWorldPos(kParkedAt, kParkedAt);
    }

    KvTiledOverlay block;
    if (folderAllowed) block.InitKeyed((folder + "gun_collision_sprite.png").c_str(), false, 1, 1, 1);
    for (KvSprite& b : blocks) {
        b.InitCopy(&block, false, false);
        b.SetType("Land");
        b.m_draw = 0;
    }
    // Along the barrel from the start, not at the world's origin until the first step.
    PlaceCollisionBlocks();
}

CANNON::~CANNON() {
    // Only the last cannon to go frees the shared picture and every pooled fireball, including
    // those TakeFireball added later.
    if (--instances > 0) return;
    delete fireballPicture;
    fireballPicture = nullptr;
    LIST<KvSprite*>& pool = Fireballs();
    while (!pool.IsEmpty()) delete pool.RemoveHead();
    pool.RemoveAll();
}

void CANNON::PlaceCollisionBlocks() {
    // a is half the height less 5. For a 60-pixel cannon a = 25, so the front blocks sit 25 (plus
    // the recoil offset) along the barrel and the rear block 15 behind the centre.
    const int a = Height() / 2 - 5;
    const int frame = GetCurrentImage();
    // A picture with more frames than the recoil table recoils no further.
    const int r = frame >= 0 && frame < RecoilFrames ? recoil[frame] : 0;
    const int across[NumBlocks] = {0, 15, -15, 15, -15, 15, -15, 20, -20, 20, -20, 15, -15, 0};
    const int along[NumBlocks] = {a + r,     a + r,     a + r, 3 * a / 4, 3 * a / 4, a / 2, a / 2,
                                  a / 4 + 3, a / 4 + 3, 5,     5,         -7,        -7,    -15};
    const int theta = CurrentAngle();
    const int cx = WorldXCenter();
    const int cy = WorldYCenter();
    for (int i = 0; i < NumBlocks; ++i)
        blocks[i].SetWorldPosCenter(cx + ACosB(across[i], theta) + ASinB(along[i], theta),
                                    cy + ASinB(across[i], theta) - ACosB(along[i], theta));
}

KvSprite* CANNON::TakeFireball() {
    const RECT world = LUMEN::GetWorldRect();
    LIST<KvSprite*>& pool = Fireballs();
    for (POSITION pos = pool.GetHeadPosition(); pos;) {
        KvSprite* fireball = pool.GetNext(pos);
        // Outside the world grown by the fireball's size on every side (in 64 bits: the world may
        // span the whole int range).
        const int64_t x = fireball->WorldX();
        const int64_t y = fireball->WorldY();
        const int64_t w = fireball->Width();
        const int64_t h = fireball->Height();
        // A fireball counts as free once it is beyond the world by its own size. If none is free,
        // a new one joins the pool and stays there until the last cannon goes.
        const bool inside =
            x >= world.left - w && x < world.right + w && y >= world.top - h && y < world.bottom + h;
        if (!inside) return fireball;
    }
    auto* fireball = new KvSprite(1, true, true);
    fireball->SetType("DeadlySubstance");
    pool.AddTail(fireball);
    return fireball;
}

void CANNON::Update() {
    PlaceCollisionBlocks();
    // No shot while recoiling, turning or paused, or before interval ms since the last Restart.
    // interval starts as kFirstShotMs.
    if (IsAnimating() || GetAngularVelocity() != 0 || IsPaused() || Elapsed() < interval) return;
    Restart();
    Fire();
}

void CANNON::Fire() {
    KvSprite* fireball = TakeFireball();
    fireball->InitCopy(fireballPicture, false, false);
    fireball->SetAnimationDelay(200);
    fireball->SetAnimationSet(kFireballFrames, int(sizeof kFireballFrames / sizeof kFireballFrames[0]));
    fireball->StartAnimation(false, false);
    fireball->ClipToPlayfield(true);

    const int speed =
        RandomRange(game_rules::SlowestFireball(Expert()), game_rules::FastestFireball(Expert()));
    const int aim = CurrentAngle();
    const int cx = WorldXCenter();
    const int cy = WorldYCenter();
    // Out of the muzzle, straight along the barrel.
    const cannon_shot::Point muzzle = cannon_shot::Muzzle(cx, cy, Height(), aim);
    const cannon_shot::Point velocity = cannon_shot::Along(aim, speed);
    fireball->SetWorldPosCenter(muzzle.x, muzzle.y);
    fireball->SetVelocity(velocity.x, velocity.y);

    // The recoil animation keeps Update from firing until OnAnimationEnd has turned the cannon.
    StartAnimation(true, false);
    if (g_app) g_app->PlayPositional(&shoot, KvPoint(cx, cy), 1000);
}

void CANNON::OnAnimationEnd() {
    const int aim = RandomRange(cannon_shot::FanFirst(Angle), cannon_shot::FanLast(Angle));
    // The servo sounds only for turns of more than 5 degrees.
    if (std::abs(aim - CurrentAngle()) > 5 && g_app)
        g_app->PlayPositional(&servo, KvPoint(WorldXCenter(), WorldYCenter()), 1000);
    RotateTo(aim, game_rules::kCannonTurnMs);
    // A random number of beats times the mode's beat length; for example, 3 beats of 400 ms give
    // 1200 ms.
    interval = unsigned(RandomRange(game_rules::kPauseBeatsFewest, game_rules::kPauseBeatsMost) *
                        game_rules::PauseBeatMs(Expert()));
}

void CANNON::OnPlayStart() {
    LIST<KvSprite*>& pool = Fireballs();
    for (POSITION pos = pool.GetHeadPosition(); pos;) {
        KvSprite* fireball = pool.GetNext(pos);
        // The pool is shared, so any one cannon's OnPlayStart parks and stops every cannon's
        // fireballs.
        fireball->SetWorldPos(kParkedAt, kParkedAt);
        fireball->SetVelocity(0, 0);
    }
    // The first turn takes as long as a standard pause.
    const int ms = RandomRange(game_rules::kPauseBeatsFewest, game_rules::kPauseBeatsMost) *
                   game_rules::PauseBeatMs(false);
    RotateTo(RandomRange(cannon_shot::FanFirst(Angle), cannon_shot::FanLast(Angle)), ms);
}

void CANNON::ShowFireballs(bool show) {
    LIST<KvSprite*>& pool = Fireballs();
    for (POSITION pos = pool.GetHeadPosition(); pos;) {
        KvSprite* fireball = pool.GetNext(pos);
        if (show)
            fireball->Show();
        else
            fireball->Hide();
    }
}

void CANNON::Show() {
    GameSprite::Show();
    ShowFireballs(true);
}

void CANNON::Hide() {
    GameSprite::Hide();
    ShowFireballs(false);
}

// Hides the shared fireballs only, every cannon's at once.
void CANNON::OnPause() {
    ShowFireballs(false);
}

void CANNON::OnResume() {
    ShowFireballs(true);
}
