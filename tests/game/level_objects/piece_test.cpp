// Piece templates (read from the .PCE files at start-up, found by name without regard to case)
// and the pieces made from them.

#include "level_objects_fixture.h"

#include "animation/kv_animation.h"
#include "level_objects/piece.h"
#include "level_objects/piece_template.h"
#include "tessel/kv_log.h"

using lvltest::GameTest;
using lvltest::Section;

TEST_F(GameTest, TemplatesAreReadFromEveryPieceFile) {
    struct Case {
        const char* name;
        const char* type;
        const char* group;
        bool animate, loop;
        int alpha;
    } cases[] = {
        {"Trigger", "Trigger", "Switch", false, false, 0}, {"Fuel", "Fuel", "FuelSign", true, true, 0},
        {"Beacon", "", "Beacon", true, true, 0},           {"Blink", "", "Beacon", true, false, 0},
        {"Lamp", "", "Beacon", false, false, 0},           {"Crate", "Land", "Crate", false, false, 0},
        {"Glass", "Land", "Crate", false, false, 40},
    };
    for (const Case& c : cases) {
        PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_TRUE(t->loaded);
        EXPECT_EQ(t->GetName(), c.name);
        EXPECT_EQ(t->GetType(), c.type) << c.name;
        EXPECT_EQ(t->tileGroup, c.group) << c.name;
        EXPECT_EQ(t->animate, c.animate) << c.name;
        EXPECT_EQ(t->loop, c.loop) << c.name;
        EXPECT_EQ(t->alpha, c.alpha) << c.name;
    }
    // Without [PARAMETERS], or with nothing in it, no template.
    EXPECT_EQ(PIECE_TEMPLATE::Find("NoParameters"), nullptr);
    EXPECT_EQ(PIECE_TEMPLATE::Find("EmptyParameters"), nullptr);
    EXPECT_EQ(PIECE_TEMPLATE::Find(""), nullptr);
}

TEST_F(GameTest, TemplateLookUpIgnoresCaseAndTakesTheFirst) {
    EXPECT_EQ(PIECE_TEMPLATE::Find("fuel"), PIECE_TEMPLATE::Find("FUEL"));
    // Two files whose names differ in case only: the one handed over first.
    PIECE_TEMPLATE* first = PIECE_TEMPLATE::Find("Fuel");
    const KvInifile other = KvInifile::FromText("[PARAMETERS]\nType=Other\n", 25, "FUEL.PCE");
    app->OnPieceFile(other, "FUEL");
    EXPECT_EQ(PIECE_TEMPLATE::Find("fuel"), first);
    // A template deleted on its own is no longer found.
    delete first;
    ASSERT_NE(PIECE_TEMPLATE::Find("fuel"), nullptr);
    EXPECT_EQ(PIECE_TEMPLATE::Find("fuel")->GetType(), "Other");
}

TEST_F(GameTest, APieceTakesItsTemplatesLook) {
    auto* section = new KvInifile::SECTION(Section("Piece=crate\nXPos=120\nYPos=-30\nImage=0\nId=Box7"));
    PIECE piece(*section);
    delete section;
    EXPECT_EQ(piece.pieceTemplate, PIECE_TEMPLATE::Find("Crate"));
    EXPECT_EQ(piece.GetTemplateName(), "Crate");
    EXPECT_TRUE(piece.GetTemplateIni().GetSection("PARAMETERS").IsValid());
    EXPECT_EQ(piece.GetType(), "Land");
    EXPECT_EQ(piece.WorldX(), 120);
    EXPECT_EQ(piece.WorldY(), -30);
    EXPECT_EQ(piece.GetId(), "Box7");
    EXPECT_EQ(piece.Width(), 32);
    EXPECT_TRUE(piece.IsRegistered());
    EXPECT_EQ(piece.animator, nullptr);
    EXPECT_FALSE(piece.CanTrigger());
}

TEST_F(GameTest, AnimatedPiecesShowTheirImageUntilTheFirstDraw) {
    PIECE beacon(Section("Piece=Beacon\nImage=3"));
    ASSERT_NE(beacon.animator, nullptr);
    EXPECT_TRUE(beacon.animator->loop); // Animate without Loop loops
    EXPECT_EQ(beacon.GetCurrentImage(), 3);
    beacon.DrawToBack();
    EXPECT_EQ(beacon.GetCurrentImage(), 0);
    harness->Advance(250);
    beacon.DrawToBack();
    EXPECT_EQ(beacon.GetCurrentImage(), 1);
    harness->Advance(750);
    beacon.DrawToBack();
    EXPECT_EQ(beacon.GetCurrentImage(), 0); // round again

    PIECE blink(Section("Piece=Blink"));
    ASSERT_NE(blink.animator, nullptr);
    EXPECT_FALSE(blink.animator->loop); // the template's Loop wins over the section's
    harness->Advance(1000);
    blink.DrawToBack();
    EXPECT_EQ(blink.GetCurrentImage(), 3);
    EXPECT_FALSE(blink.animator->IsPlaying());

    PIECE lamp(Section("Piece=Lamp"));
    EXPECT_EQ(lamp.animator, nullptr); // "yes" is not "true"
}

TEST_F(GameTest, AlphaIsGivenOnlyWhenNotZero) {
    PIECE crate(Section("Piece=Crate"));
    PIECE glass(Section("Piece=Glass"));
    // Drawn over the same background, the glass lets it through and the crate does not.
    crate.SetScreenPos(10, 10);
    glass.SetScreenPos(100, 10);
    DrawAlone({&crate, &glass});
    const uint32_t solid = Pixel(20, 20);
    const uint32_t seeThrough = Pixel(110, 20);
    EXPECT_NE(solid, seeThrough);
    EXPECT_EQ(solid & 0xFFFFFF, 0x3080C0u);
}

TEST_F(GameTest, PiecesWithoutATemplateOrPicture) {
    PIECE plain;
    EXPECT_EQ(plain.pieceTemplate, nullptr);
    EXPECT_EQ(plain.GetTemplateName(), "");
    EXPECT_FALSE(plain.GetTemplateIni().GetSection("PARAMETERS").IsValid());
    plain.DrawToBack();

    // A group that tiles.dat does not hold: no frames, otherwise set up as usual.
    PIECE ghost(Section("Piece=Ghost\nXPos=5\nYPos=6\nId=G"));
    EXPECT_EQ(ghost.GetImageCount(), 0);
    EXPECT_EQ(ghost.GetType(), "Land");
    EXPECT_EQ(ghost.GetTemplateName(), "Ghost");
    EXPECT_EQ(ghost.WorldX(), 5);
    EXPECT_EQ(ghost.GetId(), "G");
    DrawAlone({&ghost});
}
