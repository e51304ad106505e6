// Reading the rows of a result by column name, with one set of rules for every
// store and printed form of the program:
//  - a column is found by its name (without case, as Jet names are) once per
//    statement; a name the statement does not return is an error naming it;
//  - NULL reads as 0 or "" (the optional reads keep it apart);
//  - a double read as a whole number is rounded half to even, as CLng and a
//    dataset field round it, so no amount depends on which reader read it;
//  - a text where a number is expected is an error naming the column and the
//    value (a number column never holds one: the kind checks refuse it);
//  - a number read as text is written as Value::toString writes it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/value.h"

struct sqlite3_stmt;

namespace db {

class Connection;
struct ResultSet;

// The columns of one result by name.
class ColumnIndex {
public:
    ColumnIndex() = default;
    explicit ColumnIndex(std::vector<std::string> names);
    // The position of the column `name`; raises rtl::DatabaseError naming it
    // when the result has no such column. The first of equal names wins.
    int operator[](std::string_view name) const;
    std::optional<int> find(std::string_view name) const;
    const std::string& name(int position) const { return names_[static_cast<std::size_t>(position)]; }
    int size() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> positions_;  // by upper-case name
};

// The rules for one value already read, `column` naming it in errors.
long long integerOf(const Value& v, std::string_view column);                         // NULL -> 0
std::optional<long long> optionalIntegerOf(const Value& v, std::string_view column);  // NULL -> none
double realOf(const Value& v, std::string_view column);                               // NULL -> 0
std::optional<double> optionalRealOf(const Value& v, std::string_view column);        // NULL -> none
inline std::string textOf(const Value& v) { return v.toString(); }                    // NULL -> ""
// A double as a whole number: rounded half to even (2.5 -> 2, 3.5 -> 4).
long long wholeNumber(double v, std::string_view column);

// The rows of one SELECT, or of a result already in memory, one at a time:
//
//     RowReader r(connection, "SELECT E_NO, E_NAME FROM emp_tanka");
//     const int number = r.column("E_NO"), name = r.column("E_NAME");
//     while (r.next()) use(r.integer(number), r.text(name));
//
// A statement is read as SQLite hands its rows out, without copying them
// first; the connection keeps it compiled for the next reader of the same
// text (as Connection::select does).
class RowReader {
public:
    RowReader(Connection& connection, std::string_view sql, const Params& params = {});
    explicit RowReader(const ResultSet& rows);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    const ColumnIndex& columns() const { return *columns_; }
    // The position of a column, to read it on every row (see ColumnIndex).
    int column(std::string_view name) const { return (*columns_)[name]; }

    // Moves to the next row; false after the last one.
    bool next();

    // The values of the current row, by position.
    bool isNull(int column) const;
    long long integer(int column) const;
    std::optional<long long> optionalInteger(int column) const;
    double real(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::string text(int column) const;
    Value value(int column) const;

private:
    struct Statement;
    std::unique_ptr<Statement> statement_;  // reading a statement ...
    sqlite3_stmt* st_ = nullptr;
    std::shared_ptr<const ColumnIndex> statementColumns_;
    const ColumnIndex* columns_ = nullptr;
    const ResultSet* rows_ = nullptr;  // ... or a result in memory
    std::size_t row_ = 0;
    bool started_ = false;
    bool pending_ = false;  // the statement's first step found a row
};

}  // namespace db
