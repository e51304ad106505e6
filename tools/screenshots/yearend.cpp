// Draws the withholding-slip preparation window on each of its pages, after
// the year's data was built and one row adjusted, offscreen into PNGs:
// yearend_snapshot <folder>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "ui/action.h"
#include "ui/app.h"
#include "ui/dialogs.h"
#include "yearend/ui/GensenInp.h"
#include "yearend/withholding.h"

int main(int argc, char** argv) {
    // Without a folder argument the run stops with exit code 2 before any window is made.
    if (argc < 2) {
        std::fprintf(stderr, "usage: yearend_snapshot <folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    // Fixed clock, so that each run draws the same picture.
    rtl::ScopedTestClock clock(rtl::encodeDateTime(2026, 1, 15, 9, 0, 0));
    ui::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Wendrasol.mdb")).toStdString();
    data::createDeliveredDatabase(path);
    data::createDataModule1()->setDatabasePath(path);
    db::Connection& c = data::DataModule1->ADOConnection1;
    c.execute("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_DROPKBN) VALUES (1, '000001', '山田太郎', '1')");
    // Twelve rows with the same amounts; the key is zero-padded below ten, so m=9 gives "25/09"
    // and m=10 gives "25/10".
    for (int m = 1; m <= 12; ++m)
        c.execute(
            "INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS, S_KINMU, S_BASKING, S_HOKEN, S_KOYOU, S_NENKIN, "
            "S_SHAHO, S_ZEI_G, S_ZEI_K, S_KOTUHI, S_MEAT_K, S_TOTALT) "
            "VALUES (1, ?, 20, 9600, 250000, 12000, 1500, 16500, 30000, 5000, 8000, 10000, 2000, 215000)",
            {(m < 10 ? "25/0" : "25/") + std::to_string(m)});
    // The year's data is built from January to December 2025, which covers the twelve rows above.
    yearend::buildWithholdingData(c, yearend::monthRange("2025", "01", "2025", "12"));

    // The working folder the window reads, as the main window would hold it.
    period::WorkState state;
    // Only workDir is set; it points at the temporary folder that also holds the database.
    state.workDir = dir.path().toStdString();
    period::setWorkState(state);

    const QString out = QString::fromLocal8Bit(argv[1]);
    int rc = 0;
    auto* w = ui::createForm<TfrmGensenInp>();
    w->show();
    w->Edit1->setText(QStringLiteral("1"));
    // setText does not fire the field's exit handler, so Edit1Exit is called by hand for employee
    // 1.
    w->Edit1Exit();
    w->btnGo->click();
    // The built row for the employee is put into edit mode and teate1 is set to 300000 before the
    // calculation runs.
    data::DataModule1->gensen.edit();
    data::DataModule1->gensen.fieldByName("teate1").setAsInteger(300000);
    w->btnCalc->click();
    const char* pages[] = {"frmGensenInp.png", "frmGensenInp-mynumber.png", "frmGensenInp-young.png"};
    // The loop runs three times, once for each name in pages; page index i is saved under
    // pages[i].
    for (int i = 0; i < 3; ++i) {
        w->PageControl1->setCurrentIndex(i);
        // Events run after each page switch so that the grab shows the new page.
        app.processEvents();
        // A failed save sets rc to 1, and the remaining pages are still drawn.
        if (!w->grab().save(out + QStringLiteral("/") + QString::fromLatin1(pages[i]))) rc = 1;
    }
    w->close();
    delete w;
    // The data module goes before the temporary folder holding its database is removed on return.
    data::destroyDataModule1();
    return rc;
}
