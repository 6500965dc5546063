// RandomBot: one legal gesture drawn at random each turn: a drag of a resting piece, a purchase, a cell.
#pragma once

#include "sim/bot.h"

namespace snackboard {

class RandomBot : public Bot {
public:
    BotAction Play(const BoardView& view, GameDriver& driver, RandomSource& random) override;
};

}  // namespace snackboard
