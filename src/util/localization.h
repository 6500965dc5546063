// Localization: the scene's one string table and its language, chosen at start and in the settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/string_table.h"
#include "util/ya_singleton.h"

namespace snackboard {

class Localization : public YaSingleton<Localization> {
public:
    StringTable table;
    // Called after every change of language, for texts that code writes (cell prices, ...).
    std::vector<std::function<void()>> onLanguageChanged;

    // Before the first frame's other starts: the stored choice, else the system's language when
    // the table has it, else Chinese.
    void Start() override;

    // Switches, stores the choice (when asked) and rewrites every keyed label of the scene.
    void SetLanguage(std::string_view language, bool remember);
    // The next language of the table, as the settings button offers them in turn.
    void NextLanguage();
    const std::string& Language() const { return table.Language(); }

    // Rewrites every keyed label, inactive ones included.
    void RefreshAll();
    // Counts the changes of language, for texts that code writes once and keeps.
    unsigned Revision() const { return revision; }

private:
    std::string StartLanguage() const;
    unsigned revision = 0;
};

// The scene's Localization revision, 0 without one.
unsigned LanguageRevision();

// The text for the key in the current language (the key itself when there is no table).
const std::string& Tr(std::string_view key);

template <typename... Args>
std::string TrFormat(std::string_view key, const Args&... args) {
    static const StringTable kNone;
    const Localization* l = Localization::Instance();
    return (l ? l->table : kNone).Format(key, args...);
}

}  // namespace snackboard
