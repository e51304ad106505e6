// The Jet dialect: collation, CvDate, CInt, DDL translation and kind checks.
#include <sqlite3.h>

#include <algorithm>
#include <random>

#include "fixture.h"

using namespace dbtest;

namespace {

// Returns -1, 0 or 1 so the cases can state only the sign of a comparison and not its size; for
// example, sign(-7) is (0) - (1) = -1.
int sign(int v) { return (v > 0) - (v < 0); }

// One ordered pair of keys and the sign jetCompare must give for it. The loop also checks the
// reversed pair against the negated sign, so each row tests both directions.
struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

// Under this collation "23/12" sorts before "23-1". Hyphens and apostrophes are passed over at
// first and only decide between keys that are otherwise equal, so "coop" < "co-op". The last row
// does not fix a sign; it only asks jetCompare to agree with std::string::compare.
TEST(JetCollation, OrdersKeysAsJetDoes) {
    const CompareCase cases[] = {
        {"23/12", "23-1", -1},  // month keys of a year before its bonus keys
        {"23-1", "23-2", -1},
        {"23-2", "24/01", -1},  // then the next year
        {"23/01", "23/12", -1},
        {"abc", "ABC", 0},        // case-insensitive
        {"ａｂｃ", "ＡＢＣ", 0},  // also full-width Latin
        {"coop", "co-op", -1},    // hyphen ignored first, then breaks the tie
        {"cant", "can't", -1},
        {"co-op", "coop", 1},
        {"", "a", -1},
        {"山田", "山田", 0},
        {"山田", "山本", sign(std::string("山田").compare("山本"))},
    };
    for (const auto& c : cases) {
        // The streamed operands name the failing pair in the test output.
        EXPECT_EQ(sign(db::jetCompare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(db::jetCompare(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

// An empty subclass, so the tests below run on DbTest and use its conn_ connection.
class JetSql : public DbTest {};

TEST_F(JetSql, TextColumnsSortAndCompareWithTheCollation) {
    conn_.execute("Create Table sum_tran (S_TANCOD Integer, S_DATE Char(8))");
    std::vector<std::string> keys;
    // Builds "23/01" to "23/12" with zero-padded months, then "23-1" to "23-3", then the two 24
    // keys. This insertion order is also the order the ORDER BY must give back.
    for (int m = 1; m <= 12; ++m) keys.push_back("23/" + std::string(m < 10 ? "0" : "") + std::to_string(m));
    for (int b = 1; b <= 3; ++b) keys.push_back("23-" + std::to_string(b));
    keys.push_back("24/01");
    keys.push_back("24-1");
    std::vector<std::string> shuffled = keys;
    // The fixed seed 7 makes the shuffle, and so any failure, repeatable. The shuffle makes sure
    // the sorted result comes from the collation and not from insertion order.
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (const auto& k : shuffled) conn_.execute("INSERT INTO sum_tran (S_TANCOD, S_DATE) VALUES (1, ?)", {k});

    // S_DATE is declared Char(8), and it must sort with the Jet collation. Plain byte order would
    // put '-' (0x2D) before '/' (0x2F), which would place "23-1" before "23/01".
    db::ResultSet r = conn_.select("SELECT S_DATE FROM sum_tran ORDER BY S_DATE");
    std::vector<std::string> got;
    for (auto& row : r.rows) got.push_back(row[0].text());
    EXPECT_EQ(got, keys);

    // A year's range of month and bonus keys, as the annual queries write it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sum_tran WHERE ((S_DATE >= '23/01') and (S_DATE <= '23-3'))"), 15);
    // The range count above is 15 because, under the collation, '23/01' to '23-3' covers the 12
    // month keys and the 3 dash keys and leaves out both 24 keys. Equality also goes through the
    // collation, so exactly one of the 17 keys matches here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sum_tran WHERE S_DATE = '23-1'"), 1);
}

// Input text and the calendar fields it must decode to; h, mi and s are zero for the date-only
// forms.
struct DateCase {
    const char* text;
    int y, mo, d, h, mi, s;
};

// The cases require two-digit years to map 14 to 2014 and 99 to 1999, leading zeros to be optional
// ("14/7/5"), the time part to be optional, and a leap day to be accepted in 2024.
TEST_F(JetSql, CvDateReadsTheProgramsDateForms) {
    const DateCase cases[] = {
        {"14/07/05", 2014, 7, 5, 0, 0, 0},
        {"2014/07/05", 2014, 7, 5, 0, 0, 0},
        {"14/7/5", 2014, 7, 5, 0, 0, 0},
        {"14/07/05 08:50:12", 2014, 7, 5, 8, 50, 12},
        {"2014/07/31 23:59:59", 2014, 7, 31, 23, 59, 59},
        {"99/12/31", 1999, 12, 31, 0, 0, 0},
        {"2024/02/29", 2024, 2, 29, 0, 0, 0},
    };
    for (const auto& c : cases) {
        db::Value v = conn_.scalar("SELECT CvDate(?)", {c.text});
        ASSERT_TRUE(v.isFloat()) << c.text;
        // The result must be a float holding the same day number that rtl::encodeDateTime gives
        // for the fields, compared within EXPECT_DOUBLE_EQ's four-ULP tolerance.
        EXPECT_DOUBLE_EQ(v.real(), rtl::encodeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
    }
    // NULL passes through as NULL, and a number is taken as a day count and returned unchanged, as
    // 41825.5 shows.
    EXPECT_TRUE(conn_.scalar("SELECT CvDate(NULL)").isNull());
    EXPECT_DOUBLE_EQ(conn_.scalar("SELECT CvDate(41825.5)").real(), 41825.5);
}

TEST_F(JetSql, CvDateFailsTheStatementOnImpossibleDates) {
    // These must each fail: month 13, February 30, February 29 in the non-leap year 2023, empty
    // text, non-date text and hour 25.
    for (const char* bad : {"14/13/01", "14/02/30", "2023/02/29", "", "abc", "14/07/05 25:00:00"}) {
        EXPECT_THROW(conn_.scalar("SELECT CvDate(?)", {bad}), rtl::DatabaseError) << bad;
    }
    // The error text must quote the rejected input. FAIL() catches the case where no exception is
    // thrown at all.
    try {
        conn_.scalar("SELECT CvDate('14/13/01')");
        FAIL();
    } catch (const rtl::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("14/13/01"), std::string::npos) << e.what();
    }
}

// Rounding is half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2, 7.5 -> 8). Leading zeros and
// surrounding spaces are accepted, and 2147483647 is the largest value that passes.
TEST_F(JetSql, CIntIsThirtyTwoBitHalfEvenAndStrict) {
    struct {
        db::Value in;
        long long out;
    } ok[] = {{"040000", 40000},   {" 12 ", 12},       {"2.5", 2},
              {"3.5", 4},          {"-2.5", -2},       {"2147483647", 2147483647LL},
              {db::Value(7.5), 8}, {db::Value(12), 12}};
    // Each case goes through both the SQL function CInt and db::cInt directly, and both must give
    // the same integer.
    for (const auto& c : ok) {
        EXPECT_EQ(conn_.scalar("SELECT CInt(?)", {c.in}).integer(), c.out) << c.in.toString();
        EXPECT_EQ(db::cInt(c.in), c.out);
    }
    // Refused inputs are non-numeric text, empty text, one past 2147483647, trailing junk and a
    // null Value. The SQL path must raise DatabaseError and the direct call ConversionError.
    for (const db::Value& bad :
         {db::Value("abc"), db::Value(""), db::Value("2147483648"), db::Value("12a"), db::Value()}) {
        EXPECT_THROW(conn_.scalar("SELECT CInt(?)", {bad}), rtl::DatabaseError) << bad.toString();
        EXPECT_THROW(db::cInt(bad), rtl::ConversionError);
    }
}

// Date text written into a DateTime column must be stored as a real day number, with typeof
// 'real'. The CRLF line breaks inside the INSERT must be accepted.
TEST_F(JetSql, DateTextWrittenBySqlLandsAsDays) {
    conn_.execute("Create Table kimu_tran (K_TANCOD Integer, K_DATE DateTime, K_INTIM DateTime, K_SYUGYO Varchar(5))");
    conn_.execute(
        "INSERT INTO kimu_tran\r\n(K_TANCOD,K_DATE,K_INTIM,K_SYUGYO)\r\nVALUES \r\n(12,'14/07/05','14/07/05 "
        "08:50:12','08:00')");
    auto r = conn_.select("SELECT typeof(K_DATE), K_DATE, typeof(K_INTIM), K_INTIM FROM kimu_tran");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].text(), "real");
    EXPECT_DOUBLE_EQ(r.rows[0][1].real(), rtl::encodeDate(2014, 7, 5));
    EXPECT_EQ(r.rows[0][2].text(), "real");
    EXPECT_DOUBLE_EQ(r.rows[0][3].real(), rtl::encodeDateTime(2014, 7, 5, 8, 50, 12));

    // UPDATE converts date text too, and CvDate on the right-hand side compares in the same day
    // units.
    conn_.execute("UPDATE kimu_tran SET K_INTIM = '14/07/05 09:00:00' WHERE K_TANCOD = 12");
    EXPECT_DOUBLE_EQ(conn_.scalar("SELECT K_INTIM FROM kimu_tran").real(), rtl::encodeDateTime(2014, 7, 5, 9, 0, 0));
    EXPECT_EQ(count("SELECT COUNT(*) FROM kimu_tran WHERE K_DATE = CvDate('14/07/05')"), 1);

    // An impossible date fails the whole statement and writes nothing.
    EXPECT_THROW(conn_.execute("INSERT INTO kimu_tran (K_TANCOD,K_DATE) VALUES (13,'14/07/32')"), rtl::DatabaseError);
    // Neither refused write may change the table: it still holds one row, and that row keeps its
    // original date.
    EXPECT_THROW(conn_.execute("UPDATE kimu_tran SET K_DATE = 'x'"), rtl::DatabaseError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kimu_tran"), 1);
    EXPECT_DOUBLE_EQ(conn_.scalar("SELECT K_DATE FROM kimu_tran").real(), rtl::encodeDate(2014, 7, 5));
}

// A statement that must be refused, and the column the error message must name inside single
// quotes.
struct ViolationCase {
    const char* sql;
    const char* column;  // named in the message
};

// The cases cover widths counted in characters (four characters into Varchar(3)), the Smallint and
// Integer ranges each exceeded by one, non-numeric text into numeric columns, and blobs into the
// DateTime and Integer columns.
TEST_F(JetSql, WidthAndRangeViolationsFailTheStatement) {
    conn_.execute(
        "Create Table t (L Integer, S Smallint, D Double, V Varchar(5), C Char(2), J Varchar(3), T DateTime)");
    const ViolationCase bad[] = {
        {"INSERT INTO t (V) VALUES ('abcdef')", "V"},    {"INSERT INTO t (C) VALUES ('abc')", "C"},
        {"INSERT INTO t (J) VALUES ('山田太郎')", "J"},  {"INSERT INTO t (S) VALUES (32768)", "S"},
        {"INSERT INTO t (S) VALUES (-32769)", "S"},      {"INSERT INTO t (L) VALUES (2147483648)", "L"},
        {"INSERT INTO t (L) VALUES (-2147483649)", "L"}, {"INSERT INTO t (L) VALUES ('abc')", "L"},
        {"INSERT INTO t (L) VALUES ('')", "L"},          {"INSERT INTO t (D) VALUES ('x')", "D"},
        {"INSERT INTO t (T) VALUES (x'3134')", "T"},     {"INSERT INTO t (L) VALUES (x'3132')", "L"},
        {"INSERT INTO t (S) VALUES ('1x')", "S"},
    };
    for (const auto& c : bad) {
        try {
            conn_.execute(c.sql);
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const rtl::DatabaseError& e) {
            // Searching for the name with its quotes, such as 'V', keeps a stray letter elsewhere
            // in the message from counting as a match.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.column + "'"), std::string::npos)
                << c.sql << " -> " << e.what();
        }
    }
    // None of the refused statements may have left a row behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t"), 0);

    // At the limits everything passes; doubles into integer columns round half to even.
    conn_.execute("INSERT INTO t (L,S,V,C,J) VALUES (2147483647,-32768,'abcde','ab','山田太')");
    // Half-even rounding stores 2.5 as 2 and 3.5 as 4.
    conn_.execute("INSERT INTO t (L,S) VALUES (2.5, 3.5)");
    // Only this second row has V NULL, because the row before it set V to 'abcde'.
    auto r = conn_.select("SELECT L, S FROM t WHERE V IS NULL");
    EXPECT_EQ(r.rows[0][0], db::Value(2));
    EXPECT_EQ(r.rows[0][1], db::Value(4));
    // Numeric text converts as Jet converts it.
    conn_.execute("INSERT INTO t (L) VALUES ('040000')");
    // The text '040000' must be stored as the number 40000, so a numeric comparison finds it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM t WHERE L = 40000"), 1);
    // An UPDATE is checked as well.
    EXPECT_THROW(conn_.execute("UPDATE t SET V = 'toolong'"), rtl::DatabaseError);
}

// ADD must work with and without the COLUMN keyword. INT maps to Long and Char(1) to FixedText of
// width 1. Added columns get the same checks as declared ones: a repeated name is refused, and
// '00' is too wide for Char(1).
TEST_F(JetSql, AlterTableAddsCheckedColumnsAndRefusesDuplicates) {
    conn_.execute("Create Table sum_tran (S_TANCOD Integer, S_DATE Char(8))");
    conn_.execute("INSERT INTO sum_tran (S_TANCOD, S_DATE) VALUES (1, '14/07')");
    conn_.execute("ALTER TABLE sum_tran\r\nADD S_DAY1 INT");
    conn_.execute("ALTER TABLE sum_tran\r\nADD DAT_CHK Char(1)");
    conn_.execute("ALTER TABLE sum_tran ADD COLUMN S_WHEN DateTime");
    auto cols = conn_.columns("sum_tran");
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[2].kind, db::FieldKind::Long);
    EXPECT_EQ(cols[3].kind, db::FieldKind::FixedText);
    EXPECT_EQ(cols[3].width, 1);
    EXPECT_EQ(cols[4].kind, db::FieldKind::DateTime);
    EXPECT_THROW(conn_.execute("ALTER TABLE sum_tran ADD S_DAY1 INT"), rtl::DatabaseError);
    EXPECT_THROW(conn_.execute("UPDATE sum_tran SET DAT_CHK = '00'"), rtl::DatabaseError);
    // The added column is NULL in the existing row, so this WHERE matches it and fills in '0'.
    conn_.execute("UPDATE sum_tran\r\nSet DAT_CHK = '0'\r\nWHERE DAT_CHK Is Null");
    // The trigger of the table now also covers the new date column.
    conn_.execute("UPDATE sum_tran SET S_WHEN = '14/07/05'");
    EXPECT_EQ(conn_.scalar("SELECT typeof(S_WHEN) FROM sum_tran").text(), "real");
    // After DROP COLUMN, the column count goes back to the four from before S_WHEN was added.
    conn_.execute("ALTER TABLE sum_tran DROP COLUMN S_WHEN");
    EXPECT_EQ(conn_.columns("sum_tran").size(), 4u);
}

// A table as an older version made it: the date-time check listed the three
// kinds it lets through, which made SQLite build a lookup table at every run
// of a statement writing the table.
constexpr const char* kOlderAttendanceTable =
    "CREATE TABLE \"kimu_tran\" (\n"
    "  \"K_No\" SMALLINT NOT NULL PRIMARY KEY CONSTRAINT \"列 'K_No' には -32768 から 32767 の整数しか書き込めません\" "
    "CHECK (\"K_No\" IS NULL OR (typeof(\"K_No\") IN ('integer','real') AND \"K_No\" >= -32768.5 AND \"K_No\" < "
    "32767.5)),\n"
    "  \"K_TANCOD\" INTEGER CONSTRAINT \"列 'K_TANCOD' には -2147483648 から 2147483647 の整数しか書き込めません\" "
    "CHECK (\"K_TANCOD\" IS NULL OR (typeof(\"K_TANCOD\") IN ('integer','real') AND \"K_TANCOD\" >= -2147483648.5 "
    "AND \"K_TANCOD\" < 2147483647.5)),\n"
    "  \"K_DATE\" DATETIME REAL CONSTRAINT \"列 'K_DATE' には日付しか書き込めません\" CHECK (\"K_DATE\" IS NULL OR "
    "typeof(\"K_DATE\") IN ('integer','real','text')),\n"
    "  \"K_SYUGYO\" VARCHAR(5) COLLATE JETTEXT CONSTRAINT \"列 'K_SYUGYO' の値が幅 5 文字を超えています\" CHECK "
    "(\"K_SYUGYO\" IS NULL OR length(\"K_SYUGYO\") <= 5)\n"
    ")";

// The table is created natively with the older checks, and then the kind triggers for matching
// specs are installed on it. kindChecksOutdated must report it as outdated. Afterwards,
// renewKindChecks must clear that flag and leave every row, rowid, value and storage type as it
// was.
TEST_F(JetSql, AnOlderTablesKindChecksAreRenewedWithEveryRowKept) {
    conn_.executeNative(kOlderAttendanceTable);
    std::vector<db::ColumnSpec> specs(4);
    // K_No is the Short column with its two trailing flags set; Text gets width 5, and the other
    // columns use the defaults of ColumnSpec.
    specs[0] = {"K_No", db::FieldKind::Short, 0, true, true};
    specs[1] = {"K_TANCOD", db::FieldKind::Long};
    specs[2] = {"K_DATE", db::FieldKind::DateTime};
    specs[3] = {"K_SYUGYO", db::FieldKind::Text, 5};
    for (const auto& s : db::sqliteKindTriggers("kimu_tran", specs)) conn_.executeNative(s);
    conn_.execute("INSERT INTO kimu_tran VALUES (1, 12, '14/07/05', '08:00')");
    conn_.execute("INSERT INTO kimu_tran VALUES (2, NULL, NULL, NULL)");
    conn_.execute("INSERT INTO kimu_tran VALUES (3, 2.5, 41825.75, '')");
    // Deleting row 2 leaves rowids 1 and 3, so the before/after comparison also shows that
    // renewing does not renumber rows.
    conn_.execute("DELETE FROM kimu_tran WHERE K_No = 2");  // a gap in the rowids
    const std::string rows =
        "SELECT rowid, K_No, K_TANCOD, typeof(K_TANCOD), K_DATE, typeof(K_DATE), K_SYUGYO "
        "FROM kimu_tran ORDER BY rowid";
    const db::ResultSet before = conn_.select(rows);
    ASSERT_TRUE(conn_.kindChecksOutdated("kimu_tran"));

    conn_.renewKindChecks("kimu_tran");

    EXPECT_FALSE(conn_.kindChecksOutdated("kimu_tran"));
    // The query includes rowid and the typeof columns, so equal results mean equal storage types
    // as well as equal values.
    EXPECT_EQ(conn_.select(rows).rows, before.rows);
    const auto cols = conn_.columns("kimu_tran");
    ASSERT_EQ(cols.size(), specs.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, specs[i].name);
        EXPECT_EQ(cols[i].kind, specs[i].kind) << cols[i].name;
        EXPECT_EQ(cols[i].width, specs[i].width) << cols[i].name;
    }
    // The key, the checks and the kind conversions hold as before.
    EXPECT_THROW(conn_.execute("INSERT INTO kimu_tran (K_No) VALUES (1)"), rtl::DatabaseError);
    EXPECT_THROW(conn_.execute("INSERT INTO kimu_tran (K_TANCOD) VALUES (5)"), rtl::DatabaseError);
    EXPECT_THROW(conn_.execute("INSERT INTO kimu_tran (K_No, K_DATE) VALUES (4, x'00')"), rtl::DatabaseError);
    // 3.5 must round half to even to 4, and the date text must become a day number.
    conn_.execute("INSERT INTO kimu_tran (K_No, K_TANCOD, K_DATE) VALUES (4, 3.5, '14/07/06')");
    EXPECT_EQ(conn_.scalar("SELECT K_TANCOD FROM kimu_tran WHERE K_No = 4"), db::Value(4));
    EXPECT_EQ(conn_.scalar("SELECT K_DATE FROM kimu_tran WHERE K_No = 4"), db::Value(rtl::encodeDate(2014, 7, 6)));
    // A current table is not outdated; a missing one cannot be renewed.
    conn_.execute("Create Table fresh (F_DATE DateTime)");
    // A table made by the current DDL is not outdated. Renewing a table that does not exist must
    // raise DatabaseError.
    EXPECT_FALSE(conn_.kindChecksOutdated("fresh"));
    EXPECT_THROW(conn_.renewKindChecks("nothing"), rtl::DatabaseError);
}

// columns() must recover each Jet kind and width from the declared types. The bracketed [M_WHEN]
// must come back without its brackets.
TEST_F(JetSql, DdlKeepsJetKindsAndWidthsInTheDeclaredTypes) {
    conn_.execute(
        "Create Table minus_dat\r\n(M_No SmallInt NOT NULL PRIMARY KEY, M_SEQNO Integer, M_DATE Char(5), "
        "M_TANMEI Varchar(20), M_RATE Double, [M_WHEN] DATETIME)");
    struct {
        const char* name;
        db::FieldKind kind;
        int width;
    } expect[] = {{"M_No", db::FieldKind::Short, 0},       {"M_SEQNO", db::FieldKind::Long, 0},
                  {"M_DATE", db::FieldKind::FixedText, 5}, {"M_TANMEI", db::FieldKind::Text, 20},
                  {"M_RATE", db::FieldKind::Double, 0},    {"M_WHEN", db::FieldKind::DateTime, 0}};
    auto cols = conn_.columns("minus_dat");
    ASSERT_EQ(cols.size(), std::size(expect));
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].name, expect[i].name);
        EXPECT_EQ(cols[i].kind, expect[i].kind) << cols[i].name;
        EXPECT_EQ(cols[i].width, expect[i].width) << cols[i].name;
    }
    // The trailing comments name the rule each refused statement breaks; the last check also
    // refuses dropping a table that was already dropped.
    EXPECT_THROW(conn_.execute("INSERT INTO minus_dat (M_SEQNO) VALUES (1)"), rtl::DatabaseError);  // NOT NULL
    conn_.execute("INSERT INTO minus_dat (M_No) VALUES (1)");
    EXPECT_THROW(conn_.execute("INSERT INTO minus_dat (M_No) VALUES (1)"), rtl::DatabaseError);  // key
    EXPECT_THROW(conn_.execute("Create Table minus_dat (A Integer)"), rtl::DatabaseError);       // exists
    EXPECT_THROW(conn_.execute("Create Table x (A Blobby)"), rtl::DatabaseError);                // unknown type
    conn_.execute("drop table minus_dat");
    EXPECT_FALSE(conn_.tableExists("minus_dat"));
    EXPECT_THROW(conn_.execute("drop table minus_dat"), rtl::DatabaseError);
}

// Japanese identifiers must work both bare and in brackets. The later unbracketed references show
// that brackets are not kept as part of the name.
TEST_F(JetSql, JapaneseAndBracketedNamesWork) {
    conn_.execute(
        "Create Table [タイムカード] (月 Varchar(50), 日 Varchar(50), IDコード Varchar(50), [入退] Varchar(50))");
    conn_.execute("INSERT INTO タイムカード (月,日,IDコード,入退) VALUES ('07','05','000012','0')");
    EXPECT_EQ(count("SELECT COUNT(*) FROM タイムカード WHERE [IDコード] = '000012' AND 入退 = '0'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [タイムカード] WHERE 月 <> '06'"), 1);
}

// Unnamed expression columns are named Expr1000 plus their position, so COUNT(*) at position 1 is
// Expr1001 and 1 + 1 at position 3 is Expr1003. Named columns and AS aliases keep their names.
TEST_F(JetSql, ExpressionColumnsAreNamedExpr1000On) {
    conn_.execute("Create Table s (S_TANCOD Integer, S_DAYS Integer)");
    db::ResultSet r = conn_.select("SELECT COUNT(*) FROM s");
    EXPECT_EQ(r.columns, std::vector<std::string>{"Expr1000"});
    r = conn_.select("SELECT S_TANCOD, COUNT(*), SUM(S_DAYS) AS total, 1 + 1 FROM s");
    EXPECT_EQ(r.columns, (std::vector<std::string>{"S_TANCOD", "Expr1001", "total", "Expr1003"}));

    // The query's SUM over no matching rows is NULL, yet asInteger must read that field as 0.
    db::Query q(&conn_, "QueryCnt");
    q.setSql("SELECT SUM(S_DAYS) FROM s WHERE (S_TANCOD = 1)");
    q.open();
    EXPECT_TRUE(q.fieldByName("Expr1000").isNull());
    EXPECT_EQ(q.fieldByName("Expr1000").asInteger(), 0);  // an empty sum reads 0
    q.close();
}

// char(2) in lowercase must still give FixedText of width 2. ALTER ... ADD must give AlterAdd.
// Statements that are not table DDL, including CREATE VIEW, give None rather than an error, while
// an unclosed parenthesis raises DatabaseError.
TEST(JetDdl, ParsesTheProgramsCreationStatements) {
    db::DdlPlan p = db::parseJetDdl(
        "Create Table gensen\r\n(code Integer, hym Char(6), dcode Varchar(10), dname VARCHAR(10), fct_code char(2))");
    EXPECT_EQ(p.kind, db::DdlPlan::Kind::CreateTable);
    EXPECT_EQ(p.table, "gensen");
    ASSERT_EQ(p.columns.size(), 5u);
    EXPECT_EQ(p.columns[4].kind, db::FieldKind::FixedText);
    EXPECT_EQ(p.columns[4].width, 2);
    EXPECT_EQ(db::parseJetDdl("ALTER TABLE title_mas\r\nADD GK_FLG7 CHAR(1)").kind, db::DdlPlan::Kind::AlterAdd);
    EXPECT_EQ(db::parseJetDdl("SELECT * FROM x").kind, db::DdlPlan::Kind::None);
    EXPECT_EQ(db::parseJetDdl("CREATE VIEW v AS SELECT 1").kind, db::DdlPlan::Kind::None);
    EXPECT_THROW(db::parseJetDdl("Create Table x (A Integer"), rtl::DatabaseError);
}

// A text column holds at least one character: a written width of 0 is
// refused rather than declaring a column without a width check.
TEST(JetDdl, TextWidthZeroIsRefused) {
    // Spaces inside the parentheses still count as width 0. parseJetType returns false for these
    // types, and parseJetDdl throws on them.
    for (const char* type : {"Char(0)", "CHARACTER(0)", "Varchar(0)", "Text(0)", "Text( 0 )"}) {
        db::FieldKind kind;
        int width = -1;
        EXPECT_FALSE(db::parseJetType(type, kind, width)) << type;
        EXPECT_THROW(db::parseJetDdl(std::string("CREATE TABLE t (A ") + type + ")"), rtl::DatabaseError) << type;
    }
    db::FieldKind kind;
    int width = -1;
    // With no width written, Char defaults to 1, Text to 255, and Memo reports 0.
    ASSERT_TRUE(db::parseJetType("Char", kind, width));
    EXPECT_EQ(width, 1);
    ASSERT_TRUE(db::parseJetType("Text", kind, width));
    EXPECT_EQ(width, 255);
    ASSERT_TRUE(db::parseJetType("Memo", kind, width));
    EXPECT_EQ(width, 0);
}

// quoted wraps the text in single quotes and doubles any embedded ones; escaped only doubles them.
// Either way the whole input stays inside one SQL string literal.
TEST(JetQuoting, DoublesQuotes) {
    EXPECT_EQ(db::quoted("O'Neil"), "'O''Neil'");
    EXPECT_EQ(db::quoted(""), "''");
    EXPECT_EQ(db::escaped("07' OR 'a'='a"), "07'' OR ''a''=''a");
}

}  // namespace
