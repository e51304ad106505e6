// The row writer: many rows through one statement with the kind triggers
// left out, and the kinds held all the same (refused instead of converted).
#include <functional>

#include "fixture.h"

using namespace dbtest;

namespace {

class RowWriterTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn_.execute(
            "Create Table kimu_tran (K_TANCOD Integer, K_DATE DateTime, K_SYUGYO Varchar(5), K_KNTKBN Smallint, "
            "K_RATE Double)");
    }
    static inline const std::vector<std::string> kColumns = {"K_TANCOD", "K_DATE", "K_SYUGYO", "K_KNTKBN", "K_RATE"};

    // Inserts one row whose values `fill` sets; the error text, empty when written.
    std::string insertOne(const std::function<void(db::RowValues&)>& fill) {
        try {
            db::RowWriter::insertRows(conn_, "kimu_tran", kColumns, 1, [&](std::size_t, db::RowValues& v) { fill(v); });
            return {};
        } catch (const rtl::DatabaseError& e) {
            return e.what();
        }
    }
    // What a plain statement writes for the same value: the kind triggers
    // convert a text date there.
    bool triggersConvert() {
        conn_.execute("INSERT INTO kimu_tran (K_TANCOD, K_DATE) VALUES (-1, '14/07/05')");
        const bool converted =
            conn_.scalar("SELECT typeof(K_DATE) FROM kimu_tran WHERE K_TANCOD = -1").text() == "real";
        conn_.execute("DELETE FROM kimu_tran WHERE K_TANCOD = -1");
        return converted;
    }
};

TEST_F(RowWriterTest, WritesRowsOfTheRightKindsAndLeavesTheTriggersOnAfterwards) {
    const double day = rtl::encodeDate(2014, 7, 5);
    const long long n =
        db::RowWriter::insertRows(conn_, "kimu_tran", kColumns, 3, [&](std::size_t i, db::RowValues& v) {
            v.set(0, static_cast<long long>(i) + 1);
            v.set(1, day + static_cast<double>(i));
            v.setText(2, "08:00");
            v.set(3, db::Value(i == 1 ? db::Value() : db::Value(7)));
            v.set(4, i == 2 ? db::Value("0.25") : db::Value(0.5));  // a Double column converts numeric text itself
        });
    EXPECT_EQ(n, 3);
    const db::ResultSet rows = conn_.select(
        "SELECT K_TANCOD, K_DATE, typeof(K_DATE), K_SYUGYO, K_KNTKBN, K_RATE FROM kimu_tran ORDER BY K_TANCOD");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[1][1], db::Value(day + 1));
    EXPECT_EQ(rows.rows[1][2], db::Value("real"));
    EXPECT_TRUE(rows.rows[1][4].isNull());
    EXPECT_EQ(rows.rows[2][5], db::Value(0.25));
    EXPECT_TRUE(triggersConvert());

    const long long changed =
        db::RowWriter::updateRows(conn_, "kimu_tran", {"K_SYUGYO", "K_KNTKBN"}, 2, [](std::size_t i, db::RowValues& v) {
            v.setText(0, i == 0 ? "07:30" : "06:00");
            v.set(1, 9LL);
            return static_cast<long long>(i == 0 ? 1 : 99);  // rowid 99 does not exist
        });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(conn_.scalar("SELECT K_SYUGYO || K_KNTKBN FROM kimu_tran WHERE rowid = 1"), db::Value("07:309"));
    EXPECT_TRUE(triggersConvert());
}

struct RefusedCase {
    const char* name;
    std::function<void(db::RowValues&)> fill;
    const char* message;
};

// What a plain statement would convert (a double or a text in a whole-number
// column, a text in a date column) is refused by the writer, naming the column
// and the value; the checks of range and width hold as for any statement.
TEST_F(RowWriterTest, RefusesWhatTheTriggersWouldConvertAndKeepsTheChecks) {
    const RefusedCase cases[] = {
        {"double in a long", [](db::RowValues& v) { v.set(0, 2.5); },
         "列 'K_TANCOD' には整数しか書き込めません (値 '2.5')。"},
        {"double value in a short", [](db::RowValues& v) { v.set(3, db::Value(3.0)); },
         "列 'K_KNTKBN' には整数しか書き込めません (値 '3')。"},
        {"text in a long", [](db::RowValues& v) { v.setText(0, "12"); },
         "列 'K_TANCOD' には整数しか書き込めません (値 '12')。"},
        {"text in a date", [](db::RowValues& v) { v.setText(1, "14/07/05"); },
         "列 'K_DATE' には日付しか書き込めません (値 '14/07/05')。"},
        {"text value in a date", [](db::RowValues& v) { v.set(1, db::Value("14/07/05")); },
         "列 'K_DATE' には日付しか書き込めません (値 '14/07/05')。"},
        {"short out of range", [](db::RowValues& v) { v.set(3, 40000LL); },
         "列 'K_KNTKBN' には -32768 から 32767 の整数しか書き込めません。"},
        {"text too wide", [](db::RowValues& v) { v.setText(2, "08:00:00"); },
         "列 'K_SYUGYO' の値が幅 5 文字を超えています。"},
        {"text in a double", [](db::RowValues& v) { v.set(4, db::Value("x")); },
         "列 'K_RATE' には数値しか書き込めません。"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(insertOne(c.fill), c.message);
        EXPECT_EQ(count("SELECT COUNT(*) FROM kimu_tran"), 0);
        EXPECT_TRUE(triggersConvert());
    }
}

TEST_F(RowWriterTest, AWriteFromTheFillIsRefused) {
    const std::string error = insertOne([&](db::RowValues& v) {
        v.set(0, 1LL);
        conn_.execute("INSERT INTO kimu_tran (K_TANCOD, K_DATE) VALUES (2, '14/07/05')");
    });
    EXPECT_EQ(error, "テーブル 'kimu_tran' の行を書き込む間に別の書き込みがありました。");
    EXPECT_EQ(count("SELECT COUNT(*) FROM kimu_tran"), 0);  // neither row stays
    EXPECT_TRUE(triggersConvert());
}

// A trigger of the table's own (not a kind trigger) runs for every row written.
// A row refused halfway takes back the rows written before it.
TEST_F(RowWriterTest, AllRowsOrNone) {
    EXPECT_THROW(db::RowWriter::insertRows(conn_, "kimu_tran", kColumns, 3,
                                           [](std::size_t i, db::RowValues& v) {
                                               if (i == 2) v.set(0, 2.5);
                                               else v.set(0, static_cast<long long>(i));
                                           }),
                 rtl::DatabaseError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM kimu_tran"), 0);
}

TEST_F(RowWriterTest, AnotherTriggerOfTheTableStillRuns) {
    conn_.execute("Create Table written (W_TANCOD Integer)");
    conn_.executeNative(
        "CREATE TRIGGER note_written AFTER INSERT ON kimu_tran BEGIN INSERT INTO written VALUES (NEW.K_TANCOD); END");
    db::RowWriter::insertRows(conn_, "kimu_tran", {"K_TANCOD"}, 2,
                              [](std::size_t i, db::RowValues& v) { v.set(0, static_cast<long long>(i) + 5); });
    EXPECT_EQ(count("SELECT SUM(W_TANCOD) FROM written"), 5 + 6);
}

TEST_F(RowWriterTest, AColumnTheTableLacksIsNamed) {
    try {
        db::RowWriter::insertRows(conn_, "kimu_tran", {"K_TANCOD", "K_BIKO"}, 1, [](std::size_t, db::RowValues&) {});
        ADD_FAILURE() << "written without K_BIKO";
    } catch (const rtl::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "列 'K_BIKO' が見つかりません。");
    }
}

}  // namespace
