// One simulation step of play on a generated level of 300 level objects (plain, anchored and
// switchable sprites, gears, moving parts and their anchors, bobbing parts) and ten pads, with the
// real game on the bundled data, headless. Prints the time of one step (the play state's frame
// handler when a step is due) and, for comparison, of a whole frame with the kernel's flip.
// --quick runs a short pass (CI); nothing is asserted.

#include "app/hoverfare.h"
#include "common/game_rules.h"
#include "root/state_table.h"

#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "testing/harness.h"
#include "win32/tick_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Anchors, parts, gears, bobbing parts, switchables and riders make 10 + 40 + 30 + 30 + 40 + 50 =
// 200; plain sprites fill the other 100. The ten pads are not counted.
constexpr int kObjects = 300;

// Each section ends in a newline after its keys, so the sections can be appended one after
// another.
std::string Section(const std::string& name, const std::string& keys) {
    return "[" + name + "]\n" + keys + "\n";
}

std::string Level() {
    std::string level = "Title=BENCH\nLeft=0\nRight=4000\nTop=0\nBottom=2000\nGravity=0, 500\n\n";
    // The pads are numbered 1 to 10 and stand at x 200 to 3350 in steps of 350, on y 1800.
    for (int i = 0; i < 10; ++i)
        level += Section("Pad" + std::to_string(i + 1), "Type=Pad\nPad=" + std::to_string(i + 1) +
                                                            "\nFilename=Art\\Common\\pad1.png\nXPos=" +
                                                            std::to_string(200 + 350 * i) + "\nYPos=1800");
    // made counts every object placed so far and also feeds at(), so no two objects get the same
    // index.
    int made = 0;
    // With i = 30, x is 100 + 4110 % 3800 = 410 and y is 100 + 2130 % 1600 = 630. Every position
    // stays within 100..3899 by 100..1699, inside the level's 4000 by 2000 bounds.
    auto at = [](int i) {
        return "XPos=" + std::to_string(100 + (i * 137) % 3800) +
               "\nYPos=" + std::to_string(100 + (i * 71) % 1600);
    };
    // Ten anchors carrying ten moving parts each, with a gear each.
    for (int a = 0; a < 10; ++a, ++made)
        level += Section("Anchor" + std::to_string(a),
                         "Type=MovingPad\nIsAnchor=true\nAnchor=" + std::to_string(a + 1) +
                             "\nInGameType=MovingLand\nFilename=Art\\Common\\pad2.png\n" + at(made) +
                             "\nXMove=" + std::to_string(300 + 300 * a) + "\nYMove=300\nMoveTime=3000");
    // Anchor numbers 1 to 10 match the ten anchors above, so each anchor carries four parts.
    for (int p = 0; p < 40; ++p, ++made)
        level += Section("Part" + std::to_string(p),
                         "Type=MovingPad\nInGameType=MovingLand\nAnchor=" + std::to_string(p % 10 + 1) +
                             "\nFilename=Art\\Common\\pad3.png\n" + at(made));
    for (int g = 0; g < 30; ++g, ++made)
        level += Section("Gear" + std::to_string(g),
                         "Type=Gear\nId=Gear" + std::to_string(g) +
                             "\nFilename=Art\\Common\\gearwheel.png\nAngularVelocity=90\n" + at(made));
    // Pad numbers b % 10 + 1 refer to pads 1 to 10, three bobbing parts to each.
    for (int b = 0; b < 30; ++b, ++made)
        level +=
            Section("Float" + std::to_string(b), "Type=OscillatingPad\nPad=" + std::to_string(b % 10 + 1) +
                                                     "\nFilename=Art\\Common\\pad4.png\n" + at(made));
    for (int s = 0; s < 40; ++s, ++made)
        level +=
            Section("Switchable" + std::to_string(s), "Type=ActivatableSprite\nId=S" + std::to_string(s) +
                                                          "\nFilename=Art\\Common\\block64.png\n" + at(made));
    // Riders refer to the switchables' Ids S0 to S39. With 50 riders, S0 to S9 each carry two.
    for (int r = 0; r < 50; ++r, ++made)
        level += Section("Rider" + std::to_string(r), "Type=AnchoredGameSprite\nAnchor=S" +
                                                          std::to_string(r % 40) +
                                                          "\nFilename=Art\\Common\\secret.png\n" + at(made));
    while (made < kObjects) {
        level += Section("Thing" + std::to_string(made),
                         "Type=GameSprite\nFilename=Art\\Common\\block64.png\n" + at(made) + "\nXVel=10");
        ++made;
    }
    // The start section places the taxi at (300, 300).
    level += Section("Start", "Piece=Taxi\nXPos=300\nYPos=300");
    return level;
}

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int steps = quick ? 200 : 5000;

    // The bundled data with the generated level in place of the bundled ones.
    std::string pattern = (fs::temp_directory_path() / "play-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so the path is copied into a writable,
    // NUL-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        std::fprintf(stderr, "play_step_bench: cannot make a temporary folder\n");
        return 1;
    }
    const std::string root = std::string(name.data()) + "/";
    const fs::path data = std::getenv("HOVERFARE_DATA") ? fs::path(std::getenv("HOVERFARE_DATA"))
                                                        : fs::path(HOVERFARE_BUILD_DATA_DIR);
    // Every bundled entry except Levels is linked in, so level 1 of skill 1 below is the only
    // level the game can load.
    for (const fs::directory_entry& e : fs::directory_iterator(data))
        if (e.path().filename() != "Levels")
            fs::create_symlink(e.path(), fs::path(root) / e.path().filename());
    fs::create_directories(fs::path(root) / "Levels" / "SKILL1");
    std::ofstream(fs::path(root) / "Levels" / "SKILL1" / "Level_001.map") << Level();
    KvSetDataRoot(root.c_str());

    int status = 0;
    {
        kvtesting::Harness harness;
        Hoverfare app(FillStateTable);
        app.Put("QuickStart", false);
        if (!app.Init()) {
            std::fprintf(stderr, "play_step_bench: the game did not start\n");
            status = 1;
        } else {
            // The same sequence a player's level start takes; play counts as begun only after the
            // state has passed through TRANSITION and returned to PLAYING.
            app.ResetGame();
            app.SetCurrLevel(LEVEL(1, 1));
            app.ChangeState(START_LEVEL);
            app.ChangeState(PLAYING);
            harness.StepUntil(
                app, [&] { return app.CurrentState() == TRANSITION; }, 10);
            harness.StepUntil(
                app, [&] { return app.CurrentState() == PLAYING; }, 200);
            if (app.CurrentState() != PLAYING) {
                std::fprintf(stderr, "play_step_bench: play did not start\n");
                status = 1;
            } else {
                std::printf("level objects: %d, pads: %d\n", app.m_levelSprites.GetCount(),
                            app.m_pads.GetCount());
                // The cab hovers: the scrambler's up thrust every other step.
                std::chrono::steady_clock::duration stepTime{};
                // The fuel is read before the steps so that the printout can show how much the
                // steps burnt.
                const int fuel = app.m_taxi.fuel;
                int run = 0;
                for (int i = 0; i < steps; ++i) {
                    app.SetForcedThrust(false, false, i % 2 == 0, false);
                    // The harness time advances one step and is latched as the frame time, so
                    // PlayingAnimate finds a step due and reads that time.
                    harness.Advance(game_rules::kStepMs); // a step is due
                    win32::LatchFrameTime(harness.Now());
                    const auto t0 = std::chrono::steady_clock::now();
                    // Only the play state's frame handler is timed, without the kernel's flip.
                    app.PlayingAnimate();
                    stepTime += std::chrono::steady_clock::now() - t0;
                    win32::ReleaseFrameLatch();
                    ++run;
                    // run counts the steps actually taken, so the mean below divides by them even
                    // when play ends early.
                    if (app.CurrentState() != PLAYING) break;
                }
                // Every other step fires the jets: the fuel they burnt shows the steps ran.
                std::printf("steps run: %d, fuel burnt: %d\n", run, fuel - app.m_taxi.fuel);
                const auto f0 = std::chrono::steady_clock::now();
                // A tenth of the step count: 500 frames, or 20 with --quick.
                const int frames = steps / 10;
                harness.StepFrames(app, frames);
                const auto frameTime = std::chrono::steady_clock::now() - f0;
                std::printf("one play step: %.4f ms (goal 0.1 ms) over %d steps\n", Millis(stepTime) / run,
                            run);
                std::printf("one whole frame (step, kernel flip, drawing): %.3f ms over %d frames\n",
                            Millis(frameTime) / frames, frames);
            }
            // The level is cleared and the game shut down only when Init succeeded.
            app.ClearLevel();
            app.Uninit();
        }
    }
    std::error_code ignored;
    // remove_all deletes the links themselves and leaves the bundled data they point to in place.
    fs::remove_all(root, ignored);
    return status;
}
