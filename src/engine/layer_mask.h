// LayerMask: a set of physics layers, and the process-wide table of layer names (safe across threads).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace snackboard {

class LayerMask {
public:
    static constexpr int kMaxLayers = 32;
    // The one layer every build knows ("Default"); a game adds its own at start-up with AddLayer.
    static constexpr int kDefault = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits_) : bits(bits_) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // An index outside 0..31 gives an empty mask.
    static constexpr LayerMask Layer(int index) {
        return index >= 0 && index < kMaxLayers ? LayerMask(1u << index) : Nothing();
    }

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kMaxLayers && (bits >> layer & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(bits | o.bits); }
    constexpr bool operator==(const LayerMask&) const = default;

    // -1 for a name nobody defined.
    static int NameToLayer(std::string_view name);
    // Empty for an unused index.
    static std::string LayerToName(int layer);
    // The index of that name, defining it in the first free slot if new; -1 (logged) when the name
    // is empty or all slots are taken.
    static int AddLayer(std::string_view name);
    // Unknown names are logged and left out of the mask.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    uint32_t bits = 0;
};

}  // namespace snackboard
