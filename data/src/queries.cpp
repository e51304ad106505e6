/*
 * Counts and small reads over the data module's shared queries. countRows loads new SQL and
 * parameters into a query, opens it and reads the single COUNT(*) value, then closes it and clears
 * the parameters on every exit. The count helpers all use dm.QueryCnt, and setEnvelopeMarks and
 * readPrintLayout reuse dm.Query1, so each call closes whatever those queries held before.
 */
#include "data/queries.h"

#include "data/DB_Acs.h"

namespace data {

long long countRows(db::Query& query, const std::vector<std::string>& lines, const db::Params& params) {
    query.close();
    query.sql().clear();
    for (const std::string& line : lines) query.sql().add(line);
    query.clearParams();
    // A parameter with an empty name is appended by position, filling the ? marks in order; a
    // named parameter is set by its name.
    for (const db::Param& p : params) {
        if (p.name.empty()) query.addParam(p.value);
        else query.setParam(p.name, p.value);
    }
    // Closes the query and clears its parameters on every exit, including a throw from open or
    // from the field read. The count is read before this runs.
    struct Closer {
        db::Query& q;
        ~Closer() {
            q.close();
            q.clearParams();
        }
    } closer{query};
    query.open();
    return query.fieldByName("Expr1000").asLargeInt();
}

long long countPayRecords(TDataModule1& dm, const std::string& key) {
    return countRows(dm.QueryCnt, {"SELECT COUNT(*) FROM sum_tran", "WHERE S_DATE = ?"}, {db::Value(key)});
}

long long countPaySlipRows(TDataModule1& dm, const std::string& key) {
    return countRows(dm.QueryCnt, {"SELECT COUNT(*) FROM sum_tran_t", "WHERE S_DATE = ?"}, {db::Value(key)});
}

long long countDeductionSlips(TDataModule1& dm, const std::string& key) {
    return countRows(dm.QueryCnt, {"SELECT COUNT(*) FROM minus_dat", "WHERE M_DATE = ?"}, {db::Value(key)});
}

// Both ends are converted by CvDate, and both are included in the range.
long long countWorkRecords(TDataModule1& dm, const std::string& from, const std::string& to) {
    return countRows(dm.QueryCnt,
                     {"SELECT COUNT(*) FROM kimu_tran", "WHERE K_DATE >= CvDate(?)", "AND K_DATE <= CvDate(?)"},
                     {db::Value(from), db::Value(to)});
}

void setEnvelopeMarks(TDataModule1& dm, bool marked) {
    db::Query& q = dm.Query1;
    q.close();
    q.sql().clear();
    q.clearParams();
    // There is no WHERE clause: every emp_tanka row gets the mark, including dropped employees.
    q.sql() << (marked ? "UpDate emp_tanka Set PRT_FLG = '1'" : "UpDate emp_tanka Set PRT_FLG = '0'");
    q.execSQL();
}

// Counts only marked rows whose E_DROPKBN is '1'.
long long countEnvelopes(TDataModule1& dm) {
    return countRows(dm.QueryCnt, {"SELECT COUNT(*) FROM emp_tanka", "WHERE PRT_FLG = '1' AND E_DROPKBN = '1'"});
}

// The settings and company tables are shared with the windows: one a window
// shows stays open on its row, with any change not yet saved.
std::string readRecYN(TDataModule1& dm) {
    // An empty table yields an empty string rather than a throw.
    db::Table& t = dm.sys_mas;
    return db::withOpen(t, [&] { return t.isEmpty() ? std::string() : t.fieldByName("REC_YN").asString(); });
}

std::string readClosingDay(TDataModule1& dm) {
    db::Table& t = dm.Company;
    return db::withOpen(t, [&] { return t.isEmpty() ? std::string() : t.fieldByName("締日").asString(); });
}

std::string readPrintLayout(TDataModule1& dm) {
    db::Query& q = dm.Query1;
    q.close();
    q.sql().clear();
    q.sql() << "SELECT * FROM sys_mas"
            << "WHERE SYS_CD = '1'";
    q.open();
    // Query1 is closed before returning, so the value is copied out into a string first.
    std::string value = q.fieldByName("PRT_FLG").asString();
    q.close();
    return value;
}

}  // namespace data
