// The window's bot: the window's frame is the gesture frame; a closed window ends the play.
#include "sim/window_bot.h"

#include <memory>

#include "core/game_root.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "sim/board_view.h"
#include "sim/bot.h"
#include "sim/game_driver.h"

namespace snackboard {

namespace {

// Time a bot waits when it has nothing to do, as in the simulator.
constexpr double kBotIdleSeconds = 0.5;

struct WindowClosed {};

}  // namespace

decltype(WindowHooks::driver) WindowBotDriver(const std::string& name) {
    std::shared_ptr<Bot> bot = MakeBot(name);
    if (!bot) return {};
    return [name, bot](World& world, GameRoot& root, uint64_t seed, const std::function<bool()>& frame) {
        Log::Info("window: the {} bot plays", name);
        RandomSource random(seed * 0x9E3779B97F4A7C15ull + 17);
        GameDriver driver(world, root, [&frame] {
            if (!frame()) throw WindowClosed{};
        });
        try {
            for (;;) {
                if (bot->Play(BoardView::Read(root), driver, random) == BotAction::None)
                    driver.Seconds(kBotIdleSeconds);
            }
        } catch (const WindowClosed&) {
        }
    };
}

}  // namespace snackboard
