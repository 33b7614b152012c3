/*
 * Starts the game library and then the level map, and shuts them down in reverse order.
 */
#include "app/kv_zonechart_game.h"

KvZonechartGame::KvZonechartGame(const char* title) : KvGameApp(title) {}

KvZonechartGame::~KvZonechartGame() = default;

int KvZonechartGame::Init() {
    if (!KvGameApp::Init()) return 0;
    if (!KvZonechart::Init(RootDir())) {
        KvGameApp::Uninit();
        return 0;
    }
    return 1;
}

void KvZonechartGame::Uninit() {
    KvZonechart::Uninit();
    KvGameApp::Uninit();
}
