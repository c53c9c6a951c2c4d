/*
 * Tests runCalculate and showResults against a MemoryWindow that logs the window's reads, result
 * writes, errors and focus changes. The tests cover the order in which entries are read, the
 * full-precision texts written to the three result fields, decimal marks under two number formats,
 * and refused entries with their messages and focus. They also cover arithmetic failures in the
 * core and the messages that name the quantity, the entries it comes from and the usual cause.
 */
#include "calc/calculate.h"
#include "testing/memory_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::MemoryWindow;

// The coefficients first, then the analysis: not the order of the window's rows.
const std::vector<std::string> readingOrder = {"read α",   "read Ks",    "read Ka",     "read Mt",
                                               "read Aar", "read Car",   "read Har",    "read Oar",
                                               "read Nar", "read St,ar", "read Qnet,ar"};

// Drops the eleven reads that start every complete run. min keeps a shorter log from producing an
// iterator past its end; such a log gives an empty vector.
std::vector<std::string> logAfterReading(const MemoryWindow& w) {
    return {w.log.begin() + std::min(w.log.size(), readingOrder.size()), w.log.end()};
}

bool contains(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

// On failure, prints both the text searched and the part it lacks.
#define EXPECT_CONTAINS(text, part)                                                                \
    EXPECT_TRUE(contains(text, part)) << testing::PrintToString(text) << "\nlacks "                \
                                      << testing::PrintToString(std::u16string(part))

const NumberFormat point{u'.', u','};
// The two marks are swapped relative to point: ',' is the decimal mark and '.' groups digits.
const NumberFormat comma{u',', u'.'}; // a German-style locale

TEST(Calculate, DefaultsReadEachEntryOnceInOrderAndWriteThreeResults) {
    MemoryWindow w(true);
    const auto before = w.entries;
    const Calculation c = runCalculate(w, point);

    ASSERT_GE(w.log.size(), readingOrder.size());
    // The first eleven log lines must be exactly the reads in readingOrder: each entry is read
    // once and nothing is written in between.
    EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + 11), readingOrder);
    EXPECT_EQ(logAfterReading(w),
              (std::vector<std::string>{"set t1=87.28481783477017", "set t2=86.55616282714003",
                                        "set t3=87.47689663904744"}));
    EXPECT_TRUE(w.messages.empty());
    // Calculate never rewrites an entry's text.
    EXPECT_EQ(w.entries, before);
    EXPECT_TRUE(c.computed);
    // formed counts the results that were written, here all three.
    EXPECT_EQ(c.results.formed, 3);
    EXPECT_EQ(c.inputs.Qnet, 23570.0);
}

TEST(Calculate, UsesTheUsersDecimalSeparatorBothWays) {
    MemoryWindow w;
    w.entry(Input::Sar) = u"0,33";
    w.entry(Input::Qnet) = u"23570,0";
    runCalculate(w, comma);
    // Results are written with the same decimal mark the entries are read with, and the entry text
    // keeps its comma.
    EXPECT_EQ(w.results, (std::array<std::u16string, 3>{u"87,28481783477017", u"86,55616282714003",
                                                        u"87,47689663904744"}));
    EXPECT_EQ(w.entry(Input::Sar), u"0,33");
}

TEST(Calculate, RepeatedCalculateWritesTheSameTexts) {
    MemoryWindow w;
    runCalculate(w, point);
    const auto first = w.results;
    runCalculate(w, point);
    EXPECT_EQ(w.results, first);
}

TEST(Calculate, EditingAnEntryLeavesTheResultsUntilTheNextCalculate) {
    MemoryWindow w;
    runCalculate(w, point);
    const auto first = w.results;
    w.entry(Input::Sar) = u"2.5";
    // Editing an entry does not touch the results; only the next runCalculate rewrites them.
    EXPECT_EQ(w.results, first);
    runCalculate(w, point);
    EXPECT_NE(w.results[0], first[0]);
}

// A negative moisture and an analysis summing above 100 % produce no message here; the sheet shows
// them only as checks.
TEST(Calculate, AcceptsNegativeMoistureAndOverfullAnalyses) {
    MemoryWindow w;
    w.entry(Input::Mt) = u"-5";
    w.entry(Input::Car) = u"90";
    runCalculate(w, point);
    EXPECT_TRUE(w.messages.empty());
    for (const std::u16string& t : w.results)
        EXPECT_FALSE(t.empty());
}

// Every entry, Ka included, is checked: empty or letters stop the command there.
class ConversionFailure : public testing::TestWithParam<std::tuple<std::size_t, const char16_t*>> {
};

TEST_P(ConversionFailure, ClearsResultsNamesTheEntryAndKeepsEveryText) {
    const auto [index, text] = GetParam();
    const Entry& e = readingTable[index];
    MemoryWindow w(true);
    runCalculate(w, point); // earlier results that must not stand beside the error
    // Clearing the log makes the indices below count from this run alone.
    w.log.clear();
    w.entry(e.input) = text;
    const auto before = w.entries;

    const Calculation c = runCalculate(w, point);

    EXPECT_FALSE(c.computed);
    // Reading stops at the bad entry, so exactly index + 1 reads are logged.
    EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + index + 1),
              std::vector<std::string>(readingOrder.begin(), readingOrder.begin() + index + 1));
    // Then the three results are cleared before the error, and focus moves to the entry, logged by
    // its symbol.
    EXPECT_EQ(std::vector<std::string>(w.log.begin() + index + 1, w.log.end()),
              (std::vector<std::string>{"set t1=", "set t2=", "set t3=", "error",
                                        "focus " + toUtf8(e.symbol)}));
    EXPECT_EQ(w.entries, before);
    ASSERT_EQ(w.messages.size(), 1u);
    const std::u16string& m = w.messages[0];
    EXPECT_CONTAINS(m, u"数字转换");
    // The entry named and its symbol given.
    EXPECT_CONTAINS(m, u"“" + caption(e) + u"”");
    // An empty text is reported as not filled in; any other text is quoted and called not a
    // number.
    if (*text != u'\0')
        EXPECT_CONTAINS(m, u"“" + std::u16string(text) + u"”不是数字");
    else
        EXPECT_CONTAINS(m, u"没有填写数值");
}

// Indices 0 to 10 cover every row of readingTable, each paired with an empty text and with
// letters.
INSTANTIATE_TEST_SUITE_P(EveryEntry, ConversionFailure,
                         testing::Combine(testing::Range<std::size_t>(0, 11),
                                          testing::Values(u"", u"abc")));

// A number written plainly but beyond what a double holds is named as such, not called
// "not a number"; a tiny one reads as zero and computes.
TEST(Calculate, ANumberTooLargeIsCalledSoAndItsEntryNamed) {
    // The three texts overflow a double in different ways: a huge exponent, 2000 digits, and a
    // negative value with exponent 400.
    for (const std::u16string& text :
         {std::u16string(u"1e999"), std::u16string(2000, u'9'), std::u16string(u"-1.5E+400")}) {
        MemoryWindow w(true);
        w.entry(Input::Qnet) = text;
        const Calculation c = runCalculate(w, point);
        EXPECT_FALSE(c.computed);
        ASSERT_EQ(w.messages.size(), 1u);
        const std::u16string& m = w.messages[0];
        EXPECT_CONTAINS(m, u"“收到基低位发热量（Qnet,ar）”");
        EXPECT_CONTAINS(m, u"超出了数值的表示范围");
        EXPECT_EQ(m.find(u"不是数字"), std::u16string::npos);
        EXPECT_EQ(w.log.back(), "focus Qnet,ar");
    }
    MemoryWindow tiny;
    // 1e-999 underflows to zero and is read without complaint.
    tiny.entry(Input::Ka) = u"1e-999";
    EXPECT_TRUE(runCalculate(tiny, point).computed);
    EXPECT_TRUE(tiny.messages.empty());
}

TEST(Calculate, FirstBadEntryInReadingOrderIsReported) {
    MemoryWindow w(true);
    // Ka is read third and stops the run there, so Mt, read fourth, is never read.
    w.entry(Input::Mt) = u"x"; // row one of the window, but read fourth
    w.entry(Input::Ka) = u"y";
    runCalculate(w, point);
    EXPECT_EQ(w.log.back(), "focus Ka");
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "read Mt"), 0);
}

TEST(Calculate, LongEntryIsQuotedShortened) {
    MemoryWindow w;
    // A text of 2^20 + 1 characters is shortened with an ellipsis when quoted, so the message
    // stays under 200 characters, while the entry itself keeps every character.
    w.entry(Input::Sar) = std::u16string(1 << 20, u'7') + u"x";
    runCalculate(w, point);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_LT(w.messages[0].size(), 200u);
    EXPECT_CONTAINS(w.messages[0], u"\u2026");
    EXPECT_EQ(w.entry(Input::Sar).size(), (1u << 20) + 1);
}

// Where '.' groups digits, "23.570" could be 23570 or 23.57: it is refused, and the
// message shows both ways to write it. Other decimals with '.' still read as decimals.
TEST(Calculate, GroupedDigitsAreAmbiguousWhereDotGroupsDigits) {
    MemoryWindow w(true);
    w.entry(Input::Qnet) = u"23.570";
    // Under comma, '.' followed by three digits is read neither as a group nor as a decimal.
    const Calculation c = runCalculate(w, comma);
    EXPECT_FALSE(c.computed);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0],
              u"输入错误（数字转换）：\n“收到基低位发热量（Qnet,ar）”中的“23.570”有歧义："
              u"本机的数字格式用“.”分隔千位、用“,”作小数点。\n"
              u"如果是整数，请写作“23570”；如果是小数，请写作“23,570”。\n"
              u"请改正后再按“计算”。");
    EXPECT_EQ(w.log.back(), "focus Qnet,ar");

    // The same text where ',' groups digits is the decimal it looks like.
    MemoryWindow english;
    english.entry(Input::Qnet) = u"23.570";
    EXPECT_TRUE(runCalculate(english, point).computed);

    // The defaults, with '.', still read as they are in the German-style locale.
    MemoryWindow defaults;
    const Calculation d = runCalculate(defaults, comma);
    EXPECT_TRUE(d.computed);
    EXPECT_EQ(d.inputs.Qnet, 23570.0);
    EXPECT_EQ(d.inputs.Aar, 6.79);
}

// "6,79" where '.' is the decimal point is no number, and the message says which mark
// this machine takes; letters get no such word.
TEST(Calculate, CommaWhereThePointIsTheDecimalMarkSaysSo) {
    MemoryWindow w;
    // Under point, a comma between digits draws a note on the decimal mark; "6,x" below, with
    // letters, does not.
    w.entry(Input::Aar) = u"6,79";
    runCalculate(w, point);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], u"输入错误（数字转换）：\n“收到基灰分（Aar）”中的“6,79”不是数字。"
                             u"本机的数字格式用“.”作小数点。\n请改正后再按“计算”。");
    MemoryWindow letters;
    letters.entry(Input::Aar) = u"6,x";
    runCalculate(letters, point);
    EXPECT_FALSE(contains(letters.messages[0], u"小数点"));
}

// name becomes the test's name suffix; whole chooses between comparing the message exactly and
// finding it as a part.
struct ArithmeticCase {
    const char* name;
    std::vector<std::pair<Input, std::u16string>> entries;
    std::u16string message; // the whole message, or a part of it
    bool whole;
};

class ArithmeticFailure : public testing::TestWithParam<ArithmeticCase> {};

// The message names the kind, the quantity that could not be formed and the entries it
// is computed from, and where the step says what usually causes it, says it.
TEST_P(ArithmeticFailure, ClearsResultsAndSaysWhatFailedAndWhy) {
    MemoryWindow w(true);
    runCalculate(w, point);
    w.log.clear();
    for (const auto& [input, text] : GetParam().entries)
        w.entry(input) = text;
    const Calculation c = runCalculate(w, point);
    // An arithmetic failure still counts as computed, so its sheet exists. Unlike a conversion
    // failure, the log ends with the error and no focus, since no single entry is at fault.
    EXPECT_TRUE(c.computed);
    EXPECT_EQ(logAfterReading(w),
              (std::vector<std::string>{"set t1=", "set t2=", "set t3=", "error"}));
    ASSERT_EQ(w.messages.size(), 1u);
    if (GetParam().whole)
        EXPECT_EQ(w.messages[0], GetParam().message);
    else
        EXPECT_CONTAINS(w.messages[0], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ArithmeticFailure,
    testing::Values(
        ArithmeticCase{"NoHeat",
                       {{Input::Qnet, u"0"}},
                       u"计算错误（除以零）：无法算出折算硫分（每 MJ）S1。\n"
                       u"它由收到基硫（St,ar）、收到基低位发热量（Qnet,ar）算出。"
                       u"收到基低位发热量（Qnet,ar）不能为零。\n"
                       u"未算出的结果栏已清空，请检查这些数据后再按“计算”。",
                       true},
        ArithmeticCase{
            "NoAsh",
            {{Input::Aar, u"0"}},
            u"计算错误（除以零）：无法算出公式二露点升高值 Δt2。\n"
            u"它由收到基灰分（Aar）、收到基硫（St,ar）、收到基低位发热量（Qnet,ar）算出。"
            u"公式二要除以灰分项 A2 = Aar × 3736.8975 / Qnet,ar，"
            u"收到基灰分（Aar）为零时无法计算。\n"
            u"未算出的结果栏已清空，请检查这些数据后再按“计算”。",
            true},
        ArithmeticCase{
            "NegativeSulfur",
            {{Input::Sar, u"-0.33"}},
            u"计算错误（无效运算）：无法算出公式一露点升高值 Δt1。\n"
            u"它由收到基灰分（Aar）、收到基硫（St,ar）、收到基低位发热量（Qnet,ar）算出。"
            u"折算硫分 S1 "
            u"为负数时不能开立方：收到基硫（St,ar）和收到基低位发热量（Qnet,ar）都不能为负数。\n"
            u"未算出的结果栏已清空，请检查这些数据后再按“计算”。",
            true},
        ArithmeticCase{
            "EmptyFlueGas",
            {{Input::Mt, u"0"},
             {Input::Car, u"0"},
             {Input::Har, u"0"},
             {Input::Oar, u"0"},
             {Input::Nar, u"0"},
             {Input::Sar, u"0"}},
            u"计算错误（无效运算）：无法算出水蒸气容积份额 x。\n"
            u"它由全水分（Mt）、收到基碳（Car）、收到基氢（Har）、收到基氧（Oar）、"
            u"收到基氮（Nar）、收到基硫（St,ar）、除尘器出口过量空气系数（α）、"
            u"SO2转化系数（Ks）算出。全水分、碳、氢、氧、氮、硫全为零时烟气容积为零，无法计算。\n"
            u"未算出的结果栏已清空，请检查这些数据后再按“计算”。",
            true},
        ArithmeticCase{"HugeCarbon",
                       {{Input::Car, u"1e308"}},
                       u"计算错误（溢出）：无法算出二氧化碳容积 VCO2。\n它由收到基碳（Car）算出。"
                       u"数值太大，超出了计算范围。",
                       false},
        ArithmeticCase{"NoHeatNoSulfur",
                       {{Input::Qnet, u"0"}, {Input::Sar, u"0"}},
                       u"计算错误（无效运算）：无法算出折算硫分（每 MJ）S1。",
                       false}),
    [](const testing::TestParamInfo<ArithmeticCase>& p) { return p.param.name; });

// With formed = 1, only t1 is written; t2 and t3 are cleared even though r.t2 holds 1.
TEST(ShowResults, FailingSumWritesTheFormedResultsFirst) {
    MemoryWindow w(true);
    DewPointResults r;
    r.t1 = 87.5;
    r.t2 = 1; // not formed: must not be shown
    r.formed = 1;
    // The failure at t2 names the quantity in the message: 公式二酸露点 t2, with the overflow kind.
    r.failure = CalcFailure{FailureKind::Overflow, Step::t2, {}, {}};
    showResults(w, r, point);
    EXPECT_EQ(w.log, (std::vector<std::string>{"set t1=87.5", "set t2=", "set t3=", "error"}));
    EXPECT_CONTAINS(w.messages[0], u"计算错误（溢出）：无法算出公式二酸露点 t2。");
}

} // namespace
