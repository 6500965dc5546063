// Physics steps: a quiet one (nothing told the physics of a change), one with a single box moving,
// and a point query, for a board-sized scene and a crowded one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/box_area.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// areas boxes on a grid under a few parents, the way pieces sit under their cells.
std::vector<BoxArea*> FillScene(World& world, int areas) {
    std::vector<BoxArea*> out;
    GameObject* parent = nullptr;
    for (int i = 0; i < areas; ++i) {
        if (i % 8 == 0) parent = world.CreateObject("cell" + std::to_string(i / 8));
        GameObject* o = world.CreateObject("piece", parent);
        o->SetLocalPosition({static_cast<float>(i % 8) * 1.5f, static_cast<float>(i / 8) * 1.5f, 0});
        auto* area = o->AddComponent<BoxArea>();
        area->SetSize({1.6f, 1.6f});
        out.push_back(area);
    }
    world.physics.Step(0.02f);  // the first step sweeps them all
    return out;
}

void BM_PhysicsQuietStep(benchmark::State& state) {
    World world;
    FillScene(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.physics.Step(0.02f);
}
BENCHMARK(BM_PhysicsQuietStep)->Arg(40)->Arg(400);

void BM_PhysicsStepOneBoxMoving(benchmark::State& state) {
    World world;
    std::vector<BoxArea*> areas = FillScene(world, static_cast<int>(state.range(0)));
    GameObject* held = areas.front()->Owner();
    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? 0 : x + 0.05f;
        held->SetLocalPosition({x, 0.75f, 0});
        world.physics.Step(0.02f);
    }
    benchmark::DoNotOptimize(areas.front()->IsTouching(*areas.back()));
}
BENCHMARK(BM_PhysicsStepOneBoxMoving)->Arg(40)->Arg(400);

void BM_PhysicsOverlapPoint(benchmark::State& state) {
    World world;
    FillScene(world, static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        x = x > 10 ? 0 : x + 0.05f;
        benchmark::DoNotOptimize(world.physics.OverlapPoint({x, 3.0f}));
    }
}
BENCHMARK(BM_PhysicsOverlapPoint)->Arg(40)->Arg(400);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
