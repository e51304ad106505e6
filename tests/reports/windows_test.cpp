// Both windows headless, driven through their object names.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>
#include <fstream>

#include "reports/crosstable.h"
#include "reports/ledger.h"
#include "reports/ui/ClossRep.h"
#include "reports/ui/MKyuyoRep.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "workfolder.h"
#include "xlsxfile.h"

namespace reports::testing {
namespace {

// Pay-ledger fixture with three employees: two share a name, and the third gets "0" as its
// in-service flag. Employees 1 and 2 have pay in January and February 2024. The document opener is
// swapped for one that records each path and reports success, so a print finishes without opening
// anything.
class LedgerWindow : public ReportFolder {
public:
    void SetUp() override {
        ReportFolder::SetUp();
        addEmployee(1, "山田太郎");
        addEmployee(2, "山田太郎");  // the same name twice
        addEmployee(3, "田中退職", "0");
        addPay(1, "24/01", {{"S_DAYS", 20}});
        addPay(2, "24/02", {{"S_DAYS", 10}});
        setDocumentOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        w.reset(ui::createForm<TfrmMKyuyoRep>());
        w->show();
    }
    void TearDown() override {
        // The form is destroyed first, while the opener and the database it uses still exist; the
        // opener is then cleared for later tests.
        w.reset();
        setDocumentOpener({});
        ReportFolder::TearDown();
    }
    QStringList opened;
    std::unique_ptr<TfrmMKyuyoRep> w;
};

// The period defaults follow the June 2024 working state set by ReportFolder: January to June of
// that year. Edit1 holds "0" while the all-employees entry is selected, employee 3 is absent, and
// both same-named employees stay listed.
TEST_F(LedgerWindow, ShowsTheEmployeesInServiceAndThePayYear) {
    EXPECT_EQ(w->windowTitle(), "個人別給与台帳");
    QStringList items;
    for (int i = 0; i < w->ComboBox1->count(); ++i) items << w->ComboBox1->itemText(i);
    EXPECT_EQ(items, (QStringList{"全社員", "山田太郎", "山田太郎"}));
    EXPECT_EQ(w->ComboBox1->currentText(), "全社員");
    EXPECT_EQ(w->EditYY_S->text(), "2024");
    EXPECT_EQ(w->EditMM_S->text(), "01");
    EXPECT_EQ(w->EditYY_E->text(), "2024");
    EXPECT_EQ(w->EditMM_E->text(), "06");
    EXPECT_EQ(w->Edit1->text(), "0");
}

// With the default range and all employees, one workbook named after the end month 2024/06 is
// written and passed once to the opener, with no dialog. If the file is missing, the dialog texts
// appear in the failure message.
TEST_F(LedgerWindow, AllEmployeesGoIntoTheFileOfTheLastMonthAndItIsOpened) {
    w->btnPrint->click();
    const std::string out = path("Kyuyo_daicho_202406.xlsx");
    ASSERT_TRUE(std::filesystem::exists(out)) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(std::filesystem::exists(path(LedgerTemplateName)));  // put there when missing
    EXPECT_EQ(opened, QStringList{QString::fromStdString(out)});
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(xlsxtest::Book(out).sheetNames().size(), 3u);
}

// Two employees of one name: the second one chosen is the second one written.
TEST_F(LedgerWindow, TheChosenEmployeeIsTakenByPositionNotByName) {
    // Index 2 is the second 山田太郎, employee 2, and the change handler is called directly. Edit1
    // then shows that employee's code: 2 padded to six digits by addEmployee.
    w->ComboBox1->setCurrentIndex(2);
    w->ComboBox1Change();
    EXPECT_EQ(w->Edit1->text(), "000002");
    w->btnPrint->click();
    // A single employee's workbook is named after the employee code instead of the month.
    const std::string out = path("Kyuyo_daicho_000002.xlsx");
    ASSERT_TRUE(std::filesystem::exists(out));
    xlsxtest::Book book(out);
    EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Sheet1", "Sheet1 (2)"}));
    // 10 is employee 2's S_DAYS from 24/02; employee 1 would give 20, so a lookup by name that
    // takes the first match fails here.
    EXPECT_EQ(book.cell("Sheet1 (2)", "M8").value, "10");
    w->ComboBox1->setCurrentIndex(0);
    w->ComboBox1Change();
    EXPECT_EQ(w->Edit1->text(), "0");
}

// With a four-byte file already there, answering No leaves it at four bytes and opens nothing.
// Answering Yes on the next click overwrites it and opens it once.
TEST_F(LedgerWindow, AnExistingLedgerIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string out = path("Kyuyo_daicho_202406.xlsx");
    std::ofstream(out) << "mine";
    dialogs.answer("No");
    w->btnPrint->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "Kyuyo_daicho_202406.xlsx は既にあります。置き換えますか？");
    EXPECT_EQ(std::filesystem::file_size(out), 4u);
    EXPECT_TRUE(opened.isEmpty());
    dialogs.answer("Yes");
    w->btnPrint->click();
    EXPECT_GT(std::filesystem::file_size(out), 4u);
    EXPECT_EQ(opened.size(), 1);
}

// Each case gets exactly one message. 2024/01 to 2025/01 spans thirteen months counted
// inclusively, May to April runs backwards, month 13 is out of range, and an empty end month fails
// integer conversion.
TEST_F(LedgerWindow, BadRangesAreRefusedWithAMessage) {
    const struct {
        const char *yys, *mms, *yye, *mme, *message;
    } cases[] = {
        {"2024", "01", "2025", "01", RangeTooLongMessage},
        {"2024", "05", "2024", "04", RangeReversedMessage},
        {"2024", "13", "2024", "12", "月は1から12で入力して下さい。"},
        {"2024", "01", "2024", "", "'' は整数ではありません"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the expected count of one covers only this click.
        dialogs.clear();
        w->EditYY_S->setText(c.yys);
        w->EditMM_S->setText(c.mms);
        w->EditYY_E->setText(c.yye);
        w->EditMM_E->setText(c.mme);
        w->btnPrint->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.message;
        EXPECT_EQ(dialogs.last().text.toStdString(), c.message);
    }
    EXPECT_TRUE(opened.isEmpty());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.path().extension() == ".xlsx";
    EXPECT_EQ(files, 0);
}

// This fixture has no pay in 2023, so only the no-records message appears and no 2023/06 file is
// written.
TEST_F(LedgerWindow, NothingToWriteIsSaid) {
    w->EditYY_S->setText("2023");
    w->EditYY_E->setText("2023");
    w->btnPrint->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, NoRecordsMessage);
    EXPECT_FALSE(std::filesystem::exists(path("Kyuyo_daicho_202306.xlsx")));
    EXPECT_TRUE(opened.isEmpty());
}

// A third bonus alone writes no sheet, and the user learns why it is missing.
TEST_F(LedgerWindow, AThirdBonusAloneIsSaidAfterNothingToWrite) {
    // The '-' in "23-3" makes addPay flag it as a bonus. The second expected message names the
    // employee and key, joined by a full-width space.
    addPay(1, "23-3", {{"S_BASKING", 40000}});
    w->EditYY_S->setText("2023");
    w->EditYY_E->setText("2023");
    w->btnPrint->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{NoRecordsMessage, QString::fromStdString(otherBonusMessage({"山田太郎　23-3"}))}));
    EXPECT_TRUE(opened.isEmpty());
}

// ---------------------------------------------------------------- the cross-table screen

class CrossTableScreen : public ReportFolder {};

// 21 employees get codes 1007 to 21007 (n = 21 gives 21007), with attendance on day 1 for the
// first and day 30 for the last. The 24/04 cross table is built with stub callbacks: the first
// always returns true and the second does nothing.
TEST_F(CrossTableScreen, OnePanelPerRowWithItsDays) {
    for (int n = 1; n <= 21; ++n) addEmployee(n * 1000 + 7, "社員" + std::to_string(n));
    addAttendance(1007, 2024, 4, 1, "08:00");
    addAttendance(21007, 2024, 4, 30, "05:15");
    buildCrossTable(
        connection(), "24/04", [](auto&&...) { return true; }, [](auto&&...) {});

    std::unique_ptr<TfrmClossRep> w(ui::createForm<TfrmClossRep>());
    int previews = 0;
    // The print preview is replaced by a counter, so the button can be pressed headless.
    w->setPrintPreview([&] { ++previews; });
    w->show();
    EXPECT_EQ(w->windowTitle(), "日別一覧");
    EXPECT_EQ(w->size(), QSize(833, 653));
    EXPECT_EQ(w->LabelMonth->text(), "24/04 分");
    // Panels are found by their "Panel_" name prefix; one is expected per employee row, 21 in all,
    // numbered from 1.
    const QList<QFrame*> panels = w->DBCtrlGrid1->findChildren<QFrame*>(QRegularExpression("^Panel_"));
    ASSERT_EQ(panels.size(), 21);
    auto value = [](QWidget* panel, const char* name) {
        return panel->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    QWidget* first = w->DBCtrlGrid1->findChild<QFrame*>("Panel_1");
    QWidget* last = w->DBCtrlGrid1->findChild<QFrame*>("Panel_21");
    EXPECT_EQ(value(first, "TNAME"), "社員1");
    EXPECT_EQ(value(first, "D1"), "08:00");
    EXPECT_EQ(value(last, "TNAME"), "社員21");
    EXPECT_EQ(value(last, "D30"), "05:15");
    // April has thirty days, so D31 stays blank.
    EXPECT_EQ(value(last, "D31"), "");
    EXPECT_EQ(first->width(), TfrmClossRep::PanelWidth);
    // Twenty panels fit side by side; the twenty-first is reached by scrolling.
    EXPECT_GT(w->ScrollBox1->horizontalScrollBar()->maximum(), 0);

    // Button2 runs the preview once, and Button1 hides the window.
    w->Button2->click();
    EXPECT_EQ(previews, 1);
    w->Button1->click();
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace reports::testing
