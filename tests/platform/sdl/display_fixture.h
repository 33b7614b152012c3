#pragma once
// Cases on a real X display: a private Xvfb of 1024 x 768 (the smallest desktop players have),
// started once per test process, and SDL on it.

#include "xvfb_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartXvfb(kScreenWidth, kScreenHeight, error)) << error;
    }

    // The screen now, as the player sees it.
    std::vector<uint32_t> Screen() {
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        std::string error;
        EXPECT_TRUE(ReadXvfbScreen(pixels, w, h, error)) << error;
        EXPECT_EQ(w, kScreenWidth);
        EXPECT_EQ(h, kScreenHeight);
        if (w != kScreenWidth || h != kScreenHeight) pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0);
        return pixels;
    }
};

} // namespace sdltest
