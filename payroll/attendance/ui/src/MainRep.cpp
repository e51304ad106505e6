/*
 * Drives the pay-data window. On each show it ticks the column-view boxes, fills the employee box,
 * copies the period and month key from the shared work state, counts the period's rows and filters
 * kimu_tran to them. The commands import punches, recompute the period, sum the month's amounts,
 * delete the period's rows, recompute the current row, switch the visible grid columns and save
 * the column view. The jobs settle any pending row edit first, and they reopen the period filter
 * when they end. first_, last_ and key_ are set only in FormShow, so every command works on the
 * period of the last show.
 */
#include "attendance/ui/MainRep.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "MainRepGrid.h"
#include "attendance/monthtotals.h"
#include "attendance/periodcheck.h"
#include "attendance/periodrecompute.h"
#include "attendance/punchimport.h"
#include "attendance/rowrecompute.h"
#include "attendance/store.h"
#include "attendance/ui/ClockDialogs.h"
#include "data/DB_Acs.h"
#include "data/queries.h"
#include "mainlink/ui/mainlink.h"
#include "period/workstate.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

namespace {

// Shared by FormShow and Avt_Change as the message for a period or employee with no rows.
const char* const kNoRowsMessage = "日付範囲のデータが有りません";

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString TfrmMainRep::allEmployees() { return QStringLiteral("全社員"); }

// Actions must exist before the layout, because buildCommands binds buttons to them. A button
// built from a null action is left unbound and would run nothing.
TfrmMainRep::TfrmMainRep(QWidget* parent, data::TDataModule1* dm)
    : ui::Form(QStringLiteral("frmMainRep"), parent), dm_(data::dataModule(dm)) {
    setWindowTitle(q("給与データ移行"));
    setFont(ui::defaultFont());
    createActions();
    buildLayout();
}

// The commands, which the buttons of the layout follow.
void TfrmMainRep::createActions() {
    Act_Kinmu0 =
        new ui::Action(QStringLiteral("Act_Kinmu0"), q("勤怠データ移行"), this, [this] { Act_Kinmu0Execute(); });
    Act_Kinmu1 = new ui::Action(QStringLiteral("Act_Kinmu1"), q("時間計算"), this, [this] { Act_Kinmu1Execute(); });
    Act_Kinmu2 = new ui::Action(QStringLiteral("Act_Kinmu2"), q("勤怠データ移行"), this);
    Act_KingCalc =
        new ui::Action(QStringLiteral("Act_KingCalc"), q("金額計算"), this, [this] { Act_KingCalcExecute(); });
    Act_Show = new ui::Action(QStringLiteral("Act_Show"), q("データ初期化"), this, [this] { Act_ShowExecute(); });
    Act_TimeCalc =
        new ui::Action(QStringLiteral("Act_TimeCalc"), q("時間再計算"), this, [this] { Act_TimeCalcExecute(); });
    Act_View = new ui::Action(QStringLiteral("Act_View"), q("更新"), this, [this] { Act_ViewExecute(); });
    Act_FileSave = new ui::Action(QStringLiteral("Act_FileSave"), q("保存"), this, [this] { Act_FileSaveExecute(); });
    // Has no caption and no button; it runs from every change of ComboBox1.
    Avt_Change = new ui::Action(QStringLiteral("Avt_Change"), {}, this, [this] { Avt_ChangeExecute(); });
}

void TfrmMainRep::FormCreate() {
    // Captions for all ten navigator buttons, although buildBar shows only four of them.
    DBNavigator1->setCaptions({q("&F 先頭"), q("&P 前行"), q("&N 次行"), q("&L 最後"), q("&A 追加"), q("&D 削除"),
                               q("&E 編集"), q("&O 登録"), q("&C 取消"), q("&R 更新")});
    setEnterMovesFocus(true);
    // The combo fires on each edit of its text as well as on picks, which is why Avt_ChangeExecute
    // stays silent on unknown names.
    ComboBox1->setOnChange([this] { Avt_Change->execute(); });
    btnSeek->setOnClick([this] { btnSeekClick(); });
    btnClose->setOnClick([this] { btnCloseClick(); });
    // Either radio button re-runs Act_View, which swaps between the minutes and amount column
    // sets.
    ui::onUserClick(RadioButton1, [this] { Act_View->execute(); });
    ui::onUserClick(RadioButton2, [this] { Act_View->execute(); });
    DBGrid1->setOnEditButtonClick([this](int column) { DBGrid1EditButtonClick(column); });
    DBGrid1->setOnDrawCell([this](ui::CellStyle& cell) { DBGrid1DrawColumnCell(cell); });
}

std::string TfrmMainRep::workDir() const { return period::workState().workDir; }

void TfrmMainRep::FormShow() {
    // 1. The column view.
    if (const auto view = attendance::readColumnView(attendance::columnViewFile(workDir()))) {
        // Boxes are only ever ticked here, never cleared, so a box left ticked from an earlier
        // show stays ticked whatever the file says.
        for (int i = 0; i < 6; ++i)
            if ((*view)[i]) CheckBox[i]->setChecked(true);
    } else {
        // A missing or unreadable file only warns; the show goes on with the boxes as they are.
        ui::showMessage(q("ファイルが有りません。"));
    }
    // 2. The employees in service.
    mainlink::fillEmployeeBox(*ComboBox1, dm_, allEmployees());
    // 3-4. The period and the key of the month's records.
    const period::WorkState& state = period::workState();
    // Re-read on every show, so a period changed in the main window takes effect the next time
    // this window is shown.
    first_ = state.periodFrom;
    last_ = state.periodTo;
    key_ = state.payRecordKey();
    // 5. The period's rows.
    const long long rows = attendance::countPeriodRows(dm_.ADOConnection1, period());
    Edit1->setText(QString::number(rows));
    // With no rows the filter is not reapplied and kimu_tran stays as it was, so the grid does not
    // show the new period.
    if (rows <= 0) {
        ui::showMessage(q(kNoRowsMessage));
        return;
    }
    // 6.
    applyPeriodFilter();
}

attendance::PeriodDates TfrmMainRep::period() const { return attendance::periodDates(first_, last_); }

// The table is closed before the filter changes and reopened after. Both ends are inclusive and
// compared as quoted text: a period F to L gives "K_DATE >= 'F' AND K_DATE <= 'L'".
void TfrmMainRep::applyPeriodFilter() {
    db::Table& t = dm_.kimu_tran;
    t.close();
    t.setFiltered(false);
    t.setFilter({});
    t.setFilter("K_DATE >= '" + first_ + "' AND K_DATE <= '" + last_ + "'");
    t.setFiltered(true);
    t.open();
}

void TfrmMainRep::postPendingRow() {
    // Settles a half-edited row, such as one Act_TimeCalc leaves in edit mode, before a job works
    // on the database; it does nothing while the table is closed.
    if (dm_.kimu_tran.active()) dm_.kimu_tran.checkBrowseMode();
}

void TfrmMainRep::checkPeriodIsCurrent() {
    // The main window's year and month as they stand now: a month changed
    // there without "変更" leaves the period of another month.
    const period::WorkState& state = period::workState();
    // Weekly periods are never checked against the pay month.
    if (state.weekly) return;
    try {
        attendance::checkMonthlyPeriod(period(), state.year, state.month, data::readClosingDay(dm_));
    } catch (const attendance::Refusal& e) {
        ui::showMessage(rtl::toQString(e.what()));
        // This also ends the calling command, so the job after the call never runs. In Act_Kinmu0
        // and Act_KingCalc, the busy panel goes away as the scope unwinds.
        rtl::abortSilently();
    }
}

void TfrmMainRep::showMessages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) ui::showMessage(rtl::toQString(m));
}

void TfrmMainRep::Act_Kinmu0Execute() {
    attendance::PunchImportResult result;
    {
        // While this block runs, the busy panel stands over the grid and the import button. Every
        // return inside the block also ends it.
        ui::BusyScope busy(PanelS, {DBGrid1, btnKinmu});
        postPendingRow();
        const attendance::PeriodDates p = period();
        checkPeriodIsCurrent();
        const long long rows = attendance::countPeriodRows(dm_.ADOConnection1, p);
        // The question depends on what the import will replace. For example, 12 rows already there
        // gives the warning that they will be deleted, while 0 rows gives the question about
        // setting new data.
        const char* question =
            rows > 0 ? "既存のデータは削除されます。よろしいですか？" : "新規にデータをセットします。よろしいですか？";
        // Answering no leaves the database and the view untouched.
        if (!ui::askYesNo(q(question), q("更新"))) return;
        try {
            result = attendance::importPunches(dm_.ADOConnection1, p);
        } catch (const attendance::Refusal& e) {
            ui::showMessage(rtl::toQString(e.what()));
            return;
        }
    }
    // The job is over before its finishing messages: the busy panel is gone.
    applyPeriodFilter();
    Edit1->setText(QString::number(attendance::countPeriodRows(dm_.ADOConnection1, period())));
    showMessages(attendance::importMessages(result));
}

void TfrmMainRep::Act_Kinmu1Execute() {
    attendance::PeriodRecomputeResult result;
    {
        ui::BusyScope busy(PanelS, {DBGrid1, btnKinmu});
        postPendingRow();
        try {
            result = attendance::recomputePeriod(dm_.ADOConnection1, period());
        } catch (const attendance::Refusal& e) {
            ui::showMessage(rtl::toQString(e.what()));
            return;
        }
    }
    applyPeriodFilter();
    showMessages(attendance::recomputeMessages(result));
}

void TfrmMainRep::Act_KingCalcExecute() {
    // Unlike the import, the busy panel stays up for the whole run, including the refusal messages
    // below.
    ui::BusyScope busy(PanelS, {DBGrid1, btnKinmu});
    postPendingRow();
    if (!ui::askYesNo(q("既存のデータは破棄されます。よろしいですか？"), q("更新"))) return;
    // The period is checked only after the user agrees, so a refusal here follows the question.
    checkPeriodIsCurrent();
    // Past the check of the rows the view shows the whole period again, in
    // the table's own order, however the run ends.
    auto resetView = [this] {
        dm_.kimu_tran.close();
        dm_.kimu_tran.setIndexFieldNames({});
        applyPeriodFilter();
    };
    try {
        attendance::sumMonth(dm_.ADOConnection1, period(), key_);
    } catch (const attendance::BadRowsRefusal& e) {
        ui::showMessage(rtl::toQString(e.what()));
        return;
    } catch (const attendance::Refusal& e) {
        resetView();
        ui::showMessage(rtl::toQString(e.what()));
        return;
    } catch (const rtl::DatabaseError& e) {
        // The month's old records are back; say what failed.
        resetView();
        ui::showMessage(q(attendance::kInconsistentMessage) + QStringLiteral("\n") + rtl::toQString(e.what()));
        return;
    }
    resetView();
}

void TfrmMainRep::Act_ShowExecute() {
    // The table is closed before the question, so both a yes and a no end with the filter
    // reopened.
    dm_.kimu_tran.close();
    try {
        if (ui::askYesNo(q("データを新規に構築しますか。？"), q("削除")))
            attendance::deletePeriodRows(dm_.ADOConnection1, period());
        applyPeriodFilter();
    } catch (const rtl::Error&) {
        // Any rtl::Error from the delete or the reopen shows one fixed message, and the filter is
        // opened again.
        ui::showMessage(q("データの初期化に失敗しました。"));
        applyPeriodFilter();
    }
}

void TfrmMainRep::Act_TimeCalcExecute() {
    db::Table& t = dm_.kimu_tran;
    // Nothing happens on a closed table, or on an empty one in browse mode. An empty table with a
    // row being inserted still goes on, so a new row can be computed before it is posted.
    if (!t.active() || (t.isEmpty() && t.state() == db::DatasetState::Browse)) return;
    attendance::DayClock day;
    day.workDate = t["K_DATE"].asDateTime();
    // A null clock time leaves day.in or day.out unset rather than zero.
    if (!t["K_INTIM"].isNull()) day.in = t["K_INTIM"].asDateTime();
    if (!t["K_OUTTIM"].isNull()) day.out = t["K_OUTTIM"].asDateTime();
    attendance::RecomputedRow row;
    try {
        row = attendance::recomputeRow(dm_.ADOConnection1, t["K_TANCOD"].asLargeInt(), day);
    } catch (const attendance::Refusal& e) {
        ui::showMessage(rtl::toQString(e.what()));
        return;
    }
    // The row is put in edit mode only after a successful recompute, so a refusal leaves the row
    // untouched.
    t.edit();
    for (const attendance::ColumnValue& cv : attendance::recomputedValues(row)) t[cv.column].setValue(cv.value);
    // The row stays in edit mode: it is stored when the user posts it or moves on.
}

void TfrmMainRep::Act_ViewExecute() {
    // Minutes mode shows the ticked kinds' minutes columns and hides base pay; amount mode shows
    // base pay and the ticked kinds' amount columns. Neither branch touches the other set's
    // columns, so those keep whatever visibility they had.
    if (RadioButton1->isChecked()) {
        for (int i = 0; i < 6; ++i) {
            // Box i drives column 8 + 2i; box 2, for example, drives column 12.
            DBGrid1->setColumnVisible(mainrep::timeColumn(i), CheckBox[i]->isChecked());
        }
        DBGrid1->setColumnVisible(mainrep::kBaseColumn, false);
    } else {
        DBGrid1->setColumnVisible(mainrep::kBaseColumn, true);
        // Box i drives column 9 + 2i; box 2, for example, drives column 13.
        for (int i = 0; i < 6; ++i) DBGrid1->setColumnVisible(mainrep::amountColumn(i), CheckBox[i]->isChecked());
    }
}

attendance::ColumnView TfrmMainRep::columnView() const {
    attendance::ColumnView view{};
    // Index i is both check box i and line i of the column-view file.
    for (int i = 0; i < 6; ++i) view[i] = CheckBox[i]->isChecked();
    return view;
}

void TfrmMainRep::Act_FileSaveExecute() {
    // A write failure raises rtl::FileError, which is not caught here.
    attendance::writeColumnView(attendance::columnViewFile(workDir()), columnView());
}

void TfrmMainRep::Avt_ChangeExecute() {
    db::Table& t = dm_.kimu_tran;
    db::Connection& conn = dm_.ADOConnection1;
    const attendance::PeriodDates p = period();
    // Only the exact all-employees text counts; any other text is looked up as an employee name.
    if (ComboBox1->text() == allEmployees()) {
        t.close();
        t.setIndexFieldNames({});
        applyPeriodFilter();
        const long long rows = attendance::countPeriodRows(conn, p);
        Edit1->setText(QString::number(rows));
        // The silent abort skips the repaint and focus at the end of this method.
        if (rows < 1) {
            ui::showMessage(q(kNoRowsMessage));
            rtl::abortSilently();
        }
    } else {
        // A name nobody in service has is one still being typed: it changes
        // nothing and says nothing (an error box per keystroke would stop the
        // typing). A code that is no number ends here with the conversion error.
        const std::optional<long long> found =
            attendance::employeeInServiceByName(conn, rtl::fromQString(ComboBox1->text()));
        if (!found) return;
        const long long employee = *found;
        t.close();
        // Ordering by date lets t.first() below land on the employee's earliest day in the period.
        t.setIndexFieldNames("K_DATE");
        t.setFiltered(false);
        t.setFilter({});
        // For employee 105, this gives "K_TANCOD = 105 AND K_DATE >= 'F' AND K_DATE <= 'L'".
        t.setFilter("K_TANCOD = " + std::to_string(employee) + " AND K_DATE >= '" + first_ + "' AND K_DATE <= '" +
                    last_ + "'");
        t.setFiltered(true);
        t.open();
        const long long rows = attendance::countEmployeeRows(conn, employee, p);
        Edit1->setText(QString::number(rows));
        if (rows <= 0) {
            ui::showMessage(q(kNoRowsMessage));
            rtl::abortSilently();
        }
        // Duplicate dates over the calendar month of the employee's first row.
        t.first();
        // Suppose the first row falls on the 15th of a month. monthStart is then the 1st of that
        // month, and monthEnd is one day before the 1st of the next month, which is the last day
        // of that month. This holds even when the period spans two months.
        const rtl::DateParts d = rtl::decodeDate(t["K_DATE"].asDateTime());
        const rtl::TDateTime monthStart = rtl::encodeDate(d.year, d.month, 1);
        const rtl::TDateTime monthEnd = rtl::incDay(rtl::incMonth(monthStart, 1), -1);
        Edit2->setText(QString::number(attendance::countDuplicateDays(conn, employee, monthStart, monthEnd)));
    }
    // Repaints the grid so the draw handler recolours the units cells for the new rows.
    DBGrid1->viewport()->update();
    Edit1->setFocus();
}

void TfrmMainRep::btnSeekClick() { mainlink::showEmployeePicker(QStringLiteral("MainRep")); }

void TfrmMainRep::btnCloseClick() { close(); }

void TfrmMainRep::DBGrid1EditButtonClick(int column) {
    // The column index is looked up in the grid's column list, and only the two clock columns open
    // a dialog. The dialog is modeless and takes the row that is current when it is shown.
    const QString field = DBGrid1->columns().at(static_cast<size_t>(column)).fieldName;
    if (field == QLatin1String("K_INTIM") && DlgInTime) DlgInTime->showModeless();
    if (field == QLatin1String("K_OUTTIM") && DlgOutTime) DlgOutTime->showModeless();
}

void TfrmMainRep::DBGrid1DrawColumnCell(ui::CellStyle& cell) {
    // Only units cells that have row values are coloured; every other cell keeps its default
    // style.
    if (cell.column != mainrep::kUnitsColumn || !cell.value) return;
    int32_t units = 0;
    // units is passed in as 0 and the result of tryStrToInt is ignored.
    rtl::tryStrToInt(rtl::fromQString(cell.value(QStringLiteral("K_TANJI"))).c_str(), units);
    if (attendance::hasNoWorkedTime(units, rtl::fromQString(cell.value(QStringLiteral("K_SYUGYO")))))
        cell.foreground = Qt::red;
}

void TfrmMainRep::FormClose(ui::CloseAction& action) {
    (void)action;
    // Closing the window closes the table. The next FormShow reopens it through applyPeriodFilter,
    // but only when the period has rows.
    dm_.kimu_tran.close();
}
