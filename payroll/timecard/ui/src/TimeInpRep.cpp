/*
 * Builds the attendance book: a read-only grid of the TimeCardInp query beside bound edit fields,
 * a calendar and a navigator, all on DSTimeCardInp. FormShow fills the employee box, starts the
 * shared PunchChecks and loads the list. Choosing an employee writes its card into the hidden
 * Edit1, which btnSQL_doClick uses to load that employee's punches and DBEdit1Enter uses to fill a
 * new row's card. The navigator handlers move the focus around an action so that leaving a field
 * runs its check and entering IDコード runs again afterwards. FormClose closes the query and stops
 * the checks.
 */
#include "timecard/ui/TimeInpRep.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "data/punches.h"
#include "mainlink/ui/mainlink.h"
#include "rtl/clock.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "rtl/strings.h"
#include "timecard/punchtable.h"
#include "timecard/timecardrules.h"
#include "timecard/ui/punchchecks.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

namespace {}  // namespace

QString TfrmTimeInpRep::allEmployees() { return QStringLiteral("全社員"); }

// dm_ is declared before checks_, so checks_ receives the bound TimeCardInp query.
TfrmTimeInpRep::TfrmTimeInpRep(QWidget* parent, data::TDataModule1* dm)
    : ui::Form(QStringLiteral("frmTimeInpRep"), parent),
      dm_(data::dataModule(dm)),
      checks_(std::make_unique<timecard::PunchChecks>(*this, dm_.TimeCardInp)) {
    setWindowTitle(QStringLiteral("出勤簿"));
    setFont(ui::defaultFont());

    QHBoxLayout* bar = buildTopBar();
    buildGrid();
    QGridLayout* right = buildPunchEditor();

    auto* body = new QHBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addLayout(right);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addLayout(body, 1);

    setTabOrder(ComboBox1, btnSeek);
    setTabOrder(btnSeek, Button1);
    setTabOrder(Button1, DBGrid1);
    setTabOrder(DBGrid1, DBEdit1);
    setTabOrder(DBEdit1, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
    setTabOrder(DBEdit5, DBEdit6);
    setTabOrder(DBEdit6, DBEdit7);
    setTabOrder(DBEdit7, DBComboBox1);
    setTabOrder(DBComboBox1, MonthCalendar1);
    setTabOrder(MonthCalendar1, btnGetMD);
    setTabOrder(btnGetMD, btnClose);
    resize(760, 520);
}

// The employee choice and the delete button.
QHBoxLayout* TfrmTimeInpRep::buildTopBar() {
    ComboBox1 = new ui::ComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->setMinimumWidth(180);
    btnSeek = new ui::Button(QStringLiteral("btnSeek"), QStringLiteral("&E 社員検索"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Edit1 stays hidden: it only carries the chosen employee's card between the handlers.
    Edit1->hide();
    btnSQL_do = new ui::Button(QStringLiteral("btnSQL_do"), QStringLiteral("SQL"), this);
    // Hidden as well; its handler is called directly by FormShow, ComboBox1Change and
    // Button1Click.
    btnSQL_do->hide();
    Button1 = new ui::Button(QStringLiteral("Button1"), QStringLiteral("&R データ削除"), this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(ui::makeLabel(QStringLiteral("Label1"), QStringLiteral("社員選択"), ComboBox1, this));
    bar->addWidget(ComboBox1);
    bar->addWidget(btnSeek);
    bar->addWidget(Edit1);
    bar->addWidget(btnSQL_do);
    bar->addStretch();
    bar->addWidget(Button1);
    return bar;
}

// Every punch of the current load.
void TfrmTimeInpRep::buildGrid() {
    db::DataSource* src = &dm_.DSTimeCardInp;
    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setColumns({{QStringLiteral("IDコード"), QStringLiteral("IDコード"), 70, true, true, false},
                         {QStringLiteral("E_NAME"), QStringLiteral("氏名"), 100, true, true, false},
                         {QStringLiteral("月"), QStringLiteral("月"), 32, true, true, false},
                         {QStringLiteral("日"), QStringLiteral("日"), 32, true, true, false},
                         {QStringLiteral("時"), QStringLiteral("時"), 32, true, true, false},
                         {QStringLiteral("分"), QStringLiteral("分"), 32, true, true, false},
                         {QStringLiteral("入退"), QStringLiteral("入退"), 36, true, true, false},
                         {QStringLiteral("InOut_flg"), QStringLiteral("出退"), 48, true, true, false}});
    // Read-only with whole-row selection, so rows are corrected only through the edit fields on
    // the right.
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(src);
    DBGrid1->setMinimumWidth(420);
    DBGrid1->setAccessibleName(QStringLiteral("タイムカード"));
}

// The current punch, the calendar and the navigator.
QGridLayout* TfrmTimeInpRep::buildPunchEditor() {
    db::DataSource* src = &dm_.DSTimeCardInp;
    auto bound = [this, src](const char* name, const char* field, int width) {
        ui::DBEdit* e = ui::makeDBEdit(QString::fromLatin1(name), src, QString::fromUtf8(field), this);
        e->setFixedWidth(width);
        return e;
    };
    DBEdit1 = bound("DBEdit1", "IDコード", 90);
    DBLookupComboBox1 = bound("DBLookupComboBox1", "E_NAME", 150);
    DBEdit2 = bound("DBEdit2", "InOut_flg", 50);
    DBEdit4 = bound("DBEdit4", "月", 36);
    DBEdit5 = bound("DBEdit5", "日", 36);
    DBEdit6 = bound("DBEdit6", "時", 36);
    DBEdit7 = bound("DBEdit7", "分", 36);
    // Click-only focus keeps the name and the in/out word out of the tab chain; DBEdit2 still
    // serves the navigator handlers as a place to move the focus through.
    DBLookupComboBox1->setFocusPolicy(Qt::ClickFocus);
    DBEdit2->setFocusPolicy(Qt::ClickFocus);
    DBLookupComboBox1->setAccessibleName(QStringLiteral("氏名"));
    DBEdit2->setAccessibleName(QStringLiteral("出退"));
    DBComboBox1 = new ui::DBComboBox(QStringLiteral("DBComboBox1"), this);
    DBComboBox1->setDataSource(src);
    DBComboBox1->setDataField(QStringLiteral("入退"));
    // The same two values that isInOutFlag accepts.
    DBComboBox1->setItems({QStringLiteral("0"), QStringLiteral("1")});
    DBComboBox1->setFixedWidth(60);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    MonthCalendar1->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setSelectedDate(rtl::toQDate(rtl::today()));
    MonthCalendar1->setAccessibleName(QStringLiteral("カレンダー"));
    btnGetMD = new ui::Button(QStringLiteral("btnGetMD"), QStringLiteral("カレンダーより日付取込"), this);
    btnClose = new ui::Button(QStringLiteral("btnClose"), QStringLiteral("&Q 閉じる"), this);
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    DBNavigator1->setDataSource(src);
    DBNavigator1->setCaptions({QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"),
                               QStringLiteral("&L 最後"), QStringLiteral("追加"), QStringLiteral("削除"),
                               QStringLiteral("&E 編集"), QStringLiteral("登録"), QStringLiteral("取消"),
                               QStringLiteral("&R 更新")});
    // Unlike the time-card entry's panel, insert is offered: rows are added here through the
    // navigator.
    DBNavigator1->setVisibleButtons(
        {ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});

    auto* right = new QGridLayout;
    int row = 0;
    // row is captured by reference and advanced after each line, so the seven calls below fill
    // rows 0..6 in order.
    auto line = [&](const char* label, const char* labelName, QWidget* control, QWidget* beside = nullptr) {
        right->addWidget(ui::makeLabel(QString::fromLatin1(labelName), QString::fromUtf8(label), control, this), row,
                         0);
        auto* h = new QHBoxLayout;
        h->addWidget(control);
        if (beside) h->addWidget(beside);
        h->addStretch();
        right->addLayout(h, row, 1);
        ++row;
    };
    line("IDコード", "Label2", DBEdit1, DBLookupComboBox1);
    line("出退", "Label3", DBEdit2);
    line("月", "Label4", DBEdit4);
    line("日", "Label5", DBEdit5);
    line("時", "Label6", DBEdit6);
    line("分", "Label7", DBEdit7);
    line("入退", "Label8", DBComboBox1);
    right->addWidget(MonthCalendar1, row++, 0, 1, 2);
    auto* calButtons = new QHBoxLayout;
    calButtons->addWidget(btnGetMD);
    calButtons->addStretch();
    calButtons->addWidget(btnClose);
    right->addLayout(calButtons, row++, 0, 1, 2);
    right->addWidget(DBNavigator1, row++, 0, 1, 2);
    // The stretch goes on the row after the navigator, keeping everything above it pressed to the
    // top.
    right->setRowStretch(row, 1);
    return right;
}

void TfrmTimeInpRep::FormCreate() {
    // Enter moves to the next field and goes no further, so nothing beeps.
    setEnterMovesFocus(true);
    ComboBox1->setOnChange([this] { ComboBox1Change(); });
    btnSQL_do->setOnClick([this] { btnSQL_doClick(); });
    setOnEnter(DBEdit1, [this] { DBEdit1Enter(); });
    // Month to minute are bound to the right-hand edits and the flag to the combo box, where a
    // refusal puts the focus back.
    checks_->bind(timecard::PunchField::Month, DBEdit4);
    checks_->bind(timecard::PunchField::Day, DBEdit5);
    checks_->bind(timecard::PunchField::Hour, DBEdit6);
    checks_->bind(timecard::PunchField::Minute, DBEdit7);
    checks_->bind(timecard::PunchField::InOut, DBComboBox1);
    btnGetMD->setOnClick([this] { btnGetMDClick(); });
    Button1->setOnClick([this] { Button1Click(); });
    DBNavigator1->setBeforeAction([this](ui::NavButton b) { DBNavigator1BeforeAction(b); });
    DBNavigator1->setOnClick([this](ui::NavButton b) { DBNavigator1Click(b); });
    btnSeek->setOnClick([this] { btnSeekClick(); });
    btnClose->setOnClick([this] { btnCloseClick(); });
}

void TfrmTimeInpRep::FormShow() {
    // allEmployees() is passed as the text that stands for every employee; allChosen() compares
    // the box with the same text.
    mainlink::fillEmployeeBox(*ComboBox1, dm_, allEmployees());
    // However the post comes: the navigator, a move to another row, the
    // save question on close.
    checks_->start();
    btnSQL_doClick();
}

// A plain text comparison: typing 全社員 by hand also chooses every employee.
bool TfrmTimeInpRep::allChosen() const { return ComboBox1->text() == allEmployees(); }

// With every employee chosen, Edit1 keeps its last card, but btnSQL_doClick then ignores it.
void TfrmTimeInpRep::ComboBox1Change() {
    if (!allChosen()) {
        // A name that is being typed, or that no employee in service has,
        // chooses nobody: the list goes empty instead of failing.
        Edit1->setText(rtl::toQString(timecard::cardOfEmployeeInService(dm_, rtl::fromQString(ComboBox1->text()))));
    }
    btnSQL_doClick();
}

void TfrmTimeInpRep::btnSQL_doClick() {
    db::Query& q = dm_.TimeCardInp;
    // A row being corrected is kept, as moving to another row would keep it.
    if (q.active()) q.checkBrowseMode();
    // nullopt loads the punches of every employee; otherwise only those of the card in Edit1 are
    // loaded.
    data::openPunchList(dm_, allChosen() ? std::nullopt : std::optional(rtl::fromQString(Edit1->text())));
}

// Fills in the card of a row that has none from the chosen employee, e.g. a row just inserted by
// the navigator; with every employee chosen, the card is typed by hand.
void TfrmTimeInpRep::DBEdit1Enter() {
    db::Query& q = dm_.TimeCardInp;
    if (!q.active() || allChosen()) return;
    // Only a row that exists or is being added: entering the field of an
    // empty list must not start a row by itself.
    if (q.isEmpty() && q.state() != db::DatasetState::Insert) return;
    // A card already set is left as it is, so entering the field of an existing punch never
    // changes its employee.
    if (!q["IDコード"].isNull()) return;
    q.edit();
    q["IDコード"].setAsString(rtl::fromQString(Edit1->text()));
}

// Each exit handler runs the single-field check, which on refusal shows the message and aborts
// silently.
void TfrmTimeInpRep::DBEdit4Exit() { checks_->checkField(timecard::PunchField::Month); }
void TfrmTimeInpRep::DBEdit5Exit() { checks_->checkField(timecard::PunchField::Day); }
void TfrmTimeInpRep::DBEdit6Exit() { checks_->checkField(timecard::PunchField::Hour); }
void TfrmTimeInpRep::DBEdit7Exit() { checks_->checkField(timecard::PunchField::Minute); }

// Writes the calendar's month and day into the current row as two-digit text, month 3 as "03"; a
// row without a month takes them at once, one that has a month only after a yes. With no open
// query only the focus moves on to the hour.
void TfrmTimeInpRep::btnGetMDClick() {
    db::Query& q = dm_.TimeCardInp;
    const QDate date = MonthCalendar1->selectedDate();
    const std::string mm = rtl::twoDigits(date.month());
    const std::string dd = rtl::twoDigits(date.day());
    if (q.active()) {
        const bool fresh = q["月"].isNull();
        if (fresh || ui::askYesNo(QStringLiteral("日付を変更していいですか？"), QStringLiteral("日付データ"))) {
            q.edit();
            q["月"].setAsString(mm);
            q["日"].setAsString(dd);
        }
    }
    moveFocusTo(DBEdit6);
}

// Deletes every punch regardless of the employee chosen, after one confirmation, and does nothing
// when the count is zero or below.
void TfrmTimeInpRep::Button1Click() {
    if (data::countPunches(dm_) <= 0) return;
    if (!ui::askYesNo(QStringLiteral("タイムカードの一時データを削除しますか？"), QStringLiteral("日付データ"))) return;
    data::deleteAllPunches(dm_);
    // A row being added or corrected is gone with the others.
    if (dm_.TimeCardInp.active()) dm_.TimeCardInp.cancel();
    // The list shows what is left, not the rows just deleted.
    btnSQL_doClick();
}

// Example: with a month present the focus moves to DBEdit1; on a fresh row it goes to DBEdit2, so
// that the click handler afterwards can move it on to DBEdit1 and fire DBEdit1Enter.
void TfrmTimeInpRep::DBNavigator1BeforeAction(ui::NavButton) {
    db::Query& q = dm_.TimeCardInp;
    // noMonth is also true when the query is closed, so the column is never read from an inactive
    // query.
    const bool noMonth = !q.active() || q["月"].isNull();
    // Leaving the field runs its check; a refused value stops the action.
    if (!moveFocusTo(noMonth ? static_cast<QWidget*>(DBEdit2) : DBEdit1)) rtl::abortSilently();
}

// Runs after the action; on a row without a month, such as one just inserted, the focus passes
// through DBEdit2 first, and a refused move stops there.
void TfrmTimeInpRep::DBNavigator1Click(ui::NavButton) {
    db::Query& q = dm_.TimeCardInp;
    const bool noMonth = !q.active() || q["月"].isNull();
    // By way of the in/out word, so that entering IDコード runs again.
    if (noMonth && !moveFocusTo(DBEdit2)) return;
    moveFocusTo(DBEdit1);
}

void TfrmTimeInpRep::btnSeekClick() { mainlink::showEmployeePicker(QStringLiteral("TimeInpRep")); }

void TfrmTimeInpRep::btnCloseClick() { close(); }

void TfrmTimeInpRep::FormClose(ui::CloseAction& action) {
    (void)action;
    // The query reopens on the next FormShow through btnSQL_doClick.
    dm_.TimeCardInp.close();
    checks_->stop();
}

TfrmTimeInpRep::~TfrmTimeInpRep() = default;
