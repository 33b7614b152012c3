#pragma once
// KvZonechartGame: a game application that is also the level map.

#include "quarry/kv_game_app.h"
#include "zonechart/kv_zonechart.h"

class KvZonechartGame : public KvZonechart, public KvGameApp {
public:
    explicit KvZonechartGame(const char* title);
    ~KvZonechartGame() override;

    // The game library, then the level map on the data root; when the level map fails the game
    // library is closed again.
    int Init() override;
    // The level map, then the game library.
    void Uninit() override;
};
