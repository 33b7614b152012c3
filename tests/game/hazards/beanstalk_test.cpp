// Beanstalks: the pad hidden and unavailable until the stalk has grown, the four stages, the
// collision types of each phase, the flag by the pad's number, shared pictures, and stalks the
// data gets wrong.

#include "hazards_fixture.h"

#include "level_objects/mandef.h"
#include "level_objects/pad.h"
#include "hazards/beanstalk.h"
#include "tessel/kv_log.h"

#include <string>

using hazardtest::HazardTest;
using hazardtest::Section;

namespace {

class BeanstalkTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        for (int i = 0; i < 4; ++i)
            Picture("HazB\\Stalk\\grow" + std::to_string(i) + ".png", 160, 60, 0x20A020 + i);
        Picture("HazB\\Stalk\\short3.png", 3, 60); // too narrow for its four frames: no picture
        Picture("HazB\\Stalk\\short0.png", 160, 60);
        Picture("HazB\\Stalk\\short1.png", 160, 60);
        Picture("HazB\\Stalk\\short2.png", 160, 60);
        for (int pad = 1; pad <= 4; ++pad)
            Picture("HazB\\Stalk\\Flag " + std::to_string(pad) + ".png", 12, 10);
        Picture("HazB\\pad.bmp", 50, 10);
    }
    void TearDown() override {
        if (app) app->m_customers.RemoveAll();
        HazardTest::TearDown();
    }

    PAD* MakePad(int number, int x = 500, int y = 300) {
        auto* pad = new PAD(Section("Type=Pad\nPad=" + std::to_string(number) +
                                    "\nFilename=HazB\\pad.bmp\nXPos=" + std::to_string(x) +
                                    "\nYPos=" + std::to_string(y)),
                            true);
        app->m_pads.AddTail(pad);
        return pad;
    }
    void MakeCustomer(int pad) {
        MANDEF def;
        def.pad = pad;
        def.available = true;
        app->m_customers.AddTail(def);
    }
    BEANSTALK* Make(const std::string& keys) {
        return Add(new BEANSTALK(Section("FileName=HazB\\Stalk\\grow0.png\nCols=4\nRows=1\nNumImages=4\n"
                                         "XPos=480\nYPos=310\n" +
                                         keys)));
    }
};

} // namespace

TEST_F(BeanstalkTest, TheFlagRisesBesideTheStalkOnTheSideOfThePadsNumber) {
    struct Case {
        int pad;
        CPoint base, start;
    } cases[] = {
        {3, {480 + 126, 310 + 16}, {480 + 156, 310 + 16}},
        {1, {480 + 126, 310 + 16}, {480 + 156, 310 + 16}},
        {2, {480 + 45, 310 + 13}, {480 + 15, 310 + 13}},
        {4, {480 + 45, 310 + 13}, {480 + 15, 310 + 13}},
    };
    for (const Case& c : cases) {
        MakePad(c.pad);
        BEANSTALK* stalk = Make("Pad=" + std::to_string(c.pad));
        EXPECT_EQ(stalk->flagBase, c.base) << c.pad;
        EXPECT_EQ(stalk->flag.WorldX(), c.start.x) << c.pad;
        EXPECT_EQ(stalk->flag.WorldY(), c.start.y) << c.pad;
        EXPECT_FALSE(stalk->flag.IsVisible()) << c.pad;
        EXPECT_EQ(stalk->flag.GetGroup(), 2);
        EXPECT_EQ(stalk->flag.Width(), 12) << c.pad; // "Flag <pad>.png" beside the stalk's picture
        app->DeleteLevelObjects();
    }
}

TEST_F(BeanstalkTest, ThePadComesIntoServiceOnlyOnceTheStalkHasGrown) {
    PAD* pad = MakePad(3);
    MakeCustomer(3);
    BEANSTALK* stalk = Make("Pad=3\nWait=500");
    EXPECT_EQ(stalk->pad, pad);
    // Waiting: solid, the pad moved out of sight by its width.
    EXPECT_EQ(stalk->GetType(), "Land");
    EXPECT_EQ(pad->WorldX(), 550);
    EXPECT_EQ(stalk->GetAnimationDelay(), 50);
    EXPECT_TRUE(app->m_customers.GetHead().available);
    stalk->OnLevelStart();
    EXPECT_FALSE(app->m_customers.GetHead().available);

    ClearPlays();
    Steps(45);
    EXPECT_FALSE(stalk->growing);
    EXPECT_EQ(stalk->GetType(), "Land");
    ASSERT_TRUE(StepUntil([&] { return stalk->growing; }, 10));
    EXPECT_EQ(Plays("Beanstalk"), 1);
    EXPECT_EQ(stalk->GetType(), "DeadlySubstance");

    // Stages 0 to 3, each played once; deadly until image 3 of the last.
    unsigned seen = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (stalk->GetType() == "DeadlySubstance") seen |= 1u << stalk->stage;
            return stalk->GetType() != "DeadlySubstance";
        },
        200));
    EXPECT_EQ(seen, 0xFu);
    EXPECT_EQ(stalk->stage, 3u);
    EXPECT_GE(stalk->GetCurrentImage(), 3);
    EXPECT_EQ(stalk->GetType(), "Used");
    EXPECT_EQ(pad->WorldX(), 500);
    EXPECT_TRUE(app->m_customers.GetHead().available);
    EXPECT_TRUE(stalk->flag.IsVisible());

    Steps(60);
    EXPECT_TRUE(stalk->done);
    EXPECT_EQ(stalk->flag.WorldX(), stalk->flagBase.x);
    EXPECT_EQ(stalk->flag.WorldY(), stalk->flagBase.y);
    EXPECT_EQ(Plays("Beanstalk"), 1);
}

TEST_F(BeanstalkTest, WithoutWaitItGrowsAtTheFirstStepOfPlay) {
    MakePad(2);
    BEANSTALK* stalk = Make("Pad=2");
    Steps(3);
    EXPECT_FALSE(stalk->growing); // not before the level starts
    stalk->OnLevelStart();
    Steps(1);
    EXPECT_TRUE(stalk->growing);
}

TEST_F(BeanstalkTest, StalksOfOnePictureShareItAndMirrorItEachTheirOwnWay) {
    MakePad(1);
    MakePad(2, 700);
    BEANSTALK* first = Make("Pad=1");
    for (int i = 0; i < 4; ++i) RemoveFile("HazB\\Stalk\\grow" + std::to_string(i) + ".png");
    BEANSTALK* second =
        Add(new BEANSTALK(Section("FileName=hazb\\stalk\\GROW0.PNG\nCols=4\nRows=1\nNumImages=4\n"
                                  "Pad=2\nMirrorX=true\nXPos=680\nYPos=310")));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(second->stages[i].Width(), first->stages[i].Width()) << i;
        EXPECT_EQ(second->stages[i].GetImageCount(), 4) << i;
        EXPECT_TRUE(second->stages[i].IsMirroredX()) << i;
        EXPECT_FALSE(first->stages[i].IsMirroredX()) << i;
    }
    EXPECT_EQ(first->Width(), 40);
    EXPECT_TRUE(second->IsMirroredX());
    EXPECT_FALSE(first->IsMirroredX());
}

TEST_F(BeanstalkTest, StalksTheDataGetsWrongStillGrowAndNeverBreakThePad) {
    struct Case {
        const char* keys;
        const char* warning;
    } cases[] = {
        // No pad of that number before it: it grows with nothing to carry.
        {"FileName=HazB\\Stalk\\grow0.png\nCols=4\nRows=1\nNumImages=4\nPad=7", "no pad 7"},
        // A last stage without a usable picture: grown when its turn has come.
        {"FileName=HazB\\Stalk\\short0.png\nCols=4\nRows=1\nNumImages=4\nPad=3", nullptr},
        // A name without the stage digit: every stage shows it.
        {"FileName=HazB\\Stalk\\grow1.png\nCols=4\nRows=1\nNumImages=4\nPad=3", "does not name stage 0"},
        // Format characters are only characters; the files do not exist.
        {"FileName=HazB\\Stalk\\%s%n%d0.png\nCols=4\nRows=1\nNumImages=4\nPad=3", nullptr},
        // A name outside the data folder is refused.
        {"FileName=..\\..\\grow0.png\nCols=4\nRows=1\nNumImages=4\nPad=3", "FileName"},
        {"Pad=3", nullptr},
    };
    for (const Case& c : cases) {
        PAD* pad = MakePad(3);
        KvLogCapture log;
        BEANSTALK* stalk = Add(new BEANSTALK(Section(std::string(c.keys) + "\nXPos=480\nYPos=310")));
        if (c.warning) {
            EXPECT_GT(log.WarningsContaining(c.warning), 0) << c.keys;
        }
        stalk->OnLevelStart();
        ASSERT_TRUE(StepUntil([&] { return stalk->done; }, 300)) << c.keys;
        EXPECT_EQ(stalk->GetType(), "Used") << c.keys;
        EXPECT_EQ(pad->WorldX(), 500) << c.keys;
        app->DeleteLevelObjects();
    }
}
