// What the screens share: buttons that fly in and become pressable on arrival, where slides
// start, the clipped and the star-field sprites, exact button names and the planet names.
#include "screens_fixture.h"

#include "common/planet_names.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "screens/clipped_move_smooth_sprite.h"
#include "screens/fly_in_button.h"
#include "screens/screen_frame.h"
#include "screens/scrolling_star_field_bit.h"
#include "screens/state_intro.h"

#include <algorithm>
#include <string>
#include <vector>

namespace screenstest {
namespace {

typedef std::vector<std::string> Names;

int CountInButtons(const Hoverfare& a, const KvButton* button) {
    int n = 0;
    for (POSITION pos = a.m_buttons.GetHeadPosition(); pos;)
        if (a.m_buttons.GetNext(pos) == button) ++n;
    return n;
}

// A fly-in button of the test's own, with a blank picture.
struct TestFlyIn {
    KvButton button;
    MoveSmoothThenChangeToButtonSprite sprite{&button, "Wing"};
    TestFlyIn(int x, int y) {
        sprite.m_inWorld = 0;
        button.m_inWorld = 0;
        sprite.InitBlank(100, 40);
        button.InitFromSprite(sprite, KvButton::STYLE_PUSH);
        button.SetScreenPos(x, y);
    }
};

TEST_F(ScreensTest, ArrivingSpriteRegistersItsButtonOnceAndHandsOver) {
    StartAtIntro();
    for (bool registeredBefore : {false, true}) {
        SCOPED_TRACE(registeredBefore);
        TestFlyIn wing(300, 200);
        if (registeredBefore) screens::RegisterAndAppend(wing.button, "Early");
        wing.sprite.SetScreenPos(300, 200);
        screens::ShowAndRegister(wing.sprite);
        screens::SlideInFromRight(wing.sprite, 500);
        Run(250);
        EXPECT_EQ(wing.button.IsButtonRegistered(), registeredBefore);
        EXPECT_EQ(CountInButtons(*app, &wing.button), registeredBefore ? 1 : 0);
        Run(300);
        EXPECT_TRUE(wing.button.IsButtonRegistered());
        EXPECT_EQ(std::string(wing.button.GetName()), registeredBefore ? "Early" : "Wing");
        EXPECT_EQ(CountInButtons(*app, &wing.button), 1);
        EXPECT_FALSE(wing.sprite.IsRegistered());
        EXPECT_FALSE(wing.sprite.IsVisible());
        EXPECT_EQ(wing.sprite.ScreenX(), 300);
        screens::RemoveButton(wing.button);
        EXPECT_EQ(CountInButtons(*app, &wing.button), 0);
        // Removing what is gone already does nothing.
        screens::RemoveButton(wing.button);
        EXPECT_FALSE(wing.button.IsButtonRegistered());
    }
}

TEST_F(ScreensTest, ButtonInFlightCannotBePressedOrReachedByKeys) {
    StartAtIntro();
    const KvButton& mode = intro::modeButtons[0].button; // "HOVERFARE 2", arrives at 750 ms
    const KvButton& expert = intro::modeButtons[1].button;
    Run(100);
    EXPECT_TRUE(ButtonNames().empty());
    harness->Click(mode.ScreenXCenter(), mode.ScreenYCenter());
    harness->TapKey("Right");
    Run(50);
    EXPECT_FALSE(intro::modeMenuLeaving);
    EXPECT_EQ(LUMEN::GetCursorPos().x, mode.ScreenXCenter());
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    // The bottom row came first (500 ms), then the upper row from left to right.
    EXPECT_EQ(ButtonNames(), (Names{"QUIT", "OPTIONS", "HELP", "HIGHSCORES", "HOVERFARE 2", "EXPERT"}));
    harness->MoveMouse(mode.ScreenXCenter(), mode.ScreenYCenter());
    harness->TapKey("Right");
    Step(2);
    EXPECT_EQ(LUMEN::GetCursorPos().x, expert.ScreenXCenter());
    harness->Click(mode.ScreenXCenter(), mode.ScreenYCenter());
    Step(2);
    EXPECT_TRUE(intro::modeMenuLeaving);
}

TEST_F(ScreensTest, LeavingWhileButtonsFlyRegistersNoneOfThemThenOrLater) {
    StartAtIntro();
    Run(100);
    app->RecordRow(HIGHSCORES); // an empty screen: its own buttons would fly in
    app->ChangeState(HIGHSCORES);
    EXPECT_TRUE(ButtonNames().empty());
    Run(2000);
    EXPECT_TRUE(ButtonNames().empty());
    for (FlyInButton& b : intro::modeButtons) {
        SCOPED_TRACE(b.Name());
        EXPECT_FALSE(b.button.IsButtonRegistered());
        EXPECT_FALSE(b.sprite.IsRegistered());
    }
    EXPECT_FALSE(intro::modeHeading.IsRegistered());
}

struct StartPoint {
    const KvSprite* sprite;
    int startX, startY; // where the slide begins
    int endX, endY;     // where it ends
};

void ExpectAt(const std::vector<StartPoint>& points, bool atStart) {
    for (const StartPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.endX << "," << p.endY);
        EXPECT_EQ(p.sprite->ScreenX(), atStart ? p.startX : p.endX);
        EXPECT_EQ(p.sprite->ScreenY(), atStart ? p.startY : p.endY);
    }
}

TEST_F(ScreensTest, SlidesStartRightOfTheScreenBelowItOrLeftOfIt) {
    StartAtIntro();
    using namespace intro;
    // Right: x = 800; a row keeps its spacing (195 -> 800, so 443 -> 1048); bottom: y = 600;
    // left: x = -width.
    const std::vector<StartPoint> mode = {
        {&modeButtons[0].sprite, 800, 290, 195, 290},
        {&modeButtons[1].sprite, 1048, 290, 443, 290},
        {&modeButtons[2].sprite, 7, 600, 7, 537},
        {&modeButtons[5].sprite, 595, 600, 595, 537},
        {&modeHeading, -modeHeading.Width(), 245, 179, 245},
        {&modeText, -modeText.Width(), 468, 120, 468},
    };
    ExpectAt(mode, true);
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Run(100);
    ExpectAt(mode, false);

    Press(modeButtons[0].button);
    ASSERT_TRUE(RunUntil([] { return intro::planetButtons[0].sprite.IsRegistered(); }));
    const std::vector<StartPoint> planet = {
        {&planetButtons[0].sprite, 800, 300, 98, 300},
        {&planetButtons[1].sprite, 1032, 300, 330, 300},
        {&planetButtons[2].sprite, 1265, 300, 563, 300},
        {&planetButtons[3].sprite, 7, 600, 7, 537},
        {&planetHeading, -planetHeading.Width(), 245, 179, 245},
        {&planetText, -planetText.Width(), 468, 40, 468},
    };
    ExpectAt(planet, true);
    ASSERT_TRUE(RunUntil(PlanetMenuReady));
    Run(100);
    ExpectAt(planet, false);
}

TEST_F(ScreensTest, TheNextStartInTheSameRunSlidesTheMenusInStill) {
    // The intro's sprites outlive an application: one that went while its menu slid out leaves
    // them moving, and the next one's menu must still come to rest where it belongs.
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Press(intro::modeButtons[0].button);
    Run(200);
    ASSERT_TRUE(intro::modeMenuLeaving);
    TearDown();
    SetUp();

    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    Run(1000);
    EXPECT_EQ(intro::modeHeading.ScreenX(), 179);
    EXPECT_EQ(intro::modeText.ScreenX(), 120);
    for (FlyInButton& b : intro::modeButtons) {
        SCOPED_TRACE(b.Name());
        EXPECT_EQ(b.sprite.GetXVelocity(), 0);
        EXPECT_EQ(b.sprite.GetYVelocity(), 0);
    }
}

class FrameSpritesTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        OpenDisplay();
    }
    // One frame of the kernel (no state is current, so the application draws nothing itself).
    void Flip(int ms = 10) {
        harness->Advance(ms);
        LUMEN::SpriteFlip();
    }
    bool Lit(int x, int y) const { return (harness->Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; }
};

TEST_F(FrameSpritesTest, ClippedSpriteMovesItsOnlyClipRectangleWithIt) {
    ClippedMoveSmoothSprite sprite;
    sprite.m_inWorld = 0;
    sprite.InitBlank(50, 50);
    sprite.Fill(0xFFFFFF);
    sprite.clipRect = CRect(0, 0, 20, 20);
    sprite.RegisterThis();
    struct Move {
        int x, y;
        POINT inside, outside;
    };
    const Move moves[] = {
        {100, 100, {110, 110}, {130, 130}},
        {200, 150, {210, 160}, {230, 180}},
        {190, 150, {200, 160}, {215, 160}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
        sprite.SetScreenPos(m.x, m.y);
        Flip();
        EXPECT_TRUE(Lit(m.inside.x, m.inside.y));
        EXPECT_FALSE(Lit(m.outside.x, m.outside.y));
        EXPECT_EQ(sprite.clipRect, CRect(m.x, m.y, m.x + 20, m.y + 20));
    }
    // Only the last rectangle clips: the first place is dark now.
    EXPECT_FALSE(Lit(110, 110));
}

TEST_F(FrameSpritesTest, StarFieldBitBelowTheScreenJumpsUpAndRidesOn) {
    struct Case {
        int y;
        int after;
    };
    for (const Case& c : {Case{600, 600}, Case{601, -59}, Case{700, 40}}) {
        SCOPED_TRACE(c.y);
        KvManualSprite carrier(1, true);
        carrier.InitBlank(8, 8);
        carrier.m_inWorld = 0;
        carrier.SetScreenPos(0, 600);
        carrier.RegisterThis();
        ScrollingStarFieldBit bit;
        bit.InitBlank(8, 8);
        bit.m_inWorld = 0;
        bit.SetScreenPos(40, c.y);
        bit.RegisterThis();
        bit.MoveWith(&carrier);
        Flip();
        EXPECT_EQ(bit.ScreenY(), c.after);
        EXPECT_EQ(bit.ScreenX(), 40);
        EXPECT_EQ(bit.GetCarrier(), &carrier);
        // Riding on: 4 px down with the carrier (and up again past the bottom).
        carrier.SetVelocity(0, 100);
        Flip(40);
        const int moved = c.after + 4;
        EXPECT_EQ(bit.ScreenY(), moved > 600 ? moved - 660 : moved);
    }
}

TEST_F(ScreensTest, ButtonNamesAreComparedByteForByte) {
    StartAtIntro();
    ASSERT_TRUE(RunUntil(ModeMenuReady));
    for (const char* name :
         {"hoverfare 2", "Hoverfare 2", "HOVERFARE2", "HOVERFARE 2 ", " HOVERFARE 2", "Back"}) {
        SCOPED_TRACE(name);
        KvButton impostor;
        impostor.RegisterButton(name);
        Press(impostor);
        Step(2);
        EXPECT_FALSE(intro::modeMenuLeaving);
        EXPECT_FALSE(intro::planetMenuLeaving);
        EXPECT_EQ(app->CurrentState(), INTRO);
    }
    KvButton exact;
    exact.RegisterButton("HOVERFARE 2");
    Press(exact);
    Step(2);
    EXPECT_TRUE(intro::modeMenuLeaving);
}

TEST(PlanetNamesTest, NamesByIndexAndNothingOutsideTheTable) {
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "Vuzeverivu"},                                        // planet 1 read at planet - 1
        {1, "Zizaz7"},     {2, "DAZERIRED"},      {3, "CREDITS"}, // planet 3 read at planet: what follows it
        {-1, ""},                                                 // planet 0 at planet - 1
        {4, ""}, // planet 5 at planet - 1, or planet 4 at planet
        {16777214, ""},    {-2147483647 - 1, ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(PlanetNameAt(c.index), c.name) << c.index;
}

} // namespace
} // namespace screenstest
