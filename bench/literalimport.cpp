// The punch import sent to the database one statement at a time, each
// committed on its own, without a transaction: the way the pay-data window's
// import was first written, kept to measure the batched import against.
#include <chrono>
#include <map>

#include "attendance/store.h"
#include "db/connection.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/strings.h"
#include "workload.h"

namespace bench {

namespace {

// Scans the column names linearly and returns that column of the given row as text. A name that is
// not in the result throws Failure instead of giving an empty value. The row index is not checked,
// so callers must pass one below rows.size().
std::string column(const db::ResultSet& rs, size_t row, const char* name) {
    for (size_t i = 0; i < rs.columns.size(); ++i)
        if (rs.columns[i] == name) return rs.rows[row][i].toString();
    throw Failure(std::string("no column ") + name);
}

// Adds one to r.statements before the query runs. The scalar is then read as a whole number: NULL
// gives 0, and a numeric value is read as a double and truncated, so 3.0 gives 3.
long long count(db::Connection& c, LiteralImport& r, const std::string& sql, const db::Params& params) {
    ++r.statements;
    const db::Value v = c.scalar(sql, params);
    return v.isNull() ? 0 : static_cast<long long>(v.real());
}

// Trims first, and blank text gives 0 instead of reaching strToInt. An empty 時 or 秒 cell therefore
// counts as zero.
int number(const std::string& text) {
    const std::string t = rtl::trim(text);
    return t.empty() ? 0 : rtl::strToInt(t);
}

}  // namespace

// Each select, execute and counted query adds one to r.statements, and r.rows counts the inserted
// kimu_tran rows. The timer starts after the connection opens, so opening the connection is not
// measured.
LiteralImport literalPunchImport(const std::filesystem::path& database, const attendance::PeriodDates& period) {
    db::Connection c(database.string());
    LiteralImport r;
    const auto start = std::chrono::steady_clock::now();
    const db::Params range{period.firstText, period.lastText};

    // The result is thrown away; this query is only run and counted.
    count(c, r, "SELECT COUNT(*) FROM kimu_tran WHERE K_DATE >= CvDate(?) AND K_DATE <= CvDate(?)", range);
    const rtl::DateParts a = rtl::decodeDate(period.first), b = rtl::decodeDate(period.last);
    // The first and last days of the period, each as month and day in two digits (month 7 gives
    // "07"), in the order the two queries below bind them.
    const db::Params punchRange{rtl::twoDigits(a.month), rtl::twoDigits(a.day), rtl::twoDigits(b.month),
                                rtl::twoDigits(b.day)};
    // Within one month both halves must hold, which keeps days from first to last. Across two
    // months, OR joins the tail of the first month to the head of the second.
    const std::string punchCount =
        a.month == b.month ? "SELECT COUNT(*) FROM タイムカード WHERE (月 = ? AND 日 >= ?) AND (月 = ? AND 日 <= ?)"
                           : "SELECT COUNT(*) FROM タイムカード WHERE (月 = ? AND 日 >= ?) OR (月 = ? AND 日 <= ?)";
    // With no punches in the range the import stops here, before the DELETE, so kimu_tran keeps
    // its rows.
    if (count(c, r, punchCount, punchRange) <= 0) throw Failure(attendance::kNoDataMessage);
    ++r.statements;
    // The period's old rows go first, so running the import again replaces rows instead of adding
    // duplicates.
    c.execute("DELETE FROM kimu_tran WHERE K_DATE >= CvDate(?) AND K_DATE <= CvDate(?)", range);

    ++r.statements;
    // Clock-in rows sorted by code, so consecutive rows of one employee can reuse the category
    // looked up below.
    const db::ResultSet ins = c.select("SELECT * FROM タイムカード WHERE 入退 = '0' ORDER BY IDコード,日");
    std::string previousCode;
    bool first = true;
    // Placeholder until the first in-service employee triggers a 区分 lookup.
    attendance::WorkCategory category = attendance::missingCategory("");
    for (size_t i = 0; i < ins.rows.size(); ++i) {
        const int month = number(column(ins, i, "月")), day = number(column(ins, i, "日"));
        const int hour = number(column(ins, i, "時")), minute = number(column(ins, i, "分"));
        const int second = number(column(ins, i, "秒"));
        const std::string code = column(ins, i, "IDコード");
        rtl::strToInt(code);
        rtl::TDateTime workDate = attendance::punchDate(period, month, day);
        // Clock-in time is the work date plus seconds of the day: 8:30:15 gives 8*3600+30*60+15 =
        // 30615.
        const rtl::TDateTime in = attendance::atSeconds(workDate, hour * 3600LL + minute * 60LL + second);

        ++r.statements;
        // The out punch is matched on day and code only, and its first row is used. Without a
        // match, out stays at the start of the work date.
        const db::ResultSet outs =
            c.select("SELECT * FROM タイムカード WHERE (入退 = '1') AND 日 = (?) AND IDコード = (?)",
                     {column(ins, i, "日"), code});
        rtl::TDateTime out = workDate;
        if (!outs.rows.empty())
            out = attendance::atMinutes(workDate, number(column(outs, 0, "時")) * 60LL + number(column(outs, 0, "分")));

        // Employees with no E_DROPKBN '1' row are skipped with no insert.
        const long long inService =
            count(c, r, "SELECT COUNT(*) FROM emp_tanka WHERE E_TANCOD = ? AND E_DROPKBN = '1'", {code});
        if (inService > 0) {
            ++r.statements;
            const db::ResultSet emp = c.select("SELECT * FROM emp_tanka WHERE E_TANCOD = ?", {code});
            const std::string job = column(emp, 0, "E_JOBKBN");
            if (rtl::trim(column(emp, 0, "E_DROPKBN")) == "1") {
                // The category is read again only when the code differs from the previous clock-in
                // row. `first` covers the first row, where previousCode is still empty.
                if (first || code != previousCode) {
                    ++r.statements;
                    const db::ResultSet kbn = c.select("SELECT * FROM 区分 WHERE 区分 = ?", {job});
                    std::map<std::string, std::string> texts;
                    if (!kbn.rows.empty())
                        for (size_t k = 0; k < kbn.columns.size(); ++k)
                            texts[kbn.columns[k]] = kbn.rows[0][k].toString();
                    category = kbn.rows.empty() ? attendance::missingCategory(job)
                                                : attendance::readCategory(rtl::trim(job), texts);
                }
                // For a night-shift category, a clock-in from hour 0 to 6 belongs to the previous
                // day, so the shift and break windows move back one day.
                if (category.nightShift() && hour >= 0 && hour <= 6) workDate = rtl::incDay(workDate, -1);
                // Worked minutes are the overlap of in..out with the shift window, less the
                // overlap with the break when E_REST_YN is "1", and never below 0.
                int w = attendance::overlapMinutes(in, out, attendance::atMinutes(workDate, category.shiftStart),
                                                   attendance::atMinutes(workDate, category.shiftEnd));
                if (rtl::trim(column(emp, 0, "E_REST_YN")) == "1")
                    w -= attendance::overlapMinutes(in, out, attendance::atMinutes(workDate, category.breakStart),
                                                    attendance::atMinutes(workDate, category.breakEnd));
                if (w < 0) w = 0;
                // The unit u must be nonzero. t counts whole units of worked minutes. The hour
                // part comes from raw minutes, while the minute part is rounded down to the unit.
                // Example: u=15, w=145 gives uph=4, t=9, and 9-8=1 unit, so "02:15". With w=130 it
                // is "02:00".
                const int u = category.unit, uph = 60 / u;
                const int t = w / u;
                const std::string worked = rtl::twoDigits(w / 60 % 100) + ":" +
                                           rtl::twoDigits(static_cast<std::int64_t>(t - t / uph * uph) * u);
                ++r.statements;
                // K_KINMU gets the raw minutes and K_TANJI the unit count, next to the HH:MM text
                // in K_SYUGYO.
                c.execute(
                    "INSERT INTO kimu_tran (K_TANCOD,K_DATE,K_KNMKBN,K_INTIM,K_OUTTIM,K_SYUGYO,K_KINMU,K_TANJI) "
                    "VALUES (?,?,?,?,?,?,?,?)",
                    {rtl::strToInt64(rtl::trim(column(emp, 0, "E_TANCOD"))), workDate, job, in, out, worked,
                     static_cast<long long>(w), static_cast<long long>(t)});
                ++r.rows;
            }
        }
        // Updated for every clock-in row, including skipped employees, so the next row's change
        // test compares against the row just before it.
        previousCode = code;
        first = false;
    }
    // Taken before close, so closing the connection is not in the timing.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.close();
    return r;
}

}  // namespace bench
