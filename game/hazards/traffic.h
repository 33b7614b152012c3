#pragma once
// TRAFFIC: road traffic in the background of a city level whose parameters say Traffic: a near
// lane of full-size vehicles going right and a far lane of small ones going left, each wrapping
// round to the other edge of the screen. Scenery: nothing collides with it.

#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"

class CAR : public KvSprite {
public:
    CAR();
    ~CAR() override;

    // Draws, then wraps round once it has left the screen, with a new speed and look.
    void DrawToBack() override;
};

class TRUCK : public CAR {};

class TRAFFIC : public GameSprite {
public:
    explicit TRAFFIC(const KvInifile::SECTION& unnamed);
    ~TRAFFIC() override;

    void Show() override;
    void Hide() override;
    bool HideWhilePaused() override { return true; }

    KvTiledOverlay carPicture{480};
    KvTiledOverlay truckPicture{480};
    KvTiledOverlay smallCarPicture{480};
    KvTiledOverlay smallTruckPicture{480};

    static LIST<CAR*>& Cars();
    static LIST<TRUCK*>& Trucks();
    static constexpr int kMaxVehicles = 1000;
};
