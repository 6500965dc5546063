// InvariantChecker: the board, counters, saved game and guest cycle tested after every simulated frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/saved_info.h"

namespace snackboard {

class GameRoot;
class World;

class InvariantChecker {
public:
    // With no guest present or walking in for this long, the guest cycle counts as stalled.
    static constexpr double kGuestGapSeconds = 120;

    // What is broken now, or nothing. `releasedThisFrame`: the player let go of a piece in this
    // frame, so a swap or a feed may have followed a save within the frame (that save is then
    // left out; the next one is compared).
    std::optional<std::string> Check(const World& world, const GameRoot& root, bool releasedThisFrame = false);

    // The saved game's text read back must describe the board now, cell by cell and piece by piece.
    static std::optional<std::string> CompareSavedText(const GameRoot& root, const std::string& text);
    // The same for a text already read back.
    static std::optional<std::string> CompareSavedRead(const GameRoot& root, const SavedGameRead& read);
    // The board's own bookkeeping: grid, names, positions, locked cells.
    static std::optional<std::string> CheckBoard(const GameRoot& root);
    static std::optional<std::string> CheckCounters(const GameRoot& root);

private:
    int seenSaves = -1;
    bool countersChecked = false;
    uint64_t countersRevision = 0;
    // The last saved text read back: most saves repeat it, so it is read once.
    std::string readText;
    SavedGameRead readBack;
    bool hasReadBack = false;
    double lastGuestSeen = 0;
    bool guestClockStarted = false;
};

}  // namespace snackboard
