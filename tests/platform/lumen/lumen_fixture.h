#pragma once
// The kernel's tests: the headless harness with the in-memory back-end, and an application that
// records what the kernel delivers.

#include "lumen/kv_lumen_app.h"
#include "stub_backend.h"
#include "testing/harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KvButton;

class RecordingApp : public KvLumenApp {
public:
    RecordingApp() : KvLumenApp("Hoverfare II") {}

    void OnAnimate() override;
    void OnKey(unsigned code, unsigned repeat) override;
    void OnMouseMove(int x, int y, bool left, bool right) override;
    void OnLButtonDown(unsigned flags) override;
    void OnLButtonUp(unsigned flags) override;
    void OnButton(const KvButton* button) override;
    void OnRedraw(unsigned reason) override { log.push_back("redraw"); }

    bool flipEachFrame = true;
    std::vector<unsigned> keys;
    std::vector<const KvButton*> buttons;
    std::vector<std::string> log;
    std::function<void(unsigned)> onKey;
    std::function<void()> onAnimate;
    std::function<void(const KvButton*)> onButton;
};

class LumenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1) { harness->StepFrames(*app, frames); }
    // The last presented frame (the stub's copy of the back buffer).
    uint32_t Screen(int x, int y) const { return stub::LastFrame().At(x, y); }

    std::unique_ptr<kvtesting::Harness> harness;
    std::unique_ptr<RecordingApp> app;
};

// Opaque pictures of one colour, and a few named fixtures.
stub::Image Solid(int w, int h, uint32_t argb);
