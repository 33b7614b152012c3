// Input: key codes as delivered, held keys and joystick inputs, the mouse over buttons, and posted
// keys and presses.
#include "lumen_fixture.h"

#include "chime/kv_wave.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "sdl/sdl_events.h"
#include "sdl/sdl_window.h"
#include "tessel/kv_path.h"
#include "testing/test_files.h"

#include <filesystem>
#include <fstream>

namespace {

using sdl::KEY_MOD_ALT;
using sdl::KEY_MOD_CAPS;
using sdl::KEY_MOD_NUM;
using sdl::KEY_MOD_SHIFT;

// Fixture for the input tests: before each test it adds opaque white pictures "push" (10 x 30) and
// "toggle" (10 x 20) to the stub back-end, so buttons can be initialised under those names.
class InputTest : public LumenTest {
protected:
    void SetUp() override {
        LumenTest::SetUp();
        stub::AddPicture("push", Solid(10, 30, 0xFFFFFFFFu));
        stub::AddPicture("toggle", Solid(10, 20, 0xFFFFFFFFu));
    }

    // Builds a joystick event from a type, an index (axis, hat or button number) and a value (axis
    // position or hat direction); other fields keep their defaults.
    lumen::InputEvent Joy(lumen::InputType type, int index, int value = 0) {
        lumen::InputEvent e;
        e.type = type;
        e.index = index;
        e.value = value;
        return e;
    }
};

// Each row taps one key with the given modifiers, steps one frame and expects exactly that one
// code in OnKey, or no call at all. Shift and caps lock cancel each other on letters, caps lock
// leaves digits alone, and without num lock the keypad digits and point give the codes of Up,
// Insert and Delete. Keypad 5 without num lock, Alt with Return, and Menu give nothing.
TEST_F(InputTest, KeysAreDeliveredAsTheGameBindsThem) {
    struct Row {
        const char* key;
        unsigned mods;
        unsigned code; // 0: nothing delivered
    };
    const Row rows[] = {
        {"Left", 0, 0x250000},
        {"Up", 0, 0x260000},
        {"Right", 0, 0x270000},
        {"Down", 0, 0x280000},
        {"Return", 0, 0x0D},
        {"Keypad Enter", 0, 0x0D},
        {"Tab", 0, 0x09},
        {"Escape", 0, 27},
        {"Backspace", 0, 0x08},
        {"A", 0, 'a'},
        {"A", KEY_MOD_SHIFT, 'A'},
        {"A", KEY_MOD_CAPS, 'A'},
        {"A", KEY_MOD_SHIFT | KEY_MOD_CAPS, 'a'},
        {"1", KEY_MOD_SHIFT, '!'},
        {"/", KEY_MOD_SHIFT, '?'},
        {"1", KEY_MOD_CAPS, '1'},
        {"Space", 0, ' '},
        {"F1", 0, 0x700000},
        {"F12", 0, 0x7B0000},
        {"Home", 0, 0x240000},
        {"End", 0, 0x230000},
        {"PageUp", 0, 0x210000},
        {"PageDown", 0, 0x220000},
        {"Insert", 0, 0x2D0000},
        {"Delete", 0, 0x2E0000},
        {"Left Shift", 0, 0x100000},
        {"Right Ctrl", 0, 0x110000},
        {"Left Alt", 0, 0x120000},
        {"Pause", 0, 0x130000},
        {"CapsLock", 0, 0x140000},
        {"Keypad 8", KEY_MOD_NUM, '8'},
        {"Keypad 8", 0, 0x260000},
        {"Keypad 0", 0, 0x2D0000},
        {"Keypad .", 0, 0x2E0000},
        {"Keypad 5", 0, 0},
        {"Keypad +", 0, '+'},
        {"Return", KEY_MOD_ALT, 0},
        {"Menu", 0, 0},
    };
    for (const Row& row : rows) {
        // Cleared for every row, so the expectation sees only what this tap delivered.
        app->keys.clear();
        ASSERT_TRUE(harness->TapKey(row.key, row.mods)) << row.key;
        Step();
        // A zero code marks keys that must not reach OnKey at all.
        if (row.code) {
            EXPECT_EQ(app->keys, std::vector<unsigned>({row.code})) << row.key << " mods " << row.mods;
        } else {
            EXPECT_TRUE(app->keys.empty()) << row.key << " mods " << row.mods;
        }
    }
}

// A shifted A press, a queued auto-repeat of it and a Left press give two OnKey calls, because the
// repeat is dropped. The held letter answers IsKeyDown as lower case, upper case and its virtual
// key. Releasing it clears it while Left stays held, and a lost focus releases Left although it
// was never released.
TEST_F(InputTest, HeldKeysAnswerIsKeyDownAndRepeatsAreNotDelivered) {
    ASSERT_TRUE(harness->PressKey("A", KEY_MOD_SHIFT));
    lumen::InputEvent repeat;
    repeat.type = lumen::InputType::KeyDown;
    repeat.repeat = true;
    repeat.code = 'A';
    harness->Queue(repeat);
    ASSERT_TRUE(harness->PressKey("Left"));
    Step(3);
    EXPECT_EQ(app->keys, std::vector<unsigned>({'A', 0x250000}));
    EXPECT_TRUE(app->IsKeyDown('a'));
    EXPECT_TRUE(app->IsKeyDown('A'));
    EXPECT_TRUE(app->IsKeyDown(0x410000)); // the letter's virtual key
    EXPECT_TRUE(app->IsKeyDown(0x250000));
    EXPECT_FALSE(app->IsKeyDown('b'));
    harness->ReleaseKey("A");
    Step();
    EXPECT_FALSE(app->IsKeyDown('a'));
    EXPECT_TRUE(app->IsKeyDown(0x250000));
    lumen::InputEvent focus;
    focus.type = lumen::InputType::FocusLost;
    harness->Queue(focus);
    Step();
    EXPECT_FALSE(app->IsKeyDown(0x250000));

    app->PostKey('q'); // posted keys are never held
    Step();
    EXPECT_FALSE(app->IsKeyDown('q'));
}

TEST_F(InputTest, JoystickInputsPressOnceAndStayHeldWithHysteresis) {
    unsigned table[36] = {};
    table[0] = 0x250000; // left
    table[2] = 0x260000; // up
    table[4] = ' ';      // button 0
    unsigned previous[36];
    // previous receives the table that was in effect before the call; only its first slot is
    // checked, which is 0 on a fresh app.
    app->RemapJoystick(table, previous);
    EXPECT_EQ(previous[0], 0u);
    harness->Queue(Joy(lumen::InputType::JoyAxis, 0, -9000));
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({0x250000}));
    EXPECT_TRUE(app->IsKeyDown(0x250000));
    // The release point lies between -7000 and -5000: here Left stays held and, over two frames,
    // no second press is delivered.
    harness->Queue(Joy(lumen::InputType::JoyAxis, 0, -7000)); // inside the press, outside the release
    Step(2);
    EXPECT_EQ(app->keys.size(), 1u);
    EXPECT_TRUE(app->IsKeyDown(0x250000));
    harness->Queue(Joy(lumen::InputType::JoyAxis, 0, -5000));
    Step();
    EXPECT_FALSE(app->IsKeyDown(0x250000));
    // Hat up and button 0 arrive in the same frame and are delivered in queue order, after the
    // earlier Left.
    harness->Queue(Joy(lumen::InputType::JoyHat, 0, lumen::JOY_HAT_UP));
    harness->Queue(Joy(lumen::InputType::JoyButtonDown, 0));
    harness->Queue(Joy(lumen::InputType::JoyButtonDown, 1)); // unmapped: nothing
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({0x250000, 0x260000, ' '}));
    EXPECT_TRUE(app->IsKeyDown(' '));
    // Detaching the joystick releases what it still held, both the button and the hat direction.
    harness->Queue(Joy(lumen::InputType::JoyDetached, 0));
    Step();
    EXPECT_FALSE(app->IsKeyDown(' '));
    EXPECT_FALSE(app->IsKeyDown(0x260000));
}

// The hook posts 'y' while OnKey handles 'x'. The post must not call OnKey re-entrantly, so keys
// holds only 'x' inside the hook. Because the 'y' hook posts again, one more 'y' arrives on each
// later frame instead of looping within one frame.
TEST_F(InputTest, PostedKeysArriveNextFrameThroughOnKeyNeverInsideThePost) {
    app->onKey = [&](unsigned code) {
        if (code == 'x') {
            app->PostKey('y');
            EXPECT_EQ(app->keys, std::vector<unsigned>({'x'})); // not inside the post
        }
        if (code == 'y') app->PostKey('y'); // a hook that posts again waits a frame each time
    };
    harness->TapKey("X");
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({'x'}));
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({'x', 'y'}));
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({'x', 'y', 'y'}));
}

// A click flips the toggle to 1 before OnButton runs, so the hook already sees 1, and the log ends
// down, up, button. A posted press delivers OnButton without toggling: the test sets the state to
// 0 itself, and it is still 0 after delivery.
TEST_F(InputTest, ClicksToggleBeforeOnButtonAndPostedPressesDoNot) {
    KvButton toggle;
    ASSERT_TRUE(toggle.InitKeyed("toggle", false, KvButton::STYLE_TOGGLE));
    toggle.SetScreenPos(100, 100);
    toggle.RegisterButton("sound");
    EXPECT_TRUE(toggle.IsRegistered());
    EXPECT_TRUE(toggle.IsButtonRegistered());
    int stateAtButton = -1;
    app->onButton = [&](const KvButton* b) { stateAtButton = b->GetToggleState(); };

    harness->Click(105, 105);
    Step();
    EXPECT_EQ(toggle.GetToggleState(), 1);
    EXPECT_EQ(stateAtButton, 1);
    // Only the tail is compared, because the log also holds whatever the kernel delivered before
    // the press.
    std::vector<std::string> tail(app->log.end() - 3, app->log.end());
    EXPECT_EQ(tail, std::vector<std::string>({"down", "up", "button"}));

    toggle.Toggle(0); // as the menu keys do before posting
    app->PostButton(&toggle);
    // PostButton only queues the press; OnButton is called for it at the next Step.
    EXPECT_TRUE(app->buttons.size() == 1u);
    Step();
    EXPECT_EQ(app->buttons.size(), 2u);
    EXPECT_EQ(toggle.GetToggleState(), 0);
    EXPECT_EQ(stateAtButton, 0);
}

// A short mono WAV of silence.
std::string SilentWav() {
    // Builds a 16-bit mono PCM WAV of 220 zero samples at 22050 Hz. The data chunk is 440 bytes,
    // and the RIFF size field is 36 + 440 = 476.
    std::string wav;
    // Writes v little-endian over the given number of bytes, as RIFF fields are stored.
    auto put = [&wav](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += char((v >> (8 * i)) & 0xFF);
    };
    const unsigned samples = 220;
    wav += "RIFF";
    // The RIFF size counts everything after its own 8-byte header: 36 bytes of fields and chunk
    // headers, plus the data.
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    // fmt chunk: size 16, format 1 (PCM), 1 channel, 22050 samples per second, byte rate 22050 * 2
    // = 44100, block align 2, 16 bits per sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    wav.append(samples * 2, '\0');
    return wav;
}

// Writes click.wav into a temporary Sounds folder, points the data root at it and makes it the
// global button click. A real click and a posted press each add one play on the null audio device,
// and the posted press leaves the toggle at 1.
TEST_F(InputTest, ClicksAndPostedPressesSoundTheClick) {
    ASSERT_NE(harness->Audio(), nullptr);
    kvtesting::TempFolder folder("lumen-click");
    ASSERT_TRUE(folder.Valid());
    std::filesystem::create_directories(folder.File("Sounds"));
    std::ofstream(folder.File("Sounds/click.wav"), std::ios::binary) << SilentWav();
    // Copied out before the data root changes, so the old root can be put back at the end.
    const std::string previousRoot = KvDataRoot().c_str();
    KvSetDataRoot((folder.Path() + "/").c_str());
    ASSERT_TRUE(app->InitSound());
    {
        // The wave and the button live in this block, so both are destroyed before UninitSound.
        KvWave click;
        ASSERT_TRUE(click.Create(CString("click.wav")));
        KvButton::SetGlobalSounds(&click, nullptr);
        KvButton toggle;
        ASSERT_TRUE(toggle.InitKeyed("toggle", false, KvButton::STYLE_TOGGLE));
        toggle.SetScreenPos(100, 100);
        toggle.RegisterButton("sound");
        const size_t before = harness->Audio()->Plays().size();

        harness->Click(105, 105);
        Step();
        EXPECT_EQ(harness->Audio()->Plays().size(), before + 1) << "a click sounds";
        EXPECT_EQ(toggle.GetToggleState(), 1);

        app->PostButton(&toggle);
        Step();
        EXPECT_EQ(harness->Audio()->Plays().size(), before + 2) << "a posted press sounds like a click";
        EXPECT_EQ(toggle.GetToggleState(), 1) << "and toggles nothing";
        EXPECT_EQ(app->buttons.size(), 2u);
        // The global sounds are reset while the wave still exists, before it is destroyed at the
        // end of the block.
        KvButton::SetGlobalSounds(nullptr, nullptr);
    }
    app->UninitSound();
    KvSetDataRoot(previousRoot.c_str());
}

// A disabled push button still delivers a click. A press on it that is released at 300, 300, off
// the button, delivers nothing. After unregistering, where the second call does nothing, clicks
// reach no button.
TEST_F(InputTest, ClicksNeedPressAndReleaseOnTheSameButtonAndReachDisabledButtons) {
    KvButton push;
    ASSERT_TRUE(push.InitKeyed("push", false, KvButton::STYLE_PUSH));
    push.SetScreenPos(100, 100);
    push.RegisterButton("ok");
    push.Enable(false);
    harness->Click(105, 105);
    Step();
    EXPECT_EQ(app->buttons.size(), 1u); // disabled buttons still hear presses

    harness->MoveMouse(105, 105);
    harness->MouseDown();
    harness->MoveMouse(300, 300);
    harness->MouseUp();
    Step();
    EXPECT_EQ(app->buttons.size(), 1u);

    push.UnregisterButton();
    push.UnregisterButton(); // harmless
    harness->Click(105, 105);
    Step();
    EXPECT_EQ(app->buttons.size(), 1u);
    EXPECT_FALSE(push.IsRegistered());
}

// The image index is 0 when idle, 1 under the mouse and 2 while pressed. A button disabled on
// release returns to 0.
TEST_F(InputTest, PushButtonsShowHoverAndPressedFrames) {
    KvButton push;
    ASSERT_TRUE(push.InitKeyed("push", false, KvButton::STYLE_PUSH));
    push.SetScreenPos(100, 100);
    push.RegisterButton("ok");
    Step();
    EXPECT_EQ(push.GetCurrentImage(), 0);
    harness->MoveMouse(105, 105);
    Step();
    EXPECT_EQ(push.GetCurrentImage(), 1);
    harness->MouseDown();
    Step();
    EXPECT_EQ(push.GetCurrentImage(), 2);
    harness->MouseUp();
    push.Enable(false);
    Step();
    EXPECT_EQ(push.GetCurrentImage(), 0);
}

// A menu places the cursor on its default button, often before that button has arrived: the
// button shows hovered without the mouse moving, whichever comes first.
TEST_F(InputTest, TheButtonUnderAPlacedCursorShowsHovered) {
    KvButton placedOn, arriving, other;
    for (KvButton* b : {&placedOn, &arriving, &other})
        ASSERT_TRUE(b->InitKeyed("push", false, KvButton::STYLE_PUSH));
    placedOn.SetScreenPos(100, 100);
    arriving.SetScreenPos(200, 100);
    other.SetScreenPos(300, 100);
    placedOn.RegisterButton("placed");
    other.RegisterButton("other");

    // A cursor placed with no mouse-move event still hovers the button under it at the next frame;
    // the other button stays at 0.
    LUMEN::SetCursorPos(105, 105); // registered first, cursor placed after
    Step();
    EXPECT_EQ(placedOn.GetCurrentImage(), 1);
    EXPECT_EQ(other.GetCurrentImage(), 0);

    LUMEN::SetCursorPos(205, 105); // cursor placed first, the button arrives later
    Step();
    EXPECT_EQ(placedOn.GetCurrentImage(), 0);
    EXPECT_EQ(arriving.GetCurrentImage(), 0);
    arriving.RegisterButton("arriving");
    Step();
    EXPECT_EQ(arriving.GetCurrentImage(), 1);

    // Re-registering a different button must not reset the hover of the button under the cursor.
    other.UnregisterButton();
    other.RegisterButton("other"); // a button arriving elsewhere takes nothing away
    Step();
    EXPECT_EQ(arriving.GetCurrentImage(), 1);
    EXPECT_EQ(other.GetCurrentImage(), 0);
}

// The press is queued with a raw pointer and the button is deleted before delivery. The kernel
// must drop the press, so over two frames OnButton never receives the deleted button.
TEST_F(InputTest, APressedButtonDeletedBeforeItsDeliveryIsForgotten) {
    auto* button = new KvButton;
    ASSERT_TRUE(button->InitKeyed("push", false, KvButton::STYLE_PUSH));
    button->RegisterButton("gone");
    app->PostButton(button);
    delete button;
    Step(2);
    EXPECT_TRUE(app->buttons.empty());
}

// A placed cursor reads back at once and warps the host cursor once; a mouse move replaces it
// after a step. Hiding it turns off both the host's cursor and the kernel's flag; it is shown
// again at the end.
TEST_F(InputTest, CursorPositionReadsBackWhatWasSetOrMoved) {
    LUMEN::SetCursorPos(123, 456);
    EXPECT_EQ(LUMEN::GetCursorPos().x, 123);
    EXPECT_EQ(LUMEN::GetCursorPos().y, 456);
    EXPECT_EQ(harness->Host().WarpCount(), 1);
    harness->MoveMouse(10, 20);
    Step();
    EXPECT_EQ(LUMEN::GetCursorPos().x, 10);
    EXPECT_EQ(LUMEN::GetCursorPos().y, 20);
    LUMEN::TurnCursor(false);
    EXPECT_FALSE(harness->Host().CursorShown());
    EXPECT_FALSE(LUMEN::CursorShown());
    LUMEN::TurnCursor(true);
}

// The whole program path: SDL events through the SDL window (dummy driver), into OnKey.
TEST_F(InputTest, SdlKeyEventsReachOnKeyThroughTheWindow) {
    // Graphics are closed and reopened so that the SDL video host replaces the harness's host.
    app->UninitGraphics();
    lumen::InstallVideoHost(sdl::CreateSdlVideoHost());
    ASSERT_TRUE(app->InitGraphics());
    ASSERT_TRUE(sdl::PushTestKey("Left", true, 0));
    // The fourth argument marks the event as an auto-repeat; the expected keys show it dropped,
    // and the release means Left is no longer held.
    ASSERT_TRUE(sdl::PushTestKey("Left", true, 0, true)); // auto-repeat
    ASSERT_TRUE(sdl::PushTestKey("Left", false, 0));
    ASSERT_TRUE(sdl::PushTestKey("A", true, sdl::KEY_MOD_SHIFT));
    ASSERT_TRUE(sdl::PushTestKey("Return", true, 0));
    Step();
    EXPECT_EQ(app->keys, std::vector<unsigned>({0x250000, 'A', 0x0D}));
    EXPECT_TRUE(app->IsKeyDown('a'));
    EXPECT_FALSE(app->IsKeyDown(0x250000));
    app->UninitGraphics();
}

} // namespace
