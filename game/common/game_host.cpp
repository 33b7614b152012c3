/*
 * Defines the host pointer, which stays null until the application sets it.
 */
#include "common/game_host.h"

GameHost* g_app = nullptr;
