#pragma once
// BEANSTALK: a plant that, Wait ms after the level starts, grows in four animated stages and
// carries a landing pad up into service. Until then the pad is hidden and no passenger uses it;
// while the stalk grows it is deadly; once grown, the pad comes back in its place, takes
// passengers again and a flag with the pad's number rises beside it.

#include "chime/kv_wave.h"
#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_rect.h"
#include "mfc/c_string.h"
#include "tessel/kv_tick_count.h"

class PAD;

class BEANSTALK : public GameSprite, public KvTickCount {
public:
    explicit BEANSTALK(const KvInifile::SECTION& section);
    ~BEANSTALK() override;

    void Update() override;
    void OnLevelStart() override;

    CString FileName;
    KvTiledOverlay stages[4];
    CPoint flagBase;
    KvTiledOverlay flagPicture{480};
    KvSprite flag{2, true, true};
    unsigned stage = 0;
    PAD* pad = nullptr;
    // The number named by Pad (the pad's own when it exists).
    int padNumber = 0;
    bool armed = false;
    bool done = false;
    bool growing = false;
    unsigned Wait = 0;

    // The live beanstalks, in construction order.
    static LIST<BEANSTALK*>& All();
    static KvWave& GrowSound();
};
