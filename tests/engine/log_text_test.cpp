// Outside text in logs: control bytes escaped, long values cut at a character with their length.
#include "engine/log_text.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace snackboard {
namespace {

TEST(LogText, ControlBytesAreEscapedAndLongTextIsCutAtACharacter) {
    struct Case {
        std::string text;
        size_t max;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", 10, "plain"},
        {std::string("a\0b\x1b[31m\x07\x7f\t\r\n", 13), 20, R"(a\x00b\x1b[31m\x07\x7f\t\r\n)"},
        {"汉字 stay", 20, "汉字 stay"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef... (7 bytes)"},
        // Each of these characters is three bytes: a cut inside one backs off to its start.
        {"汉字汉字", 4, "汉... (12 bytes)"},
        {"汉字汉字", 6, "汉字... (12 bytes)"},
        {"\x1b\x1b\x1b", 2, R"(\x1b\x1b... (3 bytes))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownText(c.text, c.max), c.shown) << c.shown;
    }
}

TEST(LogText, EveryLogLineIsOneReadableLineOfBoundedLength) {
    LogCapture log;
    Log::SetQuiet(true);
    Log::Warning("table says {}", std::string("\x1b]0;title\x07 and\nmore", 19));
    Log::Warning("{}", std::string(kLogLineMaxBytes + 1, 'x'));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, R"(table says \x1b]0;title\x07 and\nmore)");
    EXPECT_EQ(log.Lines()[1].text, std::string(kLogLineMaxBytes, 'x') + "... (4097 bytes)");
}

}  // namespace
}  // namespace snackboard
