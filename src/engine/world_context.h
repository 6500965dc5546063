// WorldContext: the state behind the game's static fronts, one slot per type, held by its world.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace snackboard {

// A slot is any default-constructible type, made on first Get and destroyed with the context
// (newest first). A type's index is handed out once per process, so a look-up is one bounds
// test and one load, never a search.
class WorldContext {
public:
    WorldContext() = default;
    ~WorldContext();
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    template <typename T>
    T& Get() {
        const size_t index = IndexOf<T>();
        if (index < slots.size() && slots[index].value) return *static_cast<T*>(slots[index].value);
        return Make<T>(index);
    }
    // Null while nothing has made the slot: readers need not create anything.
    template <typename T>
    T* Find() const {
        const size_t index = IndexOf<T>();
        return index < slots.size() ? static_cast<T*>(slots[index].value) : nullptr;
    }

    // The current world's context (see World), else Detached().
    static WorldContext& Current();
    // The context of code that runs with no world (command-line tools, benchmarks, plain unit
    // tests). Threads without a world share it, so only one of them may write to it at a time.
    static WorldContext& Detached();

private:
    struct Slot {
        void* value = nullptr;
        void (*destroy)(void*) = nullptr;
    };

    template <typename T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }
    static size_t NextIndex();

    template <typename T>
    T& Make(size_t index) {
        auto made = std::make_unique<T>();
        Keep(index, made.get(), [](void* p) { delete static_cast<T*>(p); });
        return *made.release();
    }
    void Keep(size_t index, void* value, void (*destroy)(void*));

    std::vector<Slot> slots;
    std::vector<size_t> madeOrder;
};

}  // namespace snackboard
