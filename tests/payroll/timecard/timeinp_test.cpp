// The time-card entry driven headless through its controls.
#include <QLineEdit>
#include <QTest>

#include "fixture.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "timecard/ui/TimeInp.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/maskedit.h"

using timecard::testing::Row;

namespace {

class TimeCardEntry : public timecard::testing::TimeCardFolder {
protected:
    void SetUp() override {
        TimeCardFolder::SetUp();
        clock = std::make_unique<rtl::ScopedTestClock>(rtl::encodeDateTime(2024, 5, 20, 8, 30, 15));
    }
    // Teardown runs in reverse of SetUp. The form goes first, while the clock and the base
    // fixture's data it was built on still exist. Deleting a null form is a no-op when a test
    // never opened one.
    void TearDown() override {
        delete form;
        clock.reset();
        TimeCardFolder::TearDown();
    }
    // Opens the window as the hub does.
    TfrmTimeInp* open() {
        form = ui::createForm<TfrmTimeInp>();
        EXPECT_TRUE(timecard::testing::showActive(form));
        return form;
    }
    // Focusing and selecting all first makes the typed keys replace the old text. It also means a
    // later focus change runs the field's exit handler.
    void type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Sets the four texts directly, with no focus change, so no exit lookup runs. The button click
    // that follows reads them as they stand.
    void setPunch(const char* date, const char* card, const char* hour, const char* minute) {
        form->MaskEdit1->setText(QString::fromUtf8(date));
        form->Edit1->setText(QString::fromUtf8(card));
        form->Edit2->setText(QString::fromUtf8(hour));
        form->Edit3->setText(QString::fromUtf8(minute));
    }
    std::unique_ptr<rtl::ScopedTestClock> clock;
    TfrmTimeInp* form = nullptr;
};

// At 08:30:15, after 07:00, the date is today and the hour and minute fields take "08" and "30",
// dropping the seconds. The combo lists all three employees, including the retired one. The first
// employee is preselected with card 000001. The correction panel and the extra buttons start
// hidden.
TEST_F(TimeCardEntry, ShowFillsTodayTheClockAndEveryEmployee) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("タイムレコーダ"));
    EXPECT_EQ(form->MaskEdit1->text(), QStringLiteral("24/05/20"));
    EXPECT_EQ(form->MaskEdit2->text(), QStringLiteral("08:30:15"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("08"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("30"));
    ASSERT_EQ(form->ComboBox1->count(), 3);  // retired employees too
    EXPECT_EQ(form->ComboBox1->itemText(1), QStringLiteral("佐藤花子"));
    EXPECT_EQ(form->ComboBox1->text(), QStringLiteral("山田太郎"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("000001"));
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_FALSE(form->btnChk->isVisible());
    EXPECT_FALSE(form->btnSeek->isVisible());
}

// The clock is replaced before open() because the form reads it on show. At 00:40 on 05-21 the
// hour becomes "24" on work date 05/20. A clock-out then writes flag "1" on day 20. A row reads:
// month, day, hour, minute, second, card, in/out, then two defaults "00" and "0".
TEST_F(TimeCardEntry, AfterMidnightTheShiftOfYesterdayIsOffered) {
    clock.reset();
    clock = std::make_unique<rtl::ScopedTestClock>(rtl::encodeDateTime(2024, 5, 21, 0, 40, 0));
    open();
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("24"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("40"));
    EXPECT_EQ(form->MaskEdit1->text(), QStringLiteral("24/05/20"));
    form->Edit1->setText(QStringLiteral("1007"));
    form->Button2->click();
    ASSERT_EQ(punches().size(), 1u);
    EXPECT_EQ(punches()[0], (Row{"05", "20", "24", "40", "00", "1007", "1", "00", "0"}));
}

// The card-to-name lookup runs when Edit1 loses focus, and an unknown card (4711) blanks the name.
// Typing a full name fills card 000009, and one Backspace makes the name unknown, which clears the
// card. Afterwards the employee table is unfiltered and closed, so the next show lists all three
// again.
TEST_F(TimeCardEntry, LookupsGoBothWaysAndLeaveNoFilterOnTheEmployeeTable) {
    open();
    type(form->Edit1, QStringLiteral("1007"));
    form->Edit2->setFocus();
    EXPECT_EQ(form->ComboBox1->text(), QStringLiteral("佐藤花子"));
    type(form->Edit1, QStringLiteral("4711"));
    form->Edit2->setFocus();
    EXPECT_EQ(form->ComboBox1->text(), QString());

    form->ComboBox1->setFocus();
    form->ComboBox1->lineEdit()->selectAll();
    timecard::testing::typeText(form->ComboBox1->lineEdit(), QStringLiteral("鈴木一郎"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("000009"));
    QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(form->Edit1->text(), QString());

    db::Table& emp = data::DataModule1->emp_tanka;
    EXPECT_FALSE(emp.filtered());
    EXPECT_EQ(emp.filter(), "");
    EXPECT_FALSE(emp.active());
    // The next show still lists everybody.
    form->close();
    form->show();
    EXPECT_EQ(form->ComboBox1->count(), 3);
}

// Button1 writes a clock-in (flag 0) and Button2 a clock-out (flag 1). The minute "5" is padded to
// "05" and the second is always "00". The panel then shows the last punch, and with closing day 20
// the date 05/20 lies inside the period, so nothing is asked.
TEST_F(TimeCardEntry, ClockInAndOutWriteOnePunchEach) {
    setClosingDay("20");
    open();
    setPunch("24/05/20", "1007", "08", "55");
    form->Button1->click();
    setPunch("24/05/20", "1007", "17", "5");
    form->Button2->click();
    const std::vector<Row> expected{{"05", "20", "08", "55", "00", "1007", "0", "00", "0"},
                                    {"05", "20", "17", "05", "00", "1007", "1", "00", "0"}};
    EXPECT_EQ(punches(), expected);
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->DBEdit3->text(), QStringLiteral("17"));
    EXPECT_TRUE(dialogs.shown().empty());
}

// Card 1007 already has a clock-in on 05/12, so a second one writes nothing and the panel shows
// the stored 08:10 punch. The minute "10" tells it apart from the 04/25 09:00 row. The same-day
// punch of card 000001 does not count as a duplicate.
TEST_F(TimeCardEntry, DuplicateClockInWritesNothingAndShowsTheFirst) {
    setClosingDay("20");
    addPunch("04", "25", "09", "00", "1007", "0");  // same day, other month of the period
    addPunch("05", "12", "08", "10", "1007", "0");
    addPunch("05", "12", "08", "40", "000001", "0");
    open();
    setPunch("24/05/12", "1007", "09", "30");
    form->Button1->click();
    EXPECT_EQ(punches().size(), 3u);
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(form->DBEdit1->text(), QStringLiteral("05"));
    EXPECT_EQ(form->DBEdit2->text(), QStringLiteral("12"));
    EXPECT_EQ(form->DBEdit4->text(), QStringLiteral("10"));
    EXPECT_EQ(form->DBEdit6->text(), QStringLiteral("1007"));
    // The shared punch table keeps every row.
    EXPECT_FALSE(data::DataModule1->ADOTable1.filtered());
    EXPECT_EQ(data::DataModule1->ADOTable1.recordCount(), 3);

    // A clock-out of the same day is a punch of its own, and it shows.
    setPunch("24/05/12", "1007", "18", "00");
    form->Button2->click();
    EXPECT_EQ(punches().size(), 4u);
    EXPECT_EQ(form->DBEdit7->text(), QStringLiteral("1"));
    EXPECT_EQ(form->DBEdit3->text(), QStringLiteral("18"));
}

// Closing day 20 with date 05/21 gives the period 05/21-06/20, so the March punch lies outside it.
// Answering "No" to the range question ends the questions. Only "Yes" and then "Yes" to the purge
// question empties the table, leaving just the new punch. pending() == 0 proves every scripted
// answer was used.
TEST_F(TimeCardEntry, PunchesOutsideThePeriodAskBeforeTheTableIsEmptied) {
    struct Case {
        std::vector<QString> answers;
        int questions;
        size_t rowsAfter;  // old punch kept (2) or purged (1)
    };
    const Case cases[] = {
        {{"No"}, 1, 2},
        {{"Yes", "No"}, 2, 2},
        {{"Yes", "Yes"}, 2, 1},
    };
    for (const Case& c : cases) {
        // Each round resets the table and reopens the form, so nothing from the last round carries
        // over.
        exec("DELETE FROM タイムカード");
        setClosingDay("20");
        addPunch("03", "15", "08", "00", "000001", "0");
        delete form;
        open();
        dialogs.clear();
        for (const QString& a : c.answers) dialogs.answer(a);
        setPunch("24/05/21", "000001", "08", "00");  // period 05/21 - 06/20
        form->Button1->click();
        ASSERT_EQ(static_cast<int>(dialogs.shown().size()), c.questions);
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("日付を確認して下さい。正しいですか。"));
        EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("日付範囲違反"));
        if (c.questions > 1) {
            EXPECT_EQ(dialogs.shown()[1].text,
                      QStringLiteral("データを初期化しますか？\n給与台帳の印刷済んでいますか？"));
            EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("データ全削除"));
        }
        // The new punch is recorded whatever was answered.
        const std::vector<Row> rows = punches();
        ASSERT_EQ(rows.size(), c.rowsAfter);
        EXPECT_EQ(rows.back()[0], "05");
        EXPECT_EQ(rows.back()[1], "21");
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

// A stored punch in either month of the current period asks nothing. Closing 20 on 05/20 gives
// 04/21-05/20, covering months 04 and 05. Closing 5 on 05/03 gives 04/06-05/05, and on 05/06 gives
// 05/06-06/05. Closing 30 on 04/10 gives 03/31-04/30, and the old punch on 03/01 still passes, so
// the check goes by month, not by full date.
TEST_F(TimeCardEntry, PunchesOfThePeriodsTwoMonthsAskNothing) {
    struct Case {
        const char* closing;
        const char* date;
        const char* oldMonth;
    };
    for (const Case& c : {Case{"20", "24/05/20", "04"}, Case{"5", "24/05/03", "04"}, Case{"5", "24/05/06", "06"},
                          Case{"31", "24/02/10", "02"}, Case{"", "24/05/10", "05"}, Case{"30", "24/04/10", "03"}}) {
        exec("DELETE FROM タイムカード");
        setClosingDay(c.closing);
        addPunch(c.oldMonth, "01", "08", "00", "000001", "0");
        delete form;
        open();
        dialogs.clear();
        setPunch(c.date, "000001", "08", "00");
        form->Button1->click();
        EXPECT_TRUE(dialogs.shown().empty()) << c.closing << " " << c.date;
        EXPECT_EQ(punches().size(), 2u) << c.closing << " " << c.date;
    }
}

// The period check reads the company table but leaves it as it found it: open stays open, and
// closed stays closed.
TEST_F(TimeCardEntry, ThePeriodCheckLeavesAnOpenCompanyTableAsItWas) {
    setClosingDay("20");
    db::Table& company = data::DataModule1->Company;
    company.open();
    open();
    setPunch("24/05/20", "000001", "08", "00");
    form->Button1->click();
    EXPECT_EQ(punches().size(), 1u);
    EXPECT_TRUE(company.active());
    company.close();
    form->Button2->click();
    EXPECT_EQ(punches().size(), 2u);
    EXPECT_FALSE(company.active());
}

// An impossible date (02/30), a closing day that is no number, and an hour "4x" each show one
// error box. They write nothing and leave the panel hidden.
TEST_F(TimeCardEntry, ABadDateOrClosingDayStopsThePunchWithTheError) {
    struct Case {
        const char* closing;
        const char* date;
        const char* hour;
    };
    for (const Case& c : {Case{"20", "24/02/30", "08"}, Case{"x", "24/05/20", "08"}, Case{"20", "24/05/20", "4x"}}) {
        setClosingDay(c.closing);
        delete form;
        open();
        dialogs.clear();
        setPunch(c.date, "000001", c.hour, "00");
        form->Button1->click();
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.closing << " " << c.date;
        EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
        EXPECT_TRUE(punches().empty());
        EXPECT_FALSE(form->Panel1->isVisible());
    }
}

// The apostrophe is stored as part of the card text. The second click is a same-day clock-in of
// the same card, so only one row results. The lookup on exit leaves no filter behind.
TEST_F(TimeCardEntry, QuotesInTheCardNumberAreData) {
    open();
    setPunch("24/05/20", "1'7", "08", "00");
    form->Edit1->setFocus();
    form->Edit2->setFocus();  // the card lookup runs on exit
    form->Button1->click();
    form->Button1->click();
    ASSERT_EQ(punches().size(), 1u);
    EXPECT_EQ(punches()[0][5], "1'7");
    EXPECT_FALSE(data::DataModule1->emp_tanka.filtered());
}

// Closing the form sets the main window's punch buttons to whether any punch remains, closes the
// punch table and hides the panel. Each round starts with the opposite button state, so a change
// must happen.
TEST_F(TimeCardEntry, CloseSetsTheMainWindowsButtonsByThePunchesLeft) {
    for (bool have : {true, false}) {
        exec("DELETE FROM タイムカード");
        if (have) addPunch("05", "20", "08", "00", "000001", "0");
        main.punchButtons = !have;
        delete form;
        open();
        form->btnClose->click();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(main.punchButtons, have);
        EXPECT_FALSE(data::DataModule1->ADOTable1.active());
        EXPECT_FALSE(form->Panel1->isVisibleTo(form));
    }
}

// The punch panel corrects the punch just made; it checks each field as the
// attendance book does, and a post checks them all with the in/out flag.
TEST_F(TimeCardEntry, ThePunchPanelChecksEveryFieldLikeTheAttendanceBook) {
    // A case with kept == nullptr is refused by the book's range rule. A case with kept == ""
    // fails number conversion instead. Every refusal must keep the focus and must also stop a
    // navigator post, leaving the single stored row untouched. Hour "30" is accepted because hours
    // reach 47.
    setClosingDay("20");
    open();
    setPunch("24/05/20", "1007", "08", "55");
    form->Button1->click();
    const Row stored{"05", "20", "08", "55", "00", "1007", "0", "00", "0"};
    ASSERT_EQ(punches(), std::vector<Row>{stored});
    db::Table& table = data::DataModule1->ADOTable1;
    // Return moves the focus on, which runs the field check. An empty case is typed as a Delete
    // over the selected text.
    auto typeInto = [&](ui::DBEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        if (*text) QTest::keyClicks(e, QString::fromUtf8(text));
        else QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClick(e, Qt::Key_Return);  // Enter moves on
    };
    const struct {
        ui::DBEdit* edit;
        const char* field;
        const char* typed;
        const char* kept;  // nullptr: refused with "データが不正です。"; "": refused as no number
    } cases[] = {
        {form->DBEdit1, "月", "13", nullptr}, {form->DBEdit1, "月", "0", nullptr},
        {form->DBEdit1, "月", "6", "06"},     {form->DBEdit2, "日", "32", nullptr},
        {form->DBEdit2, "日", "", nullptr},   {form->DBEdit2, "日", "31", "31"},
        {form->DBEdit3, "時", "xx", ""},      {form->DBEdit3, "時", "48", nullptr},
        {form->DBEdit3, "時", "7", "07"},     {form->DBEdit3, "時", "00", "00"},
        {form->DBEdit3, "時", "30", "30"},    {form->DBEdit4, "分", "60", nullptr},
        {form->DBEdit4, "分", "5", "05"},     {form->DBEdit4, "分", "00", "00"},
    };
    // table.cancel() drops the previous case's unposted edit, so each case starts from the stored
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        table.cancel();
        dialogs.clear();
        typeInto(c.edit, c.typed);
        // An accepted value gives no dialog, moves the focus away, and is held padded in the
        // record buffer (still unposted).
        if (c.kept && *c.kept) {
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("/").toStdString();
            EXPECT_NE(QApplication::focusWidget(), c.edit);
            EXPECT_EQ(table[c.field].asString(), c.kept);
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // "'xx' は整数ではありません" in the error box, or the book's refusal.
        if (c.kept) {
            EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
        } else {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("データが不正です。"));
        }
        EXPECT_EQ(QApplication::focusWidget(), c.edit);
        // Nor can the navigator store it.
        dialogs.clear();
        form->DBNavigator1->button(ui::NavButton::Post)->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(punches(), std::vector<Row>{stored});
    }
    // The in/out flag as the book allows it: "0" or "1".
    table.cancel();
    dialogs.clear();
    typeInto(form->DBEdit7, "2");
    form->DBNavigator1->button(ui::NavButton::Post)->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("入退を選んで下さい（0 出勤、1 退出）。")});
    EXPECT_EQ(QApplication::focusWidget(), form->DBEdit7);
    EXPECT_EQ(punches(), std::vector<Row>{stored});

    // A sound correction is stored, one digit padded.
    table.cancel();
    dialogs.clear();
    typeInto(form->DBEdit3, "9");
    typeInto(form->DBEdit7, "1");
    form->DBNavigator1->button(ui::NavButton::Post)->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("/").toStdString();
    EXPECT_EQ(punches(), (std::vector<Row>{{"05", "20", "09", "55", "00", "1007", "1", "00", "0"}}));
}

// The sorted lists are compared because the order of the navigator's child buttons is not part of
// what is checked.
TEST_F(TimeCardEntry, PanelNavigatorOffersDeletePostAndCancelOnly) {
    open();
    QStringList shown;
    for (QPushButton* b : form->DBNavigator1->findChildren<QPushButton*>())
        if (b->isVisibleTo(form->DBNavigator1)) shown << b->text();
    shown.sort();
    QStringList expected{QStringLiteral("削除"), QStringLiteral("登録"), QStringLiteral("取消")};
    expected.sort();
    EXPECT_EQ(shown, expected);
}

}  // namespace
