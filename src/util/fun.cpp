// Large-amount arithmetic and its short display with unit suffixes.
#include "util/fun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace snackboard {

namespace {

// The float's seven-significant-digit scientific text, "1.234560E+04".
std::string ScientificText(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6E", static_cast<double>(value));
    return buffer;
}

float Pow10(int64_t exponent) { return std::pow(10.0f, static_cast<float>(exponent)); }

// Exponents are ints; a sum or difference past one is pinned to the end it ran past (10^2147483647
// is as infinite as a float gets), never wrapped into a tiny amount.
int ClampExponent(int64_t exponent) {
    return static_cast<int>(
        std::clamp<int64_t>(exponent, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The default float text: at most seven significant digits, no trailing zeros.
std::string FloatText(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string NonFiniteText(float value) {
    // NaN has to be tested first: it compares false with everything, so the sign test below would
    // show it as "-∞".
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "∞" : "-∞";
}

}  // namespace

// Entry q is the suffix for 10^(3q). Entry 0 stays empty, four are named, and the 26 × 26 letter
// pairs fill 5 ("aa", 10^15) to 680 ("zz"), which gives kUnitCount = 1 + 4 + 676. A change to the
// list must keep that sum, as the loop writes without a bounds check.
std::array<std::string, Fun::kUnitCount> Fun::MakeUnits() {
    std::array<std::string, kUnitCount> units;
    units[1] = "k";
    units[2] = "m";
    units[3] = "b";
    units[4] = "t";
    size_t i = 5;
    for (char first = 'a'; first <= 'z'; ++first) {
        for (char second = 'a'; second <= 'z'; ++second) units[i++] = std::string{first, second};
    }
    return units;
}

int Fun::checkE(float nowm, int nowe, float& m, int& e) {
    if ((nowm >= 1 && nowm < 10) || (nowm > -10 && nowm <= -1)) {
        m = nowm;
        e = nowe;
        return 1;
    }
    std::string text = ScientificText(nowm);
    size_t mark = text.find('E');
    if (!std::isfinite(nowm) || mark == std::string::npos) {
        LogError("error float(e)" + text);
        m = nowm;
        e = nowe;
        return 1;
    }
    int k = std::atoi(text.c_str() + mark + 1);
    m = nowm * Pow10(-k);
    e = ClampExponent(int64_t{nowe} + k);
    return 1;
}

int Fun::addE(float nowm, int nowe, float addm, int adde, float& m, int& e) {
    if (addm < 0 || addm == 0) {
        m = nowm;
        e = nowe;
        return addm < 0 ? 0 : 1;
    }
    const int64_t d = int64_t{adde} - nowe;
    float sum = 0;
    int exponent = nowe;
    if (d == 0) {
        sum = nowm + addm;
    } else if (d < 0) {
        sum = nowm + addm * Pow10(d);
    } else {
        sum = nowm * Pow10(-d) + addm;
        exponent = adde;
    }
    return checkE(sum, exponent, m, e);
}

int Fun::subE(float nowm, int nowe, float addm, int adde, float& m, int& e) {
    if (addm < 0 || addm == 0 || canSub(nowm, nowe, addm, adde) != 1) {
        m = nowm;
        e = nowe;
        return addm == 0 ? 1 : 0;
    }
    const int64_t d = int64_t{adde} - nowe;
    float rest = nowm;
    int exponent = nowe;
    if (d == 0) {
        rest = nowm - addm;
        if (rest == 0) exponent = 0;
    } else if (d < 0) {
        rest = nowm - addm * Pow10(d);
    } else {
        // Only amounts that were not normalised get here: canSub compared the normalised forms.
        LogError("这个不会出现subE");
    }
    return checkE(rest, exponent, m, e);
}

void Fun::multiplyE(float nowm, int nowe, float addm, int adde, float& m, int& e) {
    checkE(nowm * addm, ClampExponent(int64_t{nowe} + adde), m, e);
}

void Fun::divideE(float nowm, int nowe, float addm, int adde, float& m, int& e) {
    checkE(nowm / addm, ClampExponent(int64_t{nowe} - adde), m, e);
}

// Both sides are normalised first, because only then does a larger exponent mean a larger amount:
// 15e2 becomes 1.5e3 and is compared as such. Equal amounts can be subtracted; a negative subm
// cannot.
int Fun::canSub(float nowm, int nowe, float subm, int sube) {
    float am = 0, bm = 0;
    int ae = 0, be = 0;
    checkE(nowm, nowe, am, ae);
    checkE(subm, sube, bm, be);
    if (bm < 0) return 0;
    if (be > ae) return 0;
    if (be == ae && bm > am) return 0;
    return 1;
}

// Splits the exponent into a unit index q and a remainder r. For 1.2346 and 4, q = 1 and r = 1, so
// v = 12.346, which rounds to four digits as "12.35k".
std::string Fun::moneyToABC(float m, int e) {
    if (!std::isfinite(m)) return NonFiniteText(m);
    int q = e / 3;
    int r = e - 3 * q;
    float v = Pow10(r) * m;
    // Below a thousand there is no unit and fractions are cut, not rounded: 1.239 with exponent 2
    // shows "123".
    if (e <= 2) return FloatText(std::floor(v));
    char rounded[48];
    std::snprintf(rounded, sizeof rounded, "%.4g", static_cast<double>(v));
    float shown = std::strtof(rounded, nullptr);
    if (q >= kUnitCount) {
        // No unit that large: the exponent is written out instead of reading past the list.
        std::snprintf(rounded, sizeof rounded, "%.4g", static_cast<double>(m));
        return FloatText(std::strtof(rounded, nullptr)) + "e" + std::to_string(e);
    }
    return FloatText(shown) + bigUnit[static_cast<size_t>(q)];
}

}  // namespace snackboard
