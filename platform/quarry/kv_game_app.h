#pragma once
// KvGameApp: the game application base. Numbered states, the key layout, high-score tables by name
// and the sound options, over the graphics kernel's application.

#include "engine_headers/list.h"
#include "lumen/kv_lumen_app.h"
#include "mfc/c_string.h"
#include "quarry/game_state_machine.h"
#include "quarry/high_score_table.h"
#include "quarry/keyboard_options_dialog.h"
#include "quarry/keydef.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

#include <vector>

class KvGameApp : public KvLumenApp, private quarry::StateListener {
public:
    typedef quarry::HighscoreRow HIGHSCORE;

    explicit KvGameApp(const char* title);
    ~KvGameApp() override;

    // Window, back-end and loading picture, then the sound (its failure only silences the game)
    // and the stored sound options. 0 only when the window or the back-end cannot be opened.
    int Init() override;
    // Closes everything Init opened; safe to call twice.
    void Uninit() override;

    // With --advanced-options the application's OnAdvanced runs, then play. Otherwise, where a
    // display exists and neither --no-start-window nor the setting "ShowStartWindow" (0) says
    // no, the start window: Play (also after a moment without input), Advanced Options (then
    // the window again), Quit. 1 = play, 2 = quit.
    int DisplayStartDialog();
    // Writes the codes configured in keyboard.ini (the per-user file first) into the definitions,
    // and keeps them (and the built-in codes) for the keyboard settings.
    void InitializeKeyboardLayout(LIST<KEYDEF*> defs, KvInifile& ini, const char* section);
    // The key file InitializeKeyboardLayout read its section from; empty when none.
    const KvString& KeyLayoutFile() const { return m_keyLayoutFile; }
    // The rule by which the keyboard settings refuse a key (two definitions that may not share
    // one); none refuses nothing.
    void SetKeyClashRule(quarry::KeyClashRule rule) { m_keyClash = rule; }
    // The keyboard settings for the definitions of InitializeKeyboardLayout; true when the player
    // saved new keys (the definitions and the per-user key file hold them).
    bool DisplayKeyboardOptionsDialog();

    // OnLeaveState(current, state), OnEnterState(state), then the number is stored. Asked for
    // while a change runs, the change waits until that one stored its number. state >= 16 is
    // refused.
    void ChangeState(unsigned state);
    // Changes to the recorded return state; nothing when none was recorded.
    void StateReturn();
    void SetReturnState(unsigned state);
    // KV_NO_STATE before the first change.
    unsigned CurrentState() const { return m_states.Current(); }

    virtual void OnEnterState(unsigned next) {}
    virtual void OnLeaveState(unsigned current, unsigned next) {}
    virtual void OnAdvanced() {}

    // Relative: RootDir() + name; absolute: unchanged.
    CString GraphicsFilename(const CString& name) const;
    // Stores music on/off, sound on/off and the music volume.
    bool SaveCurrSoundOptions();

    bool LoadHighScoreTable(const char* table, HIGHSCORE* rows, int n);
    bool SaveHighScoreTable(const char* table, const HIGHSCORE* rows, int n);
    bool ClearHighscoreTable(const char* table);
    bool GotHighscore(const char* table, int score, int n);
    // The new row's index 0..n-1 in rows, or -1 (rows unchanged) when the score does not qualify;
    // save also stores the table.
    int AddHighscore(const char* table, const HIGHSCORE& row, HIGHSCORE* rows, int n, bool save);
    // There is no web service: nothing is sent and the answer is false.
    bool WWW_SendHighScoreTable(const char* table);

private:
    void LeaveState(unsigned current, unsigned next) override { OnLeaveState(current, next); }
    void EnterState(unsigned next) override { OnEnterState(next); }

    quarry::GameStateMachine m_states{*this};
    bool m_open = false;
    KvString m_keyLayoutFile;
    LIST<KEYDEF*> m_keyDefs;
    std::vector<unsigned> m_builtInKeys;
    KvInifile m_keyIni;
    KvString m_keySection;
    quarry::KeyClashRule m_keyClash = nullptr;
};
