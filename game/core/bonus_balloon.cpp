/*
 * Builds and destroys the balloon sprite with default base construction.
 */
#include "core/bonus_balloon.h"

BonusBalloon::BonusBalloon() = default;

BonusBalloon::~BonusBalloon() = default;
