/*
 * Builds the monthly cross table of worked hours, with one row per employee and one cell per day
 * of the month. It reads the attendance records in the month's half-open date range, groups their
 * worked texts by employee and day offset, and joins several entries of a day into one total. The
 * result replaces every row of day_work, and readDayWork reads those rows back. buildCrossTable
 * asks first, fetches the attendance, stops with a message when there is none, and only then
 * replaces the table.
 */
#include "reports/crosstable.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "db/connection.h"
#include "db/rowreader.h"
#include "period/payperiod.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"

namespace reports {
namespace {

// Minutes of a clock text "h:mm" / "hh:mm"; -1 for anything else.
int minutesOf(const std::string& text) {
    const std::size_t colon = text.find(':');
    // The colon must be neither first nor anywhere other than two characters before the end:
    // "8:30" gives 510, while "8:3", "830" and ":30" give -1.
    if (colon == std::string::npos || colon == 0 || colon + 3 != text.size()) return -1;
    int hours = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        hours = hours * 10 + (text[i] - '0');
    }
    // The tens digit of the minutes must be 0 to 5, so "8:60" gives -1.
    if (text[colon + 1] < '0' || text[colon + 1] > '5' || text[colon + 2] < '0' || text[colon + 2] > '9') return -1;
    return hours * 60 + (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
}

}  // namespace

MonthSpan monthOfKey(const std::string& monthKey) {
    // The key gets "/01" appended so it parses as the month's first day; the span's length comes
    // from the calendar month, for example 30 days for April.
    const rtl::TDateTime day = rtl::strToDate(monthKey + "/01");
    const period::DateRange month = period::calendarMonth(rtl::yearOf(day), rtl::monthOf(day));
    return {month.first, static_cast<int>(month.last - month.first) + 1};
}

std::string dayTotal(const std::vector<std::string>& worked) {
    if (worked.empty()) return {};
    // A single entry is kept exactly as stored, even when it is not a clock text.
    if (worked.size() == 1) return worked.front();
    int total = 0;
    bool any = false;
    for (const std::string& w : worked) {
        const int m = minutesOf(w);
        // Entries that are not clock texts are skipped; "08:00" and "1:30" add up to 570 minutes,
        // printed as "09:30".
        if (m < 0) continue;
        total += m;
        any = true;
    }
    // A day whose entries are all unreadable stays empty.
    if (!any) return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", total / 60, total % 60);
    return buffer;
}

std::vector<DayWorkRow> crossTable(const std::vector<CrossEmployee>& employees,
                                   const std::vector<AttendanceRow>& attendance, const MonthSpan& month) {
    std::map<std::pair<long long, int>, std::vector<std::string>> byDay;
    for (const AttendanceRow& a : attendance) {
        // The date's fractional time of day is dropped by floor, so any time on a day maps to that
        // day's offset; dates outside the month are ignored.
        const long long offset = static_cast<long long>(std::floor(a.date)) - static_cast<long long>(month.first);
        if (offset < 0 || offset >= month.days) continue;
        // Entries are kept in the order they arrive, which follows the query's order of employee,
        // date and rowid.
        byDay[{a.employee, static_cast<int>(offset)}].push_back(a.worked);
    }
    std::vector<DayWorkRow> rows;
    rows.reserve(employees.size());
    // Every employee gets a row, even one with no attendance; that row's days stay empty.
    for (const CrossEmployee& e : employees) {
        DayWorkRow row;
        row.employee = e.number;
        row.name = e.name;
        for (int d = 0; d < month.days; ++d) {
            const auto it = byDay.find({e.number, d});
            if (it != byDay.end()) row.days[static_cast<std::size_t>(d)] = dayTotal(it->second);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CrossEmployee> crossEmployees(db::Connection& connection) {
    std::vector<CrossEmployee> out;
    db::RowReader r(connection, "SELECT E_NO, E_NAME FROM emp_tanka ORDER BY E_NO");
    const int number = r.column("E_NO"), name = r.column("E_NAME");
    while (r.next()) out.push_back({r.integer(number), r.text(name)});
    return out;
}

std::vector<AttendanceRow> attendanceOfMonth(db::Connection& connection, const MonthSpan& month) {
    std::vector<AttendanceRow> out;
    db::RowReader r(connection,
                    "SELECT K_TANCOD, K_DATE, K_SYUGYO FROM kimu_tran WHERE K_DATE >= ? AND K_DATE < ? "
                    "ORDER BY K_TANCOD, K_DATE, rowid",
                    {month.first, month.first + month.days});
    const int employee = r.column("K_TANCOD"), date = r.column("K_DATE"), worked = r.column("K_SYUGYO");
    while (r.next()) out.push_back({r.integer(employee), r.real(date), r.text(worked)});
    return out;
}

void replaceDayWork(db::Connection& connection, const std::vector<DayWorkRow>& rows, const std::string& monthKey) {
    std::string columns = "TANCOD,TNAME";
    std::string marks = "?,?";
    for (int d = 1; d <= 31; ++d) {
        columns += ",D" + std::to_string(d);
        marks += ",?";
    }
    // Two leading columns, 31 day columns and the month key make 34 placeholders.
    const std::string insert = "INSERT INTO day_work (" + columns + ",DMONTH) VALUES (" + marks + ",?)";
    connection.runJob([&] {
        // The old table is cleared inside the same job as the inserts.
        connection.execute("DELETE FROM day_work");
        for (const DayWorkRow& r : rows) {
            db::Params params{r.employee, r.name};
            // Empty days are written as NULL.
            for (const std::string& d : r.days) params.emplace_back(d.empty() ? db::Value() : db::Value(d));
            params.emplace_back(monthKey);
            connection.execute(insert, params);
        }
    });
}

DayWorkTable readDayWork(db::Connection& connection) {
    DayWorkTable table;
    std::string columns = "TANCOD,TNAME";
    for (int d = 1; d <= 31; ++d) columns += ",D" + std::to_string(d);
    db::RowReader r(connection, "SELECT " + columns + ",DMONTH FROM day_work ORDER BY rowid");
    const int employee = r.column("TANCOD"), name = r.column("TNAME"), monthKey = r.column("DMONTH");
    int days[31];
    // Column positions are resolved once, before the rows are read.
    for (int d = 0; d < 31; ++d) days[d] = r.column("D" + std::to_string(d + 1));
    while (r.next()) {
        DayWorkRow row;
        row.employee = r.integer(employee);
        row.name = r.text(name);
        for (std::size_t d = 0; d < 31; ++d) row.days[d] = r.text(days[d]);
        // The month is taken from the first row; with no rows it stays empty.
        if (table.month.empty()) table.month = r.text(monthKey);
        table.rows.push_back(std::move(row));
    }
    return table;
}

CrossTableOutcome buildCrossTable(db::Connection& connection, const std::string& monthKey, const AskYesNo& ask,
                                  const Tell& tell) {
    // A declined question returns before anything is read or changed.
    if (!ask(BuildQuestion, BuildCaption)) return CrossTableOutcome::Declined;
    const MonthSpan month = monthOfKey(monthKey);
    const std::vector<AttendanceRow> attendance = attendanceOfMonth(connection, month);
    if (attendance.empty()) {
        // With no attendance, day_work keeps its previous contents.
        tell(NoAttendanceMessage);
        return CrossTableOutcome::NoAttendance;
    }
    replaceDayWork(connection, crossTable(crossEmployees(connection), attendance, month), monthKey);
    return CrossTableOutcome::Built;
}

}  // namespace reports
