// libFuzzer target: a mission text (MissionText\<planet>.mis) laid out as the mission screen lays
// it out: a text box of 650 x 1000 with the bundled flying font, spacing 2, scrolling (mode 8), on
// the real kernel and back-end (headless). The screen hands the box the file up to its first NUL
// byte; the box drops carriage returns itself. Every line fits the box, only blanks are lost to the
// wrapping, and the scrolling ends once the last line has passed above the screen, not before.

#include "lumen/kv_font.h"
#include "lumen/kv_lumen_app.h"
#include "lumen/kv_text_box.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "testing/harness.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The flying font's grid, as the game declares it.
const char kFlyingFontChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:$! \n,()-'\";";
constexpr int kBoxWidth = 650;
constexpr int kBoxHeight = 1000;

struct Setup {
    std::unique_ptr<kvtesting::Harness> harness;
    KvLumenApp app;
    KvMonoFont font{0xFFFFFF};
    KvTextBox box;
    KvLogCapture quiet{std::getenv("FUZZ_LOG") != nullptr};

    Setup() {
        KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);
        harness = std::make_unique<kvtesting::Harness>();
        if (!harness->OpenDisplay(app)) std::abort();
        if (!font.Init("Fonts\\flyingfont.bmp", kFlyingFontChars)) std::abort();
        font.SetSpacing(2);
        box.m_inWorld = 0;
        if (!box.Init(kBoxWidth, kBoxHeight, &font)) std::abort();
        box.SetDisplayMode(8);
        box.Show();
    }
};

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ') kept += c;
    return kept;
}

// What the lines must hold between them: the text without carriage returns, line breaks, a
// "[CENTER]" at the start of a line, or blanks.
std::string Expected(const std::string& text) {
    std::string all;
    for (char c : text)
        if (c != '\r') all += c;
    std::string kept;
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string paragraph = all.substr(start, end - start);
        if (paragraph.compare(0, 8, "[CENTER]") == 0) paragraph.erase(0, 8);
        kept += WithoutBlanks(paragraph);
        if (end == all.size()) break;
        start = end + 1;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string text = file.c_str(); // up to the first NUL byte
    KvTextBox& box = setup->box;
    box.SetText(text.c_str());

    std::string laid;
    for (int i = 0; i < box.LineCount(); ++i) {
        Check(setup->font.TextWidth(box.Line(i).c_str()) <= box.Width());
        laid += WithoutBlanks(box.Line(i));
    }
    Check(laid == Expected(text));

    // Drawn rising from below the screen; still scrolling while a line is on or below the top.
    const int lineHeight = setup->font.CharHeight() + 2;
    const int64_t textHeight = int64_t(box.LineCount()) * lineHeight;
    box.SetScrolling(true);
    for (int y : {600, 300, 0, -lineHeight}) {
        if (y < 0 && -int64_t(y) > textHeight) break;
        box.SetScreenPos(0, y);
        box.DrawToBack();
        Check(box.IsScrolling());
    }
    // Once the last line's bottom is above the top, the scrolling ends.
    box.SetScreenPos(0, textHeight > INT32_MAX - 1 ? INT32_MIN : -int(textHeight) - 1);
    box.DrawToBack();
    Check(!box.IsScrolling());
    return 0;
}
