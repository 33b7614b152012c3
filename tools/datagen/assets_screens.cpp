// Pictures of the screens around play: loading splash, menu backdrop and title,
// intro buttons and texts, instructions, notices, intermission cockpit, game over,
// end-of-level tally, next mission, high scores and options.
#include "art.h"
#include "asset_list.h"
#include "rng.h"
#include "sheet.h"

#include <cmath>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgba kMenuBlue = Rgb(50, 80, 160);

TextStyle Heading(int scale, Rgba colour = pal::kGold) {
    TextStyle st = Label(scale, colour);
    st.shadow = WithAlpha(Rgb(0, 0, 0), 170);
    return st;
}

Canvas Logo(int w, int h, int scale) {
    Canvas c(w, h);
    TextStyle st = Label(scale, pal::kWhite);
    st.bold = true;
    const std::string text = "HOVERFARE II";
    const int tw = PixelFont::TextWidth(text, st), th = PixelFont::TextHeight(st);
    const int x0 = (w - tw) / 2, y0 = (h - th) / 2 - scale;
    Canvas letters(w, h);
    PixelFont::Draw(letters, x0, y0, text, st);
    // Yellow to orange down the letters, like the cab.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba p = letters.Get(x, y);
            if (p.a && p.r > 200 && p.g > 200)
                letters.Set(x, y,
                            Mix(Rgb(255, 230, 80), Rgb(240, 130, 30), (y - y0) / static_cast<double>(th)));
        }
    c.Blit(letters, 0, 0);
    // Chequered band under the name.
    const int by = y0 + th + scale;
    for (int x = x0; x < x0 + tw; x += scale)
        for (int r = 0; r < 2; ++r)
            c.FillRect(x, by + r * scale, scale, scale, ((x - x0) / scale + r) % 2 ? pal::kInk : pal::kWhite);
    return c;
}

void Splash(Output& out) {
    Canvas c = StarField(800, 600, "brinmoorloading", 500, Rgb(120, 60, 160));
    c.Blit(Logo(600, 120, 7), 100, 180);
    PixelFont::DrawCentred(c, 400, 420, "LOADING", Heading(4, pal::kWhite));
    out.Picture("brinmoorloading.jpg", c);
    out.Picture("stars.jpg", StarField(800, 600, "stars", 700, Rgb(90, 60, 170)));
}

void Title(Output& out) {
    out.Masked("title.jpg", "title_mask.bmp", Logo(600, 120, 7), false);
    Canvas glass(712, 180, Rgb(120, 170, 220));
    glass.VGradient(0, 0, 712, 180, Rgb(170, 210, 240), Rgb(60, 100, 160));
    glass.FrameRect(0, 0, 712, 180, Rgb(220, 240, 255), 3);
    for (int i = 0; i < 3; ++i) glass.Line(40 + i * 30, 170, 140 + i * 30, 10, 6, WithAlpha(pal::kWhite, 60));
    out.Picture("titleglass.jpg", glass);
}

// The five big intro buttons share one silhouette, so they share one mask. Their places are fixed:
// the mode row at x 195 and 443, the planet row at 98, 330 and 563. At 150 px wide both rows sit
// on the screen's centre within 6 px (one mask cannot centre both exactly: their spacings differ).
constexpr int kIntroButtonW = 150, kIntroButtonH = 54, kIntroButtonRadius = 14;

Canvas IntroFace(const std::string& label, int state, int planet) {
    Canvas c(kIntroButtonW, kIntroButtonH);
    const Rgba base = planet ? Rgb(40, 60, 120) : kMenuBlue;
    const Rgba fill = state == 1 ? Shade(base, 1.35) : state == 2 ? Shade(base, 0.8) : base;
    const int dy = state == 2 ? 1 : 0;
    c.FillRect(0, 0, kIntroButtonW, kIntroButtonH, Rgb(0, 0, 0));
    Plate(c, 0, 0, kIntroButtonW, kIntroButtonH, fill, kIntroButtonRadius);
    int textY = kIntroButtonH / 2;
    if (planet) {
        // A small planet above the name.
        const Rgba planetColours[3] = {Rgb(250, 140, 80), Rgb(60, 170, 160), Rgb(200, 40, 60)};
        const Rgba pc = planetColours[planet - 1];
        const int cx = kIntroButtonW / 2, cy = 14 + dy;
        c.Line(cx - 14, cy + 4, cx + 14, cy - 4, 2, Mix(pc, pal::kWhite, 0.6));
        c.FillCircle(cx, cy, 8, pc);
        c.FillCircle(cx - 2, cy - 2, 3, Mix(pc, pal::kWhite, 0.4));
        textY = 36;
    }
    TextStyle st = Label(2, state == 1 ? pal::kGold : pal::kWhite);
    st.shadow = WithAlpha(Rgb(0, 0, 0), 170);
    PixelFont::DrawCentred(c, kIntroButtonW / 2, textY + dy, label, st);
    return c;
}

// The veil the intro lays over a choice that is still locked: the button's silhouette darkened,
// with a padlock at its left end, clear of every label that can be locked.
void LockedVeil(Output& out) {
    Canvas c(kIntroButtonW, kIntroButtonH);
    c.FillRoundRect(0, 0, kIntroButtonW, kIntroButtonH, kIntroButtonRadius, WithAlpha(Rgb(16, 18, 28), 150));
    const Rgba steel = pal::kSteelLight, body = pal::kGold;
    c.Ring(10.5, 25, 3, 5, steel);
    c.FillRect(4, 26, 13, 11, body);
    c.FrameRect(4, 26, 13, 11, pal::kInk, 1);
    c.FillRect(9, 29, 3, 5, pal::kInk);
    out.Masked("States\\INTRO\\locked.png", "States\\INTRO\\locked_mask.bmp", c, false);
}

void IntroButtons(Output& out) {
    Canvas shape(kIntroButtonW, 3 * kIntroButtonH);
    for (int i = 0; i < 3; ++i)
        shape.FillRoundRect(0, i * kIntroButtonH, kIntroButtonW, kIntroButtonH, kIntroButtonRadius,
                            pal::kWhite);
    out.WriteFile("States\\INTRO\\button_mask.bmp", EncodeMaskBmp(shape));
    struct B {
        const char* file;
        const char* label;
        int planet;
    };
    const B buttons[5] = {{"hoverfare2.bmp", "HOVERFARE 2", 0},
                          {"expert.bmp", "EXPERT", 0},
                          {"Veredodaza.bmp", "VUZEVERIVU", 1},
                          {"Zizaz7.bmp", "ZIZAZ7", 2},
                          {"DARUVIVI.bmp", "DAZERIRED", 3}};
    for (const B& b : buttons) {
        Canvas col(kIntroButtonW, 3 * kIntroButtonH);
        for (int s = 0; s < 3; ++s) col.CopyFrom(IntroFace(b.label, s, b.planet), 0, s * kIntroButtonH);
        // Outside the shared mask the colour never shows.
        for (int y = 0; y < col.Height(); ++y)
            for (int x = 0; x < col.Width(); ++x)
                if (!shape.Get(x, y).a) col.Set(x, y, Rgb(0, 0, 0));
        out.Picture(std::string("States\\INTRO\\") + b.file, col);
    }
    LockedVeil(out);
}

void KeyedButton(Output& out, const std::string& name, const std::string& label, int w, int h, Rgba base,
                 int scale = 2) {
    out.Keyed(name, ButtonColumn(label, w, h, 3, base, scale));
}

void MaskedHeading(Output& out, const std::string& name, const std::string& text, int w, int h, int scale,
                   Rgba colour = pal::kGold) {
    const std::string stem = name.substr(0, name.size() - 4);
    out.Masked(name, stem + "_mask.bmp", TextLines(text, w, h, Heading(scale, colour)), false);
}

void IntroTexts(Output& out) {
    MaskedHeading(out, "States\\INTRO\\semode.png", "SELECT MODE", 440, 40, 4);
    MaskedHeading(out, "States\\INTRO\\select_planet.png", "SELECT PLANET", 440, 40, 4);
    MaskedHeading(out, "States\\INTRO\\modetext.png",
                  "HOVERFARE 2: THE STANDARD GAME\nEXPERT: HARDER, FOR FINISHED GAMES", 560, 60, 2,
                  pal::kWhite);
    MaskedHeading(out, "States\\INTRO\\planettext.png", "FINISH A PLANET TO OPEN THE NEXT", 720, 60, 3,
                  pal::kWhite);
    // The bottom row stands at x 7, 239, 442 and 595: with the outer buttons 198 px wide and the
    // inner ones 119 px the row is symmetric about the screen's centre (7 px free at both edges).
    // "BACK" takes the place of "QUIT".
    KeyedButton(out, "States\\INTRO\\quitbutton.png", "QUIT", 198, 56, Rgb(160, 50, 50));
    KeyedButton(out, "States\\INTRO\\btn_options.png", "OPTIONS", 119, 56, kMenuBlue);
    KeyedButton(out, "States\\INTRO\\btn_help.png", "HELP", 119, 56, kMenuBlue);
    KeyedButton(out, "States\\INTRO\\btn_highscores.png", "HIGH SCORES", 198, 56, kMenuBlue);
    KeyedButton(out, "States\\INTRO\\btn_back.png", "BACK", 198, 56, kMenuBlue);
}

void SharedButtons(Output& out) {
    KeyedButton(out, "States\\btn_ok.png", "OK", 190, 56, Rgb(40, 150, 70), 3);
    KeyedButton(out, "States\\btn_playagain.png", "PLAY AGAIN", 190, 56, Rgb(40, 150, 70));
    KeyedButton(out, "States\\HIGHSCORES\\btn_websubmit.png", "SUBMIT", 190, 56, kMenuBlue);
}

void HelpPage(Output& out, int n, const std::vector<std::string>& lines) {
    Canvas c(800, 375, Rgb(14, 18, 40));
    c.VGradient(0, 0, 800, 375, Rgb(18, 24, 56), Rgb(8, 10, 26));
    TextStyle head = Heading(3);
    PixelFont::DrawCentred(c, 400, 26, lines[0], head);
    TextStyle body = Label(2, Rgb(220, 230, 255), kClear);
    int y = 64;
    for (size_t i = 1; i < lines.size(); ++i, y += 26) PixelFont::Draw(c, 60, y, lines[i], body);
    PixelFont::Draw(c, 700, 350, "PAGE " + std::to_string(n), Label(1, Rgb(140, 150, 190), kClear));
    out.Picture("States\\INSTRUCTIONS\\instructions_page" + std::to_string(n) + ".png", c);
}

void Instructions(Output& out) {
    Canvas top(800, 125);
    top.VGradient(0, 0, 800, 125, Rgb(40, 60, 130), Rgb(18, 24, 56));
    top.FillRect(0, 121, 800, 4, pal::kGold);
    PixelFont::Draw(top, 420, 52, "HOW TO DRIVE", Heading(3, pal::kWhite));
    out.Picture("States\\INSTRUCTIONS\\background_top.png", top);
    Canvas bottom(800, 100);
    bottom.VGradient(0, 0, 800, 100, Rgb(18, 24, 56), Rgb(40, 60, 130));
    bottom.FillRect(0, 0, 800, 4, pal::kGold);
    out.Picture("States\\INSTRUCTIONS\\background_bottom.png", bottom);
    const std::vector<std::vector<std::string>> pages = {
        {"CONTROLS", "ARROW KEYS FIRE THE JETS.", "HOLD LEFT OR RIGHT TO TURN THE CAB.",
         "SPACE LOWERS AND RAISES THE GEAR.", "WITH THE GEAR DOWN THE SIDE JETS DO NOT FIRE:",
         "RAISE THE GEAR TO FLY LEFT OR RIGHT.", "TAB SHOWS THE RADAR.", "ESCAPE PAUSES THE GAME."},
        {"FARES", "PASSENGERS WAIT BY NUMBERED PADS.", "LAND ON THEIR PAD WITH THE GEAR DOWN.",
         "THEY TELL YOU WHERE TO GO.", "THE FARE FALLS WHILE THEY WAIT,", "A GENTLE RIDE EARNS A TIP."},
        {"FUEL AND LANDING", "THRUST BURNS FUEL.", "LAND ON A FUEL PAD TO BUY MORE.",
         "TOUCH DOWN SLOWLY: A HARD LANDING", "OR A FAST BUMP WRECKS THE CAB."},
        {"EXITS", "SOME PASSENGERS ASK TO GO UP.",
         "THE BEAM OF THE EXIT DOOR SWITCHES OFF:", "FLY OUT THROUGH IT TO THE NEXT LEVEL."},
        {"HAZARDS", "LASERS, MINES, CANNONS AND LAVA", "DESTROY THE CAB AT ONCE.",
         "SWITCHES OPEN GATES AND BRIDGES."},
        {"POLICE AND BONUSES", "PARK TOO LONG AND THE POLICE", "ROBOT WRITES A TICKET OR TOWS YOU.",
         "BALLOONS CARRY FUEL, COINS, REPAIRS", "AND EXTRA CABS."},
        {"PLANETS", "VUZEVERIVU: A CITY AT DUSK.", "ZIZAZ7: MINES AND FACTORIES.",
         "DAZERIRED: STATIONS IN SPACE.", "FINISH A PLANET TO OPEN THE NEXT."},
    };
    for (size_t i = 0; i < pages.size(); ++i) HelpPage(out, static_cast<int>(i) + 1, pages[i]);

    Canvas check(220, 80, Rgb(18, 24, 56));
    for (int f = 0; f < 2; ++f) {
        const int y = f * 40;
        Recess(check, 6, y + 8, 24, 24, Rgb(230, 235, 245));
        if (f) {
            check.Line(10, y + 20, 16, y + 27, 3, Rgb(40, 150, 70));
            check.Line(16, y + 27, 27, y + 11, 3, Rgb(40, 150, 70));
        }
        PixelFont::Draw(check, 40, y + 13, "SHOW AT START", Label(2, pal::kWhite));
    }
    out.Picture("States\\INSTRUCTIONS\\checkbox.png", check);
    out.Picture("States\\INSTRUCTIONS\\btn_more.png", ButtonColumn("MORE", 200, 56, 3, kMenuBlue, 3));
    out.Picture("States\\INSTRUCTIONS\\btn_play.png", ButtonColumn("PLAY", 200, 56, 3, Rgb(40, 150, 70), 3));

    Canvas icon(40, 40, Rgb(18, 24, 56));
    icon.Ring(16, 16, 9, 12, pal::kSteelLight);
    icon.FillCircle(16, 16, 9, Rgb(150, 200, 240));
    icon.Line(25, 25, 36, 36, 4, Rgb(120, 80, 40));
    out.Picture("States\\INSTRUCTIONS\\glass (icon).png", icon);
    out.Keyed("States\\INSTRUCTIONS\\logo.png", Logo(300, 100, 3));
    Canvas planet = MakeSheet({10, 2, 20, 32, 32}, [](Canvas& c, int f) {
        c.FillCircle(16, 16, 13, Rgb(60, 140, 200));
        for (int band = 0; band < 3; ++band) {
            const double off = std::fmod(f * 1.6 + band * 9, 26.0) - 13;
            c.FillEllipse(16 + off, 9 + band * 7, 5, 2.5, Rgb(80, 180, 90));
        }
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) > 13) c.Set(x, y, kClear);
        c.Bevel(1.25, 0.6);
    });
    out.Keyed("States\\INSTRUCTIONS\\planet.png", planet);
    // The screen puts this picture 50 px up-left of the mouse and the lens 36 px up-left of it, so
    // the lens (100 px wide) is centred 14 px down-right of the picture's centre: the ring frames
    // the part the lens visibly enlarges.
    Canvas lens(100, 100);
    lens.Ring(64, 64, 31, 35, pal::kSteelLight);
    lens.Ring(64, 64, 31, 32, pal::kInk);
    out.Keyed("States\\INSTRUCTIONS\\glass (100).png", lens);
}

void Notices(Output& out) {
    out.Keyed("States\\NOT_AVAILABLE\\must_complete_all_levels.png",
              TextPicture("COMPLETE ALL LEVELS", 600, 60, Heading(4)));
    out.Keyed("States\\NOT_AVAILABLE\\from_prev_planet.png",
              TextPicture("OF THE PREVIOUS PLANET FIRST", 600, 50, Heading(3, pal::kWhite)));
    out.Keyed("States\\NOT_AVAILABLE\\from_prev_mode.png",
              TextPicture("OF THE STANDARD GAME FIRST", 600, 50, Heading(3, pal::kWhite)));
    // "GAME" in the left half of the left picture, "OVER" in the right one: they meet at x 400.
    Canvas left(400, 90);
    left.Blit(TextPicture("GAME", 200, 90, Heading(8, Rgb(255, 80, 60))), 0, 0);
    out.Masked("States\\GAME_OVER\\game_over_text_left.png",
               "States\\GAME_OVER\\game_over_text_left_mask.bmp", left, false);
    out.Masked("States\\GAME_OVER\\game_over_text_right.png",
               "States\\GAME_OVER\\game_over_text_right_mask.bmp",
               TextPicture("OVER", 200, 90, Heading(8, Rgb(255, 80, 60))), false);
    Canvas high(360, 48), scores(360, 48);
    high.Blit(TextPicture("HIGH", 150, 48, Heading(5)), 0, 0);
    scores.Blit(TextPicture("SCORES", 210, 48, Heading(5)), 150, 0);
    out.Masked("States\\HIGHSCORES\\highscore_text1.png", "States\\HIGHSCORES\\highscore_text1_mask.bmp",
               high, false);
    out.Masked("States\\HIGHSCORES\\highscore_text2.png", "States\\HIGHSCORES\\highscore_text2_mask.bmp",
               scores, false);
}

// The tally's digit cells. The screen writes its "$", "." and ":" with the earth font (glyphs 14 px
// tall, one pixel below the top of their 16 px cells) at fixed offsets from the fields: the "." 7 px
// left of the cents, the "$" 5 px left of the dollars, the ":" 10 px left of the seconds and 3 px
// up, and the rows stand at fixed offsets from the panel's corner, the cents 105 px right of the
// dollars. Cells 30 px wide close that gap so "$", dollars, "." and cents read as one amount, the
// glyph sits 13 px into its cell so the "." falls midway between the dollars and the cents, and
// the digits share the earth font's rows, so all of them stand on one baseline.
constexpr int kTallyCellW = 30, kTallyCellH = 16;
constexpr int kTallyGlyphX = 13, kTallyGlyphY = 1;

// One digit of the pixel font, each font pixel 3 px wide and 2 px tall (15 x 14).
void DrawTallyDigit(Canvas& c, int x, int y, char digit, Rgba colour) {
    for (int row = 0; row < PixelFont::kGlyphH; ++row)
        for (int col = 0; col < PixelFont::kGlyphW; ++col)
            if (PixelFont::Row(digit, row) & (0x10u >> col))
                c.FillRect(x + col * 3, y + row * 2, 3, 2, colour);
}

void EndLevel(Output& out) {
    // Field places in panel coordinates, from the screen's offsets (panel 520 x 320): the money
    // rows' dollars at x 305 and cents at 410, the minutes at 335, the fuel's dollars at 160 and
    // cents at 265; the rows' tops at y 114, 154, 194 (fares, tips, time) and 269 (fuel).
    Canvas c(520, 320);
    Plate(c, 0, 0, 520, 320, Rgb(30, 46, 84), 18);
    PixelFont::DrawCentred(c, 260, 44, "LEVEL COMPLETE", Heading(4));
    const char* labels[4] = {"FARES", "TIPS", "TIME", "FUEL"};
    const int tops[4] = {114, 154, 194, 269};
    // Each box holds "$999.99" (or "99:99") with 8 px to spare on either side.
    const int boxLeft[4] = {281, 281, 281, 136};
    for (int i = 0; i < 4; ++i) {
        // Labels as tall as the digits, on their baseline (the row's top + 14).
        PixelFont::Draw(c, 40, tops[i] + 1, labels[i], Label(2, pal::kWhite));
        Recess(c, boxLeft[i], tops[i] - 8, 196, 31, Rgb(12, 16, 32));
    }
    c.FillRect(34, 244, 452, 2, Rgb(90, 110, 160));
    out.Masked("States\\END_LEVEL\\endlevelpanel.png", "States\\END_LEVEL\\endlevelpanel_mask.bmp", c, true);
    out.Picture("States\\END_LEVEL\\btn_ok.jpg", ButtonColumn("OK", 100, 40, 3, Rgb(40, 150, 70), 2));
    Canvas digits = MakeSheet({10, 1, 10, kTallyCellW, kTallyCellH}, [](Canvas& d, int f) {
        DrawTallyDigit(d, kTallyGlyphX, kTallyGlyphY, static_cast<char>('0' + f), pal::kWhite);
    });
    out.Masked("States\\END_LEVEL\\endlevel_digits.png", "States\\END_LEVEL\\endlevel_digits_mask.bmp",
               digits, false);
}

void NextMission(Output& out) {
    // A glowing circle that shrinks over 40 frames on an opaque dark cell; the mission screen
    // tiles the screen with these cells and plays them backwards, so the circles swell.
    Canvas sheet = MakeSheet({5, 8, 40, 80, 60}, [](Canvas& c, int f) {
        // Dim and close to the background, so the white mission text that rises over them
        // stays easy to read.
        c.Fill(Rgb(8, 10, 28));
        const double r = 27.0 * (1.0 - f / 39.0);
        if (r > 0.5) {
            c.FillCircle(40, 30, r, Rgb(16, 22, 56));
            c.Ring(40, 30, std::max(0.0, r - 2), r, Rgb(30, 42, 96));
        }
    });
    out.Masked("States\\NEXT_MISSION\\shrinking_circle.png",
               "States\\NEXT_MISSION\\shrinking_circle_mask.bmp", sheet, true);
    KeyedButton(out, "States\\NEXT_MISSION\\btn_Next.png", "NEXT", 160, 48, Rgb(40, 150, 70));
    KeyedButton(out, "States\\NEXT_MISSION\\btn_retire.png", "RETIRE", 160, 48, Rgb(160, 50, 50));
    KeyedButton(out, "States\\NEXT_MISSION\\btn_skip.png", "SKIP", 160, 48, kMenuBlue);
}

void Options(Output& out) {
    Canvas text(420, 240);
    PixelFont::DrawCentred(text, 210, 30, "OPTIONS", Heading(5));
    const char* labels[3] = {"MUSIC", "VOLUME", "SOUND"};
    const int rows[3] = {340, 385, 433};
    for (int i = 0; i < 3; ++i)
        PixelFont::Draw(text, 230, rows[i] - 253 + 12, labels[i], Heading(3, pal::kWhite));
    out.Masked("States\\OPTIONS\\text.png", "States\\OPTIONS\\text_mask.bmp", text, false);
    Canvas onoff(96, 80);
    onoff.CopyFrom(ButtonFace("OFF", 96, 40, Rgb(120, 50, 50), 2, 0), 0, 0);
    onoff.CopyFrom(ButtonFace("ON", 96, 40, Rgb(40, 150, 70), 2, 0), 0, 40);
    out.Keyed("States\\OPTIONS\\btn_onoff.png", onoff);
    Canvas bar(300, 40);
    Plate(bar, 0, 4, 300, 32, pal::kSteel, 8);
    Recess(bar, 7, 12, 286, 16);
    out.Keyed("States\\OPTIONS\\volume_bar.png", bar);
    Canvas fill(284, 14);
    fill.HGradient(0, 0, 284, 14, Rgb(40, 150, 70), Rgb(250, 220, 60));
    out.Picture("States\\OPTIONS\\volume_bar_percent.png", fill);
    Canvas knob(16, 14, pal::kSteelLight);
    knob.FrameRect(0, 0, 16, 14, pal::kInk);
    knob.FillRect(7, 3, 2, 8, pal::kSteelDark);
    out.Picture("States\\OPTIONS\\volume_bar_dragger.png", knob);
}

// A 3 x 5 face for the cockpit's tiny read-out: the characters its lines use.
struct TinyGlyph {
    char c;
    const char* rows[5];
};
const TinyGlyph kTinyGlyphs[] = {
    {'A', {"###", "# #", "###", "# #", "# #"}}, {'B', {"## ", "# #", "## ", "# #", "## "}},
    {'C', {"###", "#  ", "#  ", "#  ", "###"}}, {'D', {"## ", "# #", "# #", "# #", "## "}},
    {'E', {"###", "#  ", "## ", "#  ", "###"}}, {'F', {"###", "#  ", "## ", "#  ", "#  "}},
    {'G', {"###", "#  ", "# #", "# #", "###"}}, {'I', {"###", " # ", " # ", " # ", "###"}},
    {'J', {"  #", "  #", "  #", "# #", "###"}}, {'K', {"# #", "# #", "## ", "# #", "# #"}},
    {'L', {"#  ", "#  ", "#  ", "#  ", "###"}}, {'M', {"# #", "###", "###", "# #", "# #"}},
    {'N', {"## ", "# #", "# #", "# #", "# #"}}, {'O', {"###", "# #", "# #", "# #", "###"}},
    {'P', {"###", "# #", "###", "#  ", "#  "}}, {'R', {"## ", "# #", "## ", "# #", "# #"}},
    {'S', {"###", "#  ", "###", "  #", "###"}}, {'T', {"###", " # ", " # ", " # ", " # "}},
    {'U', {"# #", "# #", "# #", "# #", "###"}}, {'V', {"# #", "# #", "# #", "# #", " # "}},
    {'1', {" # ", "## ", " # ", " # ", "###"}}, {'2', {"## ", "  #", " # ", "#  ", "###"}},
};

void DrawTinyText(Canvas& c, int x, int y, const std::string& text, Rgba colour) {
    for (char ch : text) {
        for (const TinyGlyph& g : kTinyGlyphs) {
            if (g.c != ch) continue;
            for (int r = 0; r < 5; ++r)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[r][col] == '#') c.Set(x + col, y + r, colour);
        }
        x += 4;
    }
}

void Cockpit(Output& out) {
    Canvas c(800, 600);
    // Frame and dashboard; the window (keyed) lets the star burst show through.
    c.VGradient(0, 0, 800, 600, Rgb(70, 76, 96), Rgb(30, 32, 44));
    std::vector<Pt> window = {{70, 40}, {730, 40}, {780, 330}, {20, 330}};
    Canvas hole(800, 600);
    hole.FillPolygon(window, pal::kWhite);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (hole.Get(x, y).a) c.Set(x, y, kClear);
    // Two struts part the window into three panes; the middle pane is clear, as the dice hang
    // there (centred at 400, 210) from a mirror at the top of the window.
    c.Line(250, 40, 240, 330, 8, Rgb(50, 54, 70));
    c.Line(550, 40, 560, 330, 8, Rgb(50, 54, 70));
    c.FillRect(397, 40, 6, 126, Rgb(50, 54, 70));
    c.FillRoundRect(362, 164, 76, 24, 6, Rgb(36, 38, 50));
    c.FillRoundRect(366, 168, 68, 16, 4, Rgb(120, 140, 170));
    c.Line(370, 172, 384, 180, 2, WithAlpha(pal::kWhite, 120));
    c.FillRect(0, 340, 800, 260, Rgb(44, 48, 62));
    c.VGradient(0, 340, 800, 30, Rgb(90, 96, 120), Rgb(44, 48, 62));
    // Instrument recesses where the animated parts sit.
    Recess(c, 156, 367, 104, 24, Rgb(12, 14, 20));
    Recess(c, 528, 383, 104, 24, Rgb(12, 14, 20));
    Recess(c, 96, 490, 128, 56, Rgb(6, 16, 10));
    // The display naming the next planet sits on a plate of its own in the window's corner, so its
    // text never straddles the window frame.
    Recess(c, 12, 14, 206, 72, Rgb(14, 18, 26));
    for (int i = 0; i < 4; ++i) {
        const double gx = 300 + i * 60;
        c.FillCircle(gx, 450, 22, Rgb(20, 22, 30));
        c.Ring(gx, 450, 20, 22, pal::kSteelLight);
        c.Line(gx, 450, gx + 14 * std::cos(kPi * (0.8 + i * 0.3)), 450 - 14 * std::sin(kPi * (0.8 + i * 0.3)),
               2, pal::kRed);
    }
    out.Keyed("Cockpit-1.png", c.Crop(0, 0, 512, 512));
    out.Keyed("Cockpit-2.png", c.Crop(512, 0, 288, 512));
    out.Picture("Cockpit-3.png", c.Crop(0, 512, 512, 88));
    out.Picture("Cockpit-4.png", c.Crop(512, 512, 288, 88));

    Canvas dice = MakeSheet({2, 3, 6, 40, 40}, [](Canvas& d, int f) {
        const double swing = std::sin(f / 6.0 * 2 * kPi) * 8;
        d.Line(20, 0, 20 + swing, 14, 1, pal::kInk);
        Canvas die(40, 40);
        die.FillRoundRect(12, 14, 16, 16, 3, pal::kWhite);
        die.FillCircle(16, 18, 1.5, pal::kInk);
        die.FillCircle(20, 22, 1.5, pal::kInk);
        die.FillCircle(24, 26, 1.5, pal::kInk);
        die.Outline(pal::kInk);
        d.Blit(die.Rotated(-swing * 2), static_cast<int>(swing), 0);
    });
    out.Masked("dice.png", "dice_mask.bmp", dice, true);
    Canvas mug = MakeSheet({5, 2, 10, 60, 60}, [](Canvas& m, int f) {
        m.Fill(Rgb(44, 48, 62));
        Rng rng("mug" + std::to_string(f));
        for (int i = 0; i < 5; ++i)
            m.Glow(30 + std::sin(f * 0.6 + i) * 5, 20 - i * 3 - (f % 3), 5, WithAlpha(Rgb(200, 200, 210), 90),
                   1.5);
        m.FillRoundRect(16, 26, 26, 30, 4, Rgb(200, 60, 50));
        m.Ring(44, 40, 5, 8, Rgb(200, 60, 50));
        m.FillEllipse(29, 27, 12, 3, Rgb(80, 40, 20));
    });
    out.Picture("mug.jpg", mug);
    for (int side = 0; side < 2; ++side) {
        Canvas lights = MakeSheet({4, 1, 4, 96, 16}, [side](Canvas& l, int f) {
            l.Fill(Rgb(12, 14, 20));
            const Rgba cols[3] = {pal::kRed, pal::kAmber, pal::kGreen};
            for (int i = 0; i < 8; ++i) {
                const bool on = ((i + f + side) % 4) < 2;
                l.FillCircle(7 + i * 12, 8, 4, on ? cols[i % 3] : Shade(cols[i % 3], 0.3));
            }
        });
        out.Picture(side ? "right_lights.jpg" : "left_lights.jpg", lights);
    }
    // The read-out lines stand only 6 or 7 px apart, so they use a 3 x 5 face: the 5 x 7 font
    // made the lines run into each other.
    const char* readout[8] = {"NAV OK",   "FUEL OK",  "GEAR UP", "CABIN 21C",
                              "RADAR ON", "METER ON", "JETS OK", "ALL CLEAR"};
    Canvas text =
        MakeSheet({1, 8, 8, 120, 7}, [&](Canvas& t, int f) { DrawTinyText(t, 2, 0, readout[f], pal::kLed); });
    out.Keyed("cockpit_scrolling_text.bmp", text);
}

} // namespace

void AddScreenAssets(AssetList& list) {
    list.push_back({"brinmoorloading.jpg", Splash});
    list.push_back({"title.jpg", Title});
    list.push_back({"States\\INTRO\\button_mask.bmp", IntroButtons});
    list.push_back({"States\\INTRO\\semode.png", IntroTexts});
    list.push_back({"States\\btn_ok.png", SharedButtons});
    list.push_back({"States\\INSTRUCTIONS\\background_top.png", Instructions});
    list.push_back({"States\\NOT_AVAILABLE\\must_complete_all_levels.png", Notices});
    list.push_back({"States\\END_LEVEL\\endlevelpanel.png", EndLevel});
    list.push_back({"States\\NEXT_MISSION\\shrinking_circle.png", NextMission});
    list.push_back({"States\\OPTIONS\\text.png", Options});
    list.push_back({"Cockpit-1.png", Cockpit});
}

} // namespace datagen
