// The pieces the subcommands share: a generated working folder, the pay run
// on a folder, and the statement-by-statement punch import it is measured
// against. Each raises Failure with the message to print.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "attendance/worktime.h"

namespace bench {

// A stage or a check refused: what() is the program's own message.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- generate ----------------------------------------------------------------

struct GenerateSpec {
    std::filesystem::path dir;
    int employees = 1000;
    int year = 0, month = 0;  // the pay month
    unsigned seed = 1;
    int missingClockOuts = 0;
    int weeklyStaff = 0;  // the last N employees are paid by the week or the day
    int envelopes = 0;    // the first N employees are marked for the envelopes
    // 0: the pay month's punches into punches.csv; N: those of N pay months
    // from it on, one file each (punches-YYYY-MM.csv).
    int months = 0;
};
// One pay month's punches.
struct PunchFile {
    std::filesystem::path csv;  // layout 1, CP932
    std::string periodFirst, periodLast;
    long long lines = 0;  // CSV lines after the header (one clock-in and one clock-out each)
};
struct Generated {
    std::filesystem::path database;
    long long employees = 0;
    std::vector<PunchFile> months;  // in order, the first the pay month's
};
// Makes the working folder as a first start does (settings file, delivered
// database), fills the masters and writes the punch CSV. Five employees give
// the five fixed profiles; any other count draws them from `seed`. Weekly or
// daily staff (E_REST_NN 1) are paid alternately by the day and by the hour,
// the first of them and every third after it without health insurance.
Generated generateFolder(const GenerateSpec& spec);
// The CSV file name generate writes into the folder (one month).
inline constexpr const char* kPunchCsvName = "punches.csv";

// Today's date (local time), so that birth dates are counted back from the run.
rtl::TDateTime today();

// ---- payrun ------------------------------------------------------------------

struct PayRunSpec {
    std::filesystem::path dir;
    std::string year, month;  // "2026", "07"
    // Weekly or daily pay instead of the month: the day range as the main
    // window holds it with "週払 OR 日払" ticked ("yy/mm/dd", EditD1 and EditD2).
    std::optional<std::pair<std::string, std::string>> weekly;
    // A bonus instead: its number ("1" to "3", with `year` the key "26-1"),
    // paid in the pay month `year`/`month`, whose previous month's pay sets
    // the tax rate.
    std::optional<std::string> bonus;
    // What a user types into the bonus rows of staff paid by the day (日数)
    // and by the hour (勤務時間, in hours) before "一括計算": their bonus is
    // a multiple of their wage for that many days or hours.
    std::optional<long long> bonusDays, bonusHours;
    std::optional<std::filesystem::path> csv;
    int layout = 1;
};
struct Stage {
    std::string name;
    double seconds = 0;
    long long rows = 0;
    std::vector<std::string> messages;  // what the window would show after it
};
struct PayRunReport {
    std::filesystem::path database;
    attendance::PeriodDates period;
    std::string key;
    std::vector<Stage> stages;
    double total() const;
};
// The folder's database as its settings file names it. Refuses, creating
// nothing, a folder without a settings file, a database that does not exist,
// and a file that is not a working database.
std::filesystem::path workingDatabase(const std::filesystem::path& dir);
// The stages as a user runs them from the windows; `onStage` is told of each
// as it ends. A stage that refuses raises Failure with the program's message.
// A bonus runs the bonus window's "新規セット" and "一括計算" instead.
PayRunReport payRunFolder(const PayRunSpec& spec, const std::function<void(const Stage&)>& onStage);
// "name:  0.123 s  45,678 rows  (370,000 rows/s)"
std::string describe(const Stage& stage);
// Prints the stage's line and the messages after it, at once.
void printStage(const Stage& stage);

// ---- the literal import ------------------------------------------------------

struct LiteralImport {
    double seconds = 0;
    long long rows = 0;        // attendance rows inserted
    long long statements = 0;  // statements sent, each committed on its own
};
// The punch import on `database` one statement per step and no transaction:
// the count, the delete, the clock-in list, then per clock-in the clock-out
// lookup, the employee count, the employee row, the category row when the
// employee changes, and the insert.
LiteralImport literalPunchImport(const std::filesystem::path& database, const attendance::PeriodDates& period);

}  // namespace bench
