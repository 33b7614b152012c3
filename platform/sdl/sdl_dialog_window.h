#pragma once
// The SDL window of the dialogs. No SDL type crosses this header.

#include "mfc/dialog_window.h"

#include <memory>

namespace sdl {

// A window of its own for one dialog, drawn from the dialog's picture (scaled up in whole steps
// on large desktops; a dialog opened from another at its parent's scale), its keys in the
// kernel's key codes. Open fails where no display can be
// shown: SDL's dummy and offscreen drivers count as none, since nobody could answer it there.
std::unique_ptr<mfc::DialogWindow> CreateSdlDialogWindow();

} // namespace sdl
