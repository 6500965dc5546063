// The verification part of the script runner: the panel's state and stored answer, its buttons and its two fields.
#include <fmt/format.h>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/key_value_store.h"
#include "engine/world.h"
#include "script/script_hooks.h"
#include "util/store_keys.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"

namespace snackboard {

namespace {

// Gives a script access to the verification panel through a dump section, button targets and text
// fields. Each hook looks up the manager and its panel when it is used, so the hooks can be
// installed before a panel exists. Without a panel the dump writes null for it, and the targets
// and fields report an error. The stored values come from the key-value store and are dumped
// either way.
CertifictionPanel* Panel() {
    AntiAddictionMgr* manager = AntiAddictionMgr::Ins.Get();
    return manager ? manager->Panel() : nullptr;
}

// An unset reference counts as not shown, so the dump needs no null check for each part.
bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// The panel's buttons by the words a script uses for them.
Ref<Button> CertifictionPanel::*ButtonFor(const std::string& word) {
    // The result is a pointer to a member, so it can be applied to whichever panel exists at the
    // time. The words here must cover the list in AddVerifyScriptHooks: a word found only there
    // would give null, and applying that to a panel is undefined.
    if (word == "submit") return &CertifictionPanel::submitButton;
    if (word == "hide") return &CertifictionPanel::hideButton;
    if (word == "first") return &CertifictionPanel::firstConfirmButton;
    if (word == "second") return &CertifictionPanel::secondConfirmButton;
    if (word == "nonfinish") return &CertifictionPanel::nonFinishConfirmButton;
    if (word == "detail") return &CertifictionPanel::detailButton;
    if (word == "quit") return &CertifictionPanel::quitButton;
    return nullptr;
}

}  // namespace

void AddVerifyScriptHooks(ScriptHooks& hooks) {
    // The shown parts of the panel (null while there is none) and the stored answer. Never the
    // typed name or number.
    hooks.AddDumpSection("verify", [](const ScriptContext& context, Json& line) {
        CertifictionPanel* panel = Panel();
        if (!panel) {
            line["verify"] = nullptr;
        } else {
            AntiAddictionMgr* manager = AntiAddictionMgr::Ins.Get();
            line["verify"] =
                Json{{"panel", panel->Owner()->ActiveInHierarchy()}, {"loading", Shown(panel->loading)},
                     {"firstTip", Shown(panel->firstTip)},           {"SecondTip", Shown(panel->SecondTip)},
                     {"NonFinishTip", Shown(panel->NonFinishTip)},   {"NonAdultTip", Shown(panel->NonAdultTip)},
                     {"warning", manager && Shown(manager->warning)}};
        }
        const KeyValueStore& store = *context.world.services.store;
        line["Adult"] = store.GetInt(keys::kAdult.name, keys::kAdult.defaultValue);
        line["verifyTime"] = store.GetInt(keys::kVerifyTime.name, keys::kVerifyTime.defaultValue);
        // A date that was never stored is null. The two numbers above fall back to their defaults
        // instead, so a dump cannot tell a default from the same value stored.
        line["verifyDate"] = store.HasKey(keys::kVerifyDate) ? Json(store.GetString(keys::kVerifyDate)) : Json(nullptr);
    });
    for (const char* word : {"submit", "hide", "first", "second", "nonfinish", "detail", "quit"}) {
        // The lambda outlives this loop, so it keeps its own copy of the word.
        hooks.AddTarget(word, [word = std::string(word)](const ScriptContext& context, const std::string&) {
            CertifictionPanel* panel = Panel();
            if (!panel) return TargetPoint::Fail(fmt::format("target {}: no verification panel", word));
            const Ref<Button>& button = panel->*ButtonFor(word);
            // An unset button is passed on as null, which OnScreen reports as not on screen.
            return OnScreen(context, button ? button->Owner() : nullptr, word);
        });
    }
    for (const char* word : {"name", "id"}) {
        hooks.AddTextField(word, [word = std::string(word)](const ScriptContext&, std::string& error) -> InputField* {
            CertifictionPanel* panel = Panel();
            InputField* field = panel ? (word == "name" ? panel->nameInput.Get() : panel->idInput.Get()) : nullptr;
            // One error covers a missing panel, a missing field and a hidden one. The camera's
            // view is not checked, since typing needs no point to press.
            if (!field || !field->Owner()->ActiveInHierarchy()) {
                error = fmt::format("type {}: the verification panel's field is not on screen", word);
                return nullptr;
            }
            return field;
        });
    }
}

}  // namespace snackboard
