/*
 * Reads and writes the tables behind the year-end withholding data. readSlipEmployees and
 * readStoredPays load employees and stored pays for the aggregation, replaceWithholdingRows
 * overwrites the gensen table with its result, and latestHym reads the newest hym value from that
 * table. Every column position is looked up once before the rows are read.
 */
#include "yearend/store.h"

#include "db/connection.h"
#include "db/prepared.h"
#include "db/rowreader.h"
#include "rtl/strings.h"

namespace yearend {

namespace {

// The amount columns of a stored pay, in the order readStoredPays fills them;
// the days, minutes and units worked are read by name beside them.
const char* const kStoredPayAmounts[] = {
    "S_BASKING", "S_HAYKING", "S_FUTKING", "S_SINKING", "S_KYUKING", "S_TIKKING", "S_SOUKING", "S_GKING1",
    "S_GKING2",  "S_GKING3",  "S_GKING4",  "S_GKING5",  "S_GKING6",  "S_GKING7",  "S_GKING8",  "S_GKING9",
    "S_SKING1",  "S_SKING2",  "S_SKING3",  "S_KOTUHI",  "S_HOJYO",   "S_MEAT_K",  "S_SHAHO",   "S_ZEI_G",
    "S_ZEI_K",   "S_HOKEN",   "S_HOKENK",  "S_KOYOU",   "S_NENKIN",  "S_KIKIN",   "S_TOTALT"};

}  // namespace

// Ordered by number, then rowid, so duplicate numbers appear in table order and the aggregation
// keeps the first.
std::vector<SlipEmployee> readSlipEmployees(db::Connection& c) {
    db::RowReader r(c, "SELECT E_NO, E_TANCOD, E_NAME FROM emp_tanka ORDER BY E_NO, rowid");
    const int number = r.column("E_NO"), code = r.column("E_TANCOD"), name = r.column("E_NAME");
    std::vector<SlipEmployee> out;
    while (r.next()) out.push_back({r.integer(number), r.text(code), r.text(name)});
    return out;
}

std::vector<StoredPay> readStoredPays(db::Connection& c) {
    std::string list = "S_TANCOD, S_DATE, S_DAYS, S_KINMU, S_TANJI";
    // The select list is built from kStoredPayAmounts, so the select and the positions in amounts
    // follow one order.
    for (const char* column : kStoredPayAmounts) list += std::string(", ") + column;
    db::RowReader r(c, "SELECT " + list + " FROM sum_tran ORDER BY rowid");
    const int employee = r.column("S_TANCOD"), key = r.column("S_DATE");
    const int days = r.column("S_DAYS"), minutes = r.column("S_KINMU"), units = r.column("S_TANJI");
    std::vector<int> amounts;
    // amounts[i] is the position of the i-th amount column; the targets below must be listed in
    // that same order and number, or amounts land in the wrong field.
    for (const char* column : kStoredPayAmounts) amounts.push_back(r.column(column));
    std::vector<StoredPay> out;
    while (r.next()) {
        StoredPay p;
        p.employee = r.integer(employee);
        // The key is trimmed because placeOfKey matches its exact shape.
        p.key = rtl::trim(r.text(key));
        payrecord::PayRow& m = p.pay;
        m.workDays = payrecord::Days{r.integer(days)};
        m.workMinutes = payrecord::Minutes{r.integer(minutes)};
        m.workUnits = payrecord::Units{r.integer(units)};
        // Seven named pays first, then every gking and sking entry, then the twelve fields that
        // follow, matching the column list.
        std::vector<Yen*> targets = {&m.basking, &m.hayking, &m.futking, &m.sinking,
                                     &m.kyuking, &m.tikking, &m.souking};
        for (Yen& a : m.gking) targets.push_back(&a);
        for (Yen& a : m.sking) targets.push_back(&a);
        for (Yen* y : {&m.kotuhi, &m.hojyo, &m.meat, &m.shaho, &m.zeiG, &m.zeiK, &p.health, &p.care, &p.employment,
                       &p.pension, &p.fund, &p.net})
            targets.push_back(y);
        for (std::size_t i = 0; i < targets.size(); ++i) *targets[i] = r.integer(amounts[i]);
        out.push_back(std::move(p));
    }
    return out;
}

std::string latestHym(db::Connection& c) {
    // Picks the greatest non-null hym as text; an empty table yields whatever toString gives for
    // no row.
    return c.scalar("SELECT hym FROM gensen WHERE hym IS NOT NULL ORDER BY hym DESC LIMIT 1").toString();
}

void replaceWithholdingRows(db::Connection& c, const std::vector<WithholdingRow>& rows) {
    // Every existing row is deleted before the new set is inserted, so the table holds only this
    // run's result.
    c.execute("DELETE FROM gensen");
    db::PreparedStatement insert(
        c,
        "INSERT INTO gensen (code, dcode, dname, fct_code, kinmu, mid_kinmu, total_1, ken_ho, gensen_z, "
        "jyumin_z, koyo_ho, koyo_sho, total_s, kotu_hi, sub1, meat_back, total_t) "
        "VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Days and minutes are stored as their raw counts; fct_code is always written as an empty
    // string.
    for (const WithholdingRow& w : rows)
        insert.run({w.code, w.dcode, w.dname, w.kinmu.count(), w.mid_kinmu.count(), w.total_1, w.ken_ho, w.gensen_z,
                    w.jyumin_z, w.koyo_ho, w.koyo_sho, w.total_s, w.kotu_hi, w.sub1, w.meat_back, w.total_t});
}

}  // namespace yearend
