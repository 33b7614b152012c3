#pragma once
// EnergyBeam: a deadly beam of travelling bits between two world points (the level door, the
// mine triggers).

#include "lumen/kv_overlay.h"
#include "mfc/c_string.h"

class EnergyBeam : public KvOverlay {
public:
    EnergyBeam();
    ~EnergyBeam() override;

    // The bits' picture: file, alpha mask, columns, rows, frames.
    void Init(const CString& picture, const CString& mask, int columns, int rows, int frames);
};
