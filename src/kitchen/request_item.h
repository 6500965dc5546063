// RequestItem: one slot of the request bar: the asked-for food's picture and its tick.
#pragma once

#include "config/food_info.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class Image;
class Text;

class RequestItem : public Behaviour<RequestItem> {
public:
    Ref<Image> foodImg;
    Ref<Image> checkImg;
    Ref<Text> levelText;  // the level badge, shown as the player counts levels (from 1)
    // A record of the slot's own, so two slots asking for the same food never share one.
    FoodInfo info;
    bool isFinished = false;

    void VisitRefs(RefRemapper& remap) override { remap(foodImg)(checkImg)(levelText); }

    void Init(const FoodInfo& _info);
    // True shows the tick; false leaves it as it is.
    void SetFinished(bool _isFinished);
    // An open slot asking for this food.
    bool Matches(int type, int level) const { return !isFinished && info.type == type && info.level == level; }
};

}  // namespace snackboard
