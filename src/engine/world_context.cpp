// Slot indices, the slot table's growth and teardown, and the context of code without a world.
#include "engine/world_context.h"

#include <atomic>

namespace snackboard {

WorldContext::~WorldContext() {
    // A slot's destructor may reach a front again; whatever that makes is destroyed too.
    while (!madeOrder.empty()) {
        const size_t index = madeOrder.back();
        madeOrder.pop_back();
        Slot slot = slots[index];
        slots[index] = {};
        slot.destroy(slot.value);
    }
}

size_t WorldContext::NextIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void WorldContext::Keep(size_t index, void* value, void (*destroy)(void*)) {
    if (index >= slots.size()) slots.resize(index + 1);
    madeOrder.reserve(madeOrder.size() + 1);
    slots[index] = {value, destroy};
    madeOrder.push_back(index);
}

WorldContext& WorldContext::Detached() {
    // Never destroyed: code that runs during exit may still ask a front.
    static WorldContext* const detached = new WorldContext();
    return *detached;
}

}  // namespace snackboard
