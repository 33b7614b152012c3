#include "hazards/black_hole.h"

#include "common/game_host.h"
#include "tessel/kv_string.h"

BLACK_HOLE::BLACK_HOLE(const KvInifile::SECTION& section) : GameSprite(section) {
    Gravity = section.GetDword("Gravity", 0);
}

void BLACK_HOLE::OnLevelStart() {
    if (!g_app) return;
    // The strength is written as a signed number, as the level file gave it ("-40" pushes away).
    g_app->AddGravity(FormatString("Well, %d,%d,%d", WorldXCenter(), WorldYCenter(), int(Gravity)));
}
