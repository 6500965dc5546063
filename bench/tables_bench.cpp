// Parsing the six packaged tables, as the start-up does once per run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "config/table_check.h"
#include "config/table_parsers.h"
#include "config/table_set.h"
#include "engine/file_system.h"

namespace {

using namespace snackboard;

// Hands back the bytes without the read status, so a caller that cares has to test for empty text,
// as BM_ParseSixTables does.
std::string Packaged(std::string_view name) {
    ReadResult read =
        FileSystem::ReadFile(FileSystem::Join(std::string(SNACKBOARD_ASSETS_DIR) + "/tables", std::string(name)));
    return read.bytes;
}

// The member initialisers read the files, so constructing a Texts does all the disk work. The
// benchmarks build one before their loop, which keeps file reading out of the timings.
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
        // Needs the food records, so the food table has to be parsed before this line.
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
    // Parsed once outside the loop, so that only the guest parser is timed.
    std::vector<FoodInfo> foods = ParseFoodTable(texts.foods).records;
    for (auto _ : state) {
        auto guests = ParseGuestTable(texts.guests, foods);
        benchmark::DoNotOptimize(guests);
    }
}
BENCHMARK(BM_ParseGuestTable)->Unit(benchmark::kMicrosecond);

// Designer-sized tables grown to `bytes`: one food line and one guest line at a time, every guest
// naming foods of other lines, the case that used to grow with foods times guests.
Texts LargeTables(size_t bytes) {
    // Starts out with all six packaged tables; only foods and guests are replaced below, and the
    // other four keep their packaged text.
    Texts t;
    // The header gets a key column and then five columns for each of five levels, 26 in all. The
    // rows below must write their fields in this same order.
    t.foods = "food";
    for (int level = 0; level < 5; ++level)
        t.foods += fmt::format(",coins_{0},exp_{0},name_{0},chew_{0},type_{0}", level);
    t.foods += "\n";
    t.guests = "id,path,cd,type,time,addition,likeFood,hateFood,pepperyFood,icyFood,belchFood,name\n";
    // The size is tested before each pair of lines, so the result reaches `bytes` and overshoots
    // by less than one food line plus one guest line.
    for (int n = 0; t.foods.size() + t.guests.size() < bytes; ++n) {
        t.foods += fmt::format("food{}", n);
        // For n = 2 and level = 3 this appends ",6,4,Dish 2-3,1,4": coins, exp, name, chew and
        // type.
        for (int level = 0; level < 5; ++level)
            t.foods += fmt::format(",{},{},Dish {}-{},{},{}", 4 + n, 1 + level, n, level, 1 + level % 3, 1 + level);
        t.foods += "\n";
        // The modulo by n + 1 keeps the first number within 0..n, the food lines written so far,
        // so a guest never points past them. The second number stays within the five levels. For n
        // = 10, key(1) is (70 + 13) % 11 = 6, giving "6_1", and key(7) is "7_2".
        auto key = [n](int k) { return fmt::format("{}_{}", (n * 7 + k * 13) % (n + 1), k % 5); };
        // The seven keys fill likeFood with two, hateFood with one, pepperyFood with two, and
        // icyFood and belchFood with one each; "|" separates foods within one column.
        t.guests += fmt::format("{},guests/bear,0,{},0,0,{}|{},{},{}|{},{},{},Guest {}\n", n + 1, n % 2, key(1), key(2),
                                key(3), key(4), key(5), key(6), key(7), n);
    }
    return t;
}

// The start-up's whole table work on a megabyte of host tables: six parsers and every rule.
void BM_ParseAndCheckOneMegabyte(benchmark::State& state) {
    Texts texts = LargeTables(1 << 20);
    for (auto _ : state) {
        TableSet set;
        set.requests = ParseRequestTable(texts.requests);
        set.foods = ParseFoodTable(texts.foods);
        set.levels = ParseLevelTable(texts.levels);
        set.kitchens = ParseKitchenTable(texts.kitchens);
        set.checkers = ParseCheckerTable(texts.checkers);
        set.guests = ParseGuestTable(texts.guests, set.foods.records);
        // Runs once all six tables are in the set, and inside the timed loop, so the rules count
        // towards the measured time.
        TableProblems problems = CheckTableSet(set);
        benchmark::DoNotOptimize(problems);
    }
    // The byte rate counts the two grown tables only, although the four packaged ones are parsed
    // in every iteration too.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(texts.foods.size() + texts.guests.size()));
}
BENCHMARK(BM_ParseAndCheckOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
