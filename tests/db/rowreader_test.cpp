// The row reader: columns by name, and one rule for every kind of value,
// alike for a statement read row by row and for a result in memory.
#include "fixture.h"

using namespace dbtest;

namespace {

// Fixture whose SetUp leaves sum_tran with two rows: code 1 with every value filled, and code 2
// whose date and rate are NULL.
class RowReaderTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn_.execute("Create Table sum_tran (S_TANCOD Integer, S_DATE Varchar(8), S_RATE Double)");
        conn_.execute("INSERT INTO sum_tran VALUES (1, '26/07', 0.5)");
        conn_.execute("INSERT INTO sum_tran VALUES (2, NULL, NULL)");
    }
    // COUNT(*) is the fourth column (index 3) and has no alias, so the reader has to supply its
    // name itself.
    static constexpr const char* kRows = "SELECT S_TANCOD, S_DATE, S_RATE, COUNT(*) FROM sum_tran GROUP BY S_TANCOD";

    // What one statement reads, row by row; then the same read from memory.
    template <class Read>
    void bothWays(const std::string& sql, const db::Params& params, Read&& read) {
        {
            // SCOPED_TRACE tags any failure inside `read` with the way it was read, because both
            // passes run the same checks.
            SCOPED_TRACE("a statement");
            // This reader runs the statement itself. The block ends it before the second pass
            // starts.
            db::RowReader r(conn_, sql, params);
            read(r);
        }
        {
            SCOPED_TRACE("a result in memory");
            // select brings every row into memory first. rs is declared before r, so it outlives
            // the reader built over it.
            const db::ResultSet rs = conn_.select(sql, params);
            db::RowReader r(rs);
            read(r);
        }
    }
};

TEST_F(RowReaderTest, ReadsColumnsByNameWithoutCaseAndNamesAMissingOne) {
    bothWays(kRows, {}, [](db::RowReader& r) {
        // One column is looked up in three spellings of case; the lookup must match all of them.
        const int code = r.column("s_tancod"), key = r.column("S_DATE"), rate = r.column("S_Rate");
        EXPECT_EQ(r.column("Expr1003"), 3);  // an expression column has its Jet name
        // A missing column throws rtl::DatabaseError, and the message names the column that was
        // asked for.
        try {
            r.column("S_DAYS");
            ADD_FAILURE() << "a missing column was found";
        } catch (const rtl::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), "列 'S_DAYS' が見つかりません。");
        }
        // The checks below expect code 1 to be read first.
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.integer(code), 1);
        EXPECT_EQ(r.text(key), "26/07");
        EXPECT_DOUBLE_EQ(r.real(rate), 0.5);
        EXPECT_FALSE(r.isNull(rate));
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.integer(code), 2);
        // A NULL date reads as "" through text, so isNull is the only way to tell it from an empty
        // string.
        EXPECT_TRUE(r.isNull(key));
        EXPECT_EQ(r.text(key), "");
        // For the NULL rate, optionalReal gives no value and real gives 0.
        EXPECT_EQ(r.optionalReal(rate), std::nullopt);
        EXPECT_EQ(r.real(rate), 0);
        // With both rows read, next returns false.
        EXPECT_FALSE(r.next());
    });
}

// One bound value with what each reader must give for it.
struct ValueCase {
    const char* name;
    db::Value value;
    std::optional<long long> integer;  // none: NULL
    // The text a reader gives, which keeps a double as written: 2.5 gives "2.5", and 480.0 gives
    // "480" with no decimals.
    std::string text;
};

// A double read as a whole number rounds half to even, as CLng and a field
// round it, whichever reader meets it.
TEST_F(RowReaderTest, EveryValueFollowsOneRule) {
    // Worked rounding: 2.5 gives 2 and 3.5 gives 4 (to the even neighbour), -2.5 gives -2, -3.5
    // gives -4, and 2.6 gives 3 with no tie.
    const ValueCase cases[] = {
        {"NULL", db::Value(), std::nullopt, ""},       {"whole number", db::Value(7), 7, "7"},
        {"2.5 to even", db::Value(2.5), 2, "2.5"},     {"3.5 to even", db::Value(3.5), 4, "3.5"},
        {"-2.5 to even", db::Value(-2.5), -2, "-2.5"}, {"-3.5 to even", db::Value(-3.5), -4, "-3.5"},
        {"2.6 up", db::Value(2.6), 3, "2.6"},          {"whole double", db::Value(480.0), 480, "480"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is bound as a parameter and read back under the alias S_KINMU, once through
        // each reader.
        bothWays("SELECT ? AS S_KINMU", {c.value}, [&](db::RowReader& r) {
            const int v = r.column("S_KINMU");
            ASSERT_TRUE(r.next());
            EXPECT_EQ(r.optionalInteger(v), c.integer);
            // integer reads NULL as 0, so it matches the optional result with 0 put in for none.
            EXPECT_EQ(r.integer(v), c.integer.value_or(0));
            EXPECT_EQ(r.text(v), c.text);
            // value returns the bound value itself, unconverted.
            EXPECT_EQ(r.value(v), c.value);
        });
        // The free function must apply the same rule outside any reader.
        EXPECT_EQ(db::optionalIntegerOf(c.value, "S_KINMU"), c.integer);
    }
}

TEST_F(RowReaderTest, TextWhereANumberIsExpectedNamesTheColumnAndTheValue) {
    // Besides "abc", an empty text and the numeric-looking "12" must also be refused as numbers,
    // not converted.
    for (const char* text : {"abc", "", "12"}) {
        SCOPED_TRACE(text);
        bothWays("SELECT ? AS S_DAYS", {db::Value(text)}, [&](db::RowReader& r) {
            const int days = r.column("S_DAYS");
            ASSERT_TRUE(r.next());
            const std::string expected = std::string("列 'S_DAYS' の値 '") + text + "' は数値ではありません。";
            // All three numeric reads must throw the same message.
            for (const auto& read : std::vector<std::function<void()>>{
                     [&] { r.integer(days); }, [&] { r.optionalInteger(days); }, [&] { r.real(days); }}) {
                try {
                    read();
                    ADD_FAILURE() << "a text was read as a number";
                } catch (const rtl::DatabaseError& e) {
                    EXPECT_EQ(std::string(e.what()), expected);
                }
            }
            // After the refused reads, the same cell still reads as text.
            EXPECT_EQ(r.text(days), text);
        });
    }
}

// The same SQL is run three times, each time with a new parameter, and each reader must see only
// that run's rows.
TEST_F(RowReaderTest, AStatementReadAgainStartsAfreshWithItsNewValues) {
    // Code 3 matches no row, so next is false at once.
    for (long long code : {1, 2, 3}) {
        db::RowReader r(conn_, "SELECT S_DATE FROM sum_tran WHERE S_TANCOD = ?", {code});
        const int key = r.column("S_DATE");
        if (code == 1) {
            ASSERT_TRUE(r.next());
            EXPECT_EQ(r.text(key), "26/07");
        }
        if (code == 2) {
            ASSERT_TRUE(r.next());
            EXPECT_TRUE(r.isNull(key));
        }
        // Each code matches at most one row, so a second next is false.
        EXPECT_FALSE(r.next());
    }
}

// Another program adds a column: a statement kept from before reads the
// table as it is now, by name.
TEST_F(RowReaderTest, AKeptStatementReadsTheColumnsTheTableHasNow) {
    const std::string all = "SELECT * FROM sum_tran ORDER BY S_TANCOD";
    {
        db::RowReader r(conn_, all);
        // Unlike column, columns().find reports a missing column without throwing.
        EXPECT_FALSE(r.columns().find("S_DAYS"));
    }
    EXPECT_EQ(conn_.select(all).columns.size(), 3u);
    {
        // A second connection on the same file changes the table. The block closes it before conn_
        // reads again.
        db::Connection other(path_);
        other.execute("ALTER TABLE sum_tran ADD S_DAYS Integer");
        // The new column holds 20 + S_TANCOD: 21 for code 1 and 22 for code 2.
        other.execute("UPDATE sum_tran SET S_DAYS = 20 + S_TANCOD");
    }
    db::RowReader r(conn_, all);
    const int days = r.column("S_DAYS");
    ASSERT_TRUE(r.next());
    // The first row by S_TANCOD is code 1, so 20 + 1 = 21.
    EXPECT_EQ(r.integer(days), 21);
    // The in-memory select sees the added column too, placed last.
    EXPECT_EQ(conn_.select(all).columns.back(), "S_DAYS");
}

}  // namespace
