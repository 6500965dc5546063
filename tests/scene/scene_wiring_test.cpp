// The real scene wires without a single warning, and each reference of the controller and the piece templates lands on
// its own object.
#include <gtest/gtest.h>

#include "core/game_root.h"
#include "engine/box_area.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "engine/world.h"
#include "guests/guest_root.h"
#include "pieces/checker.h"
#include "pieces/food_item.h"
#include "pieces/image_progress_bar.h"
#include "scene/scene_builder.h"
#include "support/running_game.h"

namespace snackboard {
namespace {

// Compares where references of the built scene point with the object paths they should have. Each
// reference is turned into the names from its topmost parent down to the object, joined by
// slashes, and that text is matched against a literal. Reading the references needs only Build();
// the tests that look at log lines or at cloned pieces and cells also set tutorial_show and then
// call Start(). A null object gives an empty path.
std::string PathOf(const GameObject* object) {
    std::string path;
    // The path grows from the leaf upwards: "ProgressFill", then "ProgressBack/ProgressFill", then
    // "Splash/ProgressBack/ProgressFill". The slash is added only when something already follows,
    // so a path has none at its end.
    for (; object; object = object->Parent()) path = object->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

// An empty reference yields "(unset)", so a failure tells it apart from a wrong target. A
// component is named by the object that owns it, so the path proves the object but not which of
// its components is meant. The branch must be if constexpr, because only the one that fits T is
// compiled.
template <typename T>
std::string PathOf(const Ref<T>& ref) {
    if (!ref) return "(unset)";
    if constexpr (std::is_base_of_v<GameObject, T>) {
        return PathOf(ref.Get());
    } else {
        return PathOf(ref->Owner());
    }
}

TEST(SceneWiring, BuildsAndStartsWithoutAWiringWarning) {
    // Declared ahead of the game, so it exists before anything is built or started and is
    // destroyed after the game.
    LogCapture log;
    testing::RunningGame game;
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    // Wiring problems are reported by the builder ("scene: ...") and by the board when it meets a
    // template or container that is missing ("board: ...").
    for (const LogLine& line : log.Lines()) {
        // rfind with position 0 can match only at the very start, so this is a prefix test;
        // "board:" further inside a message does not count as wiring.
        const bool wiring = line.text.rfind("scene:", 0) == 0 || line.text.rfind("board:", 0) == 0;
        EXPECT_FALSE(line.level >= LogLevel::Warning && wiring) << line.text;
    }
}

TEST(SceneWiring, ControllerReferencesLandOnTheirObjects) {
    testing::RunningGame game;
    game.Build();
    GameRoot& root = *game.root;
    // The paths are computed while the table is filled, so the loop below only compares strings,
    // and one wrong reference does not hide the next. The last four are templates: they have no
    // parent, so their path is a single name.
    const std::pair<std::string, std::string> cases[] = {
        {PathOf(root.splash), "Splash"},
        {PathOf(root.progressImg), "Splash/ProgressBack/ProgressFill"},
        {PathOf(root.progressText), "Splash/ProgressText"},
        {PathOf(root.coinFlyPivot), "Counter/Canvas/CoinFlyPivot"},
        {PathOf(root.expFlyPivot), "Counter/Canvas/ExpFlyPivot"},
        {PathOf(root.expProgressBar), "TopBar/ExpBar/ExpFill"},
        {PathOf(root.coinIcon), "TopBar/CoinLabel/CoinIcon"},
        {PathOf(root.expIcon), "TopBar/ExpIcon"},
        {PathOf(root.recycleCoin), "BottomBar/RecycleBin/RecycleCoin"},
        {PathOf(root.recycleCoinText), "BottomBar/RecycleBin/RecycleCoin/RecycleCoinText"},
        {PathOf(root.coinTxt), "TopBar/CoinLabel/CoinText"},
        {PathOf(root.playerLevelTxt), "TopBar/LevelBadge/PlayerLevelText"},
        {PathOf(root.expUpdateTxt), "TopBar/ExpBar/ExpUpdateText"},
        {PathOf(root.recycleCollider), "BottomBar/RecycleBin"},
        {PathOf(root.canvas), "Counter/Canvas"},
        {PathOf(root.mGuestRoot), "Counter/GuestRoot"},
        {PathOf(root.foodItemPrefab), "FoodItem"},
        {PathOf(root.checkerPrefab), "Checker"},
        {PathOf(root.coinPrefab), "CoinFly"},
        {PathOf(root.expPrefab), "ExpFly"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // The index matters as well as the set: entry 9 has to be Container_9, since cells and pieces
    // are found under their container's number.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(PathOf(root.foodContainers[i]), "Board/Container_" + std::to_string(i));
    // A path is only a name, and a placed cell is called "Checker" too, so the two templates are
    // also compared by identity with the registered ones.
    EXPECT_EQ(root.foodItemPrefab.Get(), game.tw.GetWorld().FindTemplate("prefabs/food_item"));
    EXPECT_EQ(root.checkerPrefab.Get(), game.tw.GetWorld().FindTemplate("prefabs/checker"));
    // The flying icons end with the counter icons' own "Popup".
    EXPECT_NE(root.coinIcon->GetComponent<UiAnimation>(), nullptr);
    EXPECT_NE(root.expIcon->GetComponent<UiAnimation>(), nullptr);
}

TEST(SceneWiring, PieceAndCellTemplatesPointInsideThemselves) {
    testing::RunningGame game;
    game.Build();
    auto* food = game.root->foodItemPrefab->GetComponent<FoodItem>();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(PathOf(food->foodImg), "FoodItem/FoodImg");
    EXPECT_EQ(PathOf(food->fullLevelIcon), "FoodItem/FullLevelIcon");
    EXPECT_EQ(PathOf(food->reqOKIcon), "FoodItem/ReqOKIcon");
    EXPECT_EQ(PathOf(food->tutorialImg), "FoodItem/TutorialImg");
    auto* cell = game.root->checkerPrefab->GetComponent<Checker>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(PathOf(cell->unlockCoin), "Checker/UnlockCoin");
    EXPECT_EQ(PathOf(cell->unlockLevel), "Checker/UnlockLevel");
    EXPECT_EQ(PathOf(cell->lockImg), "Checker/Lock");
    EXPECT_EQ(PathOf(cell->unlockCoinTxt), "Checker/UnlockCoin/UnlockCoinTxt");
    EXPECT_EQ(PathOf(cell->unlockLevelTxt), "Checker/UnlockLevel/UnlockLevelTxt");
    EXPECT_EQ(PathOf(cell->unlockButton), "Checker/UnlockCoin/UnlockButton");

    // A clone's references point into the clone, not back at the template.
    game.tw.Store().SetInt("tutorial_show", 1);
    ASSERT_TRUE(game.Start());
    // The piece made for cell 2,1 is named "2_1" and hangs under Container_9, in line with four
    // cells to a row: 2 * 4 + 1 = 9. Had the clone kept the template's reference, the path would
    // read "FoodItem/FoodImg".
    FoodItem* piece = game.root->CreateFoodItem(2, 1, 0, 0);
    EXPECT_EQ(PathOf(piece->foodImg), "Board/Container_9/2_1/FoodImg");
    Checker* placed = game.root->checkerItems[2][1].Get();
    EXPECT_EQ(PathOf(placed->unlockButton), "Board/Container_9/Checker/UnlockCoin/UnlockButton");
    // The placed cell keeps the template's name, so only the "Board/Container_9" in front shows
    // that the reference moved to the clone.
    EXPECT_EQ(PathOf(placed->collider), "Board/Container_9/Checker");
}

TEST(SceneWiring, DebugStripIsHiddenUnlessAskedFor) {
    testing::RunningGame game;
    game.Build();
    // Find reaches inactive objects as well, so the strip and its buttons are present in the scene
    // and merely switched off.
    GameObject* strip = game.tw.Find("DebugStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->ActiveSelf());
    EXPECT_NE(game.tw.Find("DebugStrip/ResetButton")->GetComponent<Button>(), nullptr);
    EXPECT_NE(game.tw.Find("DebugStrip/DebugButton")->GetComponent<Button>(), nullptr);
}

}  // namespace
}  // namespace snackboard
