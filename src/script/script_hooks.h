// ScriptHooks: what the headless script runner can dump and where it can click, extended by each area.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_fields.h"
#include "engine/math_types.h"

namespace snackboard {

class World;
class GameObject;
class GameRoot;
class InputField;

// What a hook may look at: the running world and its game controller.
struct ScriptContext {
    World& world;
    GameRoot& root;
};

// Where a target is on screen, in world units, or why it cannot be pressed now.
struct TargetPoint {
    std::optional<Vec2> point;
    std::string error;

    static TargetPoint At(Vec2 p) { return {p, {}}; }
    static TargetPoint Fail(std::string why) { return {std::nullopt, std::move(why)}; }
};

class ScriptHooks {
public:
    // Adds keys to the one JSON object a `dump` prints. Sections run in the order they were added,
    // so the keys of earlier areas come first and never move.
    using DumpSection = std::function<void(const ScriptContext&, Json& line)>;
    // `argument` is the rest of the target text after its word ("1,2" of "unlock 1,2"), or the
    // whole text for a pattern target.
    using TargetResolver = std::function<TargetPoint(const ScriptContext&, const std::string& argument)>;

    void AddDumpSection(std::string name, DumpSection section);
    // A target named by a word ("bin", "unlock"); takesArgument targets read the rest of the text.
    void AddTarget(std::string word, TargetResolver resolver, bool takesArgument = false);
    // A target whose whole text has a shape that `matches` recognises ("R,C").
    void AddPatternTarget(std::function<bool(std::string_view)> matches, TargetResolver resolver);
    // A text field `type WORD "TEXT"` can fill; null (with why) when it is not there now.
    using FieldResolver = std::function<InputField*(const ScriptContext&, std::string& error)>;
    void AddTextField(std::string word, FieldResolver resolver);
    InputField* ResolveField(const ScriptContext& context, const std::string& word, std::string& error) const;

    Json Dump(const ScriptContext& context) const;
    TargetPoint Resolve(const ScriptContext& context, const std::string& text) const;
    std::vector<std::string> DumpSectionNames() const;

private:
    struct Named {
        std::string word;
        TargetResolver resolve;
        bool takesArgument;
    };
    struct Pattern {
        std::function<bool(std::string_view)> matches;
        TargetResolver resolve;
    };
    std::vector<std::pair<std::string, DumpSection>> sections;
    std::vector<Named> named;
    std::vector<Pattern> patterns;
    std::vector<std::pair<std::string, FieldResolver>> fields;
};

// The centre of an object that is shown and inside the camera's view, or why not; `what` names
// it in the message.
TargetPoint OnScreen(const ScriptContext& context, const GameObject* object, std::string_view what);

// Every area's hooks, installed in a fixed order (see script_hooks.cpp for the list).
void InstallScriptHooks(ScriptHooks& hooks);
// The board, counters and flags; the first section of every dump.
void AddBoardScriptHooks(ScriptHooks& hooks);
// What the hand holds, the bin's label and the idle clock.
void AddDragScriptHooks(ScriptHooks& hooks);
void AddUiScriptHooks(ScriptHooks& hooks);
// "events": what the game sent to analytics since the previous dump.
void AddAnalyticsScriptHooks(ScriptHooks& hooks);
// "verify" and the stored verification keys; the panel's buttons and its two text fields.
void AddVerifyScriptHooks(ScriptHooks& hooks);
// The guest at the counter, the rotation, the queue and the sounds; the guest's mouth as a target.
void AddGuestScriptHooks(ScriptHooks& hooks);
// "requests", "requestBarShown" and "purchase": the request slots and the kitchen.
void AddKitchenScriptHooks(ScriptHooks& hooks);
// "tutorial": the pointer, the ghosts and the idle hint.
void AddTutorialScriptHooks(ScriptHooks& hooks);

}  // namespace snackboard
