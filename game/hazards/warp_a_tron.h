#pragma once
// WARP_A_TRON: a level-skip transporter. Once the player has reached level 6 of this planet in an
// earlier game (the stored BestLevel), flying the cab into its touch area makes the game jump to
// level 6 of the planet; before that it is a solid, dead machine. Active, it lights up and the cab
// is drawn through a lens where it passes over it.

#include "level_objects/game_sprite.h"
#include "engine_headers/level.h"
#include "lumen/kv_sprite.h"

class KvLens;

class WARP_A_TRON : public GameSprite {
public:
    // The invisible touch area that asks for the jump.
    class Transporter : public KvSprite {
    public:
        Transporter() : KvSprite(1, true, true) {}
        void OnCollision(CString otherType, const ISECT_INFO* info) override;
    };

    explicit WARP_A_TRON(const KvInifile::SECTION& section);
    ~WARP_A_TRON() override;

    // Keeps the lens over the machine on screen and on the cab only while the cab is near it.
    void DrawToBack() override;

    // Active unless best lies below level 6 of the planet (a best with a part 0 counts as active).
    static bool IsActive(LEVEL best, unsigned planet);

    Transporter transporter;
    KvLens* lens = nullptr; // owned; null while inactive

private:
    void Activate(const KvInifile::SECTION& section);
    bool lensOnCab = false;
};
