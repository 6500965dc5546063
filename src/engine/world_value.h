// WorldValue: a static front that reads and assigns like a T, held by the current world.
#pragma once

#include <utility>

#include "engine/world_context.h"

namespace snackboard {

// Tag tells apart two fronts of the same type. Before anything assigns it, a world reads T{}.
template <typename T, typename Tag>
class WorldValue {
public:
    operator T() const {
        const Slot* slot = WorldContext::Current().Find<Slot>();
        return slot ? slot->value : T{};
    }
    const WorldValue& operator=(T value) const {
        WorldContext::Current().Get<Slot>().value = std::move(value);
        return *this;
    }

private:
    struct Slot {
        T value{};
    };
};

}  // namespace snackboard
