/*
 * Implements the D3DX picture helpers on the picture codec: probing a picture's size, decoding it
 * into a new A8R8G8B8 texture, making empty textures and saving a surface rectangle to a file.
 * Each failure sets a per-thread message through Fail, which LastPictureError returns. Memory
 * running out while decoding or encoding comes back as E_OUTOFMEMORY, not as an exception.
 * Textures are made by IDirect3DTexture8::Create.
 */
#include "d3d8/d3dx8.h"

#include "d3d8/picture_codec.h"

#include <new>

namespace {

// One message per thread; only failures set it, so after a success it still holds the previous
// failure.
thread_local std::string t_lastError;

HRESULT Fail(HRESULT result, std::string text) {
    t_lastError = std::move(text);
    return result;
}

// Any format other than PNG and JPEG is reported as BMP.
D3DXIMAGE_FILEFORMAT FileFormatOf(d3d8::PictureFormat format) {
    switch (format) {
    case d3d8::PictureFormat::Png:
        return D3DXIFF_PNG;
    case d3d8::PictureFormat::Jpeg:
        return D3DXIFF_JPG;
    default:
        return D3DXIFF_BMP;
    }
}

} // namespace

std::string d3d8::LastPictureError() {
    return t_lastError;
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
    if (!data || !info) return Fail(D3DERR_INVALIDCALL, "no picture data");
    int width = 0, height = 0;
    d3d8::PictureFormat format;
    std::string error;
    // Only the header is read; the reported texture is always one level in A8R8G8B8.
    if (!d3d8::ProbePicture(static_cast<const uint8_t*>(data), size, width, height, format, error))
        return Fail(D3DXERR_INVALIDDATA, error);
    *info = {static_cast<UINT>(width), static_cast<UINT>(height), 1, 1, D3DFMT_A8R8G8B8,
             D3DRTYPE_TEXTURE,         FileFormatOf(format)};
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* sourceInfo, void* palette,
                                            IDirect3DTexture8** out) {
    if (!out) return Fail(D3DERR_INVALIDCALL, "no texture to return");
    *out = nullptr;
    if (!device || !data) return Fail(D3DERR_INVALIDCALL, "no device or no data");
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_UNKNOWN)
        return Fail(D3DERR_INVALIDCALL, "textures are made only in A8R8G8B8");
    d3d8::Picture picture;
    std::string error;
    // Sniffed from the same bytes so that sourceInfo can name the file format.
    d3d8::PictureFormat kind = d3d8::SniffPicture(static_cast<const uint8_t*>(data), size);
    try {
        if (!d3d8::DecodePicture(static_cast<const uint8_t*>(data), size, picture, error))
            return Fail(D3DXERR_INVALIDDATA, error);
    } catch (const std::bad_alloc&) {
        return Fail(E_OUTOFMEMORY, "out of memory while decoding");
    }
    const bool ownWidth = width == 0 || width == D3DX_DEFAULT;
    const bool ownHeight = height == 0 || height == D3DX_DEFAULT;
    // An explicit size must equal the picture's: width 256 for a 300-wide picture fails, while 0
    // or D3DX_DEFAULT take 300.
    if ((!ownWidth && width != static_cast<UINT>(picture.width)) ||
        (!ownHeight && height != static_cast<UINT>(picture.height)))
        return Fail(D3DERR_INVALIDCALL, "pictures are never scaled while loading");
    // The key is compared with the whole ARGB texel: key 0xFFFF00FF clears opaque magenta texels
    // to 0 but leaves one whose alpha is 0xFE.
    if (colourKey != 0)
        for (uint32_t& p : picture.pixels)
            if (p == colourKey) p = 0;
    IDirect3DTexture8* texture = nullptr;
    HRESULT hr =
        IDirect3DTexture8::Create(device, static_cast<UINT>(picture.width), static_cast<UINT>(picture.height),
                                  D3DFMT_A8R8G8B8, pool, &texture, &picture.pixels);
    if (FAILED(hr)) return Fail(hr, hr == D3DERR_OUTOFVIDEOMEMORY ? "out of video memory" : "no texture");
    // sourceInfo is written only once the texture exists, so a failed call leaves it untouched.
    if (sourceInfo)
        *sourceInfo = {static_cast<UINT>(picture.width),
                       static_cast<UINT>(picture.height),
                       1,
                       1,
                       D3DFMT_A8R8G8B8,
                       D3DRTYPE_TEXTURE,
                       FileFormatOf(kind)};
    *out = texture;
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Only levels 0 and 1 are accepted, both giving one level.
    if (levels > 1) return D3DERR_INVALIDCALL;
    return IDirect3DTexture8::Create(device, width, height, format, pool, out);
}

HRESULT D3DXSaveSurfaceToFileA(const char* file, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface8* surface,
                               const void* palette, const RECT* rect) {
    if (!file || !*file || !surface) return Fail(D3DERR_INVALIDCALL, "no file name or no surface");
    // The whole surface is saved when rect is null.
    RECT r = {0, 0, surface->Width(), surface->Height()};
    if (rect) {
        // right and bottom are exclusive: {0, 0, Width, Height} is the whole surface, and an empty
        // rectangle is refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > surface->Width() ||
            rect->bottom > surface->Height() || rect->left >= rect->right || rect->top >= rect->bottom)
            return Fail(D3DERR_INVALIDCALL, "the rectangle does not lie inside the surface");
        r = *rect;
    }
    d3d8::SaveFormat kind;
    switch (format) {
    case D3DXIFF_BMP:
        kind = d3d8::SaveFormat::Bmp;
        break;
    case D3DXIFF_DIB:
        kind = d3d8::SaveFormat::Dib;
        break;
    case D3DXIFF_JPG:
        kind = d3d8::SaveFormat::Jpeg;
        break;
    case D3DXIFF_TGA:
        kind = d3d8::SaveFormat::Tga;
        break;
    case D3DXIFF_PNG:
        kind = d3d8::SaveFormat::Png;
        break;
    case D3DXIFF_DDS:
        kind = d3d8::SaveFormat::Dds;
        break;
    case D3DXIFF_PPM:
        kind = d3d8::SaveFormat::Ppm;
        break;
    default:
        return Fail(D3DERR_INVALIDCALL, "unknown file format");
    }
    std::string path(file);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::vector<uint8_t> bytes;
    std::string error;
    // Points at the rectangle's top-left texel; the encoder steps from row to row by the surface's
    // pitch.
    const uint32_t* first = surface->Bits() + static_cast<size_t>(r.top) * surface->Pitch() + r.left;
    try {
        if (!d3d8::EncodePicture(kind, first, r.right - r.left, r.bottom - r.top, surface->Pitch(),
                                 surface->Format() == D3DFMT_X8R8G8B8, bytes, error))
            return Fail(E_FAIL, error);
    } catch (const std::bad_alloc&) {
        return Fail(E_OUTOFMEMORY, "out of memory while encoding");
    }
    // The file is written only after the whole picture is encoded, so an encoding failure writes
    // nothing.
    if (!d3d8::WriteFileAtomically(path, bytes, error)) return Fail(E_FAIL, error);
    return D3D_OK;
}
