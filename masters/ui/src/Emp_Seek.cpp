/*
 * Builds the employee picker: a read-only, row-selecting grid on DSQemp_tanka showing code, name
 * and card number, a hidden tag edit and the buttons "確定" and "閉じる". showFor writes the caller tag
 * into Edit1 and shows the window without blocking; FormShow opens Qemp_tanka and FormClose closes
 * it. "確定" copies the current query row into a Pick and deliver writes it into the caller window,
 * found by object name and chosen by the tag. The picker closes after every "確定", whether or not
 * an employee was handed on.
 */
#include "masters/ui/Emp_Seek.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "masters/ui/masterform.h"
#include "rtl/qt/adapters.h"
#include "rtl/strings.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/fonts.h"
#include "ui/windows.h"

TfrmEmp_seek* frmEmp_seek = nullptr;

namespace {

// Gives the focus to a control of another window, running that window's
// exit check of the control it leaves.
void focusTo(QWidget* target) {
    // A null target means the caller window is not open or lacks the control; nothing happens
    // then.
    if (!target) return;
    QWidget* window = target->window();
    window->raise();
    window->activateWindow();
    // Going through the form's moveFocusTo lets that window run the exit check of the control it
    // leaves; a window that is not a ui::Form just gets plain focus.
    if (auto* form = qobject_cast<ui::Form*>(window)) form->moveFocusTo(target);
    else target->setFocus(Qt::OtherFocusReason);
}

// An editable combo takes the text as typed; a fixed list selects the matching item, and when the
// name is absent findText gives -1, which leaves the combo with no selection.
void setComboText(QComboBox* combo, const QString& text) {
    if (auto* ours = qobject_cast<ui::ComboBox*>(combo)) ours->setText(text);
    else if (combo->isEditable()) combo->setEditText(text);
    else combo->setCurrentIndex(combo->findText(text));
}

}  // namespace

TfrmEmp_seek::TfrmEmp_seek(QWidget* parent) : ui::Form(QStringLiteral("frmEmp_seek"), parent) {
    if (!frmEmp_seek) frmEmp_seek = this;
    setWindowTitle(QStringLiteral("社員検索"));
    setFont(ui::defaultFont());

    auto* root = new QVBoxLayout(this);
    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    // The grid shows E_TANCOD as the employee number, while the pick hands on E_NO.
    DBGrid1->setColumns({{"E_TANCOD", QStringLiteral("社員番号"), 80, true, true, false},
                         {"E_NAME", QStringLiteral("氏名"), 140, true, true, false},
                         {"E_CARDNO", QStringLiteral("カードNO"), 80, true, true, false}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(&data::dataModule().DSQemp_tanka);
    DBGrid1->setAccessibleName(QStringLiteral("在職中の社員"));
    root->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setVisible(false);
    bottom->addWidget(Edit1);
    bottom->addStretch();
    Button1 = new ui::Button(QStringLiteral("Button1"), QStringLiteral("確定"), this);
    Button1->setOnClick([this] { Button1Click(); });
    Button2 = new ui::Button(QStringLiteral("Button2"), QStringLiteral("閉じる"), this);
    Button2->setOnClick([this] { Button2Click(); });
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    root->addLayout(bottom);
    resize(380, 420);
}

TfrmEmp_seek::~TfrmEmp_seek() {
    if (frmEmp_seek == this) frmEmp_seek = nullptr;
}

void TfrmEmp_seek::showFor(const QString& callerTag) {
    Edit1->setText(callerTag);
    // Modeless: showFor returns at once and the caller keeps running; the hand-over happens later,
    // when "確定" is clicked.
    showModeless();
}

void TfrmEmp_seek::FormShow() { data::dataModule().Qemp_tanka.open(); }

void TfrmEmp_seek::FormClose(ui::CloseAction&) {
    // Checks the module pointer instead of calling dataModule(), so closing also works when no
    // data module exists.
    if (data::DataModule1) data::DataModule1->Qemp_tanka.close();
}

void TfrmEmp_seek::Button2Click() { close(); }

void TfrmEmp_seek::Button1Click() {
    // Whatever happens in the caller, the picker closes at the end.
    struct CloseAtEnd {
        TfrmEmp_seek* self;
        ~CloseAtEnd() { self->close(); }
    } closeAtEnd{this};

    db::Dataset& q = data::dataModule().Qemp_tanka;
    // No employee in service: there is nobody to hand on.
    if (!q.active() || q.isEmpty()) return;
    Pick pick;
    // E_NO is read as a 64-bit integer; numberText is its plain decimal text, for example 42 gives
    // "42".
    pick.number = q["E_NO"].asLargeInt();
    pick.numberText = QString::number(pick.number);
    // Fixed-width padding is removed, so a name stored as "山田  " is handed on as "山田".
    pick.name = rtl::toQString(rtl::trim(q["E_NAME"].asString()));
    pick.cardNo = rtl::toQString(rtl::trim(q["E_CARDNO"].asString()));
    deliver(Edit1->text(), pick);
}

void TfrmEmp_seek::deliver(const QString& tag, const Pick& pick) {
    if (tag == QLatin1String("GensenInp")) {
        if (auto* edit = ui::childOf<QLineEdit>(QStringLiteral("frmGensenInp"), QStringLiteral("Edit1"))) {
            edit->setText(pick.numberText);
            focusTo(edit);
        }
    }
    if (tag == QLatin1String("Total")) {
        db::Dataset& sum = data::dataModule().sum_tran;
        if (sum.active()) {
            // The current sum_tran row is switched from browsing to editing so the field can be
            // assigned; a row already being inserted or edited keeps its state. Nothing is posted
            // here.
            if (sum.state() == db::DatasetState::Browse) sum.edit();
            sum["S_TANCOD"].setAsInteger(pick.number);
        }
        // The monthly pay record has the field; the bonus window, opened
        // after the monthly one was freed, gets the focus there if it has one.
        QWidget* target = ui::childOf<QWidget>(QStringLiteral("frmTotal"), QStringLiteral("DBEdit2"));
        // frmTotalB is tried only when no frmTotal with a DBEdit2 is found.
        if (!target) target = ui::childOf<QWidget>(QStringLiteral("frmTotalB"), QStringLiteral("DBEdit2"));
        focusTo(target);
    }
    if (tag == QLatin1String("MainRep")) {
        if (QWidget* window = ui::topLevelWindow(QStringLiteral("frmMainRep"))) {
            if (auto* combo = ui::childOf<QComboBox>(window, QStringLiteral("ComboBox1")))
                setComboText(combo, pick.name);
            QAction* act = nullptr;
            // findChildren also reaches windows owned by frmMainRep; the owner test keeps the
            // first Avt_Change that belongs to frmMainRep itself or has no widget parent.
            for (QAction* a : window->findChildren<QAction*>(QStringLiteral("Avt_Change"))) {
                auto* owner = qobject_cast<QWidget*>(a->parent());
                if (!act && (!owner || owner->window() == window)) act = a;
            }
            if (act) {
                // A ui::Action runs through its own execute; a plain QAction is triggered.
                if (auto* ours = qobject_cast<ui::Action*>(act)) ours->execute();
                else act->trigger();
            }
        }
    }
    if (tag == QLatin1String("TimeInp")) {
        if (auto* edit = ui::childOf<QLineEdit>(QStringLiteral("frmTimeInp"), QStringLiteral("Edit1"))) {
            // The time-entry window gets the card number, not the employee number.
            edit->setText(pick.cardNo);
            focusTo(edit);
        }
    }
}
