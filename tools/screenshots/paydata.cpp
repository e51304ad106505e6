// Draws the pay-data window after an import, with its busy panel, and the
// clock-out dialog offscreen into PNGs, to look at how they come out:
// paydata_snapshot <folder>
#include <QCheckBox>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "attendance/ui/ClockDialogs.h"
#include "attendance/ui/MainRep.h"
#include "attendance/ui/register.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "ui/action.h"
#include "ui/app.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"

#include <QLabel>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: paydata_snapshot <folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    // Fixes the current time for the whole run, so anything dated from the clock comes out the
    // same each time.
    rtl::ScopedTestClock clock(rtl::encodeDateTime(2024, 5, 21, 9, 0, 0));
    ui::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("Wendrasol.mdb")).toStdString();
    data::createDeliveredDatabase(path);
    data::createDataModule1()->setDatabasePath(path);
    db::Connection& c = data::DataModule1->ADOConnection1;
    const char* emp =
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_JOBKBN, E_DROPKBN, E_BASE_YN) "
        "VALUES (?, ?, ?, ?, '01', '1', '1')";
    c.execute(emp, {1, "000001", "山田太郎", "000001"});
    c.execute(emp, {7, "000007", "佐藤花子", "000007"});
    // The last placeholder is '0' for the morning punches and '1' for the evening ones.
    const char* punch = "INSERT INTO タイムカード VALUES (?, ?, ?, ?, '00', ?, ?, '00', '0')";
    for (const char* day : {"01", "02", "03"}) {
        c.execute(punch, {"04", day, "08", "55", "000001", "0"});
        c.execute(punch, {"04", day, "17", "32", "000001", "1"});
        c.execute(punch, {"04", day, "09", "10", "000007", "0"});
    }
    c.execute(punch, {"04", "02", "18", "05", "000007", "1"});

    // The working state the pay-data window reads, as the main window would hold it.
    period::WorkState state;
    // The period spans April, matching the month "04" in every punch row.
    state.periodFrom = "2024/04/01";
    state.periodTo = "2024/04/30";
    state.year = "2024";
    state.month = "04";
    state.workDir = dir.path().toStdString();
    // Set before the window is created, since the window reads this state.
    period::setWorkState(state);

    // Must exist before the grid's edit button is clicked, because the picture is then taken from
    // the global DlgOutTime.
    attendance::createDlgOutTime();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Becomes 1 on any failed save, but the later pictures are still attempted.
    int rc = 0;
    auto* w = ui::createForm<TfrmMainRep>();
    w->show();
    w->btnKinmu->click();
    w->CheckBox[1]->setChecked(true);
    w->Button5->click();
    app.processEvents();
    if (!w->grab().save(out + QStringLiteral("/frmMainRep.png"))) rc = 1;
    // Shown only for the busy picture and hidden again before the grid click.
    w->PanelS->show();
    app.processEvents();
    if (!w->grab().save(out + QStringLiteral("/frmMainRep-busy.png"))) rc = 1;
    w->PanelS->hide();
    w->DBGrid1->clickEditButton(4);
    app.processEvents();
    if (!DlgOutTime->grab().save(out + QStringLiteral("/DlgOutTime.png"))) rc = 1;
    DlgOutTime->close();
    w->close();
    // The window goes before the dialog and the data module it uses.
    delete w;
    delete DlgOutTime;
    data::destroyDataModule1();
    return rc;
}
