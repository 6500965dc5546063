// A food kind at a level: a row of the food table, the data of one piece, an entry of the saved
// game.
#pragma once

#include <string>
#include <vector>

namespace snackboard {

class FoodInfo {
public:
    // Reads and assigns like an int; the value is the current world's (see World), so each
    // world has its own food table's top.
    class MaxLevel {
    public:
        operator int() const;
        const MaxLevel& operator=(int top) const;
    };
    // Top level of the food chain; the food table's parser sets it to the record count minus 1.
    static constexpr MaxLevel maxLevel{};
    static constexpr int initialMaxLevel = 10;

    int type = -1;
    int level = 0;
    int coins = 0;
    int exp = 0;
    std::string name;
    int row = 0;
    int col = 0;
    int chewNum = 1;
    int chewType = 1;

    // `_foodTable` is the owner's food list; it must outlive this record's Refresh calls.
    void Init(const std::vector<FoodInfo>* _foodTable, int _type, int _level);
    // Copies the table's values for this type and level; leaves everything as it is when the
    // table has no such food (or there is no table).
    void Refresh();
    // Same food values, at row 0 col 0, bound to no table.
    FoodInfo Clone() const;

private:
    const std::vector<FoodInfo>* foodTable = nullptr;
};

}  // namespace snackboard
