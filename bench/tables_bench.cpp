// Parsing the six packaged tables, as the start-up does once per run.
#include <benchmark/benchmark.h>

#include <string>

#include "config/table_parsers.h"
#include "engine/file_system.h"

namespace {

using namespace snackboard;

std::string Packaged(std::string_view name) {
    ReadResult read = FileSystem::ReadFile(
        FileSystem::Join(std::string(SNACKBOARD_ASSETS_DIR) + "/tables", std::string(name)));
    return read.bytes;
}

struct Texts {
    std::string requests = Packaged(kRequestInfoFile);
    std::string foods = Packaged(kFoodInfoFile);
    std::string levels = Packaged(kPlayerLevelInfoFile);
    std::string kitchens = Packaged(kKitchenInfoFile);
    std::string checkers = Packaged(kCheckerInfoFile);
    std::string guests = Packaged(kGuestInfoFile);
};

void BM_ParseSixTables(benchmark::State& state) {
    Texts texts;
    if (texts.foods.empty() || texts.guests.empty()) {
        state.SkipWithError("packaged tables not found");
        return;
    }
    for (auto _ : state) {
        auto requests = ParseRequestTable(texts.requests);
        auto foods = ParseFoodTable(texts.foods);
        auto levels = ParseLevelTable(texts.levels);
        auto kitchens = ParseKitchenTable(texts.kitchens);
        auto checkers = ParseCheckerTable(texts.checkers);
        auto guests = ParseGuestTable(texts.guests, foods.records);
        benchmark::DoNotOptimize(requests);
        benchmark::DoNotOptimize(levels);
        benchmark::DoNotOptimize(kitchens);
        benchmark::DoNotOptimize(checkers);
        benchmark::DoNotOptimize(guests);
    }
}
BENCHMARK(BM_ParseSixTables)->Unit(benchmark::kMicrosecond);

void BM_ParseGuestTable(benchmark::State& state) {
    Texts texts;
    std::vector<FoodInfo> foods = ParseFoodTable(texts.foods).records;
    for (auto _ : state) {
        auto guests = ParseGuestTable(texts.guests, foods);
        benchmark::DoNotOptimize(guests);
    }
}
BENCHMARK(BM_ParseGuestTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
