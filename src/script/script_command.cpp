// The script line parser: words split on spaces, numbers checked whole, quoted texts with \" and \\.
#include "script/script_command.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace snackboard {

namespace {

// A carriage return is dropped at the end only, which lets scripts with Windows line ends parse.
// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits on runs of spaces and tabs and knows nothing of quotes: a quoted text with a space in it
// becomes two words. Commands with quoted texts therefore use the word list only for counting and
// for the key.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks leave start at the end, and this test keeps them from adding an empty
        // word.
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "5x" fails because parsing stops early, "+5" because
// from_chars takes no plus sign, and a value too large for int because ec is set.
bool ToInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToNumber(const std::string& s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", which would slip through later range tests or break
    // them, so they are refused here.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

ScriptParse Fail(std::string why) { return {false, {}, std::move(why)}; }

ScriptParse Ok(ScriptCommand command) { return {true, std::move(command), {}}; }

// `"..."` with \" and \\ escapes, nothing after the closing quote.
bool ReadQuoted(std::string_view s, std::string& out, std::string& error) {
    // The size test also turns away a lone quote, which would otherwise count as both opening and
    // closing.
    if (s.size() < 2 || s.front() != '"') {
        error = "a text must be in double quotes";
        return false;
    }
    out.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        if (ch == '\\') {
            // Tested before the next character is read, so a backslash at the very end is an error
            // and not a read past the text.
            if (i + 1 >= s.size() || (s[i + 1] != '"' && s[i + 1] != '\\')) {
                error = "only \\\" and \\\\ may follow a backslash";
                return false;
            }
            // Steps over the escaped character as it is added, so an escaped quote does not end
            // the text: "a\"b" in a script gives a"b.
            out += s[++i];
        } else if (ch == '"') {
            // The closing quote must be the last character, which is why callers trim the text
            // first.
            if (i + 1 != s.size()) {
                error = "text after the closing quote";
                return false;
            }
            return true;
        } else {
            out += ch;
        }
    }
    error = "the text has no closing quote";
    return false;
}

// Shared by press, move and release. The word count is tested before w[1] and w[2] are touched.
ScriptParse ParsePoint(ScriptCommand::Kind kind, const std::vector<std::string>& w) {
    double x = 0, y = 0;
    if (w.size() != 3) return Fail(fmt::format("{} takes X Y in world units", w[0]));
    if (!ToNumber(w[1], x) || !ToNumber(w[2], y)) return Fail(fmt::format("{}: X and Y must be numbers", w[0]));
    // Positions are floats; a double past their range has no float value to become.
    constexpr double kLargest = std::numeric_limits<float>::max();
    // For example, 1e39 is a finite double but lies above the float maximum of about 3.4e38.
    if (std::fabs(x) > kLargest || std::fabs(y) > kLargest) {
        return Fail(fmt::format("{}: X and Y are out of range", w[0]));
    }
    ScriptCommand c;
    c.kind = kind;
    c.point = {static_cast<float>(x), static_cast<float>(y)};
    return Ok(c);
}

}  // namespace

// Picks the branch by the first word. Each branch checks its arguments and returns a filled
// command or an error, so a failed line never hands on a half-filled command.
ScriptParse ParseScriptLine(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return Ok({});
    const std::vector<std::string> w = Words(line);
    // The line is trimmed and not empty here, so there is at least one word.
    const std::string& verb = w[0];
    // Keeps the line's own spacing, which the word list loses. Quoted texts and file paths are
    // taken from here.
    const std::string_view rest = Trim(line.substr(verb.size()));
    ScriptCommand c;
    if (verb == "wait") {
        if (w.size() != 2 || !ToNumber(w[1], c.seconds)) return Fail("wait takes a number of seconds");
        // Both ends are allowed: 0 and 86400 pass, 86400.5 does not.
        if (c.seconds < 0 || c.seconds > kMaxScriptWaitSeconds)
            return Fail(fmt::format("wait {} is out of range", w[1]));
        c.kind = ScriptCommand::Kind::Wait;
        return Ok(c);
    }
    if (verb == "frames" || verb == "splash") {
        if (w.size() != 2 || !ToInt(w[1], c.frames)) return Fail(fmt::format("{} takes a whole number", verb));
        if (c.frames < 0 || c.frames > kMaxScriptFrames) return Fail(fmt::format("{} {} is out of range", verb, w[1]));
        c.kind = verb == "frames" ? ScriptCommand::Kind::Frames : ScriptCommand::Kind::Splash;
        return Ok(c);
    }
    if (verb == "set") {
        // More than three words are fine at this point, since a quoted text may contain spaces.
        // The whole-number case insists on exactly three further down.
        if (w.size() < 3) return Fail("set takes a key and a value: set KEY 5 or set KEY \"text\"");
        c.key = w[1];
        // rest begins with the key, so cutting the key's length leaves the value with its inner
        // spaces.
        std::string_view value = Trim(rest.substr(w[1].size()));
        if (!value.empty() && value.front() == '"') {
            std::string error;
            if (!ReadQuoted(value, c.text, error)) return Fail("set: " + error);
            c.kind = ScriptCommand::Kind::SetText;
            return Ok(c);
        }
        if (w.size() != 3 || !ToInt(w[2], c.intValue))
            return Fail("set: the value must be a whole number or a quoted text");
        c.kind = ScriptCommand::Kind::SetInt;
        return Ok(c);
    }
    if (verb == "quit" || verb == "dump" || verb == "back") {
        if (w.size() != 1) return Fail(fmt::format("{} takes nothing", verb));
        c.kind = verb == "quit"   ? ScriptCommand::Kind::Quit
                 : verb == "dump" ? ScriptCommand::Kind::Dump
                                  : ScriptCommand::Kind::Back;
        return Ok(c);
    }
    if (verb == "press") return ParsePoint(ScriptCommand::Kind::Press, w);
    if (verb == "move") return ParsePoint(ScriptCommand::Kind::Move, w);
    if (verb == "release") return ParsePoint(ScriptCommand::Kind::Release, w);
    if (verb == "drag" || verb == "flick") {
        // Each target is a single word, so "drag 0,1 2,3" works while "drag 0, 1 2,3" has four
        // words and is refused.
        if (w.size() != 3) return Fail(fmt::format("{} takes two targets: {} FROM TO", verb, verb));
        c.kind = verb == "drag" ? ScriptCommand::Kind::Drag : ScriptCommand::Kind::Flick;
        c.from = w[1];
        c.to = w[2];
        return Ok(c);
    }
    if (verb == "click" || verb == "tap") {
        if (w.size() < 2) return Fail(fmt::format("{} takes a target", verb));
        c.kind = verb == "click" ? ScriptCommand::Kind::Click : ScriptCommand::Kind::Tap;
        // Targets may have several words, which are joined by one space each: "click unlock   0,1"
        // gives "unlock 0,1".
        for (size_t i = 1; i < w.size(); ++i) c.text += (i > 1 ? " " : "") + w[i];
        return Ok(c);
    }
    if (verb == "type") {
        if (w.size() < 3) return Fail("type takes a field and a quoted text: type FIELD \"TEXT\"");
        c.key = w[1];
        std::string error;
        // An empty text is accepted when written as two quotes.
        if (!ReadQuoted(Trim(rest.substr(w[1].size())), c.text, error)) return Fail("type: " + error);
        c.kind = ScriptCommand::Kind::Type;
        return Ok(c);
    }
    if (verb == "screenshot") {
        if (w.size() < 2) return Fail("screenshot takes a file path");
        c.kind = ScriptCommand::Kind::Screenshot;
        // Taken from rest and not from the words, so a path with spaces stays whole.
        c.text = std::string(rest);
        return Ok(c);
    }
    // Verbs must match exactly, including lower case.
    return Fail(fmt::format("unknown command \"{}\"", verb));
}

}  // namespace snackboard
