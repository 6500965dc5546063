// ResMgr: sprite look-up by the food picture names, in list order.
#include "pieces/res_mgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "engine/resource_registry.h"
#include "engine/sprite.h"

namespace snackboard {

namespace {

const Sprite* FindByName(const std::vector<const Sprite*>& list, std::string_view name) {
    for (const Sprite* sprite : list) {
        if (sprite && sprite->name == name) return sprite;
    }
    return nullptr;
}

// "food" and the numbers joined by '_', in `buffer`: every piece asks on every board refresh, so
// the name is written without a format string or an allocation.
std::string_view FoodName(std::array<char, 64>& buffer, std::initializer_list<int> numbers) {
    char* at = std::copy_n("food", 4, buffer.data());
    bool first = true;
    for (int n : numbers) {
        if (!first) *at++ = '_';
        first = false;
        at = std::to_chars(at, buffer.data() + buffer.size(), n).ptr;
    }
    return {buffer.data(), static_cast<size_t>(at - buffer.data())};
}

}  // namespace

int ResMgr::FoodNameNumbers(std::string_view name) {
    if (name.substr(0, 4) != "food") return 0;
    int numbers = 0;
    for (size_t i = 4;;) {
        const size_t start = i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
        if (i == start) return 0;  // an empty number
        ++numbers;
        if (i == name.size()) return numbers;
        if (name[i++] != '_') return 0;
    }
}

const Sprite* ResMgr::LoadSprite(int type, int level) const {
    std::array<char, 64> buffer;
    return FindByName(spriteList, FoodName(buffer, {type, level}));
}

const Sprite* ResMgr::LoadEatSprite(int type, int level, int state) const {
    std::array<char, 64> buffer;
    return FindByName(eatSpriteList, FoodName(buffer, {type, level, state}));
}

void ResMgr::FillFrom(const ResourceRegistry& resources) {
    spriteList.clear();
    eatSpriteList.clear();
    for (const Sprite* sprite : resources.Sprites()) {
        const int numbers = FoodNameNumbers(sprite->name);
        if (numbers == 2) spriteList.push_back(sprite);
        if (numbers == 3) eatSpriteList.push_back(sprite);
    }
}

}  // namespace snackboard
