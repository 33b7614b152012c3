// Pixkit's pixel effects: the lens, the turn about the vertical axis and the light bulb, each
// relative to its current area.
#include "pixkit/kv_lens.h"
#include "pixkit/kv_light_bulb.h"
#include "pixkit/kv_z_rotation.h"

#include <gtest/gtest.h>

namespace {

TEST(Effects, LensMagnifiesInsideItsCircleOnly) {
    KvLens lens(RECT{0, 0, 100, 100}, 1.0f, 1);
    CPoint source;
    struct Row {
        int x, y;
        CPoint expected;
    };
    const Row rows[] = {
        {50, 50, {50, 50}},   // the centre stays
        {75, 50, {64, 50}},   // d = 25 of r = 50: 1 + (1 - 1/4) = 1.75, 25 / 1.75 = 14.3
        {100, 50, {100, 50}}, // on the circle and outside: unchanged
        {5, 5, {5, 5}},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(lens.Transform(row.x, row.y, source));
        EXPECT_EQ(source, row.expected) << row.x << "," << row.y;
    }
    // Moved with its area (as the back-end does during a pass).
    lens.Translate(10, 0, true);
    EXPECT_TRUE(lens.Transform(60, 50, source));
    EXPECT_EQ(source, CPoint(60, 50));
    EXPECT_FALSE(lens.GetValue(0, 0, 1, nullptr, nullptr));
}

TEST(Effects, ZRotationMirrorsAtHalfATurnAndVanishesEdgeOn) {
    KvZRotation turn(0, 0, 10, 10);
    CPoint source;
    EXPECT_TRUE(turn.Transform(3, 4, source));
    EXPECT_EQ(source, CPoint(3, 4));
    turn.SetAngle(180);
    EXPECT_TRUE(turn.Transform(0, 4, source));
    EXPECT_EQ(source, CPoint(9, 4));
    EXPECT_TRUE(turn.Transform(9, 7, source));
    EXPECT_EQ(source, CPoint(0, 7));
    for (int edgeOn : {90, 270, -90, 88}) {
        turn.SetAngle(edgeOn);
        EXPECT_FALSE(turn.Transform(5, 5, source)) << edgeOn;
    }
    turn.SetAngle(60); // half as wide: pixel 6 (centre 1.5 right of 5) shows the one 3 right of it
    EXPECT_TRUE(turn.Transform(6, 1, source));
    EXPECT_EQ(source.y, 1);
    EXPECT_EQ(source.x, 8);
}

TEST(Effects, LightBulbAddsItsColourFadingToTheRadius) {
    KvLightBulb bulb(POINT{50, 50}, 10, 50, RGB(200, 0, 100));
    int percent = -1;
    EXPECT_FALSE(bulb.GetIntensity(50, 50, percent));
    struct Row {
        int x, y;
        COLORREF in;
        COLORREF out;
    };
    const Row rows[] = {
        {50, 50, RGB(10, 20, 30), RGB(110, 20, 80)},      // full: + colour x 50 %
        {55, 50, RGB(10, 20, 30), RGB(60, 20, 55)},       // half way to the radius
        {60, 50, RGB(10, 20, 30), RGB(10, 20, 30)},       // at the radius: nothing
        {50, 50, RGB(250, 250, 250), RGB(255, 250, 255)}, // capped
    };
    for (const Row& row : rows) {
        COLORREF c = row.in;
        bulb.LightPixel(row.x, row.y, c);
        EXPECT_EQ(c, row.out) << row.x;
    }
    EXPECT_EQ(bulb.left, 40);
    EXPECT_EQ(bulb.right, 60);
}

} // namespace
