// The employee master driven headless: defaults, key refusals, captions,
// navigator and pages.
#include "fixture.h"

#include <QLabel>
#include <QTabWidget>

#include "masters/ui/Emp_Tanka.h"
#include "masters/ui/masterform.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "ui/action.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"

namespace {

using ui::NavButton;

// Each test starts with two employees, NO 1 whose card equals its code and NO 2 with card C2, and
// the window shown active. ds points at the data module's emp_tanka dataset, which the form edits.
class EmpTanka : public mtest::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        conn().execute(
            "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_DROPKBN, E_BASEPAY) "
            "VALUES (1, '000001', '山田 太郎', '000001', '1', 1200)");
        conn().execute(
            "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_DROPKBN) "
            "VALUES (2, '000002', '佐藤 花子', 'C2', '1')");
        form = keep(ui::createForm<TfrmEmp_Tanka>());
        ASSERT_TRUE(showActive(form));
        ds = &dm().emp_tanka;
    }
    // The edit is found by object name, DBEdit followed by n. The result is null when the form has
    // no such edit.
    ui::DBEdit* edit(int n) { return child<ui::DBEdit>(form, QStringLiteral("DBEdit%1").arg(n)); }
    // Reads the current record's field as text, which is the dataset's value and may not yet be
    // posted.
    std::string cell(const char* field) { return (*ds)[field].asString(); }
    // A new row through the navigator, its number typed into "NO".
    void insertWithNumber(const QString& number) {
        // The dataset must be in Insert state with the focus in NO before typing. Otherwise the
        // typed number would land elsewhere.
        form->DBNavigator1->btnClick(NavButton::Insert);
        ASSERT_EQ(ds->state(), db::DatasetState::Insert);
        ASSERT_EQ(QApplication::focusWidget(), edit(1));
        type(edit(1), number);
    }
    // Returns false when the navigator's Post is refused, with the refusal taken by ui::guard
    // instead of escaping the test.
    bool post() {
        return ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); });
    }
    // Counts in the table rather than the dataset, so only posted rows are seen.
    long long rows(long long eNo) { return sql("SELECT COUNT(*) FROM emp_tanka WHERE E_NO = ?", {eNo}).integer(); }

    TfrmEmp_Tanka* form = nullptr;
    db::Dataset* ds = nullptr;
};

TEST_F(EmpTanka, OpensItsTableWithTheFocusInNoAndClosesItOnClose) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("個人単価表"));
    EXPECT_TRUE(ds->active());
    EXPECT_EQ(QApplication::focusWidget(), edit(1));
    EXPECT_EQ(form->DBGrid1->rowCountShown(), 2);
    EXPECT_EQ(form->DBGrid1->cellText(1, 2), QStringLiteral("佐藤 花子"));
    form->close();
    EXPECT_FALSE(ds->active());
    EXPECT_TRUE(dialogs.shown().empty());
}

// NO 42 followed by Enter moves to the code field and makes the code from the number padded to six
// digits, 000042. Four flags default to "1" and three to "0". The pay fields become 0, not NULL,
// and the check boxes show the new flags.
TEST_F(EmpTanka, EnteringTheCodeFieldOfANewRowGivesTheDefaults) {
    insertWithNumber("42");
    QTest::keyClick(edit(1), Qt::Key_Return);  // Enter moves on to "社員番号"
    ASSERT_EQ(QApplication::focusWidget(), edit(2));
    EXPECT_EQ(cell("E_TANCOD"), "000042");
    EXPECT_EQ(edit(2)->text(), QStringLiteral("000042"));
    for (const char* f : {"E_BASE_YN", "E_HAYZ_YN", "E_FUTZ_YN", "E_SINZ_YN"}) EXPECT_EQ(cell(f), "1") << f;
    for (const char* f : {"E_KYU_YN", "E_TIKO_YN", "E_SOUT_YN"}) EXPECT_EQ(cell(f), "0") << f;
    for (const char* f : {"E_BASEPAY", "E_HAYZPAY", "E_FUTZPAY", "E_SINZPAY", "E_KYU_PAY", "E_TIKOKU", "E_SOUTAI"}) {
        EXPECT_FALSE((*ds)[f].isNull()) << f;
        EXPECT_EQ((*ds)[f].asInteger(), 0) << f;
    }
    EXPECT_TRUE(child<ui::DBCheckBox>(form, "DBCheckBox3")->isChecked());
    EXPECT_FALSE(child<ui::DBCheckBox>(form, "DBCheckBox7")->isChecked());
}

TEST_F(EmpTanka, DefaultsRunAgainEachTimeWhileTheCodeIsNull) {
    // A row inserted by SQL without a code has NULL E_TANCOD, so entering its code field runs the
    // defaults even on an existing row. They overwrite the 1500 with 0 and E_KYU_YN '1' with '0'.
    conn().execute("INSERT INTO emp_tanka (E_NO, E_NAME, E_BASEPAY, E_KYU_YN) VALUES (5, '鈴木', 1500, '1')");
    ds->refresh();
    ASSERT_TRUE(ds->locate("E_NO", 5));
    enter(form, edit(2));
    EXPECT_EQ(cell("E_TANCOD"), "000005");
    EXPECT_EQ((*ds)["E_BASEPAY"].asInteger(), 0);
    EXPECT_EQ(cell("E_KYU_YN"), "0");

    // Cancelled, the code is NULL again: a rate typed meanwhile is reset too.
    ds->cancel();
    EXPECT_TRUE((*ds)["E_TANCOD"].isNull());
    ASSERT_TRUE(typeAndLeave(form, edit(8), "1300", edit(1)));
    EXPECT_EQ((*ds)["E_BASEPAY"].asInteger(), 1300);
    enter(form, edit(2));
    EXPECT_EQ((*ds)["E_BASEPAY"].asInteger(), 0);
    EXPECT_EQ(cell("E_TANCOD"), "000005");
}

TEST_F(EmpTanka, ACodeThatIsAlreadyThereIsKeptAndTheDefaultsDoNotRun) {
    insertWithNumber("");
    // The empty number counts as 0, so the code is made as 000000.
    enter(form, edit(2));  // the number is still empty: counts as 0
    EXPECT_EQ(cell("E_TANCOD"), "000000");
    type(edit(2), "000123");
    ASSERT_TRUE(form->moveFocusTo(edit(1)));
    type(edit(1), "123");
    // Once the code is not NULL, entering the code field keeps both the typed code and the typed
    // rate 980.
    ASSERT_TRUE(typeAndLeave(form, edit(8), "980", edit(2)));  // entering the code field again
    EXPECT_EQ(cell("E_TANCOD"), "000123");
    EXPECT_EQ((*ds)["E_BASEPAY"].asInteger(), 980);
    ASSERT_TRUE(typeAndLeave(form, edit(3), "伊藤", edit(2)));
    EXPECT_TRUE(post());
    EXPECT_EQ(sql("SELECT E_TANCOD FROM emp_tanka WHERE E_NO = 123").text(), "000123");
}

struct CardCase {
    const char* typed;
    const char* stored;
};

// Gives gtest the typed card text as the parameter's printed form in failure messages.
void PrintTo(const CardCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class EmpTankaCard : public EmpTanka, public ::testing::WithParamInterface<CardCase> {};

TEST_P(EmpTankaCard, LeavingAnEmptyCardNumberCopiesTheCode) {
    insertWithNumber("42");
    enter(form, edit(2));
    // The card field is left toward the next edit. An empty text takes the code 000042, while two
    // blanks and C42 are stored as typed, so only a truly empty card counts as empty.
    ASSERT_TRUE(typeAndLeave(form, edit(4), QString::fromUtf8(GetParam().typed), edit(5)));
    EXPECT_EQ(cell("E_CARDNO"), GetParam().stored);
}
INSTANTIATE_TEST_SUITE_P(Cases, EmpTankaCard,
                         ::testing::Values(CardCase{"", "000042"}, CardCase{"  ", "  "}, CardCase{"C42", "C42"}));

TEST_F(EmpTanka, ARowWhoseCodeIsNotItsNumberIsRefusedAndStaysInEdit) {
    insertWithNumber("42");
    enter(form, edit(2));
    // Code 000043 for number 42 is refused on Post with a message naming 社員番号. The row stays in
    // Insert with the typed name, and nothing is stored.
    type(edit(2), "000043");
    ASSERT_TRUE(form->moveFocusTo(edit(3)));
    type(edit(3), "高橋");
    EXPECT_FALSE(post());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Message);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("社員番号")));
    EXPECT_EQ(ds->state(), db::DatasetState::Insert);
    EXPECT_EQ(cell("E_NAME"), "高橋");
    EXPECT_EQ(rows(42), 0);

    // Leading zeros are allowed: "42" and "000042" both name employee 42.
    ASSERT_TRUE(typeAndLeave(form, edit(2), "42", edit(3)));
    EXPECT_TRUE(post());
    EXPECT_EQ(rows(42), 1);
    EXPECT_EQ(ds->state(), db::DatasetState::Browse);
}

TEST_F(EmpTanka, NumbersOutsideSixDigitsAndTakenNumbersAreRefused) {
    struct Case {
        const char* number;
        const char* code;
    } cases[] = {{"1000000", "1000000"}, {"-1", "-1"}, {"2", "000002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        dialogs.clear();
        insertWithNumber(c.number);
        // The code is typed to match the number, so only the number rule can refuse the row.
        ASSERT_TRUE(typeAndLeave(form, edit(2), c.code, edit(3)));
        EXPECT_FALSE(post());
        EXPECT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(ds->state(), db::DatasetState::Insert);
        // Each case is cancelled, so the table keeps its two rows and employee 2 is left alone.
        ds->cancel();
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM emp_tanka").integer(), 2);
    EXPECT_EQ(rows(2), 1);
}

// A punch carries the card number and is paid to whoever holds it as a code:
// no card may be another employee's card or code, no code another's card.
TEST_F(EmpTanka, ACardOrCodeAnotherEmployeeHoldsIsRefusedNamingThatEmployee) {
    // A third employee, NO 5 with code 000005 and E_DROPKBN '0', holds the card 000007. The third
    // case's number 7 defaults to the code 000007, which clashes with that card.
    conn().execute(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_DROPKBN) VALUES (5, '000005', '鈴木', '000007', "
        "'0')");
    ds->refresh();
    const struct {
        const char* number;
        const char* card;  // typed after the code defaults
        const char* message;
        int field;  // the edit that takes the focus
    } cases[] = {
        {"8", "C2", "カード番号 'C2' は佐藤 花子（NO 2）のカード番号です。別のカード番号を入力して下さい。", 4},
        {"8", "000002", "カード番号 '000002' は佐藤 花子（NO 2）の社員番号です。別のカード番号を入力して下さい。", 4},
        // A retired employee's card still finds that employee's punches.
        {"7", "C7", "社員番号 '000007' は鈴木（NO 5）のカード番号です。別の社員番号を入力して下さい。", 2},
    };
    // Each case checks the exact single message and where the focus lands: the card field for a
    // card clash, the code field for a code clash. The cancel keeps the table at three rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        dialogs.clear();
        insertWithNumber(c.number);
        QTest::keyClick(edit(1), Qt::Key_Return);  // the code defaults
        ASSERT_TRUE(typeAndLeave(form, edit(3), "高橋", edit(4)));
        ASSERT_TRUE(typeAndLeave(form, edit(4), c.card, edit(5)));
        EXPECT_FALSE(post());
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(QApplication::focusWidget(), edit(c.field));
        EXPECT_EQ(ds->state(), db::DatasetState::Insert);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM emp_tanka").integer(), 3);
        ds->cancel();
    }
    // A card of one's own, or one's own code as card, is stored.
    for (const char* card : {"C8", "000008"}) {
        dialogs.clear();
        insertWithNumber("8");
        QTest::keyClick(edit(1), Qt::Key_Return);
        ASSERT_TRUE(typeAndLeave(form, edit(3), "高橋", edit(4)));
        ASSERT_TRUE(typeAndLeave(form, edit(4), card, edit(5)));
        EXPECT_TRUE(post()) << card;
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("/").toStdString();
        EXPECT_EQ(sql("SELECT E_CARDNO FROM emp_tanka WHERE E_NO = 8").text(), card);
        // The stored row is removed and the dataset refreshed, so the next card can be tried under
        // number 8 again.
        conn().execute("DELETE FROM emp_tanka WHERE E_NO = 8");
        ds->refresh();
    }
}

TEST_F(EmpTanka, ACardChangedAfterTheDefaultsIsCheckedAgain) {
    // The first employee is current. Changing its card to the second employee's card is refused
    // with the same message, and the stored card stays 000001.
    ASSERT_EQ(cell("E_CARDNO"), "000001");
    ASSERT_TRUE(typeAndLeave(form, edit(4), "C2", edit(5)));
    EXPECT_FALSE(post());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral(
                  "カード番号 'C2' は佐藤 花子（NO 2）のカード番号です。別のカード番号を入力して下さい。")});
    EXPECT_EQ(sql("SELECT E_CARDNO FROM emp_tanka WHERE E_NO = 1").text(), "000001");
}

TEST_F(EmpTanka, AnEmployeeWithoutANameIsRefused) {
    insertWithNumber("8");
    QTest::keyClick(edit(1), Qt::Key_Return);
    // Both an empty name and a blank one are refused with the same message and the focus back in
    // the name field.
    for (const char* name : {"", "  "}) {
        dialogs.clear();
        ASSERT_TRUE(typeAndLeave(form, edit(3), name, edit(4)));
        EXPECT_FALSE(post()) << '"' << name << '"';
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("氏名を入力して下さい。")});
        EXPECT_EQ(QApplication::focusWidget(), edit(3));
        EXPECT_EQ(rows(8), 0);
    }
    type(edit(3), "高橋");
    EXPECT_TRUE(post());
    EXPECT_EQ(rows(8), 1);
}

// A birth date takes yy/mm/dd like every other date, with the century a
// birth date needs: the latest year not after today, never one to come
// (the age decides the nursing-care insurance).
TEST_F(EmpTanka, TheBirthDateTakesShortYearsInThePast) {
    // With today fixed at 2026-07-01, 80 gives 1980 and 20 gives 2020, but 26/12/01 in 2026 would
    // still be to come, so it becomes 1926.
    const rtl::ScopedTestClock clock(rtl::encodeDateTime(2026, 7, 1, 9, 0, 0));
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused, the text kept
    } cases[] = {
        {"80/04/01", "1980/04/01"}, {"20/04/01", "2020/04/01"}, {"70/04/01", "1970/04/01"}, {"26/12/01", "1926/12/01"},
        {"1975/4/1", "1975/04/01"}, {"80/13/01", nullptr},      {"abc", nullptr},           {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        const bool left = typeAndLeave(form, edit(6), c.typed, edit(7));
        // Leaving the field succeeds only for accepted text. A refused text shows an error, keeps
        // the focus in the birth date field and keeps the text.
        EXPECT_EQ(left, c.stored != nullptr);
        if (!c.stored) {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("'") + QString::fromUtf8(c.typed) +
                          QStringLiteral("' は日付ではありません。誕生日は yyyy/mm/dd（例 "
                                         "1980/04/01）か yy/mm/dd（例 80/04/01）で入力して下さい。"));
            EXPECT_EQ(QApplication::focusWidget(), edit(6));
            QTest::keyClick(edit(6), Qt::Key_Escape);
            continue;
        }
        EXPECT_TRUE(dialogs.shown().empty());
        // An empty entry stores NULL, which is compared here as an empty string.
        const std::string stored =
            (*ds)["E_BARTH"].isNull() ? "" : rtl::formatDateTime("yyyy/mm/dd", (*ds)["E_BARTH"].asDateTime());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(edit(6)->text(), QString::fromUtf8(c.stored));
    }
    ASSERT_TRUE(typeAndLeave(form, edit(6), "80/04/01", edit(7)));
    EXPECT_TRUE(post());
    // The posted birth date is compared with the date value that encodeDate produces for the same
    // day.
    EXPECT_EQ(sql("SELECT E_BARTH FROM emp_tanka WHERE E_NO = 1").real(), rtl::encodeDate(1980, 4, 1));
}

// What does not fit its column is refused whole, typed or pasted, naming
// the field by its label; numbers beyond their column's range likewise.
TEST_F(EmpTanka, TooWideOrTooLargeValuesAreRefusedNamingTheFieldsLabel) {
    // The caption for GKING1 is set, so the allowance edit is named 通勤手当 in its message.
    conn().execute("UPDATE title_mas SET GKING1 = '通勤手当' WHERE CODE = 1");
    const struct {
        QWidget* page;
        int edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {form->TabSheet3, 41, "123-4567", "郵便番号は 7 文字までです。"},
        {form->TabSheet1, 3, "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末", "氏名は 20 文字までです。"},
        {form->TabSheet1, 8, "3000000000", "値 3000000000 は基本単価の範囲外です (-2147483648 から 2147483647)。"},
        // An allowance is named by its caption from the caption master.
        {form->TabSheet2, 25, "-3000000000", "値 -3000000000 は通勤手当の範囲外です (-2147483648 から 2147483647)。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        form->PageControl1->setCurrentWidget(c.page);
        // On the first page the focus is moved toward NO. On the other pages it moves to the next
        // numbered edit.
        QWidget* next = c.page == form->TabSheet1 ? static_cast<QWidget*>(edit(1)) : edit(c.edit + 1);
        // Each value is refused whole, with one message naming the field's label or its limit.
        EXPECT_FALSE(typeAndLeave(form, edit(c.edit), QString::fromUtf8(c.typed), next));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget(), edit(c.edit));
        EXPECT_EQ(edit(c.edit)->text(), QString::fromUtf8(c.typed));  // kept for correction
        QTest::keyClick(edit(c.edit), Qt::Key_Escape);
    }
    // The cancel drops the refused texts before the postal code is tried without its hyphen.
    ds->cancel();
    // The postal code without its hyphen fits.
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    ASSERT_TRUE(typeAndLeave(form, edit(41), "1234567", edit(42)));
    EXPECT_TRUE(post());
    EXPECT_EQ(sql("SELECT E_ZIP FROM emp_tanka WHERE E_NO = 1").text(), "1234567");
}

TEST_F(EmpTanka, AnExistingEmployeeIsStoredAgainUnderItsOwnNumber) {
    // Posting an existing row under its own number is not taken as a clash with itself.
    ASSERT_TRUE(typeAndLeave(form, edit(3), "山田 一郎", edit(4)));
    EXPECT_TRUE(post());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(sql("SELECT E_NAME FROM emp_tanka WHERE E_NO = 1").text(), "山田 一郎");
}

TEST_F(EmpTanka, APostedEmployeeTakesItsPlaceInNumberOrder) {
    auto numbers = [&] {
        QStringList shown;
        for (int r = 0; r < form->DBGrid1->rowCountShown(); ++r) shown << form->DBGrid1->cellText(r, 0);
        return shown;
    };
    // Inserted before the current first row, as the navigator inserts.
    ds->first();
    // The navigator inserts before the current first row. After posting, the grid is in number
    // order with 3 last, and the new row is current.
    insertWithNumber("3");
    QTest::keyClick(edit(1), Qt::Key_Return);  // the code defaults
    ASSERT_TRUE(typeAndLeave(form, edit(3), "鈴木 次郎", edit(4)));
    EXPECT_TRUE(post());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("/").toStdString();
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(cell("E_NO"), "3");  // the new one is current
    EXPECT_EQ(form->DBGrid1->currentIndex().row(), 2);

    // A number between the others goes between them.
    ds->last();
    // Number 0 is inserted while the last row is current, and after posting it sorts before 1.
    insertWithNumber("0");
    QTest::keyClick(edit(1), Qt::Key_Return);
    ASSERT_TRUE(typeAndLeave(form, edit(3), "伊藤 三郎", edit(4)));
    EXPECT_TRUE(post());
    EXPECT_EQ(numbers(), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(cell("E_NO"), "0");
}

TEST_F(EmpTanka, MovingToAnotherRowDoesNotStoreARefusedRow) {
    // Code 000009 does not match number 1. Moving to the next row tries to store the change, is
    // refused, and leaves the dataset on row 1 in Edit with the stored code unchanged.
    ASSERT_TRUE(typeAndLeave(form, edit(2), "000009", edit(3)));
    EXPECT_FALSE(ui::guard([&] { ds->next(); }));
    EXPECT_EQ((*ds)["E_NO"].asInteger(), 1);
    EXPECT_EQ(ds->state(), db::DatasetState::Edit);
    EXPECT_EQ(sql("SELECT E_TANCOD FROM emp_tanka WHERE E_NO = 1").text(), "000001");
}

TEST_F(EmpTanka, CheckBoxesAndThePayKindStoreTheirCodes) {
    // E_REST_NN is an integer column: ticked is 1, not "1".
    const struct {
        const char* box;
        const char* column;
    } boxes[] = {{"DBCheckBox1", "E_REST_YN"},
                 {"DBCheckBox2", "E_REST_NN"},
                 {"DBCheckBox7", "E_KYU_YN"},
                 {"DBCheckBox10", "E_KOYOU_YN"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        auto* box = child<ui::DBCheckBox>(form, b.box);
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        // Each box starts unticked, and ticking it stores "1" in its column.
        box->click();
        EXPECT_EQ(cell(b.column), "1");
    }
    auto* pay = child<ui::DBRadioGroup>(form, "DBRadioGroup1");
    // Radio button 2 stores pay kind 2, so the concatenation of the three flags and E_PAYKBN reads
    // "1112".
    pay->button(2)->click();  // 時給
    EXPECT_TRUE(post());
    EXPECT_EQ(sql("SELECT typeof(E_REST_NN) || E_REST_NN FROM emp_tanka WHERE E_NO = 1").text(), "integer1");
    EXPECT_EQ(sql("SELECT E_REST_YN || E_KYU_YN || E_KOYOU_YN || E_PAYKBN FROM emp_tanka WHERE E_NO = 1").text(),
              "1112");

    // Unticking the integer box and choosing button 0 stores 0 in both columns, giving "00".
    child<ui::DBCheckBox>(form, "DBCheckBox2")->click();
    pay->button(0)->click();  // 月給
    EXPECT_TRUE(post());
    EXPECT_EQ(sql("SELECT E_REST_NN || E_PAYKBN FROM emp_tanka WHERE E_NO = 1").text(), "00");
}

TEST_F(EmpTanka, TheAllowancePageShowsTheCaptionsAndANullCaptionGivesEmptyLabels) {
    // GKING3 becomes NULL, so its labels are empty. GKING2 is not set here and shows 手当2. Both the
    // S and the K label of an allowance take the same caption.
    conn().execute(
        "UPDATE title_mas SET GKING1 = '通勤手当', GKING3 = NULL, GKING9 = '課税交通費', "
        "SKING2 = '社宅' WHERE CODE = 1");
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    auto text = [&](const char* name) { return child<QLabel>(form, name)->text(); };
    EXPECT_EQ(text("Label_E_GKING_S1"), QStringLiteral("通勤手当"));
    EXPECT_EQ(text("Label_E_GKING_K1"), QStringLiteral("通勤手当"));
    EXPECT_EQ(text("Label_E_GKING_S3"), QString());
    EXPECT_EQ(text("Label_E_GKING_K3"), QString());
    EXPECT_EQ(text("Label_E_GKING_S2"), QStringLiteral("手当2"));
    EXPECT_EQ(text("Label_E_GKING_K9"), QStringLiteral("課税交通費"));
    EXPECT_EQ(text("Label_E_SKING_S2"), QStringLiteral("社宅"));
    EXPECT_EQ(text("Label_E_SKING_K2"), QStringLiteral("社宅"));
    // The caption query is closed once the labels are filled. The allowance kind list stays open
    // only while the allowance page is shown, and its combo box holds three kinds.
    EXPECT_FALSE(dm().Qtitle_mas.active());
    EXPECT_TRUE(dm().flg_teate.active());
    auto* kind = child<ui::DBLookupComboBox>(form, "DBLookupComboBox1");
    EXPECT_EQ(kind->count(), 3);

    form->PageControl1->setCurrentWidget(form->TabSheet3);
    EXPECT_FALSE(dm().flg_teate.active());
}

TEST_F(EmpTanka, AnAllowanceKindChosenFromTheListIsStored) {
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    auto* kind = child<ui::DBLookupComboBox>(form, "DBLookupComboBox2");
    const int daily = kind->findText(QStringLiteral("日額"));
    ASSERT_GE(daily, 0);
    kind->setCurrentIndex(daily);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it. The choice 日額 stores "2".
    emit kind->activated(daily);
    EXPECT_EQ(cell("E_GKING_S2"), "2");
    EXPECT_TRUE(post());
    EXPECT_EQ(sql("SELECT E_GKING_S2 FROM emp_tanka WHERE E_NO = 1").text(), "2");
}

TEST_F(EmpTanka, NavigatorOffersInsertDeletePostCancelWithTheirCaptions) {
    ui::DBNavigator* nav = form->DBNavigator1;
    EXPECT_EQ(nav->captions(), masters::standardNavigatorCaptions());
    const NavButton shown[] = {NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel};
    // Of all the navigator buttons, only Insert, Delete, Post and Cancel are visible. Every
    // button's tooltip equals its text, and no button has an icon.
    for (int i = 0; i < ui::navButtonCount; ++i) {
        const auto b = static_cast<NavButton>(i);
        const bool visible = std::find(std::begin(shown), std::end(shown), b) != std::end(shown);
        EXPECT_EQ(!nav->button(b)->isHidden(), visible) << i;
        EXPECT_EQ(nav->button(b)->toolTip(), nav->button(b)->text());
        EXPECT_TRUE(nav->button(b)->icon().isNull());
    }
}

TEST_F(EmpTanka, ANavigatorButtonBringsBackTheFirstPageThenTheFocusToNo) {
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    // On another page, a navigator button first brings back the first page. On the first page, it
    // brings the focus back to NO.
    form->DBNavigator1->btnClick(NavButton::Cancel);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    enter(form, edit(3));
    form->DBNavigator1->btnClick(NavButton::Cancel);
    EXPECT_EQ(QApplication::focusWidget(), edit(1));
}

TEST_F(EmpTanka, ClosingWithAnUnpostedChangeAsksAndStoresOnlyASoundRow) {
    ASSERT_TRUE(typeAndLeave(form, edit(3), "変更", edit(4)));
    // Cancel keeps the window open with the change unposted, while Yes posts the change and lets
    // the window close.
    dialogs.answer(ui::Answer::Cancel);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Question);

    dialogs.answer(ui::Answer::Yes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sql("SELECT E_NAME FROM emp_tanka WHERE E_NO = 1").text(), "変更");
}

TEST_F(EmpTanka, ClosingWithARefusedRowKeepsTheWindowOpen) {
    ASSERT_TRUE(typeAndLeave(form, edit(2), "000077", edit(3)));
    // Yes tries to store a row whose code does not match its number. The refusal keeps the window
    // open in Edit. No then discards the row, closes the window and closes the dataset.
    dialogs.answer(ui::Answer::Yes);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ds->state(), db::DatasetState::Edit);
    EXPECT_EQ(sql("SELECT E_TANCOD FROM emp_tanka WHERE E_NO = 1").text(), "000001");

    dialogs.answer(ui::Answer::No);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(ds->active());
}

TEST_F(EmpTanka, TheKeyCheckIsOnlyInForceWhileTheWindowIsOpen) {
    // Once the window is closed, the dataset posts a code that matches no number, so the key check
    // belongs to the open window alone.
    form->close();
    ds->open();
    ds->edit();
    (*ds)["E_TANCOD"].setAsString("XYZ");
    EXPECT_NO_THROW(ds->post());
    ds->close();
}

TEST_F(EmpTanka, FieldsCarryTheirInputModesAndReadOnlyNumbers) {
    EXPECT_EQ(edit(1)->property("imeMode").toString(), QStringLiteral("imClose"));
    EXPECT_EQ(edit(3)->property("imeMode").toString(), QStringLiteral("imHira"));
    EXPECT_EQ(edit(40)->property("imeMode").toString(), QStringLiteral("imSKata"));
    // DBEdit17 is read-only, takes no focus and follows the current row's number, showing 1 and
    // then 2.
    auto* no2 = child<QLineEdit>(form, "DBEdit17");
    EXPECT_TRUE(no2->isReadOnly());
    EXPECT_EQ(no2->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(no2->text(), QStringLiteral("1"));
    ds->next();
    EXPECT_EQ(no2->text(), QStringLiteral("2"));
    // Every input on the form must carry an object name. Any unnamed inputs are printed on
    // failure.
    EXPECT_TRUE(ui::unnamedInputs(form).isEmpty()) << ui::unnamedInputs(form).join(",").toStdString();
}

}  // namespace
