// Rewrites references that point inside a cloned template so they point inside the clone.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/ref.h"

namespace snackboard {

class RefRemapper {
public:
    // Each original and its copy, sorted by original (a clone has a few dozen; a sorted list
    // costs no allocation per entry, unlike a hash map).
    using Mapping = std::vector<std::pair<const Object*, Object*>>;

    explicit RefRemapper(const Mapping& sortedMap) : mapping(sortedMap) {}

    void Remap(RefBase& ref) const {
        auto it = std::lower_bound(
            mapping.begin(), mapping.end(), ref.object,
            [](const auto& entry, const Object* key) { return std::less<const Object*>{}(entry.first, key); });
        if (it == mapping.end() || it->first != ref.object) return;
        ref.object = it->second;
        ref.life = it->second->LifeToken();
    }
    template <typename T>
    RefRemapper& operator()(Ref<T>& ref) {
        Remap(ref);
        return *this;
    }
    template <typename T>
    RefRemapper& operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) Remap(r);
        return *this;
    }

private:
    const Mapping& mapping;
};

}  // namespace snackboard
