// WorldRef: a static front that reads like a Ref<T> and is held by the current world.
#pragma once

#include <cstddef>

#include "engine/ref.h"
#include "engine/world_context.h"

namespace snackboard {

// One per T (the first instance, the one in charge). Empty with no world, and once its target is
// destroyed.
template <typename T>
class WorldRef {
public:
    T* Get() const {
        const Slot* slot = WorldContext::Current().Find<Slot>();
        return slot ? slot->ref.Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    const WorldRef& operator=(T* target) const {
        WorldContext::Current().Get<Slot>().ref = Ref<T>(target);
        return *this;
    }
    void Reset() const {
        if (Slot* slot = WorldContext::Current().Find<Slot>()) slot->ref.Reset();
    }

private:
    struct Slot {
        Ref<T> ref;
    };
};

}  // namespace snackboard
