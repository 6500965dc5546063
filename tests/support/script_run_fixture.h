// ScriptRunFixture: the game run headless on a script text, seed 7, frozen tables, fresh data and cache folders, its
// output kept.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "scene/run_options.h"
#include "script/script_runner.h"
#include "support/temp_dir.h"

namespace snackboard::testing {

class ScriptRunFixture : public ::testing::Test {
protected:
    // The packaged data with the frozen copy of the tables in place of the packaged ones, so a
    // retune moves no case.
    ScriptRunFixture() {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(SNACKBOARD_ASSETS_DIR)) {
            if (entry.path().filename() != "tables")
                fs::create_symlink(entry.path(), assets / entry.path().filename().string());
        }
        fs::create_directory_symlink(SNACKBOARD_TEST_TABLES_DIR, assets / "tables");
    }
    RunOptions Options() {
        RunOptions options;
        options.headless = true;
        options.scriptPath = "-";
        options.seed = 7;
        options.folders.dataDir = data.Path();
        options.folders.cacheDir = cache.Path();
        options.folders.assetsDir = assets.Path();
        return options;
    }
    // out and err hold what this run wrote, nothing of an earlier one.
    int Run(const std::string& script, RunOptions options) {
        out.str("");
        err.str("");
        std::istringstream in(script);
        return RunScript(options, in, out, err);
    }
    int Run(const std::string& script) { return Run(script, Options()); }
    // One parsed dump a line of out.
    std::vector<Json> Dumps() const {
        std::vector<Json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(*ParseJson(line, "dump"));
        return dumps;
    }

    TempDir data, cache, assets;
    std::ostringstream out, err;
};

}  // namespace snackboard::testing
