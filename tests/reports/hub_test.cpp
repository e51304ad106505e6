// The slips opened from the real main window's commands.
#include "fixture.h"

#include <QCheckBox>
#include <QLineEdit>

#include <memory>

#include "app/regionalformats.h"
#include "app/ui/frmMain.h"
#include "app/ui/subwindows.h"
#include "report/ui/preview.h"
#include "reports/ui/Emp_Prt.h"
#include "reports/ui/forms.h"
#include "reports/ui/register.h"
#include "rtl/textfile.h"
#include "ui/action.h"
#include "ui/controls.h"

using namespace rtest;

namespace {

// Runs the real main window over the fixture's database. Every report form is registered as a
// sub-window whose open action is Preview, so clicking a command both creates the form and shows
// its preview.
class Hub : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        // The previous directory is saved so that TearDown can go back to it. From here on,
        // relative paths resolve in the work folder.
        previousDir = QDir::currentPath();
        QDir::setCurrent(work.path());
        // The ini file in the work folder holds one line: the path of the test's database.
        rtl::writeLines(QDir(work.path()).filePath(QStringLiteral("Quendar.ini")).toStdString(), {dbPath});
        // The callback casts to ReportForm before calling Preview, which relies on each creator
        // from formCreator making a ReportForm.
        for (const auto& f : reports::reportForms())
            app::subWindows().registerReport(f.formName, reports::formCreator(f),
                                             [](QObject* o) { static_cast<reports::ReportForm*>(o)->Preview(); });
        // The regional settings are kept in the work folder, not the machine's. store is declared
        // before main, so it outlives the window that was given its raw pointer.
        store = std::make_unique<app::FileRegionalStore>(
            QDir(work.path()).filePath(QStringLiteral("cfg/International.conf")).toStdString());
        main.reset(ui::createForm<TfrmMain>(nullptr, store.get()));
        main->showModeless();
        // The inputs below are only set once startup has finished.
        ASSERT_TRUE(main->startupDone());
        main->EditYY->setText(QStringLiteral("2026"));
        main->EditMM->setText(QStringLiteral("04"));
        // The year 2026 and month 04 match the keys "26/04" and "26-…" that the tests insert.
        main->EditYY2->setText(QStringLiteral("2026"));
    }
    // Sub-windows are freed first, which also closes their previews, and only then unregistered.
    // After that the main window is released and the directory restored. The base TearDown runs
    // last, so the data module outlives every window that could use its connection.
    void TearDown() override {
        app::subWindows().freeAll();
        for (const auto& f : reports::reportForms()) app::subWindows().unregister(f.formName);
        main.reset();
        QDir::setCurrent(previousDir);
        SlipTest::TearDown();
    }
    // Returns null when no window of that name is open. qobject_cast also returns null if the
    // window is not a ReportForm.
    reports::ReportForm* form(const char* name) {
        return qobject_cast<reports::ReportForm*>(app::subWindows().reference(QString::fromLatin1(name)));
    }
    // Searches the whole main window by object name, so the name must match the button's
    // objectName.
    void click(const char* button) { main->findChild<ui::Button*>(QString::fromLatin1(button))->click(); }

    QString previousDir;
    std::unique_ptr<app::FileRegionalStore> store;
    std::unique_ptr<TfrmMain> main;
};

}  // namespace

TEST_F(Hub, PaySlipCommandOpensThePreviewOfTheChosenLayout) {
    payRecord("26/04", 1);
    // The default PRT_FLG selects the plain layout, whose form name also appears in EditPName.
    click("btnK_Meisai");
    ASSERT_NE(form("frmQR_Kyuyo"), nullptr);
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("QR_Kyuyo"));
    QPointer<report::PreviewWindow> preview = form("frmQR_Kyuyo")->preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->document().csvRows.size(), 1u);

    // The pre-printed form by the setting; the previous form and its preview are freed.
    conn().execute("UPDATE sys_mas SET PRT_FLG = '1'");
    click("btnK_Meisai");
    // The QPointer has become null, which shows that the first form's preview was destroyed when
    // the new form replaced it.
    EXPECT_FALSE(preview);
    ASSERT_NE(form("frmQR_Kyuyo1170"), nullptr);
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("QR_Kyuyo1170"));
    EXPECT_TRUE(form("frmQR_Kyuyo1170")->preview()->isVisible());
}

TEST_F(Hub, NoRecordsOfTheMonthShowTheMessageAndOpenNothing) {
    // Only March rows exist while April is selected, so both commands should find nothing.
    payRecord("26/03", 1);
    insert("minus_dat", {{"M_No", 1}, {"M_DATE", "26/03"}});
    for (const char* button : {"btnK_Meisai", "btnMainus"}) {
        SCOPED_TRACE(button);
        // Clearing the dialogs for each button makes the count of one apply to that button alone.
        dialogs.clear();
        click(button);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("指定月の給与明細データがありません。"));
        EXPECT_TRUE(main->EditPName->text().isEmpty());
    }
    EXPECT_EQ(form("frmQR_Kyuyo"), nullptr);
    EXPECT_EQ(form("frmQR_Minus"), nullptr);
}

TEST_F(Hub, WeeklyPaySlipsCountAndPrintUnderTheLastDateOfThePeriod) {
    payRecord("26/04/07", 1);
    // CheckBox2 switches the slip to a date period. The record keyed by the period's last day,
    // 26/04/07, is then the one found, and no "no data" dialog appears.
    main->CheckBox2->setChecked(true);
    main->EditD1->setText(QStringLiteral("26/04/01"));
    main->EditD2->setText(QStringLiteral("26/04/07"));
    click("btnK_Meisai");
    ASSERT_NE(form("frmQR_Kyuyo"), nullptr);
    EXPECT_EQ(form("frmQR_Kyuyo")->preview()->document().csvRows.size(), 1u);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Hub, BonusSlipCommandOpensTheBonusPreview) {
    payRecord("26-2", 1, {{"S_SHOYO_F", "1"}});
    // Choosing bonus number 2 in the 2026 year matches the key "26-2".
    main->ComboBox1->setCurrentIndex(main->ComboBox1->findText(QStringLiteral("2")));
    click("btnShoyoPrt");
    ASSERT_NE(form("frmQR_KyuyoS"), nullptr);
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("QR_KyuyoS"));
    EXPECT_EQ(form("frmQR_KyuyoS")->preview()->document().csvRows.size(), 1u);
}

TEST_F(Hub, DeductionSlipCommandOpensItsPreviewWithoutCsv) {
    insert("minus_dat", {{"M_No", 1}, {"M_DATE", "26/04"}, {"M_TANMEI", "鈴木一郎"}, {"M_GKING", 1000}});
    click("btnMainus");
    ASSERT_NE(form("frmQR_Minus"), nullptr);
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("QR_Minus"));
    report::PreviewWindow* preview = form("frmQR_Minus")->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("天引明細"));
    // at(0) throws if the preview has no page at all, which keeps the find from running on
    // nothing.
    EXPECT_FALSE(preview->document().pages.at(0).find(QStringLiteral("鈴木一郎")).empty());
    // This slip has no CSV export, so its preview has no btnCsv child.
    EXPECT_EQ(preview->findChild<QWidget*>(QStringLiteral("btnCsv")), nullptr);
}

TEST_F(Hub, LedgerCommandsOpenTheVariantThatCategoryPrintingChooses) {
    employee(1, "山田太郎");
    payRecord("26/04", 1, {{"S_BASKING", 150000}});
    payRecord("26-1", 1, {{"S_SHOYO_F", "1"}, {"S_BASKING", 300000}});
    // Each ledger command has two forms, and CheckBox1 (print by category) picks between them. The
    // employee has one monthly record and one bonus record, so every ledger is expected to hold
    // one row.
    const struct {
        const char* button;
        bool byCategory;
        const char* form;
    } cases[] = {
        {"btnKyuyoRep", false, "frmQR_KyuyoRep"},   {"btnKyuyoRep", true, "frmQR_KyuyoRep2"},
        {"btnHokenPrt", false, "frmQR_HokenRep"},   {"btnHokenPrt", true, "frmQR_HokenRep2"},
        {"btnShoyoRep", false, "frmQR_KyuyoRepS"},  {"btnShoyoRep", true, "frmQR_KyuyoRepS2"},
        {"btnHokenSPrt", false, "frmQR_HokenRepS"}, {"btnHokenSPrt", true, "frmQR_HokenRepS2"},
    };
    // All cases run in turn in the same main window, each clicking after the previous case's form
    // was opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.byCategory ? " by category" : ""));
        main->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(c.byCategory);
        click(c.button);
        reports::ReportForm* f = form(c.form);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->preview(), nullptr);
        EXPECT_EQ(f->preview()->document().rows, 1u);
        // EditPName shows the form name without "frm": "frmQR_KyuyoRep".mid(3) gives
        // "QR_KyuyoRep".
        EXPECT_EQ(main->EditPName->text(), QString::fromLatin1(c.form).mid(3));
    }
}

TEST_F(Hub, EnvelopeCommandsOpenTheSelectionWhoseReportsAreItsOwn) {
    // Of the windows that registerWindows offers, only frmEmp_Prt is registered. Hub's TearDown
    // only removes the report forms, so it is unregistered by hand at the end.
    reports::registerWindows([](const QString& name, reports::FormFactory create) {
        if (name == QLatin1String("frmEmp_Prt")) app::subWindows().registerForm(name, std::move(create));
    });
    insert("emp_tanka", {{"E_NO", 1}, {"E_NAME", "山田太郎"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "1"}});
    // Both buttons are expected to open the same selection window.
    for (const char* button : {"btnFuto", "Button7"}) {
        SCOPED_TRACE(button);
        click(button);
        auto* w = qobject_cast<TfrmEmp_Prt*>(app::subWindows().reference(QStringLiteral("frmEmp_Prt")));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(main->EditPName->text(), QStringLiteral("Emp_Prt"));
        // Printing from the selection window fills its own envelope form, and its preview shows
        // one page for the one employee inserted.
        w->btnPrt->click();
        ASSERT_NE(w->envelopeRight()->preview(), nullptr);
        EXPECT_EQ(w->envelopeRight()->preview()->document().pages.size(), 1u);
    }
    app::subWindows().unregister(QStringLiteral("frmEmp_Prt"));
}
