/*
 * Makes SQLite speak the Jet dialect. It registers a collation that folds ASCII and full-width
 * Latin case and ranks hyphens and apostrophes last, plus the CvDate, CInt and CLng functions. It
 * also turns Jet type names and CREATE TABLE, ALTER TABLE ADD/DROP and DROP TABLE statements into
 * a DdlPlan. sqliteCreateTable and sqliteColumnDefinition write SQLite tables with CHECK
 * constraints from that plan, and sqliteKindTriggers writes triggers that convert text dates and
 * real integers after each write. Conversion failures throw rtl errors, which the SQL wrappers
 * turn into SQLite function errors.
 */
#include "db/jet.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "internal.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/rounding.h"
#include "rtl/strings.h"

namespace db {

using detail::foldText;

namespace detail {

// Only ASCII A-Z and full-width A-Z are lowered; kana, accented letters and all other characters
// keep their code point, so they order by code point.
std::u32string foldText(std::string_view s) {
    std::u32string out = rtl::toUtf32(s);
    for (char32_t& cp : out) {
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        else if (cp >= 0xFF21 && cp <= 0xFF3A) cp += 0x20;  // full-width Latin capitals
    }
    return out;
}

}  // namespace detail

namespace {

// Hyphen and apostrophe are skipped on the first pass, so words that differ only by these marks
// compare equal there.
bool ignoredFirstPass(char32_t c) { return c == U'-' || c == U'\''; }

// A string that runs out first is smaller, so "ab" < "abc"; with skip on, trailing marks are
// passed over before that test, so "ab-" ties with "ab".
int compareFolded(const std::u32string& a, const std::u32string& b, bool skip) {
    size_t i = 0, j = 0;
    for (;;) {
        if (skip) {
            while (i < a.size() && ignoredFirstPass(a[i])) ++i;
            while (j < b.size() && ignoredFirstPass(b[j])) ++j;
        }
        bool ea = i >= a.size(), eb = j >= b.size();
        if (ea || eb) return ea && eb ? 0 : (ea ? -1 : 1);
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
}

// SQLite hands the collation byte buffers with lengths, not NUL-terminated strings, so they are
// wrapped as views of exactly those lengths.
int collationCallback(void*, int n1, const void* p1, int n2, const void* p2) {
    return jetCompare(std::string_view(static_cast<const char*>(p1), n1),
                      std::string_view(static_cast<const char*>(p2), n2));
}

template <class F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void sqlCvDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { detail::resultValue(ctx, cvDate(detail::fromSqlite(argv[0]))); });
}

void sqlCInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] { sqlite3_result_int64(ctx, cInt(detail::fromSqlite(argv[0]))); });
}

}  // namespace

int jetCompare(std::string_view a, std::string_view b) {
    // Byte-equal strings skip the folding.
    if (a == b) return 0;
    std::u32string fa = foldText(a), fb = foldText(b);
    int r = compareFolded(fa, fb, true);
    if (r != 0) return r;
    // A tie: the text without the ignored marks first ("coop" < "co-op"),
    // then character by character.
    auto marks = [](const std::u32string& s) { return std::count_if(s.begin(), s.end(), ignoredFirstPass); };
    const auto ma = marks(fa), mb = marks(fb);
    if (ma != mb) return ma < mb ? -1 : 1;
    // Strings that differ only in case, such as "Abc" and "abc", fold alike and end as 0, so the
    // collation treats them as equal.
    return compareFolded(fa, fb, false);
}

// A number passes through as a real, text is parsed by strToDateTime (which throws on bad text),
// and null stays null.
Value cvDate(const Value& v) {
    if (v.isNull()) return {};
    if (v.isNumber()) return Value(v.real());
    return Value(rtl::strToDateTime(v.text()));
}

// An integer is only range-checked. A float or numeric text is range-checked and then rounded half
// to even, so "2.5" gives 2.
long long cInt(const Value& v) {
    if (v.isNull()) throw rtl::ConversionError("Null の使い方が不正です");
    double d;
    if (v.isInteger()) {
        long long n = v.integer();
        if (n < INT32_MIN || n > INT32_MAX) throw rtl::ConversionError("オーバーフローしました");
        return n;
    }
    if (v.isFloat()) {
        d = v.real();
    } else {
        // Text is trimmed first; empty or unparsable text is a type mismatch, not an overflow.
        std::string_view t = rtl::trimView(v.text());
        if (t.empty() || !rtl::tryStrToFloat(t, d))
            throw rtl::ConversionError("型が一致しません ('" + v.text() + "' は数値ではありません)");
    }
    // These half bounds keep every value that rounds into range: -2147483648.5 passes and rounds
    // to -2147483648, while 2147483647.5 fails because it would round to 2147483648.
    if (!std::isfinite(d) || d < -2147483648.5 || d >= 2147483647.5)
        throw rtl::ConversionError("オーバーフローしました");
    long long r = rtl::roundBankers(d);
    if (r < INT32_MIN || r > INT32_MAX) throw rtl::ConversionError("オーバーフローしました");
    return r;
}

void installJetDialect(sqlite3* h) {
    sqlite3_create_collation(h, JetCollation, SQLITE_UTF8, nullptr, collationCallback);
    // SQLITE_INNOCUOUS lets these functions run inside triggers and CHECK expressions even where
    // the connection refuses untrusted functions in the schema; CLng shares CInt's body and so its
    // 32-bit range.
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    sqlite3_create_function(h, "CvDate", 1, flags, nullptr, sqlCvDate, nullptr, nullptr);
    sqlite3_create_function(h, "CInt", 1, flags, nullptr, sqlCInt, nullptr, nullptr);
    sqlite3_create_function(h, "CLng", 1, flags, nullptr, sqlCInt, nullptr, nullptr);
}

// ---- types ---------------------------------------------------------------

bool parseJetType(std::string_view type, FieldKind& kind, int& width) {
    // Upper-casing and trimming make "varchar ( 20 )" parse like "VARCHAR(20)". Only the first
    // number of a size is kept, so NUMERIC(10,2) reads 10, and every non-text kind then ignores
    // it.
    std::string t = rtl::upperCase(rtl::trimView(type));
    int w = -1;
    auto open = t.find('(');
    std::string base = t;
    if (open != std::string::npos) {
        auto close = t.find(')', open);
        if (close == std::string::npos) return false;
        std::string num(rtl::trimView(std::string_view(t).substr(open + 1, close - open - 1)));
        auto comma = num.find(',');
        if (comma != std::string::npos) num = num.substr(0, comma);
        int32_t n;
        // A negative or non-numeric size rejects the type; w stays -1 when no size is written.
        if (!rtl::tryStrToInt(rtl::trimView(num), n) || n < 0) return false;
        w = n;
        base = std::string(rtl::trimView(std::string_view(t).substr(0, open)));
    }
    // A width of 0 means no width check downstream, for every non-text kind and for the long-text
    // names.
    width = 0;
    // BIGINT and COUNTER also map to Long and so get the 32-bit range.
    if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "COUNTER" || base == "AUTOINCREMENT" ||
        base == "INTEGER4" || base == "BIGINT") {
        kind = FieldKind::Long;
    } else if (base == "SMALLINT" || base == "SHORT" || base == "BYTE" || base == "TINYINT" || base == "INTEGER2" ||
               base == "BIT" || base == "YESNO") {
        // BIT and YESNO are stored as Short.
        kind = FieldKind::Short;
    } else if (base == "DOUBLE" || base == "FLOAT" || base == "REAL" || base == "SINGLE" || base == "CURRENCY" ||
               base == "MONEY" || base == "NUMERIC" || base == "DECIMAL" || base == "NUMBER" || base == "FLOAT8" ||
               base == "FLOAT4" || base == "DOUBLE PRECISION") {
        kind = FieldKind::Double;
    } else if (base == "DATETIME REAL" || base == "DATETIME" || base == "DATE" || base == "TIME" ||
               base == "TIMESTAMP") {
        kind = FieldKind::DateTime;
    } else if (base == "VARCHAR" || base == "TEXT" || base == "NVARCHAR" || base == "STRING" ||
               base == "ALPHANUMERIC" || base == "CHARACTER VARYING") {
        // A text column holds at least one character: a written width of 0
        // would declare a column without any width check.
        if (w == 0) return false;
        kind = FieldKind::Text;
        // VARCHAR without a size takes 255 characters; CHAR without one takes 1.
        width = w > 0 ? w : 255;
    } else if (base == "CHAR" || base == "CHARACTER" || base == "NCHAR") {
        if (w == 0) return false;
        kind = FieldKind::FixedText;
        width = w > 0 ? w : 1;
    } else if (base == "MEMO" || base == "LONGTEXT" || base == "LONGCHAR" || base == "NOTE" || base == "CLOB") {
        kind = FieldKind::Text;
        width = 0;
    } else {
        // An unknown name returns false with width already 0 and kind untouched.
        return false;
    }
    return true;
}

std::string quoteIdentifier(std::string_view name) {
    // Each embedded double quote is doubled, so the name x"y becomes "x""y".
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string quoted(std::string_view text) { return rtl::quotedStr(text); }

// Unlike quoted, this only doubles single quotes and adds no surrounding quotes.
std::string escaped(std::string_view text) { return rtl::replaceAll(text, "'", "''"); }

namespace {

// The constraint is named with the Japanese message, so SQLite's "CHECK constraint failed" error
// carries that text.
std::string constraintName(std::string_view text) { return quoteIdentifier(text); }

}  // namespace

std::string sqliteColumnDefinition(const ColumnSpec& c) {
    const std::string q = quoteIdentifier(c.name);
    std::string type;
    std::string check;
    std::string message;
    const std::string col = "列 '" + c.name + "' ";
    // The checks are written as cheap as SQLite evaluates them, for every
    // row written: a comparison with NULL is NULL, which a check lets pass,
    // and every text and blob sorts after every number, so the range alone
    // refuses them in a number column.
    switch (c.kind) {
    case FieldKind::Long:
        // A Long primary key is declared INT, not INTEGER, so SQLite does not make it an alias of
        // the rowid.
        type = c.primaryKey ? "INT" : "INTEGER";
        // The half bounds match cInt: 2147483647.4 passes and 2147483647.5 fails; reals in range
        // are then rounded by the CLng trigger.
        check = q + " >= -2147483648.5 AND " + q + " < 2147483647.5";
        message = col + "には -2147483648 から 2147483647 の整数しか書き込めません";
        break;
    case FieldKind::Short:
        type = "SMALLINT";
        check = q + " >= -32768.5 AND " + q + " < 32767.5";
        message = col + "には -32768 から 32767 の整数しか書き込めません";
        break;
    case FieldKind::Double:
        type = "DOUBLE";
        // Unlike the integer kinds, the range trick can't be used here because a double has no
        // bounds, so the kind is tested directly and NULL is let through explicitly.
        check = q + " IS NULL OR typeof(" + q + ") IN ('integer','real')";
        message = col + "には数値しか書き込めません";
        break;
    case FieldKind::DateTime:
        type = "DATETIME REAL";  // REAL affinity: midnight stays a double
        // A number or a text (which the kind trigger converts); only a blob is
        // refused. Written as one comparison: a list of three kinds would make
        // SQLite build a lookup table at every statement run, which cost a
        // bulk write of attendance rows more than the rows themselves.
        check = q + " IS NULL OR typeof(" + q + ") <> 'blob'";
        message = col + "には日付しか書き込めません";
        break;
    case FieldKind::Text:
    case FieldKind::FixedText:
        type = c.kind == FieldKind::Text ? "VARCHAR" : "CHAR";
        if (c.width > 0) {
            type += "(" + std::to_string(c.width) + ")";
            // length counts characters for text, so the width is in characters, and a NULL gives
            // NULL and passes.
            check = "length(" + q + ") <= " + std::to_string(c.width);
            message = col + "の値が幅 " + std::to_string(c.width) + " 文字を超えています";
        } else if (c.kind == FieldKind::Text) {
            // A FixedText without width keeps plain CHAR with no check, while a Text without width
            // becomes LONGTEXT.
            type = "LONGTEXT";  // TEXT affinity, no width
        }
        break;
    }
    std::string r = q + " " + type;
    // A primary key always gets NOT NULL, even if it was not written.
    if (c.notNull || c.primaryKey) r += " NOT NULL";
    if (c.primaryKey) r += " PRIMARY KEY";
    // Text columns compare and sort through jetCompare.
    if (isTextKind(c.kind)) r += std::string(" COLLATE ") + JetCollation;
    if (!check.empty()) r += " CONSTRAINT " + constraintName(message) + " CHECK (" + check + ")";
    return r;
}

// ---- DDL parsing -------------------------------------------------------------

namespace {

struct Token {
    enum Kind { Word, Quoted, Number, Punct, End } kind = End;
    std::string text;  // identifier without its quotes; punctuation character
};

// Splits DDL into words, quoted identifiers, digit runs and one-character punctuation, skipping
// whitespace and both comment styles. At the end of input it returns End, and it keeps returning
// End on every later call.
class Lexer {
public:
    explicit Lexer(std::string_view s) : s_(s) {}
    Token next() {
        skip();
        Token t;
        if (i_ >= s_.size()) return t;
        char c = s_[i_];
        if (c == '[' || c == '"' || c == '`') {
            // Brackets end at the first ']' and cannot escape it; quotes and backticks escape by
            // doubling, so "a""b" reads as a"b.
            char close = c == '[' ? ']' : c;
            size_t j = i_ + 1;
            std::string text;
            while (j < s_.size()) {
                if (s_[j] == close) {
                    if (close != ']' && j + 1 < s_.size() && s_[j + 1] == close) {
                        text += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s_[j++];
            }
            // An identifier that is never closed reaches the end of the text and is a syntax
            // error.
            if (j >= s_.size()) bad("閉じられていない識別子があります");
            i_ = j + 1;
            t.kind = Token::Quoted;
            t.text = text;
            return t;
        }
        // Only digit runs are numbers, so "10.5" lexes as 10, ".", 5.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t j = i_;
            while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j;
            t.kind = Token::Number;
            t.text = std::string(s_.substr(i_, j - i_));
            i_ = j;
            return t;
        }
        if (isWordChar(c)) {
            size_t j = i_;
            while (j < s_.size() && isWordChar(s_[j])) ++j;
            t.kind = Token::Word;
            t.text = std::string(s_.substr(i_, j - i_));
            i_ = j;
            return t;
        }
        t.kind = Token::Punct;
        t.text = std::string(1, c);
        ++i_;
        return t;
    }
    // Lexes the next token, then rewinds the position, so it can be called repeatedly without
    // consuming.
    Token peek() {
        size_t save = i_;
        Token t = next();
        i_ = save;
        return t;
    }
    [[noreturn]] static void bad(const std::string& why) {
        throw rtl::DatabaseError("DDL 文の構文が正しくありません: " + why);
    }

private:
    static bool isWordChar(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above count as word characters, so UTF-8 names such as Japanese column
        // names lex as one word.
        return u >= 0x80 || std::isalnum(u) || c == '_' || c == '$';
    }
    void skip() {
        for (;;) {
            while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
            if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] == '-') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                continue;
            }
            if (i_ + 1 < s_.size() && s_[i_] == '/' && s_[i_ + 1] == '*') {
                auto e = s_.find("*/", i_ + 2);
                // A block comment that is never closed runs to the end of the text.
                i_ = e == std::string_view::npos ? s_.size() : e + 2;
                continue;
            }
            break;
        }
    }
    std::string_view s_;
    size_t i_ = 0;
};

bool isKeyword(const Token& t, const char* kw) { return t.kind == Token::Word && detail::sameName(t.text, kw); }

void expect(Lexer& lx, const char* kw) {
    Token t = lx.next();
    // Accepts the keyword in any case or the same punctuation character, so "(" works as well as
    // "KEY".
    if (!isKeyword(t, kw) && !(t.kind == Token::Punct && t.text == kw))
        Lexer::bad(std::string("'") + kw + "' がありません");
}

std::string identifier(Lexer& lx) {
    Token t = lx.next();
    if (t.kind != Token::Word && t.kind != Token::Quoted) Lexer::bad("名前がありません");
    // owner.name: keep the last part
    while (lx.peek().kind == Token::Punct && lx.peek().text == ".") {
        lx.next();
        Token u = lx.next();
        if (u.kind != Token::Word && u.kind != Token::Quoted) Lexer::bad("名前がありません");
        t = u;
    }
    return t.text;
}

ColumnSpec columnSpec(Lexer& lx) {
    ColumnSpec c;
    c.name = identifier(lx);
    // The type: one or two words, then an optional (n[,m]).
    Token t = lx.next();
    if (t.kind != Token::Word) Lexer::bad("列 '" + c.name + "' の型がありません");
    std::string type = t.text;
    // Only these three two-word types are joined; any other second word is left for the constraint
    // loop.
    if ((detail::sameName(type, "DOUBLE") && isKeyword(lx.peek(), "PRECISION")) ||
        (detail::sameName(type, "CHARACTER") && isKeyword(lx.peek(), "VARYING")) ||
        (detail::sameName(type, "DATETIME") && isKeyword(lx.peek(), "REAL"))) {
        type += " " + lx.next().text;
    }
    if (lx.peek().kind == Token::Punct && lx.peek().text == "(") {
        lx.next();
        type += "(";
        for (;;) {
            Token u = lx.next();
            if (u.kind == Token::End) Lexer::bad("')' がありません");
            if (u.kind == Token::Punct && u.text == ")") break;
            // Tokens inside the parentheses are joined without spaces, so "(10, 2)" becomes
            // "(10,2)" for parseJetType.
            type += u.text;
        }
        type += ")";
    }
    if (!parseJetType(type, c.kind, c.width))
        throw rtl::DatabaseError("列 '" + c.name + "' の型 '" + type + "' はサポートされていません");
    // Constraints may come in any order; anything else, such as DEFAULT, ends the loop, and the
    // caller then fails on the unexpected token.
    for (;;) {
        Token p = lx.peek();
        if (isKeyword(p, "NOT")) {
            lx.next();
            expect(lx, "NULL");
            c.notNull = true;
        } else if (isKeyword(p, "NULL")) {
            lx.next();
        } else if (isKeyword(p, "PRIMARY")) {
            lx.next();
            expect(lx, "KEY");
            c.primaryKey = true;
        } else if (isKeyword(p, "CONSTRAINT")) {
            // CONSTRAINT name PRIMARY KEY
            lx.next();
            // The constraint's name is read and thrown away; the PRIMARY KEY that follows is
            // handled on the next pass.
            identifier(lx);
        } else {
            break;
        }
    }
    return c;
}

}  // namespace

DdlPlan parseJetDdl(std::string_view sql) {
    DdlPlan plan;
    Lexer lx(sql);
    // The first two words choose the statement; any other pair returns a default-constructed plan.
    Token a = lx.next();
    Token b = lx.next();
    auto finish = [&] {
        Token e = lx.next();
        while (e.kind == Token::Punct && e.text == ";") e = lx.next();
        if (e.kind != Token::End) Lexer::bad("'" + e.text + "' の前で文が終わっていません");
    };
    if (isKeyword(a, "CREATE") && isKeyword(b, "TABLE")) {
        plan.kind = DdlPlan::Kind::CreateTable;
        plan.table = identifier(lx);
        expect(lx, "(");
        for (;;) {
            plan.columns.push_back(columnSpec(lx));
            Token t = lx.next();
            if (t.kind == Token::Punct && t.text == ",") continue;
            if (t.kind == Token::Punct && t.text == ")") break;
            Lexer::bad("列定義のあとに ',' か ')' が必要です");
        }
        finish();
    } else if (isKeyword(a, "ALTER") && isKeyword(b, "TABLE")) {
        plan.table = identifier(lx);
        Token op = lx.next();
        // The word COLUMN may follow ADD or DROP, and it may also follow each comma.
        if (isKeyword(lx.peek(), "COLUMN")) lx.next();
        if (isKeyword(op, "ADD")) {
            plan.kind = DdlPlan::Kind::AlterAdd;
            for (;;) {
                plan.columns.push_back(columnSpec(lx));
                if (lx.peek().kind == Token::Punct && lx.peek().text == ",") {
                    lx.next();
                    if (isKeyword(lx.peek(), "COLUMN")) lx.next();
                    continue;
                }
                break;
            }
        } else if (isKeyword(op, "DROP")) {
            plan.kind = DdlPlan::Kind::AlterDrop;
            for (;;) {
                plan.dropped.push_back(identifier(lx));
                if (lx.peek().kind == Token::Punct && lx.peek().text == ",") {
                    lx.next();
                    if (isKeyword(lx.peek(), "COLUMN")) lx.next();
                    continue;
                }
                break;
            }
        } else {
            return DdlPlan{};  // other ALTER forms run as written
        }
        finish();
    } else if (isKeyword(a, "DROP") && isKeyword(b, "TABLE")) {
        plan.kind = DdlPlan::Kind::DropTable;
        plan.table = identifier(lx);
        finish();
    }
    return plan;
}

std::string sqliteCreateTable(const DdlPlan& plan) {
    std::string r = "CREATE TABLE " + quoteIdentifier(plan.table) + " (\n";
    // One column definition per line, with commas between them and none after the last.
    for (size_t i = 0; i < plan.columns.size(); ++i) {
        r += "  " + sqliteColumnDefinition(plan.columns[i]);
        r += i + 1 < plan.columns.size() ? ",\n" : "\n";
    }
    return r + ")";
}

bool hasOutdatedKindChecks(std::string_view createSql) {
    // The forms of older versions: the date-time check as a list of kinds,
    // the whole-number check with its kind list, the width check with a NULL
    // test of its own.
    for (std::string_view older : {") IN ('integer','real','text')", " IS NULL OR (typeof(", " IS NULL OR length("})
        if (createSql.find(older) != std::string_view::npos) return true;
    return false;
}

std::vector<std::string> sqliteKindTriggers(const std::string& table, const std::vector<ColumnSpec>& columns) {
    const std::string qt = quoteIdentifier(table);
    const std::string insName = quoteIdentifier("jet_kinds_ins_" + table);
    const std::string updName = quoteIdentifier("jet_kinds_upd_" + table);
    // The drops come first, so running the list replaces older triggers; a table with no date or
    // integer column gets only the drops, which removes stale triggers.
    std::vector<std::string> out{"DROP TRIGGER IF EXISTS " + insName, "DROP TRIGGER IF EXISTS " + updName};
    std::string when, set;
    for (const auto& c : columns) {
        const std::string q = quoteIdentifier(c.name);
        const char* from = nullptr;
        const char* fn = nullptr;
        // Date-times stored as text are converted by CvDate, and integer kinds stored as reals are
        // rounded by CLng; a failure there fails the write.
        if (c.kind == FieldKind::DateTime) {
            from = "text";
            fn = "CvDate";
        } else if (isIntegerKind(c.kind)) {
            from = "real";
            fn = "CLng";
        } else continue;
        if (!when.empty()) when += " OR ";
        // For a date column d and a Long column n this builds typeof(NEW."d")='text' OR
        // typeof(NEW."n")='real'.
        when += std::string("typeof(NEW.") + q + ")='" + from + "'";
        if (!set.empty()) set += ", ";
        // Each column is rewritten only when it holds the wrong type; otherwise it is set to
        // itself.
        set.append(q).append(" = CASE WHEN typeof(").append(q).append(")='").append(from).append("' THEN ");
        set.append(fn).append("(").append(q).append(") ELSE ").append(q).append(" END");
    }
    if (set.empty()) return out;
    const std::string body =
        " FOR EACH ROW WHEN " + when + " BEGIN UPDATE " + qt + " SET " + set + " WHERE rowid = NEW.rowid; END";
    out.push_back("CREATE TRIGGER " + insName + " AFTER INSERT ON " + qt + body);
    out.push_back("CREATE TRIGGER " + updName + " AFTER UPDATE ON " + qt + body);
    return out;
}

}  // namespace db
