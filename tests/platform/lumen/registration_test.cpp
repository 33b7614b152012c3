// Which constructors register, what registration changes, and the order overlays are drawn in.
#include "lumen_fixture.h"

#include "lumen/kernel.h"
#include "lumen/kv_button.h"
#include "lumen/kv_progress_bar.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_text_box.h"
#include "lumen/lumen.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Counts every DrawToBack call the kernel makes on it before drawing as a plain sprite, so a test
// can tell an overlay that was never asked to draw from one that was asked but put nothing on
// screen.
struct CountingSprite : KvSprite {
    using KvSprite::KvSprite;
    int draws = 0;
    void DrawToBack() override {
        ++draws;
        KvSprite::DrawToBack();
    }
};

// Two solid 4 x 4 pictures: two overlays at the same spot show, by the colour at a pixel both
// cover, which of them was drawn last.
class RegistrationTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("red", Solid(4, 4, kRed));
        stub::AddPicture("blue", Solid(4, 4, kBlue));
    }
};

TEST_F(RegistrationTest, ConstructorsRegisterAndShowAsDocumented) {
    struct Row {
        const char* what;
        std::function<std::unique_ptr<KvOverlay>()> make;
        bool registered;
        bool visible;
    };
    // Each row states what a freshly constructed overlay reports before anything else is done to
    // it; only the three KvSprite constructors in the list that are expected to register do so.
    const Row rows[] = {
        {"KvOverlay(480)", [] { return std::make_unique<KvOverlay>(480); }, false, true},
        {"KvTiledOverlay(480)", [] { return std::make_unique<KvTiledOverlay>(480); }, false, true},
        {"KvSprite()", [] { return std::make_unique<KvSprite>(); }, true, true},
        {"KvSprite(2, true, false)", [] { return std::make_unique<KvSprite>(2, true, false); }, true, false},
        {"KvSprite(1, false, true)", [] { return std::make_unique<KvSprite>(1, false, true); }, false, true},
        {"KvManualSprite(1, false)", [] { return std::make_unique<KvManualSprite>(1, false); }, false, false},
        {"KvButton()", [] { return std::make_unique<KvButton>(); }, false, true},
        {"KvTextBox()", [] { return std::make_unique<KvTextBox>(); }, false, true},
        {"KvProgressBar()", [] { return std::make_unique<KvProgressBar>(); }, false, true},
    };
    for (const Row& row : rows) {
        // A fresh overlay per row, destroyed at the end of the iteration, so no row's registration
        // carries into the next.
        std::unique_ptr<KvOverlay> o = row.make();
        EXPECT_EQ(o->IsRegistered(), row.registered) << row.what;
        EXPECT_EQ(o->IsVisible(), row.visible) << row.what;
    }
    // Show and Hide never register.
    KvOverlay plain;
    plain.Show();
    plain.Hide();
    EXPECT_FALSE(plain.IsRegistered());
}

TEST_F(RegistrationTest, RegisteringAgainKeepsThePlaceButReRegisteringMovesToTheTop) {
    KvSprite red;
    KvSprite blue;
    ASSERT_TRUE(red.InitKeyed("red", false));
    ASSERT_TRUE(blue.InitKeyed("blue", false));
    red.SetScreenPos(10, 10);
    blue.SetScreenPos(10, 10);
    // Both 4 x 4 pictures cover (11, 11); blue was constructed, and so registered, after red, so
    // it is drawn last.
    Step();
    EXPECT_EQ(Screen(11, 11), kBlue);

    red.RegisterThis(); // already registered: nothing changes
    Step();
    EXPECT_EQ(Screen(11, 11), kBlue);

    red.UnregisterThis();
    // A second unregister of an overlay that is no longer registered changes nothing.
    red.UnregisterThis(); // harmless
    Step();
    EXPECT_EQ(Screen(11, 11), kBlue);
    // A new registration goes after every existing one, so red is now drawn over blue.
    red.RegisterThis();
    Step();
    EXPECT_EQ(Screen(11, 11), kRed);
}

TEST_F(RegistrationTest, DrawOrderIsGroupThenWorldThenDepthThenRegistration) {
    struct Props {
        int group;
        bool world;
        int depth;
    };
    struct Row {
        const char* what;
        Props first; // registered first, red
        Props second;
        uint32_t onTop;
    };
    // Each row registers red first, then blue, at the same spot. Taken together, the rows say that
    // a lower group is in front, that within a group a screen-fixed overlay is in front of a world
    // one, that a smaller depth is in front, and that on a full tie the later registration is
    // drawn on top.
    const Row rows[] = {
        {"higher group is further back", {1, true, 480}, {2, true, 480}, kRed},
        {"lower group in front", {1, true, 480}, {0, true, 480}, kBlue},
        {"negative group in front of all", {-2, true, 480}, {-1, true, 480}, kRed},
        {"screen-fixed in front of world in a group", {1, false, 480}, {1, true, 480}, kRed},
        {"group wins over screen-fixed", {1, false, 480}, {0, true, 480}, kBlue},
        {"larger depth is further back", {1, true, 340}, {1, true, 480}, kRed},
        {"smaller depth in front", {1, true, 480}, {1, true, 240}, kBlue},
        {"tile depth 0 before sprites at 480", {1, true, 0}, {1, true, 480}, kRed},
        {"registration order last", {1, true, 480}, {1, true, 480}, kBlue},
    };
    for (const Row& row : rows) {
        // The constructor argument is the depth. A plain KvOverlay does not register itself, so
        // the explicit RegisterThis calls below set the registration order.
        KvOverlay a(row.first.depth);
        KvOverlay b(row.second.depth);
        ASSERT_TRUE(a.InitKeyed("red", false));
        ASSERT_TRUE(b.InitKeyed("blue", false));
        a.SetGroup(row.first.group);
        b.SetGroup(row.second.group);
        a.m_inWorld = row.first.world;
        b.m_inWorld = row.second.world;
        a.SetScreenPos(20, 20);
        b.SetScreenPos(20, 20);
        a.RegisterThis();
        b.RegisterThis();
        Step();
        EXPECT_EQ(Screen(21, 21), row.onTop) << row.what;
    }
}

// A level's thousands of tiles leave the registry one by one, in any order, some by being deleted:
// the rest keep their draw order, and frames drawn in between see none of the gone ones.
TEST_F(RegistrationTest, UnregisteringManyInAnyOrderKeepsTheRestInOrder) {
    // Overlays the fixture has already registered are counted in before, so every count check is
    // relative to it.
    lumen::Kernel& kernel = lumen::Kernel::Get();
    const int before = kernel.RegisteredCount();
    constexpr int kCount = 300;
    std::vector<std::unique_ptr<KvOverlay>> overlays;
    for (int i = 0; i < kCount; ++i) {
        // Depths cycle through 0, 240 and 480, and the pictures alternate between blue and red, so
        // equal depths are spread across the whole registration order.
        overlays.push_back(std::make_unique<KvOverlay>(240 * (i % 3)));
        ASSERT_TRUE(overlays.back()->InitKeyed(i % 2 ? "red" : "blue", false));
        overlays.back()->SetScreenPos(i % 50, i % 40);
        overlays.back()->RegisterThis();
    }
    // What the kernel should draw: the registered ones, deeper first, then by registration.
    std::vector<KvOverlay*> registered;
    // A model of the registration order. An entry is set to null when its overlay is deleted, so
    // the model never touches freed memory.
    for (const auto& o : overlays) registered.push_back(o.get());
    const auto expectOrder = [&](const char* when) {
        std::vector<KvOverlay*> expected;
        for (KvOverlay* o : registered)
            if (o && o->IsRegistered()) expected.push_back(o);
        // A stable sort with > puts the largest depth first and keeps registration order among
        // equal depths, matching the rule in the comment above.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const KvOverlay* a, const KvOverlay* b) { return a->GetZPos() > b->GetZPos(); });
        EXPECT_EQ(kernel.RegisteredCount(), before + int(expected.size())) << when;
        std::vector<KvOverlay*> order;
        for (KvOverlay* o : kernel.DrawOrder())
            if (std::find(registered.begin(), registered.end(), o) != registered.end()) order.push_back(o);
        EXPECT_EQ(order, expected) << when;
    };
    expectOrder("all registered");
    struct Batch {
        const char* what;
        // For example, {3, 7} visits 3, 10, 17, …, and {299, -5} visits 299, 294, … down to 4. The
        // loop bound i >= 0 && i < kCount serves both directions.
        int first, stride; // every stride-th overlay from first, backwards when stride < 0
        bool destroy;
    } batches[] = {
        {"every seventh, unregistered", 3, 7, false},
        {"every fifth from the back, deleted", kCount - 1, -5, true},
        {"every other, unregistered", 0, 2, false},
        {"every third, deleted", 1, 3, true},
    };
    for (const Batch& batch : batches) {
        for (int i = batch.first; i >= 0 && i < kCount; i += batch.stride) {
            // This skips overlays deleted by an earlier batch; unregistering one that is already
            // unregistered is allowed.
            if (!overlays[size_t(i)]) continue;
            if (batch.destroy) {
                // The model entry is cleared before the overlay is freed, so expectOrder never
                // calls IsRegistered on a deleted overlay.
                registered[size_t(i)] = nullptr;
                overlays[size_t(i)].reset();
            } else {
                overlays[size_t(i)]->UnregisterThis();
            }
        }
        Step(); // drawn with the gone ones' places still open or closed up
        expectOrder(batch.what);
    }
    // Registered again: on top of its depth, as a new registration.
    for (int i = 0; i < kCount; i += 6)
        if (overlays[size_t(i)]) overlays[size_t(i)]->RegisterThis();
    std::vector<KvOverlay*> again;
    // Deleted overlays fail the null check above and are left out of again.
    for (int i = 0; i < kCount; i += 6)
        if (overlays[size_t(i)]) again.push_back(registered[size_t(i)]);
    std::vector<KvOverlay*> rest;
    for (KvOverlay* o : registered)
        if (o && std::find(again.begin(), again.end(), o) == again.end()) rest.push_back(o);
    registered = rest;
    // The re-registered overlays move to the end of the model in index order, so after the stable
    // sort they come last within their depth.
    registered.insert(registered.end(), again.begin(), again.end());
    expectOrder("some registered again");
    Step();
    overlays.clear();
    // Destroying the remaining overlays must take every one of them out of the registry.
    EXPECT_EQ(kernel.RegisteredCount(), before);
}

TEST_F(RegistrationTest, HiddenOverlaysAreNotDrawnUndrawnOnesStillGetDrawToBack) {
    CountingSprite hidden;
    CountingSprite undrawn;
    // Per the constructor table, this constructor does not register, so the kernel never calls it.
    CountingSprite unregistered(1, false, true);
    ASSERT_TRUE(hidden.InitKeyed("red", false));
    ASSERT_TRUE(undrawn.InitKeyed("red", false));
    hidden.SetScreenPos(0, 0);
    undrawn.SetScreenPos(50, 0);
    hidden.Hide();
    // With m_draw cleared, the sprite stays registered and visible. It is still called once per
    // frame but puts nothing on screen, so both spots stay black.
    undrawn.m_draw = 0;
    Step(3);
    EXPECT_EQ(hidden.draws, 0);
    EXPECT_EQ(undrawn.draws, 3);
    EXPECT_EQ(unregistered.draws, 0);
    EXPECT_EQ(Screen(1, 1), 0xFF000000u);
    EXPECT_EQ(Screen(51, 1), 0xFF000000u);
}

TEST_F(RegistrationTest, RedrawCounterCountsDownOncePerFrame) {
    KvSprite s;
    s.m_redraw = 2;
    // ForceRedrawAll leaves a counter that is already set alone.
    LUMEN::ForceRedrawAll();
    EXPECT_EQ(s.m_redraw, 2);
    Step();
    EXPECT_EQ(s.m_redraw, 1);
    // Two more frames take it from 1 to 0, and it stays at 0 rather than going negative.
    Step(2);
    EXPECT_EQ(s.m_redraw, 0);
}

TEST_F(RegistrationTest, TheLoadingPictureShowsCentredOnBlackUntilTheFirstFlip) {
    // Graphics are shut down first so that InitGraphics runs again with the loading picture set.
    app->UninitGraphics();
    stub::AddPicture("loading", Solid(100, 50, kBlue));
    app->SetLoadingPicture("loading");
    int presents = stub::Presents();
    ASSERT_TRUE(app->InitGraphics());
    EXPECT_EQ(stub::Presents(), presents + 1);
    // A 100 x 50 picture centred on the 800 x 600 screen starts at ((800 - 100) / 2, (600 - 50) /
    // 2) = (350, 275) and ends at (449, 324). The pixels just past each corner stay black.
    EXPECT_EQ(Screen(350, 275), kBlue);
    EXPECT_EQ(Screen(449, 324), kBlue);
    EXPECT_EQ(Screen(349, 275), 0xFF000000u);
    EXPECT_EQ(Screen(450, 324), 0xFF000000u);
    Step();
    // The first regular frame replaces the loading picture.
    EXPECT_EQ(Screen(350, 275), 0xFF000000u);
}

} // namespace
