#include "game_fuzz.h"

#include "root/state_table.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "testing/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace gamefuzz {

namespace {
std::string g_removeAtExit;
}

GameFuzz& GameFuzz::Get() {
    static GameFuzz* game = new GameFuzz;
    return *game;
}

GameFuzz::GameFuzz() {
    std::string pattern = (fs::temp_directory_path() / "hoverfare-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_root = pattern + "/";
    g_removeAtExit = m_root;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_removeAtExit, ignored);
    });
    // The bundled data, with a level folder and a settings folder of our own.
    for (const fs::directory_entry& e : fs::directory_iterator(HOVERFARE_BUILD_DATA_DIR)) {
        if (e.path().filename() == "Levels") continue;
        fs::create_symlink(e.path(), fs::path(m_root) / e.path().filename());
    }
    fs::create_directories(fs::path(m_root) / "Levels" / "SKILL1");
    fs::create_directories(fs::path(m_root) / "home");
    setenv("HOVERFARE_CONFIG_DIR", (m_root + "home/").c_str(), 1);
    WriteLevel("");
    KvSetDataRoot(m_root.c_str());
    KvRandomSeed(1);

    m_harness = std::make_unique<kvtesting::Harness>();
    m_app = std::make_unique<Hoverfare>(FillStateTable);
    m_app->Put("QuickStart", false);
    if (m_app->Init() == 0) std::abort();
}

void GameFuzz::WriteLevel(const std::string& text) {
    std::ofstream(fs::path(m_root) / "Levels" / "SKILL1" / "Level_001.map",
                  std::ios::binary | std::ios::trunc)
        << text;
}

void GameFuzz::Play(int frames) {
    KvRandomSeed(1);
    Hoverfare& app = *m_app;
    app.ResetGame();
    if (!app.SetCurrLevel(LEVEL(1, 1))) return;
    app.ChangeState(START_LEVEL);
    if (app.CurrentState() == START_LEVEL) {
        app.ChangeState(PLAYING);
        m_harness->StepFrames(app, frames);
    }
    app.ClearLevel();
}

} // namespace gamefuzz
