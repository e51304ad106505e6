// The deduction slip's components as they are laid out: the slip's head, its
// ten lines, the totals, the navigator and buttons, and the item picker at
// the right. The constructor calls buildLayout(); the handlers and their
// wiring live in Mainus.cpp.
#include "payrecord/ui/Mainus.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

#include "data/DB_Acs.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"

namespace {

// Turns an int into a QString for the object names built below; for example, num(6) gives "6".
QString num(int n) { return QString::number(n); }

}  // namespace

// Builds the form's single layout: head, ten lines, totals and buttons stacked on the left, with
// the picker panel to their right.
void TfrmMainus::buildLayout() {
    QLayout* head = buildHead();
    QLayout* lines = buildLines();
    QLayout* totals = buildTotals();
    QLayout* buttons = buildCommands();
    // buildPicker returns no layout but creates Panel2, so it must run before Panel2 is added at
    // the end of this method.
    buildPicker();

    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(lines);
    left->addLayout(totals);
    left->addLayout(buttons);
    // Passing this makes the horizontal layout the form's own top-level layout.
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addWidget(Panel2);
}

// An edit of the slip's row; one the Tab key skips takes the focus by a click only.
ui::DBEdit* TfrmMainus::boundEdit(const QString& name, const char* field, int width, bool tab) {
    // Each edit is bound to the slip's DS_minus_dat under the given field and gets the field name
    // as its accessible name. The line edits pass an empty field here and are bound right
    // afterwards.
    ui::DBEdit* e = ui::makeDBEdit(name, &dm_.DS_minus_dat, QString::fromLatin1(field), this);
    e->setFixedWidth(width);
    e->setAccessibleName(QString::fromLatin1(field));
    // With tab false the edit is left out of the Tab order. Every head edit and the row-number
    // edits use false.
    if (!tab) e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

// Puts all head labels and edits in grid row 0, each label just before its edit at the next free
// column. The result is columns 0 to 5 for the first three pairs, 6 for DBEdit4 and 7 to 8 for 月度.
QLayout* TfrmMainus::buildHead() {
    auto* head = new QGridLayout;
    const struct {
        const char* caption;
        const char* name;
        const char* field;
        int width;
    } heads[] = {{"ﾃﾞｰﾀNo", "DBEdit1", "M_No", 60},
                 {"勤務区分", "DBEdit2", "M_SEQNO", 40},
                 {"社員ｺｰﾄﾞ", "DBEdit3", "M_TANCOD", 70},
                 {"月度", "DBEdit5", "M_DATE", 80}};
    int col = 0;
    for (const auto& h : heads) {
        ui::DBEdit* e = boundEdit(QString::fromLatin1(h.name), h.field, h.width, false);
        head->addWidget(ui::makeLabel(QString::fromLatin1(h.name) + "Label", QString::fromUtf8(h.caption), e, this), 0,
                        col++);
        head->addWidget(e, 0, col++);
        // The name edit (M_TANMEI) has no label and sits right after the employee-code edit. This
        // shifts the month pair one column to the right.
        if (QLatin1String(h.name) == QLatin1String("DBEdit3"))
            head->addWidget(boundEdit(QStringLiteral("DBEdit4"), "M_TANMEI", 140, false), 0, col++);
    }
    return head;
}

// Grid row 0 holds the captions and rows 1 to 10 hold the slip lines, five cells each. Each line n
// is named from base = 6 + 3n: n = 0 gives DBEdit6 to DBEdit8 and n = 9 gives DBEdit33 to
// DBEdit35. This range sits between the head's DBEdit1 to DBEdit5 and the totals' DBEdit36 onward.
QLayout* TfrmMainus::buildLines() {
    auto* lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("行番号"), this), 0, 0);
    lines->addWidget(new QLabel(QStringLiteral("差引項目"), this), 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("差引金額"), this), 0, 2);
    lines->addWidget(new QLabel(QStringLiteral("ｸﾘｱ"), this), 0, 3);
    for (int n = 0; n < 10; ++n) {
        const int base = 6 + 3 * n;
        ui::DBEdit* no = boundEdit("DBEdit" + num(base), ("M_DATNO_" + std::to_string(n)).c_str(), 40, false);
        no->setAccessibleName("M_DATNO_" + num(n));
        // The text and amount edits take Tab focus and are bound to M_DAT_n and M_KING_n through
        // setDataField.
        textEdits[n] = boundEdit("DBEdit" + num(base + 1), "", 280, true);
        textEdits[n]->setDataField("M_DAT_" + num(n));
        textEdits[n]->setAccessibleName("M_DAT_" + num(n));
        amountEdits[n] = boundEdit("DBEdit" + num(base + 2), "", 100, true);
        amountEdits[n]->setDataField("M_KING_" + num(n));
        amountEdits[n]->setAccessibleName("M_KING_" + num(n));
        // The tooltip tells the user to type a minus sign for an amount that adds rather than
        // deducts.
        amountEdits[n]->setToolTip(QStringLiteral("加算の場合は「－」を付けて下さい。"));
        // The clear check boxes start disabled and nothing here enables them. Their names count
        // from 1 (CheckBox1 to CheckBox10), while the array index and the btnSP names count from
        // 0.
        CheckBoxes[n] = new QCheckBox(this);
        CheckBoxes[n]->setObjectName("CheckBox" + num(n + 1));
        CheckBoxes[n]->setAccessibleName("行消去 " + num(n + 1));
        CheckBoxes[n]->setEnabled(false);
        spButtons[n] = new ui::Button("btnSP" + num(n), QStringLiteral("参"), this);
        spButtons[n]->setFixedWidth(32);
        lines->addWidget(no, n + 1, 0);
        lines->addWidget(textEdits[n], n + 1, 1);
        lines->addWidget(amountEdits[n], n + 1, 2);
        lines->addWidget(CheckBoxes[n], n + 1, 3);
        lines->addWidget(spButtons[n], n + 1, 4);
    }
    return lines;
}

// Places the three total label and edit pairs in one row, with a trailing stretch that keeps them
// to the left. Only 給与金額 (M_KYUYO) is left out of the Tab order.
QLayout* TfrmMainus::buildTotals() {
    auto* totals = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* name;
        const char* field;
        bool tab;
    } sums[] = {{"合計金額", "DBEdit36", "M_GKING", true},
                {"給与金額", "DBEdit37", "M_KYUYO", false},
                {"振込金額", "DBEdit38", "M_FURI_KG", true}};
    for (const auto& t : sums) {
        ui::DBEdit* e = boundEdit(QString::fromLatin1(t.name), t.field, 100, t.tab);
        totals->addWidget(ui::makeLabel(QString::fromLatin1(t.name) + "Label", QString::fromUtf8(t.caption), e, this));
        totals->addWidget(e);
    }
    totals->addStretch();
    return totals;
}

// The navigator works on DS_minus_dat and shows only Delete, Post and Cancel. 行消去 starts disabled,
// and the stretch pushes 閉じる to the right edge.
QLayout* TfrmMainus::buildCommands() {
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    DBNavigator1->setDataSource(&dm_.DS_minus_dat);
    DBNavigator1->setVisibleButtons({ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});
    btnClear = new ui::Button(QStringLiteral("btnClear"), QStringLiteral("行消去"), this);
    btnClear->setEnabled(false);
    btnClose = new ui::Button(QStringLiteral("btnClose"), QStringLiteral("&Q 閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    return buttons;
}

// The item picker, hidden until a line's "参" is pressed.
void TfrmMainus::buildPicker() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    // The picker grid starts with 5 rows and 3 columns, with both headers hidden. The widths set
    // below apply to columns 0 to 2.
    StringGrid1 = new QTableWidget(5, 3, Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("差引項目一覧"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 32);
    StringGrid1->setColumnWidth(1, 171);
    StringGrid1->setColumnWidth(2, 67);
    btnOK = new ui::Button(QStringLiteral("btnOK"), QStringLiteral("確定"), Panel2);
    btnCan = new ui::Button(QStringLiteral("btnCan"), QStringLiteral("取消"), Panel2);
    btnAdd = new ui::Button(QStringLiteral("btnAdd"), QStringLiteral("登録"), Panel2);
    btnDel = new ui::Button(QStringLiteral("btnDel"), QStringLiteral("削除"), Panel2);
    btnIns = new ui::Button(QStringLiteral("btnIns"), QStringLiteral("挿入"), Panel2);
    auto* panel = new QVBoxLayout(Panel2);
    panel->addWidget(StringGrid1);
    auto* pick = new QHBoxLayout;
    for (ui::Button* b : {btnOK, btnCan, btnAdd, btnDel, btnIns}) pick->addWidget(b);
    panel->addLayout(pick);
    Panel2->hide();
}
