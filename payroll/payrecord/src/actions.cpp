/*
 * Runs the pay-record computations over the rows of the open pay-record dataset that carry one
 * key, for monthly pay or for a bonus. For each row it reads the employee master by S_TANCOD and
 * writes the base pay and allowances. It then writes the insurance and taxes, then the net, and
 * last sets any money column still empty to 0. Each step reads the row as the steps before it left
 * it, so the net sees the tax and insurance just written. The tables and rates come from one
 * PayContext read per batch, and eachRow writes all rows in one transaction.
 */
#include "payrecord/actions.h"

#include "data/queries.h"
#include "period/payperiod.h"
#include "rtl/convert.h"
#include "rtl/strings.h"

namespace payrecord {

namespace {

// Enters edit only from browsing, so a row already being edited or inserted stays as it is. The
// many writes to one row share one edit, which the next move of the cursor posts.
void editRow(db::Dataset& s) {
    if (s.state() == db::DatasetState::Browse) s.edit();
}

void put(db::Dataset& s, const std::string& column, Yen v) { s.fieldByName(column).setAsInteger(v); }

// Builds a column name, e.g. numbered("S_GKING", 3) gives "S_GKING3".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Writes the employee side of each insurance kind to the plain columns and the employer side to
// the columns ending in 2; S_SHAHO gets the employee total.
void writeInsurance(db::Dataset& s, const Insurance& ins) {
    put(s, "S_HOKEN", ins.hoken);
    put(s, "S_HOKENK", ins.hokenk);
    put(s, "S_KOYOU", ins.koyou);
    put(s, "S_NENKIN", ins.nenkin);
    put(s, "S_KIKIN", ins.kikin);
    put(s, "S_SHAHO", ins.employeeTotal());
    put(s, "S_HOKEN2", ins.hoken2);
    put(s, "S_HOKENK2", ins.hokenk2);
    put(s, "S_KOYOU2", ins.koyou2);
    put(s, "S_NENKIN2", ins.nenkin2);
    put(s, "S_KIKIN2", ins.kikin2);
}

// A row with no employee code gets a blank master as well, the same as a code with no master row.
WorkingMaster masterOrBlank(db::Connection& c, db::Dataset& s) { return masterOfRow(c, s).value_or(WorkingMaster{}); }

}  // namespace

// Copies the employee's work category into S_SEQNO when it reads as an integer after trimming ("
// 3" gives 3). An empty or non-numeric category leaves the row untouched and does not even put it
// into edit.
void setCategory(db::Dataset& s, const WorkingMaster& m) {
    int category = 0;
    if (m.jobKbn.empty() || !rtl::tryStrToInt(rtl::trim(m.jobKbn), category)) return;
    editRow(s);
    put(s, "S_SEQNO", category);
}

// Empty only when the row has no employee code; a code with no master row gives a blank master, so
// callers can tell a missing code from an unknown employee.
std::optional<WorkingMaster> masterOfRow(db::Connection& c, db::Dataset& s) {
    db::Field& code = s.fieldByName("S_TANCOD");
    if (code.isNull()) return std::nullopt;
    return readMaster(c, code.asLargeInt()).value_or(WorkingMaster{});
}

// True when any of allowances 1 to 9, deductions 1 to 3, the subsidy or the meal column holds a
// value, even 0. nullSet fills all of these, so a row that has been through a batch counts as set.
static bool amountsWereSet(db::Dataset& s) {
    for (int n = 1; n <= 9; ++n)
        if (!s.fieldByName("S_GKING" + std::to_string(n)).isNull()) return true;
    for (int n = 1; n <= 3; ++n)
        if (!s.fieldByName("S_SKING" + std::to_string(n)).isNull()) return true;
    return !s.fieldByName("S_HOJYO").isNull() || !s.fieldByName("S_MEAT_K").isNull();
}

// Computes the month's base pay and amounts from the master and the row's days and units, and
// writes them unless the row already agrees. It returns the master with its unit amounts replaced
// by the month amounts. Example: rounding unit "15分" gives k = 4 units an hour, so pay kind "2"
// with base 1000 is 250 a unit, and 30 units give 7500. A missing category row, or a unit giving
// no whole units an hour, raises RecordError before anything is written.
WorkingMaster kingSet(db::Connection& c, db::Dataset& s, const WorkingMaster& master, bool keepBase) {
    const Yen rowBase = yenOf(s, "S_BASKING");
    const Yen g1 = yenOf(s, "S_GKING1"), g3 = yenOf(s, "S_GKING3"), g5 = yenOf(s, "S_GKING5");
    const Days days = daysOf(s, "S_DAYS");
    const Units units = unitsOf(s, "S_TANJI");

    const std::optional<std::string> unit = readRoundingUnit(c, master.jobKbn);
    if (!unit) throw RecordError(BadCategoryMessage);
    const int k = unitsPerHour(roundingUnitMinutes(*unit));
    const std::optional<Yen> base = monthlyBasePay(master.payKbn, master.basePay, days, units, k);
    // Pay by units needs a whole number of units in an hour.
    if (!base) throw RecordError(BadCategoryMessage);

    const MonthAmounts amounts = monthAmounts(master, days);
    WorkingMaster month = master;
    month.gkingUnit = amounts.gking;
    month.skingUnit = amounts.sking;
    month.kotuhi = amounts.transport;
    // The skip keeps hand changes to a record that was set before. A record
    // fresh from the month totals or 新規セット has never had its allowances,
    // deductions, subsidy or meal written (all empty): it is always set, or
    // an employee without allowances 1, 3 and 5 would never get them.
    if (amountsUnchanged(rowBase, g1, g3, g5, *base, amounts) && amountsWereSet(s)) return month;

    // With keepBase the base pay on the row stays as typed, while the allowances, deductions,
    // transport, subsidy and meal are overwritten. S_SHAHO goes back to 0 until the insurance is
    // computed again.
    editRow(s);
    if (!keepBase) put(s, "S_BASKING", *base);
    // Allowances 1 to 8 come from the master; allowance 9 keeps what the row holds.
    for (int i = 0; i < 8; ++i) put(s, numbered("S_GKING", i + 1), amounts.gking[i]);
    for (int i = 0; i < 3; ++i) put(s, numbered("S_SKING", i + 1), amounts.sking[i]);
    put(s, "S_KOTUHI", amounts.transport);
    put(s, "S_HOJYO", master.hojyo);
    put(s, "S_MEAT_K", master.meat);
    put(s, "S_SHAHO", 0);
    return month;
}

// Refuses a weekly employee without a period of at least one day, since the daily table is applied
// per day. Insurance is charged on the taxable gross plus transport, and the tax on the taxable
// gross less the employee's insurance. E.g. g = 300000 with 45000 of insurance looks up 255000 in
// the table. Returns the taxable gross.
Yen getK(db::Dataset& s, const WorkingMaster& m, const PayContext& ctx, PeriodDays days, rtl::TDateTime today) {
    if (m.weekly() && (!days || *days < 1)) throw RecordError(BadPeriodMessage);
    const PayRow row = readPayRow(s);
    const Yen g = taxableGross(row, ctx.flags);
    const Insurance ins = monthlyInsurance(m, ctx.rates, g + row.kotuhi, today);
    const Yen x = g - ins.employeeTotal();
    const Yen tax = m.weekly() ? withholdingTax(ctx.dailyTable, x, m.taxColumn, true, Days{*days})
                               : withholdingTax(ctx.monthlyTable, x, m.taxColumn, false);
    editRow(s);
    put(s, "S_TOTALS", grossPay(row, ctx.flags));
    put(s, "S_ZEI_G", tax);
    put(s, "S_ZEI_K", residentTax(m.jyumin));
    writeInsurance(s, ins);
    return g;
}

// Clears income and resident tax and rewrites the gross. With recomputeShaho, S_SHAHO becomes the
// sum of the five employee insurance columns already on the row. The gross and taxable gross read
// here don't use S_SHAHO, so its later update changes neither.
Yen getK2(db::Dataset& s, const PayContext& ctx, bool recomputeShaho) {
    editRow(s);
    put(s, "S_ZEI_G", 0);
    put(s, "S_ZEI_K", 0);
    const PayRow row = readPayRow(s);
    if (recomputeShaho)
        put(s, "S_SHAHO",
            yenOf(s, "S_HOKEN") + yenOf(s, "S_HOKENK") + yenOf(s, "S_KOYOU") + yenOf(s, "S_NENKIN") +
                yenOf(s, "S_KIKIN"));
    put(s, "S_TOTALS", grossPay(row, ctx.flags));
    return taxableGross(row, ctx.flags);
}

// Must follow the tax and insurance writes: the net subtracts them as they now stand on the row.
void total(db::Dataset& s, const PayContext& ctx) {
    const PayRow row = readPayRow(s);
    editRow(s);
    put(s, "S_TOTALT", netPay(row, ctx.flags));
}

// Only empty columns become 0; a filled one, even one set by hand, keeps its value.
void nullSet(db::Dataset& s) {
    static const char* const columns[] = {"S_KYUSYU", "S_KYUKING", "S_TIKOKU", "S_TIKKING", "S_SOUTAI", "S_SOUKING",
                                          "S_GKING1", "S_GKING2",  "S_GKING3", "S_GKING4",  "S_KOTUHI", "S_HOJYO",
                                          "S_GKING5", "S_GKING6",  "S_GKING7", "S_GKING8",  "S_GKING9", "S_SHAHO",
                                          "S_SKING1", "S_SKING2",  "S_SKING3", "S_MEAT_K",  "S_HOKEN",  "S_HOKENK",
                                          "S_NENKIN", "S_KOYOU",   "S_KIKIN",  "S_ZEI_G",   "S_ZEI_K"};
    editRow(s);
    for (const char* c : columns)
        if (s.fieldByName(c).isNull()) s.fieldByName(c).setAsInteger(0);
}

// The months text scales the base pay, e.g. "1.5" on a fixed 250000 gives 375000. A pay kind that
// bonusBasePay does not know leaves S_BASKING untouched.
void bonusKingSet(db::Dataset& s, const WorkingMaster& m, const std::string& monthsText) {
    const double months = rtl::strToFloat(monthsText);
    const std::optional<Yen> base =
        bonusBasePay(m.payKbn, m.basePay, daysOf(s, "S_DAYS"), minutesOf(s, "S_KINMU"), months);
    if (!base) return;
    editRow(s);
    put(s, "S_BASKING", *base);
}

// S_TOTALS gets the taxable gross floored to thousands (1234567 gives 1234000), and insurance is
// charged on that plus transport. The tax is charged on the full taxable gross less the employee's
// insurance, using the previous month's pay, and the returned BonusTax says which method set it.
// Resident tax is written as 0.
BonusTax bonusGetK(db::Dataset& s, const WorkingMaster& m, const PayContext& ctx, std::optional<Yen> previousPay,
                   rtl::TDateTime today) {
    const PayRow row = readPayRow(s);
    const Yen g = taxableGross(row, ctx.flags);
    const Yen standard = standardBonus(g);
    // A row that pays no bonus owes no premium, whatever its transport.
    const Insurance ins = g > 0 ? bonusInsurance(m, ctx.rates, standard + row.kotuhi, today) : Insurance{};
    const BonusTax tax = bonusTax(g - ins.employeeTotal(), m.taxColumn, previousPay, ctx.bonusRates, ctx.monthlyTable);
    editRow(s);
    put(s, "S_TOTALS", standard);
    put(s, "S_ZEI_G", tax.tax);
    put(s, "S_ZEI_K", 0);
    writeInsurance(s, ins);
    return tax;
}

// Only the gross is rewritten; taxes and insurance stay as the row holds them.
void bonusGetK2(db::Dataset& s, const PayContext& ctx) {
    const PayRow row = readPayRow(s);
    editRow(s);
    put(s, "S_TOTALS", grossPay(row, ctx.flags));
}

// netBonus deducts no resident tax.
void bonusTotal(db::Dataset& s, const PayContext& ctx) {
    const PayRow row = readPayRow(s);
    editRow(s);
    put(s, "S_TOTALT", netBonus(row, ctx.flags));
}

namespace {

// Runs `step` on every row from the first, each row posted as the batch
// moves on, and returns to the first row. The rows are written in one
// transaction (a pay run of hundreds of rows would otherwise wait for the
// disk at every row); it is committed whatever ends the batch, so the rows
// done before a refusal or an error stay done.
template <class Step>
BatchResult eachRow(db::Connection& c, db::Dataset& s, Step&& step) {
    // A closed or empty dataset does nothing and opens no transaction.
    BatchResult result;
    if (!s.active() || s.isEmpty()) return result;
    // The job spans all rows; commit is called on both the normal path and the exception path.
    db::Connection::Job job(c);
    try {
        s.first();
        while (!s.eof()) {
            // A RecordError stops the batch with its message and leaves the cursor on the refused
            // row, which is not counted. Any other exception ends the batch too, after the commit.
            try {
                step();
            } catch (const RecordError& e) {
                result.stoppedBy = e.what();
                break;
            }
            ++result.rows;
            s.next();  // posts the row
        }
        // Only a batch that ran through returns to the first row; a refused batch stays on the row
        // where it stopped.
        if (result.stoppedBy.empty()) s.first();
    } catch (...) {
        job.commit();
        throw;
    }
    job.commit();
    return result;
}

}  // namespace

BatchResult calculateMonthRows(db::Connection& c, db::Dataset& s, PeriodDays days, rtl::TDateTime today) {
    const PayContext ctx = readPayContext(c);
    // The steps run on the current row in a fixed order, since each reads what the one before it
    // wrote.
    return eachRow(c, s, [&] {
        const WorkingMaster m = masterOrBlank(c, s);
        // Refused before anything is written, so the row stays as it was.
        if (m.weekly() && !days) throw RecordError(BadPeriodMessage);
        // keepBase is true, so the base pay already on the row is kept.
        kingSet(c, s, m, true);
        // The taxes take the employee's own values, not the month's amounts.
        getK(s, m, ctx, days, today);
        total(s, ctx);
        nullSet(s);
    });
}

BatchResult calculateBonusRows(db::Connection& c, db::Dataset& s, const std::string& monthsText, int payYear,
                               int payMonth, rtl::TDateTime today) {
    const PayContext ctx = readPayContext(c);
    return eachRow(c, s, [&] {
        // The bonus path also writes the work category, and it queries the previous month's pay
        // once for each row.
        const WorkingMaster m = masterOrBlank(c, s);
        setCategory(s, m);
        bonusKingSet(s, m, monthsText);
        const std::optional<Yen> prev = previousMonthPay(c, wholeNumber(s, "S_TANCOD"), payYear, payMonth, ctx.flags);
        bonusGetK(s, m, ctx, prev, today);
        bonusTotal(s, ctx);
        nullSet(s);
    });
}

// Filtering is switched off before the filter text changes and back on after, so only rows with
// S_DATE equal to the quoted key show. A closed dataset is opened afterwards.
void showRecords(db::Dataset& s, const std::string& key) {
    s.setFiltered(false);
    s.setFilter({});
    s.setFilter("S_DATE = " + rtl::quotedStr(key));
    s.setFiltered(true);
    if (!s.active()) s.open();
}

BatchResult calculateMonth(data::TDataModule1& dm, const std::string& key, PeriodDays days, rtl::TDateTime today) {
    showRecords(dm.sum_tran, key);
    return calculateMonthRows(dm.ADOConnection1, dm.sum_tran, days, today);
}

// A key shaped "yy/mm" (five characters, "/" third), e.g. "24/05", gives year "24" and month "05".
// Together with the closing day these give a pay period, whose day count is used. Any other key,
// or one that doesn't convert, leaves the count empty.
BatchResult calculateMonth(data::TDataModule1& dm, const std::string& key, rtl::TDateTime today) {
    PeriodDays days;
    if (key.size() == 5 && key[2] == '/') {
        try {
            const period::PayPeriod p =
                period::monthlyPayPeriod(key.substr(0, 2), key.substr(3, 2), data::readClosingDay(dm));
            days = period::periodDayCount(p.first, p.last);
        } catch (const rtl::ConversionError&) {
            // No period: only weekly or daily staff need one, and they are refused.
        }
    }
    return calculateMonth(dm, key, days, today);
}

BatchResult calculateBonus(data::TDataModule1& dm, const std::string& key, const std::string& monthsText, int payYear,
                           int payMonth, rtl::TDateTime today) {
    showRecords(dm.sum_tran, key);
    return calculateBonusRows(dm.ADOConnection1, dm.sum_tran, monthsText, payYear, payMonth, today);
}

}  // namespace payrecord
