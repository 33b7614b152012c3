#pragma once
// StatusPanel: the cockpit strip along the bottom of the screen during play. One file-scope
// object; the game asks for a redraw whenever something it shows has changed.

#include "lumen/kv_overlay.h"

class StatusPanel : public KvOverlay {
public:
    StatusPanel();
    ~StatusPanel() override;
};

extern StatusPanel statusPanel;
