// The command line: the designer's table commands and the headless start-up report.
#include "app/app_main.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/food_info.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/sqlite_key_value_store.h"
#include "support/local_http_server.h"
#include "support/readable_assets.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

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

    // A warning alone passes, unless --strict.
    std::filesystem::copy_file(kTables + "/kitchen_info.csv", dir / "kitchen_info.csv",
                               std::filesystem::copy_options::overwrite_existing);
    std::string guests = FileSystem::ReadFile(kTables + "/guest_info.csv").bytes;
    guests.replace(guests.find("guests/cat"), 10, "guests/lynx");
    FileSystem::WriteFileAtomic(dir / "guest_info.csv", guests);
    EXPECT_EQ(RunCli({"snackboard", "tables", "check", dir.Path()}, out), 0) << out;
    EXPECT_NE(out.find("guest_info.csv:3:2: warning: guest 2: no guest template at \"guests/lynx\""), std::string::npos)
        << out;
    EXPECT_EQ(RunCli({"snackboard", "tables", "check", "--strict", dir.Path()}, out), 1) << out;
    EXPECT_EQ(RunCli({"snackboard", "tables", "check", "--strict", kTables}, out), 0) << out;

    EXPECT_EQ(RunCli({"snackboard", "tables", "dump", kTables}, out), 0);
    EXPECT_EQ(out.rfind("{\"table\":\"request_info.csv\",\"records\":[", 0), 0u) << out.substr(0, 80);
    EXPECT_NE(out.find("\n{\"maxLevel\":9}\n"), std::string::npos);
}

TEST(AppMain, TablesCheckAndTheLogShowOutsideTextEscapedAndCut) {
    const std::string tables = SNACKBOARD_TEST_TABLES_DIR;
    const std::string foods = FileSystem::ReadFile(tables + "/food_info.csv").bytes;
    // The food table with its first coins cell replaced.
    auto withCoins = [&](const std::string& cell) {
        std::string text = foods;
        const size_t at = text.find("sweets,4,") + 7;
        return text.replace(at, 1, cell);
    };
    struct Case {
        const char* name;
        bool tablesCheck;      // else a headless start-up with this settings.json
        std::string text;      // the food table, or the settings
        std::string expected;  // in the output (tables check) or a log line
    };
    const std::string longUrl = "http://127.0.0.1:9/" + std::string(3'000'000, 'a') + "/";
    const Case cases[] = {
        {"control bytes in a cell", true, withCoins(std::string("4\x1b[2J\x07\0!", 8)),
         R"(food_info.csv:2:2: coins of level 0: not an integer: "4\x1b[2J\x07\x00!")"},
        {"a long cell", true, withCoins(std::string(100'000, '7') + "x"),
         "not an integer: \"" + std::string(256, '7') + "... (100001 bytes)\""},
        {"control bytes in a setting", false, R"({"analytics_app_id": "\u001b]0;owned\u0007"})",
         R"x(value of "analytics_app_id" is not valid ("\x1b]0;owned\x07"))x"},
        {"control bytes in a setting's name", false, R"({"font\u0000\r\nsize": 3})",
         R"(unknown setting "font\x00\r\nsize")"},
        {"a long host address", false, R"({"config_url": ")" + longUrl + R"("})",
         "http://127.0.0.1:9/" + std::string(256 - 19, 'a') + "... (3000036 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        std::string shown;
        LogCapture log;
        std::string out;
        if (c.tablesCheck) {
            std::filesystem::copy(tables, dir / "tables");
            ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "tables/food_info.csv", c.text).ok);
            EXPECT_EQ(RunCli({"snackboard", "tables", "check", dir / "tables"}, out), 1);
            shown = out;
        } else {
            std::filesystem::create_directories(dir / "data");
            ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "data/settings.json", c.text).ok);
            EXPECT_EQ(RunCli({"snackboard", "--headless", "--data-dir", dir / "data", "--max-seconds", "30"}, out), 0)
                << out;
            for (const LogLine& line : log.Lines()) shown += line.text + "\n";
        }
        EXPECT_NE(shown.find(c.expected), std::string::npos) << c.expected << "\n" << shown.substr(0, 4000);
        std::istringstream lines(shown);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 4096u) << line.substr(0, 200);
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
            })) << line.substr(0, 200);
        }
    }
}

TEST(AppMain, AnUnknownBotIsRefusedBeforeAnythingStarts) {
    testing::TempDir dir;
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "--bot", "clever", "--data-dir", dir.Path()}, out), 2);
    EXPECT_FALSE(FileSystem::Exists(dir / "prefs.sqlite"));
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
    EXPECT_EQ(
        RunCli({"snackboard", "--headless", "--data-dir", dir.Path(), "--config-url", url, "--max-seconds", "3"}, out),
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

TEST(AppMain, NoLogLineHoldsTheSigningKeyOrTheUrlsCredentials) {
    snackboard::testing::LocalHttpServer host;  // knows no file: every table answers 404
    const std::string key = "5ec7e7k3y0123456789abcdef0123456";
    const std::string url = "http://agent:pa55word@127.0.0.1:" + std::to_string(host.port) + "/cfg?token=t0k3n";
    const std::vector<std::string> settingsFiles = {
        R"({"verify_sign_key": ")" + key + R"(", "config_url": ")" + url + R"("})",
        // A control character makes the file unreadable JSON; its error must not quote it.
        "{\"config_url\": \"" + url + "\",\n \"verify_sign_key\": \"" + key + "\x01\"}",
    };
    for (const std::string& settings : settingsFiles) {
        testing::TempDir dir;
        FileSystem::WriteFileAtomic(dir / "settings.json", settings);
        LogCapture capture;
        std::string out;
        EXPECT_EQ(RunCli({"snackboard", "--headless", "--verbose", "--data-dir", dir.Path()}, out), 0) << out;
        ASSERT_FALSE(capture.Lines().empty());
        for (const LogLine& line : capture.Lines()) {
            for (const std::string& secret : {key, std::string("agent"), std::string("pa55word"), std::string("t0k3n")})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
        for (const std::string& secret : {key, std::string("pa55word"), std::string("t0k3n")})
            EXPECT_EQ(out.find(secret), std::string::npos) << out;
    }
}

TEST(AppMain, StartRemovesCacheWritesThatAKillLeftBehind) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "download");
    // Written "by this process" before it started: only a previous run could have.
    std::string stale = dir / ("download/food_info.csv.tmp-" + std::to_string(::getpid()) + "-0");
    FileSystem::WriteFileAtomic(stale, "food,coi");
    std::string out;
    EXPECT_EQ(RunCli({"snackboard", "--headless", "--data-dir", dir.Path(), "--config-url", ""}, out), 0) << out;
    EXPECT_FALSE(FileSystem::Exists(stale));
}

TEST(AppMain, ReadOnlyDataFolderStillLoadsTheStoredProgress) {
    testing::TempDir dir;
    std::string data = dir / "data";
    std::string out;
    ASSERT_EQ(RunCli({"snackboard", "--headless", "--data-dir", data, "--config-url", ""}, out), 0) << out;
    {
        auto store = SqliteKeyValueStore::Open(data + "/prefs.sqlite");
        store->SetInt("tutorial_show", 1);
        store->SetInt("merged_coin", 4321);
        ASSERT_TRUE(store->Save());
    }
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::filesystem::permissions(data, std::filesystem::perms(0555));
    const testing::ReadableAssets assets;
    ASSERT_FALSE(assets.Path().empty());

    // Each failed check sets one bit of the child's exit status.
    int failed = testing::RunUnprivileged([&] {
        LogCapture capture;
        std::ostringstream report;
        std::streambuf* original = std::cout.rdbuf(report.rdbuf());
        std::vector<std::string> args = {"snackboard",   "--headless",  "--data-dir",   data,
                                         "--assets-dir", assets.Path(), "--config-url", ""};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        int status = AppMain(static_cast<int>(argv.size()), argv.data());
        std::cout.rdbuf(original);
        int bits = status == 0 ? 0 : 1;
        if (report.str().find("tutorial: isGameReady=true isOpenMerge=true isOpenClick=true") == std::string::npos)
            bits |= 2;
        if (capture.Count("can be read but not written") != 1) bits |= 4;
        return bits;
    });
    std::filesystem::permissions(data, std::filesystem::perms(0755));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(SqliteKeyValueStore::Open(data + "/prefs.sqlite")->GetInt("merged_coin"), 4321);
}

}  // namespace
}  // namespace snackboard
