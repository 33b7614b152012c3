#pragma once
// CANNON: a turret that turns a little around its base angle, fires a deadly fireball from its
// muzzle, recoils, turns to a new random aim and fires again. Fourteen invisible "Land" blocks
// follow the barrel's angle and recoil, so the cab bumps into it. The fireballs of every cannon
// share one picture and one pool; a fireball that has left the world is used again.

#include "chime/kv_wave.h"
#include "common/cannon_shot.h"
#include "common/game_rules.h"
#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "tessel/kv_tick_count.h"

class CANNON : public GameSprite, public KvTickCount {
public:
    static constexpr int NumBlocks = 14;
    static constexpr int NumFireballs = 10;
    // How far the muzzle blocks move back at each frame of the recoil.
    static constexpr int RecoilFrames = 10;
    static const int recoil[RecoilFrames];

    explicit CANNON(const KvInifile::SECTION& section);
    ~CANNON() override;

    // The cannon, then every fireball of the pool.
    void Show() override;
    void Hide() override;
    // The recoil has ended: a new aim.
    void OnAnimationEnd() override;
    void Update() override;
    void OnPause() override;
    void OnResume() override;
    // Parks every fireball and turns to a new aim.
    void OnPlayStart() override;

    // Lays the blocks along the barrel at its angle and recoil.
    void PlaceCollisionBlocks();
    // The rotation in whole degrees (toward zero).
    int CurrentAngle() const { return Get1000Angle() / 1000; }

    KvWave servo;
    KvWave shoot;
    KvSprite blocks[NumBlocks];
    unsigned interval = game_rules::kFirstShotMs;
    int Angle = 0;

    // Shared by every cannon: made by the first, deleted by the last.
    static KvTiledOverlay* fireballPicture;
    // The size of a fireball's frame, as every fireball flies; 0 while no cannon has made the picture.
    static int FireballWidth();
    static int FireballHeight();
    static LIST<KvSprite*>& Fireballs();
    static int InstanceCount();

private:
    // The first fireball of the pool that has left the world, or a new one.
    static KvSprite* TakeFireball();
    static void ShowFireballs(bool show);
    void Fire();
};
