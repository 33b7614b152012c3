// The D3DX helpers the back-end uses: pictures into textures, empty textures, sprites, saving.
#pragma once

#include "d3d8/d3d8_types.h"
#include "d3d8/d3dx_sprite.h"
#include "d3d8/direct3d_device8.h"
#include "d3d8/direct3d_texture8.h"

#include <string>

constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Reads the picture's header (PNG, JPEG or BMP, recognised by content).
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);
// Decodes a picture into a new one-level texture of the picture's own size (width and height
// 0 or D3DX_DEFAULT; any other size must match). Format A8R8G8B8 only; filters are ignored
// (nothing is scaled). A non-zero colour key turns texels of exactly that ARGB value into
// transparent black. Default-pool textures beyond the budget: D3DERR_OUTOFVIDEOMEMORY.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* sourceInfo, void* palette,
                                            IDirect3DTexture8** out);
// A black texture with alpha 0; levels 0 or 1 make one level.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** out);
// Writes the rectangle (all when null) of the surface; '\' in the name becomes '/'.
HRESULT D3DXSaveSurfaceToFileA(const char* file, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const void* palette, const RECT* rect);

namespace d3d8 {
// Why the last picture call of this thread failed, for the caller's warning.
std::string LastPictureError();
} // namespace d3d8
