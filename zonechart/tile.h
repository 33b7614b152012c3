#pragma once
// One plain tile of the loaded level: its own copy of a shared picture, set up
// from the section's keys and registered for drawing. The level map owns it.

#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

class KvOverlay;
class DELAYED_OVERLAY;

struct TILE {
    KvString m_name;
    KvOverlay* m_overlay = nullptr;      // owned; null when the section named no picture
    DELAYED_OVERLAY* m_shared = nullptr; // one reference held; null when no picture
    int m_zpos = 0;

    // Makes the tile of a level section: copies the shared picture it names and
    // applies the tile keys in the kernel's expected order.
    explicit TILE(const KvInifile::SECTION& section);
    // Deletes the copy and drops the reference on the shared picture.
    ~TILE();
    TILE(const TILE&) = delete;
    TILE& operator=(const TILE&) = delete;
};
