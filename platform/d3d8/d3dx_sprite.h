// ID3DXSprite: draws a texture rectangle scaled, rotated and translated onto the render target.
#pragma once

#include "d3d8/d3d8_types.h"

class IDirect3DDevice8;
class IDirect3DTexture8;

struct D3DXVECTOR2 {
    float x;
    float y;
    D3DXVECTOR2() : x(0.0f), y(0.0f) {}
    D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

class ID3DXSprite {
public:
    ID3DXSprite(const ID3DXSprite&) = delete;
    ID3DXSprite& operator=(const ID3DXSprite&) = delete;

    ULONG AddRef();
    ULONG Release();
    HRESULT Begin();
    // Null arguments mean: the whole texture, scale (1, 1), centre (0, 0), no translation. The
    // colour 0xFFFFFFFF draws the texels as they are; others modulate them. A texture cannot
    // be drawn onto itself.
    HRESULT Draw(IDirect3DTexture8* texture, const RECT* source, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* rotationCentre, float rotation, const D3DXVECTOR2* translation,
                 D3DCOLOR colour);
    HRESULT End();

private:
    friend HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out);
    explicit ID3DXSprite(IDirect3DDevice8* device);
    ~ID3DXSprite();

    ULONG m_refs = 1;
    IDirect3DDevice8* m_device;
    bool m_begun = false;
};

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out);
