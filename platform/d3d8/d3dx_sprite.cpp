/*
 * Creates reference-counted sprites that draw a texture's first level straight onto the device's
 * current render target. Each sprite holds a reference on its device from creation until its last
 * Release. Begin and End only check that they are paired, and Draw does its work at once, clipped
 * to the viewport.
 */
#include "d3d8/d3dx_sprite.h"

#include "d3d8/direct3d_device8.h"
#include "d3d8/sprite_rasteriser.h"

#include <algorithm>
#include <new>

HRESULT D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!device) return D3DERR_INVALIDCALL;
    // Starts with one reference, the caller's; the constructor adds one on the device.
    ID3DXSprite* sprite = new (std::nothrow) ID3DXSprite(device);
    if (!sprite) return E_OUTOFMEMORY;
    *out = sprite;
    return D3D_OK;
}

ID3DXSprite::ID3DXSprite(IDirect3DDevice8* device) : m_device(device) {
    m_device->AddRef();
}

ID3DXSprite::~ID3DXSprite() {
    m_device->Release();
}

ULONG ID3DXSprite::AddRef() {
    return ++m_refs;
}

ULONG ID3DXSprite::Release() {
    ULONG left = --m_refs;
    // At zero the sprite deletes itself and releases its device, so the pointer must not be used
    // after this.
    if (left == 0) delete this;
    return left;
}

HRESULT ID3DXSprite::Begin() {
    if (m_begun) return D3DERR_INVALIDCALL;
    m_begun = true;
    return D3D_OK;
}

HRESULT ID3DXSprite::End() {
    if (!m_begun) return D3DERR_INVALIDCALL;
    m_begun = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture8* texture, const RECT* source, const D3DXVECTOR2* scaling,
                          const D3DXVECTOR2* rotationCentre, float rotation, const D3DXVECTOR2* translation,
                          D3DCOLOR colour) {
    if (!texture) return D3DERR_INVALIDCALL;
    IDirect3DSurface8* from = texture->Level0();
    IDirect3DSurface8* to = m_device->CurrentTarget();
    // A surface cannot be read and written in the same draw, nor drawn from or onto while it is
    // locked.
    if (from == to || from->IsLocked() || to->IsLocked()) return D3DERR_INVALIDCALL;
    const RECT whole = {0, 0, from->Width(), from->Height()};
    d3d8::detail::SpriteTransform t;
    if (scaling) {
        t.scaleX = scaling->x;
        t.scaleY = scaling->y;
    }
    if (rotationCentre) {
        t.centreX = rotationCentre->x;
        t.centreY = rotationCentre->y;
    }
    t.angle = rotation;
    if (translation) {
        t.translateX = translation->x;
        t.translateY = translation->y;
    }
    // The viewport is cut to the target's bounds, so a viewport 1024 wide on an 800-wide target
    // clips at 800.
    RECT clip = m_device->ViewportRect();
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, to->Width());
    clip.bottom = std::min<LONG>(clip.bottom, to->Height());
    d3d8::detail::DrawSprite(*to, clip, *from, source ? *source : whole, t, colour, m_device->ScratchRow());
    to->Touch();
    return D3D_OK;
}
