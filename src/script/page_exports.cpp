// The page's exports: in the browser build only; elsewhere watching a session costs nothing.
#include "script/page_exports.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "core/game_root.h"
#include "engine/camera.h"
#include "engine/json_fields.h"
#include "scene/game_session.h"
#include "script/script_hooks.h"
#endif

namespace {

snackboard::GameSession* pageSession = nullptr;

}  // namespace

void snackboard::WatchPageSession(GameSession* session) { pageSession = session; }

#ifdef __EMSCRIPTEN__

// The script runner's dump of the running page, one JSON line; null before the board is up.
// The page's tests read the game's state through it; the text lives until the next call.
namespace {

const snackboard::ScriptHooks& PageHooks() {
    static const snackboard::ScriptHooks hooks = [] {
        snackboard::ScriptHooks installed;
        snackboard::InstallScriptHooks(installed);
        return installed;
    }();
    return hooks;
}

snackboard::GameRoot* RunningRoot() {
    using namespace snackboard;
    GameRoot* root = pageSession ? pageSession->Root() : nullptr;
    return root && root->startupState == StartupState::Running ? root : nullptr;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* snackboard_dump() {
    using namespace snackboard;
    static std::string text;
    GameRoot* root = RunningRoot();
    if (!root) return nullptr;
    text = DumpJson(PageHooks().Dump(ScriptContext{pageSession->GetWorld(), *root}));
    return text.c_str();
}

// Where a script target ("purchase", "0,1", "guest") is on the canvas, in its pixels, as
// {"x": .., "y": ..} or {"error": ..}: the page's tests touch there, through the real input path.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snackboard_target(const char* name) {
    using namespace snackboard;
    static std::string text;
    GameRoot* root = RunningRoot();
    Camera* camera = root ? Camera::Main(pageSession->GetWorld()) : nullptr;
    Json answer = Json::object();
    if (!camera) {
        answer["error"] = "the board is not up";
    } else {
        TargetPoint target = PageHooks().Resolve(ScriptContext{pageSession->GetWorld(), *root}, name ? name : "");
        if (target.point) {
            const Vec2 screen = camera->WorldToScreenPoint({target.point->x, target.point->y, 0});
            answer["x"] = screen.x;
            answer["y"] = screen.y;
        } else {
            answer["error"] = target.error;
        }
    }
    text = DumpJson(answer);
    return text.c_str();
}
#endif
