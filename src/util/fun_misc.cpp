// Fun's clock texts, time buckets, picture sniffing, digests, text width, colours, file names and log levels.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/random_source.h"
#include "util/fun.h"

namespace snackboard {

namespace {

// At least two digits, the sign in front, as "{0:00}" writes it.
std::string TwoDigits(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // The sign is taken off before padding; "-5" already has two characters and would otherwise
    // miss its zero. The result is "-05".
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

std::string WithContext(const std::string& msg, const GameObject* context) {
    // The name is read only from an object that is still alive; otherwise the message goes out
    // without a suffix.
    if (!context || !context->IsAlive()) return msg;
    return msg + " (" + context->Name() + ")";
}

// Length of the UTF-8 sequence that starts with lead, or 0 when lead cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1, and everything from 0xF5 up end here,
    // since none of them can start a valid sequence.
    return 0;
}

}  // namespace

// Hours do not wrap at a day: 90000 seconds show as "25:00:00".
std::string Fun::showHMS(int sec) {
    int64_t s = sec;
    return TwoDigits(s / 3600) + ":" + TwoDigits((s % 3600) / 60) + ":" + TwoDigits(s % 60);
}

// Numbers the stretches of size seconds counted from the zero date-time. With size 86400, noon on
// 0001-01-03 is 216000 seconds in and falls in bucket 2.
int Fun::TimeCycle(DateTime dt, int size) {
    if (size == 0) return 0;
    int64_t bucket = (dt.ticks / DateTime::kTicksPerSecond) / size;
    // Keeps the low 32 bits. With size 1, 1970-01-01 is bucket 62,135,596,800, which does not fit,
    // so TimeCycleBack restores a bucket's start only for numbers within int.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(bucket)));
}

DateTime Fun::TimeCycleBack(int dt, int size) {
    // dt x size fits 64 bits; in ticks it may not, so it stops at the ends of the date range.
    const int64_t seconds = static_cast<int64_t>(dt) * size;
    constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / DateTime::kTicksPerSecond;
    return DateTime{std::clamp<int64_t>(seconds, -kMaxSeconds, kMaxSeconds) * DateTime::kTicksPerSecond};
}

std::string Fun::GetPicType(std::span<const unsigned char> bs) {
    if (bs.size() < 2) {
        LogError("GetPicType: fewer than two bytes to sniff");
        return {};
    }
    std::string code = std::to_string(bs[0]) + std::to_string(bs[1]);
    // A file starting with "GI" has bytes 71 and 73, which join to 7173. Other codes give empty
    // text. The joined text has two to six digits, so stol can always read it.
    return std::stol(code) == static_cast<long>(FileExtension::GIF) ? "GIF" : "";
}

std::string Fun::Md5Sum(std::string_view input) { return Md5Hex(input); }

int Fun::TextLength(std::string_view Text) {
    int length = 0;
    size_t i = 0;
    while (i < Text.size()) {
        auto lead = static_cast<unsigned char>(Text[i]);
        int bytes = SequenceLength(lead);
        // The length test stops the loop below from reading past the end when the text breaks off
        // inside a character.
        bool whole = bytes > 0 && i + static_cast<size_t>(bytes) <= Text.size();
        for (int k = 1; whole && k < bytes; ++k) {
            whole = (static_cast<unsigned char>(Text[i + static_cast<size_t>(k)]) & 0xC0) == 0x80;
        }
        if (!whole) {
            // A broken byte decodes to the replacement character, which is wide.
            length += 2;
            // Steps over one byte only, so a good character right after a broken one still counts:
            // 0xE4 followed by 'A' gives 2 + 1.
            ++i;
            continue;
        }
        // A four-byte sequence is a surrogate pair: two UTF-16 units of two each.
        length += bytes == 1 ? 1 : bytes == 4 ? 4 : 2;
        i += static_cast<size_t>(bytes);
    }
    return length;
}

void Fun::WriteWarning(const std::string& msg, const GameObject* context) {
    // The full name is needed because Fun::Log hides the engine's Log inside this class. The
    // message travels as an argument, so braces in it are not read as a format.
    snackboard::Log::Warning("{}", WithContext(msg, context));
}

void Fun::WriteError(const std::string& msg, const GameObject* context) {
    snackboard::Log::Error("{}", WithContext(msg, context));
}

// One channel keeps the random v and the other two take the two limits, in an order decided by
// lowFirst. With channel 1 and lowFirst, red is colorMin, blue is colorMax and green stays v.
Color Fun::GetRandomColor(RandomSource& random, float alpha, float colorMin, float colorMax) {
    float v = random.Range(colorMin, colorMax);
    Color color{v, v, v, alpha};
    int channel = random.Range(0, 3);
    bool lowFirst = random.Value() < 0.5f;
    float x = lowFirst ? colorMin : colorMax;
    float y = lowFirst ? colorMax : colorMin;
    if (channel == 0) {
        color.g = x;
        color.b = y;
    } else if (channel == 1) {
        color.r = x;
        color.b = y;
    } else {
        color.r = x;
        color.g = y;
    }
    return color;
}

float Fun::GetLineColorSeed(RandomSource& random, float colorMin, float colorMax) {
    // Six segments, each as wide as the colour range, make up the wheel that GetLineColor walks;
    // limits 0.2 and 1 give seeds from 0 to 4.8.
    return random.Range(0.0f, (colorMax - colorMin) * 6);
}

// Walks blue, magenta, red, yellow, green, cyan and back to blue, moving one channel per segment
// while the others rest at a limit. With limits 0 and 1, seed 5.5 and step 1 wrap to p = 0.5,
// giving red 0.5, green 0, blue 1. The sum of seed and step should not be negative, as fmod keeps
// the sign.
Color Fun::GetLineColor(float colorSeed, float alpha, float step, float colorMin, float colorMax) {
    float d = colorMax - colorMin;
    // A wheel without width has one colour; the remainders below would divide by zero.
    if (!(d > 0)) return {colorMin, colorMin, colorMax, alpha};
    float p = std::fmod(colorSeed + step, 6 * d);
    float t = std::fmod(p, d);
    if (p < d) return {colorMin + t, colorMin, colorMax, alpha};
    if (p < 2 * d) return {colorMax, colorMin, colorMax - t, alpha};
    if (p < 3 * d) return {colorMax, colorMin + t, colorMin, alpha};
    if (p < 4 * d) return {colorMax - t, colorMax, colorMin, alpha};
    if (p < 5 * d) return {colorMin, colorMax, colorMin + t, alpha};
    return {colorMin, colorMax - t, colorMax, alpha};
}

std::string Fun::GetFileName(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/icon" gives "icon". Without the dot <
    // start test, the length below would wrap around.
    if (dot == std::string_view::npos || dot < start) return std::string(path.substr(start));
    return std::string(path.substr(start, dot - start));
}

}  // namespace snackboard
