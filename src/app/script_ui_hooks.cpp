// The panels' part of the script runner: which panel is open, the language, a quit asked for.
#include "app/script_hooks.h"
#include "core/game_root.h"
#include "engine/app_control.h"
#include "engine/game_object.h"
#include "engine/world.h"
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
    line["ui"] = std::move(ui);
}

ScriptHooks::TargetResolver ObjectAt(std::string path, std::string what) {
    return [path, what](const ScriptContext& context, const std::string&) {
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
