/*
 * Implements the application base: the start-up and shutdown order, the start window loop, the key
 * layout and its settings dialog, state changes and high-score access. InitializeKeyboardLayout
 * must run before DisplayKeyboardOptionsDialog. It stores the definition list, the codes they held
 * before the key files were applied, and the ini and section the dialog later uses to rebuild the
 * bundled layout. State changes go to the GameStateMachine, which calls back through the private
 * StateListener overrides. Each high-score call uses a fresh HighScoreStore.
 */
#include "quarry/kv_game_app.h"

#include "quarry/high_score_store.h"
#include "quarry/key_layout.h"
#include "quarry/sound_options.h"
#include "quarry/start_dialog.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <vector>

namespace {

// Matches a whole argument exactly and skips argv[0], so a flag with an appended value does not
// count.
bool FlagGiven(const char* flag) {
    const AfxArgs args = AfxGetArgs();
    for (int i = 1; i < args.argc; ++i)
        if (args.argv[i] && std::strcmp(args.argv[i], flag) == 0) return true;
    return false;
}

// Long enough to reach for the mouse, short enough not to hold up a player who only wants to fly.
constexpr int kStartWindowMs = 2000;

} // namespace

KvGameApp::KvGameApp(const char* title) : KvLumenApp(title) {}

KvGameApp::~KvGameApp() = default;

int KvGameApp::Init() {
    // Init while already open succeeds without reopening anything.
    if (m_open) return 1;
    if (!InitGraphics()) {
        UninitGraphics(); // whatever opened before the failure
        return 0;
    }
    InitSound();
    // The sound options are read and applied even when InitSound failed, since its result is not
    // checked.
    quarry::ApplySoundOptions(quarry::ReadSoundOptions(*this));
    m_open = true;
    return 1;
}

void KvGameApp::Uninit() {
    // The sound goes first: its device must close before the window takes SDL down.
    UninitSound();
    UninitGraphics();
    m_open = false;
}

int KvGameApp::DisplayStartDialog() {
    if (FlagGiven("--advanced-options")) {
        OnAdvanced();
        return 1;
    }
    // Either opt-out plays at once; the default 1 of GetDword means a missing setting shows the
    // window.
    if (FlagGiven("--no-start-window") || GetDword("ShowStartWindow", 1) == 0) return 1;
    lumen::InstallDialogWindows();
    int idleMs = kStartWindowMs;
    // The window comes back after each Advanced Options run until the player plays or quits, or
    // the window cannot open.
    for (;;) {
        quarry::StartDialog start(m_pszAppName, idleMs);
        // Without a display the window does not open and the game starts as it always did.
        const int answer = start.DoModalInWindow();
        if (answer == IDCANCEL) return 1;
        // The check box is stored on every answer except IDCANCEL, Quit included.
        PutDword("ShowStartWindow", start.m_showAtStart ? 1 : 0);
        if (answer == quarry::StartDialog::kQuit) return 2;
        if (answer != quarry::StartDialog::kAdvanced) return 1;
        OnAdvanced();
        // Later passes use idleMs 0, which makes the start window wait for the player instead of
        // playing on its own.
        idleMs = 0; // the player is at the controls now
    }
}

void KvGameApp::InitializeKeyboardLayout(LIST<KEYDEF*> defs, KvInifile& ini, const char* section) {
    m_keyDefs = defs;
    m_builtInKeys.clear();
    // The codes are captured before ApplyKeyLayout overwrites the definitions, so m_builtInKeys
    // keeps the built-in defaults; a null entry records 0 so the positions stay aligned with the
    // list.
    for (POSITION at = defs.GetHeadPosition(); at;) {
        const KEYDEF* def = defs.GetNext(at);
        m_builtInKeys.push_back(def ? def->key : 0);
    }
    m_keyIni = ini;
    m_keySection = section ? section : "";
    m_keyLayoutFile = quarry::ApplyKeyLayout(defs, ini, section);
}

bool KvGameApp::DisplayKeyboardOptionsDialog() {
    if (m_keyDefs.IsEmpty()) {
        KvLog(KV_WARN, "no key definitions to set; the keys are in [KeyDefs] of \"%s\"",
              quarry::UserKeyFilePath().c_str());
        return false;
    }
    // The bundled layout: the built-in codes as the data root's key file sets them.
    std::vector<KEYDEF> bundled;
    size_t i = 0;
    // Copies pair each name with its built-in code by list position, so the ApplyKeySection below
    // never touches the game's definitions.
    for (POSITION at = m_keyDefs.GetHeadPosition(); at; ++i) {
        const KEYDEF* def = m_keyDefs.GetNext(at);
        bundled.push_back({def ? def->name : nullptr, m_builtInKeys[i]});
    }
    LIST<KEYDEF*> bundledDefs;
    for (KEYDEF& def : bundled) bundledDefs.AddTail(&def);
    // Applying only the data root's section to the built-in codes gives the bundled layout,
    // without the player's overrides.
    quarry::ApplyKeySection(bundledDefs, m_keyIni, m_keySection.c_str());
    std::vector<unsigned> bundledKeys;
    // Unnamed entries are dropped here just as the dialog's constructor drops them, so bundledKeys
    // lines up with the dialog's rows.
    for (const KEYDEF& def : bundled)
        if (def.name) bundledKeys.push_back(def.key);
    quarry::KeyboardOptionsDialog dialog(m_keyDefs, bundledKeys, m_keySection.c_str(), m_keyClash);
    return dialog.DoModal() == IDOK;
}

void KvGameApp::ChangeState(unsigned state) {
    m_states.Change(state);
}

void KvGameApp::StateReturn() {
    m_states.Return();
}

void KvGameApp::SetReturnState(unsigned state) {
    m_states.SetReturn(state);
}

CString KvGameApp::GraphicsFilename(const CString& name) const {
    if (!IsRelativePath(name)) return name;
    return RootDir() + name;
}

bool KvGameApp::SaveCurrSoundOptions() {
    return quarry::SaveSoundOptions(*this);
}

bool KvGameApp::LoadHighScoreTable(const char* table, HIGHSCORE* rows, int n) {
    return quarry::HighScoreStore().Load(table, rows, n);
}

bool KvGameApp::SaveHighScoreTable(const char* table, const HIGHSCORE* rows, int n) {
    return quarry::HighScoreStore().Save(table, rows, n);
}

bool KvGameApp::ClearHighscoreTable(const char* table) {
    return quarry::HighScoreStore().Clear(table);
}

bool KvGameApp::GotHighscore(const char* table, int score, int n) {
    // n is bounded to 1..1000 before it sizes the scratch vector; the result of Load is not
    // checked, so qualification is judged on whatever the rows hold afterwards.
    if (n <= 0 || n > 1000) return false;
    std::vector<HIGHSCORE> stored(static_cast<size_t>(n));
    quarry::HighScoreStore().Load(table, stored.data(), n);
    return quarry::QualifiesForTable(stored.data(), n, score);
}

int KvGameApp::AddHighscore(const char* table, const HIGHSCORE& row, HIGHSCORE* rows, int n, bool save) {
    const int index = quarry::InsertHighscore(row, rows, n);
    // The table is stored only when the row was inserted and save is set; a failed save does not
    // change the returned index.
    if (index >= 0 && save) SaveHighScoreTable(table, rows, n);
    return index;
}

bool KvGameApp::WWW_SendHighScoreTable(const char* table) {
    KvLog(KV_WARN, "web submission not available: high-score table \"%s\" was not sent anywhere",
          table ? table : "");
    return false;
}
