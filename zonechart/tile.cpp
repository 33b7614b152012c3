/*
 * Builds and tears down one level tile. The constructor looks up the shared picture named by the
 * section, holds a reference on it, makes a private copy (tiled or plain), then applies the
 * section's keys to that copy through the current kernel and records the resulting z-order. The
 * destructor releases the copy before dropping the reference.
 */
#include "zonechart/tile.h"

#include "zonechart/delayed_overlay.h"
#include "zonechart/zonechart_kernel.h"
#include "zonechart/zonechart_log.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"

namespace {
bool IsWord(const KvInifile::SECTION& section, const char* key, const char* word) {
    return section.Get(key).equi(word);
}
} // namespace

TILE::TILE(const KvInifile::SECTION& section) : m_name(section.Name()) {
    m_shared = DELAYED_OVERLAY::FindDOverlay(section);
    // A section that names no shared picture leaves both m_shared and m_overlay null, and the
    // destructor handles that.
    if (!m_shared) return;
    m_shared->AddRef();

    ZonechartKernel& kernel = ZonechartKernel::Current();
    if (m_shared->IsTileGroup()) {
        KvTiledOverlay* tiled = new KvTiledOverlay(480);
        m_overlay = tiled;
        kernel.CopyTiled(*tiled, static_cast<const KvTiledOverlay*>(m_shared->Overlay()));
        int image = section.Get("Image").atol();
        int frames = m_shared->DeclaredFrames();
        // The warning fires only when the picture declares a frame count, and the value is still
        // passed on: Image 5 against 4 frames warns and then calls SetCurrentImage with 5.
        if (frames > 0 && (image < 0 || image >= frames))
            ZcWarn("%s: Image %d is not one of the picture's %d frames; the frame is left as it was",
                   (const char*)ZcWhere(section), image, frames);
        // The frame must be set before StartAnimation, which reads the current image to move the
        // animation clock to it.
        kernel.SetCurrentImage(*tiled, image);
        if (section.GetBool("Animate", false))
            kernel.StartAnimation(*tiled, false, section.GetBool("Reverse", false));
    } else {
        m_overlay = new KvOverlay(480);
        kernel.CopyPlain(*m_overlay, m_shared->Overlay());
    }
    KvOverlay& overlay = *m_overlay;
    kernel.SetZPos(overlay, section.Get("ZPos").atol());
    kernel.SetWorldPos(overlay, section.Get("XPos").atol(), section.Get("YPos").atol());
    kernel.SetType(overlay, section.Get("Type"));
    kernel.RegisterThis(overlay);
    kernel.ClipToPlayfield(overlay, true);
    KvString group = section.Get("Group");
    if (!group.IsEmpty()) kernel.SetGroup(overlay, group.atol());
    // With transforms or lighting switched on, a pixel is read so that the pixels are ready before
    // the first frame uses them. Preload does the same on its own.
    if (IsWord(section, "UseTransforms", "true")) {
        kernel.UseGlobalTransforms(overlay, true);
        kernel.ReadPixel(overlay);
    }
    if (IsWord(section, "UseLighting", "true")) {
        kernel.UseGlobalLightingEffects(overlay, true);
        kernel.ReadPixel(overlay);
    }
    if (IsWord(section, "Preload", "true")) kernel.ReadPixel(overlay);
    // Only the word "false" turns drawing off. An absent key or any other value leaves the
    // kernel's default.
    if (IsWord(section, "Draw", "false")) kernel.SetDraw(overlay, false);
    kernel.MirrorImage(overlay, section.GetBool("MirrorX", false), section.GetBool("MirrorY", false));
    KvString angle = section.Get("Angle");
    if (!angle.IsEmpty()) kernel.SetAngle(overlay, angle.atol());
    KvString angle1000 = section.Get("1000Angle");
    if (!angle1000.IsEmpty()) kernel.Set1000Angle(overlay, angle1000.atol());
    // The z-order is read back from the overlay after all set-up rather than taken from the ZPos
    // text.
    m_zpos = overlay.GetZPos();
}

TILE::~TILE() {
    // The copy goes first; the shared picture may be deleted by the SubRef.
    delete m_overlay;
    if (m_shared) m_shared->SubRef(true);
}
