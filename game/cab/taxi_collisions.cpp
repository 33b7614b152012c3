// What the cab makes of what it touches: impacts and bounces, damage and repair, the explosion
// and the bonuses.
#include "cab/taxi.h"
#include "common/game_host.h"
#include "common/kv_game_state.h"
#include "common/game_states.h"
#include "common/saturate_int.h"

#include "animation/kv_hide_sprite.h"
#include "passengers/man.h"
#include "animation/sparkle.h"
#include "lumen/kv_overlay.h"
#include "tessel/kv_log.h"
#include "tessel/kv_math.h"
#include "tessel/kv_random.h"
#include "tessel/kv_string.h"
#include "zonechart/kv_zonechart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// The record of the last contact whose answer needs the other sprite (kept from OnCollision for
// the OnSpriteCollision that follows it).
KvOverlay::ISECT_INFO& SavedRecord() {
    // One record shared by every contact, kept between calls; a later moving-obstacle or star
    // contact overwrites it before its own OnSpriteCollision reads it.
    static KvOverlay::ISECT_INFO record = {};
    return record;
}

// While the game is in IMPOUNDED, both collision handlers ignore every contact.
bool Impounded() {
    return g_app && g_app->CurrentState() == IMPOUNDED;
}

// Velocity sums are done in 64 bits and clamped back, so extreme values saturate instead of
// wrapping.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The relative velocity of the cab and an obstacle, and its square length.
struct Relative {
    int64_t x;
    int64_t y;
    int64_t squared;
};

// Example: the cab at (30, -40) against still land gives x 30, y -40 and squared 2500, just at
// Bounce's hard-bump threshold.
Relative RelativeVelocity(Taxi& cab, const KvPoint& obstacle) {
    Relative r;
    r.x = static_cast<int64_t>(cab.GetXVelocity()) - obstacle.x;
    r.y = static_cast<int64_t>(cab.GetYVelocity()) - obstacle.y;
    r.squared = r.x * r.x + r.y * r.y;
    return r;
}

} // namespace

void Taxi::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (Impounded() || !info) return;
    const KvString type(otherType);
    if (type.equi("Transporter")) {
        Transport();
    } else if (type.equi("DeadlySubstance")) {
        Explode();
    } else if (type.equi("ShootingStar") || type.equi("MovingLand") || type.equi("MovingPad")) {
        // Moving obstacles and stars only record the contact here, because their velocity or
        // answer needs the sprite that OnSpriteCollision receives next.
        SavedRecord() = *info;
    } else if (type.equi("Bonus") || type.equi("SecretBonus")) {
        // Granted by OnSpriteCollision, which knows the sprite.
    } else if (type.equi("Customer") && g_app && g_app->Landed()) {
        // A passenger walks into the door of the landed cab to get in: no bump, no damage.
    } else {
        // Plain land and every unlisted type count as a still obstacle.
        const KvPoint still(0, 0);
        TestImpact(info, &still);
    }
}

void Taxi::OnSpriteCollision(KvSprite* other) {
    if (Impounded() || !other) return;
    const CString type = other->GetType();
    if (type == "Bonus") {
        CollectBonus(other);
    } else if (type == "SecretBonus") {
        CollectSecretBonus(other);
    } else if (type == "MovingLand" || type == "MovingPad") {
        const KvPoint velocity(other->GetXVelocity(), other->GetYVelocity());
        TestImpact(&SavedRecord(), &velocity);
    } else if (type == "ShootingStar") {
        // A star hit above impact 100 destroys the cab; a lighter graze does nothing at all, not
        // even a bump.
        if (SavedRecord().impact > 100) {
            Explode();
            // The star reacts as on hitting land.
            const ISECT_INFO nothing = {};
            other->OnCollision("Land", &nothing);
        }
    }
}

void Taxi::TestImpact(const ISECT_INFO* info, const KvPoint* obstacleVelocity) {
    // Contacts with impact below 20 are ignored entirely.
    if (info->impact < 20) return;
    TimedFlag& immunity = bumpImmunity;
    // The immunity flag expires only here: holdMs after the last Bounce restarted the timer, it
    // falls back to its rest value.
    if (immunity.flag && !immunity.timer.IsPaused() && immunity.timer.ElapsedMs() >= immunity.holdMs) {
        immunity.timer.Restart();
        immunity.flag = immunity.rest;
    }
    if (immunity.flag) return;
    const Relative r = RelativeVelocity(*this, *obstacleVelocity);
    // Relative speed 100 or more (squared 10000) explodes the cab, as does a contact while damage
    // is at its cap of 4; (60, 79) gives 9841 and bounces.
    if (r.squared >= 10000 || damage >= 4)
        Explode();
    else
        Bounce(info, obstacleVelocity);
}

void Taxi::Bounce(const ISECT_INFO* info, const KvPoint* obstacleVelocity) {
    const KvPoint contact(SaturateInt(int64_t(ScreenX()) + info->x),
                          SaturateInt(int64_t(ScreenY()) + info->y));
    // Away from the side where the overlap lies.
    const int dx = (info->tl + info->bl) - (info->tr + info->br);
    const int dy = (info->tl + info->tr) - (info->bl + info->br);
    KvPoint moved = contact;
    moved.MoveTowards(KvPoint(contact.x + dx, contact.y + dy), 100);
    // Only the direction from contact to moved matters; if moved stays on contact, atan2(0, 0)
    // gives 0 and the bounce heads along +x.
    const double angle = std::atan2(double(moved.y - contact.y), double(moved.x - contact.x));
    const Relative r = RelativeVelocity(*this, *obstacleVelocity);
    // The cab keeps its speed relative to the obstacle, only redirected, and the obstacle's own
    // velocity is added back, so it leaves a moving platform relative to it.
    const double speed = std::sqrt(double(r.squared));
    const int64_t vx =
        static_cast<int64_t>(obstacleVelocity->x) + static_cast<int64_t>(speed * std::cos(angle));
    const int64_t vy =
        static_cast<int64_t>(obstacleVelocity->y) + static_cast<int64_t>(speed * std::sin(angle));
    SetVelocity(ClampToInt(vx), ClampToInt(vy));
    AddDamage();
    // Below relative speed 50 a bump costs one damage; from 50 on it costs two and a larger burst,
    // so (30, 40) counts as hard.
    if (r.squared < 2500) {
        SPARKLE::Burst(contact.x, contact.y, 3);
        Sound(BumpSound).Play();
    } else {
        SPARKLE::Burst(contact.x, contact.y, 10);
        AddDamage();
        Sound(HardBumpSound).Play();
    }
    // Starts the immunity window that TestImpact checks before accepting another impact.
    bumpImmunity.timer.Restart();
    bumpImmunity.flag = true;
}

// A passenger aboard is upset by every hit, even at the damage cap; damage banked negative by the
// wrench needs extra hits, from -2 five hits reach the damaged picture at 3.
void Taxi::AddDamage() {
    MAN* passenger = g_app ? g_app->Passenger() : nullptr;
    if (passenger && passenger->aboard) passenger->happy = false;
    if (damage >= 4) return;
    ++damage;
    if (damage == 3) SetPicture("TaxiDamaged");
    ShowDamage(true);
}

bool Taxi::SetPicture(const CString& groupName) {
    SMART_POINTER<KvTiledOverlay> group;
    if (g_app) group = g_app->Chart().TileGroup(KvString(groupName));
    if (!group.Get() || group->GetImageCount() <= 0) {
        KvLog(KV_WARN, "tiles.dat has no tile group \"%s\": the cab keeps its picture", groupName.c_str());
        return false;
    }
    // The animation state is saved and restored around InitCopy, so swapping the picture does not
    // reset it.
    const KvAnimationInfo info = GetAnimationInfo();
    InitCopy(*group, false, false);
    SetAnimationInfo(info);
    return true;
}

void Taxi::Repair() {
    // Only at 3 or more was the damaged picture set; a hidden cab is shown and hidden through
    // KvSprite, bypassing the cab's own Show and Hide.
    if (damage >= 3) {
        // The picture is changed on a shown cab.
        const bool hidden = !IsVisible();
        if (hidden) KvSprite::Show();
        SetPicture(tileGroup.IsEmpty() ? CString("Taxi") : tileGroup);
        if (hidden) KvSprite::Hide();
    }
    damage = 0;
    // 4 is the full display, the same value ShowDamage gives at damage 0.
    if (g_app) g_app->SetDamageDisplay(4);
}

void Taxi::ShowDamage(bool on) {
    if (!g_app) return;
    GameHost& host = *g_app;
    if (!on) {
        host.ShowDamageDisplay(false);
        return;
    }
    // Example: damage 1 shows 3; a wrench-banked damage of -2 shows 6.
    host.SetDamageDisplay(4 - damage);
    host.ShowDamageDisplay(true);
}

void Taxi::HardLandingShake() {
    static const POINT offsets[12] = {{0, -2}, {0, 0}, {0, -2}, {0, 0}, {0, -2}, {0, 0},
                                      {0, -2}, {0, 0}, {0, -2}, {0, 0}, {0, -2}, {0, 0}};
    StartShaking(offsets, 12, 50, true);
    // Each shaken landing has a one-in-four chance of damage.
    if (RandomProb() < 0.25) AddDamage();
}

void Taxi::Explode() {
    // One explosion per crash: a second deadly contact finds the cab out of play.
    if (!g_app || g_app->CurrentState() != PLAYING) return;
    GameHost& app = *g_app;
    ShowDamage(false);
    // The passenger's fate depends on where it is: aboard it bails out at the cab's centre,
    // touching the cab it dies, elsewhere it stops and waves.
    if (MAN* passenger = app.Passenger()) {
        if (passenger->aboard)
            passenger->BailOut(ScreenXCenter(), ScreenYCenter());
        else if (passenger->Intersects(*this))
            passenger->Die();
        else
            passenger->StopAndWave();
    }
    app.SetRefuelling(false);
    // Leaving PLAYING here makes any later Explode return at the guard above.
    app.ChangeState(CRASHED);
    app.SetPadSignActive(app.DestinationPadNumber(), false);
    explosionSound.Play();
    explosion.SetScreenPos(ScreenX(), ScreenY());
    explosion.SetCurrentImage(0);
    explosion.Show();
    explosion.StartAnimation(true, false);
    const int cx = ScreenXCenter();
    const int cy = ScreenYCenter();
    // Scaled by 1000 and saturated, the same scale at which a debris fragment falls 2 units per
    // frame with 2000.
    const int carriedX = ClampToInt(static_cast<int64_t>(GetXVelocity()) * 1000);
    const int carriedY = ClampToInt(static_cast<int64_t>(GetYVelocity()) * 1000);
    // Each of the ten fragments gets a random angle and speed around the centre, plus the cab's
    // own motion.
    for (Debris& d : debris) {
        const int angle = RandomRange(0, 360);
        const int speed = RandomRange(50, 100);
        d.Show();
        d.Restart();
        d.SetScreenPosCenter(cx, cy);
        d.SetVelocity(ACosB(speed, angle), ASinB(speed, angle));
        d.AddVelocity(carriedX, carriedY);
        d.StartAnimation(false, false);
    }
}

// --- Bonuses -----------------------------------------------------------------------------------------

void Taxi::CollectBonus(KvSprite* balloon) {
    // A balloon pays once: touching the cab and its gear in one frame finds it hidden already.
    if (!g_app || !balloon->IsVisible()) return;
    GameHost& app = *g_app;
    // The balloon's image picks the bonus: 0 fuel, 1 coin, 2 wrench, 3 fuel rate, 4 life, 5 more
    // balloons; other images give only text and stars.
    const int kind = balloon->GetCurrentImage();
    balloon->Hide();
    KvHideSprite& text = app.BonusText();
    text.SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
    text.Show();
    text.SetVelocity(0, -25);
    // A kind past the text's frames shows frame 0; with four text frames, kind 5 shows frame 0.
    text.SetCurrentImage(kind <= text.GetImageCount() - 1 ? kind : 0);
    app.BurstBonusStars(ScreenXCenter(), ScreenYCenter());
    switch (kind) {
    case 0:
        AddFuel(333333);
        Sound(BonusFuelSound).Play();
        break;
    case 1:
        app.ScoreRecord().AddScore(1000, true);
        Sound(BonusCoinSound).Play();
        break;
    case 2:
        // A damaged cab is fully repaired; an intact one banks protection, 0 to -1 to -2, never
        // lower.
        if (damage > 0)
            Repair();
        else
            damage = std::max(damage - 1, -2);
        ShowDamage(true);
        Sound(BonusWrenchSound).Play();
        break;
    case 3:
        // Doubling from 1 reaches the cap after 30 fuel-rate balloons; later ones only play the
        // sound.
        if (fuelRateDivisor < MaxFuelRateDivisor) fuelRateDivisor *= 2;
        Sound(BonusFuelRateSound).Play();
        break;
    case 4:
        app.ScoreRecord().AddLives(1);
        app.ScoreRecord().OnExtraLife();
        break;
    case 5:
        for (int i = 0; i < 3; ++i) app.LaunchBalloon();
        Sound(MoreBonusesSound).Play();
        break;
    default:
        break;
    }
}

// Unlike CollectBonus, the sprite is hidden last; the visibility check still pays it once, and the
// text always shows frame 1 with the secret text 20 above, rising twice as fast.
void Taxi::CollectSecretBonus(KvSprite* bonus) {
    if (!g_app || !bonus->IsVisible()) return;
    GameHost& app = *g_app;
    const int cx = ScreenXCenter();
    const int cy = ScreenYCenter();
    app.BurstBonusStars(cx, cy);
    KvHideSprite& text = app.BonusText();
    text.SetScreenPosCenter(cx, cy);
    text.Show();
    text.SetVelocity(0, -25);
    text.SetCurrentImage(1);
    KvHideSprite& secret = app.SecretBonusText();
    secret.SetScreenPosCenter(cx, cy - 20);
    secret.Show();
    secret.SetVelocity(0, -50);
    Sound(BonusCoinSound).Play();
    app.ScoreRecord().AddScore(1000, true);
    bonus->Hide();
}
