// tallyra-bench render on a working folder: the forms into PDF and CSV, and
// clear failures for a wrong form, a missing option or a folder that is none.
#include "benchrun.h"
#include "fixture.h"

#include <sys/resource.h>

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <filesystem>

#include "rtl/textfile.h"

using namespace rtest;

namespace {

using Outcome = BenchOutcome;
// Every test goes through this one entry point; the returned outcome carries the exit code,
// standard output and standard error, which the checks below read as `code`, `out` and `err`.
Outcome bench(const QStringList& args) { return runBench(args); }

// Each test builds its rows through the SlipTest helpers, then runs the bench on the fixture's
// working folder, `work.path()`.
class Bench : public SlipTest {
protected:
    // The base SetUp runs first because the working folder and `dbPath` used on the next line come
    // from it.
    void SetUp() override {
        SlipTest::SetUp();
        // Quendar.ini is written with one line, the database path, so the folder is one the bench
        // can render from; tests that move or swap the database rewrite this file.
        rtl::writeLines(QDir(work.path()).filePath(QStringLiteral("Quendar.ini")).toStdString(), {dbPath});
    }
    // Joins a name onto the working folder; every input and output file of these tests lives
    // there.
    QString file(const char* name) { return QDir(work.path()).filePath(QString::fromLatin1(name)); }
    // "render DIR --form FORM --pdf PDF", the PDF removed first.
    QStringList renderInto(const char* form, const QString& pdf) {
        // Several loop cases reuse one PDF name, so removing it first lets the later
        // `QFile::exists` check prove that this run wrote it.
        QFile::remove(pdf);
        return {QStringLiteral("render"), work.path(), QStringLiteral("--form"), QString::fromLatin1(form),
                QStringLiteral("--pdf"),  pdf};
    }
};

}  // namespace

TEST_F(Bench, RendersEachSlipIntoPdfAndCsv) {
    // One employee, a month record keyed "26/04" and a bonus record keyed "26-1" and flagged by
    // S_SHOYO_F, plus a minus_dat row for the month: each form below finds exactly one record.
    employee(1, "山田太郎");
    payRecord("26/04", 1, {{"S_BASKING", 123456}, {"S_TOTALT", 123456}});
    payRecord("26-1", 1, {{"S_SHOYO_F", "1"}, {"S_BASKING", 400000}});
    insert("minus_dat", {{"M_No", 1}, {"M_DATE", "26/04"}, {"M_TANMEI", "山田太郎"}});
    conn().close();
    // Each form gets the period options it needs: month forms take `--year` and `--month`, bonus
    // forms take `--bonus N --year`. The month is given both as "04" and as "4", and both must be
    // accepted.
    const struct {
        const char* form;
        QStringList keys;
    } cases[] = {
        {"TfrmQR_Kyuyo", {"--year", "2026", "--month", "04"}},
        {"TfrmQR_Kyuyo1170", {"--year", "2026", "--month", "4"}},
        {"TfrmQR_KyuyoS", {"--bonus", "1", "--year", "2026"}},
        {"TfrmQR_KyuyoS1170", {"--bonus", "1", "--year", "2026"}},
        {"TfrmQR_Minus", {"--year", "2026", "--month", "04"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString pdf = file("out.pdf");
        QStringList args = renderInto(c.form, pdf);
        args += c.keys;
        const Outcome r = bench(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        // "1 page(s)" holds for every form because the data above gives each of them a single
        // record.
        EXPECT_TRUE(r.out.contains(QStringLiteral("1 page(s)"))) << r.out.toStdString();
    }
    // A separate run with `--csv`; its row must carry the employee, the name and the 123456 stored
    // in S_BASKING.
    const Outcome csv =
        bench({QStringLiteral("render"), work.path(), QStringLiteral("--form"), QStringLiteral("TfrmQR_Kyuyo"),
               QStringLiteral("--pdf"), file("a.pdf"), QStringLiteral("--csv"), file("a.csv"), QStringLiteral("--year"),
               QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("04")});
    // ASSERT rather than EXPECT, since reading the CSV is pointless if the run failed.
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    const std::string text = rtl::readTextFile(rtl::fromQString(file("a.csv")));
    EXPECT_NE(text.find("1,1,山田太郎,123456,"), std::string::npos);
}

TEST_F(Bench, RendersEachLedgerTheWorkRecordAndTheEnvelopes) {
    insert("emp_tanka",
           {{"E_NO", 1}, {"E_TANCOD", "000001"}, {"E_NAME", "山田太郎"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "1"}});
    payRecord("26/04", 1, {{"S_BASKING", 123456}});
    payRecord("26-1", 1, {{"S_SHOYO_F", "1"}, {"S_BASKING", 400000}});
    insert("kimu_tran", {{"K_TANCOD", 1}, {"K_DATE", 46117.0}});  // 2026-04-07
    conn().close();
    // Shared option lists: `month` for the monthly ledgers and `bonus` for the bonus ledgers.
    const QStringList month{"--year", "2026", "--month", "04"}, bonus{"--bonus", "1", "--year", "2026"};
    const struct {
        const char* form;
        QStringList keys;
        // False only for the two TfrmQR_FutoL4 forms. They take no period options and are not
        // given `--csv`.
        bool csv;
    } cases[] = {
        {"TfrmQR_KyuyoRep", month, true},
        {"TfrmQR_KyuyoRep2", month, true},
        {"TfrmQR_KyuyoRepN", {"--year", "2026"}, true},
        {"TfrmQR_KyuyoRepS", bonus, true},
        {"TfrmQR_KyuyoRepS2", bonus, true},
        {"TfrmQR_HokenRep", month, true},
        {"TfrmQR_HokenRep2", month, true},
        {"TfrmQR_HokenRepS", bonus, true},
        {"TfrmQR_HokenRepS2", bonus, true},
        {"TfrmQR_Kinmu", month, true},
        {"TfrmQR_FutoL4", {}, false},
        {"TfrmQR_FutoL4C", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString pdf = file("out.pdf");
        QStringList args = renderInto(c.form, pdf);
        args += c.keys;
        if (c.csv) args += QStringList{QStringLiteral("--csv"), file("out.csv")};
        const Outcome r = bench(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(pdf));
        // Every form must report one page and one record. The one allowed exception is
        // TfrmQR_KyuyoRepN, which is given only `--year` and may count 2 records, matching the
        // month and bonus records of 2026 inserted above.
        EXPECT_TRUE(r.out.contains(QStringLiteral("1 page(s), 1 record(s)")) ||
                    (QString::fromLatin1(c.form) == QStringLiteral("TfrmQR_KyuyoRepN") &&
                     r.out.contains(QStringLiteral("2 record(s)"))))
            << r.out.toStdString();
    }
}

TEST_F(Bench, RenderWarnsOfPayRecordsWithoutNetPayAndOfCutTexts) {
    employee(1, "山田太郎");
    // Two records with a null S_TOTALT; the first expected warning counts exactly these two.
    payRecord("26/04", 1, {{"S_TOTALT", db::Value()}});
    payRecord("26/04", 2, {{"S_TOTALT", db::Value()}});
    // Gives GKING1 a long caption on every title_mas row, so the 1170 form has to cut it; the
    // second warning names it.
    conn().execute("UPDATE title_mas SET GKING1 = '通勤手当非課税分特別'");
    // A third record, with a GKING1 amount and a net pay set, brings the count to "3 record(s)"
    // without adding to the null count.
    payRecord("26/04", 3, {{"S_GKING1", 5000}, {"S_TOTALT", 5000}});
    conn().close();
    QStringList args = renderInto("TfrmQR_Kyuyo1170", file("p.pdf"));
    args +=
        QStringList{QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("04")};
    const Outcome r = bench(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("3 record(s)"))) << r.out.toStdString();
    // The preview's notices, one "warning: …" line each.
    const QStringList warnings =
        r.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^warning: ")));
    EXPECT_EQ(
        warnings,
        (QStringList{QStringLiteral("warning: 給与明細: S_TOTALT: 差引支給額が未計算の明細が 2 件あります"
                                    "（「一括計算」で計算されます）。"),
                     QStringLiteral("warning: 給与明細: GKING1「通勤手当非課税分特別」: 6 pt でも枠に収まらないため、"
                                    "途中までを印刷します。")}))
        << r.err.toStdString();
}

TEST_F(Bench, WeeklyPayRendersTheRecordsOfThePeriodsLastDate) {
    // Two dated records and one month record. With the period 2026/04/01 to 2026/04/07, only the
    // record of the period's last date, 26/04/07, is expected, so the count is 1.
    payRecord("26/04/07", 1);
    payRecord("26/04/14", 2);
    payRecord("26/04", 3);
    conn().close();
    // `--weekly` takes two dates in place of `--year` and `--month`.
    const Outcome r = bench({QStringLiteral("render"), work.path(), QStringLiteral("--form"),
                             QStringLiteral("TfrmQR_Kyuyo"), QStringLiteral("--pdf"), file("w.pdf"),
                             QStringLiteral("--weekly"), QStringLiteral("2026/04/01"), QStringLiteral("2026/04/07")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 record(s)"))) << r.out.toStdString();
}

// A PDF that cannot be written whole (a file-size limit standing for a full
// disk) fails the run, names the file and the reason, and the PDF rendered
// before stays as it was.
TEST_F(Bench, APdfThatCannotBeWrittenFailsAndKeepsTheOldOne) {
    employee(1, "山田太郎");
    payRecord("26/04", 1, {{"S_BASKING", 123456}, {"S_TOTALT", 123456}});
    conn().close();
    const QString pdf = file("slips.pdf");
    QStringList args = renderInto("TfrmQR_Kyuyo", pdf);
    args << QStringLiteral("--year") << QStringLiteral("2026") << QStringLiteral("--month") << QStringLiteral("04");
    // A first, unrestricted run writes a good PDF; its bytes are kept in `old` to compare against
    // after the failed run.
    ASSERT_EQ(bench(args).code, 0);
    QFile saved(pdf);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray old = saved.readAll();
    saved.close();

    // The bench runs as a separate child process, not through runBench, so the file-size limit
    // applies only to that child and not to the test.
    QProcess p;
    // Runs in the child before the bench starts. With SIGXFSZ ignored, a write past the limit
    // fails with EFBIG ("File too large") instead of killing the process. The 8192-byte soft and
    // hard RLIMIT_FSIZE caps every file the child writes, and the test relies on the PDF being
    // larger than that.
    p.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(TALLYRA_BENCH), args);
    // Waits for the child at most 120000 ms, two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // A normal exit with code 1 shows the bench reported the write error itself rather than dying
    // of a signal.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(pdf)) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("File too large"))) << err.toStdString();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), old);
    // Only "slips.pdf" may match "slips.pdf*", so the failed run left no partly written sibling
    // file behind.
    EXPECT_EQ(QDir(work.path()).entryList({QStringLiteral("slips.pdf*")}, QDir::Files),
              QStringList{QStringLiteral("slips.pdf")});
}

// The settings file may name the database by any name a file may have; a
// file that is no database of this program is named with what is wrong.
TEST_F(Bench, RendersTheDatabaseTheSettingsNameWhateverItsNameAndRefusesAForeignOne) {
    employee(1, "山田太郎");
    payRecord("26/04", 1, {{"S_BASKING", 123456}, {"S_TOTALT", 123456}});
    conn().close();
    // A name with a space, an apostrophe, a semicolon and equals signs, characters that could
    // split a connection string.
    const std::string odd = rtl::fromQString(file("給与 O'Neil;Mode=ReadWrite=1.mdb"));
    std::filesystem::rename(dbPath, odd);
    rtl::writeLines(rtl::fromQString(file("Quendar.ini")), {odd});
    QStringList args = renderInto("TfrmQR_Kyuyo", file("odd.pdf"));
    args << QStringLiteral("--year") << QStringLiteral("2026") << QStringLiteral("--month") << QStringLiteral("04");
    const Outcome r = bench(args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 record(s)"))) << r.out.toStdString();

    // A well-formed database that holds only a `notes` table.
    const std::string foreign = rtl::fromQString(file("other.mdb"));
    db::Connection::createDatabaseFile(foreign);
    db::Connection(foreign).execute("Create Table notes (id Integer)");
    // Two refused files: the foreign database and a zero-byte file. Each must exit with code 1 and
    // name both the path and what is wrong.
    for (const std::string& named : {foreign, rtl::fromQString(file("empty.mdb"))}) {
        SCOPED_TRACE(named);
        if (named != foreign) rtl::writeTextFile(named, "");
        rtl::writeLines(rtl::fromQString(file("Quendar.ini")), {named});
        const Outcome refused = bench(args);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(QString::fromStdString(named))) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("このプログラムのデータベースファイルではありません")))
            << refused.err.toStdString();
    }
}

TEST_F(Bench, FailsClearlyOnWrongInput) {
    const QString dir = work.path(), pdf = file("x.pdf");
    const struct {
        const char* name;
        QStringList args;
        int code;
        // 2 for usage errors; 1 only for the folder without a settings file.
        const char* message;
    } cases[] = {
        {"unknown form", {"render", dir, "--form", "TfrmQR_Nothing", "--pdf", pdf}, 2, "unknown form 'TfrmQR_Nothing'"},
        {"no form", {"render", dir, "--pdf", pdf}, 2, "missing option --form"},
        {"no output", {"render", dir, "--form", "TfrmQR_Kyuyo", "--year", "2026", "--month", "04"}, 2, "--pdf"},
        {"no month",
         {"render", dir, "--form", "TfrmQR_Kyuyo", "--pdf", pdf, "--year", "2026"},
         2,
         "needs --year YYYY --month MM"},
        {"no bonus", {"render", dir, "--form", "TfrmQR_KyuyoS", "--pdf", pdf, "--year", "2026"}, 2, "needs --bonus N"},
        {"bad month",
         {"render", dir, "--form", "TfrmQR_Kyuyo", "--pdf", pdf, "--year", "2026", "--month", "13"},
         2,
         "not a month"},
        {"no csv export",
         {"render", dir, "--form", "TfrmQR_Minus", "--pdf", pdf, "--csv", file("m.csv"), "--year", "2026", "--month",
          "04"},
         2,
         "has no CSV export"},
        {"not a working folder",
         {"render", file("nowhere"), "--form", "TfrmQR_Kyuyo", "--pdf", pdf, "--year", "2026", "--month", "04"},
         1,
         "no settings file"},
        {"unknown subcommand", {"draw"}, 2, "unknown subcommand 'draw'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = bench(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
    }
    // All the cases share `x.pdf`, and none may create it, even those that passed `--pdf` and then
    // failed.
    EXPECT_FALSE(QFile::exists(pdf));
}
