/*
 * Defines the one file-scope panel, whose overlay base is given 480.
 */
#include "core/status_panel.h"

StatusPanel statusPanel;

StatusPanel::StatusPanel() : KvOverlay(480) {}

StatusPanel::~StatusPanel() = default;
