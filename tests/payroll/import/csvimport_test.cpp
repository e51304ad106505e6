// Both CSV layouts into タイムカード through the data module: the rows each
// line gives, both encodings, header and empty lines, and what a refused
// line leaves behind.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "import/recorderimport.h"
#include "rtl/errors.h"

namespace payroll::testing {
namespace {

// Adds nothing to ImportFolder: each test gets its own temporary folder, a newly created database
// and a data module pointed at it.
class CsvImport : public ImportFolder {};

// The encodings the looped tests go through. writeCsv writes the same lines as UTF-8, as CP932, or
// as UTF-16 little endian after a byte-order mark.
const Encoding kEncodings[] = {Encoding::Utf8, Encoding::Cp932, Encoding::Utf16};
// Label for SCOPED_TRACE so that a failure names the encoding. Any value other than Utf8 or Cp932
// is reported as UTF-16.
const char* name(Encoding e) { return e == Encoding::Utf8 ? "UTF-8" : e == Encoding::Cp932 ? "CP932" : "UTF-16"; }

TEST_F(CsvImport, Layout1NightAndDayShiftsInBothEncodings) {
    for (Encoding enc : kEncodings) {
        SCOPED_TRACE(name(enc));
        // Two 06/30 rows for employee 000099 go in before each pass. The expected rows below leave
        // them out, so a layout 1 import replaces the whole table instead of adding to it.
        seedOldPunches();
        // The header line uses the same columns as the data but adds no punches. The two data
        // lines give 4 rows: one clock-in and one clock-out each.
        const auto file = writeCsv(
            "zalton1.csv",
            {csvLine(13, {{1, "社員"}, {4, "年月日"}, {8, "出勤"}, {11, "退勤"}}),
             layout1Line("7", "2014/07/01", "22:00", "06:30"), layout1Line("000012", "14/07/02", "08:00", "17:00")},
            enc);
        EXPECT_EQ(importCsvLayout1(*dm, file), 4);
        // Traced: the night shift 22:00 to 06:30 keeps both punches on day 01, with the clock-out
        // raised to hour 30 (6 + 24). The seventh column is 0 for a clock-in and 1 for a
        // clock-out. The two-digit year in 14/07/02 still gives month 07, day 02. Layout 1 keeps
        // the employee code as written, "7" or "000012".
        const std::vector<PunchRow> expected = {
            {"07", "01", "22", "00", "0", "7", "0", "00", "0"},
            {"07", "01", "30", "30", "0", "7", "1", "00", "0"},
            {"07", "02", "08", "00", "0", "000012", "0", "00", "0"},
            {"07", "02", "17", "00", "0", "000012", "1", "00", "0"},
        };
        EXPECT_EQ(punches(), expected);
        // After the import, Table2 is left closed.
        EXPECT_FALSE(dm->Table2.active());
        // Empties the table so that the next encoding starts again from the seeded rows alone.
        exec("DELETE FROM タイムカード");
    }
}

TEST_F(CsvImport, Layout2SchedulesAndEmployeeCodes) {
    // Category 01 (delivered) is 09:00-18:00; 03 runs 22:00 to 06:00 of the
    // next day, written as 30:00 the way recorders store it.
    addCategory("03", "22:00", "30:00");
    // Employee 7 keeps the delivered category 01; employee 8 gets the night category 03 added
    // above.
    addEmployee(7, "000007", "01");
    addEmployee(8, "000008", "03");
    // Nothing is seeded or cleared between passes, yet each pass ends with exactly these six rows.
    // So layout 2 also replaces what the previous pass wrote.
    for (Encoding enc : kEncodings) {
        SCOPED_TRACE(name(enc));
        const auto file = writeCsv(
            "zalton2.csv",
            {csvLine(16, {{1, "社員番号"}, {4, "年/月/日"}, {8, "出勤"}, {14, "退勤"}}),
             layout2Line("7", "2014/07/01", "07:50", "08:10"), layout2Line("000008", "2014/07/01", "01:00", "06:00"),
             layout2Line("8", "2014/07/02", "21:50", "06:10")},
            enc);
        // Three lines, each with both clock times, give 6 rows.
        EXPECT_EQ(importCsvLayout2(*dm, file), 6);
        // Traced: layout 2 pads codes to six digits ("7" becomes 000007) and writes 00 where
        // layout 1 writes 0. For 000007 on day 01, the 07:50 clock-in stays and the 08:10
        // clock-out becomes 32:10. For 000008, 01:00 and 06:00 become 25:00 and 30:00; on day 02,
        // 21:50 stays and 06:10 becomes 30:10.
        const std::vector<PunchRow> expected = {
            {"07", "01", "07", "50", "00", "000007", "0", "00", "0"},
            {"07", "01", "32", "10", "00", "000007", "1", "00", "0"},
            {"07", "01", "25", "00", "00", "000008", "0", "00", "0"},
            {"07", "01", "30", "00", "00", "000008", "1", "00", "0"},
            {"07", "02", "21", "50", "00", "000008", "0", "00", "0"},
            {"07", "02", "30", "10", "00", "000008", "1", "00", "0"},
        };
        EXPECT_EQ(punches(), expected);
    }
}

TEST_F(CsvImport, LinesWithoutPunchesAddNothing) {
    // Empty clock-in fields, blank lines and a blank last line are skipped.
    seedOldPunches();
    // The lines are: one with both clock times empty, an empty line, a line of blanks, one full
    // line, and a last empty entry that writeCsv still ends with CRLF.
    const auto file = writeCsv("gaps.csv", {layout1Line("7", "2014/07/01", "", ""), "", "   ",
                                            layout1Line("7", "2014/07/03", "09:00", "18:00"), ""});
    // Only the 07/03 line counts, giving 2 rows.
    EXPECT_EQ(importCsvLayout1(*dm, file), 2);
    ASSERT_EQ(punches().size(), 2u);
    // The first row left is day 03, so the seeded 06/30 rows were replaced as well.
    EXPECT_EQ(punches()[0][1], "03");
}

TEST_F(CsvImport, AFileWithoutAnyPunchIsRefusedAndKeepsTheOldPunches) {
    addEmployee(7, "000007", "01");
    // Each case holds a label for the trace, which layout reads the file, and the lines written.
    // The last case shows that a clock-out without its clock-in adds no punch either.
    const struct {
        const char* what;
        bool layout2;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", false, {}},
        {"blank lines only", true, {"", "  ", ""}},
        {"layout 1 header only", false, {csvLine(13, {{4, "年月日"}})}},
        {"layout 2 header only", true, {csvLine(16, {{4, "年/月/日"}})}},
        {"no clock-in on any line",
         true,
         {csvLine(16, {{4, "年/月/日"}}), layout2Line("7", "2014/07/01", "", ""),
          layout2Line("7", "2014/07/02", "", "17:00")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        seedOldPunches();
        const std::vector<PunchRow> before = punches();
        // An empty line list gives an empty file. Every case is written as CP932.
        const auto file = writeCsv("nothing.csv", k.lines, Encoding::Cp932);
        try {
            // Either layout must throw; the returned count is not used.
            k.layout2 ? importCsvLayout2(*dm, file) : importCsvLayout1(*dm, file);
            // Reached only when the import returned normally.
            ADD_FAILURE() << "imported";
        } catch (const NoPunchesError& e) {
            // The message names the file by its bare name, not by its full path in the temporary
            // folder.
            EXPECT_EQ(std::string(e.what()),
                      "'nothing.csv' には取り込める打刻がありません。タイムカードのデータはそのままです。");
        }
        // A refused file leaves the table exactly as seeded, row for row.
        EXPECT_EQ(punches(), before);
        exec("DELETE FROM タイムカード");
    }
}

TEST_F(CsvImport, AForgottenClockOutImportsTheClockInAlone) {
    // Category 03 runs across midnight, so layout 2 raises a clock-in after
    // midnight also without its clock-out.
    addCategory("03", "22:00", "30:00");
    addEmployee(8, "000008", "03");
    for (Encoding enc : kEncodings) {
        SCOPED_TRACE(name(enc));
        seedOldPunches();
        // Layout 1: the 07/02 line without its clock-out gives its clock-in alone. So three lines
        // give 5 rows, and the seeded rows are gone.
        EXPECT_EQ(importCsvLayout1(*dm, writeCsv("one.csv",
                                                 {layout1Line("7", "2014/07/01", "08:00", "17:00"),
                                                  layout1Line("7", "2014/07/02", "08:10", ""),
                                                  layout1Line("7", "2014/07/03", "08:20", "17:20")},
                                                 enc)),
                  5);
        const std::vector<PunchRow> one = {
            {"07", "01", "08", "00", "0", "7", "0", "00", "0"}, {"07", "01", "17", "00", "0", "7", "1", "00", "0"},
            {"07", "02", "08", "10", "0", "7", "0", "00", "0"}, {"07", "03", "08", "20", "0", "7", "0", "00", "0"},
            {"07", "03", "17", "20", "0", "7", "1", "00", "0"},
        };
        EXPECT_EQ(punches(), one);

        EXPECT_EQ(importCsvLayout2(*dm, writeCsv("two.csv",
                                                 {layout2Line("8", "2014/07/01", "01:00", ""),
                                                  layout2Line("8", "2014/07/01", "21:50", "")},
                                                 enc)),
                  2);
        // Layout 2 on the same table replaces the five layout 1 rows. For 000008, the 01:00
        // clock-in is raised to 25:00 while 21:50 stays. Rows keep file order, so 25:00 comes
        // before 21:50.
        const std::vector<PunchRow> two = {
            {"07", "01", "25", "00", "00", "000008", "0", "00", "0"},
            {"07", "01", "21", "50", "00", "000008", "0", "00", "0"},
        };
        EXPECT_EQ(punches(), two);
    }
}

TEST_F(CsvImport, ProgressIsReportedAndItsStopRollsTheImportBack) {
    std::vector<std::string> lines;
    // 28 days for 20 employees make 560 lines, each with both times, so the import reports 1120
    // rows.
    for (int d = 1; d <= 28; ++d)
        for (int e = 1; e <= 20; ++e)
            lines.push_back(layout1Line(std::to_string(e), "2014/02/" + std::to_string(d), "08:00", "17:00"));
    const auto file = writeCsv("month.csv", lines);
    const long long total = static_cast<long long>(lines.size());

    // Every call, in order, ending with all lines done before the commit.
    std::vector<std::pair<long long, long long>> calls;
    EXPECT_EQ(importCsvLayout1(*dm, file,
                               [&](long long done, long long all) {
                                   calls.emplace_back(done, all);
                                   return true;
                               }),
              2 * total);
    // At least a first report, one in between, and a last one.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), std::make_pair(0LL, total));
    EXPECT_EQ(calls.back(), std::make_pair(total, total));
    // done never goes down from one report to the next.
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);

    // Stopped at any call, the last one included: the old punches stay.
    for (size_t stopAt : {size_t{0}, size_t{1}, calls.size() - 1}) {
        SCOPED_TRACE(stopAt);
        seedOldPunches();
        // Keeps only rows whose 月 is '06', dropping what the first run wrote, so before holds
        // seeded rows only.
        exec("DELETE FROM タイムカード WHERE 月 <> '06'");
        const std::vector<PunchRow> before = punches();
        size_t call = 0;
        // The callback refuses the report numbered stopAt, counting from 0. stopAt 0 stops at the
        // very first (0, total) report; the last value stops at the final (total, total) one.
        EXPECT_THROW(importCsvLayout1(*dm, file, [&](long long, long long) { return call++ != stopAt; }),
                     ImportCancelled);
        EXPECT_EQ(punches(), before);
    }
}

TEST_F(CsvImport, QuotedFieldsAndBlanksFollowCommaText) {
    // A quoted name with a comma and a blank, blanks around separators.
    const std::string line = "1 , 7 ,\"山田, 太郎\",x3, 2014/07/04 ,x5,x6,x7, 08:30 ,x9,x10, 17:15 ,x12";
    // The line has thirteen fields. The quoted name holds a comma but counts as one field, so the
    // date is field 4. " 7 ", " 08:30 " and " 17:15 " are read without their blanks.
    EXPECT_EQ(importCsvLayout1(*dm, writeCsv("q.csv", {line}, Encoding::Cp932)), 2);
    const std::vector<PunchRow> expected = {
        {"07", "04", "08", "30", "0", "7", "0", "00", "0"},
        {"07", "04", "17", "15", "0", "7", "1", "00", "0"},
    };
    EXPECT_EQ(punches(), expected);
}

// One refused file: its label, its layout, its lines, the 1-based line number the error must name
// (the header counts), and the exact reason text.
struct RefusedCase {
    const char* what;
    bool layout2;
    std::vector<std::string> lines;
    int line;
    const char* reason;
};

TEST_F(CsvImport, RefusedLineKeepsTheOldPunchesAndNamesTheLine) {
    // Traced: month 13 is no date. A layout 1 line needs 12 fields, so one with 11 is short; any
    // layout 2 line needs 15. Layout 2 pads '9' to '000009' before looking it up. Employee 6 is
    // refused for the empty start time of category 04.
    const std::vector<RefusedCase> cases = {
        {"no date",
         false,
         {layout1Line("7", "2014/07/01", "08:00", "17:00"), layout1Line("7", "2014/13/01", "08:00", "17:00")},
         2,
         "'2014/13/01' は日付ではありません"},
        {"line cut off before its clock-out",
         false,
         {csvLine(13, {{4, "年月日"}}), layout1Line("7", "2014/07/01", "08:00", "17:00"),
          csvLine(11, {{1, "7"}, {4, "2014/07/02"}, {8, "08:00"}})},
         3,
         "項目が 11 個しかありません（12 個必要です）"},
        {"another program's file", true, {"a,b,c", "x,y,z"}, 1, "項目が 3 個しかありません（15 個必要です）"},
        {"clock-out not clock text",
         false,
         {layout1Line("7", "2014/07/01", "08:00", "退勤")},
         1,
         "'退勤' は時刻ではありません"},
        {"clock-in not clock text",
         false,
         {layout1Line("7", "2014/07/01", "8時", "17:00")},
         1,
         "'8時' は時刻ではありません"},
        {"layout 1 employee not a number",
         false,
         {layout1Line("7", "2014/07/01", "08:00", "17:00"), layout1Line("ABC", "2014/07/02", "08:00", "17:00")},
         2,
         "社員コード 'ABC' は整数ではありません"},
        {"layout 2 employee not a number",
         true,
         {layout2Line("A7", "2014/07/01", "08:00", "17:00")},
         1,
         "'A7' は整数ではありません"},
        {"layout 2 employee unknown",
         true,
         {layout2Line("7", "2014/07/01", "08:00", "17:00"), layout2Line("9", "2014/07/01", "08:00", "17:00")},
         2,
         "社員コード '000009' は社員マスタにありません"},
        {"layout 2 category without times",
         true,
         {layout2Line("6", "2014/07/01", "08:00", "17:00")},
         1,
         "社員コード '000006' の区分 '04' の就業開始時刻 '' は時刻ではありません"},
    };
    for (const RefusedCase& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        // Employee 7 serves the good lines. Employee 6 is in category 04, whose start and end
        // times are empty.
        addEmployee(7, "000007", "01");
        addEmployee(6, "000006", "04");
        addCategory("04", "", "");
        seedOldPunches();
        const std::vector<PunchRow> before = punches();
        const auto file = writeCsv("bad.csv", k.lines, Encoding::Cp932);
        try {
            k.layout2 ? importCsvLayout2(*dm, file) : importCsvLayout1(*dm, file);
            ADD_FAILURE() << "imported";
        } catch (const ImportLineError& e) {
            EXPECT_EQ(e.line(), k.line);
            EXPECT_EQ(e.reason(), k.reason);
            // what() is the reason followed by the line number in full-width parentheses.
            EXPECT_EQ(std::string(e.what()), std::string(k.reason) + "（" + std::to_string(k.line) + " 行目）");
        }
        EXPECT_EQ(punches(), before);
        // Table2 is closed after a refusal too.
        EXPECT_FALSE(dm->Table2.active());
        // The connection is usable afterwards: a good file imports.
        EXPECT_EQ(importCsvLayout1(*dm, writeCsv("ok.csv", {layout1Line("7", "14/07/05", "08:00", "17:00")})), 2);
    }
}

// Every line a recorder writes ends with CRLF: a last line without one was
// cut off, and is refused unless its clock-out is whole ("hh:mm"). Complete
// lines keep their one-digit leniency.
TEST_F(CsvImport, ALastLineCutOffIsRefusedUnlessItsClockOutIsWhole) {
    // The file is written byte for byte below, not by writeCsv, so only this first line ends with
    // CRLF.
    const std::string first = layout1Line("7", "2014/07/01", "08:00", "17:00") + "\r\n";
    const std::string last = layout1Line("7", "2014/07/02", "08:00", "18:02");
    // Offset of the clock-out in the last line, used to cut the line at chosen places.
    const std::string::size_type out = last.find("18:02");
    const struct {
        const char* what;
        std::string text;
        const char* refusedFor;  // the clock-out named, or nullptr: imported
    } cases[] = {
        {"cut inside the clock-out", first + last.substr(0, out + 4), "'18:0'"},
        {"cut just after the comma", first + last.substr(0, out), "''"},
        {"cut after the clock-out", first + last.substr(0, out + 5), nullptr},
        {"whole line without its line end", first + last, nullptr},
    };
    // out + 4 leaves '18:0', and out leaves an empty clock-out. out + 5 ends the line right after
    // the clock-out, dropping only the last field; that still leaves the 12 fields layout 1 needs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seedOldPunches();
        const std::vector<PunchRow> before = punches();
        const auto file = dir / "cut.csv";
        // Binary mode with truncation: the file holds exactly c.text, with nothing added.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        if (c.refusedFor) {
            try {
                importCsvLayout1(*dm, file);
                ADD_FAILURE() << "imported";
            } catch (const ImportLineError& e) {
                EXPECT_EQ(e.line(), 2);
                // The reason names the clock-out as it was read, in quotes.
                EXPECT_NE(e.reason().find(c.refusedFor), std::string::npos) << e.what();
            }
            EXPECT_EQ(punches(), before);
        } else {
            // Both lines import, giving 4 rows, the last being the 18:02 clock-out.
            EXPECT_EQ(importCsvLayout1(*dm, file), 4);
            EXPECT_EQ(punches().back(), (PunchRow{"07", "02", "18", "02", "0", "7", "1", "00", "0"}));
        }
    }
    // The same short clock-out in a line that ends as it should is 18:00.
    const auto whole = writeCsv("whole.csv", {layout1Line("7", "2014/07/02", "8:0", "18:0")});
    // The clock-in 8:0 is short as well, and the line still gives 2 rows.
    EXPECT_EQ(importCsvLayout1(*dm, whole), 2);
    EXPECT_EQ(punches().back(), (PunchRow{"07", "02", "18", "00", "0", "7", "1", "00", "0"}));
}

// Layout 2 refuses a line whose clock-out the schedule would raise past hour
// 47, naming the line, and keeps the punches as they were.
TEST_F(CsvImport, Layout2ClockRaisedPastHour47RefusesTheLine) {
    // Employee 3's category 03 here starts at 24:30 and ends at 08:00.
    addEmployee(3, "000003", "03");
    addCategory("03", "24:30", "08:00");
    seedOldPunches();
    const std::vector<PunchRow> before = punches();
    const auto file = writeCsv("late.csv", {layout2Line("3", "2014/07/01", "23:00", "07:00"),
                                            layout2Line("3", "2014/07/02", "23:00", "00:00")});
    try {
        importCsvLayout2(*dm, file);
        ADD_FAILURE() << "imported";
    } catch (const ImportLineError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.reason(), "退勤時刻 '00:00' は 48:00 になり、翌日の 47 時を超えるため取り込めません");
    }
    EXPECT_EQ(punches(), before);
}

TEST_F(CsvImport, MissingFileChangesNothing) {
    seedOldPunches();
    // A file that does not exist throws rtl::FileError, and the two seeded rows stay.
    EXPECT_THROW(importCsvLayout1(*dm, dir / "nowhere.csv"), rtl::FileError);
    EXPECT_EQ(punches().size(), 2u);
}

}  // namespace
}  // namespace payroll::testing
