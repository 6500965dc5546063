// The test harness itself: gestures arrive through input and the camera as the game will see them.
#include "support/test_world.h"

#include <gtest/gtest.h>

#include "engine/box_area.h"
#include "engine/layer_mask.h"
#include "engine/physics_2d.h"

namespace snackboard {
namespace {

// The layers these cases name, added as a game adds its own at start-up.
[[maybe_unused]] const int kLayersAdded = (LayerMask::AddLayer("FoodItem"), LayerMask::AddLayer("Checker"));

struct PointerProbe : Behaviour<PointerProbe> {
    int downs = 0, ups = 0, heldFrames = 0;
    Vec3 lastWorld;
    void Update() override {
        Input& in = GetWorld().input;
        if (in.GetMouseButtonDown()) ++downs;
        if (in.GetMouseButton()) ++heldFrames;
        if (in.GetMouseButtonUp()) ++ups;
        lastWorld = Camera::Main(GetWorld())->ScreenToWorldPoint(in.MousePosition());
    }
};

TEST(TestWorld, DragReachesTheGameAtWorldPositionsAndFindsAreas) {
    testing::TestWorld tw;
    auto* probe = tw.GetWorld().CreateObject("probe")->AddComponent<PointerProbe>();
    GameObject* cell = tw.GetWorld().CreateObject("cell");
    cell->SetLocalPosition({2, -3});
    auto* area = cell->AddComponent<BoxArea>();
    area->SetLayer("Checker");

    tw.Drag({0, 0}, {2, -3}, 4);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->ups, 1);
    // The press and four moves, then held still until a physics step has run after the last move.
    EXPECT_GE(probe->heldFrames, 5);
    EXPECT_LE(probe->heldFrames, 7);
    EXPECT_NEAR(probe->lastWorld.x, 2, 1e-3);
    EXPECT_NEAR(probe->lastWorld.y, -3, 1e-3);
    EXPECT_EQ(tw.GetWorld().physics.OverlapPoint(probe->lastWorld.XY(), "Checker"), area);
    EXPECT_EQ(tw.Find("cell"), cell);
}

}  // namespace
}  // namespace snackboard
