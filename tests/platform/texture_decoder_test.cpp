// Pictures decoded for upload: the same surfaces SDL_image would give, and averaging down for small windows.
#include "platform/sdl/texture_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "platform/sdl/image_library.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/texture_cache.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

const std::string kSprites = std::string(SNACKBOARD_ASSETS_DIR) + "/sprites";

// Copies only the bytes that hold pixels and skips the padding at the end of each row, so surfaces
// with different pitches can be compared. A 3-pixel RGB24 row gives 9 bytes even where its pitch
// is 12.
std::vector<uint8_t> Rows(SDL_Surface* surface) {
    std::vector<uint8_t> bytes;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    const size_t row = static_cast<size_t>(surface->w) * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const uint8_t* start = pixels + static_cast<ptrdiff_t>(y) * surface->pitch;
        bytes.insert(bytes.end(), start, start + row);
    }
    return bytes;
}

TEST(TextureDecoder, EveryPackagedPictureComesOutAsSdlImageAndTheSameConversionWouldGiveIt) {
    SdlLibraries libraries;
    const ImageLibrary* sdlImage = ImageLibrary::Get();
    ASSERT_NE(sdlImage, nullptr);
    // The software renderer's first formats: a picture is converted to one of them either way.
    const std::vector<std::vector<uint32_t>> formatLists = {{}, {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}};
    // The empty list leaves the decoded format as it is. The other list asks for ARGB8888 for
    // pictures with alpha and RGB888 for those without.
    for (const auto& formats : formatLists) {
        for (const auto& entry : std::filesystem::directory_iterator(kSprites)) {
            if (entry.path().extension() != ".png") continue;
            SCOPED_TRACE(entry.path().filename().string());
            TextureDecoder::Result got = TextureDecoder::Decode(entry.path().string(), formats);
            ASSERT_NE(got.surface, nullptr) << got.error;
            SDL_Surface* want = sdlImage->load(entry.path().string().c_str());
            ASSERT_NE(want, nullptr);
            if (!formats.empty()) {
                // Repeats by hand the choice expected of the decoder: the first listed format for
                // a source with alpha, the second for one without.
                const uint32_t target = SDL_ISPIXELFORMAT_ALPHA(want->format->format) ? formats[0] : formats[1];
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(want, target, 0);
                // The conversion made a new surface, so the source is freed here and the converted
                // one takes its place for the comparison and the later free.
                SDL_FreeSurface(want);
                want = converted;
            }
            // On C strings EXPECT_EQ compares pointers. That works here because SDL returns a
            // fixed string for each known format, and a mismatch prints readable names.
            EXPECT_EQ(SDL_GetPixelFormatName(got.surface->format->format),
                      SDL_GetPixelFormatName(want->format->format));
            EXPECT_EQ(got.surface->w, want->w);
            EXPECT_EQ(got.surface->h, want->h);
            // Decode was given no shrink factor, so the art width equals the surface width and the
            // reported factor is 1.
            EXPECT_EQ(got.artWidth, want->w);
            EXPECT_EQ(got.shrink, 1);
            EXPECT_TRUE(Rows(got.surface) == Rows(want));
            // The caller owns the surface in the result and has to free it, just like the one
            // SDL_image loaded.
            SDL_FreeSurface(got.surface);
            SDL_FreeSurface(want);
        }
    }
}

TEST(TextureDecoder, AMissingOrBrokenFileGivesNoSurfaceAndAReason) {
    SdlLibraries libraries;
    Log::SetQuiet(true);
    const std::string broken = ::testing::TempDir() + "/broken_picture.png";
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The file starts with the genuine PNG signature, so it can pass for a PNG by its first bytes
    // and has to fail later, in the decoding itself.
    std::fputs("\x89PNG\r\n\x1a\nthis is not a picture", file);
    std::fclose(file);
    // Three ways to fail: an empty path, a file that does not exist and a file that exists but
    // cannot be decoded. Each must give both a null surface and a non-empty reason.
    for (const std::string& path : {std::string(), kSprites + "/no_such_picture.png", broken}) {
        TextureDecoder::Result result = TextureDecoder::Decode(path, {});
        EXPECT_EQ(result.surface, nullptr) << path;
        EXPECT_FALSE(result.error.empty()) << path;
    }
    std::remove(broken.c_str());
    Log::SetQuiet(false);
}

// A surface of the format with the given bytes, row after row.
SDL_Surface* Surface(uint32_t format, int w, int h, const std::vector<uint8_t>& bytes) {
    // The depth follows from the format's bytes per pixel, 3 * 8 = 24 for RGB24. The caller frees
    // the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BYTESPERPIXEL(format) * 8, format);
    const size_t row = static_cast<size_t>(w) * SDL_BYTESPERPIXEL(format);
    for (int y = 0; y < h; ++y) {
        // The input is tightly packed while the surface may pad its rows, so the source advances
        // by row and the target by pitch. The vector must hold at least h * row bytes.
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, &bytes[y * row], row);
    }
    return s;
}

TEST(TextureDecoder, ShrinkingAveragesBlocksWeightingColourByAlpha) {
    SdlLibraries libraries;
    struct Case {
        const char* name;
        uint32_t format;
        int w, h, factor;
        std::vector<uint8_t> in;
        int outW, outH;
        std::vector<uint8_t> out;
    };
    // Colour sums are weighted by alpha and divided by the total alpha; alpha itself is a plain
    // average. In the first case red is (10 + 20 + 30 + 41) / 4 = 25.25, stored as 25. Clear
    // beside red gives alpha 255 / 2 = 127.5, stored as 128, and red 255 * 255 / 255 = 255. With
    // all pixels clear the total weight is zero, and the result must be zeros.
    const std::vector<Case> cases = {
        {"RGB, one block",
         SDL_PIXELFORMAT_RGB24,
         2,
         2,
         2,
         {10, 20, 30, 20, 30, 40, 30, 40, 50, 41, 50, 60},
         1,
         1,
         {25, 35, 45}},
        // A clear pixel's colour does not leak into its neighbour's: red stays red at half alpha.
        {"RGBA, clear beside red",
         SDL_PIXELFORMAT_RGBA32,
         2,
         1,
         2,
         {255, 0, 0, 255, 0, 0, 255, 0},
         1,
         1,
         {255, 0, 0, 128}},
        {"RGBA, all clear", SDL_PIXELFORMAT_RGBA32, 2, 1, 2, {9, 9, 9, 0, 7, 7, 7, 0}, 1, 1, {0, 0, 0, 0}},
        {"RGBA, two rows, half clear",
         SDL_PIXELFORMAT_RGBA32,
         2,
         2,
         2,
         {255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0},
         1,
         1,
         {255, 0, 0, 128}},
        {"RGBA, two rows, opaque",
         SDL_PIXELFORMAT_RGBA32,
         4,
         2,
         2,
         {0, 0, 0, 255, 4,  4,  4,  255, 9, 9, 9, 255, 9, 9, 9, 255,
          8, 8, 8, 255, 12, 12, 12, 255, 9, 9, 9, 255, 9, 9, 9, 255},
         2,
         1,
         {6, 6, 6, 255, 9, 9, 9, 255}},
        // Odd sizes: the last column and row average what they hold.
        {"RGB, three by three",
         SDL_PIXELFORMAT_RGB24,
         3,
         3,
         2,
         {0, 0, 0, 4, 4, 4, 100, 100, 100, 8, 8, 8, 12, 12, 12, 200, 200, 200, 50, 50, 50, 60, 60, 60, 7, 7, 7},
         2,
         2,
         {6, 6, 6, 150, 150, 150, 55, 55, 55, 7, 7, 7}},
        {"alpha first in memory",
         SDL_PIXELFORMAT_ARGB8888,
         2,
         1,
         2,
         {0, 0, 200, 255, 0, 0, 100, 255},
         1,
         1,
         {0, 0, 150, 255}},
        {"four by four, factor 4",
         SDL_PIXELFORMAT_RGB24,
         4,
         1,
         4,
         {0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12},
         1,
         1,
         {6, 6, 6}},
    };
    for (const Case& c : cases) {
        SDL_Surface* in = Surface(c.format, c.w, c.h, c.in);
        // The output size rounds up, so 3 by 3 at factor 2 becomes 2 by 2: the right column
        // averages 100 and 200 to 150, the bottom row 50 and 60 to 55, and the corner keeps its
        // single 7.
        SDL_Surface* out = TextureDecoder::Shrunk(in, c.factor);
        ASSERT_NE(out, nullptr) << c.name;
        EXPECT_EQ(out->format->format, c.format) << c.name;
        EXPECT_EQ(out->w, c.outW) << c.name;
        EXPECT_EQ(out->h, c.outH) << c.name;
        EXPECT_EQ(Rows(out), c.out) << c.name;
        SDL_FreeSurface(in);
        SDL_FreeSurface(out);
    }
    // Palettes are left alone; so is a factor below 2.
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    // Null means that nothing was shrunk, not that something failed. The input stays with the
    // caller, who frees it below.
    EXPECT_EQ(TextureDecoder::Shrunk(indexed, 2), nullptr);
    SDL_Surface* rgb = Surface(SDL_PIXELFORMAT_RGB24, 1, 1, {1, 2, 3});
    EXPECT_EQ(TextureDecoder::Shrunk(rgb, 1), nullptr);
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(rgb);
}

TEST(TextureDecoder, AViewAtHalfTheArtSizeOrLessGetsTexturesAveragedDown) {
    struct Case {
        float pixelsPerUnit;
        int shrink;
    };
    // The factor is the largest of 1, 2 and 4 that still leaves a texture pixel for each screen
    // pixel, taking art at 100 pixels per unit. At 40 a factor of 2 leaves 50 and is enough, while
    // 4 would leave only 25. Below 25 the factor stays at 4, and a scale of 0 falls back to full
    // size.
    for (const Case& c : std::vector<Case>{{100, 1}, {200, 1}, {51, 1}, {50, 2}, {40, 2}, {25, 4}, {10, 4}, {0, 1}}) {
        EXPECT_EQ(SceneRenderer::ShrinkFor(c.pixelsPerUnit), c.shrink) << c.pixelsPerUnit;
    }

    Log::SetQuiet(true);
    testing::TestWorld world;
    ResourceRegistry registry;
    registry.LoadSpriteFolder(kSprites);
    GameObject* object = world.GetWorld().CreateObject("background");
    // The art is 1080 pixels wide, so at 10.8 units it has 100 pixels per unit. Spread over the
    // 540 pixels of the output that is 50, the point where the factor becomes 2.
    RectTransform::Of(*object).SetSize({10.8f, 19.2f});
    object->AddComponent<Image>()->SetSprite(registry.FindSprite("background"));

    // The full-size pictures drawn at half size, and the averaged ones drawn one to one, look alike.
    auto draw = [&](bool sized, int& textureWidth, int& artWidth) {
        // Each call builds its own renderer, so the second drawing cannot reuse textures uploaded
        // for the first.
        OffscreenRenderer renderer(540, 960, {kSprites, ""});
        // Has to come before Render, which loads the textures at whichever size is then in force.
        renderer.Scene()->SetTexturesSizedToView(sized);
        renderer.Render(world.GetWorld());
        const CachedTexture& texture = renderer.Scene()->Textures().ForName("background");
        // The reference points into the renderer's cache, which ends with this call, so the two
        // widths are copied out.
        textureWidth = texture.textureWidth;
        artWidth = texture.width;
        return renderer.ReadPixels();
    };
    int fullTexture = 0, fullArt = 0, smallTexture = 0, smallArt = 0;
    RgbaImage full = draw(false, fullTexture, fullArt);
    RgbaImage small = draw(true, smallTexture, smallArt);
    EXPECT_EQ(fullTexture, 1080);
    EXPECT_EQ(smallTexture, 540);
    EXPECT_EQ(fullArt, 1080);
    EXPECT_EQ(smallArt, 1080) << "layout keeps the art's own size";
    // The loop below indexes both pictures with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(full.pixels.size(), small.pixels.size());
    double difference = 0;
    // Sums the absolute differences over all channel values. The average is judged instead of
    // single pixels because scaling while drawing and averaging beforehand do not give identical
    // values.
    for (size_t i = 0; i < full.pixels.size(); ++i) difference += std::abs(full.pixels[i] - small.pixels[i]);
    EXPECT_LT(difference / static_cast<double>(full.pixels.size()), 4.0) << "mean difference per channel";
    Log::SetQuiet(false);
}

TEST(TextureDecoder, PicturesDecodedAheadAtAnotherSizeAreBroughtToTheCachesOwn) {
    Log::SetQuiet(true);
    const std::string background = kSprites + "/background.png";
    struct Case {
        int preloadShrink;
        int cacheShrink;
        int textureWidth;
    };
    // Decoded small for a window that came up large, decoded large for one that came up small,
    // and decoded at the size that was then wanted.
    for (const Case& c : std::vector<Case>{{2, 1, 1080}, {1, 2, 540}, {2, 2, 540}, {1, 4, 270}, {4, 2, 540}}) {
        // Has to run before the cache asks for the picture. The width expected afterwards depends
        // on the cache's factor alone: 1080 / 1, 1080 / 2 = 540 or 1080 / 4 = 270. In the last
        // case the preloaded picture is only 270 wide, too small to yield a true 540, so it cannot
        // simply be used as it is.
        TextureDecoder::Preload({background}, c.preloadShrink);
        OffscreenRenderer renderer(54, 96, {kSprites, ""});
        TextureCache& textures = renderer.Scene()->Textures();
        // Set by hand before the first lookup, so the small 54 by 96 output plays no part in the
        // size.
        textures.SetShrink(c.cacheShrink);
        const CachedTexture& texture = textures.ForPath(background);
        EXPECT_EQ(texture.textureWidth, c.textureWidth) << c.preloadShrink << " for " << c.cacheShrink;
        // The width and height describe the art whatever the factor is, and only textureWidth
        // tells what was uploaded.
        EXPECT_EQ(texture.width, 1080);
        EXPECT_EQ(texture.height, 1920);
    }
    // A change of size drops what was uploaded; the next use loads at the new size.
    OffscreenRenderer renderer(54, 96, {kSprites, ""});
    TextureCache& textures = renderer.Scene()->Textures();
    EXPECT_EQ(textures.ForPath(background).textureWidth, 1080);
    textures.SetShrink(2);
    // The drop happens inside SetShrink, not at the next lookup, so textures must be looked up
    // again after a change of factor.
    EXPECT_FALSE(textures.Has(background));
    EXPECT_EQ(textures.ForPath(background).textureWidth, 540);
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace snackboard
