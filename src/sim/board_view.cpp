// Reading the game into a BoardView: the same fields the screen shows, nothing the player could not see.
#include "sim/board_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "config/food_info.h"
#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/game_object.h"
#include "guests/guest_controller.h"
#include "guests/guest_root.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"

namespace snackboard {

// Takes a snapshot of a running game for a bot: Read walks the grid row by row, pairing each
// cell's record with the piece in its slot, then adds request, guest and purchase state. The
// positions, prices and flags are copied out as plain values, so a view goes stale once frames run
// and has to be read again. Target gives the "row,col" text that GameDriver resolves, and
// IsRequested answers from the snapshot alone.
std::string PieceView::Target() const { return fmt::format("{},{}", row, col); }

std::string CellView::Target() const { return fmt::format("{},{}", row, col); }

namespace {

// Judged by the offset from the parent, under 0.01 on both x and y: (0.005, 0) rests, (0.02, 0) is
// still moving. A missing area does not count against the piece; a disabled one does.
bool Resting(const FoodItem& food) {
    const GameObject* object = food.Owner();
    if (!object->ActiveInHierarchy()) return false;
    const BoxArea* area = object->GetComponent<BoxArea>();
    if (area && !area->Enabled()) return false;
    const Vec3 p = object->LocalPosition();
    return std::abs(p.x) < 0.01f && std::abs(p.y) < 0.01f;
}

}  // namespace

BoardView BoardView::Read(const GameRoot& root) {
    BoardView view;
    view.coins = root.Coin();
    view.level = root.PlayerLevel();
    view.maxFoodLevel = FoodItem::TopLevel();
    view.boardOpen = root.isOpenMerge;
    view.binOpen = root.isGameReady;
    for (int r = 0; r < GameRoot::rows; ++r) {
        for (int c = 0; c < GameRoot::columns; ++c) {
            const size_t index = static_cast<size_t>(r) * GameRoot::columns + static_cast<size_t>(c);
            const CheckerInfo* cell = index < root.checkerInfoList.size() ? root.checkerInfoList[index].get() : nullptr;
            const FoodItem* food = root.foodItems[r][c].Get();
            if (food) view.pieces.push_back({r, c, food->info.type, food->info.level, Resting(*food)});
            // Without a record the piece above is still listed, but the slot is neither free nor
            // for sale.
            if (!cell) continue;
            if (!cell->isLocked && !food) view.freeCells.push_back({r, c});
            if (cell->isLocked && view.level >= cell->unlockLevel) {
                if (view.coins >= cell->unlockCoin) view.buyableCells.push_back({r, c});
                // Cells too dear for now count too, so a bot can save for them. Zero means none
                // found yet, hence the floor of 1: a cell costing 0 is offered at 1, and prices of
                // 300 and 120 give 120.
                if (view.offeredCellPrice == 0 || cell->unlockCoin < view.offeredCellPrice) {
                    view.offeredCellPrice = std::max(1, cell->unlockCoin);
                }
            }
        }
    }
    if (const RequestBar* bar = root.requestBar.Get()) {
        for (const auto& item : bar->requestList) {
            if (item && !item->isFinished) view.openRequests.emplace_back(item->info.type, item->info.level);
        }
        const GuestRoot* guests = root.mGuestRoot.Get();
        const GuestController* guest = guests ? guests->curGuest.Get() : nullptr;
        if (guest) view.guestId = guest->mGuestInfo.id;
        view.guestReady = bar->isShow && guest && !guests->isEntering && !guest->isActing && !guest->isExiting;
    }
    if (const PurchaseBar* bar = root.purchaseBar.Get()) {
        view.purchasePrice = bar->Price();
        // Needs the grid loop to have filled freeCells first.
        view.canPurchase = root.isOpenClick && !view.freeCells.empty() && view.coins >= bar->Price();
        if (!root.isGameReady && bar->tutorialClickCount <= 0) view.canPurchase = false;
    }
    return view;
}

bool BoardView::IsRequested(const PieceView& piece) const {
    for (const auto& [type, wantedLevel] : openRequests) {
        if (type == piece.type && wantedLevel == piece.level) return true;
    }
    return false;
}

}  // namespace snackboard
