// BoardView: what a bot sees of a running game at one moment: pieces, cells, requests, guest, kitchen.
#pragma once

#include <string>
#include <vector>

namespace snackboard {

class GameRoot;

struct PieceView {
    int row = 0;
    int col = 0;
    int type = 0;
    int level = 0;
    // Resting in its cell with its area on: a press there picks it up (not one still in flight).
    bool ready = false;
    std::string Target() const;
};

struct CellView {
    int row = 0;
    int col = 0;
    std::string Target() const;
};

struct BoardView {
    std::vector<PieceView> pieces;
    std::vector<CellView> freeCells;                // open and empty
    std::vector<CellView> buyableCells;             // locked, level reached, coins enough
    int offeredCellPrice = 0;                       // the cheapest locked cell the level allows, 0 when none
    std::vector<std::pair<int, int>> openRequests;  // (type, level) of each slot not yet met
    bool boardOpen = false;                         // drags are taken
    bool binOpen = false;                           // the bin buys pieces
    bool guestReady = false;                        // a guest stands at the counter, its requests shown
    bool canPurchase = false;                       // the purchase button would make a piece now
    int purchasePrice = 0;                          // what the button asks
    int coins = 0;
    int level = 0;
    int maxFoodLevel = 0;  // equal pieces at this level do not merge (FoodItem::TopLevel)
    int guestId = 0;       // the guest at the counter, 0 when none

    static BoardView Read(const GameRoot& root);
    bool IsRequested(const PieceView& piece) const;
};

}  // namespace snackboard
