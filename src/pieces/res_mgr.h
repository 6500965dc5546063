// ResMgr: finds a food's board picture and its eaten-stage pictures by name.
#pragma once

#include <string_view>
#include <vector>

#include "util/ya_singleton.h"

namespace snackboard {

struct Sprite;
class ResourceRegistry;

class ResMgr : public YaSingleton<ResMgr> {
public:
    std::vector<const Sprite*> spriteList;     // "food{type}_{level}"
    std::vector<const Sprite*> eatSpriteList;  // "food{type}_{level}_{state}"

    // First sprite of that name in list order; null when there is none.
    const Sprite* LoadSprite(int type, int level) const;
    const Sprite* LoadEatSprite(int type, int level, int state) const;

    // Fills both lists from the registry's pictures named like food pictures, in name order.
    void FillFrom(const ResourceRegistry& resources);

    // How many numbers a name "food<digits>_<digits>[_<digits>...]" holds (2 on the board, 3 eaten);
    // 0 for any other name. Read by hand: a regular expression took a millisecond of every start.
    static int FoodNameNumbers(std::string_view name);
};

}  // namespace snackboard
