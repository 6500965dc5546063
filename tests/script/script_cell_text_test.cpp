// The hand-written cell text reader against the pattern it stands in for.
#include "script/script_cell_text.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace snackboard {
namespace {

// Whether the pattern matches, and its two groups, as the regular expression library reads them.
std::optional<std::pair<std::string, std::string>> ByPattern(const std::string& text) {
    // Static, so the pattern is compiled once and not again for each of the 20000 random texts.
    static const std::regex cell(kCellTextPattern);
    std::smatch m;
    // regex_match demands that the whole text fits, so anything left over after the second group
    // is a refusal.
    if (!std::regex_match(text, m, cell)) return std::nullopt;
    return std::make_pair(m[1].str(), m[2].str());
}

// Copies the two parts into strings, so the result has the same type as ByPattern's and both can
// be compared directly, refusals included.
std::optional<std::pair<std::string, std::string>> ByHand(const std::string& text) {
    auto split = SplitCellText(text);
    if (!split) return std::nullopt;
    return std::make_pair(std::string(split->first), std::string(split->second));
}

TEST(CellText, ReadsWhatThePatternMatches) {
    // No expected results are listed, since the pattern itself decides. The explicit length 4
    // keeps the embedded zero byte: \000 ends after three octal digits, which leaves 1, comma,
    // zero, 2. "\xa0" is a literal of its own because the hex escape would otherwise swallow the 1
    // after it.
    const std::vector<std::string> cases = {"1,2",
                                            " 0 , 3 ",
                                            "\t2,\n1\r",
                                            "12,345",
                                            "007,0",
                                            "",
                                            ",",
                                            "1,",
                                            ",2",
                                            "1 2",
                                            "1,,2",
                                            "a,1",
                                            "1,2x",
                                            "-1,2",
                                            "1.5,2",
                                            "1,2,3",
                                            std::string("1,\0002", 4),
                                            "\xa0"
                                            "1,2",
                                            "1,2\v\f",
                                            " ",
                                            "1 ,2 ,"};
    for (const std::string& text : cases) EXPECT_EQ(ByHand(text), ByPattern(text)) << "\"" << text << "\"";

    // Random texts from the characters that matter, and some that do not.
    const std::string alphabet = std::string(" \t\n\v\f\r0123456789,,,-x.") + "\xa0\x85" + std::string(1, '\0');
    // The fixed seed makes a failing text come up again on the next run.
    std::mt19937 random(3);
    int matched = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, 8)(random);
        for (int k = 0; k < length; ++k) {
            // The comma stands three times in the alphabet and is drawn three times as often as a
            // digit, which gives more texts a chance to match.
            text += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        }
        const auto expected = ByPattern(text);
        matched += expected.has_value();
        // Stops at the first difference, whereas the listed cases above are all reported.
        ASSERT_EQ(ByHand(text), expected) << "\"" << text << "\"";
    }
    EXPECT_GT(matched, 20);  // the random texts do reach the matching side
}

}  // namespace
}  // namespace snackboard
