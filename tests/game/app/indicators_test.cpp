// The sprites laid over the play screen: texts that hide themselves, the blinking wrenches, the
// bobbing arrows and where they are placed, callouts, the star burst, the glow that hides after
// its animation, and text with a drop shadow.
#include "special_fixture.h"

#include "animation/kv_hide_after_animate.h"
#include "level_objects/pad.h"
#include "hud/up_indicator.h"
#include "lumen/lumen.h"
#include "tessel/kv_math.h"

#include <string>
#include <vector>

using specialtest::Section;
using specialtest::SpecialTest;

namespace {

// Draws through the owner's DrawToBack at times (ms after now, rising); answers, for each time,
// whether the sprite was still shown after it.
std::vector<bool> ShownAt(SpecialTest& test, KvOverlay& sprite, const std::vector<int>& times,
                          void (*advance)(SpecialTest&, uint64_t)) {
    // Times are absolute from the call and must rise. Each step advances by the difference, which,
    // as uint64_t, would wrap for a falling time.
    std::vector<bool> shown;
    int now = 0;
    for (int t : times) {
        advance(test, uint64_t(t - now));
        now = t;
        sprite.DrawToBack();
        shown.push_back(sprite.IsVisible());
    }
    return shown;
}

} // namespace

class IndicatorTest : public SpecialTest {
protected:
    // ShownAt takes a plain function pointer, so this static adapter casts back; it is only ever
    // passed this fixture.
    static void AdvanceBy(SpecialTest& test, uint64_t ms) { static_cast<IndicatorTest&>(test).Advance(ms); }
    std::vector<bool> Shown(KvOverlay& sprite, const std::vector<int>& times) {
        return ShownAt(*this, sprite, times, &IndicatorTest::AdvanceBy);
    }
    // Only the RGB bits are compared and the top byte is ignored, so any non-black pixel counts as
    // lit.
    bool AnyLitIn(const RECT& r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((Pixel(x, y) & 0xFFFFFFu) != 0) return true;
        return false;
    }
};

// Each text starts hidden. Once shown, it stays visible up to one ms before its delay and is
// hidden at the delay itself: 750 ms, or 2000 ms for the secret bonus.
TEST_F(IndicatorTest, TextsHideThemselvesAfterTheirDelay) {
    struct Row {
        const char* what;
        KvHideSprite* text;
        int delay;
    } rows[] = {
        {"bonus", &app->m_bonusText, 750},
        {"secret bonus", &app->m_secretBonusText, 2000},
        {"ticket", &app->m_ticketText, 750},
        {"impounded", &app->m_impoundedText, 750},
    };
    for (const Row& r : rows) {
        ASSERT_FALSE(r.text->IsVisible()) << r.what;
        EXPECT_EQ(r.text->Delay(), unsigned(r.delay)) << r.what;
        r.text->Show();
        EXPECT_EQ(Shown(*r.text, {0, r.delay - 1, r.delay}), (std::vector<bool>{true, true, false}))
            << r.what;
        // Shown again while visible: the delay starts afresh.
        r.text->Show();
        Advance(uint64_t(r.delay - 100));
        // This Show, delay - 100 ms after the last one, restarts the count, so the text hides a
        // full delay after it rather than 100 ms later.
        r.text->Show();
        EXPECT_EQ(Shown(*r.text, {r.delay - 1, r.delay}), (std::vector<bool>{true, false})) << r.what;
    }
}

// 500 ms pass, then 5000 paused ms do not count, so 250 ms of the 750 remain after resuming.
TEST_F(IndicatorTest, TextTimeStandsStillWhilePaused) {
    KvHideSprite& text = app->m_bonusText;
    text.Show();
    Advance(500);
    KvTickCount::PauseAll();
    Advance(5000);
    text.DrawToBack();
    EXPECT_TRUE(text.IsVisible());
    KvTickCount::ResumeAll();
    EXPECT_EQ(Shown(text, {249, 250}), (std::vector<bool>{true, false}));
}

TEST_F(IndicatorTest, WrenchesBlinkAndHideInAnOnPhaseAfterFiveSeconds) {
    Wrenches& wrenches = app->m_wrenches;
    wrenches.SetCurrentImage(2);
    wrenches.Show();
    // Drawn 0-500, 800-1300, 1600-2100 ... every 800 ms; hidden at 5000, an on phase (5000 = 6 x 800 + 200).
    int now = 0;
    // The loop draws every 10 ms and checks the phase at each step. The wrenches must stay shown
    // throughout, even while drawn in an off phase.
    for (; now < 5000; now += 10) {
        wrenches.DrawToBack();
        ASSERT_TRUE(wrenches.IsVisible()) << now;
        EXPECT_EQ(wrenches.BlinkOn(), now % 800 < 500) << now;
        Advance(10);
    }
    wrenches.DrawToBack();
    EXPECT_FALSE(wrenches.IsVisible());

    // Shown again: a fresh on phase and five fresh seconds.
    wrenches.Show();
    // Show restarts both the blink and the five seconds, so 4999 ms later the wrenches are still
    // visible.
    EXPECT_TRUE(wrenches.BlinkOn());
    EXPECT_EQ(Shown(wrenches, {0, 500, 4999}), (std::vector<bool>{true, true, true}));
}

TEST_F(IndicatorTest, WrenchesHiddenOnlyWhenTheyCouldBeSeen) {
    // Drawn only now and then, the five seconds can run out in an off phase: they are hidden at
    // the first drawing of the next on phase.
    Wrenches& wrenches = app->m_wrenches;
    wrenches.Show();
    EXPECT_EQ(Shown(wrenches, {4990, 5100, 5400}), (std::vector<bool>{true, true, false}));
    // 4990: on -> off (timer at 4990); 5100: 110 ms off, still off; 5400: on again: hidden.
}

// DrawAlone renders only the wrenches. At 600 ms, 600 mod 800 is past the 500 ms on phase, so
// their area stays black although they are still shown.
TEST_F(IndicatorTest, WrenchesAreDrawnOnlyInTheirOnPhase) {
    Wrenches& wrenches = app->m_wrenches;
    wrenches.SetCurrentImage(0);
    wrenches.Show();
    const RECT area{0, 0, wrenches.Width(), wrenches.Height()};
    ASSERT_GT(area.right, 0);
    DrawAlone({&wrenches});
    EXPECT_TRUE(AnyLitIn(area));
    Advance(600);
    DrawAlone({&wrenches});
    EXPECT_FALSE(wrenches.BlinkOn());
    EXPECT_FALSE(AnyLitIn(area));
}

// The bob follows -10 x sin(360 degrees x t / 1000 ms): 250 ms gives -10, 750 ms gives 10, and 125
// ms gives -10 x 0.707, expected as -7. SetScreenPos adds the current bob to y.
TEST_F(IndicatorTest, UpArrowBobsTenPixelsOnceASecond) {
    UpIndicator& up = app->m_upIndicator;
    up.m_timer.Restart();
    struct Row {
        uint64_t at;
        int dy;
    } rows[] = {
        {0, 0},
        {250, -10},
        {500, 0},
        {750, 10},
        {1000, 0},
        {1250, -10},
        {125, -7},
        // 3 h 20 min on: t x 360 no longer fits 32 bits, and the swing goes on all the same.
        {12'000'250, -10},
        {12'000'750, 10},
    };
    uint64_t now = 0;
    for (const Row& r : rows) {
        // A row earlier than the last one restarts the timer, so the 125 ms row is measured from
        // zero.
        if (r.at < now) {
            up.m_timer.Restart();
            now = 0;
        }
        Advance(r.at - now);
        now = r.at;
        EXPECT_EQ(UpIndicator::Bob(up.m_timer), r.dy) << r.at;
        up.SetScreenPos(100, 200);
        EXPECT_EQ(up.ScreenX(), 100) << r.at;
        EXPECT_EQ(up.ScreenY(), 200 + r.dy) << r.at;
    }
    // Paused, the arrow stands still.
    KvTickCount::PauseAll();
    // Bob reads the elapsed time of the timer passed in, and paused ticks stop that time.
    const int dy = UpIndicator::Bob(up.m_timer);
    Advance(250);
    EXPECT_EQ(UpIndicator::Bob(up.m_timer), dy);
    KvTickCount::ResumeAll();
}

// The bob on y is always s. On x the arrow moves with s for frames 0 and 3 and against s for
// frames 1 and 2, so it slides along the diagonal it points in.
TEST_F(IndicatorTest, PadArrowBobsAlongTheDiagonalItPointsIn) {
    NextPadIndicator& arrow = app->m_nextPadIndicator;
    ASSERT_EQ(arrow.GetImageCount(), 4);
    struct Row {
        int frame;
        uint64_t at; // 250: s = -10, 750: s = 10
        int dx, dy;
    } rows[] = {
        {0, 250, -10, -10}, {1, 250, 10, -10}, {2, 250, 10, -10}, {3, 250, -10, -10},
        {0, 750, 10, 10},   {1, 750, -10, 10}, {2, 750, -10, 10}, {3, 750, 10, 10},
    };
    for (const Row& r : rows) {
        arrow.m_timer.Restart();
        Advance(r.at);
        arrow.SetCurrentImage(r.frame);
        arrow.SetScreenPos(300, 200);
        EXPECT_EQ(arrow.ScreenX(), 300 + r.dx) << r.frame << " at " << r.at;
        EXPECT_EQ(arrow.ScreenY(), 200 + r.dy) << r.frame << " at " << r.at;
    }
}

// On an 800 x 544 playfield, the 128 x 128 callout goes past the target's right edge or before its
// left, and below or above it, towards the middle; it is then clamped inside. So 790 becomes 800 -
// 128 = 672, 540 becomes 544 - 128 = 416, and -240 becomes 0. By the rows, the quarter follows the
// target's left and top edges against the middle (400, 272): the wide target starting at x 300
// counts as left, and one starting exactly at (400, 272) counts as lower right.
TEST_F(IndicatorTest, CalloutGoesBesideTheTargetTowardsTheScreensMiddle) {
    LUMEN::SetPlayfield(0, 0, 800, 544);
    KvSprite callout(1, false, true);
    callout.InitCopy(app->m_nextPadIndicator, false);
    const RECT box{0, 0, 128, 128};
    struct Row {
        const char* what;
        RECT target;
        int frame;
        int x, y;
    } rows[] = {
        {"upper left", {100, 100, 160, 160}, 0, 160, 160},
        {"upper right", {600, 100, 660, 160}, 1, 472, 160},
        {"lower left", {100, 400, 160, 460}, 2, 160, 272},
        {"lower right", {600, 400, 660, 460}, 3, 472, 272},
        {"middle: the lower right quarter", {400, 272, 420, 290}, 3, 272, 144},
        {"wide, reaching the right edge", {300, 100, 790, 160}, 0, 672, 160},
        {"tall, reaching the panel", {100, 200, 160, 540}, 0, 160, 416},
        {"left of the screen", {-300, 100, -240, 160}, 0, 0, 160},
        {"right of the screen", {900, 400, 960, 460}, 3, 672, 272},
        {"above the screen", {100, -400, 160, -340}, 0, 160, 0},
    };
    for (const Row& r : rows) {
        app->PlaceCallout(r.target, &callout, box);
        EXPECT_EQ(callout.GetCurrentImage(), r.frame) << r.what;
        EXPECT_EQ(callout.ScreenX(), r.x) << r.what;
        EXPECT_EQ(callout.ScreenY(), r.y) << r.what;
    }
    // A callout rectangle that does not start at the sprite's corner.
    app->PlaceCallout(RECT{100, 100, 160, 160}, &callout, RECT{-10, -20, 50, 40});
    // The box's offset shifts the sprite: 160 - (-10) = 170 and 160 - (-20) = 180.
    EXPECT_EQ(callout.ScreenX(), 170);
    EXPECT_EQ(callout.ScreenY(), 180);
}

TEST_F(IndicatorTest, PadArrowPointsAtTheDestinationPad) {
    LUMEN::SetPlayfield(0, 0, 800, 544);
    app->OnTileSection(Section("Type=Pad\nPad=3\nFilename=Art\\Common\\pad3.png\nXPos=600\nYPos=100\n"));
    ASSERT_EQ(app->m_pads.GetCount(), 1);
    NextPadIndicator& arrow = app->m_nextPadIndicator;
    arrow.Hide();
    app->PlacePadArrow();
    EXPECT_FALSE(arrow.IsVisible()) << "placing does not show it";

    // 250 ms pass first, so an elapsed time of 0 after showing proves the timer was restarted.
    Advance(250);
    app->SetDestinationPad(3);
    ASSERT_NE(app->m_destinationPad, nullptr);
    app->ShowPadArrow(true);
    EXPECT_TRUE(arrow.IsVisible());
    EXPECT_EQ(arrow.m_timer.Elapsed(), 0u) << "shown: the bob starts afresh";
    // The pad's middle is 664: the target (639, 75, 689, 125), widened by 5 to (634, 70, 694, 130),
    // lies in the upper right quarter: the arrow goes below left of it.
    EXPECT_EQ(arrow.GetCurrentImage(), 1);
    EXPECT_EQ(arrow.ScreenX(), 634 - 128);
    EXPECT_EQ(arrow.ScreenY(), 130);

    // Shown again while visible: nothing changes, not even the bob.
    Advance(100);
    app->ShowPadArrow(true);
    EXPECT_EQ(arrow.m_timer.Elapsed(), 100u);
    app->ShowPadArrow(false);
    EXPECT_FALSE(arrow.IsVisible());
}

TEST_F(IndicatorTest, UpArrowStandsOverTheDoor) {
    app->m_doorBeam.SetEndpoints(500, 100, 660, 100);
    UpIndicator& up = app->m_upIndicator;
    up.Hide();
    app->ShowUpArrow(true);
    EXPECT_TRUE(up.IsVisible());
    const int bob = UpIndicator::Bob(up.m_timer);
    // With the beam from x 500 to 660 at y 100, the arrow's centre is expected at x 590, and at y
    // 130 plus the current bob.
    EXPECT_EQ(up.ScreenXCenter(), 590);
    EXPECT_EQ(up.ScreenYCenter(), 130 + bob);
    app->ShowUpArrow(false);
    EXPECT_FALSE(up.IsVisible());
}

// With arrows and callouts off, neither show call changes visibility. All four pairs of state and
// request are tried for both arrows through member-function pointers.
TEST_F(IndicatorTest, WithoutArrowsAndCalloutsTheArrowsAreLeftAlone) {
    app->m_showArrowsAndCallouts = false;
    KvSprite* arrows[] = {&app->m_upIndicator, &app->m_nextPadIndicator};
    void (Hoverfare::*show[])(bool) = {&Hoverfare::ShowUpArrow, &Hoverfare::ShowPadArrow};
    for (int i = 0; i < 2; ++i) {
        for (bool visible : {false, true}) {
            for (bool ask : {false, true}) {
                if (visible)
                    arrows[i]->Show();
                else
                    arrows[i]->Hide();
                (app.get()->*show[i])(ask);
                EXPECT_EQ(arrows[i]->IsVisible(), visible) << i << " asked " << ask;
            }
        }
    }
}

TEST_F(IndicatorTest, StarsBurstOutOnACompassRoseAndHideOnArrival) {
    struct Row {
        int x, y;
        POINT targets[8];
    } rows[] = {
        {100, 100, {{160, 100}, {142, 142}, {99, 159}, {57, 142}, {40, 99}, {57, 57}, {100, 40}, {142, 57}}},
        // Truncated toward zero after the addition, also left of and above the screen's corner.
        {10, 10, {{70, 10}, {52, 52}, {9, 69}, {-32, 52}, {-49, 9}, {-32, -32}, {10, -49}, {52, -32}}},
    };
    for (const Row& r : rows) {
        app->BurstBonusStars(r.x, r.y);
        for (int k = 0; k < 8; ++k) {
            MoveSmoothThenHideSprite& star = app->m_bonusStars[k];
            EXPECT_TRUE(star.IsVisible()) << k;
            EXPECT_EQ(star.ScreenX(), r.x) << k;
            EXPECT_EQ(star.ScreenY(), r.y) << k;
            // Each star follows its own path member, not a shared one.
            EXPECT_EQ(star.GetTrajectory(), &star.path) << k;
        }
        Frame(70);
        for (int k = 0; k < 8; ++k) EXPECT_TRUE(app->m_bonusStars[k].IsVisible()) << k << ": still flying";
        Frame(10);
        for (int k = 0; k < 8; ++k) {
            const MoveSmoothThenHideSprite& star = app->m_bonusStars[k];
            EXPECT_FALSE(star.IsVisible()) << k;
            EXPECT_EQ(star.ScreenX(), r.targets[k].x) << r.x << ": star " << k;
            EXPECT_EQ(star.ScreenY(), r.targets[k].y) << r.y << ": star " << k;
        }
    }
}

// A six-image copy runs with a 20 ms delay. After Frame(30) only the one-shot run left to finish
// has hidden; a looping one, and a one-shot stopped early, stay shown.
TEST_F(IndicatorTest, GlowHidesWhenItsOneShotAnimationEnds) {
    struct Row {
        const char* what;
        bool oneShot;
        bool stopped;
        bool visible;
    } rows[] = {
        {"one shot", true, false, false},
        {"looping", false, false, true},
        {"stopped before its end", true, true, true},
    };
    for (const Row& r : rows) {
        KvHideAfterAnimate glow;
        glow.InitCopy(app->TileGroup(KvString("Number1")).Get());
        ASSERT_EQ(glow.GetImageCount(), 6);
        glow.SetAnimationDelay(20);
        glow.RegisterThis();
        glow.StartAnimation(r.oneShot, false);
        if (r.stopped) glow.StopAnimation();
        Frame(30);
        EXPECT_EQ(glow.IsVisible(), r.visible) << r.what;
    }
}

TEST_F(IndicatorTest, ShadowTextLiesTwoPixelsBelowRightInBlack) {
    KvFont& font = app->m_earthFont;
    const RECT area{90, 90, 200, 140};
    // Fills the back buffer grey (0x808080), draws the text with or without its shadow, flips, and
    // returns the area's RGB pixels row by row.
    auto draw = [&](bool shadow) {
        LUMEN::BackBuffer().Fill(RGB(128, 128, 128));
        if (shadow)
            app->DrawShadowText(&font, "HOVERFARE", 100, 100, KvFont::LEFT);
        else
            font.OutText("HOVERFARE", 100, 100, KvFont::LEFT);
        LUMEN::Flip();
        std::vector<uint32_t> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) pixels.push_back(Pixel(x, y) & 0xFFFFFFu);
        return pixels;
    };
    const std::vector<uint32_t> plain = draw(false);
    const std::vector<uint32_t> shadowed = draw(true);
    const int w = area.right - area.left;
    int shadows = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        // x and y are measured from the area's corner.
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        const bool text = plain[i] != 0x808080u;
        if (text) {
            EXPECT_EQ(shadowed[i], plain[i]) << "the text lies on top at " << x << ", " << y;
        } else if (shadowed[i] != 0x808080u) {
            // Only shadow shows beside the text: black, where the text is 2 px up and left.
            EXPECT_EQ(shadowed[i], 0u) << x << ", " << y;
            // These asserts keep the index two rows and two columns back inside the area before it
            // is read.
            ASSERT_GE(x, 2);
            ASSERT_GE(y, 2);
            EXPECT_NE(plain[i - size_t(2 * w + 2)], 0x808080u) << x << ", " << y;
            ++shadows;
        }
    }
    EXPECT_GT(shadows, 0);
}
