/*
 * Gives callers a reference-counted DirectDraw object whose one real query is memory size. GetCaps
 * reports the state's budget as total, and the budget minus what is used as free, both clamped to
 * 32 bits.
 */
#include "d3d8/direct_draw.h"

#include "d3d8/device_state.h"

#include <algorithm>
#include <new>

HRESULT DirectDrawCreate(const void* driver, IDirectDraw** out, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (driver || outer) return DDERR_INVALIDPARAMS;
    IDirectDraw* dd = new (std::nothrow) IDirectDraw;
    if (!dd) return E_OUTOFMEMORY;
    *out = dd;
    return D3D_OK;
}

ULONG IDirectDraw::AddRef() {
    return ++m_refs;
}

ULONG IDirectDraw::Release() {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw::GetCaps(DDCAPS* driver, DDCAPS* emulation) {
    if (!driver && !emulation) return DDERR_INVALIDPARAMS;
    const auto& state = d3d8::detail::State();
    // For example, a 6 GiB budget is reported as 0xFFFFFFFF.
    const uint64_t total = std::min<uint64_t>(state.budget, 0xFFFFFFFFu);
    const uint64_t free =
        state.used >= state.budget ? 0 : std::min<uint64_t>(state.budget - state.used, total);
    for (DDCAPS* caps : {driver, emulation}) {
        if (!caps) continue;
        // Records are checked in turn, so a good driver record may already be filled when a bad
        // emulation record fails the call.
        if (caps->dwSize != sizeof(DDCAPS)) return DDERR_INVALIDPARAMS;
        *caps = DDCAPS{};
        caps->dwSize = sizeof(DDCAPS);
        caps->dwVidMemTotal = static_cast<DWORD>(total);
        caps->dwVidMemFree = static_cast<DWORD>(free);
    }
    return D3D_OK;
}
