// SAUtil's picture cache against a local HTTP server: hits, misses, failures, local URLs and hostile names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/image.h"
#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/web_service.h"
#include "support/local_http_server.h"
#include "support/solid_png.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "util/sa_util.h"

namespace snackboard {
namespace {

namespace fs = std::filesystem;

// Holds a component to run the routines on, as a panel would.
class Holder : public Behaviour<Holder> {};

// Gives each test a fresh world, temporary folders and a server that counts its requests. A test
// builds a routine from SAUtil, passes it to Run and then looks at three things: the sprite on the
// image, the files below the data folder and the number of hits. The temporary folder is declared
// first and so is removed last, after the world and the server that use it are gone.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        World& world = t.GetWorld();
        *world.services.folders = Folders{dir / "data", dir / "assets", dir / "cache"};
        holder = world.CreateObject("Holder")->AddComponent<Holder>();
        image = world.CreateObject("Thumb")->AddComponent<Image>();
        // The pattern matches every path, and the count rises before the path is looked at, so
        // failed requests count as hits too. The handler captures the fixture and runs on the
        // server's own threads.
        server.server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            if (request.path == "/missing.png") {
                response.status = 404;
                return;
            }
            // A successful answer whose body is no picture, under a name ending in .png: neither
            // the status nor the name reveals the failure, only decoding does.
            if (request.path == "/page.png") {
                response.set_content("<html>oops</html>", "text/html");
                return;
            }
            response.set_content(testing::SolidPng(3, 2), "image/png");
        });
    }

    // Runs the routine on the frame loop until it ends.
    bool Run(Routine routine) {
        RoutineHandle handle = holder->StartRoutine(std::move(routine));
        for (int i = 0; i < 3000 && handle.IsRunning(); ++i) {
            t.StepFrames(1);
            // Frames are stepped faster than a real transfer proceeds, so the pause gives the
            // server time before the frame limit runs out.
            if (handle.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !handle.IsRunning();
    }

    // Lists regular files at any depth. With the error code passed in, a folder that is missing or
    // is really a file gives an empty list rather than an exception, so "nothing was cached" also
    // holds when the data folder was never created.
    std::vector<std::string> Files(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
            if (entry.is_regular_file()) names.push_back(entry.path().string());
        }
        return names;
    }

    // Raised on a server thread and read on the test thread, hence atomic.
    std::atomic<int> hits{0};
    testing::TempDir dir;
    // The server outlives the world, so the world's open connections close before the server stops.
    testing::LocalHttpServer server;
    testing::TestWorld t;
    Holder* holder = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageCache, MissDownloadsAndCachesThenHitMakesNoRequest) {
    std::string url = server.BaseUrl() + "avatars/cat.png";
    ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "avatars")));
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->pixelWidth, 3);
    EXPECT_EQ(image->GetSprite()->pixelHeight, 2);
    std::string cached = SAUtil::CachePath(*t.GetWorld().services.folders, url, "avatars");
    EXPECT_EQ(image->GetSprite()->texturePath, cached);
    ASSERT_TRUE(FileSystem::Exists(cached));
    EXPECT_TRUE(ImageCodec::Decode(FileSystem::ReadFile(cached).bytes).ok);
    EXPECT_EQ(hits.load(), 1);

    // Clears the image so that the second request has to set the sprite itself; the one left from
    // the first would satisfy the checks below. The cast selects the overload that takes a sprite
    // pointer.
    image->SetSprite(static_cast<const Sprite*>(nullptr));
    int called = 0;
    ASSERT_TRUE(Run(SAUtil::RequestSprit(&t.GetWorld(), url, image, "avatars", [&] { ++called; })));
    // Still one request in total, so the second picture came from the file.
    EXPECT_EQ(hits.load(), 1);
    EXPECT_EQ(called, 1);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->pixelWidth, 3);
}

TEST_F(ImageCache, FailuresCacheNothingAndStillComplete) {
    LogCapture log;
    for (std::string path : {"missing.png", "page.png"}) {
        int called = 0;
        ASSERT_TRUE(Run(SAUtil::RequestSprit(&t.GetWorld(), server.BaseUrl() + path, image, "x", [&] { ++called; })));
        EXPECT_EQ(called, 1) << path;
    }
    // Aims at a local port where no server is expected, so the connection itself fails. Together
    // with the 404 and the HTML page this makes the three errors counted next.
    ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), "http://127.0.0.1:1/none.png", image, "x")));
    EXPECT_EQ(log.Count("RequestTexture Error"), 3);
    EXPECT_EQ(image->GetSprite(), nullptr);
    // Checked before the next request, whose answer is a valid picture and could leave a file.
    EXPECT_TRUE(Files(dir / "data").empty());
    // A sprite request without a thumbnail still reports.
    int called = 0;
    ASSERT_TRUE(
        Run(SAUtil::RequestSprit(&t.GetWorld(), server.BaseUrl() + "ok.png", Ref<Image>{}, "x", [&] { ++called; })));
    EXPECT_EQ(called, 1);
}

TEST_F(ImageCache, LocalUrlIsShownButNeverCached) {
    std::string local = dir / "local.png";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(local, testing::SolidPng(4, 4)).ok);
    std::string url = WebService::FileUrl(local);
    ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "local")));
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->pixelWidth, 4);
    EXPECT_TRUE(FileSystem::Exists(image->GetSprite()->texturePath));
    EXPECT_TRUE(Files(dir / "data").empty());
}

// The file name is derived from text the server side controls, so dots, slashes and their escaped
// forms must not lead out of the folder. The query has to count as well: size=1 and size=2 are
// different pictures and need different files.
TEST_F(ImageCache, HostileUrlsStayInsideTheFolderAndNeverCollide) {
    const std::string base = server.BaseUrl();
    const std::string urls[] = {
        base + "a/..",     base + "a/", base + "pic.png?size=1", base + "pic.png?size=2", base + "..%2F..%2Fevil.png",
        base + "x/%2e%2e",
    };
    std::set<std::string> paths;
    for (const std::string& url : urls) {
        ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "h")));
        std::string path = SAUtil::CachePath(*t.GetWorld().services.folders, url, "h");
        paths.insert(path);
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir / "data/thumbnail/h")) << url;
    }
    EXPECT_EQ(paths.size(), std::size(urls));
    // Searches the whole temporary folder and not just data, so a file that escaped to a
    // neighbouring folder is found too.
    std::vector<std::string> files = Files(dir.Path());
    for (const std::string& file : files) {
        // A reverse search limited to position 0 succeeds only if the path starts with the folder.
        EXPECT_EQ(file.rfind(dir / "data/thumbnail/h/", 0), 0u) << file;
    }
    // One file for each address: nothing was overwritten by another and no partial file stayed
    // behind.
    EXPECT_EQ(files.size(), std::size(urls));
}

TEST_F(ImageCache, APictureTheCacheCannotTakeIsShownAllTheSame) {
    struct Case {
        const char* what;
        std::string blocker;  // a plain file where a folder of the cache belongs
    };
    const Case cases[] = {
        {"the data folder is a file", "data"},
        {"the picture folder is a file", "data/thumbnail"},
        {"the cache's own folder is a file", "data/thumbnail/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the blocking file of the previous case. Only the folders above the new one are
        // created then, so that it can take the place of a folder: for data/thumbnail/b these are
        // data and data/thumbnail.
        fs::remove_all(dir / "data");
        fs::create_directories(fs::path(dir / c.blocker).parent_path());
        ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / c.blocker, "not a folder").ok);
        LogCapture log;
        const std::string url = server.BaseUrl() + "b/cat.png";
        image->SetSprite(static_cast<const Sprite*>(nullptr));
        int called = 0;
        ASSERT_TRUE(Run(SAUtil::RequestSprit(&t.GetWorld(), url, image, "b", [&] { ++called; })));
        EXPECT_EQ(called, 1);
        ASSERT_NE(image->GetSprite(), nullptr);
        EXPECT_EQ(image->GetSprite()->pixelWidth, 3);
        EXPECT_TRUE(ImageCodec::Decode(FileSystem::ReadFile(image->GetSprite()->texturePath).bytes).ok);
        // The picture has to live in some file for the sprite to refer to, and with data blocked
        // that file lies in the cache folder.
        EXPECT_EQ(image->GetSprite()->texturePath.rfind(dir / "cache/", 0), 0u) << image->GetSprite()->texturePath;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be cached; it is shown from a scratch copy"));

        // Asks for the same picture again, since the first attempt may have left a scratch copy
        // that the second must cope with.
        image->SetSprite(static_cast<const Sprite*>(nullptr));
        ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "b")));
        ASSERT_NE(image->GetSprite(), nullptr);
        EXPECT_EQ(image->GetSprite()->pixelHeight, 2);
        // When data is itself the blocking file there is no folder to walk and the list is empty.
        // In the other two cases the blocker lies below data and is the one file found.
        EXPECT_EQ(Files(dir / "data").size(), c.blocker == "data" ? 0u : 1u) << "only the blocking file";
    }
}

// A file that exists but cannot be decoded counts as a miss: one request goes out, and the good
// picture takes the place of the bad bytes. Otherwise the picture would stay broken for as long as
// the file exists.
TEST_F(ImageCache, BrokenCacheFileIsReplacedByADownload) {
    std::string url = server.BaseUrl() + "cat.png";
    std::string cached = SAUtil::CachePath(*t.GetWorld().services.folders, url, "c");
    ASSERT_TRUE(FileSystem::WriteFileAtomic(cached, "half a picture").ok);
    ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "c")));
    EXPECT_EQ(hits.load(), 1);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_TRUE(ImageCodec::Decode(FileSystem::ReadFile(cached).bytes).ok);
}

// Opening a named pipe for reading normally blocks until a writer appears, so the kind of file has
// to be checked before it is read. The oversized file begins as a valid picture, which leaves its
// size as the reason to refuse it.
TEST_F(ImageCache, CacheFilesThatArePipesOrHugeAreDownloadedAgain) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file (a named pipe)"},
        {"past the limit",
         [](const std::string& path) {
             // Sparse: the size alone must be enough to refuse it.
             ASSERT_TRUE(FileSystem::WriteFileAtomic(path, testing::SolidPng(3, 2)).ok);
             fs::resize_file(path, SAUtil::kCachedPictureMaxBytes + 1);
         },
         "larger than the limit"},
    };
    int expectedHits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The counter makes the names odd-0 and odd-1, so each case has an address and a cache
        // file of its own.
        std::string url = server.BaseUrl() + "odd-" + std::to_string(expectedHits) + ".png";
        std::string cached = SAUtil::CachePath(*t.GetWorld().services.folders, url, "c");
        // A failed assertion inside the maker returns from that function only; the case itself
        // carries on.
        c.make(cached);
        ASSERT_TRUE(Run(SAUtil::RequestTexture(&t.GetWorld(), url, image, "c")));
        EXPECT_EQ(hits.load(), ++expectedHits);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
        // The status is taken without following links, so the path itself must now be a regular
        // file: the pipe was replaced, not written into.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(cached)));
        EXPECT_TRUE(ImageCodec::Decode(FileSystem::ReadFile(cached).bytes).ok);
    }
}

}  // namespace
}  // namespace snackboard
