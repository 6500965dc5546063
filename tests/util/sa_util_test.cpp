// SAUtil: window slides and pops on the virtual clock, colour fade, folders, screen, dates and time texts.
#include "util/sa_util.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app_control.h"
#include "engine/date_time_format.h"
#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/image.h"
#include "engine/log.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using testing::TestWorld;

// Runs the window animations, the colour fade and the plain helpers of SAUtil in a test world
// whose time advances only when frames are stepped. An animation is started by one call and then
// driven by StepFrames at 60 frames a second, so 0.5 seconds take 30 frames. The tests watch the
// extreme value on the way as well as the final one, since the overshoot is visible only in
// between. The helpers for folders, screen and time take their surroundings as arguments and need
// no frames.
TEST(SAUtilWindow, WindowMoveDropsFromAboveWithOvershoot) {
    TestWorld t;
    GameObject* window = t.GetWorld().CreateObject("Window");
    window->SetLocalPosition({3, 7, 2});
    SAUtil::WindowMove(window, 2560, 0.5f);
    // x and z reset at once, y starts at the offset.
    EXPECT_EQ(window->LocalPosition(), Vec3(0, 2560, 0));
    float lowest = 2560;
    for (int frame = 0; frame < 30; ++frame) {
        t.StepFrames(1);
        lowest = std::min(lowest, window->LocalPosition().y);
    }
    EXPECT_LT(lowest, -100);  // OutBack passes its place by about a tenth before settling
    EXPECT_GT(lowest, -400);
    EXPECT_EQ(window->LocalPosition(), Vec3(0, 0, 0));
}

// The offset is negated, so -2560 sends the window up to y = 2560, and x keeps its 1, unlike in
// WindowMove, which resets it. The move first dips below zero, which the lowest value records.
TEST(SAUtilWindow, HideWindowMoveGoesToTheNegatedOffsetThenCallsBack) {
    TestWorld t;
    GameObject* window = t.GetWorld().CreateObject("Window");
    window->SetLocalPosition({1, 0, 0});
    int completed = 0;
    SAUtil::HideWindowMove(window, -2560, 0.3f, [&] { ++completed; });
    float lowest = 0;
    int frames = 0;
    // Ends with the callback, or after 60 frames if it never comes, so a lost callback fails the
    // test instead of looping forever.
    while (completed == 0 && frames < 60) {
        t.StepFrames(1);
        ++frames;
        lowest = std::min(lowest, window->LocalPosition().y);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(frames, 18, 1);  // 0.3 s at 60 frames a second
    EXPECT_LT(lowest, 0);        // InBack pulls back first
    EXPECT_EQ(window->LocalPosition(), Vec3(1, 2560, 0));
    // Steps on past the end to show that the callback is not repeated.
    t.StepFrames(10);
    EXPECT_EQ(completed, 1);
    // An unset callback is fine.
    SAUtil::HideWindowMove(window, 100, 0.1f);
    t.StepFrames(10);
    EXPECT_EQ(window->LocalPosition().y, -100);
}

// Showing starts from scale zero at once and passes 1 before settling there. The final scale has
// to be exactly 1, or the window would stay slightly stretched.
TEST(SAUtilWindow, ScaleShowAndHide) {
    TestWorld t;
    GameObject* window = t.GetWorld().CreateObject("Window");
    SAUtil::WindowScaleShow(window, 0.3f);
    EXPECT_EQ(window->LocalScale(), Vec3(0, 0, 0));
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        t.StepFrames(1);
        largest = std::max(largest, window->LocalScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(window->LocalScale(), Vec3(1, 1, 1));
    bool done = false;
    SAUtil::HideWindowScale(window, 0.3f, [&] { done = true; });
    t.StepFrames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(window->LocalScale(), Vec3(0, 0, 0));
}

TEST(SAUtilWindow, DestroyedOrMissingWindowsAreHarmless) {
    TestWorld t;
    LogCapture log;
    GameObject* window = t.GetWorld().CreateObject("Window");
    bool done = false;
    SAUtil::HideWindowMove(window, 2560, 0.3f, [&] { done = true; });
    // Destroyed before the first frame of the move. Callers cannot count on the callback for
    // cleanup, because it is dropped together with the window.
    t.GetWorld().Destroy(window);
    t.StepFrames(30);
    EXPECT_FALSE(done);  // the tween ends with its target
    SAUtil::WindowMove(nullptr, 2560, 0.5f);
    EXPECT_TRUE(log.Contains("no window"));
}

TEST(SAUtilWindow, ColorFillReachesTheColour) {
    TestWorld t;
    GameObject* object = t.GetWorld().CreateObject("Fade");
    auto* image = object->AddComponent<Image>();
    SAUtil::ColorFill(image, 0.5f, {0, 0, 0, 0.5f});
    // Ten of the thirty frames, so red must lie strictly between its start and its target; a
    // colour set at once would fail here.
    t.StepFrames(10);
    EXPECT_GT(image->color.r, 0);
    EXPECT_LT(image->color.r, 1);
    t.StepFrames(30);
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0.5f}));
}

// The folder is created on request and its path returned, and asking again gives the same path. An
// empty string signals failure: below the plain file no folder can be made, and empty Folders
// offer no place for one. Both failures are logged, which makes the two lines.
TEST(SAUtilFolders, CreatedUnderThePlatformFolders) {
    testing::TempDir dir;
    Folders folders{dir / "data", dir / "assets", dir / "cache"};
    std::string persist = SAUtil::GetFolderInPersist(folders, "thumbnail/avatars");
    EXPECT_EQ(persist, dir / "data/thumbnail/avatars");
    EXPECT_TRUE(FileSystem::IsDirectory(persist));
    EXPECT_EQ(SAUtil::GetFolderInPersist(folders, "thumbnail/avatars"), persist);  // existing is fine
    std::string temp = SAUtil::GetFolderInTemp(folders, "scratch");
    EXPECT_EQ(temp, dir / "cache/scratch");
    EXPECT_TRUE(FileSystem::IsDirectory(temp));

    LogCapture log;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "data/file", "x").ok);
    EXPECT_EQ(SAUtil::GetFolderInPersist(folders, "file/below"), "");
    EXPECT_EQ(SAUtil::GetFolderInTemp(Folders{}, "scratch"), "");
    EXPECT_EQ(log.Count("SAUtil"), 2);
}

// The limit is a width of 0.7 times the height, itself included: 700 by 1000 is wide and 699 by
// 1000 is not. 1536 by 2048 gives 0.75, and 1080 by 1920 gives about 0.56.
TEST(SAUtilScreen, WideScreensAndIphoneX) {
    struct Case {
        int width, height;
        bool wide;
    };
    const Case cases[] = {{1080, 1920, false}, {1536, 2048, true}, {700, 1000, true}, {699, 1000, false}};
    AppControl app;
    for (const Case& c : cases) {
        app.SetScreenSize(c.width, c.height);
        EXPECT_EQ(SAUtil::isWidthSreen(app), c.wide) << c.width << "x" << c.height;
    }
    EXPECT_TRUE(SAUtil::IsIphoneXAbove());
}

// Fractions of a second are cut, so 3725.9 counts as 3725: one hour, two minutes and five seconds.
// Converting NaN or infinity to an integer is undefined in C++, so both have to be caught first;
// they give the zero text and a log line each.
TEST(SAUtilTime, FormatTime) {
    struct Case {
        float seconds;
        const char* want;
    };
    const Case cases[] = {{59, "00:00:59"}, {60, "00:01:00"},    {3725.9f, "01:02:05"}, {360000, "100:00:00"},
                          {0, "00:00:00"},  {9.99f, "00:00:09"}, {36000, "10:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(SAUtil::FormatTime(c.seconds), c.want) << c.seconds;
    LogCapture log;
    EXPECT_EQ(SAUtil::FormatTime(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    EXPECT_EQ(SAUtil::FormatTime(std::numeric_limits<float>::infinity()), "00:00:00");
    EXPECT_EQ(log.Count("FormatTime"), 2);
}

// Counts calendar days, not spans of 24 hours. At half past midnight, 23:59 of the evening before
// is only 31 minutes ago but already one day back, while 23:00 today is still 0. Future dates come
// out negative. Text that is no date gives 0, the same as today, and only the log tells them
// apart.
TEST(SAUtilTime, DaysToTargetDate) {
    TestWorld t;
    auto today = ParseLocalDateTime("2026-03-10 00:30:00");
    ASSERT_TRUE(today);
    t.Clock().Set(*today);
    struct Case {
        const char* target;
        int want;
    };
    const Case cases[] = {{"2026-03-09 23:59:00", 1},
                          {"2026-03-10 23:00:00", 0},
                          {"2026-02-10 12:00:00", 28},
                          {"2026-03-15 08:00:00", -5}};
    for (const Case& c : cases) EXPECT_EQ(SAUtil::DaysToTargetDate(c.target, t.Clock()), c.want) << c.target;
    LogCapture log;
    EXPECT_EQ(SAUtil::DaysToTargetDate("yesterday", t.Clock()), 0);
    EXPECT_TRUE(log.Contains("yesterday"));
}

}  // namespace
}  // namespace snackboard
