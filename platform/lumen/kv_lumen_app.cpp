/*
 * Runs the graphical application around a process-wide loop state that holds the installed video
 * host and the stop flag. InitGraphics opens the host's window, then the display back-end on that
 * window, then shows the optional loading picture. Execute repeatedly waits for the next 10 ms
 * frame slot, latches the frame time and calls RunFrame until a stop is requested or a frame
 * throws. RunFrame pumps window events from the host, handles quit and expose itself, passes the
 * rest to Input, then delivers posted input and calls OnAnimate. A host installed through
 * InstallVideoHost before InitGraphics replaces the default one.
 */
#include "lumen/kv_lumen_app.h"

#include "lumen/backend.h"
#include "lumen/blit.h"
#include "lumen/frame_schedule.h"
#include "lumen/input.h"
#include "lumen/kernel.h"
#include "lumen/lumen.h"
#include "lumen/picture.h"
#include "lumen/video_host.h"
#include "mfc/c_win_app.h"
#include "tessel/kv_log.h"
#include "win32/tick_clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace lumen {
void AttachBackBufferSurface(ISURFACE* back);

namespace {
struct LoopState {
    std::unique_ptr<VideoHost> host;
    bool stop = false;
};
LoopState& Loop() {
    // Because the state is never destroyed, the host pointer and flag stay reachable even from
    // code that runs during static destruction.
    static LoopState* s = new LoopState; // never destroyed
    return *s;
}
} // namespace

void InstallVideoHost(std::unique_ptr<VideoHost> host) {
    LoopState& s = Loop();
    // The previous host is closed if open; the move then destroys it.
    if (s.host && s.host->IsOpen()) s.host->Close();
    s.host = std::move(host);
}

VideoHost* CurrentVideoHost() {
    return Loop().host.get();
}
void RequestStop() {
    Loop().stop = true;
}
bool StopRequested() {
    return Loop().stop;
}

} // namespace lumen

namespace {

bool WantsFullscreen() {
    const char* env = std::getenv("HOVERFARE_FULLSCREEN");
    // Only the exact value "1" turns full screen on, and the command-line flags override it; of
    // "--fullscreen --windowed", the last one wins.
    bool full = env && std::strcmp(env, "1") == 0;
    AfxArgs args = AfxGetArgs();
    for (int i = 1; i < args.argc; ++i) {
        if (!args.argv[i]) continue;
        if (std::strcmp(args.argv[i], "--fullscreen") == 0)
            full = true;
        else if (std::strcmp(args.argv[i], "--windowed") == 0)
            full = false;
    }
    return full;
}

} // namespace

KvLumenApp::KvLumenApp(const char* appName) : KvSoundEnabledApp(appName) {}

KvLumenApp::~KvLumenApp() = default;

KvLumenApp* KvLumenApp::Get() {
    // Yields null when there is no application or when it is not a KvLumenApp.
    return dynamic_cast<KvLumenApp*>(AfxGetApp());
}

bool KvLumenApp::InitGraphics() {
    // A second call after success reopens nothing.
    if (LUMEN::Initialized()) return true;
    lumen::LoopState& loop = lumen::Loop();
    if (!loop.host) {
        // Nobody chose devices: the program's own, the platform window and the presenter in it.
        loop.host = lumen::CreateDefaultVideoHost();
        lumen::InstallDefaultPresenter();
    }
    bool fullscreen = WantsFullscreen();
    std::string error;
    const char* title = m_pszAppName ? m_pszAppName : "Hoverfare II";
    if (!loop.host->Open(title, lumen::kScreenWidth, lumen::kScreenHeight, fullscreen, error)) {
        KvLog(KV_WARN, "cannot open the window: %s", error.c_str());
        mfc::RecordStartupError();
        return false;
    }
    HWND window = win32::MakeWindowHandle(loop.host->NativeWindow());
    // The back-end is told to run windowed exactly when the host is not full screen. On failure
    // the window opened above is closed again, so no half-open state is left.
    if (!lumen::Backend::Get().Open(window, lumen::kScreenWidth, lumen::kScreenHeight, !fullscreen, error)) {
        KvLog(KV_WARN, "cannot open the display: %s", error.c_str());
        loop.host->Close();
        mfc::RecordStartupError();
        return false;
    }
    lumen::AttachBackBufferSurface(lumen::Backend::Get().BackBuffer());
    loop.host->ShowCursor(LUMEN::CursorShown());
    loop.host->EnableJoystick(m_joystickEnabled);
    // Clears a stop left over from an earlier run.
    loop.stop = false;

    // The loading picture stays on screen until the first SpriteFlip.
    lumen::ScreenRect(LUMEN::ScreenRect(), 0, 0, false);
    if (!m_loadingPicture.IsEmpty()) {
        if (lumen::Picture* p = lumen::Picture::LoadKeyed(m_loadingPicture, false)) {
            lumen::BlitRequest req;
            req.picture = p;
            req.src = RECT{0, 0, p->Width(), p->Height()};
            // A picture larger than the screen gets a negative offset and is clipped to the screen
            // rectangle by Blit.
            req.x = (lumen::kScreenWidth - p->Width()) / 2;
            req.y = (lumen::kScreenHeight - p->Height()) / 2;
            lumen::Blit(req, LUMEN::ScreenRect());
            // The picture is only needed for this blit; Present below shows the back buffer it was
            // drawn into.
            p->Release();
        }
    }
    lumen::Backend::Get().Present();
    return true;
}

void KvLumenApp::UninitGraphics() {
    // Teardown runs in the reverse order of InitGraphics: pending deletions, back-buffer surface,
    // back-end, then window.
    lumen::Kernel::Get().DeletePending();
    lumen::AttachBackBufferSurface(nullptr);
    lumen::Backend::Get().Close();
    if (lumen::VideoHost* host = lumen::CurrentVideoHost()) host->Close();
}

void KvLumenApp::SetLoadingPicture(const char* file) {
    m_loadingPicture = file ? file : "";
}

bool KvLumenApp::IsKeyDown(unsigned code) {
    return lumen::Input::Get().IsKeyDown(code);
}
void KvLumenApp::PostKey(unsigned code) {
    lumen::Input::Get().PostKey(code);
}
void KvLumenApp::PostButton(KvButton* button) {
    lumen::Input::Get().PostButton(button);
}

void KvLumenApp::RemapJoystick(const unsigned in[36], unsigned out[36]) {
    lumen::Input::Get().RemapJoystick(in, out);
}

void KvLumenApp::EnableJoystick(bool on) {
    m_joystickEnabled = on;
    if (lumen::VideoHost* host = lumen::CurrentVideoHost())
        if (host->IsOpen()) host->EnableJoystick(on);
    // Turning the joystick off also makes Input release every held input.
    if (!on) lumen::Input::Get().ReleaseAll();
}

void KvLumenApp::HandleEvent(const lumen::InputEvent& e) {
    switch (e.type) {
    case lumen::InputType::Quit:
        lumen::RequestStop();
        return;
    case lumen::InputType::Expose:
        // An expose redraws with reason 0 and flips at once, outside the frame pacing.
        OnRedraw(0);
        LUMEN::Flip();
        return;
    default:
        // Input receives this application, so it can call the notifications declared in the
        // header.
        lumen::Input::Get().Handle(e, *this);
        return;
    }
}

void KvLumenApp::RunFrame() {
    lumen::Input& input = lumen::Input::Get();
    // Posted before this frame: delivered after this frame's window events.
    input.BeginFrame();
    // The event buffer is reused; clearing it keeps last frame's events from being handled again.
    m_events.clear();
    if (lumen::VideoHost* host = lumen::CurrentVideoHost()) host->Pump(m_events);
    for (size_t i = 0; i < m_events.size(); ++i) HandleEvent(m_events[i]);
    input.DeliverPosted(*this);
    OnAnimate();
}

void KvLumenApp::OnAbort(KvString& message) {
    std::fprintf(stderr, "hoverfare: fatal: %s\n", static_cast<const char*>(message));
    if (lumen::VideoHost* host = lumen::CurrentVideoHost()) host->ShowMessage(m_pszAppName, message);
    m_exitStatus = 1;
    lumen::RequestStop();
}

int KvLumenApp::Execute() {
    lumen::LoopState& loop = lumen::Loop();
    loop.stop = false;
    m_exitStatus = 0;
    // 10 ms per frame gives the fixed 100 frames per second.
    lumen::FrameSchedule schedule(10);
    while (!loop.stop) {
        // The frame clock is unlatched while scheduling and sleeping, then latched to the
        // scheduled time, so all of RunFrame sees one time.
        win32::ReleaseFrameLatch();
        uint64_t sleepMs = 0;
        uint64_t frame = schedule.Next(GetTickCount64(), sleepMs);
        if (sleepMs > 0) Sleep(static_cast<DWORD>(sleepMs));
        win32::LatchFrameTime(frame);
        KvString fatal;
        bool failed = false;
        // Only const char* and std::exception throws end the loop here; any other exception leaves
        // Execute.
        try {
            RunFrame();
        } catch (const char* text) {
            fatal = text ? text : "unknown error";
            failed = true;
        } catch (const std::exception& e) {
            fatal = e.what();
            failed = true;
        }
        if (failed) {
            win32::ReleaseFrameLatch();
            OnAbort(fatal);
            // OnAbort is virtual, so the status is set again in case an override does not set it.
            m_exitStatus = 1;
            break;
        }
    }
    // Whichever way the loop ends, the clock is left unlatched.
    win32::ReleaseFrameLatch();
    return m_exitStatus;
}
