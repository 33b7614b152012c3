// The software rasteriser behind ID3DXSprite::Draw: nearest sampling, source-over blending.
#pragma once

#include "d3d8/d3d8_types.h"

#include <cstdint>
#include <vector>

class IDirect3DSurface8;

namespace d3d8::detail {

// The quad is the source rectangle's size at the origin; it is scaled, rotated about the centre
// (given in scaled space) and translated. A positive angle (radians) turns counter-clockwise on
// screen, y growing downwards.
struct SpriteTransform {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float angle = 0.0f;
    float translateX = 0.0f;
    float translateY = 0.0f;
};

// Draws sourceRect of source onto target inside clip (already within the target). Every pixel
// whose centre falls in the transformed quad takes the nearest texel; texels outside sourceRect
// or outside the source are not drawn. `row` is grow-only scratch space.
void DrawSprite(IDirect3DSurface8& target, const RECT& clip, const IDirect3DSurface8& source,
                const RECT& sourceRect, const SpriteTransform& transform, D3DCOLOR colour,
                std::vector<uint32_t>& row);

// out = (src·a + dst·(255 − a) + 127) / 255 for every channel, alpha included, a = source alpha.
// Alpha 0 leaves the destination exactly as it was; alpha 255 copies.
void BlendRow(uint32_t* dst, const uint32_t* src, int count);
// The same with the source read backwards: dst[i] takes srcLast[-i].
void BlendRowReversed(uint32_t* dst, const uint32_t* srcLast, int count);

} // namespace d3d8::detail
