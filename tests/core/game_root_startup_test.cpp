// The start-up sequence: six tables in any order, guest table after food, splash count, first launch, tutorial flags, error screen.
#include "core/game_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/file_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/web_service.h"
#include "sdk/bridge_registry.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;

const char* const kTables[] = {"request_info.csv", "food_info.csv", "player_level_info.csv",
                               "checker_info.csv", "guest_info.csv", "kitchen_info.csv"};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        std::filesystem::create_directories(dir / "tables");
        for (const char* t : kTables) {
            std::filesystem::copy_file(std::string(SNACKBOARD_ASSETS_DIR) + "/tables/" + t, dir / ("tables/" + std::string(t)));
        }
        BridgeClass analytics;
        analytics.Define("SetThinkUser", [this](const BridgeArgs& a) { userProperties.push_back(a[0].dump()); });
        analytics.Define("InitShuShuSDK", [this](const BridgeArgs& a) { initIds.push_back(a[0].get<std::string>()); });
        BridgeRegistry::Global().Register("Lumakit.Analytics", analytics);
    }
    void TearDown() override {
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
        root->net_url = baseUrl;
        root->analyticsAppId = "0123456789abcdef0123456789abcdef";
        root->cacheFolder = dir.Path() + "/data/download/";
        root->packagedFolder = dir.Path() + "/tables";
        root->tableRequestOptions.totalTimeout = 3s;
        return root;
    }

    static bool Finished(const GameRoot* r) {
        return r->startupState == StartupState::Running || r->startupState == StartupState::Failed;
    }

    // Steps the world (with a nap while downloads run) until the start-up ends.
    static void RunStartup(testing::TestWorld& tw, GameRoot* root, const std::function<void()>& perFrame = {}) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!Finished(root) && std::chrono::steady_clock::now() < deadline) {
            tw.StepFrames(1);
            if (perFrame) perFrame();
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
            if (root->remainCount != 0) leftSplashEarly = true;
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
        EXPECT_FLOAT_EQ(fills[i], i / 100.0f);
    }
    EXPECT_FALSE(root->splash->ActiveSelf());
    EXPECT_EQ(root->foodInfoList.size(), 10u);
    EXPECT_EQ(FoodInfo::maxLevel, 9);
    for (const char* t : kTables) EXPECT_EQ(root->tableSources[t], TableSource::Packaged) << t;
}

TEST_F(StartupTest, GuestTableWaitsForTheFoodTableWhateverTheOrderOfArrival) {
    snackboard::testing::LocalHttpServer host;
    for (const char* t : kTables) {
        std::string name = t;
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
    EXPECT_TRUE(FileSystem::Exists(dir.Path() + "/data/download/guest_info.csv"));
}

TEST_F(StartupTest, FirstLaunchSendsInDateOnceAndStoresFirstEnter) {
    testing::TestWorld first;
    GameRoot* root = Build(first);
    RunStartup(first, root);
    ASSERT_EQ(userProperties.size(), 1u);
    EXPECT_EQ(userProperties[0].rfind("{\"in_date\":\"", 0), 0u);
    EXPECT_EQ(first.Store().GetString("FirstEnter"), "true");
    EXPECT_EQ(initIds, std::vector<std::string>{"0123456789abcdef0123456789abcdef"});

    // A later launch with the same store sends nothing.
    testing::TestWorld second;
    second.GetWorld().services.store = first.GetWorld().services.store;
    GameRoot* again = Build(second);
    RunStartup(second, again);
    EXPECT_EQ(userProperties.size(), 1u);
}

TEST_F(StartupTest, TutorialFlagsFollowTheStoredTutorialKey) {
    for (int stored : {0, 1, 7}) {
        testing::TestWorld tw;
        if (stored) tw.Store().SetInt("tutorial_show", stored);
        GameRoot* root = Build(tw);
        RunStartup(tw, root);
        bool done = stored != 0;
        EXPECT_EQ(root->isGameReady, done) << stored;
        EXPECT_EQ(root->isOpenMerge, done) << stored;
        EXPECT_EQ(root->isOpenClick, done) << stored;
    }
}

TEST_F(StartupTest, BrokenPackagedTableShowsAnErrorInsteadOfWaitingForever) {
    FileSystem::WriteFileAtomic(dir / "tables/food_info.csv", "food,coins_0\nsweets,not-a-number\n");
    testing::TestWorld tw;
    GameRoot* root = Build(tw);
    LogCapture capture;
    RunStartup(tw, root);
    EXPECT_EQ(root->startupState, StartupState::Failed);
    EXPECT_EQ(root->loadError, "food_info.csv");
    EXPECT_TRUE(root->splash->ActiveSelf());
    EXPECT_EQ(root->progressText->GetText(), "Could not load food_info.csv");
    EXPECT_TRUE(capture.Contains("food_info.csv:2:"));  // the parser names line and cell
    EXPECT_LT(tw.GetWorld().time.frameCount, 600);
}

}  // namespace
}  // namespace snackboard
