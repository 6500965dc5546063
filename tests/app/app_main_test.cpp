// The command line: the designer's table commands and the headless start-up report.
#include "app/app_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/food_info.h"
#include "engine/file_system.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

int RunCli(std::vector<std::string> args, std::string& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    int status = AppMain(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    return status;
}

const std::string kTables = std::string(SNACKBOARD_ASSETS_DIR) + "/tables";

TEST(AppMain, TablesCheckPassesOnThePackagedTablesAndFailsOnABrokenCopy) {
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "tables", "check", kTables}, out), 0) << out;

    testing::TempDir dir;
    std::filesystem::copy(kTables, dir.Path());
    FileSystem::WriteFileAtomic(dir / "kitchen_info.csv", "id,name,cd,foodLevel\n");
    EXPECT_EQ(RunCli({"snackboard", "tables", "check", dir.Path()}, out), 1);
    EXPECT_NE(out.find("kitchen_info.csv:"), std::string::npos) << out;

    EXPECT_EQ(RunCli({"snackboard", "tables", "dump", kTables}, out), 0);
    EXPECT_EQ(out.rfind("{\"table\":\"request_info.csv\",\"records\":[", 0), 0u) << out.substr(0, 80);
    EXPECT_NE(out.find("\n{\"maxLevel\":9}\n"), std::string::npos);
}

TEST(AppMain, HeadlessStartUpReportsWhereEachTableCameFrom) {
    testing::TempDir dir;
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "--headless", "--data-dir", dir.Path(), "--seed", "7", "--config-url", ""}, out), 0)
        << out;
    for (const char* t : {"request_info.csv", "food_info.csv", "player_level_info.csv", "checker_info.csv",
                          "guest_info.csv", "kitchen_info.csv"}) {
        EXPECT_NE(out.find(std::string("table ") + t + ": packaged"), std::string::npos) << t << "\n" << out;
    }
    EXPECT_NE(out.find("tutorial: isGameReady=false isOpenMerge=false isOpenClick=false"), std::string::npos);
    EXPECT_NE(out.find("(seed 7)"), std::string::npos);
    EXPECT_TRUE(FileSystem::Exists(dir / "prefs.sqlite"));
}

}  // namespace
}  // namespace snackboard
