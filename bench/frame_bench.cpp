// One frame of a busy scene: 100 objects, 30 running tweens, 10 waiting routines, 24 areas and a point query.
#include <benchmark/benchmark.h>

#include "engine/box_area.h"
#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/service_setup.h"
#include "engine/skeleton_animation.h"
#include "engine/skeleton_data.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Measures the cost of stepping a world with no drawing, once over a scene of mixed load and once
// over a row of animated guests. Each benchmark builds its own world, installs the headless
// services, adds its objects and steps two untimed frames, so first-frame work stays out of the
// result. The timed loop then advances 1/60 s per iteration. Querier and Waiter are small
// components that give the mixed scene a point query and suspended routines.
struct Querier : Behaviour<Querier> {
    int hits = 0;
    void Update() override {
        if (GetWorld().physics.OverlapPoint({0.5f, 0.5f}, "Checker")) ++hits;
    }
};

struct Waiter : Behaviour<Waiter> {
    bool never = false;
    Routine Wait() {
        // The flag stays false, so the routine stays suspended for the whole run. The lambda holds
        // this, so the component must outlive the wait.
        co_await WaitUntil{[this] { return never; }};
    }
};

void BM_Frame(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    InstallHeadlessServices(world);
    GameObject* root = world.CreateObject("root");
    std::vector<GameObject*> objects;
    for (int i = 0; i < 100; ++i) objects.push_back(world.CreateObject("o" + std::to_string(i), root));
    // Each load has its own index range: areas 0-23, tweens 30-59, waiters 70-79, the querier 99.
    // No object carries two.
    for (int i = 0; i < 24; ++i) {
        auto* area = objects[i]->AddComponent<BoxArea>();
        area->SetLayer("Checker");
        objects[i]->SetLocalPosition({static_cast<float>(i % 4), static_cast<float>(i / 4)});
    }
    for (int i = 0; i < 30; ++i) world.tweens.Move(objects[30 + i], {5, 5, 0}, 1e6f);
    for (int i = 0; i < 10; ++i) {
        auto* w = objects[70 + i]->AddComponent<Waiter>();
        w->StartRoutine(w->Wait());
    }
    objects[99]->AddComponent<Querier>();
    world.StepFrames(2);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame);

// Four guests playing their idle animation, as the counter has them; nothing draws.
void BM_FrameFourGuests(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    InstallHeadlessServices(world);
    auto rig = SkeletonData::Load(FileSystem::Join(SNACKBOARD_ASSETS_DIR, "rigs/cat.json"));
    for (int i = 0; i < 4; ++i) {
        GameObject* guest = world.CreateObject("guest" + std::to_string(i));
        // Guests stand at x = -3, -1, 1 and 3, all sharing one loaded rig.
        guest->SetLocalPosition({-3.0f + 2.0f * static_cast<float>(i), 3, 0});
        auto* skeleton = guest->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeleton(rig);
        skeleton->SetAnimation(0, "daiji", true);
    }
    world.StepFrames(2);
    for (auto _ : state) world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameFourGuests);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
