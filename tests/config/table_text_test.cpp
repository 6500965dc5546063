// Line splitting, quotes and the integer rules shared by every table.
#include "config/table_text.h"

#include <gtest/gtest.h>

namespace snackboard {
namespace {

// Drops the line numbers, so texts that differ only in blank lines or line ends can compare equal.
std::vector<std::vector<std::string>> Cells(std::string_view text) {
    std::vector<std::vector<std::string>> cells;
    for (const TableLine& line : SplitTableText(text)) cells.push_back(line.cells);
    return cells;
}

TEST(TableText, CrLfAndBlankLinesReadLikePlainLf) {
    EXPECT_EQ(Cells("h\r\n\r\na,b\r\n\r\nc\r\n"), Cells("h\na,b\nc"));
    // A lone CR ends a line as well.
    EXPECT_EQ(Cells("h\ra,b\rc"), Cells("h\na,b\nc"));
    EXPECT_TRUE(SplitTableText("\r\n\n\r").empty());
}

TEST(TableText, LineNumbersCountBlankLinesOnce) {
    std::vector<TableLine> lines = SplitTableText("h\r\n\r\na\n\nb\rc");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[1].number, 3);
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[3].number, 6);
}

TEST(TableText, QuotesVanishAndCommasAlwaysSplit) {
    using Row = std::vector<std::string>;
    EXPECT_EQ(Cells("\"Cake\",1"), std::vector<Row>{Row({"Cake", "1"})});
    // Quotes do not protect a comma, so a name cannot contain one.
    EXPECT_EQ(Cells("\"a,b\",c"), std::vector<Row>{Row({"a", "b", "c"})});
    EXPECT_EQ(Cells(" a , ,"), std::vector<Row>{Row({" a ", " ", ""})});
}

TEST(TableText, LeadingByteOrderMarkIsIgnored) {
    // The literal is split because a hex escape takes in every hex digit after it, so the "1"
    // would become part of \xBF.
    std::vector<TableLine> lines = SplitTableText(
        "\xEF\xBB\xBF"
        "1,2");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].cells[0], "1");
}

TEST(TableText, IntegerCells) {
    struct Case {
        std::string_view cell;
        std::optional<int> value;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {" 12 ", 12},
        {"\t3", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"+-1", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTableInt(c.cell), c.value) << '"' << c.cell << '"';
        // The lenient reader gives 0 wherever the strict one gives nothing, so 2147483648 becomes
        // 0 and is not clamped.
        EXPECT_EQ(ParseLenientInt(c.cell), c.value.value_or(0)) << '"' << c.cell << '"';
    }
}

}  // namespace
}  // namespace snackboard
