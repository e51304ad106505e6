// The pay-data window driven headless from the real main window: import,
// correct a clock-out through the dialog, recompute, total.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/regionalformats.h"
#include "app/ui/commands.h"
#include "app/ui/frmMain.h"
#include "app/ui/subwindows.h"
#include "attendance/ui/ClockDialogs.h"
#include "attendance/ui/MainRep.h"
#include "attendance/ui/columnview.h"
#include "attendance/ui/register.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "mainwindowtest.h"
#include "masters/ui/Emp_Seek.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/maskedit.h"

namespace {

// Fixture that drives the attendance windows through the real main window: employee 1 (card
// 000001, category 01, hourly 1,200, overtime premium 1,500) is seeded and the clock is pinned, so
// every test starts from the same employee, category and pay period.
class PayDataWindow : public tsupport::MainWindowTest {
protected:
    // Each attendance form factory is handed to the base's registerForm before
    // createStartupObjects runs, so the forms exist when the main window's actions look them up by
    // name.
    void registerWindows() override {
        attendance::registerWindows(
            [this](const QString& name, attendance::FormFactory create) { registerForm(name, std::move(create)); });
        createStartupObjects();
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Seeding is skipped when the base setup failed, since there would be no database to write
        // to.
        if (HasFatalFailure()) return;
        // Employee 1 on the delivered category 01 (09:00 to 18:00, whole minutes).
        exec(
            "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_JOBKBN, E_DROPKBN, E_BASE_YN, E_PAYKBN, "
            "E_BASEPAY, E_FUTZ_YN, E_FUTZPAY) VALUES (1, '000001', '山田太郎', '000001', '01', '1', '1', '2', 1200, "
            "'1', 1500)");
        // With the overtime window opening at 18:00, minutes worked past 18:00 become overtime;
        // the first test's 18:30 clock-out yields 30 such minutes.
        exec("UPDATE 区分 SET 残業開始時刻 = '18:00', 残業終了時刻 = '22:00' WHERE 区分 = '01'");
        // Messages raised while seeding are dropped, so each test's dialog checks see only what
        // its own actions caused.
        dialogs.clear();
    }
    // Adds one time-card row for card 000001 with seconds '00'; all parts are two-digit strings,
    // and the tests pass "0" for a clock-in and "1" for a clock-out (for example 09:00 with "0"
    // and 18:00 with "1").
    void punch(const char* month, const char* day, const char* hour, const char* minute, const char* inOut) {
        exec(
            "INSERT INTO タイムカード (月, 日, 時, 分, 秒, IDコード, 入退, 異例コード, CR) "
            "VALUES (?, ?, ?, ?, '00', '000001', ?, '00', '0')",
            {month, day, hour, minute, inOut});
    }
    // Runs the main window's Act_MainRep action and fetches the registered "frmMainRep" subwindow;
    // qobject_cast yields null if that reference is not a TfrmMainRep.
    TfrmMainRep* open() {
        main->action("Act_MainRep")->execute();
        return qobject_cast<TfrmMainRep*>(app::subWindows().reference("frmMainRep"));
    }
    // The window opened from the hub after importing employee 1's day of 1 April, 09:00 to 18:00.
    TfrmMainRep* openWithOneDay() {
        // The punches must exist before btnKinmu is pressed, because that button is what imports
        // them into kimu_tran.
        punch("04", "01", "09", "00", "0");
        punch("04", "01", "18", "00", "1");
        TfrmMainRep* w = open();
        w->btnKinmu->click();
        return w;
    }
    // The data module's kimu_tran table is the dataset the window's grid and dialogs edit, so its
    // current row is the row the tests inspect.
    db::Table& kimu() { return data::DataModule1->kimu_tran; }

    // The default pay month is April 2024, a calendar month (no closing day).
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2024, 5, 20, 9, 0, 0)};
};

TEST_F(PayDataWindow, ImportCorrectRecomputeAndTotalFromTheHub) {
    // Two days of punches: the 1st is a full 09:00 to 18:00 day, and the 2nd ends at 12:00 so the
    // correction has something to change.
    punch("04", "01", "09", "00", "0");
    punch("04", "01", "18", "00", "1");
    punch("04", "02", "09", "00", "0");
    punch("04", "02", "12", "00", "1");  // the clock-out to correct

    TfrmMainRep* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("MainRep"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("給与データ移行"));
    // The month key is "yy/mm" of the default pay month, derived from the pinned clock.
    EXPECT_EQ(w->monthKey(), "24/04");
    // No column-view file yet, and no rows in the period.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("ファイルが有りません。"), QStringLiteral("日付範囲のデータが有りません")}));
    dialogs.clear();

    // The import asks for confirmation first; the busy panel is hidden again afterwards, and Edit1
    // shows the number of imported rows.
    w->btnKinmu->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("新規にデータをセットします。よろしいですか？")});
    EXPECT_FALSE(w->PanelS->isVisible());
    ASSERT_EQ(kimu().recordCount(), 2);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("2"));

    // Correct the clock-out of the 2nd through the dialog.
    kimu().last();
    // 180 is the number of minutes from 09:00 to 12:00 on the uncorrected row.
    EXPECT_EQ(kimu()["K_KINMU"].asInteger(), 180);
    // Edit button 4 opens the clock-out dialog; edit button 3 opens the clock-in dialog, as the
    // other tests show.
    w->DBGrid1->clickEditButton(4);
    ASSERT_NE(DlgOutTime, nullptr);
    EXPECT_TRUE(DlgOutTime->isVisible());
    EXPECT_EQ(DlgOutTime->windowTitle(), QStringLiteral("退勤時刻"));
    EXPECT_EQ(DlgOutTime->MaskEdit1->text(), QStringLiteral("24/04/02"));
    EXPECT_EQ(DlgOutTime->MaskEdit2->text(), QStringLiteral("12:00:00"));
    // Moving in the grid meanwhile does not change the row that is written.
    kimu().first();
    DlgOutTime->MaskEdit2->setText(QStringLiteral("18:30:00"));
    DlgOutTime->Button2->click();
    EXPECT_FALSE(DlgOutTime->isVisible());
    EXPECT_EQ(rtl::dateToStr(kimu()["K_DATE"].asDateTime()), "24/04/02");
    EXPECT_EQ(rtl::dateTimeToStr(kimu()["K_OUTTIM"].asDateTime()), "24/04/02 18:30:00");
    // The row is recomputed at once as "時間計算" does: worked time runs to
    // the clock-out, the 30 minutes past 18:00 are overtime at 1,500 an hour.
    EXPECT_EQ(kimu()["K_KINMU"].asInteger(), 570);
    EXPECT_EQ(kimu()["K_TANJI"].asInteger(), 540);
    EXPECT_EQ(kimu()["K_FUTZAN"].asString(), "30");
    EXPECT_EQ(kimu()["K_FUTKING"].asInteger(), 750);
    EXPECT_EQ(kimu()["K_BASKING"].asInteger(), 10800);  // 540 minutes at 1,200 an hour
    // The dialog leaves the row in Edit state without saving it; only the navigator's Post writes
    // it, and the SQL count proves it reached the table.
    EXPECT_EQ(kimu().state(), db::DatasetState::Edit);
    w->DBNavigator1->btnClick(ui::NavButton::Post);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran WHERE K_OUTTIM = ?", {rtl::encodeDateTime(2024, 4, 2, 18, 30, 0)}),
              1);

    dialogs.clear();
    // "時間計算" recomputes the stored rows without any message, and the stored values for the 2nd
    // match what the dialog had already computed.
    w->btnTime->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(number("SELECT K_KINMU FROM kimu_tran WHERE K_DATE = ?", {rtl::encodeDate(2024, 4, 2)}), 570);
    EXPECT_EQ(number("SELECT K_TANJI FROM kimu_tran WHERE K_DATE = ?", {rtl::encodeDate(2024, 4, 2)}), 540);
    EXPECT_EQ(number("SELECT K_FUTKING FROM kimu_tran WHERE K_DATE = ?", {rtl::encodeDate(2024, 4, 2)}), 750);

    // The totals replace sum_tran after a confirmation: one row for "24/04" covering 2 days, with
    // K_TANJI 540 + 540 = 1,080 and only the 2nd's 750 of overtime pay.
    w->btnKingCalc->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("既存のデータは破棄されます。よろしいですか？")});
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran WHERE S_DATE = '24/04'"), 1);
    EXPECT_EQ(number("SELECT S_DAYS FROM sum_tran"), 2);
    EXPECT_EQ(number("SELECT S_SEQNO FROM sum_tran"), 1);  // category 01
    EXPECT_EQ(number("SELECT S_TANJI FROM sum_tran"), 1080);
    EXPECT_EQ(number("SELECT S_BASKING FROM sum_tran"), 21600);  // 18 hours at 1200
    EXPECT_EQ(number("SELECT S_FUTKING FROM sum_tran"), 750);
    EXPECT_FALSE(w->PanelS->isVisible());
}

// The recomputed columns of the current row, as text.
std::vector<std::string> recomputedColumns(db::Table& t) {
    // Captures the fifteen recomputed fields as "NAME=value" strings in a fixed order, so
    // comparing two snapshots shows whether anything in the row was recomputed differently.
    std::vector<std::string> v;
    for (const char* f :
         {"K_SYUGYO", "K_KINMU", "K_TANJI", "K_BASKING", "K_HAYZAN", "K_HAYKING", "K_FUTZAN", "K_FUTKING", "K_SINZAN",
          "K_SINKING", "K_TIKOKU", "K_TIKKING", "K_SOUTAI", "K_SOUKING", "K_KYUKING"})
        v.push_back(std::string(f) + "=" + t[f].asString());
    return v;
}

// Four days end at 19:02, which is 62 minutes over and kept as 60; the 5th ends at 18:22, which is
// 22 minutes over and kept as 15, i.e. 15 minutes at 2,300 an hour = 575. The 5th is then
// corrected to 18:00.
TEST_F(PayDataWindow, ACorrectedClockOutLeavesNoStaleOvertimePay) {
    // Monthly wage, overtime 2,300 an hour, overtime rounded to quarter hours.
    exec("UPDATE emp_tanka SET E_PAYKBN = '0', E_BASEPAY = 300000, E_FUTZPAY = 2300");
    exec("UPDATE 区分 SET 残業丸め単位 = '15' WHERE 区分 = '01'");
    for (const char* day : {"01", "02", "03", "04"}) {
        punch("04", day, "09", "00", "0");
        punch("04", day, "19", "02", "1");  // 62 minutes over: 60
    }
    punch("04", "05", "09", "00", "0");
    punch("04", "05", "18", "22", "1");  // 22 minutes over: 15, 575 yen
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    w->btnTime->click();
    kimu().last();
    ASSERT_EQ(rtl::dateToStr(kimu()["K_DATE"].asDateTime()), "24/04/05");
    EXPECT_EQ(kimu()["K_FUTKING"].asInteger(), 575);

    // The clock-out was 18:00 in truth.
    w->DBGrid1->clickEditButton(4);
    DlgOutTime->MaskEdit2->setText(QStringLiteral("18:00:00"));
    DlgOutTime->Button2->click();
    EXPECT_EQ(kimu().state(), db::DatasetState::Edit);
    // Correcting the clock-out to 18:00 clears the overtime minutes and the pay in the edited row
    // itself, before anything is posted.
    EXPECT_EQ(kimu()["K_FUTZAN"].asString(), "0");
    EXPECT_EQ(kimu()["K_FUTKING"].asInteger(), 0);
    const std::vector<std::string> corrected = recomputedColumns(kimu());
    w->DBNavigator1->btnClick(ui::NavButton::Post);

    // "時間計算" finds nothing to change.
    w->btnTime->click();
    kimu().last();
    // After posting, "時間計算" reproduces the corrected row exactly, so the dialog's result agrees
    // with the batch recomputation.
    EXPECT_EQ(recomputedColumns(kimu()), corrected);
    w->btnKingCalc->click();
    // The totals hold only the four days' 60 minutes each: 240 minutes at 2,300 an hour is 9,200,
    // and 9,775 would mean the stale 575 had been added.
    EXPECT_EQ(number("SELECT S_FUTZAN FROM sum_tran"), 240);
    EXPECT_EQ(number("SELECT S_FUTKING FROM sum_tran"), 9200);  // 4 x 60 minutes at 2,300 (not 9,775)
}

// The category's times past midnight are written past 24:00 (26:00, 29:00), and the clock-out
// punch 24:40 follows the same convention; the 16:55 clock-in counts from the 17:00 shift start.
TEST_F(PayDataWindow, ConfirmingAnUnchangedClockOutChangesNothing) {
    // The evening shift 17:00 to 23:00 in quarter hours, overtime to 02:00,
    // late night from 22:00; paid by the hour, 1,200, both premiums 1,500.
    exec(
        "INSERT INTO 区分 (区分, 就業開始時刻, 就業終了時刻, 残業開始時刻, 残業終了時刻, 深夜開始時刻, 深夜終了時刻, "
        "就業丸め単位, 残業丸め単位) VALUES ('02', '17:00', '23:00', '23:00', '26:00', '22:00', '29:00', '15', '15')");
    exec("UPDATE emp_tanka SET E_JOBKBN = '02', E_SINZ_YN = '1', E_SINZPAY = 1500");
    punch("04", "01", "16", "55", "0");
    punch("04", "01", "24", "40", "1");
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    w->btnTime->click();
    // 17:00 to 00:40 is 460 minutes. Overtime runs 23:00 to 00:40 (100 minutes) and late night
    // 22:00 to 00:40 (160 minutes), which leaves 200 minutes of base time.
    kimu().first();
    // 17:00 to 00:40 less 100 minutes overtime and 160 late night: Round(200 / 15) = 13 units.
    EXPECT_EQ(kimu()["K_TANJI"].asInteger(), 13);
    EXPECT_EQ(kimu()["K_BASKING"].asInteger(), 3900);  // 1,200 / 4 x 13
    const std::vector<std::string> computed = recomputedColumns(kimu());

    w->DBGrid1->clickEditButton(4);
    // Because the clock-out falls after midnight, the dialog shows the next calendar date with
    // 00:40.
    EXPECT_EQ(DlgOutTime->MaskEdit1->text(), QStringLiteral("24/04/02"));
    EXPECT_EQ(DlgOutTime->MaskEdit2->text(), QStringLiteral("00:40:00"));
    // Confirming the unchanged time, and then recomputing the single row, must both leave every
    // recomputed field as it was.
    DlgOutTime->Button2->click();
    EXPECT_EQ(kimu().state(), db::DatasetState::Edit);
    EXPECT_EQ(recomputedColumns(kimu()), computed);
    w->btnTimeCalc->click();
    EXPECT_EQ(recomputedColumns(kimu()), computed);
    w->DBNavigator1->btnClick(ui::NavButton::Post);
    w->btnKingCalc->click();
    EXPECT_EQ(number("SELECT S_TANJI FROM sum_tran"), 13);
    // 24 units would be the whole 17:00 to 23:00 shift (6 hours in quarters, 7,200), which the
    // totals must not use.
    EXPECT_EQ(number("SELECT S_BASKING FROM sum_tran"), 3900);  // 13 units, not 24 (7,200)
}

TEST_F(PayDataWindow, ARowWithoutBothClockTimesIsRefusedAndNothingIsWritten) {
    exec("UPDATE emp_tanka SET E_SOUT_YN = '1', E_SOUTAI = 1200");
    punch("04", "01", "09", "00", "0");
    // The rows are inserted directly so that one has only a clock-in and the other only a
    // clock-out; opening the window loads both because they fall inside the period.
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_INTIM, K_TANJI, K_SYUGYO) VALUES (1, ?, ?, 5, '01:15')",
         {rtl::encodeDate(2024, 4, 1), rtl::encodeDateTime(2024, 4, 1, 9, 0, 0)});
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_OUTTIM, K_TANJI, K_SYUGYO) VALUES (1, ?, ?, 5, '01:15')",
         {rtl::encodeDate(2024, 4, 2), rtl::encodeDateTime(2024, 4, 2, 18, 0, 0)});
    TfrmMainRep* w = open();
    ASSERT_EQ(kimu().recordCount(), 2);
    const QStringList refused{QStringLiteral("出勤時刻と退勤時刻を入力して下さい。")};
    // The first pass uses the row without a clock-out and the second the row without a clock-in;
    // each must be refused, stay in Browse state and keep its columns.
    for (bool lastRow : {false, true}) {
        lastRow ? kimu().last() : kimu().first();
        const std::vector<std::string> before = recomputedColumns(kimu());
        dialogs.clear();
        w->btnTimeCalc->click();
        EXPECT_EQ(dialogs.texts(), refused);
        EXPECT_EQ(kimu().state(), db::DatasetState::Browse);
        EXPECT_EQ(recomputedColumns(kimu()), before);
    }
    // A clock-in typed into the dialog of the row without a clock-out is
    // kept as typed; nothing is computed from it.
    kimu().first();
    const std::vector<std::string> before = recomputedColumns(kimu());
    // The clock-in dialog writes the typed 08:30 into K_INTIM, closes, and then reports the same
    // refusal, because the row still has no clock-out.
    w->DBGrid1->clickEditButton(3);
    DlgInTime->MaskEdit2->setText(QStringLiteral("08:30:00"));
    dialogs.clear();
    DlgInTime->Button2->click();
    EXPECT_EQ(dialogs.texts(), refused);
    EXPECT_FALSE(DlgInTime->isVisible());
    EXPECT_EQ(rtl::dateTimeToStr(kimu()["K_INTIM"].asDateTime()), "24/04/01 08:30:00");
    EXPECT_EQ(recomputedColumns(kimu()), before);
}

TEST_F(PayDataWindow, AStalePeriodIsRefusedWithAMessage) {
    punch("04", "01", "09", "00", "0");
    punch("04", "01", "18", "00", "1");
    TfrmMainRep* w = open();
    ASSERT_NE(w, nullptr);
    // The month changes in the main window without "変更".
    main->EditMM->setText(QStringLiteral("05"));
    dialogs.clear();
    // The import is refused with a message that names "変更"; nothing is written, and the busy panel
    // is not left showing.
    w->btnKinmu->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("変更"))) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran"), 0);
    EXPECT_FALSE(w->PanelS->isVisible());
}

TEST_F(PayDataWindow, TheDialogRefusesARowThatHasGone) {
    TfrmMainRep* w = openWithOneDay();
    w->DBGrid1->clickEditButton(3);
    ASSERT_TRUE(DlgInTime->isVisible());
    EXPECT_EQ(DlgInTime->MaskEdit2->text(), QStringLiteral("09:00:00"));
    // The row is deleted behind the open dialog and the table refreshed, so the row the dialog was
    // opened for no longer exists.
    exec("DELETE FROM kimu_tran");
    kimu().refresh();
    dialogs.clear();
    DlgInTime->MaskEdit2->setText(QStringLiteral("08:00:00"));
    DlgInTime->Button2->click();
    // Confirming the dialog only reports the missing row; Button1 then closes the dialog.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("時刻を訂正する勤怠データが見つかりません。")});
    DlgInTime->Button1->click();
    EXPECT_FALSE(DlgInTime->isVisible());
}

TEST_F(PayDataWindow, RowsWithoutWorkedTimeAreRedAndStopTheTotals) {
    // The 1st has a clock-in only, so its imported row has no worked time.
    punch("04", "01", "09", "00", "0");  // no clock-out
    punch("04", "02", "09", "00", "0");
    punch("04", "02", "17", "00", "1");
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    ASSERT_EQ(w->DBGrid1->rowCountShown(), 2);
    // Column 6 of a row without worked time is drawn red; a complete row is not.
    EXPECT_EQ(w->DBGrid1->cellStyle(0, 6).foreground, QColor(Qt::red));
    EXPECT_NE(w->DBGrid1->cellStyle(1, 6).foreground, QColor(Qt::red));
    dialogs.clear();
    w->btnKingCalc->click();
    // The totals count the bad rows, report them, and write nothing to sum_tran.
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("1 個のデータが不正です。訂正して下さい。"));
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran"), 0);
}

TEST_F(PayDataWindow, EmployeeFilterCountsRowsAndDuplicateDates) {
    // Two pairs on the 1st give two rows for one date, so three rows in all, of which one date is
    // duplicated.
    punch("04", "01", "09", "00", "0");
    punch("04", "01", "12", "00", "1");
    punch("04", "01", "13", "00", "0");
    punch("04", "01", "18", "00", "1");
    punch("04", "03", "09", "00", "0");
    punch("04", "03", "18", "00", "1");
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    w->ComboBox1->setText(QStringLiteral("山田太郎"));
    w->Avt_Change->execute();
    // Edit1 counts the filtered rows and Edit2 the duplicated dates: 3 and 1 here.
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("1"));
    EXPECT_EQ(kimu().recordCount(), 3);
    // A name nobody in service has (as while it is typed) says nothing; the
    // filter and the counts stay.
    w->ComboBox1->setText(QStringLiteral("山田"));
    dialogs.clear();
    // ui::guard turns an error raised by the action into a message, as the non-numeric code test
    // shows; here the list must stay empty.
    ui::guard([&] { w->Avt_Change->execute(); });
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("3"));
    EXPECT_EQ(kimu().recordCount(), 3);
    // Going back to all employees keeps the same three rows, since only one employee has any.
    w->ComboBox1->setText(TfrmMainRep::allEmployees());
    w->Avt_Change->execute();
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("3"));
}

TEST_F(PayDataWindow, ThePickerChoosesTheEmployeeOfTheFilter) {
    exec(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_JOBKBN, E_DROPKBN) "
        "VALUES (7, '000007', '佐藤花子', '000007', '01', '1')");
    TfrmMainRep* w = openWithOneDay();
    w->btnSeek->click();
    ASSERT_NE(frmEmp_seek, nullptr);
    ASSERT_TRUE(frmEmp_seek->isVisible());
    // The picker's Edit1 carries "MainRep", which identifies the window that opened it.
    EXPECT_EQ(frmEmp_seek->Edit1->text(), QStringLiteral("MainRep"));
    // Positioning Qemp_tanka on employee 1 before clicking Button1 decides which employee the
    // picker returns.
    ASSERT_TRUE(data::DataModule1->Qemp_tanka.locate("E_NO", 1));
    frmEmp_seek->Button1->click();
    // Picking sets the filter to that employee's name and applies it: one row, counted in Edit1.
    EXPECT_EQ(w->ComboBox1->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1"));
    EXPECT_EQ(kimu().recordCount(), 1);
}

TEST_F(PayDataWindow, DataResetDeletesThePeriodsRowsOnlyWhenAsked) {
    punch("04", "01", "09", "00", "0");
    punch("04", "01", "18", "00", "1");
    // A row dated 31 March lies before the April period, so the reset must leave it in place.
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI) VALUES (1, ?, 5)", {rtl::encodeDate(2024, 3, 31)});
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    dialogs.clear();
    dialogs.answer(ui::Answer::No);
    // Answering No to the "削除" question keeps the period's single row.
    w->Button1->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("データを新規に構築しますか。？"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("削除"));
    EXPECT_EQ(kimu().recordCount(), 1);
    dialogs.answer(ui::Answer::Yes);
    // Answering Yes empties the period but keeps the table open; the database still holds only the
    // 31 March row.
    w->Button1->click();
    EXPECT_TRUE(kimu().active());
    EXPECT_EQ(kimu().recordCount(), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM kimu_tran"), 1);  // the day before the period stays
}

TEST_F(PayDataWindow, ColumnViewIsSavedReadAndApplied) {
    TfrmMainRep* w = open();
    // Boxes 0 and 3 are ticked, and Button4 saves the view as six CRLF lines, "1" for a ticked box
    // and an empty line for the others.
    w->CheckBox[0]->setChecked(true);
    w->CheckBox[3]->setChecked(true);
    w->Button4->click();
    const std::filesystem::path file = attendance::columnViewFile(work.path().toStdString());
    EXPECT_EQ(rtl::readTextFile(file), "1\r\n\r\n\r\n1\r\n\r\n\r\n");
    // Time mode shows the ticked kinds' time columns.
    w->Button5->click();
    EXPECT_TRUE(w->DBGrid1->columns()[8].visible);
    EXPECT_FALSE(w->DBGrid1->columns()[10].visible);
    EXPECT_TRUE(w->DBGrid1->columns()[14].visible);
    EXPECT_FALSE(w->DBGrid1->columns()[7].visible);
    // Amount mode adds the base and the amount columns; the time columns stay.
    w->RadioButton2->click();
    EXPECT_TRUE(w->DBGrid1->columns()[7].visible);
    EXPECT_TRUE(w->DBGrid1->columns()[9].visible);
    EXPECT_TRUE(w->DBGrid1->columns()[8].visible);
    // A short file ticks the lines it has; "01" and "1 " tick nothing.
    rtl::writeLines(file, {"01", "1", "1 "});
    EXPECT_EQ(attendance::readColumnView(file), (attendance::ColumnView{false, true, false, false, false, false}));
}

// Each view check box shows the time column of its own kind, and in amount
// mode its amount column; this window lists early departure before late arrival.
TEST_F(PayDataWindow, EachViewCheckBoxShowsTheColumnsOfItsKind) {
    TfrmMainRep* w = open();
    // The rows follow the check box order, with early departure fifth and late arrival sixth; each
    // names the box caption, its minutes field and its amount field.
    const struct {
        const char* caption;
        const char* minutes;
        const char* amount;
    } kinds[6] = {{"早出残業", "K_HAYZAN", "K_HAYKING"}, {"普通残業", "K_FUTZAN", "K_FUTKING"},
                  {"深夜残業", "K_SINZAN", "K_SINKING"}, {"休日給", "K_KYUSYU", "K_KYUKING"},
                  {"早退時間", "K_SOUTAI", "K_SOUKING"}, {"遅刻時間", "K_TIKOKU", "K_TIKKING"}};
    // Looks up a grid column by field name; a field with no column is recorded as a test failure
    // and counts as hidden.
    auto visible = [w](const char* field) {
        for (const ui::GridColumn& c : w->DBGrid1->columns())
            if (c.fieldName == QLatin1String(field)) return c.visible;
        ADD_FAILURE() << "no column " << field;
        return false;
    };
    // The first pass checks time mode; the second switches to amount mode once and stays there for
    // every kind.
    for (const bool amounts : {false, true}) {
        if (amounts) w->RadioButton2->click();
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(kinds[i].minutes);
            EXPECT_EQ(w->CheckBox[i]->text(), QString::fromUtf8(kinds[i].caption));
            // Ticking one box at a time and applying the view must show exactly that kind's field
            // among the six.
            for (int j = 0; j < 6; ++j) w->CheckBox[j]->setChecked(j == i);
            w->Button5->click();
            for (int j = 0; j < 6; ++j) {
                const char* field = amounts ? kinds[j].amount : kinds[j].minutes;
                EXPECT_EQ(visible(field), j == i) << field;
            }
        }
    }
}

TEST_F(PayDataWindow, WeeklyPayKeysTheRecordsByTheLastDate) {
    // CheckBox2 switches the main window to a date range, and btnSel2 applies 1 to 7 April.
    main->CheckBox2->click();
    main->MaskEdit1->setText(QStringLiteral("24/04/01"));
    main->MaskEdit2->setText(QStringLiteral("24/04/07"));
    main->btnSel2->click();
    TfrmMainRep* w = open();
    // In weekly mode the records are keyed by the range's last date in "yy/mm/dd" form.
    EXPECT_EQ(w->monthKey(), "24/04/07");
}

TEST_F(PayDataWindow, AnEmployeeWhoseCodeIsNoNumberIsReportedNotIgnored) {
    exec(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_JOBKBN, E_DROPKBN) "
        "VALUES (8, 'A-8', '鈴木一郎', 'A-8', '01', '1')");
    TfrmMainRep* w = openWithOneDay();
    dialogs.clear();
    w->ComboBox1->setText(QStringLiteral("鈴木一郎"));
    // The code 'A-8' is not an integer, so applying the filter reports it as a message and the
    // filter is not applied: the single row stays.
    ui::guard([&] { w->Avt_Change->execute(); });
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("'A-8' は整数ではありません")});
    EXPECT_EQ(kimu().recordCount(), 1);
}

// The busy panel belongs to the job: its finishing message comes after it is gone.
class PanelHides : public QObject {
public:
    // The dialogs object is held by reference and must outlive this watcher; the filter is
    // installed on the panel only.
    PanelHides(QWidget* panel, const ui::ScriptedDialogs& dialogs) : dialogs_(dialogs) {
        panel->installEventFilter(this);
    }
    // How many messages had been shown each time the panel went.
    std::vector<size_t> messagesAtHide;

protected:
    // Records how many messages had been shown at each Hide; returning false lets the panel handle
    // the event as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) messagesAtHide.push_back(dialogs_.shown().size());
        return false;
    }

private:
    const ui::ScriptedDialogs& dialogs_;
};

TEST_F(PayDataWindow, FinishingMessagesFollowTheBusyPanel) {
    punch("04", "01", "09", "00", "0");
    punch("04", "01", "18", "00", "1");
    exec(
        "INSERT INTO タイムカード (月, 日, 時, 分, 秒, IDコード, 入退, 異例コード, CR) "
        "VALUES ('04', '02', '09', '00', '00', '000099', '0', '00', '0')");  // nobody's card
    TfrmMainRep* w = open();
    PanelHides watch(w->PanelS, dialogs);

    dialogs.clear();
    w->btnKinmu->click();
    // The question, then the count of unmatched punches once the panel is gone.
    ASSERT_EQ(dialogs.texts(), (QStringList{QStringLiteral("新規にデータをセットします。よろしいですか？"),
                                            QStringLiteral("1 件の個人別単価が不正です。（社員コード 000099）")}));
    // The panel hides once, after only the confirmation question (one message); the unmatched-card
    // message comes after that.
    ASSERT_EQ(watch.messagesAtHide.size(), 1u);
    EXPECT_EQ(watch.messagesAtHide[0], 1u);

    // A row of nobody in service is counted after the recomputation's panel is gone.
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_TANJI, K_SYUGYO) VALUES (99, ?, 3, '00:45')",
         {rtl::encodeDate(2024, 4, 3)});
    dialogs.clear();
    watch.messagesAtHide.clear();
    w->btnTime->click();
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("1 件の個人別単価が不正です。")});
    ASSERT_EQ(watch.messagesAtHide.size(), 1u);
    // The dialogs were cleared before the click, so zero messages at the hide shows the report
    // comes only after the panel has gone.
    EXPECT_EQ(watch.messagesAtHide[0], 0u);
}

TEST_F(PayDataWindow, TotalsShowTheWholePeriodInTheTablesOrderAfterAnEmployeeFilter) {
    for (const char* day : {"01", "02"}) {
        punch("04", day, "09", "00", "0");
        punch("04", day, "18", "00", "1");
    }
    TfrmMainRep* w = open();
    w->btnKinmu->click();
    w->ComboBox1->setText(QStringLiteral("山田太郎"));
    w->Avt_Change->execute();
    // The employee filter sorts the table by K_DATE.
    EXPECT_EQ(kimu().indexFieldNames(), "K_DATE");
    dialogs.clear();
    w->btnKingCalc->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("既存のデータは破棄されます。よろしいですか？")});
    EXPECT_EQ(number("SELECT COUNT(*) FROM sum_tran"), 1);
    EXPECT_TRUE(kimu().active());
    // Running the totals drops both the filter and the K_DATE order, so afterwards the table shows
    // the whole period's two rows in its own order.
    EXPECT_EQ(kimu().indexFieldNames(), "");
    EXPECT_EQ(kimu().recordCount(), 2);
}

}  // namespace
