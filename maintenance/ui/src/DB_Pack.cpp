/*
 * Compacts the database named in the settings file of the current folder. FormCreate makes the
 * engine object, FormShow opens the file through the hidden btnGetDB handler, and the 最適化 button
 * compacts it. Every handler does nothing while no engine object exists, that is before FormCreate
 * or after FormDestroy. Failures from the engine come back as text and are shown through
 * ShowAppMessage.
 */
#include "maintenance/ui/DB_Pack.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "common.h"
#include "data/DB_Acs.h"
#include "data/dbfile.h"
#include "period/mainwindow.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/app.h"
#include "ui/fonts.h"

// Set by the first window constructed; the destructor clears it only when that same window goes.
TfrmDB_Pack* frmDB_Pack = nullptr;

// Brings the active window to the front so the message box is not hidden behind it, or the main
// window through its registered services when no window is active; always returns 1.
int ShowAppMessage(const QString& text, ui::Icon icon) {
    if (QWidget* front = QApplication::activeWindow()) {
        front->raise();
        front->activateWindow();
    } else if (period::MainWindowServices* main = period::mainWindowServices()) {
        main->bringToFront();
    }
    ui::showMessage(text, ui::appTitle(), icon);
    return 1;
}

TfrmDB_Pack::TfrmDB_Pack(QWidget* parent) : ui::Form(QStringLiteral("frmDB_Pack"), parent) {
    if (!frmDB_Pack) frmDB_Pack = this;
    setWindowTitle(QStringLiteral("frmDB_Pack"));
    setFont(ui::defaultFont());

    btnDB_Pack = new ui::Button(QStringLiteral("btnDB_Pack"), QStringLiteral("最適化"), this);
    btnClose = new ui::Button(QStringLiteral("btnClose"), QStringLiteral("&Q 閉じる"), this);
    btnGetDB = new ui::Button(QStringLiteral("btnGetDB"), QString(), this);
    btnGetDB->hide();
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    btnDB_Pack->setMinimumHeight(40);
    btnDB_Pack->setOnClick([this] { btnDB_PackClick(); });
    btnClose->setOnClick([this] { btnCloseClick(); });
    btnGetDB->setOnClick([this] { btnGetDBClick(); });

    auto* root = new QVBoxLayout(this);
    root->addWidget(btnDB_Pack);
    root->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    root->addLayout(bottom);
    resize(260, 110);
}

TfrmDB_Pack::~TfrmDB_Pack() {
    if (frmDB_Pack == this) frmDB_Pack = nullptr;
}

void TfrmDB_Pack::FormCreate() { Database = std::make_unique<db::TDatabaseJet>(); }

void TfrmDB_Pack::FormDestroy() { Database.reset(); }

void TfrmDB_Pack::FormShow() { btnGetDBClick(); }

void TfrmDB_Pack::btnGetDBClick() {
    if (!Database) return;
    // Closes any earlier file first, so a second call reopens from a settings file that may have
    // changed since.
    Database->Close();
    std::string path;
    try {
        path = data::readSettingsDatabase(QDir::currentPath().toStdString());
    } catch (const rtl::Error&) {
        ui::showMessage(QStringLiteral("ファイルが有りません。"));
        return;
    }
    std::string error;
    // The list is cleared only on success; on failure the engine's error text is shown instead.
    if (Database->Open({}, {}, path, error)) ListBox1->clear();
    else ShowAppMessage(rtl::toQString(error), ui::Icon::Information);
}

void TfrmDB_Pack::btnDB_PackClick() {
    if (!Database) return;
    // Something may have reconnected since the window opened; a connection
    // still open on the old file would write where nobody reads again.
    if (data::DataModule1) data::DataModule1->ADOConnection1.close();
    std::string error;
    if (!Database->Compact(error)) ShowAppMessage(rtl::toQString(error), ui::Icon::Information);
}

void TfrmDB_Pack::btnCloseClick() { close(); }
