/*
 * Builds a field of cloud sprites that copy this object's picture and scatters them at random
 * inside the world. Each update first sends any cloud that has drifted outside the grown bound
 * back above the top. It then hands every cloud to the host's gravity, less that cloud's drag. The
 * object itself stays hidden.
 */
#include "hazards/dust_clouds.h"

#include "common/game_host.h"
#include "hazards/level_section_values.h"
#include "common/saturate_int.h"
#include "lumen/lumen.h"
#include "tessel/kv_random.h"

#include <algorithm>
#include <climits>
#include <cstdint>

Cloud::Cloud() : KvSprite(0, true, true) {}
Cloud::~Cloud() = default;

DUST_CLOUDS::DUST_CLOUDS(KvInifile::SECTION section) : GameSprite(section) {
    const int w = Width();
    const int h = Height();
    world = CRect(LUMEN::GetWorldRect());
    bound = world;
    bound.InflateRect(w, h);
    // NumClouds is read as a signed count: a negative value makes no clouds, and anything above
    // kMaxClouds is cut to it.
    const int n = LevelCount(section, "NumClouds", 10, kMaxClouds);
    for (int i = 0; i < n; ++i) {
        auto* cloud = new Cloud;
        cloud->drag = RandomRange(0, 90);
        cloud->InitCopy(this, false, false);
        // The edge minus the cloud size is worked out in 64 bits and saturated, so an extreme
        // world rectangle cannot overflow the int subtraction.
        const int x = RandomRange(0, SaturateInt(static_cast<int64_t>(world.right) - w));
        const int y = RandomRange(0, SaturateInt(static_cast<int64_t>(world.bottom) - h));
        cloud->SetWorldPos(x, y);
        cloud->ClipToPlayfield(true);
        cloud->SetAnimationDelay(100);
        cloud->StartAnimation(false, false);
        clouds.AddTail(cloud);
    }
    Hide();
}

DUST_CLOUDS::~DUST_CLOUDS() {
    while (!clouds.IsEmpty()) delete clouds.RemoveHead();
}

void DUST_CLOUDS::Update() {
    for (POSITION pos = clouds.GetHeadPosition(); pos;) {
        Cloud* cloud = clouds.GetNext(pos);
        if (!bound.PtInRect(CPoint(cloud->WorldX(), cloud->WorldY()))) {
            // The cloud comes back one cloud height above y = 0 at a random x. It gets a fresh
            // drag and its velocity is zeroed, so it starts again from rest.
            cloud->SetWorldPos(RandomRange(0, SaturateInt(static_cast<int64_t>(world.right) - Width())),
                               -Height());
            cloud->drag = RandomRange(0, 90);
            cloud->SetVelocity(0, 0);
        }
        // Without an application no force is applied to any cloud.
        if (g_app) g_app->ApplyGravity(cloud, cloud->drag);
    }
}
