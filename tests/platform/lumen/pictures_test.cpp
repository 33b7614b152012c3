// Pictures: copies share pixels and are copied on write, a deleted source never affects a copy,
// failed loads leave harmless empty overlays, and drawing on pictures stays inside them.
#include "lumen_fixture.h"

#include "lumen/kv_button.h"
#include "lumen/kv_font.h"
#include "lumen/kv_lighting_effect.h"
#include "lumen/kv_transform.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A mask passed where the colour-key flag belongs does not compile.
template <class T, class = void> struct KeyedTakesAMask : std::false_type {};
template <class T>
struct KeyedTakesAMask<T, std::void_t<decltype(std::declval<T&>().InitKeyed("a.png", "a_mask.bmp"))>>
    : std::true_type {};
template <class T, class = void> struct TiledKeyedTakesAMask : std::false_type {};
template <class T>
struct TiledKeyedTakesAMask<
    T, std::void_t<decltype(std::declval<T&>().InitKeyed("a.png", "a_mask.bmp", 1, 1, 1))>> : std::true_type {
};
static_assert(!KeyedTakesAMask<KvOverlay>::value, "InitKeyed must refuse a mask name");
static_assert(!KeyedTakesAMask<KvTiledOverlay>::value, "InitKeyed must refuse a mask name");
static_assert(!KeyedTakesAMask<KvSprite>::value, "InitKeyed must refuse a mask name");
static_assert(!TiledKeyedTakesAMask<KvTiledOverlay>::value, "InitKeyed must refuse a mask name");
static_assert(!TiledKeyedTakesAMask<KvSprite>::value, "InitKeyed must refuse a mask name");

class PicturesTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::Image strip(4, 2, kRed); // two 2 x 2 frames: red, blue
        strip.At(2, 0) = strip.At(3, 0) = strip.At(2, 1) = strip.At(3, 1) = kBlue;
        stub::AddPicture("strip", strip);
        stub::AddPicture("white", Solid(4, 4, kWhite));
        app->flipEachFrame = true;
    }
};

TEST_F(PicturesTest, ACopyKeepsItsPixelsAfterTheSourceIsDeleted) {
    auto* source = new KvTiledOverlay(480);
    ASSERT_TRUE(source->InitKeyed("strip", false, 2, 1, 2));
    const int set[] = {1, 0};
    source->SetAnimationSet(set, 2);
    source->SetAnimationDelay(30);
    KvSprite copy;
    ASSERT_TRUE(copy.InitCopy(*source, true));
    delete source;
    copy.SetScreenPos(10, 10);
    Step();
    EXPECT_EQ(Screen(10, 10), kRed);
    copy.SetCurrentImage(1);
    Step();
    EXPECT_EQ(Screen(11, 11), kBlue);
    copy.StartAnimation(false, false); // the frame list and delay came with the copy
    EXPECT_EQ(copy.GetCurrentImage(), 1);
}

TEST_F(PicturesTest, WritingThroughACopyLeavesTheSourceAlone) {
    KvSprite source;
    KvSprite copy;
    ASSERT_TRUE(source.InitKeyed("white", false));
    ASSERT_TRUE(copy.InitCopy(source));
    source.SetScreenPos(0, 0);
    copy.SetScreenPos(20, 0);
    int loads = stub::Loads();
    EXPECT_TRUE(copy.SetAlpha(100));
    EXPECT_EQ(stub::Loads(), loads + 1); // the copy got its own surface, rebuilt from the recipe
    copy.SetPixel(0, 0, RGB(255, 0, 0)); // unshared now: no further rebuild
    EXPECT_EQ(stub::Loads(), loads + 1);
    Step();
    EXPECT_EQ(Screen(1, 1), kWhite);
    EXPECT_EQ(Screen(21, 1), kBlack);
    EXPECT_EQ(source.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(copy.GetPixel(0, 0), RGB(255, 0, 0));
}

TEST_F(PicturesTest, ARecolouredFontCopyLeavesTheOriginal) {
    stub::Image glyphs(4, 2, 0xFF000000u); // "AB": 2 x 2 cells; black (the top-left) is the key
    glyphs.At(1, 0) = glyphs.At(0, 1) = 0xFF808080u;
    glyphs.At(2, 0) = glyphs.At(3, 0) = 0xFF808080u;
    stub::AddPicture("font", glyphs);
    KvMonoFont main(RGB(255, 255, 255));
    ASSERT_TRUE(main.Init("font", "AB"));
    KvMonoFont shadow;
    shadow = main;
    shadow.SetColor(RGB(0, 0, 255));
    app->flipEachFrame = false;
    LUMEN::BackBuffer().Fill(RGB(0, 255, 0));
    main.OutText("A", 0, 0, KvFont::LEFT);
    shadow.OutText("A", 10, 0, KvFont::LEFT);
    LUMEN::Flip();
    EXPECT_EQ(Screen(1, 0), kWhite);
    EXPECT_EQ(Screen(0, 1), kWhite);
    EXPECT_EQ(Screen(0, 0), 0xFF00FF00u); // a key-coloured pixel stays transparent
    EXPECT_EQ(Screen(11, 0), kBlue);
    EXPECT_EQ(Screen(10, 1), kBlue);
    EXPECT_EQ(Screen(10, 0), 0xFF00FF00u);
}

TEST_F(PicturesTest, FailedLoadsLeaveHarmlessEmptyOverlaysWithOneWarningEach) {
    KvLogCapture log;
    KvSprite missing;
    EXPECT_FALSE(missing.InitKeyed("no such.png", true));
    EXPECT_EQ(log.WarningsContaining("no such.png"), 1);
    KvSprite masked;
    EXPECT_FALSE(masked.InitMasked("white", "missing_mask.bmp"));
    KvTiledOverlay zeroGrid(480);
    EXPECT_FALSE(zeroGrid.InitKeyed("white", false, 0, 0, 0));
    KvTiledOverlay nullCopy(480);
    EXPECT_FALSE(nullCopy.InitCopy(static_cast<const KvTiledOverlay*>(nullptr)));
    KvSprite blank;
    EXPECT_FALSE(blank.InitBlank(0, 10));
    EXPECT_FALSE(blank.InitBlank(10, -1));
    EXPECT_FALSE(blank.InitBlank(100000, 100000));
    EXPECT_GE(log.Warnings(), 6);

    // Every operation on them does nothing harmful.
    KvSprite::RegisterCollision("Empty", "Empty");
    for (KvOverlay* o : {static_cast<KvOverlay*>(&missing), static_cast<KvOverlay*>(&zeroGrid),
                         static_cast<KvOverlay*>(&nullCopy), static_cast<KvOverlay*>(&blank)}) {
        EXPECT_EQ(o->Width(), 0);
        EXPECT_EQ(o->Height(), 0);
        o->SetType("Empty");
        o->Show();
        o->RegisterThis();
        EXPECT_FALSE(o->SetAlpha(50));
        EXPECT_FALSE(o->SetColorKey(0));
        o->SetPixel(0, 0, 0);
        EXPECT_EQ(o->GetPixel(0, 0), CLR_INVALID);
        o->DrawRect(RECT{0, 0, 10, 10}, 0, 0);
        o->Fill(0);
        EXPECT_FALSE(o->Intersects(missing));
        KvOverlay copy;
        EXPECT_FALSE(copy.InitCopy(o));
    }
    EXPECT_FALSE(zeroGrid.SetCurrentImage(1));
    zeroGrid.StartAnimation(false, false);
    EXPECT_FALSE(zeroGrid.IsAnimating());
    Step(3);
}

TEST_F(PicturesTest, OutOfVideoMemoryDuringALoadIsAFailedLoad) {
    stub::ThrowOutOfMemory(true);
    KvLogCapture log;
    KvSprite s;
    EXPECT_FALSE(s.InitKeyed("white", false));
    EXPECT_TRUE(log.Contains("Out of video memory!"));
    stub::ThrowOutOfMemory(false);
    EXPECT_TRUE(s.InitKeyed("white", false));
}

TEST_F(PicturesTest, DrawingOnAPictureStaysInsideIt) {
    // The cab's detectors are filled with a rectangle in world coordinates.
    KvSprite detector;
    ASSERT_TRUE(detector.InitBlank(40, 10));
    detector.DrawRect(RECT{1000, 500, 1040, 510}, 255, 255);
    EXPECT_TRUE(stub::AllRectsInside());

    // A rectangle over the edge keeps its border on its own edges, inside the picture.
    KvSprite s;
    ASSERT_TRUE(s.InitBlank(6, 6));
    s.DrawRect(RECT{-2, 2, 4, 8}, RGB(0, 0, 255), RGB(255, 0, 0));
    EXPECT_TRUE(stub::AllRectsInside());
    EXPECT_EQ(s.GetPixel(0, 2), RGB(255, 0, 0)); // top edge
    EXPECT_EQ(s.GetPixel(3, 4), RGB(255, 0, 0)); // right edge
    EXPECT_EQ(s.GetPixel(0, 4), RGB(0, 0, 255)); // inside (the left edge lies outside)
    EXPECT_EQ(s.GetPixel(4, 4), RGB(0, 0, 0));   // outside the rectangle
    EXPECT_EQ(s.GetPixel(1, 1), RGB(0, 0, 0));

    s.SetPixel(6, 0, RGB(255, 255, 255)); // outside: nothing
    s.SetPixel(0, 0, RGB(0, 255, 0), true, false);
    EXPECT_EQ(s.GetPixel(5, 0), RGB(0, 255, 0));
    EXPECT_EQ(s.GetPixel(0, 0, true, false), RGB(0, 255, 0));
    EXPECT_EQ(s.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_TRUE(stub::AllRectsInside());
}

// Effects that die before the overlays drawn with them: the overlays forget them, draw plainly
// again, and are destroyed without touching them.
TEST_F(PicturesTest, AnEffectDestroyedFirstIsForgotten) {
    struct Light : KvLightingEffect {
        Light() : PIXEL_OP<int>(RECT{0, 0, 4, 4}), KvLightingEffect(RECT{0, 0, 4, 4}) {}
    };
    struct Turn : KvTransform {
        Turn() : PIXEL_OP<CPoint>(RECT{0, 0, 4, 4}), KvTransform(RECT{0, 0, 4, 4}) {}
        bool Transform(int x, int y, CPoint& source) override {
            source = CPoint(x, y);
            return true;
        }
    };
    auto lit = std::make_unique<KvSprite>();
    auto turned = std::make_unique<KvSprite>();
    ASSERT_TRUE(lit->InitKeyed("white", false));
    ASSERT_TRUE(turned->InitKeyed("white", false));
    lit->SetScreenPos(0, 0);
    turned->SetScreenPos(10, 0);
    auto light = std::make_unique<Light>();
    auto turn = std::make_unique<Turn>();
    lit->AddLocalLightingEffect(light.get());
    turned->AddLocalTransform(turn.get());
    turned->AddLocalLightingEffect(light.get());
    Step();
    light.reset();
    turn.reset();
    Step();
    EXPECT_EQ(Screen(0, 0), kWhite);
    EXPECT_EQ(Screen(10, 0), kWhite);
    lit.reset();
    turned.reset();
}

TEST_F(PicturesTest, DestroyedOverlaysLeaveEveryList) {
    KvSprite::RegisterCollision("A", "B");
    {
        KvSprite a;
        KvSprite b;
        KvButton button;
        ASSERT_TRUE(a.InitKeyed("white", false));
        ASSERT_TRUE(b.InitKeyed("white", false));
        a.SetType("A");
        b.SetType("B");
        a.MoveWith(&b);
        b.DeleteMe(); // pending, then destroyed by its owner first
        button.RegisterButton("ok");
        app->PostButton(&button);
    }
    Step(3);
    EXPECT_TRUE(app->buttons.empty());
    // Pictures that outlive the kernel (function-scope HUD pictures die after the application shut
    // down): copies of a source, a rider whose carrier the shut-down deletes as it was asked to.
    auto source = std::make_unique<KvTiledOverlay>();
    ASSERT_TRUE(source->InitKeyed("white", false, 1, 1, 1));
    auto* carrier = new KvSprite;
    auto rider = std::make_unique<KvSprite>();
    auto hud = std::make_unique<KvSprite>();
    ASSERT_TRUE(carrier->InitCopy(*source));
    ASSERT_TRUE(rider->InitCopy(*source));
    ASSERT_TRUE(hud->InitCopy(*source));
    carrier->SetType("A");
    rider->SetType("B");
    rider->MoveWith(carrier);
    carrier->DeleteMe(); // the kernel owns it now
    app->UninitGraphics();
    EXPECT_EQ(rider->GetCarrier(), nullptr) << "the carrier's deletion let its rider go";
    source.reset();
    rider.reset();
    hud.reset();
    KvSprite late; // built and destroyed after shut-down
    EXPECT_FALSE(late.InitKeyed("white", false));
}

} // namespace
