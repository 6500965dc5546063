// StringTable: every text the player reads, by key, in each language the game ships.
#pragma once

#include <fmt/format.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace snackboard {

class StringTable {
public:
    // Chinese is the game's own language: the fallback for a key another language lacks.
    static constexpr const char* kDefaultLanguage = "zh";

    // Reads the table's JSON: {"languages": ["zh", "en"], "texts": {"key": {"zh": "..", "en": ".."}}}.
    // Bad text or bad entries are logged with `where`; what could be read is kept. False when
    // nothing could be read.
    bool Load(std::string_view json, std::string_view where);

    const std::vector<std::string>& Languages() const { return languages; }
    bool HasLanguage(std::string_view language) const;
    // An unknown language is refused with a warning; the current one stays.
    bool SetLanguage(std::string_view language);
    const std::string& Language() const { return language; }

    // The text in the current language, else in Chinese, else the key itself (logged once per key).
    const std::string& Get(std::string_view key) const;
    // The same text in a given language, for labels that always name their own language.
    const std::string& GetIn(std::string_view key, std::string_view language) const;

    // Get with "{0}", "{1}" ... filled in. A text whose placeholders do not fit is logged and
    // shown as it is rather than throwing into the frame.
    template <typename... Args>
    std::string Format(std::string_view key, const Args&... args) const {
        const std::string& pattern = Get(key);
        try {
            return fmt::vformat(pattern, fmt::make_format_args(args...));
        } catch (const fmt::format_error& e) {
            WarnBadPattern(key, e.what());
            return pattern;
        }
    }

    // "en_GB.UTF-8", "zh-Hans-CN", "EN" -> the language part in lower case ("en", "zh"); "C" and
    // "POSIX" name no language and give "".
    static std::string LanguageOfLocale(std::string_view locale);

private:
    void WarnBadPattern(std::string_view key, const char* why) const;

    std::vector<std::string> languages{kDefaultLanguage};
    std::string language = kDefaultLanguage;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts;
    // Keys asked for but absent, each with itself as its text (logged once, kept for the reference).
    mutable std::map<std::string, std::string, std::less<>> missing;
};

}  // namespace snackboard
