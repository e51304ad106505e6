// The program's own statements, as its windows build them, run unchanged
// against a small schema made with its own creation statements.
#include "fixture.h"

using namespace dbtest;

namespace {

// Builds column definitions, each led by ", " so the list can follow an existing column. For
// example, seq("D", 1, 2, "Varchar(5)") gives ", D1 Varchar(5), D2 Varchar(5)", and from > to
// gives "".
std::string seq(const std::string& prefix, int from, int to, const std::string& type) {
    std::string r;
    for (int i = from; i <= to; ++i) r.append(", ").append(prefix).append(std::to_string(i)).append(" ").append(type);
    return r;
}

// Joins names as Varchar(50) columns with separators only between them, so the result can open a
// column list.
std::string text50(std::initializer_list<const char*> names) {
    std::string r;
    for (const char* n : names) r += std::string(r.empty() ? "" : ", ") + n + " Varchar(50)";
    return r;
}

// Fixture that builds the tables the steps below use and seeds the rows their expected counts
// depend on.
class ProgramStatements : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // minus_dat: a fixed head, then ten groups of three columns, then three totals.
        std::string minus =
            "M_No SmallInt NOT NULL PRIMARY KEY, M_SEQNO Integer, M_TANCOD Integer, M_DATE Char(5), "
            "M_TANMEI Varchar(20)";
        // i from 0 to 9 adds M_DATNO_i, M_DAT_i and M_KING_i, which makes 30 columns.
        for (int i = 0; i <= 9; ++i) {
            const std::string n = std::to_string(i);
            minus.append(", M_DATNO_").append(n).append(" SmallInt, M_DAT_").append(n);
            minus.append(" Varchar(40), M_KING_").append(n).append(" Integer");
        }
        minus += ", M_GKING Integer, M_KYUYO Integer, M_FURI_KG Integer";
        const std::string ddl[] = {
            "Create Table タイムカード\r\n(" +
                text50({"月", "日", "時", "分", "秒", "IDコード", "入退", "異例コード", "CR"}) + ")",
            "Create Table 個人 (" + text50({"NO", "社員番号", "氏名", "カード番号", "区分", "対象"}) + ")",
            "Create Table 区分 (" + text50({"区分", "就業開始時刻", "就業終了時刻"}) + ")",
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over three lines
            "Create Table emp_tanka\r\n(E_NO Integer, E_TANCOD Varchar(10), E_NAME Varchar(20), E_CARDNO Varchar(10), "
            "E_JOBKBN Varchar(2), E_DROPKBN Char(2), E_BARTH DATETIME, E_PAYKBN CHAR(1), E_REST_YN CHAR(1), "
            "E_REST_NN INTEGER, E_GKING_K9 INTEGER)",
            "Create Table kimu_tran\r\n(K_SEQNO Integer, K_TANCOD Integer, K_DATE DateTime, K_KNMKBN Char(2), "
            "K_INTIM DateTime, K_OUTTIM DateTime, K_SYUGYO Varchar(5), K_KINMU Integer, K_TANJI Integer, "
            "K_BASKING Integer, K_HAYZAN Varchar(5), K_HAYKING Integer, K_FUTZAN Varchar(5), K_FUTKING Integer, "
            "K_SINZAN Varchar(5), K_SINKING Integer, K_KYUSYU Varchar(5), K_KYUKING Integer, K_TIKOKU Varchar(5), "
            "K_TIKKING Integer, K_SOUTAI Varchar(5), K_SOUKING Integer, K_KNTKBN Smallint, K_BIKO Varchar(20))",
            "Create Table sum_tran\r\n(S_SEQNO Integer, S_TANCOD Integer, S_DATE Char(8), S_DAYS Integer, "
            "S_KINMU Integer, S_TOTALS Integer, S_TOTALT Integer, S_KNTKBN Smallint, S_SHOYO_F Char(1))",
            "Create Table minus_dat\r\n(" + minus + ")",
            "Create Table day_work (TANCOD Smallint, TNAME Varchar(20)" + seq("D", 1, 31, "Varchar(5)") +
                ", DTIME Integer, DKING Integer)",
            "Create Table flg_data (FLG_CD Integer, FLG_COD Integer, FLG_NUM Varchar(1), FLG_DAT Varchar(10))",
            "Create Table sys_mas (SYS_CD Varchar(2), REC_YN Varchar(1))",
            "Create Table title_mas (CODE Smallint" + seq("GKING", 1, 9, "Varchar(10)") + ")",
            "create table gensen (code Integer, hym Char(6), dcode Varchar(10), dname VARCHAR(10), fct_code char(2), "
            "fct_name VARCHAR(20), kinmu Integer)",
        };
        // The statements run in array order, each on conn_.
        for (const auto& s : ddl) conn_.execute(s);
        // The second employee's number 040000 becomes 40000 through CInt. That value later fails
        // to fit day_work's SmallInt TANCOD.
        conn_.execute("INSERT INTO 個人 VALUES ('1','000012','山田','000012','01','1')");
        conn_.execute("INSERT INTO 個人 VALUES ('2','040000','佐藤','040000','02','1')");
        conn_.execute("INSERT INTO 区分 (区分) VALUES ('01')");
        conn_.execute("INSERT INTO sys_mas VALUES ('1','0')");
        conn_.execute("INSERT INTO title_mas (CODE) VALUES (1)");
        // Three punches of card 000012: in at 08 and out at 17 on 07/21, then in at 09 on 07/22.
        // The four ? take month, day, hour and in/out.
        for (auto [m, d, h, io] : {std::tuple{"07", "21", "08", "0"}, {"07", "21", "17", "1"}, {"07", "22", "09", "0"}})
            conn_.execute(
                "INSERT INTO タイムカード (月,日,時,分,秒,IDコード,入退,異例コード,CR) VALUES "
                "(?,?,?,'00','00','000012',?,'00','0')",
                {m, d, h, io});
    }
};

// One statement as lines (sent joined by CR LF) and what it must give: for a
// SELECT the integer in column Expr1000 of its first row, otherwise the rows
// it changes.
struct Step {
    std::vector<std::string> lines;
    // -1 means the statement must throw an rtl::Error.
    long long expected;
};

TEST_F(ProgramStatements, RunAsWritten) {
    // Period bounds, passed through CvDate in the punch-import steps.
    const std::string first = "2014/07/21", last = "2014/08/20";
    // The steps share one database and run in order, so each count depends on the steps before it.
    // For example, the first DELETE FROM emp_tanka changes 0 rows, the rebuild then inserts 2, and
    // SUM(S_KINMU) for code 99 matches no rows and must read as 0.
    const Step steps[] = {
        // schema upgrade
        {{"SELECT COUNT(*) FROM flg_data", "WHERE FLG_COD = 2"}, 0},
        {{"INSERT INTO flg_data(FLG_CD,FLG_COD,FLG_NUM,FLG_DAT)", "VALUES (4,2,'0','無')"}, 1},
        {{"INSERT INTO flg_data(FLG_CD,FLG_COD,FLG_NUM,FLG_DAT)", "VALUES (5,2,'1','有')"}, 1},
        {{"SELECT COUNT(*) FROM flg_data", "WHERE FLG_COD = 2"}, 2},
        {{"ALTER TABLE emp_tanka", "ADD PRT_FLG Char(1)"}, 0},
        {{"ALTER TABLE sum_tran", "ADD S_DAY1 INT"}, 0},
        {{"ALTER TABLE title_mas", "ADD GK_FLG7 CHAR(1)"}, 0},
        {{"Select * From minus_dat"}, 0},
        {{"ALTER TABLE sum_tran", "ADD DAT_CHK Char(1)"}, 0},
        {{"UPDATE sum_tran", "Set DAT_CHK = '0'", "WHERE DAT_CHK Is Null"}, 0},
        {{"drop table gensen"}, 0},
        {{"create table gensen (code Integer, hym Char(6), dcode Varchar(10))"}, 0},
        // rebuild of the employee master from the recorder's employees
        {{"DELETE FROM emp_tanka"}, 0},
        {{"INSERT INTO emp_tanka (E_NO,E_TANCOD,E_NAME,E_CARDNO,E_JOBKBN,E_DROPKBN) ",
          "SELECT CInt(社員番号),社員番号,氏名,カード番号,区分,対象", "FROM 個人"},
         2},
        {{"SELECT COUNT(*) FROM emp_tanka", "WHERE E_NO = 40000"}, 1},
        // counts of the hub and the pay-data window
        {{"SELECT COUNT(*) FROM タイムカード"}, 3},
        {{"SELECT Count(*) FROM タイムカード"}, 3},
        {{"SELECT COUNT(*) FROM タイムカード", "WHERE 月 <> '06'", " AND 月 <> '09'"}, 3},
        {{"SELECT COUNT(*) FROM タイムカード", "WHERE (月 >= '07' ", "AND 月 <= '08')", "AND (日 >= '21'",
          "AND 日 <= '20')"},
         0},
        {{"SELECT COUNT(*) FROM タイムカード", "WHERE IDコード = '000012'", "AND 月 = '07'", "AND 日 = '21'",
          "AND 入退 = '0'"},
         1},
        {{"SELECT COUNT(*) FROM 区分", "WHERE 区分 = '01'"}, 1},
        {{"SELECT COUNT(*) FROM emp_tanka", "WHERE E_TANCOD = '000012'", "AND E_DROPKBN = '1'"}, 1},
        {{"SELECT COUNT(*) FROM emp_tanka", "WHERE E_DROPKBN <> '1'"}, 0},
        // punch import
        {{"DELETE From kimu_tran", "WHERE K_DATE >= CvDate('" + first + "') AND K_DATE <= CvDate('" + last + "')"}, 0},
        {{"INSERT INTO kimu_tran", "(K_TANCOD,K_DATE,K_KNMKBN,K_INTIM,K_OUTTIM,K_SYUGYO,K_KINMU,K_TANJI)", "VALUES ",
          "(12,'14/07/21','01','14/07/21 08:00:00','14/07/21 17:00:00','08:00',480,480)"},
         1},
        {{"INSERT INTO kimu_tran",
          "(K_TANCOD,K_DATE,K_KNMKBN,K_INTIM,K_OUTTIM,K_SYUGYO,K_KINMU,K_TANJI,K_HAYZAN,K_FUTZAN,K_SINZAN,K_TIKOKU,"
          "K_SOUTAI,K_BASKING,K_HAYKING,K_FUTKING,K_SINKING,K_KYUKING,K_TIKKING,K_SOUKING)",
          "VALUES ",
          "(12,'14/07/22','01','14/07/22 09:00:00','14/07/22 00:00:00','00:00',0,0,'00:00','00:00','00:00','00:00',"
          "'00:00',0,0,0,0,0,0,0)"},
         1},
        {{"UpDate kimu_tran SET K_SEQNO = 1", "WHERE K_TANCOD = 12", "AND K_DATE = CvDate('14/07/21')",
          "AND K_SEQNO IS Null"},
         1},
        {{"SELECT COUNT(*) FROM kimu_tran",
          "WHERE K_DATE >= CvDate('" + first + "') AND K_DATE <= CvDate('" + last + "')"},
         2},
        {{"SELECT COUNT(*) FROM kimu_tran", "WHERE K_TANCOD = 12", "AND K_DATE = CvDate('14/07/22')"}, 1},
        {{"SELECT COUNT(*) FROM kimu_tran", "WHERE K_TANJI <= 0",
          "AND K_DATE >= CvDate('" + first + "') AND K_DATE <= CvDate('" + last + "')"},
         1},
        // month totals, pay records, bonus
        {{"INSERT INTO sum_tran (S_TANCOD,S_DATE,S_DAYS,S_TOTALT) VALUES (12,'14/07',20,200000)"}, 1},
        {{"INSERT INTO sum_tran (S_TANCOD,S_DATE,S_DAYS,S_TOTALT,S_SHOYO_F) VALUES (12,'14-1',0,300000,'1')"}, 1},
        {{"SELECT COUNT(*) FROM sum_tran", "WHERE S_DATE = '14/07' "}, 1},
        {{"UpDate sum_tran Set S_KNTKBN = 1", "WHERE S_DATE = '14/07'"}, 1},
        {{"UpDate sum_tran Set S_KNTKBN = 1"}, 2},
        {{"SELECT SUM(S_DAYS) FROM sum_tran WHERE (S_TANCOD = 12) and ((S_DATE >= '14/01') and (S_DATE <= '14-3'))"},
         20},
        {{"SELECT SUM(S_TOTALT) FROM sum_tran WHERE S_TANCOD = 12 and ((S_DATE >= '14/01') and (S_DATE <= '14-3'))"},
         500000},
        {{"SELECT SUM(S_KINMU) FROM sum_tran WHERE S_TANCOD = 99 and ((S_DATE >= '14/01') and (S_DATE <= '14-3'))"}, 0},
        {{"SELECT COUNT(*) FROM sum_tran", "WHERE S_TANCOD = 12"}, 2},
        // deduction slips
        {{"INSERT INTO minus_dat (M_No,M_TANCOD,M_DATE,M_GKING,M_FURI_KG) VALUES (1,12,'14/07',0,0)"}, 1},
        {{"SELECT COUNT(*) FROM minus_dat", "WHERE M_DATE = '14/07'", "AND M_TANCOD = 12"}, 1},
        {{"DELETE FROM minus_dat", "WHERE (M_GKING = 0) AND (M_FURI_KG = 0)"}, 1},
        {{"DELETE FROM minus_dat", "WHERE (M_GKING Is Null) AND (M_FURI_KG Is Null)"}, 0},
        // daily cross table, envelopes, settings
        {{"DELETE FROM day_work"}, 0},
        {{"INSERT INTO day_work (TANCOD,TNAME)", "SELECT E_NO,E_NAME FROM emp_tanka"}, -1},  // 40000 is no short
        {{"DELETE FROM emp_tanka WHERE E_NO = 40000"}, 1},
        {{"INSERT INTO day_work (TANCOD,TNAME)", "SELECT E_NO,E_NAME FROM emp_tanka"}, 1},
        {{"UpDAte day_work SET D21 = '08:00'", "WHERE TANCOD = 12"}, 1},
        {{"UpDate emp_tanka Set PRT_FLG = '1'"}, 1},
        {{"SELECT COUNT(*) FROM sys_mas", "WHERE SYS_CD = '1'"}, 1},
        {{"SELECT COUNT(*) FROM title_mas", "WHERE CODE = 1"}, 1},
        // data initialisation
        {{"Delete From タイムカード"}, 3},
        {{"DELETE FROM kimu_tran"}, 2},
        {{"DELETE FROM sum_tran"}, 2},
    };
    // One query object is reused for every step, as the window reuses its component.
    db::Query q(&conn_, "Query1");
    for (const auto& s : steps) {
        // Closed before its SQL is replaced, so each step starts from a closed query.
        q.close();
        q.sql().clear();
        for (const auto& l : s.lines) q.sql().add(l);
        const std::string what = q.sqlText();
        // A step counts as a SELECT only when its text starts with "SELECT" or "Select"; rfind
        // with position 0 acts as a starts-with test.
        const bool isSelect = what.rfind("SELECT", 0) == 0 || what.rfind("Select", 0) == 0;
        try {
            // A SELECT without COUNT, Count or SUM( is checked by its record count; minus_dat is
            // empty, so that count is 0.
            if (isSelect && what.find("COUNT") == std::string::npos && what.find("Count") == std::string::npos &&
                what.find("SUM(") == std::string::npos) {
                q.open();  // opened and closed, as the upgrade does with minus_dat
                EXPECT_EQ(q.recordCount(), s.expected) << what;
            } else if (isSelect) {
                q.open();
                // An aggregate's result is read from its unnamed first column, Expr1000.
                EXPECT_EQ(q.fieldByName("Expr1000").asInteger(), s.expected) << what;
            } else {
                // Any other statement is checked by the rows it changes; an ALTER or CREATE
                // changes 0.
                EXPECT_EQ(q.execSQL(), s.expected) << what;
            }
        } catch (const rtl::Error& e) {
            // A thrown error passes only when the step expects -1. Otherwise the failure prints
            // the statement and the error text.
            EXPECT_EQ(s.expected, -1) << what << "\n-> " << e.what();
        }
    }
    // emp_tanka's 11 created columns plus PRT_FLG from the upgrade make 12.
    EXPECT_EQ(conn_.columns("emp_tanka").size(), 12u);
    // gensen was dropped and created again with three columns, so the original seven are gone.
    EXPECT_EQ(conn_.columns("gensen").size(), 3u);
}

TEST_F(ProgramStatements, ANonNumericRecorderCodeFailsTheRebuildWithAConversionMessage) {
    // 'A-01' cannot pass through CInt, so the rebuild must fail on this row.
    conn_.execute("INSERT INTO 個人 VALUES ('3','A-01','鈴木','A-01','01','1')");
    try {
        conn_.execute(
            "INSERT INTO emp_tanka (E_NO,E_TANCOD,E_NAME,E_CARDNO,E_JOBKBN,E_DROPKBN) \r\n"
            "SELECT CInt(社員番号),社員番号,氏名,カード番号,区分,対象\r\nFROM 個人");
        // Reached only if the insert did not throw.
        FAIL();
    } catch (const rtl::DatabaseError& e) {
        // The message must contain the value that would not convert.
        EXPECT_NE(std::string(e.what()).find("A-01"), std::string::npos) << e.what();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM emp_tanka"), 0);  // nothing half-done
}

TEST_F(ProgramStatements, ATypedMonthWithAQuoteDeletesNothing) {
    // The typed month carries a quote and an always-true condition.
    const std::string typed = "07' OR 'a'='a";
    db::Query q(&conn_, "Query12");
    q.sql().add("Delete From タイムカード");
    // quoted() makes the whole typed text one literal. No month equals it, so nothing is deleted.
    q.sql().add("WHERE 月 = " + db::quoted(typed));
    EXPECT_EQ(q.execSQL(), 0);
    q.sql().clear();
    q.sql().add("Delete From タイムカード");
    // The same text is then bound as the :month parameter instead of being spliced into the SQL.
    q.sql().add("WHERE 月 = :month");
    q.setParam("month", typed);
    EXPECT_EQ(q.execSQL(), 0);
    // All three punches from SetUp remain after both deletes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM タイムカード"), 3);
}

}  // namespace
