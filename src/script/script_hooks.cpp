// The script runner's registry, and the one list of areas that add dump keys and targets to it.
#include "script/script_hooks.h"

#include <fmt/format.h>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace snackboard {

// Keeps the registry behind a script's dumps, targets and text fields. Installing lets each area
// append its entries to lists, and later lookups walk those lists front to back, so the order of
// registration decides both the order sections run in and which of two matching entries wins.
// Named targets are tried before pattern targets. Resolvers can pass an object through the
// on-screen check, which turns a missing, hidden or out-of-view object into an error message
// instead of a point.
void InstallScriptHooks(ScriptHooks& hooks) {
    // One line per area, in the order their keys appear in a dump. Add yours at the end.
    AddBoardScriptHooks(hooks);
    AddAnalyticsScriptHooks(hooks);
    AddGuestScriptHooks(hooks);
    AddKitchenScriptHooks(hooks);
    AddVerifyScriptHooks(hooks);
    AddTutorialScriptHooks(hooks);
    AddDragScriptHooks(hooks);
    AddUiScriptHooks(hooks);
}

void ScriptHooks::AddDumpSection(std::string name, DumpSection section) {
    sections.emplace_back(std::move(name), std::move(section));
}

void ScriptHooks::AddTarget(std::string word, TargetResolver resolver, bool takesArgument) {
    named.push_back({std::move(word), std::move(resolver), takesArgument});
}

void ScriptHooks::AddPatternTarget(std::function<bool(std::string_view)> matches, TargetResolver resolver) {
    patterns.push_back({std::move(matches), std::move(resolver)});
}

Json ScriptHooks::Dump(const ScriptContext& context) const {
    Json line = Json::object();
    for (const auto& [name, section] : sections) section(context, line);
    return line;
}

TargetPoint ScriptHooks::Resolve(const ScriptContext& context, const std::string& text) const {
    // Splits at the first space only: "unlock 1,2" gives the word "unlock" and the rest "1,2".
    // Without a space, find returns npos and substr(0, npos) takes the whole text as the word.
    const size_t space = text.find(' ');
    const std::string word = text.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    for (const Named& target : named) {
        if (target.word != word) continue;
        if (target.takesArgument && rest.empty())
            return TargetPoint::Fail(fmt::format("target {} needs an argument", word));
        // A matching word settles the outcome: "language x" fails here, because that target takes
        // no argument, and is not offered to the patterns.
        if (!target.takesArgument && !rest.empty())
            return TargetPoint::Fail(fmt::format("unknown target \"{}\"", text));
        return target.resolve(context, rest);
    }
    for (const Pattern& target : patterns) {
        if (target.matches(text)) return target.resolve(context, text);
    }
    return TargetPoint::Fail(fmt::format("unknown target \"{}\"", text));
}

void ScriptHooks::AddTextField(std::string word, FieldResolver resolver) {
    fields.emplace_back(std::move(word), std::move(resolver));
}

InputField* ScriptHooks::ResolveField(const ScriptContext& context, const std::string& word, std::string& error) const {
    for (const auto& [name, resolve] : fields) {
        if (name == word) return resolve(context, error);
    }
    error = fmt::format("unknown text field \"{}\"", word);
    return nullptr;
}

std::vector<std::string> ScriptHooks::DumpSectionNames() const {
    std::vector<std::string> names;
    for (const auto& section : sections) names.push_back(section.first);
    return names;
}

TargetPoint OnScreen(const ScriptContext& context, const GameObject* object, std::string_view what) {
    if (!object || !object->ActiveInHierarchy())
        return TargetPoint::Fail(fmt::format("target {} is not on screen", what));
    const Vec3 p = object->Position();
    // Without a camera the range check is skipped and the position is returned as it stands.
    // Otherwise the object's position is tested against half the view on each side, edges
    // included: a view 8 wide centred on x = 1 accepts x from -3 to 5.
    if (Camera* camera = Camera::Main(context.world)) {
        const Vec2 size = camera->ViewSize();
        const Vec3 centre = camera->Owner()->Position();
        if (std::abs(p.x - centre.x) > size.x / 2 || std::abs(p.y - centre.y) > size.y / 2) {
            return TargetPoint::Fail(fmt::format("target {} is not on screen", what));
        }
    }
    return TargetPoint::At(p.XY());
}

}  // namespace snackboard
