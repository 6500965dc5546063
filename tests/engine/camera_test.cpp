// Orthographic camera: the reference layout's corners, round trips, letterboxing and lookup.
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Tolerance in world units; comparisons in pixels below use the looser 1e-2.
constexpr float kTol = 1e-4f;

TEST(Camera, ReferenceLayoutCornersAndCentre) {
    World world;
    GameObject* eye = world.CreateObject("Main Camera");
    eye->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    // Half the view's height: 1920 pixels at 100 per unit are 19.2 units, and half of that is 9.6.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 100);

    struct Case {
        Vec2 screen;
        Vec2 world;
    };
    // Screen y grows downwards and world y upwards. Pixel (640, 760) lies 100 right of and 200
    // above the centre (540, 960), which at 100 pixels per unit is (1, 2).
    const Case cases[] = {
        {{0, 0}, {-5.4f, 9.6f}},       {{1080, 0}, {5.4f, 9.6f}}, {{0, 1920}, {-5.4f, -9.6f}},
        {{1080, 1920}, {5.4f, -9.6f}}, {{540, 960}, {0, 0}},      {{640, 760}, {1, 2}},
    };
    for (const Case& c : cases) {
        Vec3 w = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, kTol) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, kTol) << c.screen.x << "," << c.screen.y;
        // The point lands on the z = 0 plane, not at the camera's own z of -10.
        EXPECT_EQ(w.z, 0);
        Vec2 s = camera->WorldToScreenPoint(Vec3(c.world));
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    }

    eye->SetPosition({2, -1, -10});  // the view follows its object
    Vec3 centre = camera->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(centre.x, 2, kTol);
    EXPECT_NEAR(centre.y, -1, kTol);
}

TEST(Camera, OtherViewportsKeepTheFullHeightAndRoundTrip) {
    struct Case {
        const char* name;
        Vec2 window;
        bool letterbox;
        Vec2 topLeftWorld;  // where window pixel (0, 0) lands
        Vec2 viewSize;
    };
    // Without letterboxing the height stays 19.2 and the width follows the window: 1080 / 2400 *
    // 19.2 = 8.64, so the left edge is at -4.32. With it the view stays 10.8 by 19.2 and the
    // corner falls in a bar: in a 2000 wide window it is 1000 pixels left of centre, at -10; in a
    // 2400 high one 1200 pixels above, at 12.
    const Case cases[] = {
        {"reference", {1080, 1920}, false, {-5.4f, 9.6f}, {10.8f, 19.2f}},
        {"half size", {540, 960}, false, {-5.4f, 9.6f}, {10.8f, 19.2f}},
        {"taller phone shows less width", {1080, 2400}, false, {-4.32f, 9.6f}, {8.64f, 19.2f}},
        {"landscape shows more width", {1920, 1080}, false, {-17.0667f, 9.6f}, {34.1333f, 19.2f}},
        // Bars left and right: the window's corner lies outside the view.
        {"letterboxed wide", {2000, 1920}, true, {-10.0f, 9.6f}, {10.8f, 19.2f}},
        // Bars above and below.
        {"letterboxed tall", {1080, 2400}, true, {-5.4f, 12.0f}, {10.8f, 19.2f}},
    };
    for (const Case& c : cases) {
        World world;
        auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
        if (c.letterbox) {
            camera->SetLetterboxedViewport(c.window);
        } else {
            camera->viewportSize = c.window;
        }
        Vec3 corner = camera->ScreenToWorldPoint({0, 0});
        EXPECT_NEAR(corner.x, c.topLeftWorld.x, 1e-3f) << c.name;
        EXPECT_NEAR(corner.y, c.topLeftWorld.y, 1e-3f) << c.name;
        EXPECT_NEAR(camera->ViewSize().x, c.viewSize.x, 1e-3f) << c.name;
        EXPECT_NEAR(camera->ViewSize().y, c.viewSize.y, 1e-3f) << c.name;
        // Bars are equal on both sides, so the window's middle is the view's middle in every case.
        Vec3 centre = camera->ScreenToWorldPoint(c.window * 0.5f);
        EXPECT_NEAR(centre.x, 0, kTol) << c.name;
        EXPECT_NEAR(centre.y, 0, kTol) << c.name;
        // (13, 1777) lies below the 960 and 1080 pixel high windows, so the two conversions must
        // also be inverse outside the view.
        for (Vec2 p : {Vec2{0, 0}, Vec2{13, 1777}, c.window}) {
            Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f) << c.name;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << c.name;
        }
    }
}

TEST(Camera, UnusableSizesFallBackToTheReferenceView) {
    World world;
    auto* camera = world.CreateObject("cam")->AddComponent<Camera>();
    // A size of zero would leave no view to map pixels onto.
    camera->orthographicSize = 0;
    LogCapture capture;
    Vec3 a = camera->ScreenToWorldPoint({0, 0});
    // A second conversion with the same bad size; the count below shows that it does not log
    // again.
    camera->ScreenToWorldPoint({1, 1});
    EXPECT_NEAR(a.x, -5.4f, kTol);
    EXPECT_NEAR(a.y, 9.6f, kTol);
    EXPECT_EQ(capture.Count("unusable"), 1);
    // A window without width is refused, and the viewport is at the reference resolution
    // afterwards.
    camera->SetLetterboxedViewport({0, 100});
    EXPECT_TRUE(capture.Contains("no area"));
    EXPECT_EQ(camera->viewportSize, Camera::kReferenceResolution);
}

TEST(Camera, MainIsTheFirstActiveEnabledCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    GameObject* ui = world.CreateObject("ui");
    // Created before the scene camera, so it wins the lookup as soon as its object is active.
    auto* hidden = world.CreateObject("hidden", ui)->AddComponent<Camera>();
    hidden->Owner()->SetActive(false);
    auto* off = world.CreateObject("off")->AddComponent<Camera>();
    // Here the component is disabled while its object stays active; for "hidden" it is the other
    // way round. Either one rules a camera out.
    off->SetEnabled(false);
    auto* scene = world.CreateObject("scene")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), scene);
    hidden->Owner()->SetActive(true);
    EXPECT_EQ(Camera::Main(world), hidden);
    world.CreateTemplate("prefabs/cam")->AddComponent<Camera>();
    // No frame is stepped, so a destroyed camera must drop out of the lookup at once.
    world.Destroy(hidden->Owner());
    EXPECT_EQ(Camera::Main(world), scene);
}

}  // namespace
}  // namespace snackboard
