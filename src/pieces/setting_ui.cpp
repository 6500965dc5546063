// SettingUI: every toggle change re-reads both stored switches into the audio manager.
#include "pieces/setting_ui.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"
#include "pieces/toggle_button.h"
#include "util/localization.h"
#include "util/store_keys.h"

namespace snackboard {

void SettingUI::Awake() {
    // Both switches share one handler. A ToggleButton that wakes after this also calls it from its
    // first display, which passes the stored values to the audio manager before any click.
    if (musicOnBtn) musicOnBtn->valueChangedCallback = [this] { OnValueChanged(); };
    if (soundOnBtn) soundOnBtn->valueChangedCallback = [this] { OnValueChanged(); };
}

void SettingUI::OnValueChanged() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // ToggleButton writes its new value to the store before it calls back, so reading here gives
    // the state after the click. A key never written counts as its default, and a value above 0
    // means on.
    KeyValueStore& store = *GetWorld().services.store;
    audio->soundOn = store.GetInt(keys::kSoundOn.name, keys::kSoundOn.defaultValue) > 0;
    audio->SetMusicOn(store.GetInt(keys::kMusicOn.name, keys::kMusicOn.defaultValue) > 0);
}

// `what` serves the log line alone. An empty address stops here with a warning, and without a URL
// service the request is dropped quietly.
void SettingUI::OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        Log::Warning("settings panel: no address set for the {} page", what);
        return;
    }
    if (auto& urls = GetWorld().services.urls) urls->Open(url);
}

void SettingUI::OnClickPrivacyBtn() { OpenPage(privacyPolicyUrl, "privacy policy"); }

void SettingUI::OnClickServiceBtn() { OpenPage(termsOfServiceUrl, "terms of service"); }

void SettingUI::OnClickLanguageBtn() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
    if (Localization* localization = Localization::Instance()) localization->NextLanguage();
}

void SettingUI::OnClickClose() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundByNameUI("ui_click");
}

}  // namespace snackboard
