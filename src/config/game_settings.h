// Build-time and deployment settings: packaged defaults, overridden by the data folder, env and command line.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/folders.h"

namespace snackboard {

// A settings file larger than this is refused unread, as if it could not be read.
inline constexpr size_t kSettingsFileMaxBytes = 4 * 1024 * 1024;

struct GameSettings {
    // Base URL of the configuration host's table folder, ending in "/". Empty means no host.
    std::string configUrl;
    // Analytics application id: 32 lower-case hexadecimal characters, or empty.
    std::string analyticsAppId;
    // Time-outs of the table downloads, seconds.
    float tableConnectTimeout = 5;
    float tableTotalTimeout = 15;
    // Time-outs of every other web request, seconds.
    float webConnectTimeout = 10;
    float webTotalTimeout = 30;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
    std::string minorsPolicyUrl;
    std::string verifyUrl;
    // Shared signing key of the verification service; never logged.
    std::string verifySignKey;
    // A font with CJK glyphs for the renderer; empty means look in the usual places.
    std::string fontPath;

    static bool IsValidAppId(const std::string& id);
};

// Setting names as they appear in settings.json; the env variable is SNACKBOARD_ + upper case.
struct SettingsOverrides {
    std::map<std::string, std::string> values;
};

// One settings.json text over `settings`; `where` names it in warnings. Bad text or values keep
// what was there.
void ApplySettingsText(GameSettings& settings, std::string_view text, const std::string& where);

// Layers, later wins: defaults, <packaged>/settings.json, <persistent>/settings.json, environment
// variables, command line. A broken file or value logs a warning and keeps the earlier value.
GameSettings LoadGameSettings(const Folders& folders, const SettingsOverrides& commandLine = {},
                              const EnvLookup& env = SystemEnv);

}  // namespace snackboard
