/*
 * Runs the deduction slip window for the pay record in origin_. On show, the matching minus_dat
 * slip is filtered in, or a new one is started when none exists. A data-change observer recomputes
 * the totals whenever a line amount changes. totalling_ keeps that observer quiet while the code
 * itself writes several fields at once. The picker panel shows the predefined items of the item
 * file in StringGrid1; choosing an item copies its name and amount into the line the panel was
 * opened for. Adding or deleting an item writes the list back.
 */
#include "payrecord/ui/Mainus.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QTableWidget>

#include "data/DB_Acs.h"
#include "payrecord/actions.h"
#include "payrecord/store.h"
#include "rtl/convert.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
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
    buildLayout();
}

TfrmMainus::~TfrmMainus() = default;

void TfrmMainus::FormCreate() {
    setEnterMovesFocus(true);
    DBNavigator1->setCaptions({QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"),
                               QStringLiteral("&L 最後"), QStringLiteral("&A 追加"), QStringLiteral("&D 削除"),
                               QStringLiteral("&E 編集"), QStringLiteral("&O 登録"), QStringLiteral("&C 取消"),
                               QStringLiteral("&R 更新")});
    // The item file is looked for in the working directory at the time the window is created.
    folder_ = std::filesystem::current_path();
    for (int n = 0; n < 10; ++n) {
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
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this] { ui::guard([this] { Act_SG_NoExecute(); }); });

    // Totals follow every change of a line's amount (set up first: a broken
    // item list below ends this step with its message).
    observer_ = dm_.DS_minus_dat.onDataChange([this](db::Field* f) {
        if (!f || totalling_) return;
        const std::string& name = f->fieldName();
        if (name.rfind("M_KING_", 0) != 0) return;
        const int line = name.back() - '0';
        ui::guard([this, line] { amountChanged(line); });
    });
    // The grid starts with the heading row and five rows in all.
    setGridRows({{"No", "差引項目", "差引金額"}}, 5);
    payrecord::deleteEmptySlips(dm_.ADOConnection1);
    // Loading the item list can throw at the end of this step, after everything above is already
    // set up.
    Act_SG_ShowExecute();
}

void TfrmMainus::FormDestroy() {
    // The observer is removed here, so a data change after the window is destroyed does not reach
    // it.
    if (observer_) dm_.DS_minus_dat.removeObserver(observer_);
    observer_ = 0;
}

void TfrmMainus::FormShow() {
    db::Connection& c = dm_.ADOConnection1;
    // The count is taken before the filter is set, so it decides whether a slip already exists for
    // this key and employee.
    const int count = payrecord::countSlips(c, origin_.key, origin_.employeeNo);
    payrecord::showSlip(dm_.minus_dat, origin_.key, origin_.employeeNo);
    for (int n = 0; n < 10; ++n)
        CheckBoxes[n]->setEnabled(!dm_.minus_dat.isEmpty() &&
                                  payrecord::yenOf(dm_.minus_dat, ("M_KING_" + std::to_string(n)).c_str()) > 0);
    if (count > 0) return;
    try {
        // totalling_ is set so that filling the new slip's fields does not start a total for each
        // field.
        totalling_ = true;
        payrecord::startSlip(c, dm_.minus_dat, origin_);
        totalling_ = false;
    } catch (const payrecord::RecordError& e) {
        totalling_ = false;
        // A refusal such as a full slip table is shown as a message, and the window stays open.
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

bool TfrmMainus::hasUnpostedChanges() const {
    const db::Dataset& s = dm_.minus_dat;
    // Nothing is unposted when the dataset is closed or in browse mode.
    if (!s.active() || s.state() == db::DatasetState::Browse) return false;
    if (s.modified()) return true;
    const QList<ui::DBEdit*> edits = findChildren<ui::DBEdit*>();
    // Text typed into an edit but not yet put into its field also counts as a change.
    return std::any_of(edits.begin(), edits.end(), [](const ui::DBEdit* e) { return e->hasPendingEdit(); });
}

void TfrmMainus::closeEvent(QCloseEvent* event) {
    if (hasUnpostedChanges()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        ui::showMessage(QStringLiteral("データを確定してから終了して下さい。"));
        return;
    }
    ui::Form::closeEvent(event);
}

void TfrmMainus::FormClose(ui::CloseAction& action) {
    (void)action;
    // Closing the dataset here means the next show opens and filters it again.
    if (dm_.minus_dat.active()) dm_.minus_dat.close();
}

void TfrmMainus::amountChanged(int line) {
    db::Dataset& s = dm_.minus_dat;
    // Without a current row there is no slip to total.
    if (!payrecord::hasCurrentRow(s)) return;
    CheckBoxes[line]->setEnabled(payrecord::yenOf(s, ("M_KING_" + std::to_string(line)).c_str()) > 0);
    Act_kingExecute();
}

void TfrmMainus::Act_kingExecute() {
    totalling_ = true;
    // The flag is reset even when the totals throw, and the error is then passed on.
    try {
        payrecord::updateSlipTotals(dm_.minus_dat);
    } catch (...) {
        totalling_ = false;
        throw;
    }
    totalling_ = false;
}

// Every click on any tick box flips the clear button's enabled state, whatever the box's checked
// state.
void TfrmMainus::Act_CB_CLExecute() { btnClear->setEnabled(!btnClear->isEnabled()); }

void TfrmMainus::btnClearClick() {
    db::Dataset& s = dm_.minus_dat;
    if (!payrecord::hasCurrentRow(s)) return;
    // The per-field totals are suppressed while the ticked lines are cleared; one total is
    // computed at the end instead.
    totalling_ = true;
    for (int n = 0; n < 10; ++n) {
        if (!CheckBoxes[n]->isChecked()) continue;
        if (s.state() == db::DatasetState::Browse) s.edit();
        s.fieldByName("M_DAT_" + std::to_string(n)).clear();
        s.fieldByName("M_KING_" + std::to_string(n)).setAsInteger(0);
        CheckBoxes[n]->setEnabled(false);  // as for any amount of 0
    }
    totalling_ = false;
    for (QCheckBox* box : CheckBoxes) box->setChecked(false);
    btnClear->setEnabled(false);
    Act_kingExecute();
}

void TfrmMainus::btnSPClick(int line) {
    // The line is kept as text because it becomes the suffix of the field names in btnOKClick.
    line_ = num(line);
    Panel2->show();
}

void TfrmMainus::btnOKClick() {
    if (line_.isEmpty()) return;
    // With no current row, or a cell without an item, the name and amount read as empty.
    const int r = StringGrid1->currentRow();
    auto cell = [this, r](int c) {
        const QTableWidgetItem* item = r >= 0 ? StringGrid1->item(r, c) : nullptr;
        return item ? rtl::fromQString(item->text()) : std::string();
    };
    const int amount = rtl::strToInt(cell(2));
    db::Dataset& s = dm_.minus_dat;
    if (!s.active()) return;
    if (s.state() == db::DatasetState::Browse) s.edit();
    const std::string n = rtl::fromQString(line_);
    // The line takes the picker row as its item number (r + 1). Writing the amount triggers the
    // observer, which recomputes the totals.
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

payrecord::ItemGrid TfrmMainus::gridRows() const {
    payrecord::ItemGrid rows;
    // Every grid row gives three cells; a missing item gives an empty cell.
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
    // Signals are blocked so that filling the grid does not start renumbering through cellChanged.
    const QSignalBlocker block(StringGrid1);
    StringGrid1->clearContents();
    // The grid keeps at least one row. Rows beyond the row count are not shown.
    StringGrid1->setRowCount(std::max<int>(rowCount, 1));
    for (std::size_t r = 0; r < rows.size() && static_cast<int>(r) < StringGrid1->rowCount(); ++r)
        for (int c = 0; c < 3 && c < static_cast<int>(rows[r].size()); ++c)
            StringGrid1->setItem(static_cast<int>(r), c, new QTableWidgetItem(rtl::toQString(rows[r][c])));
    for (int c = 0; c < 3; ++c)
        if (QTableWidgetItem* head = StringGrid1->item(0, c)) head->setFlags(head->flags() & ~Qt::ItemIsEditable);
}

void TfrmMainus::Act_SG_ShowExecute() {
    // When the file is missing, saving the current grid creates it.
    if (std::filesystem::exists(itemFile())) Act_SG_ReadExecute();
    else Act_SG_WriteExecute();
}

void TfrmMainus::Act_SG_ReadExecute() {
    payrecord::ItemGrid partial;
    try {
        const payrecord::ItemGrid rows = payrecord::readItems(itemFile(), &partial);
        // The extra row leaves one empty row for a new item.
        setGridRows(rows, static_cast<int>(rows.size()) + 1);
    } catch (const rtl::ListIndexError&) {
        // The rows before the short line stay; the row count does not change.
        const payrecord::ItemGrid& shown = partial;
        // The grid keeps its current number of rows, or as many as were read when that is more.
        // The error is then passed on to the caller.
        setGridRows(shown, std::max<int>(StringGrid1->rowCount(), static_cast<int>(shown.size())));
        throw;
    }
}

void TfrmMainus::Act_SG_WriteExecute() {
    payrecord::ItemGrid rows = gridRows();
    const int written = payrecord::writeItems(itemFile(), rows);
    // The rows as saved, then at least one empty row; the grid never shrinks
    // below the rows it had.
    payrecord::ItemGrid kept;
    // Same filter as writeItems. For example, a grid of 6 rows with 2 named items writes 3 lines,
    // and the grid stays at max(4, 6) = 6 rows.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (r == 0 || !rows[r][1].empty()) kept.push_back(rows[r]);
    setGridRows(kept, std::max(written + 1, StringGrid1->rowCount()));
}

void TfrmMainus::Act_SG_DelExecute() {
    const int r = StringGrid1->currentRow();
    // The heading row (0) and a missing selection (-1) are never removed.
    if (r <= 0) return;
    StringGrid1->removeRow(r);
}

void TfrmMainus::Act_SG_NoExecute() {
    payrecord::ItemGrid rows = gridRows();
    payrecord::renumberItems(rows);
    // Blocked so that writing the numbers does not start this handler again through cellChanged.
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        if (rows[r][1].empty()) break;
        StringGrid1->setItem(r, 0, new QTableWidgetItem(rtl::toQString(rows[r][0])));
    }
}

void TfrmMainus::btnAddClick() {
    // The rows are renumbered before they are saved.
    Act_SG_NoExecute();
    Act_SG_WriteExecute();
}

void TfrmMainus::btnDelClick() {
    Act_SG_DelExecute();
    Act_SG_WriteExecute();
}

void TfrmMainus::btnInsClick() {
    // A new row goes above the current row, but never above the heading; with no selection it goes
    // at row 1.
    const int r = std::max(1, StringGrid1->currentRow());
    StringGrid1->insertRow(r);
}

// Closing goes through closeEvent, which keeps the window open while the slip has unposted
// changes.
void TfrmMainus::btnCloseClick() { close(); }
