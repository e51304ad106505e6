// Draws the cross-table screen and the ledger window offscreen into PNGs, to
// look at how they come out: reports_snapshot <folder>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "reports/crosstable.h"
#include "reports/ui/ClossRep.h"
#include "reports/ui/MKyuyoRep.h"
#include "rtl/datetime.h"
#include "ui/app.h"
#include "ui/dialogs.h"

int main(int argc, char** argv) {
    // Without a folder argument nothing is drawn and the exit code is 2, so it differs from the 1
    // used when a picture fails to save.
    if (argc < 2) {
        std::fprintf(stderr, "usage: reports_snapshot <folder>\n");
        return 2;
    }
    // The last argument 0 keeps any QT_QPA_PLATFORM already set in the environment; it has to be
    // set before the application object below is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    ui::ScriptedDialogs dialogs;
    // The temporary folder holding the database is removed when main returns, which is after the
    // data module is destroyed at the end.
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Wendrasol.mdb")).toStdString();
    data::createDeliveredDatabase(path);
    data::createDataModule1()->setDatabasePath(path);
    db::Connection& c = data::DataModule1->ADOConnection1;
    const char* names[] = {"山田太郎", "佐藤花子", "鈴木一郎", "高橋美奈子", "田中", "伊藤健", "渡辺",
                           "中村由美", "小林",     "加藤",     "吉田",       "山本", "佐々木", "山口",
                           "松本",     "井上",     "木村",     "林",         "斎藤", "清水",   "山崎"};
    int n = 0;
    for (const char* name : names) {
        ++n;
        // Employee n gets number and code n*37, e.g. n=2 gives 74 and "74", so the 21 names take
        // numbers 37 to 777.
        c.execute("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_DROPKBN) VALUES (?, ?, ?, '01', '1')",
                  {n * 37, std::to_string(n * 37), name});
        // Day d of April is skipped when (d + n) % 7 is 0 or 1, e.g. n=1 skips d=6 and d=7; a
        // worked day gets "04:30" when (d + n) % 3 is 0, as for n=1 and d=2, and "08:00"
        // otherwise.
        for (int d = 1; d <= 30; ++d)
            if ((d + n) % 7 > 1)
                c.execute("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_SYUGYO) VALUES (?, ?, ?)",
                          {n * 37, rtl::encodeDate(2024, 4, d), (d + n) % 3 ? "08:00" : "04:30"});
    }
    // "24/04" is the month of the rows above; the first callback answers true to anything and the
    // second ignores its arguments.
    reports::buildCrossTable(
        c, "24/04", [](auto&&...) { return true; }, [](auto&&...) {});
    const QString out = QString::fromLocal8Bit(argv[1]);
    // rc becomes 1 when either picture fails to save, and the second picture is still tried.
    int rc = 0;
    {
        auto* screen = ui::createForm<TfrmClossRep>();
        screen->show();
        // Events run before the grab so that the shown form is laid out and painted.
        app.processEvents();
        if (!screen->grab().save(out + QStringLiteral("/frmClossRep.png"))) rc = 1;
        delete screen;
    }
    {
        auto* ledger = ui::createForm<TfrmMKyuyoRep>();
        ledger->show();
        ledger->EditYY_S->setText(QStringLiteral("2024"));
        ledger->EditYY_E->setText(QStringLiteral("2024"));
        ledger->EditMM_E->setText(QStringLiteral("12"));
        app.processEvents();
        if (!ledger->grab().save(out + QStringLiteral("/frmMKyuyoRep.png"))) rc = 1;
        delete ledger;
    }
    data::destroyDataModule1();
    return rc;
}
