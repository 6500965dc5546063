// Verification wiring: template references by object path, input fields, the manager's settings and the start-up gate.
#include "scene/verify_wiring.h"

#include <chrono>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/world.h"
#include "scene/scene_lookup.h"
#include "sdk/analytics.h"
#include "verify/anti_addiction_mgr.h"
#include "verify/certifiction_panel.h"
#include "verify/loading_spinner.h"
#include "verify/warning_panel.h"

namespace snackboard {

namespace {

// Fractions below a millisecond are cut off, not rounded: 1.5 becomes 1500 ms and 0.0004 becomes
// 0.
std::chrono::milliseconds Millis(float seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0f));
}

// Adds the input field to an object that already stands at the path under root, then ties it to
// that object's own children. A missing object is logged by SceneObject and gives null, which the
// caller stores as it is.
InputField* MakeField(GameObject& root, const std::string& path, int limit, InputContentType type) {
    GameObject* object = SceneObject(&root, path);
    if (!object) return nullptr;
    auto* field = object->AddComponent<InputField>();
    field->characterLimit = limit;
    field->contentType = type;
    // Both children are looked up with plain Find, so a missing Text or Placeholder logs no
    // warning. Without a Text child, textComponent keeps its default.
    if (GameObject* text = object->Find("Text")) field->textComponent = text->GetComponent<Text>();
    field->placeholder = object->Find("Placeholder");
    return field;
}

// Puts the panel component on the template itself and fills its references by paths relative to
// the template's root. A path that is not there logs a warning and leaves that one reference null,
// and the wiring goes on with the rest. Renaming an object in the layout therefore needs the same
// change here.
void WirePanelTemplate(GameObject& t) {
    auto* panel = t.AddComponent<CertifictionPanel>();
    panel->allWinParent = SceneObject(&t, "Window");
    panel->CertifictionWindow = SceneObject(&t, "Window/CertifictionWindow");
    // Long enough for any legal name, Han, minority or foreign.
    panel->nameInput = MakeField(t, "Window/CertifictionWindow/NameInput", 30, InputContentType::Standard);
    // The limit is the panel's own constant, so the field and the panel's idea of an ID's length
    // cannot drift apart.
    panel->idInput = MakeField(t, "Window/CertifictionWindow/IdInput", CertifictionPanel::kIdLength,
                               InputContentType::IdentityNumber);
    panel->loading = SceneObject(&t, "Window/Loading");
    panel->firstTip = SceneObject(&t, "Window/FirstTip");
    panel->SecondTip = SceneObject(&t, "Window/SecondTip");
    panel->NonFinishTip = SceneObject(&t, "Window/NonFinishTip");
    panel->NonAdultTip = SceneObject(&t, "Window/NonAdultTip");
    panel->submitButton = SceneComponent<Button>(&t, "Window/CertifictionWindow/SubmitButton");
    panel->hideButton = SceneComponent<Button>(&t, "Window/CertifictionWindow/HideButton");
    panel->detailButton = SceneComponent<Button>(&t, "Window/CertifictionWindow/DetailButton");
    panel->firstConfirmButton = SceneComponent<Button>(&t, "Window/FirstTip/ConfirmButton");
    panel->secondConfirmButton = SceneComponent<Button>(&t, "Window/SecondTip/ConfirmButton");
    panel->nonFinishConfirmButton = SceneComponent<Button>(&t, "Window/NonFinishTip/ConfirmButton");
    panel->quitButton = SceneComponent<Button>(&t, "Window/NonAdultTip/QuitButton");
    panel->minorDetailButton = SceneComponent<Button>(&t, "Window/NonAdultTip/DetailButton");
    // The ring gets its spinner here, and a layout without a ring only loses the animation after
    // the warning.
    if (GameObject* ring = SceneObject(&t, "Window/Loading/Ring")) ring->AddComponent<LoadingSpinner>();
}

void WireWarningTemplate(GameObject& t) {
    auto* warning = t.AddComponent<WarningPanel>();
    warning->movePanel = SceneObject(&t, "Anchor/MovePanel");
    warning->closeButton = SceneComponent<Button>(&t, "Anchor/MovePanel/CloseButton");
    warning->detailButton = SceneComponent<Button>(&t, "Anchor/MovePanel/DetailButton");
}

// Opens the verification once the start-up has reached the running game, so the splash is gone
// and the board is there under the panel.
class VerificationGate : public Behaviour<VerificationGate> {
public:
    // Either reference may be empty, since WireVerification passes its root on unchecked. Update
    // tests both before using them and switches the gate off when one is gone.
    Ref<GameRoot> root;
    Ref<AntiAddictionMgr> manager;

    void Update() override {
        if (!root || !manager) {
            SetEnabled(false);
            return;
        }
        // A failed start-up never opens the panel. The gate turns itself off here and the next
        // line leaves, because Failed is not Running.
        if (root->startupState == StartupState::Failed) SetEnabled(false);
        if (root->startupState != StartupState::Running) return;
        // Switched off before the call, so the opening is asked for once, whatever OpenAtStart
        // does.
        SetEnabled(false);
        manager->OpenAtStart();
    }
};

}  // namespace

// Looks up both templates, wires them, then creates the manager and its gate. Call it once per
// world: each call adds another set of components to the templates and creates another manager
// object.
AntiAddictionMgr* WireVerification(World& world, GameRoot* root, const GameSettings& settings) {
    GameObject* panelTemplate = world.FindTemplate("prefabs/certifiction_panel");
    GameObject* warningTemplate = world.FindTemplate("prefabs/warning_panel");
    // Tested before anything is created or changed, so with either template missing there is no
    // half-wired panel and no manager object, only the warning and a null result.
    if (!panelTemplate || !warningTemplate) {
        Log::Warning("scene: no verification panel templates; verification is off");
        return nullptr;
    }
    WirePanelTemplate(*panelTemplate);
    WireWarningTemplate(*warningTemplate);

    GameObject* object = world.CreateObject("AntiAddictionMgr");
    auto* manager = object->AddComponent<AntiAddictionMgr>();
    manager->cetifictionPrefeb = panelTemplate;
    manager->warningPrefeb = warningTemplate;
    manager->config.baseUrl = settings.verifyUrl;
    manager->config.signKey = settings.verifySignKey;
    manager->config.policyUrl = settings.minorsPolicyUrl;
    manager->config.requestOptions.connectTimeout = Millis(settings.webConnectTimeout);
    manager->config.requestOptions.totalTimeout = Millis(settings.webTotalTimeout);
    // Kept as a callback, so the id is read from analytics when the manager's side calls it and
    // not at wiring time.
    manager->config.distinctId = [] { return Lumakit::Analytics::getThinkDataDistinctId(); };

    // The gate sits on the manager's own object and only waits. The panel is not opened from this
    // function.
    auto* gate = object->AddComponent<VerificationGate>();
    gate->root = root;
    gate->manager = manager;
    return manager;
}

}  // namespace snackboard
