// Fuzz target: a headless script, parsed line by line as the script runner reads it.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "script/script_command.h"

using namespace snackboard;
using namespace snackboard::fuzz;

// Cuts the input into lines and parses each one without running it. A refused line must carry an
// error and does not stop the lines after it, while an accepted command has its numbers checked
// according to its kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    std::string_view text = AsText(data, size);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // For the last line, without a newline, end is npos and npos + 1 would wrap to 0, so
        // nothing would be removed and the loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ScriptParse parse = ParseScriptLine(line);
        if (!parse.ok) {
            Expect(!parse.error.empty(), "a refused line says why");
            continue;
        }
        const ScriptCommand& c = parse.command;
        if (c.kind == ScriptCommand::Kind::Wait) {
            Expect(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= kMaxScriptWaitSeconds,
                   "a wait is bounded");
        }
        if (c.kind == ScriptCommand::Kind::Frames) {
            Expect(c.frames >= 0 && c.frames <= kMaxScriptFrames, "a frame count is bounded");
        }
        // Positions have no range here, only NaN and infinity are ruled out.
        if (c.kind == ScriptCommand::Kind::Press || c.kind == ScriptCommand::Kind::Move ||
            c.kind == ScriptCommand::Kind::Release) {
            Expect(std::isfinite(c.point.x) && std::isfinite(c.point.y), "pointer positions are numbers");
        }
    }
    return 0;
}
