// The play HUD: status panel and its parts, radar frame, on-screen texts, arrows,
// start-of-level and pause panels.
#include "art.h"
#include "asset_list.h"
#include "sheet.h"

#include "common/game_rules.h"

#include <cmath>

namespace datagen {

namespace {

// The canvas starts in this colour, but the full-size gradient painted next covers the whole 800 x
// 56 panel.
const Rgba kPanelBody = Rgb(58, 64, 82);

// Plain one-pixel text: the panel's labels and the unlit lamp captions.
TextStyle Small(Rgba colour) {
    // Only scale and colour are set; every other field keeps its TextStyle default.
    TextStyle st;
    st.scale = 1;
    st.colour = colour;
    return st;
}

void PanelLabel(Canvas& c, int x0, int x1, int y, const std::string& text) {
    const TextStyle st = Small(Rgb(200, 210, 230));
    // The left edge is (x0 + x1 - width) / 2, so the text's middle sits on the middle of x0..x1,
    // and integer division gives any odd spare pixel to the right side; "FARE" over 22..82 is
    // centred over the six read-out cells.
    PixelFont::Draw(c, (x0 + x1 - PixelFont::TextWidth(text, st)) / 2, y, text, st);
}

void Panel(Output& out) {
    Canvas c(800, 56, kPanelBody);
    c.VGradient(0, 0, 800, 56, Rgb(78, 86, 108), Rgb(36, 40, 54));
    c.FillRect(0, 0, 800, 2, Rgb(150, 160, 190));
    c.FillRect(0, 2, 800, 1, Rgb(20, 22, 30));
    // Rivets along the top edge; none on the "SPEED" label.
    for (int x = 6; x < 800; x += 40)
        if (x < 576 || x > 610) c.FillRect(x, 5, 2, 2, Rgb(120, 128, 150));
    // Fare and cash read-outs: 4 dollar and 2 cent digits in opaque cells of 10 x 14 at y 22 (x 22
    // and 114), read as money: a lit "$" before the cells and a decimal point on the baseline
    // under the meeting of dollars and cents (the cells cover everything between them).
    for (int x : {22, 114}) {
        // For the fare read-out (x 22) the recess spans x 6..86 and y 19..43, holding the "$" at x
        // 10 and the six cells at 22..82, with 4 px spare on the right.
        Recess(c, x - 16, 19, 80, 24);
        PixelFont::DrawGlyph(c, x - 12, 22, '$', 2, pal::kLed);
        // The 4 x 4 dot covers x+38..x+41, across x+40, where the fourth dollar cell meets the
        // first cent cell, and starts at y 36, the cells' bottom edge (22 + 14).
        c.FillRect(x + 38, 36, 4, 4, pal::kLed);
    }
    PanelLabel(c, 22, 82, 9, "FARE");
    PanelLabel(c, 114, 174, 9, "CASH");
    // Fuel gauge trough.
    PanelLabel(c, 217, 307, 20, "FUEL");
    // The trough is 94 x 16 at x 215, 2 px wider on each side than the 90 x 12 strip FuelGauge
    // draws; that strip's span, 217..307, is also the span the label is centred over.
    Recess(c, 215, 30, 94, 16);
    // Message window: the panel writes from x 320 with glyphs of 12 x 16 at y 12; the longest
    // message ("PAD 9 PLEASE", 144 px) keeps 8 px free on either side.
    Recess(c, 312, 6, 160, 30);
    // Velocity cross.
    Recess(c, 543, 9, 34, 34, Rgb(8, 18, 14));
    // The two 2-px lines cross at x 559..560, y 25..26, the middle of the 34 x 34 recess at (543,
    // 9), and each stops 2 px short of the recess edges.
    c.FillRect(559, 11, 2, 30, Rgb(30, 60, 40));
    c.FillRect(545, 25, 30, 2, Rgb(30, 60, 40));
    // Speed read-out.
    PanelLabel(c, 578, 608, 6, "SPEED");
    // The recess covers x 576..610, the same span the rivet loop leaves bare, with the label above
    // it at y 6.
    Recess(c, 576, 14, 34, 18);
    // Lamp sockets for the proximity warning and the gear indicator.
    Recess(c, 640, 0, 100, 26, Rgb(30, 20, 20));
    PixelFont::Draw(c, 664, 10, "PROXIMITY", Small(Rgb(80, 50, 50)));
    Recess(c, 747, 0, 46, 26, Rgb(20, 30, 20));
    PixelFont::Draw(c, 759, 10, "GEAR", Small(Rgb(50, 80, 50)));
    out.Picture("panel.png", c);
}

void FuelGauge(Output& out) {
    Canvas c(90, 12);
    for (int x = 0; x < 90; ++x) {
        // t runs from 0 to 1 across the 90 columns, blending red to yellow over the first half and
        // yellow to green over the second, so the halves meet at yellow: x 44 gives t 0.494,
        // almost pure yellow, and x 45 gives t 0.506, yellow with a trace of green.
        const double t = x / 89.0;
        const Rgba col = t < 0.5 ? Mix(pal::kRed, Rgb(250, 220, 40), t * 2)
                                 : Mix(Rgb(250, 220, 40), pal::kGreen, (t - 0.5) * 2);
        c.FillRect(x, 0, 1, 12, col);
        // Every sixth column (x 5, 11, ... 89, fifteen in all) is overdrawn at 0.6 shade, cutting
        // the strip into segments.
        if (x % 6 == 5) c.FillRect(x, 0, 1, 12, Shade(col, 0.6));
    }
    c.FillRect(0, 0, 90, 2, WithAlpha(pal::kWhite, 90));
    out.Picture("percent_fuel.bmp", c);
}

void TaxiIcon(Output& out) {
    Canvas c(20, 14, Rgb(48, 52, 68));
    // The cab picture at angle 0 is cropped and scaled to 18 x 8, then placed at (1, 4), leaving 1
    // px free at the left and right, 4 px above and 2 px below in the 20 x 14 icon.
    Canvas cab = DrawCab(0, false).Crop(0, 8, 64, 26).Scaled(18, 8);
    c.Blit(cab, 1, 4);
    out.Picture("taxi_icon.bmp", c);
}

void VelocityVector(Output& out) {
    // Frame 0 right half, 1 lower half, 2 left half, 3 upper half; each arm is a tapering bar.
    Canvas sheet = MakeSheet({4, 1, 4, 30, 30}, [](Canvas& c, int f) {
        Canvas right(30, 30);
        for (int x = 15; x < 30; ++x) {
            // t goes from 0 at x 15 to 1 at x 29, and half = 3 - int(1.5 t) stays 3 up to x 24 and
            // is 2 from x 25 on, so the bar is 6 rows tall (12..17) and then 4 (13..16), centred
            // between rows 14 and 15, while its colour shifts toward yellow.
            const double t = (x - 15) / 14.0;
            const int half = 3 - static_cast<int>(t * 1.5);
            right.FillRect(x, 15 - half, 1, 2 * half, Mix(pal::kLed, Rgb(255, 240, 80), t));
        }
        // All four frames come from the one right-pointing arm, so their lengths and tapers match.
        if (f == 0) c = right;
        if (f == 1) c = right.Rotated(-90);
        if (f == 2) c = right.MirrorX();
        if (f == 3) c = right.Rotated(90);
    });
    out.Keyed("velocity_vector.bmp", sheet);
}

void Lamp(Output& out, const std::string& name, int w, const std::string& text, Rgba colour) {
    Canvas c(w, 26, Rgb(20, 20, 24));
    // The lamp fills its whole w x 26 canvas, the size of its socket in the panel, and the rounded
    // body sits 2 px inside the recess on every side.
    Recess(c, 0, 0, w, 26, Rgb(20, 20, 24));
    c.FillRoundRect(2, 2, w - 4, 22, 5, colour);
    c.Glow(w / 2.0, 13, w / 2.0, WithAlpha(pal::kWhite, 90), 2);
    TextStyle st = Label(1, pal::kWhite, Shade(colour, 0.4));
    PixelFont::DrawCentred(c, w / 2, 13, text, st);
    out.Picture(name, c);
}

void RadarBorder(Output& out) {
    Canvas c(120, 120);
    Plate(c, 0, 0, 120, 120, pal::kSteel, 12);
    // Screws.
    for (int sx : {5, 113})
        for (int sy : {5, 113}) c.FillCircle(sx, sy, 2, pal::kSteelDark);
    // The keyed hole the radar shows through.
    for (int y = 10; y < 110; ++y)
        for (int x = 10; x < 110; ++x) c.Set(x, y, kClear);
    // The ink frame covers 9..110 on both axes, one pixel outside the 100 x 100 hole cleared at
    // 10..109, so it borders the hole without covering any of it.
    c.FrameRect(9, 9, 102, 102, pal::kInk);
    out.Keyed("radarborder.png", c);
}

void LoadingBar(Output& out) {
    Canvas c(300, 40, Rgb(20, 24, 34));
    Plate(c, 0, 0, 300, 40, Rgb(44, 50, 70), 8);
    PixelFont::Draw(c, 14, 13, "LOADING", Label(2, pal::kWhite));
    // The bar's recess runs from x 99 to 281, to the right of the "LOADING" text that starts at x
    // 14.
    Recess(c, 99, 16, 182, 11, Rgb(4, 6, 10));
    out.Picture("Loading.png", c);
}

void MaskedText(Output& out, const std::string& name, const std::string& text, int w, int h, int scale,
                Rgba colour) {
    TextStyle st = Label(scale, colour);
    st.shadow = WithAlpha(Rgb(0, 0, 0), 150);
    // The mask name replaces the last four characters, the extension, so "tip_text.png" gives
    // "tip_text_mask.bmp".
    const std::string base = name.substr(0, name.size() - 4);
    out.Masked(name, base + "_mask.bmp", TextPicture(text, w, h, st), false);
}

void BonusText(Output& out) {
    const char* texts[4] = {"BONUS!", "+$10!", "REPAIRED!", "ECONOMY!"};
    const Rgba colours[4] = {pal::kGold, Rgb(120, 255, 120), pal::kCyan, Rgb(160, 255, 120)};
    Canvas sheet = MakeSheet({1, 4, 4, 180, 32}, [&](Canvas& c, int f) {
        // texts and colours are parallel arrays indexed by frame, so frame f shows texts[f] in
        // colours[f]; both arrays and the sheet's four frames must change together.
        TextStyle st = Label(3, colours[f]);
        st.shadow = WithAlpha(Rgb(0, 0, 0), 150);
        c = TextPicture(texts[f], 180, 32, st);
    });
    out.Masked("States\\Playing\\bonus_text.png", "States\\Playing\\bonus_text_mask.bmp", sheet, false);
}

void Wrenches(Output& out) {
    // Frame = 4 - damage: 6 two spares, 5 one spare, 4 intact, 3..1 damaged, 0 wrecked.
    Canvas sheet = MakeSheet({2, 4, 7, 96, 24}, [](Canvas& c, int f) {
        Plate(c, 0, 0, 96, 24, Rgb(40, 44, 60), 6);
        // Frames 4, 5 and 6 all draw four full bars, and only the spanners drawn below tell them
        // apart.
        const int health = std::min(f, 4);
        const Rgba colours[5] = {pal::kRed, pal::kRed, Rgb(255, 140, 40), Rgb(250, 220, 40), pal::kGreen};
        for (int s = 0; s < 4; ++s) {
            // Lit bars take the colour of the health level, so the whole gauge changes colour:
            // frame 2 shows two orange bars and two dark ones, frame 4 four green bars.
            const Rgba col = s < health ? colours[health] : Rgb(30, 30, 36);
            // Bars start at x 6, 17, 28 and 39, each 9 wide with a 2-px gap, so the gauge ends at
            // x 48, before the first spanner at x 58.
            c.FillRect(6 + s * 11, 6, 9, 12, col);
            c.FrameRect(6 + s * 11, 6, 9, 12, pal::kInk);
        }
        if (f == 0) {
            c.Line(8, 6, 46, 18, 2, pal::kRed);
            c.Line(8, 18, 46, 6, 2, pal::kRed);
        }
        // Draws f - 4 spanners: none for frames up to 4, one at x 58 for frame 5, and a second at
        // x 76 for frame 6.
        for (int w = 0; w < f - 4; ++w) {
            // A spanner: handle plus open jaw.
            const int x = 58 + w * 18;
            c.Line(x, 18, x + 10, 8, 3, pal::kSteelLight);
            c.FillCircle(x + 11, 7, 4, pal::kSteelLight);
            // A small circle in the plate colour cuts the open jaw out of the spanner head.
            c.FillCircle(x + 13, 5, 2, Rgb(40, 44, 60));
        }
    });
    out.Masked("States\\Playing\\wrenches.png", "States\\Playing\\wrenches_mask.bmp", sheet, false);
}

Canvas Arrow(int w, int h, double tipX, double tipY, double tailX, double tailY, double width, Rgba colour) {
    Canvas c(w, h);
    // u is the unit vector from tail to tip and n its normal; tip and tail must differ, because
    // the direction is divided by the distance between them.
    const double dx = tipX - tailX, dy = tipY - tailY, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // The head is 2.2 shaft widths across and 2.4 long, with (bx, by) where it meets the shaft;
    // for width 18 it is 39.6 px wide and 43.2 px long.
    const double head = width * 2.2, headLen = width * 2.4;
    const double bx = tipX - ux * headLen, by = tipY - uy * headLen;
    c.FillPolygon({{tailX + nx * width / 2, tailY + ny * width / 2},
                   {bx + nx * width / 2, by + ny * width / 2},
                   {bx + nx * head / 2, by + ny * head / 2},
                   {tipX, tipY},
                   {bx - nx * head / 2, by - ny * head / 2},
                   {bx - nx * width / 2, by - ny * width / 2},
                   {tailX - nx * width / 2, tailY - ny * width / 2}},
                  colour);
    c.Outline(pal::kInk);
    return c;
}

void PadDirection(Output& out) {
    // The arrow from (110,110) to (6,6) points up-left; the mirrored copies point up-right,
    // down-left and down-right in frames 1 to 3, the same corner order Balloon uses.
    const Canvas upLeft = Arrow(128, 128, 6, 6, 110, 110, 18, pal::kGold);
    Canvas sheet = MakeSheet({2, 2, 4, 128, 128}, [&](Canvas& c, int f) {
        if (f == 0) c = upLeft;
        if (f == 1) c = upLeft.MirrorX();
        if (f == 2) c = upLeft.MirrorY();
        if (f == 3) c = upLeft.MirrorX().MirrorY();
    });
    out.Keyed("PadDirection.png", sheet);
}

void UpDirection(Output& out) {
    // With the tip at (24,2), the tail at (24,44) and width 14, the head's base lies at y 35.6,
    // and the label goes below the tail at y 54.
    Canvas c = Arrow(48, 64, 24, 2, 24, 44, 14, pal::kGreen);
    PixelFont::DrawCentred(c, 24, 54, "UP", Label(2, pal::kWhite));
    out.Keyed("UpDirection.png", c);
}

std::vector<Pt> StarPoints(double cx, double cy, double r0, double r1, int points) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Vertices start straight up at -pi/2 and step pi/points, using the outer radius r1 on
        // even indices and the inner r0 on odd ones; 5 points give 10 vertices 36 degrees apart.
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? r0 : r1;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void BonusStar(Output& out) {
    Canvas c(24, 24);
    c.FillPolygon(StarPoints(12, 12.5, 5, 11, 5), pal::kGold);
    c.Bevel(1.3, 0.7);
    out.Masked("bonus_star.png", "bonus_star_mask.bmp", c, true);
}

void TransitionGhost(Output& out) {
    // The cab's outline in its box, facing right, then left.
    using game_rules::kCabHeight;
    using game_rules::kCabWidth;
    Canvas sheet = MakeSheet({2, 1, 2, kCabWidth, kCabHeight}, [](Canvas& c, int f) {
        // The cab is drawn at 0 or 180 and read only over the kCabWidth x kCabHeight box, and each
        // pixel with nonzero alpha becomes opaque pale blue, so each frame holds a one-colour
        // silhouette.
        const Canvas cab = DrawCab(f == 0 ? 0 : 180, false);
        for (int y = 0; y < kCabHeight; ++y)
            for (int x = 0; x < kCabWidth; ++x)
                if (cab.Get(x, y).a) c.Set(x, y, Rgb(180, 230, 255));
    });
    out.Keyed("Transition.png", sheet);
}

Canvas Balloon(int w, int h, int corner, Rgba fill, int marginX = 10) {
    // Speech balloon whose pointer aims at a corner: 0 up-left, 1 up-right, 2 down-left, 3 down-right.
    Canvas c(w, h);
    // The body is inset marginX px at each side and 10 px at the top and bottom, leaving room for
    // the pointer.
    const int bx = marginX, by = 10, bw = w - 2 * marginX, bh = h - 20;
    c.FillRoundRect(bx, by, bw, bh, 10, fill);
    const bool right = corner % 2 == 1, down = corner >= 2;
    // The pointer's tip sits 2 px in from the chosen corner, and its 16-px base is centred 30 px
    // in from that side and 12 px from that edge, 2 px inside the body; for 136 x 52 and corner 3
    // the tip is (134, 50) and the base centre (106, 40).
    const double tx = right ? w - 2 : 2, ty = down ? h - 2 : 2;
    const double ax = right ? w - 30 : 30, ay = down ? h - 12 : 12;
    c.FillPolygon({{tx, ty}, {ax - 8, ay}, {ax + 8, ay}}, fill);
    // The outline is traced after the body and the pointer are both filled, so it follows their
    // combined shape.
    c.Outline(pal::kInk);
    return c;
}

void HeyTaxi(Output& out) {
    // The call on one line with room around it: the balloon's body is 128 x 32 for a text of
    // 106 x 14, so 11 px stay free at its sides and 9 px above and below.
    Canvas sheet = MakeSheet({2, 2, 4, 136, 52}, [](Canvas& c, int f) {
        // The frame index is passed as the corner, so each of the four frames points to a
        // different corner.
        c = Balloon(136, 52, f, Rgb(255, 250, 220), 4);
        TextStyle st;
        st.scale = 2;
        st.colour = Rgb(200, 40, 40);
        PixelFont::DrawCentred(c, 68, 26, "HEY TAXI!", st);
    });
    out.Masked("HeyTaxi.png", "HeyTaxi_mask.bmp", sheet, true);
}

void Bubbles(Output& out) {
    Canvas sheet = MakeSheet({3, 3, 9, 64, 48}, [](Canvas& c, int f) {
        // The content depends only on the row, so the three frames of each row are identical, and
        // every balloon points down-left.
        const int row = f / 3;
        c = Balloon(64, 48, 2, Rgb(255, 255, 240));
        if (row == 0) PixelFont::DrawCentred(c, 32, 22, "$+", Label(3, Rgb(40, 170, 60)));
        if (row == 1) PixelFont::DrawCentred(c, 32, 22, "$", Label(3, Rgb(200, 160, 30)));
        if (row == 2) {
            // Row 2 draws a round face with two eyes, slanted brows and a mouth of two lines
            // meeting at a peak at y 26.
            c.FillCircle(32, 22, 11, Rgb(250, 120, 80));
            c.FillRect(27, 18, 2, 3, pal::kInk);
            c.FillRect(35, 18, 2, 3, pal::kInk);
            c.Line(25, 15, 29, 17, 1, pal::kInk);
            c.Line(39, 15, 35, 17, 1, pal::kInk);
            c.Line(26, 29, 32, 26, 1, pal::kInk);
            c.Line(32, 26, 38, 29, 1, pal::kInk);
        }
    });
    out.Keyed("bubbles.png", sheet);
}

void StartLevelPanel(Output& out) {
    Canvas c(640, 260);
    Plate(c, 0, 0, 640, 260, Rgb(34, 44, 78), 18);
    // Title band and the text area of the info lines.
    Recess(c, 40, 14, 560, 36, Rgb(16, 20, 40));
    Recess(c, 205, 64, 430, 32, Rgb(16, 20, 40));
    Recess(c, 205, 108, 430, 86, Rgb(16, 20, 40));
    c.FillRect(20, 100, 170, 2, Rgb(90, 110, 160));
    out.Masked("States\\START_LEVEL\\startlevelpanel.png", "States\\START_LEVEL\\startlevelpanel_mask.bmp", c,
               true);
    out.Picture("States\\START_LEVEL\\btn_ok.jpg", ButtonColumn("OK", 90, 40, 3, Rgb(40, 150, 70), 2));
}

void PausedPanel(Output& out) {
    Canvas c(480, 200);
    Plate(c, 0, 0, 480, 200, Rgb(50, 40, 80), 18);
    TextStyle big = Label(5, pal::kGold);
    big.shadow = WithAlpha(Rgb(0, 0, 0), 160);
    // The title is centred on x 240, the middle of the 480-wide plate, while "QUIT?" is placed by
    // its left edge at x 210.
    PixelFont::DrawCentred(c, 240, 50, "PAUSED", big);
    PixelFont::Draw(c, 210, 140, "QUIT?", Label(3, pal::kWhite));
    out.Masked("States\\PAUSED\\gamepausedpanel.png", "States\\PAUSED\\gamepausedpanel_mask.bmp", c, true);
    out.Picture("States\\PAUSED\\btn_quit.jpg", ButtonColumn("QUIT", 70, 44, 3, Rgb(170, 50, 50), 2));
    out.Picture("States\\PAUSED\\btn_play.jpg", ButtonColumn("PLAY", 70, 44, 3, Rgb(40, 150, 70), 2));
}

} // namespace

void AddHudAssets(AssetList& list) {
    // Each entry pairs a file name with the function that writes it, and functions that write
    // several files are listed once, under one of those names.
    list.push_back({"panel.png", Panel});
    list.push_back({"percent_fuel.bmp", FuelGauge});
    list.push_back({"taxi_icon.bmp", TaxiIcon});
    list.push_back({"velocity_vector.bmp", VelocityVector});
    // Lamp and MaskedText need more arguments, so their entries are lambdas that supply the name,
    // size, text and colour.
    list.push_back({"proximity_warning.bmp",
                    [](Output& out) { Lamp(out, "proximity_warning.bmp", 100, "PROXIMITY", pal::kRed); }});
    list.push_back({"landinggear_indicator.bmp",
                    [](Output& out) { Lamp(out, "landinggear_indicator.bmp", 46, "GEAR", pal::kGreen); }});
    list.push_back({"radarborder.png", RadarBorder});
    list.push_back({"Loading.png", LoadingBar});
    list.push_back({"States\\Playing\\bonus_text.png", BonusText});
    list.push_back({"States\\Playing\\secretbonus.png", [](Output& out) {
                        MaskedText(out, "States\\Playing\\secretbonus.png", "SECRET BONUS!", 240, 32, 3,
                                   pal::kGold);
                    }});
    list.push_back({"States\\Playing\\wrenches.png", Wrenches});
    list.push_back({"ticket_text.png", [](Output& out) {
                        MaskedText(out, "ticket_text.png", "TICKET $20", 200, 28, 3, Rgb(255, 90, 80));
                    }});
    list.push_back({"impounded_text.png", [](Output& out) {
                        MaskedText(out, "impounded_text.png", "IMPOUNDED!", 220, 32, 3, Rgb(255, 70, 60));
                    }});
    list.push_back({"tip_text.png", [](Output& out) {
                        MaskedText(out, "tip_text.png", "TIP!", 72, 24, 3, Rgb(120, 255, 120));
                    }});
    list.push_back({"PadDirection.png", PadDirection});
    list.push_back({"UpDirection.png", UpDirection});
    list.push_back({"bonus_star.png", BonusStar});
    list.push_back({"Transition.png", TransitionGhost});
    list.push_back({"HeyTaxi.png", HeyTaxi});
    list.push_back({"bubbles.png", Bubbles});
    list.push_back({"States\\START_LEVEL\\startlevelpanel.png", StartLevelPanel});
    list.push_back({"States\\PAUSED\\gamepausedpanel.png", PausedPanel});
}

} // namespace datagen
