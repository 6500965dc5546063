// The start-up sequence: six tables in any order, guest table after food, splash count, first launch, tutorial flags,
// error screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/web_service.h"
#include "sdk/bridge_registry.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "util/localization.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

// Runs GameRoot's start-up in a small hand-built world and checks where each table came from, what
// was cached, what the splash showed and what was logged. The tables are copied to a temporary
// folder, where a test may damage them, and a local HTTP server can offer other versions. Start-up
// prefers the host's copy, then the cached one, then the packaged one. Files, server and store
// must be prepared before RunStartup, which steps frames until the state is Running or Failed.
// FoodInfo::maxLevel and the bridge registry are shared by the whole process, so the fixture puts
// them back after each test.
const char* const kTables[] = {"request_info.csv", "food_info.csv",  "player_level_info.csv",
                               "checker_info.csv", "guest_info.csv", "kitchen_info.csv"};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static value that loading a food table changes. Without the reset, a test expecting 9
        // could pass on what an earlier test left behind.
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        std::filesystem::create_directories(dir / "tables");
        // Tests overwrite these files, so they work on copies and the shared test tables stay as
        // they are.
        for (const char* t : kTables) {
            std::filesystem::copy_file(std::string(SNACKBOARD_TEST_TABLES_DIR) + "/" + t,
                                       dir / ("tables/" + std::string(t)));
        }
        BridgeClass analytics;
        // Kept as JSON text, so a test can compare the start of the object without parsing it.
        analytics.Define("SetThinkUser", [this](const BridgeArgs& a) { userProperties.push_back(a[0].dump()); });
        analytics.Define("InitShuShuSDK", [this](const BridgeArgs& a) { initIds.push_back(a[0].get<std::string>()); });
        BridgeRegistry::Global().Register("Lumakit.Analytics", analytics);
    }
    void TearDown() override {
        // The registered functions capture this fixture. Left in the global registry, they would
        // be called on a destroyed object by a later test.
        BridgeRegistry::Global().Unregister("Lumakit.Analytics");
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    }

    // A fresh world (sharing nothing but the folders) with the start-up objects.
    GameRoot* Build(testing::TestWorld& tw, const std::string& baseUrl = "") {
        World& w = tw.GetWorld();
        GameObject* splash = w.CreateObject("Splash");
        auto* image = w.CreateObject("ProgressBar", splash)->AddComponent<Image>();
        auto* text = w.CreateObject("ProgressText", splash)->AddComponent<Text>();
        auto* root = w.CreateObject("GameRoot")->AddComponent<GameRoot>();
        root->splash = splash;
        root->progressImg = image;
        root->progressText = text;
        // With an empty address nothing comes from a host, and the tables are taken from the cache
        // folder or the packaged folder.
        root->net_url = baseUrl;
        root->analyticsAppId = "0123456789abcdef0123456789abcdef";
        // Ends in a slash because the file name is appended directly. It lies in the test's own
        // folder, so several worlds built in one test share the same cache.
        root->cacheFolder = dir.Path() + "/data/download/";
        root->packagedFolder = dir.Path() + "/tables";
        // Bounds a request that gets no answer well inside RunStartup's 20 seconds.
        root->tableRequestOptions.totalTimeout = 3s;
        return root;
    }

    // Both outcomes count as an end, so callers must still check which one was reached.
    static bool Finished(const GameRoot* r) {
        return r->startupState == StartupState::Running || r->startupState == StartupState::Failed;
    }

    // Steps the world (with a nap while downloads run) until the start-up ends.
    static void RunStartup(testing::TestWorld& tw, GameRoot* root, const std::function<void()>& perFrame = {}) {
        // Real time, not game time: a start-up that never ends stops the loop here, and the
        // caller's check of startupState then reports it.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!Finished(root) && std::chrono::steady_clock::now() < deadline) {
            tw.StepFrames(1);
            if (perFrame) perFrame();
            // Stepped frames take almost no real time, while a download does. The nap gives the
            // server time to answer instead of spinning through thousands of frames, and it is
            // skipped when no request is open.
            if (tw.GetWorld().services.web->ActiveCount() > 0) std::this_thread::sleep_for(1ms);
        }
    }

    testing::TempDir dir;
    std::vector<std::string> userProperties;
    std::vector<std::string> initIds;
};

TEST_F(StartupTest, SplashCountsHundredFramesAfterAllTablesThenHides) {
    testing::TestWorld tw;
    GameRoot* root = Build(tw);
    std::vector<std::string> texts;
    std::vector<float> fills;
    bool leftSplashEarly = false;
    RunStartup(tw, root, [&] {
        if (root->startupState == StartupState::CountingSplash || root->startupState == StartupState::Running) {
            // remainCount has to be 0 by the time the count begins; any other value means the
            // splash started counting with tables still outstanding.
            if (root->remainCount != 0) leftSplashEarly = true;
            // The frame that hides the splash is not recorded, which leaves exactly the frames
            // showing 0% to 99%.
            if (root->splash->ActiveSelf()) {
                texts.push_back(root->progressText->GetText());
                fills.push_back(root->progressImg->fillAmount);
            }
        }
    });
    ASSERT_EQ(root->startupState, StartupState::Running);
    EXPECT_FALSE(leftSplashEarly);
    ASSERT_EQ(texts.size(), 100u);  // one text per frame, the hide follows the frame showing 99%
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(texts[i], std::to_string(i) + "%");
        // Text and bar must agree in the same frame: in frame 37 the text is 37% and the fill
        // 0.37.
        EXPECT_FLOAT_EQ(fills[i], i / 100.0f);
    }
    EXPECT_FALSE(root->splash->ActiveSelf());
    EXPECT_EQ(root->foodInfoList.size(), 10u);
    // Ten foods with levels counted from 0 make 9 the highest level.
    EXPECT_EQ(FoodInfo::maxLevel, 9);
    for (const char* t : kTables) EXPECT_EQ(root->tableSources[t], TableSource::Packaged) << t;
}

TEST_F(StartupTest, GuestTableWaitsForTheFoodTableWhateverTheOrderOfArrival) {
    snackboard::testing::LocalHttpServer host;
    for (const char* t : kTables) {
        std::string name = t;
        // Read before the server handles requests and copied into the handler, which may run on
        // another thread after this loop iteration has ended.
        std::string body = FileSystem::ReadFile(dir / ("tables/" + name)).bytes;
        host.server.Get("/" + name, [name, body](const httplib::Request&, httplib::Response& res) {
            if (name == "food_info.csv") std::this_thread::sleep_for(300ms);  // food arrives last
            res.set_content(body, "text/csv");
        });
    }
    testing::TestWorld tw;
    GameRoot* root = Build(tw, host.BaseUrl());
    RunStartup(tw, root);
    ASSERT_EQ(root->startupState, StartupState::Running);
    for (const char* t : kTables) EXPECT_EQ(root->tableSources[t], TableSource::Host) << t;
    ASSERT_FALSE(root->guestInfoList.empty());
    EXPECT_FALSE(root->guestInfoList[0].likeFood.empty());  // food lists were built from a parsed food table
    // A copy accepted from the host is also written to the cache folder, where a later start can
    // find it.
    EXPECT_TRUE(FileSystem::Exists(dir.Path() + "/data/download/guest_info.csv"));
}

TEST_F(StartupTest, FirstLaunchSendsInDateOnceAndStoresFirstEnter) {
    testing::TestWorld first;
    GameRoot* root = Build(first);
    RunStartup(first, root);
    ASSERT_EQ(userProperties.size(), 1u);
    // rfind with position 0 tests whether the text starts this way. The date itself is left out,
    // as it changes with the day of the run.
    EXPECT_EQ(userProperties[0].rfind("{\"in_date\":\"", 0), 0u);
    EXPECT_EQ(first.Store().GetString("FirstEnter"), "true");
    EXPECT_EQ(initIds, std::vector<std::string>{"0123456789abcdef0123456789abcdef"});

    // A later launch with the same store sends nothing.
    testing::TestWorld second;
    // Sharing the store is what makes this a later launch: FirstEnter is already there, while the
    // world and its objects are new.
    second.GetWorld().services.store = first.GetWorld().services.store;
    GameRoot* again = Build(second);
    RunStartup(second, again);
    EXPECT_EQ(userProperties.size(), 1u);
}

TEST_F(StartupTest, TutorialFlagsFollowTheStoredTutorialKey) {
    for (int stored : {0, 1, 7}) {
        testing::TestWorld tw;
        // For 0 the key is not written at all, so that case covers a missing key. The 7 shows that
        // the flags need a value other than 0, not exactly 1.
        if (stored) tw.Store().SetInt("tutorial_show", stored);
        GameRoot* root = Build(tw);
        RunStartup(tw, root);
        bool done = stored != 0;
        EXPECT_EQ(root->isGameReady, done) << stored;
        EXPECT_EQ(root->isOpenMerge, done) << stored;
        EXPECT_EQ(root->isOpenClick, done) << stored;
    }
}

// A host that serves the packaged tables, except for one file whose text a test chooses.
class TableHost {
public:
    // The parameters have been moved from by the time the body runs, so the loop reads the members
    // instead. Each handler owns a copy of its text, because the local body ends with the
    // iteration.
    TableHost(const testing::TempDir& dir, std::string badFile, std::string badText)
        : bad(std::move(badFile)), badBody(std::move(badText)) {
        for (const char* t : kTables) {
            std::string name = t;
            std::string body = name == bad ? badBody : FileSystem::ReadFile(dir / ("tables/" + name)).bytes;
            host.server.Get("/" + name, [body](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, "text/csv");
            });
        }
    }
    std::string BaseUrl() const { return host.BaseUrl(); }

private:
    snackboard::testing::LocalHttpServer host;
    std::string bad;
    std::string badBody;
};

// Reads the test's own copy, so it returns whatever the test last wrote there, not necessarily the
// original table.
std::string Packaged(const testing::TempDir& dir, const std::string& name) {
    return FileSystem::ReadFile(dir / ("tables/" + name)).bytes;
}

// Replaces the first match and returns the text unchanged when there is none, so a caller that
// relies on the change has to compare the two.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(StartupTest, BadHostTablesFallBackToTheCacheElseThePackagedCopyAndNeverReachTheCache) {
    // Taken means the host's copy is used and cached. Refused affects that one table, while the
    // others still come from the host. SetRefused drops the host's copies of all six tables,
    // though each could be read alone.
    enum class Outcome { Taken, Refused, SetRefused };
    struct Case {
        std::string file;
        std::string text;
        Outcome outcome;
        std::string problem;  // in the log line that refuses the host's copy, or its set
    };
    std::string guests = Packaged(dir, "guest_info.csv");
    std::string requests = Packaged(dir, "request_info.csv");
    const std::vector<Case> cases = {
        {"food_info.csv", "", Outcome::Refused, "food_info.csv:0:0: no food records of type 0"},
        {"food_info.csv", "food,coins_0,exp_0,name_0,chewNum_0,chewType_0\n", Outcome::Refused,
         "food_info.csv:0:0: no food records"},
        {"kitchen_info.csv", "id,name,isLocked,unlockLevel,consumeCoins,cdTime,unlockFood\n", Outcome::Refused,
         "kitchen_info.csv:0:0: no kitchen row"},
        {"guest_info.csv", ReplaceOnce(guests, "\n2,guests/cat", "\n1,guests/cat"), Outcome::Refused,
         "guest_info.csv:3:1: guest id 1 is used twice"},
        // A key that names no food has no effect: the host's copy is taken and cached.
        {"guest_info.csv", ReplaceOnce(guests, "0_2|0_5", "0_2|0_15"), Outcome::Taken, ""},
        // Fewer request rows than levels: each table is fine alone, the set is not.
        {"request_info.csv", requests.substr(0, requests.find("\n3,")) + "\n", Outcome::SetRefused,
         "request_info.csv:0:0: 3 request rows for 25 player levels"},
    };
    const std::string cached = dir.Path() + "/data/download/";
    for (const Case& c : cases) {
        for (bool withCache : {true, false}) {
            SCOPED_TRACE(c.file + (withCache ? " with a cached copy" : " without a cached copy") + ": " +
                         c.text.substr(0, 40));
            // A copy cached by the previous run would otherwise serve as a fallback in the run
            // without a cache.
            std::filesystem::remove_all(dir / "data");
            // The cached copy differs from the packaged one only in its line ends, so the source shows.
            std::string goodCache = std::regex_replace(Packaged(dir, c.file), std::regex("\n"), "\r\n");
            if (withCache) {
                std::filesystem::create_directories(cached);
                FileSystem::WriteFileAtomic(cached + c.file, goodCache);
            }
            TableHost host(dir, c.file, c.text);
            testing::TestWorld tw;
            GameRoot* root = Build(tw, host.BaseUrl());
            // Has to exist before RunStartup, since the refusals are logged while the tables load.
            LogCapture capture;
            RunStartup(tw, root);

            ASSERT_EQ(root->startupState, StartupState::Running);
            // Holds for the refused food tables too: a copy that was turned down must not leave
            // its own highest level behind.
            EXPECT_EQ(FoodInfo::maxLevel, 9);
            const TableSource fallback = withCache ? TableSource::Cache : TableSource::Packaged;
            for (const char* t : kTables) {
                if (t == c.file) continue;
                EXPECT_EQ(root->tableSources[t],
                          c.outcome == Outcome::SetRefused ? TableSource::Packaged : TableSource::Host)
                    << t;
                // Downloads may reach the cache only once the whole set is accepted, so a refused
                // set leaves no file for the other five tables, not even for the ones that were
                // fine.
                EXPECT_EQ(FileSystem::Exists(cached + t), c.outcome != Outcome::SetRefused) << t;
            }
            if (c.outcome == Outcome::Taken) {
                EXPECT_EQ(root->tableSources[c.file], TableSource::Host);
                // The cache must hold the host's exact bytes, not a rewritten form of the parsed
                // table.
                EXPECT_EQ(FileSystem::ReadFile(cached + c.file).bytes, c.text);
                continue;
            }
            EXPECT_EQ(root->tableSources[c.file], fallback);
            if (c.outcome == Outcome::Refused) {
                // Exactly one line: the refusal must be logged, and not repeated.
                EXPECT_EQ(capture.Count("table " + c.file + ": the host copy was refused: " + c.problem), 1);
            } else {
                EXPECT_EQ(capture.Count("tables: the set of downloaded copies cannot be played (" + c.problem), 1);
            }
            if (withCache) {
                // Compared with the version that has CRLF line ends, so this also catches a cache
                // overwritten with the packaged copy.
                EXPECT_EQ(FileSystem::ReadFile(cached + c.file).bytes, goodCache);
            } else {
                EXPECT_FALSE(FileSystem::Exists(cached + c.file));
            }
        }
    }
}

TEST_F(StartupTest, AHostFoodTableTooShortForTheRequestsIsRefusedWithItsWholeSet) {
    // The host's food line stops at level 4; the requests ask for up to level 9.
    std::string foods = Packaged(dir, "food_info.csv");
    // All levels of this food share one line, so cutting before level 5's values leaves levels 0
    // to 4 in it.
    size_t level5 = foods.find(",300,80,Pudding,");
    // If the text were not found, substr would return the whole table and the host would serve a
    // good copy.
    ASSERT_NE(level5, std::string::npos);
    TableHost host(dir, "food_info.csv", foods.substr(0, level5) + "\n");
    testing::TestWorld tw;
    GameRoot* root = Build(tw, host.BaseUrl());
    LogCapture capture;
    RunStartup(tw, root);
    ASSERT_EQ(root->startupState, StartupState::Running);
    for (const char* t : kTables) {
        // The other five downloads are good, yet they are dropped too: requests and foods from
        // different sources might not fit together.
        EXPECT_EQ(root->tableSources[t], TableSource::Packaged) << t;
        EXPECT_FALSE(FileSystem::Exists(dir.Path() + "/data/download/" + t)) << t;
    }
    // The short table on its own would give 4, so 9 shows that the packaged table's level has
    // replaced it.
    EXPECT_EQ(FoodInfo::maxLevel, 9);
    EXPECT_TRUE(capture.Contains("tables: the set of downloaded copies cannot be played (request_info.csv:"));
    EXPECT_TRUE(capture.Contains("are not all in the food table (0 to 4)"));
}

TEST_F(StartupTest, ValuesTheGamePlaysOnRefuseADownloadButNotThePackagedCopy) {
    // One value in a good table, what it is changed to, and the problem that must be reported for
    // it.
    struct Case {
        std::string file;
        std::string from, to;
        std::string problem;
    };
    const Case cases[] = {
        {"food_info.csv", ",4,1,Candy,", ",-4,1,Candy,", "food_info.csv:2:2: coins must not be negative"},
        {"request_info.csv", "\n3,2,2,1,3,5,0", "\n3,2,100000,1,3,5,0",
         "request_info.csv:5:3: reqCountHigh 100000 is above the 6 foods the request bar shows"},
        {"kitchen_info.csv", "0,0,0,5,0", "0,0,0,-5,0", "kitchen_info.csv:2:6: cdTime must not be negative"},
        {"checker_info.csv", "1,1,100,1", "1,1,-100,1",
         "checker_info.csv:2:0: unlockCoin of cell 5 must not be negative"},
        {"guest_info.csv", "101,guests/owl,180,", "101,guests/owl,-180,",
         "guest_info.csv:8:3: cd must not be negative"},
    };
    const std::string cached = dir.Path() + "/data/download/";
    for (const Case& c : cases) {
        const std::string good = Packaged(dir, c.file);
        const std::string bad = ReplaceOnce(good, c.from, c.to);
        // ReplaceOnce returns its input when nothing matches, and the case would then run on a
        // good table.
        ASSERT_NE(bad, good) << c.from;
        for (bool packaged : {true, false}) {
            SCOPED_TRACE(c.file + (packaged ? " as the packaged copy" : " from the host"));
            std::filesystem::remove_all(dir / "data");
            // In the packaged run the bad copy is the last one left. In the host run the folder
            // keeps the good copy, so there is something to fall back to.
            FileSystem::WriteFileAtomic(dir / ("tables/" + c.file), packaged ? bad : good);
            TableHost host(dir, c.file, bad);
            testing::TestWorld tw;
            GameRoot* root = Build(tw, packaged ? "" : host.BaseUrl());
            LogCapture capture;
            RunStartup(tw, root);
            ASSERT_EQ(root->startupState, StartupState::Running);
            // The same source in both runs for different reasons: once the bad copy is taken with
            // an error in the log, once the good copy replaces a refused download.
            EXPECT_EQ(root->tableSources[c.file], TableSource::Packaged);
            if (packaged) {
                EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                             "(packaged): taken as the last copy there is, though " + c.problem));
            } else {
                EXPECT_EQ(capture.Count("table " + c.file + ": the host copy was refused: " + c.problem), 1);
                EXPECT_FALSE(FileSystem::Exists(cached + c.file));
            }
            // The folder is shared by all cases of this test, so the good table goes back before
            // the next one reads it.
            FileSystem::WriteFileAtomic(dir / ("tables/" + c.file), good);
        }
    }
}

TEST_F(StartupTest, BadCachedCopyFallsBackToThePackagedOneAndItsMaxLevel) {
    std::filesystem::create_directories(dir / "data/download");
    FileSystem::WriteFileAtomic(dir / "data/download/food_info.csv", "");
    // A header without rows can still be read as a table, so it is refused for having no kitchen
    // row, the reason expected in the log below.
    FileSystem::WriteFileAtomic(dir / "data/download/kitchen_info.csv", "id,name\n");
    testing::TestWorld tw;
    // No host address is given, so the cached copies are the first to be tried.
    GameRoot* root = Build(tw);
    LogCapture capture;
    RunStartup(tw, root);
    ASSERT_EQ(root->startupState, StartupState::Running);
    EXPECT_EQ(root->tableSources["food_info.csv"], TableSource::Packaged);
    EXPECT_EQ(root->tableSources["kitchen_info.csv"], TableSource::Packaged);
    EXPECT_EQ(FoodInfo::maxLevel, 9);
    EXPECT_TRUE(
        capture.Contains("table kitchen_info.csv: the cache copy was refused: kitchen_info.csv:0:0: no kitchen row"));
}

TEST_F(StartupTest, BrokenPackagedTableShowsAnErrorInsteadOfWaitingForever) {
    // Unlike a negative price, this cannot be read as a number, so even the last copy left cannot
    // be used and start-up has to fail.
    FileSystem::WriteFileAtomic(dir / "tables/food_info.csv", "food,coins_0\nsweets,not-a-number\n");
    testing::TestWorld tw;
    // The message is written in the player's language, from the string table.
    auto* strings = tw.GetWorld().CreateObject("Localization")->AddComponent<Localization>();
    // Loaded before start-up, so the text is there when the failure is shown. The {0} is filled
    // with the name of the table that failed.
    strings->table.Load(
        R"({"languages": ["zh", "en"], "texts": {"splash.load_failed": {"zh": "无法载入 {0}", "en": "Could not load {0}"}}})",
        "test");
    GameRoot* root = Build(tw);
    LogCapture capture;
    RunStartup(tw, root);
    EXPECT_EQ(root->startupState, StartupState::Failed);
    EXPECT_EQ(root->loadError, "food_info.csv");
    // The splash has to stay, since it carries the message.
    EXPECT_TRUE(root->splash->ActiveSelf());
    EXPECT_EQ(root->progressText->GetText(), "无法载入 food_info.csv");
    EXPECT_TRUE(capture.Contains("food_info.csv:2:"));  // the parser names line and cell
    // A start-up that kept waiting would go on stepping frames until RunStartup's deadline; a low
    // count shows that the failure was reported promptly.
    EXPECT_LT(tw.GetWorld().time.frameCount, 600);
}

}  // namespace
}  // namespace snackboard
