#include "core/taxi.h"

// The cab is drawn in front of the level's group-1 objects.
Taxi::Taxi() : KvSprite(0, true, true) {}

Taxi::~Taxi() = default;

void Taxi::Init() {}
