// Localization: the start language, switching, and rewriting the keyed labels.
#include "util/localization.h"

#include "engine/app_control.h"
#include "engine/game_object.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/world.h"
#include "util/localized_text.h"
#include "util/store_keys.h"

namespace snackboard {

void Localization::Start() {
    const std::string language = StartLanguage();
    // Compared before the table switches, since afterwards both sides would be equal. Texts that
    // remember an older revision are thereby told to rebuild only when the start language differs
    // from the table's own.
    if (language != table.Language()) ++revision;
    table.SetLanguage(language);
    RefreshAll();
}

std::string Localization::StartLanguage() const {
    const World& world = GetWorld();
    if (const KeyValueStore* store = world.services.store.get(); store && store->HasKey(keys::kLanguage)) {
        std::string chosen = store->GetString(keys::kLanguage, "");
        // A stored language the table lacks is not erased here; it is logged and the choice falls
        // through to the system's language.
        if (table.HasLanguage(chosen)) return chosen;
        Log::Warning("settings: the stored language \"{}\" is not offered; using the system's", chosen);
    }
    if (const AppControl* app = world.services.app.get()) {
        std::string system = StringTable::LanguageOfLocale(app->SystemLocale());
        if (table.HasLanguage(system)) return system;
    }
    return StringTable::kDefaultLanguage;
}

void Localization::SetLanguage(std::string_view language, bool remember) {
    // A refused switch leaves revision, store, labels and callbacks untouched.
    if (!table.SetLanguage(language)) return;
    // Raised before the labels and callbacks run, so code that compares LanguageRevision() from
    // inside them already sees the new count.
    ++revision;
    if (remember) {
        if (KeyValueStore* store = GetWorld().services.store.get()) {
            store->SetString(keys::kLanguage, std::string(language));
            store->Save();
        }
    }
    RefreshAll();
    for (const auto& changed : onLanguageChanged) {
        if (changed) changed();
    }
}

void Localization::NextLanguage() {
    const auto& all = table.Languages();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == table.Language()) {
            // The remainder wraps the end to the start: with three languages, index 2 leads to (2
            // + 1) % 3 = 0.
            SetLanguage(all[(i + 1) % all.size()], true);
            return;
        }
    }
    // Reached only when the current language is not in the list, so the cycle starts at its first
    // entry.
    if (!all.empty()) SetLanguage(all.front(), true);
}

void Localization::RefreshAll() {
    for (const auto& root : GetWorld().Roots()) {
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true)) label->Apply();
    }
}

unsigned LanguageRevision() {
    const Localization* l = Localization::Instance();
    return l ? l->Revision() : 0;
}

const std::string& Tr(std::string_view key) {
    // Static because Tr returns a reference, which must not point into a table destroyed on
    // return.
    static const StringTable kNone;
    const Localization* l = Localization::Instance();
    return (l ? l->table : kNone).Get(key);
}

}  // namespace snackboard
