// `snackboard simulate` on the command line: options reach the simulator, bad ones exit 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

namespace fs = std::filesystem;

// Runs the real command-line entry point inside the test process and looks at its exit status,
// captured output and files. Simulate puts the program name, the subcommand and the shared options
// ahead of the caller's, then passes pointers into those strings as argv, so args must not change
// until AppMain returns. It sets the log level back to Debug afterwards, since that setting
// outlives the call.
int Simulate(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), {"snackboard", "simulate", "--assets-dir", SNACKBOARD_ASSETS_DIR, "--no-plot"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = AppMain(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    Log::SetMinimumLevel(LogLevel::Debug);
    return status;
}

TEST(SimulateCli, TheOptionsShapeTheRunAndItsOutputs) {
    testing::TempDir out, data;
    std::string stdOut, stdErr;
    // Values are picked so that their effect can be read back: the player and thread counts and
    // the hours in the printed line, the seed in the table, the folders on disk.
    ASSERT_EQ(Simulate({"--hours", "0.05", "--players", "2", "--seed", "40", "--bot", "random", "--out", out.Path(),
                        "--data-dir", data.Path(), "--threads", "2", "--no-check", "--think-seconds", "0.5"},
                       stdOut, stdErr),
              0)
        << stdErr;
    EXPECT_NE(stdOut.find("2 player(s) x 0.05 h on 2 thread(s)"), std::string::npos) << stdOut;
    std::ifstream csv(out / "progress.csv");
    std::string header, first;
    // The first line holds the column names, so the second is the first row of data.
    std::getline(csv, header);
    std::getline(csv, first);
    EXPECT_EQ(first.rfind("0,40,0,1,", 0), 0u) << first;  // player 0, seed 40, minute 0, level 1
    EXPECT_TRUE(fs::exists(out / "summary.json"));
    // Each player kept its own data folder where it was asked to.
    EXPECT_TRUE(fs::exists(data / "player-0/saved_game"));
    EXPECT_TRUE(fs::exists(data / "player-1/saved_game"));
    EXPECT_NE(stdErr.find("100%"), std::string::npos);  // the progress bar ran to its end
}

TEST(SimulateCli, BadOptionsExitTwo) {
    testing::TempDir out;
    std::string stdOut, stdErr;
    EXPECT_EQ(Simulate({"--bot", "clever", "--out", out.Path()}, stdOut, stdErr), 2);
    EXPECT_NE(stdErr.find("no bot named \"clever\""), std::string::npos) << stdErr;
    // A value that is not a number just has to fail; the exact status is left open here.
    EXPECT_NE(Simulate({"--hours", "soon", "--out", out.Path()}, stdOut, stdErr), 0);
}

}  // namespace
}  // namespace snackboard
