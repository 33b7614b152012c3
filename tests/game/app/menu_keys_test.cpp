// Screens by keys: key comparison, the thrust keys moving the cursor between buttons, Landing
// Gear pressing the button under it, and Accept turned into Landing Gear.
#include "spine_fixture.h"

#include "app/key_definitions.h"
#include "tessel/directions.h"
#include "lumen/kv_button.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"

#include <memory>
#include <string>
#include <vector>

namespace spinetest {
namespace {

// Log entries in arrival order, compared as a whole sequence.
typedef std::vector<std::string> Lines;

// Letters match regardless of case, as 'a' against 'A' does. Any other pair must be equal, so '!'
// and '1', 0xE9 and 0xC9 differ. Higher bits are not dropped: 0x10061 does not match 'a'.
TEST(KeyMatchesTest, Table) {
    struct Case {
        unsigned a, b;
        bool match;
    };
    const Case cases[] = {
        {'a', 'A', true},       {'A', 'a', true},           {'!', '1', false},     {'[', '{', false},
        {'A', 0x410000, false}, {0x250000, 0x250000, true}, {0xE9, 0xC9, false},   {0x100, 0x100, true},
        {'z', 'Z', true},       {'@', '`', false},          {0x141, 0x161, false}, {0x10061, 'a', false},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyMatches(c.a, c.b), c.match) << std::hex << c.a << " " << c.b;
}

// The keyboard settings refuse what this rule refuses: Accept and Landing Gear on one key, as the
// Accept hook compares it; other definitions may share keys.
TEST(KeysClashTest, Table) {
    struct Case {
        const KEYDEF* first;
        unsigned firstKey;
        const KEYDEF* second;
        unsigned secondKey;
        bool clash;
    };
    // Only Accept against Landing Gear clashes, in either order, and only when the keys match as
    // KeyMatches compares them. 'g' against 'G' clashes; Thrust Left or Toggle Radar may share a
    // key.
    const Case cases[] = {
        {&keyAccept, ' ', &keyLandingGear, ' ', true},
        {&keyLandingGear, 'g', &keyAccept, 'G', true},
        {&keyAccept, 0x0D, &keyLandingGear, ' ', false},
        {&keyAccept, 0x250000, &keyLandingGear, 0x250000, true},
        {&keyAccept, 'A', &keyLandingGear, 0x410000, false},
        {&keyThrustLeft, ' ', &keyLandingGear, ' ', false},
        {&keyToggleRadar, 0x0D, &keyAccept, 0x0D, false},
    };
    for (const Case& c : cases) {
        // Copies carry each definition's name with the case's key, so the global bindings stay
        // untouched.
        const KEYDEF a = {c.first->name, c.firstKey};
        const KEYDEF b = {c.second->name, c.secondKey};
        EXPECT_EQ(KeysClash(a, b), c.clash) << a.name << " " << b.name << " " << std::hex << c.firstKey;
    }
}

struct Box {
    const char* name;
    int left, top, right, bottom;
};

class MenuTest : public SpineTest {
protected:
    // Row 0 records and becomes current, so MenuKey's deliveries reach the log. Clearing
    // afterwards leaves only entries caused by the test itself.
    void SetUp() override {
        SpineTest::SetUp();
        OpenDisplay();
        app->RecordRow(0);
        app->ChangeState(0);
        app->log.clear();
    }
    void TearDown() override {
        // The buttons are freed before the base tear-down releases the app, whose m_buttons still
        // holds their addresses.
        buttons.clear();
        SpineTest::TearDown();
    }

    // Sizes a blank sprite to the box, places the button at the box's corner, registers the name
    // and appends it to the app's list. The returned reference survives later additions because
    // the vector holds pointers.
    KvButton& AddButton(const Box& b, int style = KvButton::STYLE_PUSH) {
        KvSprite picture(1, false, true);
        picture.InitBlank(b.right - b.left, b.bottom - b.top);
        buttons.push_back(std::make_unique<KvButton>());
        KvButton& button = *buttons.back();
        button.InitFromSprite(picture, style);
        button.m_inWorld = 0;
        button.SetScreenPos(b.left, b.top);
        button.RegisterButton(b.name);
        app->m_buttons.AddTail(&button);
        return button;
    }
    void AddButtons(std::initializer_list<Box> boxes) {
        for (const Box& b : boxes) AddButton(b);
    }
    POINT Cursor() const { return LUMEN::GetCursorPos(); }

    std::vector<std::unique_ptr<KvButton>> buttons;
};

// Centres: A (150,120), B (350,120), C (260,170), D (150,420). D shares A's columns 100 to 200; C
// starts right of A and below it.
const Box kA{"A", 100, 100, 200, 140};
const Box kB{"B", 300, 100, 400, 140};
const Box kC{"C", 210, 150, 310, 190};
const Box kD{"D", 100, 400, 200, 440};

TEST_F(MenuTest, ThrustKeysMoveTheCursorToTheNextButtonInTheirDirection) {
    AddButtons({kA, kB, kC, kD});
    struct Step {
        const char* name;
        POINT from;
        unsigned key;
        POINT to;
    };
    // These are the default thrust bindings: 0x270000 right, 0x280000 down, 0x260000 up, 0x250000
    // left. The cursor lands on the target's centre. With nothing further, it stays and MenuKey
    // still answers true. From (500,50) both A and B start below; B's centre is 150 across against
    // A's 350.
    const Step steps[] = {
        {"right from A to B", {195, 135}, 0x270000, {350, 120}},
        {"right from B: nothing further", {350, 120}, 0x270000, {350, 120}},
        {"down from A: D is in line although C is nearer", {195, 135}, 0x280000, {150, 420}},
        {"up from D", {150, 420}, 0x260000, {150, 120}},
        {"left from B", {350, 120}, 0x250000, {150, 120}},
        {"down from no button: the nearest whose top lies below", {500, 50}, 0x280000, {350, 120}},
        // C's centre is nearer, but C is not wholly above the cursor.
        {"up from no button: only buttons wholly above", {205, 160}, 0x260000, {150, 120}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        LUMEN::SetCursorPos(s.from.x, s.from.y);
        EXPECT_TRUE(app->MenuKey(s.key));
        EXPECT_EQ(Cursor().x, s.to.x);
        EXPECT_EQ(Cursor().y, s.to.y);
    }
}

TEST_F(MenuTest, WithoutALineOfButtonsAnyButtonBeyondCountsAndTiesGoToTheEarlier) {
    // Seen from E, F and G both lie to the right without overlapping it, at the same distance.
    AddButtons({{"E", 100, 300, 140, 340}, {"F", 300, 200, 340, 240}, {"G", 300, 400, 340, 440}});
    LUMEN::SetCursorPos(120, 320);
    EXPECT_TRUE(app->MenuKey(0x270000));
    EXPECT_EQ(Cursor().x, 320);
    EXPECT_EQ(Cursor().y, 220);
}

TEST_F(MenuTest, OnlyButtonsStillRegisteredCount) {
    KvButton& a = AddButton(kA);
    KvButton& b = AddButton(kB);
    // The screen took B off but its entry stayed in the list.
    b.UnregisterButton();
    LUMEN::SetCursorPos(150, 120);
    // With B unregistered nothing lies to the right: the key is consumed, but the cursor stays at
    // x 150.
    EXPECT_TRUE(app->MenuKey(0x270000));
    EXPECT_EQ(Cursor().x, 150);
    LUMEN::SetCursorPos(350, 120);
    EXPECT_EQ(app->ButtonUnderCursor(), nullptr);
    // Landing Gear over the unregistered B finds no button, so the key is refused.
    EXPECT_FALSE(app->MenuKey(0x20));
    LUMEN::SetCursorPos(150, 120);
    EXPECT_EQ(app->ButtonUnderCursor(), &a);
    EXPECT_EQ(app->CandidateButtons(RIGHT).GetCount(), 0);
}

TEST_F(MenuTest, LandingGearPressesTheButtonUnderTheCursorOnTheNextFrame) {
    struct Case {
        const char* name;
        int style;
        bool overButton;
        bool used;
        int toggle;
    };
    // A toggle button flips inside MenuKey, while a push button stays at 0. Either way Button_0
    // appears only after the next frame, once.
    const Case cases[] = {
        {"toggle button", KvButton::STYLE_TOGGLE, true, true, 1},
        {"push button", KvButton::STYLE_PUSH, true, true, 0},
        {"no button", KvButton::STYLE_PUSH, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        buttons.clear();
        app->m_buttons.RemoveAll();
        KvButton& button = AddButton(kA, c.style);
        LUMEN::SetCursorPos(c.overButton ? 150 : 500, c.overButton ? 120 : 500);
        app->log.clear();
        EXPECT_EQ(app->MenuKey(0x20), c.used);
        EXPECT_EQ(button.GetToggleState(), c.toggle);
        EXPECT_TRUE(app->log.empty()); // nothing is delivered inside the call
        Step();
        EXPECT_EQ(app->Count("Button_0"), c.used ? 1 : 0);
        // The posted press does not toggle again.
        EXPECT_EQ(button.GetToggleState(), c.toggle);
    }
}

TEST_F(MenuTest, LandingGearMustArriveInItsBoundCase) {
    keyLandingGear.key = 'g';
    AddButton(kA);
    LUMEN::SetCursorPos(150, 120);
    // Bound to 'g', Landing Gear takes only 'g' here, unlike KeyMatches.
    EXPECT_FALSE(app->MenuKey('G'));
    EXPECT_TRUE(app->MenuKey('g'));
    EXPECT_FALSE(app->MenuKey('x'));
}

TEST_F(MenuTest, AcceptArrivesAsLandingGear) {
    struct Case {
        const char* name;
        unsigned accept;
        unsigned gear;
        std::vector<unsigned> keys;
        Lines expected; // what the state receives, over the following frames
    };
    // Codes are what the state received, in decimal. Accept arrives as Landing Gear's 32, and
    // other keys pass unchanged. With Landing Gear on 'Q', 'q' arrives once as 81 and is not
    // turned over again. With both on 'q', it arrives as 113.
    const Case cases[] = {
        {"Enter", 0x0d, 0x20, {0x0d}, {"Key_0 (32)"}},
        {"another key goes straight on", 0x0d, 0x20, {'x'}, {"Key_0 (120)"}},
        {"a letter bound to Accept works in both cases", 'q', 0x20, {'q', 'Q'}, {"Key_0 (32)", "Key_0 (32)"}},
        {"Accept and Landing Gear on matching keys: no loop", 'q', 'Q', {'q'}, {"Key_0 (81)"}},
        {"Accept and Landing Gear on one key", 'q', 'q', {'q'}, {"Key_0 (113)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyAccept.key = c.accept;
        keyLandingGear.key = c.gear;
        app->SetKeyHook(&Hoverfare::AcceptKeyHook);
        app->log.clear();
        for (unsigned k : c.keys) app->OnKey(k, 1);
        // The posted keys are given three frames to arrive. Only Key_ lines are kept, since other
        // handlers log too.
        Step(3);
        Lines keys;
        for (const std::string& line : app->log)
            if (line.compare(0, 4, "Key_") == 0) keys.push_back(line);
        EXPECT_EQ(keys, c.expected);
    }
}

TEST_F(MenuTest, DefaultKeyHandlerIsTheMenuKey) {
    AddButtons({kA, kB});
    LUMEN::SetCursorPos(150, 120);
    // DefaultOnKey acts as MenuKey: right moves from A to B's centre, and 'x' is refused.
    EXPECT_TRUE(app->DefaultOnKey(0x270000));
    EXPECT_EQ(Cursor().x, 350);
    EXPECT_FALSE(app->DefaultOnKey('x'));
}

} // namespace
} // namespace spinetest
