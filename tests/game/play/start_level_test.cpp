// The level start: loading behind the progress bar, the level's flags, the start panel and its
// texts, the best level reached, clearing a level and starting its objects.

#include "level_objects_fixture.h"

#include "level_objects/bonus_balloon.h"
#include "level_objects/game_sprite.h"
#include "level_objects/pad.h"
#include "level_objects/piece_template.h"
#include "level_objects/transporter.h"
#include "hud/status_panel.h"
#include "hazards/rain.h"
#include "hazards/traffic.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"

#include <string>
#include <vector>

using lvltest::GameTest;
using lvltest::RandomScript;

namespace {

// The smallest playable level text: a title and a [Start] section whose Piece=Taxi gives the level
// its taxi start. Tests append their own sections after it, or put level flags in front of it.
const char* const kPlayable = "Title=Rooftops\n"
                              "[Start]\nPiece=Taxi\nXPos=100\nYPos=100\n";

// Shared by NotingSprite and NotingPad, which each append to it when they start. It is cleared
// just before StartLevelObjects, so afterwards it holds the order in which the objects were
// started.
std::string Order;

// A sprite that appends its name to Order when the level starts. It keeps the pointer it is given,
// so the name must outlive it; the tests pass string literals.
class NotingSprite : public GameSprite {
public:
    explicit NotingSprite(const char* name) : m_name(name) {}
    void OnLevelStart() override { Order += m_name; }

private:
    const char* m_name;
};

// A pad that appends "P" to Order when the level starts, so pads can be told apart from sprites in
// the recorded order.
class NotingPad : public PAD {
public:
    void OnLevelStart() override { Order += "P"; }
};

class StartLevelTest : public GameTest {
protected:
    // Before each test, writes the start panel's picture, its mask and the OK button art. The
    // panel and mask share one size, and the OK button is 60 x 60 px. The panel's top-left of
    // (100, 150) matches a panel centred on an 800 x 600 screen.
    void SetUp() override {
        GameTest::SetUp();
        // A 600 x 300 panel, centred: its top-left is (100, 150).
        root->WritePicture("States\\START_LEVEL\\startlevelpanel.png", 600, 300);
        root->WriteMask("States\\START_LEVEL\\startlevelpanel_mask.bmp", 600, 300);
        root->WritePicture("States\\START_LEVEL\\btn_ok.jpg", 60, 60);
    }
    // Makes the level current and enters the level start.
    void Start(const std::string& text, unsigned skill = 1, unsigned level = 1) {
        WriteLevel(skill, level, text);
        ASSERT_TRUE(app->SetCurrLevel(LEVEL(skill, level)));
        app->progress.clear();
        app->ChangeState(START_LEVEL);
    }
    // Joins each info text with its row as "TEXT@y", so a single vector comparison checks the
    // words, their order and their heights.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const Hoverfare::InfoText& t : app->StartLevelInfoTexts())
            out.push_back(std::string(t.text.c_str()) + "@" + std::to_string(t.y));
        return out;
    }
};

} // namespace

TEST_F(StartLevelTest, LoadsTheLevelBehindItsProgressBar) {
    Start(std::string(kPlayable) + "[A]\nType=GameSprite\n[B]\nPiece=Crate\n[C]\nFilename=Art\\block.bmp\n");
    EXPECT_EQ(app->CurrentState(), START_LEVEL);
    // The level has four sections (Start, A, B, C), and each loaded section reports an equal
    // share: 25, 50, 75 and 100.
    EXPECT_EQ(app->progress, (std::vector<unsigned>{25, 50, 75, 100}));
    EXPECT_FALSE(app->m_progressBar.IsVisible());
    // Of the three sections, only A is a generic sprite; B becomes a piece.
    EXPECT_EQ(app->m_levelSprites.GetCount(), 1);
    EXPECT_TRUE(statusPanel.IsRegistered());
    // While the status panel is registered, the playfield ends above it by exactly the panel's
    // height.
    EXPECT_EQ(LUMEN::PlayfieldRect().bottom, LUMEN::ScrYRes() - statusPanel.Height());

    // The count never divides by nothing and never passes 100.
    for (int i = 0; i < 3; ++i) app->OnLevelObjectLoaded();
    // Three extra reports after all four sections still show 100, not more.
    EXPECT_EQ(app->m_progressBar.GetPercentage(), 100u);
    // Level (4, 9) was never written, so the load finds no sections. A report then yields 0 rather
    // than dividing by a zero count.
    app->SetCurrentLevel(LEVEL(4, 9));
    app->LoadLevel();
    app->OnLevelObjectLoaded();
    EXPECT_EQ(app->m_progressBar.GetPercentage(), 0u);
}

TEST_F(StartLevelTest, ALoadEmptiesThePreviousLevel) {
    Start(std::string(kPlayable) + "[A]\nType=GameSprite\n[M]\nPiece=MAN\nPad=1\n");
    app->m_levelFares = 500;
    app->m_ticketDue = 70;
    app->m_deliveries = 2;
    // The second start loads a different level, and the counters set by hand above must all be
    // back at zero.
    Start(std::string(kPlayable) + "[B]\nPiece=Crate\n", 1, 2);
    EXPECT_TRUE(app->m_levelSprites.IsEmpty());
    // The Crate from the new level is the only piece left.
    EXPECT_EQ(app->m_pieces.GetCount(), 1);
    EXPECT_EQ(app->m_levelFares, 0);
    EXPECT_EQ(app->m_ticketDue, 0);
    EXPECT_EQ(app->m_deliveries, 0);
    EXPECT_TRUE(app->m_customerPads.IsEmpty());
    EXPECT_TRUE(app->m_passengerKinds.IsEmpty());
}

TEST_F(StartLevelTest, LevelFlags) {
    KvLogCapture log;
    // Flags come before the first section, in the level's header.
    Start(std::string("Traffic=true\nRain=1\nTurboThrust=true\nForceLastMan=ALIEN\n") + kPlayable);
    EXPECT_EQ(app->m_forceLastMan, "ALIEN");
    // Traffic and rain come first in the level sprites, in that order.
    ASSERT_EQ(app->m_levelSprites.GetCount(), 2);
    EXPECT_NE(dynamic_cast<TRAFFIC*>(app->m_levelSprites[0]), nullptr);
    EXPECT_NE(dynamic_cast<RAIN*>(app->m_levelSprites[1]), nullptr);
    // A traffic and rain hazard made from the flags must not log a "not made" warning.
    EXPECT_EQ(log.WarningsContaining("not made"), 0);
    EXPECT_TRUE(app->m_taxi.IsTurbo());
}

TEST_F(StartLevelTest, CustomerPadsAreShuffled) {
    const std::string customers =
        std::string(kPlayable) + "[A]\nPiece=MAN\nPad=1\n[B]\nPiece=MAN\nPad=2\n[C]\nPiece=MAN\nPad=3\n";
    {
        // The script covers only the load inside this block. With its two scripted draws, customer
        // pads read as 1, 2, 3 come out as 2, 3, 1.
        RandomScript script;
        script.Range(0, 0, 2).Range(0, 0, 1);
        Start(customers);
    }
    ASSERT_EQ(app->m_customerPads.GetCount(), 3);
    EXPECT_EQ(app->m_customerPads[0], 2);
    EXPECT_EQ(app->m_customerPads[1], 3);
    EXPECT_EQ(app->m_customerPads[2], 1);
    // This load runs without a script. A single customer pad stays as it is.
    Start(std::string(kPlayable) + "[A]\nPiece=MAN\nPad=7\n", 1, 2);
    ASSERT_EQ(app->m_customerPads.GetCount(), 1);
    EXPECT_EQ(app->m_customerPads[0], 7);
}

// Each case gives the stored BestLevel before the start (if any), the skill and level started, and
// the value expected afterwards. BestLevel packs skill * 256 + level, so 0x0203 is skill 2, level
// 3. Starting (2, 5) raises it to 0x0205, while (2, 2) and (1, 9) leave it alone. With nothing
// stored, starting (2, 3) records 257, which is 0x0101.
TEST_F(StartLevelTest, BestLevelReached) {
    struct Case {
        bool stored;
        DWORD before;
        unsigned skill, level;
        DWORD after;
    } cases[] = {
        {false, 0, 2, 3, 257},        {true, 0x0203, 2, 5, 0x0205}, {true, 0x0203, 2, 2, 0x0203},
        {true, 0x0203, 1, 9, 0x0203}, {true, 0x0203, 3, 1, 0x0301}, {true, 0x0003, 3, 1, 0x0003},
        {true, 0x0200, 3, 1, 0x0200},
    };
    for (const Case& c : cases) {
        // The settings are reset, the settings file is deleted, and the settings are reset again.
        // This way no case sees a BestLevel left by the previous one unless c.stored puts it
        // there.
        tesseltest::ResetSettings();
        std::remove((std::string(std::getenv("HOVERFARE_CONFIG_DIR")) + "settings.ini").c_str());
        tesseltest::ResetSettings();
        if (c.stored) app->PutDword("BestLevel", c.before);
        Start(kPlayable, c.skill, c.level);
        EXPECT_EQ(app->GetDword("BestLevel", 0), c.after) << c.before << " at " << c.skill << "," << c.level;
        // Going back to the intro lets the next Start enter START_LEVEL afresh.
        app->ChangeState(INTRO);
    }
}

TEST_F(StartLevelTest, PanelTexts) {
    // The escaped backslash puts a single backslash in the level text, and that splits the hint
    // into two lines. Texts are shown in upper case.
    Start("Title=Rooftops\nHint=Land slowly\\pad 3 sells fuel\n[Start]\nPiece=Taxi\n");
    // Game mode 1 shows EXPERT as the skill; mode 0 shows EASY further down.
    app->m_gameMode = 1;
    const std::vector<std::string> shown = {"ROOFTOPS@175", "SKILL:@225",      "EXPERT@225",
                                            "HINT:@268",    "LAND SLOWLY@268", "PAD 3 SELLS FUEL@296"};
    EXPECT_EQ(Texts(), shown);
    const std::vector<std::string> blinkOff = {"ROOFTOPS@175", "SKILL:@225", "EXPERT@225", "HINT:@268"};
    // The hint lines blink: shown for 1000 ms, then hidden for 700 ms. The "HINT:" label stays up
    // throughout.
    harness->Advance(999);
    EXPECT_EQ(Texts(), shown);
    harness->Advance(1);
    EXPECT_EQ(Texts(), blinkOff); // 1000 ms on
    harness->Advance(699);
    EXPECT_EQ(Texts(), blinkOff);
    harness->Advance(1);
    EXPECT_EQ(Texts(), shown); // 700 ms off

    // A hint of 40,000 lines: the panel shows what fits on it (six lines of 28 px below 118 on the
    // 300 px panel), and a frame does not grow with the rest of the text.
    std::string longHint = "Title=Rooftops\nHint=";
    // Each pass appends "line i" and a backslash, so the hint has 40,000 lines.
    for (int i = 0; i < 40000; ++i) longHint += "line " + std::to_string(i) + "\\";
    Start(longHint + "\n[Start]\nPiece=Taxi\n", 1, 3);
    const std::vector<std::string> first = Texts();
    // Four fixed texts (title, skill label, skill, hint label) plus the six hint lines that fit.
    ASSERT_EQ(first.size(), 4u + 6u);
    EXPECT_EQ(first[4], "LINE 0@268");
    // The sixth line sits at 268 + 5 * 28 = 408.
    EXPECT_EQ(first[9], "LINE 5@408");
    // Repeated frames must keep working with the oversized hint.
    for (int frame = 0; frame < 100; ++frame) app->DrawStartLevelInfo();

    // Without a hint: the planet, looked up only where the table has one.
    struct Case {
        int planet;
        const char* name;
    } planets[] = {{1, "VUZEVERIVU@275"}, {2, "ZIZAZ7@275"}, {3, "DAZERIRED@275"}, {0, "@275"}, {9, "@275"}};
    Start("Title=Plain\n[Start]\nPiece=Taxi\n", 1, 2);
    app->m_gameMode = 0;
    for (const Case& c : planets) {
        app->m_planet = c.planet;
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"PLAIN@175", "SKILL:@225", "EASY@225", "PLANET:@275", c.name}));
    }
    // The texts sit on the panel, which is centred on the screen.
    const std::vector<Hoverfare::InfoText> texts = app->StartLevelInfoTexts();
    // The title is centred at 400, which is the panel's left edge of 100 plus half its 600 px
    // width.
    EXPECT_EQ(texts[0].x, 400);
    // The right-aligned label ends at 295 and the value starts at 315, leaving a 20 px gap between
    // them.
    EXPECT_EQ(texts[1].x, 295);
    EXPECT_EQ(texts[2].x, 315);
    EXPECT_EQ(texts[1].alignment, KvFont::RIGHT);
    EXPECT_EQ(texts[0].alignment, KvFont::CENTER);
    app->DrawStartLevelInfo();
    EXPECT_EQ(app->GetLevelTitle(), "Plain");
    // Level (0, 0) has no file, so its title is empty.
    app->SetCurrentLevel(LEVEL(0, 0));
    EXPECT_EQ(app->GetLevelTitle(), "");
}

TEST_F(StartLevelTest, TheOkButtonAndLeaving) {
    Start(kPlayable);
    app->StartLevelEnter(); // a second entry adds no second button
    int ok = 0;
    for (POSITION pos = app->m_buttons.GetHeadPosition(); pos;)
        if (app->m_buttons.GetNext(pos)->GetName() == "OK") ++ok;
    EXPECT_EQ(ok, 1);
    // Entering the level start puts the cursor on the centre of the OK button.
    const POINT cursor = LUMEN::GetCursorPos();
    KvButton* button = app->m_buttons.GetTail();
    EXPECT_EQ(button->ScreenX(), 506);
    EXPECT_EQ(button->ScreenY(), 346);
    EXPECT_EQ(cursor.x, button->ScreenXCenter());
    EXPECT_EQ(cursor.y, button->ScreenYCenter());
    // Pressing OK enters play and unregisters the button, which also leaves the button list.
    app->StartLevelOnButton(button);
    EXPECT_EQ(app->CurrentState(), PLAYING);
    EXPECT_FALSE(button->IsButtonRegistered());
    EXPECT_FALSE(app->m_buttons.Find(button));
}

TEST_F(StartLevelTest, ALevelWithoutATaxiStartIsNotPlayed) {
    KvLogCapture log;
    root->WriteSound("Sounds\\hum.wav", 2000);
    // This level has sprite and pad sections but no section with Piece=Taxi.
    Start("Title=Empty\nsound=hum.wav\n[A]\nType=GameSprite\nFilename=Art\\block.bmp\n"
          "[P]\nType=Pad\nPad=1\nFilename=Art\\block.bmp\n");
    EXPECT_EQ(log.WarningsContaining("no taxi start"), 1);
    // The warning names the level as "(1, 1)".
    EXPECT_TRUE(log.Contains("(1, 1)"));
    EXPECT_FALSE(app->HasTaxiStart());
    ASSERT_EQ(app->m_pads.GetCount(), 1);
    // The level's sound is already playing while the panel is up, and it has to be stopped when
    // the level is refused.
    ASSERT_EQ(harness->Audio()->SoundingChannels(), 1);
    Step(1);
    EXPECT_EQ(app->CurrentState(), INTRO);
    // Refused, the level leaves nothing behind: no loop, no pad, no object, no status panel.
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 0);
    EXPECT_TRUE(app->m_pads.IsEmpty());
    EXPECT_TRUE(app->m_levelSprites.IsEmpty());
    EXPECT_FALSE(statusPanel.IsRegistered());

    // A file that is not there at all: the same.
    app->SetCurrentLevel(LEVEL(1, 9));
    app->ChangeState(START_LEVEL);
    EXPECT_EQ(log.WarningsContaining("no taxi start"), 2);
    // Even with a null button, the refused level goes back to the intro.
    app->StartLevelOnButton(nullptr);
    EXPECT_EQ(app->CurrentState(), INTRO);
}

TEST_F(StartLevelTest, ObjectsStartSpritesFirstAndTheLevelSoundLoopsOnce) {
    root->WriteSound("Sounds\\hum.wav", 2000);
    Start(std::string("sound=hum.wav\n") + kPlayable);
    ASSERT_NE(harness->Audio(), nullptr);
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 1);
    Order.clear();
    app->m_pads.AddTail(new NotingPad);
    app->m_levelSprites.AddTail(new NotingSprite("a"));
    app->m_levelSprites.AddTail(new NotingSprite("b"));
    // Sprites start before pads, and each list starts in order, which gives "abP".
    app->StartLevelObjects();
    EXPECT_EQ(Order, "abP");
    // Starting the objects does not add a second channel for the level sound.
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 1);
    // Clearing the level stops the level sound.
    app->ClearLevel();
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 0);
}

TEST_F(StartLevelTest, SongAndSoundNamesStayInsideTheDataFolder) {
    KvLogCapture log;
    root->WriteSound("Sounds\\hum.wav");
    // A name that climbs out with "..", and an absolute path, are each refused with a warning, so
    // nothing plays.
    Start(std::string("music=..\\..\\song.rmi\nsound=/etc/hum.wav\n") + kPlayable);
    EXPECT_EQ(log.WarningsContaining("music="), 1);
    EXPECT_EQ(log.WarningsContaining("sound="), 1);
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 0);
    EXPECT_TRUE(harness->Audio()->SongPlays().empty());
    // The link form names a file beside the level file.
    root->WriteSound("Levels\\SKILL1\\near.wav");
    // The href in the link is taken relative to the level file's folder, Levels\SKILL1, where
    // near.wav was written.
    Start(std::string("sound=<a href=\"near.wav\">Near</a>\n") + kPlayable, 1, 2);
    EXPECT_EQ(harness->Audio()->SoundingChannels(), 1);
    // The link form is checked the same way, so a ".." in the href is refused too.
    Start(std::string("sound=<a href=\"..\\..\\x.wav\">Far</a>\n") + kPlayable, 1, 3);
    EXPECT_EQ(log.WarningsContaining("sound="), 2);
}

TEST_F(StartLevelTest, ClearingALevel) {
    Start(std::string("sound=hum.wav\n") + kPlayable +
          "[A]\nType=GameSprite\nFilename=Art\\block.bmp\n"
          "[M]\nPiece=MAN\nPad=1\n[Exit]\nType=Door\n");
    // The test owns this balloon. ClearLevel hides it but keeps it in the list, so the test
    // removes it from the list before deleting it.
    auto* balloon = new BonusBalloon;
    app->m_balloons.AddTail(balloon);
    GameSprite* carrier = app->m_levelSprites.GetHead();
    // Clearing must also drop the taxi's carrier, since the carrier is a level sprite that gets
    // emptied.
    app->m_taxi.MoveWith(carrier); // quit while riding a level object
    app->m_radar.RegisterThis();
    app->m_doorBeam.TurnOn();
    LUMEN::SetWrap(1000, -1);
    app->ChangeState(INTRO);
    app->ClearLevel();
    EXPECT_FALSE(statusPanel.IsRegistered());
    EXPECT_EQ(LUMEN::PlayfieldRect().bottom, LUMEN::ScrYRes());
    EXPECT_FALSE(app->m_doorBeam.on);
    EXPECT_FALSE(app->m_taxi.IsVisible());
    EXPECT_EQ(app->m_taxi.GetCarrier(), nullptr);
    EXPECT_TRUE(app->m_customers.IsEmpty());
    EXPECT_TRUE(app->m_taxiStarts.IsEmpty());
    EXPECT_TRUE(app->m_levelSprites.IsEmpty());
    EXPECT_EQ(app->m_destinationPad, nullptr);
    EXPECT_EQ(LUMEN::GetWrap().cx, -1);
    EXPECT_FALSE(app->m_radar.IsRegistered());
    ASSERT_EQ(app->m_balloons.GetCount(), 1); // kept, hidden
    EXPECT_FALSE(balloon->IsVisible());
    Step(3);
    app->m_balloons.RemoveAll();
    delete balloon;
}

namespace {

class BundledLevelsTest : public GameTest {
protected:
    // Set in the constructor so it is already in force when SetUp runs.
    BundledLevelsTest() { bundledData = true; }
};

// What the factory makes of a level file, counted from the file itself.
struct Expected {
    int sections = 0, taxiStarts = 0, customers = 0, fuel = 0, pieces = 0, transporters = 0, numbers = 0,
        projectors = 0, sprites = 0;
};

// Predicts, from the level file alone, how many objects of each kind the load should make. A Taxi
// piece counts as a start. A piece with no template is skipped, and the rest are sorted by
// template type and then by name. Sections without a Piece count as sprites only for the four
// generic types, and not when ShouldCreate is false. Every section counts toward sections, since
// every section reports progress.
Expected Count(const KvInifile& ini) {
    Expected e;
    for (POSITION pos = ini.GetFirstSection(); pos;) {
        const KvInifile::SECTION s = ini.GetNextSection(pos);
        ++e.sections;
        const KvString piece = s.Get("Piece");
        if (!piece.IsEmpty()) {
            if (piece.equi("Taxi")) {
                ++e.taxiStarts;
                continue;
            }
            const PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find(piece);
            if (!t) continue;
            const KvString type = t->GetType();
            if (type.equi("Customer"))
                ++e.customers;
            else if (type.equi("Fuel"))
                ++e.fuel;
            else if (KvString(t->GetName()).equi("Transporter"))
                ++e.transporters;
            else if (KvString(t->GetName()).equi("Number"))
                ++e.numbers;
            else if (KvString(t->GetName()).equi("Projector"))
                ++e.projectors;
            else
                ++e.pieces;
            continue;
        }
        if (s.Get("ShouldCreate").equi("false")) continue;
        const KvString type = s.Get("Type");
        for (const char* generic : {"GameSprite", "AnchoredGameSprite", "Trigger", "ActivatableSprite"})
            if (type.equi(generic)) ++e.sprites;
    }
    return e;
}

} // namespace

TEST_F(BundledLevelsTest, EveryBundledLevelLoadsThroughTheLevelStart) {
    int levels = 0;
    for (unsigned skill = 1; skill <= 3; ++skill) {
        for (unsigned level = 1; level <= 9; ++level) {
            // Not every skill and level number exists among the bundled levels.
            if (!app->Exists(LEVEL(skill, level))) continue;
            ++levels;
            ASSERT_TRUE(app->SetCurrLevel(LEVEL(skill, level)));
            const Expected want = Count(app->Inifile());
            app->progress.clear();
            KvLogCapture log;
            app->ChangeState(START_LEVEL);
            const std::string where = "level " + std::to_string(skill) + "," + std::to_string(level);
            ASSERT_EQ(app->CurrentState(), START_LEVEL) << where;
            // One progress report per section, skipped sections included.
            ASSERT_EQ(int(app->progress.size()), want.sections) << where;
            EXPECT_EQ(app->progress.back(), 100u) << where;
            EXPECT_TRUE(app->HasTaxiStart()) << where;
            EXPECT_EQ(app->m_taxiStarts.GetCount(), want.taxiStarts) << where;
            EXPECT_EQ(app->m_customers.GetCount(), want.customers) << where;
            EXPECT_EQ(app->m_customerPads.GetCount(), want.customers) << where;
            EXPECT_EQ(app->m_fuelPieces.GetCount(), want.fuel) << where;
            EXPECT_EQ(app->m_pieces.GetCount(), want.pieces) << where;
            EXPECT_EQ(app->m_transporters.GetCount(), want.transporters) << where;
            EXPECT_EQ(app->m_numbers.GetCount(), want.numbers) << where;
            EXPECT_EQ(app->m_projectors.GetCount(), want.projectors) << where;
            // Hazards and moving pads add their own sprites to the generic ones.
            EXPECT_GE(app->m_levelSprites.GetCount(), want.sprites) << where;
            EXPECT_EQ(log.WarningsContaining("no piece template"), 0) << where;
            EXPECT_EQ(log.WarningsContaining("not made"), 0) << where;
            EXPECT_EQ(log.WarningsContaining("is refused"), 0) << where;
            // Two frames run, then the level is left and cleared so the next level starts from
            // nothing.
            Step(2);
            app->ChangeState(INTRO);
            app->ClearLevel();
        }
    }
    // At least 12 bundled levels must exist for the loop to count as having covered them.
    EXPECT_GE(levels, 12);
}

TEST_F(BundledLevelsTest, OkEntersPlay) {
    ASSERT_TRUE(app->SetCurrLevel(LEVEL(1, 1)));
    app->ChangeState(START_LEVEL);
    Step(5);
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    EXPECT_FALSE(app->GetLevelTitle().IsEmpty());
    // The key press relies on the cursor resting on the OK button, where the level start places
    // it.
    harness->TapKey("Space"); // the Landing Gear key presses the button under the cursor
    Step(3);
    // Play's first entry asks for the cab's arrival, whose end enters play again.
    EXPECT_EQ(app->CurrentState(), TRANSITION);
    Step(60);
    EXPECT_EQ(app->CurrentState(), PLAYING);
}
