// The special pieces: pad-number signs and their beams, projectors, mines, sliding doors, floor
// switches and transporters, on the bundled tile groups and piece templates.
#include "special_fixture.h"

#include "animation/kv_animation_sequence.h"
#include "level_objects/mine.h"
#include "level_objects/number.h"
#include "level_objects/projector.h"
#include "level_objects/sliding_door.h"
#include "level_objects/transporter.h"
#include "level_objects/trigger.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "pixkit/kv_lens.h"
#include "tessel/kv_log.h"

#include <set>
#include <string>

using specialtest::Section;
using specialtest::SpecialTest;

namespace {

// The colour read back from inside a beam's triangle on the beam's own surface.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// One "Key=value" line per key, each ending in a newline, with more appended as given;
// Keys("MINE", 0, 1000, 1000, "Id=M1\n") gives Piece, Image, XPos, YPos and Id lines.
std::string Keys(const std::string& piece, int image, int x, int y, const std::string& more = "") {
    return "Piece=" + piece + "\nImage=" + std::to_string(image) + "\nXPos=" + std::to_string(x) +
           "\nYPos=" + std::to_string(y) + "\n" + more;
}

// Any pixel of the rectangle that is not black.
bool AnyLit(const SpecialTest* test, const RECT& r, uint32_t (SpecialTest::*pixel)(int, int) const) {
    // Right and bottom are exclusive; the top byte is masked off so only the colour channels
    // count, and the scan stops at the first lit pixel.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (((test->*pixel)(x, y) & 0xFFFFFFu) != 0) return true;
    return false;
}

} // namespace

// Adds projectors and pad-number signs to the running app through the factory, and checks the
// whole presented frame for light.
class SignTest : public SpecialTest {
protected:
    // A projector whose horizontal centre is px and whose top is py (its picture is 8 x 8).
    void AddProjector(int number, int px, int py) {
        // The left edge is px - 4 so the 8-wide picture centres on px; AddProjector(1, 180, 400)
        // gives XPos 176, YPos 400.
        Piece("Piece=Projector\nNumber=" + std::to_string(number) + "\nXPos=" + std::to_string(px - 4) +
              "\nYPos=" + std::to_string(py) + "\n");
    }
    // The sign of pad 1 (40 x 40) at (200, 300): top 300, centre x 220.
    NUMBER* AddSign(int image = 0, int x = 200, int y = 300) {
        Piece(Keys("Number", image, x, y));
        // The newest sign, or null when the factory added none.
        return app->m_numbers.IsEmpty() ? nullptr : app->m_numbers.GetTail();
    }
    // Reads the presented frame, so it sees only what the last DrawAlone or Flip showed.
    bool Lit() { return AnyLit(this, RECT{0, 0, 800, 600}, &SignTest::Pixel); }
};

// Image n names pad n + 1: images 0, 2 and 8 give pads 1, 3 and 9 with a six-frame picture, while
// 9 (pad 10) and -1 (pad 0) give no picture; every sign starts unlit at its XPos and YPos with no
// type.
TEST_F(SignTest, ImageNamesThePadAndItsNumberGroup) {
    struct Row {
        int image;
        int number;
        bool picture;
    } rows[] = {{0, 1, true}, {2, 3, true}, {8, 9, true}, {9, 10, false}, {-1, 0, false}};
    for (const Row& r : rows) {
        // Constructed straight from a section, not through the app's factory.
        NUMBER sign(Section(Keys("Number", r.image, 120, 80)));
        const std::string where = "Image=" + std::to_string(r.image);
        EXPECT_EQ(sign.number, r.number) << where;
        EXPECT_EQ(sign.HasPicture(), r.picture) << where;
        EXPECT_FALSE(sign.active) << where;
        EXPECT_EQ(sign.WorldX(), 120) << where;
        EXPECT_EQ(sign.WorldY(), 80) << where;
        EXPECT_EQ(sign.pieceTemplate, nullptr) << where << ": a sign keeps no template";
        EXPECT_TRUE(sign.GetType().IsEmpty()) << where;
        if (r.picture) {
            EXPECT_EQ(sign.GetImageCount(), 6) << where;
        }
    }
}

// Hashes frame 4 of the Number3 group drawn alone, checks Number1 hashes differently, then
// requires the pad-3 sign at the same place and frame to hash like Number3.
TEST_F(SignTest, ShowsTheFramesOfItsOwnPadsGroup) {
    NUMBER sign(Section(Keys("Number", 2, 100, 100)));
    auto drawn = [&](const char* group) {
        KvSprite reference(1, false, true);
        reference.InitCopy(app->TileGroup(KvString(group)).Get(), false, false);
        reference.SetCurrentImage(4);
        reference.SetWorldPos(100, 100);
        DrawAlone({&reference});
        return harness->FrameHash();
    };
    const uint64_t three = drawn("Number3");
    ASSERT_NE(three, drawn("Number1"));
    sign.SetCurrentImage(4);
    LUMEN::BackBuffer().Fill(0);
    // Calls the base sprite's draw, not the sign's own, so the unlit sign still puts its frame on
    // the back buffer.
    sign.KvSprite::DrawToBack();
    LUMEN::Flip();
    EXPECT_EQ(harness->FrameHash(), three);
}

// The rows show the beam's rectangle: across from the projector's centre x to the sign's centre x
// 220, at least 1 px wide, and down over both the sign's rows 300 to 340 and the projector's top;
// a projector top at 200 gives y 200 and height 340 - 200 = 140.
TEST_F(SignTest, BeamRunsFromTheSignToItsProjector) {
    // Coordinates inside the beam: a point inside the triangle and one outside it.
    struct Row {
        const char* what;
        int px, py;
        int x, y, w, h; // the beam's world rectangle
        POINT in, out;
    } rows[] = {
        {"100 below, 40 left", 180, 400, 180, 300, 40, 100, {26, 46}, {0, 0}},
        {"100 below, 40 right", 260, 400, 220, 300, 40, 100, {13, 46}, {39, 0}},
        {"100 above, 40 left", 180, 200, 180, 200, 40, 140, {26, 80}, {0, 139}},
        {"level with the top, right", 260, 300, 220, 300, 40, 40, {13, 13}, {39, 39}},
        {"inside the sign's height, left", 140, 320, 140, 300, 80, 40, {60, 20}, {0, 39}},
        {"straight below", 220, 500, 220, 300, 1, 200, {0, 150}, {-1, -1}},
    };
    for (const Row& r : rows) {
        // Clears the previous row's projector and sign, so this row's sign can only find this
        // row's projector.
        app->DeleteLevelObjects();
        AddProjector(1, r.px, r.py);
        NUMBER* sign = AddSign();
        ASSERT_NE(sign, nullptr);
        ASSERT_EQ(sign->Height(), 40);
        KvOverlay& beam = sign->beam;
        EXPECT_EQ(beam.WorldX(), r.x) << r.what;
        EXPECT_EQ(beam.WorldY(), r.y) << r.what;
        EXPECT_EQ(beam.Width(), r.w) << r.what;
        EXPECT_EQ(beam.Height(), r.h) << r.what;
        EXPECT_EQ(beam.GetPixel(r.in.x, r.in.y), kGreen) << r.what;
        // A negative out.x skips the outside check, as for the 1 px wide beam.
        if (r.out.x >= 0) {
            EXPECT_NE(beam.GetPixel(r.out.x, r.out.y), kGreen) << r.what;
        }
    }
}

// A sign looks for its projector only when it is built; another pad's projector or one added later
// leaves it beamless with one warning naming the file, section and number.
TEST_F(SignTest, WithoutItsProjectorTheSignHasNoBeam) {
    // Another pad's projector, and this pad's projector coming only after the sign.
    AddProjector(2, 100, 500);
    // Captures log output from here on, so only the sign and later pieces can add warnings.
    KvLogCapture log;
    NUMBER* sign = AddSign();
    AddProjector(1, 100, 500);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->beam.HasPicture());
    EXPECT_EQ(log.WarningsContaining("special.map [S]: no projector numbered 1"), 1);
    // Both projectors are kept although the first serves no sign.
    EXPECT_EQ(app->m_projectors.GetCount(), 2);
    // The first projector of the number wins.
    AddProjector(1, 300, 500);
    NUMBER* second = AddSign();
    // The projector at centre 100, added first, is taken over the one at 300; being left of the
    // sign's centre 220, the beam starts at 100.
    EXPECT_EQ(second->beam.WorldX(), 100);
    // Still only the first sign's warning: the second found a projector.
    EXPECT_EQ(log.Warnings(), 1);
    // Drawing a lit sign without a beam is harmless.
    sign->SetActive(true);
    // No expectation follows: the case fails only if this draw does not complete.
    DrawAlone({sign});
}

// A projector has a picture but a draw flag of 0, so drawing it leaves the frame black.
TEST_F(SignTest, ProjectorIsNeverDrawn) {
    AddProjector(4, 100, 100);
    ASSERT_EQ(app->m_projectors.GetCount(), 1);
    PROJECTOR* projector = app->m_projectors.GetHead();
    EXPECT_EQ(projector->number, 4);
    EXPECT_EQ(projector->m_draw, 0);
    EXPECT_TRUE(projector->HasPicture());
    DrawAlone({projector});
    EXPECT_FALSE(Lit());
}

// Only a change from the current state answers true; repeating the same value answers false, and
// the state follows each request.
TEST_F(SignTest, SetActiveAnswersWhetherItChanged) {
    NUMBER* sign = AddSign();
    struct Row {
        bool on;
        bool changed;
    } rows[] = {{false, false}, {true, true}, {true, false}, {false, true}, {false, false}, {true, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(sign->SetActive(r.on), r.changed);
        EXPECT_EQ(sign->active, r.on);
    }
}

TEST_F(SignTest, LightingStartsTheAnimationAfresh) {
    NUMBER* sign = AddSign();
    // The animator must be a named sequence, so the name of its current part can be read.
    auto* sequence = dynamic_cast<KvAnimationSequence*>(sign->animator);
    ASSERT_NE(sequence, nullptr);
    for (int round = 0; round < 2; ++round) {
        sign->SetActive(true);
        // ANIM_START: 1, 0, 1, 0, 2, 3 at 70 ms; then ANIM_LOOP: 4, 4, 4, 5 at 120 ms, for ever.
        struct Row {
            int at;
            int frame;
        } rows[] = {{10, 1}, {80, 0}, {150, 1}, {220, 0}, {290, 2}, {360, 3}};
        int now = 0;
        for (const Row& r : rows) {
            // Moves the clock to each row's time, counted from lighting; the frames come 70 ms
            // apart, 1 at 10 ms, 0 at 80 ms, on to 3 at 360 ms.
            Advance(uint64_t(r.at - now));
            now = r.at;
            sign->DrawToBack();
            EXPECT_EQ(sign->GetCurrentImage(), r.frame) << "round " << round << " at " << r.at;
            // The last frame of ANIM_START ends it: from there on the sequence names ANIM_LOOP.
            if (r.at < 350) {
                EXPECT_EQ(sequence->GetCurrentName(), "ANIM_START") << "round " << round << " at " << r.at;
            }
        }
        std::set<int> frames;
        // Runs on in 10 ms steps to 3 s, collecting frames only from 600 ms, well after the last
        // start frame at 360 ms, so only loop frames should appear.
        for (; now < 3000; now += 10) {
            Advance(10);
            sign->DrawToBack();
            if (now >= 600) frames.insert(sign->GetCurrentImage());
        }
        EXPECT_EQ(sequence->GetCurrentName(), "ANIM_LOOP");
        EXPECT_EQ(frames, (std::set<int>{4, 5}));
        // Put out before the next round, so the next SetActive(true) is a change and must restart
        // ANIM_START.
        sign->SetActive(false);
    }
}

// Unlit, the sign draws nothing; lit at frame 0 its beam shows, and at frame 1, 70 ms later, it
// does not.
TEST_F(SignTest, OnlyALitSignIsDrawnAndItsBeamOnEvenFrames) {
    AddProjector(1, 180, 400);
    NUMBER* sign = AddSign();
    DrawAlone({sign});
    EXPECT_FALSE(Lit()) << "an unlit sign draws nothing";

    sign->SetActive(true);
    Advance(80); // frame 0 of ANIM_START: the beam shows
    DrawAlone({sign});
    ASSERT_EQ(sign->GetCurrentImage(), 0);
    // Inside the beam, below the sign: a translucent green over black.
    const uint32_t inBeam = Pixel(180 + 21, 300 + 60);
    // Green sits in bits 8 to 15; a value between 20 and 120 means the beam is blended over black
    // rather than drawn solid, and the 0xFF00FF mask requires the other two channels to stay 0.
    const uint32_t green = (inBeam >> 8) & 0xFF;
    EXPECT_GT(green, 20u);
    EXPECT_LT(green, 120u);
    EXPECT_EQ(inBeam & 0xFF00FFu, 0u);
    // (182, 360) is inside the beam's rectangle but outside its triangle.
    EXPECT_EQ(Pixel(180 + 2, 300 + 60) & 0xFFFFFFu, 0u) << "outside the triangle";

    Advance(70); // frame 1: no beam
    DrawAlone({sign});
    ASSERT_EQ(sign->GetCurrentImage(), 1);
    EXPECT_EQ(Pixel(180 + 21, 300 + 60) & 0xFFFFFFu, 0u);
}

// While PLAYING, a lit sign shows the next-pad arrow when the sign or its beam is not wholly on
// screen and hides it otherwise; an unlit sign leaves the arrow as it finds it.
TEST_F(SignTest, InPlayTheArrowShowsWhileSignOrBeamIsOffScreen) {
    app->ChangeState(PLAYING);
    ASSERT_EQ(app->CurrentState(), PLAYING);
    KvSprite& arrow = app->m_nextPadIndicator;
    struct Row {
        const char* what;
        int signX, signY;
        int projector; // its top, below the sign; 0: none
        bool arrow;
    } rows[] = {
        {"sign and beam on screen", 200, 300, 400, false},
        {"no projector, sign on screen", 200, 300, 0, false},
        {"sign partly left of the screen", -10, 300, 400, true},
        {"sign above the screen", 200, -100, 0, true},
        {"beam reaching below the screen", 200, 300, 620, true},
    };
    for (const Row& r : rows) {
        app->DeleteLevelObjects();
        // The projector's centre is signX + 60, 40 px right of the sign's centre, so the beam runs
        // right of the sign down to the projector's top.
        if (r.projector) AddProjector(1, r.signX + 60, r.projector);
        NUMBER* sign = AddSign(0, r.signX, r.signY);
        // The opposite first: an unlit sign leaves the arrow as it is.
        if (r.arrow)
            arrow.Hide();
        else
            arrow.Show();
        sign->DrawToBack();
        EXPECT_EQ(arrow.IsVisible(), !r.arrow) << r.what << ", unlit";
        sign->SetActive(true);
        sign->DrawToBack();
        EXPECT_EQ(arrow.IsVisible(), r.arrow) << r.what;
    }
}

// Outside PLAYING even a lit sign far off screen keeps a hidden arrow hidden.
TEST_F(SignTest, OutsidePlayTheSignLeavesTheArrowAlone) {
    ASSERT_NE(app->CurrentState(), PLAYING);
    KvSprite& arrow = app->m_nextPadIndicator;
    arrow.Hide();
    NUMBER* sign = AddSign(0, -100, -100);
    sign->SetActive(true);
    sign->DrawToBack();
    EXPECT_FALSE(arrow.IsVisible());
}

// The beam follows each move of the sign: x 180 becomes 1780 after +1600 and 180 - 1600 after
// -3200, while y stays 300.
TEST_F(SignTest, TheBeamGoesWithTheSignOverTheWrap) {
    AddProjector(1, 180, 400);
    NUMBER* sign = AddSign();
    sign->MoveByX(1600);
    EXPECT_EQ(sign->WorldX(), 1800);
    EXPECT_EQ(sign->beam.WorldX(), 1780);
    sign->MoveByX(-3200);
    EXPECT_EQ(sign->beam.WorldX(), 180 - 1600);
    EXPECT_EQ(sign->beam.WorldY(), 300);
}

// Restoring all surfaces redraws the beam's triangle: after the fill, (26, 46) is green again and
// the width is still 40.
TEST_F(SignTest, RestoringTheSurfacesDrawsTheBeamAgain) {
    AddProjector(1, 180, 400);
    NUMBER* sign = AddSign();
    sign->beam.Fill(0);
    ASSERT_NE(sign->beam.GetPixel(26, 46), kGreen);
    KvSurface::RestoreAll();
    EXPECT_EQ(sign->beam.GetPixel(26, 46), kGreen);
    EXPECT_EQ(sign->beam.Width(), 40);
}

// --- Mines ------------------------------------------------------------------------------------

TEST_F(SpecialTest, MinePulsesNearTheCabAndLeansTowardsIt) {
    // The mine goes to the generic piece list with rest frame 4, home at its section position and
    // type DeadlySubstance.
    Piece(Keys("MINE", 0, 1000, 1000, "Id=M1\n"));
    ASSERT_EQ(app->m_pieces.GetCount(), 1);
    auto* mine = dynamic_cast<MINE*>(app->m_pieces.GetHead());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->restImage, 4);
    EXPECT_EQ(mine->GetCurrentImage(), 4);
    EXPECT_EQ(mine->home, KvPoint(1000, 1000));
    EXPECT_EQ(mine->GetId(), "M1");
    EXPECT_EQ(mine->GetType(), "DeadlySubstance");

    // The cab's top-left at a distance along x; the lean is 1000 / distance (truncated).
    struct Row {
        int dx, dy;
        bool pulsing;
        int leanX, leanY;
    } rows[] = {
        {0, 0, false, 0, 0}, // at the mine: nothing changes
        {150, 0, true, 6, 0},    {250, 0, false, 4, 0},    {100, 0, true, 10, 0},     {0, -199, true, 0, -5},
        {0, 200, false, 0, 5},   {-1001, 0, false, 0, 0},  {300, 400, false, 1, 2},   {3, 4, true, 3, 4},
        {120, 160, false, 3, 4}, {100000, 0, false, 0, 0}, {-100000, 5, false, 0, 0},
    };
    // The rows show the mine pulses only while the cab is closer than 200 (199 pulses, 200 does
    // not) and not exactly on it; 150 to the right leans it 1000 / 150 = 6 px, and at (3, 4) it
    // leans the whole way onto the cab.
    for (const Row& r : rows) {
        PlaceCab(1000 + r.dx, 1000 + r.dy);
        // Each row checks home plus this row's lean, so leans do not add up from row to row.
        mine->DrawToBack();
        const std::string where = std::to_string(r.dx) + ", " + std::to_string(r.dy);
        EXPECT_EQ(mine->IsAnimating(), r.pulsing) << where;
        if (!r.pulsing) {
            EXPECT_EQ(mine->GetCurrentImage(), 4) << where;
        }
        EXPECT_EQ(mine->WorldX(), 1000 + r.leanX) << where;
        EXPECT_EQ(mine->WorldY(), 1000 + r.leanY) << where;
    }
}

// The cab 160 px right is in range; 50 ms between samples walks the pulse from 0 up to 4 and back
// to 0.
TEST_F(SpecialTest, MinePulseRunsThroughItsEightFrames) {
    Piece(Keys("MINE", 0, 400, 300));
    MINE* mine = static_cast<MINE*>(app->m_pieces.GetHead());
    PlaceCab(560, 300); // near, but not touching
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        Frame(5);
        frames.push_back(mine->GetCurrentImage());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 3, 2, 1, 0}));
}

// The home moves with the mine, so the cab 150 right of the new home at 1700 leans it 6 to x 1706
// and sets it pulsing.
TEST_F(SpecialTest, WrapShiftCarriesTheMinesHome) {
    Piece(Keys("MINE", 0, 100, 300));
    MINE* mine = static_cast<MINE*>(app->m_pieces.GetHead());
    PlaceCab(100 + 1600 + 150, 300);
    mine->MoveByX(1600);
    EXPECT_EQ(mine->home, KvPoint(1700, 300));
    mine->DrawToBack();
    EXPECT_EQ(mine->WorldX(), 1706);
    EXPECT_TRUE(mine->IsAnimating());
}

// --- Sliding doors ----------------------------------------------------------------------------

class DoorTest : public SpecialTest {
protected:
    // Built with Image 10, the closed frame; the newest generic piece is cast, so a piece that is
    // not a sliding door gives null.
    SlidingDoor* AddDoor(const char* piece, const char* id, int x = 300, int y = 200) {
        Piece(Keys(piece, 10, x, y, std::string("Id=") + id + "\n"));
        return dynamic_cast<SlidingDoor*>(app->m_pieces.GetTail());
    }
    // Long enough for any door's frames (11 x 80 ms).
    void LetDoorsRun() { Frame(100); }
};

// Each row builds a fresh closed door, opens it first when asked, then triggers it with the mode.
// ONLY_CLOSE keeps a closed door closed, while only_close and OPEN act like no mode; an open door
// closes with or without ONLY_CLOSE.
TEST_F(DoorTest, ModeDecidesWhatATriggerDoes) {
    struct Row {
        const char* piece;
        bool open;
        const char* mode;
        bool moves;
        int endFrame;
    } rows[] = {
        {"VSLIDER", false, "", true, 0},
        {"VSLIDER", false, "ONLY_CLOSE", false, 10},
        {"VSLIDER", false, "only_close", true, 0},
        {"VSLIDER", false, "OPEN", true, 0},
        {"VSLIDER", true, "", true, 10},
        {"VSLIDER", true, "ONLY_CLOSE", true, 10},
        {"HSLIDER", false, "ONLY_CLOSE", false, 10},
        {"HSLIDER", true, "", true, 10},
    };
    for (const Row& r : rows) {
        app->DeleteLevelObjects();
        SlidingDoor* door = AddDoor(r.piece, "D");
        ASSERT_NE(door, nullptr) << r.piece;
        const std::string where = std::string(r.piece) + (r.open ? " open, " : " closed, ") + r.mode;
        EXPECT_EQ(door->GetCurrentImage(), 10) << where;
        EXPECT_FALSE(door->open);
        EXPECT_TRUE(door->CanTrigger());
        if (r.open) {
            door->OnTrigger("");
            LetDoorsRun();
            ASSERT_TRUE(door->open) << where;
            ASSERT_EQ(door->GetCurrentImage(), 0) << where;
        }
        door->OnTrigger(r.mode);
        EXPECT_EQ(door->IsAnimating(), r.moves) << where;
        EXPECT_EQ(door->CanTrigger(), !r.moves) << where;
        // A door that moves has flipped its open flag at the trigger; a refused one keeps it.
        EXPECT_EQ(door->open, r.moves ? !r.open : r.open) << where;
        LetDoorsRun();
        EXPECT_EQ(door->GetCurrentImage(), r.endFrame) << where;
        EXPECT_TRUE(door->CanTrigger()) << where;
    }
}

// Opening steps down from frame 10 one frame each 80 ms: still 10 at once, 9 after 90 ms, 8 after
// 170 ms.
TEST_F(DoorTest, DoorFramesRunAt80Ms) {
    SlidingDoor* door = AddDoor("VSLIDER", "D");
    door->OnTrigger("");
    EXPECT_EQ(door->GetCurrentImage(), 10);
    Frame(9); // 90 ms
    EXPECT_EQ(door->GetCurrentImage(), 9);
    Frame(8); // 170 ms
    EXPECT_EQ(door->GetCurrentImage(), 8);
}

// A door sent moving by MoveTo refuses a trigger: it neither opens nor animates.
TEST_F(DoorTest, AMovingDoorIgnoresTriggers) {
    SlidingDoor* door = AddDoor("HSLIDER", "D");
    door->MoveTo(400, 200, 1000);
    door->OnTrigger("");
    EXPECT_FALSE(door->open);
    EXPECT_FALSE(door->IsAnimating());
}

// TriggerPieces takes an optional mode before a colon and a comma list of ids matched whatever
// their spacing or case, and fires the named doors only if every one can take it.
TEST_F(DoorTest, ATriggerFiresAllItsDoorsOrNone) {
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate");
    SlidingDoor* hatch = AddDoor("HSLIDER", "Hatch");
    ASSERT_TRUE(app->TriggerPieces("Gate , Hatch"));
    EXPECT_TRUE(gate->open);
    EXPECT_TRUE(hatch->open);
    LetDoorsRun();
    // Closing the hatch by hand leaves it animating, so it cannot take the next trigger.
    hatch->OnTrigger("");
    ASSERT_TRUE(hatch->IsAnimating());
    // The hatch still moves: the gate is not fired either.
    EXPECT_FALSE(app->TriggerPieces("ONLY_CLOSE:Gate,Hatch"));
    EXPECT_TRUE(gate->open);
    EXPECT_FALSE(gate->IsAnimating());
    LetDoorsRun();
    EXPECT_TRUE(app->TriggerPieces("ONLY_CLOSE:gate,hatch"));
    EXPECT_FALSE(gate->open);
    EXPECT_FALSE(hatch->open) << "closed already: ONLY_CLOSE keeps it closed";
}

// Door sounds are throttled to one play per 500 ms across doors: two doors fired together make one
// play, and 499 ms plus 1 ms more gives the second.
TEST_F(DoorTest, WithoutStereoDoorsTogetherSoundOnce) {
    // Later than any door sound of an earlier case, or an earlier run of this one, in this program:
    // the throttle lives for the run, while every case's clock starts afresh.
    static uint64_t runs = 0;
    // Puts each run 10,000,000 ms further on than the last, far past any earlier play.
    Advance(10'000'000 * ++runs);
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate");
    SlidingDoor* hatch = AddDoor("HSLIDER", "Hatch");
    ASSERT_TRUE(app->TriggerPieces("Gate,Hatch"));
    EXPECT_EQ(Plays("Teaser Door"), 1);
    struct Row {
        int after;
        int plays;
    } rows[] = {{499, 1}, {1, 2}, {100, 2}, {500, 3}};
    for (const Row& r : rows) {
        Advance(uint64_t(r.after));
        gate->OnTrigger("");
        EXPECT_EQ(Plays("Teaser Door"), r.plays) << "after " << r.after;
    }
    // Paused: no door sound, and the time does not count.
    KvTickCount::PauseAll();
    Advance(1000);
    hatch->OnTrigger("");
    KvTickCount::ResumeAll();
    EXPECT_EQ(Plays("Teaser Door"), 3);
    hatch->OnTrigger("");
    EXPECT_EQ(Plays("Teaser Door"), 3) << "500 ms have not passed outside the pause";
    // Without stereo effects each door play has volume 0 and pan 0.
    for (const auto& play : harness->Audio()->Plays()) {
        if (play.sound.find("Teaser Door") == std::string::npos) continue;
        EXPECT_EQ(play.volume, 0);
        EXPECT_EQ(play.pan, 0);
    }
}

class StereoDoorTest : public DoorTest {
protected:
    // The stereo value must be set before the fixture's SetUp, which puts it into the registry
    // before Init.
    void SetUp() override {
        stereoEffects = true;
        DoorTest::SetUp();
    }
};

// With stereo, doors fired together each make their own play, mixed by PositionalSoundMix from the
// cab's centre to the door's centre; the gate at x 300 pans left of the cab at 1000, the hatch at
// 2000 right.
TEST_F(StereoDoorTest, EachDoorSoundsFromWhereItIs) {
    PlaceCab(1000, 500);
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate", 300, 200);
    SlidingDoor* hatch = AddDoor("HSLIDER", "Hatch", 2000, 480);
    // Plays made before the trigger are skipped, so only the two new ones are checked.
    const size_t before = harness->Audio()->Plays().size();
    ASSERT_TRUE(app->TriggerPieces("Gate,Hatch"));
    const auto& plays = harness->Audio()->Plays();
    ASSERT_EQ(plays.size(), before + 2);
    const KvPoint cab(app->m_taxi.WorldXCenter(), app->m_taxi.WorldYCenter());
    SlidingDoor* doors[] = {gate, hatch};
    for (int i = 0; i < 2; ++i) {
        const auto& play = plays[before + size_t(i)];
        const KvPoint at(doors[i]->WorldXCenter(), doors[i]->WorldYCenter());
        const PositionalMix mix = PositionalSoundMix(cab, at, 3000);
        EXPECT_NE(play.sound.find("Teaser Door"), std::string::npos);
        EXPECT_EQ(play.volume, mix.volume) << i;
        EXPECT_EQ(play.pan, mix.pan) << i;
    }
    EXPECT_LT(plays[before].pan, 0) << "the gate is left of the cab";
    EXPECT_GT(plays[before + 1].pan, 0);
}

// --- Floor switches ---------------------------------------------------------------------------

class SwitchTest : public DoorTest {
protected:
    // A floor switch with the given Activate list, taken as the newest generic piece; null if it
    // is not a TRIGGER.
    TRIGGER* AddSwitch(const char* activate, int x = 300, int y = 400) {
        Piece(Keys("TRIGGER", 0, x, y, std::string("Activate=") + activate + "\n"));
        return dynamic_cast<TRIGGER*>(app->m_pieces.GetTail());
    }
    // Runs after the base teardown has deleted the level objects: no switch may still be current.
    void TearDown() override {
        DoorTest::TearDown();
        EXPECT_EQ(TRIGGER::currentTrigger, nullptr);
    }
};

// A contact fires a switch once, opening the named door and stepping its picture; more collisions
// in the same contact do nothing until a draw finds the cab gone and lets go.
TEST_F(SwitchTest, FiresOncePerContact) {
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate1");
    TRIGGER* lever = AddSwitch("Gate1");
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->activate, "Gate1");
    EXPECT_EQ(lever->GetType(), "Trigger");
    // The collision with "Taxi" makes this switch the current one.
    lever->OnCollision("Taxi", nullptr);
    EXPECT_EQ(TRIGGER::currentTrigger, lever);
    EXPECT_TRUE(gate->open);
    EXPECT_EQ(lever->GetCurrentImage(), 1);

    // A switch that names nothing: every firing is taken, so every firing shows.
    TRIGGER* empty = AddSwitch("", 500, 400);
    empty->OnCollision("Taxi", nullptr);
    EXPECT_EQ(empty->GetCurrentImage(), 1);
    empty->OnCollision("Taxi", nullptr);
    EXPECT_EQ(empty->GetCurrentImage(), 1) << "the same contact";
    // The cab is not there: the draw lets go, and the next contact fires again.
    PlaceCab(1500, 100);
    empty->DrawToBack();
    EXPECT_EQ(TRIGGER::currentTrigger, nullptr);
    empty->OnCollision("Taxi", nullptr);
    // The second firing steps past the last of its two images back to 0.
    EXPECT_EQ(empty->GetCurrentImage(), 0) << "two images: it wraps";
    // Another switch's draw does not let go of the current one.
    lever->DrawToBack();
    EXPECT_EQ(TRIGGER::currentTrigger, empty);
}

// A door still moving refuses the trigger: the switch's picture does not step and the door stays
// open, yet the switch becomes current.
TEST_F(SwitchTest, ARefusedTriggerLeavesTheSwitchAsItIs) {
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate1");
    TRIGGER* lever = AddSwitch("Gate1");
    gate->OnTrigger("");
    ASSERT_TRUE(gate->IsAnimating());
    lever->OnCollision("Taxi", nullptr);
    EXPECT_EQ(lever->GetCurrentImage(), 0);
    EXPECT_TRUE(gate->open);
    EXPECT_EQ(TRIGGER::currentTrigger, lever) << "the contact counts: no second try while it lasts";
    // Deleted here while the switch is current, so the teardown's check rests on deletion clearing
    // it.
    app->DeleteLevelObjects();
}

// Touching another switch makes it current, so returning to the first is a new contact: a fires
// twice, 0 to 1 to 0, and b once.
TEST_F(SwitchTest, AnotherSwitchTakesOver) {
    TRIGGER* a = AddSwitch("");
    TRIGGER* b = AddSwitch("", 500, 400);
    a->OnCollision("Taxi", nullptr);
    b->OnCollision("Taxi", nullptr);
    a->OnCollision("Taxi", nullptr);
    EXPECT_EQ(a->GetCurrentImage(), 0) << "fired twice";
    EXPECT_EQ(b->GetCurrentImage(), 1);
    EXPECT_EQ(TRIGGER::currentTrigger, a);
}

// Deleting the level objects clears the current switch when it is among them.
TEST_F(SwitchTest, ASwitchDeletedWhileTouchedIsForgotten) {
    TRIGGER* lever = AddSwitch("");
    lever->OnCollision("Taxi", nullptr);
    ASSERT_EQ(TRIGGER::currentTrigger, lever);
    app->DeleteLevelObjects();
    EXPECT_EQ(TRIGGER::currentTrigger, nullptr);
}

// In the real loop the cab resting on the switch fires it once in 60 frames, opening the gate;
// moved off, it lets go, and resting again fires it once more, closing the gate and stepping the
// picture back to 0.
TEST_F(SwitchTest, TheCabRestingOnTheSwitchFiresItOnce) {
    SlidingDoor* gate = AddDoor("VSLIDER", "Gate1", 600, 100);
    TRIGGER* lever = AddSwitch("Gate1");
    Taxi& cab = app->m_taxi;
    // Centres the cab on the switch: its top-left is the switch's centre less half the cab's size.
    PlaceCab(lever->WorldXCenter() - cab.Width() / 2, lever->WorldYCenter() - cab.Height() / 2);
    ASSERT_TRUE(cab.Intersects(*lever));
    Frame(60);
    EXPECT_TRUE(gate->open);
    EXPECT_EQ(lever->GetCurrentImage(), 1);
    EXPECT_EQ(TRIGGER::currentTrigger, lever);

    // (50, 50) is off the switch; the frames run after it also let the gate finish opening, so the
    // next firing is not refused.
    cab.SetWorldPos(50, 50);
    LetDoorsRun();
    EXPECT_EQ(TRIGGER::currentTrigger, nullptr);
    PlaceCab(lever->WorldXCenter() - cab.Width() / 2, lever->WorldYCenter() - cab.Height() / 2);
    Frame(60);
    EXPECT_FALSE(gate->open);
    EXPECT_EQ(lever->GetCurrentImage(), 0);
    app->DeleteLevelObjects();
}

// --- Transporters -----------------------------------------------------------------------------

TEST_F(SpecialTest, TransportersAreNumberedInFileOrder) {
    // A stale count of 2 shows that adding transporters sets the teleport count to 0.
    app->m_taxi.teleportCount = 2;
    // Transporters at x 100, 300 and 500 take indexes 0, 1 and 2 in the order added, and go to
    // their own list, none to the generic pieces.
    for (int i = 0; i < 3; ++i) Piece(Keys("Transporter", 0, 100 + 200 * i, 300));
    ASSERT_EQ(app->m_transporters.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app->m_transporters[i]->index, i);
        EXPECT_EQ(app->m_transporters[i]->WorldX(), 100 + 200 * i);
    }
    EXPECT_EQ(app->m_taxi.teleportCount, 0);
    EXPECT_TRUE(app->m_pieces.IsEmpty());
}

// The field is registered but not drawn and 64 wide; its three parts are drawn, centred on it,
// looping frames 0-3, 4-7 and 8-11 every 100, 200 and 300 ms.
TEST_F(SpecialTest, TransporterIsThreeShimmeringPartsOverAnInvisibleField) {
    Piece(Keys("Transporter", 0, 400, 300));
    TRANSPORTER* t = app->m_transporters.GetHead();
    EXPECT_EQ(t->m_draw, 0);
    EXPECT_EQ(t->GetType(), "Transporter");
    EXPECT_TRUE(t->IsRegistered());
    EXPECT_EQ(t->Width(), 64);
    struct Row {
        std::vector<int> frames;
        int delay;
    } rows[] = {{{0, 1, 2, 3}, 100}, {{4, 5, 6, 7}, 200}, {{8, 9, 10, 11}, 300}};
    for (int i = 0; i < 3; ++i) {
        KvSprite& part = t->parts[i];
        EXPECT_TRUE(part.IsRegistered()) << i;
        EXPECT_TRUE(part.IsAnimating()) << i;
        EXPECT_EQ(part.m_draw, 1) << i;
        EXPECT_EQ(part.WorldXCenter(), t->WorldXCenter()) << i;
        EXPECT_EQ(part.WorldYCenter(), t->WorldYCenter()) << i;
        const KvAnimationInfo info = part.GetAnimationInfo();
        EXPECT_EQ(info.set, rows[i].frames) << i;
        EXPECT_EQ(info.delay, rows[i].delay) << i;
        EXPECT_FALSE(info.oneShot) << i;
    }
    // After 450 ms each part still shows a frame from its own set.
    Frame(45);
    for (int i = 0; i < 3; ++i) {
        const int frame = t->parts[i].GetCurrentImage();
        EXPECT_GE(frame, 4 * i) << i;
        EXPECT_LT(frame, 4 * i + 4) << i;
    }
    // The lens: a 64 px square at the field's top-left, on the cab.
    KvLens* lens = t->lens;
    // CRect takes left, top, right, bottom: (400, 300) to (400 + 64, 300 + 64).
    EXPECT_EQ(CRect(*lens), CRect(400, 300, 464, 364));
    EXPECT_EQ(lens->ListenerCount(), 1);
    EXPECT_FALSE(lens->locked);
}

TEST_F(SpecialTest, TheLensStaysOnTheFieldAsTheWorldScrolls) {
    LUMEN::SetScrollLimits(RECT{0, 0, 4000, 4000});
    Piece(Keys("Transporter", 0, 400, 300));
    TRANSPORTER* t = app->m_transporters.GetHead();
    // Scrolling by (-150, -40) puts the world position at x 150; after a draw the lens sits at
    // (400 - 150, 300 - 40) = (250, 260).
    LUMEN::Scroll(-150, -40);
    ASSERT_EQ(LUMEN::GetWorldPos().x, 150);
    t->DrawToBack();
    EXPECT_EQ(CRect(*t->lens), CRect(250, 260, 314, 324));
}

// The cab at (410, 320) is inside the field at (400, 300); drawing the field before the cab must
// change the frame's hash.
TEST_F(SpecialTest, TheFieldTheCabPassesMagnifiesIt) {
    Taxi& cab = app->m_taxi;
    PlaceCab(410, 320);
    auto drawCab = [&](std::initializer_list<KvOverlay*> fields) {
        LUMEN::BackBuffer().Fill(0);
        for (KvOverlay* o : fields) o->DrawToBack();
        cab.DrawToBack();
        LUMEN::Flip();
        return harness->FrameHash();
    };
    const uint64_t plain = drawCab({});
    Piece(Keys("Transporter", 0, 400, 300));
    const uint64_t magnified = drawCab({app->m_transporters.GetHead()});
    ASSERT_NE(magnified, plain);
    // A second field elsewhere, made later: the one the cab is in still magnifies it.
    Piece(Keys("Transporter", 0, 1000, 300));
    // Drawn in the reverse of their making, the two fields must give the single field's hash.
    EXPECT_EQ(drawCab({app->m_transporters.GetTail(), app->m_transporters.GetHead()}), magnified);
    // The fields gone, the cab is drawn plainly again.
    app->DeleteLevelObjects();
    EXPECT_EQ(drawCab({}), plain);
}

// --- A bundled level ----------------------------------------------------------------------------

TEST_F(SpecialTest, TheHarbourLevelBuildsItsSpecialPieces) {
    // Level 1-3: three signs after their projectors, two transporters, a switch, a gate and a hatch.
    app->ResetGame();
    // Level 1-3 must be selectable after the game is reset.
    ASSERT_TRUE(app->SetCurrLevel(LEVEL(1, 3)));
    // Captures only the warnings raised while the level is built; none may mention a projector.
    KvLogCapture log;
    app->ChangeState(START_LEVEL);
    ASSERT_EQ(app->CurrentState(), START_LEVEL);
    EXPECT_EQ(log.WarningsContaining("projector"), 0);
    EXPECT_EQ(app->m_projectors.GetCount(), 3);
    ASSERT_EQ(app->m_numbers.GetCount(), 3);
    for (POSITION pos = app->m_numbers.GetHeadPosition(); pos;) {
        const NUMBER* sign = app->m_numbers.GetNext(pos);
        EXPECT_TRUE(sign->HasPicture()) << sign->number;
        EXPECT_TRUE(sign->beam.HasPicture()) << sign->number;
        EXPECT_FALSE(sign->active) << sign->number;
    }
    ASSERT_EQ(app->m_transporters.GetCount(), 2);
    EXPECT_EQ(app->m_transporters[0]->index, 0);
    EXPECT_EQ(app->m_transporters[1]->index, 1);
    int switches = 0, doors = 0;
    // Counts generic pieces by their dynamic type; transporters sit in their own list, not among
    // these.
    for (POSITION pos = app->m_pieces.GetHeadPosition(); pos;) {
        PIECE* piece = app->m_pieces.GetNext(pos);
        switches += dynamic_cast<TRIGGER*>(piece) != nullptr;
        doors += dynamic_cast<SlidingDoor*>(piece) != nullptr;
    }
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(doors, 2);
    // Leaves the level through INTRO and clears it before teardown deletes what remains.
    app->ChangeState(INTRO);
    app->ClearLevel();
}
