// The whole software Direct3D 8 stand-in at once.
#pragma once

#include "d3d8/d3d8_types.h"
#include "d3d8/direct3d8.h"
#include "d3d8/direct3d_device8.h"
#include "d3d8/direct3d_texture8.h"
#include "d3d8/d3dx8.h"
#include "d3d8/direct_draw.h"
#include "d3d8/presenter.h"
