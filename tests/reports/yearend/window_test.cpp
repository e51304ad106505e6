// The year end from the real main window: 年次処理 builds the year's data,
// the preparation window adjusts one employee's row and prints the slip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/regionalformats.h"
#include "app/ui/commands.h"
#include "app/ui/frmMain.h"
#include "app/ui/subwindows.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "mainwindowtest.h"
#include "report/ui/preview.h"
#include "reports/ui/forms.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dialogs.h"
#include "yearend/ui/GensenInp.h"
#include "yearend/withholding.h"

namespace {

// Fixture that runs the real main window with its sub-windows registered, two employees with
// E_DROPKBN '1' and 2023 pay for employee 1 only; the dialog recorder answers questions and keeps
// every dialog shown.
class YearEndWindow : public tsupport::MainWindowTest {
protected:
    void registerWindows() override {
        app::registerSubWindows();
        createStartupObjects();
    }
    // Commands are connected before the window appears, so the button clicks below reach their
    // handlers.
    void beforeShow() override { app::connectCommands(*main); }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Seeding after a fatal failure in the base setup would only add further errors.
        if (HasFatalFailure()) return;
        // 2023: twelve months of 250,000 with 30,000 social insurance, one bonus.
        exec("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_DROPKBN) VALUES (1, '000001', '山田太郎', '1')");
        exec("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_DROPKBN) VALUES (2, '000002', '佐藤花子', '1')");
        // Monthly rows are dated "23/01" to "23/12", zero-padded; the bonus row below is marked by
        // S_SHOYO_F and dated with a dash, and the run's summary counts it apart: 12 monthly, 1
        // bonus.
        for (int m = 1; m <= 12; ++m)
            exec(
                "INSERT INTO sum_tran (S_TANCOD, S_DATE, S_BASKING, S_HOKEN, S_KOYOU, S_NENKIN, S_SHAHO, S_ZEI_G) "
                "VALUES (1, ?, 250000, 12000, 1500, 16500, 30000, 5000)",
                {(m < 10 ? "23/0" : "23/") + std::to_string(m)});
        exec(
            "INSERT INTO sum_tran (S_TANCOD, S_DATE, S_SHOYO_F, S_BASKING, S_SHAHO) VALUES (1, '23-1', '1', 400000, "
            "0)");
        // Dialogs raised during setup are dropped so each test sees only its own.
        dialogs.clear();
    }
    long long stored(const char* column, const char* code = "000001") {
        return number(std::string("SELECT ") + column + " FROM gensen WHERE dcode = ?", {code});
    }
    db::Table& gensen() { return data::DataModule1->gensen; }
    // Puts the table in edit mode and sets the field without posting; the tests rely on 計算 or on
    // closing the window to save it.
    void adjust(const char* column, long long value) {
        gensen().edit();
        gensen().fieldByName(column).setAsInteger(value);
    }
    // Returns nullptr when the registry holds no frmGensenInp or holds an object of another type.
    TfrmGensenInp* open(ui::Button* command) {
        command->click();
        return qobject_cast<TfrmGensenInp*>(app::subWindows().reference(QStringLiteral("frmGensenInp")));
    }
    // Pre-answers the confirmation with Yes, then starts 年次処理 from Button9.
    void buildYear() {
        dialogs.answer(ui::Answer::Yes);
        main->Button9->click();
    }

    // The default range is January to December 2023.
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2024, 5, 20, 9, 0, 0)};
};

// 3,400,000: twelve months of 250,000 plus the 400,000 bonus; social insurance is 360,000, so
// total_s comes to 3,040,000.
constexpr int kPay = 12 * 250000 + 400000;
constexpr int kSocial = 12 * 30000;

TEST_F(YearEndWindow, TheYearsDataIsBuiltAfterTheQuestion) {
    EXPECT_EQ(main->EditYYS->text(), QStringLiteral("2023"));
    // Answered No, the run stops before writing anything: no gensen rows.
    dialogs.answer(ui::Answer::No);
    main->Button9->click();
    EXPECT_EQ(stored("COUNT(*)"), 0);

    buildYear();
    // Three dialogs because the refused question is still recorded: the new question is at 1 and
    // the result at 2.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].text, QString::fromUtf8(yearend::kAskText));
    EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("年次処理"));
    // Two rows, one per employee, although employee 2 has no pay.
    EXPECT_TRUE(dialogs.shown()[2].text.contains(QStringLiteral("源泉データ 2 件を作成しました。")));
    EXPECT_TRUE(dialogs.shown()[2].text.contains(QStringLiteral("月給 12 件、週給/日給 0 件、賞与 1 件")));
    EXPECT_EQ(stored("total_1"), kPay);
    EXPECT_EQ(stored("total_s"), kPay - kSocial);
    EXPECT_FALSE(main->cursor().shape() == Qt::WaitCursor);

    // A month that is none: a message, and the data stays.
    main->EditMME->setText(QStringLiteral("13"));
    dialogs.clear();
    main->Button9->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(yearend::kBadRangeMessage)});
    EXPECT_EQ(stored("total_1"), kPay);
}

TEST_F(YearEndWindow, AdjustComputeTwiceAfterANewSearchAndPrint) {
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // This mode shows only the slip print button of the three.
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("GensenInp"));
    EXPECT_TRUE(w->btnPrt->isVisibleTo(w));
    EXPECT_FALSE(w->btnPrt_Pub->isVisibleTo(w));
    EXPECT_FALSE(w->btnPrt_old->isVisibleTo(w));

    w->Edit1->setText(QStringLiteral("1"));
    // Leaving the code field pads the digits to six.
    w->Edit1Exit();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("000001"));
    w->btnGo->click();
    ASSERT_EQ(gensen().recordCount(), 1);
    EXPECT_EQ(w->DBEdit2->text(), QStringLiteral("山田太郎"));

    // The second value replaces the first instead of adding to it: total_1 ends at kPay + 20,000,
    // and teate3 adds 700 to the 60,000 withheld.
    adjust("teate1", 10000);
    w->btnCalc->click();
    EXPECT_EQ(w->Edit_chk->text(), QStringLiteral("1"));
    EXPECT_EQ(stored("total_1"), kPay + 10000);  // saved by 計算
    adjust("teate1", 20000);
    adjust("teate3", 700);
    w->btnCalc->click();
    EXPECT_EQ(stored("total_1"), kPay + 20000);
    EXPECT_EQ(stored("gensen_z"), 12 * 5000 + 700);

    // A new search and 計算 start from the same bases: nothing added twice.
    w->btnGo->click();
    // A new search clears the computed flag, yet computing again gives the same totals.
    EXPECT_EQ(w->Edit_chk->text(), QStringLiteral("0"));
    w->btnCalc->click();
    EXPECT_EQ(stored("total_1"), kPay + 20000);
    EXPECT_EQ(stored("gensen_z"), 12 * 5000 + 700);
    // 3,420,000 − 360,000 = 3,060,000, and after 60,700 withheld total_t is 2,999,300.
    EXPECT_EQ(stored("total_s"), kPay + 20000 - kSocial);
    EXPECT_EQ(stored("total_t"), kPay + 20000 - kSocial - (12 * 5000 + 700));

    // The code typed is not the row shown: search first.
    dialogs.clear();
    w->Edit1->setText(QStringLiteral("000002"));
    w->btnPrt->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, TfrmGensenInp::searchFirst());
    EXPECT_EQ(dialogs.last().caption, TfrmGensenInp::buttonCaption());
    EXPECT_EQ(dialogs.last().buttons, QStringList{QStringLiteral("OK")});

    auto* slip = qobject_cast<reports::ReportForm*>(app::subWindows().reference(QStringLiteral("frmQR_Gensen")));
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->preview(), nullptr);

    w->Edit1->setText(QStringLiteral("000001"));
    // Sign "-" with 3 for the top and 4 for the left give the 2 mm top and 14 mm left the slip
    // tests check; Gensen.Txt then holds an empty line and the two signed values.
    w->ComboBox1->setText(QStringLiteral("-"));
    w->Edit_Prt1->setText(QStringLiteral("3"));
    w->Edit_Prt2->setText(QStringLiteral("4"));
    w->btnPrt->click();
    ASSERT_NE(slip->preview(), nullptr);
    const report::Document& doc = slip->preview()->document();
    EXPECT_DOUBLE_EQ(doc.page.top, 2.0);
    EXPECT_DOUBLE_EQ(doc.page.left, 14.0);
    ASSERT_EQ(doc.pages.size(), 1u);
    // kPay + 20,000 appears once on each copy.
    EXPECT_EQ(doc.pages.front().find(QStringLiteral("3,420,000")).size(), 2u);  // both copies
    EXPECT_EQ(rtl::readAllLines(work.filePath("Gensen.Txt").toStdString()), (std::vector<std::string>{"", "-3", "4"}));
}

TEST_F(YearEndWindow, ClosingAsksForTheUnsavedRowAndKeepsTheMargins) {
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("GensenInp2"));
    // This mode prints the slip too.
    EXPECT_TRUE(w->btnPrt->isVisibleTo(w));
    EXPECT_NE(app::subWindows().reference(QStringLiteral("frmQR_Gensen")), nullptr);

    w->Edit1->setText(QStringLiteral("000001"));
    w->btnGo->click();
    // Adjusted but not computed; only the left margin is changed, to "-2", while the top fields
    // stay as they were.
    adjust("teate3", 500);
    w->ComboBox2->setText(QStringLiteral("-"));
    w->Edit_Prt2->setText(QStringLiteral("2"));
    dialogs.clear();
    dialogs.answer(ui::Answer::Yes);
    // Closing with the unsaved edit asks once; answering Yes saves the row after computing it, so
    // gensen_z is 60,500.
    w->Button4->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("変更が保存されていません。保存しますか？")});
    // Saved with its totals computed, not as typed.
    EXPECT_EQ(stored("teate3"), 500);
    EXPECT_EQ(stored("gensen_z"), 12 * 5000 + 500);
    // The untouched top margin is written as "0", the left one as "-2".
    EXPECT_EQ(rtl::readAllLines(work.filePath("Gensen.Txt").toStdString()), (std::vector<std::string>{"", "0", "-2"}));

    // Reopening in the other mode reads the margins back; a top of 0 shows with the sign "+".
    w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ComboBox2->text(), QStringLiteral("-"));
    EXPECT_EQ(w->Edit_Prt2->text(), QStringLiteral("2"));
    EXPECT_EQ(w->ComboBox1->text(), QStringLiteral("+"));
}

// A rebuild while the window is open refreshes its row in place, without another search.
TEST_F(YearEndWindow, AnOpenWindowShowsTheRowsOfANewRun) {
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    w->Edit1->setText(QStringLiteral("000001"));
    w->btnGo->click();
    EXPECT_EQ(gensen().fieldByName("total_1").asLargeInt(), kPay);
    // An extra 1,000 for December for employee 1.
    exec("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_BASKING) VALUES (1, '23/12', 1000)");
    buildYear();
    ASSERT_EQ(gensen().recordCount(), 1);
    EXPECT_EQ(gensen().fieldByName("total_1").asLargeInt(), kPay + 1000);
    adjust("teate1", 5);
    w->btnCalc->click();
    // Computing after the rebuild starts from the new base, and the code still has one gensen row,
    // not two.
    EXPECT_EQ(stored("total_1"), kPay + 1000 + 5);
    EXPECT_EQ(stored("COUNT(*)"), 1);
}

TEST_F(YearEndWindow, AMarginFileThatCannotBeWrittenIsReportedAndTheWindowStillCloses) {
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    // A folder where the file should be: writing it fails.
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Gensen.Txt")));
    dialogs.clear();
    // Closing still hides the window and reports the failed write as an error dialog.
    w->Button4->click();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::DialogKind::Error);

    // The hub is not held up by it either.
    ASSERT_TRUE(QDir(work.path()).rmdir(QStringLiteral("Gensen.Txt")));
    // With the folder gone the other mode opens normally.
    w = open(main->btnGensen2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
}

struct PrintCase {
    const char* name;
    const char* searched;  // the code searched for
    const char* typed;     // Edit1 when 徴収票印刷 is pressed
    bool prints;
};

class PrintCode : public YearEndWindow, public ::testing::WithParamInterface<PrintCase> {};

// The slip finds its rows by the code typed, compared as the database
// compares: it prints when that finds the row on screen, and otherwise asks
// for a search instead of printing an empty slip.
TEST_P(PrintCode, PrintsTheRowOnScreenOrAsksForASearch) {
    const PrintCase& c = GetParam();
    // A code with a letter, so the cases can try another letter case.
    exec("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_DROPKBN) VALUES (3, 'A00003', '高橋健太', '1')");
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    w->Edit1->setText(QString::fromLatin1(c.searched));
    w->btnGo->click();
    // The search must find exactly one row before printing is tried.
    ASSERT_EQ(gensen().recordCount(), 1);
    auto* slip = qobject_cast<reports::ReportForm*>(app::subWindows().reference(QStringLiteral("frmQR_Gensen")));
    ASSERT_NE(slip, nullptr);

    dialogs.clear();
    w->Edit1->setText(QString::fromLatin1(c.typed));
    w->btnPrt->click();
    if (c.prints) {
        EXPECT_TRUE(dialogs.shown().empty());
        ASSERT_NE(slip->preview(), nullptr);
        EXPECT_EQ(slip->preview()->document().rows, 1u);
    } else {
        EXPECT_EQ(dialogs.texts(), QStringList{TfrmGensenInp::searchFirst()});
        EXPECT_EQ(slip->preview(), nullptr);
    }
}

// Lower case finds 'A00003' and prints; a trailing blank, another code or blanks alone ask for a
// search.
INSTANTIATE_TEST_SUITE_P(, PrintCode,
                         ::testing::Values(PrintCase{"the_code_searched", "000001", "000001", true},
                                           PrintCase{"letters_in_another_case", "a00003", "a00003", true},
                                           PrintCase{"a_trailing_blank", "000001", "000001 ", false},
                                           PrintCase{"another_employee", "000001", "000002", false},
                                           PrintCase{"blanks_only", "000001", "  ", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs without buildYear: padding needs no gensen data.
TEST_F(YearEndWindow, OnlyAnAllDigitCodeIsPadded) {
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"12", "000012"}, {"123456", "123456"}, {"1234567", "1234567"}, {"A12", "A12"}, {"", ""}};
    for (const auto& c : cases) {
        w->Edit1->setText(QString::fromLatin1(c.typed));
        w->Edit1Exit();
        EXPECT_EQ(w->Edit1->text(), QString::fromLatin1(c.after)) << c.typed;
    }
    // Without a search there is nothing to compute or print.
    dialogs.clear();
    w->Edit1->clear();
    // With an empty code both the unit-wage button and print answer with the same request to
    // search first.
    w->Button3->click();
    w->btnPrt->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{TfrmGensenInp::searchFirst(), TfrmGensenInp::searchFirst()}));
}

TEST_F(YearEndWindow, KeysMoveAlongTheAdjustmentsAndAmountsTakeAMinus) {
    buildYear();
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    // Key events and focus checks need the window active; the wait gives up after 2 s.
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
    ASSERT_EQ(QApplication::focusWidget(), w->Edit1);
    w->Edit1->setText(QStringLiteral("1"));
    QTest::keyClick(w->Edit1, Qt::Key_Return);  // padded on the way to 検索表示
    EXPECT_EQ(QApplication::focusWidget(), w->btnGo);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("000001"));
    w->btnGo->click();

    ASSERT_TRUE(w->moveFocusTo(w->DBEdit22));
    // In an amount field the minus is typed, and the focus stays.
    QTest::keyClicks(w->DBEdit22, QStringLiteral("-300"));
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit22);
    // Return moves along the adjustments to 計算, and PageUp moves back.
    QTest::keyClick(w->DBEdit22, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit23);
    QTest::keyClick(w->DBEdit23, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->btnCalc);
    QTest::keyClick(w->btnCalc, Qt::Key_PageUp);
    EXPECT_EQ(QApplication::focusWidget(), w->DBEdit23);
    w->btnCalc->click();
    EXPECT_EQ(stored("teate3"), -300);
    // 60,000 − 300 = 59,700.
    EXPECT_EQ(stored("gensen_z"), 12 * 5000 - 300);

    // Outside the amounts "+" and "-" move the focus and are not typed.
    ASSERT_TRUE(w->moveFocusTo(w->Edit1));
    QTest::keyClick(w->Edit1, Qt::Key_Plus);
    EXPECT_EQ(QApplication::focusWidget(), w->btnGo);
    QTest::keyClick(w->btnGo, Qt::Key_Minus);
    EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("000001"));
}

TEST_F(YearEndWindow, TheUnitWageWindowOpensForASearchedCode) {
    TfrmGensenInp* w = open(main->btnGensen1);
    ASSERT_NE(w, nullptr);
    // The unit-wage window exists from startup, hidden.
    auto* wages = qobject_cast<QWidget*>(app::subWindows().reference(QStringLiteral("frmEmp_Tanka")));
    ASSERT_NE(wages, nullptr);
    EXPECT_FALSE(wages->isVisible());
    w->Edit1->setText(QStringLiteral("000001"));
    // Button3 with a code in Edit1 shows it.
    w->Button3->click();
    EXPECT_TRUE(wages->isVisible());
}

}  // namespace
