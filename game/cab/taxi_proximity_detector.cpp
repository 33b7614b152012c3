/*
 * A thin filled sprite that sticks out from the cab along one unit direction and turns on the
 * host's proximity warning whenever it collides. Init sizes and fills it and picks its type, and
 * OnRestore fills it again after a restore.
 */
#include "cab/taxi_proximity_detector.h"

#include "common/game_host.h"
#include "tessel/directions.h"

#include <cstdlib>

TaxiProximityDetector::TaxiProximityDetector() : KvSprite(1, true, true) {}

TaxiProximityDetector::~TaxiProximityDetector() = default;

void TaxiProximityDetector::Init(KvPoint d) {
    // A direction of (1, 0) gives a strip 51 px wide and 1 px tall; (0, 1) gives one 1 px wide and
    // 51 px tall.
    InitBlank(std::abs(d.x * 50) + 1, std::abs(d.y * 50) + 1);
    // Filled, so that the whole strip collides.
    DrawRect(InternalRect(), 255, 255);
    direction = d;
    SetType(d == DOWN ? "TaxiProximityDetectorDown" : "TaxiProximityDetector");
}

void TaxiProximityDetector::OnRestore(bool lost) {
    KvSprite::OnRestore(lost);
    DrawRect(InternalRect(), 255, 255);
}

void TaxiProximityDetector::OnCollision(CString, const ISECT_INFO*) {
    // Each contact only switches the warning on; nothing here switches it off.
    if (g_app) g_app->SetProximityWarning(true);
}
