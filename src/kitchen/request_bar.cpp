// RequestBar: drawing a set of requests, matching fed pieces against it, and its totals.
#include "kitchen/request_bar.h"

#include "core/game_root.h"
#include "engine/game_object.h"
#include "kitchen/request_item.h"

namespace snackboard {

void RequestBar::VisitRefs(RefRemapper& remap) {
    remap(game);
    for (auto& item : requestList) remap(item);
}

void RequestBar::Init(GameRoot* _game) {
    game = _game;
    ResetBar();
    Hide();
}

void RequestBar::Show() { isShow = true; }

void RequestBar::Hide() { isShow = false; }

void RequestBar::ResetBar() {}

bool RequestBar::IsMeetOneRequest(const FoodItem*) const { return false; }

void RequestBar::SetRequestOK(const FoodItem*) {}

bool RequestBar::IsMeetOneRequest(const FoodInfo& food) const {
    for (const auto& item : requestList) {
        if (item && item->Matches(food.type, food.level)) return true;
    }
    return false;
}

bool RequestBar::SetRequestOK(const FoodInfo& food) {
    for (const auto& item : requestList) {
        if (item && item->Matches(food.type, food.level)) {
            item->SetFinished(true);
            return true;
        }
    }
    return false;
}

bool RequestBar::IsAllRequestOK() const {
    for (const auto& item : requestList) {
        if (item && !item->isFinished) return false;
    }
    return true;
}

std::pair<int, int> RequestBar::GetBarCoinAndExp() const {
    int coins = 0;
    int exp = 0;
    for (const auto& item : requestList) {
        if (!item) continue;
        coins += item->info.coins;
        exp += item->info.exp;
    }
    return {coins, exp};
}

RequestInfo RequestBar::DrawRecord() const { return {}; }

std::vector<int> RequestBar::DrawLevels(const RequestInfo&) const { return {}; }

void RequestBar::ClearSlots() {}

RequestItem* RequestBar::AddSlot(const FoodInfo&) { return nullptr; }

void RequestBar::LayOutSlots() {}

}  // namespace snackboard
