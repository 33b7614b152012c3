// The level-object bases: what a GameSprite reads from its section, switching by Id, riding
// another object, and triggers that fire once per contact with the cab.

#include "level_objects_fixture.h"

#include "level_objects/activatable_game_sprite.h"
#include "level_objects/anchored_game_sprite.h"
#include "level_objects/game_sprite.h"
#include "level_objects/piece_template.h"
#include "level_objects/trigger_game_sprite.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"

#include <memory>

using lvltest::GameTest;
using lvltest::Section;

namespace {

// Adds two sound files to the shared game setup: Sounds\on.wav and Sounds\off.wav. The switching
// tests expect a bare on.wav or off.wav key to be found, and the data-folder test expects a
// missing.wav key not to be found.
class GameSpriteTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        root->WriteSound("Sounds\\on.wav");
        root->WriteSound("Sounds\\off.wav");
    }
    // A level object kept in the application's list, as the factory keeps it.
    template <class T> T* Add(const std::string& keys) {
        // Builds the object from a section made of the given newline-separated keys and appends it
        // to the application's level list, where Id lookups and anchoring look for it. The caller
        // keeps a plain pointer and does not delete the object.
        auto* s = new T(Section(keys));
        app->m_levelSprites.AddTail(s);
        return s;
    }
};

// Records the parameter it was handed and the order of the calls.
class Recorder : public ActivatableGameSprite {
public:
    using ActivatableGameSprite::ActivatableGameSprite;
    // Records "param" plus the handed text instead of storing it, so the test can check the order
    // of the calls and see that no call happens when the parameter is null.
    void SetActivationParam(CString p) override { calls.push_back("param " + std::string(p.c_str())); }
    // Logs "on" before calling the base, so every call is logged, even one that the base ignores
    // because the sprite is already shown.
    void Activate() override {
        calls.push_back("on");
        ActivatableGameSprite::Activate();
    }
    std::vector<std::string> calls;
};

} // namespace

// Width is per frame. blocks.bmp is written 64 x 16 with Cols=4, so one frame is 64 / 4 = 16 wide.
// Art\block.bmp is a single 32 x 32 frame. A Rows value that is not a number still counts as
// present for a TileGroup.
TEST_F(GameSpriteTest, PictureFromATileOrATileGroup) {
    struct Case {
        const char* keys;
        int width, frames;
    } cases[] = {
        {"Filename=Art\\block.bmp", 32, 1},
        {"TileGroup=Blocks\nRows=x", 16, 4},
        {"Filename=Sprites\\blocks.bmp\nCols=4\nRows=1\nNumImages=4", 16, 4},
        // A group without Rows, a missing group, a missing file, nothing at all: no picture.
        {"TileGroup=Blocks", 0, 0},
        {"TileGroup=Nothing\nRows=1", 0, 0},
        {"Filename=Art\\missing.bmp", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // XPos, YPos and Id are appended to every case, so position, Id and registration are
        // checked whether or not a picture loaded.
        GameSprite s(Section(std::string(c.keys) + "\nXPos=40\nYPos=30\nId=X"));
        EXPECT_EQ(s.Width(), c.width) << c.keys;
        EXPECT_EQ(s.GetImageCount(), c.frames) << c.keys;
        // Set up as usual either way.
        EXPECT_EQ(s.WorldX(), 40) << c.keys;
        EXPECT_EQ(s.WorldY(), 30);
        EXPECT_EQ(s.GetId(), "X");
        EXPECT_TRUE(s.IsRegistered());
        // Also drawn when no picture loaded: drawing a sprite without an image must not fail.
        s.DrawToBack();
    }
}

TEST_F(GameSpriteTest, SectionKeys) {
    // Draw=FALSE clears m_draw but leaves the sprite visible. XVel and YVel are read here but
    // reach the velocity only in OnLevelStart, which also sets started.
    GameSprite a(Section("Filename=Art\\block.bmp\nDraw=FALSE\nInGameType=Land\nGroup=3\nMirrorX=true\n"
                         "AngularVelocity=90\nXVel=-40\nYVel=7"));
    EXPECT_EQ(a.m_draw, 0);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_EQ(a.GetType(), "Land");
    EXPECT_EQ(a.GetGroup(), 3);
    EXPECT_TRUE(a.IsMirroredX());
    EXPECT_FALSE(a.IsMirroredY());
    EXPECT_EQ(a.GetAngularVelocity(), 90);
    EXPECT_EQ(a.xVel, -40);
    EXPECT_EQ(a.yVel, 7);
    EXPECT_FALSE(a.started);
    EXPECT_EQ(a.GetXVelocity(), 0);
    a.OnLevelStart();
    EXPECT_EQ(a.GetXVelocity(), -40);
    EXPECT_EQ(a.GetYVelocity(), 7);
    EXPECT_TRUE(a.started);

    struct Visible {
        const char* value;
        bool shown;
    } visible[] = {{"False", false}, {"false", false}, {"0", true}, {"no", true}, {"", true}};
    for (const Visible& v : visible) {
        GameSprite s(Section(std::string("Visible=") + v.value));
        EXPECT_EQ(s.IsVisible(), v.shown) << v.value;
        EXPECT_EQ(s.m_draw, 1);
    }
}

TEST_F(GameSpriteTest, ClipRectangles) {
    // Only a rectangle with room in it clips; the sprite is drawn where the rectangle allows.
    struct Case {
        const char* clip;
        bool clipped;
    } cases[] = {{"0,0,16,32", true}, {"10,0,10,50", false}, {"20,20,10,30", false}, {"junk", false}};
    // The block is drawn at 0,0 over DrawAlone's black fill. Pixel (8, 10) must be drawn in every
    // case, while (24, 10) stays opaque black only when "0,0,16,32" cuts the 32-wide block at x =
    // 16.
    for (const Case& c : cases) {
        GameSprite s(Section(std::string("Filename=Art\\block.bmp\nClipRect=") + c.clip));
        s.SetWorldPos(0, 0);
        DrawAlone({&s});
        EXPECT_EQ(Pixel(24, 10) != 0xFF000000u, !c.clipped) << c.clip;
        EXPECT_NE(Pixel(8, 10), 0xFF000000u) << c.clip;
    }
}

TEST_F(GameSpriteTest, ActivateIdsNamesObjectsExactly) {
    // All three start hidden, so visibility after each call shows exactly which names were
    // switched on.
    auto* d1 = Add<ActivatableGameSprite>("Id=Door1\nVisible=false");
    auto* d2 = Add<ActivatableGameSprite>("Id=Door2\nVisible=false");
    auto* other = Add<ActivatableGameSprite>("Visible=false");
    struct Case {
        const char* list;
        bool one, two;
    } cases[] = {{" Door1 ,\tDoor2\r\n", true, true},
                 {"door1", false, false},
                 {",,Door1", true, false},
                 {"Door2,", false, true},
                 {"", false, false},
                 {" , ,", false, false}};
    for (const Case& c : cases) {
        d1->Hide();
        d2->Hide();
        ActivatableGameSprite::ActivateIds(c.list, true, nullptr);
        EXPECT_EQ(d1->IsVisible(), c.one) << c.list;
        EXPECT_EQ(d2->IsVisible(), c.two) << c.list;
        EXPECT_FALSE(other->IsVisible()) << c.list; // an object without an Id is never named
    }
    // false switches the named objects off; no parameter is passed.
    ActivatableGameSprite::ActivateIds("Door1,Door2", false, nullptr);
    EXPECT_FALSE(d1->IsVisible() || d2->IsVisible());
}

TEST_F(GameSpriteTest, SwitchingSoundsAndParameters) {
    auto* r =
        Add<Recorder>("Id=Shield1\nVisible=false\nActivateSound=on.wav\nDeactivateSound=off.wav\nGroup=4");
    EXPECT_TRUE(r->hasActivateSound && r->hasDeactivateSound);
    EXPECT_EQ(r->GetGroup(), 4);
    ASSERT_NE(harness->Audio(), nullptr);
    harness->Audio()->ClearRecords();
    // The parameter reaches SetActivationParam before Activate. The one switch from hidden to
    // shown plays one sound.
    ActivatableGameSprite::ActivateIds("Shield1", true, "X");
    EXPECT_EQ(r->calls, (std::vector<std::string>{"param X", "on"}));
    EXPECT_TRUE(r->IsVisible());
    EXPECT_EQ(harness->Audio()->Plays().size(), 1u);
    r->Activate(); // already shown: no sound
    EXPECT_EQ(harness->Audio()->Plays().size(), 1u);
    r->Deactivate();
    EXPECT_FALSE(r->IsVisible());
    EXPECT_EQ(harness->Audio()->Plays().size(), 2u);
    r->Deactivate(); // already hidden: no sound
    EXPECT_EQ(harness->Audio()->Plays().size(), 2u);
    // The log now holds four entries: "param X" and "on" from the first ActivateIds, "on" from the
    // direct Activate, and "on" from this call, with no param because the argument is null.
    ActivatableGameSprite::ActivateIds("Shield1", true, nullptr);
    // No parameter handed over without one.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"param X", "on", "on", "on"}));
}

TEST_F(GameSpriteTest, SoundNamesFromTheLevelStayInsideTheDataFolder) {
    KvLogCapture log;
    // The file really exists at the root, so a refused name fails because of where it points, not
    // because the file is missing.
    root->WriteSound("secret.wav");
    // Each name points out of the data folder or is absolute. Both keys are refused, so there are
    // 4 x 2 = 8 "is refused" warnings, 4 of them naming ActivateSound=.
    for (const char* name : {"..\\secret.wav", "/etc/passwd", "C:\\x.wav", "a/../../b.wav"}) {
        auto* s =
            Add<ActivatableGameSprite>(std::string("ActivateSound=") + name + "\nDeactivateSound=" + name);
        EXPECT_FALSE(s->hasActivateSound) << name;
        EXPECT_FALSE(s->hasDeactivateSound) << name;
    }
    EXPECT_EQ(log.WarningsContaining("ActivateSound="), 4);
    EXPECT_EQ(log.WarningsContaining("is refused"), 8);
    auto* ok = Add<ActivatableGameSprite>("ActivateSound=on.wav\nDeactivateSound=missing.wav");
    EXPECT_TRUE(ok->hasActivateSound);
    EXPECT_FALSE(ok->hasDeactivateSound);
}

TEST_F(GameSpriteTest, FindTakesTheFirstBuiltAndForgetsTheDestroyed) {
    // Never added to the level list: Find reaches these two through the registry that construction
    // fills.
    auto* first = new ActivatableGameSprite(Section("Id=Door"));
    auto* second = new ActivatableGameSprite(Section("Id=Door"));
    const int count = ActivatableGameSprite::Registry().GetCount();
    // With two equal Ids, Find returns the earlier one built. Lookup is case-sensitive.
    EXPECT_EQ(ActivatableGameSprite::Find("Door"), first);
    EXPECT_EQ(ActivatableGameSprite::Find("door"), nullptr);
    // The destructor takes the object out of the registry, which shrinks by exactly one.
    delete first;
    EXPECT_EQ(ActivatableGameSprite::Find("Door"), second);
    EXPECT_EQ(ActivatableGameSprite::Registry().GetCount(), count - 1);
    delete second;
    EXPECT_EQ(ActivatableGameSprite::Find("Door"), nullptr);
}

TEST_F(GameSpriteTest, AnchoredObjectsRideTheirAnchorOnce) {
    // Two objects share Id Base, so the rider must take the first one, the Land one. Its own XVel
    // of 50 must then play no part.
    auto* base = Add<GameSprite>("Id=Base\nInGameType=Land\nXVel=30");
    auto* twin = Add<GameSprite>("Id=Base\nInGameType=Other");
    auto* rider = Add<AnchoredGameSprite>("Anchor=Base\nXVel=50");
    auto* self = Add<AnchoredGameSprite>("Id=Self\nAnchor=Self");
    auto* a = Add<AnchoredGameSprite>("Id=A\nAnchor=B");
    auto* b = Add<AnchoredGameSprite>("Id=B\nAnchor=A");
    auto* lost = Add<AnchoredGameSprite>("Anchor=Nobody");
    auto* blank = Add<AnchoredGameSprite>("InGameType=Mine");
    (void)twin;
    // Order matters: A anchors to B first, so B's later try at A would close a circle and is
    // refused.
    for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;)
        app->m_levelSprites.GetNext(pos)->OnLevelStart();

    EXPECT_EQ(rider->GetCarrier(), base);
    EXPECT_EQ(rider->GetType(), "Land");
    EXPECT_FALSE(rider->started);
    EXPECT_EQ(self->GetCarrier(), nullptr);
    EXPECT_EQ(a->GetCarrier(), b);
    EXPECT_EQ(b->GetCarrier(), nullptr); // A rides B already: no circle
    EXPECT_EQ(lost->GetCarrier(), nullptr);
    EXPECT_EQ(blank->GetCarrier(), nullptr); // no anchor: objects without an Id are not meant
    EXPECT_EQ(blank->GetType(), "Mine");

    // The rider follows its anchor and has no velocity of its own.
    const int x = rider->WorldX(), baseX = base->WorldX();
    Step(100);
    EXPECT_GE(base->WorldX() - baseX, 29);
    // The rider's displacement must equal the base's exactly. Its own XVel would have added more.
    EXPECT_EQ(rider->WorldX() - x, base->WorldX() - baseX);
}

TEST_F(GameSpriteTest, ARiderIsLetGoWhenItsAnchorGoes) {
    // Built by hand so it can be deleted while the rider still holds it.
    auto* base = new GameSprite(Section("Id=Base"));
    app->m_levelSprites.AddTail(base);
    auto* rider = Add<AnchoredGameSprite>("Anchor=Base");
    rider->OnLevelStart();
    ASSERT_EQ(rider->GetCarrier(), base);
    // Taken out of the list first, so the fixture's teardown does not meet the deleted object.
    app->m_levelSprites.RemoveHead();
    delete base;
    EXPECT_EQ(rider->GetCarrier(), nullptr);
    // Steps after the anchor is gone: the rider must not reach for the freed object.
    Step(2);
}

namespace {

// Gives the cab and its gear each a 40 x 20 picture, so overlap tests have extents. Park puts both
// at x = 600, well clear of the triggers near x = 100 to 152.
class TriggerTest : public GameSpriteTest {
protected:
    void SetUp() override {
        GameSpriteTest::SetUp();
        // The cab and its gear get pictures of their own for the contact tests.
        app->m_taxi.InitKeyed("Art\\cab.bmp", false, 1, 1, 1);
        app->m_taxi.gear.InitKeyed("Art\\cab.bmp", false, 1, 1, 1);
        Park();
    }
    void Park() {
        app->m_taxi.SetWorldPos(600, 400);
        app->m_taxi.gear.SetWorldPos(600, 430);
    }
    // One frame of contact: the kernel's report, then the trigger's draw.
    void Touch(TriggerGameSprite* t) {
        t->OnCollision("Taxi", nullptr);
        t->DrawToBack();
    }
};

} // namespace

TEST_F(TriggerTest, FiresOncePerContact) {
    auto* on = Add<ActivatableGameSprite>("Id=On\nVisible=false");
    auto* off = Add<ActivatableGameSprite>("Id=Off");
    auto* both = Add<ActivatableGameSprite>("Id=Both");
    auto* t = Add<TriggerGameSprite>("Filename=Art\\block.bmp\nXPos=100\nYPos=100\nActivate=On,Both\n"
                                     "Deactivate=Off,Both");
    EXPECT_EQ(t->GetType(), "Trigger");
    EXPECT_EQ(t->m_draw, 1);
    app->m_taxi.SetWorldPos(100, 100);
    Touch(t);
    EXPECT_TRUE(on->IsVisible());
    EXPECT_FALSE(off->IsVisible());
    // Both is in both lists. The activate list runs first, so the deactivate list leaves Both
    // hidden.
    EXPECT_FALSE(both->IsVisible()); // the activate list, then the deactivate list
    EXPECT_EQ(TriggerGameSprite::currentTrigger, t);
    on->Hide();
    off->Show();
    // While this trigger is current, further contacts fire nothing, so on and off keep their
    // hand-set states.
    for (int i = 0; i < 20; ++i) Touch(t); // held: nothing more
    EXPECT_FALSE(on->IsVisible());
    EXPECT_TRUE(off->IsVisible());

    Park(); // away, and back
    // A draw with no collision report clears currentTrigger, so the next touch fires again.
    t->DrawToBack();
    EXPECT_EQ(TriggerGameSprite::currentTrigger, nullptr);
    app->m_taxi.SetWorldPos(100, 100);
    Touch(t);
    EXPECT_TRUE(on->IsVisible());
    EXPECT_FALSE(off->IsVisible());
}

TEST_F(TriggerTest, ASecondTriggerFiresAtOnceAndTheGearKeepsAContact) {
    auto* on = Add<ActivatableGameSprite>("Id=On\nVisible=false");
    auto* a = Add<TriggerGameSprite>("Filename=Art\\block.bmp\nXPos=100\nYPos=100\nActivate=On");
    auto* b = Add<TriggerGameSprite>("Filename=Art\\block.bmp\nXPos=120\nYPos=100\nActivate=On\nDraw=false");
    EXPECT_EQ(b->m_draw, 0);
    app->m_taxi.SetWorldPos(100, 100);
    Touch(a);
    on->Hide();
    // A is still current, yet touching B fires at once and B takes over as current.
    Touch(b); // while A is current
    EXPECT_TRUE(on->IsVisible());
    EXPECT_EQ(TriggerGameSprite::currentTrigger, b);

    // Landed on B: only the gear touches it, frame after frame; the undrawn trigger still lets
    // go once the gear leaves.
    on->Hide();
    app->m_taxi.SetWorldPos(600, 400);
    // The gear at (125, 105) lies on B's block (120 to 152 by 100 to 132) while the cab is far
    // away. B stays current, so ten contacts fire nothing.
    app->m_taxi.gear.SetWorldPos(125, 105);
    for (int i = 0; i < 10; ++i) Touch(b);
    EXPECT_FALSE(on->IsVisible());
    Park();
    b->DrawToBack();
    EXPECT_EQ(TriggerGameSprite::currentTrigger, nullptr);
}

// The collision report alone makes the trigger current. Deleting the trigger must clear that
// static pointer.
TEST_F(TriggerTest, ADeletedTriggerIsNotCurrent) {
    auto* t = new TriggerGameSprite(Section("Filename=Art\\block.bmp"));
    t->OnCollision("Taxi", nullptr);
    ASSERT_EQ(TriggerGameSprite::currentTrigger, t);
    delete t;
    EXPECT_EQ(TriggerGameSprite::currentTrigger, nullptr);
}

TEST_F(TriggerTest, WithoutATriggerTemplateTheTypeStays) {
    KvLogCapture log;
    // Deleting the template takes it out of lookup. The types then come from InGameType or stay
    // empty.
    delete PIECE_TEMPLATE::Find("Trigger");
    TriggerGameSprite t(Section("Filename=Art\\block.bmp\nInGameType=Switch"));
    TriggerGameSprite u(Section("Filename=Art\\block.bmp"));
    EXPECT_EQ(t.GetType(), "Switch");
    EXPECT_EQ(u.GetType(), "");
    // Two triggers are built but only one warning is logged, because the warn-once state was reset
    // in SetUp.
    EXPECT_EQ(log.WarningsContaining("Trigger.PCE"), 1);
}
