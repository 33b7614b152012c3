/*
 * Wraps the game's state, frame, abort and section hooks so that each one records what happened.
 * The state and frame hooks then hand on to Hoverfare unless runStates or runFrames turns that
 * off, and the abort and section hooks always hand on.
 */
#include "test_app.h"

#include "common/game_states.h"
#include "lumen/lumen.h"
#include "root/state_table.h"

namespace testgame {

TestApp::TestApp() : Hoverfare(FillStateTable) {}

int TestApp::Entered(unsigned state) const {
    int n = 0;
    for (unsigned s : entered) n += s == state;
    return n;
}

void TestApp::OnEnterState(unsigned state) {
    // Recorded before the runStates check, so the log is kept even when the handlers are skipped.
    entered.push_back(state);
    if (state == START_LEVEL) madeBySection.clear();
    if (runStates) Hoverfare::OnEnterState(state);
}

void TestApp::OnLeaveState(unsigned state, unsigned next) {
    if (runStates) Hoverfare::OnLeaveState(state, next);
}

void TestApp::OnAnimate() {
    if (runFrames)
        Hoverfare::OnAnimate();
    else
        LUMEN::SpriteFlip();
}

void TestApp::OnAbort(KvString& message) {
    aborts.push_back(message.c_str());
    Hoverfare::OnAbort(message);
}

bool TestApp::OnTileSection(const KvInifile::SECTION& section) {
    // A section made an object only if the sprite list grew, and the new object is then the tail.
    // For example, 3 before and 4 after records the tail, while 3 and 3 records null.
    const int before = int(m_levelSprites.GetCount());
    const bool answer = Hoverfare::OnTileSection(section);
    madeBySection.emplace_back(section.Name().c_str(),
                               int(m_levelSprites.GetCount()) > before ? m_levelSprites.GetTail() : nullptr);
    // Read after the base call, so it is the percentage this section advanced to.
    progress.push_back(m_progressBar.GetPercentage());
    tileAnswers.push_back(answer);
    return answer;
}

void TestApp::OnPieceSection(const KvInifile::SECTION& section) {
    Hoverfare::OnPieceSection(section);
    progress.push_back(m_progressBar.GetPercentage());
}

} // namespace testgame
