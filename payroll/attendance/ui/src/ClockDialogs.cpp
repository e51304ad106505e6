/*
 * Edits one clock time of the attendance row that is current in kimu_tran when the dialog is
 * shown; the subclass fixes which field (K_INTIM or K_OUTTIM) and the caption. FormShow remembers
 * that row's bookmark and fills the date and time edits from the field. OK parses the two edits,
 * goes back to the remembered row, writes the value in edit mode and has the pay-data window
 * recompute the row through its Act_TimeCalc action before closing. The two global pointers hold
 * the program's instances, which the grid's edit buttons show modeless.
 */
#include "attendance/ui/ClockDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "attendance/ui/MainRep.h"
#include "data/DB_Acs.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/maskedit.h"
#include "ui/windows.h"

// The pay-data window tests each pointer for null before showing its dialog, so edit buttons
// pressed before creation do nothing.
TDlgInTime* DlgInTime = nullptr;
TDlgOutTime* DlgOutTime = nullptr;

// A null dm is allowed: FormShow and Button2Click fall back to data::DataModule1 each time they
// run. field_ keeps the pointer it is given, so fieldName must outlive the dialog; both subclasses
// pass string literals.
TClockDialog::TClockDialog(const QString& objectName, const QString& caption, const char* fieldName, QWidget* parent,
                           data::TDataModule1* dm)
    : ui::Form(objectName, parent), dm_(dm), field_(fieldName) {
    setWindowTitle(caption);
    setWindowFlag(Qt::Dialog);
    setFont(ui::defaultFont());
    MaskEdit1 = new ui::MaskEdit(QStringLiteral("MaskEdit1"), QStringLiteral("!99/99/00;1;_"), this);
    MaskEdit2 = new ui::MaskEdit(QStringLiteral("MaskEdit2"), QStringLiteral("!90:00:00>;1;_"), this);
    MaskEdit1->setFixedWidth(90);
    MaskEdit2->setFixedWidth(80);
    Button1 = new ui::Button(QStringLiteral("Button1"), QStringLiteral("Cancel"), this);
    Button2 = new ui::Button(QStringLiteral("Button2"), QStringLiteral("OK"), this);
    auto* label = new QLabel(QStringLiteral("出社時刻入力"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(MaskEdit1);
    auto* fields = new QHBoxLayout;
    fields->addWidget(MaskEdit1);
    fields->addWidget(MaskEdit2);
    fields->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label);
    lay->addLayout(fields);
    lay->addLayout(buttons);
    // The caption tells the two dialogs' edits apart for screen readers, since both dialogs share
    // the same label text.
    MaskEdit1->setAccessibleName(caption + QStringLiteral(" 日付"));
    MaskEdit2->setAccessibleName(caption + QStringLiteral(" 時刻"));
}

void TClockDialog::FormCreate() {
    setEnterMovesFocus(true);
    Button1->setOnClick([this] { Button1Click(); });
    Button2->setOnClick([this] { Button2Click(); });
}

void TClockDialog::FormShow() {
    // row_ is cleared first, so a show over a missing module or a closed or empty table leaves no
    // row. OK then refuses, and both edits show the formatting of a zero value.
    data::TDataModule1* dm = dm_ ? dm_ : data::DataModule1;
    row_.reset();
    double value = 0;
    if (dm && dm->kimu_tran.active() && !dm->kimu_tran.isEmpty()) {
        db::Table& t = dm->kimu_tran;
        // The bookmark, not the cursor, is kept, because the dialog is modeless and the grid may
        // move before OK.
        row_ = t.bookmark();
        value = t[field_].asDateTime();
    }
    MaskEdit1->setText(rtl::toQString(rtl::formatDateTime("yy/mm/dd", value)));
    MaskEdit2->setText(rtl::toQString(rtl::formatDateTime("hh:nn:ss", value)));
    MaskEdit1->setFocus();
}

void TClockDialog::Button1Click() { close(); }

void TClockDialog::Button2Click() {
    // A text that is no date or time is refused here and the dialog stays open.
    const double value =
        rtl::strToDateTime(rtl::fromQString(MaskEdit1->text()) + " " + rtl::fromQString(MaskEdit2->text()));
    data::TDataModule1* dm = dm_ ? dm_ : data::DataModule1;
    // The row the dialog was opened for, wherever the grid has moved since.
    db::Table* t = dm ? &dm->kimu_tran : nullptr;
    // Refuses when no row was remembered, the table is gone or closed, or the bookmark no longer
    // leads to a row. The message shows, the typed value is dropped and the dialog stays open.
    if (!row_ || !t || !t->active() || !t->gotoBookmark(*row_)) {
        ui::showMessage(QStringLiteral("時刻を訂正する勤怠データが見つかりません。"));
        return;
    }
    // Act_TimeCalc reads K_INTIM and K_OUTTIM from this same edited row, so the new time is
    // already in what it recomputes. When the pay-data window is not open, the time is written
    // with no recompute.
    t->edit();
    (*t)[field_].setAsDateTime(value);
    if (auto* window = qobject_cast<TfrmMainRep*>(ui::topLevelWindow(QStringLiteral("frmMainRep"))))
        window->Act_TimeCalc->execute();
    // Reached only after the write, so every refusal above keeps the dialog open for another try.
    close();
}

// These field names match the grid column names that DBGrid1EditButtonClick compares to pick a
// dialog.
TDlgInTime::TDlgInTime(QWidget* parent, data::TDataModule1* dm)
    : TClockDialog(QStringLiteral("DlgInTime"), QStringLiteral("出勤時刻"), "K_INTIM", parent, dm) {}

TDlgOutTime::TDlgOutTime(QWidget* parent, data::TDataModule1* dm)
    : TClockDialog(QStringLiteral("DlgOutTime"), QStringLiteral("退勤時刻"), "K_OUTTIM", parent, dm) {}
