// The whole frame of play as a player's machine runs it: the busiest bundled level (or the one
// given), played at the loop's own pace (one frame every 10 ms) in the real SDL window under
// whatever video driver is set, with the real sound device where one opens. Prints per frame the
// simulation, drawing and presenting time (median and 99th percentile), the process CPU time per
// frame (user + system, all threads), the number of threads, and the peak and current resident
// memory, and the time from the level's start to play. The same frames run again with the null
// presenter, so the presenter's share is one subtraction. A soak then starts and ends the level ten
// times and prints the memory after the first and after the tenth.
// Each run is one of the two starts a player has: the start window shown and closed by its own
// timer before play (what a player who gives no flag gets), or --no-start-window. How SDL shows
// window surfaces is settled once per process, so each start runs in a process of its own: the
// program runs itself once per start and run, alternately, with settings of a new user, and
// prints both starts side by side at the end.
// --quick runs a short pass (CI); nothing is asserted.

#include "app/hoverfare.h"
#include "root/state_table.h"

#include "lumen/frame_schedule.h"
#include "lumen/kernel.h"
#include "lumen/kv_lumen_app.h"
#include "mfc/c_win_app.h"
#include "null/null_presenter.h"
#include "sdl/sdl_presenter.h"
#include "sdl/sdl_window.h"
#include "tessel/kv_path.h"
#include "win32/tick_clock.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// The number of sections of a bundled level; -1 when there is no such level.
int Sections(const fs::path& data, const LEVEL& level) {
    char name[64];
    std::snprintf(name, sizeof name, "Levels/SKILL%u/Level_%03u.map", level.skill, level.level);
    std::ifstream in(data / name);
    if (!in) return -1;
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '[') ++count;
    return count;
}

// The level with the most sections among the bundled ones.
bool BusiestLevel(const fs::path& data, LEVEL& level, int& sections) {
    sections = -1;
    for (uint32_t skill = 1; skill <= 9; ++skill) {
        for (uint32_t n = 1; n <= 99; ++n) {
            const int count = Sections(data, LEVEL(skill, n));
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

struct Options {
    bool quick = false;
    int frames = 3000;
    int soak = 10;
    int runs = 2;
    LEVEL level;       // (0, 0): the busiest
    std::string start; // "window" or "none": one start in this process; empty: both, in children
};

// What one start gives while playing, for the side-by-side table: one line the parent reads.
struct StartFigures {
    int shown = 0;
    double cpuMs = 0;
    double share = 0;
    int threads = 0;
    double rssMb = 0;
    double peakMb = 0;
};

constexpr const char* kFiguresTag = "start figures:";

// One start and its play, in this process.
int RunOneStart(const Options& o, const LEVEL& level) {
    // The player's command line: the flag or nothing.
    static char program[] = "frame_bench";
    static char noWindow[] = "--no-start-window";
    static char* args[] = {program, noWindow, nullptr};
    const bool window = o.start == "window";
    mfc::SetArgs(window ? 1 : 2, args);
    std::printf("start: %s\n", window ? "the start window, closed by its own timer" : "--no-start-window");

    lumen::InstallVideoHost(sdl::CreateSdlVideoHost());
    d3d8::SetPresenterFactory(MakeSwitchedPresenter);
    PrintMemory("before start-up");

    const int soakFrames = o.quick ? 20 : 300;
    StartFigures figures;
    int status = 0;
    {
        Hoverfare app(FillStateTable);
        app.Put("QuickStart", false);
        if (!app.Init()) {
            std::fprintf(stderr, "frame_bench: the game did not start\n");
            return 1;
        }
        // The window writes the player's choice when it closes; nothing else writes it.
        figures.shown = app.GetDword("ShowStartWindow", 77) != 77;
        if (window)
            std::printf("start window: %s\n",
                        figures.shown ? "shown and closed by its own timer" : "not shown (no display)");
        PrintMemory("after start-up");
        Pacer pacer;
        Figures sdlRun;
        Figures null;
        const Clock::time_point startAt = Clock::now();
        if (!StartLevel(app, pacer, level)) {
            std::fprintf(stderr, "frame_bench: play did not start\n");
            status = 1;
        } else {
            // The level file read and its objects made, then the paced frames of the transition.
            std::printf("level start: %.1f ms until play\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - startAt).count());
            PrintMemory("level started");
            g_useNull = false;
            const bool ok = Play(app, pacer, level, o.frames, sdlRun);
            PrintMemory("after the SDL presenter's run");
            const Memory playing = ReadMemory();
            figures.threads = Threads();
            figures.rssMb = playing.rssKb / 1024.0;
            figures.peakMb = playing.peakKb / 1024.0;
            g_useNull = true;
            const bool okNull = ok && Play(app, pacer, level, o.frames, null);
            g_useNull = false;
            if (!okNull) {
                std::fprintf(stderr, "frame_bench: the level did not start again\n");
                status = 1;
            }
            Print("SDL presenter", sdlRun);
            Print("null presenter", null);
            if (!sdlRun.frame.empty() && !null.frame.empty()) {
                std::printf("presenter's share: %.3f ms of CPU a frame, %.3f ms median present\n",
                            (sdlRun.cpuSeconds / double(sdlRun.frame.size()) -
                             null.cpuSeconds / double(null.frame.size())) *
                                1000.0,
                            Ms(Percentile(sdlRun.present, 0.5) - Percentile(null.present, 0.5)));
            }
            if (!sdlRun.frame.empty() && sdlRun.wallSeconds > 0) {
                figures.cpuMs = sdlRun.cpuSeconds * 1000.0 / double(sdlRun.frame.size());
                figures.share = 100.0 * sdlRun.cpuSeconds / sdlRun.wallSeconds;
            }
        }
        // The soak: the level started and ended again and again.
        Memory afterOne;
        for (int i = 0; status == 0 && i < o.soak; ++i) {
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
            if (i == o.soak - 1) {
                const Memory m = ReadMemory();
                std::printf(
                    "soak: RSS after 1 level start and end %.1f MB, after %d: %.1f MB (peak %.1f MB)\n",
                    afterOne.rssKb / 1024.0, o.soak, m.rssKb / 1024.0, m.peakKb / 1024.0);
            }
        }
        PrintMemory("at the end");
        app.ClearLevel();
        app.Uninit();
    }
    std::printf("%s shown=%d cpu_ms=%.3f share=%.1f threads=%d rss_mb=%.1f peak_mb=%.1f\n", kFiguresTag,
                figures.shown, figures.cpuMs, figures.share, figures.threads, figures.rssMb, figures.peakMb);
    return status;
}

// Runs this program for one start, with settings of a new user in a folder of its own (so the
// start window shows whatever the caller's settings say, and both starts read the same settings);
// answers its output and exit status.
bool RunChild(const std::vector<std::string>& args, std::string& output, int& status) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = '\0';
    const char* base = std::getenv("HOVERFARE_CONFIG_DIR");
    std::error_code ec;
    const fs::path parent = base && *base ? fs::path(base) : fs::temp_directory_path(ec);
    fs::create_directories(parent, ec);
    std::string folder = (parent / "frame_bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<char*> argv;
    argv.push_back(exe);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        setenv("HOVERFARE_CONFIG_DIR", folder.c_str(), 1);
        execv(exe, argv.data());
        _exit(127);
    }
    close(fds[1]);
    output.clear();
    char buffer[4096];
    for (ssize_t got; pid > 0 && (got = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        output.append(buffer, size_t(got));
    }
    close(fds[0]);
    int wstatus = 0;
    const bool ran = pid > 0 && waitpid(pid, &wstatus, 0) == pid;
    status = ran && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1;
    fs::remove_all(folder, ec);
    return ran;
}

bool ParseFigures(const std::string& output, StartFigures& f) {
    const size_t at = output.rfind(kFiguresTag);
    if (at == std::string::npos) return false;
    const std::string line = output.substr(at + std::strlen(kFiguresTag));
    return std::sscanf(line.c_str(), " shown=%d cpu_ms=%lf share=%lf threads=%d rss_mb=%lf peak_mb=%lf",
                       &f.shown, &f.cpuMs, &f.share, &f.threads, &f.rssMb, &f.peakMb) == 6;
}

__attribute__((format(printf, 1, 2))) std::string Cell(const char* format, ...) {
    char text[32];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Both starts, each run in a process of its own, alternately (window first in odd runs), then
// side by side.
int RunBothStarts(const Options& o, const LEVEL& level, int sections) {
    std::vector<std::string> common = {"--frames",
                                       std::to_string(o.frames),
                                       "--soak",
                                       std::to_string(o.soak),
                                       "--level",
                                       std::to_string(level.skill),
                                       std::to_string(level.level)};
    if (o.quick) common.insert(common.begin(), "--quick");
    const char* starts[] = {"window", "none"};
    std::vector<StartFigures> figures[2];
    int status = 0;
    for (int run = 0; run < o.runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            const int which = (run % 2 == 0) ? k : 1 - k;
            std::vector<std::string> args = common;
            args.push_back("--start");
            args.push_back(starts[which]);
            std::printf("\n== run %d of %d: %s\n", run + 1, o.runs,
                        which == 0 ? "the start window" : "--no-start-window");
            std::string output;
            int childStatus = 0;
            if (!RunChild(args, output, childStatus)) {
                std::fprintf(stderr, "frame_bench: cannot run itself\n");
                return 1;
            }
            std::fputs(output.c_str(), stdout);
            StartFigures f;
            if (childStatus != 0 || !ParseFigures(output, f)) {
                std::fprintf(stderr, "frame_bench: the run failed (status %d)\n", childStatus);
                status = 1;
                continue;
            }
            figures[which].push_back(f);
        }
    }
    std::printf("\nboth starts side by side: planet %u, level %u (%d sections), %d frames with the SDL "
                "presenter, one column per run\n",
                level.skill, level.level, sections, o.frames);
    auto row = [&](const char* what, std::string (*cell)(const StartFigures&)) {
        std::printf("  %-28s", what);
        for (int which = 0; which < 2; ++which) {
            std::string cells;
            for (const StartFigures& f : figures[which]) cells += cell(f);
            std::printf("| %-34s", cells.c_str());
        }
        std::printf("\n");
    };
    std::printf("  %-28s| %-34s| %-34s\n", "", "start window", "--no-start-window");
    row("start window shown", [](const StartFigures& f) { return Cell("%8s", f.shown ? "yes" : "no"); });
    row("CPU a frame (ms)", [](const StartFigures& f) { return Cell("%8.3f", f.cpuMs); });
    row("share of one core (%)", [](const StartFigures& f) { return Cell("%8.1f", f.share); });
    row("threads while playing", [](const StartFigures& f) { return Cell("%8d", f.threads); });
    row("RSS while playing (MB)", [](const StartFigures& f) { return Cell("%8.1f", f.rssMb); });
    row("peak RSS (MB)", [](const StartFigures& f) { return Cell("%8.1f", f.peakMb); });
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            o.quick = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            o.frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--soak") == 0 && i + 1 < argc) {
            o.soak = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 2 < argc) {
            o.level = LEVEL(uint32_t(std::max(0, std::atoi(argv[i + 1]))),
                            uint32_t(std::max(0, std::atoi(argv[i + 2]))));
            i += 2;
        } else if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "window") == 0 || std::strcmp(argv[i + 1], "none") == 0)) {
            o.start = argv[++i];
        } else {
            std::fprintf(stderr, "usage: frame_bench [--quick] [--frames N] [--soak LEVELS] [--runs N]\n"
                                 "                   [--level PLANET LEVEL] [--start window|none]\n");
            return 2;
        }
    }
    if (o.quick) {
        o.frames = std::min(o.frames, 100);
        o.soak = std::min(o.soak, 3);
        o.runs = 1;
    }

    const fs::path data = std::getenv("HOVERFARE_DATA") ? fs::path(std::getenv("HOVERFARE_DATA"))
                                                        : fs::path(HOVERFARE_BUILD_DATA_DIR);
    LEVEL level = o.level;
    int sections = 0;
    if (level.skill == 0 && level.level == 0) {
        if (!BusiestLevel(data, level, sections)) {
            std::fprintf(stderr, "frame_bench: no bundled level under %s\n", data.string().c_str());
            return 1;
        }
    } else if ((sections = Sections(data, level)) < 0) {
        std::fprintf(stderr, "frame_bench: no level %u of planet %u under %s\n", level.level, level.skill,
                     data.string().c_str());
        return 1;
    }
    if (o.start.empty()) return RunBothStarts(o, level, sections);

    KvSetDataRoot((data.string() + "/").c_str());
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::printf("level: planet %u, level %u (%d sections), video driver: %s\n", level.skill, level.level,
                sections, driver ? driver : "(SDL's choice)");
    return RunOneStart(o, level);
}
