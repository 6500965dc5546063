// The greedy bot's order of wishes: feed, merge the highest pair, buy a cell, buy a piece (unless saving for a cell),
// recycle.
#include "sim/greedy_bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "sim/board_view.h"
#include "sim/game_driver.h"

namespace snackboard {

namespace {

// The highest equal pair of resting pieces that can still merge, keeping what the guest asks for:
// a pair at a requested level stays, unless merging it makes a requested food.
std::optional<std::pair<PieceView, PieceView>> HighestPair(const BoardView& view) {
    std::optional<std::pair<PieceView, PieceView>> best;
    for (size_t i = 0; i < view.pieces.size(); ++i) {
        const PieceView& a = view.pieces[i];
        if (!a.ready || a.level >= view.maxFoodLevel) continue;
        PieceView next = a;
        ++next.level;
        if (view.IsRequested(a) && !view.IsRequested(next)) continue;
        for (size_t j = i + 1; j < view.pieces.size(); ++j) {
            const PieceView& b = view.pieces[j];
            if (!b.ready || b.type != a.type || b.level != a.level) continue;
            if (!best || a.level > best->first.level) best = std::make_pair(b, a);  // the later one moves
        }
    }
    return best;
}

}  // namespace

BotAction GreedyBot::Play(const BoardView& view, GameDriver& driver, RandomSource&) {
    if (view.boardOpen && view.guestReady) {
        for (const PieceView& piece : view.pieces) {
            if (piece.ready && view.IsRequested(piece) && driver.Drag(piece.Target(), "guest")) return BotAction::Feed;
        }
    }
    if (view.boardOpen) {
        if (auto pair = HighestPair(view); pair && driver.Drag(pair->first.Target(), pair->second.Target())) {
            return BotAction::Merge;
        }
    }
    if (view.binOpen && !view.buyableCells.empty() && driver.Tap("unlock " + view.buyableCells.front().Target())) {
        return BotAction::BuyCell;
    }
    // A person saves up for a cell on offer rather than spend every coin at the kitchen; the free
    // pieces keep coming meanwhile. The tutorial's presses are free and are never held back.
    const bool saving =
        view.binOpen && view.offeredCellPrice > 0 && view.coins - view.purchasePrice < view.offeredCellPrice;
    if (view.canPurchase && !saving && driver.Tap("purchase")) return BotAction::Purchase;
    // A full, settled board where nothing merges or feeds: sell the cheapest piece nobody asks for.
    // A piece still in flight may yet make a pair, so the bot waits for it to land.
    const bool settled =
        std::all_of(view.pieces.begin(), view.pieces.end(), [](const PieceView& p) { return p.ready; });
    if (view.boardOpen && view.binOpen && view.freeCells.empty() && settled) {
        const PieceView* cheapest = nullptr;
        for (const PieceView& piece : view.pieces) {
            if (!piece.ready || view.IsRequested(piece)) continue;
            if (!cheapest || piece.level < cheapest->level) cheapest = &piece;
        }
        if (cheapest && driver.Drag(cheapest->Target(), "bin")) return BotAction::Recycle;
    }
    return BotAction::None;
}

}  // namespace snackboard
