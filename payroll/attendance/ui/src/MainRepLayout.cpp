// The pay-data window's components as they are laid out: the employee bar
// with the navigator, the grid of the period's rows with the busy panel over
// it, the counts under it and the column of commands and view choices at the
// right. The constructor calls buildLayout() once the actions exist; the
// handlers and their wiring live in MainRep.cpp.
#include "attendance/ui/MainRep.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "MainRepGrid.h"
#include "data/DB_Acs.h"
#include "timekinds/timekinds.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/fonts.h"

namespace {

// Column widths are given for a smaller font; the IPA font needs a quarter
// more, or dates and times are cut off.
int scaled(int width) { return width * 5 / 4; }

// The same helper as in MainRep.cpp; each copy lives in its own file's anonymous namespace.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void TfrmMainRep::buildLayout() {
    // Each builder creates the member widgets it lays out, so all the members are set once this
    // method returns.
    QLayout* bar = buildBar();
    QLayout* middle = buildGrid();
    QLayout* strip = buildCounts();
    QLayout* side = buildCommands();

    auto* left = new QVBoxLayout;
    // The stretch factors give extra width and height to the grid rather than to the counts, the
    // bar or the command column.
    left->addLayout(middle, 1);
    left->addLayout(strip);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addLayout(body, 1);
    resize(1040, 580);
}

QLayout* TfrmMainRep::buildBar() {
    ComboBox1 = new ui::ComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->setMinimumWidth(180);
    btnSeek = new ui::Button(QStringLiteral("btnSeek"), q("&E 社員検索"), this);
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    // The navigator shares DS_kimu_tran with the grid, so its buttons act on the grid's current
    // row.
    DBNavigator1->setDataSource(&dm_.DS_kimu_tran);
    // Only insert, delete, post and cancel are shown, although FormCreate captions all ten
    // buttons.
    DBNavigator1->setVisibleButtons(
        {ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});
    auto* bar = new QHBoxLayout;
    bar->addWidget(ui::makeLabel(QStringLiteral("Label1"), q("社員選択"), ComboBox1, this));
    bar->addWidget(ComboBox1);
    bar->addWidget(btnSeek);
    bar->addStretch();
    bar->addWidget(DBNavigator1);
    return bar;
}

QLayout* TfrmMainRep::buildGrid() {
    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    // Widths go through scaled(): scaled(75) is 75 * 5 / 4 = 375 / 4, which is 93 in integer
    // division. Only the two clock columns set the last flag, and those are the columns
    // DBGrid1EditButtonClick maps to the clock dialogs.
    std::vector<ui::GridColumn> columns = {{QStringLiteral("K_DATE"), q("勤務日"), scaled(75), true, false, false},
                                           {QStringLiteral("K_TANCOD"), q("社員ID"), scaled(38), true, false, false},
                                           {QStringLiteral("K_SEQNO"), q("部門"), scaled(30), true, false, false},
                                           {QStringLiteral("K_INTIM"), q("出社時刻"), scaled(119), true, false, true},
                                           {QStringLiteral("K_OUTTIM"), q("退出時刻"), scaled(113), true, false, true},
                                           {QStringLiteral("K_SYUGYO"), q("就業時間"), scaled(55), true, false, false},
                                           {QStringLiteral("K_TANJI"), q("単位時間"), scaled(56), true, false, false},
                                           {QStringLiteral("K_BASKING"), q("基本給"), scaled(58), false, false, false}};
    // Each kind adds its minutes column and then its amount column in kKinds order. Kind i
    // therefore lands at 8 + 2i and 9 + 2i, as timeColumn and amountColumn expect, and K_BIKO ends
    // up as column 20.
    for (const mainrep::KindColumns& k : mainrep::kKinds) {
        columns.push_back(
            {q(timekinds::attendanceMinutes(k.kind).c_str()), q(k.timeTitle), scaled(55), false, false, false});
        columns.push_back(
            {q(timekinds::attendanceAmount(k.kind).c_str()), q(k.amountTitle), scaled(58), false, false, false});
    }
    columns.push_back({QStringLiteral("K_BIKO"), q("備考"), scaled(120), true, false, false});
    // The work date is a day: shown without its midnight.
    if (db::Field* date = dm_.kimu_tran.findField("K_DATE")) date->setDisplayFormat("yy/mm/dd");
    DBGrid1->setColumns(columns);
    DBGrid1->setDataSource(&dm_.DS_kimu_tran);
    DBGrid1->setAccessibleName(q("勤怠データ"));
    // The busy panel starts hidden, and BusyScope shows it while a job runs.
    PanelS = new QLabel(q("集計中"), this);
    PanelS->setObjectName(QStringLiteral("PanelS"));
    QFont big = ui::defaultFont();
    big.setPointSize(28);
    big.setBold(true);
    PanelS->setFont(big);
    PanelS->setStyleSheet(
        QStringLiteral("QLabel { color: maroon; background: #d4d0c8; border: 1px solid gray; "
                       "padding: 12px 32px; }"));
    PanelS->hide();
    auto* middle = new QGridLayout;
    middle->addWidget(DBGrid1, 0, 0);
    // The panel goes into the grid's own cell (0, 0), centred, so it sits on top of the grid
    // instead of taking room of its own.
    middle->addWidget(PanelS, 0, 0, Qt::AlignCenter);
    return middle;
}

QLayout* TfrmMainRep::buildCounts() {
    // Both counts start at "0" until FormShow or Avt_ChangeExecute write real counts.
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    for (QLineEdit* e : {Edit1, Edit2}) e->setFixedWidth(60);
    auto* strip = new QHBoxLayout;
    strip->addWidget(ui::makeLabel(QStringLiteral("Label2"), q("出勤回数"), Edit1, this));
    strip->addWidget(Edit1);
    strip->addSpacing(16);
    strip->addWidget(ui::makeLabel(QStringLiteral("Label3"), q("日付重複"), Edit2, this));
    strip->addWidget(Edit2);
    strip->addStretch();
    return strip;
}

QLayout* TfrmMainRep::buildCommands() {
    // With a null action the button is left unbound; btnClose gets its click in FormCreate
    // instead.
    auto button = [this](const char* name, const char* caption, ui::Action* action) {
        auto* b = new ui::Button(QString::fromLatin1(name), q(caption), this);
        if (action) b->setAction(action);
        return b;
    };
    btnKinmu = button("btnKinmu", "勤怠データ移行", Act_Kinmu0);
    btnTime = button("btnTime", "時間計算", Act_Kinmu1);
    btnKingCalc = button("btnKingCalc", "金額計算", Act_KingCalc);
    Button1 = button("Button1", "データ初期化", Act_Show);
    btnTimeCalc = button("btnTimeCalc", "時間再計算", Act_TimeCalc);
    auto* edit = new QGroupBox(q("編集選択"), this);
    edit->setObjectName(QStringLiteral("GroupBox1"));
    RadioButton1 = new QRadioButton(q("時間計算"), edit);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Minutes mode is the starting choice, so Act_View first works on the minutes columns.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(q("金額計算"), edit);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto* editLay = new QVBoxLayout(edit);
    editLay->addWidget(RadioButton1);
    editLay->addWidget(RadioButton2);
    auto* view = new QGroupBox(q("表示選択"), this);
    view->setObjectName(QStringLiteral("GroupBox2"));
    auto* viewLay = new QVBoxLayout(view);
    // The boxes follow kKinds order and are named CheckBox1 to CheckBox6. Box i therefore matches
    // line i of the column-view file and timeColumn(i).
    for (int i = 0; i < 6; ++i) {
        CheckBox[i] = new QCheckBox(q(mainrep::kKinds[i].caption), view);
        CheckBox[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        viewLay->addWidget(CheckBox[i]);
    }
    Button5 = button("Button5", "更新", Act_View);
    Button4 = button("Button4", "保存", Act_FileSave);
    btnClose = button("btnClose", "終了", nullptr);
    auto* side = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(btnKinmu), static_cast<QWidget*>(btnTime),
                       static_cast<QWidget*>(btnKingCalc), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(btnTimeCalc), static_cast<QWidget*>(edit), static_cast<QWidget*>(view)})
        side->addWidget(w);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(Button5);
    saveRow->addWidget(Button4);
    side->addLayout(saveRow);
    // The stretch pushes the close button to the bottom of the command column.
    side->addStretch();
    side->addWidget(btnClose);
    return side;
}
