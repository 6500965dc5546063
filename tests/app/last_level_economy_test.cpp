// The end of the road: at the last level, past the end of the level table, coins still buy and sell at their worth.
#include <gtest/gtest.h>

#include "support/script_run_fixture.h"

namespace snackboard {
namespace {

class LastLevelEconomyTest : public testing::ScriptRunFixture {};

TEST_F(LastLevelEconomyTest, TheKitchenChargesAndTheBinPaysHalfTheFoodsCoins) {
    // The frozen tables' last row makes Cupcakes (130 coins): 65 to buy, 65 back on the bin.
    ASSERT_EQ(Run("set tutorial_show 1\nset merged_player_level 24\nset merged_exp 999999\nset merged_coin 1000\n"
                  "click purchase\nwait 1.5\ndump\n"),
              0)
        << err.str();
    auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["level"], 24);
    EXPECT_EQ(dumps[0]["coin"], 935);
    EXPECT_EQ(dumps[0]["purchase"]["priceText"], "65");
    ASSERT_EQ(dumps[0]["pieces"].size(), 1u);
    const Json piece = dumps[0]["pieces"][0];
    EXPECT_EQ(piece[3], 4);
    const std::string cell = std::to_string(piece[0].get<int>()) + "," + std::to_string(piece[1].get<int>());

    ASSERT_EQ(Run("set tutorial_show 1\nset merged_player_level 24\nset merged_exp 999999\nset merged_coin 1000\n"
                  "click purchase\nwait 1.5\ndrag " +
                  cell + " bin\nwait 1.5\ndump\n"),
              0)
        << err.str();
    dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["coin"], 1000);
    EXPECT_EQ(dumps[0]["level"], 24) << "more experience keeps the last level";
}

}  // namespace
}  // namespace snackboard
