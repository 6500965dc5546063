// RequestBar: the foods the guest at the counter asks for, drawn from the request table by player level.
#pragma once

#include <utility>
#include <vector>

#include "config/request_info.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"
#include "kitchen/counter_state.h"

namespace snackboard {

class FoodInfo;
class FoodItem;
class GameRoot;
class RequestItem;

class RequestBar : public Behaviour<RequestBar> {
public:
    // Draws past this many are accepted whatever their sum, so a tight limit cannot loop forever.
    static constexpr int kMaxDraws = 101;
    static constexpr int kMaxSlots = kMaxRequestCount;

    Ref<GameRoot> game;
    // The current slots in draw order; each is a child object of the bar, in the same order.
    std::vector<Ref<RequestItem>> requestList;
    // The served guest's slots, still drawn while the bubble shrinks away; the new set waits
    // unseen beside them and takes their place when the bubble next opens.
    std::vector<Ref<GameObject>> closingSlots;
    bool isShow = false;

    void VisitRefs(RefRemapper& remap) override;

    void Init(GameRoot* _game);
    void Show();
    void Hide();
    // Destroys the old slots and draws a new set for the player level as it is now.
    void ResetBar();
    // The slots of an order kept from the last run, ticks included; the foods must be in the food
    // table (the caller checked).
    void RestoreRequests(const std::vector<StoredRequest>& requests);

    // Some open slot asks for this piece's food. A null piece matches nothing.
    bool IsMeetOneRequest(const FoodItem* food) const;
    // Ticks the first open slot that asks for this piece's food; at most one per call.
    void SetRequestOK(const FoodItem* food);
    // Every slot is ticked (an empty bar counts as done).
    bool IsAllRequestOK() const;
    // (coins, experience) summed over every slot, ticked or not.
    std::pair<int, int> GetBarCoinAndExp() const;

    // The same tests by food, for callers that hold a record rather than a piece.
    bool IsMeetOneRequest(const FoodInfo& food) const;
    bool SetRequestOK(const FoodInfo& food);

    // The request record the draw uses, made safe: the row for the player level (the last row
    // when the table is shorter) with empty or inverted ranges narrowed to their low end.
    RequestInfo DrawRecord() const;
    // One draw's levels, before any slot is made: what ResetBar shows outside the tutorial.
    std::vector<int> DrawLevels(const RequestInfo& record) const;

    // The slots on screen now: the closing set while the bubble shrinks, else the current one.
    std::vector<const RequestItem*> ShownSlots() const;

    static constexpr float kSlotSpacing = 1.38f;  // centre to centre, at full size
    static constexpr float kBubbleMargin = 0.5f;  // the bubble's width beyond its slots
    static constexpr int kWidestBubble = 4;       // "request_bubble_1" .. "_4"

private:
    void ClearSlots();
    RequestItem* AddSlot(const FoodInfo& info);
    void LayOutSlots();
    // The bubble of the current set's width, grown to the right of a fixed left edge (the tail
    // stays over the guest).
    void FitBubble();
    void FinishClosing();
    bool IsClosing() const;

    // The layout places the bubble by its centre; its left edge is what stays put.
    float bubbleLeft = 0;
    bool bubbleLeftKnown = false;

    bool warnedNoTemplate = false;
    mutable bool warnedShortTable = false;
    mutable bool warnedLevelRange = false;
    mutable bool warnedCountRange = false;
    mutable bool warnedCountCap = false;
    mutable bool warnedFoodRange = false;
};

}  // namespace snackboard
