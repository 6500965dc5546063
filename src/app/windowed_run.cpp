// Windowed mode until the desktop front end exists: say so and run the headless start-up.
#include "app/windowed_run.h"

#include <iostream>

#include "app/headless_run.h"

namespace snackboard {

int RunWindowed(const RunOptions& options) {
    std::cout << "snackboard: the window is not built yet; running the headless start-up\n";
    return RunHeadless(options, std::cout);
}

}  // namespace snackboard
