// Escaping and cutting of outside text for logs and reports.
#include "engine/log_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace snackboard {

namespace {

// Replaces control bytes with printable escapes and, in ShownText, cuts on the raw bytes before
// escaping, so no escape is split but the result can be longer than the limit.
bool IsControl(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass as below 0x20.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool HasControlBytes(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

std::string EscapeControlBytes(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsControl(c)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            auto u = static_cast<unsigned char>(c);
            out += "\\x";
            // ESC, 0x1b, gives the digits 1 and b.
            out += kHex[u >> 4];
            out += kHex[u & 0x0F];
        }
    }
    return out;
}

std::string ShownText(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return EscapeControlBytes(text);
    // With a limit of 4, "abcé" is 5 bytes and text[4] is the second half of é, so the cut steps
    // back to 3: "abc... (5 bytes)".
    size_t cut = maxBytes;
    while (cut > 0 && IsContinuation(text[cut])) --cut;
    return fmt::format("{}... ({} bytes)", EscapeControlBytes(text.substr(0, cut)), text.size());
}

}  // namespace snackboard
