// The table load chain against a real local server: host, last good cached copy, packaged copy.
#include "config/remote_file_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/service_setup.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
using snackboard::testing::LocalHttpServer;
using snackboard::testing::TempDir;

// An empty behaviour whose purpose is to give the tests something to call StartRoutine on. It is
// unrelated to the web host the tables come from.
struct Host : Behaviour<Host> {};

// Accepts texts that start with "good"; records what it was given.
struct Parser {
    // The tests pass the parser through std::ref, so the texts are recorded in their own object
    // and not in a copy. The order shows which copies were tried.
    std::vector<std::string> seen;
    TextVerdict operator()(const std::string& text, TableSource) {
        seen.push_back(text);
        if (text.rfind("good", 0) == 0) return true;
        return TextVerdict::Refused("test.csv:1:1: not good");
    }
};

class LoaderTest : public ::testing::Test {
protected:
    // The services go in first because the loaders are built from world.services.web. The handler
    // reads hostText and hostStatus when a request arrives, so a test can change the reply between
    // two loads.
    void SetUp() override {
        InstallHeadlessServices(world);
        host = world.CreateObject("host")->AddComponent<Host>();
        FileSystem::WriteFileAtomic(dir / "food_info.csv", "good packaged");
        server.server.Get("/food_info.csv", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(hostText, "text/csv");
            res.status = hostStatus;
        });
    }

    // The cache sits in a subfolder of the packaged folder, so both can hold a file of the same
    // name. An empty base URL stands for no host.
    RemoteFileLoaderConfig Config(std::string baseUrl) {
        RemoteFileLoaderConfig c;
        c.baseUrl = std::move(baseUrl);
        c.cacheFolder = dir.Path() + "/download/";
        c.packagedFolder = dir.Path();
        c.hostOptions.connectTimeout = 2s;
        c.hostOptions.totalTimeout = 3s;
        return c;
    }

    // Runs one load to its end; returns the source it reported.
    TableSource Run(RemoteFileLoader& loader, Parser& parser, bool local = false) {
        // None means the load has not reported yet, and the loop below waits for it to change.
        TableSource source = TableSource::None;
        host->StartRoutine(loader.Load("food_info.csv", local, std::ref(parser), [&](TableSource s) { source = s; }));
        // Keeps a stuck load from hanging the run: after 20 seconds None is returned, which fails
        // the caller's comparison.
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (source == TableSource::None && std::chrono::steady_clock::now() < deadline) {
            world.StepFrames(1);
            // The server answers in real time, so stepping frames without a pause would spin while
            // waiting for it.
            std::this_thread::sleep_for(1ms);
        }
        return source;
    }

    std::string Cached() { return FileSystem::ReadFile(dir.Path() + "/download/food_info.csv").bytes; }

    // The server outlives the world, so the web service's kept-alive connections close first.
    TempDir dir;
    LocalHttpServer server;
    World world;
    Host* host = nullptr;
    std::string hostText = "good host v1";
    int hostStatus = 200;
};

TEST_F(LoaderTest, HostCopyIsDeliveredAndReplacesTheCache) {
    RemoteFileLoader loader(world.services.web, Config(server.BaseUrl()));
    Parser parser;
    EXPECT_EQ(Run(loader, parser), TableSource::Host);
    EXPECT_EQ(parser.seen, std::vector<std::string>{"good host v1"});
    EXPECT_EQ(Cached(), "good host v1");

    // A different text, so the second load can tell a fresh download from the copy cached by the
    // first.
    hostText = "good host v2";
    Parser again;
    EXPECT_EQ(Run(loader, again), TableSource::Host);
    EXPECT_EQ(Cached(), "good host v2");
}

TEST_F(LoaderTest, HostDownUsesCacheElsePackagedAndCachesNothing) {
    RemoteFileLoader first(world.services.web, Config(server.BaseUrl()));
    // The body still starts with "good", yet the parser never sees it: the error status alone
    // rules the host copy out.
    hostStatus = 500;
    Parser p1;
    EXPECT_EQ(Run(first, p1), TableSource::Packaged);
    EXPECT_EQ(p1.seen, std::vector<std::string>{"good packaged"});
    // The packaged copy was used but must not be stored as if it had been downloaded.
    EXPECT_FALSE(FileSystem::Exists(dir.Path() + "/download/food_info.csv"));

    FileSystem::WriteFileAtomic(dir.Path() + "/download/food_info.csv", "good cached");
    Parser p2;
    EXPECT_EQ(Run(first, p2), TableSource::Cache);
    EXPECT_EQ(p2.seen, std::vector<std::string>{"good cached"});

    // No host configured at all behaves like a host that is down.
    RemoteFileLoader noHost(world.services.web, Config(""));
    Parser p3;
    EXPECT_EQ(Run(noHost, p3), TableSource::Cache);
}

TEST_F(LoaderTest, BrokenHostCopyKeepsTheLastGoodCache) {
    RemoteFileLoader loader(world.services.web, Config(server.BaseUrl()));
    FileSystem::CreateDirectories(dir.Path() + "/download");
    FileSystem::WriteFileAtomic(dir.Path() + "/download/food_info.csv", "good cached");
    // The status stays 200, so this text does reach the parser. Its refusal sends the loader on to
    // the cache and must also keep the text from overwriting the cached file.
    hostText = "broken download";
    Parser parser;
    LogCapture capture;
    EXPECT_EQ(Run(loader, parser), TableSource::Cache);
    EXPECT_EQ(parser.seen, (std::vector<std::string>{"broken download", "good cached"}));
    EXPECT_EQ(Cached(), "good cached");
    EXPECT_TRUE(capture.Contains("the host copy was refused: test.csv:1:1: not good"));
}

TEST_F(LoaderTest, BrokenCacheFallsBackToPackaged) {
    RemoteFileLoader loader(world.services.web, Config(server.BaseUrl()));
    FileSystem::CreateDirectories(dir.Path() + "/download");
    FileSystem::WriteFileAtomic(dir.Path() + "/download/food_info.csv", "broken cached");
    hostStatus = 404;
    Parser parser;
    EXPECT_EQ(Run(loader, parser), TableSource::Packaged);
    EXPECT_EQ(parser.seen.back(), "good packaged");
}

TEST_F(LoaderTest, EveryCopyBrokenReportsFailureOnce) {
    RemoteFileLoader loader(world.services.web, Config(server.BaseUrl()));
    // Replaces the good packaged file written by SetUp.
    FileSystem::WriteFileAtomic(dir / "food_info.csv", "broken packaged");
    hostText = "broken host";
    Parser parser;
    LogCapture capture;
    EXPECT_EQ(Run(loader, parser), TableSource::Failed);
    // The two texts are the host's and the packaged one; no cached file exists in this test to
    // come between them.
    EXPECT_EQ(parser.seen.size(), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no usable copy"));
}

TEST_F(LoaderTest, HostThatNeverAnswersTimesOutThenFallsBack) {
    LocalHttpServer silent;
    silent.server.Get("/food_info.csv", [](const httplib::Request&, httplib::Response& res) {
        // The server accepts the request and then stalls, so it is the total timeout of 300 ms
        // that has to end the wait.
        std::this_thread::sleep_for(1s);
        res.set_content("good too late", "text/csv");
    });
    RemoteFileLoaderConfig config = Config(silent.BaseUrl());
    config.hostOptions.totalTimeout = 300ms;
    RemoteFileLoader loader(world.services.web, config);
    Parser parser;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(loader, parser), TableSource::Packaged);
    // The bound lies below the server's one second delay, so passing it proves that the loader did
    // not wait for the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 950ms);
    EXPECT_EQ(parser.seen, std::vector<std::string>{"good packaged"});
}

TEST_F(LoaderTest, ParseWaitsForItsGate) {
    RemoteFileLoader loader(world.services.web, Config(""));
    Parser parser;
    bool open = false;
    TableSource source = TableSource::None;
    // The last argument is the gate. While it returns false the parser must not be called, even if
    // the text is ready.
    host->StartRoutine(loader.Load(
        "food_info.csv", true, std::ref(parser), [&](TableSource s) { source = s; }, [&] { return open; }));
    // Gives the load ample frames and real time to reach the gate, so an empty list afterwards
    // means it is being held there.
    for (int i = 0; i < 30; ++i) {
        world.StepFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(parser.seen.empty());
    open = true;
    // Once the gate is open, two frames must be enough for both the parse and the report.
    world.StepFrames(2);
    EXPECT_EQ(source, TableSource::Packaged);
}

}  // namespace
}  // namespace snackboard
