// BalanceTargets: the pacing checkpoints of docs/BALANCE.md, read from its table and measured on a run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "sim/sim_player.h"

namespace snackboard {

// One row of the checkpoint table: a measure in game minutes and the band its median must fall in.
struct Checkpoint {
    std::string name;     // as the table words it
    std::string measure;  // "level N", "level last", "cells all", "guests all", "food top" or "purse"
    double low = 0;       // minutes, inclusive
    double high = 0;
    int line = 0;  // 1-based line of the file
};

struct CheckpointResult {
    Checkpoint checkpoint;
    int players = 0;
    int reached = 0;  // players that got there within their game time
    // Minutes over the players; a player that never got there counts as never (infinity).
    double median = 0;
    double p10 = 0;
    double p90 = 0;
    bool inBand = false;
};

// The rows between the markers <!-- checkpoints --> and <!-- /checkpoints --> of a Markdown text:
// | Name | `measure` | low | high | anything else |. Nothing when a row is malformed, with `error`
// naming its line.
std::optional<std::vector<Checkpoint>> ParseCheckpoints(const std::string& markdown, std::string& error);

// Per player, the minutes at which the measure was met; infinity when it never was.
double MeasureMinutes(const PlayerRun& run, const std::string& measure);
std::vector<CheckpointResult> MeasureCheckpoints(const std::vector<PlayerRun>& runs,
                                                 const std::vector<Checkpoint>& checkpoints);

// One line per checkpoint: name, median and spread, band, and "ok" or "OUT OF BAND".
std::string FormatCheckpoints(const std::vector<CheckpointResult>& results);
Json CheckpointsJson(const std::vector<CheckpointResult>& results);

}  // namespace snackboard
