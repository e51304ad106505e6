/*
 * Drives the salary pay-record window on top of TPayForm. FormCreate wires the buttons and field
 * handlers. FormShow reads the pay-record key, lists its rows and registers one observer on
 * DSsum_tran; the observer re-runs DBEdit2Change when S_TANCOD changes or the current row moves.
 * busy_, held through Busy, makes the handlers skip while the form writes rows itself. Button1
 * opens a modal deduction slip built from the current row, and FormActivate frees that slip window
 * the next time this form is activated.
 */
#include "payrecord/ui/Total.h"

#include <QLineEdit>

#include "data/DB_Acs.h"
#include "payrecord/ui/Mainus.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/convert.h"
#include "rtl/qt/adapters.h"
#include "rtl/strings.h"
#include "ui/action.h"
#include "ui/dbcontrols.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

TfrmTotal::TfrmTotal(QWidget* parent, data::TDataModule1* dm)
    : TPayForm(QStringLiteral("frmTotal"), QStringLiteral("給与データ"), false, parent, dm) {}

void TfrmTotal::FormCreate() {
    TPayForm::FormCreate();
    btnKingCalc->setOnClick([this] { btnKingCalcClick(); });
    btnNotZei->setOnClick([this] { btnNotZeiClick(); });
    btnAllSet->setOnClick([this] { btnAllSetClick(); });
    btnNewSet->setOnClick([this] { btnNewSetClick(); });
    Button1->setOnClick([this] { Button1Click(); });
    setOnEnter(DBEdit2, [this] { Act_emp_tankaExecute(); });
    setOnExit(DBEdit2, [this] { DBEdit2Exit(); });
    setOnEnter(DBEdit7, [this] { DBEdit7Enter(); });
    setOnEnter(DBEdit8, [this] { Act_KingSetExecute(); });
    // Picking from the lookup moves the focus to the employee-code edit.
    DBLookupComboBox1->setOnChange([this] { moveFocusTo(DBEdit2); });
    if (!rows().active()) rows().open();
}

void TfrmTotal::FormShow() {
    // The key is read again on every show, so it follows the current work state.
    key_ = period::workState().payRecordKey();
    // Setting -1 makes the first row notice after a show count as a move. The exception is when
    // there is no current row, since then the computed bookmark is also -1 and the notice is
    // dropped.
    lastRow_ = -1;
    payrecord::showRecords(rows(), key_);
    // The employee-number field follows its value and the current row.
    if (!observer_)
        observer_ = dm_.DSsum_tran.onDataChange([this](db::Field* f) {
            // A notice for any other field is ignored. A null field is treated as a row-level
            // notice and counts only when the bookmark differs from lastRow_.
            if (f && f->fieldName() != "S_TANCOD") return;
            if (!f) {
                const db::Dataset::Bookmark now = payrecord::hasCurrentRow(rows()) ? rows().bookmark() : -1;
                if (now == lastRow_) return;
                lastRow_ = now;
            }
            ui::guard([this] { DBEdit2Change(); });
        });
    // Sets the enabled state from the print layout, then refreshes the fields for whichever row is
    // current after showing.
    Act_ChangeExecute();
    DBEdit2Change();
}

void TfrmTotal::FormDestroy() {
    // FormDestroy and FormClose both remove the observer and zero observer_, so whichever runs
    // second does nothing.
    if (observer_) dm_.DSsum_tran.removeObserver(observer_);
    observer_ = 0;
}

void TfrmTotal::FormActivate() {
    if (frmMainus_) {
        frmMainus_->free();
        frmMainus_ = nullptr;
    }
}

void TfrmTotal::FormClose(ui::CloseAction& action) {
    (void)action;
    if (observer_) dm_.DSsum_tran.removeObserver(observer_);
    observer_ = 0;
    try {
        // Exceptions from marking the records or closing Qtitle_mas are swallowed, so the window
        // always closes.
        payrecord::markAllRecords(connection());
        if (dm_.Qtitle_mas.active()) dm_.Qtitle_mas.close();
    } catch (const std::exception&) {
        // Closing goes on whatever the marks did.
    }
}

// Acts only for a positive employee code. If the base amount is null or not positive, it reloads
// the master and writes the parsed job category to S_SEQNO when that differs. Otherwise it shows
// S_KINMU in Edit1 as hours and minutes: 485 minutes give 8, a colon and twoDigits(5).
void TfrmTotal::DBEdit2Change() {
    if (busy_ || !payrecord::hasCurrentRow(rows())) return;
    db::Dataset& s = rows();
    db::Field& code = s.fieldByName("S_TANCOD");
    if (!code.isNull() && code.asLargeInt() > 0) {
        if (s.fieldByName("S_BASKING").isNull() || payrecord::yenOf(s, "S_BASKING") <= 0) {
            Act_emp_tankaExecute();
            const std::optional<std::string> category =
                payrecord::readJobCategory(connection(), rtl::sixDigitCode(code.asLargeInt()));
            int number = 0;
            if (category && rtl::tryStrToInt(rtl::trim(*category), number) &&
                (s.fieldByName("S_SEQNO").isNull() || s.fieldByName("S_SEQNO").asInteger() != number)) {
                // busy_ is held while S_SEQNO is written, so handlers that check busy_, this one
                // included, skip the change this write causes.
                const Busy busy(busy_);
                // The dataset is switched to edit only from Browse; a row already in Edit or
                // Insert stays in that state.
                if (s.state() == db::DatasetState::Browse) s.edit();
                s.fieldByName("S_SEQNO").setAsInteger(number);
            }
        } else {
            const long long minutes = payrecord::minutesOf(s, "S_KINMU").count();
            Edit1->setText(QString::number(minutes / 60) + ":" + rtl::toQString(rtl::twoDigits(minutes % 60)));
        }
    }
    // Reloads the master at the end as well, after S_SEQNO may have changed.
    Act_emp_tankaExecute();
}

void TfrmTotal::DBEdit2Exit() {
    Act_emp_tankaExecute();
    markCountFields();
}

// Fills S_TANJI with default units worked out from S_KINMU, the current S_TANJI and the rounding
// unit of master_.jobKbn. A missing unit becomes "", and when no default comes back the field is
// left alone.
void TfrmTotal::DBEdit7Enter() {
    if (busy_ || !payrecord::hasCurrentRow(rows())) return;
    db::Dataset& s = rows();
    const std::string unit = payrecord::readRoundingUnit(connection(), master_.jobKbn).value_or("");
    const std::optional<payrecord::Units> units =
        payrecord::defaultUnits(payrecord::minutesOf(s, "S_KINMU"), payrecord::unitsOf(s, "S_TANJI"), unit);
    if (!units) return;
    if (s.state() == db::DatasetState::Browse) s.edit();
    s.fieldByName("S_TANJI").setAsInteger(units->count());
}

// The computation replaces master_ with what it returns. keepBase is false for Act_KingSet and
// true for Act_KingSet2.
void TfrmTotal::kingSet(bool keepBase) {
    if (!payrecord::hasCurrentRow(rows())) return;
    Act_emp_tankaExecute();
    refusable([&] {
        const Busy busy(busy_);
        master_ = payrecord::kingSet(connection(), rows(), master_, keepBase);
    });
}

void TfrmTotal::Act_KingSetExecute() { kingSet(false); }
void TfrmTotal::Act_KingSet2Execute() { kingSet(true); }

void TfrmTotal::Act_GetKExecute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    Act_emp_tankaExecute();
    const payrecord::PayContext ctx = payrecord::readPayContext(connection());
    const payrecord::PeriodDays days = period::workState().periodDays();
    refusable([&] { payrecord::getK(rows(), master_, ctx, days, rtl::today()); });
}

void TfrmTotal::Act_GetK2Execute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    Act_emp_tankaExecute();
    // The answer only decides whether the social-insurance total is recalculated; getK2 runs
    // either way.
    const bool shaho = ui::askYesNo(QStringLiteral("社保計を再計算しますか？"), QStringLiteral("社保計"));
    payrecord::getK2(rows(), payrecord::readPayContext(connection()), shaho);
}

void TfrmTotal::Act_TotalExecute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    payrecord::total(rows(), payrecord::readPayContext(connection()));
}

// Runs calculation, total and null-fill in that order, then focuses DBEdit3, whose enter handler
// fills an empty S_DATE with the key.
void TfrmTotal::btnKingCalcClick() {
    Act_GetKExecute();
    Act_TotalExecute();
    Act_Null_SetExecute();
    DBEdit3->setFocus();
}

// The amounts are reloaded from the master only on Yes. Unlike 金額計算, null-fill runs here before
// the calculation and the total.
void TfrmTotal::btnNotZeiClick() {
    if (ui::askYesNo(QStringLiteral("支給金額を台帳から取り込みますか？"), QStringLiteral("金額クリア")))
        Act_KingSetExecute();
    Act_Null_SetExecute();
    Act_GetK2Execute();
    Act_TotalExecute();
}

void TfrmTotal::btnAllSetClick() {
    const payrecord::PeriodDays days = period::workState().periodDays();
    runBatch([&] { return payrecord::calculateMonthRows(connection(), rows(), days, rtl::today()); });
}

void TfrmTotal::btnNewSetClick() { newSet(key_, false); }

// Refuses while the current row has unposted changes. The has* flags keep a null code or net pay
// apart from the number read for it.
void TfrmTotal::Button1Click() {
    db::Dataset& s = rows();
    if (s.active() && s.state() != db::DatasetState::Browse && s.modified()) {
        ui::showMessage(QStringLiteral("データを確定してから入力して下さい。"));
        return;
    }
    if (!payrecord::hasCurrentRow(s)) return;
    payrecord::SlipOrigin o;
    o.key = key_;
    o.employeeNo = payrecord::wholeNumber(s, "S_TANCOD");
    o.hasCategory = !s.fieldByName("S_SEQNO").isNull();
    o.category = payrecord::wholeNumber(s, "S_SEQNO");
    o.hasNetPay = !s.fieldByName("S_TOTALT").isNull();
    o.netPay = payrecord::yenOf(s, "S_TOTALT");
    // The slip stays referenced in frmMainus_ until FormActivate frees it.
    frmMainus_ = ui::createForm<TfrmMainus>(this, &dm_);
    frmMainus_->setOrigin(o);
    frmMainus_->showModal();
}
