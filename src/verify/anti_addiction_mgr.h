// AntiAddictionMgr: creates the real-name panel and the minors' warning, and decides when they open.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/world_ref.h"
#include "verify/verify_config.h"

namespace snackboard {

class CertifictionPanel;

class AntiAddictionMgr : public Behaviour<AntiAddictionMgr> {
public:
    // The first manager created in the current world; later ones do not replace it.
    static constexpr WorldRef<AntiAddictionMgr> Ins{};

    Ref<GameObject> cetifictionPrefeb;
    Ref<GameObject> warningPrefeb;
    Ref<GameObject> certifiction;
    Ref<GameObject> warning;
    VerifyConfig config;

    static bool IsShowAntiAddiction() { return true; }
    int systemSwitch() const { return _systemSwitch; }
    void systemSwitch(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckCertification();
    void ShowWarning();

    // After the start-up: with a service configured and no adult answer stored, the panel opens
    // (and a known minor also gets the warning). Without a service nothing ever shows.
    void OpenAtStart();
    CertifictionPanel* Panel() const;

private:
    int _systemSwitch = 0;
};

}  // namespace snackboard
