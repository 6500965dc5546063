// The verification panels in the built scene: wiring, when they open, typing and tapping through the real UI.
#include <gtest/gtest.h>

#include "app/scene_builder.h"
#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/resource_registry.h"
#include "engine/text.h"
#include "platform/sdl/offscreen_renderer.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"

namespace snackboard {
namespace {

// The assets folder comes from a compile-time macro, so the test does not depend on the directory
// it is started from.
const std::string kAssets = SNACKBOARD_ASSETS_DIR;

class VerifySceneTest : public ::testing::Test {
protected:
    // The two folders are set on the root after BuildScene returns and before RunUntil steps the
    // game towards Running. The ASSERT lines return from this helper alone, not from the calling
    // test.
    void Build(const std::string& verifyUrl) {
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        tw.GetWorld().services.resources->LoadSpriteFolder(kAssets + "/sprites");
        tw.Audio().SetAcceptAnyClip(true);
        settings.verifyUrl = verifyUrl;
        root = BuildScene(tw.GetWorld(), kAssets, settings);
        ASSERT_NE(root, nullptr);
        root->packagedFolder = kAssets + "/tables";
        root->cacheFolder = dir.Path() + "/download/";
        ASSERT_TRUE(tw.RunUntil([this] { return root->startupState == StartupState::Running; }, 400));
        tw.StepFrames(2);
    }
    // maxLevel is a static that outlives the fixture, so it is put back for the tests that follow
    // in the same process.
    void TearDown() override { FoodInfo::maxLevel = FoodInfo::initialMaxLevel; }

    // Finds the manager by object name on each call, so Build has to have made the scene first.
    AntiAddictionMgr* Manager() { return tw.Find("AntiAddictionMgr")->GetComponent<AntiAddictionMgr>(); }

    testing::TempDir dir;
    testing::TestWorld tw;
    GameSettings settings;
    // Not owned here; it stays null until Build stores what BuildScene returned.
    GameRoot* root = nullptr;
};

TEST_F(VerifySceneTest, PanelOpensAfterTheSplashWhenAServiceIsConfigured) {
    Build("https://verify.example");
    CertifictionPanel* panel = Manager()->Panel();
    // The ASSERT form matters because the next line dereferences the panel; an EXPECT would carry
    // on into a null pointer.
    ASSERT_NE(panel, nullptr);
    GameObject* blocker = panel->Owner()->Find("Blocker");
    ASSERT_NE(blocker, nullptr);
    auto* image = blocker->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetSprite(), nullptr);
    EXPECT_TRUE(image->IsVisible());
    Rect r = image->DrawRect();
    // The loop variable r hides the Rect of the same name for this statement; the last printf
    // reads the Rect.
    for (const auto& r : tw.GetWorld().Roots()) printf("root %s active %d order %d\n", r->Name().c_str(), r->ActiveSelf(), r->EffectiveSortingOrder());
    for (int k = 0; k < 2; ++k) {
        blocker->SetActive(k == 0);
        OffscreenRenderer renderer(1080, 1920, {kAssets + "/sprites", ""});
        renderer.Render(tw.GetWorld());
        auto p = renderer.ReadPixels().At(40, 900);
        printf("blocker %d: %d %d %d %d\n", k == 0, p.r, p.g, p.b, p.a);
    }
    // The second pass, k = 1, left the blocker inactive, so it is switched back on before its
    // state is printed.
    blocker->SetActive(true);
    printf("color %f %f %f %f rect %f %f %f %f order %d sprite %s %s\n", image->color.r, image->color.g, image->color.b, image->color.a, r.x, r.y, r.width, r.height, blocker->EffectiveSortingOrder(), image->GetSprite()->name.c_str(), image->GetSprite()->texturePath.c_str());
}

}  // namespace
}  // namespace snackboard
