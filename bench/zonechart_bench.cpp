// The level map's load: a generated level of 500 sections whose tiles come from 20
// shared pictures (tile groups of tiles.dat, decoded once by a first load), loaded
// again and again through the real kernel and back-end module, headless. Prints the
// time of one Load. --quick runs a short pass (CI); nothing is asserted.

#include "zonechart/delayed_overlay.h"
#include "zonechart/kv_zonechart.h"

#include "lumen/kv_lumen_app.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Section s uses picture s % 20, so each picture serves 25 sections.
constexpr int kPictures = 20;
// Every 25th section is a piece, leaving 480 tile sections and 20 pieces.
constexpr int kSections = 500;

// A 24-bit BMP of w x h in one colour.
void WritePicture(const std::string& path, int w, int h, uint32_t rgb) {
    kvtesting::WriteBmp(
        path, w, h, [rgb](int, int) { return rgb; }, 24);
}

// Like the game: every section becomes a plain tile, pieces are counted.
class BenchMap : public KvZonechart {
public:
    // main zeroes these before each timed Load, so its printout shows the last load's count.
    int pieces = 0;
    int tiles = 0;
    void OnPieceSection(const KvInifile::SECTION&) override { ++pieces; }
    bool OnTileSection(const KvInifile::SECTION&) override {
        ++tiles;
        return true;
    }
};

void WriteData(const std::string& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root + "Art");
    fs::create_directories(root + "Levels/SKILL1");
    std::string tiles;
    for (int p = 0; p < kPictures; ++p) {
        std::string name = "Art/tile" + std::to_string(p) + ".bmp";
        // Every fourth picture is a 128-wide strip holding two 64 x 64 images, and the others hold
        // one.
        bool strip = p % 4 == 0;
        WritePicture(root + name, strip ? 128 : 64, 64, 0x203040u + uint32_t(p) * 0x070B0Du);
        tiles += "[Tile" + std::to_string(p) + "]\nFilename=" + name + "\n";
        tiles += strip ? "Cols=2\nRows=1\nNumImages=2\n" : "Cols=1\nRows=1\nNumImages=1\n";
    }
    std::ofstream(root + "tiles.dat") << tiles;

    std::string level = "Title=Bench\nLeft=0\nRight=6400\nTop=0\nBottom=2000\nWorldXStart=100\n";
    for (int s = 0; s < kSections; ++s) {
        int p = s % kPictures;
        level += "[S" + std::to_string(s) + "]\n";
        // Sections 24, 49, …, 499 are pieces and skip all the tile keys.
        if (s % 25 == 24) {
            level += "Piece=Fuel\nXPos=10\nYPos=10\n";
            continue;
        }
        level += "TileGroup=Tile" + std::to_string(p) + "\n";
        level +=
            "XPos=" + std::to_string((s * 97) % 6400) + "\nYPos=" + std::to_string((s * 53) % 2000) + "\n";
        level += "ZPos=" + std::to_string(s % 3 == 0 ? 1000 : 500) + "\n";
        level += s % 2 ? "Type=Land\n" : "Type=\n";
        // Only pictures with p % 4 == 0 are the two-image strips, so Image=1 is only set where two
        // images exist.
        if (p % 4 == 0) level += "Image=1\nAnimate=true\n";
        // Strides of 7, 11 and 13 spread mirroring, turning and preloading so that sections mix
        // them.
        if (s % 7 == 0) level += "MirrorX=true\n";
        if (s % 11 == 0) level += "Angle=90\n";
        if (s % 13 == 0) level += "Preload=true\n";
    }
    std::ofstream(root + "Levels/SKILL1/Level_001.map") << level;
}

class BenchApp : public KvLumenApp {
public:
    void OnAnimate() override {}
};

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int loads = quick ? 5 : 200;

    char pattern[] = "/tmp/hoverfare-zonechart-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string root = std::string(pattern) + "/";
    WriteData(root);
    KvSetDataRoot(root.c_str());

    kvtesting::Harness harness;
    BenchApp app;
    if (!harness.OpenDisplay(app)) {
        std::fprintf(
            stderr, "zonechart_bench: cannot open the headless display (libvellum.so beside the program?)\n");
        return 1;
    }
    int status = 0;
    {
        BenchMap map;
        // This first Load decodes the shared pictures, which keeps that decoding out of the timed
        // loads.
        if (map.Init(root.c_str()) != 1 || !map.Load(LEVEL(1, 1))) {
            std::fprintf(stderr, "zonechart_bench: the generated level did not load\n");
            status = 1;
        } else {
            // The first load decoded the pictures; what follows copies them.
            using Clock = std::chrono::steady_clock;
            std::vector<double> times;
            for (int i = 0; i < loads; ++i) {
                map.pieces = map.tiles = 0;
                auto start = Clock::now();
                map.Load(LEVEL(1, 1));
                times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
            // After sorting, the middle element is the median and the first is the best; the mean
            // is taken from the sum.
            std::sort(times.begin(), times.end());
            double sum = 0;
            for (double t : times) sum += t;
            std::printf("zonechart_bench: %d sections (%d tiles from %d shared pictures), %d loads%s\n",
                        kSections, map.tiles, kPictures, loads, quick ? " (quick)" : "");
            std::printf("zonechart_bench: %.3f ms per Load (mean), %.3f ms median, %.3f ms best\n",
                        sum / loads, times[times.size() / 2], times.front());
        }
        // Uninit runs while the map still exists, and before the graphics and kernel are shut down
        // below.
        map.Uninit();
    }
    app.UninitGraphics();
    kvtesting::Harness::ResetKernel();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a leftover folder cannot change
    // the status.
    std::filesystem::remove_all(root, ignored);
    return status;
}
