// RequestItem: a slot's own copy of the asked-for food, its picture and its tick.
#include "kitchen/request_item.h"

#include <string>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "pieces/res_mgr.h"

namespace snackboard {

// Fills a slot with its own clone of a food record and shows its picture and level badge, then
// marks it finished on request. Init also clears an old tick, which SetFinished(false) does not.
void RequestItem::Init(const FoodInfo& _info) {
    info = _info.Clone();
    isFinished = false;
    if (checkImg) checkImg->Owner()->SetActive(false);
    if (foodImg) {
        foodImg->Owner()->SetActive(true);
        ResMgr* res = ResMgr::Instance();
        // Without a resource manager the sprite is set to null, so no earlier picture stays.
        foodImg->SetSprite(res ? res->LoadSprite(info.type, info.level) : nullptr);
        foodImg->preserveAspect = true;
    }
    if (levelText) levelText->SetText(std::to_string(info.level + 1));
}

void RequestItem::SetFinished(bool _isFinished) {
    isFinished = _isFinished;
    if (isFinished && checkImg) checkImg->Owner()->SetActive(true);
}

}  // namespace snackboard
