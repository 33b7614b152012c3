// The software device: one X8R8G8B8 back buffer that keeps its content after Present, a render
// target with a viewport, scenes checked for pairing, and presentation through the presenter.
#pragma once

#include "d3d8/d3d8_types.h"
#include "d3d8/direct3d_texture8.h"
#include "d3d8/presenter.h"

#include <memory>
#include <vector>

class IDirect3DDevice8 {
public:
    IDirect3DDevice8(const IDirect3DDevice8&) = delete;
    IDirect3DDevice8& operator=(const IDirect3DDevice8&) = delete;

    ULONG AddRef();
    ULONG Release();

    // Accepted and ignored: the device has no depth buffer, no culling and no lighting.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Shows the back buffer; every argument must be null.
    HRESULT Present(const RECT* source, const RECT* destination, HWND window, const void* dirty);
    HRESULT TestCooperativeLevel();
    // Ends a loss; refused while any default-pool texture is alive.
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** out);
    // Copies rectangles without stretching; formats must match, except X8R8G8B8 to A8R8G8B8
    // (alpha 255). Null rectangles: the whole source; null points: the same positions.
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                      IDirect3DSurface8* destination, const POINT* points);
    // System-memory texture into a default-pool texture of the same size.
    HRESULT UpdateTexture(IDirect3DTexture8* source, IDirect3DTexture8* destination);
    // The back buffer or any A8R8G8B8 texture surface; the viewport becomes the whole target.
    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth);
    HRESULT GetRenderTarget(IDirect3DSurface8** out);
    HRESULT GetViewport(D3DVIEWPORT8* viewport);
    // Refused when it reaches past the render target.
    HRESULT SetViewport(const D3DVIEWPORT8* viewport);
    // Fills the rectangles (all of the viewport when none), clipped to the viewport.
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);

    // The software device's own access.
    static HRESULT Create(const D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice8** out);
    IDirect3DSurface8* CurrentTarget() { return m_target; }
    // The viewport as a rectangle of the current target.
    RECT ViewportRect() const;
    // Grow-only scratch space for the rasteriser, so that no draw allocates.
    std::vector<uint32_t>& ScratchRow() { return m_scratch; }
    void OnTextureCreated(IDirect3DTexture8* texture);
    void OnTextureDestroyed(IDirect3DTexture8* texture);
    int LiveDefaultTextures() const { return m_liveDefaultTextures; }

private:
    explicit IDirect3DDevice8(const D3DPRESENT_PARAMETERS& parameters);
    ~IDirect3DDevice8();
    void TargetWholeBackBuffer();

    ULONG m_refs = 1;
    D3DPRESENT_PARAMETERS m_parameters;
    IDirect3DSurface8 m_backBuffer;
    IDirect3DSurface8* m_target;
    D3DVIEWPORT8 m_viewport{};
    bool m_inScene = false;
    int m_liveDefaultTextures = 0;
    std::unique_ptr<d3d8::Presenter> m_presenter;
    std::vector<uint32_t> m_scratch;
};
