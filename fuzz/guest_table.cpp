// Fuzz target: the guest table parser on any text, against the packaged food table.
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

#include "config/table_parsers.h"
#include "config/table_rules.h"
#include "engine/file_system.h"
#include "fuzz_input.h"
#include "table_invariants.h"

using namespace snackboard;
using namespace snackboard::fuzz;

namespace {

// Runs the guest table parser on arbitrary text and checks the result against a food list that is
// built once and kept for later inputs. Foods() takes the list from the packaged food table, or
// makes one up when that gives no records. The entry point hands the same list to the parser and
// to its own membership checks, and applies the acceptance rules only to a result that reports
// itself as Ok.
const std::vector<FoodInfo>& Foods() {
    static const std::vector<FoodInfo> foods = [] {
        ReadResult read = FileSystem::ReadFile(std::string(SNACKBOARD_ASSETS_DIR) + "/tables/food_info.csv");
        std::vector<FoodInfo> parsed = read.ok ? ParseFoodTable(read.bytes).records : std::vector<FoodInfo>{};
        // The highest level is static state shared by the whole process, so it is put back here
        // and does not depend on what was read.
        FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
        if (parsed.empty()) {
            for (int level = 0; level < 10; ++level) {
                FoodInfo food;
                food.type = 0;
                food.level = level;
                parsed.push_back(food);
            }
        }
        return parsed;
    }();
    return foods;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    const std::vector<FoodInfo>& foods = Foods();
    auto result = ParseGuestTable(AsText(data, size), foods);
    CheckParseResult(result, kGuestInfoFile);

    std::set<std::pair<int, int>> known;
    for (const FoodInfo& food : foods) known.insert({food.type, food.level});
    for (const GuestInfo& guest : result.records) {
        // The set is new for each guest but shared by its five lists. Food {0, 3} in both likeFood
        // and hateFood makes the second insert return false and fails the check, while two guests
        // may share it.
        std::set<std::pair<int, int>> listed;
        for (const auto* list :
             {&guest.likeFood, &guest.hateFood, &guest.pepperyFood, &guest.icyFood, &guest.belchFood}) {
            for (const FoodInfo& food : *list) {
                Expect(known.count({food.type, food.level}) == 1, "guest lists hold only foods of the table");
                Expect(listed.insert({food.type, food.level}).second, "a food is in at most one list of a guest");
            }
        }
    }
    // The start-up's acceptance rules run on whatever parsed.
    if (result.Ok()) {
        TableProblems problems = CheckGuestTable(result);
        for (const TableProblem& problem : problems.Items())
            Expect(!problem.ToString().empty(), "every problem prints");
    }
    return 0;
}
