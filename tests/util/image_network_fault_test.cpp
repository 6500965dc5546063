// The picture cache against a host that misbehaves in every common way, with and without a cached picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/web_service.h"
#include "support/fault_server.h"
#include "support/solid_png.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "util/sa_util.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::Fault;
using testing::FaultServer;

// Sends one picture request to a host with one fault at a time, nine faults with and without a
// cached picture, so eighteen rounds. Each round builds its own folder, host and world, and
// nothing carries over to the next. Without a cached file the routine must still end and call
// back, leaving no sprite and no file. With one, the file is shown and the host receives no
// request. This limit goes into the request options and also sets the bound on the measured time.
constexpr auto kTotalTimeout = 2s;

class Holder : public Behaviour<Holder> {};

TEST(ImageNetworkFaults, EveryFaultEndsInTimeAndNeverSpoilsTheCache) {
    for (Fault fault : {Fault::Refused, Fault::Status500, Fault::Status404, Fault::NeverAnswers, Fault::Drip,
                        Fault::CutShort, Fault::Garbage, Fault::EmptyBody, Fault::HtmlPage}) {
        for (bool cached : {false, true}) {
            SCOPED_TRACE(std::string(testing::FaultName(fault)) +
                         (cached ? " with a cached picture" : " without a cached picture"));
            testing::TempDir dir;
            // A good picture of another size, so a delivered download could not pass for the cached one.
            FaultServer host(fault, [](const std::string&) { return testing::SolidPng(40, 30); });
            testing::TestWorld t;
            World& world = t.GetWorld();
            *world.services.folders = Folders{dir / "data", dir / "assets", dir / "cache"};
            auto* holder = world.CreateObject("Holder")->AddComponent<Holder>();
            auto* image = world.CreateObject("Thumb")->AddComponent<Image>();

            const std::string url = host.BaseUrl() + "avatars/guest.png";
            const std::string cachePath = SAUtil::CachePath(*world.services.folders, url, "avatars");
            const std::string good = testing::SolidPng(3, 2);
            if (cached) {
                // Written before the routine starts, because the request looks in the cache first.
                ASSERT_TRUE(FileSystem::WriteFileAtomic(cachePath, good).ok);
            }

            WebRequestOptions options;
            options.connectTimeout = 1s;
            options.totalTimeout = kTotalTimeout;
            int completed = 0;
            auto started = std::chrono::steady_clock::now();
            RoutineHandle handle = holder->StartRoutine(SAUtil::RequestSprit(
                &world, url, image, "avatars", [&] { ++completed; }, options));
            // Real time is measured here, since the host and the time limits run on it. The 20
            // seconds are only a stop for a routine that never ends; the expectation below then
            // reports it.
            while (handle.IsRunning() && std::chrono::steady_clock::now() < started + 20s) {
                t.StepFrames(1);
                if (handle.IsRunning()) std::this_thread::sleep_for(1ms);
            }
            auto took = std::chrono::steady_clock::now() - started;

            EXPECT_FALSE(handle.IsRunning());
            // Two seconds of slack on top of the limit, four in all, leave room for a slow machine
            // while still catching a request that ignores its limit.
            EXPECT_LT(took, kTotalTimeout + 2s);
            // Exactly one call: a caller waiting for the end is neither left hanging nor told
            // twice.
            EXPECT_EQ(completed, 1);
            if (cached) {
                // The cache answers first; the host is not even asked.
                ASSERT_NE(image->GetSprite(), nullptr);
                EXPECT_EQ(image->GetSprite()->pixelWidth, 3);
                // Compares the bytes, so even a rewrite with another valid picture would be
                // noticed.
                EXPECT_EQ(FileSystem::ReadFile(cachePath).bytes, good);
                EXPECT_EQ(host.Requests(), 0);
            } else {
                EXPECT_EQ(image->GetSprite(), nullptr);
                // A partial or undecodable body must not be stored, or later requests would find
                // it in the cache.
                EXPECT_FALSE(FileSystem::Exists(cachePath));
            }
        }
    }
}

}  // namespace
}  // namespace snackboard
