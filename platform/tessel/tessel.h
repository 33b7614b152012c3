// Everything of the Tessel stand-in at once.
#pragma once

#include "tessel/kv_log.h"
#include "tessel/kv_ascii.h"
#include "tessel/kv_string.h"
#include "tessel/kv_path.h"
#include "tessel/kv_archive.h"
#include "tessel/kv_file.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_reg.h"
#include "tessel/kv_win_app.h"
#include "tessel/kv_tick_count.h"
#include "tessel/kv_event.h"
#include "tessel/kv_rect.h"
#include "tessel/kv_point.h"
#include "tessel/kv_random.h"
#include "tessel/kv_math.h"
#include "tessel/kv_region.h"
