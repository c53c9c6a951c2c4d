/*
 * Tests plausibilityChecks, which turns a DewPointInputs into a list of Caution values, each with
 * a kind, a bitmask of the entries it concerns and a message text. Each parameterised case starts
 * from defaultInputs, changes one field through a pointer to member, and looks for the caution of
 * the expected kind. Other tests pin down the figures the checks rest on, which are analysisSum,
 * mendeleevEstimate and mendeleevDeviation. They also pin down cautionText, which gathers the text
 * shown beside one entry.
 */
#include "calc/checks.h"

#include "calc/entries.h"
#include "testing/defaults.h"

#include <gtest/gtest.h>

namespace {

using testing_support::defaultInputs;

struct Implausible {
    double DewPointInputs::*field;
    double value;
    CautionKind kind;
    // A bitmask of entry:: flags, compared whole with the caution's own mask rather than tested
    // for one bit.
    unsigned entries;       // whom it concerns
    const char16_t* saying; // a part of what is said
};

class PlausibilityCheck : public testing::TestWithParam<Implausible> {};

// One entry set wrong in the window's defaults: exactly the checks it breaks are said, each
// naming the figure; the sum and Mendeleev's estimate follow what the entry does to them.
TEST_P(PlausibilityCheck, SaysWhatIsImplausible) {
    const Implausible& c = GetParam();
    DewPointInputs in = defaultInputs();
    in.*c.field = c.value;
    const std::vector<Caution> cautions = plausibilityChecks(in, u'.');
    // Only the first caution of the kind is examined, because one change can raise several: Mt =
    // 150 raises both a Range and a Sum caution.
    const auto said = std::find_if(cautions.begin(), cautions.end(),
                                   [&](const Caution& k) { return k.kind == c.kind; });
    ASSERT_NE(said, cautions.end());
    EXPECT_EQ(said->entries, c.entries);
    EXPECT_NE(said->text.find(c.saying), std::u16string::npos) << toUtf8(said->text);
}

// The Sum caution concerns all seven composition entries at once, whichever one pushed the sum
// off.
constexpr unsigned analysis =
    entry::Mt | entry::Aar | entry::Car | entry::Har | entry::Oar | entry::Nar | entry::Sar;

// Worked: the defaults sum to 100.05 with Mt at 18.4, so Mt = 150 gives 100.05 − 18.4 + 150 =
// 231.65, and Sar 0.33 → 3 gives 102.72. The deviation is (Qnet − QM) / QM: (5340 − 22778) / 22778
// = −76.56 %, and 26000 gives 14.15 %. QM prints at four significant figures, hence 22780.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlausibilityCheck,
    testing::Values(
        Implausible{&DewPointInputs::Mt, 150, CautionKind::Range, entry::Mt,
                    u"全水分（Mt）150 % 不在 0～100 %"},
        Implausible{&DewPointInputs::Mt, -5, CautionKind::Range, entry::Mt, u"-5 %"},
        Implausible{&DewPointInputs::Mt, 1e308, CautionKind::Range, entry::Mt, u"1e+308 %"},
        Implausible{&DewPointInputs::Mt, 150, CautionKind::Sum, analysis,
                    u"收到基成分之和 231.65 %"},
        Implausible{&DewPointInputs::Sar, 3, CautionKind::Sum, analysis, u"102.72 %"},
        Implausible{&DewPointInputs::Qnet, 22.35, CautionKind::Heat, entry::Qnet, u"像是 MJ/kg？"},
        Implausible{&DewPointInputs::Qnet, 5340, CautionKind::Heat, entry::Qnet,
                    u"QM = 22780 kJ/kg 相差 -76.56 %"},
        Implausible{&DewPointInputs::Qnet, 26000, CautionKind::Heat, entry::Qnet, u"相差 14.15 %"},
        Implausible{&DewPointInputs::alpha, 0.9, CautionKind::Range, entry::alpha,
                    u"（α）0.9 不在 1～3"},
        Implausible{&DewPointInputs::alpha, 14, CautionKind::Range, entry::alpha, u"14 不在 1～3"},
        Implausible{&DewPointInputs::Ks, 90, CautionKind::Range, entry::Ks, u"（Ks）90 不在 0～1"},
        Implausible{&DewPointInputs::Ka, -0.7, CautionKind::Range, entry::Ka,
                    u"（Ka）-0.7 不在 0～1"}));

TEST(PlausibilityCheck, TheDefaultsAndTheEdgesOfEachRangeSayNothing) {
    EXPECT_TRUE(plausibilityChecks(defaultInputs(), u'.').empty());
    DewPointInputs in = defaultInputs();
    // Range edges are inclusive: α = 3, Ks = 0 and Ka = 1 raise nothing.
    in.alpha = 3;
    in.Ks = 0;
    in.Ka = 1;
    // A heat value 9.999 % above the estimate still raises no Heat caution.
    in.Qnet = mendeleevEstimate(in) * 1.0999;
    EXPECT_TRUE(plausibilityChecks(in, u'.').empty());
}

// The figures checks are made of, at the defaults.
TEST(PlausibilityCheck, SumAndMendeleevAtTheDefaults) {
    const DewPointInputs in = defaultInputs();
    EXPECT_DOUBLE_EQ(analysisSum(in), 100.05);
    EXPECT_NEAR(mendeleevEstimate(in), 22778.0, 0.5);
    // Here Qnet is the default 23570: (23570 − 22778) / 22778 ≈ 3.48 %.
    EXPECT_NEAR(mendeleevDeviation(in), 3.48, 0.005);
}

// An entry's own cautions, one per line; the sum is no one entry's.
TEST(PlausibilityCheck, EachEntryGetsOnlyItsOwnCautions) {
    DewPointInputs in = defaultInputs();
    in.Mt = 150;
    in.Qnet = 22.35;
    const std::vector<Caution> cautions = plausibilityChecks(in, u'.');
    EXPECT_EQ(cautionText(cautions, entry::Mt), u"全水分（Mt）150 % 不在 0～100 % 之内");
    EXPECT_NE(cautionText(cautions, entry::Qnet).find(u"像是 MJ/kg？"), std::u16string::npos);
    // The Sum caution's mask includes Car, yet Car's text is empty, so cautionText leaves the
    // sum's caution out of every entry's text.
    EXPECT_EQ(cautionText(cautions, entry::Car), u"");
}

} // namespace
