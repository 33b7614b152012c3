/*
 * Constructs the beam on a KvOverlay base given 480, and defines Init.
 */
#include "core/energy_beam.h"

EnergyBeam::EnergyBeam() : KvOverlay(480) {}

EnergyBeam::~EnergyBeam() = default;

void EnergyBeam::Init(const CString& picture, const CString& mask, int columns, int rows, int frames) {}
