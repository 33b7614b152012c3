/*
 * Runs a beam made of sprite bits. Each Update may launch one bit from a randomly chosen end
 * toward the other, and each bit moves and picks its frame in its own DrawToBack. The bits and the
 * beam share state: each bit's `beam` pointer reads the ends, `speed` and `Length()`, and MoveByX
 * shifts both the beam's ends and each bit's start. Init must come before SetEndpoints and Update,
 * since SetEndpoints uses the picture's size and Update shows bits that need the picture.
 */
#include "animation/energy_beam.h"

#include "tessel/kv_random.h"

#include <cmath>
#include <cstdlib>

void BEAMBIT::DrawToBack() {
    if (!beam) {
        KvSprite::DrawToBack();
        return;
    }
    const double length = beam->Length();
    // Written as a negated test so that a NaN length also counts as too short.
    if (!(length >= 1)) {
        // Ends that meet leave no beam to travel.
        SetVelocity(0, 0);
        Hide();
        return;
    }
    KvSprite::DrawToBack();
    // Progress is the straight distance from the bit's launch point divided by the beam length.
    // With length 200, a bit 50 px out has progress 0.25 and gets frame int(0.25 * 38) = 9.
    const double travelled = std::hypot(double(WorldX()) - startX, double(WorldY()) - startY);
    const double progress = travelled / length;
    // With speed 1 the bit moves at 225 px/s along its heading; the velocity is truncated to whole
    // numbers per axis.
    const double v = double(beam->speed) * 225.0;
    SetVelocity(int(std::cos(heading) * v), int(std::sin(heading) * v));
    // A bit that reaches or passes the far end jumps back to its start and travels again, with the
    // same heading.
    if (progress >= 1)
        SetWorldPos(startX, startY);
    else
        SetCurrentImage(int(std::fabs(progress - 0.5) * 38)); // 19 at either end, 0 in the middle
}

void BEAMBIT::MoveByX(int step) {
    KvSprite::MoveByX(step);
    // Shifting the start with the bit keeps the travelled distance, and so the progress and frame,
    // unchanged by a wrap.
    startX += step;
}

EnergyBeam::EnergyBeam() : KvOverlay(480), bits(new BEAMBIT[NumBits]) {
    RegisterThis();
}

EnergyBeam::~EnergyBeam() {
    delete[] bits;
}

void EnergyBeam::Init(const CString& picture, const CString& mask, int columns, int rows, int frames) {
    image.InitMasked(picture, mask, columns, rows, frames);
    for (int i = 0; i < NumBits; ++i) {
        BEAMBIT& bit = bits[i];
        bit.beam = this;
        bit.InitCopy(image, false, false);
        bit.SetType("DeadlySubstance");
        // Parked off screen and hidden until Update launches it.
        bit.SetScreenPos(-100, -100);
        bit.SetCurrentImage(19);
        bit.Hide();
        bit.heading = 0;
    }
    initialised = true;
}

void EnergyBeam::SetEndpoints(int x1, int y1, int x2, int y2) {
    const int w = image.Width(), h = image.Height();
    endA = KvPoint(x1 - w / 2, y1 - h / 2);
    endB = KvPoint(x2 - w / 2, y2 - h / 2);
    SetWorldPos(endA.x, endA.y);
    // Pull the ends in by half a bit, so the bits stay between the two points.
    const bool upright = std::labs(long(endA.x) - endB.x) < std::labs(long(endA.y) - endB.y);
    const int step = upright ? h / 2 : w / 2;
    endA.MoveTowards(endB, step);
    endB.MoveTowards(endA, step);
}

double EnergyBeam::Length() const {
    return std::hypot(double(endB.x) - endA.x, double(endB.y) - endA.y);
}

void EnergyBeam::TurnOn() {
    for (int i = 0; i < NumBits; ++i) bits[i].Hide();
    nextBit = 0;
    on = true;
}

void EnergyBeam::TurnOff() {
    for (int i = 0; i < NumBits; ++i) bits[i].Hide();
    nextBit = 0;
    on = false;
}

void EnergyBeam::Update() {
    if (!on || !(Length() >= 1)) return;
    // With intensity 1 a bit is launched on about a quarter of updates.
    if (!(RandomProb() < double(intensity) * 0.25)) return;
    // nextBit starts at -1, so the first launch uses bit 0. After bit 14 it wraps to 0 and reuses
    // the oldest bit even if it is still travelling.
    nextBit = (nextBit + 1) % NumBits;
    if (nextBit < 0) nextBit = 0;
    BEAMBIT& bit = bits[nextBit];
    // Each bit starts from either end with even odds, so bits cross in both directions.
    const bool fromA = RandomProb() > 0.5;
    const KvPoint& start = fromA ? endA : endB;
    const KvPoint& other = fromA ? endB : endA;
    bit.startX = start.x;
    bit.startY = start.y;
    bit.SetWorldPos(start.x, start.y);
    bit.heading = std::atan2(double(other.y) - start.y, double(other.x) - start.x);
    bit.Show();
}

bool EnergyBeam::IsVisible() const {
    for (int i = 0; i < NumBits; ++i)
        if (bits[i].IsVisible()) return true;
    return false;
}

void EnergyBeam::MoveByX(int step) {
    // The overlay moves too: an overlay left where it was would be shifted again every frame.
    KvOverlay::MoveByX(step);
    endA.x += step;
    endB.x += step;
}
