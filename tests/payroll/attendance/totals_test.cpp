// The whole-period recomputation and the month totals on a working database.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

#include "attendance/monthtotals.h"
#include "attendance/periodrecompute.h"
#include "attendance/punchimport.h"
#include "attendance/rowrecompute.h"
#include "fixture.h"
#include "rtl/datetime.h"

namespace attendance::testing {
namespace {

// Category "15" is a 09:00 to 18:00 shift with an 18:00 to 22:00 overtime window and a 15-minute
// unit; the base SetUp runs first so its database exists before the category is added.
class Recompute : public AttendanceDb {
protected:
    void SetUp() override {
        AttendanceDb::SetUp();
        addCategory("15", {{"就業開始時刻", "09:00"},
                           {"就業終了時刻", "18:00"},
                           {"残業開始時刻", "18:00"},
                           {"残業終了時刻", "22:00"},
                           {"就業丸め単位", "15"}});
    }
};

TEST_F(Recompute, RewritesEveryRowOfThePeriodInOneGo) {
    // Employee 1 gets overtime at 1250 an hour and pay per unit at 1000 an hour, 250 for each
    // quarter hour.
    addEmployee(1, "15", {{"E_FUTZ_YN", "1"}, {"E_FUTZPAY", 1250}, {"E_PAYKBN", "2"}, {"E_BASEPAY", 1000}});
    addShift("000001", "07", "01", "09:00", "18:30");
    addShift("000001", "07", "02", "09:00", "18:00");
    // The import writes the rows first; the hand correction to the 2nd is then made on a row the
    // period run has to read back.
    importPunches(*conn, july());
    // The user corrects the clock-out of the 2nd.
    exec("UPDATE kimu_tran SET K_OUTTIM = ? WHERE K_DATE = ?",
         {rtl::encodeDateTime(2014, 7, 2, 19, 0, 0), rtl::encodeDate(2014, 7, 2)});
    // Both rows of the period are rewritten in the one call.
    const PeriodRecomputeResult r = recomputePeriod(*conn, july());
    EXPECT_EQ(r.rowsWritten, 2);
    EXPECT_TRUE(recomputeMessages(r).empty());
    const auto rs =
        rows("SELECT K_SYUGYO, K_KINMU, K_TANJI, K_FUTZAN, K_FUTKING, K_BASKING FROM kimu_tran ORDER BY K_DATE");
    ASSERT_EQ(rs.rows.size(), 2u);
    auto row = [&](size_t i) {
        std::vector<std::string> v;
        for (const auto& c : rs.rows[i]) v.push_back(c.toString());
        return v;
    };
    // 1 July, 09:00 to 18:30: 570 worked, 30 overtime at 1250 an hour is 625, base 540 minutes is
    // 36 units at 250, 9000. 2 July after the correction, 09:00 to 19:00: 600 worked, 60 overtime
    // is 1250, base still 36 units.
    EXPECT_EQ(row(0), (std::vector<std::string>{"09:30", "570", "36", "30", "625", "9000"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"10:00", "600", "36", "60", "1250", "9000"}));
}

TEST_F(Recompute, ARowThatLostItsWorkedTimeKeepsNoStaleAmount) {
    // payKind "1" pays 8000 for a day with paid units.
    addEmployee(1, "15", {{"E_PAYKBN", "1"}, {"E_BASEPAY", 8000}});
    addShift("000001", "07", "01", "09:00", "18:00");
    importPunches(*conn, july());
    recomputePeriod(*conn, july());
    EXPECT_EQ(number("SELECT K_BASKING FROM kimu_tran"), 8000);
    // The clock-out is corrected to five minutes after the clock-in.
    exec("UPDATE kimu_tran SET K_OUTTIM = ?", {rtl::encodeDateTime(2014, 7, 1, 9, 5, 0)});
    recomputePeriod(*conn, july());
    // The day wage goes back to 0 instead of keeping the 8000 of the earlier run.
    EXPECT_EQ(number("SELECT K_BASKING FROM kimu_tran"), 0);
    EXPECT_EQ(number("SELECT K_TANJI FROM kimu_tran"), 0);
    EXPECT_EQ(text("SELECT K_SYUGYO FROM kimu_tran"), "00:00");
    // The row now has no worked time, so the month total is refused.
    EXPECT_THROW(sumMonth(*conn, july(), "14/07"), Refusal);
}

TEST_F(Recompute, KeepsTheCategoryNumberOfTheImport) {
    addEmployee(1, "15");
    addShift("000001", "07", "01", "09:00", "18:00");
    importPunches(*conn, july());
    recomputePeriod(*conn, july());
    // The row gets the category code "15" as the number 15, and sumMonth carries it over into the
    // month record.
    EXPECT_EQ(number("SELECT K_SEQNO FROM kimu_tran"), 15);
    sumMonth(*conn, july(), "14/07");
    EXPECT_EQ(number("SELECT S_SEQNO FROM sum_tran"), 15);
}

TEST_F(Recompute, RowsOfNobodyInServiceAreCountedNotComputed) {
    addEmployee(1, "15");
    addShift("000001", "07", "01", "09:00", "18:00");
    importPunches(*conn, july());
    // Employee 42 has no employee record; the row is written straight into the table.
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI, K_SYUGYO) VALUES (42, ?, 3, '00:45')",
         {rtl::encodeDate(2014, 7, 3)});
    const PeriodRecomputeResult r = recomputePeriod(*conn, july());
    // Only employee 1's row is recomputed; the other row is counted in the message and keeps the
    // worked text it was inserted with.
    EXPECT_EQ(r.rowsWritten, 1);
    EXPECT_EQ(recomputeMessages(r), std::vector<std::string>{"1 件の個人別単価が不正です。"});
    EXPECT_EQ(text("SELECT K_SYUGYO FROM kimu_tran WHERE K_TANCOD = 42"), "00:45");
}

TEST_F(Recompute, RefusesAnEmptyPeriodAndAPeriodWithoutPunches) {
    addEmployee(1, "15");
    // There are no rows in the period at all, so the run is refused.
    EXPECT_THROW(recomputePeriod(*conn, july()), Refusal);
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI) VALUES (1, ?, 5)", {rtl::encodeDate(2014, 7, 9)});
    // A row with no clock times is refused as well, and its K_TANJI of 5 is left as it was.
    EXPECT_THROW(recomputePeriod(*conn, july()), Refusal);
    EXPECT_EQ(number("SELECT K_TANJI FROM kimu_tran"), 5);
}

// ---- the current row ----

// A day of 1 July corrected by hand: the current row's recomputation gives
// what "時間計算" then writes into the row, column by column.
struct CorrectionCase {
    const char* name;
    const char* category;
    // Column and value pairs handed to addEmployee for the employee under test.
    std::vector<std::pair<std::string, db::Value>> employee;
    const char* in;  // punches of 1 July, "hh:mm" (hours from 24 lie on 2 July)
    const char* out;
    std::optional<rtl::TDateTime> newIn, newOut;                // the corrections
    std::vector<std::pair<std::string, std::string>> expected;  // columns worked out by hand
    friend void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << c.name; }
};

class CurrentRow : public AttendanceDb, public ::testing::WithParamInterface<CorrectionCase> {
protected:
    void SetUp() override {
        AttendanceDb::SetUp();
        // Day shift (whole minutes, premiums to the quarter hour), evening
        // shift into the late night (quarter hours), night shift across
        // midnight (half hours).
        addCategory("11", {{"就業開始時刻", "09:00"},
                           {"就業終了時刻", "18:00"},
                           {"遅刻早退開始時刻", "09:00"},
                           {"遅刻早退終了時刻", "18:00"},
                           {"早出開始時刻", "07:00"},
                           {"早出終了時刻", "09:00"},
                           {"残業開始時刻", "18:00"},
                           {"残業終了時刻", "22:00"},
                           {"残業丸め単位", "15"}});
        // Category "12" is an evening shift 17:00 to 23:00 with overtime 23:00 to 02:00 and a
        // late-night window 22:00 to 05:00, all in quarter hours.
        addCategory("12", {{"就業開始時刻", "17:00"},
                           {"就業終了時刻", "23:00"},
                           {"残業開始時刻", "23:00"},
                           {"残業終了時刻", "26:00"},
                           {"深夜開始時刻", "22:00"},
                           {"深夜終了時刻", "29:00"},
                           {"就業丸め単位", "15"},
                           {"残業丸め単位", "15"}});
        // Category "13" runs from 22:00 to 07:00 on the next day, with a break from 02:00 to 03:00
        // and half-hour units.
        addCategory("13", {{"就業開始時刻", "22:00"},
                           {"就業終了時刻", "31:00"},
                           {"休憩1開始時刻", "26:00"},
                           {"休憩1終了時刻", "27:00"},
                           {"深夜開始時刻", "22:00"},
                           {"深夜終了時刻", "29:00"},
                           {"就業丸め単位", "30"},
                           {"残業丸め単位", "30"}});
    }
};

TEST_P(CurrentRow, GivesWhatTheRunOfThePeriodWrites) {
    const CorrectionCase& p = GetParam();
    addEmployee(1, p.category, p.employee);
    addShift("000001", "07", "01", p.in, p.out);
    importPunches(*conn, july());
    // The first run fills the row, so the corrections below edit an already computed row, as a
    // user would.
    recomputePeriod(*conn, july());
    if (p.newIn) exec("UPDATE kimu_tran SET K_INTIM = ?", {*p.newIn});
    if (p.newOut) exec("UPDATE kimu_tran SET K_OUTTIM = ?", {*p.newOut});
    const auto clock = rows("SELECT K_DATE, K_INTIM, K_OUTTIM FROM kimu_tran").rows.at(0);
    const std::vector<ColumnValue> current =
        recomputedValues(recomputeRow(*conn, 1, {clock[0].real(), clock[1].real(), clock[2].real()}));

    // The second period run writes the same row; every column the current row gives must then
    // match what is stored.
    recomputePeriod(*conn, july());
    std::string columns;
    for (const ColumnValue& cv : current) columns += (columns.empty() ? "" : ", ") + cv.column;
    // The SELECT lists the columns in the order of current, so stored[i] lines up with current[i].
    const auto stored = rows("SELECT " + columns + " FROM kimu_tran").rows.at(0);
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < current.size(); ++i) {
        EXPECT_EQ(current[i].value.toString(), stored[i].toString()) << current[i].column;
        texts[current[i].column] = current[i].value.toString();
    }
    // A column missing from current reads as an empty text here, so its hand-worked value fails.
    for (const auto& [column, text] : p.expected) EXPECT_EQ(texts[column], text) << column;
}

// Each case's comment traces its numbers; the expected columns are only the ones worked out by
// hand, while every other column is covered by the comparison with the stored row.
INSTANTIATE_TEST_SUITE_P(
    , CurrentRow,
    ::testing::Values(
        // 18:22 corrected to 18:00: no overtime is left, and no overtime pay
        // (the 22 minutes had been 15, 575 yen at 2,300 an hour).
        CorrectionCase{"overtime_corrected_away",
                       "11",
                       {{"E_PAYKBN", "0"}, {"E_BASEPAY", 300000}, {"E_FUTZ_YN", "1"}, {"E_FUTZPAY", 2300}},
                       "08:55",
                       "18:22",
                       std::nullopt,
                       rtl::encodeDateTime(2014, 7, 1, 18, 0, 0),
                       {{"K_FUTZAN", "0"}, {"K_FUTKING", "0"}, {"K_KINMU", "540"}, {"K_TANJI", "540"}}},
        // Unchanged: an hourly worker from 16:55 to 00:40. Worked 17:00 to
        // 00:40 = 460 minutes (31 units: 07:45); overtime 23:00-00:40 = 100
        // -> Round(6.67) x 15 = 105, late night 22:00-00:40 = 160 -> 165;
        // base units Round((460 - 100 - 160) / 15 = 13.33) = 13, 1,200 / 4
        // x 13 = 3,900; overtime 7 x 15 min at 1,500 = 2,625; late night 11
        // x 15 min at 1,500 = 4,125.
        CorrectionCase{"hourly_past_midnight_unchanged",
                       "12",
                       {{"E_PAYKBN", "2"},
                        {"E_BASEPAY", 1200},
                        {"E_FUTZ_YN", "1"},
                        {"E_FUTZPAY", 1500},
                        {"E_SINZ_YN", "1"},
                        {"E_SINZPAY", 1500}},
                       "16:55",
                       "24:40",
                       std::nullopt,
                       std::nullopt,
                       {{"K_KINMU", "460"},
                        {"K_SYUGYO", "07:45"},
                        {"K_TANJI", "13"},
                        {"K_BASKING", "3900"},
                        {"K_FUTZAN", "105"},
                        {"K_FUTKING", "2625"},
                        {"K_SINZAN", "165"},
                        {"K_SINKING", "4125"}}},
        // A night shift whose clock-in is corrected to 00:30 on 2 July: the
        // row stays the shift of 1 July; 00:30 to 07:03 less the break = 333.
        CorrectionCase{
            "night_shift_in_after_midnight",
            "13",
            {{"E_PAYKBN", "1"}, {"E_BASEPAY", 14000}, {"E_REST_YN", "1"}, {"E_SINZ_YN", "1"}, {"E_SINZPAY", 440}},
            "21:55",
            "31:03",
            rtl::encodeDateTime(2014, 7, 2, 0, 30, 0),
            std::nullopt,
            {{"K_KINMU", "333"}, {"K_BASKING", "14000"}}},
        // Without the cut-off, a clock-in corrected to 07:30: the whole clock
        // time is worked (07:30 to 18:03 = 633) and 07:30-09:00 is early start,
        // 90 minutes at 1,500 = 2,250.
        CorrectionCase{"early_start_without_cut_off",
                       "11",
                       {{"E_BASE_YN", "0"}, {"E_HAYZ_YN", "1"}, {"E_HAYZPAY", 1500}},
                       "08:55",
                       "18:03",
                       rtl::encodeDateTime(2014, 7, 1, 7, 30, 0),
                       std::nullopt,
                       {{"K_KINMU", "633"}, {"K_HAYZAN", "90"}, {"K_HAYKING", "2250"}}},
        // Ten minutes late, the clock-out corrected to 17:00: 10 and 60
        // minutes at 1,200 an hour, 200 and 1,200.
        CorrectionCase{"late_and_early_departure",
                       "11",
                       {{"E_TIKO_YN", "1"}, {"E_TIKOKU", 1200}, {"E_SOUT_YN", "1"}, {"E_SOUTAI", 1200}},
                       "09:10",
                       "18:03",
                       std::nullopt,
                       rtl::encodeDateTime(2014, 7, 1, 17, 0, 0),
                       {{"K_TIKOKU", "10"}, {"K_TIKKING", "200"}, {"K_SOUTAI", "60"}, {"K_SOUKING", "1200"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recompute, TheCurrentRowNeedsBothClockTimesAndAnEmployeeInService) {
    addEmployee(1, "15", {{"E_SOUT_YN", "1"}, {"E_SOUTAI", 1000}});
    // Employee 2 has E_DROPKBN "0", which the cases below treat as retired.
    addEmployee(2, "15", {{"E_DROPKBN", "0"}});
    const rtl::TDateTime date = rtl::encodeDate(2014, 7, 1);
    const rtl::TDateTime in = rtl::encodeDateTime(2014, 7, 1, 9, 0, 0), out = rtl::encodeDateTime(2014, 7, 1, 18, 0, 0);
    // Each case has to be refused with exactly its message; a missing clock-in, a missing
    // clock-out or both give kNoClockMessage.
    struct {
        long long employee;
        DayClock day;
        const char* message;
    } const cases[] = {
        {1, {date, in, std::nullopt}, kNoClockMessage},
        {1, {date, std::nullopt, out}, kNoClockMessage},
        {1, {date, std::nullopt, std::nullopt}, kNoClockMessage},
        {2, {date, in, out}, "1 件の個人別単価が不正です。"},   // retired
        {42, {date, in, out}, "1 件の個人別単価が不正です。"},  // nobody
    };
    for (const auto& c : cases) {
        try {
            recomputeRow(*conn, c.employee, c.day);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const Refusal& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // With both times and employee 1, 09:00 to 18:00 is 540 minutes, 36 quarter hours.
    EXPECT_EQ(recomputeRow(*conn, 1, {date, in, out}).units, 36);  // 540 minutes in quarter hours
}

// ---- month totals ----

class MonthTotals : public AttendanceDb {
protected:
    void SetUp() override {
        AttendanceDb::SetUp();
        // Only the 15-minute unit is set; the rows are written by hand, so the shift times play no
        // part in the totals.
        addCategory("15", {{"就業丸め単位", "15"}});
    }
    // One attendance row as the recomputation leaves it.
    void day(long long employee, int d, long long units, const std::string& worked = "08:00",
             const std::vector<std::pair<std::string, db::Value>>& more = {}, int month = 7) {
        // The INSERT is built from four fixed columns plus any extra pairs; the year is always
        // 2014 and the month defaults to July.
        std::string names = "K_TANCOD, K_DATE, K_TANJI, K_SYUGYO";
        std::string marks = "?, ?, ?, ?";
        db::Params p{employee, rtl::encodeDate(2014, month, d), units, worked};
        for (const auto& [n, v] : more) {
            names += ", " + n;
            marks += ", ?";
            p.push_back(v);
        }
        exec("INSERT INTO kimu_tran (" + names + ") VALUES (" + marks + ")", p);
    }
    long long record(const std::string& column, long long employee = 1) {
        // Reads one column of the '14/07' record for the given employee.
        return number("SELECT " + column + " FROM sum_tran WHERE S_TANCOD = ? AND S_DATE = '14/07'", {employee});
    }
};

TEST_F(MonthTotals, TransportBelowTwoThousandIsPerDay) {
    addEmployee(1, "15", {{"E_KOTUHI", 1999}});
    addEmployee(2, "15", {{"E_KOTUHI", 2000}});
    for (int d = 1; d <= 20; ++d) {
        day(1, d, 32);
        day(2, d, 32);
    }
    EXPECT_EQ(sumMonth(*conn, july(), "14/07").records, 2);
    // 1999 is below 2000, so it is paid per day: 1999 * 20 = 39980. An amount of 2000 is taken
    // once for the month.
    EXPECT_EQ(record("S_KOTUHI", 1), 39980);
    EXPECT_EQ(record("S_KOTUHI", 2), 2000);
    EXPECT_EQ(record("S_DAYS", 1), 20);
    // 20 days of 32 units is 640.
    EXPECT_EQ(record("S_TANJI", 1), 640);
    EXPECT_EQ(record("S_KNTKBN", 1), 1);
}

TEST_F(MonthTotals, PremiumIsTheLargerOfTheDayAmountsAndTheMinutesAtTheRate) {
    addEmployee(1, "15", {{"E_FUTZPAY", 1250}});
    day(1, 1, 32, "08:00", {{"K_FUTZAN", "45"}, {"K_FUTKING", 990}});
    day(1, 2, 32, "08:00", {{"K_FUTZAN", "50"}, {"K_FUTKING", 990}});
    sumMonth(*conn, july(), "14/07");
    // The overtime minutes are kept as texts, and 45 + 50 are summed to 95.
    EXPECT_EQ(record("S_FUTZAN"), 95);
    EXPECT_EQ(record("S_FUTKING"), 1980);  // the days: 95 minutes at 1250 give only 1979.17
    // The days now total 1960, below 95 minutes at 1250 an hour, 1979.17, so the rate decides.
    exec("UPDATE kimu_tran SET K_FUTKING = 980");
    sumMonth(*conn, july(), "14/07");
    EXPECT_EQ(record("S_FUTKING"), 1979);
    // The second run replaces the month's record rather than adding another.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran"), 1);
}

TEST_F(MonthTotals, HalvesRoundUp) {
    // 15 minutes at 50 yen an hour: 12.5 yen.
    addEmployee(1, "15", {{"E_SINZPAY", 50}});
    day(1, 1, 32, "08:00", {{"K_SINZAN", "15"}});
    sumMonth(*conn, july(), "14/07");
    EXPECT_EQ(record("S_SINKING"), 13);
}

// A day amount kept as a fraction (written by a version without the kind
// triggers) is read as every reader reads it: rounded half to even.
TEST_F(MonthTotals, DayAmountsKeptAsHalvesAreReadHalfToEven) {
    addEmployee(1, "15");
    // Without the trigger the REAL values stay REAL, as the next line checks.
    exec("DROP TRIGGER jet_kinds_ins_kimu_tran");
    day(1, 1, 32, "08:00", {{"K_SINKING", 2.5}});
    day(1, 2, 32, "08:00", {{"K_SINKING", 3.5}});
    ASSERT_EQ(text("SELECT group_concat(typeof(K_SINKING)) FROM kimu_tran"), "real,real");
    sumMonth(*conn, july(), "14/07");
    EXPECT_EQ(record("S_SINKING"), 6);  // 2.5 -> 2 and 3.5 -> 4; no late-night rate, so the days decide
}

TEST_F(MonthTotals, PayByUnitsTakesTheLargerOfTheDaysAndTheUnitsAtTheWage) {
    addEmployee(1, "15", {{"E_PAYKBN", "2"}, {"E_BASEPAY", 1000}});
    day(1, 1, 16, "04:00", {{"K_BASKING", 3850}});
    day(1, 2, 15, "03:45", {{"K_BASKING", 3850}});
    sumMonth(*conn, july(), "14/07");
    // The days give 7700, which is less than 31 units at 250, 7750.
    EXPECT_EQ(record("S_BASKING"), 7750);  // 1000 / 4 * 31
    // 04:00 plus 03:45 is 465 minutes.
    EXPECT_EQ(record("S_KINMU"), 465);
    // Half up: 1002 a hour, 1 unit of 15 minutes = 250.5.
    exec("UPDATE emp_tanka SET E_BASEPAY = 1002");
    // One unit and no day amount: 1002 / 4 = 250.5, which rounds up to 251.
    exec("UPDATE kimu_tran SET K_TANJI = 1, K_BASKING = 0 WHERE K_DATE = ?", {rtl::encodeDate(2014, 7, 1)});
    exec("DELETE FROM kimu_tran WHERE K_DATE = ?", {rtl::encodeDate(2014, 7, 2)});
    sumMonth(*conn, july(), "14/07");
    EXPECT_EQ(record("S_BASKING"), 251);
}

TEST_F(MonthTotals, MonthlyAndDailyWagesIgnoreTheUnits) {
    addEmployee(1, "15", {{"E_PAYKBN", "0"}, {"E_BASEPAY", 250000}});
    addEmployee(2, "15", {{"E_PAYKBN", "1"}, {"E_BASEPAY", 9000}});
    for (int d = 1; d <= 3; ++d) {
        day(1, d, 32);
        day(2, d, 32);
    }
    sumMonth(*conn, july(), "14/07");
    // The monthly wage is paid once as it stands; the daily wage is 9000 * 3 days = 27000.
    EXPECT_EQ(record("S_BASKING", 1), 250000);
    EXPECT_EQ(record("S_BASKING", 2), 27000);
}

TEST_F(MonthTotals, HolidayTimeIsSummedOverEveryDay) {
    addEmployee(1, "15");
    day(1, 6, 32, "08:00", {{"K_KYUSYU", "480"}, {"K_KYUKING", 4000}});
    day(1, 13, 32, "08:00", {{"K_KYUSYU", "240"}, {"K_KYUKING", 2000}});
    day(1, 14, 32);
    sumMonth(*conn, july(), "14/07");
    // 480 + 240; the day without holiday columns adds nothing.
    EXPECT_EQ(record("S_KYUSYU"), 720);
    EXPECT_EQ(record("S_KYUKING"), 6000);
}

TEST_F(MonthTotals, LateDaysAreCounted) {
    addEmployee(1, "15");
    day(1, 1, 32, "08:00", {{"K_TIKOKU", "15"}, {"K_TIKKING", 250}});
    day(1, 2, 32, "08:00", {{"K_TIKOKU", "0"}, {"K_TIKKING", 0}});
    day(1, 3, 32, "08:00", {{"K_TIKOKU", "30"}, {"K_TIKKING", 500}});
    sumMonth(*conn, july(), "14/07");
    // Only days with nonzero minutes late count: two of the three.
    EXPECT_EQ(record("S_DAY5"), 2);
    EXPECT_EQ(record("S_TIKOKU"), 45);
}

TEST_F(MonthTotals, RecordsTakeTheKeyTheRunReplacesEvenForAnEarlierMonthsRows) {
    // Period 21 June to 20 July; the employee only worked in June.
    addEmployee(1, "15");
    // The only row is on 25 June, and '14/07' already holds a record with 99 days.
    day(1, 25, 32, "08:00", {}, 6);
    exec("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS) VALUES (1, '14/07', 99)");
    sumMonth(*conn, periodDates("2014/06/21", "2014/07/20"), "14/07");
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran"), 1);
    // The old record is replaced by one computed from the June row.
    EXPECT_EQ(record("S_DAYS"), 1);
}

TEST_F(MonthTotals, OnlyEmployeesInServiceWithRowsGetARecord) {
    addEmployee(1, "15");
    addEmployee(2, "15");
    addEmployee(3, "15", {{"E_DROPKBN", "0"}});
    day(1, 1, 32);
    day(3, 1, 32);
    // Employee 2 has no rows and employee 3 is retired, so only employee 1 gets a record.
    EXPECT_EQ(sumMonth(*conn, july(), "14/07").records, 1);
    EXPECT_EQ(number("SELECT S_TANCOD FROM sum_tran"), 1);
}

TEST_F(MonthTotals, TheCategoryNumberIsTheLastRowsOrElseTheEmployeesCategory) {
    addCategory("12", {{"就業丸め単位", "15"}});
    addEmployee(1, "15");  // rows without a number
    addEmployee(2, "15");  // the last row numbered by hand
    addEmployee(3, "X");   // no whole number: no category, and the run goes on
    addEmployee(4, "12");  // the first row numbered, the last not
    for (int d = 1; d <= 2; ++d) {
        day(1, d, 32);
        day(3, d, 32);
    }
    day(2, 1, 32);
    day(2, 2, 32, "08:00", {{"K_SEQNO", 7}});
    day(4, 1, 32, "08:00", {{"K_SEQNO", 9}});
    day(4, 2, 32);
    EXPECT_EQ(sumMonth(*conn, july(), "14/07").records, 4);
    std::vector<std::string> numbers;
    for (const auto& r : rows("SELECT S_SEQNO FROM sum_tran ORDER BY S_TANCOD").rows)
        numbers.push_back(r[0].isNull() ? "<NULL>" : r[0].toString());
    // 1 falls back to category 15; 2 takes 7 from its last row; 3's category "X" gives NULL; 4's
    // last row has no number, so the earlier 9 is ignored and category 12 is used.
    EXPECT_EQ(numbers, (std::vector<std::string>{"15", "7", "<NULL>", "12"}));
}

TEST_F(MonthTotals, WeeklyKeyIsTheLastDateOfThePeriod) {
    addEmployee(1, "15");
    day(1, 21, 32);
    // The period bounds are written with two-digit years; the key is stored as given.
    sumMonth(*conn, periodDates("14/07/19", "14/07/25"), "14/07/25");
    EXPECT_EQ(text("SELECT S_DATE FROM sum_tran"), "14/07/25");
}

TEST_F(MonthTotals, RowsWithoutWorkedTimeStopTheRunBeforeAnythingIsDeleted) {
    addEmployee(1, "15");
    exec("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS) VALUES (1, '14/07', 99)");
    day(1, 1, 0, "00:00");
    day(1, 2, 0, "00:00");
    day(1, 3, 32);
    // A night shift wholly in the late-night window: no base units, but worked time.
    day(1, 4, 0, "07:00", {{"K_SINZAN", "420"}});
    try {
        sumMonth(*conn, july(), "14/07");
        FAIL();
    } catch (const Refusal& e) {
        // The message counts the two rows with zero units and "00:00"; the night-shift row has
        // worked time and is not counted.
        EXPECT_STREQ(e.what(), "2 個のデータが不正です。訂正して下さい。");
    }
    // The refusal comes before the old record is deleted, so its 99 days remain.
    EXPECT_EQ(record("S_DAYS"), 99);
    exec("DELETE FROM kimu_tran WHERE K_TANJI = 0 AND K_SYUGYO = '00:00'");
    sumMonth(*conn, july(), "14/07");
    // With the two rows gone, the 3rd and the 4th count as 2 days.
    EXPECT_EQ(record("S_DAYS"), 2);
}

TEST_F(MonthTotals, TextThatIsNoNumberKeepsTheOldRecords) {
    addEmployee(1, "15");
    exec("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS) VALUES (1, '14/07', 99)");
    // "1:5" is no number.
    day(1, 1, 32, "08:00", {{"K_FUTZAN", "1:5"}});
    try {
        sumMonth(*conn, july(), "14/07");
        FAIL();
    } catch (const Refusal& e) {
        // The message has to begin with kInconsistentMessage; more text may follow it.
        EXPECT_EQ(std::string(e.what()).rfind(kInconsistentMessage, 0), 0u) << e.what();
    }
    EXPECT_EQ(record("S_DAYS"), 99);
}

TEST_F(MonthTotals, AFailedWriteRestoresTheMonthsRecords) {
    addEmployee(1, "15");
    addEmployee(2, "15");
    exec("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS) VALUES (1, '14/07', 99)");
    day(1, 1, 32);
    day(2, 1, 32);
    // The second record cannot be written.
    exec(
        "CREATE TRIGGER refuse_two BEFORE INSERT ON sum_tran WHEN NEW.S_TANCOD = 2 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The database error passes through as it is, not as a Refusal.
    EXPECT_THROW(sumMonth(*conn, july(), "14/07"), rtl::DatabaseError);
    // Only the old record is left, with its 99 days, so the deletion and the first new record were
    // both undone.
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran"), 1);
    EXPECT_EQ(record("S_DAYS"), 99);
}

}  // namespace
}  // namespace attendance::testing
