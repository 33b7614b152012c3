// The status panel and the radar on a data root of their own: pictures whose colours say what
// they are (each digit, glyph, bar column and gauge column has its own colour, so a pixel read
// back from the screen tells which part drew it), the fixture levels of data/test/panel, and the
// real application with a headless display on a hand-driven clock. Start-up is not run: only what
// the panel and the radar need is opened.
#pragma once

#include "app/hoverfare.h"
#include "test_app.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace paneltest {

using testgame::TestApp;

// Colours of the fixture pictures, 0xRRGGBB.
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kPanelColour = 0x203040;
constexpr uint32_t kIconColour = 0x30C030;
constexpr uint32_t kProximityColour = 0xC03030;
constexpr uint32_t kGearColour = 0x30A0F0;
constexpr uint32_t kBorderColour = 0x808080;
constexpr uint32_t kDoorColour = 0x6060E0;
inline uint32_t DigitColour(int digit) {
    return 0xF0A000u | uint32_t(digit);
}
inline uint32_t GaugeColour(int column) {
    return 0x10F000u | uint32_t(column);
}
inline uint32_t GlyphColour(int glyph) {
    return 0xFFE000u | uint32_t(glyph);
}
// frame 0 right, 1 down, 2 left, 3 up; 30 x 30 each.
inline uint32_t BarColour(int frame, int column, int row) {
    return (uint32_t(0x40 + 0x20 * frame) << 16) | (uint32_t(column) << 8) | uint32_t(row);
}

constexpr int kDigitWidth = 10;
constexpr int kBarSize = 30;
constexpr int kGaugeWidth = 90;
constexpr int kIconWidth = 20;
constexpr int kPanelHeight = 56;
constexpr int kGlyphWidth = 12;
extern const char* const kGlyphs;

// What the panel shows, read back from the screen. Digit fields hold digits and blanks ('?' for a
// pixel of neither).
struct PanelReading {
    std::string fareDollars, fareCents, moneyDollars, moneyCents, speed, message;
    int lives = 0;
    int fuelColumns = 0;
    bool proximity = false;
    bool gear = false;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads Levels\SKILL1\Level_00n.map of the fixture.
    void LoadLevel(unsigned level);
    // Draws only these overlays on black and presents the back buffer.
    void DrawAlone(std::initializer_list<KvOverlay*> overlays);
    // Draws the panel alone and reads it.
    PanelReading ReadPanel();
    // n frames of the kernel, 10 ms apart (no state runs: only the kernel moves and draws).
    void Flip(int n = 1);

    // 0xRRGGBB of the last frame presented.
    uint32_t Pixel(int x, int y) const;
    // count digit cells from screen (x, y): '0'..'9', ' ' for the panel's own colour.
    std::string ReadDigits(int x, int y, int count) const;
    int PanelX() const;
    int PanelY() const;

    // Set before SetUp: the bundled pictures replace the fixture's (for screenshots).
    bool bundledArt = false;
    std::unique_ptr<kvtesting::TempFolder> root;
    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<TestApp> app;

private:
    void WritePictures();
    void CopyBundledArt();
    std::string m_previousRoot;
};

} // namespace paneltest
