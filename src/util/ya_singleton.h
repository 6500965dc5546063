// YaSingleton: a scene component that is the one global instance of its class while it lives.
#pragma once

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world_context.h"

namespace snackboard {

// "Global" means the current world's: each world keeps its own instance, so worlds side by side
// (tests, the simulator's threads) never see each other's. With no world there is none.
template <typename T>
class YaSingleton : public Behaviour<T> {
public:
    static T* Instance() {
        const Holder* holder = WorldContext::Current().Find<Holder>();
        return holder ? holder->instance : nullptr;
    }

    // Awake and the teardown run with the component's own world current.
    void Awake() override {
        T*& instance = WorldContext::Current().Get<Holder>().instance;
        if (instance && instance != this) Log::Warning("a second global instance replaces the first");
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override { Forget(); }
    ~YaSingleton() override { Forget(); }

private:
    struct Holder {
        T* instance = nullptr;
    };

    void Forget() {
        if (Holder* holder = WorldContext::Current().Find<Holder>(); holder && holder->instance == this) {
            holder->instance = nullptr;
        }
    }
};

}  // namespace snackboard
