// The list of bots by name.
#include "sim/bot.h"

#include "sim/greedy_bot.h"
#include "sim/random_bot.h"

namespace snackboard {

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "random") return std::make_unique<RandomBot>();
    return nullptr;
}

std::vector<std::string> BotNames() { return {"greedy", "random"}; }

}  // namespace snackboard
