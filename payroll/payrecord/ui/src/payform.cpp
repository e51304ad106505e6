/*
 * Provides the base shared by the salary and bonus pay-record windows, all working on the data
 * module's sum_tran rows. The constructor builds the layout, and FormCreate wires the shared
 * buttons, the double-click filter on every edit in edits_ and the default-filling exit and enter
 * handlers. master_ holds the row's employee master, refreshed by Act_emp_tankaExecute and read by
 * count marking and the calculator dialogs. busy_, set through Busy during new sets, batches and
 * other bulk writes, makes the field handlers skip. showRefusal shows a message and then calls
 * rtl::abortSilently.
 */
#include "payrecord/ui/payform.h"

#include <QEvent>

#include "data/DB_Acs.h"
#include "data/queries.h"
#include "mainlink/ui/mainlink.h"
#include "payformrows.h"
#include "payrecord/ui/calcdialogs.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "timekinds/timekinds.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/windows.h"

namespace {

// Unit amount and kind of allowance 1..8 (index 0..7) or deduction 1..3 (8..10).
std::pair<long long, std::string> countUnit(const payrecord::WorkingMaster& m, int index) {
    // Indexes below 8 read the allowance arrays, and 8 to 10 read the deduction arrays from 0;
    // index 9 gives skingUnit[1] and skingKind[1].
    if (index < 8) return {m.gkingUnit[index], m.gkingKind[index]};
    return {m.skingUnit[index - 8], m.skingKind[index - 8]};
}

}  // namespace

void showRefusal(const char* text) {
    ui::showMessage(QString::fromUtf8(text));
    rtl::abortSilently();
}

TPayForm::TPayForm(const QString& name, const QString& caption, bool bonus, QWidget* parent, data::TDataModule1* dm)
    : ui::Form(name, parent), dm_(data::dataModule(dm)), bonus_(bonus) {
    setWindowTitle(caption);
    setFont(ui::defaultFont());
    buildLayout();
}

TPayForm::~TPayForm() = default;

ui::DBEdit* TPayForm::edit(const QString& objectName) const {
    const auto it = edits_.find(objectName);
    // Returns null for an unknown name. Act_ChangeExecute uses the result without a check, so its
    // four names must exist.
    return it == edits_.end() ? nullptr : it->second;
}

ui::DBEdit* TPayForm::editOf(const QString& field) const {
    // Searches the edits one by one and returns the first whose data field matches.
    for (const auto& [name, e] : edits_)
        if (e->dataField() == field) return e;
    return nullptr;
}

db::Dataset& TPayForm::rows() { return dm_.sum_tran; }
db::Connection& TPayForm::connection() { return dm_.ADOConnection1; }

void TPayForm::FormCreate() {
    // A double-click on a field goes to fieldDblClick().
    for (const auto& [name, e] : edits_) e->installEventFilter(this);
    setEnterMovesFocus(true);
    const QStringList first = {QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"),
                               QStringLiteral("&L 最後")};
    DBNavigator1->setCaptions(first + QStringList{QStringLiteral("追加"), QStringLiteral("削除"),
                                                  QStringLiteral("&E 編集"), QStringLiteral("登録"),
                                                  QStringLiteral("取消"), QStringLiteral("&R 更新")});
    // The bonus form gets the &L shortcut on 最後, while the salary form shows it without one.
    DBNavigator2->setCaptions({QStringLiteral("&F 先頭"), QStringLiteral("前へ"), QStringLiteral("次へ"),
                               bonus_ ? QStringLiteral("&L 最後") : QStringLiteral("最後"), QStringLiteral("&A 追加"),
                               QStringLiteral("&D 削除"), QStringLiteral("&E 編集"), QStringLiteral("&O 登録"),
                               QStringLiteral("&C 取消"), QStringLiteral("&R 更新")});
    btnSeek->setOnClick([this] { btnSeekClick(); });
    btnClose->setOnClick([this] { btnCloseClick(); });
    setOnExit(DBEdit60, [this] { Act_DaysExecute(); });
    // Leaving DBEdit5, DBEdit6 or DBEdit7 while its field is null sets that field to 0.
    for (ui::DBEdit* e : {DBEdit5, DBEdit6, DBEdit7})
        setOnExit(e, [this, e] {
            if (!payrecord::hasCurrentRow(rows()) || busy_) return;
            db::Field& f = rows().fieldByName(rtl::fromQString(e->dataField()));
            if (!f.isNull()) return;
            if (rows().state() == db::DatasetState::Browse) rows().edit();
            f.setAsInteger(0);
        });
    // Only a row that is there gets the key: on an empty list entering the
    // field starts no row (a record is made by typing, the navigator or
    // "新規セット", never by moving the focus).
    auto keyDefault = [this] {
        if (!payrecord::hasCurrentRow(rows()) || busy_) return;
        db::Field& f = rows().fieldByName("S_DATE");
        if (!f.isNull() && !f.asString().empty()) return;
        if (rows().state() == db::DatasetState::Browse) rows().edit();
        f.setAsString(key_);
    };
    setOnEnter(DBEdit3, keyDefault);
    setOnExit(DBEdit3, keyDefault);

    if (!dm_.emp_tanka.active()) dm_.emp_tanka.open();
    if (!dm_.Qtitle_mas.active()) dm_.Qtitle_mas.open();
}

// A double-click on a DBEdit runs fieldDblClick and is consumed. Every other event goes to the
// base filter.
bool TPayForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* e = qobject_cast<ui::DBEdit*>(watched)) {
            ui::guard([&] { fieldDblClick(e); });
            return true;
        }
    return ui::Form::eventFilter(watched, event);
}

void TPayForm::Act_emp_tankaExecute() {
    if (!rows().active()) return;
    // master_ is replaced only when a master is found; otherwise the previous one is kept.
    if (std::optional<payrecord::WorkingMaster> m = payrecord::masterOfRow(connection(), rows())) master_ = *m;
}

void TPayForm::Act_ChangeExecute() {
    // A print layout of "1" disables the four edits, and any other value enables them.
    const bool enabled = data::readPrintLayout(dm_) != "1";
    for (const char* name : {"DBEdit35", "DBEdit36", "DBEdit44", "DBEdit45"})
        edit(QString::fromLatin1(name))->setEnabled(enabled);
}

void TPayForm::Act_DaysExecute() {
    if (!payrecord::hasCurrentRow(rows()) || busy_) return;
    db::Dataset& s = rows();
    // When absenceDays returns no value, S_DAY4 is left as it is.
    const std::optional<payrecord::Days> absence =
        payrecord::absenceDays(payrecord::daysOf(s, "S_DAY1"), payrecord::daysOf(s, "S_DAYS"),
                               payrecord::daysOf(s, "S_DAY2"), payrecord::daysOf(s, "S_DAY4"));
    if (!absence) return;
    if (s.state() == db::DatasetState::Browse) s.edit();
    s.fieldByName("S_DAY4").setAsInteger(absence->count());
}

void TPayForm::Act_Null_SetExecute() {
    if (payrecord::hasCurrentRow(rows())) payrecord::nullSet(rows());
}

void TPayForm::markCountFields() {
    // The colour is computed once, from the palette of the first form that marks, at 160%
    // brightness.
    static const QColor marked = palette().color(QPalette::Active, QPalette::Highlight).lighter(160);
    for (const payform::ItemRow& it : payform::kItemRows) {
        if (it.unit < 0) continue;
        const auto [unit, kind] = countUnit(master_, it.unit);
        // Only edits whose unit is positive and whose kind is "0" are coloured. This method never
        // resets the colour, so an edit marked earlier keeps it.
        if (unit > 0 && kind == "0") {
            ui::DBEdit* e = edit(QString::fromLatin1(it.valueEdit));
            QPalette p = e->palette();
            p.setColor(QPalette::Base, marked);
            e->setPalette(p);
        }
    }
}

void TPayForm::fieldDblClick(ui::DBEdit* field) {
    if (!payrecord::hasCurrentRow(rows())) return;
    const QString name = field->objectName();
    auto open = [this](const QString& dialog, const char* kind, long long price) {
        // A unit price of zero or less opens nothing.
        if (price <= 0) return;
        // The dialog is looked up by name among the top-level windows; if it is not a TCalcDialog,
        // nothing opens.
        if (auto* d = qobject_cast<TCalcDialog*>(ui::topLevelWindow(dialog)))
            d->openFor(QString::fromLatin1(kind), price, rows());
    };
    // Time rows are checked first, and a match returns even when no dialog opens.
    for (const payform::TimeRow& t : payform::kTimeRows)
        if (name == QLatin1String(t.minutesEdit)) {
            open(QStringLiteral("DlgCalcTime"), timekinds::kColumns[t.kind].minutes, master_.timeRates[t.kind]);
            return;
        }
    for (const payform::ItemRow& it : payform::kItemRows)
        if (it.unit >= 0 && name == QLatin1String(it.valueEdit)) {
            const auto [unit, kind] = countUnit(master_, it.unit);
            // The count dialog opens only for kind "0", the same rule that markCountFields uses
            // for colouring.
            if (kind == "0") open(QStringLiteral("DlgCalcCount"), it.captionField, unit);
            return;
        }
}

void TPayForm::btnSeekClick() { mainlink::showEmployeePicker(QStringLiteral("Total")); }

void TPayForm::btnCloseClick() { close(); }

void TPayForm::newSet(const std::string& key, bool bonus) {
    // The question is asked only when records already exist for the key, and No leaves them
    // untouched.
    if (data::countPayRecords(dm_, key) > 0 &&
        !ui::askYesNo(QStringLiteral("既存のデータがあります。上書きしますか？"), QStringLiteral("確認")))
        return;
    const Busy busy(busy_);
    payrecord::replaceWithNewRows(connection(), rows(), key, bonus);
}

// busy_ is released before the focus moves, so DBEdit3's enter handler runs normally. A non-empty
// stoppedBy is then shown through showRefusal.
void TPayForm::runBatch(const std::function<payrecord::BatchResult()>& batch) {
    payrecord::BatchResult result;
    {
        const Busy busy(busy_);
        result = batch();
    }
    DBEdit3->setFocus();
    if (!result.stoppedBy.empty()) showRefusal(result.stoppedBy.c_str());
}
