// The tile side of the level map: free-standing copies of shared pictures and the
// operations on the loaded level's tiles.

#include "zonechart/kv_zonechart.h"

#include "zonechart/delayed_overlay.h"
#include "zonechart/tile.h"
#include "zonechart/zonechart_kernel.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"

#include <cstdint>

namespace {
// "Nothing to copy" is a handle whose block holds no overlay, never a null handle.
template <class T> SMART_POINTER<T> EmptyHandle() {
    return SMART_POINTER<T>(new AUTO_PTR<T>(nullptr));
}

// A copy of a tiled shared picture; the reference is taken only while copying.
SMART_POINTER<KvTiledOverlay> CopyGroup(DELAYED_OVERLAY* shared) {
    if (!shared || !shared->IsTileGroup()) return EmptyHandle<KvTiledOverlay>();
    shared->AddRef();
    SMART_POINTER<KvTiledOverlay> handle(new KvTiledOverlay(480));
    ZonechartKernel::Current().CopyTiled(*handle.Get(),
                                         static_cast<const KvTiledOverlay*>(shared->Overlay()));
    shared->SubRef(false);
    return handle;
}
} // namespace

SMART_POINTER<KvOverlay> KvZonechart::Tile(const KvInifile::SECTION& section) {
    DELAYED_OVERLAY* shared = DELAYED_OVERLAY::FindDOverlay(section);
    if (!shared || shared->IsTileGroup()) return EmptyHandle<KvOverlay>();
    shared->AddRef();
    SMART_POINTER<KvOverlay> handle(new KvOverlay(480));
    ZonechartKernel::Current().CopyPlain(*handle.Get(), shared->Overlay());
    shared->SubRef(false);
    return handle;
}

SMART_POINTER<KvTiledOverlay> KvZonechart::TileGroup(const KvInifile::SECTION& section) {
    return CopyGroup(DELAYED_OVERLAY::FindDOverlay(section));
}

SMART_POINTER<KvTiledOverlay> KvZonechart::TileGroup(const KvString& name) {
    return CopyGroup(DELAYED_OVERLAY::FindDOverlay(name));
}

TILE* KvZonechart::FindTile(const KvString& name) const {
    const auto found =
        m_tileByName.find(std::string_view(name.c_str(), static_cast<size_t>(name.GetLength())));
    return found == m_tileByName.end() ? nullptr : found->second;
}

CRect KvZonechart::TileRect(const KvString& name) const {
    TILE* tile = FindTile(name);
    return tile ? tile->m_overlay->ScreenRect() : CRect(0, 0, 0, 0);
}

void KvZonechart::ShowTile(const KvString& name, bool show) {
    TILE* tile = FindTile(name);
    if (!tile) return;
    ZonechartKernel& kernel = ZonechartKernel::Current();
    KvOverlay& overlay = *tile->m_overlay;
    if (show == overlay.IsRegistered()) return;
    if (show)
        kernel.RegisterThis(overlay);
    else
        kernel.UnregisterThis(overlay);
    kernel.ForceRedrawAll();
}

void KvZonechart::TurnDraw(const KvInifile::SECTION& section, bool on) {
    TILE* tile = FindTile(section.Name());
    if (!tile) return;
    ZonechartKernel::Current().SetDraw(*tile->m_overlay, on);
    tile->m_overlay->m_redraw = 2;
}

bool KvZonechart::IntersectsTile(const KvInifile::SECTION& section, CPoint point) const {
    TILE* tile = FindTile(section.Name());
    return tile && tile->m_overlay->Intersects(point);
}

void KvZonechart::ScrollAllTiles(int dx, int dy) {
    for (POSITION pos = m_tiles.GetHeadPosition(); pos;) {
        KvOverlay* overlay = m_tiles.GetNext(pos)->m_overlay;
        if (!overlay) continue;
        // A screen position at an end of the int range may stand for one farther out.
        const auto inside = [](int64_t v) { return v > INT32_MIN && v < INT32_MAX; };
        const int64_t x = overlay->ScreenX(), y = overlay->ScreenY();
        if (inside(x) && inside(y) && inside(x + dx) && inside(y + dy))
            overlay->SetScreenPos(static_cast<int>(x + dx), static_cast<int>(y + dy));
        else
            overlay->MoveBy(dx, dy); // moved by its own 64-bit position instead
    }
}
