// RequestBar: drawing a set of requests, matching fed pieces against it, and its totals.
#include "kitchen/request_bar.h"

#include <algorithm>

#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/rect_transform.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "kitchen/request_item.h"
#include "kitchen/request_rows.h"
#include "pieces/food_item.h"

namespace snackboard {

namespace {

constexpr float kSlotSpacing = 0.9f;   // centre to centre, at full size
constexpr float kSlotMargin = 0.3f;    // kept free inside the bubble's width
constexpr float kSlotRaise = 0.05f;    // the bubble's tail sits low, so slots ride a little high
constexpr float kDefaultBarWidth = 3.8f;

RandomSource& Random(World& world) {
    if (world.services.random) return *world.services.random;
    static RandomSource fallback(1);
    return fallback;
}

}  // namespace

void RequestBar::VisitRefs(RefRemapper& remap) {
    remap(game);
    for (auto& item : requestList) remap(item);
}

void RequestBar::Init(GameRoot* _game) {
    game = _game;
    ResetBar();
    Hide();
}

void RequestBar::Show() {
    isShow = true;
    if (auto* anim = Owner()->GetComponent<UiAnimation>()) {
        anim->Play("Popup");
    } else {
        Owner()->SetActive(true);
    }
    if (game) game->UpdateUI();
}

void RequestBar::Hide() {
    isShow = false;
    if (auto* anim = Owner()->GetComponent<UiAnimation>()) {
        anim->Play("Hide");
    } else {
        Owner()->SetActive(false);
    }
}

RequestInfo RequestBar::DrawRecord() const {
    static const std::vector<RequestInfo> kNoTable;
    const std::vector<RequestInfo>& table = game ? game->requestInfoList : kNoTable;
    int level = game ? game->PlayerLevel() : 0;
    RowClamp clamp;
    RequestInfo r = RequestRowAt(table, level, clamp);
    if ((clamp.tableEmpty || clamp.levelBeyondTable) && !warnedShortTable) {
        warnedShortTable = true;
        if (clamp.tableEmpty) {
            Log::Warning("requests: the request table is empty; guests ask for one food of level 0");
        } else {
            Log::Warning("requests: the request table has {} rows, none for player level {}; the last row is used",
                         table.size(), level);
        }
    }
    if (r.reqLevelLow > r.reqLevelHigh) {
        if (!warnedLevelRange) {
            warnedLevelRange = true;
            Log::Warning("requests: the request row for player level {} has the empty level range {}..{}; "
                         "level {} is asked for",
                         level, r.reqLevelLow, r.reqLevelHigh, r.reqLevelLow);
        }
        r.reqLevelHigh = r.reqLevelLow;
    }
    if (r.reqCountLow < 1 || r.reqCountLow > r.reqCountHigh) {
        if (!warnedCountRange) {
            warnedCountRange = true;
            Log::Warning("requests: the request row for player level {} has the count range {}..{}; "
                         "it is narrowed to at least one request",
                         level, r.reqCountLow, r.reqCountHigh);
        }
        r.reqCountLow = std::max(r.reqCountLow, 1);
        r.reqCountHigh = std::max(r.reqCountHigh, r.reqCountLow);
    }
    return r;
}

std::vector<int> RequestBar::DrawLevels(const RequestInfo& r) const {
    RandomSource& random = Random(GetWorld());
    int candidates = r.reqLevelHigh - r.reqLevelLow + 1;
    std::vector<int> picks;
    for (int draw = 1; draw <= kMaxDraws; ++draw) {
        int count = random.Range(r.reqCountLow, r.reqCountHigh + 1);
        picks.clear();
        int sum = 0;
        for (int i = 0; i < count; ++i) {
            int level = r.reqLevelLow + random.Range(0, candidates);
            picks.push_back(level);
            sum += level;
        }
        if (draw == kMaxDraws || sum <= r.reqLimit) break;
    }
    return picks;
}

void RequestBar::ResetBar() {
    ClearSlots();
    if (!game) {
        Log::Warning("requests: the bar was reset before it was given the game");
        return;
    }
    RequestInfo r = DrawRecord();
    std::vector<int> levels = DrawLevels(r);

    if (!game->isGameReady) {
        // The tutorial's guest always asks for the same food, whatever the table says.
        FoodInfo tutorialFood;
        auto it = std::find_if(game->foodInfoList.begin(), game->foodInfoList.end(),
                               [](const FoodInfo& f) { return f.type == 0 && f.level == 1; });
        if (it != game->foodInfoList.end()) {
            tutorialFood = *it;
        } else {
            Log::Warning("requests: the food table has no food of type 0 at level 1 for the tutorial");
            tutorialFood.Init(&game->foodInfoList, 0, 1);
        }
        AddSlot(tutorialFood);
        LayOutSlots();
        return;
    }

    // One record per level, filled from the food table as it is now; slots clone what they take.
    std::vector<FoodInfo> candidates(static_cast<size_t>(r.reqLevelHigh - r.reqLevelLow + 1));
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].Init(&game->foodInfoList, 0, r.reqLevelLow + static_cast<int>(i));
    }
    for (int level : levels) AddSlot(candidates[static_cast<size_t>(level - r.reqLevelLow)]);
    LayOutSlots();
}

void RequestBar::RestoreRequests(const std::vector<StoredRequest>& requests) {
    ClearSlots();
    if (!game) return;
    for (const StoredRequest& r : requests) {
        FoodInfo food;
        food.Init(&game->foodInfoList, r.type, r.level);
        if (RequestItem* slot = AddSlot(food); slot && r.finished) slot->SetFinished(true);
    }
    LayOutSlots();
}

bool RequestBar::IsMeetOneRequest(const FoodItem* food) const { return food && IsMeetOneRequest(food->info); }

void RequestBar::SetRequestOK(const FoodItem* food) {
    if (food) SetRequestOK(food->info);
}

bool RequestBar::IsMeetOneRequest(const FoodInfo& food) const {
    return std::any_of(requestList.begin(), requestList.end(),
                       [&](const Ref<RequestItem>& item) { return item && item->Matches(food.type, food.level); });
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
    return std::all_of(requestList.begin(), requestList.end(),
                       [](const Ref<RequestItem>& item) { return !item || item->isFinished; });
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

void RequestBar::ClearSlots() {
    World& world = GetWorld();
    for (const auto& child : Owner()->Children()) world.Destroy(child.get());
    requestList.clear();
}

RequestItem* RequestBar::AddSlot(const FoodInfo& info) {
    if (!game || !game->requestItemPrefab) {
        if (!warnedNoTemplate) Log::Error("requests: no request slot template in the scene");
        warnedNoTemplate = true;
        return nullptr;
    }
    GameObject* slot = GetWorld().Instantiate(*game->requestItemPrefab, Owner());
    auto* item = slot ? slot->GetComponent<RequestItem>() : nullptr;
    if (!item) {
        if (!warnedNoTemplate) Log::Error("requests: the request slot template has no RequestItem");
        warnedNoTemplate = true;
        if (slot) GetWorld().Destroy(slot);
        return nullptr;
    }
    item->Init(info);
    requestList.emplace_back(item);
    return item;
}

void RequestBar::LayOutSlots() {
    auto* rect = Owner()->GetComponent<RectTransform>();
    float usable = (rect ? rect->Width() : kDefaultBarWidth) - kSlotMargin;
    float n = static_cast<float>(requestList.size());
    float scale = n * kSlotSpacing > usable && usable > 0 ? usable / (n * kSlotSpacing) : 1.0f;
    float step = kSlotSpacing * scale;
    for (size_t i = 0; i < requestList.size(); ++i) {
        if (!requestList[i]) continue;
        GameObject* slot = requestList[i]->Owner();
        slot->SetLocalPosition({(static_cast<float>(i) - (n - 1) / 2) * step, kSlotRaise, 0});
        slot->SetLocalScale({scale, scale, 1});
    }
}

}  // namespace snackboard
