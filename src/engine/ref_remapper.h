// Rewrites references that point inside a cloned template so they point inside the clone.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace snackboard {

class RefRemapper {
public:
    explicit RefRemapper(const std::unordered_map<const Object*, Object*>& map) : mapping(map) {}

    void Remap(RefBase& ref) const {
        auto it = mapping.find(ref.object);
        if (it == mapping.end()) return;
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
    const std::unordered_map<const Object*, Object*>& mapping;
};

}  // namespace snackboard
