#pragma once
// MultiAnimGameSprite: a level object playing one long animation made of its own picture with
// separately loaded sub-animations spliced in before given main frames. While a sub-animation
// plays, the main image is hidden (keeping its frame) and the sub-animation shows at its own
// offset. A sequence plays once or loops; the end of a one-shot sequence is announced through
// OnSequenceEnd.

#include "level_objects/game_sprite.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"

class MultiAnimGameSprite : public GameSprite {
public:
    // One spliced-in animation: its own picture, shown at an offset from the owner.
    class SubAnimation : public KvSprite {
    public:
        explicit SubAnimation(MultiAnimGameSprite* owner);
        ~SubAnimation() override;

        // The owner hears of the end and of contacts of every part.
        void OnAnimationEnd() override;
        void OnCollision(CString otherType, const ISECT_INFO* info) override;

        KvTiledOverlay picture{480};
        MultiAnimGameSprite* owner;
        int xOffset = 0;
        int yOffset = 0;
        // The main frame before which it plays.
        int insertAt = 0;
    };

    explicit MultiAnimGameSprite(const KvInifile::SECTION& section);
    ~MultiAnimGameSprite() override;

    void StartSequence(bool oneShot);
    // The main picture or a sub-animation is animating.
    bool IsSequenceRunning() const;
    void SetTypeAll(CString type);
    void SetAnimationDelayAll(unsigned ms);

    // Only the part that plays shows (the main picture when none does).
    void Show() override;
    void Hide() override;
    // Sub-animations keep their offsets from the main picture.
    void SetScreenPos(int x, int y) override;
    void OnAnimationEnd() override;
    // A one-shot sequence has ended.
    virtual void OnSequenceEnd() {}

    int mainImages = 0;
    int played = 0;
    bool oneShot = true;
    LIST<SubAnimation*> subs;

private:
    // Main frames first..last once.
    void PlayMain(int first, int last);
};
