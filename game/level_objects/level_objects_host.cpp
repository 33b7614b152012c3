/*
 * Defines the host pointer, which stays null until an application sets it.
 */
#include "level_objects/level_objects_host.h"

LevelObjectsHost* g_levelObjectsHost = nullptr;
