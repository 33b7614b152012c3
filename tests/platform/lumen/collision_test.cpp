// Collisions: unordered pairs, one delivery per contact per flip, OnCollision then
// OnSpriteCollision per receiver, hidden overlays never collide, callbacks may change the world.
#include "lumen_fixture.h"

#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"

#include <string>

namespace {

// Logs "C:" plus the other's type for each OnCollision and "S:" plus the other sprite's type for
// each OnSpriteCollision, keeps the last ISECT_INFO, runs an optional hook after logging, and
// counts its draws through drawCounter when set.
struct Collider : KvSprite {
    using KvSprite::KvSprite;
    std::vector<std::string> calls;
    KvOverlay::ISECT_INFO last{};
    std::function<void(Collider&)> onCollision;
    int* drawCounter = nullptr;
    void DrawToBack() override {
        if (drawCounter) ++*drawCounter;
        KvSprite::DrawToBack();
    }
    void OnCollision(CString type, const ISECT_INFO* info) override {
        calls.push_back(std::string("C:") + static_cast<const char*>(type));
        if (info) last = *info;
        if (onCollision) onCollision(*this);
    }
    void OnSpriteCollision(KvSprite* other) override {
        calls.push_back("S:" + std::string(other->GetType()));
    }
};

class CollisionTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("box4", Solid(4, 4, 0xFFFFFFFFu));
        stub::AddPicture("box5", Solid(5, 5, 0xFFFFFFFFu));
        stub::AddPicture("box2", Solid(2, 2, 0xFFFFFFFFu));
        stub::AddPicture("box1", Solid(1, 1, 0xFFFFFFFFu));
    }

    // A sprite of a picture at a screen position.
    static void Make(Collider& c, const char* picture, const char* type, int x, int y) {
        ASSERT_TRUE(c.InitKeyed(picture, false));
        c.SetType(type);
        c.SetScreenPos(x, y);
    }
};

TEST_F(CollisionTest, PairsAreUnorderedAndEachContactIsDeliveredOncePerFlip) {
    KvSprite::RegisterCollision("Taxi", "Pad");
    KvSprite::RegisterCollision("Pad", "Taxi");
    // Registering the same pair again in the other order or in another case adds no second
    // delivery.
    KvSprite::RegisterCollision("taxi", "PAD"); // case is ignored
    Collider taxi;
    Collider pad;
    Make(taxi, "box4", "Taxi", 10, 10);
    Make(pad, "box4", "Pad", 12, 12);
    Step(3);
    // Three flips give three contacts, each delivered once to each side as OnCollision followed by
    // OnSpriteCollision.
    const std::vector<std::string> taxiCalls = {"C:Pad", "S:Pad", "C:Pad", "S:Pad", "C:Pad", "S:Pad"};
    const std::vector<std::string> padCalls = {"C:Taxi", "S:Taxi", "C:Taxi", "S:Taxi", "C:Taxi", "S:Taxi"};
    EXPECT_EQ(taxi.calls, taxiCalls);
    EXPECT_EQ(pad.calls, padCalls);
}

TEST_F(CollisionTest, ReceiversGetBothCallsBackToBackInRegistrationOrder) {
    KvSprite::RegisterCollision("A", "B");
    std::vector<std::string> order;
    struct Logger : Collider {
        std::vector<std::string>* order;
        std::string name;
        void OnCollision(CString type, const ISECT_INFO* info) override { order->push_back(name + ".C"); }
        void OnSpriteCollision(KvSprite*) override { order->push_back(name + ".S"); }
    };
    Logger a;
    Logger b;
    a.order = b.order = &order;
    a.name = "a";
    b.name = "b";
    Make(b, "box4", "B", 0, 0); // b registered first (both registered at construction: a first)
    Make(a, "box4", "A", 1, 1);
    Step();
    // A single A-B registration reaches both sides, and each receiver gets its two calls back to
    // back before the next receiver starts.
    EXPECT_EQ(order, std::vector<std::string>({"a.C", "a.S", "b.C", "b.S"}));
}

TEST_F(CollisionTest, ASpriteOnAPlainTileHearsOfItAndTheTileDoesNot) {
    KvSprite::RegisterCollision("Taxi", "Land");
    Collider taxi;
    Make(taxi, "box4", "Taxi", 100, 100);
    KvOverlay land(0);
    ASSERT_TRUE(land.InitKeyed("box4", false));
    land.SetType("Land");
    land.SetScreenPos(102, 102);
    land.m_draw = 0; // undrawn still collides
    land.RegisterThis();
    KvOverlay land2(0); // two plain overlays never collide with each other
    ASSERT_TRUE(land2.InitKeyed("box4", false));
    land2.SetType("Land");
    land2.SetScreenPos(101, 101);
    land2.RegisterThis();
    KvSprite::RegisterCollision("Land", "Land");
    Step();
    // One OnCollision per plain overlay over the taxi and no OnSpriteCollision, since neither
    // overlay is a sprite; the Land-Land pair registered above delivers nothing.
    EXPECT_EQ(taxi.calls, std::vector<std::string>({"C:Land", "C:Land"}));
}

// A plain overlay is swept against the sprites after it and a sprite against all after it, by left
// edge: a contact is found whichever of the two starts further left, or above or below.
TEST_F(CollisionTest, ASpriteHearsOfAPlainOverlayOnAnySideOfIt) {
    KvSprite::RegisterCollision("Taxi", "Land");
    struct Row {
        const char* what;
        const char* picture; // the plain overlay's; the taxi is box4 at (300, 300)
        int dx, dy;
        bool contact;
    } rows[] = {
        {"from the left", "box4", -3, 0, true},
        {"from the right", "box4", 3, 0, true},
        {"from above", "box4", 0, -3, true},
        {"from below", "box4", 0, 3, true},
        {"from above, a little left", "box4", -1, -3, true},
        {"from below, further left", "box4", -2, 3, true},
        {"corner to corner, up left", "box4", -3, -3, true},
        {"wholly holding the taxi", "box5", -1, 0, true},
        {"wholly inside the taxi", "box2", 1, 1, true},
        {"just apart on the left", "box4", -4, 0, false},
        {"just apart on the right", "box4", 4, 0, false},
        {"just apart above, a little left", "box4", -1, -4, false},
        {"just apart below", "box4", 0, 4, false},
    };
    for (const Row& row : rows) {
        Collider taxi;
        Make(taxi, "box4", "Taxi", 300, 300);
        KvOverlay land(0);
        ASSERT_TRUE(land.InitKeyed(row.picture, false)) << row.what;
        land.SetType("Land");
        // The taxi covers 300..303 on each axis, so a box4 moved by 3 still shares one row or
        // column of pixels, while at 4 it starts where the taxi ends and there is no contact.
        land.SetScreenPos(300 + row.dx, 300 + row.dy);
        land.RegisterThis();
        Step();
        // One call, of the plain overlay's type; a plain overlay is no sprite, so no sprite call.
        EXPECT_EQ(taxi.calls, row.contact ? std::vector<std::string>{"C:Land"} : std::vector<std::string>{})
            << row.what;
    }
}

TEST_F(CollisionTest, HiddenOverlaysNeverCollide) {
    KvSprite::RegisterCollision("Taxi", "Bonus");
    Collider taxi;
    Collider bonus;
    Make(taxi, "box4", "Taxi", 0, 0);
    Make(bonus, "box4", "Bonus", 0, 0);
    // A hidden overlay is left out on both sides: neither the visible taxi nor the hidden bonus
    // hears of the contact.
    bonus.Hide();
    Step(2);
    EXPECT_TRUE(taxi.calls.empty());
    EXPECT_TRUE(bonus.calls.empty());
    bonus.Show();
    // Showing the bonus and hiding the taxi instead gives the same silence.
    taxi.Hide();
    Step();
    EXPECT_TRUE(taxi.calls.empty());
    EXPECT_TRUE(bonus.calls.empty());
}

TEST_F(CollisionTest, HidingTheOtherInTheFirstCallbackSkipsTheRestOfTheContact) {
    KvSprite::RegisterCollision("Taxi", "Shield");
    Collider taxi;
    Collider shield;
    Make(taxi, "box4", "Taxi", 0, 0);
    Make(shield, "box4", "Shield", 1, 1);
    taxi.onCollision = [&](Collider&) { shield.Hide(); };
    Step();
    // Hiding the shield inside the taxi's OnCollision drops the taxi's OnSpriteCollision and both
    // of the shield's calls for this contact.
    EXPECT_EQ(taxi.calls, std::vector<std::string>({"C:Shield"}));
    EXPECT_TRUE(shield.calls.empty());
}

TEST_F(CollisionTest, DeleteMeInOnCollisionEndsItsCallbacksAndDeletesBeforeDrawing) {
    KvSprite::RegisterCollision("Passenger", "Taxi");
    Collider taxi;
    Make(taxi, "box4", "Taxi", 0, 0);
    auto* passenger = new Collider;
    Make(*passenger, "box4", "Passenger", 0, 0);
    std::vector<std::string>* passengerCalls = &passenger->calls;
    int seenCalls = -1;
    int passengerDraws = 0;
    passenger->drawCounter = &passengerDraws;
    passenger->onCollision = [&](Collider& self) {
        self.DeleteMe();
        // The test never deletes the passenger itself; DeleteMe, even called twice, hands that to
        // the kernel's deletion phase.
        self.DeleteMe(); // harmless
        seenCalls = static_cast<int>(passengerCalls->size());
    };
    // Registered first, so the taxi's delivery comes after the passenger's.
    passenger->UnregisterThis();
    // Unregistering and registering again in this order puts the passenger's delivery ahead of the
    // taxi's.
    passenger->RegisterThis();
    taxi.UnregisterThis();
    taxi.RegisterThis();
    Step();
    EXPECT_EQ(seenCalls, 1); // its OnCollision, and nothing after it asked to be deleted
    // The other receiver still hears of the contact: the passenger lives until the deletion phase.
    EXPECT_EQ(taxi.calls, std::vector<std::string>({"C:Passenger", "S:Passenger"}));
    EXPECT_EQ(passengerDraws, 0); // deleted before drawing
    Step(2);
    // The passenger is gone after that flip, so two more flips add nothing to the taxi's log.
    EXPECT_EQ(taxi.calls.size(), 2u);
}

TEST_F(CollisionTest, DeletingAnotherRegisteredOverlayInACallbackLeavesNothingDangling) {
    KvSprite::RegisterCollision("Taxi", "Puff");
    KvSprite::RegisterCollision("Taxi", "Pad");
    Collider taxi;
    Make(taxi, "box4", "Taxi", 0, 0);
    auto* puff = new Collider;
    auto* pad = new Collider;
    Make(*puff, "box4", "Puff", 1, 0);
    Make(*pad, "box4", "Pad", 0, 1);
    taxi.onCollision = [&](Collider&) {
        delete puff;
        puff = nullptr;
        delete pad;
        pad = nullptr;
    };
    Step(3);
    // The taxi's first OnCollision deletes both other sprites, so its OnSpriteCollision for that
    // contact, the other contact and every later flip deliver nothing more.
    EXPECT_EQ(taxi.calls.size(), 1u);
}

TEST_F(CollisionTest, QuartersImpactAndContactPoint) {
    KvSprite::RegisterCollision("R", "O");
    struct Row {
        const char* what;
        const char* receiver;
        const char* other;
        int ox, oy;
        KvOverlay::ISECT_INFO expected;
    };
    // ISECT_INFO gives the opaque overlapping pixels per quarter of the receiver, their sum as
    // impact, and the middle of the overlap, rounded down, in the receiver's coordinates. For 4x4
    // at (-2, 0) the overlap is columns 0..1, rows 0..3: tl 4, bl 4, impact 8, and the point ((0 +
    // 1) / 2, (0 + 3) / 2) = (0, 1).
    const Row rows[] = {
        {"4x4 receiver, 2x2 at (2, 2)", "box4", "box2", 2, 2, {0, 0, 0, 4, 4, 2, 2}},
        {"5x5 receiver, 1x1 at (2, 2): the middle goes right and down",
         "box5",
         "box1",
         2,
         2,
         {0, 0, 0, 1, 1, 2, 2}},
        {"4x4 receiver, 2x2 at (1, 1)", "box4", "box2", 1, 1, {1, 1, 1, 1, 4, 1, 1}},
        {"4x4 receiver, 4x4 at (-2, 0)", "box4", "box4", -2, 0, {4, 0, 4, 0, 8, 0, 1}},
    };
    for (const Row& row : rows) {
        Collider r;
        Collider o;
        Make(r, row.receiver, "R", 300, 300);
        Make(o, row.other, "O", 300 + row.ox, 300 + row.oy);
        Step();
        // Each contact gives the receiver its OnCollision and its OnSpriteCollision, so exactly
        // two calls.
        ASSERT_EQ(r.calls.size(), 2u) << row.what;
        const KvOverlay::ISECT_INFO& i = r.last;
        EXPECT_EQ(i.tl, row.expected.tl) << row.what;
        EXPECT_EQ(i.tr, row.expected.tr) << row.what;
        EXPECT_EQ(i.bl, row.expected.bl) << row.what;
        EXPECT_EQ(i.br, row.expected.br) << row.what;
        EXPECT_EQ(i.impact, row.expected.impact) << row.what;
        EXPECT_EQ(i.x, row.expected.x) << row.what;
        EXPECT_EQ(i.y, row.expected.y) << row.what;
        // The other side's impact matches, since both count the same overlapping pixels.
        EXPECT_EQ(o.last.impact, row.expected.impact) << row.what;
    }
}

TEST_F(CollisionTest, OnlyOpaquePixelsCollideAndAlphaOneCounts) {
    // A ring: transparent inside, with one pixel of alpha 1 in the middle.
    stub::Image ring = Solid(5, 5, 0xFFFFFFFFu);
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) ring.At(x, y) = 0x00FFFFFFu;
    ring.At(2, 2) = 0x01FFFFFFu;
    stub::AddPicture("ring", ring);
    KvSprite::RegisterCollision("Ring", "Dot");
    Collider r;
    Collider dot;
    Make(r, "ring", "Ring", 50, 50);
    Make(dot, "box1", "Dot", 51, 51); // over a transparent pixel
    Step();
    EXPECT_TRUE(r.calls.empty());
    // Any alpha above zero counts as opaque: the 1x1 dot over the alpha-1 centre collides, and
    // Intersects reports that single pixel as impact 1.
    dot.SetScreenPos(52, 52); // over the alpha-1 pixel
    Step();
    EXPECT_EQ(r.calls.size(), 2u);
    KvOverlay::ISECT_INFO info{};
    EXPECT_TRUE(r.Intersects(dot, &info));
    EXPECT_EQ(info.impact, 1);
}

TEST_F(CollisionTest, MirroringIsHonoured) {
    stub::Image half = Solid(4, 1, 0xFFFFFFFFu);
    half.At(2, 0) = half.At(3, 0) = 0; // opaque on the left half only
    stub::AddPicture("half", half);
    KvSprite::RegisterCollision("Half", "Dot");
    Collider h;
    Collider dot;
    Make(h, "half", "Half", 0, 0);
    Make(dot, "box1", "Dot", 3, 0);
    Step();
    EXPECT_TRUE(h.calls.empty());
    // Mirroring left to right moves the opaque columns from 0..1 to 2..3, under the dot at x 3.
    h.MirrorImage(true, false);
    Step();
    EXPECT_EQ(h.calls.size(), 2u);
}

TEST_F(CollisionTest, EmptyTypesAndUnpairedTypesNeverCollide) {
    KvSprite::RegisterCollision("", "Taxi");
    KvSprite::RegisterCollision("Taxi", "Pad");
    Collider a;
    Collider b;
    Collider c;
    Make(a, "box4", "Taxi", 0, 0);
    Make(b, "box4", "", 0, 0);
    Make(c, "box4", "Rock", 0, 0);
    Step();
    // All three overlap at the origin, but the pair with an empty type never fires and Rock is in
    // no registered pair.
    EXPECT_TRUE(a.calls.empty());
    EXPECT_TRUE(b.calls.empty());
    EXPECT_TRUE(c.calls.empty());
}

} // namespace
