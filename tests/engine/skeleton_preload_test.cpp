// Rigs read ahead on workers: the same rig as a direct load, taken once, and bad files still reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/skeleton_data.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

const char* kRig = R"({"name": "tiny", "pixelsPerUnit": 100,
  "bones": [{"name": "root"}, {"name": "head", "parent": "root", "y": 40, "sprite": "head"}],
  "animations": {"idle": {"bones": {"head": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}}}})";

TEST(SkeletonPreload, GivesTheRigALoadWouldAndOnlyOnce) {
    testing::TempDir dir;
    const std::string path = dir / "tiny.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, kRig).ok);
    SkeletonData::Preload({path, path});
    auto rig = SkeletonData::Load(path);
    ASSERT_TRUE(rig->IsValid());
    EXPECT_EQ(rig->Name(), "tiny");
    EXPECT_EQ(rig->Bones().size(), 2u);
    ASSERT_NE(rig->FindAnimation("idle"), nullptr);
    EXPECT_FLOAT_EQ(rig->FindAnimation("idle")->duration, 1);

    // The read-ahead result is used up: a later load reads the file as it is now.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "{ not a rig").ok);
    LogCapture log;
    EXPECT_FALSE(SkeletonData::Load(path)->IsValid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tiny.json"));
}

TEST(SkeletonPreload, EachPathGetsItsOwnRigWhenWorkersShareTheFiles) {
    testing::TempDir dir;
    std::vector<std::string> paths;
    for (const std::string name : {"bear", "cat", "fox"}) {
        std::string rig = kRig;
        rig.replace(rig.find("tiny"), 4, name);
        paths.push_back(dir / (name + ".json"));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(paths.back(), rig).ok);
    }
    SkeletonData::Preload(paths, 2);  // two workers share three files
    // Taken out of order: a rig must not come from its neighbour's slot.
    EXPECT_EQ(SkeletonData::Load(paths[2])->Name(), "fox");
    EXPECT_EQ(SkeletonData::Load(paths[0])->Name(), "bear");
    EXPECT_EQ(SkeletonData::Load(paths[1])->Name(), "cat");
}

TEST(SkeletonPreload, AMissingOrBrokenFileIsReportedWhenLoaded) {
    testing::TempDir dir;
    const std::string missing = dir / "missing.json";
    const std::string broken = dir / "broken.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(broken, R"({"name": "b", "pixelsPerUnit": 100, "bones": []})").ok);
    LogCapture log;
    SkeletonData::Preload({missing, broken});
    EXPECT_FALSE(SkeletonData::Load(missing)->IsValid());
    EXPECT_FALSE(SkeletonData::Load(broken)->IsValid());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bones: must be a non-empty array"));
}

}  // namespace
}  // namespace snackboard
