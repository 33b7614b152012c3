/*
 * Implements the recording app's hooks and the test fixture. Each hook appends to keys, buttons or
 * log and then calls the matching test callback if one is set. The fixture installs the stub
 * engine and opens a headless display before each test, and undoes both afterwards.
 */
#include "lumen_fixture.h"

#include "lumen/backend.h"
#include "lumen/lumen.h"

void RecordingApp::OnAnimate() {
    if (onAnimate) onAnimate();
    if (flipEachFrame) LUMEN::SpriteFlip();
}

void RecordingApp::OnKey(unsigned code, unsigned) {
    keys.push_back(code);
    log.push_back("key");
    if (onKey) onKey(code);
}

void RecordingApp::OnMouseMove(int, int, bool, bool) {
    log.push_back("move");
}
void RecordingApp::OnLButtonDown(unsigned) {
    log.push_back("down");
}
void RecordingApp::OnLButtonUp(unsigned) {
    log.push_back("up");
}

void RecordingApp::OnButton(const KvButton* button) {
    buttons.push_back(button);
    log.push_back("button");
    if (onButton) onButton(button);
}

void LumenTest::SetUp() {
    // Counters are reset and the factory is installed before the harness opens the display, so the
    // display is built on the stub engine.
    stub::ResetCounters();
    lumentest::SetEngineFactory(stub::CreateEngine);
    harness = std::make_unique<kvtesting::Harness>();
    app = std::make_unique<RecordingApp>();
    ASSERT_TRUE(harness->OpenDisplay(*app));
}

void LumenTest::TearDown() {
    app->UninitGraphics();
    kvtesting::Harness::ResetKernel();
    lumentest::SetEngineFactory(nullptr);
    stub::ClearPictures();
}

stub::Image Solid(int w, int h, uint32_t argb) {
    return stub::Image(w, h, argb);
}
