// The effects: the energy beam and its bits, the tractor beam, hot-gas puffs, sparkles, the star
// burst and the teleport particles, with the degenerate inputs that used to break them.

#include "level_objects_fixture.h"

#include "animation/energy_beam.h"
#include "animation/kv_fire_effect.h"
#include "animation/sparkle.h"
#include "animation/star.h"
#include "passengers/teleport_effect.h"
#include "animation/tractor_beam.h"

#include "tessel/directions.h"
#include "null/null_audio_device.h"

#include <cmath>

using lvltest::DisplayTest;
using lvltest::RandomScript;

namespace {

class EffectsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // 20 frames of 20 x 10 for the beam bits.
        root->WritePicture("Fx\\beamsolid1.bmp", 400, 10);
        root->WriteMask("Fx\\beam1.bmp", 400, 10);
        root->WritePicture("tractorbeam.bmp", 50, 10);
        root->WriteMask("tractorbeam_mask.bmp", 50, 10);
        root->WriteSound("Sounds\\Tractor Beam.ogg");
        root->WritePicture("hotgas.bmp", 32, 8);
        root->WriteMask("hotgas_mask.bmp", 32, 8);
        root->WritePicture("Fx\\sparkle.bmp", 32, 24);
        root->WriteMask("Fx\\sparkle_mask.bmp", 32, 24);
        root->WritePicture("star.bmp", 80, 4);
        root->WritePicture("teleportsolid.bmp", 16, 4);
        root->WriteMask("teleport1.bmp", 16, 4);
    }
};

void InitBeam(EnergyBeam& beam) {
    beam.Init("Fx\\beamsolid1.bmp", "Fx\\beam1.bmp", 20, 1, 20);
}

} // namespace

// A horizontal beam from (100,50) to (300,50) with 20 x 10 bits gives end A at x 100 and end B at
// x 280, which are 110 and 290 moved left by half the 20-pixel width; y is 50 less half the
// 10-pixel height, 45; the overlay then sits at (90,45).
TEST_F(EffectsTest, BeamEndsArePulledInByHalfABit) {
    EnergyBeam beam;
    InitBeam(beam);
    ASSERT_TRUE(beam.initialised);
    ASSERT_EQ(beam.image.Width(), 20);
    beam.SetEndpoints(100, 50, 300, 50);
    EXPECT_EQ(beam.WorldX(), 90);
    EXPECT_EQ(beam.WorldY(), 45);
    EXPECT_EQ(beam.endA, KvPoint(100, 45));
    EXPECT_EQ(beam.endB, KvPoint(280, 45));
    // Mostly upright: pulled by half the height.
    beam.SetEndpoints(100, 50, 100, 250);
    EXPECT_EQ(beam.endA, KvPoint(90, 50));
    EXPECT_EQ(beam.endB, KvPoint(90, 240));
    // Shorter than a bit: the ends meet.
    beam.SetEndpoints(100, 50, 110, 50);
    EXPECT_EQ(beam.endA, beam.endB);
    // Every bit is set up as a hidden DeadlySubstance on frame 19, the last of the 20 frames.
    for (int i = 0; i < EnergyBeam::NumBits; ++i) {
        EXPECT_EQ(beam.bits[i].GetType(), "DeadlySubstance");
        EXPECT_FALSE(beam.bits[i].IsVisible());
        EXPECT_EQ(beam.bits[i].GetCurrentImage(), 19);
    }
    EXPECT_FALSE(beam.IsVisible());
}

// A bit's frame depends on how far it has run from end A (x 100) toward end B (x 280), a 180-pixel
// run: frame 19 at the start, 0 at the midpoint 190, 9 at 145 (a quarter of the way), and 18 just
// short of the end.
TEST_F(EffectsTest, BitFramesFollowItsProgress) {
    EnergyBeam beam;
    InitBeam(beam);
    beam.SetEndpoints(100, 50, 300, 50);
    BEAMBIT& bit = beam.bits[0];
    bit.startX = 100;
    bit.startY = 45;
    bit.heading = 0;
    bit.Show();
    struct Case {
        int x;
        int frame;
    } cases[] = {{100, 19}, {190, 0}, {145, 9}, {279, 18}};
    for (const Case& c : cases) {
        bit.SetWorldPos(c.x, 45);
        bit.DrawToBack();
        EXPECT_EQ(bit.GetCurrentImage(), c.frame) << c.x;
        // The velocity is set on every draw from the heading, not from the position, so it stays
        // at 225 along x for heading 0.
        EXPECT_EQ(bit.GetXVelocity(), 225);
        EXPECT_EQ(bit.GetYVelocity(), 0);
    }
    // Reaching end B puts the bit back at its own start point rather than hiding it.
    bit.SetWorldPos(280, 45); // the far end: travels again
    bit.DrawToBack();
    EXPECT_EQ(bit.WorldX(), 100);
    EXPECT_EQ(bit.WorldY(), 45);

    // With speed 2 and a heading of a quarter turn, the whole 450 goes into y and none into x.
    beam.speed = 2.0f;
    bit.heading = std::atan2(1.0, 0.0);
    bit.DrawToBack();
    EXPECT_EQ(bit.GetXVelocity(), 0);
    EXPECT_EQ(bit.GetYVelocity(), 450);

    // Ends that meet: the bit goes away instead of dividing by nothing.
    beam.SetEndpoints(50, 80, 50, 80);
    bit.Show();
    bit.DrawToBack();
    EXPECT_FALSE(bit.IsVisible());
    EXPECT_EQ(bit.GetXVelocity(), 0);
    EXPECT_EQ(bit.GetYVelocity(), 0);
}

// Each Update draws one number to decide whether to emit and, only if it emits, a second to pick
// the end; nextBit is moved on before the bit is filled, so the first emission uses bits[1].
TEST_F(EffectsTest, BeamEmitsByItsIntensity) {
    EnergyBeam beam;
    InitBeam(beam);
    beam.SetEndpoints(100, 50, 300, 50);
    beam.TurnOn();
    EXPECT_EQ(beam.nextBit, 0);
    {
        RandomScript script;
        // 0.24 is below the 0.25 threshold at the starting intensity, so a bit is emitted; the
        // second draw, 0.9, picks end A.
        script.Prob(0.24).Prob(0.9); // emits, from end A
        beam.Update();
        EXPECT_EQ(beam.nextBit, 1);
        EXPECT_TRUE(beam.bits[1].IsVisible());
        EXPECT_TRUE(beam.IsVisible());
        EXPECT_EQ(beam.bits[1].WorldX(), 100);
        EXPECT_EQ(beam.bits[1].startX, 100);
        // A bit leaving end A heads along the beam toward B, heading 0 here; one leaving B below
        // heads the other way, pi.
        EXPECT_DOUBLE_EQ(beam.bits[1].heading, 0.0);
        script.Prob(0.25); // not below 0.25
        beam.Update();
        EXPECT_EQ(beam.nextBit, 1);
        // Raising the intensity raises the threshold, so 0.49 emits at intensity 2; the second
        // draw, 0.5, picks end B.
        beam.intensity = 2.0f;
        script.Prob(0.49).Prob(0.5); // emits, from end B
        beam.Update();
        EXPECT_EQ(beam.nextBit, 2);
        EXPECT_EQ(beam.bits[2].startX, 280);
        EXPECT_NEAR(beam.bits[2].heading, M_PI, 1e-9);
        // All five scripted draws are used up: 2 for the first emission, 1 for the refusal, and 2
        // for the end-B emission.
        EXPECT_EQ(script.Left(), 0u);

        // A beam whose ends meet emits nothing and draws no number.
        beam.SetEndpoints(50, 80, 50, 80);
        // Neither number is drawn for a zero-length beam, so both stay in the script.
        script.Prob(0.0).Prob(0.9);
        beam.Update();
        EXPECT_EQ(beam.nextBit, 2);
        EXPECT_EQ(script.Left(), 2u);
    }
    beam.TurnOff();
    EXPECT_FALSE(beam.on);
    EXPECT_FALSE(beam.IsVisible());
    // Once the beam is off, Update resets nextBit to 0 instead of emitting.
    beam.Update();
    EXPECT_EQ(beam.nextBit, 0);
}

// MoveByX on the beam shifts both ends and the overlay by the same 1000.
TEST_F(EffectsTest, WrapShiftsMoveTheBeamAndItsBitsOnce) {
    EnergyBeam beam;
    InitBeam(beam);
    beam.SetEndpoints(100, 50, 300, 50);
    beam.bits[3].startX = 120;
    beam.bits[3].SetWorldPos(150, 45);
    beam.MoveByX(1000);
    EXPECT_EQ(beam.endA, KvPoint(1100, 45));
    EXPECT_EQ(beam.endB, KvPoint(1280, 45));
    EXPECT_EQ(beam.WorldX(), 1090); // the overlay follows, so the shift is not asked again
    // A bit's own shift moves its start point and its position together: 120 - 1000 = -880 and 150
    // - 1000 = -850.
    beam.bits[3].MoveByX(-1000);
    EXPECT_EQ(beam.bits[3].startX, -880);
    EXPECT_EQ(beam.bits[3].WorldX(), -850);
}

// Init leaves the tractor beam on. TurnOff unregisters every sprite, and TurnOn registers and
// shows them again; a second call of either changes nothing, so only one looping sound is played.
TEST_F(EffectsTest, TractorBeamSwitchesOnceAndScattersAlongItsSegment) {
    TractorBeam tractor;
    tractor.Init("tractorbeam.bmp", "tractorbeam_mask.bmp", 5, 1, 5);
    EXPECT_TRUE(tractor.on);
    tractor.TurnOff();
    for (const KvSprite& s : tractor.sprites) EXPECT_FALSE(s.IsRegistered());
    tractor.TurnOff(); // already off: nothing
    ASSERT_NE(harness->Audio(), nullptr);
    harness->Audio()->ClearRecords();
    tractor.TurnOn();
    tractor.TurnOn();
    ASSERT_EQ(harness->Audio()->Plays().size(), 1u);
    EXPECT_TRUE(harness->Audio()->Plays()[0].loop);
    for (const KvSprite& s : tractor.sprites) EXPECT_TRUE(s.IsRegistered() && s.IsVisible());

    tractor.endA = KvPoint(100, 100);
    tractor.endB = KvPoint(100, 300);
    // Update spreads the sprites along the segment from endA to endB, each within a pixel of it,
    // with a frame below 5, and leaves next at 0.
    tractor.Update();
    EXPECT_EQ(tractor.next, 0);
    for (const KvSprite& s : tractor.sprites) {
        EXPECT_GE(s.WorldX(), 99);
        EXPECT_LE(s.WorldX(), 101);
        EXPECT_GE(s.WorldY(), 99);
        EXPECT_LE(s.WorldY(), 301);
        EXPECT_LT(s.GetCurrentImage(), 5);
    }
    tractor.endB = tractor.endA; // no length: every sprite at the end, give or take a pixel
    tractor.Update();
    for (const KvSprite& s : tractor.sprites) {
        EXPECT_LE(std::abs(s.WorldX() - 100), 1);
        EXPECT_LE(std::abs(s.WorldY() - 100), 1);
    }
}

// Each Emit with a count of 1 adds one puff: 30 calls give 30. Each puff is scattered up to 3
// pixels across the DOWN direction but not along it, moves at the given speed along it, and gets a
// life within 50 of the 1000 set.
TEST_F(EffectsTest, PuffsLaunchAcrossTheirDirection) {
    KvFireEffect::DeleteAll();
    KvFireEffect::SetLifetime(1000, 6);
    const KvPoint point(200, 300);
    for (int i = 0; i < 30; ++i) KvFireEffect::Emit(&point, &DOWN, 200, 1);
    ASSERT_EQ(KvFireEffect::All().GetCount(), 30);
    for (POSITION pos = KvFireEffect::All().GetHeadPosition(); pos;) {
        KvFireEffect* puff = KvFireEffect::All().GetNext(pos);
        EXPECT_LE(std::abs(puff->ScreenX() - 200), 3);
        EXPECT_EQ(puff->ScreenY(), 300);
        EXPECT_EQ(puff->GetXVelocity(), 0);
        EXPECT_EQ(puff->GetYVelocity(), 200);
        EXPECT_GE(puff->life, 950u);
        EXPECT_LE(puff->life, 1050u);
        // The 32-pixel-wide hot gas picture is used as 4 frames.
        EXPECT_EQ(puff->GetImageCount(), 4);
    }
    // Not a unit direction: no sideways scatter.
    const KvPoint diagonal(1, 1);
    // For (1,1) the speed goes into x unchanged, 100.
    KvFireEffect::Emit(&point, &diagonal, 100, 1);
    EXPECT_EQ(KvFireEffect::All().GetTail()->ScreenX(), 200);
    EXPECT_EQ(KvFireEffect::All().GetTail()->GetXVelocity(), 100);

    // A count of 0 adds nothing, and neither does a lifetime of 0 whatever the count, so only the
    // 31 puffs from above remain.
    KvFireEffect::Emit(&point, &DOWN, 200, 0);
    KvFireEffect::SetLifetime(0, 6);
    KvFireEffect::Emit(&point, &DOWN, 200, 5);
    EXPECT_EQ(KvFireEffect::All().GetCount(), 31);
    KvFireEffect::DeleteAll();
    EXPECT_TRUE(KvFireEffect::All().IsEmpty());
    // DeleteAll empties the live list and the idle list alike.
    EXPECT_TRUE(KvFireEffect::Idle().IsEmpty());
}

// The frame follows the puff's age as a share of its life: with a life of 1000 it changes after
// 125, 250 and 500, and at 1000 the puff is hidden and moved to the idle list.
TEST_F(EffectsTest, PuffFramesByAgeThenReuse) {
    KvFireEffect::DeleteAll();
    KvFireEffect::SetLifetime(1000, 6);
    const KvPoint point(200, 300);
    KvFireEffect::Emit(&point, &RIGHT, 200, 1);
    KvFireEffect* puff = KvFireEffect::All().GetHead();
    // Fixing the life at 1000 and restarting the puff makes the frame thresholds exact despite the
    // random life.
    puff->life = 1000;
    puff->Restart();
    int lastAge = 0;
    struct Case {
        int age;
        int frame;
    } cases[] = {{125, 0}, {126, 1}, {250, 1}, {251, 2}, {500, 2}, {501, 3}};
    int vx = puff->GetXVelocity();
    for (const Case& c : cases) {
        harness->Advance(uint64_t(c.age - lastAge));
        lastAge = c.age;
        const int before = puff->GetCurrentImage();
        puff->DrawToBack();
        EXPECT_EQ(puff->GetCurrentImage(), c.frame) << c.age;
        EXPECT_TRUE(puff->IsVisible());
        if (c.frame != before) {
            // Each new frame keeps 50 to 60 % of the speed.
            const int now = puff->GetXVelocity();
            EXPECT_GE(now, vx / 2 - 1) << c.age;
            EXPECT_LE(now, vx * 6 / 10 + 1) << c.age;
            vx = now;
        } else {
            EXPECT_EQ(puff->GetXVelocity(), vx) << c.age;
        }
    }
    // 501 + 499 = 1000, the whole life, so this draw retires the puff.
    harness->Advance(499);
    puff->DrawToBack();
    EXPECT_FALSE(puff->IsVisible());
    ASSERT_EQ(KvFireEffect::Idle().GetCount(), 1);
    EXPECT_EQ(KvFireEffect::Idle().GetHead(), puff);

    // The next emission takes the expired puff before making new ones.
    KvFireEffect::Emit(&point, &UP, 100, 2);
    EXPECT_EQ(KvFireEffect::All().GetCount(), 2);
    EXPECT_TRUE(KvFireEffect::Idle().IsEmpty());
    EXPECT_TRUE(puff->IsVisible());
    EXPECT_EQ(puff->GetYVelocity(), -100);
    KvFireEffect::DeleteAll();
}

// NextRandom walks a fixed table of TableSize values and wraps to the start.
TEST_F(EffectsTest, PuffRandomTableCycles) {
    double first[KvFireEffect::TableSize];
    for (double& t : first) t = KvFireEffect::NextRandom();
    EXPECT_EQ(KvFireEffect::NextRandom(), first[0]); // the 51st is the 1st
    const int n = KvFireEffect::RandomInt(3, 7);
    // RandomInt(low, high) uses the next table entry, here first[1] because the wrap just used
    // first[0], and maps it over high - low + 1 values: 3 + floor(r * 5) for 3 to 7.
    EXPECT_EQ(n, 3 + int(std::floor(first[1] * 5)));
    EXPECT_EQ(KvFireEffect::RandomInt(4, 4), 4);
    EXPECT_EQ(KvFireEffect::RandomInt(5, 2), 5); // an empty range answers its low end
}

// Sparkles come from a ring pool. A burst fills the slots after NextIndex in turn and leaves
// NextIndex on the last one it filled, so two bursts of 3 fill start + 1 to start + 6.
TEST_F(EffectsTest, SparklesBurstInTurnAndGoOutAfterASecond) {
    SPARKLE::InitAll();
    const int start = SPARKLE::NextIndex();
    SPARKLE::Burst(400, 300, 3);
    SPARKLE::Burst(400, 300, 3);
    SPARKLE* pool = SPARKLE::Pool();
    for (int k = 1; k <= 6; ++k) {
        SPARKLE& s = pool[(start + k) % SPARKLE::PoolSize];
        EXPECT_TRUE(s.IsVisible()) << k;
        EXPECT_LE(std::abs(s.ScreenX() - 400), 10);
        EXPECT_LE(std::abs(s.ScreenY() - 300), 10);
        const int vx = std::abs(s.GetXVelocity()), vy = std::abs(s.GetYVelocity());
        EXPECT_TRUE(vx >= 25 && vx <= 50 && vy >= 25 && vy <= 50) << vx << "," << vy;
    }
    EXPECT_EQ(SPARKLE::NextIndex(), (start + 6) % SPARKLE::PoolSize);
    // A burst of 25 moves the index on by only 10, so a burst fills at most 10 slots; a negative
    // count fills none.
    SPARKLE::Burst(0, 0, 25);
    EXPECT_EQ(SPARKLE::NextIndex(), (start + 16) % SPARKLE::PoolSize);
    SPARKLE::Burst(0, 0, -3);
    EXPECT_EQ(SPARKLE::NextIndex(), (start + 16) % SPARKLE::PoolSize);

    {
        // The draws come in this order: y within 10 of the centre, then x within 10, then a sign
        // and a speed of 25 to 50 for x, then the same for y. A sign of 0 makes the speed
        // negative, so x moves at -30 and y at +50.
        RandomScript script;
        script.Range(295, 290, 310)
            .Range(410, 390, 410)
            .Range(0, 0, 1)
            .Range(30, 25, 50)
            .Range(1, 0, 1)
            .Range(50, 25, 50);
        SPARKLE::Burst(400, 300, 1);
        SPARKLE& s = pool[SPARKLE::NextIndex()];
        EXPECT_EQ(s.ScreenX(), 410);
        EXPECT_EQ(s.ScreenY(), 295);
        EXPECT_EQ(s.GetXVelocity(), -30);
        EXPECT_EQ(s.GetYVelocity(), 50);
    }
    SPARKLE& s = pool[SPARKLE::NextIndex()];
    // A sparkle stays visible through 999 ms and goes out on the draw at 1000 ms, when its
    // velocity is also zeroed.
    harness->Advance(999);
    s.DrawToBack();
    EXPECT_TRUE(s.IsVisible());
    harness->Advance(1);
    s.DrawToBack();
    EXPECT_FALSE(s.IsVisible());
    EXPECT_EQ(s.GetXVelocity(), 0);
}

TEST_F(EffectsTest, StarsSpeedUpWithDistanceAndAreReused) {
    STAR::InitAll();
    STAR::ResetAll();
    // An origin of (100,100) and a size of 200 x 100 put the field centre at (200,150).
    STAR::SetFieldOrigin(100, 100);
    STAR::SetFieldSize(200, 100);
    STAR::SetSpin(0);
    ASSERT_EQ(STAR::CentreX(), 200);
    ASSERT_EQ(STAR::CentreY(), 150);
    STAR& star = STAR::Pool()[7];
    star.Show();
    star.heading = 0;
    // 320 pixels right of the centre with heading 0, the star moves at 730 along x and shows frame
    // 10.
    star.SetScreenPos(200 + 320, 150);
    star.DrawToBack();
    EXPECT_EQ(star.GetXVelocity(), 730);
    EXPECT_EQ(star.GetYVelocity(), 0);
    EXPECT_EQ(star.GetCurrentImage(), 10);
    // 640 below the centre the star is hidden and its frame goes back to 0.
    star.SetScreenPos(200, 150 + 640);
    star.DrawToBack();
    EXPECT_FALSE(star.IsVisible());
    EXPECT_EQ(star.GetCurrentImage(), 0);

    // A star that flew out stays registered; once the pool comes round it shows again.
    STAR::ResetAll();
    STAR::SetEmitProbability(1.0);
    // After ResetAll the index is 0, and Emit moves it on before using a slot, so the first star
    // is Pool()[1], placed at the centre.
    STAR::Emit();
    STAR& first = STAR::Pool()[1];
    EXPECT_TRUE(first.IsRegistered());
    EXPECT_TRUE(first.IsVisible());
    EXPECT_EQ(first.ScreenX(), 200);
    first.SetScreenPos(2000, 150);
    first.DrawToBack();
    ASSERT_FALSE(first.IsVisible());
    ASSERT_TRUE(first.IsRegistered());
    // PoolSize more emissions bring the index round to 1 again, which shows the same star at the
    // centre once more.
    for (int i = 0; i < STAR::PoolSize; ++i) STAR::Emit();
    EXPECT_EQ(STAR::NextIndex(), 1);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_EQ(first.ScreenX(), 200);

    // With probability 0, Emit neither shows a star nor moves the index.
    STAR::SetEmitProbability(0.0);
    STAR::Emit();
    EXPECT_EQ(STAR::NextIndex(), 1);
    STAR::ResetAll();
    // ResetAll unregisters the stars and puts the index back to 0.
    EXPECT_FALSE(first.IsRegistered());
    EXPECT_EQ(STAR::NextIndex(), 0);
}

namespace {

// One emission: the draw that lets it happen, dy, then dx.
void ScriptEmission(RandomScript& script, int dx, int w) {
    // The first draw, 0.0, is what lets the emission happen; dy comes from -2 to 2 and dx from -w
    // to w, where w is how far the effect has opened.
    script.Prob(0.0).Range(-2, -2, 2).Range(dx, -w, w);
}

} // namespace

// Each Update emits one particle at the rectangle's centre x (120) plus dx and at the top (200)
// plus dy. The width it may use grows with time over the duration: 10 at 500 of 1000 ms, the full
// half of 20 at 1000 ms, and still 20 after that.
TEST_F(EffectsTest, TeleportOpensFromTheCentreOverItsDuration) {
    TeleportEffect effect;
    effect.Init(1);
    effect.SetDuration(1000);
    effect.SetRect(100, 200, 143, 240); // 43 wide: half = 20
    effect.Start();
    EXPECT_TRUE(effect.active);
    for (int i = 0; i < TeleportEffect::NumParticles; ++i) {
        EXPECT_TRUE(effect.particles[i].IsRegistered());
        EXPECT_FALSE(effect.particles[i].IsVisible());
    }
    RandomScript script;
    struct Case {
        int advance;
        int dx, w;
        int x;
    } cases[] = {{500, 10, 10, 130}, {0, -10, 10, 110}, {500, 20, 20, 140}, {500, -20, 20, 100}};
    int expectNext = 0;
    for (const Case& c : cases) {
        harness->Advance(uint64_t(c.advance));
        ScriptEmission(script, c.dx, c.w);
        effect.Update();
        // next is moved on before the particle is placed, wrapping at NumParticles, so the
        // particle just placed is particles[next].
        expectNext = (expectNext + 1) % TeleportEffect::NumParticles;
        ASSERT_EQ(effect.next, expectNext);
        PARTICLE& p = effect.particles[effect.next];
        EXPECT_EQ(p.WorldX(), c.x) << c.advance;
        EXPECT_EQ(p.WorldY(), 198);
        // Every particle starts moving down at 180.
        EXPECT_EQ(p.GetYVelocity(), 180);
        EXPECT_TRUE(p.IsVisible());
    }
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_TRUE(effect.active);

    // The particles follow the rectangle.
    const int x = effect.particles[effect.next].WorldX();
    // Moving the rectangle by (10,10) moves each particle by the same amount.
    effect.SetRect(110, 210, 153, 250);
    EXPECT_EQ(effect.particles[effect.next].WorldX(), x + 10);
    EXPECT_EQ(effect.particles[effect.next].WorldY(), 208);

    // Below the bottom it bounces once, above the top it goes.
    PARTICLE& p = effect.particles[effect.next];
    // Below the bottom, 250, the particle is put back on the bottom and its y velocity turns to
    // -360; above the top, 210, it is hidden.
    p.SetWorldPos(120, 260);
    p.DrawToBack();
    EXPECT_EQ(p.WorldY(), 250);
    EXPECT_EQ(p.GetYVelocity(), -360);
    p.SetWorldPos(120, 205);
    p.DrawToBack();
    EXPECT_FALSE(p.IsVisible());

    // This brings the time to 2000 ms. That Update ends the effect and unregisters every particle,
    // and later Updates leave next at 0.
    harness->Advance(500); // twice the duration
    ScriptEmission(script, 0, 20);
    effect.Update();
    EXPECT_FALSE(effect.active);
    for (int i = 0; i < TeleportEffect::NumParticles; ++i) EXPECT_FALSE(effect.particles[i].IsRegistered());
    effect.Update(); // inactive: nothing
    EXPECT_EQ(effect.next, 0);
}

// With a duration of 0 the first Update may use the full half-width at once and also ends the
// effect.
TEST_F(EffectsTest, TeleportWithoutDurationOrWidth) {
    TeleportEffect effect;
    effect.Init(1);
    effect.SetDuration(0);
    effect.SetRect(100, 200, 143, 240);
    effect.Start();
    RandomScript script;
    ScriptEmission(script, 20, 20); // the full width at once
    effect.Update();
    EXPECT_EQ(effect.particles[1].WorldX(), 140);
    EXPECT_FALSE(effect.active); // and over at once

    TeleportEffect narrow;
    narrow.Init(1);
    // For the narrow rectangle the dx range is 0 to 0, so the particle sits at x 100.
    narrow.SetRect(100, 200, 101, 240); // 1 wide: no room to either side
    narrow.Start();
    harness->Advance(900);
    ScriptEmission(script, 0, 0);
    narrow.Update();
    EXPECT_EQ(narrow.particles[1].WorldX(), 100);

    // An effect that was never given particles does nothing.
    TeleportEffect bare;
    bare.Start();
    bare.Update();
    bare.SetRect(1, 2, 3, 4);
    bare.Stop();
    EXPECT_FALSE(bare.active);
}
