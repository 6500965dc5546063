// StringTable: reading the table, picking a language, lookups with their fallbacks.
#include "util/string_table.h"

#include <algorithm>
#include <cctype>

#include "engine/json_fields.h"
#include "engine/log.h"

namespace snackboard {

// Reads the table's JSON into maps of text by key and language and answers lookups with fallbacks.
// Load fills the language list and the texts, SetLanguage accepts only a listed language, and Get
// hands the current one to GetIn, which tries that language, then Chinese, then the key itself. A
// repeated Load adds to the texts already held and overwrites those with the same key and
// language. Keys not found are remembered in a mutable map, so a const lookup can return a
// reference and warn once.
bool StringTable::Load(std::string_view json, std::string_view where) {
    std::optional<Json> doc = ParseJson(json, where);
    if (!doc || !doc->is_object()) {
        Log::Error("strings {}: not a JSON object; every text shows as its key", where);
        return false;
    }
    if (auto it = doc->find("languages"); it != doc->end() && it->is_array()) {
        std::vector<std::string> read;
        for (const auto& l : *it) {
            if (l.is_string() && !l.get<std::string>().empty()) read.push_back(l.get<std::string>());
        }
        // GetIn falls back to Chinese, so it is put in front of a list that lacks it: ["en"]
        // becomes ["zh", "en"], and an empty list still offers "zh".
        if (std::find(read.begin(), read.end(), kDefaultLanguage) == read.end())
            read.insert(read.begin(), kDefaultLanguage);
        languages = std::move(read);
    } else {
        Log::Warning("strings {}: no \"languages\" list; only Chinese is offered", where);
    }
    auto it = doc->find("texts");
    if (it == doc->end() || !it->is_object()) {
        Log::Error("strings {}: no \"texts\" object; every text shows as its key", where);
        return false;
    }
    for (const auto& [key, entry] : it->items()) {
        if (!entry.is_object()) {
            Log::Warning("strings {}: \"{}\" is not an object of texts by language; skipped", where, key);
            continue;
        }
        // This creates the entry even when all its texts are then skipped; GetIn finds such a key,
        // gets nothing from either language and shows the key.
        auto& byLanguage = texts[key];
        for (const auto& [lang, text] : entry.items()) {
            if (text.is_string()) {
                byLanguage[lang] = text.get<std::string>();
            } else {
                Log::Warning("strings {}: \"{}\".\"{}\" is not a text; skipped", where, key, lang);
            }
        }
        if (!byLanguage.contains(kDefaultLanguage)) {
            Log::Warning("strings {}: \"{}\" has no Chinese text", where, key);
        }
    }
    return true;
}

bool StringTable::HasLanguage(std::string_view l) const {
    return std::find(languages.begin(), languages.end(), l) != languages.end();
}

bool StringTable::SetLanguage(std::string_view l) {
    if (!HasLanguage(l)) {
        Log::Warning("strings: no language \"{}\"; staying with \"{}\"", l, language);
        return false;
    }
    language = std::string(l);
    return true;
}

const std::string& StringTable::Get(std::string_view key) const { return GetIn(key, language); }

const std::string& StringTable::GetIn(std::string_view key, std::string_view l) const {
    if (auto it = texts.find(key); it != texts.end()) {
        if (auto t = it->second.find(l); t != it->second.end()) return t->second;
        if (auto t = it->second.find(kDefaultLanguage); t != it->second.end()) return t->second;
    }
    auto m = missing.find(key);
    if (m == missing.end()) {
        Log::Warning("strings: no text \"{}\"; the key is shown", key);
        // Map nodes do not move, so a reference returned earlier stays valid while more missing
        // keys are added.
        m = missing.emplace(std::string(key), std::string(key)).first;
    }
    return m->second;
}

void StringTable::WarnBadPattern(std::string_view key, const char* why) const {
    Log::Warning("strings: the text \"{}\" ({}) does not take its values: {}", key, language, why);
}

std::string StringTable::LanguageOfLocale(std::string_view locale) {
    std::string out;
    for (char c : locale) {
        // Stops at the first non-letter: "en_GB.UTF-8" ends at the underscore and leaves "en".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (out == "c" || out == "posix") return {};
    return out;
}

}  // namespace snackboard
