// Ref<T>: a handle to a game object or component that reads as empty once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/object.h"

namespace snackboard {

// Pairs a raw pointer with the target's shared life flag; the typed layer reads the pointer
// through that flag and casts it back to T.
class RefBase {
public:
    Object* RawObject() const { return IsSet() ? object : nullptr; }
    bool IsSet() const { return object != nullptr && life && *life; }

protected:
    void Assign(Object* o) {
        object = o;
        life = o ? o->LifeToken() : nullptr;
    }

    Object* object = nullptr;
    // Shared ownership keeps the flag readable after the target is gone, when `object` dangles.
    std::shared_ptr<bool> life;

    friend class RefRemapper;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    // Going through Get() turns a dead source into an empty handle.
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        Assign(other.Get());
    }

    T* Get() const { return IsSet() ? static_cast<T*>(object) : nullptr; }
    T* operator->() const { return Get(); }
    // Needs a live target: Get() is null otherwise.
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsSet(); }
    bool operator==(std::nullptr_t) const { return !IsSet(); }
    // Two dead handles compare equal, whatever they once pointed at.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { Assign(nullptr); }
};

}  // namespace snackboard
