// Dust clouds: how many, where, the drift under gravity less each cloud's drag, and the return
// from above of a cloud blown out of the world.

#include "hazards_fixture.h"

#include "hazards/dust_clouds.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"

#include <string>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

class DustTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Picture("HazB\\dust.bmp", 120, 20);
    }
    DUST_CLOUDS* Make(const std::string& keys) {
        return Add(new DUST_CLOUDS(Section("Filename=HazB\\dust.bmp\nCols=4\nRows=1\nNumImages=4\n" + keys)));
    }
};

} // namespace

TEST_F(DustTest, AFieldOfCloudsCopiesThePictureInsideTheWorld) {
    struct Case {
        const char* keys;
        int clouds;
        bool warned;
    } cases[] = {
        {"", 10, false},
        {"NumClouds=3", 3, false},
        {"NumClouds=0", 0, false},
        {"NumClouds=-3", 0, true},
        {"NumClouds=4000000", DUST_CLOUDS::kMaxClouds, true},
    };
    const CRect world(LUMEN::GetWorldRect());
    for (const Case& c : cases) {
        KvLogCapture log;
        DUST_CLOUDS* dust = Make(c.keys);
        EXPECT_EQ(log.WarningsContaining("NumClouds") > 0, c.warned) << c.keys;
        EXPECT_FALSE(dust->IsVisible()) << c.keys;
        ASSERT_EQ(dust->clouds.GetCount(), c.clouds) << c.keys;
        for (POSITION pos = dust->clouds.GetHeadPosition(); pos;) {
            Cloud* cloud = dust->clouds.GetNext(pos);
            ASSERT_EQ(cloud->Width(), 30);
            ASSERT_GE(cloud->drag, 0);
            ASSERT_LE(cloud->drag, 90);
            ASSERT_GE(cloud->WorldX(), 0);
            ASSERT_LE(cloud->WorldX(), world.right - 30);
            ASSERT_GE(cloud->WorldY(), 0);
            ASSERT_LE(cloud->WorldY(), world.bottom - 20);
            ASSERT_TRUE(cloud->IsAnimating());
            ASSERT_EQ(cloud->GetAnimationDelay(), 100);
        }
        app->DeleteLevelObjects();
    }
}

TEST_F(DustTest, EachCloudFeelsTheForceLessItsDrag) {
    app->AddGravity("0, 10000");
    DUST_CLOUDS* dust = Make("NumClouds=3");
    const int drags[3] = {0, 50, 90};
    const int want[3] = {10, 5, 1}; // px/s added by one step
    int i = 0;
    for (POSITION pos = dust->clouds.GetHeadPosition(); pos; ++i) {
        Cloud* cloud = dust->clouds.GetNext(pos);
        cloud->drag = drags[i];
        cloud->SetVelocity(0, 0);
    }
    dust->Update();
    i = 0;
    for (POSITION pos = dust->clouds.GetHeadPosition(); pos; ++i)
        EXPECT_EQ(dust->clouds.GetNext(pos)->GetYVelocity(), want[i]) << drags[i];
    app->ClearGravity();
}

TEST_F(DustTest, WithoutGravityOrWindTheCloudsStandStill) {
    DUST_CLOUDS* dust = Make("NumClouds=4");
    Cloud* cloud = dust->clouds.GetHead();
    const int x = cloud->WorldX(), y = cloud->WorldY();
    Steps(100);
    EXPECT_EQ(cloud->WorldX(), x);
    EXPECT_EQ(cloud->WorldY(), y);
}

TEST_F(DustTest, ACloudBlownOutOfTheWorldComesBackFromAbove) {
    const CRect world(LUMEN::GetWorldRect());
    app->AddGlobalForce(-50000, 0); // a gale towards the left
    DUST_CLOUDS* dust = Make("NumClouds=1");
    Cloud* cloud = dust->clouds.GetHead();
    cloud->SetWorldPos(10, 300);
    cloud->drag = 0;
    ASSERT_TRUE(StepUntil([&] { return cloud->WorldY() < 0; }, 500));
    // Placed at the top, above the world, at a place inside it; blown anew from standstill.
    EXPECT_EQ(cloud->WorldY(), -20);
    EXPECT_GE(cloud->WorldX(), 0);
    EXPECT_LE(cloud->WorldX(), world.right - 30);
    EXPECT_LE(cloud->GetXVelocity(), 0);
    EXPECT_GE(cloud->GetXVelocity(), -50 * 2);
    app->ResetGlobalForce();

    // The corner on the bound's left or top edge is inside; the right and bottom edges are out.
    cloud->SetWorldPos(world.left - 30, world.top - 20);
    cloud->SetVelocity(0, 0);
    dust->Update();
    EXPECT_EQ(cloud->WorldX(), world.left - 30);
    cloud->SetWorldPos(world.right + 30, 100);
    dust->Update();
    EXPECT_EQ(cloud->WorldY(), -20);
}
