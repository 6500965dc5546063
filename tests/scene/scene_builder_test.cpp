// The built scene: every reference wired, templates registered, cells labelled, the settings panel working by taps.
#include "scene/scene_builder.h"

#include <gtest/gtest.h>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/resource_registry.h"
#include "engine/text.h"
#include "pieces/checker.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace snackboard {
namespace {

const std::string kAssets = SNACKBOARD_ASSETS_DIR;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The level limit is static and outlives a test, so it is reset both here and in TearDown
        // to keep tests independent of their order.
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        // The sprites are in the registry and the settings are filled in before BuildScene, which
        // receives both.
        tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
        tw.Audio().SetAcceptAnyClip(true);
        settings.privacyPolicyUrl = "https://example.org/privacy";
        root = BuildScene(tw.GetWorld(), kAssets, settings);
        ASSERT_NE(root, nullptr);
        // The folders can be set only once the root exists, and must be in place before the
        // start-up runs. The download folder lies in the temporary directory, so nothing cached
        // carries over from one test to the next.
        root->packagedFolder = SNACKBOARD_TEST_TABLES_DIR;
        root->cacheFolder = dir.Path() + "/download/";
    }
    void TearDown() override { FoodInfo::maxLevel = FoodInfo::initialMaxLevel; }

    void RunStartup() {
        // Steps the world until the controller reports Running, with 400 as the limit, so a
        // start-up that hangs fails instead of blocking.
        ASSERT_TRUE(tw.RunUntil([this] { return root->startupState == StartupState::Running; }, 400));
    }
    // Gives the world position of an object for Tap. The path must exist, since the result of Find
    // is used without a check.
    Vec2 At(const std::string& path) { return tw.Find(path)->Position().XY(); }

    // Declared before the world so that it is destroyed after it, and the download folder is still
    // there while the world shuts down.
    testing::TempDir dir;
    testing::TestWorld tw;
    GameSettings settings;
    GameRoot* root = nullptr;
};

TEST_F(SceneTest, EveryReferenceOfTheControllerIsWiredAndTemplatesAreRegistered) {
    EXPECT_TRUE(root->splash && root->progressImg && root->progressText && root->coinFlyPivot && root->expFlyPivot);
    EXPECT_TRUE(root->expProgressBar && root->coinIcon && root->expIcon && root->coinPrefab && root->expPrefab);
    EXPECT_TRUE(root->recycleCoin && root->recycleCoinText && root->coinTxt && root->playerLevelTxt);
    EXPECT_TRUE(root->expUpdateTxt && root->recycleCollider && root->foodItemPrefab && root->requestItemPrefab);
    EXPECT_TRUE(root->checkerPrefab && root->mainCamera && root->canvas);
    for (const auto& container : root->foodContainers) EXPECT_TRUE(container);
    // Templates are looked up by the "guests/" prefix plus the name, and each must carry both
    // named children.
    for (const char* guest : {"bear", "cat", "rabbit", "fox", "panda", "frog", "owl", "pig"}) {
        GameObject* t = tw.GetWorld().FindTemplate(std::string("guests/") + guest);
        ASSERT_NE(t, nullptr) << guest;
        EXPECT_NE(t->Find("MouseCollider"), nullptr);
        EXPECT_NE(t->Find("WatchFollower"), nullptr);
    }
    // Containers follow index = row * 4 + column: left to right, then top to bottom.
    EXPECT_LT(root->foodContainers[0]->Position().x, root->foodContainers[3]->Position().x);
    // Index 8 is row 2, column 0, so this compares the top and bottom rows of one column; y grows
    // upwards.
    EXPECT_GT(root->foodContainers[0]->Position().y, root->foodContainers[8]->Position().y);
}

TEST_F(SceneTest, CellsShowTheirLockAndLevelPromptAfterTheStartUp) {
    RunStartup();
    EXPECT_FALSE(root->splash->ActiveSelf());
    for (int n = 0; n < 12; ++n) {
        // Turns the flat index into row and column: n = 6 is row 1, column 2. The cells are read
        // after the start-up has run.
        Checker* cell = root->checkerItems[n / 4][n % 4].Get();
        ASSERT_NE(cell, nullptr) << n;
        EXPECT_EQ(cell->Owner()->Parent(), root->foodContainers[n].Get());
        const CheckerInfo& info = *root->checkerInfoList[n];
        EXPECT_EQ(cell->lockImg->Owner()->ActiveSelf(), info.isLocked) << n;
        // The level prompt needs both conditions: a locked cell whose unlock level is 0 shows its
        // lock but no prompt.
        EXPECT_EQ(cell->unlockLevel->ActiveSelf(), info.isLocked && info.unlockLevel > 0) << n;
        // Levels are stored from zero and shown from one, so a stored 4 reads "Lv5解锁". The text is
        // checked for open cells too, where the prompt is hidden.
        EXPECT_EQ(cell->unlockLevelTxt->GetText(), "Lv" + std::to_string(info.unlockLevel + 1) + "解锁");
        EXPECT_EQ(cell->unlockCoinTxt->GetText(), std::to_string(info.unlockCoin) + "金币");
    }
}

TEST_F(SceneTest, SettingsPanelOpensAndClosesByTapsAndTheSoundToggleFlipsItsKey) {
    RunStartup();
    GameObject* panel = tw.Find("SettingsPanel");
    tw.Tap(At("TopBar/SettingsButton"));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(root->isSettingShow);
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(tw.Audio().Plays().empty());
    EXPECT_EQ(tw.Audio().Plays().back().clip, "ui_click");

    tw.Tap(At("SettingsPanel/Panel/SoundToggle"));
    // The default of -1 tells a key that was not written from a stored 0. One tap must store 0, so
    // the sound counts as on beforehand.
    EXPECT_EQ(tw.Store().GetInt("is_sound_on", -1), 0);
    tw.Tap(At("SettingsPanel/Panel/PrivacyButton"));
    // Comparing the whole list also proves that the tap opened the page only once.
    EXPECT_EQ(tw.Urls().Opened(), std::vector<std::string>{"https://example.org/privacy"});

    tw.Tap(At("SettingsPanel/Panel/CloseButton"));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(root->isSettingShow);
}

TEST_F(SceneTest, EveryButtonIsAtLeastAFingerWide) {
    // 48 dp on a phone 360 dp wide is 10.8 * 48 / 360 = 1.44 world units.
    std::vector<Button*> buttons;
    for (const auto& r : tw.GetWorld().Roots()) {
        for (Button* b : r->GetComponentsInChildren<Button>()) buttons.push_back(b);
    }
    // The checker prefab is a template and not among the roots, so its buttons are collected
    // separately.
    if (GameObject* cell = tw.GetWorld().FindTemplate("prefabs/checker")) {
        for (Button* b : cell->GetComponentsInChildren<Button>()) buttons.push_back(b);
    }
    // Without a minimum count, a search that found no buttons would let the size loop pass without
    // checking anything.
    ASSERT_GE(buttons.size(), 7u);
    for (Button* b : buttons) {
        Rect r = RectTransform::Of(*b->Owner()).WorldRect();
        // The shorter side decides, so a wide but flat button fails. The small tolerance lets a
        // button of exactly 1.44 units pass despite float rounding.
        EXPECT_GE(std::min(r.width, r.height), 1.44f - 1e-4f) << b->Owner()->Name();
    }
}

}  // namespace
}  // namespace snackboard
