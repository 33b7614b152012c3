/*
 * Builds and destroys a landing pad on the GameSprite base.
 */
#include "core/pad.h"

PAD::PAD() = default;

PAD::~PAD() = default;
