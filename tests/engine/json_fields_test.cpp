// JSON helpers: forgiving record reads, parse failures as values, compact ordered output.
#include "engine/json_fields.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace snackboard {
namespace {

// No default is the zero value of its type, so a field that was left alone can be told from one
// that was cleared.
struct Record {
    int32_t coin = 500;
    std::string name = "guest";
    bool on = true;
    double speed = 1.5;
    std::vector<int32_t> cells{1};
};

TEST(JsonFields, MissingKeepsDefaultQuietlyUnknownIgnoredWrongTypeWarns) {
    LogCapture capture;
    auto json = ParseJson(R"({"coin": 7, "extra": {"x": 1}, "name": 5, "cells": [1, "a"], "on": false})", "save.json");
    ASSERT_TRUE(json);
    Record r;
    EXPECT_TRUE(ReadField(*json, "coin", r.coin, "save.json"));
    // A wrong type and a missing member both return false and keep the default; only the log tells
    // them apart. One bad element, as in cells, is enough to refuse the whole array.
    EXPECT_FALSE(ReadField(*json, "name", r.name, "save.json"));
    EXPECT_FALSE(ReadField(*json, "speed", r.speed, "save.json"));
    EXPECT_FALSE(ReadField(*json, "cells", r.cells, "save.json"));
    EXPECT_TRUE(ReadField(*json, "on", r.on, "save.json"));

    EXPECT_EQ(r.coin, 7);
    EXPECT_EQ(r.name, "guest");
    EXPECT_EQ(r.speed, 1.5);
    EXPECT_EQ(r.cells, std::vector<int32_t>{1});
    EXPECT_FALSE(r.on);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "save.json: member \"name\" is number, expected string"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "member \"cells\""));
    EXPECT_EQ(capture.Lines().size(), 2u);  // nothing for the missing or the unknown member
}

TEST(JsonFields, IntegerFieldTakesOnlyIntegersThatFit) {
    struct Case {
        const char* text;
        bool taken;
        int32_t expected;
    };
    // The rows sit on both edges of int32_t and one step beyond. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int literal. A null counts as a wrong type,
    // not as a missing member, so it warns.
    const Case cases[] = {
        {"-2147483648", true, -2147483647 - 1},
        {"2147483647", true, 2147483647},
        {"0", true, 0},
        {"2147483648", false, 9},
        {"-2147483649", false, 9},
        {"1.5", false, 9},
        {"\"7\"", false, 9},
        {"true", false, 9},
        {"null", false, 9},
        {"[1]", false, 9},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        Json obj = Json::object();
        obj["v"] = Json::parse(c.text);
        // 9 occurs in no row's text, so finding it afterwards shows that a refused value did not
        // touch the field.
        int32_t field = 9;
        EXPECT_EQ(ReadField(obj, "v", field, "t"), c.taken) << c.text;
        EXPECT_EQ(field, c.expected) << c.text;
        EXPECT_EQ(capture.Contains(LogLevel::Warning, "member \"v\""), !c.taken) << c.text;
    }
}

TEST(JsonFields, NestedArraysAndWholeValues) {
    // 5000000000 needs more than 32 bits, the inner arrays differ in length, and the integer 2 is
    // read into a float. A Json target takes the member as it is, whatever its type.
    auto json = ParseJson(R"({"grid": [[1, 2], [3]], "raw": {"a": [1]}, "big": 5000000000, "f": 2})", "t");
    ASSERT_TRUE(json);
    std::vector<std::vector<int32_t>> grid;
    Json raw;
    int64_t big = 0;
    float f = 0;
    EXPECT_TRUE(ReadField(*json, "grid", grid, "t"));
    EXPECT_TRUE(ReadField(*json, "raw", raw, "t"));
    EXPECT_TRUE(ReadField(*json, "big", big, "t"));
    EXPECT_TRUE(ReadField(*json, "f", f, "t"));
    EXPECT_EQ(grid, (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
    EXPECT_EQ(DumpJson(raw), R"({"a":[1]})");
    EXPECT_EQ(big, 5000000000);
    EXPECT_EQ(f, 2.0f);
}

TEST(JsonFields, ReadingFromANonObjectWarns) {
    LogCapture capture;
    int32_t coin = 3;
    EXPECT_FALSE(ReadField(Json::array(), "coin", coin, "save.json"));
    EXPECT_EQ(coin, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "save.json: expected a JSON object"));
}

TEST(JsonFields, BadTextGivesNulloptWithALineNamingTheSource) {
    // The 300 nested arrays are balanced and well formed, so only the depth limit can refuse them.
    // The 100000 open braces must be turned away without the parser running out of stack.
    const std::string cases[] = {"",
                                 "{",
                                 "{\"a\":1} x",
                                 "[1,]",
                                 "nul",
                                 "{'a':1}",
                                 "\"\xff\"",
                                 std::string(300, '[') + std::string(300, ']'),
                                 std::string(100000, '{')};
    for (const std::string& text : cases) {
        LogCapture capture;
        EXPECT_FALSE(ParseJson(text, "remote answer")) << text.substr(0, 20);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "remote answer: ")) << text.substr(0, 20);
    }
}

TEST(JsonFields, BadTextIsPlacedByLineAndColumnAndNeverQuoted) {
    struct Case {
        std::string text;
        std::string place;
    };
    // Columns count from 1. In the first row the opening brace is column 1, the value's opening
    // quote 21 and the six letters of S3CRET 22 to 27, which puts the control character at 28. In
    // the fourth row the comma is still legal, so the error falls on the brace after it.
    const Case cases[] = {
        {"{\"verify_sign_key\": \"S3CRET\x01KEY\"}", "line 1, column 28"},            // a control character
        {"{\n  \"a\": 1,\n  \"verify_sign_key\": \"S3CRETKEY", "line 3, column 32"},  // no closing quote
        {"{\"k\": S3CRETKEY}", "line 1, column 7"},
        {"{\n\"k\": \"S3CRETKEY\"\n,}", "line 3, column 2"},
        {"[\"S3CRETKEY\xff\"]", "line 1, column 12"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(ParseJson(c.text, "settings.json"));
        // Exactly one line, so no second message can carry the text that the checks below look
        // for.
        ASSERT_EQ(capture.Lines().size(), 1u) << c.text;
        const std::string& line = capture.Lines()[0].text;
        EXPECT_EQ(line.rfind("settings.json: not valid JSON at " + c.place + " (", 0), 0u) << line;
        EXPECT_EQ(line.find("S3CRET"), std::string::npos) << line;
        // Looks for the tail on its own, since a message could quote just the part after the bad
        // byte. The search is case-sensitive.
        EXPECT_EQ(line.find("KEY"), std::string::npos) << line;
    }
}

TEST(JsonFields, DepthLimitIgnoresBracketsInsideStrings) {
    // Depth equal to kMaxJsonDepth is still accepted; the limit is inclusive.
    std::string deepButLegal = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepButLegal, "t"));
    // The escaped quote after the 1000 brackets must not end the string for the depth count. It is
    // also the extra character in the expected size: 1000 + 1 = 1001.
    std::string bracketsInString = "[\"" + std::string(1000, '[') + "\\\"\"]";
    auto parsed = ParseJson(bracketsInString, "t");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[0].get<std::string>().size(), 1001u);
}

TEST(JsonFields, DumpIsCompactInInsertionOrderAndNeverThrows) {
    Json obj;
    obj["zeta"] = 1;
    obj["alpha"] = Json::array({true, nullptr, "x", 2.5});
    EXPECT_EQ(DumpJson(obj), R"({"zeta":1,"alpha":[true,null,"x",2.5]})");

    // \xff is not valid UTF-8. Instead of throwing, the dump puts U+FFFD in its place, which is
    // the bytes EF BF BD.
    Json bad = std::string("ab\xff");
    EXPECT_EQ(DumpJson(bad), "\"ab\xEF\xBF\xBD\"");
    EXPECT_EQ(DumpJson(Json("\xC3\xA9\n\x7f/\""), true), R"("\u00e9\n\u007f/\"")");
}

}  // namespace
}  // namespace snackboard
