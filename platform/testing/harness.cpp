/*
 * Runs the game headless for tests. The constructor installs a hand-driven clock, the null
 * presenter, a scripted video host and a null audio device, and the methods then drive the
 * application through them. Input helpers build lumen::InputEvent values and queue them on the
 * host, which hands them over at the next frame's pump. StepFrames moves the fake clock to the
 * next 10 ms step, latches that time and runs one frame. Frame queries read the NullPresenter's
 * static state, so they see whatever the last RunFrame presented.
 */
#include "testing/harness.h"

#include "chime/audio_system.h"
#include "d3d8/picture_codec.h"
#include "testing/golden_picture.h"
#include "lumen/input.h"
#include "lumen/kernel.h"
#include "lumen/kv_lumen_app.h"
#include "null/null_audio_device.h"
#include "null/null_presenter.h"
#include "sdl/sdl_events.h"
#include "tessel/kv_tick_count.h"
#include "win32/tick_clock.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace kvtesting {

// The fake clock is built first, in the member initialiser, so it is already installed when the
// devices below are set up. The host's raw pointer is kept before ownership moves into
// lumen::InstallVideoHost.
Harness::Harness(uint64_t startMs) : m_clock(std::make_unique<win32test::ScopedFakeClock>(startMs)) {
    NullPresenter::Install();
    NullPresenter::Forget();
    auto host = std::make_unique<ScriptedHost>();
    m_host = host.get();
    lumen::InstallVideoHost(std::move(host));
    auto audio = std::make_unique<null::NullAudioDevice>();
    null::NullAudioDevice* raw = audio.get();
    // m_audio is set only when the install is accepted; otherwise the device is not kept and
    // Audio() answers null.
    if (chime::InstallAudioDevice(std::move(audio))) m_audio = raw;
}

Harness::~Harness() {
    // Drops a latch a test may have left set, so later clock reads follow the source again.
    win32::ReleaseFrameLatch();
}

uint64_t Harness::Now() const {
    return m_clock->Now();
}

void Harness::Advance(uint64_t ms) {
    // While latched, GetTickCount64 answers the latched value, so the latch must go for the
    // advanced time to be seen between frames.
    win32::ReleaseFrameLatch();
    m_clock->Advance(ms);
}

bool Harness::OpenDisplay(KvLumenApp& app) {
    // InitGraphics runs unlatched and reads the fake clock's current value.
    win32::ReleaseFrameLatch();
    return app.InitGraphics();
}

void Harness::StepFrames(KvLumenApp& app, int n) {
    for (int i = 0; i < n; ++i) {
        win32::ReleaseFrameLatch();
        // Frames fall on the 10 ms grid, as the loop's schedule puts them.
        uint64_t now = m_clock->Now();
        // Rounds down to a multiple of 10 and adds 10, so each frame is strictly later than now.
        // For example, 1003 gives 1010, and 1010 gives 1020 rather than 1010 again.
        uint64_t next = now - now % 10 + 10;
        m_clock->Set(next);
        // Released however the frame ends: a test may let an exception out of it.
        struct Latch {
            explicit Latch(uint64_t at) { win32::LatchFrameTime(at); }
            ~Latch() { win32::ReleaseFrameLatch(); }
        } latch(next);
        // Inside RunFrame every GetTickCount64 call answers next, so all code in one frame sees
        // the same time.
        app.RunFrame();
    }
}

namespace {
// Copies the translation that TranslateKeyName produced into an event. The only change is that
// code becomes 0 when the key is the fullscreen toggle.
lumen::InputEvent KeyEvent(const sdl::KeyTranslation& t, int scancode, bool down, unsigned mods) {
    lumen::InputEvent e;
    e.type = down ? lumen::InputType::KeyDown : lumen::InputType::KeyUp;
    e.key = scancode;
    e.code = t.toggleFullscreen ? 0 : t.code;
    e.vk = t.vk;
    e.plain = t.plain;
    e.shifted = t.shifted;
    e.mods = mods;
    return e;
}
} // namespace

bool Harness::PressKey(const char* keyName, unsigned mods) {
    sdl::KeyTranslation t;
    int scancode = 0;
    // An unknown name is refused before anything is queued, so a false answer leaves the host's
    // queue unchanged.
    if (!sdl::TranslateKeyName(keyName, mods, t, scancode)) return false;
    m_host->Queue(KeyEvent(t, scancode, true, mods));
    return true;
}

bool Harness::ReleaseKey(const char* keyName) {
    sdl::KeyTranslation t;
    int scancode = 0;
    // The release is translated and sent with mods 0, whatever mods the press used.
    if (!sdl::TranslateKeyName(keyName, 0, t, scancode)) return false;
    m_host->Queue(KeyEvent(t, scancode, false, 0));
    return true;
}

bool Harness::TapKey(const char* keyName, unsigned mods) {
    // With an unknown name PressKey fails and no release is queued. Otherwise both events sit in
    // the queue together and arrive in the same pump.
    return PressKey(keyName, mods) && ReleaseKey(keyName);
}

void Harness::MoveMouse(int x, int y) {
    // The position is remembered so later button events carry it, and each move also reports the
    // current button state.
    m_mouseX = x;
    m_mouseY = y;
    lumen::InputEvent e;
    e.type = lumen::InputType::MouseMove;
    e.x = x;
    e.y = y;
    e.leftDown = m_left;
    e.rightDown = m_right;
    m_host->Queue(e);
}

void Harness::MouseButton(int button, bool down) {
    (button == 2 ? m_right : m_left) = down;
    lumen::InputEvent e;
    e.type = down ? lumen::InputType::MouseDown : lumen::InputType::MouseUp;
    e.button = button;
    e.x = m_mouseX;
    e.y = m_mouseY;
    e.leftDown = m_left;
    e.rightDown = m_right;
    m_host->Queue(e);
}

void Harness::Click(int x, int y) {
    MoveMouse(x, y);
    // Both button events use the position MoveMouse just stored, and all three events are queued
    // in order.
    MouseDown(1);
    MouseUp(1);
}

bool Harness::HasFrame() const {
    return NullPresenter::HasFrame();
}
int Harness::PresentCount() const {
    return NullPresenter::PresentCount();
}
uint64_t Harness::FrameHash() const {
    return NullPresenter::LastFrameHash();
}

uint32_t Harness::Pixel(int x, int y) const {
    // Before any present, every coordinate answers 0, the same as outside the frame.
    if (!NullPresenter::HasFrame()) return 0;
    int w = NullPresenter::FrameWidth();
    int h = NullPresenter::FrameHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    // Row-major index y * w + x: in a 640-wide frame, (3, 2) reads element 1283.
    return NullPresenter::LastFrame()[size_t(y) * size_t(w) + size_t(x)];
}

bool Harness::SaveFrame(const std::string& pngPath) const {
    return NullPresenter::SaveLastFrame(pngPath);
}

std::string Harness::CompareWithGolden(const std::string& goldenPath, const std::string& actualName) const {
    if (!HasFrame()) return "no frame was presented";
    const int width = NullPresenter::FrameWidth(), height = NullPresenter::FrameHeight();
    std::vector<uint32_t> frame(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame[size_t(y) * size_t(width) + size_t(x)] = Pixel(x, y);
    return CompareWithGoldenPicture(frame.data(), width, height, goldenPath, actualName, false);
}

// Static, so it can run between cases without a harness. The loop calls ResumeAll until
// PauseAllDepth reads 0, undoing any nesting depth.
void Harness::ResetKernel() {
    lumen::Kernel::Get().ResetForTests();
    lumen::Input::Get().ResetForTests();
    while (KvTickCount::PauseAllDepth() > 0) KvTickCount::ResumeAll();
}

} // namespace kvtesting
