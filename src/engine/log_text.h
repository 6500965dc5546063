// Outside text as a log line or a report may show it: control bytes escaped, long values cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace snackboard {

// Longest value shown whole; a table cell, a setting or a URL past it is cut.
inline constexpr size_t kShownValueMaxBytes = 256;
// Longest log line written whole.
inline constexpr size_t kLogLineMaxBytes = 4096;

// Control bytes (below 0x20, and 0x7f) as escapes: "\n", "\r", "\t", else "\xHH". Everything else,
// UTF-8 included, stays as it is. A terminal reading the log then never sees a raw ESC or BEL.
std::string EscapeControlBytes(std::string_view text);
bool HasControlBytes(std::string_view text);

// The text escaped, and when longer than maxBytes its first maxBytes (never half a UTF-8
// character) followed by "... (N bytes)", N being the whole length.
std::string ShownText(std::string_view text, size_t maxBytes = kShownValueMaxBytes);

}  // namespace snackboard
