// The four unit directions, screen y growing downwards.
#pragma once

#include "tessel/kv_point.h"

constexpr KvPoint LEFT(-1, 0);
constexpr KvPoint RIGHT(1, 0);
constexpr KvPoint UP(0, -1);
constexpr KvPoint DOWN(0, 1);
