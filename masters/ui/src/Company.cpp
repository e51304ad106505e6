/*
 * Builds the company window: a title panel, a grid of thirteen labelled bound edits on DSCompany
 * (one per column of fieldColumns), and a bottom bar whose navigator offers only post and cancel
 * on the existing row. The closing-day edit is kept aside so that one check runs both when the
 * focus leaves it and, from FormShow until FormClose, before every post of the Company dataset. A
 * refused value shows the closing-day message and returns the focus to that edit. The dataset is
 * opened on show and closed on close.
 */
#include "masters/ui/Company.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "masters/rules.h"
#include "ui/action.h"

TfrmCompany* frmCompany = nullptr;

QStringList TfrmCompany::fieldColumns() {
    // The order is the edit order: entry i becomes Label<i+1> and DBEdit<i+1>, so 締日 at index 9
    // becomes DBEdit10, the edit that DBEdit10Exit checks.
    return {QStringLiteral("会社名"),          QStringLiteral("郵便番号"),
            QStringLiteral("住所1"),           QStringLiteral("住所2"),
            QStringLiteral("電話番号"),        QStringLiteral("FAX番号"),
            QStringLiteral("担当部課"),        QStringLiteral("担当者名"),
            QStringLiteral("E_MAILアドレス"),  QStringLiteral("締日"),
            QStringLiteral("日替時刻"),        QStringLiteral("休日指定日"),
            QStringLiteral("法定外休日指定日")};
}

TfrmCompany::TfrmCompany(QWidget* parent)
    : masters::MasterForm(QStringLiteral("frmCompany"), QStringLiteral("frmCompany"), parent) {
    // Only the first instance becomes the global frmCompany; the destructor clears it only when it
    // is this instance.
    if (!frmCompany) frmCompany = this;
    db::DataSource* source = &data::dataModule().DSCompany;

    auto* root = new QVBoxLayout(this);
    root->addWidget(titlePanel(this, QStringLiteral("Panel1"), QStringLiteral("会社情報")));
    auto* g = new QGridLayout;
    const QStringList columns = fieldColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const QString& c = columns[i];
        // The name and the addresses are typed in hiragana, the rest as is.
        const bool kana = c == QStringLiteral("会社名") || c == QStringLiteral("住所1") || c == QStringLiteral("住所2");
        ui::DBEdit* e =
            gridEdit(this, g, i, i + 1, source, c, c, kana ? masters::ImeMode::Hira : masters::ImeMode::Default);
        // The edit is picked by its column name rather than by index, so the check stays on the
        // closing-day edit wherever 締日 sits in the list.
        if (c == QStringLiteral("締日")) closingDay_ = e;
    }
    g->setColumnStretch(1, 1);
    root->addLayout(g);
    root->addStretch();

    // ExistingRows: the single company row is edited in place, with no insert or delete button.
    root->addLayout(bottomBar(source, Editing::ExistingRows, QStringLiteral("btnClose"), DBNavigator1, btnClose));
    setOnExit(closingDay_, [this] { DBEdit10Exit(); });
    resize(520, 480);
}

void TfrmCompany::DBEdit10Exit() {
    db::Dataset& ds = data::dataModule().Company;
    // A closed dataset has nothing to check; otherwise the rule in masters/rules.h decides on the
    // field's text.
    if (!ds.active() || masters::usableClosingDay(ds["締日"].asString())) return;
    // refuse does not return: it shows the message, puts the focus into the closing-day edit and
    // aborts the exit or the post.
    refuse(QString::fromUtf8(masters::kClosingDayMessage), closingDay_);
}

TfrmCompany::~TfrmCompany() {
    if (frmCompany == this) frmCompany = nullptr;
}

void TfrmCompany::FormCreate() { setNavigatorCaptions(DBNavigator1, masters::companyNavigatorCaptions()); }

void TfrmCompany::FormShow() {
    data::dataModule().Company.open();
    // Also a post made while the focus is still in the field.
    checkBeforePost(data::dataModule().Company, [this](db::Dataset&) { DBEdit10Exit(); });
}

void TfrmCompany::FormClose(ui::CloseAction&) {
    // The post check installed in FormShow ends before the dataset closes.
    stopCheckingPosts();
    data::dataModule().Company.close();
}
