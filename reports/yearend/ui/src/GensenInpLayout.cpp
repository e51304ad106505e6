// The withholding-slip preparation window's components as they are laid
// out: the title panel, the search bar, the three pages (the row with its
// adjustments, the personal numbers, the young dependants), the commands and
// the print margins, and the hidden state of the row last searched. The
// constructor calls buildLayout(); the handlers and their wiring live in
// GensenInp.cpp.
#include "yearend/ui/GensenInp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/fonts.h"

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Built top to bottom in one vertical layout; the hidden edits come last and take no space. Only
// Edit1 → btnGo gets an explicit tab order; the rest follows creation order.
void TfrmGensenInp::buildLayout() {
    auto* root = new QVBoxLayout(this);
    buildHeader(root);
    buildSearchBar(root);
    buildPages(root);
    buildCommands(root);
    buildHiddenState();
    setTabOrder(Edit1, btnGo);
    // An initial size; the pages take any extra height.
    resize(760, 520);
}

void TfrmGensenInp::buildHeader(QBoxLayout* root) {
    // A plain label on a grey panel serves as the title, in a 14-point copy of the default font.
    auto* header = new QLabel(q("源泉聴取前処理"), this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("QLabel { background: #d4d0c8; border: 1px solid gray; padding: 6px; }"));
    QFont big = ui::defaultFont();
    big.setPointSize(14);
    header->setFont(big);
    root->addWidget(header);
}

void TfrmGensenInp::buildSearchBar(QBoxLayout* root) {
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Ten characters at most; Edit1Exit pads only numeric codes shorter than six.
    Edit1->setMaxLength(10);
    btnGo = new ui::Button(QStringLiteral("btnGo"), q("検索表示"), this);
    btnSeek = new ui::Button(QStringLiteral("btnSeek"), q("&E 社員検索"), this);
    Button1 = new ui::Button(QStringLiteral("Button1"), q("データ取込"), this);
    // Created hidden and never added to a layout.
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->hide();
    auto* bar = new QHBoxLayout;
    bar->addWidget(ui::makeLabel(QStringLiteral("Label1"), q("&E 社員番号"), Edit1, this));
    bar->addWidget(Edit1);
    bar->addWidget(btnGo);
    bar->addWidget(btnSeek);
    bar->addWidget(Button1);
    bar->addStretch();
    root->addLayout(bar);
}

void TfrmGensenInp::buildPages(QBoxLayout* root) {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(page1);
    int row = 0;
    // Each call puts a caption in column col*2 and its edit in column col*2+1 of the current row.
    // The grid therefore holds three label/edit pairs across: totals on the left, kotu_hi..total_t
    // in the middle, and the adjustments teate1..teate5 on the right.
    auto field = [&](ui::DBEdit*& edit, const char* name, const char* column, const char* caption, int col) {
        edit = ui::makeDBEdit(QString::fromLatin1(name), &dm_.DSgensen, QString::fromLatin1(column), page1);
        grid->addWidget(ui::makeLabel(QStringLiteral("L_") + QString::fromLatin1(name), q(caption), edit, page1), row,
                        col * 2);
        grid->addWidget(edit, row, col * 2 + 1);
    };
    field(DBEdit1, "DBEdit1", "dcode", "コード", 0);
    field(DBEdit2, "DBEdit2", "dname", "氏名", 1);
    ++row;
    field(DBEdit5, "DBEdit5", "fct_code", "勤務区分", 0);
    ++row;
    field(DBEdit7, "DBEdit7", "kinmu", "勤務日数", 0);
    field(DBEdit8, "DBEdit8", "mid_kinmu", "夜勤日数", 1);
    ++row;
    // From here each row pairs a total with a middle-column field and an adjustment. FormKeyDown's
    // Enter chain runs down the middle column (DBEdit16..DBEdit19), then down the adjustments
    // (DBEdit20..DBEdit23), leaving DBEdit25 out.
    field(DBEdit10, "DBEdit10", "total_1", "小　　計", 0);
    field(DBEdit16, "DBEdit16", "kotu_hi", "交 通 費", 1);
    field(DBEdit20, "DBEdit20", "teate1", "賞 与 他", 2);
    ++row;
    field(DBEdit11, "DBEdit11", "ken_ho", "健康保険", 0);
    field(DBEdit17, "DBEdit17", "meat_back", "食事控除", 1);
    field(DBEdit21, "DBEdit21", "teate2", "社会保険", 2);
    ++row;
    field(DBEdit12, "DBEdit12", "koyo_ho", "雇用保険", 0);
    field(DBEdit18, "DBEdit18", "sub1", "補 助 費", 1);
    field(DBEdit22, "DBEdit22", "teate3", "源 泉 税", 2);
    ++row;
    field(DBEdit13, "DBEdit13", "gensen_z", "源泉税額", 0);
    field(DBEdit19, "DBEdit19", "total_t", "支給合計", 1);
    field(DBEdit23, "DBEdit23", "teate4", "そ の 他", 2);
    ++row;
    field(DBEdit14, "DBEdit14", "koyo_sho", "厚生年金", 0);
    field(DBEdit25, "DBEdit25", "teate5", "住 民 税", 2);
    ++row;
    field(DBEdit24, "DBEdit24", "jyumin_z", "住民税額", 0);
    ++row;
    field(DBEdit15, "DBEdit15", "total_s", "差引合計", 0);
    // The rows end at 9; the stretch at 10 keeps them at the top of the page.
    grid->setRowStretch(++row, 1);
    // The three identifying fields are only shown: read-only and unfocusable, so neither Tab nor
    // Enter stops on them.
    for (ui::DBEdit* shown : {DBEdit1, DBEdit2, DBEdit5}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    // The same fields as isNumericEdit's list, less the two margin edits, so every right-aligned
    // field also takes a minus sign.
    for (ui::DBEdit* amount :
         {DBEdit7, DBEdit8, DBEdit10, DBEdit11, DBEdit12, DBEdit13, DBEdit14, DBEdit24, DBEdit15, DBEdit16, DBEdit17,
          DBEdit18, DBEdit19, DBEdit20, DBEdit21, DBEdit22, DBEdit23, DBEdit25})
        amount->setAlignment(Qt::AlignRight);
    PageControl1->addTab(page1, q("源泉データ編集"));

    // The personal-number pages: kept on screen only, nothing stores or prints them.
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto* g2 = new QGridLayout(page2);
    // Six people in rows 1..6 below the header row 0; column 0 names the person, and columns 1..3
    // hold the three entries.
    const char* persons[] = {"本人", "配偶者", "扶養親族1", "扶養親族2", "扶養親族3", "扶養親族4"};
    g2->addWidget(new QLabel(q("フリガナ"), page2), 0, 1);
    g2->addWidget(new QLabel(q("氏名"), page2), 0, 2);
    g2->addWidget(new QLabel(q("個人番号"), page2), 0, 3);
    for (int i = 0; i < 6; ++i) {
        g2->addWidget(new QLabel(q(persons[i]), page2), i + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // The recipient gets only the number column, so the page holds 17 edits (6 × 3 less
            // 1), named EditNo<person>_<column>.
            if (i == 0 && c < 2) continue;  // the recipient's name is the row's
            auto* e = new QLineEdit(page2);
            e->setObjectName(QStringLiteral("EditNo%1_%2").arg(i).arg(c));
            g2->addWidget(e, i + 1, c + 1);
        }
    }
    // Row 7, below the last person, takes the spare height.
    g2->setRowStretch(7, 1);
    PageControl1->addTab(page2, q("マイナンバー等入力"));
    auto* page3 = new QWidget;
    page3->setObjectName(QStringLiteral("TabSheet3"));
    auto* g3 = new QGridLayout(page3);
    g3->addWidget(new QLabel(q("フリガナ"), page3), 0, 1);
    g3->addWidget(new QLabel(q("氏名"), page3), 0, 2);
    // Four dependants in rows 1..4, each with two edits named EditYoung<dependant>_<column>; row 5
    // stretches.
    for (int i = 0; i < 4; ++i) {
        g3->addWidget(new QLabel(q("扶養親族") + QString::number(i + 1), page3), i + 1, 0);
        for (int c = 0; c < 2; ++c) {
            auto* e = new QLineEdit(page3);
            e->setObjectName(QStringLiteral("EditYoung%1_%2").arg(i).arg(c));
            g3->addWidget(e, i + 1, c + 1);
        }
    }
    g3->setRowStretch(5, 1);
    PageControl1->addTab(page3, q("16才未満扶養親族"));
    // Stretch 1 gives the pages all of the window's spare height.
    root->addWidget(PageControl1, 1);
}

void TfrmGensenInp::buildCommands(QBoxLayout* root) {
    // Bound to the same data source as the page's edits. Its post button saves through the
    // beforePost hook that FormShow sets, so it too stores recomputed totals.
    DBNavigator1 = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    DBNavigator1->setDataSource(&dm_.DSgensen);
    DBNavigator1->setCaptions(
        {q("先頭"), q("前へ"), q("次へ"), q("最後"), q("追加"), q("削除"), q("編集"), q("登録"), q("取消"), q("更新")});
    // Only Insert, Delete, Post and Cancel show; moving between rows is left to the search.
    DBNavigator1->setVisibleButtons(
        {ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});
    btnCalc = new ui::Button(QStringLiteral("btnCalc"), q("&K 計算"), this);
    Button3 = new ui::Button(QStringLiteral("Button3"), q("&M 個人別単価"), this);
    btnPrt = new ui::Button(QStringLiteral("btnPrt"), q("&P 徴収票印刷"), this);
    // Two more slips that no report exists for: never shown.
    btnPrt_Pub = new ui::Button(QStringLiteral("btnPrt_Pub"), q("&C 徴収市印刷"), this);
    btnPrt_old = new ui::Button(QStringLiteral("btnPrt_old"), q("旧徴収票印刷"), this);
    btnPrt_Pub->hide();
    btnPrt_old->hide();
    // Each box offers + and - and starts at +; FormShow then sets it from the margins file.
    auto signBox = [this](const char* name) {
        auto* box = new ui::ComboBox(QString::fromLatin1(name), this, false);
        box->setItems({QStringLiteral("+"), QStringLiteral("-")});
        box->setText(QStringLiteral("+"));
        return box;
    };
    auto amountEdit = [this](const char* name) {
        // Starts at "0"; FormShow replaces it from the margins file.
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(60);
        return e;
    };
    ComboBox1 = signBox("ComboBox1");
    Edit_Prt1 = amountEdit("Edit_Prt1");
    ComboBox2 = signBox("ComboBox2");
    Edit_Prt2 = amountEdit("Edit_Prt2");
    Button4 = new ui::Button(QStringLiteral("Button4"), q("&Q 閉じる"), this);
    auto* commands = new QHBoxLayout;
    commands->addWidget(DBNavigator1);
    commands->addWidget(btnCalc);
    commands->addWidget(Button3);
    commands->addStretch();
    root->addLayout(commands);
    // The print row: top and left margins, each a sign and millimetres, then the print and close
    // buttons.
    auto* printing = new QHBoxLayout;
    printing->addWidget(ui::makeLabel(QStringLiteral("Label_Prt1"), q("上余白"), ComboBox1, this));
    printing->addWidget(ComboBox1);
    printing->addWidget(Edit_Prt1);
    printing->addWidget(new QLabel(q("mm"), this));
    printing->addWidget(ui::makeLabel(QStringLiteral("Label_Prt2"), q("左余白"), ComboBox2, this));
    printing->addWidget(ComboBox2);
    printing->addWidget(Edit_Prt2);
    printing->addWidget(new QLabel(q("mm"), this));
    printing->addStretch();
    printing->addWidget(btnPrt);
    printing->addWidget(btnPrt_Pub);
    printing->addWidget(btnPrt_old);
    printing->addWidget(Button4);
    root->addLayout(printing);
}

// Hidden state of the row last searched.
void TfrmGensenInp::buildHiddenState() {
    // Hidden edits hold the window's memory of the row last searched; none of them is laid out.
    auto hidden = [this](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->hide();
        return e;
    };
    // All start at "0". Edit_chk at "0" means the bases are not yet taken, and the zero bases
    // match what btnGo resets them to.
    Edit_chk = hidden("Edit_chk", "0");
    ED_total_1 = hidden("ED_total_1", "0");
    ED_ken_ho = hidden("ED_ken_ho", "0");
    ED_koyo_ho = hidden("ED_koyo_ho", "0");
    ED_koyo_sho = hidden("ED_koyo_sho", "0");
    ED_gensen_z = hidden("ED_gensen_z", "0");
    ED_jyumin_z = hidden("ED_jyumin_z", "0");
    ED_kotu_hi = hidden("ED_kotu_hi", "0");
    ED_meat_back = hidden("ED_meat_back", "0");
    const char* teateNames[5] = {"ED_teate1", "ED_teate2", "ED_teate3", "ED_teate4", "ED_teate5"};
    // In the order teate1..teate5, which computeRow and the row hooks index by i.
    for (int i = 0; i < 5; ++i) ED_teate[i] = hidden(teateNames[i], "0");
}
