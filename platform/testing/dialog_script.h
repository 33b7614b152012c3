#pragma once
// Tests: dialog windows driven by a script of clicks and keys, through the same layout, drawing
// and key handling as the real window, and golden pictures of what a dialog draws.
// Header-only, so tests of any layer can use it; ExpectDialogGolden needs kv_d3d8 linked.

#include "testing/golden_picture.h"
#include "mfc/dialog_form.h"
#include "mfc/dialog_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

struct DialogStep {
    enum Kind { Click, Press, Key, Timeout, Close } kind = Timeout;
    UINT templateId = 0; // Click, Press: the dialog the control belongs to
    int id = 0;          // Click, Press: the control
    unsigned code = 0;   // Key: the key code
    bool shift = false;
};

// A mouse click in the middle of a control (down and up there).
inline DialogStep ClickOn(UINT templateId, int id) {
    return {DialogStep::Click, templateId, id};
}
// The mouse goes down on a control and comes up outside every control.
inline DialogStep PressOffControl(UINT templateId, int id) {
    return {DialogStep::Press, templateId, id};
}
inline DialogStep KeyPress(unsigned code, bool shift = false) {
    DialogStep s;
    s.kind = DialogStep::Key;
    s.code = code;
    s.shift = shift;
    return s;
}
// Nothing happens until the dialog's idle time is up (a window without one: it closes).
inline DialogStep IdleTime() {
    return {};
}
inline DialogStep CloseWindow() {
    return {DialogStep::Close};
}

// One script for all windows opened while it is installed, nested dialogs included: each step
// goes to the window that waits for input at that moment. Without steps left, a window closes.
class DialogScript {
public:
    explicit DialogScript(std::vector<DialogStep> steps) : m_state(std::make_shared<State>()) {
        m_state->steps.assign(steps.begin(), steps.end());
        std::shared_ptr<State> state = m_state;
        mfc::SetDialogWindowFactory([state] { return std::make_unique<Window>(state); });
    }
    ~DialogScript() { mfc::SetDialogWindowFactory(nullptr); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Captions of the windows opened, in order.
    const std::vector<std::string>& Opened() const { return m_state->opened; }
    size_t StepsLeft() const { return m_state->steps.size(); }
    // Captions of the windows brought back to the front, in order.
    const std::vector<std::string>& Activated() const { return m_state->activated; }

private:
    struct State {
        std::deque<DialogStep> steps;
        std::vector<std::string> opened;
        std::vector<std::string> activated;
    };

    class Window : public mfc::DialogWindow {
    public:
        explicit Window(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool Open(const char* caption, int, int, std::string&) override {
            m_caption = caption;
            m_state->opened.push_back(caption);
            return true;
        }
        void Activate() override { m_state->activated.push_back(m_caption); }
        void Present(const uint32_t*, int, int) override {}
        void Close() override {}
        bool Wait(int, mfc::DialogEvent& event) override {
            if (!m_pending.empty()) {
                event = m_pending.front();
                m_pending.pop_front();
                return true;
            }
            if (m_state->steps.empty()) return false;
            const DialogStep step = m_state->steps.front();
            m_state->steps.pop_front();
            switch (step.kind) {
            case DialogStep::Click:
            case DialogStep::Press: {
                const RECT r = mfc::DialogForm::TemplateControlRect(step.templateId, step.id);
                EXPECT_LT(r.left, r.right) << "no control " << step.id << " in dialog " << step.templateId;
                mfc::DialogEvent down;
                down.type = mfc::DialogEventType::MouseDown;
                down.x = (r.left + r.right) / 2;
                down.y = (r.top + r.bottom) / 2;
                mfc::DialogEvent up = down;
                up.type = mfc::DialogEventType::MouseUp;
                if (step.kind == DialogStep::Press) up.x = up.y = -1;
                event = down;
                m_pending.push_back(up);
                return true;
            }
            case DialogStep::Key:
                event.type = mfc::DialogEventType::KeyDown;
                event.code = step.code;
                event.shift = step.shift;
                return true;
            case DialogStep::Close:
                event.type = mfc::DialogEventType::Close;
                return true;
            case DialogStep::Timeout:
                return false;
            }
            return false;
        }

    private:
        std::shared_ptr<State> m_state;
        std::deque<mfc::DialogEvent> m_pending;
        std::string m_caption;
    };

    std::shared_ptr<State> m_state;
};

// Compares what the dialog draws now with golden/<name>.png beside the test's source (folder
// given); HOVERFARE_UPDATE_GOLDEN=1 writes the picture anew (look at it before committing).
inline void ExpectDialogGolden(CDialog& dialog, const std::string& folder, const std::string& name) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    mfc::PaintDialog(dialog, pixels, width, height);
    const std::string differs = kvtesting::CompareWithGoldenPicture(
        pixels.data(), width, height, folder + "/golden/" + name + ".png", name + ".actual.png", false);
    EXPECT_EQ(differs, "") << name;
}

} // namespace kvtest
