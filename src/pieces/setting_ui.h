// SettingUI: the settings panel: sound and music toggles, the language, the policy pages and the close button.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ref_remapper.h"

namespace snackboard {

class ToggleButton;

class SettingUI : public Behaviour<SettingUI> {
public:
    Ref<ToggleButton> musicOnBtn;
    Ref<ToggleButton> soundOnBtn;
    // Page addresses, from the settings.
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;

    void Awake() override;
    void VisitRefs(RefRemapper& remap) override { remap(musicOnBtn)(soundOnBtn); }

    void OnClickPrivacyBtn();
    void OnClickServiceBtn();
    void OnClickClose();
    // The next language of the string table, stored as the player's choice.
    void OnClickLanguageBtn();

private:
    void OnValueChanged();
    void OpenPage(const std::string& url, const char* what);
};

}  // namespace snackboard
