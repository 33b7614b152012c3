#pragma once
// SPACE_PAD: a pad that circles on an elliptic orbit around the level object its Orbit key names.
// Without an orbit it rides the pad of its number.

#include "level_objects/pad.h"
#include "pixkit/kv_orbit.h"

class SPACE_PAD : public PAD {
public:
    explicit SPACE_PAD(const KvInifile::SECTION& section);
    ~SPACE_PAD() override;

    void DrawToBack() override;
    void OnLevelStart() override;

    CString orbitId;
    KvOrbit orbit;
    SMART_POINTER<MANDEF::_HookWrap> hook;
    CPoint start;
    CPoint hookStart;

private:
    bool m_carriesPassengers = false;
};
