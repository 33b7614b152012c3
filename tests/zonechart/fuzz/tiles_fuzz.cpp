// libFuzzer target: tiles.dat, the shared tile groups, read by the level map at start-up on the
// real kernel and back-end (headless), with the bundled pictures. Each input becomes the data
// root's tiles.dat; the map starts, a level names every group the input declares (as tiles, with
// frames and animation), and a few frames are drawn before the map ends again.

#include "zonechart/kv_zonechart.h"

#include "lumen/kv_lumen_app.h"
#include "lumen/lumen.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "testing/harness.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// Copies of pictures as the game takes them while loading; every section a tile.
class FuzzMap : public KvZonechart {
public:
    bool OnTileSection(const KvInifile::SECTION& section) override {
        SMART_POINTER<KvTiledOverlay> group = TileGroup(section);
        return true;
    }
};

std::string g_removeAtExit;

struct Setup {
    std::string root;
    std::unique_ptr<kvtesting::Harness> harness;
    KvLumenApp app;
    FuzzMap map;
    KvLogCapture quiet{false};

    Setup() {
        // The runner's fixed folder when it names one: paths are part of what the map reads, so a
        // random folder name would make one input cover different code in two runs.
        const char* work = std::getenv("HOVERFARE_FUZZ_WORK");
        if (work && *work) {
            root = std::string(work) + "/";
            std::error_code ignored;
            fs::remove_all(root, ignored);
            fs::create_directories(root);
        } else {
            std::string pattern = (fs::temp_directory_path() / "tiles-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            root = pattern + "/";
            g_removeAtExit = root;
            std::atexit([] {
                std::error_code ignored;
                fs::remove_all(g_removeAtExit, ignored);
            });
        }
        // The bundled pictures; tiles.dat and the level are the input's.
        for (const fs::directory_entry& e : fs::directory_iterator(HOVERFARE_BUILD_DATA_DIR)) {
            const fs::path name = e.path().filename();
            if (name == "Levels" || name == "tiles.dat") continue;
            fs::create_symlink(e.path(), fs::path(root) / name);
        }
        fs::create_directories(fs::path(root) / "Levels" / "SKILL1");
        KvSetDataRoot(root.c_str());
        harness = std::make_unique<kvtesting::Harness>();
        if (!harness->OpenDisplay(app)) std::abort();
    }
};

// One tile per group of the input (at most 24), spread over the screen, every other one animated.
std::string LevelOf(const std::string& tilesFile) {
    KvInifile tiles(tilesFile.c_str());
    std::string level = "Right=1280\nBottom=960\n";
    int n = 0;
    for (POSITION pos = tiles.GetFirstSection(); pos && n < 24; ++n) {
        const KvInifile::SECTION section = tiles.GetNextSection(pos);
        level += "[T" + std::to_string(n) + "]\nTileGroup=" + std::string(section.Name().c_str()) +
                 "\nXPos=" + std::to_string(40 * n) + "\nYPos=" + std::to_string(20 * n) +
                 "\nImage=" + std::to_string(n % 3) + (n % 2 ? "\nAnimate=true\n" : "\n");
    }
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    const std::string tilesFile = setup->root + "tiles.dat";
    std::ofstream(tilesFile, std::ios::binary | std::ios::trunc)
        << std::string(reinterpret_cast<const char*>(data), size);
    std::ofstream(setup->root + "Levels/SKILL1/Level_001.map", std::ios::binary | std::ios::trunc)
        << LevelOf(tilesFile);
    KvSetDataRoot(setup->root.c_str()); // forget cached listings
    setup->quiet.Clear();

    FuzzMap& map = setup->map;
    if (map.Init(setup->root.c_str()) != 1) std::abort();
    if (map.Load(LEVEL(1, 1))) {
        for (int i = 0; i < 3; ++i) {
            setup->harness->Advance(10);
            LUMEN::SpriteFlip();
        }
    }
    map.Uninit();
    return 0;
}
