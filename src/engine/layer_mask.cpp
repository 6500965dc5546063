// The layer name table: "Default" first, the game's own added at start-up, under one lock since
// simulator worlds build their scenes on several threads.
#include "engine/layer_mask.h"

#include <array>
#include <mutex>

#include "engine/log.h"

namespace snackboard {

namespace {

// Maps layer names to bit positions 0 to 31 through one shared table. AddLayer claims slots,
// NameToLayer and LayerToName read them, and GetMask turns looked-up indices into bits. Slots are
// not cleared or renamed here, so an index stays valid once handed out.
struct NameTable {
    std::mutex lock;
    std::array<std::string, LayerMask::kMaxLayers> names{"Default"};
};

NameTable& Table() {
    static NameTable table;
    return table;
}

int FindLocked(const NameTable& table, std::string_view name) {
    // Free slots hold empty strings, so an empty name would otherwise match the first free one.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerMask::kMaxLayers; ++i) {
        if (table.names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    NameTable& table = Table();
    std::lock_guard guard(table.lock);
    return FindLocked(table, name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    NameTable& table = Table();
    std::lock_guard guard(table.lock);
    return table.names[static_cast<size_t>(layer)];
}

int LayerMask::AddLayer(std::string_view name) {
    if (name.empty()) {
        Log::Warning("physics layer not added: the name is empty");
        return -1;
    }
    NameTable& table = Table();
    {
        // Search and claim share one lock hold, so two threads adding the same name get one index.
        // The block ends before the warning, which is logged with the lock released.
        std::lock_guard guard(table.lock);
        if (int existing = FindLocked(table, name); existing >= 0) return existing;
        for (int i = 0; i < kMaxLayers; ++i) {
            if (table.names[static_cast<size_t>(i)].empty()) {
                table.names[static_cast<size_t>(i)] = std::string(name);
                return i;
            }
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
        // Indices 0 and 3 give 1 | 8 = 9; the unsigned 1 keeps a shift by 31 defined.
        mask.bits |= 1u << layer;
    }
    return mask;
}

}  // namespace snackboard
