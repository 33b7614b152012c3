#pragma once
// OncePerRun: the guard of what a class of objects loads once in the run (a sound they share).
// True at the first ask while an application object lives, then false until the process makes its
// next application object (a test case makes its own, with its own data root and audio device).

#include "mfc/c_win_app.h"

class OncePerRun {
public:
    bool First() {
        const unsigned application = mfc::ApplicationSerial();
        if (m_done && m_application == application) return false;
        m_done = true;
        m_application = application;
        return true;
    }

private:
    unsigned m_application = 0;
    bool m_done = false;
};
