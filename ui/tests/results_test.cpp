#include "ui/results.h"

#include <gtest/gtest.h>

namespace {

// Each row of Frame3 is the result field with its caption, unit and formula picture.
static_assert(resultRows()[0].field->name == "Text12");
static_assert(resultRows()[1].name->name == "Label15");
static_assert(resultRows()[2].unit->name == "Label17(2)");
static_assert(resultRows()[2].picture->name == "Image3");

struct RowAt {
    int yTwips;
    int row;
};

class ResultRowAt : public testing::TestWithParam<RowAt> {};

// A row's band is its field's height, from the field's top; between the rows, none.
TEST_P(ResultRowAt, FindsTheRowWhoseBandHoldsThePoint) {
    EXPECT_EQ(resultRowAt(GetParam().yTwips), GetParam().row) << GetParam().yTwips;
}

INSTANTIATE_TEST_SUITE_P(Points, ResultRowAt,
                         testing::Values(RowAt{0, -1}, RowAt{359, -1}, RowAt{360, 0}, RowAt{734, 0},
                                         RowAt{735, -1}, RowAt{960, 1}, RowAt{1334, 1},
                                         RowAt{1560, 2}, RowAt{1934, 2}, RowAt{1935, -1},
                                         RowAt{2055, -1}));

TEST(CopyAllText, OneLinePerFormulaWithNameValueAndUnitTabSeparated) {
    EXPECT_EQ(
        copyAllText({u"87.28481783477017", u"86.55616282714003", u"87.47689663904744"}, u"\r\n"),
        u"公式一\t87.28481783477017\t℃\r\n"
        u"公式二\t86.55616282714003\t℃\r\n"
        u"公式三\t87.47689663904744\t℃\r\n");
    // A result not formed stays an empty cell, so the columns still line up.
    EXPECT_EQ(copyAllText({u"87.5", u"", u""}, u"\n"),
              u"公式一\t87.5\t℃\n公式二\t\t℃\n公式三\t\t℃\n");
}

} // namespace
