// Fun: amounts as mantissa and exponent, money texts, clock texts, time buckets, sniffing, widths, colours, names.
#include "util/fun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random_source.h"
#include "engine/world.h"

namespace snackboard {
namespace {

// Drives the static helpers of Fun through tables that pair an input with its expected result. The
// amount helpers take a mantissa and a power of ten and write their answer through two
// out-parameters, so the tests compare mantissas with a small tolerance and exponents exactly.
// Where a log line is part of the behaviour, a LogCapture is opened before the calls and inspected
// after them. The colour tests pass a RandomSource or a position in by hand, which keeps them
// repeatable. Amount itself does no normalising, so a table can hold forms such as 120e1.
struct Amount {
    float m;
    int e;
};

// Normalising moves the decimal point until the mantissa has one digit before it: 12345e0 becomes
// 1.2345e4 and 0.05e0 becomes 5e-2. The sign stays with the mantissa. The last row sits just under
// a power of ten: 0.9999999e3 has to become 9.999999e2, and an exponent taken from a value rounded
// up to 1 would leave it at 3.
TEST(FunAmounts, CheckENormalisesByTheSevenDigitExponent) {
    struct Case {
        float m;
        int e;
        float wantM;
        int wantE;
    };
    const Case cases[] = {
        {0, 5, 0, 5},  // zero keeps its exponent
        {12345, 0, 1.2345f, 4}, {0.05f, 0, 5, -2},          {-10, 0, -1, 1},
        {5, 3, 5, 3},  // already normalised: untouched
        {-1, 7, -1, 7},         {9.99999f, 0, 9.99999f, 0}, {0.9999999f, 3, 9.999999f, 2},
    };
    for (const Case& c : cases) {
        // Preset to a value that no row expects, so a helper that returns without writing its
        // outputs fails the comparison.
        float m = -99;
        int e = -99;
        EXPECT_EQ(Fun::checkE(c.m, c.e, m, e), 1);
        EXPECT_NEAR(m, c.wantM, 1e-5f) << c.m << "e" << c.e;
        EXPECT_EQ(e, c.wantE) << c.m << "e" << c.e;
    }
}

// An infinite mantissa has no digit to normalise by, so the exponent 4 comes back unchanged.
// Dividing 1 by 0 in float also yields infinity and takes the same path, which is why the log
// holds two lines at the end, one for each call.
TEST(FunAmounts, NonFiniteMantissaIsLoggedAndCarriedThrough) {
    LogCapture log;
    float m = 0;
    int e = 0;
    EXPECT_EQ(Fun::checkE(std::numeric_limits<float>::infinity(), 4, m, e), 1);
    EXPECT_TRUE(std::isinf(m));
    EXPECT_EQ(e, 4);
    Fun::divideE(1, 0, 0, 0, m, e);  // zero divisor
    EXPECT_TRUE(std::isinf(m));
    EXPECT_EQ(log.Count("error float(e)"), 2);
}

// A result of 0 means refused, and the outputs then hold the first amount as given. Otherwise both
// amounts are brought to one exponent before the sum: 5e3 + 6e3 is 11e3, normalised to 1.1e4, and
// 1e3 - 5e2 is 0.5e3, normalised to 5e2. A zero addend skips that work, so 120e1 comes back
// without being normalised.
TEST(FunAmounts, AddAndSubtract) {
    struct Case {
        const char* name;
        bool subtract;
        Amount a, b;
        int wantResult;
        Amount want;
    };
    const Case cases[] = {
        {"negative addend refused", false, {1, 3}, {-2, 3}, 0, {1, 3}},
        {"zero addend returns the first as given", false, {120, 1}, {0, 9}, 1, {120, 1}},
        {"same exponent", false, {5, 3}, {6, 3}, 1, {1.1f, 4}},
        {"smaller addend", false, {1, 3}, {5, 1}, 1, {1.05f, 3}},
        {"larger addend", false, {5, 1}, {1, 3}, 1, {1.05f, 3}},
        {"equal amounts leave zero at exponent 0", true, {5, 3}, {5, 3}, 1, {0, 0}},
        {"more than there is refused", true, {1, 3}, {2, 3}, 0, {1, 3}},
        {"larger exponent refused", true, {9, 3}, {1, 4}, 0, {9, 3}},
        {"negative subtrahend refused", true, {9, 3}, {-1, 1}, 0, {9, 3}},
        {"zero subtrahend", true, {9, 3}, {0, 3}, 1, {9, 3}},
        {"smaller subtrahend", true, {1, 3}, {5, 2}, 1, {5, 2}},
    };
    for (const Case& c : cases) {
        float m = -99;
        int e = -99;
        int result =
            c.subtract ? Fun::subE(c.a.m, c.a.e, c.b.m, c.b.e, m, e) : Fun::addE(c.a.m, c.a.e, c.b.m, c.b.e, m, e);
        EXPECT_EQ(result, c.wantResult) << c.name;
        EXPECT_NEAR(m, c.want.m, 1e-5f) << c.name;
        EXPECT_EQ(e, c.want.e) << c.name;
    }
}

// Equal amounts may be subtracted, leaving zero, while a negative second amount is refused
// although it is the smaller one. The answers agree with the cases subE accepts or refuses, so a
// caller can ask first and then subtract.
TEST(FunAmounts, CanSubComparesNormalisedAmounts) {
    struct Case {
        Amount a, b;
        int want;
    };
    const Case cases[] = {
        {{1, 3}, {1, 3}, 1},  {{1, 3}, {1, 4}, 0},  {{2, 3}, {1, 3}, 1},
        {{1, 3}, {2, 3}, 0},  {{1, 3}, {-1, 1}, 0}, {{1, 3}, {20, 2}, 0},  // 20e2 normalises to 2e3 > 1e3
        {{10, 2}, {1, 3}, 1},                                              // 10e2 is 1e3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fun::canSub(c.a.m, c.a.e, c.b.m, c.b.e), c.want)
            << c.a.m << "e" << c.a.e << " - " << c.b.m << "e" << c.b.e;
    }
}

// Both results need one digit of carry. 5e3 times 4e2 is 20e5, which becomes 2e6, and 2e6 divided
// by 4e2 is 0.5e4, which becomes 5e3. The second step therefore leads back to the first operand.
TEST(FunAmounts, MultiplyAndDivideNormalise) {
    float m = 0;
    int e = 0;
    Fun::multiplyE(5, 3, 4, 2, m, e);
    EXPECT_NEAR(m, 2, 1e-6f);
    EXPECT_EQ(e, 6);
    Fun::divideE(2, 6, 4, 2, m, e);
    EXPECT_NEAR(m, 5, 1e-6f);
    EXPECT_EQ(e, 3);
}

// Signed overflow is undefined in C++, so an exponent that would leave the int range has to stop
// at its end. The mantissa is still normalised when that happens: 12345 at the largest exponent
// gives 1.2345 with the exponent still at the largest, not four above it.
TEST(FunAmounts, ExponentsPastAnIntArePinnedToItsEndsNotWrapped) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        std::function<int(float&, int&)> op;  // its result, or 1 for the operations without one
        Amount want;
    };
    // The gap between the lowest and highest exponent is itself too wide for an int, so the adding
    // and taking rows also test how the two are compared; the tiny amount then vanishes. For the
    // product, 5 times 4 is 20 at one past the top, which normalises to 2 and is pinned. For the
    // quotient, 2 / 4 is 0.5 at one below the bottom, which normalises to 5 and is pinned there.
    const Case cases[] = {
        {"normalising at the top", [](float& m, int& e) { return Fun::checkE(12345, kMax, m, e); }, {1.2345f, kMax}},
        {"normalising at the bottom", [](float& m, int& e) { return Fun::checkE(0.05f, kMin, m, e); }, {5, kMin}},
        {"adding across the whole range",
         [](float& m, int& e) { return Fun::addE(1, kMin, 1, kMax, m, e); },
         {1, kMax}},
        {"adding the tiniest to the largest",
         [](float& m, int& e) { return Fun::addE(5, kMax, 1, kMin, m, e); },
         {5, kMax}},
        {"taking the tiniest from the largest",
         [](float& m, int& e) { return Fun::subE(5, kMax, 1, kMin, m, e); },
         {5, kMax}},
        {"multiplying past the top",
         [](float& m, int& e) {
             Fun::multiplyE(5, kMax, 4, 1, m, e);
             return 1;
         },
         {2, kMax}},
        {"dividing past the bottom",
         [](float& m, int& e) {
             Fun::divideE(2, kMin, 4, 1, m, e);
             return 1;
         },
         {5, kMin}},
    };
    for (const Case& c : cases) {
        float m = -99;
        int e = -99;
        EXPECT_EQ(c.op(m, e), 1) << c.name;
        EXPECT_NEAR(m, c.want.m, 1e-5f) << c.name;
        EXPECT_EQ(e, c.want.e) << c.name;
    }
    // Buckets back to dates stop at the ends of the date range.
    constexpr int64_t kLastSecond = std::numeric_limits<int64_t>::max() / DateTime::kTicksPerSecond;
    // The largest int times itself is about 4.6e18 seconds, which still fits 64 bits, but the same
    // time in ticks does not. The result is the last whole second that can be held as ticks.
    EXPECT_EQ(Fun::TimeCycleBack(kMax, kMax).ticks, kLastSecond * DateTime::kTicksPerSecond);
    // The lower end mirrors the upper one: it is the negated last second, not the smallest 64-bit
    // number.
    EXPECT_EQ(Fun::TimeCycleBack(kMin, kMax).ticks, -kLastSecond * DateTime::kTicksPerSecond);
}

// Every three powers of ten move one unit on, and the remainder shifts the decimal point: 5.5e4 is
// 55 with the unit k. With a unit the text keeps up to four significant digits, so 1.2345e3 shows
// as 1.235k. Rounding does not carry into the next unit, which is why 999.999k reads 1000k and not
// 1m. Below a thousand the fraction is cut, not rounded: 99.9 gives 99 and 0.5 gives 0.
TEST(FunMoney, ShortTextsWithUnits) {
    struct Case {
        float m;
        int e;
        const char* want;
    };
    const Case cases[] = {
        {1.5f, 2, "150"}, {1.2345f, 3, "1.235k"}, {5.5f, 4, "55k"},    {2, 6, "2m"},
        {1, 15, "1aa"},   {9.99999f, 5, "1000k"}, {3, 0, "3"},         {9.99f, 1, "99"},
        {1, 9, "1b"},     {1, 12, "1t"},          {1, 18, "1ab"},      {1, 90, "1az"},
        {1, 93, "1ba"},   {1, 2040, "1zz"},       {-1.5f, 3, "-1.5k"}, {5, -1, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fun::moneyToABC(c.m, c.e), c.want) << c.m << "e" << c.e;
}

// Exponent 2043 needs unit 681, one past the last index of 680, so the text falls back to mantissa
// and exponent. For NaN and the infinities the exponent plays no part in the text.
TEST(FunMoney, PastTheLastUnitAndNonFiniteStayReadable) {
    EXPECT_EQ(Fun::moneyToABC(1.2345f, 2043), "1.235e2043");
    EXPECT_EQ(Fun::moneyToABC(7, std::numeric_limits<int>::max()), "7e2147483647");
    EXPECT_EQ(Fun::moneyToABC(std::numeric_limits<float>::quiet_NaN(), 3), "NaN");
    EXPECT_EQ(Fun::moneyToABC(std::numeric_limits<float>::infinity(), 3), "∞");
    EXPECT_EQ(Fun::moneyToABC(-std::numeric_limits<float>::infinity(), 0), "-∞");
}

// The count is five single entries, from no unit up to t, plus 26 times 26 letter pairs: 5 + 676 =
// 681. A pair's index is 5 + 26 * first + second with letters counted from 0, so az is 5 + 25 = 30
// and zz is 5 + 650 + 25 = 680.
TEST(FunMoney, UnitListHas681SuffixesInOrder) {
    EXPECT_EQ(Fun::BigUnit(0), "");
    EXPECT_EQ(Fun::BigUnit(4), "t");
    EXPECT_EQ(Fun::BigUnit(5), "aa");
    EXPECT_EQ(Fun::BigUnit(30), "az");
    EXPECT_EQ(Fun::BigUnit(680), "zz");
    // A set drops duplicates, so its size reaches 681 only if no two units share a text, which
    // would make two different amounts look alike.
    std::set<std::string> distinct;
    for (int i = 0; i < Fun::kUnitCount; ++i) distinct.insert(Fun::BigUnit(i));
    EXPECT_EQ(distinct.size(), 681u);
}

// Hours are not wrapped at a day and may grow past two digits. For -61 the division truncates
// towards zero, giving 0 hours, -1 minute and -1 second, so the sign appears on the minute and on
// the second.
TEST(FunClock, ShowHMS) {
    struct Case {
        int sec;
        const char* want;
    };
    const Case cases[] = {
        {3661, "01:01:01"}, {59, "00:00:59"}, {0, "00:00:00"}, {360000, "100:00:00"}, {-61, "00:-01:-01"}};
    for (const Case& c : cases) EXPECT_EQ(Fun::showHMS(c.sec), c.want) << c.sec;
}

TEST(FunClock, TimeCycleBuckets) {
    // 2024-01-01 00:00:00 as ticks from the zero date-time.
    const DateTime newYear = DateTime::FromUtc(std::chrono::sys_days{std::chrono::year{2024} / 1 / 1});
    EXPECT_EQ(newYear.ticks, 638396640000000000);
    // A cycle of zero gives bucket 0 where a plain division by it would fail.
    EXPECT_EQ(Fun::TimeCycle(newYear, 0), 0);
    EXPECT_EQ(Fun::TimeCycle(newYear, 86400), 738885);  // days since the zero date
    // 95 seconds fall in the second minute, as 95 / 60 is 1, and the 1234 ticks are less than a
    // second. Going back from the bucket therefore yields its start, 60 seconds after the new
    // year, not the original time.
    const DateTime later{newYear.ticks + 95 * DateTime::kTicksPerSecond + 1234};
    int bucket = Fun::TimeCycle(later, 60);
    EXPECT_EQ(Fun::TimeCycleBack(bucket, 60).ticks, newYear.ticks + 60 * DateTime::kTicksPerSecond);
    // Seconds themselves do not fit 32 bits: the low bits come back.
    EXPECT_EQ(Fun::TimeCycle(newYear, 1), static_cast<int>(static_cast<uint32_t>(63839664000LL)));
    EXPECT_EQ(Fun::TimeCycleBack(0, 60), DateTime{});
}

// Two or more bytes that are not a GIF get an empty answer silently. Input shorter than two bytes
// gets the same empty answer plus a log line, so only the log tells the two situations apart.
TEST(FunSniff, GetPicTypeKnowsOnlyGif) {
    LogCapture log;
    const unsigned char gif[] = {71, 73, 70};
    const unsigned char png[] = {137, 80};
    const unsigned char jpg[] = {255, 216};
    const unsigned char one[] = {71};
    EXPECT_EQ(Fun::GetPicType(gif), "GIF");
    EXPECT_EQ(Fun::GetPicType(png), "");
    EXPECT_EQ(Fun::GetPicType(jpg), "");
    // Has to come before the short inputs, since those add the two lines counted at the end.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Fun::GetPicType(one), "");
    EXPECT_EQ(Fun::GetPicType({}), "");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(FunText, Md5AndTextLength) {
    EXPECT_EQ(Fun::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Fun::Md5Sum("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    struct Case {
        const char* text;
        int want;
    };
    // Widths are not byte or character counts: an ASCII letter counts 1, é and a Chinese character
    // count 2, and the emoji counts 4, which matches two for each UTF-16 unit outside ASCII. The
    // stray byte counts 2, giving 1 + 2 + 1. Its literal is split in two because the hex escape
    // would otherwise swallow the b after it.
    const Case cases[] = {
        {"a中", 3},
        {"", 0},
        {"abc", 3},
        {"é", 2},
        {"中文名字", 8},
        {"😀", 4},
        {"a\xff"
         "b",
         4},
    };
    for (const Case& c : cases) EXPECT_EQ(Fun::TextLength(c.text), c.want) << c.text;
}

// The name runs from the last slash to the last dot behind it. Only the final extension goes, so
// c.tar.gz keeps c.tar, and the dot in the folder a.d is ignored. In .hidden the only dot is the
// first character, so nothing is left in front of it.
TEST(FunText, GetFileName) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"a/b/c.png", "c"}, {"c.png", "c"}, {"a/b/c.tar.gz", "c.tar"}, {"a/b/noext", "noext"}, {"a.d/noext", "noext"},
        {"a/b/", ""},       {"", ""},       {".hidden", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Fun::GetFileName(c.path), c.want) << c.path;
}

// Has no Clone method, so DeepCopy has to take it through JSON. The two conversion functions are
// found by argument-dependent lookup and must stay in the same namespace as this type.
struct Record {
    std::string name;
    std::vector<int> values;
    bool operator==(const Record&) const = default;
};
void to_json(Json& j, const Record& r) { j = Json{{"name", r.name}, {"values", r.values}}; }
void from_json(const Json& j, Record& r) {
    j.at("name").get_to(r.name);
    j.at("values").get_to(r.values);
}

// Clone raises the generation, so a result of 1 proves that DeepCopy called it; a plain member
// copy would have left 0.
struct Cloneable {
    int generation = 0;
    Cloneable Clone() const { return Cloneable{generation + 1}; }
};

TEST(FunCopy, DeepCopyThroughJsonOrClone) {
    Record original{"pie", {1, 2, 3}};
    Record copy = Fun::DeepCopy(original);
    EXPECT_EQ(copy, original);
    // Grows only the copy; if the two shared their storage, the original would no longer have
    // three values.
    copy.values.push_back(4);
    EXPECT_EQ(original.values.size(), 3u);
    EXPECT_EQ(Fun::DeepCopy(Cloneable{}).generation, 1);
}

// The plain Log call leaves no captured line, so two lines remain from three calls. The context
// object adds its name in brackets, and the number is turned into text first.
TEST(FunLog, LevelsAndContext) {
    LogCapture log;
    World world;
    GameObject* panel = world.CreateObject("Panel");
    Fun::Log("dropped");
    Fun::LogWarning(42, panel);
    Fun::LogError(std::string("broken"));
    // Asserted rather than expected, because the lines below index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "42 (Panel)");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].text, "broken");
}

// The walk has six segments, each as long as hi - lo = 0.6, and one channel moves in each: red up,
// blue down, green up, red down, blue up, green down. Position 0.3 is halfway through the first,
// so red is 0.5. After 3.6 the walk is back at its start.
TEST(FunColour, LineColourAtEachSegmentBoundary) {
    const float lo = 0.2f, hi = 0.8f, d = 0.6f;
    struct Case {
        float p;
        Color want;
    };
    const Case cases[] = {
        {0, {lo, lo, hi, 1}},     {0.3f, {lo + 0.3f, lo, hi, 1}},     {d, {hi, lo, hi, 1}},
        {2 * d, {hi, lo, lo, 1}}, {3 * d, {hi, hi, lo, 1}},           {4 * d, {lo, hi, lo, 1}},
        {5 * d, {lo, hi, hi, 1}}, {5.5f * d, {lo, hi - 0.3f, hi, 1}}, {6 * d, {lo, lo, hi, 1}},  // wraps to the start
    };
    for (const Case& c : cases) {
        // Just past each boundary (a float remainder exactly on it may land on either side); seed
        // and step add up, so either may carry the position.
        float p = c.p + 1e-4f;
        Color got = Fun::GetLineColor(p / 2, 1, p / 2, lo, hi);
        EXPECT_NEAR(got.r, c.want.r, 1e-3f) << c.p;
        EXPECT_NEAR(got.g, c.want.g, 1e-3f) << c.p;
        EXPECT_NEAR(got.b, c.want.b, 1e-3f) << c.p;
        EXPECT_EQ(got.a, 1);
    }
    // Just below each boundary the colour meets the next segment's start: the walk is continuous.
    for (int k = 1; k < 6; ++k) {
        // The two samples lie 2e-4 apart, so a moving channel may differ by that much, well within
        // the tolerance of 1e-3. A jump between segments would be far larger.
        Color before = Fun::GetLineColor(k * d - 1e-4f, 1, 0, lo, hi);
        Color at = Fun::GetLineColor(k * d + 1e-4f, 1, 0, lo, hi);
        EXPECT_NEAR(before.r, at.r, 1e-3f) << k;
        EXPECT_NEAR(before.g, at.g, 1e-3f) << k;
        EXPECT_NEAR(before.b, at.b, 1e-3f) << k;
    }
    // With equal limits the walk has length zero, and a remainder by zero would be NaN.
    Color flat = Fun::GetLineColor(1, 0.5f, 1, 0.4f, 0.4f);
    EXPECT_FALSE(std::isnan(flat.r) || std::isnan(flat.g) || std::isnan(flat.b));
}

// Both sources start from the same seed, so equal colours show that the generator passed in is the
// only source of chance. This holds only while the two have made the same draws.
TEST(FunColour, RandomColoursComeFromTheSeededSource) {
    RandomSource a(7), b(7);
    for (int i = 0; i < 50; ++i) {
        Color c = Fun::GetRandomColor(a, 0.5f, 0.1f, 0.9f);
        EXPECT_EQ(c, Fun::GetRandomColor(b, 0.5f, 0.1f, 0.9f));
        EXPECT_EQ(c.a, 0.5f);
        // Exact float comparison works because at least one channel is the lower limit itself and
        // another the upper limit itself, not a computed value near them.
        int atMin = (c.r == 0.1f) + (c.g == 0.1f) + (c.b == 0.1f);
        int atMax = (c.r == 0.9f) + (c.g == 0.9f) + (c.b == 0.9f);
        EXPECT_GE(atMin, 1);
        EXPECT_GE(atMax, 1);
        float seed = Fun::GetLineColorSeed(a, 0.1f, 0.9f);
        EXPECT_GE(seed, 0);
        // The seed is a position on the whole walk, six segments of 0.8 or 4.8 in all; the small
        // margin allows for float rounding.
        EXPECT_LT(seed, 0.8f * 6 + 1e-4f);
        // The result is discarded on purpose: the call makes b draw as a just did. Without it the
        // colours would differ from the next round on.
        Fun::GetLineColorSeed(b, 0.1f, 0.9f);
    }
}

TEST(FunFields, StaticValues) {
    EXPECT_EQ(Fun::MenuHeight, 204);
    EXPECT_EQ(Fun::bangTop, 86);
    EXPECT_EQ(Fun::bangBottom, 50);
    EXPECT_EQ(Fun::m_dServerStart, DateTime{});
    EXPECT_EQ(Fun::m_dServerDate, DateTime{});
    EXPECT_TRUE(Fun::szBadChar.empty());
}

}  // namespace
}  // namespace snackboard
