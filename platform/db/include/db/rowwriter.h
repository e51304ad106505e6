// Writing many rows of one table through one statement compiled once, for
// the jobs that write thousands of rows in a transaction (the attendance rows
// of a period, the month's pay records).
//
// Any other write meets the table's kind triggers (see jet.h), which convert
// a value of the wrong kind, and SQLite runs a trigger's sub-program for every
// row written, even when there is nothing to convert. A row writer turns the
// connection's triggers off while it runs and holds the kinds itself, by
// refusing instead of converting: a whole-number column (long, short) takes
// whole numbers only, a date-time column numbers only (days since
// 1899-12-30); a value of another kind is an error naming the column, raised
// before the row is written. Everything else holds as for any statement: the
// checks of ranges and widths, the text columns' own conversions.
//
// The triggers stay on when the table has a trigger other than its kind
// triggers. The fill callback gives the values of one row and must not use
// the connection: a row written from there is caught (total_changes) and
// refused. Each call is one job: when anything fails, none of its rows stay
// (nor a row written from the fill), so nothing reaches the table past the
// triggers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

struct sqlite3_stmt;

namespace db {

class Connection;

// The values of the row being written, by the position of their column in
// the list given to insertRows or updateRows (0-based). A value stays set
// until it is set again; a column never set is NULL.
class RowValues {
public:
    void set(int column, const Value& v);
    void set(int column, long long v);
    void set(int column, double v);
    // Text without copying: the bytes stay unchanged until the row is written.
    void setText(int column, std::string_view text);
    void setNull(int column);

private:
    friend class RowWriter;
    RowValues(sqlite3_stmt* st, const std::vector<FieldKind>& kinds, const std::vector<std::string>& names)
        : st_(st), kinds_(kinds), names_(names) {}
    sqlite3_stmt* st_;
    const std::vector<FieldKind>& kinds_;
    const std::vector<std::string>& names_;
};

class RowWriter {
public:
    // INSERT INTO table (columns) VALUES (...), once for each of `count`
    // rows; fill(i, values) gives row i. Returns the rows inserted.
    static long long insertRows(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                                std::size_t count, const std::function<void(std::size_t, RowValues&)>& fill);
    // UPDATE table SET column = ?, ... WHERE rowid = ?, once for each of
    // `count` rows; fill(i, values) gives the values of row i and returns its
    // rowid. Returns the rows changed.
    static long long updateRows(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                                std::size_t count, const std::function<long long(std::size_t, RowValues&)>& fill);

private:
    static long long write(Connection& c, std::string_view table, const std::vector<std::string>& columns,
                           const std::string& sql, std::size_t count,
                           const std::function<long long(std::size_t, RowValues&)>& fill, bool byRowid = false);
};

}  // namespace db
