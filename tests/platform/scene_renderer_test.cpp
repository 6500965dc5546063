// SceneRenderer through the software renderer: sprites, tint, fill, aspect, order, bars, text, bones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/offscreen_renderer.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

using testing::TempDir;
using testing::TestWorld;

// Draws small worlds through OffscreenRenderer and checks the pixels read back. The fixture writes
// solid-colour PNGs, loads them as sprites and puts them on images; Render() then draws the world
// and returns the frame. Flat areas are checked with AllNear and text with LitPixels, which counts
// its ink, both over boxes in output pixels. The boxes for pictures mostly stop a few pixels short
// of the computed edges, so that rounding and smoothing at an edge do not decide a test.
struct Box {
    int x0, y0, x1, y1;  // output pixels, x1 / y1 exclusive
};

// Every pixel of the box within tolerance of the colour (alpha ignored: the output is opaque).
::testing::AssertionResult AllNear(const RgbaImage& image, Box box, RgbaPixel want, int tolerance = 3) {
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            RgbaPixel p = image.At(x, y);
            if (std::abs(p.r - want.r) > tolerance || std::abs(p.g - want.g) > tolerance ||
                std::abs(p.b - want.b) > tolerance) {
                // Stops at the first pixel that is off and names it. The casts to int make the
                // channels print as numbers and not as characters.
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is " << int(p.r) << "," << int(p.g) << "," << int(p.b)
                       << ", wanted " << int(want.r) << "," << int(want.g) << "," << int(want.b);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

int LitPixels(const RgbaImage& image, Box box) {
    int lit = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            RgbaPixel p = image.At(x, y);
            // The three channels are summed, so (32, 32, 32) is still dark and faint glyph edges
            // do not count. Pure red sums to 255 and does count, so the same limit serves white
            // and red labels.
            if (p.r + p.g + p.b > 96) ++lit;
        }
    }
    return lit;
}

constexpr RgbaPixel kBlack{0, 0, 0, 255};
constexpr RgbaPixel kRed{255, 0, 0, 255};
constexpr RgbaPixel kBlue{0, 0, 255, 255};
constexpr RgbaPixel kWhite{255, 255, 255, 255};
constexpr RgbaPixel kGreen{0, 255, 0, 255};

// The reference camera: world (0, 0) at output pixel (540, 960), 100 pixels per unit, y up.
class SceneRendererTest : public ::testing::Test {
protected:
    // An image takes its drawn size from its rect, so 4 by 4 pixels are enough for a flat colour.
    // The width and height matter where the sprite's own shape does, as for preserved aspect and
    // bones. The name becomes the file name and must be unique within a test.
    Sprite* Solid(const std::string& name, RgbaPixel colour, int width = 4, int height = 4) {
        RgbaImage picture;
        picture.width = width;
        picture.height = height;
        for (int i = 0; i < width * height; ++i) {
            picture.pixels.insert(picture.pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        }
        std::string path = dir / (name + ".png");
        EXPECT_TRUE(picture.WritePng(path));
        return registry.LoadSpriteFile(path);
    }

    // The position is relative to the parent, or to the world when there is none. Creation order
    // is also tree order, which decides what covers what when sorting orders are equal.
    Image* AddImage(const std::string& name, const Sprite* sprite, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject* object = world.GetWorld().CreateObject(name, parent);
        object->SetLocalPosition(at);
        RectTransform::Of(*object).SetSize(size);
        auto* image = object->AddComponent<Image>();
        image->SetSprite(sprite);
        return image;
    }

    RgbaImage Render(int width = 1080, int height = 1920) {
        // A new renderer for each call, so one picture cannot depend on what an earlier one left
        // behind. Tests that need two frames from the same renderer make their own.
        OffscreenRenderer renderer(width, height, {dir.Path(), ""});
        EXPECT_TRUE(renderer.IsReady());
        renderer.Render(world.GetWorld());
        return renderer.ReadPixels();
    }

    // Declared first and so destroyed last, after the world and the registry that use its files.
    TempDir dir;
    TestWorld world;
    ResourceRegistry registry;
};

TEST_F(SceneRendererTest, ImagesFillTheirRectsWithTheSpriteAndTheRestStaysBlack) {
    AddImage("red", Solid("red", kRed), {-2, 0}, {2, 2});    // x 240..440, y 860..1060
    AddImage("blue", Solid("blue", kBlue), {2, 1}, {2, 2});  // x 640..840, y 760..960
    RgbaImage frame = Render();
    ASSERT_EQ(frame.width, 1080);
    ASSERT_EQ(frame.height, 1920);
    EXPECT_TRUE(AllNear(frame, {245, 865, 435, 1055}, kRed));
    // World y points up and output y down: one unit up moves the centre from row 960 to row 860.
    EXPECT_TRUE(AllNear(frame, {645, 765, 835, 955}, kBlue));
    EXPECT_TRUE(AllNear(frame, {450, 700, 630, 1100}, kBlack));
    EXPECT_TRUE(AllNear(frame, {0, 0, 1080, 700}, kBlack));
}

TEST_F(SceneRendererTest, TintMultipliesTheSpriteAndAlphaBlendsOverWhatIsBelow) {
    Sprite* white = Solid("white", kWhite);
    AddImage("under", Solid("red", kRed), {0, 0}, {4, 4});
    Image* over = AddImage("over", white, {1, 0}, {2, 2});
    // White times this tint is blue at half strength. Over red, each colour contributes 255 * 0.5
    // = 127.5, hence the expected (128, 0, 128) and a slightly wider tolerance.
    over->color = {0, 0, 1, 0.5f};
    Image* tinted = AddImage("tinted", white, {-3, 5}, {2, 2});
    tinted->color = {0, 1, 0, 1};
    RgbaImage frame = Render();
    EXPECT_TRUE(AllNear(frame, {650, 870, 730, 1050}, {128, 0, 128, 255}, 4));
    EXPECT_TRUE(AllNear(frame, {150, 370, 330, 550}, kGreen));
}

TEST_F(SceneRendererTest, FillAmountShowsOnlyTheLeftShare) {
    Image* bar = AddImage("bar", Solid("red", kRed), {0, 0}, {4, 1});  // x 340..740
    // A quarter of 4 units is 1 unit, so the red runs from x 340 to 440 and the rest of the rect
    // stays empty.
    bar->fillAmount = 0.25f;
    RgbaImage frame = Render();
    EXPECT_TRUE(AllNear(frame, {342, 915, 438, 1005}, kRed));
    EXPECT_TRUE(AllNear(frame, {445, 915, 740, 1005}, kBlack));
}

TEST_F(SceneRendererTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    Image* wide = AddImage("wide", Solid("wide", kGreen, 8, 4), {0, 0}, {4, 4});  // drawn 4 x 2
    // The 8 by 4 sprite is twice as wide as high, so the width of the rect limits it: 4 by 2
    // units, rows 860 to 1060. The bands of the rect above and below, rows 760 to 860 and 1060 to
    // 1160, must stay black.
    wide->preserveAspect = true;
    RgbaImage frame = Render();
    EXPECT_TRUE(AllNear(frame, {345, 865, 735, 1055}, kGreen));
    EXPECT_TRUE(AllNear(frame, {345, 770, 735, 850}, kBlack));
    EXPECT_TRUE(AllNear(frame, {345, 1070, 735, 1150}, kBlack));
}

TEST_F(SceneRendererTest, SortingOrderWinsOverTreeOrderAndTreeOrderBreaksTies) {
    Image* first = AddImage("first", Solid("red", kRed), {0, 0}, {2, 2});
    // Tree order alone would put the blue picture on top, since it is created later.
    first->gameObject().SetSortingOrder(5);
    AddImage("second", Solid("blue", kBlue), {0, 0}, {2, 2});
    // Equal orders: the later object in the tree covers the earlier one, children inherit.
    GameObject* parent = world.GetWorld().CreateObject("panel");
    AddImage("back", Solid("white", kWhite), {0, 5}, {2, 2}, parent);
    AddImage("front", Solid("green", kGreen), {0, 5}, {2, 2}, parent);
    RgbaImage frame = Render();
    EXPECT_TRUE(AllNear(frame, {450, 870, 630, 1050}, kRed));
    EXPECT_TRUE(AllNear(frame, {450, 370, 630, 550}, kGreen));
}

TEST_F(SceneRendererTest, InactiveObjectsDisabledImagesAndEmptyFillDrawNothing) {
    Sprite* red = Solid("red", kRed);
    AddImage("hidden", red, {-3, 0}, {2, 2})->gameObject().SetActive(false);
    GameObject* off = world.GetWorld().CreateObject("off");
    off->SetActive(false);
    // This object is active itself; only its parent is off, and that must be enough to hide it.
    AddImage("child of hidden", red, {0, 0}, {2, 2}, off);
    AddImage("disabled", red, {3, 0}, {2, 2})->SetEnabled(false);
    AddImage("empty", red, {0, 5}, {2, 2})->fillAmount = 0;
    RgbaImage frame = Render();
    EXPECT_TRUE(AllNear(frame, {0, 0, 1080, 1920}, kBlack));
}

TEST_F(SceneRendererTest, WideOutputGetsBlackBarsBesideTheReferenceView) {
    AddImage("background", Solid("white", kWhite), {0, 0}, {10.8f, 19.2f});
    // The height limits the scale: 1000 / 19.2 pixels per unit makes the view 10.8 * 1000 / 19.2 =
    // 562.5 wide. That leaves bars of 218.75 on either side, so the view runs from 218.75 to
    // 781.25, and the boxes stay about three pixels clear of those edges.
    RgbaImage frame = Render(1000, 1000);  // view 562.5 wide, centred
    EXPECT_TRUE(AllNear(frame, {0, 0, 215, 1000}, kBlack));
    EXPECT_TRUE(AllNear(frame, {222, 0, 778, 1000}, kWhite));
    EXPECT_TRUE(AllNear(frame, {785, 0, 1000, 1000}, kBlack));
}

TEST_F(SceneRendererTest, MissingTextureIsReportedOnceAndDrawsNothing) {
    Sprite ghost;
    ghost.name = "ghost";
    ghost.pixelWidth = ghost.pixelHeight = 4;
    // The folder does not exist, so the texture cannot be loaded when the image is drawn.
    ghost.texturePath = dir / "nowhere/ghost.png";
    AddImage("ghost", registry.AddSprite(ghost), {0, 0}, {2, 2});
    LogCapture capture;
    OffscreenRenderer renderer(1080, 1920, {dir.Path(), ""});
    renderer.Render(world.GetWorld());
    // The second frame uses the same renderer on purpose: the image is still there, but the
    // message must not be written again.
    renderer.Render(world.GetWorld());
    EXPECT_EQ(capture.Count("cannot load texture"), 1);
    EXPECT_TRUE(AllNear(renderer.ReadPixels(), {0, 0, 1080, 1920}, kBlack));
}

TEST_F(SceneRendererTest, SkeletonBonesDrawTheirSpritesCentredAndRotated) {
    // The returned sprite is not needed, because the rig refers to it by the name "bar" and the
    // renderer is given the folder that holds bar.png.
    Solid("bar", kRed, 100, 40);  // 1 x 0.4 units at the rig's 100 pixels per unit
    auto rig = SkeletonData::Parse(R"({"name": "stick", "pixelsPerUnit": 100, "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "x": 2, "rotation": 90, "sprite": "bar"},
        {"name": "bare", "parent": "root", "x": -2}]})",
                                   "test rig");
    ASSERT_TRUE(rig->IsValid());
    GameObject* guest = world.GetWorld().CreateObject("guest");
    guest->SetLocalPosition({0, 1, 0});
    guest->AddComponent<SkeletonAnimation>()->SetSkeleton(rig);
    RgbaImage frame = Render();
    // Bone at world (2, 1) = pixel (740, 860); turned upright: 40 wide, 100 tall.
    EXPECT_TRUE(AllNear(frame, {725, 815, 755, 905}, kRed));
    // Unturned, the bar would cover x 690 to 790 and y 840 to 880 and so reach into this box.
    // Black here proves the rotation.
    EXPECT_TRUE(AllNear(frame, {765, 840, 800, 880}, kBlack));
    // The bone "bare" would sit at x 340, inside this area. It has no sprite, so nothing may be
    // drawn for it.
    EXPECT_TRUE(AllNear(frame, {0, 0, 700, 1920}, kBlack));
}

class TextRenderTest : public SceneRendererTest {
protected:
    void SetUp() override {
        font = FontLocator::Find("");
        // The font is recognised by its path. Without a CJK font these tests are skipped, as a
        // missing font on the machine says nothing about the renderer.
        if (font.find("wqy") == std::string::npos && font.find("CJK") == std::string::npos) {
            GTEST_SKIP() << "no CJK font installed";
        }
    }

    // Replaces the label of an earlier call with a new one and draws the world, so two calls in
    // one test give two independent pictures.
    RgbaImage RenderLabel(const std::string& value, Color colour = Color::White()) {
        for (const auto& root : world.GetWorld().Roots()) {
            // The loop goes on after this call, so it relies on Destroy() leaving the list of
            // roots unchanged for now.
            if (root->Name() == "label") world.GetWorld().Destroy(root.get());
        }
        // The step lets the destroyed label go before the new one is made; otherwise both texts
        // could appear in one picture.
        world.StepFrames(1);
        GameObject* object = world.GetWorld().CreateObject("label");
        RectTransform::Of(*object).SetSize({6, 1.5f});  // x 240..840, y 885..1035
        auto* text = object->AddComponent<Text>();
        text->text = value;
        text->fontSize = 1;
        text->color = colour;
        return Render();
    }

    std::string font;
};

TEST_F(TextRenderTest, ChineseGlyphsDrawInTheLabelsColour) {
    RgbaImage latin = RenderLabel("Lv1");
    RgbaImage mixed = RenderLabel("Lv1解锁", {1, 0, 0, 1});
    Box label{240, 885, 840, 1035};
    int latinLit = LitPixels(latin, label);
    int mixedLit = LitPixels(mixed, label);
    EXPECT_GT(latinLit, 500);
    // The mixed label holds the same three Latin characters, so more than double the ink means the
    // Chinese ones were really drawn.
    EXPECT_GT(mixedLit, latinLit * 2) << "the two Chinese characters add more ink than three Latin ones";
    EXPECT_TRUE(AllNear(mixed, {0, 0, 1080, 880}, kBlack));
    EXPECT_TRUE(AllNear(mixed, {0, 1040, 1080, 1920}, kBlack));
    for (int y = label.y0; y < label.y1; ++y) {
        for (int x = label.x0; x < label.x1; ++x) {
            RgbaPixel p = mixed.At(x, y);
            // Smoothed edges are darker red but must not pick up green or blue. ASSERT ends the
            // test at the first bad pixel instead of reporting thousands.
            ASSERT_LE(p.g + p.b, 8) << "at (" << x << "," << y << ")";
        }
    }
}

TEST_F(TextRenderTest, DifferentChineseCharactersDrawDifferentShapes) {
    // A font without the glyphs would draw the same empty box for both.
    RgbaImage a = RenderLabel("解锁");
    // The same two characters in the other order: the amount of ink is about the same, so the
    // pictures can differ only if the shapes do.
    RgbaImage b = RenderLabel("锁解");
    EXPECT_GT(LitPixels(a, {240, 885, 840, 1035}), 500);
    EXPECT_NE(a.pixels, b.pixels);
}

TEST_F(TextRenderTest, LeftAndRightAlignmentHugTheRectsEdges) {
    GameObject* object = world.GetWorld().CreateObject("label");
    RectTransform::Of(*object).SetSize({8, 1});  // x 140..940
    auto* text = object->AddComponent<Text>();
    text->text = "Lv1";
    text->fontSize = 0.8f;
    text->alignment = TextAlignment::Left;
    RgbaImage left = Render();
    // The same object is drawn again with nothing but the alignment changed. Each picture must
    // have ink in the 260 pixels at its own edge and none at the opposite one.
    text->alignment = TextAlignment::Right;
    RgbaImage right = Render();
    EXPECT_GT(LitPixels(left, {140, 910, 400, 1010}), 200);
    EXPECT_EQ(LitPixels(left, {680, 910, 940, 1010}), 0);
    EXPECT_GT(LitPixels(right, {680, 910, 940, 1010}), 200);
    EXPECT_EQ(LitPixels(right, {140, 910, 400, 1010}), 0);
}

TEST_F(SceneRendererTest, AScreenshotWrittenFromTheSurfaceHoldsTheFrameReadBack) {
    AddImage("red", Solid("red", kRed), {0, 0}, {4, 4});
    Image* blue = AddImage("blue", Solid("blue", kBlue), {1, 1}, {2, 6});
    // Half transparency makes the frame hold blended colours, so the comparison covers more than
    // the pure sprite colours.
    blue->color = {1, 1, 1, 0.5f};
    // The second size has a scale that is not a whole number and side bars: 517 / 19.2 * 10.8 is
    // about 291 of its 333 columns.
    for (auto [width, height] : std::vector<std::pair<int, int>>{{1080, 1920}, {333, 517}}) {
        OffscreenRenderer renderer(width, height, {dir.Path(), ""});
        renderer.Render(world.GetWorld());
        const std::string path = dir / ("shot" + std::to_string(width) + ".png");
        ASSERT_TRUE(renderer.WritePng(path));
        RgbaImage back = RgbaImage::ReadPng(path);
        RgbaImage read = renderer.ReadPixels();
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, height);
        // Compared with == inside EXPECT_TRUE, so a failure prints the size and not millions of
        // bytes.
        EXPECT_TRUE(back.pixels == read.pixels) << width << "x" << height;
    }
}

TEST(RgbaImageTest, PngRoundTripKeepsEveryPixelAndABadPathFailsWithALogLine) {
    TempDir dir;
    RgbaImage picture;
    picture.width = 3;
    picture.height = 2;
    // Six pixels with alphas from 0 to 255. The third is fully transparent yet blue, so it comes
    // back intact only if colour is stored independently of alpha.
    picture.pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 9, 9, 9, 255, 200, 100, 50, 25};
    ASSERT_TRUE(picture.WritePng(dir / "p.png"));
    RgbaImage back = RgbaImage::ReadPng(dir / "p.png");
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, picture.pixels);

    LogCapture capture;
    // WritePng does not create missing folders: it returns false and logs an error that names the
    // path.
    EXPECT_FALSE(picture.WritePng(dir / "missing-folder/p.png"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing-folder/p.png"));
    // An unreadable file gives an empty image, which callers can test for with Empty().
    EXPECT_TRUE(RgbaImage::ReadPng(dir / "none.png").Empty());
}

}  // namespace
}  // namespace snackboard
