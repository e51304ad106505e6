/*
 * Moves attendance data between the database and the in-memory types: punches from タイムカード,
 * employees from emp_tanka, work categories from 区分, daily rows in kimu_tran and monthly pay
 * records in sum_tran. Each reader finds its column indices once by name and then walks the rows,
 * most of them in rowid order. Period queries bind the period's first and last dates inclusively
 * through periodParams. The writers replace a whole period or month by deleting and then
 * inserting. Recomputed rows pass through visitRecomputed, so a column list and its values are
 * always built in the same order.
 */
#include "attendance/store.h"

#include <map>

#include "db/connection.h"
#include "db/rowreader.h"
#include "db/rowwriter.h"
#include "rtl/convert.h"
#include "rtl/strings.h"
#include "timekinds/timekinds.h"

namespace attendance {

namespace {

// The columns of 区分 a work category is read from.
const char* const kCategoryColumns[] = {"就業開始時刻",  "就業終了時刻",  "遅刻早退開始時刻", "遅刻早退終了時刻",
                                        "休憩1開始時刻", "休憩1終了時刻", "早出開始時刻",     "早出終了時刻",
                                        "残業開始時刻",  "残業終了時刻",  "深夜開始時刻",     "深夜終了時刻",
                                        "就業丸め単位",  "残業丸め単位",  "遅早丸め単位"};

// Fills the two placeholders of the "K_DATE >= ? AND K_DATE <= ?" queries, so both ends of the
// period are included.
db::Params periodParams(const PeriodDates& p) { return {p.first, p.last}; }

// A punch's month and day texts fall inside the period's ranges.
bool punchInPeriod(const PeriodDates& period, const std::string& month, const std::string& day) {
    // A month or day that does not parse as an integer after trimming counts as outside the period
    // instead of raising an error.
    int32_t m = 0, d = 0;
    return rtl::tryStrToInt(rtl::trim(month), m) && rtl::tryStrToInt(rtl::trim(day), d) &&
           punchInPeriodRange(period, m, d);
}

// The kimu_tran columns of the five kinds the recomputation writes: every
// kind but the holiday, whose amount alone it writes.
struct KindColumnNames {
    std::string minutes, amount;
};
// The index order here is early start, overtime, late night, late arrival, early departure. This
// matches KindMinutes::roundTo's out[0..4], and visitRecomputed pairs it with r.minutes[i] and
// r.amounts[i].
const KindColumnNames kComputedColumns[5] = {
    {timekinds::attendanceMinutes(timekinds::EarlyStart), timekinds::attendanceAmount(timekinds::EarlyStart)},
    {timekinds::attendanceMinutes(timekinds::Overtime), timekinds::attendanceAmount(timekinds::Overtime)},
    {timekinds::attendanceMinutes(timekinds::LateNight), timekinds::attendanceAmount(timekinds::LateNight)},
    {timekinds::attendanceMinutes(timekinds::LateArrival), timekinds::attendanceAmount(timekinds::LateArrival)},
    {timekinds::attendanceMinutes(timekinds::EarlyDeparture), timekinds::attendanceAmount(timekinds::EarlyDeparture)},
};
// The holiday kind gets only its amount column; its minutes column is never written here.
const std::string kHolidayAmount = timekinds::attendanceAmount(timekinds::Holiday);

// Each column a recomputation writes, with its value for `r`, in one order.
template <class Visit>
void visitRecomputed(const RecomputedRow& r, Visit&& visit) {
    visit("K_SYUGYO", db::Value(r.worked));
    visit("K_KINMU", db::Value(r.workedMinutes));
    visit("K_TANJI", db::Value(r.units));
    visit("K_BASKING", db::Value(r.baseAmount));
    for (int i = 0; i < 5; ++i) {
        // The minutes are written as text while the amounts are numbers; readPeriodRows also reads
        // the minutes columns back as text.
        visit(kComputedColumns[i].minutes.c_str(), db::Value(std::to_string(r.minutes[i])));
        visit(kComputedColumns[i].amount.c_str(), db::Value(r.amounts[i]));
    }
    visit(kHolidayAmount.c_str(), db::Value(r.holidayAmount));
}

}  // namespace

std::vector<Punch> readPunches(db::Connection& c) {
    // Rows come out in table order, and the import's stable_sort keeps that order among punches
    // that share the same time.
    db::RowReader r(c, "SELECT 月, 日, 時, 分, 秒, IDコード, 入退 FROM タイムカード ORDER BY rowid");
    const int month = r.column("月"), day = r.column("日"), hour = r.column("時"), minute = r.column("分"),
              second = r.column("秒"), card = r.column("IDコード"), inOut = r.column("入退");
    std::vector<Punch> out;
    // The separate COUNT only sets the capacity. If it differs from the rows actually read,
    // push_back still grows the vector.
    out.reserve(static_cast<std::size_t>(c.scalar("SELECT COUNT(*) FROM タイムカード").integer()));
    while (r.next())
        out.push_back(
            {r.text(month), r.text(day), r.text(hour), r.text(minute), r.text(second), r.text(card), r.text(inOut)});
    return out;
}

std::vector<Employee> readEmployees(db::Connection& c) {
    // Rowid order puts the first row of each code first in the vector, and the import's holder map
    // takes that row as the card's employee.
    db::RowReader r(c, "SELECT * FROM emp_tanka ORDER BY rowid");
    const int number = r.column("E_NO"), code = r.column("E_TANCOD"), category = r.column("E_JOBKBN"),
              status = r.column("E_DROPKBN"), rest = r.column("E_REST_YN"), payKind = r.column("E_PAYKBN"),
              baseFlag = r.column("E_BASE_YN"), basePay = r.column("E_BASEPAY"), transport = r.column("E_KOTUHI"),
              earlyFlag = r.column("E_HAYZ_YN"), earlyRate = r.column("E_HAYZPAY"), overFlag = r.column("E_FUTZ_YN"),
              overRate = r.column("E_FUTZPAY"), nightFlag = r.column("E_SINZ_YN"), nightRate = r.column("E_SINZPAY"),
              holidayFlag = r.column("E_KYU_YN"), holidayRate = r.column("E_KYU_PAY"), lateFlag = r.column("E_TIKO_YN"),
              lateRate = r.column("E_TIKOKU"), leaveFlag = r.column("E_SOUT_YN"), leaveRate = r.column("E_SOUTAI");
    // Flags and the status are trimmed so that tests such as == "1" match padded text. The code
    // and category are kept exactly as read; CategoryBook::of trims the category itself.
    const auto flag = [&r](int column) { return rtl::trim(r.text(column)); };
    std::vector<Employee> out;
    while (r.next()) {
        Employee e;
        e.number = r.integer(number);
        e.code = r.text(code);
        e.category = r.text(category);
        e.status = flag(status);
        e.restFlag = flag(rest);
        e.payKind = flag(payKind);
        e.baseFlag = flag(baseFlag);
        e.basePay = r.integer(basePay);
        e.transport = r.integer(transport);
        e.earlyFlag = flag(earlyFlag);
        e.earlyRate = r.integer(earlyRate);
        e.overFlag = flag(overFlag);
        e.overRate = r.integer(overRate);
        e.nightFlag = flag(nightFlag);
        e.nightRate = r.integer(nightRate);
        e.holidayFlag = flag(holidayFlag);
        e.holidayRate = r.integer(holidayRate);
        e.lateFlag = flag(lateFlag);
        e.lateRate = r.integer(lateRate);
        e.leaveFlag = flag(leaveFlag);
        e.leaveRate = r.integer(leaveRate);
        out.push_back(std::move(e));
    }
    return out;
}

// Reads every category row once, keyed by its trimmed code. If readCategory refuses a row, its
// message is kept in refused_ instead of stopping the load, so only lookups of that code fail.
CategoryBook::CategoryBook(db::Connection& c) {
    db::RowReader r(c, "SELECT * FROM 区分 ORDER BY rowid");
    const int codeColumn = r.column("区分");
    std::vector<std::pair<std::string, int>> columns;
    for (const char* name : kCategoryColumns) columns.emplace_back(name, r.column(name));
    while (r.next()) {
        const std::string code = rtl::trim(r.text(codeColumn));
        // The first row of a code is the one a lookup finds.
        if (categories_.count(code) || refused_.count(code)) continue;
        std::map<std::string, std::string> texts;
        // The texts are keyed by column name; readCategory reads them through cell(), which treats
        // an absent name as empty.
        for (const auto& [name, column] : columns) texts.emplace(name, r.text(column));
        try {
            categories_.emplace(code, readCategory(code, texts));
        } catch (const Refusal& e) {
            refused_.emplace(code, e.what());
        }
    }
}

// Lookup order: a refused code throws its stored message on every call, and a parsed code returns
// its category. Any other code gets missingCategory(code), cached in missing_ so later lookups
// return the same entry.
const WorkCategory& CategoryBook::of(const std::string& rawCode) const {
    const std::string code = rtl::trim(rawCode);
    if (const auto it = refused_.find(code); it != refused_.end()) throw Refusal(it->second);
    if (const auto it = categories_.find(code); it != categories_.end()) return it->second;
    return missing_.try_emplace(code, missingCategory(code)).first->second;
}

std::vector<AttendanceRow> readPeriodRows(db::Connection& c, const PeriodDates& period) {
    // Rowid is aliased so it can be read by name next to *. It becomes AttendanceRow::rowid, which
    // later row updates use to find their target.
    db::RowReader r(c,
                    "SELECT rowid AS row_id, * FROM kimu_tran WHERE K_DATE >= ? AND K_DATE <= ? ORDER BY K_DATE, rowid",
                    periodParams(period));
    const int rowId = r.column("row_id"), seqNo = r.column("K_SEQNO"), employee = r.column("K_TANCOD"),
              date = r.column("K_DATE"), category = r.column("K_KNMKBN"), in = r.column("K_INTIM"),
              out = r.column("K_OUTTIM"), worked = r.column("K_SYUGYO"), workedMinutes = r.column("K_KINMU"),
              units = r.column("K_TANJI"), baseAmount = r.column("K_BASKING");
    // These indices cover every time kind, the holiday included, whereas recomputation writes only
    // the holiday's amount.
    int minutes[timekinds::kCount], amounts[timekinds::kCount];
    for (int k = 0; k < timekinds::kCount; ++k) {
        minutes[k] = r.column(timekinds::attendanceMinutes(k));
        amounts[k] = r.column(timekinds::attendanceAmount(k));
    }
    std::vector<AttendanceRow> rows;
    while (r.next()) {
        AttendanceRow a;
        a.rowid = r.integer(rowId);
        // The sequence number and the clock times are read as optionals, so NULL stays apart from
        // 0.
        a.seqNo = r.optionalInteger(seqNo);
        a.employee = r.integer(employee);
        a.date = r.real(date);
        a.category = r.text(category);
        a.in = r.optionalReal(in);
        a.out = r.optionalReal(out);
        a.worked = r.text(worked);
        a.workedMinutes = r.integer(workedMinutes);
        a.units = r.integer(units);
        a.baseAmount = r.integer(baseAmount);
        for (int k = 0; k < timekinds::kCount; ++k) {
            a.minutes[k] = r.text(minutes[k]);
            a.amounts[k] = r.integer(amounts[k]);
        }
        rows.push_back(std::move(a));
    }
    return rows;
}

std::vector<ClockRow> readPeriodClocks(db::Connection& c, const PeriodDates& period) {
    db::RowReader r(c,
                    "SELECT rowid AS row_id, K_TANCOD, K_DATE, K_INTIM, K_OUTTIM FROM kimu_tran "
                    "WHERE K_DATE >= ? AND K_DATE <= ? ORDER BY K_DATE, rowid",
                    periodParams(period));
    const int rowId = r.column("row_id"), employee = r.column("K_TANCOD"), date = r.column("K_DATE"),
              in = r.column("K_INTIM"), out = r.column("K_OUTTIM");
    std::vector<ClockRow> rows;
    while (r.next())
        rows.push_back({r.integer(rowId), r.integer(employee), r.real(date), r.optionalReal(in), r.optionalReal(out)});
    return rows;
}

long long countPeriodRows(db::Connection& c, const PeriodDates& period) {
    const db::Value v =
        c.scalar("SELECT COUNT(*) FROM kimu_tran WHERE K_DATE >= ? AND K_DATE <= ?", periodParams(period));
    return v.isNull() ? 0 : v.integer();
}

// Scans the punch rows in no set order and stops at the first one inside the period; it applies
// the same test as countPeriodPunches.
bool hasPeriodPunches(db::Connection& c, const PeriodDates& period) {
    // Only the month and day of each punch decide.
    db::RowReader r(c, "SELECT 月, 日 FROM タイムカード");
    const int month = r.column("月"), day = r.column("日");
    while (r.next())
        if (punchInPeriod(period, r.text(month), r.text(day))) return true;
    return false;
}

// importPunches refuses to run when this returns 0.
long long countPeriodPunches(const std::vector<Punch>& punches, const PeriodDates& period) {
    long long n = 0;
    for (const Punch& p : punches)
        if (punchInPeriod(period, p.month, p.day)) ++n;
    return n;
}

// Deletes every kimu_tran row dated in the period, not just the ones rebuilt from punches, and
// then inserts the planned rows. importPunches runs this inside connection.runJob.
void replacePeriodRows(db::Connection& c, const PeriodDates& period, const std::vector<ImportedRow>& rows) {
    c.execute("DELETE FROM kimu_tran WHERE K_DATE >= ? AND K_DATE <= ?", periodParams(period));
    db::RowWriter::insertRows(
        c, "kimu_tran",
        {"K_SEQNO", "K_TANCOD", "K_DATE", "K_KNMKBN", "K_INTIM", "K_OUTTIM", "K_SYUGYO", "K_KINMU", "K_TANJI"},
        rows.size(), [&rows](std::size_t i, db::RowValues& v) {
            const ImportedRow& r = rows[i];
            // A category code that is not an integer (categoryNumber returns nothing) is written
            // as a NULL K_SEQNO.
            if (r.seqNo) v.set(0, *r.seqNo);
            else v.setNull(0);
            v.set(1, r.employee);
            v.set(2, r.date);
            v.setText(3, r.category);
            v.set(4, r.in);
            v.set(5, r.out);
            v.setText(6, r.worked);
            v.set(7, r.workedMinutes);
            v.set(8, r.units);
        });
}

std::vector<ColumnValue> recomputedValues(const RecomputedRow& r) {
    std::vector<ColumnValue> v;
    v.reserve(15);
    visitRecomputed(r, [&v](const char* column, db::Value value) { v.push_back({column, std::move(value)}); });
    return v;
}

void updateRows(db::Connection& c, const std::vector<RecomputedRow>& rows) {
    std::vector<std::string> columns;
    // Only the names matter here, so visiting a default-constructed row is enough to produce the
    // column list.
    visitRecomputed(RecomputedRow{}, [&](const char* column, const db::Value&) { columns.emplace_back(column); });
    db::RowWriter::updateRows(c, "kimu_tran", columns, rows.size(), [&rows](std::size_t i, db::RowValues& v) {
        int n = 0;
        // n advances with each visit, so each value lands in the column at the same index; the
        // returned rowid picks the kimu_tran row to update.
        visitRecomputed(rows[i], [&](const char*, const db::Value& value) { v.set(n++, value); });
        return rows[i].rowid;
    });
}

// Replaces every sum_tran row carrying this key. The columns are 8 fixed ones, then a
// minutes/amount pair per time kind, then S_DAY5 and S_KNTKBN, which is 10 + 2×kCount in all.
void replaceMonthRecords(db::Connection& c, const std::string& key, const std::vector<PayRecord>& records) {
    c.execute("DELETE FROM sum_tran WHERE S_DATE = ?", {key});
    std::vector<std::string> columns = {"S_SEQNO", "S_TANCOD", "S_DATE",   "S_DAYS",
                                        "S_KINMU", "S_TANJI",  "S_KOTUHI", "S_BASKING"};
    for (int k = 0; k < timekinds::kCount; ++k) {
        columns.push_back(timekinds::payRecordMinutes(k));
        columns.push_back(timekinds::payRecordAmount(k));
    }
    columns.emplace_back("S_DAY5");
    columns.emplace_back("S_KNTKBN");
    db::RowWriter::insertRows(c, "sum_tran", columns, records.size(), [&](std::size_t i, db::RowValues& v) {
        const PayRecord& r = records[i];
        int n = 0;
        if (r.seqNo) v.set(n++, *r.seqNo);
        else v.setNull(n++);
        v.set(n++, r.employee);
        v.setText(n++, r.key);
        // These five values fill S_DAYS through S_BASKING in list order.
        for (long long x : {r.days, r.workedMinutes, r.units, r.transport, r.base}) v.set(n++, x);
        for (int k = 0; k < timekinds::kCount; ++k) {
            v.set(n++, r.minutes[k]);
            v.set(n++, r.amounts[k]);
        }
        v.set(n++, r.lateDays);
        // The last column, S_KNTKBN, is always 1. n is not advanced because nothing follows it.
        v.set(n, 1LL);
    });
}

}  // namespace attendance

namespace attendance {

long long deletePeriodRows(db::Connection& c, const PeriodDates& period) {
    return c.execute("DELETE FROM kimu_tran WHERE K_DATE >= ? AND K_DATE <= ?", {period.first, period.last});
}

std::optional<long long> employeeInServiceByName(db::Connection& c, const std::string& name) {
    // Here being in service is tested in SQL as E_DROPKBN = '1'. The first matching row in rowid
    // order wins, and its code is parsed as a 64-bit number.
    db::RowReader r(c, "SELECT E_TANCOD FROM emp_tanka WHERE E_NAME = ? AND E_DROPKBN = '1' ORDER BY rowid", {name});
    const int code = r.column("E_TANCOD");
    if (!r.next()) return std::nullopt;
    return rtl::strToInt64(r.text(code));
}

long long countEmployeeRows(db::Connection& c, long long employee, const PeriodDates& period) {
    const db::Value v = c.scalar("SELECT COUNT(*) FROM kimu_tran WHERE K_TANCOD = ? AND K_DATE >= ? AND K_DATE <= ?",
                                 {employee, period.first, period.last});
    return v.isNull() ? 0 : v.integer();
}

// Counts the dates in range on which the employee has more than one row. For example, two rows on
// one day and three on another give 2.
long long countDuplicateDays(db::Connection& c, long long employee, rtl::TDateTime from, rtl::TDateTime to) {
    const db::Value v = c.scalar(
        "SELECT COUNT(*) FROM (SELECT K_DATE FROM kimu_tran WHERE K_TANCOD = ? AND K_DATE >= ? AND K_DATE <= ? "
        "GROUP BY K_DATE HAVING COUNT(*) > 1)",
        {employee, from, to});
    return v.isNull() ? 0 : v.integer();
}

}  // namespace attendance
