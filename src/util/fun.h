// Fun: large amounts as mantissa and exponent, their short display, clock texts, digests, colours and log levels.
#pragma once

#include <fmt/format.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_fields.h"
#include "engine/math_types.h"
#include "engine/world_value.h"
#include "util/date_time.h"

namespace snackboard {

class GameObject;
class RandomSource;

// First two bytes of a file, each written in decimal and read as one number.
enum class FileExtension : int32_t {
    JPG = 255216,
    GIF = 7173,
    PNG = 13780,
    SWF = 6787,
    RAR = 8297,
    ZIP = 8075,
    _7Z = 55122,
    VALIDFILE = 9999999,
};

class Fun {
    struct ServerStartSlot;
    struct ServerDateSlot;
    struct ClickTimeSlot;

public:
    static inline int MenuHeight = 204;
    static inline int bangTop = 86;
    static inline int bangBottom = 50;
    // Each world's own, read and assigned like a DateTime.
    static constexpr WorldValue<DateTime, ServerStartSlot> m_dServerStart{};
    static constexpr WorldValue<DateTime, ServerDateSlot> m_dServerDate{};
    // The zero date-time until the session calls Initialise with its clock.
    static constexpr WorldValue<DateTime, ClickTimeSlot> MbClickTime{};
    static inline std::vector<std::string> szBadChar{};

    // Sets what "class initialisation" would: the local time the game started.
    static void Initialise(DateTime localNow) { MbClickTime = localNow; }

    // Amounts m × 10^e. Every result is normalised (1 <= |m| < 10, or m == 0) as far as a float allows.
    static int checkE(float nowm, int nowe, float& m, int& e);
    static int addE(float nowm, int nowe, float addm, int adde, float& m, int& e);
    static int subE(float nowm, int nowe, float addm, int adde, float& m, int& e);
    static void multiplyE(float nowm, int nowe, float addm, int adde, float& m, int& e);
    static void divideE(float nowm, int nowe, float addm, int adde, float& m, int& e);
    static int canSub(float nowm, int nowe, float subm, int sube);

    // "150", "1.235k", "55k", "1aa"; past the last unit the amount is written as "1.235e2043".
    static std::string moneyToABC(float m, int e);
    static std::string showHMS(int sec);

    static int TimeCycle(DateTime dt, int size);
    static DateTime TimeCycleBack(int dt, int size);

    static std::string GetPicType(std::span<const unsigned char> bs);
    static std::string Md5Sum(std::string_view input);
    // Display width of UTF-8 text: 1 per ASCII character, 2 per other UTF-16 unit.
    static int TextLength(std::string_view Text);

    // A fresh copy through the type's own clone, else through its JSON writer and reader.
    template <typename T>
    static T DeepCopy(const T& RealObject) {
        if constexpr (requires {
                          { RealObject.Clone() } -> std::convertible_to<T>;
                      }) {
            return RealObject.Clone();
        } else {
            Json tree = RealObject;
            return tree.template get<T>();
        }
    }

    // Debug lines are dropped on purpose, so callers may log freely in hot paths.
    template <typename T>
    static void Log(const T&, const GameObject* = nullptr) {}
    // The same with a format and its arguments: nothing is formatted while the lines are dropped.
    template <typename... Args>
    static void LogFormat(fmt::format_string<Args...>, Args&&...) {}
    template <typename T>
    static void LogWarning(const T& msg, const GameObject* context = nullptr) {
        WriteWarning(fmt::format("{}", msg), context);
    }
    template <typename T>
    static void LogError(const T& msg, const GameObject* context = nullptr) {
        WriteError(fmt::format("{}", msg), context);
    }

    static Color GetRandomColor(RandomSource& random, float alpha, float colorMin, float colorMax);
    static float GetLineColorSeed(RandomSource& random, float colorMin, float colorMax);
    static Color GetLineColor(float colorSeed, float alpha, float step, float colorMin, float colorMax);

    // The name between the last '/' and the last '.'; without such a dot, everything after the '/'.
    static std::string GetFileName(std::string_view path);

    static constexpr int kUnitCount = 681;
    static const std::string& BigUnit(int index) { return bigUnit[static_cast<size_t>(index)]; }

private:
    static void WriteWarning(const std::string& msg, const GameObject* context);
    static void WriteError(const std::string& msg, const GameObject* context);
    static std::array<std::string, kUnitCount> MakeUnits();

    static inline const std::array<std::string, kUnitCount> bigUnit = MakeUnits();
};

}  // namespace snackboard
