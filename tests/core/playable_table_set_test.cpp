// The six downloaded tables are kept only as a set the game can play; a refused set leaves the cache as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <thread>

#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "support/local_http_server.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

// The same six names serve as URL paths on the host, as file names in the cache folder and as keys
// into tableSources.
const char* const kTables[] = {"request_info.csv", "food_info.csv",  "player_level_info.csv",
                               "checker_info.csv", "guest_info.csv", "kitchen_info.csv"};

// The bytes are taken as they lie on disk, line ends included, because the tests compare cached
// files byte for byte.
std::string Fixture(const std::string& name) {
    return FileSystem::ReadFile(std::string(SNACKBOARD_TEST_TABLES_DIR) + "/" + name).bytes;
}

// The header and the first `rows` rows.
std::string FirstRows(const std::string& text, int rows) {
    // Each pass moves to the next line end, and the loop runs rows + 1 times because the header's
    // line end counts too: for 24 rows it stops at the 25th line end, and the cut keeps that line
    // end. The text must hold at least rows + 1 lines that end in a line end.
    size_t at = 0;
    for (int i = 0; i <= rows && at != std::string::npos; ++i) at = text.find('\n', at + 1);
    return text.substr(0, at + 1);
}

// A cached copy that differs from the fixture only in its line ends, so where a table came from shows.
std::string CachedCopy(const std::string& name) { return std::regex_replace(Fixture(name), std::regex("\n"), "\r\n"); }

TEST(PlayableTableSet, ASetTheGameCannotPlayIsRefusedWholeAndTheCacheKeepsTheLastGoodSet) {
    // Taken means the host's set is played and cached. SetRefused means the next source down is
    // played: the cache if there is one, else the package. NothingBetter means the cached set
    // fails the same check, so the package is played even when a cache exists.
    enum class Outcome { Taken, SetRefused, NothingBetter };
    struct Case {
        const char* what;
        std::map<std::string, std::string> host;  // the host's texts that differ from the fixture
        // Counted from zero, so 21 is the player the messages call level 22.
        int storedLevel;
        Outcome outcome;
        // The start of the reason expected in the log; empty for a set that is taken, where it is
        // not looked at.
        const char* problem;
    };
    const std::string guests = Fixture("guest_info.csv");
    const std::string requests = Fixture("request_info.csv");
    const std::string levels = Fixture("player_level_info.csv");
    // Request rows must match level rows in number, so the cases that halve the levels cut both
    // tables to 17 rows. That leaves the player's level as the only thing to decide on: level 22
    // is past 17 and refuses the set, level 6 fits and the same two texts are taken.
    const std::vector<Case> cases = {
        {"\", \" between the guest cells: every path starts with a blank",
         {{"guest_info.csv", std::regex_replace(guests, std::regex(","), ", ")}},
         0,
         Outcome::SetRefused,
         "guest_info.csv:0:2: no guest's path names a guest template"},
        {"one request row short",
         {{"request_info.csv", FirstRows(requests, 24)}},
         0,
         Outcome::SetRefused,
         "request_info.csv:0:0: 24 request rows for 25 player levels"},
        {"half the levels under a player of level 22",
         {{"request_info.csv", FirstRows(requests, 17)}, {"player_level_info.csv", FirstRows(levels, 17)}},
         21,
         Outcome::SetRefused,
         "player_level_info.csv:0:0: 17 player levels, but the player has reached level 22"},
        {"half the levels under a player of level 6",
         {{"request_info.csv", FirstRows(requests, 17)}, {"player_level_info.csv", FirstRows(levels, 17)}},
         5,
         Outcome::Taken,
         ""},
        // No copy suits a player past every level table: the package is played after the others.
        {"a player past every level table",
         {},
         30,
         Outcome::NothingBetter,
         "player_level_info.csv:0:0: 25 player levels, but the player has reached level 31"},
    };
    for (const Case& c : cases) {
        for (bool withCache : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withCache ? ", a good set cached" : ", nothing cached"));
            testing::LocalHttpServer host;
            for (const char* t : kTables) {
                // The handler keeps its own copy of the body, since it is called long after this
                // pass of the loop has ended.
                std::string body = c.host.count(t) ? c.host.at(t) : Fixture(t);
                host.server.Get(std::string("/") + t, [body](const httplib::Request&, httplib::Response& res) {
                    res.set_content(body, "text/csv");
                });
            }
            testing::RunningGame game;
            const std::string cache = game.dir.Path() + "/download/";
            if (withCache) {
                // The cache is filled before the game is built, so it is there when the start-up
                // looks for a fallback.
                std::filesystem::create_directories(cache);
                for (const char* t : kTables) FileSystem::WriteFileAtomic(cache + t, CachedCopy(t));
            }
            game.tw.Store().SetInt("tutorial_show", 1);
            game.tw.Store().SetInt("merged_player_level", c.storedLevel);
            game.Build();
            ASSERT_NE(game.root, nullptr);
            // Set after Build, which creates the root, and before the first frame is stepped, so
            // the downloads go to the local host.
            game.root->net_url = host.BaseUrl();
            LogCapture log;
            World& world = game.tw.GetWorld();
            // The limit is real time, not frames, because the downloads run over a real socket
            // however fast the frames are stepped.
            auto deadline = std::chrono::steady_clock::now() + 20s;
            while (game.root->startupState != StartupState::Running && std::chrono::steady_clock::now() < deadline) {
                game.tw.StepFrames(1);
                // Without this pause the loop would spin through frames while an answer is still
                // on its way.
                if (world.services.web->ActiveCount() > 0) std::this_thread::sleep_for(1ms);
            }
            ASSERT_EQ(game.root->startupState, StartupState::Running);

            // For a refused set the cache is expected only if one was written. The player of level
            // 31 gets the package in both runs, because the cached copies hold the same 25 levels
            // as the host's.
            const TableSource expected = c.outcome == Outcome::Taken                     ? TableSource::Host
                                         : withCache && c.outcome == Outcome::SetRefused ? TableSource::Cache
                                                                                         : TableSource::Packaged;
            // All six are checked although a case alters at most two, since a set mixed from two
            // sources would be the very thing ruled out here.
            for (const char* t : kTables) {
                EXPECT_EQ(TableSourceName(game.root->tableSources[t]), std::string(TableSourceName(expected))) << t;
                if (c.outcome == Outcome::Taken) {
                    // A taken set is cached with the host's exact bytes, whether or not the case
                    // altered that table.
                    EXPECT_EQ(FileSystem::ReadFile(cache + t).bytes, c.host.count(t) ? c.host.at(t) : Fixture(t)) << t;
                } else if (withCache) {
                    // The cached copy has \r\n line ends and the host's text does not, so even an
                    // overwrite with equal rows would show here.
                    EXPECT_EQ(FileSystem::ReadFile(cache + t).bytes, CachedCopy(t))
                        << t << ": the good copy was replaced";
                } else {
                    EXPECT_FALSE(FileSystem::Exists(cache + t)) << t << ": a refused set reached the cache";
                }
            }
            if (c.outcome == Outcome::NothingBetter) {
                EXPECT_TRUE(
                    log.Contains(LogLevel::Error, std::string("tables: the set is played although ") + c.problem));
            }
            if (c.outcome != Outcome::Taken) {
                // Exactly one report per start: the set is judged as a whole, not once for each
                // table.
                EXPECT_EQ(log.Count(std::string("tables: the set of downloaded copies cannot be played (") + c.problem),
                          1);
                // The refused sets would give 17 levels or a guest path with a leading blank, so
                // these two values show that none of their rows stayed behind in the lists.
                EXPECT_EQ(game.root->levelInfoList.size(), 25u);
                EXPECT_EQ(game.root->guestInfoList.front().path, "guests/bear");
            }
            EXPECT_EQ(game.root->PlayerLevel(), c.storedLevel) << "the stored level is never taken away";
        }
    }
}

}  // namespace
}  // namespace snackboard
