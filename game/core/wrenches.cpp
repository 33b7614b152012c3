/*
 * Builds the damage display on a KvHideSprite base given 5000.
 */
#include "core/wrenches.h"

Wrenches::Wrenches() : KvHideSprite(5000) {}

Wrenches::~Wrenches() = default;
