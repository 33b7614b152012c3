#pragma once
// The headless harness every test of the game runs under. Constructed once, before the application
// opens its devices, it installs:
//   - the null presenter (frames are kept in memory: hash them, read pixels, save them as PNG),
//   - the recording audio device (every play is recorded with its volume and pan),
//   - a hand-driven clock (nothing moves unless the test advances it; Sleep advances it too),
//   - a window-less host whose input comes from a script.
// Game code never asks which devices it runs on. The frames the harness steps are the real loop
// body (KvLumenApp::RunFrame) with the frame clock latched, exactly as KvLumenApp::Execute runs it.

#include "lumen/video_host.h"
#include "testing/scripted_host.h"

#include <cstdint>
#include <memory>
#include <string>

class KvLumenApp;

namespace null {
class NullAudioDevice;
}
namespace win32test {
class ScopedFakeClock;
}

namespace kvtesting {

class Harness {
public:
    // The clock starts at startMs (not 0, so timers started "at 0" are distinguishable).
    explicit Harness(uint64_t startMs = 1000);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Devices.
    ScriptedHost& Host() { return *m_host; }
    // The recording audio device; null when the sound was already open (it cannot be swapped then).
    null::NullAudioDevice* Audio() { return m_audio; }

    // The clock (milliseconds). Frames advance it by themselves.
    uint64_t Now() const;
    void Advance(uint64_t ms);

    // Opens the window-less display and the back-end through the application (InitGraphics).
    bool OpenDisplay(KvLumenApp& app);
    // Runs n frames of the real loop body, 10 ms apart: the clock moves to the next frame time,
    // is latched, and the frame runs (window events, posted items, OnAnimate).
    void StepFrames(KvLumenApp& app, int n = 1);
    // Runs frames until the predicate holds or limit frames have run; answers whether it held.
    template <class Predicate> bool StepUntil(KvLumenApp& app, Predicate done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            StepFrames(app, 1);
        }
        return done();
    }

    // Scripted input, delivered by the next frame. Keys are named as SDL names them ("Left",
    // "Return", "A", "Keypad 8", "Space") and translated exactly as the program translates them;
    // mods are sdl::KEY_MOD_* bits. False for an unknown name.
    bool PressKey(const char* keyName, unsigned mods = 0);
    bool ReleaseKey(const char* keyName);
    bool TapKey(const char* keyName, unsigned mods = 0);
    void MoveMouse(int x, int y);
    void MouseDown(int button = 1) { MouseButton(button, true); }
    void MouseUp(int button = 1) { MouseButton(button, false); }
    // Move, press and release the left button at (x, y).
    void Click(int x, int y);
    void Queue(const lumen::InputEvent& e) { m_host->Queue(e); }

    // The last frame presented.
    bool HasFrame() const;
    int PresentCount() const;
    uint64_t FrameHash() const;
    // 0xAARRGGBB; 0 outside the frame.
    uint32_t Pixel(int x, int y) const;
    bool SaveFrame(const std::string& pngPath) const;
    // The last frame against a golden picture: "" when every pixel matches (or when
    // HOVERFARE_UPDATE_GOLDEN=1, which writes the golden from this frame), else what differs. A
    // differing frame is saved as actualName in the working folder.
    std::string CompareWithGolden(const std::string& goldenPath, const std::string& actualName) const;

    // Kernel, input and pause state back to a fresh process (between cases of one binary).
    static void ResetKernel();

private:
    void MouseButton(int button, bool down);

    std::unique_ptr<win32test::ScopedFakeClock> m_clock;
    ScriptedHost* m_host = nullptr;
    null::NullAudioDevice* m_audio = nullptr;
    int m_mouseX = 0;
    int m_mouseY = 0;
    bool m_left = false;
    bool m_right = false;
};

} // namespace kvtesting
