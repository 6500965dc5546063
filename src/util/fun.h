// Small shared helpers; the debug log that release builds drop.
#pragma once

#include <string_view>

namespace snackboard {

class Fun {
public:
    // Debug lines of the game's facades: discarded on purpose, so tracking never costs a log write.
    static void Log(std::string_view) {}
};

}  // namespace snackboard
