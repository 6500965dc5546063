// Drawing shortcuts that must not change a pixel: the cached unchanged layers and the opaque cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_root.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/text.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/scene_renderer.h"
#include "scene/game_session.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using testing::TempDir;
using testing::TestWorld;

// How many pixels differ, so a failure says how far apart the pictures are.
int DifferentPixels(const RgbaImage& a, const RgbaImage& b) {
    // Pictures of different sizes give -1, so a check for 0 fails instead of reading past the
    // smaller one.
    if (a.width != b.width || a.height != b.height) return -1;
    int different = 0;
    // Steps by four bytes a pixel and compares the three colour bytes; alpha is left out.
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2]) {
            ++different;
        }
    }
    return different;
}

TEST(SceneLayerCache, TheGameSceneDrawsTheSamePixelsCachedOrNotThroughChanges) {
    LogCapture quiet;
    TempDir dir;
    RunOptions options;
    options.folders.dataDir = dir / "data";
    options.folders.cacheDir = dir / "cache";
    // A fixed seed makes the game play out the same way from run to run. Both renderers also draw
    // the same world, so a difference can only come from the drawing.
    options.seed = 3;
    GameSession session(options);
    World& world = session.GetWorld();
    world.StepSeconds(4);
    RenderAssets assets{session.GetFolders().streamingAssetsPath + "/sprites", session.Settings().fontPath};
    OffscreenRenderer plain(540, 960, assets);
    OffscreenRenderer cached(540, 960, assets);
    ASSERT_TRUE(plain.IsReady() && cached.IsReady());
    // With its cache off, this renderer supplies the reference picture.
    plain.Scene()->SetLayerCache(false);

    // Each step changes the scene (or not) between two frames; both renderers must agree after it.
    GameRoot* root = session.Root();
    ASSERT_NE(root, nullptr);
    // The steps build on one another, so their order matters. The empty ones leave the scene alone
    // and give the cache a chance to be used; the others must make it redraw what changed, be it
    // time, text, position, visibility or tint.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"still nothing", [] {}},
        {"a second of play", [&] { world.StepSeconds(1); }},
        {"the coin text",
         [&] {
             if (root->coinTxt) root->coinTxt->SetText("123456");
         }},
        {"a container moved",
         [&] {
             if (GameObject* board = world.Find("Board")) board->SetLocalPosition({0.3f, -0.2f, 0});
         }},
        {"the board hidden",
         [&] {
             if (GameObject* board = world.Find("Board")) board->SetActive(false);
         }},
        {"the board back",
         [&] {
             if (GameObject* board = world.Find("Board")) board->SetActive(true);
         }},
        {"the background tinted",
         [&] {
             // Only the colour changes here, nothing moves or appears, so the cache has to notice
             // a tint by itself.
             if (GameObject* back = world.Find("Background")) back->GetComponent<Image>()->color = {0.9f, 0.8f, 1, 1};
         }},
        {"unchanged again", [] {}},
    };
    int cachedFrames = 0;
    for (const auto& [what, change] : steps) {
        change();
        // The world is not stepped between the two renders, so both draw exactly the same state.
        plain.Render(world);
        cached.Render(world);
        EXPECT_EQ(DifferentPixels(plain.ReadPixels(), cached.ReadPixels()), 0) << what;
        EXPECT_EQ(plain.Scene()->LastCachedCount(), 0);
        if (cached.Scene()->LastCachedCount() > 0) ++cachedFrames;
    }
    // Guards against a cache that is never used, which would pass the pixel checks. Three is the
    // number of empty steps that follow an earlier frame: two near the start and the last one.
    EXPECT_GE(cachedFrames, 3) << "unchanged frames come from the cache";
}

class SceneCoverTest : public ::testing::Test {
protected:
    // Writes a 4 by 4 picture of one colour as a PNG and loads it as a sprite. The name becomes
    // the file name, so two sprites in one test need different names.
    Sprite* Solid(const std::string& name, RgbaPixel colour) {
        RgbaImage picture;
        picture.width = picture.height = 4;
        for (int i = 0; i < 16; ++i)
            picture.pixels.insert(picture.pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        std::string path = dir / (name + ".png");
        EXPECT_TRUE(picture.WritePng(path));
        return registry.LoadSpriteFile(path);
    }
    Image* AddImage(const std::string& name, const Sprite* sprite, Vec2 size) {
        GameObject* object = world.GetWorld().CreateObject(name);
        RectTransform::Of(*object).SetSize(size);
        auto* image = object->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }
    // Declared first and so destroyed last: the folder outlives the world and the registry that
    // use its files.
    TempDir dir;
    TestWorld world;
    ResourceRegistry registry;
};

TEST_F(SceneCoverTest, OnlyAnOpaqueUnturnedPictureOverTheWholeViewHidesWhatLiesBelow) {
    struct Case {
        const char* name;
        Vec2 size;
        float alpha;
        float rotation;
        float fill;
        bool translucentPixels;
        bool covers;
    };
    // The view is 10.8 by 19.2 units, 1080 by 1920 pixels. The first two rows cover it, and each
    // row after them breaks one condition. The sliver, for example, is 10.7 units or 1070 pixels
    // wide and leaves 5 pixels open on either side.
    const std::vector<Case> cases = {
        {"whole view, opaque", {10.8f, 19.2f}, 1, 0, 1, false, true},
        {"larger than the view", {12, 21}, 1, 0, 1, false, true},
        {"a sliver short", {10.7f, 19.2f}, 1, 0, 1, false, false},
        {"tinted translucent", {10.8f, 19.2f}, 0.5f, 0, 1, false, false},
        {"turned", {12, 21}, 1, 10, 1, false, false},
        {"half filled", {10.8f, 19.2f}, 1, 0, 0.5f, false, false},
        {"picture with alpha", {10.8f, 19.2f}, 1, 0, 1, true, false},
    };
    Sprite* red = Solid("red", {255, 0, 0, 255});
    Sprite* blue = Solid("blue", {0, 0, 255, 255});
    // Alpha 254 is one step below opaque and already enough to stop the picture from counting as a
    // cover.
    Sprite* glassy = Solid("glassy", {0, 0, 255, 254});
    // Created first, so it is drawn below the blue picture. It sits in the middle of the view,
    // where the centre pixel is read later.
    AddImage("below", red, {2, 2});
    Image* top = AddImage("top", blue, {1, 1});
    // One renderer serves all the cases, so whether the top picture covers must be decided anew
    // for each frame.
    OffscreenRenderer renderer(1080, 1920, {dir.Path(), ""});
    for (const Case& c : cases) {
        // Every property a case can vary is set again here, so nothing is left over from the row
        // before.
        RectTransform::Of(top->gameObject()).SetSize(c.size);
        top->SetSprite(c.translucentPixels ? glassy : blue);
        top->color = {1, 1, 1, c.alpha};
        top->gameObject().SetLocalRotation(c.rotation);
        top->fillAmount = c.fill;
        renderer.Render(world.GetWorld());
        EXPECT_EQ(renderer.Scene()->LastCoveredCount(), c.covers ? 1 : 0) << c.name;
        // Checks that the cover itself was drawn: leaving out both pictures would give black here,
        // and drawing red on top would give red.
        RgbaPixel centre = renderer.ReadPixels().At(540, 960);
        if (c.covers) {
            EXPECT_EQ(centre.b, 255) << c.name;
            EXPECT_EQ(centre.r, 0) << c.name;
        }
    }
}

}  // namespace
}  // namespace snackboard
