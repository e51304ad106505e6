/*
 * Writes many rows into a SQLite table in one job, inserting or updating by rowid, and checks each
 * value against the kind recorded for its column. insertRows and updateRows build the statement
 * and pass it to write. write looks up the column kinds and turns the triggers off only when the
 * table has no triggers besides the kind triggers. For each row it calls the caller's fill, which
 * binds values through RowValues, then steps and resets the statement.
 */
#include "db/rowwriter.h"

#include <sqlite3.h>

#include "db/connection.h"
#include "internal.h"
#include "rtl/errors.h"

namespace db {

namespace {

[[noreturn]] void wrongKind(const std::string& column, FieldKind kind, const Value& v) {
    // Callers raise this only for integer or DateTime kinds, so anything other than an integer
    // kind is reported as a date.
    const std::string what = isIntegerKind(kind) ? "整数" : "日付";
    throw rtl::DatabaseError("列 '" + column + "' には" + what + "しか書き込めません (値 '" + v.toString() + "')。");
}

// The connection's triggers off for as long as this lives, then as they were.
class TriggersOff {
public:
    // Passing -1 only reads the current setting into was_; the destructor puts that setting back,
    // even when an exception unwinds.
    TriggersOff(sqlite3* h, bool off) : h_(h) {
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &was_);
        if (off) sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    }
    ~TriggersOff() { sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_TRIGGER, was_, nullptr); }
    TriggersOff(const TriggersOff&) = delete;
    TriggersOff& operator=(const TriggersOff&) = delete;

private:
    sqlite3* h_;
    // Used if the query leaves it unwritten.
    int was_ = 1;
};

}  // namespace

void RowValues::set(int column, const Value& v) {
    const FieldKind kind = kinds_[static_cast<std::size_t>(column)];
    // NULL is always allowed. Integer kinds take only integer Values, while DateTime takes any
    // number: 45000.5 passes for DateTime and is refused for an integer kind.
    if (!v.isNull() && ((isIntegerKind(kind) && !v.isInteger()) || (kind == FieldKind::DateTime && !v.isNumber())))
        wrongKind(names_[static_cast<std::size_t>(column)], kind, v);
    // Columns are 0-based, but SQLite bind positions start at 1.
    detail::bindOne(st_, column + 1, v);
}

// A whole number is bound without a kind check.
void RowValues::set(int column, long long v) { sqlite3_bind_int64(st_, column + 1, v); }

void RowValues::set(int column, double v) {
    const FieldKind kind = kinds_[static_cast<std::size_t>(column)];
    if (isIntegerKind(kind)) wrongKind(names_[static_cast<std::size_t>(column)], kind, Value(v));
    sqlite3_bind_double(st_, column + 1, v);
}

void RowValues::setText(int column, std::string_view text) {
    const FieldKind kind = kinds_[static_cast<std::size_t>(column)];
    if (isIntegerKind(kind) || kind == FieldKind::DateTime)
        wrongKind(names_[static_cast<std::size_t>(column)], kind, Value(text));
    // SQLITE_STATIC means the bytes are not copied, so the text must stay alive until the row is
    // stepped after fill returns.
    sqlite3_bind_text(st_, column + 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void RowValues::setNull(int column) { sqlite3_bind_null(st_, column + 1); }

long long RowWriter::insertRows(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                                std::size_t count, const std::function<void(std::size_t, RowValues&)>& fill) {
    std::string list, marks;
    for (const std::string& name : columns) {
        // For columns a and b this builds both names quoted and marks "?, ?".
        list += (list.empty() ? "" : ", ") + quoteIdentifier(name);
        marks += marks.empty() ? "?" : ", ?";
    }
    return write(c, table, columns, "INSERT INTO " + quoteIdentifier(table) + " (" + list + ") VALUES (" + marks + ")",
                 count, [&](std::size_t i, RowValues& v) {
                     fill(i, v);
                     // Inserts bind no rowid, so the returned value is ignored.
                     return 0LL;
                 });
}

long long RowWriter::updateRows(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                                std::size_t count, const std::function<long long(std::size_t, RowValues&)>& fill) {
    std::string set;
    // The rowid fill returns is bound after the SET values: with 3 columns it is parameter 4.
    for (const std::string& name : columns) set += (set.empty() ? "" : ", ") + quoteIdentifier(name) + " = ?";
    return write(c, table, columns, "UPDATE " + quoteIdentifier(table) + " SET " + set + " WHERE rowid = ?", count,
                 fill, true);
}

long long RowWriter::write(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                           const std::string& sql, std::size_t count,
                           const std::function<long long(std::size_t, RowValues&)>& fill, bool byRowid) {
    c.ensureConnected();
    sqlite3* h = c.handle_;
    const std::vector<ColumnInfo> info = c.columns(table);
    std::vector<FieldKind> kinds;
    for (const std::string& name : columns) {
        const ColumnInfo* found = nullptr;
        for (const ColumnInfo& ci : info)
            if (detail::sameName(ci.name, name)) found = &ci;
        // Every named column must exist before anything is written; if several match, the last one
        // found wins.
        if (!found) throw rtl::DatabaseError("列 '" + name + "' が見つかりません。");
        kinds.push_back(found->kind);
    }
    // Only the kind triggers may be left out; any other trigger of the table runs.
    const Value others = c.scalar(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE "
        "AND substr(name, 1, 10) <> 'jet_kinds_'",
        {table});
    // All rows or none: a refused value, a failed check or a write from the
    // fill takes back every row of this call.
    Connection::Job job(c);
    // Triggers are turned off only if the count came back as exactly integer 0.
    const TriggersOff triggers(h, others.isInteger() && others.integer() == 0);
    // Prepared once and reused for every row.
    detail::Statement st(h, sql);
    RowValues values(st.get(), kinds, columns);
    const int rowidPosition = static_cast<int>(columns.size()) + 1;
    long long written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const sqlite3_int64 before = sqlite3_total_changes64(h);
        const long long rowid = fill(i, values);
        // fill must not write to the database itself; a change in the total change count shows
        // that it did.
        if (sqlite3_total_changes64(h) != before)
            throw rtl::DatabaseError("テーブル '" + std::string(table) +
                                     "' の行を書き込む間に別の書き込みがありました。");
        if (byRowid) sqlite3_bind_int64(st.get(), rowidPosition, rowid);
        while (st.step()) {
        }
        // An update whose rowid matches no row adds 0.
        written += sqlite3_changes64(h);
        // sqlite3_reset keeps the bindings, so a column that fill leaves unset reuses the previous
        // row's value.
        sqlite3_reset(st.get());
    }
    job.commit();
    // Counted once per call, whatever the number of rows.
    ++c.changeCount_;
    return written;
}

}  // namespace db
