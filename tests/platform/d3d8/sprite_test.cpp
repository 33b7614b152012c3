// ID3DXSprite::Draw: placement, mirroring, rotation, scaling, clipping and blending.
#include "d3d8_fixture.h"

#include "d3d8/sprite_rasteriser.h"

#include <cmath>
#include <random>

namespace {

constexpr uint32_t kBackground = 0xFF102030u;

// An asymmetric picture: every texel different.
std::vector<uint32_t> Numbered(int width, int height, uint32_t alpha = 0xFF) {
    std::vector<uint32_t> p(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * width + x] = (alpha << 24) | (uint32_t(x + 1) << 16) | uint32_t(y + 1) << 8 | 0x40;
    return p;
}

uint32_t ExpectedBlend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

} // namespace

using D3d8Sprite = D3d8Test;

TEST_F(D3d8Sprite, QuarterTurnOfAThreeByTwoPictureIsCounterClockwise) {
    FillBackBuffer(kBackground);
    const auto pixels = Numbered(3, 2);
    IDirect3DTexture8* t = MakeTexture(3, 2, pixels);
    // About (1, 1), so that no pixel centre lies on an edge of the turned quad.
    const D3DXVECTOR2 centre(1.0f, 1.0f), at(10.0f, 10.0f);
    ASSERT_EQ(sprite->Draw(t, nullptr, nullptr, &centre, 1.5707964f, &at, 0xFFFFFFFF), D3D_OK);
    // The top row runs up the left column: source (sx, sy) lands on (10 + sy, 9 + 2 - sx).
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 10, dy = y - 9;
            if (dx >= 0 && dx < 2 && dy >= 0 && dy < 3)
                EXPECT_EQ(BackPixel(x, y), pixels[dx * 3 + (2 - dy)]) << x << "," << y;
            else
                EXPECT_EQ(BackPixel(x, y), kBackground) << x << "," << y;
        }
}

TEST_F(D3d8Sprite, MirroringTakesTheFrameReflected) {
    struct Case {
        float sx, sy;
    } cases[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const auto pixels = Numbered(8, 6);
    IDirect3DTexture8* t = MakeTexture(8, 6, pixels);
    const RECT src = {2, 1, 6, 4}; // 4 x 3
    for (const Case& c : cases) {
        FillBackBuffer(kBackground);
        // A mirrored draw is moved by the rectangle's size so that it covers the same box.
        const D3DXVECTOR2 scale(c.sx, c.sy), at(c.sx < 0 ? 20.0f + 4 : 20.0f, c.sy < 0 ? 5.0f + 3 : 5.0f);
        ASSERT_EQ(sprite->Draw(t, &src, &scale, nullptr, 0.0f, &at, 0xFFFFFFFF), D3D_OK);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k) {
                const int sx = c.sx < 0 ? src.right - 1 - k : src.left + k;
                const int sy = c.sy < 0 ? src.bottom - 1 - j : src.top + j;
                EXPECT_EQ(BackPixel(20 + k, 5 + j), pixels[sy * 8 + sx])
                    << c.sx << "," << c.sy << " at " << k << "," << j;
            }
        EXPECT_EQ(BackPixel(19, 5), kBackground);
        EXPECT_EQ(BackPixel(24, 5), kBackground);
        EXPECT_EQ(BackPixel(20, 8), kBackground);
    }
}

TEST_F(D3d8Sprite, BlendingIsSourceOverAndSkipsTransparentTexels) {
    struct Case {
        uint32_t texel;
        uint32_t expected; // 0: computed by the formula
    } cases[] = {
        {0x00FFFFFFu, kBackground}, // alpha 0: untouched
        {0xFFA0B0C0u, 0xFFA0B0C0u}, // alpha 255: copied
        {0x80FF0000u, 0u},          // half: source-over
        {0x01FFFFFFu, 0u},          {0xFE000000u, 0u},
    };
    for (const Case& c : cases) {
        FillBackBuffer(kBackground);
        IDirect3DTexture8* t = MakeTexture(1, 1, {c.texel});
        const D3DXVECTOR2 at(3.0f, 4.0f);
        ASSERT_EQ(sprite->Draw(t, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF), D3D_OK);
        const uint32_t want = c.expected ? c.expected : ExpectedBlend(c.texel, kBackground);
        EXPECT_EQ(BackPixel(3, 4), want) << std::hex << c.texel;
    }
    // Half alpha red over the background, channel by channel within one of the exact value.
    const uint32_t half = ExpectedBlend(0x80FF0000u, kBackground);
    const double a = 128.0 / 255.0;
    EXPECT_NEAR(double((half >> 16) & 0xFF), 255 * a + 0x10 * (1 - a), 1.0);
    EXPECT_NEAR(double((half >> 8) & 0xFF), 0x20 * (1 - a), 1.0);
}

TEST_F(D3d8Sprite, BlendRowsMatchTheFormulaForEveryAlpha) {
    std::vector<uint32_t> src(256 * 4), dst(256 * 4), want(256 * 4);
    std::mt19937 random(7);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = (uint32_t(i % 256) << 24) | (random() & 0xFFFFFF);
        dst[i] = random();
        want[i] = ExpectedBlend(src[i], dst[i]);
    }
    std::vector<uint32_t> forward = dst;
    d3d8::detail::BlendRow(forward.data(), src.data(), static_cast<int>(src.size()));
    EXPECT_EQ(forward, want);
    std::vector<uint32_t> reversedSrc(src.rbegin(), src.rend());
    std::vector<uint32_t> backward = dst;
    d3d8::detail::BlendRowReversed(backward.data(), reversedSrc.data() + reversedSrc.size() - 1,
                                   static_cast<int>(src.size()));
    EXPECT_EQ(backward, want);
}

TEST_F(D3d8Sprite, RowCopyPathEqualsTheGeneralPath) {
    // The same draws with a vanishing angle go through the general rasteriser; the pixels
    // must not differ by a bit, mirrored or not, clipped at any edge or not, blended or (an
    // opaque texture) copied.
    std::mt19937 random(3);
    std::vector<uint32_t> pixels(20 * 14), solid(20 * 14);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = random();
        solid[i] = pixels[i] | 0xFF000000u;
    }
    for (IDirect3DTexture8* t : {MakeTexture(20, 14, pixels), MakeTexture(20, 14, solid)}) {
        const RECT src = {1, 2, 19, 13};
        struct Case {
            float sx, sy;
            float x, y;
        } cases[] = {{1, 1, 5, 6},     {-1, 1, 30, 6}, {1, -1, 5, 20},
                     {-1, -1, 30, 20}, {1, 1, -7, -4}, {-1, 1, 70, 44}};
        for (const Case& c : cases) {
            const D3DXVECTOR2 scale(c.sx, c.sy), at(c.x, c.y);
            FillBackBuffer(kBackground);
            ASSERT_EQ(sprite->Draw(t, &src, &scale, nullptr, 0.0f, &at, 0xFFFFFFFF), D3D_OK);
            std::vector<uint32_t> fast(backBuffer->Bits(), backBuffer->Bits() + 64 * 48);
            FillBackBuffer(kBackground);
            ASSERT_EQ(sprite->Draw(t, &src, &scale, nullptr, 1e-9f, &at, 0xFFFFFFFF), D3D_OK);
            std::vector<uint32_t> general(backBuffer->Bits(), backBuffer->Bits() + 64 * 48);
            EXPECT_EQ(fast, general) << c.sx << "," << c.sy << " at " << c.x << "," << c.y;
        }
    }
}

TEST_F(D3d8Sprite, ScalingByTwoRepeatsEveryColumn) {
    FillBackBuffer(kBackground);
    const auto pixels = Numbered(5, 3);
    IDirect3DTexture8* t = MakeTexture(5, 3, pixels);
    const D3DXVECTOR2 scale(2.0f, 1.0f), at(4.0f, 4.0f);
    ASSERT_EQ(sprite->Draw(t, nullptr, &scale, nullptr, 0.0f, &at, 0xFFFFFFFF), D3D_OK);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(BackPixel(4 + k, 4 + j), pixels[j * 5 + k / 2]) << k << "," << j;
    EXPECT_EQ(BackPixel(14, 4), kBackground);
}

TEST_F(D3d8Sprite, DrawingStaysInsideTheViewportAndTheSource) {
    FillBackBuffer(kBackground);
    IDirect3DTexture8* t = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    const D3DVIEWPORT8 view = {10, 10, 3, 2, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&view), D3D_OK);
    const D3DXVECTOR2 at(8.0f, 8.0f);
    // The rectangle reaches past the texture: those texels do not exist and are not drawn.
    const RECT src = {0, 0, 8, 8};
    ASSERT_EQ(sprite->Draw(t, &src, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF), D3D_OK);
    int drawn = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (BackPixel(x, y) != kBackground) {
                ++drawn;
                EXPECT_TRUE(x >= 10 && x < 12 && y >= 10 && y < 12) << x << "," << y;
            }
    EXPECT_EQ(drawn, 4);
}

TEST_F(D3d8Sprite, RotatedDrawCoversTheTurnedQuadOnly) {
    // A 30-degree turn of a 20 x 10 block: every drawn pixel's centre lies in the turned quad,
    // and the count is close to the quad's area.
    FillBackBuffer(kBackground);
    IDirect3DTexture8* t = MakeTexture(20, 10, std::vector<uint32_t>(200, 0xFFFFFFFFu));
    const float angle = 30.0f * 3.14159265f / 180.0f;
    const D3DXVECTOR2 centre(10.0f, 5.0f), at(20.0f, 15.0f);
    ASSERT_EQ(sprite->Draw(t, nullptr, nullptr, &centre, angle, &at, 0xFFFFFFFF), D3D_OK);
    int drawn = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (BackPixel(x, y) == kBackground) continue;
            ++drawn;
            const double qx = x + 0.5 - 30.0, qy = y + 0.5 - 20.0;
            const double u = qx * std::cos(angle) - qy * std::sin(angle);
            const double v = qx * std::sin(angle) + qy * std::cos(angle);
            EXPECT_LE(std::fabs(u), 10.0 + 1e-6);
            EXPECT_LE(std::fabs(v), 5.0 + 1e-6);
        }
    EXPECT_NEAR(drawn, 200, 12);
}

TEST_F(D3d8Sprite, ATextureIsNotDrawnOntoItself) {
    IDirect3DTexture8* t = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    ASSERT_EQ(device->SetRenderTarget(t->Level0(), nullptr), D3D_OK);
    EXPECT_EQ(sprite->Draw(t, nullptr, nullptr, nullptr, 0.0f, nullptr, 0xFFFFFFFF), D3DERR_INVALIDCALL);
}

TEST_F(D3d8Sprite, ColourModulatesTheTexels) {
    FillBackBuffer(0xFF000000u);
    IDirect3DTexture8* t = MakeTexture(1, 1, {0xFFFF8040u});
    ASSERT_EQ(sprite->Draw(t, nullptr, nullptr, nullptr, 0.0f, nullptr, 0xFF808080u), D3D_OK);
    EXPECT_EQ(BackPixel(0, 0), 0xFF804020u);
}

#include "d3d8/span_check.h"

#ifdef D3D8_SPAN_CHECKED
// The blend loops skip the sanitizer's per-pixel check; their span check must still stop a row
// that runs past its buffer, whichever side it reads or writes.
TEST(D3d8SpanCheck, ABlendRowPastItsBufferIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<uint32_t> dst(8, 0xff000000u);
    std::vector<uint32_t> src(8, 0x80ffffffu);
    d3d8::detail::BlendRow(dst.data(), src.data(), 8);
    EXPECT_EQ(dst[7], 0xbf808080u);
    EXPECT_DEATH(d3d8::detail::BlendRow(dst.data(), src.data(), 9), "heap-buffer-overflow");
    EXPECT_DEATH(d3d8::detail::BlendRow(dst.data() + 1, src.data(), 8), "heap-buffer-overflow");
    EXPECT_DEATH(d3d8::detail::BlendRowReversed(dst.data(), src.data() + 7, 9), "heap-buffer-overflow");
}
#endif
