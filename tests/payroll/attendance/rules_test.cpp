// The shared rules and the day computations, without a database.
#include <ostream>

#include <gtest/gtest.h>

#include "attendance/periodrecompute.h"
#include "attendance/worktime.h"
#include "rtl/datetime.h"

namespace attendance {
namespace {

// Builds a date at midnight, which is the form the expected work dates and the period bounds are
// compared in.
rtl::TDateTime day(int y, int m, int d) { return rtl::encodeDate(y, m, d); }
// Builds a date with a time of day; seconds default to zero because every punch in these tests
// falls on a whole minute.
rtl::TDateTime at(int y, int m, int d, int h, int mi, int s = 0) { return rtl::encodeDateTime(y, m, d, h, mi, s); }

// Starts from category "01" with a 09:00 to 18:00 shift and a 15-minute unit, then lets each given
// text overwrite or add a key, so a test states only what differs from that day shift.
WorkCategory category(const std::map<std::string, std::string>& texts) {
    std::map<std::string, std::string> row = {
        {"就業開始時刻", "09:00"}, {"就業終了時刻", "18:00"}, {"就業丸め単位", "15"}};
    for (const auto& [k, v] : texts) row[k] = v;
    return readCategory("01", row);
}

// Employee 1, code "000001", in category "01"; flags and pay kind are texts, and the tests switch
// single ones, such as overFlag to "1" or payKind to "2", to turn on one premium or one way of
// paying.
Employee employee() {
    Employee e;
    e.number = 1;
    e.code = "000001";
    e.category = "01";
    e.status = "1";
    e.baseFlag = "1";
    e.payKind = "0";
    return e;
}

// ---- period and punch dates ----

TEST(PeriodRange, SameMonthTakesTheDaysBetween) {
    // Both bounds lie in July, so only 1 to 31 July count and the days just outside on either side
    // are refused.
    const PeriodDates p = periodDates("2014/07/01", "2014/07/31");
    EXPECT_TRUE(punchInPeriodRange(p, 7, 1));
    EXPECT_TRUE(punchInPeriodRange(p, 7, 31));
    EXPECT_FALSE(punchInPeriodRange(p, 6, 30));
    EXPECT_FALSE(punchInPeriodRange(p, 8, 1));
}

TEST(PeriodRange, AcrossAMonthEndTakesBothMonthsParts) {
    // Closing day 20: 21 June to 20 July; the last date keeps the day as stored.
    const PeriodDates p = periodDates("2014/06/21", "2014/07/20");
    // Each month is checked at both of its edges: June counts from the 21st to its month end, and
    // July counts from the 1st to the 20th.
    EXPECT_TRUE(punchInPeriodRange(p, 6, 21));
    EXPECT_TRUE(punchInPeriodRange(p, 6, 30));
    EXPECT_TRUE(punchInPeriodRange(p, 7, 1));
    EXPECT_TRUE(punchInPeriodRange(p, 7, 20));
    EXPECT_FALSE(punchInPeriodRange(p, 6, 20));
    EXPECT_FALSE(punchInPeriodRange(p, 7, 21));
}

TEST(PeriodRange, ClosingDayWrittenWithOneDigit) {
    // The end date's day has a single digit; the expectations show it is read as the 5th, so 5
    // August is in and 6 August is out.
    const PeriodDates p = periodDates("2014/07/06", "2014/08/5");
    EXPECT_TRUE(punchInPeriodRange(p, 8, 5));
    EXPECT_FALSE(punchInPeriodRange(p, 8, 6));
    EXPECT_TRUE(punchInPeriodRange(p, 7, 6));
}

TEST(PunchDate, TakesTheYearThatPutsTheDateInThePeriod) {
    // The period crosses a year end, so the year is chosen by month: December belongs to 2014 and
    // January to 2015.
    const PeriodDates p = periodDates("2014/12/21", "2015/01/20");
    EXPECT_EQ(punchDate(p, 12, 28), day(2014, 12, 28));
    EXPECT_EQ(punchDate(p, 1, 5), day(2015, 1, 5));
    // Outside the period: the nearest year.
    EXPECT_EQ(punchDate(p, 1, 25), day(2015, 1, 25));
    EXPECT_EQ(punchDate(p, 12, 1), day(2014, 12, 1));
    // 30 February is no real date; the date conversion error is expected to pass straight up
    // rather than be caught.
    EXPECT_THROW(punchDate(p, 2, 30), rtl::ConversionError);
}

// ---- categories ----

TEST(Category, EmptyValuesTakeTheirDefaults) {
    // An empty text and a bare ":" both read as the time 0, and each rounding unit that is not
    // given at all falls back to 1.
    const WorkCategory c = readCategory("02", {{"就業開始時刻", ""}, {"就業終了時刻", ":"}});
    EXPECT_EQ(c.shiftStart, 0);
    EXPECT_EQ(c.shiftEnd, 0);
    EXPECT_EQ(c.unit, 1);
    EXPECT_EQ(c.overUnit, 1);
    EXPECT_EQ(c.lateUnit, 1);
    // Times past 24:00 are kept as minutes from the start of the day, 29 * 60 + 30 = 1770, rather
    // than being wrapped onto the next day.
    EXPECT_EQ(readCategory("03", {{"深夜終了時刻", "29:30"}}).nightEnd, 29 * 60 + 30);
}

// One case for WorkUnit: the unit text and whether readCategory must refuse it; PrintTo makes
// gtest print the case name instead of a dump of the struct's bytes.
struct UnitCase {
    const char* name;
    const char* unit;
    bool refused;
    friend void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }
};
class WorkUnit : public ::testing::TestWithParam<UnitCase> {};
// The accepted units, empty, 1, 15 and 60, each divide 60 evenly; "07" leaves a remainder, "90" is
// longer than an hour, "00" is zero and "ab" is no number at all.
TEST_P(WorkUnit, OnlyUnitsThatDivideAnHourAreUsed) {
    auto read = [] { return readCategory("07", {{"就業丸め単位", GetParam().unit}}); };
    if (GetParam().refused) {
        try {
            read();
            FAIL() << "accepted";
        } catch (const Refusal& e) {
            // The refusal has to name the category in its text, so a message that leaves out '07'
            // fails here even though it is a Refusal.
            EXPECT_NE(std::string(e.what()).find("区分 '07'"), std::string::npos) << e.what();
        }
    } else {
        EXPECT_NO_THROW(read());
    }
}
// The empty first argument gives the instantiation no prefix, and the lambda names each generated
// test after its case's name field.
INSTANTIATE_TEST_SUITE_P(, WorkUnit,
                         ::testing::Values(UnitCase{"empty", "", false}, UnitCase{"one", "1", false},
                                           UnitCase{"fifteen", "15", false}, UnitCase{"sixty", "60", false},
                                           UnitCase{"zero", "00", true}, UnitCase{"seven", "07", true},
                                           UnitCase{"ninety", "90", true}, UnitCase{"letters", "ab", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Category, NightShiftStartsInTheEveningAndEndsAfterMidnight) {
    // From the cases: a start at or after 22:00 with an end at or past midnight is a night shift;
    // an 18:00 start, or an end of 23:59 that stays before midnight, is not.
    EXPECT_TRUE(category({{"就業開始時刻", "22:00"}, {"就業終了時刻", "30:00"}}).nightShift());
    EXPECT_TRUE(category({{"就業開始時刻", "24:00"}, {"就業終了時刻", "24:00"}}).nightShift());
    EXPECT_FALSE(category({{"就業開始時刻", "18:00"}, {"就業終了時刻", "26:00"}}).nightShift());
    EXPECT_FALSE(category({{"就業開始時刻", "22:00"}, {"就業終了時刻", "23:59"}}).nightShift());
}

// ---- spans and rounding ----

TEST(Span, WholeHoursComeOutWhole) {
    // The nearest doubles of 02:00 and 12:00 split as 9 hours 60 minutes.
    EXPECT_EQ(spanMinutes(at(2024, 1, 15, 2, 0), at(2024, 1, 15, 12, 0)), 600);
    // 09:00 to 17:00 is 8 hours, 480 minutes.
    EXPECT_EQ(spanMinutes(at(2024, 1, 15, 9, 0), at(2024, 1, 15, 17, 0)), 480);
    // A clock-out before the clock-in gives 0 rather than a negative span.
    EXPECT_EQ(spanMinutes(at(2024, 1, 15, 17, 0), at(2024, 1, 15, 9, 0)), 0);
}

TEST(Span, WholeDaysCount) {
    // A pair a full day long, and a late arrival of more than a day on a
    // window that starts just after midnight, lost their days before.
    EXPECT_EQ(spanMinutes(at(2024, 1, 15, 9, 0), at(2024, 1, 16, 9, 0)), 1440);
    // 00:30 on the 15th to 09:05 on the 16th is 1440 plus 8 hours 35 minutes, 1440 + 515 = 1955.
    EXPECT_EQ(spanMinutes(at(2024, 1, 15, 0, 30), at(2024, 1, 16, 9, 5)), 1955);
    // The pair from 08:00 on the 15th to 08:00 on the 16th lies wholly inside the window from
    // 00:00 on the 15th to 23:00 on the 16th, so all 1440 minutes overlap.
    EXPECT_EQ(
        overlapMinutes(at(2024, 1, 15, 8, 0), at(2024, 1, 16, 8, 0), at(2024, 1, 15, 0, 0), at(2024, 1, 16, 23, 0)),
        1440);
}

TEST(Rounding, UnitsRoundHalvesToEven) {
    // unitsOf rounds the quotient to the nearest whole unit and sends ties to the even neighbour,
    // so 7.5 and 8.5 both land on 8.
    EXPECT_EQ(unitsOf(450, 60), 8);   // 7.5
    EXPECT_EQ(unitsOf(510, 60), 8);   // 8.5
    EXPECT_EQ(unitsOf(475, 15), 32);  // 31.67
    // roundToUnit returns minutes rather than units: 22 is 1.47 units, which rounds to 1 unit, 15
    // minutes; a unit of 1 leaves the minutes as they are.
    EXPECT_EQ(roundToUnit(22, 15), 15);
    EXPECT_EQ(roundToUnit(30, 15), 30);
    EXPECT_EQ(roundToUnit(0, 15), 0);
    EXPECT_EQ(roundToUnit(7, 1), 7);
    // clockText writes minutes as two-digit hours and minutes: 480 is 8 hours, 465 is 7 hours 45.
    EXPECT_EQ(clockText(480), "08:00");
    EXPECT_EQ(clockText(465), "07:45");
}

// ---- whole-period recomputation of one day ----

DayClock clock(rtl::TDateTime workDate, rtl::TDateTime in, rtl::TDateTime out) { return {workDate, in, out}; }

TEST(ComputeDay, WorkedTextShowsThePaidUnits) {
    const WorkCategory c = category({});
    Employee e = employee();
    // Default category: 09:00 to 16:55 is 475 minutes, 31.67 units of 15, rounded to 32; the
    // worked text shows 32 * 15 = 480 minutes as paid, not the 475 clocked.
    RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 16, 55)), e, c);
    EXPECT_EQ(r.workedMinutes, 475);
    EXPECT_EQ(r.units, 32);
    EXPECT_EQ(r.worked, "08:00");  // 32 units of 15 minutes, as paid
    // 470 minutes is 31.33 units, rounded to 31, and 31 * 15 = 465 minutes prints as "07:45".
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 16, 50)), e, c);
    EXPECT_EQ(r.workedMinutes, 470);
    EXPECT_EQ(r.units, 31);
    EXPECT_EQ(r.worked, "07:45");
}

TEST(ComputeDay, HourlyUnitsRoundHalvesToEven) {
    // The shift is widened to 08:00 to 20:00 so neither punch is cut at the shift's edges; 450
    // minutes give 7.5 hours and 510 give 8.5, and both round to 8.
    const WorkCategory c = category({{"就業丸め単位", "60"}, {"就業開始時刻", "08:00"}, {"就業終了時刻", "20:00"}});
    const Employee e = employee();
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 8, 0), at(2014, 7, 1, 15, 30)), e, c).units, 8);
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 8, 0), at(2014, 7, 1, 16, 30)), e, c).units, 8);
}

TEST(ComputeDay, OvertimeIsTheOverlapWithItsWindowRoundedToTheUnit) {
    const WorkCategory c = category({{"残業開始時刻", "18:00"}, {"残業終了時刻", "22:00"}, {"残業丸め単位", "15"}});
    Employee e = employee();
    e.overFlag = "1";
    e.overRate = 1250;
    // The clock-out at 18:22 overlaps the 18:00 to 22:00 overtime window by 22 minutes.
    RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 18, 22)), e, c);
    EXPECT_EQ(r.minutes[1], 15);   // 22 minutes: Round(1.47) * 15
    EXPECT_EQ(r.amounts[1], 312);  // 1 unit of 15 minutes at 1250 an hour, cut to the yen
    EXPECT_EQ(r.units, 36);        // 562 - 22 minutes of base = 540
    // At 18:30 the overlap is 30 minutes, exactly two units, so it stays 30.
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 18, 30)), e, c);
    EXPECT_EQ(r.minutes[1], 30);
    // A clock-in after the window start does not count the time before it.
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 19, 0), at(2014, 7, 1, 20, 0)), e, c);
    // 19:00 to 20:00 lies wholly inside the window: 60 minutes, four whole units.
    EXPECT_EQ(r.minutes[1], 60);
}

TEST(ComputeDay, PayByUnitsUsesTheExactUnitsPerHour) {
    const WorkCategory c = category({});
    Employee e = employee();
    e.payKind = "2";
    e.basePay = 120;
    // payKind "2" pays per unit: 09:00 to 10:30 is 90 minutes, 6 units of 15, and 120 an hour
    // makes 30 a unit, 180 in all.
    const RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 10, 30)), e, c);
    EXPECT_EQ(r.units, 6);
    EXPECT_EQ(r.baseAmount, 180);  // 120 * 1000 / 4 * 6, rounded, / 1000
    // 20-minute units: 3 an hour, 1000 yen an hour gives 333.33 a unit.
    const WorkCategory c20 = category({{"就業丸め単位", "20"}});
    e.basePay = 1000;
    // One hour is 3 units of 20 minutes; the expected 1000 rather than 999 shows the unit price is
    // not cut to whole yen before it is multiplied by the 3 units.
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 10, 0)), e, c20).baseAmount, 1000);
    e.payKind = "1";
    // payKind "1" pays basePay for the day, so the one-hour day on the 15-minute category still
    // gives the full 1000.
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 10, 0)), e, c).baseAmount, 1000);
}

TEST(ComputeDay, BreakIsTakenOffOnlyWhereItWasWorked) {
    // Unit "01" keeps the minutes unrounded, so the break deduction shows exactly; the deduction
    // only applies because restFlag is set to "1".
    const WorkCategory c = category({{"休憩1開始時刻", "12:00"}, {"休憩1終了時刻", "13:00"}, {"就業丸め単位", "01"}});
    Employee e = employee();
    e.restFlag = "1";
    // 9 hours less the whole hour's break is 480.
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 18, 0)), e, c).workedMinutes, 480);
    // 12:30 to 18:00 is 330 minutes; only the 30 break minutes after the clock-in are taken off,
    // leaving 300.
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 12, 30), at(2014, 7, 1, 18, 0)), e, c).workedMinutes,
              300);
    // 14:00 to 18:00 misses the break entirely and stays 240.
    EXPECT_EQ(computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 14, 0), at(2014, 7, 1, 18, 0)), e, c).workedMinutes,
              240);
}

TEST(ComputeDay, WithoutCutOffTheWholeClockTimeIsWorkedAndEarlyStartIsApart) {
    const WorkCategory c = category({{"早出開始時刻", "07:00"}, {"早出終了時刻", "09:00"}, {"就業丸め単位", "01"}});
    Employee e = employee();
    // baseFlag "0" turns off cutting the clock time at the shift's edges.
    e.baseFlag = "0";
    e.earlyFlag = "1";
    e.earlyRate = 1200;
    // 06:30 to 18:30 is 720 minutes; early start runs only from the 07:00 window start to the
    // 09:00 shift start, 120 minutes, so the 30 minutes before 07:00 count in neither.
    RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 6, 30), at(2014, 7, 1, 18, 30)), e, c);
    EXPECT_EQ(r.workedMinutes, 720);  // not cut at either end of the shift
    EXPECT_EQ(r.minutes[0], 120);     // from the early-start time to the shift start
    EXPECT_EQ(r.units, 600);          // worked less early start
    // 120 minutes at 1200 an hour is 2400.
    EXPECT_EQ(r.amounts[0], 2400);
    // A clock-in after the shift start has no early start.
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 30), at(2014, 7, 1, 18, 0)), e, c);
    EXPECT_EQ(r.minutes[0], 0);
    // 09:30 to 18:00 is 510 minutes.
    EXPECT_EQ(r.workedMinutes, 510);
    // Without the early-start flag the early time stays in the base units.
    e.earlyFlag = "0";
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 8, 0), at(2014, 7, 1, 18, 0)), e, c);
    EXPECT_EQ(r.minutes[0], 0);
    // 08:00 to 18:00 is 600 one-minute units, the hour before 09:00 included.
    EXPECT_EQ(r.units, 600);
}

TEST(ComputeDay, LateArrivalAndEarlyDepartureAreMeasuredAgainstTheirWindow) {
    // The late-arrival and early-departure window is the shift itself, 09:00 to 18:00, with a
    // 15-minute unit.
    const WorkCategory c =
        category({{"遅刻早退開始時刻", "09:00"}, {"遅刻早退終了時刻", "18:00"}, {"遅早丸め単位", "15"}});
    Employee e = employee();
    e.lateFlag = "1";
    e.lateRate = 1000;
    e.leaveFlag = "1";
    e.leaveRate = 1000;
    RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 20), at(2014, 7, 1, 17, 0)), e, c);
    EXPECT_EQ(r.minutes[3], 15);  // 20 minutes late, rounded to 15
    // Leaving at 17:00 is 60 minutes early, four whole units.
    EXPECT_EQ(r.minutes[4], 60);
    // 15 minutes at 1000 an hour is 250; the 60 minutes early come to 1000.
    EXPECT_EQ(r.amounts[3], 250);
    EXPECT_EQ(r.amounts[4], 1000);
    // Punches outside both ends of the window give neither late arrival nor early departure.
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 8, 50), at(2014, 7, 1, 18, 10)), e, c);
    EXPECT_EQ(r.minutes[3], 0);
    EXPECT_EQ(r.minutes[4], 0);
}

// Late arrival and early departure by which end of the category's window is
// set, for a clock time of 09:20 to 17:00.
struct LateWindowCase {
    const char* name;
    const char* start;
    const char* end;
    // Expected minutes late and minutes of early departure; at 600 an hour each minute is worth 10
    // yen, which is why the amounts are checked as the minutes times 10.
    long long late, leave;
    friend void PrintTo(const LateWindowCase& c, std::ostream* os) { *os << c.name; }
};
class LateWindow : public ::testing::TestWithParam<LateWindowCase> {};
TEST_P(LateWindow, EachEndCountsOnlyWhenItIsSet) {
    const LateWindowCase& p = GetParam();
    const WorkCategory c =
        category({{"遅刻早退開始時刻", p.start}, {"遅刻早退終了時刻", p.end}, {"就業丸め単位", "01"}});
    Employee e = employee();
    e.lateFlag = "1";
    e.lateRate = 600;
    e.leaveFlag = "1";
    e.leaveRate = 600;
    const DayClock d{day(2014, 7, 1), at(2014, 7, 1, 9, 20), at(2014, 7, 1, 17, 0)};
    const RecomputedRow r = computeDay(d, e, c);
    EXPECT_EQ(r.minutes[3], p.late);
    EXPECT_EQ(r.minutes[4], p.leave);
    EXPECT_EQ(r.amounts[3], p.late * 10);
    EXPECT_EQ(r.amounts[4], p.leave * 10);
}
// An empty start or end takes that side out of the count; an end at 24:00 counts early departure
// from 17:00 to midnight, 420 minutes.
INSTANTIATE_TEST_SUITE_P(, LateWindow,
                         ::testing::Values(LateWindowCase{"both_ends", "09:00", "18:00", 20, 60},
                                           LateWindowCase{"no_window", "", "", 0, 0},
                                           LateWindowCase{"start_only", "09:00", "", 20, 0},
                                           LateWindowCase{"end_only", "", "18:00", 0, 60},
                                           LateWindowCase{"end_at_midnight", "09:00", "24:00", 20, 420}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComputeDay, ARowWithoutPaidUnitsKeepsNoStaleAmounts) {
    const WorkCategory c = category({});
    Employee e = employee();
    e.payKind = "1";
    e.basePay = 8000;
    // No clock-out: the clock-out is the work date at midnight.
    RecomputedRow r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), day(2014, 7, 1)), e, c);
    EXPECT_EQ(r.units, 0);
    EXPECT_EQ(r.baseAmount, 0);
    EXPECT_EQ(r.worked, "00:00");
    // hasNoWorkedTime needs both zero units and the text "00:00"; the night-shift test below has
    // zero units but a worked text, and is not counted.
    EXPECT_TRUE(hasNoWorkedTime(r.units, r.worked));
    // Seven minutes at a 15-minute unit round to no unit.
    r = computeDay(clock(day(2014, 7, 1), at(2014, 7, 1, 9, 0), at(2014, 7, 1, 9, 7)), e, c);
    // 7 of 15 minutes is 0.47 units, rounded to none, so the row counts as having no worked time
    // even though 7 minutes were clocked.
    EXPECT_EQ(r.workedMinutes, 7);
    EXPECT_TRUE(hasNoWorkedTime(r.units, r.worked));
}

TEST(ComputeDay, NightShiftWhollyInTheLateNightWindowStillHasWorkedTime) {
    // Shift and late-night window are both 22:00 to 29:00, which is 05:00 on the next day.
    const WorkCategory c = category(
        {{"就業開始時刻", "22:00"}, {"就業終了時刻", "29:00"}, {"深夜開始時刻", "22:00"}, {"深夜終了時刻", "29:00"}});
    Employee e = employee();
    e.nightFlag = "1";
    e.nightRate = 300;
    // 22:00 on the 4th to 05:00 on the 5th is 420 minutes, all of them late night, so no base
    // units remain while the worked text keeps "07:00"; 420 minutes at 300 an hour is 2100.
    const RecomputedRow r = computeDay(clock(day(2014, 7, 4), at(2014, 7, 4, 22, 0), at(2014, 7, 5, 5, 0)), e, c);
    EXPECT_EQ(r.minutes[2], 420);
    EXPECT_EQ(r.units, 0);  // all of it is late night
    EXPECT_EQ(r.worked, "07:00");
    EXPECT_FALSE(hasNoWorkedTime(r.units, r.worked));
    EXPECT_EQ(r.amounts[2], 2100);
}

TEST(ComputeDay, NightShiftRowFiledUnderTheDayBeforeIsNotMovedAgain) {
    // The shift ends at 30:00, 06:00 on the next day; unit "01" keeps the minutes exact.
    const WorkCategory c = category({{"就業開始時刻", "22:00"}, {"就業終了時刻", "30:00"}, {"就業丸め単位", "01"}});
    const Employee e = employee();
    // The import files a clock-in at 00:30 on the 5th under the 4th.
    RecomputedRow r = computeDay(clock(day(2014, 7, 4), at(2014, 7, 5, 0, 30), at(2014, 7, 5, 6, 0)), e, c);
    // 00:30 to 06:00 on the 5th is 330 minutes.
    EXPECT_EQ(r.workedMinutes, 330);
    // A row typed in under the clock-in's own date moves to the day before.
    r = computeDay(clock(day(2014, 7, 5), at(2014, 7, 5, 0, 30), at(2014, 7, 5, 6, 0)), e, c);
    // The same punches filed under the 5th give the same 330, so the row is computed against the
    // shift of the 4th either way.
    EXPECT_EQ(r.workedMinutes, 330);
}

}  // namespace
}  // namespace attendance
