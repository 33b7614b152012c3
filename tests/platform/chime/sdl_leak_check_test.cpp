// The leak check sees our leaks inside the sound libraries' allocations. A sound buffer we never
// free was allocated through SDL or SDL_mixer, so a suppression naming a whole library (as
// "leak:libSDL2" once did in tools/lsan.supp) hides it. Here a block of ours from SDL_malloc,
// dropped, must be reported under the suppressions the tests run with (LSAN_OPTIONS).

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define HOVERFARE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HOVERFARE_LEAK_CHECK 1
#endif
#endif

#ifdef HOVERFARE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace chimetest {
namespace {

TEST(SdlLeakCheck, ABlockOfOursFromSdlMallocThatNobodyFreesIsReported) {
#ifndef HOVERFARE_LEAK_CHECK
    GTEST_SKIP() << "built without the leak check";
#else
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options && std::strstr(options, "detect_leaks=0")) GTEST_SKIP() << "the leak check is off";
    // SDL's allocator, looked up as the sound device's code calls it.
    using Allocate = void* (*)(std::size_t);
    using Release = void (*)(void*);
    // dlsym answers object pointers; POSIX guarantees they convert to the functions (copied, since
    // gcc warns of a cast between the two kinds as only conditionally supported).
    Allocate allocate = nullptr;
    Release release = nullptr;
    void* const symbols[] = {dlsym(RTLD_DEFAULT, "SDL_malloc"), dlsym(RTLD_DEFAULT, "SDL_free")};
    static_assert(sizeof(symbols[0]) == sizeof(allocate), "function and object pointers differ in size");
    std::memcpy(&allocate, &symbols[0], sizeof(allocate));
    std::memcpy(&release, &symbols[1], sizeof(release));
    ASSERT_TRUE(allocate && release);
    // Allocated on a thread of its own and kept only disguised, so that no register or stack slot
    // still points at the block when the check looks.
    constexpr std::uintptr_t kDisguise = 0x5a5a5a5a5a5a5a5aULL;
    std::uintptr_t kept = 0;
    std::thread([&] { kept = reinterpret_cast<std::uintptr_t>(allocate(4096)) ^ kDisguise; }).join();
    ASSERT_NE(kDisguise, kept);
    const int reported = __lsan_do_recoverable_leak_check();
    release(reinterpret_cast<void*>(kept ^ kDisguise));
    EXPECT_NE(0, reported) << "a leak through SDL_malloc is hidden; see tools/lsan.supp";
#endif
}

} // namespace
} // namespace chimetest
