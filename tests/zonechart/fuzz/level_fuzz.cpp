// libFuzzer target: one level file, loaded and walked with the default hooks and a
// few game-like calls. The kernel is not opened, so pictures stay empty; what is
// fuzzed is the reading of the file, its parameters and its tile keys.

#include "zonechart/delayed_overlay.h"
#include "zonechart/kv_zonechart.h"
#include "zonechart/zonechart_kernel.h"

#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "win32/tick_clock.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The kernel is not open; the map is told it is.
class OpenKernel : public ZonechartKernel {
public:
    bool Initialized() override { return true; }
};

class FuzzMap : public KvZonechart {
public:
    bool OnTileSection(const KvInifile::SECTION& section) override {
        // Like the game: copies of pictures while loading, and every other section tiled.
        SMART_POINTER<KvOverlay> tile = Tile(section);
        SMART_POINTER<KvTiledOverlay> group = TileGroup(section);
        GetParameter(section.Name(), "1");
        return (++m_count % 3) != 0;
    }
    void OnPieceSection(const KvInifile::SECTION& section) override {
        SMART_POINTER<KvTiledOverlay> group = TileGroup(section.Get("Piece"));
    }

private:
    unsigned m_count = 0;
};

struct Setup {
    // A clock that stands still: timers read the same in every run, so one input covers the same
    // code each time.
    win32test::ScopedFakeClock clock{1000};
    std::string root;
    OpenKernel kernel;
    FuzzMap map;
    KvLogCapture quiet{false};

    Setup() {
        // The runner's fixed folder when it names one: paths are part of what the reader walks, so
        // a random folder name would make one input cover different code in two runs.
        const char* work = std::getenv("HOVERFARE_FUZZ_WORK");
        if (work && *work) {
            root = std::string(work) + "/";
            std::filesystem::remove_all(root);
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "zonechart-fuzz-XXXXXX").string();
            if (!mkdtemp(pattern.data())) abort();
            root = pattern + "/";
        }
        std::filesystem::create_directories(root + "Levels/SKILL1");
        std::ofstream(root + "Levels/SKILL1/Level_001.map") << "";
        std::ofstream(root + "tiles.dat") << "[Taxi]\nFilename=taxi.png\nCols=11\nRows=2\nNumImages=22\n"
                                             "Persistent=true\n[Crate]\nFilename=crate.png\nCols=1\nRows=1\n"
                                             "NumImages=1\n[Bad]\nCols=0\n";
        KvSetDataRoot(root.c_str());
        static std::string folder = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        ZonechartKernel::Install(&kernel);
        if (map.Init(root.c_str()) != 1) abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    FuzzMap& map = setup->map;
    {
        std::ofstream file(setup->root + "Levels/SKILL1/Level_001.map", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    setup->quiet.Clear();
    map.NumObjects(LEVEL(1, 1));
    map.Load(LEVEL(1, 1));
    for (const char* key : {"music", "sound", "Gravity", "Title"}) map.GetParameter(key, "");
    // Showing a tile marks every overlay for redrawing: shown for each of thousands of sections, the
    // walk itself would take the square of the file's time. The first sections show and hide.
    constexpr int kShown = 64;
    int walked = 0;
    for (POSITION pos = map.Inifile().GetFirstSection(); pos; ++walked) {
        KvInifile::SECTION section = map.Inifile().GetNextSection(pos);
        if (walked < kShown) {
            map.ShowTile(section.Name(), false);
            map.ShowTile(section.Name(), true);
        }
        map.TurnDraw(section, true);
        map.IntersectsTile(section, CPoint(1, 1));
        map.TileRect(section.Name());
    }
    map.ScrollAllTiles(1, -1);
    map.Reload();
    map.IncrementLevel();
    map.Clear(true);
    return 0;
}
