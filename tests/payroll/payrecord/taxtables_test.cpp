// The withholding tax of the delivered tables, each amount worked by hand
// from its row of data/tax/*.csv: bands include their lower bound and
// exclude their upper one, columns 0..7 are 甲 by dependants, 8 乙, 9 丙, and
// the daily table serves weekly or daily pay, per day of the pay period.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "payrecord/store.h"

namespace payrecord {
namespace {

struct TableCase {
    const char* name;
    bool daily;
    Yen x;
    int column;
    Yen expected;
    std::int64_t days = 1;  // of the pay period
};
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.daily ? "daily" : "monthly") << " key " << c.x << " column " << c.column << " over "
        << c.days << " days";
}

class DeliveredTaxTables : public testing::PayFolder, public ::testing::WithParamInterface<TableCase> {};

TEST_P(DeliveredTaxTables, TaxOfTheRow) {
    const TableCase& tc = GetParam();
    EXPECT_EQ(withholdingTax(readTaxBands(c(), tc.daily), tc.x, tc.column, tc.daily, Days{tc.days}), tc.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeliveredTaxTables,
                         ::testing::Values(
                             // row 1, 0..100000, over_bit 3.063: 甲 0, 乙 Round(99999 × 3.063 %) = Round(3062.97)
                             TableCase{"monthlyBelowTableKou", false, 99999, 0, 0},
                             TableCase{"monthlyBelowTableOtsu", false, 99999, 8, 3063},
                             // row 2, 100000..100100: 乙 3063 as read
                             TableCase{"monthlyOtsuAt100000", false, 100000, 8, 3063},
                             // row 112, 227000..230000: 甲1 3740
                             TableCase{"monthlyOneDependant", false, 229595, 1, 3740},
                             // row 119, 248000..251000: 甲0 6110; 251000 is already row 120: 6220
                             TableCase{"monthlyBelowUpperBound", false, 250999, 0, 6110},
                             TableCase{"monthlyUpperBoundExcluded", false, 251000, 0, 6220},
                             // rows 136 (299000..302000) and 137 (302000..305000), 甲2; over_bit 0 above 300000
                             TableCase{"monthlyAboveThresholdAsRead", false, 301999, 2, 4700},
                             TableCase{"monthlyLowerBoundIncluded", false, 302000, 2, 4820},
                             // row 284, 790000..960000, 23.483 %: 81890 + Int(10000 × 23.483 %) = 81890 + 2348
                             TableCase{"monthlyAnchorRow", false, 800000, 0, 84238},
                             // row 285, 960000..1710000, 33.693 %: 349048 + Int(40000 × 33.693 %) = 349048 + 13477
                             TableCase{"monthlyAnchorOtsu", false, 1000000, 8, 362525},
                             TableCase{"monthlyAnchorSevenDependants", false, 1000000, 7, 76540 + 13477},
                             // daily row 67, 10000..10100: 甲0 265, 乙 1800
                             TableCase{"dailyKou", true, 10000, 0, 265}, TableCase{"dailyOtsu", true, 10000, 8, 1800},
                             // daily row 167, 20000..20100: 甲7 330
                             TableCase{"dailySevenDependants", true, 20000, 7, 330},
                             // daily row 208, 26500..32500, 23.483 %: by rate from its lower bound on
                             // (30000 was read as 2760 alone)
                             TableCase{"dailyAtThreshold", true, 30000, 0, 2760 + 821},     // Int(3500 × 23.483 %)
                             TableCase{"dailyAboveThreshold", true, 30001, 0, 2760 + 822},  // Int(3501 × 23.483 %)
                             // daily row 207, 24000..26500, 20.42 %: 2250 + Int(1000 × 20.42 %) (was 2250)
                             TableCase{"dailyFirstFormulaBand", true, 25000, 0, 2250 + 204},
                             // A week of 50000: 50000 / 7 = 7142 a day, daily row 38 (7100..7200) 甲0 165,
                             // 165 × 7 (was 4170 + Int(17500 × 33.693 %) = 10066 for the whole week)
                             TableCase{"weekOf50000", true, 50000, 0, 1155, 7},
                             // The same 50000 earned on one day: daily row 209, 32500..57500
                             TableCase{"dayOf50000", true, 50000, 0, 4170 + 5896, 1},
                             // 209993 / 7 = 29999 a day, row 208: (2760 + Int(3499 × 23.483 %)) × 7 =
                             // (2760 + 821) × 7 (was 2760 × 7 = 19320)
                             TableCase{"weekJustBelow30000ADay", true, 209993, 0, 25067, 7},
                             // 210007 / 7 = 30001 a day: (2760 + 822) × 7
                             TableCase{"weekJustAbove30000ADay", true, 210007, 0, 25074, 7},
                             // 30 days of monthly pay 300000: 10000 a day, row 67 甲0 265, × 30
                             TableCase{"monthOfDailyPay", true, 300000, 0, 7950, 30},
                             // 3000 a day for 7 days: row 1, 乙 Round(3000 × 3.063 %) = Round(91.89) = 92, × 7
                             TableCase{"weekBelowTableOtsu", true, 21000, 8, 644, 7},
                             // The monthly table takes the key whole: row 112 甲1 3740 whatever the days
                             TableCase{"monthlyIgnoresDays", false, 229595, 1, 3740, 7},
                             // daily row 1, 0..3500, 3.063 %: 乙 Round(91.89), 丙 0
                             TableCase{"dailyBelowTableOtsu", true, 3000, 8, 92},
                             TableCase{"dailyBelowTableHei", true, 3000, 9, 0},
                             // daily row 209, 32500..57500, 33.693 %: 丙 2226 + Int(17500 × 33.693 %) = 2226 + 5896
                             TableCase{"dailyHei", true, 50000, 9, 8122},
                             // The monthly table has no 丙 column: 0 in the bands.
                             TableCase{"monthlyHeiIsZero", false, 229595, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rate of a formula band now counts from the band's lower bound in every
// band but the first. The monthly table's formula bands all start above
// 300000, where the rate was always counted, so no monthly tax changes.
class DeliveredMonthlyTable : public testing::PayFolder {};

TEST_F(DeliveredMonthlyTable, FormulaBandsStartAbove300000) {
    const std::vector<TaxBand> bands = readTaxBands(c(), false);
    ASSERT_GT(bands.size(), 2u);
    Yen firstFormulaBand = 0;
    for (std::size_t i = 1; i < bands.size(); ++i) {
        if (bands[i].overBit <= 0) continue;
        if (firstFormulaBand == 0) firstFormulaBand = bands[i].lower;
        EXPECT_GT(bands[i].lower, 300000) << "band " << i;
    }
    EXPECT_EQ(firstFormulaBand, 740000);
}

struct RateCase {
    const char* name;
    Yen previousPay;
    int column;
    double rate;
};
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name << ": previous pay " << c.previousPay << " column " << c.column;
}

class DeliveredBonusRates : public testing::PayFolder, public ::testing::WithParamInterface<RateCase> {};

TEST_P(DeliveredBonusRates, RateOfThePreviousPay) {
    const RateCase& tc = GetParam();
    const std::optional<double> rate = bonusRate(readBonusRates(c()), tc.previousPay, tc.column);
    ASSERT_TRUE(rate.has_value());
    EXPECT_DOUBLE_EQ(*rate, tc.rate);
}

INSTANTIATE_TEST_SUITE_P(Rows, DeliveredBonusRates,
                         ::testing::Values(
                             // row 1: 甲0 0..82000 at 0 %; row 2: 82000..94000 at 2.042 %
                             RateCase{"kouBelowFirstLimit", 81999, 0, 0},
                             RateCase{"kouFirstLimitIncluded", 82000, 0, 2.042},
                             // 甲1: row 2 107000..250000 at 2.042 %, row 3 from 250000 at 4.084 %
                             RateCase{"oneDependant", 210000, 1, 2.042},
                             RateCase{"oneDependantUpperExcluded", 250000, 1, 4.084},
                             // 乙: 0..224000 at 10.21 %
                             RateCase{"otsu", 100000, 8, 10.21},
                             // row 21, open end: 甲0 from 3495000 at 45.945 %
                             RateCase{"kouTopRow", 3495000, 0, 45.945}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace payrecord
