// The random bot: every legal gesture of the moment is listed, one is drawn from the game's kind of random source.
#include "sim/random_bot.h"

#include <functional>
#include <vector>

#include "engine/random_source.h"
#include "sim/board_view.h"
#include "sim/game_driver.h"

namespace snackboard {

// Collects each candidate as an action paired with a closure, so the driver is untouched until one
// index has been drawn. Every gesture is an entry of its own, so drags crowd out the rest: 3 ready
// pieces and 4 free cells give 6 drags between pieces and 12 to cells, against one purchase at
// most.
BotAction RandomBot::Play(const BoardView& view, GameDriver& driver, RandomSource& random) {
    struct Move {
        BotAction action;
        std::function<bool()> run;
    };
    std::vector<Move> moves;
    if (view.canPurchase) moves.push_back({BotAction::Purchase, [&] { return driver.Tap("purchase"); }});
    if (view.binOpen) {
        for (const CellView& cell : view.buyableCells) {
            // The cell is copied into the closure; only the driver is held by reference, and it
            // outlives this call.
            moves.push_back({BotAction::BuyCell, [&driver, cell] { return driver.Tap("unlock " + cell.Target()); }});
        }
    }
    if (view.boardOpen) {
        for (const PieceView& piece : view.pieces) {
            if (!piece.ready) continue;
            for (const PieceView& other : view.pieces) {
                if (&other == &piece) continue;
                // Both directions of a pair are listed, since either piece may be the one that
                // moves.
                const bool merges = other.type == piece.type && other.level == piece.level;
                moves.push_back({merges ? BotAction::Merge : BotAction::Move,
                                 [&driver, piece, other] { return driver.Drag(piece.Target(), other.Target()); }});
            }
            for (const CellView& cell : view.freeCells) {
                moves.push_back(
                    {BotAction::Move, [&driver, piece, cell] { return driver.Drag(piece.Target(), cell.Target()); }});
            }
            if (view.binOpen) {
                moves.push_back({BotAction::Recycle, [&driver, piece] { return driver.Drag(piece.Target(), "bin"); }});
            }
            if (view.guestReady) {
                moves.push_back({BotAction::Feed, [&driver, piece] { return driver.Drag(piece.Target(), "guest"); }});
            }
        }
    }
    // Has to come before the draw, as an empty list has no index to pick.
    if (moves.empty()) return BotAction::None;
    const Move& move = moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))];
    // A gesture the driver could not make is reported as None, so the caller lets time pass.
    return move.run() ? move.action : BotAction::None;
}

}  // namespace snackboard
