// KitchenTest: the real scene after its start-up, with helpers to set tables, fill and free cells and record events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/resource_registry.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/food_item.h"
#include "scene/scene_builder.h"
#include "sdk/bridge_registry.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard::testing {

struct TrackedEvent {
    std::string name;
    nlohmann::ordered_json properties;
};

class KitchenTest : public ::testing::Test {
protected:
    static inline const std::string kAssets = SNACKBOARD_ASSETS_DIR;

    void SetUp() override {
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        BridgeClass analytics;
        analytics.Define("SetThinkTrackEvent", [this](const BridgeArgs& a) {
            events.push_back({a[0].get<std::string>(), a.size() > 1 ? a[1] : nlohmann::ordered_json()});
        });
        analytics.Define("SetThinkUserAdd", [this](const BridgeArgs& a) { userAdds.push_back(a[0]); });
        BridgeRegistry::Global().Register("Lumakit.Analytics", analytics);
        tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
        tw.Audio().SetAcceptAnyClip(true);
    }
    void TearDown() override {
        BridgeRegistry::Global().Unregister("Lumakit.Analytics");
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
    }

    // Builds the scene and runs the start-up; tutorialDone decides which kind of first run it is.
    void Start(bool tutorialDone) {
        if (tutorialDone) tw.Store().SetInt("tutorial_show", 1);
        root = BuildScene(tw.GetWorld(), kAssets, settings);
        ASSERT_NE(root, nullptr);
        root->packagedFolder = SNACKBOARD_TEST_TABLES_DIR;
        root->cacheFolder = dir.Path() + "/download/";
        ASSERT_TRUE(tw.RunUntil([this] { return root->startupState == StartupState::Running; }, 600));
        requests = root->requestBar.Get();
        kitchen = root->purchaseBar.Get();
        ASSERT_NE(requests, nullptr);
        ASSERT_NE(kitchen, nullptr);
    }

    World& W() { return tw.GetWorld(); }

    int PieceCount() const {
        int n = 0;
        for (const auto& row : root->foodItems)
            for (const auto& piece : row) n += piece ? 1 : 0;
        return n;
    }

    // Puts a resting piece into every free open cell.
    void FillBoard(int level = 0) {
        for (Vec2Int cell : root->GetEmptyCheckerList()) root->CreateFoodItem(cell.x, cell.y, 0, level);
    }

    // Takes the piece out of a cell the way a sale does, then refreshes the screen.
    void FreeCell(int row, int col) {
        Ref<FoodItem>& slot = root->foodItems[static_cast<size_t>(row)][static_cast<size_t>(col)];
        ASSERT_TRUE(slot);
        W().Destroy(slot->Owner());
        slot.Reset();
        root->UpdateUI();
    }

    // Steps frames until the kitchen has no piece in flight.
    void LandAll() { tw.StepSeconds(PurchaseBar::kFlightSeconds + 0.1); }

    std::vector<std::vector<int>> Slots() const {
        std::vector<std::vector<int>> out;
        for (const auto& item : requests->requestList) {
            out.push_back({item->info.type, item->info.level, item->isFinished ? 1 : 0});
        }
        return out;
    }

    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name ? 1 : 0;
        return n;
    }

    TempDir dir;
    TestWorld tw;
    GameSettings settings;
    GameRoot* root = nullptr;
    RequestBar* requests = nullptr;
    PurchaseBar* kitchen = nullptr;
    std::vector<TrackedEvent> events;
    std::vector<nlohmann::ordered_json> userAdds;
};

}  // namespace snackboard::testing
