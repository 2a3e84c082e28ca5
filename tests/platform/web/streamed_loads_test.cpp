// The page's loads on their way: handles at once, standing for nothing until
// the file has arrived, then for what it loaded (or -1 when it did not); a
// grid's cells in a row; settings made on a model on its way kept for it.
#include "platform/web/StreamedLoads.h"

#include <gtest/gtest.h>

namespace {

using Kind = StreamedLoads::Kind;

StreamedLoads::Request GridOf(int cells)
{
    StreamedLoads::Request request{Kind::Grid, "data/Num.png"};
    request.grid = StreamedLoads::Grid{cells, cells, 1, 100, 150};
    return request;
}

TEST(StreamedLoads, HandlesComeAtOnceAndStandForNothingUntilTheirFileArrives)
{
    StreamedLoads loads;
    const int logo = loads.Add({Kind::Image, "data/Logo.png"});
    int cells[10] = {};
    loads.Add(GridOf(10), cells);
    const int goal = loads.Add({Kind::Model, "data/Goal.mqo"});

    EXPECT_TRUE(StreamedLoads::Ours(logo));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cells[i], logo + 1 + i);
    EXPECT_EQ(goal, logo + 11);
    EXPECT_EQ(loads.Real(logo), -1);
    EXPECT_EQ(loads.Real(cells[9]), -1);
    EXPECT_EQ(loads.Waiting().size(), 3u);

    std::size_t index = 0;
    ASSERT_TRUE(loads.Find(cells[3], &index));
    std::vector<int> real;
    for (int i = 0; i < 10; ++i) real.push_back(0x10000 + i);
    loads.Settle(index, real);
    EXPECT_EQ(loads.Real(cells[3]), 0x10003);
    ASSERT_TRUE(loads.Find(logo, &index));
    loads.Settle(index, {});                       // the logo never came
    EXPECT_EQ(loads.Real(logo), -1);
    EXPECT_TRUE(loads.Settled(index));
    EXPECT_EQ(loads.Waiting().size(), 1u);
    EXPECT_TRUE(loads.AnyWaiting());
}

TEST(StreamedLoads, HandlesNotFromHereAreTheirOwn)
{
    StreamedLoads loads;
    for (const int handle : {-1, 0, 0x10000, 0x20003, 0x30001}) {
        EXPECT_FALSE(StreamedLoads::Ours(handle)) << handle;
        EXPECT_EQ(loads.Real(handle), handle);
        std::size_t index = 0;
        EXPECT_FALSE(loads.Find(handle, &index));
    }
    // One of ours that was never given stands for nothing.
    EXPECT_EQ(loads.Real(StreamedLoads::handleBase + 5), -1);
}

TEST(StreamedLoads, AModelsBlendingAskedForOnItsWayIsKeptForIt)
{
    StreamedLoads loads;
    const int player = loads.Add({Kind::Model, "data/Player.mqo"});
    const int rail = loads.Add({Kind::Model, "data/Rail.mqo"});
    loads.KeepFrameBlend(rail, {0, ModelBlend::Additive});
    const auto kept = loads.FrameBlendsOf(rail);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].frame, 0);
    EXPECT_EQ(kept[0].mode, ModelBlend::Additive);
    EXPECT_TRUE(loads.FrameBlendsOf(player).empty());
    std::size_t index = 0;
    ASSERT_TRUE(loads.Find(rail, &index));
    EXPECT_EQ(loads.FirstHandle(index), rail);
}

TEST(StreamedLoads, AGridOfNoCellsGivesNoHandle)
{
    StreamedLoads loads;
    EXPECT_EQ(loads.Add(GridOf(0)), -1);
}

}  // namespace
