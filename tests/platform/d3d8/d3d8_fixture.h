// A software device of a given size with a presenter that records frames, and helpers to
// fill and read textures.
#pragma once

#include "d3d8/d3d8.h"
#include "d3d8/d3d8_test_hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Counts presents and can be told to fail them.
class RecordingPresenter : public d3d8::Presenter {
public:
    static int presents;
    static bool failPresent;
    bool Open(HWND, int, int, bool) override { return true; }
    bool Present(const uint32_t*, int, int, int) override {
        ++presents;
        return !failPresent;
    }
    void Close() override {}
    static std::unique_ptr<d3d8::Presenter> Make() { return std::make_unique<RecordingPresenter>(); }
};

class D3d8Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A texture of the given pixels (row by row, 0xAARRGGBB) in the given pool.
    IDirect3DTexture8* MakeTexture(int width, int height, const std::vector<uint32_t>& pixels,
                                   D3DPOOL pool = D3DPOOL_DEFAULT);
    // Fills the whole back buffer.
    void FillBackBuffer(uint32_t colour);
    uint32_t BackPixel(int x, int y);

    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DSurface8* backBuffer = nullptr;
    ID3DXSprite* sprite = nullptr;
    std::vector<IDirect3DTexture8*> textures;
};
