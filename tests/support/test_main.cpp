// Entry point of every test binary: the headless environment is set here, not by CTest properties,
// so a binary started by hand behaves the same. Variables already set by the caller win.
#include "tessel/kv_random.h"
#include "test_seed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every case starts from the same random numbers, whichever cases ran before it in the process
// (a whole or shuffled run) and whatever a failed case left scripted.
class FreshRandomNumbers : public testing::EmptyTestEventListener {
public:
    explicit FreshRandomNumbers(uint64_t seed) : m_seed(seed) {}
    void OnTestStart(const testing::TestInfo&) override {
        KvSetRandomSource({});
        KvRandomSeed(m_seed);
    }

private:
    uint64_t m_seed;
};

// test-home/<program name>: each binary has a settings folder of its own.
std::string TestHome(const char* argv0) {
    std::string name = argv0 ? argv0 : "tests";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return std::string(HOVERFARE_TEST_HOME_ROOT) + "/" + name;
}

} // namespace

int main(int argc, char** argv) {
    // Before the default below hides whether the caller chose a seed.
    testsupport::CallerSeed();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("HOVERFARE_SEED", "1", 0);
    setenv("HOVERFARE_CONFIG_DIR", TestHome(argc > 0 ? argv[0] : nullptr).c_str(), 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRandomNumbers(testsupport::TestSeed()));
    return RUN_ALL_TESTS();
}
