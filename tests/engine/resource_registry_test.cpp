// Sprites: PNG header parsing, folder loading with bad files, one warning per missing name.
#include "engine/resource_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/png_header.h"
#include "support/make_sprite.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using snackboard::testing::MakeSprite;

// A complete 3 x 2 RGBA PNG.
const std::string kTinyPng(
    "\x89PNG\r\n\x1a\n"
    "\x00\x00\x00\x0d"
    "IHDR"
    "\x00\x00\x00\x03\x00\x00\x00\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a"
    "\x00\x00\x00\x11"
    "IDAT"
    "\x78\xda\x63\xf8\xcf\xc0\xf0\x1f\x86\x19\x90\x39\x00\x9b\x7e\x0b\xf5"
    "\x0f\x5f\x26\x22"
    "\x00\x00\x00\x00"
    "IEND"
    "\xae\x42\x60\x82",
    74);

// Overwrites the size fields of the tiny PNG. Width starts at byte 16, after the 8-byte signature,
// the 4-byte chunk length and the 4-byte chunk type; height follows at byte 20. The IHDR checksum
// is left as it was for 3 x 2, so tests that expect a resized image to load depend on the loader
// not comparing it.
std::string WithSize(uint32_t width, uint32_t height) {
    std::string bytes = kTinyPng;
    for (int i = 0; i < 4; ++i) {
        // PNG stores integers high byte first: a width of 40 becomes 0, 0, 0, 40 from the shifts
        // 24, 16, 8, 0.
        bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return bytes;
}

TEST(PngHeader, ReadsSizeAndRejectsWhatIsNotAPng) {
    PngHeader good = PngHeader::Parse(kTinyPng);
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.width, 3);
    EXPECT_EQ(good.height, 2);
    // The largest accepted width; one more, 0x80000000, is among the rejected cases below.
    EXPECT_EQ(PngHeader::Parse(WithSize(0x7fffffff, 1)).width, 0x7fffffff);

    std::string notIhdr = kTinyPng;
    // Replaces four bytes with four, so signature, length and size stay intact and only the chunk
    // type can cause the rejection.
    notIhdr.replace(12, 4, "IDAT");
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "too short"},
        {"GIF89a, not a PNG at all", "not a PNG signature"},
        {kTinyPng.substr(0, 20), "truncated"},
        {notIhdr, "IHDR"},
        {WithSize(0, 2), "out of range"},
        {WithSize(3, 0), "out of range"},
        {WithSize(0x80000000u, 2), "out of range"},
    };
    // Each case must fail for its own reason, hence the match on the error text. The 20-byte case,
    // for instance, has a good signature and a whole width but ends before the height.
    for (const auto& c : cases) {
        PngHeader h = PngHeader::Parse(c.bytes);
        EXPECT_FALSE(h.ok) << c.error;
        EXPECT_NE(h.error.find(c.error), std::string::npos) << h.error;
    }
}

TEST(ResourceRegistry, LoadsPngsOfAFolderAndSkipsBadOnes) {
    LogCapture capture;
    testing::TempDir dir;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "coin.png", kTinyPng).ok);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "broken.png", "not really").ok);
    // Holds valid PNG bytes, so only its extension can keep it out of the count.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "readme.txt", kTinyPng).ok);
    // A directory whose name ends like an image must not be counted as a sprite either.
    ASSERT_TRUE(FileSystem::CreateDirectories(dir / "nested.png").ok);

    ResourceRegistry registry;
    EXPECT_EQ(registry.LoadSpriteFolder(dir.Path()), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "broken.png: not a PNG signature"));
    ASSERT_EQ(registry.SpriteCount(), 1u);
    // Sprites are looked up by file name without the extension.
    Sprite* coin = registry.FindSprite("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->pixelWidth, 3);
    EXPECT_EQ(coin->pixelHeight, 2);
    EXPECT_EQ(coin->pixelsPerUnit, 100);
    EXPECT_EQ(coin->texturePath, dir / "coin.png");

    // Loading again replaces in place: what images point at stays valid and current.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "coin.png", WithSize(40, 20)).ok);
    EXPECT_EQ(registry.LoadSpriteFile(dir / "coin.png"), coin);
    EXPECT_EQ(coin->pixelWidth, 40);

    // A folder that cannot be listed gives a count of 0 and a warning.
    EXPECT_EQ(registry.LoadSpriteFolder(dir / "absent"), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot list"));
}

TEST(ResourceRegistry, MissingNameWarnsOnceAndBadSpritesAreRefused) {
    LogCapture capture;
    ResourceRegistry registry;
    EXPECT_FALSE(registry.HasSprite("food9_9"));  // the silent test logs nothing
    EXPECT_EQ(capture.Count("food9_9"), 0);
    EXPECT_EQ(registry.FindSprite("food9_9"), nullptr);
    EXPECT_EQ(registry.FindSprite("food9_9"), nullptr);
    EXPECT_EQ(capture.Count("sprite \"food9_9\" not found"), 1);
    // A different missing name gets its own warning, which brings the total to 2: the registry
    // remembers names, not merely that it has warned.
    EXPECT_EQ(registry.FindSprite("food9_8"), nullptr);
    EXPECT_EQ(capture.Count("not found"), 2);

    EXPECT_EQ(registry.AddSprite(MakeSprite("", 1, 1)), nullptr);
    EXPECT_EQ(registry.AddSprite(MakeSprite("flat", 4, 0)), nullptr);
    // Zero pixels per unit does not refuse the sprite; the default replaces it.
    Sprite* odd = registry.AddSprite(MakeSprite("odd", 4, 2, 0));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->pixelsPerUnit, Sprite::kDefaultPixelsPerUnit);
    // Only "odd" is stored; the nameless and the zero-height sprite left nothing behind.
    EXPECT_EQ(registry.SpriteCount(), 1u);
}

TEST(ResourceRegistry, PackagedSpritesAllLoad) {
    const std::string folder = std::string(SNACKBOARD_ASSETS_DIR) + "/sprites";
    if (!FileSystem::IsDirectory(folder)) GTEST_SKIP() << "no packaged sprites";
    // Counted straight from the directory, so a packaged file that fails to load shows up as a
    // difference from the registry's own count.
    size_t pngs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") ++pngs;
    }
    LogCapture capture;
    ResourceRegistry registry;
    EXPECT_EQ(registry.LoadSpriteFolder(folder), static_cast<int>(pngs));
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, ""));
}

}  // namespace
}  // namespace snackboard
