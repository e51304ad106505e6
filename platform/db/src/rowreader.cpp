/*
 * Reads query rows column by column, either live from a SQLite statement or from a ResultSet held
 * in memory, and converts values to integers, reals and text under one set of rules. ColumnIndex
 * maps names to positions, ignoring ASCII case. A statement's index is kept with its cache lease,
 * so later readers of the same SQL reuse it while the names match. next must be called before a
 * row is read, and the typed getters throw DatabaseError naming the column when a value is not a
 * number.
 */
#include "db/rowreader.h"

#include <sqlite3.h>

#include "db/connection.h"
#include "internal.h"
#include "rtl/errors.h"
#include "rtl/rounding.h"

namespace db {

namespace {

// Only ASCII a–z are upper-cased; other bytes, including multibyte UTF-8, are kept as they are.
std::string folded(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

[[noreturn]] void notANumber(std::string_view column, std::string_view text) {
    throw rtl::DatabaseError("列 '" + std::string(column) + "' の値 '" + std::string(text) +
                             "' は数値ではありません。");
}

}  // namespace

// ---- ColumnIndex ----------------------------------------------------------------------

ColumnIndex::ColumnIndex(std::vector<std::string> names) : names_(std::move(names)) {
    positions_.reserve(names_.size());
    // emplace keeps the first position when two names fold alike: "id" at 0 and "ID" at 2 both map
    // to 0.
    for (std::size_t i = 0; i < names_.size(); ++i) positions_.emplace(folded(names_[i]), static_cast<int>(i));
}

std::optional<int> ColumnIndex::find(std::string_view name) const {
    const auto it = positions_.find(folded(name));
    if (it == positions_.end()) return std::nullopt;
    return it->second;
}

int ColumnIndex::operator[](std::string_view name) const {
    if (const std::optional<int> i = find(name)) return *i;
    throw rtl::DatabaseError("列 '" + std::string(name) + "' が見つかりません。");
}

const ColumnIndex& ResultSet::columnIndex() const {
    // Built lazily, and rebuilt when the column count no longer matches the index.
    if (!index_ || index_->size() != static_cast<int>(columns.size()))
        index_ = std::make_shared<const ColumnIndex>(columns);
    return *index_;
}

// ---- the rules --------------------------------------------------------------------------

long long wholeNumber(double v, std::string_view column) {
    try {
        // Any ArithmeticError from rounding is reported as a non-number, with the value as text.
        return rtl::roundBankers(v);
    } catch (const rtl::ArithmeticError&) {
        notANumber(column, Value(v).toString());
    }
}

std::optional<long long> optionalIntegerOf(const Value& v, std::string_view column) {
    if (v.isNull()) return std::nullopt;
    // Integers pass unchanged, floats are rounded, and text or blobs throw.
    if (v.isInteger()) return v.integer();
    if (v.isFloat()) return wholeNumber(v.real(), column);
    notANumber(column, v.text());
}

// NULL reads as 0 here; callers that must tell it apart use optionalIntegerOf.
long long integerOf(const Value& v, std::string_view column) { return optionalIntegerOf(v, column).value_or(0); }

std::optional<double> optionalRealOf(const Value& v, std::string_view column) {
    if (v.isNull()) return std::nullopt;
    // isNumber covers integers too, which are widened to double.
    if (v.isNumber()) return v.real();
    notANumber(column, v.text());
}

double realOf(const Value& v, std::string_view column) { return optionalRealOf(v, column).value_or(0); }

// ---- RowReader --------------------------------------------------------------------------

struct RowReader::Statement {
    // Holds the cached statement for as long as the reader lives.
    detail::StatementCache::Lease lease;
};

RowReader::RowReader(Connection& connection, std::string_view sql, const Params& params) {
    connection.ensureConnected();
    statement_.reset(new Statement{connection.statements().acquire(connection.handle_, sql)});
    st_ = statement_->lease.get();
    detail::bindParams(st_, params);
    // A statement that may write is counted as a change before it runs.
    if (!sqlite3_stmt_readonly(st_)) ++connection.changeCount_;
    // The first step compiles the statement anew when another program has
    // changed the schema since it was kept: only then are its columns those
    // the rows have.
    pending_ = statement_->lease->step();
    // A kept statement keeps its columns by name for the next reader, as
    // long as it returns the same columns (another program may have changed
    // the table since).
    const int n = sqlite3_column_count(st_);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) names.push_back(detail::jetColumnName(st_, i));
    // May be null, in which case the index is built but not kept.
    std::shared_ptr<const ColumnIndex>* kept = statement_->lease.columns();
    if (kept && *kept && (*kept)->names() == names) {
        statementColumns_ = *kept;
    } else {
        statementColumns_ = std::make_shared<const ColumnIndex>(std::move(names));
        if (kept) *kept = statementColumns_;
    }
    columns_ = statementColumns_.get();
}

// No statement is set up, so every getter reads from the in-memory rows.
RowReader::RowReader(const ResultSet& rows) : columns_(&rows.columnIndex()), rows_(&rows) {}

RowReader::~RowReader() = default;

bool RowReader::next() {
    if (st_) {
        if (!started_) {
            started_ = true;
            // The first row was already stepped by the constructor, so its result is returned
            // without stepping again.
            return pending_;
        }
        return statement_->lease->step();
    }
    // The first call stays on row 0; with two rows, the calls return true, true, then false.
    if (started_) ++row_;
    started_ = true;
    return row_ < rows_->rows.size();
}

Value RowReader::value(int column) const {
    if (st_) return detail::columnValue(st_, column);
    // Column positions are 0-based, as in sqlite3_column_*.
    return rows_->rows[row_][static_cast<std::size_t>(column)];
}

bool RowReader::isNull(int column) const {
    if (st_) return sqlite3_column_type(st_, column) == SQLITE_NULL;
    return rows_->rows[row_][static_cast<std::size_t>(column)].isNull();
}

std::optional<long long> RowReader::optionalInteger(int column) const {
    if (!st_) return optionalIntegerOf(rows_->rows[row_][static_cast<std::size_t>(column)], columns_->name(column));
    switch (sqlite3_column_type(st_, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(st_, column));
    // A stored float is rounded the same way as in-memory values; TEXT and BLOB fall through to
    // the Value rules, which throw.
    case SQLITE_FLOAT: return wholeNumber(sqlite3_column_double(st_, column), columns_->name(column));
    default: return optionalIntegerOf(value(column), columns_->name(column));
    }
}

long long RowReader::integer(int column) const { return optionalInteger(column).value_or(0); }

std::optional<double> RowReader::optionalReal(int column) const {
    if (!st_) return optionalRealOf(rows_->rows[row_][static_cast<std::size_t>(column)], columns_->name(column));
    switch (sqlite3_column_type(st_, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    // An INTEGER is converted to double by SQLite.
    case SQLITE_FLOAT: return sqlite3_column_double(st_, column);
    default: return optionalRealOf(value(column), columns_->name(column));
    }
}

double RowReader::real(int column) const { return optionalReal(column).value_or(0); }

std::string RowReader::text(int column) const {
    if (!st_) return textOf(rows_->rows[row_][static_cast<std::size_t>(column)]);
    switch (sqlite3_column_type(st_, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        // The byte count is taken, so embedded zero bytes are kept; a null pointer, as for an
        // empty blob, gives "".
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, column)));
    }
    // Integers and floats are formatted through Value::toString.
    default: return value(column).toString();
    }
}

}  // namespace db
