// The level-object factory: which section becomes what, taxi starts, customer and fuel
// definitions, pieces, the door beam and trigger strings.

#include "level_objects_fixture.h"

#include "level_objects/activatable_game_sprite.h"
#include "level_objects/anchored_game_sprite.h"
#include "level_objects/fuel.h"
#include "level_objects/game_sprite.h"
#include "level_objects/piece.h"
#include "level_objects/piece_template.h"
#include "level_objects/trigger_game_sprite.h"
#include "level_objects/transporter.h"
#include "tessel/kv_log.h"

#include <string>
#include <vector>

using lvltest::GameTest;
using lvltest::Section;

namespace {

// A piece that trigger strings can fire (or refuse), recording the modes it was fired with.
class Gate : public PIECE {
public:
    // The log is held by reference, so the vector passed in must outlive the gate. The name
    // becomes the piece id that trigger strings match.
    Gate(const char* name, bool can, std::vector<std::string>& log) : m_can(can), m_log(log) { id = name; }
    bool CanTrigger() override { return m_can; }
    // Records "id:mode", so a trigger with no mode part logs "Door1:" with nothing after the
    // colon.
    void OnTrigger(CString mode) override { m_log.push_back(std::string(id.c_str()) + ":" + mode.c_str()); }

private:
    bool m_can;
    std::vector<std::string>& m_log;
};

// dynamic_cast also matches subclasses, so CountOf<GameSprite> counts every more specialised
// sprite kind as well. Entries of other types are skipped, not failed.
template <class T> int CountOf(const LIST<GameSprite*>& list) {
    int n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (dynamic_cast<T*>(list.GetNext(pos))) ++n;
    return n;
}

} // namespace

// OnTileSection answers true only when the section is left to be drawn as a plain tile. False
// means it was consumed as an object or skipped. Each row is checked against the sprite count
// taken just before it, so no row can hide another's effect.
TEST_F(GameTest, TileSectionsByType) {
    struct Case {
        const char* keys;
        bool tile;
        int sprites; // level sprites made
    } cases[] = {
        {"ShouldCreate=FALSE\nType=Pad\nPad=3", false, 0},
        {"ShouldCreate=false\nType=GameSprite", false, 0},
        {"Type=", true, 0},
        {"Filename=Art\\block.bmp", true, 0},
        {"Type=land", true, 0},
        {"Type=DeadlySubstance", true, 0},
        {"Type=Canon", true, 0}, // misspelt: a plain tile
        {"Type=pad", true, 0},   // a pad without a number is a plain tile
        {"Type=BotPos\nXPos=5\nYPos=5", false, 0},
        {"Type=GameSprite\nFilename=Art\\block.bmp", false, 1},
        {"Type=gamesprite", false, 1},
        {"Type=AnchoredGameSprite\nAnchor=X", false, 1},
        {"Type=Trigger\nActivate=A", false, 1},
        {"Type=ActivatableSprite\nId=A", false, 1},
    };
    for (const Case& c : cases) {
        const int before = app->m_levelSprites.GetCount();
        EXPECT_EQ(app->OnTileSection(Section(c.keys)), c.tile) << c.keys;
        EXPECT_EQ(app->m_levelSprites.GetCount() - before, c.sprites) << c.keys;
        // No row adds a pad: the pad with ShouldCreate=FALSE is skipped, and "Type=pad" without a
        // Pad number stays a tile.
        EXPECT_TRUE(app->m_pads.IsEmpty()) << c.keys;
    }
    // Five rows made a sprite and all five count as GameSprite, so the anchored, trigger and
    // activatable kinds are found through their base class as well as by their own type.
    EXPECT_EQ(CountOf<GameSprite>(app->m_levelSprites), 5);
    EXPECT_EQ(CountOf<AnchoredGameSprite>(app->m_levelSprites), 1);
    EXPECT_EQ(CountOf<TriggerGameSprite>(app->m_levelSprites), 1);
    EXPECT_EQ(CountOf<ActivatableGameSprite>(app->m_levelSprites), 1);
}

// Elevator is given twice, in different cases, and both are made, so type names are compared
// without regard to case. The captured log would show an "is not made" warning for any type that
// fell through.
TEST_F(GameTest, KnownTypesAreMadeWhateverTheirCase) {
    KvLogCapture log;
    EXPECT_FALSE(app->OnTileSection(Section("Type=Elevator")));
    EXPECT_FALSE(app->OnTileSection(Section("Type=ELEVATOR")));
    EXPECT_FALSE(app->OnTileSection(Section("Type=Laser\nId=L")));
    EXPECT_EQ(log.WarningsContaining("is not made"), 0);
    EXPECT_EQ(app->m_levelSprites.GetCount(), 3);
}

// Door sections are consumed (false) and set m_hasDoorBeam. With a readable picture the beam spans
// the picture's width at its vertical middle, here x 50 to 150 at y 80 + 10 = 90. A missing
// picture, no file name, or a path that climbs with ".." leaves both ends at (XPos, YPos).
TEST_F(GameTest, DoorBeamThroughThePicturesMiddle) {
    struct Case {
        const char* keys;
        KvPoint a, b;
    } cases[] = {
        // The beam's own picture is missing here, so the ends are not pulled in.
        {"Type=Door\nFileName=Art\\door.bmp\nXPos=50\nYPos=80", {50, 90}, {150, 90}},
        {"Type=door\nFileName=Art\\nothing.bmp\nXPos=50\nYPos=80", {50, 80}, {50, 80}},
        {"Type=Door\nXPos=50\nYPos=80", {50, 80}, {50, 80}},
        {"Type=Door\nFileName=..\\Art\\door.bmp\nXPos=50\nYPos=80", {50, 80}, {50, 80}},
    };
    for (const Case& c : cases) {
        // Each row first clears the flag and turns the beam on, so the checks below prove that
        // this row's section set the flag and switched the beam off.
        app->m_hasDoorBeam = false;
        app->m_doorBeam.TurnOn();
        EXPECT_FALSE(app->OnTileSection(Section(c.keys))) << c.keys;
        EXPECT_TRUE(app->m_hasDoorBeam);
        EXPECT_FALSE(app->m_doorBeam.on);
        EXPECT_EQ(app->m_doorBeam.endA, c.a) << c.keys;
        EXPECT_EQ(app->m_doorBeam.endB, c.b) << c.keys;
    }
}

// Piece names are matched whatever their case. A missing YPos or Pad reads as 0 and a missing
// HasDoor as true. HasDoor=FALSE clears the door but HasDoor=no leaves it. Image=1 and Image=2
// both give first image 11, while Image=-1 gives 0.
TEST_F(GameTest, TaxiStarts) {
    struct Case {
        const char* keys;
        TAXIDEF want;
    } cases[] = {
        {"Piece=Taxi\nXPos=10\nYPos=20\nImage=1\nPad=2\nHasDoor=FALSE", {10, 20, 11, 2, false, "S"}},
        {"Piece=taxi\nXPos=-5\nImage=2\nHasDoor=no", {-5, 0, 11, 0, true, "S"}},
        {"Piece=TAXI\nImage=-1", {0, 0, 0, 0, true, "S"}},
    };
    for (const Case& c : cases) {
        app->OnPieceSection(Section(c.keys));
        const TAXIDEF& t = app->m_taxiStarts.GetTail();
        EXPECT_EQ(t.x, c.want.x) << c.keys;
        EXPECT_EQ(t.y, c.want.y) << c.keys;
        EXPECT_EQ(t.firstImage, c.want.firstImage) << c.keys;
        EXPECT_EQ(t.pad, c.want.pad) << c.keys;
        EXPECT_EQ(t.hasDoor, c.want.hasDoor) << c.keys;
        // Every row expects "S", so the stored name does not come from the keys.
        EXPECT_EQ(t.section, c.want.section) << c.keys; // for warnings
    }
    // Three sections naming the same taxi piece give three starts: nothing is merged.
    EXPECT_EQ(app->m_taxiStarts.GetCount(), 3);
}

// Fares depend on the game mode at the moment the section is read. In mode 1 a missing bonus gives
// 3000 and Bonus=700 gives 1400, twice the mode 0 values (1500 by default, 700 here), while
// MinBonus=200 stays 200.
TEST_F(GameTest, CustomerDefinitions) {
    app->m_gameMode = 1;
    app->OnPieceSection(Section("Piece=Alien\nXPos=100\nYPos=200\nPad=3"));
    app->OnPieceSection(Section("Piece=ALIEN\nPad=1\nBonus=700\nMinBonus=200\nRandom=false"));
    app->m_gameMode = 0;
    app->OnPieceSection(Section("Piece=man\nPad=2\nBonus=700"));
    ASSERT_EQ(app->m_customers.GetCount(), 3);
    const MANDEF& first = app->m_customers[0];
    EXPECT_EQ(first.bonus, 3000);
    EXPECT_EQ(first.minBonus, 0);
    EXPECT_EQ(first.pad, 3);
    EXPECT_EQ(first.name, "Alien");
    EXPECT_TRUE(first.available);
    EXPECT_EQ(first.kind, nullptr);
    EXPECT_EQ(first.GetHookWorldPos(), CPoint(100, 200));
    EXPECT_TRUE(first.hook->IsRegistered());
    const MANDEF& second = app->m_customers[1];
    EXPECT_EQ(second.bonus, 1400);
    EXPECT_EQ(second.minBonus, 200);
    EXPECT_EQ(second.kind, PIECE_TEMPLATE::Find("ALIEN"));
    EXPECT_EQ(app->m_customers[2].bonus, 700);
    // There is one pad entry per customer, in file order (3, 1, 2), and repeats are allowed.
    EXPECT_EQ(app->m_customerPads.GetCount(), 3);
    EXPECT_EQ(app->m_customerPads[0], 3);
    EXPECT_EQ(app->m_customerPads[2], 2);
    // Passenger kinds are kept upper-cased and only once each, so "Alien" and "ALIEN" share one
    // entry and "man" becomes "MAN".
    ASSERT_EQ(app->m_passengerKinds.GetCount(), 2);
    EXPECT_EQ(app->m_passengerKinds[0], "ALIEN");
    EXPECT_EQ(app->m_passengerKinds[1], "MAN");
    // Copies share the spawn point.
    MANDEF copy = first;
    EXPECT_EQ(copy.hook, first.hook);
}

// The fare is cut after the mode's doubling. Any value below 0 becomes 0 and any above 999999999
// becomes 999999999, and each key that is cut adds one warning quoting it. In mode 1, 600000000
// doubled passes the cap and is cut; a value equal to the cap, or 0, is kept without a warning.
// With MinBonus=-1 alone, Bonus keeps its mode 0 default of 1500.
TEST_F(GameTest, FaresOutsideWhatAnAuthorMeansAreCutWithAWarning) {
    struct Case {
        const char* keys;
        int mode;
        int bonus, minBonus;
        int warnings;
    } cases[] = {
        {"Bonus=-5", 0, 0, 0, 1},
        {"MinBonus=-1", 0, 1500, 0, 1},
        {"Bonus=4294967291\nMinBonus=1000000000", 0, 999999999, 999999999, 2},
        {"Bonus=600000000", 1, 999999999, 0, 1},
        {"Bonus=999999999\nMinBonus=999999999", 0, 999999999, 999999999, 0},
        {"Bonus=0", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        KvLogCapture log;
        app->m_gameMode = c.mode;
        // Only the fare keys vary; every row shares the same customer piece and pad.
        app->OnPieceSection(Section((std::string("Piece=Alien\nPad=1\n") + c.keys).c_str()));
        const MANDEF& def = app->m_customers.GetTail();
        EXPECT_EQ(def.bonus, c.bonus) << c.keys;
        EXPECT_EQ(def.minBonus, c.minBonus) << c.keys;
        EXPECT_EQ(log.Warnings(), c.warnings) << c.keys;
        if (c.warnings) {
            // "Bonus=" also occurs inside "MinBonus=", so this counts the warnings for both keys.
            EXPECT_EQ(log.WarningsContaining("Bonus="), c.warnings) << c.keys;
        }
    }
    // Leaves the app in mode 0 once the rows, which switch modes, are done.
    app->m_gameMode = 0;
}

// Fuel sections fill m_fuelPieces only, never customers. A drawn fuel takes the "Fuel" template
// with two images and an animator. Draw=false gives a piece with no template and no images that
// still holds its pad.
TEST_F(GameTest, FuelPieces) {
    app->OnPieceSection(Section("Piece=Fuel\nXPos=40\nYPos=50\nPad=4"));
    app->OnPieceSection(Section("Piece=Fuel\nPad=5\nDraw=false"));
    app->OnPieceSection(Section("Piece=Pump\nXPos=7\nYPos=8\nPad=6"));
    ASSERT_EQ(app->m_fuelPieces.GetCount(), 3);
    EXPECT_TRUE(app->m_customers.IsEmpty());
    FUEL* drawn = app->m_fuelPieces[0];
    EXPECT_EQ(drawn->definition.pad, 4);
    EXPECT_EQ(drawn->GetTemplateName(), "Fuel");
    EXPECT_EQ(drawn->GetImageCount(), 2);
    EXPECT_EQ(drawn->WorldX(), 40);
    EXPECT_EQ(drawn->WorldY(), 50);
    EXPECT_NE(drawn->animator, nullptr);
    FUEL* hidden = app->m_fuelPieces[1];
    EXPECT_EQ(hidden->definition.pad, 5);
    EXPECT_EQ(hidden->GetImageCount(), 0);
    EXPECT_EQ(hidden->pieceTemplate, nullptr);
    // Another fuel template: its pieces take the one named "Fuel".
    EXPECT_EQ(app->m_fuelPieces[2]->GetTemplateName(), "Fuel");

    // A data set whose fuel template has another name: the section's own template.
    delete PIECE_TEMPLATE::Find("Fuel");
    // Once the "Fuel" template is deleted, Find no longer returns it, so the same Pump section now
    // takes its own one-image template.
    app->OnPieceSection(Section("Piece=Pump\nXPos=7\nYPos=8\nPad=6"));
    FUEL* pump = app->m_fuelPieces.GetTail();
    EXPECT_EQ(pump->GetTemplateName(), "Pump");
    EXPECT_EQ(pump->GetImageCount(), 1);
    EXPECT_EQ(pump->WorldX(), 7);
}

// Only a known template makes a plain piece. An unknown one ("Nothing") makes none and logs a
// warning naming it in quotes. Transporters go to their own list, not to m_pieces.
TEST_F(GameTest, PlainAndUnknownPieces) {
    KvLogCapture log;
    app->OnPieceSection(Section("Piece=Crate\nXPos=3\nYPos=4\nImage=0\nId=Box"));
    app->OnPieceSection(Section("Piece=Nothing\nId=Gone"));
    app->OnPieceSection(Section("Piece=Transporter\nXPos=9"));
    app->OnPieceSection(Section("Piece=transporter\nXPos=10"));
    ASSERT_EQ(app->m_pieces.GetCount(), 1);
    PIECE* box = app->m_pieces[0];
    EXPECT_EQ(box->GetId(), "Box");
    EXPECT_EQ(box->GetTemplateName(), "Crate");
    EXPECT_EQ(box->WorldX(), 3);
    EXPECT_EQ(log.WarningsContaining("\"Nothing\""), 1);
    // A special piece goes to its own list whatever the case of its name, numbered in file order.
    ASSERT_EQ(app->m_transporters.GetCount(), 2);
    EXPECT_EQ(app->m_transporters[0]->GetTemplateName(), "Transporter");
    EXPECT_EQ(app->m_transporters[1]->WorldX(), 10);
    // Index 1 is the second transporter read, the lower-case one at XPos=10.
    EXPECT_EQ(app->m_transporters[1]->index, 1);
    // A customer template never becomes a piece, whatever its name.
    app->OnPieceSection(Section("Piece=MAN"));
    EXPECT_EQ(app->m_pieces.GetCount(), 1);
}

// A trigger string is an optional mode before the first colon, then a comma list of ids, trimmed
// and matched regardless of case. Every named piece is asked CanTrigger first: one refusal
// ("Stuck") returns false and fires nothing, not even Door1 before it. Duplicates fire twice.
// Unknown or blank ids are skipped and the call still returns true. "A:B:C" splits at the first
// colon only, firing "B:C" with mode "A".
TEST_F(GameTest, TriggerStrings) {
    std::vector<std::string> fired;
    app->m_pieces.AddTail(new Gate("Door1", true, fired));
    app->m_pieces.AddTail(new Gate("Door2", true, fired));
    app->m_pieces.AddTail(new Gate("Stuck", false, fired));
    app->m_pieces.AddTail(new Gate("B:C", true, fired));
    // A gate with an empty id shows that blank entries, such as those in "Nobody, ," and "X:",
    // never match a piece.
    app->m_pieces.AddTail(new Gate("", true, fired));
    struct Case {
        const char* trigger;
        bool result;
        std::vector<std::string> fired;
    } cases[] = {
        {"ONLY_CLOSE:Door1 , Door2", true, {"Door1:ONLY_CLOSE", "Door2:ONLY_CLOSE"}},
        {"", true, {}},
        {"door1", true, {"Door1:"}},
        {"Door1,Stuck", false, {}},
        {"Door1,Door1", true, {"Door1:", "Door1:"}},
        {"A:B:C", true, {"B:C:A"}},
        {"Nobody, ,", true, {}},
        {"X:", true, {}},
    };
    for (const Case& c : cases) {
        // All gates share one log, so it is emptied for each row.
        fired.clear();
        EXPECT_EQ(app->TriggerPieces(c.trigger), c.result) << c.trigger;
        EXPECT_EQ(fired, c.fired) << c.trigger;
    }
}

// One map feeds each kind of section through the factory in file order.
TEST_F(GameTest, ALevelThroughTheFactory) {
    LoadMap("Title=T\n"
            "[Back]\nFilename=Art\\block.bmp\n"
            "[Start]\nPiece=Taxi\nXPos=1\nYPos=2\n"
            "[Thing]\nType=GameSprite\nId=T1\n"
            "[Customer]\nPiece=MAN\nPad=1\n"
            "[Box]\nPiece=Crate\n"
            "[Nope]\nShouldCreate=false\nType=Trigger\n"
            "[Exit]\nType=Door\nFileName=Art\\door.bmp\n");
    // Progress after each of the seven sections is 100 x i / 7, truncated: 100 / 7 = 14.28 gives
    // 14, 400 / 7 = 57.1 gives 57, and the last gives 100.
    EXPECT_EQ(app->progress, (std::vector<unsigned>{14, 28, 42, 57, 71, 85, 100}));
    // Only the four sections without a Piece key reach OnTileSection: Back is a tile, Thing a
    // sprite, Nope skipped and Exit the door.
    EXPECT_EQ(app->tileAnswers, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(app->m_taxiStarts.GetCount(), 1);
    EXPECT_EQ(app->m_levelSprites.GetCount(), 1);
    EXPECT_EQ(app->m_customers.GetCount(), 1);
    EXPECT_EQ(app->m_pieces.GetCount(), 1);
    EXPECT_TRUE(app->m_hasDoorBeam);
    // The plain tile is found by its section name.
    EXPECT_EQ(app->TileRect("Back").Width(), 32);
}
