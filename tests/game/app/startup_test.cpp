// Construction, start-up and shut-down of the application, on the bundled data.
#include "spine_fixture.h"

#include "app/key_definitions.h"
#include "level_objects/piece_template.h"
#include "tessel/directions.h"
#include "lumen/kernel.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_reg.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace spinetest {
namespace {

namespace fs = std::filesystem;

// Reads the glyph table of a font copied from the application's.
class FontProbe : public KvMonoFont {
public:
    // Copy-assigns through the base so the protected glyph table of the application's font can be
    // read without touching the font itself.
    explicit FontProbe(const KvMonoFont& font) { KvMonoFont::operator=(font); }
    // Exposes the protected Glyph lookup: the answer is the character's cell index, counted row by
    // row from 0.
    int Cell(unsigned char c) const { return Glyph(c); }
};

// The directions are compile-time constants: file-scope objects of any source may use them
// before the program's own constructors have run.
static_assert(LEFT.x == -1 && RIGHT.x == 1 && UP.y == -1 && DOWN.y == 1, "directions are constants");

// MakeApp's object becomes g_app as it is built, and destroying it through the fixture's pointer
// has to clear g_app again.
TEST_F(SpineTest, FreshObjectHoldsItsStartValues) {
    Hoverfare& a = MakeApp();
    EXPECT_EQ(g_app, &a);
    EXPECT_EQ(a.m_destinationPadNumber, -1);
    EXPECT_TRUE(a.m_showArrowsAndCallouts);
    EXPECT_FALSE(a.m_useStereoEffects);
    EXPECT_EQ(a.m_pointsPerLife, 10000);
    EXPECT_TRUE(a.m_changed);
    unsigned power = 1;
    // The nine powers must be 1, 10, … 100000000, in that order. `power` is multiplied only after
    // each check, so entry 0 is compared with 1.
    for (unsigned i = 0; i < 9; ++i, power *= 10) EXPECT_EQ(a.m_panelDigits.m_powers[i], power) << i;
    EXPECT_EQ(a.m_earthFont.GetColor(), 0xffffffu);
    // Before Init no row of the state table has been entered.
    EXPECT_EQ(a.CurrentState(), KV_NO_STATE);
    // Resetting the fixture's unique_ptr destroys the application. The next check needs the
    // destructor to have set g_app back to null.
    app.reset();
    EXPECT_EQ(g_app, nullptr);
}

// The rooms below reach the application through g_app, the one interface they know it by: it is
// the application while it lives and null after, so no room reads a destroyed application through a
// stale pointer; the parts it hands out are the application's own.
TEST_F(SpineTest, TheSeamIsTheApplicationWhileItLives) {
    Hoverfare& a = MakeApp();
    // The static_cast yields the address of the GameHost base subobject. Under multiple
    // inheritance that address can differ from &a, so every accessor below is compared with the
    // matching base or member of the same object.
    EXPECT_EQ(g_app, static_cast<GameHost*>(&a));
    EXPECT_EQ(App(), &a);
    EXPECT_EQ(&g_app->Chart(), static_cast<KvZonechart*>(&a));
    EXPECT_EQ(&g_app->ScoreRecord(), static_cast<KvGameState*>(&a));
    EXPECT_EQ(&g_app->Settings(), static_cast<const KvReg*>(&a));
    EXPECT_EQ(&g_app->Cab(), static_cast<KvSprite*>(&a.m_taxi));
    EXPECT_EQ(&g_app->CabGear(), static_cast<KvSprite*>(&a.m_taxi.gear));
    EXPECT_EQ(&g_app->Pieces(), &a.m_pieces);
    app.reset();
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(App(), nullptr);
}

// Relative names get RootDir plus "Sounds\\" in front, so "Wind.ogg" becomes
// "<root>Sounds\\Wind.ogg". A name with a leading slash comes back unchanged.
TEST_F(SpineTest, SoundNamesLiveUnderTheSoundFolder) {
    Hoverfare& a = MakeApp();
    EXPECT_EQ(std::string(a.SoundFilename("Wind.ogg")), std::string(a.RootDir()) + "Sounds\\Wind.ogg");
    EXPECT_EQ(std::string(a.SoundFilename("/abs/Wind.ogg")), "/abs/Wind.ogg");
}

// OnAbort changes the message in place and prints it. Both the new text and the captured stderr
// are checked for each level.
TEST_F(SpineTest, FatalReportEndsWithTheCurrentLevel) {
    RecordingApp& a = MakeApp();
    struct Case {
        LEVEL level;
        const char* expected;
    };
    // A default LEVEL prints as (0, 0). The "%s" in the text has to survive untouched in both
    // cases.
    const Case cases[] = {{LEVEL(), "X%sCurrent level was: (0, 0)\n"},
                          {LEVEL(2, 3), "X%sCurrent level was: (2, 3)\n"}};
    for (const Case& c : cases) {
        a.SetCurrentLevel(c.level);
        KvString message("X%s");
        // The gtest capture has to start before OnAbort and be read right after it, or the report
        // is lost.
        testing::internal::CaptureStderr();
        a.OnAbort(message);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(message), c.expected);
        // The base prints the text as it stands: "%s" in it is not a format.
        EXPECT_NE(printed.find(c.expected), std::string::npos) << printed;
    }
}

// The first three framework calls must come in this order: the start dialog, the game library,
// then the level map.
TEST_F(SpineTest, InitAndUninitRunInOrder) {
    RecordingApp& a = StartApp();
    ASSERT_TRUE(initialised);
    const std::vector<std::string> start(a.log.begin(), a.log.begin() + 3);
    EXPECT_EQ(start,
              (std::vector<std::string>{"DisplayStartDialog", "KvGameApp::Init", "KvZonechart::Init"}));
    // The key hook is in place before the first change; the first state is entered inside Init.
    EXPECT_EQ(a.Count("OnEnterState"), 1);
    EXPECT_GE(a.IndexOf("OnEnterState 1 hook set"), 0);
    EXPECT_LT(a.IndexOf("KvZonechart::Init"), a.IndexOf("OnEnterState 1 hook set"));
    // Without registry options the first state is INSTRUCTIONS, and only that row is marked as
    // entered once.
    EXPECT_EQ(a.CurrentState(), INSTRUCTIONS);
    EXPECT_TRUE(a.m_states[INSTRUCTIONS].enteredOnce);
    EXPECT_FALSE(a.m_states[INTRO].enteredOnce);

    // Recording every row makes each row's Uninit slot note itself. Clearing the log afterwards
    // leaves only the shut-down calls.
    for (unsigned s = 0; s < STATE_COUNT; ++s) a.RecordRow(s);
    a.log.clear();
    a.Uninit();
    // Tells the fixture the application is no longer initialised.
    initialised = false;
    std::vector<std::string> expected;
    // Shut-down must call each row's Uninit in ascending state order, then release the level map,
    // then the game library. This is the reverse of the order Init used.
    for (unsigned s = 0; s < STATE_COUNT; ++s) expected.push_back("Uninit_" + std::to_string(s));
    expected.push_back("KvZonechart::Uninit");
    expected.push_back("KvGameApp::Uninit");
    EXPECT_EQ(a.log, expected);
}

// Each failure point ends Init where it happens. Answer 2 from the dialog stops before any library
// call. A failing game library stops right after KvGameApp::Init. A failing level map still
// releases the game library, but not the map itself.
TEST_F(SpineTest, FailuresStopInitWhereTheyHappen) {
    struct Case {
        const char* name;
        int dialog;
        bool failLibrary;
        bool failMap;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"start dialog answers 2", 2, false, false, {"DisplayStartDialog"}},
        {"game library fails", 1, true, false, {"DisplayStartDialog", "KvGameApp::Init"}},
        {"level map fails",
         1,
         false,
         true,
         {"DisplayStartDialog", "KvGameApp::Init", "KvZonechart::Init", "KvGameApp::Uninit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingApp& a = MakeApp();
        a.startDialogAnswer = c.dialog;
        a.failGameLibrary = c.failLibrary;
        a.failLevelMap = c.failMap;
        // Every failure must make Init answer 0 and leave no state entered.
        EXPECT_EQ(a.Init(), 0);
        EXPECT_EQ(a.log, c.log);
        EXPECT_EQ(a.CurrentState(), KV_NO_STATE);
        // Destroying the application and resetting the kernel lets the next case's MakeApp start
        // from a clean kernel.
        app.reset();
        kvtesting::Harness::ResetKernel();
    }
}

// A value of -1 leaves the key out of the registry, and any other value is written as a bool. An
// absent option behaves as on: quick start leads to INSTRUCTIONS, and quick start off leads to
// INTRO.
TEST_F(SpineTest, RegistryOptionsChooseTheFirstStateAndTheOptions) {
    struct Case {
        const char* name;
        int quickStart; // -1 absent
        int joystick;
        int stereo;
        unsigned firstState;
        bool quickStartMode;
        bool joystickOn;
        bool stereoOn;
    };
    const Case cases[] = {
        {"all absent", -1, -1, -1, INSTRUCTIONS, true, true, true},
        {"quick start off, joystick off, stereo off", 0, 0, 0, INTRO, false, false, false},
        {"quick start on", 1, 1, 1, INSTRUCTIONS, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingApp& a = MakeApp();
        // The options are stored in the application's own registry before Init reads them.
        if (c.quickStart >= 0) a.Put("QuickStart", c.quickStart != 0);
        if (c.joystick >= 0) a.Put("EnableJoystick", c.joystick != 0);
        if (c.stereo >= 0) a.Put("UseStereoEffects", c.stereo != 0);
        StartApp();
        EXPECT_EQ(a.CurrentState(), c.firstState);
        EXPECT_EQ(a.m_quickStartMode, c.quickStartMode);
        EXPECT_EQ(harness->Host().JoystickEnabled(), c.joystickOn);
        EXPECT_EQ(a.m_useStereoEffects, c.stereoOn);
        EXPECT_TRUE(a.m_showArrowsAndCallouts);
        // An absent value is written as true.
        bool stored = false;
        // KvConstReg reads the stored value back. No case writes ShowArrowsAndCallouts, so Init
        // must have stored it as true each time.
        EXPECT_TRUE(KvConstReg(a).Get("ShowArrowsAndCallouts", stored));
        EXPECT_TRUE(stored);
        a.Uninit();
        initialised = false;
        app.reset();
        kvtesting::Harness::ResetKernel();
    }
}

// Positions 1 to 7 of the map are checked one by one, and positions 8 to 36 must all hold
// `buttons`. Position 1 follows Thrust Left ('a' gives 0x61). Position 5 and every button position
// follow Landing Gear, and position 6 follows Toggle Radar. Position 7 stays 27 even when Accept
// moves to 'x'.
TEST_F(SpineTest, JoystickMapFollowsTheKeyFile) {
    struct Case {
        const char* name;
        const char* keyDefs;
        unsigned expected[7];
        unsigned buttons; // positions 8-36
    };
    const Case cases[] = {
        {"defaults", "", {0x250000, 0x270000, 0x260000, 0x280000, 0x20, 0x09, 27}, 0x20},
        {"Thrust Left on a", "Thrust Left='a'\n", {0x61, 0x270000, 0x260000, 0x280000, 0x20, 0x09, 27}, 0x20},
        {"escape stays when Accept and Landing Gear move",
         "Landing Gear='g'\nAccept='x'\nToggle Radar='r'\n",
         {0x250000, 0x270000, 0x260000, 0x280000, 'g', 'r', 27},
         'g'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUserKeyFile(c.keyDefs);
        RecordingApp& a = StartApp();
        // Both arrays start zeroed. After the call, every entry checked below has to come from the
        // key bindings.
        unsigned none[36] = {};
        unsigned map[36] = {};
        a.RemapJoystick(none, map);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(map[i], c.expected[i]) << "position " << i + 1;
        for (int i = 7; i < 36; ++i) EXPECT_EQ(map[i], c.buttons) << "position " << i + 1;
        a.Uninit();
        initialised = false;
        app.reset();
        kvtesting::Harness::ResetKernel();
        // The bindings are global and outlive the application, so each case puts the defaults back
        // for the next one.
        RestoreDefaultKeys();
    }
}

// Accept on the same key as Landing Gear is refused. This holds for the same code and also for the
// same letter in the other case. Accept then stays 0x0d and exactly one warning is logged. With
// the keys apart, Accept takes its new key and nothing is logged.
TEST_F(SpineTest, AcceptOnTheLandingGearKeyStaysEnter) {
    struct Case {
        const char* name;
        const char* keyDefs;
        unsigned accept;
        int warnings;
    } cases[] = {
        {"the same letter in the other case", "Landing Gear='g'\nAccept='G'\n", 0x0d, 1},
        {"the same code", "Landing Gear='x'\nAccept='x'\n", 0x0d, 1},
        {"keys apart", "Landing Gear='g'\nAccept='x'\n", 'x', 0},
        {"Landing Gear on Enter", "Landing Gear=Enter\n", 0x0d, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUserKeyFile(c.keyDefs);
        // The capture starts before StartApp, so warnings written while Init reads keyboard.ini
        // are counted.
        KvLogCapture log;
        RecordingApp& a = StartApp();
        EXPECT_EQ(keyAccept.key, c.accept);
        EXPECT_EQ(log.WarningsContaining("keyboard.ini [KeyDefs]: Accept="), c.warnings);
        // Put back, Enter arrives as Landing Gear again.
        if (c.warnings) {
            // Only checked in the cases where the binding was refused.
            EXPECT_TRUE(a.AcceptKeyHook(0x0d));
        }
        a.Uninit();
        initialised = false;
        app.reset();
        kvtesting::Harness::ResetKernel();
        RestoreDefaultKeys();
    }
}

// The binding is the lower-case 'a', yet MenuKey accepts 'A'. The replaced default code no longer
// moves through the menus.
TEST_F(SpineTest, ThrustKeyFromTheKeyFileAlsoMovesThroughMenus) {
    WriteUserKeyFile("Thrust Left='a'\n");
    RecordingApp& a = StartApp();
    EXPECT_EQ(keyThrustLeft.key, 0x61u);
    EXPECT_TRUE(a.MenuKey('A'));
    EXPECT_FALSE(a.MenuKey(0x250000));
}

// Keeps the log lines that begin with the 17 characters "RegisterCollision". substr(18) also drops
// the one character after that prefix, which leaves "first second".
std::vector<std::string> CollisionLines(const RecordingApp& a) {
    std::vector<std::string> lines;
    for (const std::string& line : a.log)
        if (line.compare(0, 17, "RegisterCollision") == 0) lines.push_back(line.substr(18));
    return lines;
}

// The 15 pairs registered ahead of the trigger's pair, in table order.
const std::vector<std::string> kPairsBeforeTrigger = {
    "Taxi Land",
    "Taxi DeadlySubstance",
    "Taxi Bonus",
    "Taxi SecretBonus",
    "Taxi Pad",
    "Taxi MovingPad",
    "Taxi ShootingStar",
    "Taxi MovingLand",
    "Taxi Transporter",
    "Bonus Taxi",
    "LevelTransporter Taxi",
    "ShootingStar Land",
    "ShootingStar Pad",
    "Man Taxi",
    "Customer Taxi",
};
// The 14 pairs registered after it. With the trigger's pair that makes 15 + 1 + 14 = 30.
const std::vector<std::string> kPairsAfterTrigger = {
    "TaxiProximityDetector DeadlySubstance",
    "TaxiProximityDetector Land",
    "TaxiProximityDetector Pad",
    "TaxiProximityDetector MovingLand",
    "TaxiProximityDetector MovingPad",
    "TaxiProximityDetectorDown DeadlySubstance",
    "TaxiProximityDetectorDown Land",
    "TaxiProximityDetectorDown Pad",
    "TaxiProximityDetectorDown MovingLand",
    "TaxiProximityDetectorDown MovingPad",
    "Pad Taxi",
    "Pad TaxiProximityDetectorDown",
    "MovingPad Taxi",
    "MovingPad TaxiProximityDetectorDown",
};

TEST_F(SpineTest, ThirtyCollisionPairsInTableOrder) {
    // The template is built from inline ini text named like a piece file. The pair's first name,
    // "Switch", is what its Type and TileGroup parameters both hold, not the name "Trigger".
    const std::string text = "[PARAMETERS]\nType=Switch\nTileGroup=Switch\n";
    KvInifile trigger = KvInifile::FromText(text.c_str(), text.size(), "Trigger.PCE");
    new PIECE_TEMPLATE(trigger, "Trigger"); // joins the global list; deleted by the fixture
    KvLogCapture log;
    RecordingApp& a = StartApp();
    std::vector<std::string> expected = kPairsBeforeTrigger;
    expected.push_back("Switch Taxi");
    expected.insert(expected.end(), kPairsAfterTrigger.begin(), kPairsAfterTrigger.end());
    EXPECT_EQ(CollisionLines(a), expected);
    // When the template exists, no warning mentions it.
    EXPECT_EQ(log.WarningsContaining("Trigger"), 0);
}

TEST_F(SpineTest, WithoutTheTriggerTemplateItsPairIsSkippedWithAWarning) {
    // A data folder without piece templates: start-up warns about the missing trigger and goes
    // on, until the cab it cannot build ends it.
    const fs::path root = fs::temp_directory_path() / ("spine-data-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The data root needs its trailing slash.
    KvSetDataRoot((root.string() + "/").c_str());
    KvLogCapture log;
    RecordingApp& a = MakeApp();
    // Init still fails, but the registrations it made before failing are in the log.
    EXPECT_EQ(a.Init(), 0);
    std::vector<std::string> expected = kPairsBeforeTrigger;
    expected.insert(expected.end(), kPairsAfterTrigger.begin(), kPairsAfterTrigger.end());
    EXPECT_EQ(CollisionLines(a), expected);
    EXPECT_EQ(expected.size(), 29u);
    // Exactly one warning names the quoted template, and only the trigger's pair is missing: 15 +
    // 14 = 29.
    EXPECT_EQ(log.WarningsContaining("\"Trigger\""), 1);
    // Without the cab start-up ends: the level map and the game library are released, in that
    // order, and no state is entered.
    ASSERT_GE(a.log.size(), 2u);
    // The last two framework calls have to be the releases, in this order.
    EXPECT_EQ(a.log[a.log.size() - 2], "KvZonechart::Uninit");
    EXPECT_EQ(a.log.back(), "KvGameApp::Uninit");
    EXPECT_EQ(a.CurrentState(), KV_NO_STATE);
    // The error_code overload keeps a failed clean-up from throwing out of the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// After Init the main font is white, its shadow is black, and spacing is 2.
TEST_F(SpineTest, FontsAfterInit) {
    RecordingApp& a = StartApp();
    EXPECT_EQ(a.m_earthFont.GetColor(), 0xffffffu);
    EXPECT_EQ(a.m_shadowFont.GetColor(), 0u);
    EXPECT_EQ(a.m_earthFont.GetSpacing(), 2);
    // Asserted, so the glyph checks below never run on an empty font.
    ASSERT_GT(a.m_earthFont.CharHeight(), 0);
    // 24 cells a row: the second row ends with the double quote, the apostrophe and the blank;
    // the third begins with the at sign and ends with backslash and slash.
    const FontProbe earth(a.m_earthFont);
    // With 24 cells a row the second row starts at 24. The double quote sits at 24 + 21 = 45, and
    // the blank closes the row at 47.
    EXPECT_EQ(earth.Cell('"'), 24 + 21);
    EXPECT_EQ(earth.Cell('\''), 24 + 22);
    EXPECT_EQ(earth.Cell(' '), 24 + 23);
    // The third row starts at 48 with the at sign.
    EXPECT_EQ(earth.Cell('@'), 48);
    EXPECT_EQ(earth.Cell('\\'), 48 + 9);
    EXPECT_EQ(earth.Cell('/'), 48 + 10);
    // 41 cells a row: the blank closes the first, the semicolon the second.
    const FontProbe flying(a.m_flyingFont);
    // With 41 cells a row the first row runs 0 to 40, so the blank is at 40. The semicolon is at
    // 41 + 6 = 47.
    EXPECT_EQ(flying.Cell(' '), 40);
    EXPECT_EQ(flying.Cell(';'), 41 + 6);
    EXPECT_TRUE(a.m_flyingFont.HasGlyph('"'));
}

// Each HUD text sprite must be loaded (width above zero) but hidden, in group -1 and out of the
// world.
TEST_F(SpineTest, HudSpritesAndPanelPartsAfterInit) {
    RecordingApp& a = StartApp();
    KvSprite* texts[] = {&a.m_bonusText, &a.m_secretBonusText, &a.m_ticketText, &a.m_impoundedText};
    for (KvSprite* s : texts) {
        EXPECT_GT(s->Width(), 0);
        EXPECT_FALSE(s->IsVisible());
        EXPECT_EQ(s->GetGroup(), -1);
        EXPECT_EQ(s->m_inWorld, 0);
    }
    EXPECT_EQ(a.m_bonusText.GetImageCount(), 4);
    // The wrenches start at frame 4 of 7. The repair test shows the frame is 4 minus the damage,
    // so this is damage 0.
    EXPECT_EQ(a.m_wrenches.GetCurrentImage(), 4);
    EXPECT_EQ(a.m_wrenches.GetImageCount(), 7);
    EXPECT_EQ(a.m_nextPadIndicator.GetImageCount(), 4);
    // The bonus stars are registered and loaded, but not shown until a bonus is taken.
    for (const MoveSmoothThenHideSprite& star : a.m_bonusStars) {
        EXPECT_TRUE(star.IsRegistered());
        EXPECT_FALSE(star.IsVisible());
        EXPECT_GT(star.Width(), 0);
    }
    EXPECT_EQ(a.m_panelDigits.GetImageCount(), 10);
    EXPECT_FALSE(a.m_panelDigits.m_leadingZeros);
    EXPECT_EQ(a.m_progressBar.ScreenX(), 550);
    EXPECT_EQ(a.m_progressBar.ScreenY(), 520);
    EXPECT_EQ(a.m_progressBar.Width(), 180);
    EXPECT_EQ(a.m_titleGlass.ScreenX(), 44);
    EXPECT_EQ(a.m_titleGlass.ScreenY(), 18);
    // The title is centred horizontally on the glass behind it.
    EXPECT_EQ(a.m_title.ScreenXCenter(), a.m_titleGlass.ScreenRect().CenterPoint().x);
    EXPECT_FALSE(a.m_taxi.IsVisible());
    EXPECT_FALSE(a.m_police.IsVisible());
}

// Each run ends with Uninit, destruction and a kernel reset. The second run must still find the
// pictures, with a width above zero.
TEST_F(SpineTest, SecondRunInOneProcessLoadsTheSharedPicturesAgain) {
    // The HUD pictures are kept for the run; after a shut-down they are loaded afresh.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RecordingApp& a = StartApp();
        EXPECT_GT(a.m_bonusText.Width(), 0);
        a.Uninit();
        initialised = false;
        app.reset();
        kvtesting::Harness::ResetKernel();
    }
}

} // namespace
} // namespace spinetest
