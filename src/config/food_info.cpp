// Food record operations: binding to the food table, refreshing from it, cloning.
#include "config/food_info.h"

#include "engine/world_context.h"

namespace snackboard {

namespace {
// Keeps the food chain's top level in the current world's context and fills food records from a
// table by type and level. A world that was never given a top level reads as 10.
struct TopFoodLevel {
    int value = FoodInfo::initialMaxLevel;
};
}  // namespace

FoodInfo::MaxLevel::operator int() const {
    const TopFoodLevel* top = WorldContext::Current().Find<TopFoodLevel>();
    return top ? top->value : initialMaxLevel;
}

// Const because maxLevel is a constexpr object: the number is written to the world's context, not
// here.
const FoodInfo::MaxLevel& FoodInfo::MaxLevel::operator=(int top) const {
    WorldContext::Current().Get<TopFoodLevel>().value = top;
    return *this;
}

void FoodInfo::Init(const std::vector<FoodInfo>* _foodTable, int _type, int _level) {
    foodTable = _foodTable;
    type = _type;
    level = _level;
    Refresh();
}

void FoodInfo::Refresh() {
    if (foodTable == nullptr) return;
    // The first record matching both type and level wins; row and col are not touched.
    for (const FoodInfo& record : *foodTable) {
        if (record.type != type || record.level != level) continue;
        coins = record.coins;
        exp = record.exp;
        name = record.name;
        chewNum = record.chewNum;
        chewType = record.chewType;
        return;
    }
}

FoodInfo FoodInfo::Clone() const {
    // The copy has no table, so Refresh on it does nothing until Init is called.
    FoodInfo copy;
    copy.type = type;
    copy.level = level;
    copy.coins = coins;
    copy.exp = exp;
    copy.name = name;
    copy.chewNum = chewNum;
    copy.chewType = chewType;
    return copy;
}

}  // namespace snackboard
