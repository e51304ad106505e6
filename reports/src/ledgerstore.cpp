/*
 * Reads employee rows, one employee's pay records and the single caption row from the database
 * into plain report structs. Each reader looks up its column indexes by name once, before stepping
 * through the rows, and then reads every row by those indexes. The two employee readers share one
 * query builder and differ only in the WHERE clause they pass. Pay records are read for one
 * employee number in S_DATE order. Captions come from the title_mas row with CODE 1, and a
 * default-built LedgerCaptions is returned when there is no such row.
 */
#include "reports/ledgerstore.h"

#include <cmath>

#include "db/connection.h"
#include "db/rowreader.h"

namespace reports {
namespace {

// `where` is pasted into the SQL verbatim just before ORDER BY, so callers pass either an empty
// string or a complete clause that begins with WHERE. The rows come back in E_NO order.
std::vector<LedgerEmployee> employees(db::Connection& connection, const std::string& where) {
    db::RowReader r(connection, "SELECT E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_BARTH, E_GKING_K9 FROM emp_tanka " + where +
                                    " ORDER BY E_NO");
    // Indexes are resolved once from the reader's result columns, before the first next(), and
    // reused for every row.
    const int number = r.column("E_NO"), code = r.column("E_TANCOD"), name = r.column("E_NAME"),
              category = r.column("E_JOBKBN"), birth = r.column("E_BARTH"), cap = r.column("E_GKING_K9");
    std::vector<LedgerEmployee> out;
    while (r.next()) {
        // A null birth value, or one whose whole part is 0, leaves birthDate at its default.
        // Otherwise only the whole day count is kept, so 12345.75 is stored as 12345.
        LedgerEmployee e;
        e.number = r.integer(number);
        e.code = r.text(code);
        e.name = r.text(name);
        e.jobCategory = r.text(category);
        // Day 0 (1899/12/30) is how an empty date was kept.
        if (const std::optional<double> day = r.optionalReal(birth); day && std::trunc(*day) != 0)
            e.birthDate = std::trunc(*day);
        e.transportCap = r.integer(cap);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

// Every employee row, unfiltered, in E_NO order.
std::vector<LedgerEmployee> ledgerEmployees(db::Connection& connection) { return employees(connection, ""); }

std::vector<LedgerEmployee> employeesInService(db::Connection& connection) {
    // Only rows whose E_DROPKBN holds the text '1'.
    return employees(connection, "WHERE E_DROPKBN = '1'");
}

std::vector<PayRecord> payRecordsOf(db::Connection& connection, long long employeeNumber) {
    // The employee number is a bound parameter. SELECT * is used, so every column is found by name
    // below, and an absent column name surfaces there.
    db::RowReader r(connection, "SELECT * FROM sum_tran WHERE S_TANCOD = ? ORDER BY S_DATE", {employeeNumber});
    const int key = r.column("S_DATE"), days = r.column("S_DAYS"), minutes = r.column("S_KINMU"),
              earlyMinutes = r.column("S_HAYZAN"), overMinutes = r.column("S_FUTZAN"),
              nightMinutes = r.column("S_SINZAN"), base = r.column("S_BASKING"), earlyPay = r.column("S_HAYKING"),
              overPay = r.column("S_FUTKING"), holidayPay = r.column("S_KYUKING"), nightPay = r.column("S_SINKING"),
              transport = r.column("S_KOTUHI"), subsidy = r.column("S_HOJYO"), health = r.column("S_HOKEN"),
              care = r.column("S_HOKENK"), pension = r.column("S_NENKIN"), employment = r.column("S_KOYOU"),
              incomeTax = r.column("S_ZEI_G"), residentTax = r.column("S_ZEI_K"), meals = r.column("S_MEAT_K");
    // Allowance columns are numbered from 1: k = 0 looks up "S_GKING1" and k = 7 looks up
    // "S_GKING8". Index k of p.allowances takes the same column.
    std::array<int, 8> allowances{};
    for (std::size_t k = 0; k < allowances.size(); ++k) allowances[k] = r.column("S_GKING" + std::to_string(k + 1));
    // The same scheme gives S_SKING1 to S_SKING3 for index 0 to 2.
    std::array<int, 3> deductions{};
    for (std::size_t k = 0; k < deductions.size(); ++k) deductions[k] = r.column("S_SKING" + std::to_string(k + 1));
    std::vector<PayRecord> out;
    while (r.next()) {
        PayRecord p;
        // The S_DATE key is kept as text, exactly as stored.
        p.key = r.text(key);
        p.days = r.integer(days);
        p.workMinutes = r.integer(minutes);
        p.earlyOvertimeMinutes = r.integer(earlyMinutes);
        p.overtimeMinutes = r.integer(overMinutes);
        p.lateNightMinutes = r.integer(nightMinutes);
        p.basePay = r.integer(base);
        for (std::size_t k = 0; k < allowances.size(); ++k) p.allowances[k] = r.integer(allowances[k]);
        p.earlyOvertimePay = r.integer(earlyPay);
        p.overtimePay = r.integer(overPay);
        p.holidayPay = r.integer(holidayPay);
        p.lateNightPay = r.integer(nightPay);
        p.transport = r.integer(transport);
        p.subsidy = r.integer(subsidy);
        p.healthInsurance = r.integer(health);
        p.careInsurance = r.integer(care);
        p.pension = r.integer(pension);
        p.employmentInsurance = r.integer(employment);
        p.incomeTax = r.integer(incomeTax);
        p.residentTax = r.integer(residentTax);
        p.meals = r.integer(meals);
        for (std::size_t k = 0; k < deductions.size(); ++k) p.deductions[k] = r.integer(deductions[k]);
        out.push_back(std::move(p));
    }
    return out;
}

LedgerCaptions ledgerCaptions(db::Connection& connection) {
    LedgerCaptions c;
    // Only the first row returned is read. Any further rows with CODE 1 are ignored.
    db::RowReader r(connection, "SELECT * FROM title_mas WHERE CODE = 1");
    std::array<int, 8> allowances{};
    for (std::size_t k = 0; k < allowances.size(); ++k) allowances[k] = r.column("GKING" + std::to_string(k + 1));
    const int allowanceH = r.column("GKINGH");
    std::array<int, 3> deductions{};
    for (std::size_t k = 0; k < deductions.size(); ++k) deductions[k] = r.column("SKING" + std::to_string(k + 1));
    // Columns are resolved before this check. With no caption row, every caption stays as
    // default-built.
    if (!r.next()) return c;
    for (std::size_t k = 0; k < allowances.size(); ++k) c.allowances[k] = r.text(allowances[k]);
    c.allowanceH = r.text(allowanceH);
    for (std::size_t k = 0; k < deductions.size(); ++k) c.deductions[k] = r.text(deductions[k]);
    return c;
}

}  // namespace reports
