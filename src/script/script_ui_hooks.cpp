// The panels' part of the script runner: which panel is open, the language, a quit asked for.
#include <algorithm>

#include "core/game_root.h"
#include "engine/app_control.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/world.h"
#include "guests/special_guest_badge.h"
#include "kitchen/request_bar.h"
#include "kitchen/request_item.h"
#include "pieces/food_item.h"
#include "script/script_hooks.h"
#include "util/localization.h"

namespace snackboard {

namespace {

bool Open(const ScriptContext& context, const char* path) {
    const GameObject* object = context.world.Find(path);
    return object && object->ActiveSelf();
}

void DumpUi(const ScriptContext& context, Json& line) {
    Json ui = Json::object();
    // The topmost open panel; null while the board is in front.
    if (Open(context, "QuitPanel")) {
        ui["panel"] = "quit";
    } else if (Open(context, "SettingsPanel")) {
        ui["panel"] = "settings";
    } else {
        ui["panel"] = nullptr;
    }
    const Localization* localization = Localization::Instance();
    ui["language"] = localization ? localization->Language() : std::string();
    const AppControl* app = context.world.services.app.get();
    ui["quitRequested"] = app && app->IsQuitRequested();
    ui["binOpen"] = context.root.IsBinOpen();
    // Pieces whose tutorial ghost is on screen now, as [row, col] (a fed piece as [-1, -1]).
    Json ghosts = Json::array();
    context.root.ForEachTutorialPiece([&](FoodItem& food) {
        if (food.tutorialImg && food.tutorialImg->Owner()->ActiveInHierarchy()) {
            const bool onBoard = context.root.foodItems[static_cast<size_t>(std::clamp(food.row, 0, 2))]
                                                       [static_cast<size_t>(std::clamp(food.col, 0, 3))] == &food;
            ghosts.push_back(onBoard ? Json::array({food.row, food.col}) : Json::array({-1, -1}));
        }
    });
    ui["ghostsShown"] = std::move(ghosts);
    // The order bubble's slots on screen, as [type, level]: the served set while the bubble closes.
    Json shown = Json::array();
    if (const RequestBar* bar = context.root.requestBar.Get()) {
        for (const RequestItem* item : bar->ShownSlots())
            shown.push_back(Json::array({item->info.type, item->info.level}));
    }
    ui["shownRequests"] = std::move(shown);
    // A special guest's patience ring: whole seconds left, dots still lit and the bonus shown.
    const GameObject* guests = context.world.Find("Counter/GuestRoot");
    const SpecialGuestBadge* special = guests ? guests->GetComponent<SpecialGuestBadge>() : nullptr;
    if (special && special->WaitingGuest() && special->badge && special->badge->ActiveSelf()) {
        Json ring = Json::object();
        ring["secondsLeft"] = special->SecondsLeft();
        ring["dots"] = special->DotsShown();
        ring["bonus"] = special->bonusText ? special->bonusText->GetText() : std::string();
        ui["specialGuest"] = std::move(ring);
    } else {
        ui["specialGuest"] = nullptr;
    }
    line["ui"] = std::move(ui);
}

ScriptHooks::TargetResolver ObjectAt(std::string path, std::string what) {
    return [path = std::move(path), what = std::move(what)](const ScriptContext& context, const std::string&) {
        return OnScreen(context, context.world.Find(path), what);
    };
}

}  // namespace

void AddUiScriptHooks(ScriptHooks& hooks) {
    hooks.AddDumpSection("ui", DumpUi);
    hooks.AddTarget("language", ObjectAt("SettingsPanel/Panel/LanguageButton", "language"));
    hooks.AddTarget("quit-confirm", ObjectAt("QuitPanel/Card/QuitButton", "quit-confirm"));
    hooks.AddTarget("quit-cancel", ObjectAt("QuitPanel/Card/CancelButton", "quit-cancel"));
}

}  // namespace snackboard
