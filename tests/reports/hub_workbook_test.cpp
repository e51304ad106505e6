// The daily cross table and the wage ledger opened from the real main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "app/regionalformats.h"
#include "app/ui/commands.h"
#include "app/ui/frmMain.h"
#include "app/ui/shell.h"
#include "app/ui/subwindows.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "mainwindowtest.h"
#include "report/ui/preview.h"
#include "reports/crosstable.h"
#include "reports/ui/ClossRep.h"
#include "reports/ui/MKyuyoRep.h"
#include "reports/ui/forms.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/dialogs.h"

namespace {

// Uses the main-window test base through its hooks. registerWindows installs shell hooks that
// record each path to be opened in `opened` instead of opening it, and then registers the real
// sub-windows. beforeShow connects the main window's commands before it appears.
class ReportsHub : public tsupport::MainWindowTest {
protected:
    void registerWindows() override {
        // The first hook records the path and reports success; the second accepts any path.
        app::setShellHooksForTesting({[this](const QString& f) {
                                          opened << f;
                                          return true;
                                      },
                                      [](const QString&) { return true; }});
        app::registerSubWindows();
    }
    void beforeShow() override { app::connectCommands(*main); }
    void SetUp() override {
        MainWindowTest::SetUp();
        // If the base SetUp failed, main may not exist, so nothing more is done.
        if (HasFatalFailure()) return;
        main->EditYY->setText("2024");
        main->EditMM->setText("04");
        // Dialogs raised during startup are dropped, so tests see only their own.
        dialogs.clear();
        auto& c = data::DataModule1->ADOConnection1;
        // Employee 40001 has one work record, for 2024-04-09, and a pay record for "24/04", the
        // month set above.
        c.execute("INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_DROPKBN) VALUES (40001, '040001', '高橋', '1')");
        c.execute("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_SYUGYO) VALUES (40001, ?, '08:00')",
                  {rtl::encodeDate(2024, 4, 9)});
        c.execute("INSERT INTO sum_tran (S_TANCOD, S_DATE, S_DAYS) VALUES (40001, '24/04', 20)");
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The hooks and the document opener are reset so that later tests open files normally.
        app::resetShellHooks();
        reports::setDocumentOpener({});
    }
    QStringList opened;
    // The clock is fixed at 2024-05-20 09:00 for as long as the fixture lives.
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2024, 5, 20, 9, 0, 0)};
};

TEST_F(ReportsHub, DailyTableIsBuiltForThePayMonthAndShown) {
    // Two "Yes" answers are queued, one for each of the two questions, in the order they are
    // asked.
    dialogs.answer("Yes").answer("Yes");
    main->btnDayRep->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"日別データを再構築しますか。？", "日別データを作成しますか。？"}));
    auto* screen = qobject_cast<TfrmClossRep*>(app::subWindows().reference("frmClossRep"));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(main->EditPName->text(), "ClossRep");
    const reports::DayWorkTable t = reports::readDayWork(data::DataModule1->ADOConnection1);
    EXPECT_EQ(t.month, "24/04");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].employee, 40001);
    // days is indexed from zero, so days[8] is the 9th, the date of the work record.
    EXPECT_EQ(t.rows[0].days[8], "08:00");

    // "印刷" opens the preview of the report form created with the screen.
    auto* form = qobject_cast<reports::ReportForm*>(app::subWindows().reference("frmQR_Closs"));
    ASSERT_NE(form, nullptr);
    // The report form is created together with the screen but has no preview until printing.
    EXPECT_EQ(form->preview(), nullptr);
    screen->Button2->click();
    ASSERT_NE(form->preview(), nullptr);
    EXPECT_TRUE(form->preview()->isVisible());
}

TEST_F(ReportsHub, LedgerWindowWritesAndOpensTheWorkbook) {
    main->btnDaichou->click();
    auto* ledger = qobject_cast<TfrmMKyuyoRep*>(app::subWindows().reference("frmMKyuyoRep"));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(main->EditPName->text(), "MKyuyoRep");
    EXPECT_EQ(ledger->EditMM_E->text(), "04");
    ledger->btnPrint->click();
    // The file name carries the ledger's year and month: 2024 and 04 give Kyuyo_daicho_202404.xlsx
    // in the work folder.
    const QString out = work.filePath("Kyuyo_daicho_202404.xlsx");
    EXPECT_TRUE(QFile::exists(out)) << dialogs.texts().join("|").toStdString();
    // The shell hook received the workbook's path once, in place of it being opened.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/Kyuyo_daicho_202404.xlsx")) << opened[0].toStdString();
}

}  // namespace
