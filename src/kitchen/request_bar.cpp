// RequestBar: drawing a set of requests, matching fed pieces against it, and its totals.
#include "kitchen/request_bar.h"

#include <algorithm>
#include <string>

#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/rect_transform.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "kitchen/request_item.h"
#include "kitchen/request_rows.h"
#include "pieces/food_item.h"
#include "util/bounded_amount.h"

namespace snackboard {

namespace {

// Builds the guest's set of requests, ticks them off and adds up their reward. ResetBar gets a
// repaired table row from DrawRecord, turns it into levels with DrawLevels, makes a slot for each
// with AddSlot and places them with LayOutSlots; matching and totals then read requestList. While
// closingSlots holds the served set, new slots stay inactive and the bubble keeps its size, until
// Show calls FinishClosing. Init has to come first, since the tables and the slot template are
// reached through game.
constexpr float kSlotRaise = 0.1f;  // the bubble's tail sits low, so slots ride a little high

// The fallback is one static generator with a fixed seed, so without a random service the draws
// carry on one sequence instead of starting it again on each call.
RandomSource& Random(World& world) {
    if (world.services.random) return *world.services.random;
    static RandomSource fallback(1);
    return fallback;
}

}  // namespace

void RequestBar::VisitRefs(RefRemapper& remap) {
    remap(game);
    for (auto& item : requestList) remap(item);
    for (auto& slot : closingSlots) remap(slot);
}

void RequestBar::Init(GameRoot* _game) {
    game = _game;
    ResetBar();
    Hide();
}

void RequestBar::Show() {
    // Must come before the bubble opens: it removes the served slots, wakes the waiting ones and
    // fits the bubble, so the popup opens on the new set.
    FinishClosing();
    isShow = true;
    if (auto* anim = Owner()->GetComponent<UiAnimation>()) {
        anim->Play("Popup");
    } else {
        Owner()->SetActive(true);
    }
    if (game) game->UpdateUI();
}

// With an animation the object is left active here, which is how IsClosing knows the bubble is
// still shrinking. Without one it goes inactive at once, and the next ResetBar destroys the old
// slots directly.
void RequestBar::Hide() {
    isShow = false;
    if (auto* anim = Owner()->GetComponent<UiAnimation>()) {
        anim->Play("Hide");
    } else {
        Owner()->SetActive(false);
    }
}

// Repairs a copy of the row, so the table itself keeps its values. The order matters: the ranges
// are first put the right way round, then capped, and the later steps rely on low not exceeding
// high. The mutable flags let this const method log each kind of problem once per bar.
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
            Log::Warning(
                "requests: the request row for player level {} has the empty level range {}..{}; "
                "level {} is asked for",
                level, r.reqLevelLow, r.reqLevelHigh, r.reqLevelLow);
        }
        // A range of 5..3 becomes 5..5. Left inverted, it would give DrawLevels a candidate count
        // of -1 and ResetBar a negative size for its vector.
        r.reqLevelHigh = r.reqLevelLow;
    }
    if (r.reqCountLow < 1 || r.reqCountLow > r.reqCountHigh) {
        if (!warnedCountRange) {
            warnedCountRange = true;
            Log::Warning(
                "requests: the request row for player level {} has the count range {}..{}; "
                "it is narrowed to at least one request",
                level, r.reqCountLow, r.reqCountHigh);
        }
        // The low end is settled first because the high end is raised to it: 0..3 becomes 1..3,
        // and 4..2 becomes 4..4.
        r.reqCountLow = std::max(r.reqCountLow, 1);
        r.reqCountHigh = std::max(r.reqCountHigh, r.reqCountLow);
    }
    if (r.reqCountHigh > kMaxSlots) {
        if (!warnedCountCap) {
            warnedCountCap = true;
            Log::Warning("requests: the request row for player level {} asks for up to {} foods; the bar shows {}",
                         level, r.reqCountHigh, kMaxSlots);
        }
        r.reqCountHigh = kMaxSlots;
        // The low end is cut as well, or a row whose whole range lies above the cap would end up
        // inverted again.
        r.reqCountLow = std::min(r.reqCountLow, kMaxSlots);
    }
    // An empty food table still gets a range it can draw from: level 0, which shows no picture.
    const int foodTop = game ? std::max(static_cast<int>(game->foodInfoList.size()) - 1, 0) : -1;
    if (foodTop >= 0 && (r.reqLevelLow < 0 || r.reqLevelHigh > foodTop)) {
        if (!warnedFoodRange) {
            warnedFoodRange = true;
            Log::Warning(
                "requests: the request row for player level {} asks for levels {}..{}, the food table "
                "holds 0..{}; the levels are kept inside it",
                level, r.reqLevelLow, r.reqLevelHigh, foodTop);
        }
        // The low end is clamped first and then serves as the floor for the high end, so the range
        // keeps at least one level. With foods 0..9, a row of 8..12 becomes 8..9 and one of 12..15
        // becomes 9..9.
        r.reqLevelLow = std::clamp(r.reqLevelLow, 0, foodTop);
        r.reqLevelHigh = std::clamp(r.reqLevelHigh, r.reqLevelLow, foodTop);
    }
    return r;
}

// Draws whole sets, count included, until the sum of the levels is within reqLimit. With two foods
// and a limit of 6, levels 4 and 3 are thrown away and 4 and 2 are kept. The last permitted draw
// is taken whatever its sum, so the result can exceed the limit. A level may occur more than once.
// The record must have non-empty ranges, as DrawRecord returns them.
std::vector<int> RequestBar::DrawLevels(const RequestInfo& r) const {
    RandomSource& random = Random(GetWorld());
    int candidates = r.reqLevelHigh - r.reqLevelLow + 1;
    std::vector<int> picks;
    for (int draw = 1; draw <= kMaxDraws; ++draw) {
        // The upper bound is passed one past the highest count, the same way the level draw below
        // passes candidates: a range of 2..4 is asked for as 2 and 5.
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

bool RequestBar::IsClosing() const {
    // Hidden but still on screen: the "Hide" animation is shrinking it.
    return !isShow && Owner()->ActiveSelf() && !requestList.empty();
}

void RequestBar::FinishClosing() {
    World& world = GetWorld();
    for (const auto& slot : closingSlots) {
        if (slot) world.Destroy(slot.Get());
    }
    // Noted before the list is cleared. When nothing was closing, LayOutSlots has already fitted
    // the bubble to the current set, so there is nothing left to do.
    const bool hadClosing = !closingSlots.empty();
    closingSlots.clear();
    if (!hadClosing) return;
    for (const auto& item : requestList) {
        if (item) item->Owner()->SetActive(true);
    }
    FitBubble();
}

std::vector<const RequestItem*> RequestBar::ShownSlots() const {
    std::vector<const RequestItem*> shown;
    if (!Owner()->ActiveInHierarchy()) return shown;
    // The current slots are inactive while a closing set exists, so the closing set is the whole
    // answer.
    if (!closingSlots.empty()) {
        for (const auto& slot : closingSlots) {
            if (const RequestItem* item = slot ? slot->GetComponent<RequestItem>() : nullptr) shown.push_back(item);
        }
        return shown;
    }
    for (const auto& item : requestList) {
        if (item && item->Owner()->ActiveSelf()) shown.push_back(item.Get());
    }
    return shown;
}

void RequestBar::ResetBar() {
    // The new set is drawn now; while the bubble is still closing, the served set stays in view.
    const bool keepServed = IsClosing() && closingSlots.empty();
    // Only the first reset during a closing moves the served slots over. A second one finds
    // closingSlots filled and destroys the waiting set instead, which nobody has seen; otherwise
    // that set would join the closing one.
    if (keepServed) {
        for (const auto& item : requestList) {
            if (item) closingSlots.emplace_back(item->Owner());
        }
        requestList.clear();
    } else {
        for (const auto& item : requestList) {
            if (item) GetWorld().Destroy(item->Owner());
        }
        requestList.clear();
        // ClearSlots destroys every child of the bar, closing slots included, so it has to wait
        // while some are still in view.
        if (closingSlots.empty()) ClearSlots();
    }
    if (!game) {
        Log::Warning("requests: the bar was reset before it was given the game");
        return;
    }
    RequestInfo r = DrawRecord();
    std::vector<int> levels = DrawLevels(r);

    if (!game->isGameReady) {
        // The tutorial's guest always asks for the same food, whatever the table says.
        FoodInfo tutorialFood;
        // Levels count from 0, so level 1 is the second one and its badge reads 2.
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
    // Index i stands for level reqLevelLow + i, and all candidates are of type 0. With a low end
    // of 3, a drawn level 5 is found at index 2.
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].Init(&game->foodInfoList, 0, r.reqLevelLow + static_cast<int>(i));
    }
    for (int level : levels) AddSlot(candidates[static_cast<size_t>(level - r.reqLevelLow)]);
    LayOutSlots();
}

void RequestBar::RestoreRequests(const std::vector<StoredRequest>& requests) {
    // Unlike ResetBar, this drops a closing set too, so LayOutSlots leaves the restored slots
    // active and fits the bubble straight away.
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

// Matches turns down finished slots, so two slots asking for the same food take two calls: the
// first ticks the earlier slot, the second the later one, and a third returns false.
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
    // A slot whose reference is empty counts as done, so it cannot hold up the order.
    return std::all_of(requestList.begin(), requestList.end(),
                       [](const Ref<RequestItem>& item) { return !item || item->isFinished; });
}

std::pair<int, int> RequestBar::GetBarCoinAndExp() const {
    // Summed in 64 bits, so large rewards do not overflow an int before BoundedAmount reduces the
    // total.
    int64_t coins = 0;
    int64_t exp = 0;
    for (const auto& item : requestList) {
        if (!item) continue;
        coins += item->info.coins;
        exp += item->info.exp;
    }
    return {BoundedAmount(coins), BoundedAmount(exp)};
}

void RequestBar::ClearSlots() {
    World& world = GetWorld();
    for (const auto& child : Owner()->Children()) world.Destroy(child.get());
    requestList.clear();
    closingSlots.clear();
}

// Returns null when no usable slot can be made, and requestList then stays as it was. Both
// failures share one flag, so a bar logs only the first of them.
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
        // The new object is already a child of the bar; left alone it would stay there without an
        // entry in requestList.
        if (slot) GetWorld().Destroy(slot);
        return nullptr;
    }
    item->Init(info);
    requestList.emplace_back(item);
    return item;
}

void RequestBar::LayOutSlots() {
    const float n = static_cast<float>(requestList.size());
    // Past the widest bubble the slots shrink to fit it.
    const float room = kWidestBubble * kSlotSpacing;
    // Four slots need 4 * 1.38 = 5.52, which is the room. Six would need 8.28, so they shrink to
    // about 0.67 and stand 0.92 apart. An empty list takes the other branch and is never divided
    // by.
    const float scale = n * kSlotSpacing > room ? room / (n * kSlotSpacing) : 1.0f;
    const float step = kSlotSpacing * scale;
    const bool waiting = !closingSlots.empty();
    for (size_t i = 0; i < requestList.size(); ++i) {
        if (!requestList[i]) continue;
        GameObject* slot = requestList[i]->Owner();
        // Centres the row on the bar: three slots at full size stand at -1.38, 0 and 1.38.
        slot->SetLocalPosition({(static_cast<float>(i) - (n - 1) / 2) * step, kSlotRaise, 0});
        slot->SetLocalScale({scale, scale, 1});
        // A waiting set is placed but kept out of sight, and the bubble is not fitted below, so it
        // keeps the served set's width while it shrinks.
        if (waiting) slot->SetActive(false);
    }
    if (!waiting) FitBubble();
}

void RequestBar::FitBubble() {
    // Kept within 1..4 because the count also picks the sprite; an empty bar gets the bubble for
    // one slot.
    const int count = std::clamp(static_cast<int>(requestList.size()), 1, kWidestBubble);
    const float width = static_cast<float>(count) * kSlotSpacing + kBubbleMargin;
    auto* rect = Owner()->GetComponent<RectTransform>();
    const Vec3 at = Owner()->LocalPosition();
    // The left edge is taken once, from the width the bubble has before SetSize changes it.
    // Measuring again on later calls would let the edge drift.
    if (!bubbleLeftKnown) {
        bubbleLeft = at.x - (rect ? rect->Width() / 2 : width / 2);
        bubbleLeftKnown = true;
    }
    if (rect) rect->SetSize({width, rect->Height()});
    if (auto* image = Owner()->GetComponent<Image>()) image->SetSprite("request_bubble_" + std::to_string(count));
    // Moves the centre by half the new width. With the left edge at -1.63, two slots (width 3.26)
    // put the centre at 0, and three (width 4.64) put it at 0.69.
    Owner()->SetLocalPosition({bubbleLeft + width / 2, at.y, at.z});
}

}  // namespace snackboard
