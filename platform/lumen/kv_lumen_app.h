#pragma once
// KvLumenApp: the application base with graphics. It opens the window and the back-end, runs the
// main loop at a fixed 100 frames per second and turns window events into the notifications below.

#include "chime/kv_sound_enabled_app.h"
#include "lumen/video_host.h"
#include "tessel/kv_string.h"

#include <memory>
#include <vector>

class KvButton;

class KvLumenApp : public KvSoundEnabledApp {
public:
    explicit KvLumenApp(const char* appName = "Hoverfare II");
    ~KvLumenApp() override;

    // The main loop: returns when LUMEN::Stop was called or the window closed (0), or after a
    // fatal error reached OnAbort (1).
    int Execute();
    int Run() override { return Execute(); }

    // A key or joystick input mapped to code is held.
    bool IsKeyDown(unsigned code);
    // Queued; delivered in the next frame, after that frame's window events.
    void PostKey(unsigned code);
    void PostButton(KvButton* button);
    // Sets the 36-place joystick table and copies the previous one out.
    void RemapJoystick(const unsigned in[36], unsigned out[36]);
    void EnableJoystick(bool on);
    // Shown centred on black by InitGraphics until the first SpriteFlip.
    void SetLoadingPicture(const char* file);

    // Opens the window (full screen with --fullscreen or HOVERFARE_FULLSCREEN=1) and the
    // back-end, and shows the loading picture. False (with a message) on any failure.
    bool InitGraphics();
    // Releases every surface, the back-end and the window; safe to call twice.
    void UninitGraphics();

    // One frame of the loop: window events, posted items, OnAnimate. The loop calls it with the
    // frame clock latched; the headless harness calls it the same way.
    void RunFrame();

    // Notifications.
    virtual void OnAnimate() {}
    virtual void OnRedraw(unsigned reason) {}
    virtual void OnKey(unsigned code, unsigned repeat) {}
    virtual void OnMouseMove(int x, int y, bool leftDown, bool rightDown) {}
    virtual void OnLButtonDown(unsigned flags) {}
    virtual void OnLButtonUp(unsigned flags) {}
    virtual void OnButton(const KvButton* button) {}
    // A fatal error out of a frame: printed (through "%s"), shown in a message box where a
    // display exists, and the loop ends with status 1.
    virtual void OnAbort(KvString& message);

    // The running application as a KvLumenApp (null when there is none).
    static KvLumenApp* Get();

private:
    void HandleEvent(const lumen::InputEvent& e);

    std::vector<lumen::InputEvent> m_events;
    KvString m_loadingPicture;
    bool m_joystickEnabled = false;
    int m_exitStatus = 0;
};

namespace lumen {
// The window and input source, chosen once before InitGraphics (the harness installs its own);
// without one the SDL window is used.
void InstallVideoHost(std::unique_ptr<VideoHost> host);
VideoHost* CurrentVideoHost();
// Ends the loop after the current frame (LUMEN::Stop).
void RequestStop();
bool StopRequested();
} // namespace lumen
