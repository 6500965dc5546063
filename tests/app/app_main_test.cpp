// The command line: the designer's table commands and the headless start-up report.
#include "app/app_main.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/food_info.h"
#include "engine/file_system.h"
#include "engine/log.h"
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

// A TCP port that takes connections (the kernel's backlog does) and never says a word.
class SilentHost {
public:
    SilentHost() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 16) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ADD_FAILURE() << "no listening socket";
            return;
        }
        port = ntohs(address.sin_port);
    }
    ~SilentHost() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    int port = 0;
};

TEST(AppMain, HeadlessRunOutlastsASilentHostAndStartsOnThePackagedTables) {
    SilentHost host;
    testing::TempDir dir;
    // Downloads give up after a second of real time; the virtual clock gets far past
    // --max-seconds meanwhile, which must not end the run.
    FileSystem::WriteFileAtomic(dir / "settings.json", R"({"table_connect_timeout": 1, "table_total_timeout": 1})");
    std::string url = "http://127.0.0.1:" + std::to_string(host.port) + "/cfg";  // no slash: added
    LogCapture capture;
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "--headless", "--data-dir", dir.Path(), "--config-url", url, "--max-seconds", "3"},
                     out),
              0)
        << out;
    for (const char* t : {"request_info.csv", "food_info.csv", "player_level_info.csv", "checker_info.csv",
                          "guest_info.csv", "kitchen_info.csv"}) {
        EXPECT_NE(out.find(std::string("table ") + t + ": packaged"), std::string::npos) << t << "\n" << out;
    }
    EXPECT_NE(out.find("start-up: running"), std::string::npos) << out;
    EXPECT_EQ(capture.Count("config_url does not end in \"/\""), 1);
    EXPECT_TRUE(capture.Contains(url + "/food_info.csv failed"));
}

TEST(AppMain, ConfigUrlThatIsNotHttpIsRefusedAtStart) {
    testing::TempDir dir;
    LogCapture capture;
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "--headless", "--data-dir", dir.Path(), "--config-url", "ftp://h/cfg/"}, out), 0)
        << out;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "it must be an http:// or https:// URL"));
    EXPECT_NE(out.find("table food_info.csv: packaged"), std::string::npos) << out;
}

}  // namespace
}  // namespace snackboard
