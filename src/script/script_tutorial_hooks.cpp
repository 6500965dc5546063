// The tutorial's part of the script runner: the purchase pointer, the gliding ghosts and the idle hint in a dump.
#include "core/game_root.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui_animation.h"
#include "kitchen/purchase_bar.h"
#include "pieces/food_item.h"
#include "script/script_hooks.h"

namespace snackboard {

namespace {

// Adds one dump section for the tutorial: the pointer's text, the pieces with a gliding ghost or a
// playing shake, and the level of the idle hint. It reads the purchase bar and walks the board
// once. A pointer or hint that is not showing is null, while no ghosts or shakes give empty lists.
void DumpTutorial(const ScriptContext& context, Json& line) {
    GameRoot& root = context.root;
    Json tutorial = Json::object();
    const PurchaseBar* bar = root.purchaseBar.Get();
    const bool pointerShown = bar && bar->tutorialIcon && bar->tutorialIcon->Owner()->ActiveInHierarchy();
    // A shown pointer without a text object gives an empty string, which keeps it apart from the
    // null of a hidden one.
    tutorial["pointer"] =
        pointerShown ? Json(bar->tutorialText ? bar->tutorialText->GetText() : std::string()) : Json();
    Json ghosts = Json::array();
    Json shaking = Json::array();
    for (const auto& row : root.foodItems) {
        for (const auto& slot : row) {
            const FoodItem* food = slot.Get();
            if (!food) continue;
            // The two tests are independent, so one piece can be in both lists.
            if (food->IsGhostGliding()) ghosts.push_back(Json::array({food->row, food->col}));
            if (food->animator && food->animator->IsPlaying("Shake"))
                shaking.push_back(Json::array({food->row, food->col}));
        }
    }
    tutorial["ghosts"] = std::move(ghosts);
    tutorial["hint"] = root.isHintAnimPlaying ? Json(root.lastHintLevel) : Json();
    tutorial["shaking"] = std::move(shaking);
    line["tutorial"] = std::move(tutorial);
}

}  // namespace

void AddTutorialScriptHooks(ScriptHooks& hooks) { hooks.AddDumpSection("tutorial", DumpTutorial); }

}  // namespace snackboard
