// The game-state table: every state's handlers, as play and the screens define them.
#include "root/state_table.h"

#include "app/hoverfare.h"

// Two passes in this order: every slot of every row first gets a do-nothing default, then each
// state's row overwrites only the slots it names. Reversed, the defaults would erase the states'
// own handlers. A row or slot not named below keeps its default, so no slot is left unset.
void FillStateTable(Hoverfare& app) {
    typedef Hoverfare H;
    // Every slot of every state row gets a handler: the default, unless the row names its own.
    for (unsigned s = 0; s < STATE_COUNT; ++s) {
        StateRecord& r = app.m_states[s];
        // Each call shape has its own no-op: the key, argument-taking and mouse-move slots take
        // their variants, and the rest take the plain NoOp.
        r.Init = &H::NoOp;
        r.Uninit = &H::NoOp;
        r.Enter = &H::NoOp;
        r.Animate = &H::NoOp;
        r.Redraw = &H::NoOp;
        r.OnKey = &H::NoOpOnKey;
        r.OnLButtonDown = &H::NoOpWithArg;
        r.OnLButtonUp = &H::NoOpWithArg;
        r.OnButton = &H::NoOpWithArg;
        r.Leave = &H::NoOpWithArg;
        r.OnMouseMove = &H::NoOpMouseMove;
    }

    StateRecord* r = &app.m_states[INTRO];
    r->Init = &H::IntroInit;
    r->Enter = &H::IntroEnter;
    r->Animate = &H::IntroAnimate;
    r->OnKey = &H::IntroOnKey;
    r->OnButton = &H::IntroOnButton;
    r->Leave = &H::IntroLeave;

    r = &app.m_states[INSTRUCTIONS];
    r->Init = &H::InstructionsInit;
    r->Enter = &H::InstructionsEnter;
    r->Animate = &H::InstructionsAnimate;
    r->OnKey = &H::InstructionsOnKey;
    r->OnLButtonDown = &H::InstructionsOnLButtonDown;
    r->OnLButtonUp = &H::InstructionsOnLButtonUp;
    r->OnButton = &H::InstructionsOnButton;
    r->Leave = &H::InstructionsLeave;
    r->OnMouseMove = &H::InstructionsOnMouseMove;

    r = &app.m_states[NOT_AVAILABLE];
    r->Init = &H::NotAvailableInit;
    r->Enter = &H::NotAvailableEnter;
    // This screen uses the shared DefaultOnKey instead of the no-op, as do the end-level,
    // next-mission, start-level and options screens.
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::NotAvailableOnButton;
    r->Leave = &H::NotAvailableLeave;

    // Play names no OnButton and no mouse handlers, so those slots keep their no-ops.
    r = &app.m_states[PLAYING];
    r->Init = &H::PlayingInit;
    r->Uninit = &H::PlayingUninit;
    r->Enter = &H::PlayingEnter;
    r->Animate = &H::PlayingAnimate;
    r->Redraw = &H::PlayingRedraw;
    r->OnKey = &H::PlayingOnKey;
    r->Leave = &H::PlayingLeave;

    r = &app.m_states[PAUSED];
    r->Init = &H::PausedInit;
    r->Enter = &H::PausedEnter;
    r->OnKey = &H::PausedOnKey;
    r->OnButton = &H::PausedOnButton;
    r->Leave = &H::PausedLeave;

    // Crashed has no Init, OnKey or Leave of its own, so it keeps the no-op key handler while it
    // runs.
    r = &app.m_states[CRASHED];
    r->Enter = &H::CrashedEnter;
    r->Animate = &H::CrashedAnimate;
    r->Redraw = &H::CrashedRedraw;

    r = &app.m_states[INTERMISSION];
    r->Init = &H::IntermissionInit;
    r->Uninit = &H::IntermissionUninit;
    r->Enter = &H::IntermissionEnter;
    r->Animate = &H::IntermissionAnimate;
    r->OnKey = &H::IntermissionOnKey;
    r->OnLButtonDown = &H::IntermissionOnLButtonDown;
    r->Leave = &H::IntermissionLeave;

    r = &app.m_states[GAME_OVER];
    r->Init = &H::GameOverInit;
    r->Enter = &H::GameOverEnter;
    r->Animate = &H::GameOverAnimate;
    r->OnKey = &H::GameOverOnKey;
    r->Leave = &H::GameOverLeave;

    r = &app.m_states[END_LEVEL];
    r->Init = &H::EndLevelInit;
    r->Enter = &H::EndLevelEnter;
    r->Animate = &H::EndLevelAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::EndLevelOnButton;
    r->Leave = &H::EndLevelLeave;

    r = &app.m_states[NEXT_MISSION];
    r->Init = &H::NextMissionInit;
    r->Enter = &H::NextMissionEnter;
    r->Animate = &H::NextMissionAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::NextMissionOnButton;
    r->Leave = &H::NextMissionLeave;

    // StartLevelOnButton sends OK to play, or to the intro when the loaded level had no taxi
    // start. StartLevelAnimate makes that same return to the intro without waiting for OK.
    r = &app.m_states[START_LEVEL];
    r->Init = &H::StartLevelInit;
    r->Enter = &H::StartLevelEnter;
    r->Animate = &H::StartLevelAnimate;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::StartLevelOnButton;
    r->Leave = &H::StartLevelLeave;

    // The cab's arrival takes no input: every key and button slot keeps its no-op, and only
    // TransitionAnimate moves on to play, once all ghosts have stopped.
    r = &app.m_states[TRANSITION];
    r->Init = &H::TransitionInit;
    r->Enter = &H::TransitionEnter;
    r->Animate = &H::TransitionAnimate;
    r->Leave = &H::TransitionLeave;

    r = &app.m_states[HIGHSCORES];
    r->Init = &H::HighscoresInit;
    r->Enter = &H::HighscoresEnter;
    r->OnKey = &H::HighscoresOnKey;
    r->OnButton = &H::HighscoresOnButton;
    r->Leave = &H::HighscoresLeave;

    r = &app.m_states[OPTIONS];
    r->Init = &H::OptionsInit;
    r->Enter = &H::OptionsEnter;
    r->OnKey = &H::DefaultOnKey;
    r->OnButton = &H::OptionsOnButton;
    r->Leave = &H::OptionsLeave;
    r->OnMouseMove = &H::OptionsOnMouseMove;

    // Impounded has no Init or Leave and draws with the crashed state's Redraw, so a change to
    // CrashedRedraw shows in both states.
    r = &app.m_states[IMPOUNDED];
    r->Enter = &H::ImpoundedEnter;
    r->Animate = &H::ImpoundedAnimate;
    r->Redraw = &H::CrashedRedraw;
}
