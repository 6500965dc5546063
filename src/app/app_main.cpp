// Command line parsing and dispatch to the run modes.
#include "app/app_main.h"

#include <CLI/CLI.hpp>

#include "engine/log.h"

namespace snackboard {

int AppMain(int argc, char** argv) {
    CLI::App app{"Snackboard, a merge game for portrait phones"};
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window on the virtual clock");
    CLI11_PARSE(app, argc, argv);
    Log::Info("snackboard starting{}", headless ? " (headless)" : "");
    return 0;
}

}  // namespace snackboard
