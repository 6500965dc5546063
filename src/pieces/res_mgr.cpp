// ResMgr: sprite look-up by the food picture names, in list order.
#include "pieces/res_mgr.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/resource_registry.h"
#include "engine/sprite.h"

namespace snackboard {

namespace {

const Sprite* FindByName(const std::vector<const Sprite*>& list, const std::string& name) {
    for (const Sprite* sprite : list) {
        if (sprite && sprite->name == name) return sprite;
    }
    return nullptr;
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
    return FindByName(spriteList, fmt::format("food{}_{}", type, level));
}

const Sprite* ResMgr::LoadEatSprite(int type, int level, int state) const {
    return FindByName(eatSpriteList, fmt::format("food{}_{}_{}", type, level, state));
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
