// Settings layers and checks.
#include "config/game_settings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "engine/file_system.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/log_text.h"
#include "engine/url_text.h"

namespace snackboard {

namespace {

// Builds one GameSettings from four layers: settings.json in the streaming assets, the one in the
// persistent data folder, environment variables, then the command line. Each layer passes its
// values as text to Apply, which finds the setting's row in Fields and runs its setter, so a later
// layer overwrites an earlier one. A refused value is logged and leaves what the earlier layers
// set. The row also decides how much of a refused value the log shows.
enum class Shown { Value, Url, Hidden };

struct Field {
    const char* name;
    std::function<bool(GameSettings&, const std::string&)> set;
    Shown shown = Shown::Value;  // how a refused value appears in the log
    const char* rule = "";       // what a valid value looks like, for the log
};

// Accepts the text only when stof consumes all of it: "5" passes, but "5s" stops after one
// character of two and is refused. stof throws when there is no number or it is out of range, and
// the catch turns that into false. The output is written only after the checks, so a refusal
// leaves it unchanged.
bool SetSeconds(float& out, const std::string& text) {
    try {
        size_t used = 0;
        float v = std::stof(text, &used);
        // Written as !(v > 0) so that NaN, which fails the comparison, is refused along with zero
        // and negatives.
        if (used != text.size() || !(v > 0) || v > 3600) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Built on the first call and shared by the layers, so one new row opens a setting to files,
// environment and command line alike.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {"config_url",
         [](GameSettings& s, const std::string& v) {
             // Empty text passes, so a later file or the command line can clear a URL set earlier.
             if (!v.empty() && !IsHttpUrl(v)) return false;
             s.configUrl = v;
             return true;
         },
         Shown::Url, "an http:// or https:// URL"},
        {"analytics_app_id",
         [](GameSettings& s, const std::string& v) {
             if (!v.empty() && !GameSettings::IsValidAppId(v)) return false;
             s.analyticsAppId = v;
             return true;
         }},
        {"table_connect_timeout",
         [](GameSettings& s, const std::string& v) { return SetSeconds(s.tableConnectTimeout, v); }},
        {"table_total_timeout",
         [](GameSettings& s, const std::string& v) { return SetSeconds(s.tableTotalTimeout, v); }},
        {"web_connect_timeout",
         [](GameSettings& s, const std::string& v) { return SetSeconds(s.webConnectTimeout, v); }},
        {"web_total_timeout", [](GameSettings& s, const std::string& v) { return SetSeconds(s.webTotalTimeout, v); }},
        {"privacy_policy_url",
         [](GameSettings& s, const std::string& v) {
             s.privacyPolicyUrl = v;
             return true;
         }},
        {"terms_of_service_url",
         [](GameSettings& s, const std::string& v) {
             s.termsOfServiceUrl = v;
             return true;
         }},
        {"minors_policy_url",
         [](GameSettings& s, const std::string& v) {
             s.minorsPolicyUrl = v;
             return true;
         }},
        {"verify_url",
         [](GameSettings& s, const std::string& v) {
             s.verifyUrl = v;
             return true;
         }},
        {"verify_sign_key",
         [](GameSettings& s, const std::string& v) {
             s.verifySignKey = v;
             return true;
         },
         Shown::Hidden},
        {"font_path",
         [](GameSettings& s, const std::string& v) {
             s.fontPath = v;
             return true;
         }},
    };
    return fields;
}

void Apply(GameSettings& settings, const std::string& name, const std::string& value, const std::string& where) {
    for (const Field& f : Fields()) {
        if (name != f.name) continue;
        if (!f.set(settings, value)) {
            // Stays empty for a Hidden setting, so the warning names the setting without its
            // value.
            std::string shown;
            if (f.shown == Shown::Value) shown = " (\"" + ShownText(value) + "\")";
            if (f.shown == Shown::Url) shown = " (\"" + RedactUrl(value) + "\")";
            std::string rule = *f.rule ? fmt::format(", it must be {}", f.rule) : "";
            Log::Warning("settings: {}: value of \"{}\" is not valid{}{}; keeping the earlier value", where,
                         ShownText(name), shown, rule);
        }
        return;
    }
    Log::Warning("settings: {}: unknown setting \"{}\" ignored", where, ShownText(name));
}

void ApplyFile(GameSettings& settings, const std::string& path) {
    // A missing file is normal and passes without a warning; one that exists but can't be read is
    // logged.
    if (!FileSystem::Exists(path)) return;
    ReadResult read = FileSystem::ReadRegularFile(path, kSettingsFileMaxBytes);
    if (!read.ok) {
        Log::Warning("settings: {}", read.error);
        return;
    }
    ApplySettingsText(settings, read.bytes, path);
}

std::string EnvName(const std::string& name) {
    std::string out = "SNACKBOARD_";
    // For example, "font_path" becomes SNACKBOARD_FONT_PATH. The cast to unsigned char matters
    // because toupper is undefined for negative values.
    for (char c : name) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool GameSettings::IsValidAppId(const std::string& id) {
    // Uppercase A to F is refused, as is any length other than 32.
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void ApplySettingsText(GameSettings& settings, std::string_view text, const std::string& path) {
    std::optional<Json> doc = ParseJson(text, path);
    if (!doc) return;
    if (!doc->is_object()) {
        Log::Warning("settings: {}: expected a JSON object; file ignored", path);
        return;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        std::string value;
        if (it->is_string()) {
            value = it->get<std::string>();
        } else if (it->is_number()) {
            // Numbers go back to text because the setters take only text: 2.5 becomes "2.5", which
            // SetSeconds parses again.
            value = it->dump();
        } else {
            Log::Warning("settings: {}: \"{}\" must be a text or a number; ignored", path, ShownText(it.key()));
            // Skips only this entry, so the rest of the file still applies.
            continue;
        }
        Apply(settings, it.key(), value, path);
    }
}

GameSettings LoadGameSettings(const Folders& folders, const SettingsOverrides& commandLine, const EnvLookup& env) {
    GameSettings settings;
    ApplyFile(settings, FileSystem::Join(folders.streamingAssetsPath, "settings.json"));
    ApplyFile(settings, FileSystem::Join(folders.persistentDataPath, "settings.json"));
    for (const Field& f : Fields()) {
        std::string var = EnvName(f.name);
        // An empty variable counts as unset, so unlike a file or the command line, the environment
        // can't clear a setting.
        if (auto value = env(var); value && !value->empty()) Apply(settings, f.name, *value, var);
    }
    for (const auto& [name, value] : commandLine.values) Apply(settings, name, value, "command line");
    // File names are appended to the base URL, so without its slash every table would miss.
    if (!settings.configUrl.empty() && !HasFolderPath(settings.configUrl)) {
        // Done once after the last layer, so it corrects only the URL that won.
        settings.configUrl = WithFolderPath(settings.configUrl);
        Log::Warning("settings: config_url does not end in \"/\"; using {}", RedactUrl(settings.configUrl));
    }
    return settings;
}

}  // namespace snackboard
