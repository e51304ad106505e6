/*
 * Provides modeless calculator dialogs that write a result back into one pay-record row. openFor
 * keeps the kind in hidden Edit3, the unit price in hidden Edit4, and the dataset and bookmark of
 * the current row. 確定 returns to that row, puts it in edit, lets the subclass write its fields,
 * then resets and closes. TDlgCalcTime turns hours and minutes into a minutes field and an amount
 * field for one time kind. TDlgCalcCount turns a count into an S_GKING or S_SKING amount. 取消 only
 * closes.
 */
#include "payrecord/ui/calcdialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "payrecord/money.h"
#include "rtl/convert.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "timekinds/timekinds.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

namespace {

// Number edits start at "0", are right-aligned and are 60 pixels wide.
QLineEdit* numberEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(60);
    return e;
}

long long integerOf(const QLineEdit* e) { return rtl::strToInt(rtl::fromQString(e->text())); }

}  // namespace

TCalcDialog::TCalcDialog(const QString& name, const QString& caption, QWidget* parent) : ui::Form(name, parent) {
    setWindowTitle(caption);
    setFont(ui::defaultFont());
    Edit1 = numberEdit("Edit1", this);
    // Edit3 and Edit4 are never shown; they only carry the kind and the price from openFor to 確定.
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->hide();
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->hide();
    btnOK = new ui::Button(QStringLiteral("btnOK"), QStringLiteral("確定"), this);
    btnNot = new ui::Button(QStringLiteral("btnNot"), QStringLiteral("取消"), this);
}

void TCalcDialog::FormCreate() {
    // Enter does not move the focus by itself in these dialogs; the returnPressed connections
    // decide where it goes.
    setEnterMovesFocus(false);
    btnOK->setOnClick([this] { btnOKClick(); });
    btnNot->setOnClick([this] { btnNotClick(); });
    // Enter in the last edit goes to 確定.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { btnOK->setFocus(); });
}

void TCalcDialog::openFor(const QString& kind, long long price, db::Dataset& rows) {
    Edit3->setText(kind);
    Edit4->setText(QString::number(price));
    rows_ = &rows;
    // The bookmark ties the result to the row that was current at opening, even if the user moves
    // in the list meanwhile.
    target_ = rows.bookmark();
    showModeless();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TCalcDialog::btnOKClick() {
    // With no dataset (never opened, or already written) 確定 just closes.
    if (!rows_) {
        close();
        return;
    }
    db::Dataset& rows = *rows_;
    const long long price = rtl::strToInt(rtl::fromQString(Edit4->text()));
    // Back to the row the dialog was opened for (moving posts the other one).
    if (rows.bookmark() != target_ && !rows.gotoBookmark(target_)) {
        ui::showMessage(QStringLiteral("計算する行がありません。"));
        resetEdits();
        close();
        return;
    }
    if (rows.state() == db::DatasetState::Browse) rows.edit();
    write(rows, Edit3->text(), price);
    resetEdits();
    // Clearing rows_ makes a second 確定 only close the dialog.
    rows_ = nullptr;
    close();
}

void TCalcDialog::btnNotClick() { close(); }

void TCalcDialog::resetEdits() {
    Edit1->setText(QStringLiteral("0"));
    Edit3->clear();
    Edit4->clear();
}

// ---- 時間計算 ----

TDlgCalcTime::TDlgCalcTime(QWidget* parent)
    : TCalcDialog(QStringLiteral("DlgCalcTime"), QStringLiteral("時間計算"), parent) {
    Edit2 = numberEdit("Edit2", this);
    auto* grid = new QGridLayout;
    grid->addWidget(ui::makeLabel(QStringLiteral("Label1"), QStringLiteral("時間"), Edit1, this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(ui::makeLabel(QStringLiteral("Label2"), QStringLiteral("分"), Edit2, this), 0, 2);
    grid->addWidget(Edit2, 0, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnNot);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, btnOK);
    setTabOrder(btnOK, btnNot);
}

void TDlgCalcTime::FormCreate() {
    TCalcDialog::FormCreate();
    // Replaces the base's Enter-to-確定 link on Edit1. Enter now goes Edit1 to Edit2 to 確定, which is
    // why this must follow the base FormCreate.
    disconnect(Edit1, &QLineEdit::returnPressed, this, nullptr);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { btnOK->setFocus(); });
}

void TDlgCalcTime::write(db::Dataset& rows, const QString& kind, long long price) {
    const payrecord::TimeAmount t = payrecord::timeAmount(integerOf(Edit1), integerOf(Edit2), price);
    // An unknown kind gives a negative index, and then nothing is written, although the row has
    // already been put in edit.
    const int k = timekinds::kindOfMinutes(rtl::fromQString(kind));
    if (k < 0) return;
    // The minutes and amount field names both come from timekinds for index k.
    rows.fieldByName(timekinds::payRecordMinutes(k)).setAsInteger(t.minutes.count());
    rows.fieldByName(timekinds::payRecordAmount(k)).setAsInteger(t.amount);
}

void TDlgCalcTime::resetEdits() {
    TCalcDialog::resetEdits();
    Edit2->setText(QStringLiteral("0"));
}

// ---- 勤務回数 ----

TDlgCalcCount::TDlgCalcCount(QWidget* parent)
    : TCalcDialog(QStringLiteral("DlgCalcCount"), QStringLiteral("勤務回数"), parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(ui::makeLabel(QStringLiteral("Label1"), QStringLiteral("回数"), Edit1, this));
    row->addWidget(Edit1);
    row->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnNot);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addLayout(buttons);
    setTabOrder(Edit1, btnOK);
    setTabOrder(btnOK, btnNot);
}

void TDlgCalcCount::write(db::Dataset& rows, const QString& kind, long long price) {
    const long long amount = payrecord::countAmount(integerOf(Edit1), price);
    // Only kinds starting with GKING or SKING are written, to the field named "S_" plus the kind;
    // GKING3, for example, goes to S_GKING3.
    if (!kind.startsWith(QLatin1String("GKING")) && !kind.startsWith(QLatin1String("SKING"))) return;
    rows.fieldByName("S_" + rtl::fromQString(kind)).setAsInteger(amount);
}
