// Bot: one way of playing, behind the one interface the simulator drives; MakeBot finds one by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace snackboard {

class GameDriver;
class RandomSource;
struct BoardView;

// What a bot did this turn, so the simulator can count it.
enum class BotAction { None, Purchase, Merge, Move, Feed, Recycle, BuyCell };

class Bot {
public:
    virtual ~Bot() = default;
    // Looks at the board and makes at most one gesture through the driver. None when there was
    // nothing worth doing now (the simulator then lets some game time pass).
    virtual BotAction Play(const BoardView& view, GameDriver& driver, RandomSource& random) = 0;
};

// "greedy" or "random"; null for any other name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
std::vector<std::string> BotNames();

}  // namespace snackboard
