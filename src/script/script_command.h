// One line of a headless script, parsed: the command and its arguments, or what is wrong with it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/math_types.h"

namespace snackboard {

struct ScriptCommand {
    enum class Kind {
        Blank,
        Wait,
        Frames,
        SetInt,
        SetText,
        Quit,
        Press,
        Move,
        Release,
        Drag,
        Click,
        Tap,
        Flick,
        Screenshot,
        Dump,
        Type,
        Splash,
        Back
    };
    Kind kind = Kind::Blank;
    double seconds = 0;
    int frames = 0;   // frames, splash
    std::string key;  // set's key, type's field
    int intValue = 0;
    std::string text;  // set's text, screenshot's path, click's target
    Vec2 point;        // press, move, release
    std::string from;  // drag, flick
    std::string to;
};

struct ScriptParse {
    bool ok = false;
    ScriptCommand command;
    std::string error;
};

// Blank lines and lines whose first non-space character is '#' are Blank.
ScriptParse ParseScriptLine(std::string_view line);

// Longest accepted wait, in game seconds, and frame count: a typo must not hang a test run.
inline constexpr double kMaxScriptWaitSeconds = 24 * 3600;
inline constexpr int kMaxScriptFrames = 24 * 3600 * 60;

}  // namespace snackboard
