// Draws the monthly pay record, the bonus record and the deduction slip
// offscreen into PNGs, to look at how they come out: total_screenshot <folder>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "payrecord/actions.h"
#include "payrecord/ui/Mainus.h"
#include "payrecord/ui/Total.h"
#include "payrecord/ui/TotalB.h"
#include "payrecord/ui/calcdialogs.h"
#include "period/workstate.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "ui/action.h"
#include "ui/app.h"
#include "ui/dialogs.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: total_screenshot <folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::Application app(argc, argv);
    // Resolved before the working folder changes below, so a relative folder
    // means the one the command was started in.
    const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    rtl::ScopedTestClock clock(rtl::encodeDateTime(2026, 5, 10, 9, 0, 0));
    ui::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    // The working folder becomes the temporary folder, so anything written by a relative path
    // lands there and is removed with it.
    QDir::setCurrent(dir.path());
    const std::string path = dir.filePath(QStringLiteral("Wendrasol.mdb")).toStdString();
    data::createDeliveredDatabase(path);
    data::createDataModule1()->setDatabasePath(path);
    db::Connection& c = data::DataModule1->ADOConnection1;
    // Two employees with different E_PAYKBN values, '0' and '1', so that both appear in the pay
    // windows.
    c.execute(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_DROPKBN, E_PAYKBN, E_BASEPAY, E_KOTUHI, "
        "E_HOKEN_YN, E_NENKIN_YN, E_KOYOU_YN, E_KNTKBN, E_JYUMIN_Z, E_GKING_S1, E_GKING_K1, E_FUTZPAY, E_BARTH) "
        "VALUES (1, '000001', '山田太郎', '01', '1', '0', 250000, 800, 1, 1, '1', 1, 12000, '1', 10000, 1900, 29373)");
    c.execute(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_DROPKBN, E_PAYKBN, E_BASEPAY, E_KOTUHI, "
        "E_HOKEN_YN, E_KOYOU_YN, E_KNTKBN, E_GKING_S2, E_GKING_K2) "
        "VALUES (7, '000007', '佐藤花子', '01', '1', '1', 9000, 15000, 1, '1', 0, '0', 500)");
    // Month rows are keyed "26/04", the same period that calculateMonth and the work state below
    // use.
    c.execute(
        "INSERT INTO sum_tran (S_TANCOD, S_DATE, S_SEQNO, S_DAYS, S_KINMU, S_BASKING, S_FUTZAN, S_FUTKING, "
        "S_TIKOKU, S_TIKKING) VALUES (1, '26/04', 1, 20, 9600, 250000, 480, 15200, 30, 950)");
    c.execute(
        "INSERT INTO sum_tran (S_TANCOD, S_DATE, S_SEQNO, S_DAYS, S_KINMU, S_BASKING, S_KOTUHI) "
        "VALUES (7, '26/04', 1, 18, 8100, 162000, 15000)");
    // This row's S_DATE is "26-1", a different form from the monthly "26/04" key, and carries
    // S_SHOYO_F '1'.
    c.execute("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_SEQNO, S_SHOYO_F) VALUES (1, '26-1', 1, '1')");
    // The month is calculated with today taken from the fixed clock, 2026-05-10, before any window
    // opens.
    payrecord::calculateMonth(*data::DataModule1, "26/04", rtl::today());

    // The working state the pay windows read, as the main window would hold it.
    period::WorkState state;
    state.year = "2026";
    state.month = "04";
    state.periodTo = "2026/04/30";
    state.bonusYear = "2026";
    state.bonusNumber = "1";
    // The state is set before any pay window is created, since the windows read it.
    period::setWorkState(state);
    // Both dialogs are made before the windows and live until main returns; calcTime is grabbed
    // right after the double-click below.
    std::unique_ptr<TDlgCalcTime> calcTime(ui::createForm<TDlgCalcTime>());
    std::unique_ptr<TDlgCalcCount> calcCount(ui::createForm<TDlgCalcCount>());

    int rc = 0;
    // Runs pending events, then saves into the folder resolved at the start; a failed save prints
    // the path and sets rc to 1 without stopping the run.
    auto save = [&](QWidget* w, const char* file) {
        app.processEvents();
        const QString path = out.filePath(QString::fromLatin1(file));
        if (w->grab().save(path)) return;
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        rc = 1;
    };
    {
        std::unique_ptr<TfrmTotal> total(ui::createForm<TfrmTotal>());
        total->show();
        save(total.get(), "frmTotal.png");
        // The double-click is sent straight to the handler for the field named DBEdit11, without
        // simulating a mouse.
        total->fieldDblClick(total->edit(QStringLiteral("DBEdit11")));
        // Resized to fit its contents, so that the grab shows the whole dialog.
        calcTime->adjustSize();
        save(calcTime.get(), "DlgCalcTime.png");
        calcTime->close();
        auto slip = std::unique_ptr<TfrmMainus>(ui::createForm<TfrmMainus>());
        slip->setOrigin(payrecord::SlipOrigin{"26/04", 1, 1, true, 233000, true});
        slip->show();
        // The first slip line gets a name and an amount of 1500 before the second button is
        // clicked.
        data::DataModule1->minus_dat.fieldByName("M_DAT_0").setAsString("組合費");
        data::DataModule1->minus_dat.fieldByName("M_KING_0").setAsInteger(1500);
        slip->spButtons[1]->click();
        save(slip.get(), "frmMainus.png");
        // cancel drops the unsaved edit, so the line typed in only for the picture is not posted
        // when the windows close.
        data::DataModule1->minus_dat.cancel();
        slip->close();
        total->close();
    }
    {
        std::unique_ptr<TfrmTotalB> b(ui::createForm<TfrmTotalB>());
        b->show();
        // Edit1 is set to "2" and the action is run directly, because setText alone does not
        // trigger it.
        b->Edit1->setText(QStringLiteral("2"));
        b->Act_KingSetExecute();
        b->btnKingCalc->click();
        save(b.get(), "frmTotalB.png");
        // The pending change to sum_tran is cancelled, so that closing the window posts nothing.
        data::DataModule1->sum_tran.cancel();
        b->close();
    }
    // The data module goes first, before the temporary folder and its database are removed on
    // return.
    data::destroyDataModule1();
    return rc;
}
