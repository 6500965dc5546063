// FontLocator: the configured font wins when it exists; a missing one is reported and the usual places are tried.
#include "platform/sdl/font_locator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/file_system.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

TEST(FontLocatorTest, ConfiguredFontFirstThenTheKnownPaths) {
    testing::TempDir dir;
    std::string mine = dir / "mine.ttf";
    std::ofstream(mine) << "font";
    EXPECT_EQ(FontLocator::Find(mine), mine);

    std::string fallback;
    for (const auto& path : FontLocator::KnownPaths()) {
        if (FileSystem::Exists(path)) {
            fallback = path;
            break;
        }
    }
    LogCapture capture;
    EXPECT_EQ(FontLocator::Find(dir / "gone.ttf"), fallback);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "gone.ttf does not exist"));
    capture.Clear();
    EXPECT_EQ(FontLocator::Find(""), fallback);
    EXPECT_FALSE(capture.Contains("does not exist"));
}

}  // namespace
}  // namespace snackboard
