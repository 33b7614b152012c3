/*
 * Implements the host's recording side: Open and ShowMessage store what they are given, Pump moves
 * queued events front first into the caller's vector, and WarpMouse only counts calls.
 */
#include "testing/scripted_host.h"

namespace kvtesting {

bool ScriptedHost::Open(const char* title, int, int, bool fullscreen, std::string&) {
    // A null title is kept as empty; Open never fails and ignores the size and error arguments.
    m_title = title ? title : "";
    m_fullscreen = fullscreen;
    m_open = true;
    return true;
}

void ScriptedHost::Pump(std::vector<lumen::InputEvent>& out) {
    while (!m_queue.empty()) {
        out.push_back(m_queue.front());
        m_queue.pop_front();
    }
}

void ScriptedHost::WarpMouse(int, int) {
    ++m_warps;
}

void ScriptedHost::ShowMessage(const char* title, const char* text) {
    m_messages.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
}

} // namespace kvtesting
