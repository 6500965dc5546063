// The layer name table: built-in names first, more added by the game at start-up.
#include "engine/layer_mask.h"

#include <array>

#include "engine/log.h"

namespace snackboard {

namespace {

// Keeps one process-wide table of layer names, where a slot's index is the layer number and an
// empty string marks a free slot. The table is built with the built-in names on first use, and
// AddLayer fills the free slots after them. Lookups scan it from index 0, and GetMask turns the
// indexes found into bits.
std::array<std::string, LayerMask::kMaxLayers>& Names() {
    static std::array<std::string, LayerMask::kMaxLayers> names = [] {
        std::array<std::string, LayerMask::kMaxLayers> n;
        n[LayerMask::kDefault] = "Default";
        n[LayerMask::kFoodItem] = "FoodItem";
        n[LayerMask::kChecker] = "Checker";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so without this test an empty name would match the first free
    // one.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return Names()[layer];
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty()) {
        Log::Warning("physics layer not added: the name is empty");
        return -1;
    }
    // Adding a known name returns its index and takes no second slot. The first new name gets
    // index 3, after the three built-in ones.
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 0; i < kMaxLayers; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    Log::Warning("physics layer \"{}\" not added: all {} layers are in use", name, kMaxLayers);
    return -1;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("physics layer \"{}\" is not defined; left out of the mask", name);
            continue;
        }
        // The unsigned 1 keeps the shift valid up to layer 31. "FoodItem" and "Checker" give 2 | 4
        // = 6.
        mask.bits |= 1u << layer;
    }
    return mask;
}

}  // namespace snackboard
