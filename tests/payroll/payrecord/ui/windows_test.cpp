// The pay windows headless: the monthly record, the bonus record, the
// calculation dialogs and the deduction slip, driven through their object
// names on a real database with the working state the main window would hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "fixture.h"
#include "masters/ui/Emp_Seek.h"
#include "masters/ui/registration.h"
#include "payrecord/ui/Mainus.h"
#include "payrecord/ui/Total.h"
#include "payrecord/ui/TotalB.h"
#include "payrecord/ui/calcdialogs.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

namespace {

// Fixture for the pay-window tests. It fixes the clock and publishes a working state before any
// window exists, so every window opened by a test reads the same month, bonus key and pay period.
// It also owns the two calculation dialogs and every window a test opens.
class PayWindows : public payrecord::testing::PayFolder {
protected:
    void SetUp() override {
        PayFolder::SetUp();
        // A fixed clock of 2026-05-10 09:00 keeps anything a window derives from the current date
        // the same on every run.
        rtl::setClockForTesting(rtl::encodeDateTime(2026, 5, 10, 9, 0, 0, 0));

        // The working state the main window would hold.
        state.year = "2026";
        state.month = "04";
        // 26/04/06 to 26/04/12 is a 7-day period, the count the weekly-tax test divides by.
        state.periodFrom = "26/04/06";
        state.periodTo = "26/04/12";
        state.bonusYear = "2026";
        state.bonusNumber = "1";
        // The state is published before the dialogs and windows are created, so none of them is
        // built against an empty working state.
        period::setWorkState(state);
        // The windows open these two dialogs on a double-click. The fixture holds them, so tests
        // can check their visibility and read or set their edits directly.
        dlgTime.reset(ui::createForm<TDlgCalcTime>());
        dlgCount.reset(ui::createForm<TDlgCalcCount>());
    }
    // Teardown runs in reverse order. Dialogs and windows are destroyed while the work state,
    // clock and folder they were built on still exist.
    void TearDown() override {
        dlgTime.reset();
        dlgCount.reset();
        forms.clear();
        period::resetWorkState();
        rtl::resetClock();
        PayFolder::TearDown();
    }

    // Every employee gets "01" as the second argument; extra holds any column values a test sets,
    // and is empty by default.
    void employee(int no, const std::map<std::string, db::Value>& extra = {}) { PayFolder::employee(no, "01", extra); }
    template <class Form>
    Form* open() {
        // The form is owned by forms, so TearDown destroys it; the returned pointer is only a
        // borrowed view.
        Form* f = ui::createForm<Form>();
        forms.emplace_back(f);
        // Showing the form runs its show-time handling, which is where it loads the key's rows.
        f->show();
        return f;
    }
    void click(QWidget* w) {
        // w must really be a ui::Button. The click runs under ui::guard, whose result is dropped
        // here, so a failure surfaces only as a message in dialogs.
        ui::guard([&] { static_cast<ui::Button*>(w)->click(); });
    }

    // Shown and active, so the focus enters its first field as a user's would.
    static bool showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        // Returns false if the window is not active within 2000 ms. Callers assert on it because
        // the focus checks that follow need an active window.
        return QTest::qWaitForWindowActive(w, 2000);
    }
    // Counts rows of every month and key, not just the ones a window lists.
    long long records() { return c().scalar("SELECT COUNT(*) FROM sum_tran").integer(); }

    // CheckBox2 of the main window: weekly or daily pay.
    void setWeekly(bool on) {
        state.weekly = on;
        // The whole state is handed to period::setWorkState again after each change, so the next
        // click sees the new value.
        period::setWorkState(state);
    }
    // EditD1 of the main window: the first day of the pay period.
    void setPeriodFrom(const char* text) {
        state.periodFrom = text;
        period::setWorkState(state);
    }

    // Starts with the SetUp values; setWeekly and setPeriodFrom change single fields of it.
    period::WorkState state;
    std::unique_ptr<TDlgCalcTime> dlgTime;
    std::unique_ptr<TDlgCalcCount> dlgCount;
    // Every window opened by open() or by a test that creates a form itself; cleared in TearDown.
    std::vector<std::unique_ptr<QWidget>> forms;
    // Records every message a window shows and answers questions with whatever answer() last set.
    // Tests read the record through shown(), last() and texts().
    ui::ScriptedDialogs dialogs;
};

TEST_F(PayWindows, MonthlyWindowListsTheMonthAndCalculatesAll) {
    employee(1, {{"E_PAYKBN", "1"}, {"E_BASEPAY", 8000}, {"E_KOTUHI", 500}, {"E_GKING_S1", "1"}, {"E_GKING_K1", 1000}});
    employee(2, {{"E_PAYKBN", "0"}, {"E_BASEPAY", 200000}});
    // Only the 26/04 rows belong to the listed month; the 26/03 row is there to show what the
    // window leaves alone.
    payRow(1, "26/04", {{"S_DAYS", 20}, {"S_BASKING", 160000}});
    payRow(2, "26/04", {{"S_DAYS", 20}, {"S_BASKING", 200000}});
    payRow(2, "26/03", {{"S_BASKING", 1}});
    auto* w = open<TfrmTotal>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("給与データ"));
    // The monthly key is built from the state's year and month: 2026 and 04 give 26/04.
    EXPECT_EQ(w->recordKey(), "26/04");
    EXPECT_EQ(dm->sum_tran.recordCount(), 2);
    for (const char* name : {"btnKingCalc", "btnNotZei", "btnAllSet", "btnNewSet", "Button1", "btnSeek", "btnClose",
                             "DBNavigator1", "DBNavigator2", "DBGrid1", "DBLookupComboBox1", "DBEdit57", "DBEdit60"})
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w->btnAllSet->text(), QStringLiteral("一括計算"));

    click(w->btnAllSet);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
    // After calculating every listed row, the cursor is back on the first one.
    EXPECT_EQ(dm->sum_tran.recNo(), 1);
    // 10000 is employee 1's daily 500 times the row's 20 days.
    EXPECT_EQ(cell(1, "26/04", "S_KOTUHI"), 10000);
    // Net pay is the total, plus transport, minus social insurance, minus tax.
    EXPECT_EQ(cell(1, "26/04", "S_TOTALT"),
              cell(1, "26/04", "S_TOTALS") + 10000 - cell(1, "26/04", "S_SHAHO") - cell(1, "26/04", "S_ZEI_G"));
    EXPECT_GT(cell(2, "26/04", "S_TOTALT"), 0);
    // The 26/03 row is not listed, so 一括計算 leaves its total unwritten; the tests read an unwritten
    // field as -1.
    EXPECT_EQ(cell(2, "26/03", "S_TOTALT"), -1);

    // Closing marks every record of every month.
    w->close();
    // The count of 3 includes the 26/03 row, so closing marks rows outside the listed month too.
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM sum_tran WHERE S_KNTKBN = 1").integer(), 3);
}

TEST_F(PayWindows, NewSetAsksBeforeReplacingAndWeeklyRowsKeepTheirKey) {
    employee(1, {});
    employee(2, {});
    setWeekly(true);
    payRow(1, "26/04/12", {{"S_BASKING", 5}});
    auto* w = open<TfrmTotal>();
    // With weekly pay set, the key is the period's last day (26/04/12), not the month.
    EXPECT_EQ(w->recordKey(), "26/04/12");
    dialogs.answer(ui::Answer::No);
    // The answer No keeps the existing row, and S_BASKING 5 survives.
    click(w->btnNewSet);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("既存のデータがあります。上書きしますか？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("確認"));
    EXPECT_EQ(cell(1, "26/04/12", "S_BASKING"), 5);
    dialogs.answer(ui::Answer::Yes);
    click(w->btnNewSet);
    // After the answer Yes, the rows under the key are rebuilt with S_BASKING unwritten.
    EXPECT_EQ(cell(1, "26/04/12", "S_BASKING"), -1);
    // One row per employee, and none of them is filed under the monthly key 26/04.
    EXPECT_EQ(dm->sum_tran.recordCount(), 2);
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM sum_tran WHERE S_DATE = '26/04'").integer(), 0);
}

// Weekly pay is taxed per day of the period the main window holds:
// 26/04/06..26/04/12 is 7 days; 50000 / 7 = 7142 a day, daily table 甲0
// 165, × 7 = 1155.
TEST_F(PayWindows, WeeklyTaxTakesTheDaysOfTheMainWindowsPeriod) {
    employee(1, {{"E_REST_NN", 1}, {"E_PAYKBN", "1"}, {"E_BASEPAY", 10000}, {"E_KNTKBN", 0}});
    setWeekly(true);
    payRow(1, "26/04/12", {{"S_DAYS", 5}, {"S_BASKING", 50000}});
    auto* w = open<TfrmTotal>();
    // btnKingCalc calculates only the current row.
    click(w->btnKingCalc);
    // Brings the dataset back to browse mode, so the values cell reads include the calculation
    // just made.
    dm->sum_tran.checkBrowseMode();
    EXPECT_EQ(cell(1, "26/04/12", "S_ZEI_G"), 1155);    // 165 × 7
    EXPECT_EQ(cell(1, "26/04/12", "S_TOTALT"), 48845);  // 50000 − 1155

    // A one-day period: the whole 50000 is that day's, 4170 + Int(17500 × 33.693 %).
    setPeriodFrom("26/04/12");
    click(w->btnKingCalc);
    dm->sum_tran.checkBrowseMode();
    EXPECT_EQ(cell(1, "26/04/12", "S_ZEI_G"), 10066);

    // No period: refused with its message, the row as it was.
    setPeriodFrom("");
    click(w->btnKingCalc);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("支払期間が正しくありません。\r確認して下さい。"));
    // The refusal starts no edit, and the tax of 10066 stays.
    EXPECT_EQ(dm->sum_tran.state(), db::DatasetState::Browse);
    EXPECT_EQ(cell(1, "26/04/12", "S_ZEI_G"), 10066);
}

// Opening a pay window on a month without records, entering its fields and
// leaving makes no record; what the user types is still offered for saving.
TEST_F(PayWindows, AnEmptyMonthGetsNoBlankRecord) {
    employee(1);
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus" : "monthly");
        // Both windows derive from TPayForm, so the same edit names reach the monthly and the
        // bonus window.
        TPayForm* w = bonus ? static_cast<TPayForm*>(open<TfrmTotalB>()) : open<TfrmTotal>();
        ASSERT_TRUE(showActive(w));
        EXPECT_EQ(QApplication::focusWidget(), w->DBEdit3);  // the key field, whose default starts no row
        for (ui::DBEdit* field : {w->DBEdit2, w->DBEdit5, w->DBEdit7, w->DBEdit8, w->DBEdit60, w->DBEdit3})
            ASSERT_TRUE(w->moveFocusTo(field));
        EXPECT_EQ(dm->sum_tran.state(), db::DatasetState::Browse);
        w->close();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
        // The loop covers both windows, and neither one left a row behind.
        EXPECT_EQ(records(), 0);
    }

    // Typing an employee number starts a row, and closing asks to save it.
    auto* w = open<TfrmTotal>();
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(w->moveFocusTo(w->DBEdit2));
    QTest::keyClicks(w->DBEdit2, QStringLiteral("1"));
    // Leaving for the key field fills in the month, which is why row 1 is saved under 26/04.
    ASSERT_TRUE(w->moveFocusTo(w->DBEdit3));  // the key takes the month
    dialogs.answer(ui::Answer::Yes);
    w->close();
    EXPECT_EQ(dialogs.last().text, ui::unpostedChangeQuestion());
    EXPECT_EQ(cell(1, "26/04", "S_TANCOD"), 1);
}

TEST_F(PayWindows, TimeDialogWritesIntoTheRowItWasOpenedFor) {
    employee(1, {{"E_FUTZPAY", 1250}});
    employee(2, {{"E_FUTZPAY", 2000}});
    payRow(1, "26/04", {{"S_BASKING", 1}});
    payRow(2, "26/04", {{"S_BASKING", 1}});
    auto* w = open<TfrmTotal>();
    ASSERT_EQ(dm->sum_tran.recNo(), 1);
    // Each dialog test runs this action before any double-click. The dialog then shows employee
    // 1's wage of the kind (1250 here).
    w->Act_emp_tankaExecute();
    w->fieldDblClick(w->edit(QStringLiteral("DBEdit11")));
    ASSERT_TRUE(dlgTime->isVisible());
    EXPECT_EQ(dlgTime->Edit4->text(), QStringLiteral("1250"));
    // Moving to row 2 while the dialog is open shows the result is bound to the row it was opened
    // on.
    dm->sum_tran.next();  // the window moves on before 確定
    dlgTime->Edit1->setText("1");
    dlgTime->Edit2->setText("30");
    click(dlgTime->btnOK);
    dm->sum_tran.checkBrowseMode();
    // 1 h 30 min gives 90 minutes, and 1250 × 90 / 60 = 1875.
    EXPECT_EQ(cell(1, "26/04", "S_FUTZAN"), 90);
    EXPECT_EQ(cell(1, "26/04", "S_FUTKING"), 1875);
    // Row 2 keeps its field unwritten.
    EXPECT_EQ(cell(2, "26/04", "S_FUTZAN"), -1);
    // After 確定 the hours edit is reset to 0 for the next use.
    EXPECT_EQ(dlgTime->Edit1->text(), QStringLiteral("0"));
}

// Each minutes field opens the time dialog at the employee's wage of its own
// kind and writes that kind's minutes and amount; an amount field opens none.
TEST_F(PayWindows, EachTimeFieldCalculatesItsOwnKind) {
    employee(1, {{"E_HAYZPAY", 1200},
                 {"E_FUTZPAY", 1250},
                 {"E_SINZPAY", 1500},
                 {"E_KYU_PAY", 1600},
                 {"E_TIKOKU", 1000},
                 {"E_SOUTAI", 900}});
    payRow(1, "26/04", {{"S_BASKING", 1}});
    // One entry per time kind: the minutes edit, its amount edit, the kind label and the rate the
    // dialog should show, the minutes and amount columns, and the expected amount for 90 minutes.
    const struct {
        const char* edit;
        const char* amountEdit;
        const char* kind;
        const char* rate;
        const char* minutes;
        const char* amount;
        long long yen;
    } fields[] = {{"DBEdit9", "DBEdit10", "HAYZAN", "1200", "S_HAYZAN", "S_HAYKING", 1800},   // 1,200 × 90 / 60
                  {"DBEdit11", "DBEdit12", "FUTZAN", "1250", "S_FUTZAN", "S_FUTKING", 1875},  // 1,250 × 90 / 60
                  {"DBEdit13", "DBEdit14", "SINZAN", "1500", "S_SINZAN", "S_SINKING", 2250},  // 1,500 × 90 / 60
                  {"DBEdit15", "DBEdit16", "KYUSYU", "1600", "S_KYUSYU", "S_KYUKING", 2400},  // 1,600 × 90 / 60
                  {"DBEdit17", "DBEdit18", "TIKOKU", "1000", "S_TIKOKU", "S_TIKKING", 1500},  // 1,000 × 90 / 60
                  {"DBEdit19", "DBEdit20", "SOUTAI", "900", "S_SOUTAI", "S_SOUKING", 1350}};  // 900 × 90 / 60
    auto* w = open<TfrmTotal>();
    w->Act_emp_tankaExecute();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.edit);
        // Double-clicking an amount field first must leave the dialog closed.
        w->fieldDblClick(w->edit(QString::fromLatin1(f.amountEdit)));
        EXPECT_FALSE(dlgTime->isVisible());
        w->fieldDblClick(w->edit(QString::fromLatin1(f.edit)));
        ASSERT_TRUE(dlgTime->isVisible());
        EXPECT_EQ(dlgTime->Edit3->text(), QLatin1String(f.kind));
        EXPECT_EQ(dlgTime->Edit4->text(), QLatin1String(f.rate));
        dlgTime->Edit1->setText("1");
        dlgTime->Edit2->setText("30");
        click(dlgTime->btnOK);
        // Each 確定 closes the dialog, so the next field's double-click opens it fresh.
        EXPECT_FALSE(dlgTime->isVisible());
    }
    dm->sum_tran.checkBrowseMode();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.edit);
        EXPECT_EQ(cell(1, "26/04", f.minutes), 90);  // 1 h 30 min
        EXPECT_EQ(cell(1, "26/04", f.amount), f.yen);
    }
}

TEST_F(PayWindows, CountDialogOnlyForKindZeroAndNotForAllowanceNine) {
    employee(1, {{"E_SKING_S3", "0"},
                 {"E_SKING_K3", 300},
                 {"E_GKING_S1", "1"},
                 {"E_GKING_K1", 500},
                 {"E_GKING_S8", "0"},
                 {"E_GKING_K8", 700}});
    payRow(1, "26/04", {{"S_BASKING", 1}});
    auto* w = open<TfrmTotal>();
    w->Act_emp_tankaExecute();
    // Allowance 1 has kind "1" (E_GKING_S1), which opens no count dialog.
    w->fieldDblClick(w->edit(QStringLiteral("DBEdit21")));  // allowance 1 of kind "1"
    EXPECT_FALSE(dlgCount->isVisible());
    // DBEdit57 goes with the 8-numbered columns here: kind "0" in E_GKING_S8 still opens no
    // dialog, and S_GKING8 stays unwritten.
    w->fieldDblClick(w->edit(QStringLiteral("DBEdit57")));  // allowance 9
    EXPECT_FALSE(dlgCount->isVisible());
    w->fieldDblClick(w->edit(QStringLiteral("DBEdit27")));  // deduction 3
    ASSERT_TRUE(dlgCount->isVisible());
    dlgCount->Edit1->setText("2");
    click(dlgCount->btnOK);
    dm->sum_tran.checkBrowseMode();
    // 2 times deduction 3's unit of 300 gives 600.
    EXPECT_EQ(cell(1, "26/04", "S_SKING3"), 600);
    EXPECT_EQ(cell(1, "26/04", "S_GKING8"), -1);
}

TEST_F(PayWindows, UnknownCategoryShowsTheMessageAndLeavesTheRow) {
    employee(1, {{"E_PAYKBN", "0"}, {"E_BASEPAY", 100}});
    // A category code of '77' is one the window has no data for.
    c().execute("UPDATE emp_tanka SET E_JOBKBN = '77'");
    payRow(1, "26/04", {{"S_SEQNO", 77}});
    auto* w = open<TfrmTotal>();
    // Run under ui::guard because the action reports the bad category as a message rather than
    // completing.
    ui::guard([&] { w->Act_KingSetExecute(); });
    EXPECT_EQ(dialogs.last().text, QStringLiteral("区分データの値が不正です。\r確認して下さい。"));
    EXPECT_EQ(dm->sum_tran.state(), db::DatasetState::Browse);
    // The row is left as it was: no edit is pending, and S_BASKING is still null.
    EXPECT_TRUE(dm->sum_tran.fieldByName("S_BASKING").isNull());
}

// A conversion error while the amounts are set must not leave the window's
// field handlers switched off for the rest of its life.
TEST_F(PayWindows, FieldHandlersWorkAgainAfterABadRoundingUnit) {
    // 'ab' cannot be converted to a rounding unit, so setting the amounts fails part-way.
    c().execute("UPDATE 区分 SET 就業丸め単位 = 'ab'");
    employee(1, {{"E_PAYKBN", "0"}, {"E_BASEPAY", 100}});
    payRow(1, "26/04", {{"S_BASKING", 1}, {"S_DAY1", 22}, {"S_DAYS", 18}, {"S_DAY2", 2}});
    auto* w = open<TfrmTotal>();
    // ui::guard returns false for the failed action, and the message names the bad value.
    EXPECT_FALSE(ui::guard([&] { w->Act_KingSetExecute(); }));
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("ab"))) << dialogs.last().text.toStdString();
    w->Act_DaysExecute();
    // The day-count handler still runs afterwards: 22 − 18 − 2 = 2 absence days.
    EXPECT_EQ(dm->sum_tran.fieldByName("S_DAY4").asInteger(), 2);
}

TEST_F(PayWindows, DayCountsAndDefaultUnitsOfTheCurrentRow) {
    c().execute("UPDATE 区分 SET 就業丸め単位 = '15分'");
    employee(1);
    payRow(1, "26/04", {{"S_BASKING", 1}, {"S_DAY1", 22}, {"S_DAYS", 18}, {"S_DAY2", 2}, {"S_KINMU", 450}});
    auto* w = open<TfrmTotal>();
    w->Act_DaysExecute();
    // Entering DBEdit7 fills the time edit from S_KINMU: 450 minutes shows as 7:30.
    w->DBEdit7Enter();
    dm->sum_tran.post();
    EXPECT_EQ(cell(1, "26/04", "S_DAY4"), 2);
    EXPECT_EQ(cell(1, "26/04", "S_TANJI"), 30);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("7:30"));
    // A set absence count stays.
    c().execute("UPDATE sum_tran SET S_DAY4 = 3");
    // The UPDATE went straight to the database, so the dataset must reload to see S_DAY4 = 3.
    dm->sum_tran.refresh();
    w->Act_DaysExecute();
    // An absence count that is already set is kept, and no edit is started.
    EXPECT_EQ(dm->sum_tran.state(), db::DatasetState::Browse);
}

TEST_F(PayWindows, BonusNewSetKeepsOrReplacesTheKeysRows) {
    // 26-1 is the bonus key built from bonus year 2026 and bonus number 1; the 26/04 row is a
    // monthly row the bonus window must not touch.
    payRow(1, "26-1", {{"S_BASKING", 5}});
    payRow(1, "26/04", {{"S_BASKING", 6}});
    auto* w = open<TfrmTotalB>();
    dialogs.answer(ui::Answer::No);
    click(w->btnNewSet);
    EXPECT_EQ(cell(1, "26-1", "S_BASKING"), 5);
    // Yes with no employee in service: no rows are left under the key.
    dialogs.answer(ui::Answer::Yes);
    // No employee exists, so Yes deletes the key's rows and rebuilds none.
    click(w->btnNewSet);
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM sum_tran WHERE S_DATE = '26-1'").integer(), 0);
    EXPECT_EQ(cell(1, "26/04", "S_BASKING"), 6);
}

TEST_F(PayWindows, PickerHandsTheEmployeeToTheBonusRecord) {
    employee(4);
    payRow(2, "26-1", {});
    auto* w = open<TfrmTotalB>();
    // The test creates and owns the picker; after the click it is the one shown.
    std::unique_ptr<QObject> picker(masters::createEmpSeek());
    click(w->btnSeek);
    auto* seek = qobject_cast<TfrmEmp_seek*>(picker.get());
    ASSERT_NE(seek, nullptr);
    ASSERT_TRUE(seek->isVisible());
    EXPECT_EQ(seek->Edit1->text(), QStringLiteral("Total"));
    // The chosen employee replaces the current row's number rather than adding a row, so employee
    // 2's row ends up under number 4.
    seek->Button1Click();
    EXPECT_EQ(dm->sum_tran.fieldByName("S_TANCOD").asInteger(), 4);
    dm->sum_tran.post();
    EXPECT_EQ(cell(4, "26-1", "S_TANCOD"), 4);
    EXPECT_EQ(cell(2, "26-1", "S_TANCOD"), -1);
}

TEST_F(PayWindows, DeductionSlipNeedsAPostedRow) {
    employee(1, {});
    payRow(1, "26/04", {{"S_TOTALT", 200000}});
    auto* w = open<TfrmTotal>();
    dm->sum_tran.edit();
    dm->sum_tran.fieldByName("S_BIKO").setAsString("x");
    // The pending S_BIKO edit makes Button1 refuse with its message instead of opening the slip.
    click(w->Button1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("データを確定してから入力して下さい。"));
    EXPECT_EQ(w->frmMainus(), nullptr);
}

TEST_F(PayWindows, BonusWindowKeysMarksAndTellsHowTheTaxWasFound) {
    employee(1, {{"E_PAYKBN", "0"}, {"E_BASEPAY", 250000}, {"E_KNTKBN", 1}});
    payRow(1, "26/03", {{"S_BASKING", 250000}, {"S_SHAHO", 40000}});
    payRow(1, "26-1", {});
    payRow(1, "26-2", {});
    auto* w = open<TfrmTotalB>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("賞与データ"));
    // Only the bonus-number-1 key is listed, so the 26-2 row is left out of the count of 1.
    EXPECT_EQ(w->recordKey(), "26-1");
    EXPECT_EQ(dm->sum_tran.recordCount(), 1);
    w->Edit1->setText("2");
    // With a multiplier of "2", the base amount becomes 2 × 250000 = 500000.
    w->Act_KingSetExecute();
    click(w->btnKingCalc);
    dm->sum_tran.checkBrowseMode();
    EXPECT_EQ(cell(1, "26-1", "S_BASKING"), 500000);
    // 210000 before the bonus: 2.042 % of 500000 in column 1.
    EXPECT_EQ(cell(1, "26-1", "S_ZEI_G"), 10210);
    EXPECT_TRUE(w->StatusBar1->text().contains(QStringLiteral("2.042")));

    // A row added with the navigator is a bonus row of the key.
    w->DBNavigator1->btnClick(ui::NavButton::Insert);
    dm->sum_tran.fieldByName("S_TANCOD").setAsInteger(5);
    dm->sum_tran.post();
    EXPECT_EQ(c().scalar("SELECT S_SHOYO_F FROM sum_tran WHERE S_TANCOD = 5").toString(), "1");
    EXPECT_EQ(c().scalar("SELECT S_DATE FROM sum_tran WHERE S_TANCOD = 5").toString(), "26-1");
}

TEST_F(PayWindows, DeductionSlipTotalsFollowEveryAmountAndClearing) {
    employee(7, {});
    setWeekly(true);
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    // 200000 is the pay the slip deducts from: the transfer is 200000 − 2500 = 197500.
    slip->setOrigin(payrecord::SlipOrigin{"26/04/12", 7, 1, true, 200000, true});
    slip->show();
    db::Dataset& s = dm->minus_dat;
    ASSERT_EQ(s.state(), db::DatasetState::Insert);
    EXPECT_EQ(s.fieldByName("M_DATE").asString(), "26/04/12");
    s.fieldByName("M_KING_0").setAsInteger(3000);
    s.fieldByName("M_KING_1").setAsInteger(-500);  // an addition also counts at once
    // The total follows each amount as it is set: 3000 + (−500) = 2500.
    EXPECT_EQ(s.fieldByName("M_GKING").asInteger(), 2500) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(s.fieldByName("M_FURI_KG").asInteger(), 197500);
    EXPECT_TRUE(slip->CheckBoxes[0]->isEnabled());
    EXPECT_FALSE(slip->CheckBoxes[1]->isEnabled());
    slip->CheckBoxes[0]->click();
    EXPECT_TRUE(slip->btnClear->isEnabled());
    click(slip->btnClear);
    EXPECT_EQ(s.fieldByName("M_GKING").asInteger(), -500);
    EXPECT_EQ(s.fieldByName("M_FURI_KG").asInteger(), 200500);
    s.post();
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM minus_dat WHERE M_DATE = '26/04/12'").integer(), 1);
    // The first use wrote the item list with its header alone.
    EXPECT_EQ(rtl::readTextFile(dir / "Tenbiki.csv"), "No,差引項目,差引金額\r\n");
    EXPECT_EQ(slip->StringGrid1->rowCount(), 5);  // the grid keeps its five rows
}

// Closing the slip over unposted lines says to post them first and keeps
// the window; once posted (or cancelled) it closes.
TEST_F(PayWindows, SlipWithUnpostedChangesStaysOpenOnClose) {
    employee(7, {});
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, 100000, true});
    slip->show();
    const struct {
        long long amount;
        void (*finish)(db::Dataset&);
    } rounds[] = {{3000, [](db::Dataset& s) { s.post(); }}, {5000, [](db::Dataset& s) { s.cancel(); }}};
    for (const auto& round : rounds) {
        db::Dataset& s = dm->minus_dat;
        // After the first round's post the dataset is in browse mode, so the second round must
        // start an edit itself.
        if (s.state() == db::DatasetState::Browse) s.edit();
        s.fieldByName("M_KING_0").setAsInteger(round.amount);
        // Clearing first means the refusal is the only message this round, which the size checks
        // rely on.
        dialogs.clear();
        slip->close();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("データを確定してから終了して下さい。"));
        EXPECT_TRUE(slip->isVisible());
        EXPECT_NE(s.state(), db::DatasetState::Browse);  // nothing saved or dropped for the user
        round.finish(s);
        slip->close();
        EXPECT_FALSE(slip->isVisible());
        // Still one message: the close after posting or cancelling asks nothing.
        EXPECT_EQ(dialogs.shown().size(), 1u);
        // Reopened so the next round works on a visible slip.
        slip->show();
    }
    EXPECT_EQ(c().scalar("SELECT M_KING_0 FROM minus_dat WHERE M_TANCOD = 7").integer(),
              3000);  // the cancelled 5000 is gone
}

TEST_F(PayWindows, ClearedLinesLoseTheirTickBoxes) {
    employee(7, {});
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, 100000, true});
    slip->show();
    db::Dataset& s = dm->minus_dat;
    s.fieldByName("M_KING_0").setAsInteger(3000);
    s.fieldByName("M_KING_1").setAsInteger(700);
    ASSERT_TRUE(slip->CheckBoxes[0]->isEnabled());
    slip->CheckBoxes[0]->click();
    click(slip->btnClear);
    // A cleared line holds 0, which cannot be cleared again.
    EXPECT_FALSE(slip->CheckBoxes[0]->isEnabled());
    EXPECT_TRUE(slip->CheckBoxes[1]->isEnabled());
    EXPECT_EQ(s.fieldByName("M_GKING").asInteger(), 700);
}

// An item list with a short line is reported, and the slip still totals its lines.
TEST_F(PayWindows, SlipTotalsWorkAfterABrokenItemList) {
    // The third line has no amount column.
    rtl::writeLines(dir / "Tenbiki.csv", {"No,差引項目,差引金額", "1,組合費,1000", "2,壊れた行"});
    employee(7, {});
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    // The short line is reported when the slip is created, before any origin is set.
    ASSERT_FALSE(dialogs.shown().empty());
    slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, 100000, true});
    slip->show();
    // The valid line before the broken one still reaches the grid.
    EXPECT_EQ(slip->StringGrid1->item(1, 1)->text(), QStringLiteral("組合費"));
    dm->minus_dat.fieldByName("M_KING_0").setAsInteger(3000);
    EXPECT_EQ(dm->minus_dat.fieldByName("M_GKING").asInteger(), 3000);
    // 100000 − 3000 = 97000.
    EXPECT_EQ(dm->minus_dat.fieldByName("M_FURI_KG").asInteger(), 97000);
}

TEST_F(PayWindows, PickerRowsAreInsertedNumberedAndSaved) {
    rtl::writeLines(dir / "Tenbiki.csv", {"No,差引項目,差引金額", "1,組合費,1000", "2,親睦会,500", "3,社宅,30000"});
    employee(7, {});
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, 100000, true});
    slip->show();
    ASSERT_EQ(slip->StringGrid1->rowCount(), 5);
    slip->StringGrid1->setCurrentCell(2, 1);
    // Inserts a blank row at the current grid row (row 2), pushing 親睦会 and 社宅 down.
    click(slip->btnIns);
    slip->StringGrid1->setItem(2, 1, new QTableWidgetItem(QStringLiteral("新項目")));
    slip->StringGrid1->setItem(2, 2, new QTableWidgetItem(QStringLiteral("200")));
    click(slip->btnAdd);
    // btnAdd writes the grid back and renumbers the items from 1 in grid order.
    EXPECT_EQ(rtl::readAllLines(dir / "Tenbiki.csv"),
              (std::vector<std::string>{"No,差引項目,差引金額", "1,組合費,1000", "2,新項目,200", "3,親睦会,500",
                                        "4,社宅,30000"}));
    // Deleting a row saves at once; the rows below move up.
    slip->StringGrid1->setCurrentCell(1, 1);
    click(slip->btnDel);
    // The header plus the three items left.
    EXPECT_EQ(rtl::readAllLines(dir / "Tenbiki.csv").size(), 4u);
    EXPECT_EQ(slip->StringGrid1->item(1, 1)->text(), QStringLiteral("新項目"));
}

TEST_F(PayWindows, SlipOpenedTwiceIsTheSameSlipAndKeepsItsPay) {
    employee(7);
    auto openSlip = [&](long long netPay) {
        auto* slip = ui::createForm<TfrmMainus>();
        forms.emplace_back(slip);
        slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, netPay, true});
        slip->show();
        return slip;
    };
    auto* first = openSlip(200000);
    dm->minus_dat.fieldByName("M_KING_0").setAsInteger(1000);
    dm->minus_dat.post();
    first->close();
    auto* second = openSlip(250000);  // the pay record changed meanwhile
    // The second open finds the saved slip and shows it in browse mode instead of starting a new
    // insert.
    EXPECT_EQ(dm->minus_dat.state(), db::DatasetState::Browse);
    // The stored pay of 200000 is kept; the 250000 passed the second time does not overwrite it.
    EXPECT_EQ(dm->minus_dat.fieldByName("M_KYUYO").asInteger(), 200000);
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM minus_dat").integer(), 1);
    EXPECT_TRUE(second->CheckBoxes[0]->isEnabled());
}

TEST_F(PayWindows, PickerTakesAnItemIntoALine) {
    // The quoted field keeps its space and reads as one item, 社宅 家賃.
    rtl::writeLines(dir / "Tenbiki.csv", {"No,差引項目,差引金額", "1,組合費,1000", "2,\"社宅 家賃\",30000"});
    employee(7, {});
    auto* slip = ui::createForm<TfrmMainus>();
    forms.emplace_back(slip);
    slip->setOrigin(payrecord::SlipOrigin{"26/04", 7, 1, true, 100000, true});
    slip->show();
    EXPECT_EQ(slip->StringGrid1->rowCount(), 4);
    click(slip->spButtons[3]);
    EXPECT_TRUE(slip->Panel2->isVisible());
    slip->StringGrid1->setCurrentCell(2, 1);
    click(slip->btnOK);
    EXPECT_FALSE(slip->Panel2->isVisible());
    EXPECT_EQ(dm->minus_dat.fieldByName("M_DAT_3").asString(), "社宅 家賃");
    EXPECT_EQ(dm->minus_dat.fieldByName("M_KING_3").asInteger(), 30000);
    // 100000 − 30000 = 70000.
    EXPECT_EQ(dm->minus_dat.fieldByName("M_FURI_KG").asInteger(), 70000);
}

}  // namespace
