// Everything of the MFC stand-in at once.
#pragma once

#include "mfc/c_string.h"
#include "mfc/c_list.h"
#include "mfc/c_rect.h"
#include "mfc/c_win_app.h"
#include "mfc/c_dialog.h"
