// The back-end loaded as the kernel loads it (dlopen, CreateEngine), an 800x600 engine with its
// primary and back-buffer surfaces, the null presenter, and a private data root for pictures.
#pragma once

#include "d3d8/d3d8_test_hooks.h"
#include "lumen/iengine.h"
#include "lumen/kv_lighting_effect.h"
#include "lumen/kv_transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The module, opened once for the whole run.
CreateEngineFn VellumCreateEngine();

// Pixels as the tests handle them: 0xAARRGGBB, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class VellumTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a PNG (alpha kept) into the data root.
    void WritePng(const std::string& name, const Image& image);
    // Writes an 8-bit bottom-up mask BMP whose indices are alpha(x, y); gap bytes lie between the
    // palette and the pixels (bfOffBits says where they start).
    void WriteMask(const std::string& name, int width, int height, uint8_t (*alpha)(int x, int y),
                   int gap = 0);
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
    std::string DataPath(const std::string& name) const { return m_root + name; }

    // A new surface (released at the end of the test).
    ISURFACE* NewSurface();
    // A surface loaded from a picture of these pixels.
    ISURFACE* Picture(const Image& image, bool colorKey = false);
    // Every pixel of a surface through GetPixels, as 0xAARRGGBB (alpha = 256 − transparency, 256 → 0).
    Image Read(ISURFACE* surface);
    // The back buffer as presented: Flip, then the null presenter's frame (alpha 255).
    Image Screen();
    // Clears the back buffer to a colour (COLORREF).
    void ClearScreen(COLORREF colour);

    IENGINE* engine = nullptr;
    ISURFACE* primary = nullptr;
    ISURFACE* back = nullptr;

private:
    std::string m_root;
    std::vector<ISURFACE*> m_surfaces;
};

// An asymmetric test sprite: every pixel different, with a few transparent and half-transparent
// pixels so that blending shows.
Image TestSprite(int width, int height);
// A solid image.
Image Solid(int width, int height, uint32_t argb);
Image Crop(const Image& image, const RECT& rect);

// A transform that shows, at each destination pixel, the source pixel the function names.
class FunctionTransform : public KvTransform {
public:
    using Fn = bool (*)(int x, int y, CPoint& source);
    FunctionTransform(const RECT& area, Fn fn) : PIXEL_OP<CPoint>(area), KvTransform(area), m_fn(fn) {}
    bool Transform(int x, int y, CPoint& source) override { return m_fn(x, y, source); }
    int passes = 0;
    void OnPassBegin() override { ++passes; }

private:
    Fn m_fn;
};

// A lighting effect with one packed light value for every pixel, or none (LightPixel then).
class ConstantLight : public KvLightingEffect {
public:
    ConstantLight(const RECT& area, int light, int percent, bool useColumn)
        : PIXEL_OP<int>(area), KvLightingEffect(area), m_light(light), m_percent(percent),
          m_useColumn(useColumn) {}
    bool GetValue(int column, int top, int bottom, const int** out, CPoint* offset) override;
    bool GetIntensity(int x, int y, int& percent) override;
    void LightPixel(int x, int y, COLORREF& colour) override { colour = RGB(1, 2, 3); }

private:
    int m_light;
    int m_percent; // < 0: no intensity
    bool m_useColumn;
    std::vector<int> m_column;
};
