#pragma once
// GameSprite: the base of every level object that the factory builds from a section's Type. It
// takes its picture, position, type, group, clipping, mirroring, spin, visibility and start
// velocity from the section, carries an Id, and is driven by the play states through the
// operations below.

#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

class GameSprite : public KvSprite {
public:
    // Clipped to the playfield, nothing read.
    GameSprite();
    explicit GameSprite(const KvInifile::SECTION& section);
    ~GameSprite() override;
    GameSprite(const GameSprite&) = delete;
    GameSprite& operator=(const GameSprite&) = delete;

    CString GetId() const { return id; }

    // Once per simulation step.
    virtual void Update() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    // Once per level, when play first starts on it: the start velocity.
    virtual void OnLevelStart();
    virtual void OnPlayStart() {}
    virtual void OnPlayStop() {}
    // Hidden while the game is paused.
    virtual bool HideWhilePaused() { return false; }

    int xVel = 0;
    int yVel = 0;
    KvTiledOverlay image{480};
    CString id;
    bool started = false;

protected:
    void ReadSection(const KvInifile::SECTION& section);
};
