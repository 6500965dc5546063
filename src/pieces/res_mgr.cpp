// ResMgr: sprite look-up by the food picture names, in list order.
#include "pieces/res_mgr.h"

#include <fmt/format.h>

#include <regex>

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

const Sprite* ResMgr::LoadSprite(int type, int level) const {
    return FindByName(spriteList, fmt::format("food{}_{}", type, level));
}

const Sprite* ResMgr::LoadEatSprite(int type, int level, int state) const {
    return FindByName(eatSpriteList, fmt::format("food{}_{}_{}", type, level, state));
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
