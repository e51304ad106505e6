// The main window driven headless: start-up steps in a temporary working
// folder, the working state, and the hub's open/free discipline.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/regionalformats.h"
#include "app/ui/DlgAboutBox.h"
#include "app/ui/commands.h"
#include "app/ui/frmMain.h"
#include "app/ui/shell.h"
#include "app/ui/subwindows.h"
#include "app/workstate.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "db/connection.h"
#include "period/mainwindow.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/maskedit.h"

namespace {

// A stand-in sub-window or report form that records its presentation.
class StubForm : public ui::Form {
public:
    // Setting the window flag makes each stub a top-level window of its own instead of a child
    // drawn inside its owner, so isVisible on it reports its own presentation.
    explicit StubForm(const QString& name, QWidget* owner) : ui::Form(name, owner) { setWindowFlag(Qt::Window); }
};

// Each test runs in a fresh temporary folder made the current directory, with a fixed clock,
// scripted dialogs and shell hooks that only record, so nothing reaches real files, prompts or the
// desktop; TearDown puts each of these back.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a usable temporary folder every relative path below would point into the real
        // working directory, so the test stops here.
        ASSERT_TRUE(work.isValid());
        // Kept for TearDown, since the current directory belongs to the whole process and would
        // otherwise carry over into the next test.
        previousDir = QDir::currentPath();
        // The settings file, the database and the help page all turn up relative to the current
        // directory in the tests below, so this keeps them inside the temporary folder.
        QDir::setCurrent(work.path());
        // The first hook receives URLs to open, the second program paths to start; both only
        // record and report success, and the tests read opened and started to see what the window
        // asked for.
        app::setShellHooksForTesting({
            [this](const QString& url) {
                opened << url;
                return true;
            },
            [this](const QString& path) {
                started << path;
                return true;
            },
        });
        // The shared data module is created before any main window and destroyed in TearDown only
        // after the window is gone.
        data::createDataModule1();
    }

    void TearDown() override {
        // Sub-windows are freed while their registrations still exist, then the form names this
        // test registered are removed so the next test does not find them.
        app::subWindows().freeAll();
        for (const QString& form : registered) app::subWindows().unregister(form);
        // The main window is destroyed before the data module it works with; the shell hooks and
        // the directory are put back last.
        main.reset();
        data::destroyDataModule1();
        app::resetShellHooks();
        QDir::setCurrent(previousDir);
    }

    // Absolute path of a file in the temporary folder; spath gives the same as a std::string for
    // the non-Qt helpers.
    QString path(const QString& name) const { return work.filePath(name); }
    std::string spath(const char* name) const { return path(name).toStdString(); }

    // A fresh delivered database with the settings file naming it.
    void deliverDatabase() {
        data::createDeliveredDatabase(spath("Wendrasol.mdb"));
        // The settings file holds the database path on its first line, the line start-up reads, as
        // the empty-first-line test shows.
        rtl::writeLines(spath("Quendar.ini"), {spath("Wendrasol.mdb")});
    }
    // Runs one statement through a connection of its own, opened and closed around it, so the
    // change reaches the file apart from the window's connection.
    void sql(const std::string& statement) {
        db::Connection c(spath("Wendrasol.mdb"));
        c.execute(statement);
    }

    // create builds the window over a regional-format store kept in cfg/International.conf,
    // without showing it; start also shows it modeless, which the start-up tests go through.
    TfrmMain& create() {
        // The window is given a raw pointer to the store; store is declared before main, so the
        // window is always destroyed first.
        store = std::make_unique<app::FileRegionalStore>(path("cfg/International.conf").toStdString());
        // Resetting main destroys any window from an earlier pass, so loops that call start again
        // get a fresh window.
        main.reset(ui::createForm<TfrmMain>(nullptr, store.get()));
        return *main;
    }
    TfrmMain& start() {
        create();
        main->showModeless();
        return *main;
    }

    // Registers a stub window under a form name; reports record their preview.
    void stub(const QString& form, bool report = false) {
        // Names are remembered for TearDown. A report stub's preview callback appends the form's
        // object name to previewed, which the report tests compare in click order.
        registered << form;
        auto make = [form](QWidget* owner) -> QObject* { return new StubForm(form, owner); };
        if (report) app::subWindows().registerReport(form, make, [this](QObject* f) { previewed << f->objectName(); });
        else app::subWindows().registerForm(form, make);
    }
    // The tests read a null result as no live window of that form name, which is how they see the
    // hub free one.
    QObject* ref(const char* form) { return app::subWindows().reference(form); }

    template <class T = QWidget>
    T* child(const char* name) {
        return main->findChild<T*>(name);
    }
    ui::Button* button(const char* name) { return child<ui::Button>(name); }

    // Created per test and removed with its contents when the fixture is destroyed.
    QTemporaryDir work;
    QString previousDir;
    // Fixed at 2026-03-31 09:30 so every date the window derives from today is known in advance.
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2026, 3, 31, 9, 30, 0)};
    // Records every message, error, question and file dialog instead of showing it, and hands out
    // queued answers such as Yes, Cancel or a file path.
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<app::FileRegionalStore> store;
    std::unique_ptr<TfrmMain> main;
    // opened and started collect the shell hooks' requests, previewed the report stubs' previews,
    // registered the form names TearDown removes.
    QStringList opened, started, previewed, registered;
};

}  // namespace

// ------------------------------------------------------------------ start-up

TEST_F(MainWindow, StartInAnEmptyFolderWritesTheSettingsFileAndAReadyDatabase) {
    // An empty folder: start-up is expected to write the settings file and a delivered database
    // and finish without any dialog.
    TfrmMain& w = start();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_TRUE(w.startupDone());
    EXPECT_TRUE(w.isVisible());

    const std::string db = spath("Wendrasol.mdb");
    // The settings file holds exactly one line, the absolute path of the new database.
    EXPECT_EQ(rtl::readAllLines(spath("Quendar.ini")), std::vector<std::string>{db});
    ASSERT_TRUE(QFile::exists(path("Wendrasol.mdb")));
    {
        db::Connection c(db);
        // Each listed table must exist in the new file; the streamed name tells which one is
        // missing.
        for (const char* t :
             {"emp_tanka", "kimu_tran", "sum_tran", "sum_tran_t", "minus_dat", "gensen", "sys_mas", "会社", "zei_mas"})
            EXPECT_TRUE(c.tableExists(t)) << t;
    }
    EXPECT_EQ(rtl::readFirstLine(spath("db_gensen.txt")), "1");

    // With the clock at 2026-03-31 the fields show month 2026/02, bonus year 2026, the range
    // January to December 2025 and the day range 24 to 30 March, seven days, in yy/MM/dd.
    EXPECT_EQ(w.Edit1->text(), QDir::currentPath());
    EXPECT_EQ(w.EditYY->text(), "2026");
    EXPECT_EQ(w.EditMM->text(), "02");
    EXPECT_EQ(w.EditYY2->text(), "2026");
    EXPECT_EQ(w.EditYYS->text(), "2025");
    EXPECT_EQ(w.EditMMS->text(), "01");
    EXPECT_EQ(w.EditYYE->text(), "2025");
    EXPECT_EQ(w.EditMME->text(), "12");
    EXPECT_FALSE(w.EditD1->text().isEmpty());
    EXPECT_EQ(w.MaskEdit1->text(), "26/03/24");
    EXPECT_EQ(w.MaskEdit2->text(), "26/03/30");
    // Start-up lands on TabSheet7 with the second row disabled until a mode button is pressed.
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet7);
    EXPECT_FALSE(w.PNL_M2->isEnabled());
    EXPECT_TRUE(w.EditPName->text().isEmpty());
}

TEST_F(MainWindow, SettingsFileNamingAMissingDatabaseGivesAClearErrorAndCreatesNothing) {
    // The settings file names a database that does not exist; start-up must neither create it nor
    // fall back to the default file name.
    rtl::writeLines(spath("Quendar.ini"), {spath("Other.mdb")});
    TfrmMain& w = start();

    // Exactly one error, and its text contains the missing file's name.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const ui::DialogRecord& error = dialogs.last();
    EXPECT_EQ(error.kind, ui::DialogKind::Error);
    EXPECT_EQ(error.caption, "Tallyra計算");
    EXPECT_TRUE(error.text.contains("Other.mdb")) << error.text.toStdString();
    EXPECT_FALSE(QFile::exists(path("Other.mdb")));
    EXPECT_FALSE(QFile::exists(path("Wendrasol.mdb")));
    EXPECT_FALSE(QFile::exists(path("db_gensen.txt")));
    // The window opens all the same; the steps after the failing one did not run.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.startupDone());
    // The year was filled before the failing step, but the period and the day range, set after it,
    // are empty; the mask edit shows only its separators.
    EXPECT_EQ(w.EditYY->text(), "2026");
    EXPECT_TRUE(w.EditD1->text().isEmpty());
    EXPECT_EQ(w.MaskEdit1->text().trimmed(), "/  /");
}

TEST_F(MainWindow, SettingsFileWithAnEmptyFirstLineFailsAtTheFirstAccess) {
    // A first line that is only a line break names no database.
    rtl::writeTextFile(spath("Quendar.ini"), "\r\n");
    TfrmMain& w = start();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    EXPECT_FALSE(w.startupDone());
    // The settings file is the only file left, so neither a database nor db_gensen.txt was created
    // under an empty name.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"Quendar.ini"});
}

// A file that is no database of this program, or a damaged one, is named at
// start with what is wrong with it, before the upgrade touches it.
TEST_F(MainWindow, AnEmptyForeignOrDamagedDatabaseIsNamedAtStartAndLeftAsItWas) {
    // Three bad files: an empty one, a database with an unrelated table, and a delivered database
    // cut short.
    const std::string foreign = spath("foreign.mdb"), cut = spath("cut.mdb");
    db::Connection::createDatabaseFile(foreign);
    // foreign.mdb opens as a database but holds none of the program's tables, only notes.
    db::Connection(foreign).execute("Create Table notes (id Integer, body Varchar(200))");
    data::createDeliveredDatabase(cut);
    {
        db::Connection c(cut);
        // The delivered file is filled with 3000 rows and then cut to half its byte length; the
        // expected message for it differs from the other two, so it is still recognised as this
        // program's file, only damaged.
        c.runJob([&] {
            for (int i = 0; i < 3000; ++i)
                c.execute("INSERT INTO kimu_tran (K_TANCOD, K_BIKO) VALUES (?, 'remark')", {db::Value(i)});
        });
    }
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    rtl::writeTextFile(spath("empty.mdb"), "");
    // Each bad file with the phrase its error must contain: the first two share one message, the
    // cut file has another.
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"empty.mdb", "このプログラムのデータベースファイルではありません"},
        {"foreign.mdb", "このプログラムのデータベースファイルではありません"},
        {"cut.mdb", "壊れています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = spath(c.file);
        rtl::writeLines(spath("Quendar.ini"), {file});
        // The whole file is read byte for byte before start-up so it can be compared afterwards.
        std::ifstream in(file, std::ios::binary);
        const std::string before{std::istreambuf_iterator<char>(in), {}};
        dialogs.clear();
        TfrmMain& w = start();
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromStdString(file))) << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(QString::fromUtf8(c.says))) << dialogs.last().text.toStdString();
        EXPECT_FALSE(w.startupDone());
        // The window is destroyed and the shared connection closed before the file is read again,
        // so the comparison sees it as left on disk.
        main.reset();
        data::dataModule().ADOConnection1.close();
        std::ifstream again(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
    }
    // None of the three start-ups got as far as writing db_gensen.txt.
    EXPECT_FALSE(QFile::exists(path("db_gensen.txt")));
}

TEST_F(MainWindow, RecorderLayoutFollowsRecYN) {
    // Per REC_YN value: whether Panel1 and its two buttons show, the recorder button's caption and
    // visibility, which btnZLT buttons show, and the page the recorder button opens, null where it
    // stays hidden.
    struct Case {
        const char* recYN;
        bool panel1;
        const char* caption;
        bool recShown;
        bool zlt1, zlt2;
        QWidget* TfrmMain::*page;
    };
    // With 0 the recorder button and Panel1 are hidden; 9 keeps the caption and page of 2 and 3
    // but hides Panel1 and shows both btnZLT buttons.
    const Case cases[] = {
        {"1", true, "コルベ", true, true, true, &TfrmMain::TabSheet1},
        {"2", true, "ザルトン", true, true, false, &TfrmMain::TabSheet2},
        {"3", true, "ザルトン", true, false, true, &TfrmMain::TabSheet2},
        {"0", false, "ザルトン", false, true, true, nullptr},
        {"9", false, "ザルトン", true, true, true, &TfrmMain::TabSheet2},
    };
    deliverDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recYN);
        // The value is written to the file before each start, and each pass's window shows the
        // layout for it.
        sql(std::string("UPDATE sys_mas SET REC_YN = '") + c.recYN + "'");
        TfrmMain& w = start();
        ASSERT_TRUE(w.startupDone());
        // isVisibleTo judges visibility relative to an ancestor, so it works even while that tab
        // page is not the current one.
        EXPECT_EQ(w.Panel1->isVisibleTo(w.TabSheet1), c.panel1);
        EXPECT_EQ(w.btnDataSet->isVisibleTo(w.Panel1), c.panel1);
        EXPECT_EQ(w.btnemp_mas->isVisibleTo(w.Panel1), c.panel1);
        EXPECT_EQ(w.btnRec_YN->text(), c.caption);
        EXPECT_EQ(w.btnRec_YN->isVisibleTo(&w), c.recShown);
        // The recorder button stays disabled until the pay mode enables the second row.
        EXPECT_FALSE(w.btnRec_YN->isEnabled());
        EXPECT_EQ(w.btnZLT1->isVisibleTo(w.TabSheet2), c.zlt1);
        EXPECT_EQ(w.btnZLT2->isVisibleTo(w.TabSheet2), c.zlt2);
        EXPECT_FALSE(w.Button6->isVisibleTo(w.TabSheet2));

        // "給与計算" enables the second row; the recorder button opens its page.
        w.btnKyuuyo->click();
        EXPECT_TRUE(w.PNL_M2->isEnabled());
        if (c.page) {
            EXPECT_TRUE(w.btnRec_YN->isEnabled());
            w.btnRec_YN->click();
            EXPECT_EQ(w.PageControl1->currentWidget(), w.*c.page);
        }
        // Window destroyed and connection closed so the next pass starts against a closed
        // connection, as the first did.
        main.reset();
        data::DataModule1->ADOConnection1.close();
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
}

// ------------------------------------------------------------------ working state

TEST_F(MainWindow, AStoredClosingDayThePeriodCannotUseIsNamedAtStart) {
    deliverDatabase();
    // A non-number, zero and a day past 31 are each refused at start-up with a message quoting the
    // stored value.
    for (const char* stored : {"abc", "0", "45"}) {
        SCOPED_TRACE(stored);
        dialogs.clear();
        // The closing day is stored as text, so any string can reach start-up.
        sql(std::string("UPDATE 会社 SET 締日 = '") + stored + "'");
        TfrmMain& w = start();
        EXPECT_FALSE(w.startupDone());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
        EXPECT_EQ(dialogs.last().text,
                  QString::fromStdString(
                      "会社情報の締日 '" + std::string(stored) +
                      "' では支給期間を計算できません。会社情報の締日を1から31までの数字か空欄に直して下さい。"));
        main.reset();
    }
}

TEST_F(MainWindow, PayPeriodFromTheCompanysClosingDay) {
    deliverDatabase();
    // With closing day 20 and month 2026/02 at start, the period runs from the day after the
    // closing day to the closing day of the next month: 2026/02/21 to 2026/03/20.
    sql("UPDATE 会社 SET 締日 = '20'");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    EXPECT_EQ(w.EditD1->text(), "2026/02/21");
    EXPECT_EQ(w.EditD2->text(), "2026/03/20");

    // A new month takes effect with "変更"; the month key follows the edits at once.
    w.EditYY->setText("2014");
    w.EditMM->setText("12");
    // The month key is two-digit year and month, 2014 and 12 giving 14/12; it follows the edits
    // without btnSel1, while the period waits for it.
    EXPECT_EQ(w.monthKey(), "14/12");
    EXPECT_EQ(w.EditD1->text(), "2026/02/21");
    // btnSel1 recomputes across the year end: 2014/12/21 to 2015/01/20.
    w.btnSel1->click();
    EXPECT_EQ(w.EditD1->text(), "2014/12/21");
    EXPECT_EQ(w.EditD2->text(), "2015/01/20");

    // A month that makes no date: the error, and the period stays as it was
    // (the windows that work on a month compare it with the month shown).
    w.EditMM->setText("13");
    w.btnSel1->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    EXPECT_EQ(w.EditD1->text(), "2014/12/21");
    EXPECT_EQ(w.EditD2->text(), "2015/01/20");
    // Put back so the next step fails only on the closing day.
    w.EditMM->setText("12");

    // A closing day that is no number: the error, the period as it was.
    dialogs.clear();
    // The closing day is read from the file at each btnSel1, since this change takes effect
    // without a restart.
    sql("UPDATE 会社 SET 締日 = '二十'");
    w.btnSel1->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    // It names the field and where to mend it.
    EXPECT_EQ(
        dialogs.last().text,
        "会社情報の締日 '二十' では支給期間を計算できません。会社情報の締日を1から31までの数字か空欄に直して下さい。");
    EXPECT_EQ(w.EditD1->text(), "2014/12/21");
    EXPECT_EQ(w.EditD2->text(), "2015/01/20");

    // February of a common year with closing day 28 still names real dates.
    sql("UPDATE 会社 SET 締日 = '28'");
    w.EditYY->setText("2015");
    w.EditMM->setText("02");
    w.btnSel1->click();
    EXPECT_EQ(w.EditD1->text(), "2015/03/01");
    EXPECT_EQ(w.EditD2->text(), "2015/03/28");
}

TEST_F(MainWindow, PayPeriodLeavesTheCompanyTableOfAnOpenWindowAsItWas) {
    deliverDatabase();
    sql("UPDATE 会社 SET 締日 = '20'");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());

    // The company window has the table open with a change not yet saved.
    db::Table& company = data::DataModule1->Company;
    company.open();
    company.edit();
    company.fieldByName("会社名").setAsString("新しい会社");
    w.EditMM->setText("07");
    // The period is computed without disturbing that dataset: it stays open, in edit state, with
    // the typed value, and posting it afterwards saves it.
    w.btnSel1->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    // Closing day 20 still applies, so July starts on 2026/07/21.
    EXPECT_EQ(w.EditD1->text(), "2026/07/21");
    ASSERT_TRUE(company.active());
    EXPECT_EQ(company.state(), db::DatasetState::Edit);
    EXPECT_EQ(company.fieldByName("会社名").asString(), "新しい会社");
    company.post();
    EXPECT_EQ(db::Connection(spath("Wendrasol.mdb")).scalar("SELECT 会社名 FROM 会社").toString(), "新しい会社");
    company.close();

    // An empty company table counts as the calendar month.
    sql("DELETE FROM 会社");
    // With no company row the period falls back to the calendar month, 2026/07/01 to 2026/07/31,
    // and the closed company table stays closed.
    w.btnSel1->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(w.EditD1->text(), "2026/07/01");
    EXPECT_EQ(w.EditD2->text(), "2026/07/31");
    EXPECT_FALSE(company.active());
}

TEST_F(MainWindow, WeeklyOrDailyPayTakesTheTypedDayRange) {
    deliverDatabase();
    // An empty closing day gives the calendar month, February 2026 with its 28 days.
    sql("UPDATE 会社 SET 締日 = ''");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    EXPECT_EQ(w.EditD1->text(), "2026/02/01");
    EXPECT_EQ(w.EditD2->text(), "2026/02/28");

    w.CheckBox2->click();  // the user ticks it
    // Ticking swaps the month panel for the day panel on TabSheet3 and makes the day range,
    // 26/03/24 to 26/03/30, the period, in the mask edits' yy/MM/dd form.
    EXPECT_FALSE(w.PanelMon->isVisibleTo(w.TabSheet3));
    EXPECT_TRUE(w.PanelDay->isVisibleTo(w.TabSheet3));
    EXPECT_EQ(w.EditD1->text(), "26/03/24");
    EXPECT_EQ(w.EditD2->text(), "26/03/30");

    w.MaskEdit1->setText("26/03/02");
    w.MaskEdit2->setText("26/03/08");
    // btnSel2 takes the typed day range as the period.
    w.btnSel2->click();
    EXPECT_EQ(w.EditD1->text(), "26/03/02");
    EXPECT_EQ(w.EditD2->text(), "26/03/08");

    w.CheckBox2->click();  // off again: the month is recomputed
    EXPECT_TRUE(w.PanelMon->isVisibleTo(w.TabSheet3));
    EXPECT_EQ(w.EditD1->text(), "2026/02/01");
    EXPECT_EQ(w.EditD2->text(), "2026/02/28");
}

TEST_F(MainWindow, BonusKeyFromTheBonusPage) {
    // The bonus key is two-digit year, a dash and the combo's text; index 0 shows 1, so index 1
    // with 2014 gives 14-2.
    TfrmMain& w = create();
    w.EditYY2->setText("2014");
    w.ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(w.bonusKey(), "14-2");
}

// ------------------------------------------------------------------ for the other windows

// The other windows read the working state, never the fields: every change
// of a field reaches it at once, typed or set by a handler, and it is empty
// again once the main window is gone.
TEST_F(MainWindow, EveryChangeOfAFieldReachesTheWorkingState) {
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    // A reference to the shared state, so the checks below see it change without reading it again.
    const period::WorkState& state = period::workState();
    // The shared state and the window's own copy compare equal.
    EXPECT_EQ(state, w.workState());
    EXPECT_EQ(state.workDir, QDir::currentPath().toStdString());
    EXPECT_EQ(state.year, "2026");
    EXPECT_EQ(state.month, "02");
    EXPECT_EQ(state.periodFrom, "2026/02/01");
    EXPECT_EQ(state.periodTo, "2026/02/28");
    EXPECT_EQ(state.bonusNumber, "1");
    EXPECT_EQ(state.rangeFromYear, "2025");
    EXPECT_EQ(state.rangeToMonth, "12");

    using S = period::WorkState;
    // Each field paired through a pointer to member with the state member it must set.
    struct Field {
        QLineEdit* edit;
        std::string S::*value;
    };
    for (const Field& f :
         {Field{w.EditYY, &S::year}, Field{w.EditMM, &S::month}, Field{w.EditD1, &S::periodFrom},
          Field{w.EditD2, &S::periodTo}, Field{w.EditYY2, &S::bonusYear}, Field{w.EditYYS, &S::rangeFromYear},
          Field{w.EditMMS, &S::rangeFromMonth}, Field{w.EditYYE, &S::rangeToYear}, Field{w.EditMME, &S::rangeToMonth},
          Field{w.Edit1, &S::workDir}, Field{w.EditPName, &S::openWindow}}) {
        SCOPED_TRACE(f.edit->objectName().toStdString());
        // Setting the text from code, as a handler would, must reach the state just as typing
        // does; the same value 17 serves every field.
        f.edit->setText("17");
        EXPECT_EQ(state.*f.value, "17");
    }
    // Combo index 2 is bonus number 3.
    w.ComboBox1->setCurrentIndex(2);
    EXPECT_EQ(state.bonusNumber, "3");
    // Each check box is set on and then off, so the state is seen to follow in both directions.
    for (bool on : {true, false}) {
        w.CheckBox1->setChecked(on);
        EXPECT_EQ(state.byCategory, on);
        w.CheckBox2->setChecked(on);
        EXPECT_EQ(state.weekly, on);
    }

    // The user ticks weekly or daily pay: the day range becomes the period.
    w.CheckBox2->click();
    EXPECT_TRUE(state.weekly);
    EXPECT_EQ(state.periodFrom, "26/03/24");
    // In weekly mode the pay record key is the day range's end, 26/03/30.
    EXPECT_EQ(state.payRecordKey(), "26/03/30");
    EXPECT_EQ(state, w.workState());

    // Destroying the window resets the shared state to a default-constructed WorkState.
    main.reset();
    EXPECT_EQ(period::workState(), period::WorkState{});
}

TEST_F(MainWindow, OtherWindowsReachItsButtonsActionsAndSlipThroughWhatItRegisters) {
    // The preparation window and, as a report, the withholding slip, so btnGensen1 can make both.
    stub("frmGensenInp");
    stub("frmQR_Gensen", true);
    TfrmMain& w = start();
    // The window itself serves the other windows while it lives, and the pointer is null once it
    // is destroyed.
    period::MainWindowServices* services = period::mainWindowServices();
    ASSERT_EQ(services, &w);

    // The punch buttons follow, and so does the action behind btnTimeRep.
    ui::Action* mainRep = w.action("Act_MainRep");
    ASSERT_EQ(w.btnTimeRep->action(), mainRep);
    // Each pass first sets buttons and action to the opposite state, so setPunchButtons has to
    // change every one of them.
    for (bool have : {true, false, true}) {
        SCOPED_TRACE(have ? "punches" : "none");
        for (ui::Button* b : {w.btnDayRep, w.btnJ_Meisai, w.btnTimeRep}) b->setEnabled(!have);
        mainRep->setEnabled(!have);
        services->setPunchButtons(have);
        for (ui::Button* b : {w.btnDayRep, w.btnJ_Meisai, w.btnTimeRep})
            EXPECT_EQ(b->isEnabled(), have) << b->objectName().toStdString();
        EXPECT_EQ(mainRep->isEnabled(), have);
    }

    // A known action runs and returns true, Act_btnNenji switching to TabSheet6; an unknown name
    // returns false.
    EXPECT_TRUE(services->runAction("Act_btnNenji"));
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet6);
    EXPECT_FALSE(services->runAction("Act_NoSuchAction"));

    // The withholding slip is the one the hub made with the preparation window.
    EXPECT_EQ(services->withholdingSlip(), nullptr);
    // No slip before btnGensen1; after it the slip is the very object the hub holds as
    // frmQR_Gensen.
    w.btnGensen1->click();
    ASSERT_NE(ref("frmQR_Gensen"), nullptr);
    EXPECT_EQ(services->withholdingSlip(), ref("frmQR_Gensen"));

    main.reset();
    EXPECT_EQ(period::mainWindowServices(), nullptr);
}

TEST_F(MainWindow, ClosingRestoresTheUsersFormats) {
    {
        // The user's own short date format is stored before start.
        app::FileRegionalStore s(path("cfg/International.conf").toStdString());
        ASSERT_TRUE(s.open(true));
        s.write("sShortDate", "yyyy/MM/dd");
    }
    deliverDatabase();
    TfrmMain& w = start();
    auto value = [&](const char* name) {
        app::FileRegionalStore s(path("cfg/International.conf").toStdString());
        s.open(false);
        return s.read(name);
    };
    // While the window runs the store holds its working formats, yy/MM/dd and HH:mm.
    EXPECT_EQ(value("sShortDate"), "yy/MM/dd");
    EXPECT_EQ(value("sShortTime"), "HH:mm");
    // Button3 closes the window and writes the user's values back; sShortTime, absent before, is
    // absent again.
    w.Button3->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(value("sShortDate"), "yyyy/MM/dd");
    EXPECT_EQ(value("sShortTime"), std::nullopt);
}

// ------------------------------------------------------------------ mode buttons

TEST_F(MainWindow, ModeButtonsSwitchPagesAndTheSecondRow) {
    TfrmMain& w = create();
    // Each step: the button pressed, the page it should show, and whether the second row is
    // enabled after it.
    struct Step {
        ui::Button* TfrmMain::*button;
        QWidget* TfrmMain::*page;
        bool secondRow;
    };
    const Step steps[] = {
        {&TfrmMain::btnKyuuyo, &TfrmMain::TabSheet7, true},
        {&TfrmMain::btnKyuuyo, &TfrmMain::TabSheet7, true},  // already enabled: no change
        {&TfrmMain::btnShouyo, &TfrmMain::TabSheet4, false},
        {&TfrmMain::btnMaster, &TfrmMain::TabSheet5, false},
        {&TfrmMain::btnKyuuyo, &TfrmMain::TabSheet7, true},
        {&TfrmMain::btnNenji, &TfrmMain::TabSheet6, false},
    };
    // Of the four mode buttons only btnKyuuyo enables the second row; the others disable it and
    // its four buttons.
    for (const Step& s : steps) {
        (w.*s.button)->click();
        EXPECT_EQ(w.PageControl1->currentWidget(), w.*s.page);
        EXPECT_EQ(w.PNL_M2->isEnabled(), s.secondRow);
        for (ui::Button* b : {w.btnTimeCorder, w.btnDirectCalc, w.btnKinmu, w.btnRec_YN})
            EXPECT_EQ(b->isEnabled(), s.secondRow) << b->objectName().toStdString();
    }

    w.btnKyuuyo->click();
    // btnDirectCalc shows TabSheet3 with only btnTimeRep and btnDayRep of those five buttons;
    // btnKinmu then shows all five.
    w.btnDirectCalc->click();
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet3);
    for (ui::Button* b : {w.btnTimeInp, w.btnJ_Meisai, w.btnCardRep})
        EXPECT_FALSE(b->isVisibleTo(w.TabSheet3)) << b->objectName().toStdString();
    for (ui::Button* b : {w.btnTimeRep, w.btnDayRep}) EXPECT_TRUE(b->isVisibleTo(w.TabSheet3));
    w.btnKinmu->click();
    for (ui::Button* b : {w.btnTimeInp, w.btnDayRep, w.btnTimeRep, w.btnJ_Meisai, w.btnCardRep})
        EXPECT_TRUE(b->isVisibleTo(w.TabSheet3)) << b->objectName().toStdString();
}

// ------------------------------------------------------------------ hub

TEST_F(MainWindow, OpeningACommandTwiceFreesTheFirstWindows) {
    // btnKyuyo opens three forms as one group named Total: frmTotal and two dialogs.
    stub("frmTotal");
    stub("DlgCalcTime");
    stub("DlgCalcCount");
    TfrmMain& w = create();
    w.btnKyuyo->click();
    EXPECT_EQ(w.EditPName->text(), "Total");
    QPointer<QObject> total = ref("frmTotal"), calcTime = ref("DlgCalcTime"), calcCount = ref("DlgCalcCount");
    ASSERT_TRUE(total && calcTime && calcCount);
    EXPECT_TRUE(static_cast<QWidget*>(total.data())->isVisible());
    EXPECT_FALSE(static_cast<QWidget*>(calcTime.data())->isVisible());  // only the first is shown

    // A second click frees the whole group before opening again, so the guarded pointers to the
    // first windows become null and new ones are made.
    w.btnKyuyo->click();
    EXPECT_TRUE(total.isNull());
    EXPECT_TRUE(calcTime.isNull());
    EXPECT_TRUE(calcCount.isNull());
    ASSERT_TRUE(ref("frmTotal"));
    EXPECT_TRUE(static_cast<QWidget*>(ref("frmTotal"))->isVisible());
    EXPECT_EQ(w.EditPName->text(), "Total");
}

TEST_F(MainWindow, AClosedWindowStaysAliveUntilTheNextOpenerFreesIt) {
    stub("frmCompany");
    app::registerSubWindows();  // the version dialog, as the program has it
    TfrmMain& w = create();

    // About1 opens the version dialog and the open-window name becomes AboutBox.
    w.About1->trigger();
    EXPECT_EQ(w.EditPName->text(), "AboutBox");
    QPointer<QObject> about = ref("DlgAboutBox");
    ASSERT_TRUE(about);
    auto* dlg = qobject_cast<TDlgAboutBox*>(about.data());
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "バージョン情報");
    EXPECT_EQ(dlg->Version->text(), "4.2.0.0");
    EXPECT_EQ(dlg->ProductName->text(), "Tallyra");

    dlg->OKButton->click();  // only hidden
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(about.isNull());

    w.Button8->click();  // "会社情報"
    // Opening frmCompany frees the hidden dialog: a closed window lives on until the next command
    // frees it.
    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(w.EditPName->text(), "Company");
    EXPECT_TRUE(ref("frmCompany"));
}

TEST_F(MainWindow, CommandWithoutItsWindowDoesNothing) {
    app::registerSubWindows();
    TfrmMain& w = create();
    w.About1->trigger();
    // The version dialog is the open window; the commands below must not free it.
    QPointer<QObject> about = ref("DlgAboutBox");
    // Commands whose windows are not registered (every command has its
    // window by now, so two are taken away).
    for (const char* f : {"frmQR_KyuyoRep", "frmQR_KyuyoRep2", "frmQR_HokenRep", "frmQR_HokenRep2"})
        app::subWindows().unregister(f);
    // Neither button finds a report form, so nothing is freed, the name stays and no dialog
    // appears.
    for (ui::Button* b : {w.btnKyuyoRep, w.btnHokenPrt}) b->click();
    EXPECT_TRUE(about);
    EXPECT_EQ(w.EditPName->text(), "AboutBox");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MainWindow, PayCommandsOpenThePayWindowsWithTheirDialogs) {
    // The real windows are registered here, not stubs, and a delivered database lets them open.
    deliverDatabase();
    app::registerSubWindows();
    TfrmMain& w = start();
    w.btnKyuyo->click();
    EXPECT_EQ(w.EditPName->text(), "Total");
    QPointer<QObject> total = ref("frmTotal"), calcTime = ref("DlgCalcTime"), calcCount = ref("DlgCalcCount");
    ASSERT_TRUE(total && calcTime && calcCount) << dialogs.texts().join("\n").toStdString();
    // The class name shows the hub built the real window class, not a stub.
    EXPECT_EQ(total->metaObject()->className(), std::string("TfrmTotal"));
    EXPECT_TRUE(static_cast<QWidget*>(total.data())->isVisible());

    // The bonus command frees the monthly window and both dialogs.
    w.btnShoyo->click();
    EXPECT_EQ(w.EditPName->text(), "TotalB");
    EXPECT_TRUE(total.isNull());
    EXPECT_TRUE(calcTime.isNull());
    ASSERT_TRUE(ref("frmTotalB"));
    EXPECT_EQ(ref("frmTotalB")->metaObject()->className(), std::string("TfrmTotalB"));
    // The dialogs come back as new objects: the old pointers are null but the names resolve again.
    EXPECT_TRUE(ref("DlgCalcTime"));
    EXPECT_TRUE(ref("DlgCalcCount"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
}

// A pay window opened on a month without records, its first field entered
// as a user's window has it, then left through a hub command: no question,
// no blank record ("給与台帳印刷" then still says there is no data).
TEST_F(MainWindow, PayWindowsOnAnEmptyMonthLeaveNoRecordBehind) {
    deliverDatabase();
    // One employee in the table but no pay records for the month shown.
    sql("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_DROPKBN) VALUES (1, '000001', '社員1', '01', '1')");
    app::registerSubWindows();
    TfrmMain& w = start();
    // Activates a pay window and checks focus lands on DBEdit3, as a user finds it; up to 2000 ms
    // is allowed for the window to become active.
    auto enterFirstField = [&](const char* form) {
        auto* window = qobject_cast<QWidget*>(ref(form));
        ASSERT_TRUE(window) << form;
        QApplication::setActiveWindow(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEdit3");  // the record key
    };
    w.btnKyuyo->click();
    enterFirstField("frmTotal");
    w.btnShoyo->click();  // frees the monthly window
    enterFirstField("frmTotalB");
    w.btnKyuyo->click();  // frees the bonus window
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    db::Connection c(spath("Wendrasol.mdb"));
    // Entering and leaving the key field added no row to sum_tran.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM sum_tran").integer(), 0);
}

TEST_F(MainWindow, ANameThatMatchesNoGroupFreesNothing) {
    stub("frmJob_kbn");
    TfrmMain& w = create();
    w.btnKbn->click();
    QPointer<QObject> first = ref("frmJob_kbn");
    // An empty name matches no group.
    w.EditPName->setText("");
    w.action("Act_Free")->execute();
    EXPECT_TRUE(first);
    w.EditPName->setText("job_kbn");  // names compare exactly
    w.action("Act_Free")->execute();
    EXPECT_TRUE(first);
    // The exact name frees the window.
    w.EditPName->setText("Job_kbn");
    w.action("Act_Free")->execute();
    EXPECT_FALSE(first);
}

TEST_F(MainWindow, ReportVariantsFollowTheCategoryCheckBox) {
    // Each report with its variant whose name ends in 2, all as report stubs.
    for (const char* f : {"frmQR_HokenRep", "frmQR_HokenRep2", "frmQR_KyuyoRepS", "frmQR_KyuyoRepS2", "frmQR_HokenRepS",
                          "frmQR_HokenRepS2"})
        stub(f, true);
    TfrmMain& w = create();
    w.btnHokenPrt->click();
    w.btnShoyoRep->click();
    w.btnHokenSPrt->click();
    // With CheckBox1 ticked each command previews the variant ending in 2.
    w.CheckBox1->setChecked(true);
    w.btnHokenPrt->click();
    w.btnShoyoRep->click();
    w.btnHokenSPrt->click();
    // Previews come in click order: three plain reports, then the three variants.
    EXPECT_EQ(previewed, (QStringList{"frmQR_HokenRep", "frmQR_KyuyoRepS", "frmQR_HokenRepS", "frmQR_HokenRep2",
                                      "frmQR_KyuyoRepS2", "frmQR_HokenRepS2"}));
    // The open-window name is the last report's form name without its frm prefix.
    EXPECT_EQ(w.EditPName->text(), "QR_HokenRepS2");
    // Report forms are never shown themselves.
    EXPECT_FALSE(static_cast<QWidget*>(ref("frmQR_HokenRepS2"))->isVisible());
}

TEST_F(MainWindow, CountOfZeroShowsItsMessageAndLeavesNoNameBehind) {
    // For each report: its button, the form, the message when no data exists, a row giving one
    // record, and the open-window name expected afterwards.
    struct Case {
        ui::Button* TfrmMain::*button;
        const char* report;
        const char* message;
        const char* insert;  // a row that makes the count 1 (month key 26/02, period February)
        const char* name;
    };
    const Case cases[] = {
        {&TfrmMain::btnKyuyoRep, "frmQR_KyuyoRep", "指定月の給与明細データが有りません。",
         "INSERT INTO sum_tran (S_TANCOD, S_DATE) VALUES (1, '26/02')", "QR_KyuyoRep"},
        {&TfrmMain::btnK_Meisai, "frmQR_Kyuyo", "指定月の給与明細データがありません。",
         "INSERT INTO sum_tran (S_TANCOD, S_DATE) VALUES (1, '26/02')", "QR_Kyuyo"},
        {&TfrmMain::btnMainus, "frmQR_Minus", "指定月の給与明細データがありません。",
         "INSERT INTO minus_dat (M_No, M_TANCOD, M_DATE) VALUES (1, 1, '26/02')", "QR_Minus"},
        {&TfrmMain::btnJ_Meisai, "frmQR_Kinmu", "指定月のタイムカードデータが有りません。",
         "INSERT INTO kimu_tran (K_TANCOD, K_DATE) VALUES (1, 46072)", "QR_kinmu"},  // 2026-02-20
    };
    deliverDatabase();
    // Closing day 31 with this clock gives the month key 26/02 that the inserted rows carry.
    sql("UPDATE 会社 SET 締日 = '31'");
    app::registerSubWindows();
    for (const Case& c : cases) stub(c.report, true);
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    ASSERT_EQ(w.monthKey(), "26/02");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // All three tables are emptied each pass so only the case's own insert counts.
        for (const char* t : {"sum_tran", "minus_dat", "kimu_tran"}) sql(std::string("DELETE FROM ") + t);
        // The version dialog is opened so the test can see the command free it before counting.
        w.About1->trigger();
        QPointer<QObject> about = ref("DlgAboutBox");
        dialogs.clear();
        previewed.clear();

        (w.*c.button)->click();
        // With no rows: one plain message, the open-window name cleared, no preview and no report
        // window left.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Message);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().caption, "Tallyra計算");
        EXPECT_TRUE(w.EditPName->text().isEmpty());
        EXPECT_TRUE(about.isNull());  // the open window was freed first
        EXPECT_TRUE(previewed.isEmpty());
        EXPECT_EQ(ref(c.report), nullptr);

        // After one matching row the report previews without a dialog and its name is set.
        sql(c.insert);
        dialogs.clear();
        (w.*c.button)->click();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
        EXPECT_EQ(previewed, QStringList{c.report});
        EXPECT_EQ(w.EditPName->text(), c.name);
    }
    // The work record reads its rows itself each time it is laid out; the
    // opener leaves no query open behind it.
    EXPECT_FALSE(data::DataModule1->Qkimu_tran.active());
}

TEST_F(MainWindow, PaySlipLayoutFollowsThePrintSetting) {
    deliverDatabase();
    // One pay record for month 26/02 so the slip commands have data to show.
    sql("INSERT INTO sum_tran (S_TANCOD, S_DATE) VALUES (1, '26/02')");
    // PRT_FLG 1 selects the layouts ending in 1170, 0 the plain ones; it is changed between clicks
    // without a restart, so the flag is read at each click.
    sql("UPDATE sys_mas SET PRT_FLG = '1' WHERE SYS_CD = '1'");
    for (const char* f : {"frmQR_Kyuyo", "frmQR_Kyuyo1170", "frmQR_KyuyoS", "frmQR_KyuyoS1170"}) stub(f, true);
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    w.btnK_Meisai->click();
    w.btnShoyoPrt->click();
    sql("UPDATE sys_mas SET PRT_FLG = '0' WHERE SYS_CD = '1'");
    w.btnK_Meisai->click();
    w.btnShoyoPrt->click();
    EXPECT_EQ(previewed, (QStringList{"frmQR_Kyuyo1170", "frmQR_KyuyoS1170", "frmQR_Kyuyo", "frmQR_KyuyoS"}));
}

TEST_F(MainWindow, DailyTableAsksWhetherToRebuildAndOpensEitherWay) {
    stub("frmClossRep");
    stub("frmQR_Closs");
    TfrmMain& w = create();
    int builds = 0;
    // The rebuild is replaced by a counter, so the test sees whether it ran.
    w.action("Act_ClossRep")->setHandler([&] { ++builds; });

    // No skips the rebuild, yet the daily table and its report still open.
    dialogs.answer("No");
    w.btnDayRep->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Question);
    EXPECT_EQ(dialogs.last().text, "日別データを再構築しますか。？");
    EXPECT_EQ(dialogs.last().caption, "データ作成");
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(w.EditPName->text(), "ClossRep");
    EXPECT_TRUE(ref("frmClossRep") && ref("frmQR_Closs"));

    // Yes runs the rebuild once.
    dialogs.answer("Yes");
    w.btnDayRep->click();
    EXPECT_EQ(builds, 1);
}

// ------------------------------------------------------------------ programs and help

TEST_F(MainWindow, SiblingProgramsStartAfterTheConnectionIsClosedAndMissingOnesFailSilently) {
    deliverDatabase();
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    ASSERT_TRUE(data::DataModule1->ADOConnection1.connected());

    // None of the three is installed here.
    w.Button2->click();
    // A missing program fails without a dialog, yet the connection has been closed before the
    // attempt.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(data::DataModule1->ADOConnection1.connected());

    // An executable shell script with the name Button2 looks for is put first on PATH.
    QTemporaryDir bin;
    QFile program(bin.filePath("Velmora"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
    // Button2 now starts it; btnTaishoku's program is still missing, so only one path is recorded.
    w.Button2->click();
    w.btnTaishoku->click();
    // PATH is restored at once so later tests do not find the script.
    qputenv("PATH", oldPath);
    EXPECT_EQ(started, QStringList{bin.filePath("Velmora")});
    // Starting another program leaves no open-window name.
    EXPECT_TRUE(w.EditPName->text().isEmpty());
}

TEST_F(MainWindow, HelpOpensThePageOfTheWorkingFolder) {
    TfrmMain& w = create();
    // Help opens the page in the working folder as a file URL; the folder began empty, so the
    // window wrote the page there itself.
    w.Contents1->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(path("Tallyra2.htm")).toString());
    QFile page(path("Tallyra2.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("Tallyra計算"));
}

// ------------------------------------------------------------------ the window itself

TEST_F(MainWindow, EveryControlCarriesItsNameAndInputsAreNamedForScreenReaders) {
    TfrmMain& w = create();
    EXPECT_EQ(w.objectName(), "frmMain");
    EXPECT_EQ(w.windowTitle(), "Tallyra計算");
    EXPECT_EQ(w.size(), QSize(516, 419));
    // Every listed control is found by object name.
    for (const char* name :
         {"Panel2",        "PNL_M1",        "PNL_M2",      "btnKyuuyo",  "btnShouyo",   "btnMaster",   "btnNenji",
          "btnTimeCorder", "btnDirectCalc", "btnRec_YN",   "btnKinmu",   "EditD1",      "EditD2",      "Edit1",
          "EditPName",     "PageControl1",  "TabSheet1",   "TabSheet2",  "TabSheet3",   "TabSheet4",   "TabSheet5",
          "TabSheet6",     "TabSheet7",     "Panel1",      "btnDataSet", "btnemp_mas",  "Panel5",      "btnZLT1",
          "btnZLT2",       "Button6",       "btnTimeInp",  "btnTimeRep", "btnCardRep",  "btnDayRep",   "btnJ_Meisai",
          "btnKyuyo",      "btnKyuyoRep",   "btnK_Meisai", "btnMainus",  "btnHokenPrt", "btnFuto",     "btnDaichou",
          "CheckBox1",     "CheckBox2",     "PanelMon",    "EditYY",     "EditMM",      "btnSel1",     "PanelDay",
          "MaskEdit1",     "MaskEdit2",     "btnSel2",     "btnShoyo",   "btnShoyoRep", "btnShoyoPrt", "btnHokenSPrt",
          "Button7",       "PanelShoyo",    "EditYY2",     "ComboBox1",  "btnSel3",     "btnSysSet",   "Button1",
          "btnKbn",        "Button8",       "btnTitle",    "btnSys_mas", "btnPack",     "Button2",     "btnTaishoku",
          "btnPelquin",    "Button9",       "btnGensen1",  "btnGensen2", "Button4",     "Button11",    "Panel4",
          "EditYYS",       "EditMMS",       "EditYYE",     "EditMME",    "Panel3",      "Button3"})
        EXPECT_NE(w.findChild<QObject*>(name), nullptr) << name;
    struct Caption {
        const char* name;
        const char* text;
    };
    // Captions are checked on a selection of the buttons.
    for (const Caption& c : std::initializer_list<Caption>{
             {"btnKyuuyo", "給与計算"},      {"btnShouyo", "賞与計算"},         {"btnMaster", "マスタ処理"},
             {"btnNenji", "年次処理"},       {"btnTimeCorder", "タイムカード"}, {"btnDirectCalc", "給与明細作成"},
             {"btnKinmu", "勤務データ入力"}, {"btnTimeRep", "一覧表示"},        {"btnCardRep", "出勤簿"},
             {"btnKyuyo", "給与計算"},       {"btnDaichou", "個人別台帳印刷"},  {"btnSysSet", "ﾃﾞｰﾀﾍﾞｰｽ設定"},
             {"Button1", "個人別単価"},      {"btnKbn", "区分マスタ"},          {"Button8", "会社情報"},
             {"Button9", "年次処理"},        {"btnDataSet", "新規セット"},      {"btnemp_mas", "社員マスタ"},
             {"btnZLT1", "新規セット"},      {"btnZLT2", "新規セット2"},        {"Button3", "終了"}})
        EXPECT_EQ(w.findChild<QAbstractButton*>(c.name)->text(), c.text) << c.name;
    EXPECT_EQ(w.ComboBox1->count(), 3);
    EXPECT_EQ(w.ComboBox1->currentText(), "1");
    // The tab bar is hidden; the mode buttons choose the page.
    EXPECT_TRUE(w.PageControl1->tabBar()->isHidden());
    // Hidden fields aside, every input can be found by what a user reads.
    EXPECT_EQ(ui::unnamedInputs(&w), QStringList{}) << ui::unnamedInputs(&w).join(",").toStdString();
}

// ------------------------------------------------------------------ unposted changes

namespace {
// A data window over the company row, as the master windows have them.
class CompanyStub : public ui::Form {
public:
    // Its DBEdit is bound to the company name through the data module's company data source, so
    // the window edits the same dataset the tests put into edit state.
    explicit CompanyStub(QWidget* owner) : ui::Form("frmCompany", owner) {
        setWindowFlag(Qt::Window);
        edit = new ui::DBEdit("DBEdit1", this);
        edit->setDataSource(&data::DataModule1->DSCompany);
        edit->setDataField("会社名");
    }
    ui::DBEdit* edit;
};
}  // namespace

TEST_F(MainWindow, FreeingOrClosingAWindowWithAnUnpostedChangeAsksFirst) {
    deliverDatabase();
    // Registered by hand instead of through stub, so its name is added for TearDown here.
    registered << "frmCompany";
    app::subWindows().registerForm("frmCompany",
                                   [](QWidget* owner) -> QObject* { return ui::createForm<CompanyStub>(owner); });
    stub("frmJob_kbn");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());

    db::Table& company = data::DataModule1->Company;
    // Puts the company table in edit state with an unposted name, as typing in the window would.
    auto typeChange = [&] {
        company.open();
        company.edit();
        company.fieldByName("会社名").setAsString("新しい会社");
    };

    w.Button8->click();
    QPointer<QObject> window = ref("frmCompany");
    ASSERT_TRUE(window);
    typeChange();

    // Cancel: the window, its change and the open-window name stay.
    dialogs.answer("Cancel");
    w.btnKbn->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The shared unposted-change question is asked; Cancel leaves the window, its name, and no
    // frmJob_kbn.
    EXPECT_EQ(dialogs.last().text, ui::unpostedChangeQuestion());
    EXPECT_TRUE(window);
    EXPECT_TRUE(static_cast<QWidget*>(window.data())->isVisible());
    EXPECT_EQ(w.EditPName->text(), "Company");
    EXPECT_EQ(ref("frmJob_kbn"), nullptr);

    // The main window does not close over it either.
    dialogs.answer("Cancel");
    w.close();
    EXPECT_TRUE(w.isVisible());

    // Yes: saved, then freed, and the next window opens.
    dialogs.answer("Yes");
    w.btnKbn->click();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(w.EditPName->text(), "Job_kbn");
    db::Connection c(spath("Wendrasol.mdb"));
    // Yes posted the change to the file before the window was freed.
    EXPECT_EQ(c.scalar("SELECT 会社名 FROM 会社").toString(), "新しい会社");
}

TEST_F(MainWindow, ClosingTheConnectionForASiblingOrTheCompactionSettlesAnUnpostedChangeFirst) {
    // Per row: the answer to the question, the button that closes the connection, the company name
    // then in the file, whether the connection stays open, whether the company window survives,
    // and the open-window name.
    struct Case {
        const char* answer;
        ui::Button* TfrmMain::*button;
        const char* stored;  // the company name in the file afterwards
        bool connected;      // the working connection afterwards
        bool companyAlive;
        const char* name;  // EditPName afterwards
    };
    // Cancel stops both commands with the connection open; No closes it without saving; Yes saves
    // first. Of these rows, only btnPack with Yes frees the company window and opens DB_Pack.
    const Case cases[] = {
        {"Cancel", &TfrmMain::Button2, "", true, true, "Company"},
        {"No", &TfrmMain::Button2, "", false, true, "Company"},
        {"Yes", &TfrmMain::Button2, "新しい会社", false, true, "Company"},
        {"Cancel", &TfrmMain::btnPack, "", true, true, "Company"},
        {"Yes", &TfrmMain::btnPack, "新しい会社", false, false, "DB_Pack"},
    };
    deliverDatabase();
    registered << "frmCompany";
    app::subWindows().registerForm("frmCompany",
                                   [](QWidget* owner) -> QObject* { return ui::createForm<CompanyStub>(owner); });
    stub("frmDB_Pack");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    db::Table& company = data::DataModule1->Company;

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + (w.*c.button)->objectName().toStdString());
        // The company name in the file is cleared each pass, so the stored value shows whether
        // this pass saved.
        sql("UPDATE 会社 SET 会社名 = ''");
        w.Button8->click();  // "会社情報"
        QPointer<QObject> window = ref("frmCompany");
        ASSERT_TRUE(window);
        company.open();
        company.edit();
        company.fieldByName("会社名").setAsString("新しい会社");
        dialogs.clear();

        dialogs.answer(c.answer);
        (w.*c.button)->click();
        EXPECT_EQ(dialogs.texts(), QStringList{ui::unpostedChangeQuestion()});
        EXPECT_EQ(data::DataModule1->ADOConnection1.connected(), c.connected);
        EXPECT_EQ(window.isNull(), !c.companyAlive);
        EXPECT_EQ(w.EditPName->text(), c.name);
        {
            db::Connection file(spath("Wendrasol.mdb"));
            EXPECT_EQ(file.scalar("SELECT 会社名 FROM 会社").toString(), c.stored);
        }
        // A change still in edit state is cancelled so the next pass starts from browse.
        if (company.active() && company.state() != db::DatasetState::Browse) company.cancel();
    }
}

// ------------------------------------------------------------------ keys

TEST_F(MainWindow, EnterAndPageKeysMoveTheFocusThroughTheMonthPanel) {
    deliverDatabase();
    TfrmMain& w = start();
    // The pay mode and btnKinmu bring up TabSheet3 with its month panel.
    w.btnKyuuyo->click();
    w.btnKinmu->click();
    // The window is made active so focus changes take effect.
    QApplication::setActiveWindow(&w);
    w.EditYY->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.EditYY);

    // Return moves to the next field, PageDown on to btnSel1, PageUp back.
    QTest::keyClick(w.EditYY, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.EditMM);
    QTest::keyClick(w.EditMM, Qt::Key_PageDown);
    EXPECT_EQ(QApplication::focusWidget(), w.btnSel1);
    QTest::keyClick(w.btnSel1, Qt::Key_PageUp);
    EXPECT_EQ(QApplication::focusWidget(), w.EditMM);
    // Enter on a button moves on and does not press it.
    const QString before = w.EditD1->text();
    // Month 13 would raise an error if btnSel1 were pressed; no dialog and an unchanged period
    // show that Return only moved the focus.
    w.EditMM->setText("13");
    w.btnSel1->setFocus();
    QTest::keyClick(w.btnSel1, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w.btnSel1);
    EXPECT_EQ(w.EditD1->text(), before);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MainWindow, VersionDialogLinksOpenTheHelpPageAndTheTaxTablesPage) {
    app::registerSubWindows();
    TfrmMain& w = create();
    w.About1->trigger();
    auto* dlg = qobject_cast<TDlgAboutBox*>(ref("DlgAboutBox"));
    ASSERT_TRUE(dlg);
    // The help link opens the local help page, not the address it carries, and the page is written
    // into the folder; the tax link opens its address unchanged.
    emit dlg->MainURL->linkActivated(TDlgAboutBox::mainUrl());
    emit dlg->TaxURL->linkActivated(TDlgAboutBox::taxRateUrl());
    EXPECT_EQ(opened, (QStringList{QUrl::fromLocalFile(path("Tallyra2.htm")).toString(), TDlgAboutBox::taxRateUrl()}));
    EXPECT_TRUE(QFile::exists(path("Tallyra2.htm")));
}

TEST_F(MainWindow, RecorderCsvImportFromTheMainWindowReplacesThePunchesAndEnablesTheButtons) {
    deliverDatabase();
    // REC_YN 2 shows btnZLT1 on TabSheet2, as the layout test shows.
    sql("UPDATE sys_mas SET REC_YN = '2'");
    // An old punch row that the import must replace.
    sql("INSERT INTO タイムカード (月, 日, 時, 分, 秒, IDコード, 入退, 異例コード, CR) "
        "VALUES ('01', '01', '09', '00', '0', 'old', '0', '00', '0')");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    // The command handlers are connected before btnZLT1 is used.
    app::connectCommands(w);
    // Layout 1: employee in field 1, date in 4, clock-in in 8, clock-out in 11.
    rtl::writeLines(spath("punch.csv"),
                    {"0,000007,x,x,年月日,x,x,x,出勤,x,x,退勤", "0,000007,x,x,14/07/01,x,x,x,22:00,x,x,06:30"});
    // The punch buttons start disabled so the import is seen to enable them.
    for (auto* b : {w.btnDayRep, w.btnJ_Meisai, w.btnTimeRep}) b->setEnabled(false);

    // The queued path answers the file dialog; none is left over afterwards.
    dialogs.answer(path("punch.csv"));
    w.btnZLT1->click();
    EXPECT_EQ(dialogs.unanswered(), 0);
    db::Connection c(spath("Wendrasol.mdb"));
    // The heading line adds no rows and the data line gives a clock-in and a clock-out; 06:30
    // after 22:00 is stored as hour 30, that is 6 plus 24.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM タイムカード").integer(), 2);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM タイムカード WHERE IDコード = 'old'").integer(), 0);
    // The clock-out of a night shift keeps the line's date with its hour raised.
    EXPECT_EQ(c.scalar("SELECT 時 FROM タイムカード WHERE 入退 = '1'").text(), "30");
    for (auto* b : {w.btnDayRep, w.btnJ_Meisai, w.btnTimeRep})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // A cancelled choice keeps what is there.
    dialogs.answer("");
    w.btnZLT1->click();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM タイムカード").integer(), 2);
}

TEST_F(MainWindow, RecorderCsvImportShowsItWorksAndItsCancelOrErrorKeepsThePunches) {
    deliverDatabase();
    sql("UPDATE sys_mas SET REC_YN = '2'");
    TfrmMain& w = start();
    ASSERT_TRUE(w.startupDone());
    app::connectCommands(w);
    // One line gives two rows, a clock-in and a clock-out.
    rtl::writeLines(spath("punch.csv"), {"0,000007,x,x,14/07/01,x,x,x,08:00,x,x,17:00"});
    dialogs.answer(path("punch.csv"));
    w.btnZLT1->click();
    db::Connection c(spath("Wendrasol.mdb"));
    const auto count = [&] { return c.scalar("SELECT COUNT(*) FROM タイムカード").integer(); };
    ASSERT_EQ(count(), 2);

    // Another program's file: refused naming its line, nothing lost, and
    // the wait cursor gone before the error shows.
    rtl::writeLines(spath("other.csv"), {"a,b,c", "x,y,z"});
    dialogs.clear();
    dialogs.answer(path("other.csv"));
    w.btnZLT1->click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    EXPECT_EQ(dialogs.last().text, "項目が 3 個しかありません（12 個必要です）（1 行目）");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(count(), 2);

    // The progress dialog (at once here) under the wait cursor; its Cancel
    // rolls the import back.
    const auto delay = ui::progressDialogDelay();
    // A zero delay shows the progress dialog at once; the old delay is kept and restored after the
    // import.
    ui::setProgressDialogDelay(std::chrono::milliseconds(0));
    rtl::writeLines(spath("new.csv"), {"0,000008,x,x,14/07/02,x,x,x,09:00,x,x,18:00"});
    bool waited = false, pressed = false;
    // The zero-interval timer fires while the import runs, waits until the progress dialog is the
    // modal widget, notes whether the wait cursor is set, then presses Cancel.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != "dlgProgress") return;
        poll.stop();
        waited = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        box->findChild<QPushButton*>("CancelBtn")->click();
        pressed = true;
    });
    poll.start(0);
    dialogs.clear();
    dialogs.answer(path("new.csv"));
    w.btnZLT1->click();
    ui::setProgressDialogDelay(delay);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(waited);
    EXPECT_EQ(dialogs.shown().size(), 1u);  // the file dialog only: a cancel is no error
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The rows of the first import remain and none for 000008 were kept.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM タイムカード WHERE IDコード = '000007'").integer(), 2);
    EXPECT_EQ(count(), 2);
}
