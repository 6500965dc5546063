// Reading the checkpoint table of a Markdown file and measuring simulated players against it.
#include "sim/balance_targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace snackboard {

namespace {

// Reads a table of pacing checkpoints from Markdown and tells whether simulated players meet them.
// ParseCheckpoints turns the marked rows into checkpoints and accepts only measures that
// MeasureMinutes can evaluate. MeasureCheckpoints then takes one value per player, sorts them and
// compares the median with the band, and the results go out as text or JSON. Infinity stands for
// "never" throughout: it sorts last, passes through the percentiles and is translated only on
// output.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr const char* kOpen = "<!-- checkpoints -->";
constexpr const char* kClose = "<!-- /checkpoints -->";

std::string Trim(const std::string& text) {
    // The carriage return counts as blank because getline leaves it on lines that end in CRLF; the
    // markers would not match otherwise.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string trimmed = Trim(line);
    // An empty result means "not a table row", which the parser skips.
    if (trimmed.size() < 2 || trimmed.front() != '|') return cells;
    // The closing bar is optional: "| a | b |" and "| a | b" both give "a" and "b". A bar inside a
    // cell always splits it, even after a backslash.
    trimmed = trimmed.substr(1, trimmed.back() == '|' ? trimmed.size() - 2 : std::string::npos);
    std::stringstream in(trimmed);
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Trim(cell));
    return cells;
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number, so "30 min" fails on `ptr != end`. from_chars also reads
    // "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

bool KnownMeasure(const std::string& measure) {
    if (measure == "level last" || measure == "cells all" || measure == "guests all" || measure == "food top" ||
        measure == "purse") {
        return true;
    }
    if (measure.rfind("level ", 0) != 0) return false;
    const std::string digits = measure.substr(6);
    // At most four digits, so the later atoi cannot overflow. "level 0" passes here and measures
    // as never.
    return !digits.empty() && digits.size() < 5 && std::all_of(digits.begin(), digits.end(), ::isdigit);
}

// The first row's minute at which `met` holds, or never.
template <typename Met>
double FirstMinute(const PlayerRun& run, Met met) {
    // Relies on rows in time order; the answer is as fine as the spacing of the rows.
    for (const ProgressRow& row : run.rows) {
        if (met(row)) return row.minute;
    }
    return kNever;
}

// The largest purse over the whole game hours, in minutes of the coins earned in the hour before.
double PurseMinutes(const PlayerRun& run) {
    double worst = 0;
    // Steps by index, taking 60 rows as one hour. A run of 60 rows or fewer has no full hour to
    // compare and gives 0.
    for (size_t at = 60; at < run.rows.size(); at += 60) {
        const ProgressRow& now = run.rows[at];
        const ProgressRow& before = run.rows[at - 60];
        const double earned = static_cast<double>(now.earned - before.earned);
        // An empty purse is no hoard, even in an hour without income, so it must be skipped before
        // the division below.
        if (now.coins <= 0) continue;
        // 300 coins held after earning 200 in the hour make 300 / 200 * 60 = 90 minutes. Coins
        // with no income count as never, and that infinity then stays the maximum.
        worst = std::max(worst, earned > 0 ? now.coins / earned * 60.0 : kNever);
    }
    return worst;
}

// Percentile of sorted values where any value may be infinity: interpolation next to one is infinity.
double SortedPercentile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return kNever;
    // With five values and q 0.1, `at` is 0.4: values 10 and 20 at the front give 10 + 10 * 0.4 =
    // 14.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t low = static_cast<size_t>(std::floor(at));
    const size_t high = std::min(low + 1, sorted.size() - 1);
    // Must come before the interpolation, where infinity minus infinity or infinity times 0 would
    // give NaN.
    if (std::isinf(sorted[low]) || std::isinf(sorted[high])) return kNever;
    return sorted[low] + (sorted[high] - sorted[low]) * (at - static_cast<double>(low));
}

std::string Minutes(double minutes) {
    if (std::isinf(minutes)) return "never";
    // 150 reads "150 min (2.5 h)".
    if (minutes >= 120) return fmt::format("{:.0f} min ({:.1f} h)", minutes, minutes / 60.0);
    return fmt::format("{:.1f} min", minutes);
}

}  // namespace

std::optional<std::vector<Checkpoint>> ParseCheckpoints(const std::string& markdown, std::string& error) {
    std::vector<Checkpoint> checkpoints;
    std::stringstream in(markdown);
    bool inside = false;
    bool seen = false;
    bool headerSeen = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts lines outside the markers too, so that errors name the line of the whole text.
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed == kOpen) {
            inside = seen = true;
            continue;
        }
        if (trimmed == kClose) {
            inside = false;
            continue;
        }
        if (!inside) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.empty()) continue;
        // The table's first row is its header; the rule under it is dashes.
        if (!headerSeen) {
            // Set once for the whole text: if a second marked block follows, its first row is read
            // as data.
            headerSeen = true;
            continue;
        }
        // Matches the rule with or without alignment colons, such as ":---", and also a row whose
        // cells are all empty.
        if (std::all_of(cells.begin(), cells.end(),
                        [](const std::string& c) { return c.find_first_not_of("-: ") == std::string::npos; })) {
            continue;
        }
        // These size tests come first because the code below indexes cells 2 and 3 and strips both
        // backticks; three characters leave at least one for the measure.
        if (cells.size() < 4 || cells[1].size() < 3 || cells[1].front() != '`' || cells[1].back() != '`') {
            error = fmt::format("line {}: a checkpoint row is | name | `measure` | low | high |", number);
            return std::nullopt;
        }
        Checkpoint checkpoint;
        checkpoint.name = cells[0];
        checkpoint.measure = cells[1].substr(1, cells[1].size() - 2);
        checkpoint.line = number;
        if (!KnownMeasure(checkpoint.measure)) {
            error = fmt::format("line {}: unknown measure \"{}\"", number, checkpoint.measure);
            return std::nullopt;
        }
        const auto low = Number(cells[2]);
        const auto high = Number(cells[3]);
        // Equal ends are allowed and make a band of a single value.
        if (!low || !high || *low > *high) {
            error = fmt::format("line {}: the band \"{}\" to \"{}\" is not two minutes, low first", number, cells[2],
                                cells[3]);
            return std::nullopt;
        }
        checkpoint.low = *low;
        checkpoint.high = *high;
        checkpoints.push_back(std::move(checkpoint));
    }
    // Missing markers and a block with only a header end in the same error. On success `error` is
    // left untouched.
    if (!seen || checkpoints.empty()) {
        error = fmt::format("no checkpoint rows between {} and {}", kOpen, kClose);
        return std::nullopt;
    }
    return checkpoints;
}

double MeasureMinutes(const PlayerRun& run, const std::string& measure) {
    if (measure == "purse") return PurseMinutes(run);
    if (measure == "cells all") {
        return FirstMinute(run, [&](const ProgressRow& r) { return r.openCells >= run.tableCells; });
    }
    if (measure == "guests all") {
        return FirstMinute(run, [&](const ProgressRow& r) { return r.guestsMet >= run.tableGuests; });
    }
    if (measure == "food top") {
        return FirstMinute(run, [&](const ProgressRow& r) { return r.topFood >= run.tableTopFood; });
    }
    // Levels as the screen shows them, from 1; reached-at times are kept to the frame.
    const int shown = measure == "level last" ? run.tableLevels : std::atoi(measure.c_str() + 6);
    if (shown < 1 || static_cast<size_t>(shown) > run.levelReachedAt.size()) return kNever;
    // Level 1 sits at index 0, and the division turns seconds into minutes: for "level 3" an entry
    // of 90 at index 2 gives 1.5.
    return run.levelReachedAt[static_cast<size_t>(shown - 1)] / 60.0;
}

std::vector<CheckpointResult> MeasureCheckpoints(const std::vector<PlayerRun>& runs,
                                                 const std::vector<Checkpoint>& checkpoints) {
    std::vector<CheckpointResult> results;
    for (const Checkpoint& checkpoint : checkpoints) {
        CheckpointResult result;
        result.checkpoint = checkpoint;
        std::vector<double> minutes;
        minutes.reserve(runs.size());
        for (const PlayerRun& run : runs) minutes.push_back(MeasureMinutes(run, checkpoint.measure));
        // SortedPercentile needs this order; players that never got there end up last.
        std::sort(minutes.begin(), minutes.end());
        result.players = static_cast<int>(minutes.size());
        result.reached =
            static_cast<int>(std::count_if(minutes.begin(), minutes.end(), [](double m) { return !std::isinf(m); }));
        result.median = SortedPercentile(minutes, 0.5);
        result.p10 = SortedPercentile(minutes, 0.1);
        result.p90 = SortedPercentile(minutes, 0.9);
        // Only the median decides; the 10th and 90th percentiles are for the report. With no runs
        // the median is never, so the checkpoint is out of band.
        result.inBand =
            !std::isinf(result.median) && result.median >= checkpoint.low && result.median <= checkpoint.high;
        results.push_back(std::move(result));
    }
    return results;
}

std::string FormatCheckpoints(const std::vector<CheckpointResult>& results) {
    std::string text;
    for (const CheckpointResult& r : results) {
        text += fmt::format(
            "checkpoint \"{}\" ({}): median {}, 10th-90th {} to {}, band {} to {} min, {} of {} players: {}\n",
            r.checkpoint.name, r.checkpoint.measure, Minutes(r.median), Minutes(r.p10), Minutes(r.p90),
            r.checkpoint.low, r.checkpoint.high, r.reached, r.players, r.inBand ? "ok" : "OUT OF BAND");
    }
    return text;
}

Json CheckpointsJson(const std::vector<CheckpointResult>& results) {
    Json list = Json::array();
    // JSON has no infinity, so never becomes null; other values keep two decimals, 12.3456
    // becoming 12.35.
    auto number = [](double v) { return std::isinf(v) ? Json(nullptr) : Json(std::round(v * 100) / 100); };
    for (const CheckpointResult& r : results) {
        Json entry = Json::object();
        entry["name"] = r.checkpoint.name;
        entry["measure"] = r.checkpoint.measure;
        entry["band_minutes"] = Json::array({r.checkpoint.low, r.checkpoint.high});
        entry["minutes_median"] = number(r.median);
        entry["minutes_p10"] = number(r.p10);
        entry["minutes_p90"] = number(r.p90);
        entry["players_reached"] = r.reached;
        entry["in_band"] = r.inBand;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace snackboard
