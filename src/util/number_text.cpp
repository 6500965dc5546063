// Counter texts: grouping by hand (the C++ locale facets would follow the machine's locale).
#include "util/number_text.h"

#include <cstdlib>

#include "util/fun.h"

namespace snackboard {

std::string GroupDigits(long long value) {
    const bool negative = value < 0;
    // Through unsigned so the most negative value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string CoinCounterText(int coins) {
    constexpr long long kLargestGrouped = 9'999'999;
    const long long v = coins;
    if (v <= kLargestGrouped && v >= -kLargestGrouped) return GroupDigits(v);
    float m = 0;
    int e = 0;
    Fun::checkE(static_cast<float>(coins), 0, m, e);
    return Fun::moneyToABC(m, e);
}

}  // namespace snackboard
