// Everything of the Windows stand-in at once.
#pragma once

#include "win32/windows_types.h"
#include "win32/rect_functions.h"
#include "win32/tick_clock.h"
#include "win32/gdi.h"
