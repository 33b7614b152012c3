/*
 * Builds and destroys a spark, and defines the pool's static InitAll.
 */
#include "core/sparkle.h"

SPARKLE::SPARKLE() = default;

SPARKLE::~SPARKLE() = default;

void SPARKLE::InitAll() {}
