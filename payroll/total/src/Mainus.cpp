/*
 * Runs the deduction-slip window over DS_minus_dat. It has a head of key fields, ten lines of
 * item, amount, clear box and "参" button, three totals, a navigator, and a hidden picker grid
 * whose rows are loaded from and saved to itemFile(). FormCreate wires the handlers and installs a
 * data-change observer: any change to an M_KING_n field updates that line's clear box and
 * recomputes the totals. FormShow shows the slip for origin_ and starts one when none exists.
 * totalling_ mutes the observer while the window writes amounts or totals itself, and closing is
 * refused while edits are unposted.
 */
#include "total/Mainus.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "payrecord/actions.h"
#include "payrecord/store.h"
#include "rtl/convert.h"
#include "rtl/errors.h"
#include "rtl/qt.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/guard.h"

namespace {

QString num(int n) { return QString::number(n); }

}  // namespace

TfrmMainus::TfrmMainus(QWidget* parent, data::TDataModule1* dm)
    : ui::Form(QStringLiteral("frmMainus"), parent), dm_(data::dataModule(dm)) {
    setWindowTitle(QStringLiteral("天引伝票"));
    setFont(ui::defaultFont());
    db::DataSource* src = &dm_.DS_minus_dat;
    // Makes an edit bound to field on DS_minus_dat, with a fixed width; tab false gives it
    // ClickFocus, which takes it out of the Tab and Enter order.
    auto bound = [&](const QString& name, const char* field, int width, bool tab) {
        ui::DBEdit* e = ui::makeDBEdit(name, src, QString::fromLatin1(field), this);
        e->setFixedWidth(width);
        e->setAccessibleName(QString::fromLatin1(field));
        if (!tab) e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };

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
        ui::DBEdit* e = bound(QString::fromLatin1(h.name), h.field, h.width, false);
        head->addWidget(ui::makeLabel(QString::fromLatin1(h.name) + "Label", QString::fromUtf8(h.caption), e, this), 0,
                        col++);
        head->addWidget(e, 0, col++);
        // The name edit (M_TANMEI) goes right after the employee code, so the head row runs label
        // and edit pairs with one extra column after DBEdit3.
        if (QLatin1String(h.name) == QLatin1String("DBEdit3"))
            head->addWidget(bound(QStringLiteral("DBEdit4"), "M_TANMEI", 140, false), 0, col++);
    }

    auto* lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("行番号"), this), 0, 0);
    lines->addWidget(new QLabel(QStringLiteral("差引項目"), this), 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("差引金額"), this), 0, 2);
    lines->addWidget(new QLabel(QStringLiteral("ｸﾘｱ"), this), 0, 3);
    for (int n = 0; n < 10; ++n) {
        const int base = 6 + 3 * n;
        ui::DBEdit* no = bound("DBEdit" + num(base), ("M_DATNO_" + std::to_string(n)).c_str(), 40, false);
        no->setAccessibleName("M_DATNO_" + num(n));
        // The item and amount edits are created with an empty field and bound just after by
        // setDataField.
        textEdits[n] = bound("DBEdit" + num(base + 1), "", 280, true);
        textEdits[n]->setDataField("M_DAT_" + num(n));
        textEdits[n]->setAccessibleName("M_DAT_" + num(n));
        amountEdits[n] = bound("DBEdit" + num(base + 2), "", 100, true);
        amountEdits[n]->setDataField("M_KING_" + num(n));
        amountEdits[n]->setAccessibleName("M_KING_" + num(n));
        amountEdits[n]->setToolTip(QStringLiteral("加算の場合は「－」を付けて下さい。"));
        CheckBoxes[n] = new QCheckBox(this);
        CheckBoxes[n]->setObjectName("CheckBox" + num(n + 1));
        CheckBoxes[n]->setAccessibleName("行消去 " + num(n + 1));
        // A clear box stays disabled until FormShow or amountChanged finds an amount above 0 on
        // its line.
        CheckBoxes[n]->setEnabled(false);
        spButtons[n] = new ui::Button("btnSP" + num(n), QStringLiteral("参"), this);
        spButtons[n]->setFixedWidth(32);
        lines->addWidget(no, n + 1, 0);
        lines->addWidget(textEdits[n], n + 1, 1);
        lines->addWidget(amountEdits[n], n + 1, 2);
        lines->addWidget(CheckBoxes[n], n + 1, 3);
        lines->addWidget(spButtons[n], n + 1, 4);
    }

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
        ui::DBEdit* e = bound(QString::fromLatin1(t.name), t.field, 100, t.tab);
        totals->addWidget(ui::makeLabel(QString::fromLatin1(t.name) + "Label", QString::fromUtf8(t.caption), e, this));
        totals->addWidget(e);
    }
    totals->addStretch();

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

    // The item picker, hidden until a line's "参" is pressed.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    // Column 0 holds the number, 1 the item text and 2 the amount; row 0 is the header row and
    // setGridRows makes it read-only.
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

    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(lines);
    left->addLayout(totals);
    left->addLayout(buttons);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left);
    lay->addWidget(Panel2);
}

TfrmMainus::~TfrmMainus() = default;

void TfrmMainus::FormCreate() {
    setEnterMovesFocus(true);
    DBNavigator1->setCaptions({QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"),
                               QStringLiteral("&L 最後"), QStringLiteral("&A 追加"), QStringLiteral("&D 削除"),
                               QStringLiteral("&E 編集"), QStringLiteral("&O 登録"), QStringLiteral("&C 取消"),
                               QStringLiteral("&R 更新")});
    folder_ = std::filesystem::current_path();
    for (int n = 0; n < 10; ++n) {
        // Any click on a clear box goes to Act_CB_CLExecute, which flips the enabled state of
        // btnClear, run under ui::guard.
        connect(CheckBoxes[n], &QCheckBox::clicked, this, [this] { ui::guard([this] { Act_CB_CLExecute(); }); });
        spButtons[n]->setOnClick([this, n] { btnSPClick(n); });
    }
    btnClear->setOnClick([this] { btnClearClick(); });
    btnClose->setOnClick([this] { btnCloseClick(); });
    btnOK->setOnClick([this] { btnOKClick(); });
    btnCan->setOnClick([this] { btnCanClick(); });
    btnAdd->setOnClick([this] { btnAddClick(); });
    btnDel->setOnClick([this] { btnDelClick(); });
    btnIns->setOnClick([this] { btnInsClick(); });
    // Every cell edit renumbers column 0; the code's own grid writes block this signal.
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this] { ui::guard([this] { Act_SG_NoExecute(); }); });

    // Totals follow every change of a line's amount (set up first: a broken
    // item list below ends this step with its message).
    observer_ = dm_.DS_minus_dat.onDataChange([this](db::Field* f) {
        // A null field, or a change made while totalling_ is set, is ignored, so the totals
        // written by Act_kingExecute do not call back into it.
        if (!f || totalling_) return;
        const std::string& name = f->fieldName();
        if (name.rfind("M_KING_", 0) != 0) return;
        const int line = name.back() - '0';
        ui::guard([this, line] { amountChanged(line); });
    });
    // Until the item file is read, the grid holds only the header row with five rows in all.
    setGridRows({{"No", "差引項目", "差引金額"}}, 5);
    payrecord::deleteEmptySlips(dm_.ADOConnection1);
    // Reads the item file when it exists; otherwise writes the current grid, which at this point
    // is only the header, and so creates the file.
    Act_SG_ShowExecute();
}

void TfrmMainus::FormDestroy() {
    // Removing the observer stops the data module from calling back into a form that is going
    // away.
    if (observer_) dm_.DS_minus_dat.removeObserver(observer_);
    observer_ = 0;
}

void TfrmMainus::FormShow() {
    db::Connection& c = dm_.ADOConnection1;
    // The count is taken before showSlip; when it is 0, a new slip is started below.
    const int count = payrecord::countSlips(c, origin_.key, origin_.employeeNo);
    payrecord::showSlip(dm_.minus_dat, origin_.key, origin_.employeeNo);
    // Each line's clear box is enabled only when the slip has a row and that line's amount is
    // above 0.
    for (int n = 0; n < 10; ++n)
        CheckBoxes[n]->setEnabled(!dm_.minus_dat.isEmpty() &&
                                  payrecord::yen(dm_.minus_dat, ("M_KING_" + std::to_string(n)).c_str()) > 0);
    if (count > 0) return;
    try {
        // totalling_ mutes the observer while startSlip fills the new slip; it is cleared on
        // success and on a RecordError, whose text is shown.
        totalling_ = true;
        payrecord::startSlip(c, dm_.minus_dat, origin_);
        totalling_ = false;
    } catch (const payrecord::RecordError& e) {
        totalling_ = false;
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

// Unposted means the slip is open and not browsing, and either the dataset reports a change or
// some DBEdit still holds typed text not yet written to its field.
bool TfrmMainus::hasUnpostedChanges() const {
    const db::Dataset& s = dm_.minus_dat;
    if (!s.active() || s.state() == db::DatasetState::Browse) return false;
    if (s.modified()) return true;
    const QList<ui::DBEdit*> edits = findChildren<ui::DBEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const ui::DBEdit* e) { return e->hasPendingEdit(); });
}

void TfrmMainus::closeEvent(QCloseEvent* event) {
    if (hasUnpostedChanges()) {
        // The close is ignored and a message asks the user to post first.
        event->ignore();
        ui::showMessage(QStringLiteral("データを確定してから終了して下さい。"));
        return;
    }
    ui::Form::closeEvent(event);
}

void TfrmMainus::FormClose(ui::CloseAction& action) {
    (void)action;
    if (dm_.minus_dat.active()) dm_.minus_dat.close();
}

// Called from the observer for one line: updates that line's clear box from its amount, then
// recomputes the totals.
void TfrmMainus::amountChanged(int line) {
    db::Dataset& s = dm_.minus_dat;
    if (!payrecord::hasCurrentRow(s)) return;
    CheckBoxes[line]->setEnabled(payrecord::yen(s, ("M_KING_" + std::to_string(line)).c_str()) > 0);
    Act_kingExecute();
}

void TfrmMainus::Act_kingExecute() {
    // totalling_ stays set while updateSlipTotals writes, so the total fields do not fire the
    // observer again; it is reset before any exception is rethrown.
    totalling_ = true;
    try {
        payrecord::updateSlipTotals(dm_.minus_dat);
    } catch (...) {
        totalling_ = false;
        throw;
    }
    totalling_ = false;
}

void TfrmMainus::Act_CB_CLExecute() { btnClear->setEnabled(!btnClear->isEnabled()); }

void TfrmMainus::btnClearClick() {
    db::Dataset& s = dm_.minus_dat;
    if (!payrecord::hasCurrentRow(s)) return;
    // With totalling_ set, zeroing each amount does not trigger a recompute; a single
    // Act_kingExecute runs at the end instead.
    totalling_ = true;
    for (int n = 0; n < 10; ++n) {
        if (!CheckBoxes[n]->isChecked()) continue;
        if (s.state() == db::DatasetState::Browse) s.edit();
        s.fieldByName("M_DAT_" + std::to_string(n)).clear();
        s.fieldByName("M_KING_" + std::to_string(n)).setAsInteger(0);
        CheckBoxes[n]->setEnabled(false);  // as for any amount of 0
    }
    totalling_ = false;
    // After the clear, every box is unchecked and btnClear is disabled, so a new selection starts
    // from nothing.
    for (QCheckBox* box : CheckBoxes) box->setChecked(false);
    btnClear->setEnabled(false);
    Act_kingExecute();
}

void TfrmMainus::btnSPClick(int line) {
    // The chosen line is kept as text so btnOKClick can build the field names, for example
    // "M_KING_" + "3".
    line_ = num(line);
    Panel2->show();
}

void TfrmMainus::btnOKClick() {
    // Without a pending line from a "参" button, OK does nothing.
    if (line_.isEmpty()) return;
    const int r = StringGrid1->currentRow();
    // A cell that is missing, or any cell when there is no current row, reads as an empty string.
    auto cell = [this, r](int c) {
        const QTableWidgetItem* item = r >= 0 ? StringGrid1->item(r, c) : nullptr;
        return item ? rtl::fromQString(item->text()) : std::string();
    };
    const int amount = rtl::strToInt(cell(2));
    db::Dataset& s = dm_.minus_dat;
    if (!s.active()) return;
    if (s.state() == db::DatasetState::Browse) s.edit();
    const std::string n = rtl::fromQString(line_);
    // The item number stored is the grid row plus one: picking grid row 2 writes 3 to M_DATNO_n.
    s.fieldByName("M_DATNO_" + n).setAsInteger(r + 1);
    s.fieldByName("M_DAT_" + n).setAsString(cell(1));
    s.fieldByName("M_KING_" + n).setAsInteger(amount);
    line_.clear();
    Panel2->hide();
}

void TfrmMainus::btnCanClick() {
    line_.clear();
    Panel2->hide();
}

// Returns every grid row with exactly three cells; an empty cell becomes an empty string.
payrecord::ItemGrid TfrmMainus::gridRows() const {
    payrecord::ItemGrid rows;
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* item = StringGrid1->item(r, c);
            cells.push_back(item ? rtl::fromQString(item->text()) : std::string());
        }
        rows.push_back(cells);
    }
    return rows;
}

void TfrmMainus::setGridRows(const payrecord::ItemGrid& rows, int rowCount) {
    // Blocking signals keeps the refill from firing cellChanged into Act_SG_NoExecute.
    const QSignalBlocker block(StringGrid1);
    StringGrid1->clearContents();
    // The grid keeps at least one row. Rows past the row count and cells past column 2 are
    // dropped.
    StringGrid1->setRowCount(std::max<int>(rowCount, 1));
    for (std::size_t r = 0; r < rows.size() && static_cast<int>(r) < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < 3 && c < static_cast<int>(rows[r].size()); ++c)
            StringGrid1->setItem(static_cast<int>(r), c, new QTableWidgetItem(rtl::toQString(rows[r][c])));
    // Only existing row-0 items lose the editable flag; an empty header cell stays editable.
    for (int c = 0; c < 3; ++c)
        if (QTableWidgetItem* head = StringGrid1->item(0, c)) head->setFlags(head->flags() & ~Qt::ItemIsEditable);
}

void TfrmMainus::Act_SG_ShowExecute() {
    if (std::filesystem::exists(itemFile())) Act_SG_ReadExecute();
    else Act_SG_WriteExecute();
}

void TfrmMainus::Act_SG_ReadExecute() {
    payrecord::ItemGrid partial;
    try {
        const payrecord::ItemGrid rows = payrecord::readItems(itemFile(), &partial);
        // One empty row follows the rows read, so there is room to add an item.
        setGridRows(rows, static_cast<int>(rows.size()) + 1);
    } catch (const rtl::ListIndexError&) {
        // The rows before the short line stay; the row count does not change.
        const payrecord::ItemGrid& shown = partial;
        // The grid keeps its current row count unless the partly read list needs more rows.
        setGridRows(shown, std::max<int>(StringGrid1->rowCount(), static_cast<int>(shown.size())));
        throw;
    }
}

void TfrmMainus::Act_SG_WriteExecute() {
    payrecord::ItemGrid rows = gridRows();
    // written is the count returned by writeItems; it sizes the grid below.
    const int written = payrecord::writeItems(itemFile(), rows);
    // The rows as saved, then at least one empty row; the grid never shrinks
    // below the rows it had.
    payrecord::ItemGrid kept;
    // Row 0 is always kept; other rows only when they have item text. Header, "A", "", "B" keeps
    // header, A and B.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (r == 0 || !rows[r][1].empty()) kept.push_back(rows[r]);
    setGridRows(kept, std::max(written + 1, StringGrid1->rowCount()));
}

void TfrmMainus::Act_SG_DelExecute() {
    const int r = StringGrid1->currentRow();
    // Row 0, the header, and the no-selection value -1 are never removed.
    if (r <= 0) return;
    StringGrid1->removeRow(r);
}

void TfrmMainus::Act_SG_NoExecute() {
    payrecord::ItemGrid rows = gridRows();
    payrecord::renumberItems(rows);
    // setItem would fire cellChanged and re-enter this method without the blocker.
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        // Renumbering stops at the first row with no item text; only column 0 is rewritten.
        if (rows[r][1].empty()) break;
        StringGrid1->setItem(r, 0, new QTableWidgetItem(rtl::toQString(rows[r][0])));
    }
}

// The new row is numbered first, so the saved file carries the numbers.
void TfrmMainus::btnAddClick() {
    Act_SG_NoExecute();
    Act_SG_WriteExecute();
}

void TfrmMainus::btnDelClick() {
    Act_SG_DelExecute();
    Act_SG_WriteExecute();
}

void TfrmMainus::btnInsClick() {
    // Rows are never inserted above row 1, so the header stays at row 0; with no current row (-1),
    // the new row becomes row 1.
    const int r = std::max(1, StringGrid1->currentRow());
    StringGrid1->insertRow(r);
}

void TfrmMainus::btnCloseClick() { close(); }
