/*
 * Prepares a private data root for the panel tests and reads the panel back from the screen. SetUp
 * resets the kernel and the warn-once log, then writes synthetic pictures whose colours encode
 * which digit, glyph, bar pixel or gauge column drew them. It optionally overwrites them with
 * bundled art and copies the fixture levels. Only then does it point the data root at the folder
 * and open the display and the app, which load from that root. ReadDigits and ReadPanel decode
 * pixel colours back into text, counts and lamp states. TearDown undoes SetUp in reverse,
 * restoring the previous data root before the folder is deleted.
 */
#include "panel_fixture.h"

#include "hud/status_panel.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace paneltest {

// Glyph cell i of the font is drawn in GlyphColour(i), so ReadPanel turns a pixel's low byte back
// into the character at that index.
const char* const kGlyphs = "HEY, TAXI!UPLSD1NK76342589";

namespace {

void Picture(const kvtesting::TempFolder& root, const std::string& name, int w, int h,
             const std::function<uint32_t(int, int)>& pixel) {
    const std::string path = root.File(name);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(kvtesting::WriteBmp(path, w, h, pixel, 24)) << path;
}

} // namespace

void PanelTest::WritePictures() {
    const kvtesting::TempFolder& r = *root;
    Picture(r, "panel.png", 800, kPanelHeight, [](int, int) { return kPanelColour; });
    Picture(r, "Fonts/panel_digits.bmp", 10 * kDigitWidth, 14,
            [](int x, int) { return DigitColour(x / kDigitWidth); });
    Picture(r, "percent_fuel.bmp", kGaugeWidth, 12, [](int x, int) { return GaugeColour(x); });
    Picture(r, "taxi_icon.bmp", kIconWidth, 14, [](int, int) { return kIconColour; });
    Picture(r, "proximity_warning.bmp", 100, 26, [](int, int) { return kProximityColour; });
    Picture(r, "landinggear_indicator.bmp", 46, 26, [](int, int) { return kGearColour; });
    // Each glyph fills its cell but a 1-px black margin (black is the font's transparent colour).
    const int glyphs = int(std::strlen(kGlyphs));
    Picture(r, "Fonts/panel_font.bmp", glyphs * kGlyphWidth, 16, [](int x, int y) {
        const int cx = x % kGlyphWidth;
        // Black is the font's transparent colour. The margin keeps neighbouring glyphs from
        // touching and leaves the panel colour between cells.
        return (cx == 0 || cx == kGlyphWidth - 1 || y == 0 || y == 15) ? 0u : GlyphColour(x / kGlyphWidth);
    });
    // Each bar fills the half of its frame that points away from the middle; the rest is the key.
    Picture(r, "velocity_vector.bmp", 4 * kBarSize, kBarSize, [](int x, int y) {
        const int frame = x / kBarSize, cx = x % kBarSize, half = kBarSize / 2;
        // Each bar fills the half of its frame pointing away from the middle: the right half for
        // frame 0, the lower half for 1, the left half for 2 and the upper half for 3. BarColour
        // also encodes each pixel's column and row.
        const bool bar = frame == 0 ? cx >= half : frame == 1 ? y >= half : frame == 2 ? cx < half : y < half;
        return bar ? BarColour(frame, cx, y) : kKey;
    });
    // A ring round a keyed 100 x 100 hole.
    Picture(r, "radarborder.png", 120, 120, [](int x, int y) {
        const bool hole = x >= 10 && x < 110 && y >= 10 && y < 110;
        // Both the hole and the top-left corner pixel are given the key colour.
        return (hole || (x == 0 && y == 0)) ? kKey : kBorderColour;
    });
    Picture(r, "Art/door.bmp", 20, 10, [](int, int) { return kDoorColour; });
}

// These files overwrite the ones WritePictures made. Art/door.bmp is not in the list, so the
// fixture door stays.
void PanelTest::CopyBundledArt() {
    const fs::path bundled = HOVERFARE_BUILD_DATA_DIR;
    for (const char* name :
         {"panel.png", "Fonts/panel_digits.bmp", "percent_fuel.bmp", "taxi_icon.bmp", "proximity_warning.bmp",
          "landinggear_indicator.bmp", "Fonts/panel_font.bmp", "velocity_vector.bmp", "radarborder.png"}) {
        std::error_code error;
        fs::copy_file(bundled / name, fs::path(root->File(name)), fs::copy_options::overwrite_existing,
                      error);
        ASSERT_FALSE(error) << "cannot copy " << name << " from " << bundled << ": " << error.message();
    }
}

void PanelTest::SetUp() {
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    // The temp folder is created before the data root changes, so everything the app opens after
    // this comes from it.
    root = std::make_unique<kvtesting::TempFolder>("panel-test");
    ASSERT_TRUE(root->Valid());
    WritePictures();
    if (bundledArt) CopyBundledArt();
    fs::copy(fs::path(HOVERFARE_TEST_DATA_DIR) / "panel", root->Path(), fs::copy_options::recursive);
    // The previous root is saved so that TearDown can restore it for the next test. The new root
    // is given a trailing slash.
    m_previousRoot = KvDataRoot().c_str();
    KvSetDataRoot((root->Path() + "/").c_str());

    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<TestApp>();
    ASSERT_TRUE(harness->OpenDisplay(*app));
    ASSERT_NE(app->OpenLevelMap(), 0);
    app->m_panelDigits.InitKeyed("fonts\\panel_digits.bmp", false, 10, 1, 10);
    // The panel is one object for the run: every case starts it afresh.
    statusPanel.message = "";
    statusPanel.gearIndicatorOn = false;
    statusPanel.proximity.shown = false;
    app->InitPanel();
    app->m_taxi.Show();
    app->m_taxi.SetVelocity(0, 0);
    app->m_taxi.fuel = 0;
    // Each case starts with the cab shown, still, with an empty tank and no lives, so the panel's
    // fields read zero until a test sets them.
    app->m_lives = 0;
}

void PanelTest::TearDown() {
    if (app) {
        app->m_passenger = nullptr;
        app->m_destinationPad = nullptr;
        app->ShowPanel(false);
        app->CloseLevelMap();
        app->UninitGraphics();
        app.reset();
    }
    harness.reset();
    kvtesting::Harness::ResetKernel();
    KvSetDataRoot(m_previousRoot.c_str());
    // The folder is dropped only after the app and harness that opened files in it are gone.
    root.reset();
}

void PanelTest::LoadLevel(unsigned level) {
    ASSERT_TRUE(app->Load(LEVEL(1, level)));
}

void PanelTest::DrawAlone(std::initializer_list<KvOverlay*> overlays) {
    // The back buffer is filled with black first, so any pixel no overlay painted reads 0.
    LUMEN::BackBuffer().Fill(0);
    for (KvOverlay* o : overlays) o->DrawToBack();
    LUMEN::Flip();
}

void PanelTest::Flip(int n) {
    for (int i = 0; i < n; ++i) {
        harness->Advance(10);
        LUMEN::SpriteFlip();
    }
}

uint32_t PanelTest::Pixel(int x, int y) const {
    // The alpha byte is masked off so that readings compare against 0xRRGGBB constants.
    return harness->Pixel(x, y) & 0xFFFFFF;
}

int PanelTest::PanelX() const {
    return statusPanel.ScreenX();
}

int PanelTest::PanelY() const {
    return statusPanel.ScreenY();
}

std::string PanelTest::ReadDigits(int x, int y, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Each digit cell is sampled at its middle, 7 rows down. For example, 0xF0A003 reads '3',
        // the panel colour reads ' ', and anything else reads '?'.
        const uint32_t c = Pixel(x + i * kDigitWidth + kDigitWidth / 2, y + 7);
        if (c == kPanelColour)
            text += ' ';
        else if ((c & ~0xFu) == 0xF0A000u && (c & 0xF) < 10)
            text += char('0' + (c & 0xF));
        else
            text += '?';
    }
    return text;
}

PanelReading PanelTest::ReadPanel() {
    DrawAlone({&statusPanel});
    const int px = PanelX(), py = PanelY();
    PanelReading r;
    r.fareDollars = ReadDigits(px + 22, py + 22, 4);
    r.fareCents = ReadDigits(px + 62, py + 22, 2);
    r.moneyDollars = ReadDigits(px + 114, py + 22, 4);
    r.moneyCents = ReadDigits(px + 154, py + 22, 2);
    r.speed = ReadDigits(px + 578, py + 16, 3);
    // Glyph cells are read from panel x 320 until the first pixel that is not a glyph colour. For
    // example, 0xFFE002 appends kGlyphs[2].
    for (int i = 0;; ++i) {
        const uint32_t c = Pixel(px + 320 + i * kGlyphWidth + kGlyphWidth / 2, py + 12 + 8);
        if ((c & ~0xFFu) != 0xFFE000u || (c & 0xFF) >= std::strlen(kGlyphs)) break;
        r.message += kGlyphs[c & 0xFF];
    }
    // Life icons are counted leftwards from panel x 762, stopping at 8.
    while (r.lives < 8 && Pixel(px + 762 - r.lives * kIconWidth + kIconWidth / 2, py + 29 + 7) == kIconColour)
        ++r.lives;
    // Gauge columns are counted while each matches its own colour, up to one past the gauge width.
    while (r.fuelColumns < kGaugeWidth + 1 &&
           Pixel(px + 217 + r.fuelColumns, py + 32 + 6) == GaugeColour(r.fuelColumns))
        ++r.fuelColumns;
    // Both lamps are sampled at their horizontal middle, 13 rows down.
    r.proximity = Pixel(px + 640 + 50, py + 13) == kProximityColour;
    r.gear = Pixel(px + 747 + 23, py + 13) == kGearColour;
    return r;
}

} // namespace paneltest
