// ResMgr: sprite look-up by the food picture names, in list order.
#include "pieces/res_mgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <regex>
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

const Sprite* ResMgr::LoadSprite(int type, int level) const {
    std::array<char, 64> buffer;
    return FindByName(spriteList, FoodName(buffer, {type, level}));
}

const Sprite* ResMgr::LoadEatSprite(int type, int level, int state) const {
    std::array<char, 64> buffer;
    return FindByName(eatSpriteList, FoodName(buffer, {type, level, state}));
}

void ResMgr::FillFrom(const ResourceRegistry& resources) {
    static const std::regex board("food[0-9]+_[0-9]+");
    static const std::regex eaten("food[0-9]+_[0-9]+_[0-9]+");
    spriteList.clear();
    eatSpriteList.clear();
    for (const Sprite* sprite : resources.Sprites()) {
        if (std::regex_match(sprite->name, board)) spriteList.push_back(sprite);
        if (std::regex_match(sprite->name, eaten)) eatSpriteList.push_back(sprite);
    }
}

}  // namespace snackboard
