// Command line parsing and dispatch to the run modes and the designer's table commands.
#include "app/app_main.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/headless_run.h"
#include "config/table_check.h"
#include "config/table_dump.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "scene/front_end.h"
#include "scene/guest_templates.h"
#include "scene/run_options.h"
#include "script/page_exports.h"
#include "script/script_runner.h"
#include "sim/bot.h"
#include "sim/simulate.h"
#include "sim/window_bot.h"

namespace snackboard {

// Declares the command line, parses it and hands control to one run mode, whose return value
// becomes the exit status. The subcommands for tables and simulation are handled first and return
// at once. Otherwise the text options are copied into RunOptions, the bot name is checked, and the
// run goes to a script, a headless screenshot, a plain headless run or the window. CLI11 writes
// through references to the local variables, so these must outlive the parse.
int AppMain(int argc, char** argv) {
    CLI::App app{"Snackboard, a merge game for portrait phones"};
    RunOptions options;
    std::string dataDir, assetsDir, cacheDir, configUrl, appId;
    uint64_t seed = 0;
    bool verbose = false;
    app.add_flag("--headless", options.headless, "Run without a window on the virtual clock");
    app.add_flag("--verbose", verbose, "Log debug lines too");
    app.add_option("--data-dir", dataDir, "Folder for the saved game and settings");
    app.add_option("--assets-dir", assetsDir, "Folder of the packaged data");
    app.add_option("--cache-dir", cacheDir, "Folder for temporary files");
    app.add_option("--config-url", configUrl, "Base URL of the configuration host's tables");
    app.add_option("--analytics-app-id", appId, "Analytics application id (32 hex digits)");
    // The option object is kept because the value alone cannot tell an absent seed from an
    // explicit 0.
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--screenshot", options.screenshotPath, "Write the frame at --at-seconds to this PNG");
    app.add_option("--at-seconds", options.atSeconds, "Game time of the screenshot");
    app.add_flag("--quit-after", options.quitAfter, "Quit after the screenshot");
    app.add_option("--max-seconds", options.maxSeconds,
                   "Headless: stop after this much game time with no download under way");
    app.add_flag("--debug", options.debug, "Show the debug strip (reset, read the saved game)");
    app.add_option("--script", options.scriptPath, "Headless: run the commands of this file (- for standard input)");
    app.add_option("--bot", options.bot, "Window: let a simulator bot play (greedy or random), for long measured runs");

    auto* tables = app.add_subcommand("tables", "Designer tools for the six table files");
    // Plain "tables" is an error: exactly one of check and dump must follow, which is also why
    // both can write to the same tablesDir.
    tables->require_subcommand(1);
    std::string tablesDir;
    auto* check = tables->add_subcommand("check", "Parse a folder of tables and check them");
    check->add_option("DIR", tablesDir, "Folder with the six .csv files")->required();
    bool strict = false;
    check->add_flag("--strict", strict, "Fail on warnings too");
    auto* dump = tables->add_subcommand("dump", "Print what the parsers read, as JSON lines");
    dump->add_option("DIR", tablesDir, "Folder with the six .csv files")->required();

    // The simulation has its own seed, bot and folder options. Written after the word simulate
    // they fill sim, written before it they fill the game's variables above, which RunSimulate is
    // not given.
    SimOptions sim;
    auto* simulate = app.add_subcommand("simulate", "Bots play the game headless for hours; progress tables and plots");
    simulate->add_option("--hours", sim.hours, "Game time per player")->capture_default_str();
    simulate->add_option("--players", sim.players, "Players, seeded --seed, --seed + 1, ...")->capture_default_str();
    simulate->add_option("--seed", sim.seed, "Seed of the first player")->capture_default_str();
    simulate->add_option("--bot", sim.bot, "How the players play: greedy or random")->capture_default_str();
    simulate->add_option("--tables", sim.tablesDir, "Folder of the six tables to play instead of the packaged ones");
    simulate->add_option("--out", sim.outDir, "Folder for progress.csv, summary.json and progress.png")
        ->capture_default_str();
    simulate->add_option("--data-dir", sim.dataDir,
                         "Folder for the players' data (one folder each; default: temporary)");
    simulate->add_option("--assets-dir", sim.assetsDir, "Folder of the packaged data");
    simulate->add_option("--threads", sim.threads, "Players run at once (default: one per core)");
    simulate->add_option("--think-seconds", sim.thinkSeconds, "Game time a player takes per drag")
        ->capture_default_str();
    simulate->add_option("--tap-seconds", sim.tapSeconds, "Game time a player takes per tap on a button")
        ->capture_default_str();
    simulate->add_option("--targets", sim.targetsFile,
                         "Markdown file with a checkpoint table (docs/BALANCE.md): measure the run against it");
    simulate->add_option("--stall-minutes", sim.stallMinutes, "Stop a player that serves no guest for this long")
        ->capture_default_str();
    // A name with an exclamation mark is a negated flag: --no-check stores false in sim.check, and
    // --no-plot and --no-progress below do the same to their fields. Without a flag, the default
    // set in SimOptions stays.
    simulate->add_flag("--check,!--no-check", sim.check, "Check the invariants after every frame (default on)");
    simulate->add_flag("!--no-plot", sim.plot, "Do not draw progress.png");
    simulate->add_flag("!--no-progress", sim.progressBar, "No progress bar on standard error");

    // The macro returns from AppMain with CLI11's own exit code on a bad argument or after
    // printing help, so the code below sees only a command line that parsed.
    CLI11_PARSE(app, argc, argv);
    Log::SetMinimumLevel(verbose ? LogLevel::Debug : LogLevel::Info);

    if (check->parsed()) {
        // Guest paths are checked against the templates the game builds from the packaged rigs.
        FolderOverrides folders;
        if (!assetsDir.empty()) folders.assetsDir = assetsDir;
        std::vector<std::string> templates;
        for (const std::string& rig : GuestRigNames(ResolveFolders(folders, SystemEnv).streamingAssetsPath + "/rigs"))
            templates.push_back(std::string(kGuestTemplatePrefix) + rig);
        // When no rigs are found a null pointer is passed instead of an empty list, which keeps
        // "no templates known" apart from a list that no guest path could match.
        return RunTablesCheck(tablesDir, std::cout, strict, templates.empty() ? nullptr : &templates);
    }
    if (dump->parsed()) return RunTablesDump(tablesDir, std::cout);
    if (simulate->parsed()) {
        // Hundreds of players would repeat every warning; the failures are reported on their own.
        if (!verbose) Log::SetMinimumLevel(LogLevel::Error);
        return RunSimulate(sim, std::cout, std::cerr);
    }

    // An empty string means that nothing was given, so the override stays unset and the folders
    // and settings are resolved in the usual way. Copying it regardless would turn a missing
    // option into an explicit empty value.
    if (!dataDir.empty()) options.folders.dataDir = dataDir;
    if (!assetsDir.empty()) options.folders.assetsDir = assetsDir;
    if (!cacheDir.empty()) options.folders.cacheDir = cacheDir;
    if (!configUrl.empty()) options.settings.values["config_url"] = configUrl;
    if (!appId.empty()) options.settings.values["analytics_app_id"] = appId;
    // With --seed 0 the count is 1 and the seed is 0; without the option it stays unset and the
    // session draws a random one.
    if (seedOption->count() > 0) options.seed = seed;

    // A bot is built and thrown away just to test the name, so a typing error ends with status 2
    // before a session opens any folder or store. An empty name means no bot and skips the test.
    if (!options.bot.empty() && !MakeBot(options.bot)) {
        std::cerr << "snackboard: no bot named \"" << options.bot << "\"\n";
        return 2;
    }
    // The order decides between headless modes: a script wins over a screenshot, and the plain run
    // is what remains. Without --headless none of these three lines applies, and the screenshot
    // options travel to the window inside options.
    if (options.headless && !options.scriptPath.empty()) return RunScript(options, std::cout, std::cerr);
    if (options.headless && !options.screenshotPath.empty()) return FrontEnd::RunHeadlessScreenshot(options, std::cout);
    if (options.headless) return RunHeadless(options, std::cout);
    WindowHooks hooks;
    if (!options.bot.empty()) hooks.driver = WindowBotDriver(options.bot);
    hooks.onSession = WatchPageSession;
    return FrontEnd::RunWindowed(options, hooks);
}

}  // namespace snackboard
