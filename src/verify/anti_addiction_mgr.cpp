// AntiAddictionMgr: the first instance is the global one; panels are cloned from their templates.
#include "verify/anti_addiction_mgr.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "verify/addiction_data.h"
#include "verify/certifiction_panel.h"

namespace snackboard {

void AntiAddictionMgr::Awake() {
    if (!Ins) Ins = this;
}

// Our scenes never change, so there is nothing to mark to survive them.
void AntiAddictionMgr::Start() {}

void AntiAddictionMgr::OnDestroy() {
    if (Ins.Get() == this) Ins.Reset();
}

void AntiAddictionMgr::systemSwitch(int value) {
    _systemSwitch = value;
    Log::Info("_systemSwitch: {}", value);
}

void AntiAddictionMgr::CheckCertification() {
    if (!cetifictionPrefeb) {
        Log::Warning("AntiAddictionMgr: no verification panel template");
        return;
    }
    // One panel at a time: a second check replaces the first rather than stacking.
    if (certifiction) GetWorld().Destroy(certifiction);
    GameObject* clone = GetWorld().Instantiate(*cetifictionPrefeb, nullptr);
    certifiction = clone;
    auto* panel = clone->GetComponent<CertifictionPanel>();
    if (!panel) {
        Log::Warning("AntiAddictionMgr: the verification panel template has no CertifictionPanel");
        return;
    }
    panel->config = config;
    Ref<AntiAddictionMgr> self(this);
    panel->onMinorVerified = [self] {
        if (self) self->ShowWarning();
    };
    panel->Init();
    panel->ShowPanel();
}

void AntiAddictionMgr::ShowWarning() {
    if (!warningPrefeb) {
        Log::Warning("AntiAddictionMgr: no warning panel template");
        return;
    }
    if (warning) GetWorld().Destroy(warning);
    warning = GetWorld().Instantiate(*warningPrefeb, nullptr);
}

void AntiAddictionMgr::OpenAtStart() {
    if (!config.Enabled()) return;
    int adult = addictionData::getAdult(*GetWorld().services.store);
    if (adult == 1) return;
    CheckCertification();
    if (adult == 0) ShowWarning();
}

CertifictionPanel* AntiAddictionMgr::Panel() const {
    return certifiction ? certifiction->GetComponent<CertifictionPanel>() : nullptr;
}

}  // namespace snackboard
