#pragma once
// A window-less host for headless runs: events come from a script, the cursor and message boxes
// are only recorded.

#include "lumen/video_host.h"

#include <deque>
#include <string>
#include <vector>

namespace kvtesting {

class ScriptedHost : public lumen::VideoHost {
public:
    const char* Name() const override { return "scripted"; }
    bool Open(const char* title, int width, int height, bool fullscreen, std::string& error) override;
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    void* NativeWindow() const override { return nullptr; }
    // Hands out everything queued so far.
    void Pump(std::vector<lumen::InputEvent>& out) override;
    void SetFullscreen(bool on) override { m_fullscreen = on; }
    bool IsFullscreen() const override { return m_fullscreen; }
    void ShowCursor(bool on) override { m_cursorShown = on; }
    void WarpMouse(int x, int y) override;
    void EnableJoystick(bool on) override { m_joystick = on; }
    void ShowMessage(const char* title, const char* text) override;

    // Script: the events arrive with the next frame's pump, in order.
    void Queue(const lumen::InputEvent& e) { m_queue.push_back(e); }
    size_t Pending() const { return m_queue.size(); }

    const std::string& Title() const { return m_title; }
    bool CursorShown() const { return m_cursorShown; }
    bool JoystickEnabled() const { return m_joystick; }
    int WarpCount() const { return m_warps; }
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::deque<lumen::InputEvent> m_queue;
    std::string m_title;
    std::vector<std::string> m_messages;
    bool m_open = false;
    bool m_fullscreen = false;
    bool m_cursorShown = true;
    bool m_joystick = false;
    int m_warps = 0;
};

} // namespace kvtesting
