// The packaged tables' coins: the kitchen's piece costs something at every level, and no merge sold on the bin pays
// more than its pieces cost.
#include <gtest/gtest.h>

#include <cstdint>

#include "config/table_set.h"
#include "core/economy_rules.h"

namespace snackboard {
namespace {

const std::string kPackaged = std::string(SNACKBOARD_ASSETS_DIR) + "/tables";

TEST(PackagedEconomy, BuyingMergingAndSellingNeverMakesCoinsAtAnyLevel) {
    const TableSet tables = TableSet::ReadFolder(kPackaged);
    ASSERT_FALSE(tables.foods.records.empty());
    ASSERT_FALSE(tables.requests.records.empty());
    const auto& foods = tables.foods.records;
    int lastPrice = 0;
    for (size_t level = 0; level < tables.requests.records.size(); ++level) {
        SCOPED_TRACE("player level " + std::to_string(level + 1));
        const int kitchen = tables.requests.records[level].foodLevel;
        ASSERT_GE(kitchen, 0);
        ASSERT_LT(static_cast<size_t>(kitchen), foods.size());
        const int64_t price = foods[static_cast<size_t>(kitchen)].coins / 2;
        EXPECT_GT(price, 0) << "a paid piece must cost something";
        EXPECT_GE(price, lastPrice) << "the kitchen's piece never gets cheaper as the player rises";
        lastPrice = static_cast<int>(price);
        // A piece of food level L is 2^(L - kitchen) kitchen pieces.
        for (size_t food = static_cast<size_t>(kitchen) + 1; food < foods.size(); ++food) {
            const int64_t pieces = int64_t{1} << (food - static_cast<size_t>(kitchen));
            EXPECT_LE(RecycleValueOf(foods[food].coins), pieces * price)
                << foods[food].name << " sells for more than the " << pieces << " kitchen pieces it took";
        }
    }
}

}  // namespace
}  // namespace snackboard
