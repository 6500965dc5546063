// Headless screenshots from the command line: the frame chosen for a time, the PNG written, failures.
#include "app/headless_screenshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "engine/log.h"
#include "platform/sdl/rgba_image.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using testing::TempDir;

TEST(ScreenshotFrameTest, TimeMapsToTheFrameShowingIt) {
    struct Case {
        double seconds;
        int rate;
        int frame;
    };
    // The frame is seconds times rate, and at least 1: 3 × 60 gives 180 and 1.5 × 30 gives 45,
    // while 0.001 × 60 is below one and becomes 1. Negative, NaN and infinite times also give 1. A
    // rate of 0 counts as 1, so 2 s give frame 2.
    for (const Case& c : std::vector<Case>{{3, 60, 180},
                                           {1.5, 30, 45},
                                           {0, 60, 1},
                                           {0.001, 60, 1},
                                           {-2, 60, 1},
                                           {std::nan(""), 60, 1},
                                           {INFINITY, 60, 1},
                                           {2, 0, 2}}) {
        EXPECT_EQ(ScreenshotFrame(c.seconds, c.rate), c.frame) << c.seconds << " s at " << c.rate;
    }
}

// Calls the real entry point in this process. The strings are held by value and the program name
// is inserted before any pointer is taken, since a later insertion would move them and leave argv
// dangling.
int RunApp(std::vector<std::string> args) {
    args.insert(args.begin(), "snackboard");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return AppMain(static_cast<int>(argv.size()), argv.data());
}

TEST(HeadlessScreenshotTest, WritesTheReferenceSizedFrameOfTheGame) {
    TempDir dir;
    std::string png = dir / "shot.png";
    // Data and cache go to the temporary folder, so the run neither reads nor changes a player's
    // own files.
    ASSERT_EQ(RunApp({"--headless", "--screenshot", png, "--at-seconds", "0.5", "--data-dir", dir / "data",
                      "--cache-dir", dir / "cache"}),
              0);
    RgbaImage shot = RgbaImage::ReadPng(png);
    ASSERT_EQ(shot.width, kScreenshotWidth);
    ASSERT_EQ(shot.height, kScreenshotHeight);
    // Samples every 16th pixel in both directions and counts those whose channels add up to more
    // than 60 of 765. A black frame would count none.
    int lit = 0;
    for (int y = 0; y < shot.height; y += 16) {
        for (int x = 0; x < shot.width; x += 16) {
            RgbaPixel p = shot.At(x, y);
            if (p.r + p.g + p.b > 60) ++lit;
        }
    }
    EXPECT_GT(lit, 100) << "the scene drew something";
}

TEST(HeadlessScreenshotTest, AnUnwritablePathFailsWithALogLine) {
    TempDir dir;
    LogCapture capture;
    // The parent folder is absent and is not created for the caller, so writing fails and the exit
    // code is 1.
    std::string png = dir / "no-such-folder/shot.png";
    EXPECT_EQ(RunApp({"--headless", "--screenshot", png, "--data-dir", dir / "data", "--cache-dir", dir / "cache"}), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "screenshot: could not write"));
}

}  // namespace
}  // namespace snackboard
