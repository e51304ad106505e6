/*
 * Wraps an SQLite handle as a connection that opens a database file on first use, or fills a
 * read-only in-memory database from an external source, and runs statements with positional or
 * named parameters. The detail helpers convert between SQLite values and Value, bind parameters,
 * name result columns and turn SQLite's English error messages into Japanese text for
 * rtl::DatabaseError. A StatementCache keeps prepared SELECT, INSERT, UPDATE, DELETE and WITH
 * statements keyed by their SQL text and lends them out through Lease objects, which reset them
 * when they go; any other statement clears the cache. Jobs nest as one transaction with savepoints
 * inside it, and a rollback is passed on to every attached dataset that wrote during the job.
 * Datasets register through attach and detach so that close and the destructor can reach them.
 */
#include "db/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "db/dataset.h"
#include "internal.h"
#include "rtl/errors.h"
#include "rtl/strings.h"

namespace db {

// ---- shared helpers -----------------------------------------------------------

namespace detail {

// Converts a user function's argument: integers and floats keep their type, text and blobs both
// become a string of exactly sqlite3_value_bytes bytes (so embedded zero bytes survive), and NULL
// gives an empty Value. The text pointer is fetched before the byte count so the count measures
// the converted text.
Value fromSqlite(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return Value(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
    }
    default: return {};
    }
}

// Same mapping as fromSqlite, for column i of the current row of a stepped statement.
Value columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return Value(std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, i))));
    }
    default: return {};
    }
}

// Sets a user function's result; anything not null, integer or float goes back as text, and
// SQLITE_TRANSIENT makes SQLite copy it before the Value can go away.
void resultValue(sqlite3_context* ctx, const Value& v) {
    if (v.isNull()) sqlite3_result_null(ctx);
    else if (v.isInteger()) sqlite3_result_int64(ctx, v.integer());
    else if (v.isFloat()) sqlite3_result_double(ctx, v.real());
    else sqlite3_result_text(ctx, v.text().c_str(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
}

// Binds one value at a 1-based parameter index, with the same mapping as resultValue.
void bindOne(sqlite3_stmt* st, int i, const Value& v) {
    if (v.isNull()) sqlite3_bind_null(st, i);
    else if (v.isInteger()) sqlite3_bind_int64(st, i, v.integer());
    else if (v.isFloat()) sqlite3_bind_double(st, i, v.real());
    else sqlite3_bind_text(st, i, v.text().c_str(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
}

// Positional values (empty name) fill the parameter slots that have no name or a '?' name, in
// order; named values look up their slot, trying the prefixes ':', '@' and '$' when the name
// carries none. Example: for "WHERE a = :a AND b = ?" and params {("", 5), ("a", 1)}, slot 1 is
// skipped for the positional value, so 5 goes to slot 2 and "a" is found as ":a" in slot 1. The
// same name given twice simply binds again.
void bindParams(sqlite3_stmt* st, const Params& params) {
    const int n = sqlite3_bind_parameter_count(st);
    // Indexed by parameter number; slot 0 stays unused because SQLite numbers parameters from 1.
    std::vector<bool> bound(static_cast<size_t>(n) + 1, false);
    int nextPositional = 1;
    for (const auto& p : params) {
        int idx = 0;
        if (p.name.empty()) {
            // sqlite3_bind_parameter_name gives null for a plain '?' and "?NNN" for a numbered
            // one; named slots are passed over.
            while (nextPositional <= n) {
                const char* nm = sqlite3_bind_parameter_name(st, nextPositional);
                if (!nm || nm[0] == '?') break;
                ++nextPositional;
            }
            // More positional values than free slots.
            if (nextPositional > n) throw rtl::DatabaseError("SQL 文のパラメータより多くの値が指定されました。");
            idx = nextPositional++;
        } else {
            const std::string& nm = p.name;
            // A name that already carries its prefix must match exactly.
            if (nm[0] == ':' || nm[0] == '@' || nm[0] == '$' || nm[0] == '?') {
                idx = sqlite3_bind_parameter_index(st, nm.c_str());
            } else {
                // The first prefix that SQLite knows wins.
                for (const char* prefix : {":", "@", "$"}) {
                    idx = sqlite3_bind_parameter_index(st, (prefix + nm).c_str());
                    if (idx) break;
                }
            }
            if (!idx) throw rtl::DatabaseError("パラメータ '" + nm + "' が SQL 文にありません。");
        }
        bindOne(st, idx, p.value);
        bound[static_cast<size_t>(idx)] = true;
    }
    // Every slot must have a value by now; the error names the missing parameter, or '?' when it
    // has no name.
    for (int i = 1; i <= n; ++i) {
        if (!bound[static_cast<size_t>(i)]) {
            const char* nm = sqlite3_bind_parameter_name(st, i);
            throw rtl::DatabaseError(std::string("パラメータ '") + (nm ? nm : "?") + "' の値が設定されていません。");
        }
    }
}

namespace {
// True for a non-empty name that does not start with a digit and has only letters, digits, '_' or
// bytes of 0x80 and above, so multibyte UTF-8 names count as plain.
bool plainIdentifier(std::string_view s) {
    if (s.empty()) return false;
    unsigned char f = static_cast<unsigned char>(s[0]);
    if (std::isdigit(f)) return false;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!(u >= 0x80 || std::isalnum(u) || c == '_')) return false;
    }
    return true;
}
}  // namespace

// A column read straight from a table, or whose name is a plain identifier (an alias such as
// "total"), keeps its name; any other expression is named Expr plus 1000 + i - exprOffset.
// Example: in "SELECT a, b+1 FROM t" column 1 has no origin and "b+1" is not plain, so with offset
// 0 it becomes Expr1001.
std::string jetColumnName(sqlite3_stmt* st, int i, int exprOffset) {
    const char* name = sqlite3_column_name(st, i);
    const char* origin = sqlite3_column_origin_name(st, i);
    std::string n = name ? name : "";
    if (origin || plainIdentifier(n)) return n;
    return "Expr" + std::to_string(1000 + i - exprOffset);
}

namespace {
// substr clamps at the end, so a string shorter than the prefix compares false.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
}  // namespace

namespace {

// What is wrong with the database file itself, in words and naming the file;
// empty for failures of a statement. The file is the one the connection
// opened (none for an in-memory database).
std::string fileProblem(sqlite3* db, int rc) {
    // The extended code tells SQLITE_READONLY_DBMOVED apart from other read-only cases; without a
    // handle only rc itself is known.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    // SQLite gives an empty name for an in-memory or temporary database, which selects the wording
    // without a file name.
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    const std::string file = name && *name ? std::string(name) : std::string();
    const std::string it = file.empty() ? std::string("データベース") : "データベースファイル '" + file + "' ";
    // The low byte is the primary code, so every extended IOERR, BUSY or CORRUPT code falls into
    // its case.
    switch (code & 0xff) {
    case SQLITE_BUSY: return it + "は他のプログラムが使用中です。";
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DBMOVED)
            return it + "は他のプログラムによって置き換えられたため (最適化、年次データ作成など)、書き込めません。" +
                   "データベースを開き直して下さい。";
        return it + "は読み取り専用です (書き込みが許可されていません)。";
    case SQLITE_NOTADB:
        return (file.empty() ? std::string("データベース") : "'" + file + "' ") +
               "はこのプログラムのデータベースファイルではありません。";
    case SQLITE_CORRUPT: return it + "は壊れています。";
    case SQLITE_FULL:
        return (file.empty() ? std::string() : "データベースファイル '" + file + "' に書き込めません。") +
               "ディスクの空き容量が足りません。";
    case SQLITE_IOERR: {
        // Adds the operating system's reason when the handle recorded an errno.
        const int error = db ? sqlite3_system_errno(db) : 0;
        return it + "の読み書きに失敗しました。" + (error ? " (" + std::string(std::strerror(error)) + ")" : "");
    }
    case SQLITE_CANTOPEN: return it + "を開けません。";
    default: return {};
    }
}

}  // namespace

// Matches the prefixes of SQLite's English messages and rewrites them into Japanese naming the
// table, column or constraint; syntax errors also show the first 200 bytes of the SQL. Example:
// "no such column: qty" becomes the column-not-found message naming qty. Problems with the file
// come next, and any message with a non-ASCII byte is returned unchanged.
std::string translateError(sqlite3* db, int rc, std::string_view sql) {
    // Without a handle only the generic text for the code is available.
    std::string m = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    auto after = [&](std::string_view p) { return m.substr(p.size()); };
    if (startsWith(m, "no such table: ")) return "テーブル '" + after("no such table: ") + "' が見つかりません。";
    if (startsWith(m, "no such column: ")) return "列 '" + after("no such column: ") + "' が見つかりません。";
    if (startsWith(m, "table ") && m.find(" already exists") != std::string::npos) {
        // The table name lies between "table " and " already exists"; a double-quoted name loses
        // its quotes, so 'table "T" already exists' gives T.
        std::string t = m.substr(6, m.find(" already exists") - 6);
        if (t.size() > 1 && t.front() == '"') t = t.substr(1, t.size() - 2);
        return "テーブル '" + t + "' は既に存在します。";
    }
    if (startsWith(m, "duplicate column name: "))
        return "フィールド '" + after("duplicate column name: ") + "' は既に存在します。";
    if (startsWith(m, "CHECK constraint failed: ")) return after("CHECK constraint failed: ") + "。";
    if (startsWith(m, "NOT NULL constraint failed: "))
        return "フィールド '" + after("NOT NULL constraint failed: ") + "' に Null 値は入力できません。";
    if (startsWith(m, "UNIQUE constraint failed: "))
        return "主キーの値が重複しています (" + after("UNIQUE constraint failed: ") + ")。";
    if (startsWith(m, "no such function: ")) return "関数 '" + after("no such function: ") + "' が定義されていません。";
    if (m.find("syntax error") != std::string::npos || startsWith(m, "incomplete input"))
        return "SQL 文の構文エラーです (" + m + "): " + std::string(sql.substr(0, 200));
    if (std::string problem = fileProblem(db, rc); !problem.empty()) return problem;
    // Messages of the user functions (already Japanese) pass as they are.
    for (unsigned char c : m)
        if (c >= 0x80) return m;
    return "データベースエラー: " + m;
}

// Always throws; used wherever a failed SQLite call must end the operation.
void raise(sqlite3* db, int rc, std::string_view sql) { throw rtl::DatabaseError(translateError(db, rc, sql)); }

bool sameName(std::string_view a, std::string_view b) {
    // Different lengths can never match, which skips the character loop for most names.
    if (a.size() != b.size()) return false;
    // ASCII only, as the names are; the C library's tolower goes through the
    // locale at every character, and a field is looked up by name per value.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// A path beginning with "file:" is prefixed with "./" so SQLite cannot take it for a URI.
std::string sqliteFileName(const std::string& path) { return path.rfind("file:", 0) == 0 ? "./" + path : path; }

// A width of zero or less leaves the text whole.
std::string cutToWidth(std::string_view s, int n) {
    if (n <= 0) return std::string(s);
    return rtl::copy(s, 1, n);
}

}  // namespace detail

// ---- statements ---------------------------------------------------------------

namespace detail {

// Prepares exactly one statement: the unused tail may hold only whitespace and semicolons, so
// "SELECT 1;  " passes and "SELECT 1; SELECT 2" is refused. Empty SQL or SQL that is only a
// comment prepares to a null statement. With allowFailure each of these cases leaves st_ null
// instead of throwing.
Statement::Statement(sqlite3* h, std::string_view sql, bool allowFailure) : h_(h) {
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.data(), static_cast<int>(sql.size()), &st_, &tail);
    if (rc != SQLITE_OK) {
        // Finalizing a null statement does nothing, so this holds whether or not prepare left one.
        sqlite3_finalize(st_);
        st_ = nullptr;
        if (allowFailure) return;
        raise(h, rc, sql);
    }
    if (!st_) {
        if (allowFailure) return;
        throw rtl::DatabaseError("SQL 文がありません。");
    }
    std::string_view rest(tail, static_cast<size_t>(sql.data() + sql.size() - tail));
    while (!rest.empty() && (std::isspace(static_cast<unsigned char>(rest.front())) || rest.front() == ';'))
        rest.remove_prefix(1);
    if (!rest.empty()) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        if (allowFailure) return;
        throw rtl::DatabaseError("一度に実行できる SQL 文は 1 つだけです。");
    }
    // Kept only on success, for the error messages of step.
    sql_ = std::string(sql);
}

Statement::~Statement() { sqlite3_finalize(st_); }

// True for each row, false once the statement is done; any other code throws with the translated
// message and the SQL.
bool Statement::step() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raise(h_, rc, sql_);
}

// ---- kept statements ----------------------------------------------------------------

StatementCache::Lease::Lease(StatementCache* cache, Entry* entry, std::unique_ptr<Statement> own, std::string key)
    : cache_(cache), entry_(entry), own_(std::move(own)), key_(std::move(key)) {}

// Resets the statement and clears its bindings so the next user starts fresh; a cached entry goes
// back to the cache, while an owned statement is destroyed with the lease.
StatementCache::Lease::~Lease() {
    sqlite3_stmt* st = get();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (entry_) cache_->release(entry_, key_);
}

bool StatementCache::keeps(std::string_view sql) {
    std::size_t i = 0;
    while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
    std::size_t j = i;
    while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
    const std::string_view word = sql.substr(i, j - i);
    for (std::string_view kept : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (sameName(word, kept)) return true;
    return false;
}

// Statements that are not kept, and a kept statement that is already lent out (the same SQL run
// again while its rows are still being read), get a fresh statement owned by the lease. A free
// cached entry is lent as it is; a new one is prepared and stored.
StatementCache::Lease StatementCache::acquire(sqlite3* h, std::string_view sql) {
    if (!keeps(sql)) return Lease(this, nullptr, std::make_unique<Statement>(h, sql), {});
    std::string key(sql);
    if (auto it = entries_.find(key); it != entries_.end()) {
        Entry& e = it->second;
        if (e.busy) return Lease(this, nullptr, std::make_unique<Statement>(h, sql), {});
        e.busy = true;
        e.lastUse = ++clock_;
        return Lease(this, &e, nullptr, std::move(key));
    }
    // Prepared before anything is evicted or stored, so a failing prepare throws and leaves the
    // cache untouched.
    auto statement = std::make_unique<Statement>(h, sql);
    // At the limit, the least recently used entry that is not lent out is evicted; when all are
    // lent, the cache grows past the limit.
    if (entries_.size() >= limit_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (!it->second.busy && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != entries_.end()) entries_.erase(oldest);
    }
    // The lease keeps a pointer to this entry until it is released.
    Entry& e = entries_[key];
    e.statement = std::move(statement);
    e.busy = true;
    e.lastUse = ++clock_;
    return Lease(this, &e, nullptr, std::move(key));
}

// An entry cleared while it was lent out is erased only now that it comes back.
void StatementCache::release(Entry* entry, const std::string& key) {
    entry->busy = false;
    if (entry->dropped) entries_.erase(key);
}

// Entries lent out cannot go while a lease still uses them, so they are marked dropped and erased
// by release.
void StatementCache::clear() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.busy) {
            it->second.dropped = true;
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

}  // namespace detail

using detail::Statement;

namespace {

// sqlite3_exec runs each statement of a semicolon-separated list; its own error text is freed and
// the message is built from the handle instead.
void execPlain(sqlite3* h, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) detail::raise(h, rc, sql);
}

// Before the first database opens: SQLite's memory statistics take a global
// lock on every allocation, which costs a third of the time of a bulk
// import and serves nothing here. Too late (SQLite already started by
// someone else) it changes nothing.
void configureSqliteOnce() {
    // A function-local static is initialized once, even when several threads reach it first
    // together.
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)done;
}

std::string valueOf(const std::string& cs, std::string_view key) {
    // "Key=Value;Key='Value';Key=\"Value\"" (keys without case). A quoted value
    // may hold ';' and comes back without its quotes, as the provider reads it.
    size_t i = 0;
    // Example: in "Data Source='a;b.db';Mode=Read" the first pair is quoted, so its value is
    // a;b.db and the scan resumes after the ';' that follows the closing quote; looking up "mode"
    // then gives Read. The first matching key wins, and a missing key gives an empty string.
    while (i < cs.size()) {
        const size_t eq = cs.find('=', i);
        if (eq == std::string::npos) break;
        const std::string_view name = rtl::trimView(std::string_view(cs).substr(i, eq - i));
        size_t j = eq + 1;
        while (j < cs.size() && cs[j] == ' ') ++j;
        std::string value;
        if (j < cs.size() && (cs[j] == '\'' || cs[j] == '"')) {
            const char q = cs[j];
            size_t close = cs.find(q, j + 1);
            if (close == std::string::npos) close = cs.size();
            value = cs.substr(j + 1, close - j - 1);
            size_t semi = cs.find(';', close);
            i = semi == std::string::npos ? cs.size() : semi + 1;
        } else {
            size_t semi = cs.find(';', j);
            if (semi == std::string::npos) semi = cs.size();
            value = std::string(rtl::trimView(std::string_view(cs).substr(j, semi - j)));
            i = semi + 1;
        }
        if (detail::sameName(name, key)) return value;
    }
    return {};
}

}  // namespace

// ---- Connection ---------------------------------------------------------------

Connection::Connection() = default;
// Only stores the path; the file is opened on first use.
Connection::Connection(std::string path, Access access) { setDatabasePath(std::move(path), access); }

// Each dataset's back pointer is cleared before the handle closes, and disconnect rolls back any
// job still open.
Connection::~Connection() {
    for (Dataset* ds : datasets_) ds->conn_ = nullptr;
    disconnect();
}

// Text holding both '=' and ';' is read as key-value pairs, so "Data Source=x.db;Mode=Read" opens
// x.db read-only; anything else, even "Data Source=x.db" alone, is taken whole as the path.
void Connection::setConnectionString(std::string text) {
    if (connected()) close();
    connectionString_ = std::move(text);
    if (connectionString_.find('=') != std::string::npos && connectionString_.find(';') != std::string::npos) {
        path_ = valueOf(connectionString_, "Data Source");
        std::string mode = valueOf(connectionString_, "Mode");
        readOnly_ = detail::sameName(mode, "Read");
    } else {
        path_ = connectionString_;
        readOnly_ = false;
    }
}

// Without a separate connection text the path itself is recorded as the connection string.
void Connection::setDatabasePath(std::string path, Access access, std::string connectionText) {
    if (connected()) close();
    path_ = std::move(path);
    connectionString_ = connectionText.empty() ? path_ : std::move(connectionText);
    readOnly_ = access == Access::Read;
}

// Closes first, so the next open uses the new factory.
void Connection::setExternalSourceFactory(ExternalSourceFactory factory) {
    if (connected()) close();
    externalFactory_ = std::move(factory);
}

void Connection::open() { ensureConnected(); }

// Opens the database first if needed, so the handle returned is never null.
sqlite3* Connection::handle() {
    ensureConnected();
    return handle_;
}

// Does nothing once a handle exists. The file must already exist as a regular file, since neither
// route creates it. With a factory, the source's tables are copied into an in-memory database in
// one transaction and then made query-only; otherwise the file is opened and checked to be a
// database.
void Connection::ensureConnected() {
    if (handle_) return;
    configureSqliteOnce();
    if (path_.empty()) throw rtl::DatabaseError("データベースファイルが指定されていません。");
    std::error_code ec;
    // The error_code form does not throw; a folder or an unreadable path counts as not found.
    if (!std::filesystem::is_regular_file(path_, ec))
        throw rtl::DatabaseError("データベースファイル '" + path_ + "' が見つかりません。");

    if (externalFactory_) {
        std::unique_ptr<ExternalSource> src = externalFactory_(path_);
        if (!src) throw rtl::DatabaseError("データベースファイル '" + path_ + "' を開けません。");
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(h);
            throw rtl::DatabaseError("データベースを開けません。");
        }
        try {
            installJetDialect(h);
            // With double-quoted strings off, "name" is always an identifier and never a string
            // literal.
            sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
            sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            execPlain(h, "BEGIN");
            for (const std::string& name : src->tables()) {
                ExternalTable t = src->readTable(name);
                // A table without columns cannot be created and is skipped.
                if (t.columns.empty()) continue;
                std::string create = "CREATE TABLE " + quoteIdentifier(name) + " (";
                std::string insert = "INSERT INTO " + quoteIdentifier(name) + " VALUES (";
                for (size_t i = 0; i < t.columns.size(); ++i) {
                    create += (i ? ", " : "") + quoteIdentifier(t.columns[i]) + " LONGTEXT COLLATE JETTEXT";
                    insert += i ? ", ?" : "?";
                }
                execPlain(h, create + ")");
                Statement st(h, insert + ")");
                for (const auto& row : t.rows) {
                    // One prepared insert serves every row; reset before each row lets it run
                    // again.
                    sqlite3_reset(st.get());
                    for (size_t i = 0; i < t.columns.size(); ++i) {
                        // Cells beyond a short row, and empty cells, are stored as NULL.
                        if (i < row.size() && row[i])
                            sqlite3_bind_text(st.get(), static_cast<int>(i + 1), row[i]->c_str(),
                                              static_cast<int>(row[i]->size()), SQLITE_TRANSIENT);
                        else sqlite3_bind_null(st.get(), static_cast<int>(i + 1));
                    }
                    st.step();
                }
            }
            execPlain(h, "COMMIT");
            // Set after COMMIT, so the copy can no longer be written.
            execPlain(h, "PRAGMA query_only = ON");
        } catch (...) {
            // The handle is closed and handle_ stays null, so the next call tries again from
            // scratch.
            sqlite3_close_v2(h);
            throw;
        }
        handle_ = h;
        return;
    }

    sqlite3* h = nullptr;
    // Without SQLITE_OPEN_CREATE a file vanishing between the check and the open fails instead of
    // being created empty.
    const int flags = (readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(detail::sqliteFileName(path_).c_str(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string m = "データベースファイル '" + path_ + "' を開けません (" + sqlite3_errstr(rc) + ")。";
        sqlite3_close_v2(h);
        throw rtl::DatabaseError(m);
    }
    try {
        installJetDialect(h);
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Waits up to 5000 ms for another program's lock before failing with SQLITE_BUSY.
        sqlite3_busy_timeout(h, 5000);
        sqlite3_extended_result_codes(h, 0);
        // A first read tells a foreign or damaged file apart from a database.
        int check = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (check == SQLITE_NOTADB)
            throw rtl::DatabaseError("'" + path_ + "' はこのプログラムのデータベースファイルではありません。");
        if (check != SQLITE_OK) detail::raise(h, check, "");
        // A read-only handle cannot change the journal mode, so it keeps the file's own.
        if (!readOnly_) execPlain(h, "PRAGMA journal_mode = DELETE");
        execPlain(h, "PRAGMA synchronous = FULL");
        execPlain(h, "PRAGMA recursive_triggers = OFF");
    } catch (...) {
        sqlite3_close_v2(h);
        throw;
    }
    handle_ = h;
}

// Rolls back an open job, forgets its writers and drops cached statements before closing;
// sqlite3_close_v2 defers the actual close while a lease still holds a statement.
void Connection::disconnect() {
    if (!handle_) return;
    if (jobDepth_ > 0) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    jobDepth_ = 0;
    jobWriters_.clear();
    if (statements_) statements_->clear();
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

// Iterates over a copy, as a dataset's close may detach it and change datasets_.
void Connection::close() {
    std::vector<Dataset*> open = datasets_;
    for (Dataset* ds : open)
        if (ds->active()) ds->close();
    disconnect();
}

// An existing file is refused unless overwrite is set, in which case it is deleted first.
void Connection::createDatabaseFile(const std::string& path, bool overwrite) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (!overwrite) throw rtl::DatabaseError("データベースファイル '" + path + "' は既に存在します。");
        std::filesystem::remove(path, ec);
        if (ec) throw rtl::DatabaseError("データベースファイル '" + path + "' を削除できません。");
    }
    configureSqliteOnce();
    sqlite3* h = nullptr;
    int rc =
        sqlite3_open_v2(detail::sqliteFileName(path).c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The system's reason (no such folder, no write permission) tells the user what to mend.
        const int error = h ? sqlite3_system_errno(h) : 0;
        const std::string reason = error ? std::strerror(error) : sqlite3_errstr(rc);
        sqlite3_close_v2(h);
        throw rtl::DatabaseError("データベースファイル '" + path + "' を作成できません (" + reason + ")。");
    }
    // Writing the header makes the file a database at once.
    rc = sqlite3_exec(h, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 1;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h);
    if (rc != SQLITE_OK) throw rtl::DatabaseError("データベースファイル '" + path + "' を作成できません。");
}

// Returns the number of rows changed, or 0 for a statement that only reads. A statement the cache
// does not keep runs on its own, and the cache is cleared when it finishes, even if it throws.
long long Connection::executeNative(std::string_view sql, const Params& params) {
    ensureConnected();
    if (!detail::StatementCache::keeps(sql)) {
        // A view, a pragma or a schema change: statements kept so far may
        // no longer compile as they did.
        struct Drop {
            Connection& c;
            ~Drop() { c.statements().clear(); }
        } drop{*this};
        Statement st(handle_, sql);
        return runStatement(
            st.get(), [&] { return st.step(); }, params);
    }
    const detail::StatementCache::Lease st = statements().acquire(handle_, sql);
    return runStatement(
        st.get(), [&] { return st->step(); }, params);
}

// Binds, then steps to the end discarding any rows; only a statement that writes counts as a
// change.
template <class Step>
long long Connection::runStatement(sqlite3_stmt* st, Step&& step, const Params& params) {
    detail::bindParams(st, params);
    const bool reads = sqlite3_stmt_readonly(st) != 0;
    while (step()) {
    }
    if (reads) return 0;
    ++changeCount_;
    return sqlite3_changes64(handle_);
}

// The cache is created on first use.
detail::StatementCache& Connection::statements() {
    if (!statements_) statements_ = std::make_unique<detail::StatementCache>();
    return *statements_;
}

// Statements that parseJetDdl does not recognize run natively; a recognized one runs inside a Job,
// so the schema change and its triggers commit together or not at all. It returns 0.
long long Connection::execute(std::string_view sql, const Params& params) {
    ensureConnected();
    DdlPlan plan = parseJetDdl(sql);
    if (plan.kind == DdlPlan::Kind::None) return executeNative(sql, params);
    if (!params.empty()) throw rtl::DatabaseError("DDL 文にはパラメータを指定できません。");
    statements().clear();
    Job job(*this);
    switch (plan.kind) {
    case DdlPlan::Kind::CreateTable: {
        execPlain(handle_, sqliteCreateTable(plan));
        for (const auto& s : sqliteKindTriggers(plan.table, plan.columns)) execPlain(handle_, s);
        break;
    }
    case DdlPlan::Kind::AlterAdd:
        if (!tableExists(plan.table)) throw rtl::DatabaseError("テーブル '" + plan.table + "' が見つかりません。");
        for (const auto& c : plan.columns)
            execPlain(handle_,
                      "ALTER TABLE " + quoteIdentifier(plan.table) + " ADD COLUMN " + sqliteColumnDefinition(c));
        // Triggers are rebuilt from the table's columns as they are after the addition.
        regenerateTriggers(plan.table);
        break;
    case DdlPlan::Kind::AlterDrop:
        // The triggers are regenerated with no columns before the columns go, then again from the
        // columns left.
        for (const auto& s : sqliteKindTriggers(plan.table, {})) execPlain(handle_, s);
        for (const auto& c : plan.dropped)
            execPlain(handle_, "ALTER TABLE " + quoteIdentifier(plan.table) + " DROP COLUMN " + quoteIdentifier(c));
        regenerateTriggers(plan.table);
        break;
    case DdlPlan::Kind::DropTable: execPlain(handle_, "DROP TABLE " + quoteIdentifier(plan.table)); break;
    case DdlPlan::Kind::None: break;
    }
    job.commit();
    ++changeCount_;
    return 0;
}

// Rebuilds the triggers from the stored columns; a column with an unparseable type comes back from
// columns as Text of width 0.
void Connection::regenerateTriggers(const std::string& table) {
    std::vector<ColumnSpec> specs;
    for (const auto& c : columns(table)) {
        ColumnSpec s;
        s.name = c.name;
        s.kind = c.kind;
        s.width = c.width;
        specs.push_back(s);
    }
    for (const auto& s : sqliteKindTriggers(table, specs)) execPlain(handle_, s);
}

// Reads the table's stored CREATE statement, found without regard to case; a missing table reports
// false.
bool Connection::kindChecksOutdated(std::string_view table) {
    const Value sql = scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table});
    return sql.isText() && hasOutdatedKindChecks(sql.text());
}

// Recreates the table under its stored name with the same columns, so its kind checks are
// generated anew, keeping every row and its rowid; all of it happens in one job. An unsupported
// column type throws before anything changes.
void Connection::renewKindChecks(std::string_view table) {
    ensureConnected();
    const Value stored =
        scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {table});
    if (!stored.isText()) throw rtl::DatabaseError("テーブル '" + std::string(table) + "' が見つかりません。");
    DdlPlan plan;
    plan.kind = DdlPlan::Kind::CreateTable;
    plan.table = stored.text();
    std::string list;
    for (const auto& row : select("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", {stored}).rows) {
        ColumnSpec c;
        c.name = row[0].text();
        const std::string type = row[1].isText() ? row[1].text() : std::string();
        if (!parseJetType(type, c.kind, c.width))
            throw rtl::DatabaseError("列 '" + c.name + "' の型 '" + type + "' はサポートされていません");
        c.notNull = row[2].isInteger() && row[2].integer() != 0;
        c.primaryKey = row[3].isInteger() && row[3].integer() != 0;
        plan.columns.push_back(c);
        list += (list.empty() ? "" : ", ") + quoteIdentifier(c.name);
    }
    const std::string qt = "main." + quoteIdentifier(plan.table);
    statements().clear();
    Job job(*this);
    // The rows wait in the temporary database, so the file does not grow by a
    // second copy of the table.
    execPlain(handle_, "DROP TABLE IF EXISTS temp.tallyra_kept_rows");
    // The rowid is saved as a column, since CREATE TABLE AS would not keep it.
    execPlain(handle_, "CREATE TEMP TABLE tallyra_kept_rows AS SELECT rowid AS tallyra_rowid, " + list + " FROM " + qt);
    execPlain(handle_, "DROP TABLE " + qt);
    execPlain(handle_, sqliteCreateTable(plan));
    for (const auto& s : sqliteKindTriggers(plan.table, plan.columns)) execPlain(handle_, s);
    // Rows go back in rowid order with their old rowids.
    execPlain(handle_, "INSERT INTO " + qt + " (rowid, " + list + ") SELECT tallyra_rowid, " + list +
                           " FROM temp.tallyra_kept_rows ORDER BY tallyra_rowid");
    execPlain(handle_, "DROP TABLE temp.tallyra_kept_rows");
    job.commit();
    ++changeCount_;
}

// Collects every row of the statement. The statement is stepped once before the column names are
// read; a statement that writes (for example with RETURNING) counts as a change.
ResultSet Connection::select(std::string_view sql, const Params& params) {
    ensureConnected();
    const detail::StatementCache::Lease st = statements().acquire(handle_, sql);
    detail::bindParams(st.get(), params);
    ResultSet r;
    // The columns after the first step, which compiles a kept statement anew
    // when another program has changed the schema since.
    bool more = st->step();
    const int n = sqlite3_column_count(st.get());
    for (int i = 0; i < n; ++i) r.columns.push_back(detail::jetColumnName(st.get(), i));
    for (; more; more = st->step()) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) row.push_back(detail::columnValue(st.get(), i));
        r.rows.push_back(std::move(row));
    }
    if (!sqlite3_stmt_readonly(st.get())) ++changeCount_;
    return r;
}

// The first column of the first row, or a null Value when there is no row.
Value Connection::scalar(std::string_view sql, const Params& params) {
    ResultSet r = select(sql, params);
    if (r.rows.empty() || r.rows[0].empty()) return {};
    return r.rows[0][0];
}

// Tables and views both count, matched without regard to case.
bool Connection::tableExists(std::string_view name) {
    Value v = scalar("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE",
                     {Value(name)});
    return v.isInteger() && v.integer() > 0;
}

// Leaves out SQLite's internal tables and sorts with the JETTEXT collation.
std::vector<std::string> Connection::tableNames() {
    std::vector<std::string> out;
    ResultSet r = select(
        "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' "
        "ORDER BY name COLLATE JETTEXT");
    for (auto& row : r.rows) out.push_back(row[0].text());
    return out;
}

std::vector<ColumnInfo> Connection::columns(std::string_view table) {
    ResultSet r = select("SELECT name, type FROM pragma_table_info(?)", {Value(table)});
    if (r.rows.empty() && !tableExists(table))
        throw rtl::DatabaseError("テーブル '" + std::string(table) + "' が見つかりません。");
    std::vector<ColumnInfo> out;
    for (auto& row : r.rows) {
        ColumnInfo c;
        c.name = row[0].text();
        c.declaredType = row[1].isText() ? row[1].text() : std::string();
        if (!parseJetType(c.declaredType, c.kind, c.width)) {
            c.kind = FieldKind::Text;
            c.width = 0;
        }
        out.push_back(c);
    }
    return out;
}

// Adding the same dataset twice has no effect.
void Connection::attach(Dataset* ds) {
    if (std::find(datasets_.begin(), datasets_.end(), ds) == datasets_.end()) datasets_.push_back(ds);
}

// Also removed from the writers, so a later rollback never reaches it.
void Connection::detach(Dataset* ds) {
    datasets_.erase(std::remove(datasets_.begin(), datasets_.end(), ds), datasets_.end());
    jobWriters_.erase(std::remove(jobWriters_.begin(), jobWriters_.end(), ds), jobWriters_.end());
}

// Inside a job each dataset is recorded once as a writer, so a rollback can tell it.
void Connection::noteWrite(Dataset* ds) {
    ++changeCount_;
    if (jobDepth_ > 0 && ds && std::find(jobWriters_.begin(), jobWriters_.end(), ds) == jobWriters_.end())
        jobWriters_.push_back(ds);
}

// Iterates over a copy, as a dataset's rollback may detach it; only datasets still attached are
// told. The writers stay recorded while an outer job is open, since it can still roll back too.
void Connection::rolledBack() {
    ++changeCount_;
    std::vector<Dataset*> writers = jobWriters_;
    for (Dataset* ds : writers) {
        if (std::find(datasets_.begin(), datasets_.end(), ds) != datasets_.end()) ds->rolledBack();
    }
    if (jobDepth_ == 0) jobWriters_.clear();
}

// ---- Job --------------------------------------------------------------------------

Connection::Job::Job(Connection& connection) : c_(connection) {
    // The outermost job on a writable file in autocommit mode begins with BEGIN IMMEDIATE, taking
    // the write lock at once; nested jobs, read-only or in-memory databases and transactions
    // opened by plain SQL get a savepoint named by a running counter.
    c_.ensureConnected();
    if (c_.jobDepth_ == 0 && !c_.readOnly_ && !c_.externalFactory_ && sqlite3_get_autocommit(c_.handle_)) {
        execPlain(c_.handle_, "BEGIN IMMEDIATE");
    } else {
        name_ = "tallyra_job_" + std::to_string(++c_.jobCounter_);
        execPlain(c_.handle_, "SAVEPOINT " + name_);
    }
    ++c_.jobDepth_;
}

// A second commit does nothing; committing after the connection closed or the jobs were unwound
// throws. The writers are forgotten only when the outermost job ends.
void Connection::Job::commit() {
    if (done_) return;
    if (!c_.handle_ || c_.jobDepth_ == 0) throw rtl::DatabaseError("トランザクションは既に終了しています。");
    execPlain(c_.handle_, name_.empty() ? std::string("COMMIT") : "RELEASE " + name_);
    done_ = true;
    if (--c_.jobDepth_ == 0) c_.jobWriters_.clear();
}

// An uncommitted job rolls back: a savepoint is rolled back to and then released so it leaves the
// stack. Nothing happens when the connection has already closed, as disconnect rolled back and
// reset the depth.
Connection::Job::~Job() {
    if (done_ || !c_.handle_ || c_.jobDepth_ == 0) return;
    if (name_.empty()) {
        sqlite3_exec(c_.handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(c_.handle_, ("ROLLBACK TO " + name_).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(c_.handle_, ("RELEASE " + name_).c_str(), nullptr, nullptr, nullptr);
    }
    --c_.jobDepth_;
    try {
        c_.rolledBack();
    } catch (...) {
        // A dataset that cannot re-read stays as it was; the database is consistent.
    }
}

}  // namespace db
