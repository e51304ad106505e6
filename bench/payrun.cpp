// tallyra-bench payrun: the pay run of a month, of a weekly or daily day
// range, or of a bonus, on a working folder, stage by stage as a user runs it
// from the windows, each stage timed.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

#include "app/settingsfile.h"
#include "attendance/monthtotals.h"
#include "attendance/periodrecompute.h"
#include "attendance/punchimport.h"
#include "data/DB_Acs.h"
#include "data/queries.h"
#include "data/upgrade.h"
#include "db/connection.h"
#include "import/recorderimport.h"
#include "options.h"
#include "payrecord/actions.h"
#include "payrecord/store.h"
#include "period/keys.h"
#include "period/payperiod.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/strings.h"
#include "rtl/textfile.h"
#include "subcommands.h"
#include "workload.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed steady-clock time in seconds, as a double.
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Digits of the magnitude with a comma before every group of three counted from the right, then
// the sign: -1234567 gives "-1,234,567".
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

// The bonus window's months of base pay ("基本給の月数") as it opens.
constexpr const char* kBonusMonths = "1";

// A SQLite database file starts with this header.
bool looksLikeDatabase(const std::filesystem::path& file) {
    // A file shorter than 16 bytes, or one that cannot be opened, leaves gcount below 16 and gives
    // false. The explicit length 16 makes the comparison include the header's trailing NUL.
    std::ifstream f(file, std::ios::binary);
    char head[16] = {};
    f.read(head, sizeof head);
    return f.gcount() == 16 && std::string(head, 16) == std::string("SQLite format 3\0", 16);
}

}  // namespace

// Only stages that finished are in `stages`, since a failing stage throws before it is recorded.
double PayRunReport::total() const {
    double t = 0;
    for (const Stage& s : stages) t += s.seconds;
    return t;
}

// The rate is 0 when no time was measured, which avoids dividing by zero. The name and its colon
// are padded to 22 characters, and snprintf truncates anything past 160.
std::string describe(const Stage& s) {
    char buf[160];
    const double rate = s.seconds > 0 ? static_cast<double>(s.rows) / s.seconds : 0;
    std::snprintf(buf, sizeof buf, "%-22s %8.3f s  %9s rows  (%s rows/s)", (s.name + ":").c_str(), s.seconds,
                  grouped(s.rows).c_str(), grouped(static_cast<long long>(rate)).c_str());
    return buf;
}

void printStage(const Stage& s) {
    std::printf("%s\n", describe(s).c_str());
    for (const std::string& m : s.messages) std::printf("  %s\n", m.c_str());
    // Flushed so each stage line shows as soon as it ends, even when stdout is a pipe.
    std::fflush(stdout);
}

// The database is the trimmed first line of the settings file, resolved against dir when relative.
// Each check has its own message: no settings file, no name, no file, or a file without the SQLite
// header.
std::filesystem::path workingDatabase(const std::filesystem::path& dir) {
    const std::filesystem::path settings = dir / app::SettingsFileName;
    if (!std::filesystem::is_regular_file(settings))
        throw Failure("no settings file " + settings.string() + ": not a working folder (run generate first)");
    std::filesystem::path database = rtl::trim(rtl::readFirstLine(settings));
    if (database.empty()) throw Failure("the settings file " + settings.string() + " names no database");
    if (database.is_relative()) database = dir / database;
    if (!std::filesystem::is_regular_file(database))
        throw Failure("データベースファイル '" + database.string() + "' が見つかりません。");
    if (!looksLikeDatabase(database)) throw Failure("'" + database.string() + "' はデータベースではありません。");
    return database;
}

PayRunReport payRunFolder(const PayRunSpec& spec, const std::function<void(const Stage&)>& onStage) {
    PayRunReport report;
    report.database = workingDatabase(spec.dir);

    data::TDataModule1 dm;
    dm.setDatabasePath(report.database.string());
    db::Connection& c = dm.ADOConnection1;
    // These three tables are checked before renewKindChecks, so a SQLite file that is not a pay
    // database is refused before anything is changed in it.
    if (!c.tableExists("emp_tanka") || !c.tableExists("kimu_tran") || !c.tableExists("sum_tran"))
        throw Failure("'" + report.database.string() + "' は給与データベースではありません。");
    // A database made by an older version gets the current kind checks, as
    // the program's start-up gives them; the stages then run as on a new one.
    data::renewKindChecks(dm);

    // A bonus run gets only a key and leaves report.period at its default. Weekly uses the typed
    // range and its last day, and monthly takes the period from the closing day.
    if (spec.bonus) {
        report.key = period::bonusKey(spec.year, *spec.bonus);
    } else if (spec.weekly) {
        // The typed day range is the period, and its last date the key.
        report.period = attendance::periodDates(spec.weekly->first, spec.weekly->second);
        report.key = period::payRecordKey(spec.year, spec.month, true, spec.weekly->second);
    } else {
        const period::PayPeriod pp = period::monthlyPayPeriod(spec.year, spec.month, data::readClosingDay(dm));
        report.period = attendance::periodDates(pp.first, pp.last);
        report.key = period::monthKey(spec.year, spec.month);
    }

    // Times one stage and records its row count. The stage is added to the report and passed to
    // onStage only when the body returns. Any exception is rethrown as Failure prefixed with the
    // stage name, and that ends the run, so later stages do not start.
    auto stage = [&](const std::string& name, const std::function<long long(Stage&)>& body) {
        Stage s;
        s.name = name;
        const Clock::time_point start = Clock::now();
        try {
            s.rows = body(s);
        } catch (const attendance::Refusal& e) {
            throw Failure(name + ": " + e.what());
        } catch (const std::exception& e) {
            throw Failure(name + ": " + e.what());
        }
        s.seconds = secondsSince(start);
        report.stages.push_back(s);
        if (onStage) onStage(report.stages.back());
    };

    if (spec.bonus) {
        // The bonus window: "新規セット" makes one row for everyone in service
        // (replacing the key's rows, as answering its question with yes), and
        // "一括計算" computes them with the months field as the window opens.
        stage("new bonus records", [&](Stage&) {
            // The stage's row count is the number of pay records under the key after the
            // replacement.
            payrecord::replaceWithNewRows(c, dm.sum_tran, report.key, true);
            return data::countPayRecords(dm, report.key);
        });
        if (spec.bonusDays || spec.bonusHours) {
            stage("days and hours typed", [&](Stage&) {
                long long rows = 0;
                // Both updates run in one runJob call, and rows adds up their changed-row counts.
                // Days go only to E_PAYKBN "1" employees, and hours only to "2", stored as
                // minutes: 160 hours gives 9600.
                c.runJob([&] {
                    const char* const ofPayKind =
                        " WHERE S_DATE = ? AND S_TANCOD IN (SELECT E_NO FROM emp_tanka WHERE E_PAYKBN = ?)";
                    if (spec.bonusDays)
                        rows += c.execute(std::string("UPDATE sum_tran SET S_DAYS = ?") + ofPayKind,
                                          {*spec.bonusDays, report.key, "1"});
                    if (spec.bonusHours)
                        rows += c.execute(std::string("UPDATE sum_tran SET S_KINMU = ?") + ofPayKind,
                                          {*spec.bonusHours * 60, report.key, "2"});
                });
                return rows;
            });
        }
        stage("batch calculation", [&](Stage&) {
            const payrecord::BatchResult r = payrecord::calculateBonus(
                dm, report.key, kBonusMonths, std::stoi(spec.year), std::stoi(spec.month), today());
            // A non-empty stoppedBy means the calculation stopped part way. Raising it as a
            // Refusal makes the stage fail with that text.
            if (!r.stoppedBy.empty()) throw attendance::Refusal(r.stoppedBy);
            return static_cast<long long>(r.rows);
        });
        // A bonus run ends here, with no CSV or punch stages.
        dm.sum_tran.close();
        c.close();
        return report;
    }
    if (spec.csv) {
        stage("CSV import", [&](Stage&) {
            // Layout 2 picks the second importer. Any other value uses the first, and payrun only
            // allows 1 or 2, with 1 when --layout is absent.
            return spec.layout == 2 ? payroll::importCsvLayout2(dm, *spec.csv)
                                    : payroll::importCsvLayout1(dm, *spec.csv);
        });
    }
    // "勤怠データ移行", "時間計算", "金額計算" of the pay-data window.
    stage("punch import", [&](Stage& s) {
        // The importer's messages are stored on the stage, so printStage lists them under its
        // line.
        const attendance::PunchImportResult r = attendance::importPunches(c, report.period);
        s.messages = attendance::importMessages(r);
        return r.rowsWritten;
    });
    stage("recomputation", [&](Stage& s) {
        const attendance::PeriodRecomputeResult r = attendance::recomputePeriod(c, report.period);
        s.messages = attendance::recomputeMessages(r);
        return r.rowsWritten;
    });
    stage("month totals", [&](Stage&) {
        try {
            return attendance::sumMonth(c, report.period, report.key).records;
        } catch (const rtl::DatabaseError& e) {
            throw attendance::Refusal(std::string(attendance::kInconsistentMessage) + "\n" + e.what());
        }
    });
    // "一括計算" of the pay-record window over every record of the key.
    stage("batch calculation", [&](Stage&) {
        // The window passes the days of the period it holds; the weekly tax
        // is worked per day of it.
        const payrecord::BatchResult r =
            spec.weekly ? payrecord::calculateMonth(
                              dm, report.key, period::periodDayCount(spec.weekly->first, spec.weekly->second), today())
                        : payrecord::calculateMonth(dm, report.key, today());
        if (!r.stoppedBy.empty()) throw attendance::Refusal(r.stoppedBy);
        return static_cast<long long>(r.rows);
    });
    dm.sum_tran.close();
    c.close();
    return report;
}

// Exactly one mode is taken: bonus, weekly, or year and month. Each branch refuses the options of
// the others, and the checks after the branches apply to all three modes.
int payrun(const Args& args) {
    return guarded("payrun", [&] {
        const Options o =
            parseOptions(args, {"--year", "--month", "--csv", "--layout", "--bonus", "--bonus-days", "--bonus-hours"},
                         true, {"--weekly"});
        PayRunSpec spec;
        spec.dir = o.dir;
        if (o.has("--bonus")) {
            // No punches: a bonus is paid on the masters and the earlier pay.
            if (o.pairs.count("--weekly") || o.has("--csv") || o.has("--layout"))
                throw Usage("--bonus takes --year and --month only (no --weekly, --csv or --layout)");
            if (!o.has("--year") || !o.has("--month"))
                throw Usage("--bonus N needs --year YYYY and --month M, the month it is paid in");
            // has("--bonus") was tested above, so the fallback 1 is never used, and the value must
            // lie from 1 to 3.
            spec.bonus = std::to_string(o.number("--bonus", 1, 1, 3));
            if (o.has("--bonus-days")) spec.bonusDays = o.number("--bonus-days", 0, 0, 31);
            if (o.has("--bonus-hours")) spec.bonusHours = o.number("--bonus-hours", 0, 0, 744);
            spec.year = yearText(o);
            spec.month = monthText(o);
        } else if (const auto weekly = o.pairs.find("--weekly"); weekly != o.pairs.end()) {
            if (o.has("--year") || o.has("--month"))
                throw Usage("give either --year and --month or --weekly FIRST LAST, not both");
            // Both ends are converted to yy/mm/dd before comparing. A last day before the first is
            // refused, but equal days (a single day) pass.
            spec.weekly = {dayRangeText(weekly->second.first, "--weekly"),
                           dayRangeText(weekly->second.second, "--weekly")};
            if (rtl::strToDate(spec.weekly->second) < rtl::strToDate(spec.weekly->first))
                throw Usage("option --weekly: " + weekly->second.second + " lies before " + weekly->second.first);
        } else {
            if (!o.has("--year")) throw Usage("missing option --year YYYY (or --weekly FIRST LAST)");
            if (!o.has("--month")) throw Usage("missing option --month M");
            spec.year = yearText(o);
            spec.month = monthText(o);
        }
        // Checked after the branches, so --bonus-days or --bonus-hours without --bonus is refused
        // in either of the other modes.
        if (!o.has("--bonus") && (o.has("--bonus-days") || o.has("--bonus-hours")))
            throw Usage("--bonus-days and --bonus-hours go with --bonus N");
        if (o.has("--layout") && !o.has("--csv")) throw Usage("option --layout needs --csv FILE");
        spec.layout = static_cast<int>(o.number("--layout", 1, 1, 2));
        if (o.has("--csv")) {
            spec.csv = o.text("--csv");
            // The CSV file is checked here, before any database is opened or changed.
            if (!std::filesystem::is_regular_file(*spec.csv)) throw Failure("no CSV file " + spec.csv->string());
        }
        // The file the settings name, first: a copied working folder may
        // still name the original's database.
        std::printf("database: %s\n", workingDatabase(spec.dir).string().c_str());
        // printStage is passed as onStage, so each stage prints as it finishes and not only at the
        // end.
        const PayRunReport r = payRunFolder(spec, printStage);
        if (spec.bonus)
            std::printf("bonus key %s, tax rate from each employee's last monthly pay before %s/%s\n", r.key.c_str(),
                        spec.year.c_str(), spec.month.c_str());
        else
            std::printf("pay period: %s - %s, key %s\n", r.period.firstText.c_str(), r.period.lastText.c_str(),
                        r.key.c_str());
        std::printf("payrun total: %.3f s\n", r.total());
        return 0;
    });
}

}  // namespace bench
