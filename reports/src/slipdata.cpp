/*
 * Fetches the rows for pay, bonus and deduction slips, and derives the values a slip prints that
 * are not stored columns. Pay and bonus slips share one SELECT over sum_tran_t that adds the
 * employee name and the three taxable flags through subqueries, so each row carries what
 * taxableGross needs. Money totals are computed by the payrecord functions, fed through a column
 * reader over the row, so the slip and the pay record compute them the same way. Minute counts are
 * formatted as hours and minutes. A notice counts the rows whose net pay is still null.
 */
#include "reports/slipdata.h"

#include "payrecord/money.h"

namespace reports {

namespace {

// Every slip reads the name by the employee number and the taxable flags of
// the one caption row; the key is a bound value.
const char* const PaySlipSelect =
    "SELECT v.*,"
    " (SELECT e.E_NAME FROM emp_tanka AS e WHERE e.E_NO = v.S_TANCOD LIMIT 1) AS S_NAME,"
    " (SELECT t.GK_FLG7 FROM title_mas AS t WHERE t.CODE = 1 ORDER BY t.rowid LIMIT 1) AS GK_FLG7,"
    " (SELECT t.GK_FLG8 FROM title_mas AS t WHERE t.CODE = 1 ORDER BY t.rowid LIMIT 1) AS GK_FLG8,"
    " (SELECT t.GK_FLG9 FROM title_mas AS t WHERE t.CODE = 1 ORDER BY t.rowid LIMIT 1) AS GK_FLG9"
    " FROM sum_tran_t AS v";

// The magnitude is split into whole hours and the remaining minutes, and the sign goes in front.
// -75 gives "-1:15". With padding, 65 gives "1:05"; without it, 65 gives "1:5".
QString hoursAndMinutes(long long minutes, bool padded) {
    const bool negative = minutes < 0;
    // Negated as unsigned, so the smallest value has a magnitude too.
    const unsigned long long m = negative ? 0ULL - static_cast<unsigned long long>(minutes) : minutes;
    QString mm = QString::number(m % 60);
    if (padded && mm.size() < 2) mm.prepend(QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + QString::number(m / 60) + QLatin1Char(':') + mm;
}

// A plain sum of the named integer columns; an empty list gives 0.
long long sumOf(const report::Row& row, std::initializer_list<const char*> columns) {
    long long s = 0;
    for (const char* c : columns) s += row.integer(c);
    return s;
}

// The row's money columns and taxable flags as the pay records compute with
// them, so a slip prints exactly what the pay record was computed from.
payrecord::PayRow payRowOf(const report::Row& row) {
    return payrecord::payRowFromColumns([&row](const std::string& column) { return row.integer(column); });
}

// taxable[0..2] holds GK_FLG7..GK_FLG9. A flag is set only when its trimmed text is exactly "1",
// so empty or any other text leaves it unset.
payrecord::TaxableFlags taxableFlagsOf(const report::Row& row) {
    payrecord::TaxableFlags flags;
    for (int n = 7; n <= 9; ++n)
        flags.taxable[n - 7] = row.text("GK_FLG" + std::to_string(n)).trimmed() == QLatin1String("1");
    return flags;
}

}  // namespace

db::ResultSet fetchPaySlips(db::Connection& connection, const std::string& payKey) {
    // The key is bound as a parameter, never spliced into the SQL.
    return connection.select(std::string(PaySlipSelect) + " WHERE v.S_DATE = ?", {payKey});
}

db::ResultSet fetchBonusSlips(db::Connection& connection, const std::string& bonusKey) {
    // Same as the pay query, but it keeps only rows whose S_SHOYO_F is '1'.
    return connection.select(std::string(PaySlipSelect) + " WHERE v.S_DATE = ? AND v.S_SHOYO_F = '1'", {bonusKey});
}

db::ResultSet fetchDeductionSlips(db::Connection& connection, const std::string& payKey) {
    // One row per deduction record for the key, ordered by M_No.
    return connection.select("SELECT * FROM minus_dat WHERE M_DATE = ? ORDER BY M_No", {payKey});
}

// A row counts when S_TOTALT is null, not when it is zero. With no such rows the result is empty.
// Otherwise there is one notice on S_TOTALT that carries the count.
std::vector<report::Notice> uncomputedNetPay(const db::ResultSet& rows) {
    std::size_t uncomputed = 0;
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        if (report::Row(&rows, i).value("S_TOTALT").isNull()) ++uncomputed;
    if (uncomputed == 0) return {};
    return {
        {QStringLiteral("S_TOTALT"), QString(),
         QStringLiteral("差引支給額が未計算の明細が %1 件あります（「一括計算」で計算されます）。").arg(uncomputed)}};
}

QString minutesPadded(long long minutes) { return hoursAndMinutes(minutes, true); }
QString minutesUnpadded(long long minutes) { return hoursAndMinutes(minutes, false); }

// The payrecord taxable gross, using this row's money columns and its three GK_FLG flags.
long long taxableGross(const report::Row& row) { return payrecord::taxableGross(payRowOf(row), taxableFlagsOf(row)); }

// The bonus actually paid is base pay, the four overtime and holiday amounts, and allowances 1 to
// 9. S_KOTUHI and S_HOJYO are not included, unlike a stored gross might be.
long long bonusPaid(const report::Row& row) {
    return sumOf(row, {"S_BASKING", "S_HAYKING", "S_FUTKING", "S_SINKING", "S_KYUKING", "S_GKING1", "S_GKING2",
                       "S_GKING3", "S_GKING4", "S_GKING5", "S_GKING6", "S_GKING7", "S_GKING8", "S_GKING9"});
}

// Total deductions less social insurance: a total of 30000 with S_SHAHO 18000 gives 12000.
long long otherDeductions(const report::Row& row) { return totalDeductions(row) - row.integer("S_SHAHO"); }

// Computed by payrecord from the row's columns rather than read from a stored total.
long long totalDeductions(const report::Row& row) { return payrecord::totalDeductions(payRowOf(row)); }

}  // namespace reports
