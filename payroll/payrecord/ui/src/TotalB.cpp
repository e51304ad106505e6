/*
 * Drives the bonus pay-record window on top of TPayForm. Its key is fixed at creation, and every
 * row inserted through the navigator is stamped as a bonus row under that key. Before each
 * calculation it calls loadEmployee, so master_ and the row's category match the employee. The
 * text in Edit1 is passed to bonusKingSet and calculateBonusRows. Button1 runs the bonus tax
 * calculation and shows its description in the status bar.
 */
#include "payrecord/ui/TotalB.h"

#include <QLabel>
#include <QLineEdit>

#include "data/DB_Acs.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"

TfrmTotalB::TfrmTotalB(QWidget* parent, data::TDataModule1* dm)
    : TPayForm(QStringLiteral("frmTotalB"), QStringLiteral("賞与データ"), true, parent, dm) {}

void TfrmTotalB::FormCreate() {
    TPayForm::FormCreate();
    btnKingCalc->setOnClick([this] { btnKingCalcClick(); });
    btnNotZei->setOnClick([this] { btnNotZeiClick(); });
    btnAllSet->setOnClick([this] { btnAllSetClick(); });
    btnNewSet->setOnClick([this] { btnNewSetClick(); });
    // Here Button1 runs the tax calculation directly instead of opening a slip.
    Button1->setOnClick([this] { Act_GetKExecute(); });
    setOnEnter(DBEdit8, [this] { Act_KingSetExecute(); });
    setOnExit(DBEdit2, [this] { DBEdit2Exit(); });
    // Every row added under a bonus key is marked as a bonus row.
    DBNavigator1->setOnClick([this](ui::NavButton which) {
        // Stamps the row only when Insert was pressed and the dataset actually went into Insert
        // state.
        if (which == ui::NavButton::Insert && rows().state() == db::DatasetState::Insert) {
            rows().fieldByName("S_SHOYO_F").setAsString("1");
            rows().fieldByName("S_DATE").setAsString(key_);
        }
    });
    // The key is fixed for the life of the window.
    key_ = period::workState().bonusKey();
    payrecord::showRecords(rows(), key_);
    Act_ChangeExecute();
}

void TfrmTotalB::FormClose(ui::CloseAction& action) {
    (void)action;
    try {
        // Closes Qtitle_mas before marking the records. Exceptions are swallowed so the window
        // still closes.
        if (dm_.Qtitle_mas.active()) dm_.Qtitle_mas.close();
        payrecord::markAllRecords(connection());
    } catch (const std::exception&) {
        // Closing goes on whatever the marks did.
    }
}

// Reloads master_, then sets the category from it when the row has an employee code.
void TfrmTotalB::loadEmployee() {
    Act_emp_tankaExecute();
    if (payrecord::hasCurrentRow(rows()) && !rows().fieldByName("S_TANCOD").isNull())
        payrecord::setCategory(rows(), master_);
}

void TfrmTotalB::DBEdit2Exit() {
    loadEmployee();
    markCountFields();
}

void TfrmTotalB::Act_KingSetExecute() {
    // Skips while a batch or new set holds busy_.
    if (busy_ || !payrecord::hasCurrentRow(rows())) return;
    loadEmployee();
    payrecord::bonusKingSet(rows(), master_, rtl::fromQString(Edit1->text()));
}

void TfrmTotalB::Act_GetKExecute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    loadEmployee();
    const payrecord::PayContext ctx = payrecord::readPayContext(connection());
    const period::WorkState& state = period::workState();
    // The previous month's pay is looked up for the employee and the pay year and month, and may
    // be absent.
    const std::optional<payrecord::Yen> prev = payrecord::previousMonthPay(
        connection(), payrecord::wholeNumber(rows(), "S_TANCOD"), state.payYear(), state.payMonth(), ctx.flags);
    const payrecord::BonusTax tax = payrecord::bonusGetK(rows(), master_, ctx, prev, rtl::today());
    StatusBar1->setText(rtl::toQString(payrecord::describeBonusTax(tax)));
}

void TfrmTotalB::Act_GetK2Execute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    loadEmployee();
    payrecord::bonusGetK2(rows(), payrecord::readPayContext(connection()));
}

void TfrmTotalB::Act_TotalExecute() {
    if (!payrecord::hasCurrentRow(rows())) return;
    payrecord::bonusTotal(rows(), payrecord::readPayContext(connection()));
}

void TfrmTotalB::btnKingCalcClick() {
    Act_GetKExecute();
    Act_TotalExecute();
    Act_Null_SetExecute();
    DBEdit3->setFocus();
}

// Unlike the salary form, this asks no question before the calculation.
void TfrmTotalB::btnNotZeiClick() {
    Act_GetK2Execute();
    Act_TotalExecute();
    Act_Null_SetExecute();
}

void TfrmTotalB::btnAllSetClick() {
    const period::WorkState& state = period::workState();
    // state is a reference captured by the lambda, and runBatch calls the lambda within this call.
    runBatch([&] {
        return payrecord::calculateBonusRows(connection(), rows(), rtl::fromQString(Edit1->text()), state.payYear(),
                                             state.payMonth(), rtl::today());
    });
}

void TfrmTotalB::btnNewSetClick() { newSet(key_, true); }
