/*
 * Runs a SELECT through SQLite, keeps the result rows in memory, and lets callers browse, filter,
 * locate and edit them through Field objects. Opening reads rows and column metadata (readRows),
 * maps persistent or dynamic fields onto the columns (buildFields), fills calculated values, and
 * builds visible_, the list of row indexes that the cursor cur_ walks. Editing copies a row into
 * buffer_ and marks changed columns in changed_. post writes those columns back to the single base
 * table by rowid and then rereads the row. State and data changes go to attached DataSource
 * objects unless disableControls is in effect. Navigation methods first call checkBrowseMode,
 * which posts or cancels a pending edit.
 */
#include "db/dataset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "db/connection.h"
#include "db/datasource.h"
#include "db/jet.h"
#include "filter.h"
#include "internal.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/format.h"
#include "rtl/rounding.h"
#include "rtl/strings.h"

namespace db {

namespace detail {

// Splits on ';', trims each part and drops empty ones, so "A; ;B;" gives {"A","B"} and an empty
// string gives an empty vector. The loop runs while i <= size so that the part after the last
// semicolon is handled. When no semicolon is left, semi becomes size and i moves past the end,
// which stops the loop. For "A;B", i goes 0 → 2 → 4.
std::vector<std::string> splitNames(std::string_view names) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= names.size()) {
        size_t semi = names.find(';', i);
        if (semi == std::string_view::npos) semi = names.size();
        std::string_view part = rtl::trimView(names.substr(i, semi - i));
        if (!part.empty()) out.emplace_back(part);
        i = semi + 1;
    }
    return out;
}

}  // namespace detail

using detail::sameName;
using detail::splitNames;

namespace {

// Name given to the injected rowid column so that it can sit at result column 0 and be skipped
// when the other columns are read.
constexpr const char* RowidAlias = "__tallyra_rowid__";

// Groups field kinds into three families so buildFields only rejects a field whose declared column
// belongs to a different family; kinds within one family are accepted.
enum class KindClass { Number, Date, Text };
KindClass classOf(FieldKind k) {
    if (isNumericKind(k)) return KindClass::Number;
    if (k == FieldKind::DateTime) return KindClass::Date;
    return KindClass::Text;
}

// "SELECT ..." -> "SELECT rowid AS __tallyra_rowid__, ...", or "" when the
// statement is not a plain single SELECT that could be written back.
std::string injectRowid(const std::string& sql) {
    // Skips leading whitespace, then requires "SELECT" in any case followed by whitespace.
    // "select*" fails because the character after the keyword is '*'.
    size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (rtl::upperCase(sql.substr(i, 6)) != "SELECT") return {};
    size_t after = i + 6;
    if (after < sql.size() && !std::isspace(static_cast<unsigned char>(sql[after]))) return {};
    // The keywords are searched in the whole upper-cased text, identifiers and literals included.
    // Any hit yields "", and the statement is then opened without a rowid.
    const std::string up = rtl::upperCase(sql);
    for (const char* kw : {"DISTINCT", "GROUP BY", "UNION", "INTERSECT", "EXCEPT", " JOIN "})
        if (up.find(kw) != std::string::npos) return {};
    // Inserts right after the keyword so that rowid becomes column 0: "SELECT a FROM t" becomes
    // "SELECT rowid AS __tallyra_rowid__, a FROM t".
    return sql.substr(0, after) + " rowid AS " + RowidAlias + "," + sql.substr(after);
}

// Shared throw for writes made outside Edit and Insert; [[noreturn]] lets callers use it as a
// plain guard.
[[noreturn]] void notEditing(const std::string& name) {
    throw rtl::DatabaseError("データセット '" + name + "' は編集モードでも挿入モードでもありません。");
}

}  // namespace

// ---- Dataset: set-up ------------------------------------------------------------

Dataset::Dataset(Connection* connection, std::string name) : conn_(connection), name_(std::move(name)) {
    // attach here and detach in the destructor and setConnection keep the connection's list in
    // step with which connection this dataset uses.
    if (conn_) conn_->attach(this);
}

// Data sources are told first, while the dataset is still attached to its connection.
Dataset::~Dataset() {
    for (DataSource* s : sources_) s->datasetGone();
    if (conn_) conn_->detach(this);
}

// Passing the current connection is a no-op, so an open dataset is not closed needlessly.
// Otherwise the dataset is closed before it leaves the old connection, because its rows came from
// that connection.
void Dataset::setConnection(Connection* c) {
    if (c == conn_) return;
    close();
    if (conn_) conn_->detach(this);
    conn_ = c;
    if (conn_) conn_->attach(this);
}

// Guard for field-definition changes, which are only allowed while closed; `what` is the phrase
// spliced into the message.
void Dataset::checkInactive(const char* what) const {
    if (active())
        throw rtl::DatabaseError(std::string("開いているデータセット '") + name_ + "' では" + what + "できません。");
}

// Creates a persistent Data field whose column_ is set only when buildFields binds it on open;
// index_ is its position in fields_. fieldsChanged follows every change to fields_ in this file,
// since findField's name map depends on it.
Field& Dataset::addField(const FieldDef& def) {
    checkInactive("フィールドを追加");
    auto f = std::unique_ptr<Field>(new Field());
    f->ds_ = this;
    f->name_ = def.name;
    f->kind_ = def.kind;
    f->width_ = def.width;
    f->displayFormat_ = def.displayFormat;
    f->editFormat_ = def.editFormat;
    f->role_ = FieldRole::Data;
    f->persistent_ = true;
    f->index_ = static_cast<int>(fields_.size());
    fields_.push_back(std::move(f));
    fieldsChanged();
    return *fields_.back();
}

// column_ of a calculated field indexes each row's calc vector. calcSlots_ counts these fields and
// is the size calcRow gives to calc, so two calculated fields get slots 0 and 1 and a calc of size
// 2.
Field& Dataset::addCalculatedField(const FieldDef& def) {
    Field& f = addField(def);
    f.role_ = FieldRole::Calculated;
    f.column_ = calcSlots_++;
    return f;
}

// column_ of a lookup field indexes lookups_, which holds the definition and the cached
// key-to-result map. Only name, kind, width and display format are copied into the field
// definition.
Field& Dataset::addLookupField(const LookupDef& def) {
    FieldDef fd;
    fd.name = def.name;
    fd.kind = def.kind;
    fd.width = def.width;
    fd.displayFormat = def.displayFormat;
    Field& f = addField(fd);
    f.role_ = FieldRole::Lookup;
    f.column_ = static_cast<int>(lookups_.size());
    LookupSlot slot;
    slot.def = def;
    lookups_.push_back(std::move(slot));
    return f;
}

// lookups_ and calcSlots_ are reset along with the fields because the column_ values of lookup and
// calculated fields index into them.
void Dataset::clearFieldDefs() {
    checkInactive("フィールドを削除");
    fields_.clear();
    fieldsChanged();
    lookups_.clear();
    calcSlots_ = 0;
}

// Bounds-checked access by position; a negative or too-large index throws instead of returning a
// dangling reference.
Field& Dataset::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw rtl::DatabaseError("フィールド番号 " + std::to_string(index) + " は範囲外です。");
    return *fields_[static_cast<size_t>(index)];
}

namespace {
// Upper-cases ASCII letters only, so other bytes stay as they are and name matching is
// case-insensitive just for a–z.
std::string upperName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

Field* Dataset::findField(std::string_view name) {
    // Every read and write of a field by its name comes here: a map, kept
    // while the fields stay as they are, finds the first field of the name.
    if (indexedVersion_ != fieldsVersion_) {
        fieldIndex_.clear();
        for (size_t i = 0; i < fields_.size(); ++i)
            fieldIndex_.emplace(upperName(fields_[i]->name_), static_cast<int>(i));
        indexedVersion_ = fieldsVersion_;
    }
    // The wanted name is upper-cased the same way as the map keys, so "amount" finds a field named
    // "Amount".
    const auto it = fieldIndex_.find(upperName(name));
    return it == fieldIndex_.end() ? nullptr : fields_[static_cast<size_t>(it->second)].get();
}

// Throwing variant of findField, for callers that need the field to exist.
Field& Dataset::fieldByName(std::string_view name) {
    if (Field* f = findField(name)) return *f;
    throw rtl::DatabaseError("フィールド '" + std::string(name) + "' が見つかりません。");
}

// Returns names in fields_ order; while the dataset is open this includes dynamic fields.
std::vector<std::string> Dataset::fieldNames() const {
    std::vector<std::string> out;
    for (auto& f : fields_) out.push_back(f->name_);
    return out;
}

// ---- Dataset: reading --------------------------------------------------------------

void Dataset::readRows(std::vector<Row>& rows, std::vector<Column>& cols, bool& updatable, std::string& baseTable) {
    // Parameters are filled by selectSql and bound below, so both must come from the same call.
    if (!conn_) throw rtl::DatabaseError("データセット '" + name_ + "' に接続が設定されていません。");
    Params params;
    const std::string sql = selectSql(params);
    sqlite3* h = conn_->handle();

    std::unique_ptr<detail::Statement> st;
    bool withRowid = false;
    // Tries the rowid-injected text first. If that does not prepare (get() is null), the original
    // text is used and the dataset cannot be updatable.
    const std::string injected = injectRowid(sql);
    if (!injected.empty()) {
        st = std::make_unique<detail::Statement>(h, injected, true);
        if (st->get()) {
            withRowid = true;
        } else {
            st.reset();
        }
    }
    if (!st) st = std::make_unique<detail::Statement>(h, sql);
    sqlite3_stmt* s = st->get();
    detail::bindParams(s, params);
    const int n = sqlite3_column_count(s);
    if (n == 0) throw rtl::DatabaseError("この SQL 文は行を返しません: " + sql.substr(0, 200));
    // Only statements SQLite reports as read-only can be opened, so a data-changing statement is
    // rejected before any row is stepped.
    if (!sqlite3_stmt_readonly(s))
        throw rtl::DatabaseError("データを変更する SQL 文は開けません。ExecSQL を使います。");
    // first is 1 when column 0 is the injected rowid, and every column loop starts from it.
    const int first = withRowid ? 1 : 0;

    cols.clear();
    updatable = false;
    baseTable.clear();
    std::string table;
    // The dataset can be written back only if rowid and every column come from one table and each
    // column has an origin name. In "SELECT a, b+1 FROM t", b+1 has no origin, so single becomes
    // false.
    bool single = withRowid;
    if (withRowid) {
        // The table of the rowid column is the candidate base table that every other column must
        // match.
        const char* t = sqlite3_column_table_name(s, 0);
        if (t) table = t;
        else single = false;
    }
    for (int i = first; i < n; ++i) {
        Column c;
        c.name = detail::jetColumnName(s, i, first);
        const char* origin = sqlite3_column_origin_name(s, i);
        const char* tname = sqlite3_column_table_name(s, i);
        if (origin) c.origin = origin;
        if (!origin || !tname || table != tname) single = false;
        const char* decl = sqlite3_column_decltype(s, i);
        if (decl && parseJetType(decl, c.kind, c.width)) c.declared = true;
        cols.push_back(c);
    }
    // Even with a single base table, a read-only connection keeps the dataset non-updatable.
    if (single && !table.empty()) {
        updatable = !conn_->readOnly();
        baseTable = table;
    }

    rows.clear();
    long long position = 0;
    while (st->step()) {
        Row r;
        ++position;
        // The real rowid is used when column 0 holds an integer; otherwise the 1-based fetch
        // position stands in.
        if (withRowid && sqlite3_column_type(s, 0) == SQLITE_INTEGER) r.rowid = sqlite3_column_int64(s, 0);
        else r.rowid = position;
        r.data.reserve(static_cast<size_t>(n - first));
        for (int i = first; i < n; ++i) r.data.push_back(detail::columnValue(s, i));
        rows.push_back(std::move(r));
    }
    // For results that cannot be written back, rowids are renumbered 1..n so that bookmarks of
    // these rows are plain positions.
    if (!updatable)
        for (size_t i = 0; i < rows.size(); ++i) rows[i].rowid = static_cast<long long>(i) + 1;

    // Columns without a declared type take the kind of their values.
    for (size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].declared) continue;
        // Traced: values 1 and 2.5 give Double, 1 and "x" give Text, and all-integer or all-null
        // columns give Long, with width 0.
        bool anyReal = false, anyText = false;
        for (const auto& r : rows) {
            const Value& v = r.data[c];
            anyReal |= v.isFloat();
            anyText |= v.isText();
        }
        cols[c].kind = anyText ? FieldKind::Text : anyReal ? FieldKind::Double : FieldKind::Long;
        cols[c].width = 0;
    }
}

// Rebuilds fields for a new result: drops last open's dynamic fields, binds persistent Data fields
// to columns by name, or creates one dynamic field per column when no persistent Data field
// exists, then renumbers and checks lookup keys.
void Dataset::buildFields() {
    // Drop the dynamic fields of a previous open.
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](auto& f) { return !f->persistent_; }),
                  fields_.end());
    fieldsChanged();
    bool anyPersistentData = false;
    for (auto& f : fields_) {
        if (f->role_ != FieldRole::Data) continue;
        anyPersistentData = true;
        int found = -1;
        for (size_t c = 0; c < cols_.size(); ++c)
            if (sameName(cols_[c].name, f->name_)) {
                found = static_cast<int>(c);
                break;
            }
        if (found < 0) throw rtl::DatabaseError("フィールド '" + f->name_ + "' が見つかりません。");
        const Column& col = cols_[static_cast<size_t>(found)];
        // Kind families are only checked for columns with a declared type, since undeclared column
        // kinds were guessed from the values.
        if (col.declared && classOf(col.kind) != classOf(f->kind_))
            throw rtl::DatabaseError("フィールド '" + f->name_ + "' の型が一致しません (定義: " + kindName(f->kind_) +
                                     ", 列: " + kindName(col.kind) + ")。");
        f->column_ = found;
        // A text field defined with width 0 takes the column's declared width.
        if (f->width_ == 0 && isTextKind(f->kind_)) f->width_ = col.width;
    }
    // With no persistent Data fields, every column gets a dynamic field, placed before the
    // persistent calculated and lookup fields: SELECT a, b with one calculated field c gives
    // fields a, b, c.
    if (!anyPersistentData) {
        std::vector<std::unique_ptr<Field>> dynamic;
        for (size_t c = 0; c < cols_.size(); ++c) {
            auto f = std::unique_ptr<Field>(new Field());
            f->ds_ = this;
            f->name_ = cols_[c].name;
            f->kind_ = cols_[c].kind;
            f->width_ = cols_[c].width;
            f->role_ = FieldRole::Data;
            f->column_ = static_cast<int>(c);
            dynamic.push_back(std::move(f));
        }
        for (auto& f : fields_) dynamic.push_back(std::move(f));
        fields_ = std::move(dynamic);
    }
    fieldsChanged();
    // Positions shift when dynamic fields are added in front, so index_ is renumbered.
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
    for (auto& f : fields_) {
        if (f->role_ != FieldRole::Lookup) continue;
        const LookupDef& d = lookups_[static_cast<size_t>(f->column_)].def;
        // The lookup key is resolved by name among all fields, dynamic ones included, and must not
        // be the lookup field itself.
        Field* key = findField(d.keyField);
        if (!key || key == f.get())
            throw rtl::DatabaseError("ルックアップフィールド '" + f->name_ + "' のキー '" + d.keyField +
                                     "' が見つかりません。");
    }
}

// Opening an active dataset does nothing. Rows are read into locals first, so a failing query
// leaves the dataset as it was.
void Dataset::open() {
    if (active()) return;
    std::vector<Row> rows;
    std::vector<Column> cols;
    bool upd = false;
    std::string base;
    readRows(rows, cols, upd, base);
    cols_ = std::move(cols);
    rows_ = std::move(rows);
    updatable_ = upd;
    baseTable_ = base;
    try {
        buildFields();
    } catch (...) {
        // A binding failure leaves the dataset closed and removes any dynamic fields already
        // created.
        cols_.clear();
        rows_.clear();
        fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](auto& f) { return !f->persistent_; }),
                      fields_.end());
        fieldsChanged();
        throw;
    }
    // Every cache marker is set to a value that lookupValue compares with conn_->changeCount(), so
    // each cache is reloaded against this open's data.
    for (auto& l : lookups_) l.loadedAt = ~0ull;
    // The filter is bound to this open's fields: without persistent fields they
    // are new objects of possibly other kinds (the SQL may have changed).
    filterTree_.reset();
    // The state is Browse before calculation and filtering, so onCalcFields sees an open dataset.
    // A throw from either closes the dataset again.
    state_ = DatasetState::Browse;
    try {
        for (auto& r : rows_) calcRow(r);
        applyFilter();
    } catch (...) {
        close();
        throw;
    }
    // The cursor starts on the first visible row, or at -1 with bof and eof both set when nothing
    // is visible.
    cur_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    modified_ = false;
    notifyState();
    notifyData(nullptr);
    if (afterOpen) afterOpen(*this);
    if (afterScroll) afterScroll(*this);
}

// beforeClose runs while rows and fields are still there. Afterwards only persistent fields
// remain, renumbered from 0.
void Dataset::close() {
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    state_ = DatasetState::Inactive;
    rows_.clear();
    visible_.clear();
    cols_.clear();
    buffer_ = Row{};
    changed_.clear();
    modified_ = false;
    cur_ = -1;
    bof_ = eof_ = true;
    updatable_ = false;
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](auto& f) { return !f->persistent_; }),
                  fields_.end());
    fieldsChanged();
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
    notifyState();
    notifyData(nullptr);
}

void Dataset::refresh() {
    if (!active()) throw rtl::DatabaseError("データセット '" + name_ + "' は開いていません。");
    checkBrowseMode();
    // The current row's rowid and cursor position are saved before rereading. checkBrowseMode has
    // already posted or cancelled any pending edit.
    const bool hadRow = cur_ >= 0;
    const long long mark = hadRow ? rows_[static_cast<size_t>(visible_[static_cast<size_t>(cur_)])].rowid : 0;
    // Whether to match by rowid is decided from the old result, because the rowids of a
    // non-updatable result are only positions.
    const bool byRowid = updatable_;
    const int oldPos = cur_;

    std::vector<Row> rows;
    std::vector<Column> cols;
    bool upd = false;
    std::string base;
    readRows(rows, cols, upd, base);
    // If the column names changed, a full close and open rebuilds the fields instead of reusing
    // the old column bindings.
    bool sameColumns = cols.size() == cols_.size();
    for (size_t i = 0; sameColumns && i < cols.size(); ++i) sameColumns = cols[i].name == cols_[i].name;
    if (!sameColumns) {
        close();
        open();
        return;
    }
    rows_ = std::move(rows);
    updatable_ = upd;
    baseTable_ = base;
    for (auto& l : lookups_) l.loadedAt = ~0ull;
    for (auto& r : rows_) calcRow(r);
    applyFilter();
    // The old position is kept and clamped: old cursor 5 with 3 visible rows gives 2. For
    // updatable data, the row with the saved rowid takes priority if it is still visible.
    cur_ = visible_.empty() ? -1 : std::min<int>(std::max(oldPos, 0), static_cast<int>(visible_.size()) - 1);
    if (hadRow && byRowid) {
        for (size_t i = 0; i < visible_.size(); ++i)
            if (rows_[static_cast<size_t>(visible_[i])].rowid == mark) {
                cur_ = static_cast<int>(i);
                break;
            }
    }
    bof_ = eof_ = visible_.empty();
    notifyData(nullptr);
}

// Called after a rollback: a pending edit is dropped without posting, because refresh's
// checkBrowseMode would otherwise write it, and then the rows are reread.
void Dataset::rolledBack() {
    if (!active()) return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        state_ = DatasetState::Browse;
        modified_ = false;
        buffer_ = Row{};
        notifyState();
    }
    refresh();
}

// The row that field reads and writes target: the row under calculation first, then the edit
// buffer, then the row under the cursor, or null when there is none.
Dataset::Row* Dataset::activeRow() {
    if (calcTarget_) return calcTarget_;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return &buffer_;
    if (cur_ < 0 || cur_ >= static_cast<int>(visible_.size())) return nullptr;
    return &rows_[static_cast<size_t>(visible_[static_cast<size_t>(cur_)])];
}

const Dataset::Row* Dataset::activeRow() const { return const_cast<Dataset*>(this)->activeRow(); }

// Maps the cursor to an index in rows_, or -1 when there is no current row.
int Dataset::rowIndex() const {
    if (cur_ < 0 || cur_ >= static_cast<int>(visible_.size())) return -1;
    return visible_[static_cast<size_t>(cur_)];
}

// Data fields read their column, and a missing column yields a null Value. Calculated fields read
// their calc slot. Lookup values are computed on each read.
Value Dataset::fieldValue(const Field& f, const Row& row) const {
    switch (f.role_) {
    case FieldRole::Data:
        return f.column_ >= 0 && static_cast<size_t>(f.column_) < row.data.size()
                   ? row.data[static_cast<size_t>(f.column_)]
                   : Value();
    case FieldRole::Calculated:
        return static_cast<size_t>(f.column_) < row.calc.size() ? row.calc[static_cast<size_t>(f.column_)] : Value();
    case FieldRole::Lookup: return lookupValue(f, row);
    }
    return {};
}

// The key-to-result map is reloaded whenever loadedAt differs from the connection's change count.
// The source is another dataset's SQL as a subquery, or a table. A null or unconvertible key, or a
// key with no entry, gives a null Value.
Value Dataset::lookupValue(const Field& f, const Row& row) const {
    LookupSlot& slot = lookups_[static_cast<size_t>(f.column_)];
    const Field* key = const_cast<Dataset*>(this)->findField(slot.def.keyField);
    if (!key) return {};
    const Value k = fieldValue(*key, row);
    if (k.isNull()) return {};
    if (slot.loadedAt != conn_->changeCount()) {
        Params params;
        std::string source;
        if (slot.def.lookupDataset) source = "(" + slot.def.lookupDataset->lookupSourceSql(params) + ")";
        else source = quoteIdentifier(slot.def.lookupTable);
        const std::string sql = "SELECT " + quoteIdentifier(slot.def.lookupKeyField) + ", " +
                                quoteIdentifier(slot.def.lookupResultField) + " FROM " + source;
        detail::Statement st(conn_->handle(), sql);
        detail::bindParams(st.get(), params);
        // Key kind comes from the declared type of the first column. Without one, it is Text if
        // any key is text and Long otherwise.
        FieldKind kk = FieldKind::Text;
        int w = 0;
        const char* decl = sqlite3_column_decltype(st.get(), 0);
        bool declared = decl && parseJetType(decl, kk, w);
        std::vector<std::pair<Value, Value>> pairs;
        while (st.step()) pairs.emplace_back(detail::columnValue(st.get(), 0), detail::columnValue(st.get(), 1));
        if (!declared) {
            kk = FieldKind::Long;
            for (auto& p : pairs)
                if (p.first.isText()) kk = FieldKind::Text;
        }
        // numericKey decides how keys are normalised by lookupKey, both for the cache and for the
        // probe below. Cache keys that do not normalise are left out.
        slot.numericKey = isNumericKind(kk);
        slot.values.clear();
        for (auto& p : pairs)
            if (auto nk = detail::lookupKey(p.first, slot.numericKey)) slot.values.emplace(*nk, p.second);
        slot.loadedAt = conn_->changeCount();
    }
    auto nk = detail::lookupKey(k, slot.numericKey);
    if (!nk) return {};
    auto it = slot.values.find(*nk);
    if (it == slot.values.end()) return {};
    // A text-kind lookup field returns its result converted to a string, whatever type the source
    // column held.
    if (isTextKind(f.kind_) && !it->second.isNull()) return Value(it->second.toString());
    return it->second;
}

// calc is reset to nulls before each calculation. While onCalcFields runs, calcTarget_ and the
// CalcFields state route field reads and writes to this row. The previous target and state are
// restored even when the handler throws, so nested calls unwind correctly.
void Dataset::calcRow(Row& row) {
    row.calc.assign(static_cast<size_t>(calcSlots_), Value());
    if (!onCalcFields || calcSlots_ == 0) return;
    Row* savedTarget = calcTarget_;
    const DatasetState saved = state_;
    calcTarget_ = &row;
    state_ = DatasetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        calcTarget_ = savedTarget;
        state_ = saved;
        throw;
    }
    calcTarget_ = savedTarget;
    state_ = saved;
}

// During CalcFields only calculated fields may be set, into the row being calculated. Otherwise
// only Data fields can change, and only in Edit or Insert. Each change marks the column in
// changed_ so that writeRow includes it, and calculated values are refreshed.
void Dataset::setFieldValue(Field& f, Value v) {
    if (!active()) throw rtl::DatabaseError("データセット '" + name_ + "' は開いていません。");
    if (state_ == DatasetState::CalcFields) {
        if (f.role_ != FieldRole::Calculated)
            throw rtl::DatabaseError("フィールド '" + f.name_ + "' は計算フィールドの処理中には変更できません。");
        calcTarget_->calc[static_cast<size_t>(f.column_)] = std::move(v);
        return;
    }
    if (f.role_ != FieldRole::Data) throw rtl::DatabaseError("フィールド '" + f.name_ + "' は変更できません。");
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) notEditing(name_);
    buffer_.data[static_cast<size_t>(f.column_)] = std::move(v);
    changed_[static_cast<size_t>(f.column_)] = true;
    modified_ = true;
    calcRow(buffer_);
    notifyData(&f);
}

// ---- Dataset: filter --------------------------------------------------------------

namespace {

// And and Or short-circuit. When compareByKind yields no result, every comparison is false, Ne
// included, so a null never satisfies "field <> 5".
struct FilterEval {
    const std::function<Value(const Field&)>& valueOf;
    bool eval(const detail::FilterNode& n) const {
        using T = detail::FilterNode::Type;
        using O = detail::FilterNode::Op;
        switch (n.type) {
        case T::And: return eval(*n.left) && eval(*n.right);
        case T::Or: return eval(*n.left) || eval(*n.right);
        case T::IsNull: return valueOf(*n.boundField).isNull();
        case T::NotNull: return !valueOf(*n.boundField).isNull();
        case T::Compare: {
            auto c = detail::compareByKind(n.boundField->kind(), valueOf(*n.boundField), n.key);
            if (!c) return false;
            switch (n.op) {
            case O::Eq: return *c == 0;
            case O::Ne: return *c != 0;
            case O::Lt: return *c < 0;
            case O::Le: return *c <= 0;
            case O::Gt: return *c > 0;
            case O::Ge: return *c >= 0;
            }
        }
        }
        return false;
    }
};

// Resolves each leaf's field once and converts its literal to that field's kind, so evaluation
// compares typed values; an unknown field name throws.
void bindFilter(detail::FilterNode& n, Dataset& ds) {
    using T = detail::FilterNode::Type;
    if (n.type == T::And || n.type == T::Or) {
        bindFilter(*n.left, ds);
        bindFilter(*n.right, ds);
        return;
    }
    Field* f = ds.findField(n.field);
    if (!f) throw rtl::DatabaseError("フィルタのフィールド '" + n.field + "' が見つかりません。");
    n.boundField = f;
    if (n.type == T::Compare) n.key = detail::convertLiteral(f->kind(), n.literal, f->fieldName());
}

}  // namespace

void Dataset::applyFilter() {
    // Everything is worked out before anything changes, so a filter that does
    // not parse or bind leaves the rows, the cursor and the old filter as they were.
    const bool on = filtered_ && !rtl::trimView(filterText_).empty();
    // The cached tree is reused; the filter text is parsed and bound only when no tree is cached.
    std::shared_ptr<detail::FilterNode> tree = filterTree_;
    if (on && !tree) {
        tree = detail::parseFilter(filterText_);
        bindFilter(*tree, *this);
    }
    std::vector<int> shown;
    shown.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!on || rowMatches(*tree, rows_[i])) shown.push_back(static_cast<int>(i));
    }
    if (on) filterTree_ = std::move(tree);
    visible_.swap(shown);
}

bool Dataset::rowMatches(const detail::FilterNode& tree, const Row& row) const {
    std::function<Value(const Field&)> valueOf = [&](const Field& f) { return fieldValue(f, row); };
    return FilterEval{valueOf}.eval(tree);
}

// When the filter is active on an open dataset, a pending edit is resolved first. The cached tree
// is dropped so the new text is parsed again. A bad filter restores the old text and tree. If the
// dataset is closed or unfiltered, the text is only stored.
void Dataset::setFilter(std::string text) {
    if (active() && filtered_) checkBrowseMode();
    std::string oldText = std::exchange(filterText_, std::move(text));
    std::shared_ptr<detail::FilterNode> oldTree = std::exchange(filterTree_, nullptr);
    if (active() && filtered_) {
        try {
            applyFilter();
        } catch (...) {
            filterText_ = std::move(oldText);
            filterTree_ = std::move(oldTree);
            throw;
        }
        cur_ = visible_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = visible_.empty();
        scrolled();
    }
}

// Same pattern as setFilter: on failure, filtered_ and the tree go back to their old values. On
// success, the cursor moves to the first visible row.
void Dataset::setFiltered(bool on) {
    if (on == filtered_) return;
    if (active()) checkBrowseMode();
    std::shared_ptr<detail::FilterNode> oldTree = std::exchange(filterTree_, nullptr);
    filtered_ = on;
    if (active()) {
        try {
            applyFilter();
        } catch (...) {
            filtered_ = !on;
            filterTree_ = std::move(oldTree);
            throw;
        }
        cur_ = visible_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = visible_.empty();
        scrolled();
    }
}

// ---- Dataset: navigation ----------------------------------------------------------

namespace {
[[noreturn]] void notOpen(const std::string& name) {
    throw rtl::DatabaseError("データセット '" + name + "' は開いていません。");
}
}  // namespace

// Every cursor move ends here: data sources are told first, then afterScroll runs.
void Dataset::scrolled() {
    notifyData(nullptr);
    if (afterScroll) afterScroll(*this);
}

void Dataset::first() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    cur_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    scrolled();
}

void Dataset::last() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    // When nothing is visible the cursor becomes -1 and both bof and eof are set.
    cur_ = static_cast<int>(visible_.size()) - 1;
    eof_ = true;
    bof_ = visible_.empty();
    scrolled();
}

void Dataset::next() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    // On the last row, next only sets eof, without moving or notifying. The same holds for prior
    // and bof.
    if (cur_ + 1 < static_cast<int>(visible_.size())) {
        ++cur_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void Dataset::prior() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    if (cur_ > 0) {
        --cur_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

// Counts real moves and stops once eof or bof is set. With 3 rows and the cursor on the second,
// moveBy(5) moves once, then sets eof, and returns 1.
int Dataset::moveBy(int distance) {
    int moved = 0;
    while (distance > 0 && !eof_) {
        int before = cur_;
        next();
        if (cur_ != before) ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        int before = cur_;
        prior();
        if (cur_ != before) --moved;
        ++distance;
    }
    return moved;
}

// 1-based position; in Insert it is where the new row will appear, and 0 means no current row.
int Dataset::recNo() const {
    if (state_ == DatasetState::Insert) return insertAt_ + 1;
    return cur_ + 1;
}

void Dataset::setRecNo(int recNo) {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    if (visible_.empty()) return;
    // Out-of-range numbers are clamped: 10 with 4 visible rows selects the 4th row, and 0 selects
    // the first.
    cur_ = std::clamp(recNo, 1, static_cast<int>(visible_.size())) - 1;
    bof_ = eof_ = false;
    scrolled();
}

// Scans the visible rows in order and stops at the first where every key field matches its value.
// Unknown field names throw, and the number of fields must equal the number of values.
bool Dataset::locate(std::string_view keyFields, const std::vector<Value>& values, LocateOptions options) {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    std::vector<Field*> fs;
    for (const auto& n : splitNames(keyFields)) fs.push_back(&fieldByName(n));
    if (fs.size() != values.size()) throw rtl::DatabaseError("Locate のフィールド数と値の数が一致しません。");
    for (size_t i = 0; i < visible_.size(); ++i) {
        const Row& row = rows_[static_cast<size_t>(visible_[i])];
        bool all = true;
        for (size_t k = 0; all && k < fs.size(); ++k)
            all = detail::locateMatch(fs[k]->kind(), fieldValue(*fs[k], row), values[k], options.partialKey);
        if (all) {
            cur_ = static_cast<int>(i);
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

Dataset::Bookmark Dataset::bookmark() const {
    int idx = rowIndex();
    // 0 means there is no current row.
    return idx < 0 ? 0 : rows_[static_cast<size_t>(idx)].rowid;
}

// Only visible rows are searched, so a bookmark to a row hidden by the filter returns false and
// leaves the cursor where it was.
bool Dataset::gotoBookmark(Bookmark b) {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    for (size_t i = 0; i < visible_.size(); ++i)
        if (rows_[static_cast<size_t>(visible_[i])].rowid == b) {
            cur_ = static_cast<int>(i);
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    return false;
}

// ---- Dataset: editing ----------------------------------------------------------------

namespace {
[[noreturn]] void readOnlyData(const std::string& name) {
    throw rtl::DatabaseError("データセット '" + name + "' は読み取り専用のため変更できません。");
}
}  // namespace

void Dataset::edit() {
    if (!active()) notOpen(name_);
    // Calling edit again while editing or inserting does nothing. On an empty result it turns into
    // insert.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (!updatable_) readOnlyData(name_);
    if (visible_.empty()) {
        insert();
        return;
    }
    buffer_ = rows_[static_cast<size_t>(rowIndex())];
    // changed_ is sized to the columns, and only columns later set through setFieldValue are
    // written by writeRow.
    changed_.assign(cols_.size(), false);
    modified_ = false;
    state_ = DatasetState::Edit;
    notifyState();
}

void Dataset::append() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    if (!updatable_) readOnlyData(name_);
    buffer_ = Row{};
    buffer_.data.assign(cols_.size(), Value());
    changed_.assign(cols_.size(), false);
    modified_ = false;
    // append places the new row after the last visible row, while insert places it at the cursor,
    // or at 0 when there is none.
    insertAt_ = static_cast<int>(visible_.size());
    state_ = DatasetState::Insert;
    calcRow(buffer_);
    bof_ = eof_ = false;
    notifyState();
    notifyData(nullptr);
}

void Dataset::insert() {
    if (!active()) notOpen(name_);
    checkBrowseMode();
    if (!updatable_) readOnlyData(name_);
    buffer_ = Row{};
    buffer_.data.assign(cols_.size(), Value());
    changed_.assign(cols_.size(), false);
    modified_ = false;
    insertAt_ = std::max(cur_, 0);
    state_ = DatasetState::Insert;
    calcRow(buffer_);
    bof_ = eof_ = false;
    notifyState();
    notifyData(nullptr);
}

// Builds SQL from changed columns only, using their origin names and binding values as parameters.
// An edit with nothing changed writes and rereads nothing. An update that hits no row throws. An
// insert with no changes uses DEFAULT VALUES.
void Dataset::writeRow() {
    Params params;
    std::string sql;
    if (state_ == DatasetState::Edit) {
        std::string set;
        for (size_t c = 0; c < cols_.size(); ++c) {
            if (!changed_[c]) continue;
            if (!set.empty()) set += ", ";
            set += quoteIdentifier(cols_[c].origin) + " = ?";
            params.emplace_back(buffer_.data[c]);
        }
        if (set.empty()) return;
        sql = "UPDATE " + quoteIdentifier(baseTable_) + " SET " + set + " WHERE rowid = ?";
        params.emplace_back(Value(buffer_.rowid));
        if (conn_->executeNative(sql, params) == 0)
            throw rtl::DatabaseError("更新する行が見つかりません。ほかの処理で変更または削除されています。");
    } else {
        std::string names, marks;
        for (size_t c = 0; c < cols_.size(); ++c) {
            if (!changed_[c]) continue;
            if (!names.empty()) {
                names += ", ";
                marks += ", ";
            }
            names += quoteIdentifier(cols_[c].origin);
            marks += "?";
            params.emplace_back(buffer_.data[c]);
        }
        sql = "INSERT INTO " + quoteIdentifier(baseTable_) +
              (names.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + marks + ")");
        conn_->executeNative(sql, params);
        // The new rowid is read from the connection right after the insert, so rereadRow can fetch
        // the stored row.
        buffer_.rowid = sqlite3_last_insert_rowid(conn_->handle());
    }
    // Rereading picks up values the database itself set, such as column defaults.
    rereadRow(buffer_);
}

// Uses a statement cached by the connection under its SQL text. If no row has that rowid, the row
// is left unchanged.
void Dataset::rereadRow(Row& row) {
    std::string list;
    for (size_t c = 0; c < cols_.size(); ++c) list += (c ? ", " : "") + quoteIdentifier(cols_[c].origin);
    sqlite3* h = conn_->handle();
    const detail::StatementCache::Lease st =
        conn_->statements().acquire(h, "SELECT " + list + " FROM " + quoteIdentifier(baseTable_) + " WHERE rowid = ?");
    detail::bindParams(st.get(), {Value(row.rowid)});
    if (st->step())
        for (size_t c = 0; c < cols_.size(); ++c) row.data[c] = detail::columnValue(st.get(), static_cast<int>(c));
}

void Dataset::post() {
    if (!active()) notOpen(name_);
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    // notifyUpdate lets controls push typed values into the buffer before beforePost sees it.
    notifyUpdate();
    if (beforePost) beforePost(*this);
    const bool inserting = state_ == DatasetState::Insert;
    Row saved = buffer_;
    try {
        writeRow();
    } catch (...) {
        // On a failed write the buffer and the state stay as they were, so the user can fix the
        // values and post again.
        buffer_ = std::move(saved);  // keep what the user typed
        throw;
    }
    conn_->noteWrite(this);
    calcRow(buffer_);
    if (inserting) {
        rows_.push_back(buffer_);
        // The new row goes at the end of rows_ but at insertAt_ in visible_: insertAt_ 2 with 5
        // visible rows shows it third, with the cursor on it.
        const int at = std::clamp(insertAt_, 0, static_cast<int>(visible_.size()));
        visible_.insert(visible_.begin() + at, static_cast<int>(rows_.size()) - 1);
        cur_ = at;
    } else {
        rows_[static_cast<size_t>(rowIndex())] = buffer_;
    }
    buffer_ = Row{};
    state_ = DatasetState::Browse;
    modified_ = false;
    bof_ = eof_ = false;
    notifyState();
    notifyData(nullptr);
    if (afterPost) afterPost(*this);
}

// Discards the buffer without writing. The cursor stays on the row it was on before edit or
// insert.
void Dataset::cancel() {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    state_ = DatasetState::Browse;
    buffer_ = Row{};
    modified_ = false;
    bof_ = cur_ <= 0;
    eof_ = visible_.empty();
    notifyState();
    notifyData(nullptr);
}

void Dataset::checkBrowseMode() {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    // Controls flush pending input first. A modified buffer is posted, and an unmodified one is
    // only cancelled.
    notifyUpdate();
    if (modified_) post();
    else cancel();
}

void Dataset::deleteRecord() {
    if (!active()) notOpen(name_);
    // In Insert, deleting just discards the unsaved row. In Edit, pending changes are dropped
    // before the stored row is deleted.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (visible_.empty()) throw rtl::DatabaseError("空のデータセットでは削除できません。");
    if (!updatable_) readOnlyData(name_);
    if (state_ == DatasetState::Edit) cancel();
    if (beforeDelete) beforeDelete(*this);
    const int idx = rowIndex();
    conn_->executeNative("DELETE FROM " + quoteIdentifier(baseTable_) + " WHERE rowid = ?",
                         {Value(rows_[static_cast<size_t>(idx)].rowid)});
    conn_->noteWrite(this);
    rows_.erase(rows_.begin() + idx);
    visible_.erase(visible_.begin() + cur_);
    // Indexes above the removed row shift down. With visible {0,2,4}, deleting at cursor 1 (row 2)
    // leaves {0,3}, and the cursor stays at 1, now on the old row 4.
    for (auto& v : visible_)
        if (v > idx) --v;
    if (cur_ >= static_cast<int>(visible_.size())) cur_ = static_cast<int>(visible_.size()) - 1;
    bof_ = cur_ <= 0;
    eof_ = visible_.empty();
    scrolled();
    if (afterDelete) afterDelete(*this);
}

// ---- Dataset: controls ------------------------------------------------------------------

void Dataset::disableControls() { ++disableCount_; }

// Calls nest; an extra enableControls is ignored, and only the last one sends the state and data
// notices that were held back.
void Dataset::enableControls() {
    if (disableCount_ == 0) return;
    if (--disableCount_ == 0) {
        notifyState();
        notifyData(nullptr);
    }
}

void Dataset::notifyData(Field* f) {
    if (disableCount_ > 0) return;
    // The list is copied so that a data source may detach during its own callback without
    // disturbing the loop.
    std::vector<DataSource*> copy = sources_;
    for (DataSource* s : copy) s->dataChanged(f);
}

void Dataset::notifyState() {
    if (disableCount_ > 0) return;
    std::vector<DataSource*> copy = sources_;
    for (DataSource* s : copy) s->stateChanged();
}

// Not held back by disableControls, so pending input is collected even while notices are
// suppressed.
void Dataset::notifyUpdate() {
    std::vector<DataSource*> copy = sources_;
    for (DataSource* s : copy) s->updateData();
}

}  // namespace db
