// GreedyBot: plays like a keen player: feeds what is asked, merges the highest pair, buys, recycles.
#pragma once

#include "sim/bot.h"

namespace snackboard {

class GreedyBot : public Bot {
public:
    BotAction Play(const BoardView& view, GameDriver& driver, RandomSource& random) override;
};

}  // namespace snackboard
