// The pay windows' components as they are laid out: key and employee, the
// attendance sums, the six time kinds, allowances and deductions under their
// captions, transport, taxes, insurance and totals, the day counts, the grid,
// the navigators and the buttons. The constructor calls buildLayout(); the
// handlers and their wiring live in payform.cpp.
#include "payrecord/ui/payform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "payformrows.h"
#include "timekinds/timekinds.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"

// Creates every control first and then stacks the row layouts from top to bottom, with the grid
// and status bar last. buildGrid and buildCommands create DBGrid1 and StatusBar1 as members rather
// than returning them, so both calls must come before the addWidget calls below.
void TPayForm::buildLayout() {
    QLayout* head = buildHeader();
    QLayout* sums = buildSums();
    QLayout* times = buildTimes();
    QLayout* items = buildItems();
    QLayout* totals = buildTotals();
    QLayout* days = buildDays();
    buildGrid();
    QLayout* buttons = buildCommands();

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(head);
    lay->addLayout(sums);
    lay->addLayout(times);
    lay->addLayout(items);
    lay->addLayout(totals);
    lay->addLayout(days);
    lay->addLayout(buttons);
    // Stretch factor 1 gives the grid all extra vertical space, so the row layouts keep their
    // natural height when the window grows.
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(StatusBar1);
    resize(1000, 640);
}

// Creates a data-bound edit on `field` and stores it in edits_ under `name`. buildDays later
// passes that same name to edit(), so a second call with the same name replaces the earlier entry.
// A caption edit reads dm_.DSQtitle_mas, is 72 wide, is read-only and is skipped by focus. Every
// other edit is 80 wide and binds to the pay record in dm_.DSsum_tran.
ui::DBEdit* TPayForm::addEdit(const char* name, const char* field, bool caption) {
    db::DataSource* source = caption ? &dm_.DSQtitle_mas : &dm_.DSsum_tran;
    ui::DBEdit* e = ui::makeDBEdit(QString::fromLatin1(name), source, QString::fromLatin1(field), this);
    e->setFixedWidth(caption ? 72 : 80);
    if (caption) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    e->setAccessibleName(QString::fromLatin1(field));
    edits_[QString::fromLatin1(name)] = e;
    return e;
}

// The combo box lists E_NAME from dm_.DSemp_tanka but writes the chosen E_NO into S_TANCOD, the
// same field DBEdit2 edits. Picking a name and typing an ID therefore change one value. In bonus
// mode the first caption reads 支給区分 instead of 月度.
QLayout* TPayForm::buildHeader() {
    DBEdit3 = addEdit("DBEdit3", "S_DATE");
    DBEdit2 = addEdit("DBEdit2", "S_TANCOD");
    DBLookupComboBox1 = new ui::DBLookupComboBox(QStringLiteral("DBLookupComboBox1"), this);
    DBLookupComboBox1->setListSource(&dm_.DSemp_tanka);
    DBLookupComboBox1->setKeyField(QStringLiteral("E_NO"));
    DBLookupComboBox1->setListField(QStringLiteral("E_NAME"));
    DBLookupComboBox1->setDataSource(&dm_.DSsum_tran);
    DBLookupComboBox1->setDataField(QStringLiteral("S_TANCOD"));
    DBLookupComboBox1->setAccessibleName(QStringLiteral("氏名"));
    DBLookupComboBox1->setMinimumWidth(140);
    btnSeek = new ui::Button(QStringLiteral("btnSeek"), QStringLiteral("&E 社員検索"), this);

    auto* head = new QHBoxLayout;
    head->addWidget(ui::makeLabel(QStringLiteral("Label1"),
                                  bonus_ ? QStringLiteral("支給区分") : QStringLiteral("月度"), DBEdit3, this));
    head->addWidget(DBEdit3);
    head->addWidget(ui::makeLabel(QStringLiteral("Label2"), QStringLiteral("社員ID"), DBEdit2, this));
    head->addWidget(DBEdit2);
    head->addWidget(DBLookupComboBox1);
    head->addWidget(btnSeek);
    head->addStretch();
    return head;
}

// Edit1 is a plain QLineEdit bound to no field, so its value exists only in the form. In pay mode
// it is a read-only display placed right after the work time. In bonus mode it is an editable
// months count that starts at "1" and sits after the base pay, between 基本給の and ヶ月分, so the row
// reads as one phrase.
QLayout* TPayForm::buildSums() {
    DBEdit5 = addEdit("DBEdit5", "S_DAYS");
    DBEdit6 = addEdit("DBEdit6", "S_KINMU");
    DBEdit7 = addEdit("DBEdit7", "S_TANJI");
    DBEdit8 = addEdit("DBEdit8", "S_BASKING");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(60);
    auto* sums = new QHBoxLayout;
    sums->addWidget(ui::makeLabel(QStringLiteral("Label3"), QStringLiteral("日数"), DBEdit5, this));
    sums->addWidget(DBEdit5);
    sums->addWidget(ui::makeLabel(QStringLiteral("Label4"), QStringLiteral("勤務時間"), DBEdit6, this));
    sums->addWidget(DBEdit6);
    // Edit1 is added to the layout only once: in this branch for pay mode, or in the bonus_ block
    // after the base pay.
    if (bonus_) {
        Edit1->setText(QStringLiteral("1"));
        Edit1->setAccessibleName(QStringLiteral("基本給の月数"));
    } else {
        Edit1->setReadOnly(true);
        Edit1->setFocusPolicy(Qt::NoFocus);
        Edit1->setAccessibleName(QStringLiteral("勤務時間 時:分"));
        sums->addWidget(Edit1);
    }
    sums->addWidget(ui::makeLabel(QStringLiteral("Label5"), QStringLiteral("勤務単位"), DBEdit7, this));
    sums->addWidget(DBEdit7);
    sums->addWidget(ui::makeLabel(QStringLiteral("Label6"), QStringLiteral("基本給"), DBEdit8, this));
    sums->addWidget(DBEdit8);
    if (bonus_) {
        sums->addWidget(new QLabel(QStringLiteral("基本給の"), this));
        sums->addWidget(Edit1);
        sums->addWidget(new QLabel(QStringLiteral("ヶ月分"), this));
    }
    sums->addStretch();
    return sums;
}

// Each of the six kTimeRows becomes a column. The caption goes in row 0, minutes in row 1 and the
// amount in row 2, while column 0 holds the row captions. Field names come from timekinds for each
// kind, so the grid follows the kind table. After the loop col is 7, and stretching that empty
// column keeps the edits packed to the left.
QLayout* TPayForm::buildTimes() {
    auto* times = new QGridLayout;
    times->addWidget(new QLabel(QStringLiteral("時間(分)"), this), 1, 0);
    times->addWidget(new QLabel(QStringLiteral("金額"), this), 2, 0);
    int col = 1;
    for (const payform::TimeRow& t : payform::kTimeRows) {
        // The string returned by payRecordMinutes lives until the end of this statement. addEdit
        // converts the c_str() pointer at once, so the pointer is never kept.
        ui::DBEdit* minutes = addEdit(t.minutesEdit, timekinds::payRecordMinutes(t.kind).c_str());
        ui::DBEdit* amount = addEdit(t.amountEdit, timekinds::payRecordAmount(t.kind).c_str());
        // Only pay mode makes both fields read-only and adds the double-click hint; in bonus mode
        // they can be typed into directly.
        if (!bonus_) {
            // Changed through the time dialog only.
            minutes->setReadOnly(true);
            amount->setReadOnly(true);
            minutes->setToolTip(QStringLiteral("ダブルクリック"));
            amount->setToolTip(QStringLiteral("ダブルクリック"));
        }
        auto* label = new QLabel(QString::fromUtf8(t.caption), this);
        ui::bindLabel(label, minutes);
        times->addWidget(label, 0, col);
        times->addWidget(minutes, 1, col);
        times->addWidget(amount, 2, col);
        ++col;
    }
    times->setColumnStretch(col, 1);
    return times;
}

// Each of the thirteen kItemRows becomes one column: its read-only caption edit from the caption
// table sits over its value edit in the pay record. Unlike the time and totals grids, no empty
// stretch column is added here.
QLayout* TPayForm::buildItems() {
    auto* items = new QGridLayout;
    int col = 0;
    for (const payform::ItemRow& it : payform::kItemRows) {
        ui::DBEdit* caption = addEdit(it.captionEdit, it.captionField, true);
        ui::DBEdit* value = addEdit(it.valueEdit, it.valueField);
        value->setAccessibleName(QString::fromLatin1(it.valueField));
        items->addWidget(caption, 0, col);
        items->addWidget(value, 1, col);
        ++col;
    }
    return items;
}

// The twelve amounts fill two label-and-edit row pairs of six. Entry index i goes to label row (i
// / 6) * 2, edit row one below, and column i % 6. For example, 所得税 (index 2) lands in rows 0 and 1
// of column 2, and 社保合計 (index 9) in rows 2 and 3 of column 3. Column 6 stays empty and takes the
// stretch.
QLayout* TPayForm::buildTotals() {
    auto* totals = new QGridLayout;
    const struct {
        const char* caption;
        const char* editName;
        const char* field;
    } amounts[] = {{"交通費", "DBEdit28", "S_KOTUHI"},     {"食事控除", "DBEdit30", "S_MEAT_K"},
                   {"所得税", "DBEdit31", "S_ZEI_G"},      {"住民税", "DBEdit32", "S_ZEI_K"},
                   {"健康保険", "DBEdit52", "S_HOKEN"},    {"介護保険", "DBEdit53", "S_HOKENK"},
                   {"厚生年金", "DBEdit54", "S_NENKIN"},   {"雇用保険", "DBEdit55", "S_KOYOU"},
                   {"年金基金", "DBEdit56", "S_KIKIN"},    {"社保合計", "DBEdit33", "S_SHAHO"},
                   {"総支給金額", "DBEdit34", "S_TOTALS"}, {"差引支給額", "DBEdit39", "S_TOTALT"}};
    int col = 0;
    for (const auto& a : amounts) {
        ui::DBEdit* e = addEdit(a.editName, a.field);
        auto* label = new QLabel(QString::fromUtf8(a.caption), this);
        ui::bindLabel(label, e);
        totals->addWidget(label, (col / 6) * 2, col % 6);
        totals->addWidget(e, (col / 6) * 2 + 1, col % 6);
        ++col;
    }
    totals->setColumnStretch(6, 1);
    return totals;
}

// The five day counts and the remark share one row. Each label's object name is the edit name plus
// "Label". After the loop, the remark edit DBEdit61 (S_BIKO) is widened to 160, and DBEdit60
// (S_DAY2) is fetched back by name into its member. Both lookups depend on the names given to
// addEdit here.
QLayout* TPayForm::buildDays() {
    auto* days = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* editName;
        const char* field;
    } dayCounts[] = {{"就業", "DBEdit59", "S_DAY1"}, {"有休", "DBEdit60", "S_DAY2"}, {"特別", "DBEdit62", "S_DAY3"},
                     {"欠勤", "DBEdit63", "S_DAY4"}, {"遅刻", "DBEdit64", "S_DAY5"}, {"備考", "DBEdit61", "S_BIKO"}};
    for (const auto& d : dayCounts) {
        ui::DBEdit* e = addEdit(d.editName, d.field);
        days->addWidget(
            ui::makeLabel(QString::fromLatin1(d.editName) + "Label", QString::fromUtf8(d.caption), e, this));
        days->addWidget(e);
    }
    edit(QStringLiteral("DBEdit61"))->setFixedWidth(160);
    days->addStretch();
    DBEdit60 = edit(QStringLiteral("DBEdit60"));
    return days;
}

// The grid uses dm_.DSsum_tran, the same data source as the non-caption edits. It is read-only
// with whole-row selection and lists the record's main amounts next to the employee name.
void TPayForm::buildGrid() {
    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setDataSource(&dm_.DSsum_tran);
    DBGrid1->setColumns({{"TNAME", "氏名", 110},
                         {"S_DAYS", "日数", 40},
                         {"S_TANJI", "勤務単位", 60},
                         {"S_BASKING", "基本給", 80},
                         {"S_TOTALS", "小　計", 80},
                         {"S_KOTUHI", "交通費", 70},
                         {"S_MEAT_K", "食事控除", 70},
                         {"S_SHAHO", "社保計", 70},
                         {"S_ZEI_G", "所得税", 70},
                         {"S_ZEI_K", "他税", 70},
                         {"S_TOTALT", "支給合計", 80},
                         {"S_TANCOD", "社員ID", 60}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setAccessibleName(QStringLiteral("給与データ一覧"));
    DBGrid1->setMinimumHeight(140);
}

// Both navigators work on the pay records. The first shows only insert, delete, post and cancel,
// and the second only prior and next. Button1 is created in both modes, so the member always
// exists. In bonus mode it gets its object name as its text and is hidden, but it is still added
// to the button row.
QLayout* TPayForm::buildCommands() {
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    DBNavigator1->setDataSource(&dm_.DSsum_tran);
    DBNavigator1->setVisibleButtons(
        {ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});
    DBNavigator2 = new ui::DBNavigator(QStringLiteral("DBNavigator2"), this);
    DBNavigator2->setDataSource(&dm_.DSsum_tran);
    DBNavigator2->setVisibleButtons({ui::NavButton::Prior, ui::NavButton::Next});

    btnKingCalc = new ui::Button(QStringLiteral("btnKingCalc"), QStringLiteral("金額計算"), this);
    btnNotZei = new ui::Button(QStringLiteral("btnNotZei"), QStringLiteral("税抜計算"), this);
    btnAllSet = new ui::Button(QStringLiteral("btnAllSet"), QStringLiteral("一括計算"), this);
    btnNewSet = new ui::Button(QStringLiteral("btnNewSet"), QStringLiteral("新規セット"), this);
    Button1 = new ui::Button(QStringLiteral("Button1"), bonus_ ? QStringLiteral("Button1") : QStringLiteral("天引伝票"),
                             this);
    if (bonus_) Button1->hide();
    btnClose = new ui::Button(QStringLiteral("btnClose"), QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addWidget(DBNavigator2);
    buttons->addStretch();
    for (ui::Button* b : {btnKingCalc, btnNotZei, btnAllSet, btnNewSet, Button1, btnClose}) buttons->addWidget(b);

    // StatusBar1 is created here but not returned; buildLayout adds it under the grid as the last
    // item.
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    return buttons;
}
