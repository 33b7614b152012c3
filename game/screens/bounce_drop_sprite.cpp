/*
 * Gives the drop-and-bounce sprite its base sprite's fixed constructor arguments; destruction adds
 * nothing.
 */
#include "screens/bounce_drop_sprite.h"

BounceDropSprite::BounceDropSprite() : KvManualSprite(1, true) {}

BounceDropSprite::~BounceDropSprite() = default;
