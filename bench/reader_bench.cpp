// The readers of outside files on large inputs, each at N and at 4N, so that a cost growing with the
// square of the input shows as a ratio near 16 instead of 4:
// - the ini reader: one section of 4N = 60,000 keys in 1 MiB (N: 15,000 in 256 KiB), parsed, then
//   every key read once;
// - the settings store: a settings.ini of 4N = 80,000 values in 1 MiB (N: 20,000 in 256 KiB; the
//   store reads no more than 1 MiB), half of them in the application's key and half in sub-keys of
//   four, read by the first setting asked for, then every value read once;
// - the level map: a level of N = 10,000 tile sections (4N: 40,000) loaded through KvZonechart on
//   the real kernel and back-end module, headless; every other section a picture of its own (as the
//   bundled levels name their files), the rest tiles of 20 tiles.dat groups; then every tile looked
//   up by name (TileRect, IntersectsTile).
// Runs N and 4N in turn, nine times each; prints the median and best time of each, the medians' ratio 4N / N
// and whether the goals are met at the sizes named above (60,000 keys within 50 ms, 80,000 values within 100
// ms, 10,000 sections within 1 s; ratio at most 5). Both readers of text take the goal's size as 4N: beyond
// it the ratio says more about the caches than about the reader (from 60,000 keys to 240,000 the ini's index
// grows from 1 to 4 MiB and its keys from 4 to 15 MiB, and every look-up misses the cache).
// --quick runs a tenth of the sizes once (CI); nothing is asserted and the program never fails on a
// time.

#include "zonechart/kv_zonechart.h"

#include "lumen/kv_lumen_app.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_path.h"
#include "tessel/kv_reg.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kMiB = 1024 * 1024;

struct Times {
    double median = 0;
    double best = 0;
};

// The two sizes' runs in turn, so that both meet the same machine and the same heap: timing every run
// of N before any of 4N let N run on a fresh heap and a machine in another mood, and moved the ratio
// by more than a whole unit from one start to the next.
std::pair<Times, Times> TimeInTurn(int runs, const std::function<void()>& atN,
                                   const std::function<void()>& at4N) {
    std::vector<double> n;
    std::vector<double> n4;
    const auto time = [](const std::function<void()>& once) {
        const Clock::time_point start = Clock::now();
        once();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    for (int i = 0; i < runs; ++i) {
        n.push_back(time(atN));
        n4.push_back(time(at4N));
    }
    const auto figures = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return Times{times[times.size() / 2], times.front()};
    };
    return {figures(n), figures(n4)};
}

double Ratio(double a, double b) {
    return a > 0 ? b / a : 0;
}

// Appends "x" until the line (without its '\n') is width long.
std::string Padded(std::string line, size_t width) {
    if (line.size() < width) line.append(width - line.size(), 'x');
    return line;
}

int g_unmet = 0;

// The goal's time and ratio are the medians': with the two sizes' runs in turn, the middle run of each
// met the same machine, where the best run of N is often one that alone ran undisturbed.
void Report(const char* what, int n, const std::pair<Times, Times>& times, bool goalAt4N, double goalMs,
            bool quick) {
    const Times& atN = times.first;
    const Times& at4N = times.second;
    const double ratio = Ratio(atN.median, at4N.median);
    std::printf(
        "%-9s N=%6d: %9.3f ms (best %9.3f)   4N=%6d: %9.3f ms (best %9.3f)   4N/N %5.2f (best runs %5.2f)\n",
        what, n, atN.median, atN.best, 4 * n, at4N.median, at4N.best, ratio, Ratio(atN.best, at4N.best));
    if (quick) return; // a tenth of the sizes: the goals are not for these
    const bool timeMet = (goalAt4N ? at4N : atN).median <= goalMs;
    const bool ratioMet = ratio <= 5.0;
    std::printf("%-9s goal %s <= %.0f ms: %s; goal 4N/N <= 5: %s\n", what, goalAt4N ? "4N" : "N", goalMs,
                timeMet ? "met" : "NOT met", ratioMet ? "met" : "NOT met");
    g_unmet += !timeMet + !ratioMet;
}

// One section of keys, the file about bytes long; names in two cases.
std::string IniText(int keys, size_t bytes) {
    std::string text = "[Big]\n";
    const size_t width = bytes / size_t(keys) - 1;
    for (int k = 0; k < keys; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, k % 2 ? "KEY%06d=" : "key%06d=", k);
        text += Padded(name, width) + "\n";
    }
    return text;
}

// Parses the text and reads every key once; counts the keys found.
std::function<void()> IniRun(const std::string& text, int keys, size_t& found) {
    return [&text, keys, &found] {
        const KvInifile ini = KvInifile::FromText(text.data(), text.size(), "bench.ini");
        const KvInifile::SECTION big = ini.GetSection("big");
        char name[32];
        for (int k = 0; k < keys; ++k) {
            std::snprintf(name, sizeof name, "Key%06d", k);
            found += !big.Get(name).IsEmpty();
        }
    };
}

std::pair<Times, Times> IniMs(int keys, size_t bytes, int runs) {
    const std::string textN = IniText(keys, bytes);
    const std::string text4N = IniText(4 * keys, 4 * bytes);
    size_t foundN = 0;
    size_t found4N = 0;
    const std::pair<Times, Times> ms =
        TimeInTurn(runs, IniRun(textN, keys, foundN), IniRun(text4N, 4 * keys, found4N));
    if (foundN != size_t(keys) * size_t(runs) || found4N != 4 * size_t(keys) * size_t(runs))
        std::printf("ini: only %zu of %d keys and %zu of %d found\n", foundN / size_t(runs), keys,
                    found4N / size_t(runs), 4 * keys);
    return ms;
}

std::string Base36(int n, bool upper) {
    const char* digits =
        upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    do {
        text.insert(text.begin(), digits[n % 36]);
        n /= 36;
    } while (n > 0);
    return text;
}

// A value's name: short, so that 80,000 of them fit the store's 1 MiB with room for their texts.
std::string ValueName(int v, bool upper) {
    return (upper ? "V" : "v") + Base36(v, upper);
}

// The sub-key of the values from half on, four to a sub-key.
std::string SubKey(int v, int inMain, bool upper) {
    return (upper ? "S" : "s") + Base36((v - inMain) / 4, upper);
}

// Half the values in the application's key, half in sub-keys of four; text values that fill the
// file to about bytes.
std::string SettingsText(int values, size_t bytes) {
    const int inMain = values / 2;
    const auto make = [&](size_t pad, size_t longer) {
        std::string text = "[Hoverfare II]\n";
        for (int v = 0; v < values; ++v) {
            if (v >= inMain && (v - inMain) % 4 == 0)
                text += "\n[Hoverfare II\\" + SubKey(v, inMain, false) + "]\n";
            text += ValueName(v, false) + "=\"" + std::string(pad + (size_t(v) < longer), 'x') + "\"\n";
        }
        return text + "\n";
    };
    const size_t bare = make(0, 0).size();
    const size_t extra = bytes > bare ? bytes - bare : 0;
    return make(extra / size_t(values), extra % size_t(values));
}

// Writes settings.ini of that many values into its own folder; the run points the store at it, reads
// it afresh and asks for every value once, counting those found.
std::function<void()> SettingsRun(const std::string& configDir, int values, size_t bytes, size_t& found) {
    const std::string text = SettingsText(values, bytes);
    if (text.size() > kMiB) std::printf("settings: %zu bytes is over the store's 1 MiB\n", text.size());
    fs::create_directories(configDir);
    std::ofstream(configDir + "settings.ini", std::ios::binary | std::ios::trunc) << text;
    return [configDir, values, &found] {
        setenv("HOVERFARE_CONFIG_DIR", configDir.c_str(), 1);
        tesseltest::ResetSettings();
        const int inMain = values / 2;
        const KvReg app("Hoverfare II");
        CString value;
        for (int v = 0; v < inMain; ++v) found += app.GetString(ValueName(v, true).c_str(), value);
        for (int v = inMain; v < values; v += 4) {
            const KvConstReg key(app, SubKey(v, inMain, true).c_str());
            for (int i = v; i < std::min(v + 4, values); ++i)
                found += key.Get(ValueName(i, true).c_str(), value);
        }
    };
}

std::pair<Times, Times> SettingsMs(const std::string& root, int values, size_t bytes, int runs) {
    size_t foundN = 0;
    size_t found4N = 0;
    const std::pair<Times, Times> ms = TimeInTurn(runs, SettingsRun(root + "n/", values, bytes, foundN),
                                                  SettingsRun(root + "4n/", 4 * values, 4 * bytes, found4N));
    if (foundN != size_t(values) * size_t(runs) || found4N != 4 * size_t(values) * size_t(runs))
        std::printf("settings: only %zu of %d values and %zu of %d found\n", foundN / size_t(runs), values,
                    found4N / size_t(runs), 4 * values);
    tesseltest::ResetSettings();
    return ms;
}

// A 24-bit BMP of w x h in one colour.
void WritePicture(const std::string& path, int w, int h, uint32_t rgb) {
    kvtesting::WriteBmp(
        path, w, h, [rgb](int, int) { return rgb; }, 24);
}

constexpr int kGroups = 20;
constexpr int kOwnPictureEvery = 2;

// Level 1 of skill 1 has n sections, level 2 has 4n.
void WriteLevels(const std::string& root, int n) {
    fs::create_directories(root + "Art");
    fs::create_directories(root + "Levels/SKILL1");
    std::string tiles;
    for (int g = 0; g < kGroups; ++g) {
        const std::string name = "Art/group" + std::to_string(g) + ".bmp";
        WritePicture(root + name, 64, 32, 0x203040u + uint32_t(g) * 0x070B0Du);
        tiles += "[Group" + std::to_string(g) + "]\nFilename=" + name + "\nCols=2\nRows=1\nNumImages=2\n";
    }
    std::ofstream(root + "tiles.dat") << tiles;
    for (int level = 1; level <= 2; ++level) {
        const int sections = level == 1 ? n : 4 * n;
        std::string text = "Title=Bench\nLeft=0\nRight=64000\nTop=0\nBottom=4000\n";
        for (int s = 0; s < sections; ++s) {
            text += "[Tile" + std::to_string(s) + "]\n";
            if (s % kOwnPictureEvery == 0) {
                const std::string own = "Art/own" + std::to_string(s / kOwnPictureEvery) + ".bmp";
                if (!fs::exists(root + own)) WritePicture(root + own, 8, 8, 0x102030u + uint32_t(s));
                text += "Filename=" + own + "\n";
            } else {
                text += "TileGroup=Group" + std::to_string(s % kGroups) + "\nImage=" + std::to_string(s % 2) +
                        "\n";
            }
            text += "XPos=" + std::to_string((s * 97) % 64000) + "\nYPos=" + std::to_string((s * 53) % 4000) +
                    "\nZPos=" + std::to_string(s % 3 == 0 ? 1000 : 500) + "\nType=Land\n";
        }
        std::ofstream(root + "Levels/SKILL1/Level_00" + std::to_string(level) + ".map") << text;
    }
}

class BenchMap : public KvZonechart {
public:
    bool OnTileSection(const KvInifile::SECTION&) override { return true; }
};

class BenchApp : public KvLumenApp {
public:
    void OnAnimate() override {}
};

struct LevelFigures {
    std::pair<Times, Times> load;   // Load after a first, at N and 4N
    std::pair<Times, Times> lookup; // every tile by name: TileRect and IntersectsTile
    int tilesN = 0;
    int tiles4N = 0;
};

// One map at a time: the pictures a level's tiles share are the process's, not a map's.
LevelFigures LevelMs(BenchMap& map, int runs) {
    LevelFigures f;
    const LEVEL atN(1, 1);
    const LEVEL at4N(1, 2);
    f.load = TimeInTurn(
        runs, [&] { map.Load(atN); }, [&] { map.Load(at4N); });
    // The look-ups need their level loaded: one size's runs after the other, each after its load.
    const auto lookUp = [&](const LEVEL& level, int& seen) {
        map.Load(level);
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const Clock::time_point start = Clock::now();
            const KvInifile ini = map.Inifile();
            for (POSITION pos = ini.GetFirstSection(); pos;) {
                const KvInifile::SECTION section = ini.GetNextSection(pos);
                seen += map.TileRect(section.Name()).Width() > 0;
                map.IntersectsTile(section, CPoint(0, 0));
            }
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        return Times{times[times.size() / 2], times.front()};
    };
    f.lookup.first = lookUp(atN, f.tilesN);
    f.lookup.second = lookUp(at4N, f.tiles4N);
    f.tilesN /= runs;
    f.tiles4N /= runs;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int scale = quick ? 10 : 1;
    const int runs = quick ? 1 : 9;

    const kvtesting::TempFolder folder("hoverfare-reader-bench");
    if (!folder.Valid()) return 1;
    const std::string root = folder.Path() + "/";
    std::printf("reader_bench: %d runs of each%s\n", runs, quick ? " (quick: a tenth of the sizes)" : "");

    const int iniKeys = 15000 / scale;
    Report("ini", iniKeys, IniMs(iniKeys, kMiB / 4 / scale, runs), true, 50, quick);

    const int values = 20000 / scale;
    Report("settings", values, SettingsMs(root + "config-", values, kMiB / 4 / scale, runs), true, 100,
           quick);

    const int sections = 10000 / scale;
    const std::string data = root + "data/";
    WriteLevels(data, sections);
    KvSetDataRoot(data.c_str());
    int status = 0;
    kvtesting::Harness harness;
    BenchApp app;
    if (!harness.OpenDisplay(app)) {
        std::fprintf(stderr,
                     "reader_bench: cannot open the headless display (libvellum.so beside the program?)\n");
        status = 1;
    } else {
        {
            // The first loads decode the pictures of the tiles.dat groups, outside the times.
            BenchMap map;
            if (map.Init(data.c_str()) != 1 || !map.Load(LEVEL(1, 1)) || !map.Load(LEVEL(1, 2))) {
                std::fprintf(stderr, "reader_bench: the generated levels did not load\n");
                status = 1;
            } else {
                const LevelFigures f = LevelMs(map, runs);
                Report("level", sections, f.load, false, 1000, quick);
                std::printf("%-9s tiles found by name: %d and %d; every tile by name (TileRect, "
                            "IntersectsTile): %.3f ms and %.3f ms, 4N/N %.2f (medians)\n",
                            "level", f.tilesN, f.tiles4N, f.lookup.first.median, f.lookup.second.median,
                            Ratio(f.lookup.first.median, f.lookup.second.median));
            }
            map.Uninit();
        }
        app.UninitGraphics();
    }
    kvtesting::Harness::ResetKernel();
    if (!quick)
        std::printf("reader_bench: %s\n", g_unmet == 0 ? "every goal met" : "some goals NOT met (see above)");
    return status;
}
