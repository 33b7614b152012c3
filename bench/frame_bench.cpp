// The whole frame of play as a player's machine runs it: the busiest bundled level, played at the
// loop's own pace (one frame every 10 ms) in the real SDL window under whatever video driver is
// set, with the real sound device where one opens. Prints per frame the simulation, drawing and
// presenting time (median and 99th percentile), the process CPU time per frame (user + system, all
// threads), the number of threads, and the peak and current resident memory. The same frames run
// again with the null presenter, so the presenter's share is one subtraction. A soak then starts
// and ends the level ten times and prints the memory after the first and after the tenth.
// --quick runs a short pass (CI); nothing is asserted.

#include "app/hoverfare.h"
#include "root/state_table.h"

#include "lumen/frame_schedule.h"
#include "lumen/kernel.h"
#include "lumen/kv_lumen_app.h"
#include "null/null_presenter.h"
#include "sdl/sdl_presenter.h"
#include "sdl/sdl_window.h"
#include "tessel/kv_path.h"
#include "win32/tick_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Every frame goes to one of two presenters, switched between the runs: the SDL one in the window
// or the null one, which only keeps the frame in memory.
bool g_useNull = false;

class SwitchedPresenter : public d3d8::Presenter {
public:
    bool Open(HWND window, int width, int height, bool windowed) override {
        m_sdlOpen = m_sdl.Open(window, width, height, windowed);
        if (!m_sdlOpen) std::printf("note: the SDL presenter did not open; every run presents nothing\n");
        return m_null.Open(window, width, height, windowed);
    }
    bool Present(const uint32_t* pixels, int width, int height, int pitch) override {
        if (g_useNull || !m_sdlOpen) return m_null.Present(pixels, width, height, pitch);
        return m_sdl.Present(pixels, width, height, pitch);
    }
    void Close() override {
        m_sdl.Close();
        m_null.Close();
    }

private:
    SdlPresenter m_sdl;
    NullPresenter m_null;
    bool m_sdlOpen = false;
};

std::unique_ptr<d3d8::Presenter> MakeSwitchedPresenter() {
    return std::make_unique<SwitchedPresenter>();
}

// The level with the most sections among the bundled ones.
bool BusiestLevel(const fs::path& data, LEVEL& level, int& sections) {
    sections = -1;
    for (uint32_t skill = 1; skill <= 9; ++skill) {
        for (uint32_t n = 1; n <= 99; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, "Levels/SKILL%u/Level_%03u.map", skill, n);
            std::ifstream in(data / name);
            if (!in) continue;
            int count = 0;
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line[0] == '[') ++count;
            if (count > sections) {
                sections = count;
                level = LEVEL(skill, n);
            }
        }
    }
    return sections >= 0;
}

struct Memory {
    long rssKb = 0;
    long peakKb = 0;
};

Memory ReadMemory() {
    Memory m;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
    }
    return m;
}

int Threads() {
    std::error_code ec;
    int n = 0;
    for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Ms(int64_t ns) {
    return double(ns) / 1e6;
}

// The loop's own pace: frames on a 10 ms schedule, each with its latched clock.
class Pacer {
public:
    // Runs one frame; answers its wall time (ns) and what the kernel's flip spent drawing and
    // presenting (zero when the frame did not flip).
    void Frame(Hoverfare& app, int64_t& frameNs, lumen::Kernel::FrameCost& cost) {
        win32::ReleaseFrameLatch();
        uint64_t sleepMs = 0;
        const uint64_t at = m_schedule.Next(GetTickCount64(), sleepMs);
        if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        win32::LatchFrameTime(at);
        const uint64_t serial = lumen::Kernel::Get().FlipSerial();
        const Clock::time_point t0 = Clock::now();
        app.RunFrame();
        frameNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        win32::ReleaseFrameLatch();
        cost = lumen::Kernel::Get().FlipSerial() != serial ? lumen::Kernel::Get().LastFrameCost()
                                                           : lumen::Kernel::FrameCost{};
    }

private:
    lumen::FrameSchedule m_schedule{10};
};

// Starts the level and runs frames until play has begun.
bool StartLevel(Hoverfare& app, Pacer& pacer, const LEVEL& level) {
    app.ResetGame();
    app.SetCurrLevel(level);
    app.ChangeState(START_LEVEL);
    app.ChangeState(PLAYING);
    int64_t ns = 0;
    lumen::Kernel::FrameCost cost;
    bool transition = false;
    for (int i = 0; i < 2000; ++i) {
        if (app.CurrentState() == TRANSITION) transition = true;
        if (transition && app.CurrentState() == PLAYING) return true;
        pacer.Frame(app, ns, cost);
    }
    return false;
}

struct Figures {
    std::vector<int64_t> sim, draw, present, frame;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    int restarts = 0;
};

int64_t Percentile(std::vector<int64_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Plays n frames: the cab hovers (up thrust every other frame); a crash starts the level again.
bool Play(Hoverfare& app, Pacer& pacer, const LEVEL& level, int n, Figures& f) {
    double cpu0 = CpuSeconds();
    Clock::time_point wall0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        if (app.CurrentState() != PLAYING) {
            // The new start is not a frame of play: its time stays out of the figures.
            f.cpuSeconds += CpuSeconds() - cpu0;
            f.wallSeconds += std::chrono::duration<double>(Clock::now() - wall0).count();
            ++f.restarts;
            app.ClearLevel();
            if (!StartLevel(app, pacer, level)) return false;
            cpu0 = CpuSeconds();
            wall0 = Clock::now();
        }
        app.SetForcedThrust(false, false, i % 2 == 0, false);
        int64_t frameNs = 0;
        lumen::Kernel::FrameCost cost;
        pacer.Frame(app, frameNs, cost);
        f.frame.push_back(frameNs);
        f.draw.push_back(cost.drawNs);
        f.present.push_back(cost.presentNs);
        f.sim.push_back(std::max<int64_t>(0, frameNs - cost.drawNs - cost.presentNs));
    }
    app.SetForcedThrust(false, false, false, false);
    f.cpuSeconds += CpuSeconds() - cpu0;
    f.wallSeconds += std::chrono::duration<double>(Clock::now() - wall0).count();
    return true;
}

void Print(const char* name, const Figures& f) {
    const size_t n = f.frame.size();
    if (n == 0) return;
    auto row = [](const char* what, const std::vector<int64_t>& v) {
        std::printf("  %-10s median %7.3f ms   p99 %7.3f ms\n", what, Ms(Percentile(v, 0.5)),
                    Ms(Percentile(v, 0.99)));
    };
    std::printf("%s: %zu frames in %.2f s (%.1f frames a second)%s\n", name, n, f.wallSeconds,
                double(n) / f.wallSeconds, "");
    if (f.restarts) std::printf("  (the cab crashed %d times; each new start is left out)\n", f.restarts);
    row("simulation", f.sim);
    row("drawing", f.draw);
    row("presenting", f.present);
    row("whole", f.frame);
    const double cpuPerFrame = f.cpuSeconds * 1000.0 / double(n);
    std::printf("  CPU (user + system, all threads): %.3f ms a frame, %.1f %% of one core\n", cpuPerFrame,
                100.0 * f.cpuSeconds / f.wallSeconds);
}

void PrintMemory(const char* when) {
    const Memory m = ReadMemory();
    std::printf("%s: RSS %.1f MB, peak %.1f MB, %d threads\n", when, m.rssKb / 1024.0, m.peakKb / 1024.0,
                Threads());
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int frames = 3000;
    int soak = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--soak") == 0 && i + 1 < argc) {
            soak = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: frame_bench [--quick] [--frames N] [--soak LEVELS]\n");
            return 2;
        }
    }
    if (quick) {
        frames = 100;
        soak = 3;
    }
    const int soakFrames = quick ? 20 : 300;

    const fs::path data = std::getenv("HOVERFARE_DATA") ? fs::path(std::getenv("HOVERFARE_DATA"))
                                                        : fs::path(HOVERFARE_BUILD_DATA_DIR);
    LEVEL level;
    int sections = 0;
    if (!BusiestLevel(data, level, sections)) {
        std::fprintf(stderr, "frame_bench: no bundled level under %s\n", data.string().c_str());
        return 1;
    }
    KvSetDataRoot((data.string() + "/").c_str());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("level: planet %u, level %u (%d sections), video driver: %s\n", level.skill, level.level,
                sections, driver ? driver : "(SDL's choice)");

    lumen::InstallVideoHost(sdl::CreateSdlVideoHost());
    d3d8::SetPresenterFactory(MakeSwitchedPresenter);
    PrintMemory("before start-up");

    int status = 0;
    {
        Hoverfare app(FillStateTable);
        app.Put("QuickStart", false);
        if (!app.Init()) {
            std::fprintf(stderr, "frame_bench: the game did not start\n");
            return 1;
        }
        PrintMemory("after start-up");
        Pacer pacer;
        Figures window;
        Figures null;
        if (!StartLevel(app, pacer, level)) {
            std::fprintf(stderr, "frame_bench: play did not start\n");
            status = 1;
        } else {
            PrintMemory("level started");
            g_useNull = false;
            const bool ok = Play(app, pacer, level, frames, window);
            PrintMemory("after the SDL presenter's run");
            g_useNull = true;
            const bool okNull = ok && Play(app, pacer, level, frames, null);
            g_useNull = false;
            if (!okNull) {
                std::fprintf(stderr, "frame_bench: the level did not start again\n");
                status = 1;
            }
            Print("SDL presenter", window);
            Print("null presenter", null);
            if (!window.frame.empty() && !null.frame.empty()) {
                std::printf("presenter's share: %.3f ms of CPU a frame, %.3f ms median present\n",
                            (window.cpuSeconds / double(window.frame.size()) -
                             null.cpuSeconds / double(null.frame.size())) *
                                1000.0,
                            Ms(Percentile(window.present, 0.5) - Percentile(null.present, 0.5)));
            }
        }
        // The soak: the level started and ended again and again.
        Memory afterOne;
        for (int i = 0; status == 0 && i < soak; ++i) {
            app.ClearLevel();
            Figures ignored;
            if (!StartLevel(app, pacer, level) || !Play(app, pacer, level, soakFrames, ignored)) {
                std::fprintf(stderr, "frame_bench: level start %d failed\n", i + 1);
                status = 1;
                break;
            }
            app.ClearLevel();
            app.ChangeState(INTRO);
            int64_t ns = 0;
            lumen::Kernel::FrameCost cost;
            for (int k = 0; k < 10; ++k) pacer.Frame(app, ns, cost);
            if (i == 0) afterOne = ReadMemory();
            if (i == soak - 1) {
                const Memory m = ReadMemory();
                std::printf(
                    "soak: RSS after 1 level start and end %.1f MB, after %d: %.1f MB (peak %.1f MB)\n",
                    afterOne.rssKb / 1024.0, soak, m.rssKb / 1024.0, m.peakKb / 1024.0);
            }
        }
        PrintMemory("at the end");
        app.ClearLevel();
        app.Uninit();
    }
    return status;
}
