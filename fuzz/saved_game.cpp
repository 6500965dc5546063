// Fuzz target: the saved game reader; whatever it takes must write back and read back the same.
#include <cstddef>
#include <cstdint>

#include "core/saved_info.h"
#include "fuzz_input.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Reads arbitrary text as a saved game, writes what was accepted back to JSON and reads that
// again. The first read may report cells and pieces it could not read, but the second must report
// none.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    SavedGameRead read = ReadSavedGameJson(AsText(data, size), "saved_game");
    if (!read.ok) {
        Expect(!read.error.empty(), "a refused saved game says why");
        return 0;
    }
    for (size_t cell : read.unreadableCells) {
        Expect(cell < read.saved.checkerInfo.size(), "unreadable cells point into the cell list");
    }
    for (size_t piece : read.unreadablePieces) {
        Expect(piece < read.saved.foodInfo.size(), "unreadable pieces point into the piece list");
    }
    std::string written = SavedGameJson(read.saved);
    SavedGameRead again = ReadSavedGameJson(written, "saved_game (written back)");
    Expect(again.ok && again.unreadableCells.empty() && again.unreadablePieces.empty(),
           "what the game writes it reads back");
    // The two written texts are compared with each other and not with the input, which may be
    // spaced differently or hold entries that were not readable.
    Expect(SavedGameJson(again.saved) == written, "a saved game survives a write and a read unchanged");
    return 0;
}
