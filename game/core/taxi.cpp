#include "core/taxi.h"

Taxi::LandingGear::LandingGear() : KvSprite(0, true, true) {
    SetType("Taxi");
}

// The cab is drawn in front of the level's group-1 objects.
Taxi::Taxi() : KvSprite(0, true, true) {
    SetType("Taxi");
}

Taxi::~Taxi() = default;

void Taxi::Init() {}

void Taxi::PrepareLevel() {}

void Taxi::SetTurbo(bool on) {}
