#include "quarry/kv_game_app.h"

#include "quarry/high_score_store.h"
#include "quarry/key_layout.h"
#include "quarry/sound_options.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <vector>

namespace {

bool AdvancedOptionsAsked() {
    const AfxArgs args = AfxGetArgs();
    for (int i = 1; i < args.argc; ++i)
        if (args.argv[i] && std::strcmp(args.argv[i], "--advanced-options") == 0) return true;
    return false;
}

} // namespace

KvGameApp::KvGameApp(const char* title) : KvLumenApp(title) {}

KvGameApp::~KvGameApp() = default;

int KvGameApp::Init() {
    if (m_open) return 1;
    if (!InitGraphics()) {
        UninitGraphics(); // whatever opened before the failure
        return 0;
    }
    InitSound();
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
    if (AdvancedOptionsAsked()) OnAdvanced();
    return 1;
}

void KvGameApp::InitializeKeyboardLayout(LIST<KEYDEF*> defs, KvInifile& ini, const char* section) {
    m_keyLayoutFile = quarry::ApplyKeyLayout(defs, ini, section);
}

bool KvGameApp::DisplayKeyboardOptionsDialog() {
    KvLog(KV_INFO, "there is no keyboard settings dialog; edit [KeyDefs] in \"%s\"",
          quarry::UserKeyFilePath().c_str());
    return false;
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
    if (n <= 0 || n > 1000) return false;
    std::vector<HIGHSCORE> stored(static_cast<size_t>(n));
    quarry::HighScoreStore().Load(table, stored.data(), n);
    return quarry::QualifiesForTable(stored.data(), n, score);
}

int KvGameApp::AddHighscore(const char* table, const HIGHSCORE& row, HIGHSCORE* rows, int n, bool save) {
    const int index = quarry::InsertHighscore(row, rows, n);
    if (index >= 0 && save) SaveHighScoreTable(table, rows, n);
    return index;
}

bool KvGameApp::WWW_SendHighScoreTable(const char* table) {
    KvLog(KV_WARN, "web submission not available: high-score table \"%s\" was not sent anywhere",
          table ? table : "");
    return false;
}
