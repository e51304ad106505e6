// The punch import on a working database.
#include <gtest/gtest.h>

#include "attendance/punchimport.h"
#include "fixture.h"
#include "rtl/datetime.h"

namespace attendance::testing {
namespace {

// Runs importPunches on a working database prepared by AttendanceDb: two categories, a day shift
// 15 and a night shift 22, and employee 1 in category 15. Tests add paired shifts or single
// punches, import for a period from july() or periodDates, and read kimu_tran back through
// written() or direct queries. They check pairing, work dates, worked minutes and units, the
// period filter, the counting of unmatched cards and left-out punches, the messages built from the
// result, and refusals that leave earlier rows untouched.
class PunchImport : public AttendanceDb {
protected:
    void SetUp() override {
        AttendanceDb::SetUp();
        // Category 15: the day shift in quarter hours with a lunch break.
        addCategory("15", {{"就業開始時刻", "09:00"},
                           {"就業終了時刻", "18:00"},
                           {"休憩1開始時刻", "12:00"},
                           {"休憩1終了時刻", "13:00"},
                           {"就業丸め単位", "15"}});
        // Category 22: a night shift, 22:00 to 06:00, whole minutes.
        addCategory("22", {{"就業開始時刻", "22:00"}, {"就業終了時刻", "30:00"}, {"就業丸め単位", "01"}});
        // Most tests punch card 000001, which the import files under employee 1.
        addEmployee(1, "15");
    }
    // The rows written, by work date and clock-in: date, in, out, text, minutes, units.
    std::vector<std::vector<std::string>> written() {
        std::vector<std::vector<std::string>> out;
        // Columns by index: 0 employee, 1 work date cut to yy/mm/dd, 2 clock-in, 3 clock-out, 4
        // worked time as text, 5 minutes, 6 units, 7 K_KNMKBN. Ordering by date then clock-in
        // keeps two shifts of one day in a fixed order.
        for (const auto& r : rows("SELECT K_TANCOD, K_DATE, K_INTIM, K_OUTTIM, K_SYUGYO, K_KINMU, K_TANJI, K_KNMKBN "
                                  "FROM kimu_tran ORDER BY K_DATE, K_INTIM")
                                 .rows)
            out.push_back({r[0].toString(), at(r[1]).substr(0, 8), at(r[2]), at(r[3]), r[4].toString(), r[5].toString(),
                           r[6].toString(), r[7].toString()});
        return out;
    }
};

// Times are clipped to the 09:00 to 18:00 shift: 08:50:12 to 18:20 gives 540 minutes, which is 36
// units of 15 and "09:00". In the second row, 470 minutes gives floor(470/15) = 31 units, and the
// text is 31 × 15 = 465 minutes, "07:45".
TEST_F(PunchImport, ClockTimesOnTheShiftGiveWorkedMinutesAndUnits) {
    addShift("000001", "07", "01", "08:50:12", "18:20");
    addShift("000001", "07", "02", "09:10", "17:00");
    const PunchImportResult r = importPunches(*conn, july());
    EXPECT_EQ(r.rowsWritten, 2);
    using Row = std::vector<std::string>;
    // The break is not taken off (E_REST_YN is not "1").
    EXPECT_EQ(written(), (std::vector<Row>{
                             {"1", "14/07/01", "14/07/01 08:50:12", "14/07/01 18:20:00", "09:00", "540", "36", "15"},
                             {"1", "14/07/02", "14/07/02 09:10:00", "14/07/02 17:00:00", "07:45", "470", "31", "15"},
                         }));
}

// The 12:00 to 13:00 break comes off: 540 − 60 = 480.
TEST_F(PunchImport, TheBreakIsTakenOffWhenTheEmployeeTakesIt) {
    exec("UPDATE emp_tanka SET E_REST_YN = '1'");
    addShift("000001", "07", "01", "09:00", "18:00");
    importPunches(*conn, july());
    EXPECT_EQ(number("SELECT K_KINMU FROM kimu_tran"), 480);
}

// Without a clock-out the out time is midnight of the work date, and every measure is zero.
TEST_F(PunchImport, ClockInWithoutClockOutHasNoWorkedTime) {
    addPunch("07", "03", "09", "00", "000001", "0");
    importPunches(*conn, july());
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][3], "14/07/03 00:00:00");
    EXPECT_EQ(w[0][4], "00:00");
    EXPECT_EQ(w[0][5], "0");
    EXPECT_EQ(w[0][6], "0");
}

// Hour 25:10 on the 5th is stored as 01:10 on the 6th, while the work date stays the 5th.
TEST_F(PunchImport, HoursFromTwentyFourLieOnTheNextDay) {
    addPunch("07", "05", "25", "10", "000001", "0");
    addPunch("07", "05", "27", "00", "000001", "1");
    importPunches(*conn, july());
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][1], "14/07/05");
    EXPECT_EQ(w[0][2], "14/07/06 01:10:00");
    EXPECT_EQ(w[0][3], "14/07/06 03:00:00");
}

// On category 22 the 00:30 clock-in of the 5th is filed under the 4th, giving 00:30 to 06:00 = 330
// minutes. The 21:50 clock-in is clipped to 22:00, so 22:00 to 23:00 gives 60 minutes.
TEST_F(PunchImport, NightShiftClockInAfterMidnightBelongsToTheDayBefore) {
    exec("UPDATE emp_tanka SET E_JOBKBN = '22'");
    addShift("000001", "07", "05", "00:30", "06:00");  // the shift of the 4th
    addShift("000001", "07", "05", "21:50", "23:00");  // the shift of the 5th
    importPunches(*conn, july());
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][1], "14/07/04");
    EXPECT_EQ(w[0][5], "330");  // 00:30 to 06:00 inside 22:00 on the 4th to 06:00 on the 5th
    EXPECT_EQ(w[1][1], "14/07/05");
    EXPECT_EQ(w[1][5], "60");
}

TEST_F(PunchImport, EarlyMorningClockInFiledUnderThePreviousDayPairsWithTheNextMorning) {
    exec("UPDATE emp_tanka SET E_JOBKBN = '22'");
    // The time-card entry files a 02:00 clock-in of the 5th as hour 26 of the 4th.
    addPunch("07", "04", "26", "00", "000001", "0");
    // Hour 26 of the 4th is 02:00 on the 5th, so the 06:00 clock-out of the 5th ends that shift:
    // 240 minutes.
    addPunch("07", "05", "06", "00", "000001", "1");
    importPunches(*conn, july());
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][1], "14/07/04");
    EXPECT_EQ(w[0][3], "14/07/05 06:00:00");
    EXPECT_EQ(w[0][5], "240");
}

TEST_F(PunchImport, ClockOutOfAnotherMonthWithTheSameDayIsNotPaired) {
    // Period 21 June to 20 July: the clock-out of 5 June must not end the shift of 5 July.
    addPunch("06", "05", "17", "00", "000001", "1");
    addPunch("07", "05", "09", "00", "000001", "0");
    addPunch("07", "05", "18", "00", "000001", "1");
    // This period spans two months, so the month is part of the pairing key; 09:00 to 18:00 gives
    // 540 minutes because the break is not taken.
    importPunches(*conn, periodDates("2014/06/21", "2014/07/20"));
    const auto w = written();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0][3], "14/07/05 18:00:00");
    EXPECT_EQ(w[0][5], "540");
}

// Each clock-in pairs with the clock-out that follows it: 180 and 300 minutes, not one span.
TEST_F(PunchImport, TwoShiftsOnOneDayPairEachWithItsOwnClockOut) {
    addShift("000001", "07", "01", "09:00", "12:00");
    addShift("000001", "07", "01", "13:00", "18:00");
    importPunches(*conn, july());
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][5], "180");
    EXPECT_EQ(w[1][5], "300");
}

// With a period from December to January, the December day falls in 2014 and the January day in
// 2015.
TEST_F(PunchImport, PeriodAcrossTheYearEndPlacesJanuaryInTheNextYear) {
    addShift("000001", "12", "28", "09:00", "18:00");
    addShift("000001", "01", "05", "09:00", "18:00");
    const PunchImportResult r = importPunches(*conn, periodDates("2014/12/21", "2015/01/20"));
    EXPECT_EQ(r.rowsWritten, 2);
    EXPECT_EQ(r.leftOut, 0);
    const auto w = written();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][1], "14/12/28");
    EXPECT_EQ(w[1][1], "15/01/05");
    EXPECT_EQ(w[1][5], "540");
}

// The August punch lies outside the July period; it is counted in leftOut, and importMessages
// reports that count.
TEST_F(PunchImport, OnlyThePeriodsRowsAreWrittenAndTheRestIsCounted) {
    addShift("000001", "07", "01", "09:00", "18:00");
    addShift("000001", "08", "01", "09:00", "18:00");
    const PunchImportResult r = importPunches(*conn, july());
    EXPECT_EQ(r.rowsWritten, 1);
    EXPECT_EQ(r.leftOut, 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran"), 1);
    EXPECT_EQ(importMessages(r), std::vector<std::string>{"支払期間外の出勤打刻 1 件は移行しませんでした。"});
}

// K_SEQNO gets the category code as a number: "22" gives 22 and "7" gives 7, while "A1" gives NULL
// without stopping the run.
TEST_F(PunchImport, EachRowCarriesTheNumberOfTheEmployeesCategory) {
    // Codes beyond 10 are numbered too; a code that is no whole number leaves
    // the row without one and the import goes on.
    addEmployee(2, "22");
    addEmployee(3, "A1");
    addEmployee(4, "7");
    for (const char* card : {"000001", "000002", "000003", "000004"}) addShift(card, "07", "01", "09:00", "18:00");
    EXPECT_EQ(importPunches(*conn, july()).rowsWritten, 4);
    std::vector<std::pair<std::string, std::string>> numbered;
    for (const auto& r : rows("SELECT K_TANCOD, K_SEQNO FROM kimu_tran ORDER BY K_TANCOD").rows)
        numbered.emplace_back(r[0].toString(), r[1].isNull() ? "<NULL>" : r[1].toString());
    EXPECT_EQ(numbered, (std::vector<std::pair<std::string, std::string>>{
                            {"1", "15"}, {"2", "22"}, {"3", "<NULL>"}, {"4", "7"}}));
}

// Employees 8 and 9 are out of service. The punches of card 000077 and the two of 000009 count 3
// as unmatched, and the message names each distinct code once in ascending order.
TEST_F(PunchImport, PunchesOfUnknownCardsAreCountedThemselves) {
    addEmployee(9, "15", {{"E_DROPKBN", "0"}});
    addEmployee(8, "15", {{"E_DROPKBN", "0"}});
    addShift("000001", "07", "01", "09:00", "18:00");
    addShift("000077", "07", "01", "09:00", "18:00");  // nobody's card
    addShift("000009", "07", "02", "09:00", "18:00");  // retired
    addShift("000009", "07", "03", "09:00", "18:00");
    const PunchImportResult r = importPunches(*conn, july());
    EXPECT_EQ(r.rowsWritten, 1);
    EXPECT_EQ(r.unmatched, 3);
    EXPECT_EQ(importMessages(r), std::vector<std::string>{"3 件の個人別単価が不正です。（社員コード 000009, 000077）"});
}

// Twelve unknown cards plus a second punch give 13 unmatched; the message names the first ten
// codes and counts the other 2.
TEST_F(PunchImport, TheMessageNamesTenUnknownCardsAndCountsTheRest) {
    for (int card = 1; card <= 12; ++card) addShift(std::to_string(900000 + card), "07", "01", "09:00", "18:00");
    addShift("900001", "07", "02", "09:00", "18:00");
    const PunchImportResult r = importPunches(*conn, july());
    EXPECT_EQ(r.unmatched, 13);
    EXPECT_EQ(importMessages(r),
              std::vector<std::string>{"13 件の個人別単価が不正です。（社員コード 900001, 900002, 900003, 900004, "
                                       "900005, 900006, 900007, 900008, 900009, 900010 ほか 2 コード）"});
}

// Two employees share code 000001 and employee 1 is retired: the punch is neither written nor
// counted as unmatched.
TEST_F(PunchImport, ACodeWhoseFirstRowIsNotInServiceIsSkippedQuietly) {
    exec("UPDATE emp_tanka SET E_DROPKBN = '0'");
    addEmployee(2, "15", {{"E_TANCOD", "000001"}});
    addShift("000001", "07", "01", "09:00", "18:00");
    const PunchImportResult r = importPunches(*conn, july());
    EXPECT_EQ(r.rowsWritten, 0);
    EXPECT_EQ(r.unmatched, 0);
}

// The July 9 row inside the period is replaced and the June row kept: the June row plus the new
// July 1 row make 2.
TEST_F(PunchImport, ReplacesOnlyThePeriodsRows) {
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI) VALUES (1, ?, 5)", {rtl::encodeDate(2014, 7, 9)});
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI) VALUES (1, ?, 5)", {rtl::encodeDate(2014, 6, 9)});
    addShift("000001", "07", "01", "09:00", "18:00");
    importPunches(*conn, july());
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran"), 2);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran WHERE K_DATE = ?", {rtl::encodeDate(2014, 6, 9)}), 1);
}

// Three runs are refused in turn, and the earlier July 9 row with K_TANJI 5 is still the only row
// at the end.
TEST_F(PunchImport, RefusalsChangeNothing) {
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI) VALUES (1, ?, 5)", {rtl::encodeDate(2014, 7, 9)});
    // No punch in the period.
    addShift("000001", "08", "01", "09:00", "18:00");
    try {
        importPunches(*conn, july());
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_STREQ(e.what(), kNoDataMessage);
    }
    // A unit that gives no whole units per hour, named with its category.
    addCategory("07", {{"就業丸め単位", "07"}});
    addEmployee(2, "07");
    addShift("000002", "07", "01", "09:00", "18:00");
    try {
        importPunches(*conn, july());
        FAIL();
    } catch (const Refusal& e) {
        EXPECT_NE(std::string(e.what()).find("区分 '07'"), std::string::npos);
    }
    // A card code that is not a number ends the run with the conversion message.
    exec("DELETE FROM 区分 WHERE 区分 = '07'");
    addPunch("07", "02", "09", "00", "A-1", "0");
    EXPECT_THROW(importPunches(*conn, july()), rtl::ConversionError);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran"), 1);
    EXPECT_EQ(number("SELECT K_TANJI FROM kimu_tran"), 5);
}

}  // namespace
}  // namespace attendance::testing
