// Entry point of every test binary: the headless environment is set here, not by CTest properties,
// so a binary started by hand behaves the same. Variables already set by the caller win.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HOVERFARE_SEED", "1", 0);
    setenv("HOVERFARE_CONFIG_DIR", HOVERFARE_TEST_HOME, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
