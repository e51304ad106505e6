/*
 * Reads the pay tables into plain values: an employee's working master, the job category, the
 * taxable flags, the insurance rates, the tax and bonus tables, the rounding unit, and the taxable
 * pay of the latest earlier month. It can also replace a month's sum_tran rows with one new row
 * per employee. Each reader looks up its column positions before the first next() and reads only
 * the rows the query returns. A query with no row gives std::nullopt or a default-constructed
 * value.
 */
#include "payrecord/store.h"

#include <utility>

#include "db/rowreader.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/strings.h"
#include "timekinds/timekinds.h"

namespace payrecord {

namespace {

// Joins the lines with CRLF between them and none at the end; an empty list gives an empty string.
std::string sql(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) {
        if (!s.empty()) s += "\r\n";
        s += l;
    }
    return s;
}

// The PayRow columns of a pay record (payRowFromColumns), found once for a
// reader and read from each of its rows.
class PayRowColumns {
public:
    // The callback only records each column's position and returns 0, so the PayRow built here is
    // thrown away. read() then replays the same calls in the same order, taking the positions one
    // by one by index.
    explicit PayRowColumns(const db::RowReader& r) {
        // payRowFromColumns asks for its columns in one fixed order.
        payRowFromColumns([&](const std::string& column) {
            positions_.push_back(r.column(column));
            return std::int64_t{0};
        });
    }
    PayRow read(const db::RowReader& r) const {
        std::size_t i = 0;
        // `i` counts the calls, so this works only while payRowFromColumns asks for the same
        // number of columns in the same order on every call.
        return payRowFromColumns([&](const std::string&) { return r.integer(positions_[i++]); });
    }

private:
    // Column positions in the order payRowFromColumns asks for them.
    std::vector<int> positions_;
};

}  // namespace

std::optional<WorkingMaster> readMaster(db::Connection& c, long long employeeNo) {
    db::RowReader r(c, sql({"SELECT * FROM emp_tanka", "WHERE E_NO = ?"}), {employeeNo});
    const auto text = [&r](const std::string& column) { return r.text(r.column(column)); };
    const auto integer = [&r](const std::string& column) { return r.integer(r.column(column)); };
    // Only the first matching row is read; when there is none, no master is returned.
    if (!r.next()) return std::nullopt;
    WorkingMaster m;
    m.jobKbn = text("E_JOBKBN");
    m.payKbn = text("E_PAYKBN");
    m.birth = r.real(r.column("E_BARTH"));
    m.restNN = static_cast<int>(integer("E_REST_NN"));
    m.basePay = integer("E_BASEPAY");
    // Each time kind's rate is read from the rate column named in timekinds::kColumns.
    for (int k = 0; k < timekinds::kCount; ++k) m.timeRates[k] = integer(timekinds::kColumns[k].rate);
    m.kotuhi = integer("E_KOTUHI");
    m.hojyo = integer("E_HOJYO");
    for (std::size_t i = 0; i < 8; ++i) {
        // The column suffixes count from 1: index 0 reads E_GKING_S1 and E_GKING_K1.
        m.gkingKind[i] = text("E_GKING_S" + std::to_string(i + 1));
        m.gkingUnit[i] = integer("E_GKING_K" + std::to_string(i + 1));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m.skingKind[i] = text("E_SKING_S" + std::to_string(i + 1));
        m.skingUnit[i] = integer("E_SKING_K" + std::to_string(i + 1));
    }
    m.meat = integer("E_MEAT_K");
    m.jyumin = integer("E_JYUMIN_Z");
    m.hokenYN = integer("E_HOKEN_YN");
    m.nenkinYN = integer("E_NENKIN_YN");
    m.kikinYN = integer("E_KIKIN_YN");
    m.koyouYN = text("E_KOYOU_YN");
    m.taxColumn = static_cast<int>(integer("E_KNTKBN"));
    return m;
}

std::optional<std::string> readJobCategory(db::Connection& c, const std::string& code) {
    // The employee is matched by E_TANCOD here, not by E_NO as in readMaster.
    db::RowReader r(c, sql({"SELECT E_JOBKBN FROM emp_tanka", "WHERE E_TANCOD = ?"}), {code});
    const int category = r.column("E_JOBKBN");
    if (!r.next()) return std::nullopt;
    return r.text(category);
}

TaxableFlags readTaxableFlags(db::Connection& c) {
    TaxableFlags f;
    db::RowReader r(c, sql({"SELECT * FROM title_mas", "WHERE CODE = 1"}));
    int flags[3];
    // Flags 0 to 2 come from columns GK_FLG7 to GK_FLG9.
    for (int i = 0; i < 3; ++i) flags[i] = r.column("GK_FLG" + std::to_string(7 + i));
    if (!r.next()) return f;
    // A flag is set only when its trimmed text is exactly "1". With no CODE = 1 row, every flag
    // keeps its default.
    for (std::size_t i = 0; i < 3; ++i) f.taxable[i] = rtl::trim(r.text(flags[i])) == "1";
    return f;
}

Rates readRates(db::Connection& c) {
    Rates rt;
    db::RowReader r(c, "SELECT * FROM sys_mas");
    const int hoken = r.column("HOKEN_P"), hokenk = r.column("HOKENK_P"), koyo = r.column("KOYO_P"),
              nenkin = r.column("NENKIN_P"), kikin = r.column("KIKIN_P"), hoken2 = r.column("HOKEN_P2"),
              hokenk2 = r.column("HOKENK_P2"), koyo2 = r.column("KOYO_P2"), nenkin2 = r.column("NENKIN_P2"),
              kikin2 = r.column("KIKIN_P2");
    // Only the first row of sys_mas is used; an empty table gives a default Rates.
    if (!r.next()) return rt;
    rt.hoken = r.real(hoken);
    rt.hokenk = r.real(hokenk);
    rt.koyo = r.real(koyo);
    rt.nenkin = r.real(nenkin);
    rt.kikin = r.real(kikin);
    rt.hoken2 = r.real(hoken2);
    rt.hokenk2 = r.real(hokenk2);
    rt.koyo2 = r.real(koyo2);
    rt.nenkin2 = r.real(nenkin2);
    rt.kikin2 = r.real(kikin2);
    return rt;
}

std::vector<TaxBand> readTaxBands(db::Connection& c, bool daily) {
    // `daily` picks zei_masB instead of zei_mas. Both are read in code order, so the bands come
    // back in that order.
    db::RowReader r(c, daily ? "SELECT * FROM zei_masB Order By code" : "SELECT * FROM zei_mas Order By code");
    // Ten tax columns: fking0 to fking7, then fkingO and fkingH.
    static const char* const columns[10] = {"fking0", "fking1", "fking2", "fking3", "fking4",
                                            "fking5", "fking6", "fking7", "fkingO", "fkingH"};
    const int lower = r.column("incam_b"), upper = r.column("incam_t"), overBit = r.column("over_bit");
    int taxes[10];
    for (int k = 0; k < 10; ++k) taxes[k] = r.column(columns[k]);
    std::vector<TaxBand> bands;
    while (r.next()) {
        TaxBand b;
        b.lower = r.integer(lower);
        b.upper = r.integer(upper);
        for (int k = 0; k < 10; ++k) b.tax[k] = r.integer(taxes[k]);
        b.overBit = r.real(overBit);
        bands.push_back(b);
    }
    return bands;
}

std::vector<BonusRateRow> readBonusRates(db::Connection& c) {
    db::RowReader r(c, "SELECT * FROM zei_masS Order By code");
    int from[9], to[9];
    for (int k = 0; k < 9; ++k) {
        // Nine bounds pairs: fking0S/fking0E to fking7S/fking7E, then fkingOS/fkingOE.
        const std::string col = k < 8 ? "fking" + std::to_string(k) : std::string("fkingO");
        from[k] = r.column(col + "S");
        to[k] = r.column(col + "E");
    }
    const int rate = r.column("over_bit");
    std::vector<BonusRateRow> rows;
    while (r.next()) {
        BonusRateRow b;
        for (int k = 0; k < 9; ++k) {
            b.from[k] = r.integer(from[k]);
            b.to[k] = r.integer(to[k]);
        }
        b.rate = r.real(rate);
        rows.push_back(b);
    }
    return rows;
}

std::optional<std::string> readRoundingUnit(db::Connection& c, const std::string& category) {
    db::RowReader r(c, sql({"SELECT * FROM 区分", "WHERE 区分 = ?"}), {category});
    const int unit = r.column("就業丸め単位");
    if (!r.next()) return std::nullopt;
    return rtl::trim(r.text(unit));
}

// Bonus rows (S_SHOYO_F = '1') are left out. Of the employee's monthly rows dated before the pay
// month, the latest gives the result: its taxable gross minus its social insurance (shaho). With
// no such row the result is empty.
std::optional<Yen> previousMonthPay(db::Connection& c, long long employeeNo, int payYear, int payMonth,
                                    const TaxableFlags& flags) {
    db::RowReader r(
        c, sql({"SELECT * FROM sum_tran", "WHERE S_TANCOD = ?", "AND (S_SHOYO_F Is Null OR S_SHOYO_F <> '1')"}),
        {employeeNo});
    const int date = r.column("S_DATE");
    const PayRowColumns money(r);
    // Months are compared as year * 12 + month. For pay month 2024/1 this gives 24289; a key
    // "23/12" whose year expands to 2023 gives 24288, which is earlier and so counts.
    const int payIndex = payYear * 12 + payMonth;
    int bestIndex = -1;
    std::optional<Yen> best;
    while (r.next()) {
        const std::string key = rtl::trim(r.text(date));
        // Monthly keys only: two digits, "/", two digits.
        if (key.size() != 5 || key[2] != '/') continue;
        int yy = 0, mm = 0;
        if (!rtl::tryStrToInt(key.substr(0, 2), yy) || !rtl::tryStrToInt(key.substr(3, 2), mm)) continue;
        // Keys that do not parse, or with a month outside 1 to 12, are skipped.
        if (mm < 1 || mm > 12 || yy < 0) continue;
        const int index = rtl::expandTwoDigitYear(yy) * 12 + mm;
        // Only a strictly later month replaces the best one, so of two rows for the same month the
        // first one read is kept.
        if (index >= payIndex || index <= bestIndex) continue;
        const PayRow row = money.read(r);
        bestIndex = index;
        best = taxableGross(row, flags) - row.shaho;
    }
    return best;
}

PayContext readPayContext(db::Connection& c) {
    // Every table is read again on each call.
    PayContext ctx;
    ctx.flags = readTaxableFlags(c);
    ctx.rates = readRates(c);
    ctx.monthlyTable = readTaxBands(c, false);
    ctx.dailyTable = readTaxBands(c, true);
    ctx.bonusRates = readBonusRates(c);
    return ctx;
}

void replaceWithNewRows(db::Connection& c, db::Dataset& sumTran, const std::string& key, bool bonus) {
    // Only employees with E_DROPKBN = '1' get a row, ordered by E_NO.
    db::RowReader emp(c, "SELECT * FROM emp_tanka WHERE E_DROPKBN = '1' ORDER BY E_NO");
    const int categoryColumn = emp.column("E_JOBKBN"), codeColumn = emp.column("E_TANCOD");
    // Convert every code first, so a bad one fails before anything changes.
    std::vector<std::pair<int, int>> rows;
    while (emp.next()) rows.emplace_back(rtl::strToInt(emp.text(categoryColumn)), rtl::strToInt(emp.text(codeColumn)));
    // The dataset must not have unposted changes before the rows under it are replaced.
    sumTran.checkBrowseMode();
    // The delete and the inserts run together as one job.
    c.runJob([&] {
        c.execute(sql({"DELETE FROM sum_tran", "WHERE S_DATE = ? "}), {key});
        for (const auto& [category, number] : rows) {
            db::Params p{key, category, number};
            if (bonus)
                c.execute("INSERT INTO sum_tran (S_DATE, S_SEQNO, S_TANCOD, S_SHOYO_F) VALUES (?, ?, ?, '1')", p);
            else c.execute("INSERT INTO sum_tran (S_DATE, S_SEQNO, S_TANCOD) VALUES (?, ?, ?)", p);
        }
    });
    // The open dataset is refreshed so it shows the new rows, starting from the first.
    if (sumTran.active()) {
        sumTran.refresh();
        sumTran.first();
    }
}

// There is no WHERE clause, so every row of sum_tran gets S_KNTKBN = 1.
void markAllRecords(db::Connection& c) { c.execute("UpDate sum_tran Set S_KNTKBN = 1"); }

// An insert row counts even while the dataset is still empty.
bool hasCurrentRow(db::Dataset& ds) { return ds.active() && (ds.state() == db::DatasetState::Insert || !ds.isEmpty()); }

std::int64_t wholeNumber(db::Dataset& ds, const char* column) {
    db::Field& f = ds.fieldByName(column);
    // A null field reads as 0.
    return f.isNull() ? 0 : f.asLargeInt();
}

PayRow readPayRow(db::Dataset& s) {
    // Builds the same PayRow as PayRowColumns, but from the dataset's current row by field name.
    return payRowFromColumns([&s](const std::string& column) { return wholeNumber(s, column.c_str()); });
}

}  // namespace payrecord
