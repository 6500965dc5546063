// UI elements: element boxes from pivot and scale, image fill, aspect, native size and sprite names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/world.h"
#include "support/make_sprite.h"

namespace snackboard {
namespace {

using snackboard::testing::MakeSprite;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-5f);
    EXPECT_NEAR(r.y, y, 1e-5f);
    EXPECT_NEAR(r.width, w, 1e-5f);
    EXPECT_NEAR(r.height, h, 1e-5f);
}

TEST(RectTransform, BoxFollowsPivotPositionAndLossyScale) {
    World world;
    GameObject* parent = world.CreateObject("panel");
    parent->SetLocalScale({2, 1, 1});
    GameObject* o = world.CreateObject("bar", parent);
    o->SetLocalPosition({1, 3});
    auto& rect = RectTransform::Of(*o);
    EXPECT_EQ(&RectTransform::Of(*o), &rect);  // one per object
    rect.SetSize({1.5f, 0.5f});
    ExpectRect(rect.WorldRect(), 0.5f, 2.75f, 3, 0.5f);  // centre pivot, at world (2, 3)
    rect.pivot = {0, 1};                                 // top-left
    ExpectRect(rect.WorldRect(), 2, 2.5f, 3, 0.5f);
    o->SetLocalScale({-1, 1, 1});  // a mirrored element is still a box
    ExpectRect(rect.WorldRect(), -1, 2.5f, 3, 0.5f);

    LogCapture capture;
    rect.SetWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rect.Width(), 1.5f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "width nan ignored"));
}

TEST(Image, FillColourAndAspectShapeTheDrawnBox) {
    World world;
    Sprite square = MakeSprite("square", 100, 100);
    GameObject* o = world.CreateObject("progress");
    o->SetPosition({1, 1});
    RectTransform::Of(*o).SetSize({4, 2});
    auto* image = o->AddComponent<Image>();
    image->SetSprite(&square);
    image->color = {1, 0, 0, 0.5f};
    EXPECT_TRUE(image->IsVisible());
    ExpectRect(image->DrawRect(), -1, 0, 4, 2);  // stretched by default

    image->preserveAspect = true;
    ExpectRect(image->DrawRect(), 0, 0, 2, 2);  // spare width shared around the centre pivot
    RectTransform::Of(*o).pivot = {0, 0};
    o->SetPosition({-1, 0});
    ExpectRect(image->DrawRect(), -1, 0, 2, 2);  // a left pivot keeps the picture at the left

    const struct {
        float fill;
        float visible;
    } fills[] = {{0.25f, 0.25f}, {1, 1}, {0, 0}, {-0.5f, 0}, {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& f : fills) {
        image->fillAmount = f.fill;
        EXPECT_EQ(image->VisibleFill(), f.visible) << f.fill;
        EXPECT_NEAR(image->DrawRect().width, 2 * f.visible, 1e-5f) << f.fill;
        EXPECT_NEAR(image->DrawRect().x, -1, 1e-5f) << "fills from the left";
    }
    EXPECT_FALSE(image->IsVisible());  // nothing left to draw at fill 0
    image->fillAmount = 1;
    image->color.a = 0;
    EXPECT_FALSE(image->IsVisible());
    image->color.a = 1;
    image->SetSprite(nullptr);
    EXPECT_FALSE(image->IsVisible());  // no sprite shows no picture
}

TEST(Image, NativeSizeFromSpritePixelsAndSpritesByName) {
    World world;
    ResourceRegistry registry;
    registry.AddSprite(MakeSprite("food0_3", 160, 120));
    registry.AddSprite(MakeSprite("hd", 160, 120, 200));
    GameObject* o = world.CreateObject("foodImg");
    o->SetLocalScale({2, 2, 1});  // native size is the element's own size, before scale
    auto* image = o->AddComponent<Image>();
    image->resources = &registry;

    image->SetNativeSize();  // no sprite: nothing to size from
    EXPECT_EQ(o->GetComponent<RectTransform>(), nullptr);

    EXPECT_TRUE(image->SetSprite("food0_3"));
    image->SetNativeSize();  // adds the RectTransform it needs
    EXPECT_NEAR(o->GetComponent<RectTransform>()->Width(), 1.6f, 1e-6f);
    EXPECT_NEAR(o->GetComponent<RectTransform>()->Height(), 1.2f, 1e-6f);
    EXPECT_TRUE(image->SetSprite("hd"));
    image->SetNativeSize();
    EXPECT_NEAR(o->GetComponent<RectTransform>()->Width(), 0.8f, 1e-6f);

    LogCapture capture;
    EXPECT_FALSE(image->SetSprite("food7_7"));
    EXPECT_EQ(image->GetSprite(), nullptr);  // no stale picture
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "food7_7"));

    image->resources = nullptr;
    EXPECT_FALSE(image->SetSprite("hd"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no resource registry"));
}

}  // namespace
}  // namespace snackboard
