// Table loads against a host that misbehaves in every common way, with and without a cached copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/web_service.h"
#include "sdk/bridge_registry.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultServer;

const char* const kTables[] = {"request_info.csv", "food_info.csv",  "player_level_info.csv",
                               "checker_info.csv", "guest_info.csv", "kitchen_info.csv"};

// Kept short because the hosts that never answer or only drip are waited on until a time-out; the
// total limit is the one that the running time is measured against below.
constexpr auto kConnectTimeout = 1s;
constexpr auto kTotalTimeout = 2s;

std::string Packaged(const std::string& name) {
    return FileSystem::ReadFile(std::string(SNACKBOARD_TEST_TABLES_DIR) + "/" + name).bytes;
}

// A good cached copy that differs from the packaged one by a blank line, which parses the same.
std::string CachedCopy(const std::string& name) { return Packaged(name) + "\n"; }

// One run of the test: the way the host fails, and whether good copies lie in the cache
// beforehand.
struct FaultCase {
    Fault fault;
    bool cached;
};

std::string CaseName(const FaultCase& c) {
    return std::string(testing::FaultName(c.fault)) + (c.cached ? " with a cached copy" : " without a cached copy");
}

TEST(TableNetworkFaults, EveryFaultEndsInTimeWithTheRightCopyAndLeavesTheCacheAlone) {
    // The registry is global, so the entry is taken out again at the end of the test.
    BridgeRegistry::Global().Register("Lumakit.Analytics", BridgeClass{});
    std::vector<FaultCase> cases;
    // Nine faults, each with and without a cache, make 18 runs.
    for (Fault fault : {Fault::Refused, Fault::Status500, Fault::Status404, Fault::NeverAnswers, Fault::Drip,
                        Fault::CutShort, Fault::Garbage, Fault::EmptyBody, Fault::HtmlPage}) {
        cases.push_back({fault, false});
        cases.push_back({fault, true});
    }
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(CaseName(c));
        // maxLevel is static and outlives a run, so each run has to start from the initial value
        // rather than from what the last one left.
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        testing::TempDir dir;
        std::filesystem::create_directories(dir / "tables");
        // The closing slash is needed because table names are appended to this string directly.
        std::string cacheFolder = dir.Path() + "/data/download/";
        for (const char* t : kTables) {
            FileSystem::WriteFileAtomic(dir / ("tables/" + std::string(t)), Packaged(t));
            if (c.cached) {
                std::filesystem::create_directories(cacheFolder);
                FileSystem::WriteFileAtomic(cacheFolder + t, CachedCopy(t));
            }
        }
        // The host's good answer is the packaged table named after the last slash of the path, so
        // "/food_info.csv" becomes "food_info.csv"; the fault decides what becomes of it.
        FaultServer host(c.fault, [](const std::string& path) { return Packaged(path.substr(path.rfind('/') + 1)); });

        testing::TestWorld tw;
        World& w = tw.GetWorld();
        GameObject* splash = w.CreateObject("Splash");
        auto* root = w.CreateObject("GameRoot")->AddComponent<GameRoot>();
        // The root is put together by hand here, and all its fields must be set before the first
        // frame is stepped.
        root->splash = splash;
        root->progressImg = w.CreateObject("ProgressBar", splash)->AddComponent<Image>();
        root->progressText = w.CreateObject("ProgressText", splash)->AddComponent<Text>();
        root->net_url = host.BaseUrl();
        root->cacheFolder = cacheFolder;
        root->packagedFolder = dir.Path() + "/tables";
        root->tableRequestOptions.connectTimeout = kConnectTimeout;
        root->tableRequestOptions.totalTimeout = kTotalTimeout;

        auto started = std::chrono::steady_clock::now();
        auto deadline = started + 20s;
        // A failed start also ends the loop, so it is reported at once instead of after the full
        // 20 seconds.
        while (root->startupState != StartupState::Running && root->startupState != StartupState::Failed &&
               std::chrono::steady_clock::now() < deadline) {
            tw.StepFrames(1);
            if (w.services.web->ActiveCount() > 0) std::this_thread::sleep_for(1ms);
        }
        auto took = std::chrono::steady_clock::now() - started;

        EXPECT_EQ(root->startupState, StartupState::Running);
        // The six loads run at once, so the whole start-up waits one time-out, plus the splash.
        EXPECT_LT(took, kTotalTimeout + 3s);
        for (const char* t : kTables) {
            EXPECT_EQ(TableSourceName(root->tableSources[t]),
                      std::string(TableSourceName(c.cached ? TableSource::Cache : TableSource::Packaged)))
                << t;
            if (c.cached) {
                // The cached copy has one more line end than the packaged table, so a rewrite from
                // the package would show as well.
                EXPECT_EQ(FileSystem::ReadFile(cacheFolder + t).bytes, CachedCopy(t))
                    << t << ": the good cached copy was replaced";
            } else {
                EXPECT_FALSE(FileSystem::Exists(cacheFolder + t)) << t << ": a bad answer was cached";
            }
        }
        // The sizes show that the chosen copies were really parsed, not just named as the source.
        EXPECT_EQ(root->foodInfoList.size(), 10u);
        EXPECT_EQ(root->checkerInfoList.size(), 12u);
        EXPECT_FALSE(root->guestInfoList.empty());
        if (c.fault != Fault::Refused) {
            // At least one request must have arrived, or the fault was never met. A refused
            // connection never gets as far as being counted.
            EXPECT_GE(host.Requests(), 1);
        }
    }
    BridgeRegistry::Global().Unregister("Lumakit.Analytics");
    // Put back for the tests that run after this one in the same process.
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
}

}  // namespace
}  // namespace snackboard
