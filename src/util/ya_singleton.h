// YaSingleton: a scene component that is the one global instance of its class while it lives.
#pragma once

#include "engine/component.h"
#include "engine/log.h"

namespace snackboard {

template <typename T>
class YaSingleton : public Behaviour<T> {
public:
    static T* Instance() { return instance; }

    void Awake() override {
        if (instance && instance != this) Log::Warning("a second global instance replaces the first");
        instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    ~YaSingleton() override {
        if (instance == this) instance = nullptr;
    }

private:
    // One per thread: each thread that runs a world has its own game.
    static inline thread_local T* instance = nullptr;
};

}  // namespace snackboard
