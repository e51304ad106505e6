// The small masters (work categories, company, captions, settings), the
// recorder-program employees, and the forms the hub gets from this area.
#include "fixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <set>

#include "masters/rules.h"
#include "masters/ui/Company.h"
#include "masters/ui/Emp_Tanka.h"
#include "masters/ui/Emp_mas.h"
#include "masters/ui/Job_kbn.h"
#include "masters/ui/Sys_mas.h"
#include "masters/ui/Title_mas.h"
#include "masters/ui/masterform.h"
#include "masters/ui/registration.h"
#include "ui/action.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/guard.h"
#include "ui/windows.h"

namespace {

using ui::NavButton;
using Masters = mtest::MastersTest;

// Walks the button indexes from 0 to navButtonCount - 1 and collects those not hidden, so that a
// test compares one set whatever the buttons' order.
std::set<NavButton> visibleButtons(ui::DBNavigator* nav) {
    std::set<NavButton> out;
    for (int i = 0; i < ui::navButtonCount; ++i)
        if (!nav->button(static_cast<NavButton>(i))->isHidden()) out.insert(static_cast<NavButton>(i));
    return out;
}

// ---------------------------------------------------------------- work categories

struct JobCase {
    // A 1-based index into form->edits and, minus one, into fieldColumns.
    int editNo;
    const char* typed;
    const char* stored;  // nullptr: refused, the focus stays
};

// Lets gtest name a failing parameter readably, for example DBEdit1 "123".
void PrintTo(const JobCase& c, std::ostream* os) { *os << "DBEdit" << c.editNo << " \"" << c.typed << '"'; }

class JobKbn : public mtest::MastersTest, public ::testing::WithParamInterface<JobCase> {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        form = keep(ui::createForm<TfrmJob_kbn>());
        ASSERT_TRUE(showActive(form));
    }
    // Reads the current row of Job_kbn in the column bound to that edit; editNo 19, for instance,
    // reads fieldColumns()[18].
    std::string column(int editNo) {
        return dm().Job_kbn.fieldByName(rtl::fromQString(TfrmJob_kbn::fieldColumns()[editNo - 1])).asString();
    }
    TfrmJob_kbn* form = nullptr;
};

TEST_P(JobKbn, EachFieldIsCheckedWhenTheFocusLeavesIt) {
    const JobCase& c = GetParam();
    ui::DBEdit* e = form->edits[c.editNo];
    // The next focus target is the following edit, and edit 22 wraps round to edit 1, so every
    // case has somewhere to leave to.
    QWidget* next = form->edits[c.editNo == 22 ? 1 : c.editNo + 1];
    const bool left = typeAndLeave(form, e, QString::fromUtf8(c.typed), next);
    // A non-null stored value means the edit was accepted and normalised. For example, "7" becomes
    // "07" and "0830" becomes "08:30", both in the dataset and in the edit's own text.
    if (c.stored) {
        EXPECT_TRUE(left);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(column(c.editNo), c.stored);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.stored));
    } else {
        // A refusal shows exactly one dialog with the check message and keeps the focus in the
        // edit.
        EXPECT_FALSE(left);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(masters::kCheckDataMessage));
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.typed));  // kept for correction
    }
}
// The cases cover the code edit, where one or two digits are padded to two and three digits are
// refused, and time edits, where four digits gain a colon, while "083", "08:300" and "8:30" are
// refused. Units 5 and 15 are accepted but 7 is not, and an empty text is stored empty.
INSTANTIATE_TEST_SUITE_P(
    Fields, JobKbn,
    ::testing::Values(JobCase{1, "7", "07"}, JobCase{1, "07", "07"}, JobCase{1, "123", nullptr}, JobCase{1, "", ""},
                      JobCase{2, "0830", "08:30"}, JobCase{3, "08:30", "08:30"}, JobCase{4, "083", nullptr},
                      JobCase{5, "08:300", nullptr}, JobCase{6, "", ""}, JobCase{7, "25:00", "25:00"},
                      JobCase{17, "2500", "25:00"}, JobCase{16, "8:30", nullptr}, JobCase{12, "4800", nullptr},
                      JobCase{19, "5", "05"}, JobCase{20, "15", "15"}, JobCase{21, "abc", nullptr},
                      JobCase{19, "7", nullptr}, JobCase{21, "", ""}, JobCase{18, "abc", "abc"},
                      JobCase{22, "0800", "08:00"}, JobCase{22, "08:00", "08:00"}, JobCase{22, "abc", nullptr},
                      JobCase{22, "8:00", nullptr}, JobCase{22, "", ""}));

TEST_F(JobKbn, ANewCategoryIsEnteredAndPosted) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("区分マスタ"));
    EXPECT_EQ(visibleButtons(form->DBNavigator1),
              (std::set{NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel}));
    EXPECT_EQ(form->DBNavigator1->captions(), masters::standardNavigatorCaptions());
    // Starts a new row; each edit is then filled and left, so its exit check normalises the text
    // before the post.
    form->DBNavigator1->btnClick(NavButton::Insert);
    // Typing "2" is stored as "02", which is the code the SQL below looks up.
    ASSERT_TRUE(typeAndLeave(form, form->edits[1], "2", form->edits[2]));
    type(form->edits[2], "2200");
    ASSERT_TRUE(form->moveFocusTo(form->edits[3]));
    type(form->edits[3], "0500");
    ASSERT_TRUE(form->moveFocusTo(form->edits[19]));
    type(form->edits[19], "15");
    ASSERT_TRUE(form->moveFocusTo(form->edits[22]));
    // The post is made while the focus sits in edit 22, after the three typed fields have each
    // been left.
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(
        sql("SELECT 就業開始時刻 || '-' || 就業終了時刻 || '/' || 就業丸め単位 FROM 区分 WHERE 区分 = '02'").text(),
        "22:00-05:00/15");
    // Two rows are expected: the delivered category "01" and the new "02".
    EXPECT_EQ(form->DBGrid1->rowCountShown(), 2);
    form->close();
    // Closing the window closes its dataset as well.
    EXPECT_FALSE(dm().Job_kbn.active());
}

TEST_F(JobKbn, PostingWithTheFocusStillInAFieldChecksItToo) {
    enter(form, form->edits[2]);
    type(form->edits[2], "0830");
    enter(form, form->edits[19]);  // leaving the time field normalises it
    type(form->edits[19], "7");    // still in the unit field
    // The unit "7" was never left, so only the post can check it; the post is expected to fail and
    // leave the row in Edit.
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(masters::kCheckDataMessage)});
    EXPECT_EQ(dm().Job_kbn.state(), db::DatasetState::Edit);
    EXPECT_EQ(QApplication::focusWidget(), form->edits[19]);
    // Nothing was written, so the delivered unit "01" is still the stored value.
    EXPECT_EQ(sql("SELECT 就業丸め単位 FROM 区分").text(), "01");

    type(form->edits[19], "5");
    form->DBNavigator1->btnClick(NavButton::Post);
    // Once the unit is corrected, the same post stores both the normalised time "08:30" and the
    // unit "05".
    EXPECT_EQ(sql("SELECT 就業開始時刻 || '/' || 就業丸め単位 FROM 区分").text(), "08:30/05");

    // The save question on close posts through the same checks.
    enter(form, form->edits[3]);
    // "2460" is not accepted as an end time. Answering Yes to the save question runs the post,
    // which fails, so the close is stopped.
    type(form->edits[3], "2460");
    dialogs.answer(ui::Answer::Yes);
    form->close();
    EXPECT_TRUE(form->isVisible());
    // The end time is still the "18:00" it held before the refused save.
    EXPECT_EQ(sql("SELECT 就業終了時刻 FROM 区分").text(), "18:00");
}

TEST_F(JobKbn, ASecondCategoryUnderAnExistingCodeIsRefusedNamingTheCode) {
    ASSERT_EQ(sql("SELECT COUNT(*) FROM 区分 WHERE 区分 = '01'").integer(), 1);  // the delivered category
    form->DBNavigator1->btnClick(NavButton::Insert);
    ASSERT_TRUE(typeAndLeave(form, form->edits[1], "1", form->edits[2]));  // becomes "01"
    type(form->edits[2], "0900");
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    // The duplicate check names the normalised code "01" in its message.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("区分 '01' は既に登録されています。別の区分を入力して下さい。")});
    // The insert stays open and the focus goes back to the code edit, so the user can retype the
    // code.
    EXPECT_EQ(dm().Job_kbn.state(), db::DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), form->edits[1]);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM 区分").integer(), 1);

    // Another code is stored; the existing row is stored again under its own.
    type(form->edits[1], "02");
    // With "02" the insert no longer clashes, and the post stores the start time typed earlier.
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT 就業開始時刻 FROM 区分 WHERE 区分 = '02'").text(), "09:00");
    dialogs.clear();
    ASSERT_TRUE(dm().Job_kbn.locate("区分", db::Value(std::string("01"))));
    // Editing the existing row "01" and posting must not count that row as a duplicate of itself.
    ASSERT_TRUE(typeAndLeave(form, form->edits[22], "0800", form->edits[1]));
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("/").toStdString();
    EXPECT_EQ(sql("SELECT 残業基準時数 FROM 区分 WHERE 区分 = '01'").text(), "08:00");
}

TEST_F(JobKbn, TheRecorderCopyIsNotRefusedBecauseTheWindowIsOpen) {
    // The database copy of the recorder import appends through the same
    // component inside a job; what it brings does not go through the
    // window's typing checks, open window or not.
    ui::DBEdit* unit = form->edits[19];
    enter(form, unit);
    db::Dataset& kbn = dm().Job_kbn;
    EXPECT_TRUE(ui::guard([&] {
        // Values appended inside a connection job are stored as given, so "8:30" and "7" arrive
        // unchanged even though typing them is refused.
        conn().runJob([&] {
            kbn.append();
            kbn["区分"].setAsString("03");
            kbn["就業開始時刻"].setAsString("8:30");
            kbn["就業丸め単位"].setAsString("7");
            kbn.post();
        });
    }));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_EQ(sql("SELECT 就業開始時刻 || '/' || 就業丸め単位 FROM 区分 WHERE 区分 = '03'").text(), "8:30/7");

    // Typed into the window, the same values are still refused on post.
    kbn.edit();
    kbn["就業丸め単位"].setAsString("7");
    // The same unit "7" set during an ordinary edit is refused by the post check.
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(masters::kCheckDataMessage)});
    // Cancel drops the refused edit so the dataset is back to Browse for teardown.
    kbn.cancel();
}

// ---------------------------------------------------------------- company

TEST_F(Masters, CompanyEditsItsOneRow) {
    auto* form = keep(ui::createForm<TfrmCompany>());
    ASSERT_TRUE(showActive(form));
    // The company window's title is its form name, not a caption.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("frmCompany"));
    EXPECT_EQ(child<QLabel>(form, "Panel1Caption")->text(), QStringLiteral("会社情報"));
    EXPECT_EQ(form->DBNavigator1->captions(), masters::companyNavigatorCaptions());
    EXPECT_EQ(visibleButtons(form->DBNavigator1), (std::set{NavButton::Post, NavButton::Cancel}));
    // Label1 to LabelN carry the column names in the order fieldColumns gives them.
    for (int i = 0; i < TfrmCompany::fieldColumns().size(); ++i)
        EXPECT_EQ(child<QLabel>(form, QStringLiteral("Label%1").arg(i + 1))->text(), TfrmCompany::fieldColumns()[i]);

    auto* name = child<ui::DBEdit>(form, "DBEdit1");
    auto* closing = child<ui::DBEdit>(form, "DBEdit10");
    // The name is left for the closing-day edit, "25" is typed there, and the focus then moves
    // back so that field is checked before the post.
    ASSERT_TRUE(typeAndLeave(form, name, "株式会社テスト", closing));
    type(closing, "25");
    ASSERT_TRUE(form->moveFocusTo(name));
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT 会社名 || '/' || 締日 FROM 会社").text(), "株式会社テスト/25");
    // Editing keeps a single row in 会社; the post changes it in place.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM 会社").integer(), 1);
    form->close();
    EXPECT_FALSE(dm().Company.active());
}

TEST_F(Masters, CompanyRefusesAClosingDayThePeriodCannotUse) {
    auto* form = keep(ui::createForm<TfrmCompany>());
    ASSERT_TRUE(showActive(form));
    auto* name = child<ui::DBEdit>(form, "DBEdit1");
    auto* closing = child<ui::DBEdit>(form, "DBEdit10");
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"abc", false}, {"0", false}, {"32", false}, {"20", true}, {"", true}, {"31", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The dialogs are cleared per case so that shown().size counts only this case.
        dialogs.clear();
        EXPECT_EQ(typeAndLeave(form, closing, c.typed, name), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(dialogs.shown().empty());
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Message);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(masters::kClosingDayMessage));
        EXPECT_EQ(QApplication::focusWidget(), closing);
        EXPECT_EQ(closing->text(), QString::fromUtf8(c.typed));  // kept for correction
    }
    // A post with the focus still in the field is refused too; nothing is stored.
    type(closing, "abc");
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    EXPECT_EQ(dialogs.last().text, QString::fromUtf8(masters::kClosingDayMessage));
    // Only checks that "abc" was not stored, whatever the stored value is.
    EXPECT_NE(sql("SELECT 締日 FROM 会社").toString(), "abc");
    type(closing, "25");
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT 締日 FROM 会社").text(), "25");
}

// ---------------------------------------------------------------- captions

TEST_F(Masters, AnEmptiedCaptionIsStoredAsNullAndTheEmployeeMasterShowsNoLabel) {
    auto* form = keep(ui::createForm<TfrmTitle_mas>());
    ASSERT_TRUE(showActive(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("タイトルマスタ"));
    EXPECT_EQ(child<QLabel>(form, "Panel1Caption")->text(), QStringLiteral("手当・控除　名称変更"));
    EXPECT_EQ(form->DBNavigator1->captions(), masters::captionsNavigatorCaptions());
    EXPECT_EQ(visibleButtons(form->DBNavigator1), (std::set{NavButton::Post, NavButton::Cancel}));
    // Both red notice labels start hidden in this window.
    EXPECT_TRUE(child<QLabel>(form, "LabelRed1")->isHidden());
    EXPECT_TRUE(child<QLabel>(form, "LabelRed2")->isHidden());
    EXPECT_EQ(child<QLabel>(form, "Label4")->text(), QStringLiteral("手当３"));

    auto* gking3 = child<ui::DBEdit>(form, "DBEdit4");
    auto* gking4 = child<ui::DBEdit>(form, "DBEdit5");
    // An empty caption is accepted when the field is left, and the post below stores it as NULL.
    ASSERT_TRUE(typeAndLeave(form, gking3, "", gking4));
    type(gking4, "皆勤手当");
    ASSERT_TRUE(form->moveFocusTo(gking3));
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_TRUE(sql("SELECT GKING3 FROM title_mas WHERE CODE = 1").isNull());
    EXPECT_EQ(sql("SELECT GKING4 FROM title_mas WHERE CODE = 1").text(), "皆勤手当");
    form->close();
    EXPECT_FALSE(dm().Qtitle_mas.active());

    // The employee rate window reads the captions just posted. GKING3 is NULL, so its labels on
    // both sides are empty, while GKING4 shows the new text.
    auto* emp = keep(ui::createForm<TfrmEmp_Tanka>());
    ASSERT_TRUE(showActive(emp));
    emp->PageControl1->setCurrentWidget(emp->TabSheet2);
    EXPECT_EQ(child<QLabel>(emp, "Label_E_GKING_S3")->text(), QString());
    EXPECT_EQ(child<QLabel>(emp, "Label_E_GKING_K3")->text(), QString());
    EXPECT_EQ(child<QLabel>(emp, "Label_E_GKING_K4")->text(), QStringLiteral("皆勤手当"));
}

// Every slip reads its captions, and the pay record the taxable flags of
// allowances 7 to 9, from the row CODE = 1: it keeps its code and its place.
TEST_F(Masters, TheCaptionRowCanBeNeitherRenumberedNorDeleted) {
    // A second row proves that the checks below touch only the row with CODE 1.
    conn().execute("INSERT INTO title_mas (CODE, GKING1) VALUES (2, '別の見出し')");
    auto* form = keep(ui::createForm<TfrmTitle_mas>());
    ASSERT_TRUE(showActive(form));
    auto* code = child<ui::DBEdit>(form, "DBEdit1");
    auto* gking1 = child<ui::DBEdit>(form, "DBEdit2");
    EXPECT_EQ(code->text(), QStringLiteral("1"));

    // Typing into the code changes nothing.
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, "2");
    EXPECT_EQ(code->text(), QStringLiteral("1"));
    EXPECT_EQ(dm().Qtitle_mas.state(), db::DatasetState::Browse);

    // Changed any other way, the row is not stored under another code.
    ASSERT_TRUE(typeAndLeave(form, gking1, "基本手当", child<ui::DBEdit>(form, "DBEdit3")));
    // The code is changed on the dataset itself, going round the edit, and the post still refuses
    // it.
    dm().Qtitle_mas["CODE"].setAsInteger(2);
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("認識コード 1 は変更できません。")});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM title_mas WHERE CODE = 1").integer(), 1);
    // Restoring code 1 lets the same post go through with the new caption.
    dm().Qtitle_mas["CODE"].setAsInteger(1);
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT GKING1 FROM title_mas WHERE CODE = 1").text(), "基本手当");

    // Nor deleted, whatever is answered to the question.
    dialogs.clear();
    // The question is answered Yes, yet the delete is still refused by its own check.
    dialogs.answer("Yes");
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Delete); }));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("認識コード 1 の行は削除できません。"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM title_mas WHERE CODE = 1").integer(), 1);
    // The other rows stay as they are.
    EXPECT_EQ(sql("SELECT GKING1 FROM title_mas WHERE CODE = 2").text(), "別の見出し");
}

// In every master a text wider than its column is refused whole (never
// cut), and a number beyond its column's range too, naming the field by
// its label.
TEST_F(Masters, EveryMasterRefusesWhatDoesNotFitNamingTheFieldsLabel) {
    // Fifty characters fill each 50-wide column; one more character makes the text one too many.
    const QString fifty = QString(50, QChar(u'あ'));
    const struct {
        std::function<ui::Form*()> open;
        const char* edit;
        const char* next;
        QString typed;
        QString message;
        const char* stored;  // what the database holds in that field
    } cases[] = {
        {[] { return ui::createForm<TfrmCompany>(); }, "DBEdit1", "DBEdit2", fifty + "い", "会社名は 50 文字までです。",
         "SELECT 会社名 FROM 会社"},
        {[] { return ui::createForm<TfrmTitle_mas>(); }, "DBEdit2", "DBEdit3", "通勤手当と住宅手当の合計",
         "手当１は 10 文字までです。", "SELECT GKING1 FROM title_mas WHERE CODE = 1"},
        {[] { return ui::createForm<TfrmSys_mas>(); }, "DBEdit2", "DBEdit3", QString(21, QChar(u'x')),
         "ｼｽﾃﾑ名は 20 文字までです。", "SELECT SYS_NM FROM sys_mas"},
        {[] { return ui::createForm<TfrmSys_mas>(); }, "DBEdit4", "DBEdit5", "3000000000",
         "値 3000000000 は介護始歳の範囲外です (-2147483648 から 2147483647)。", "SELECT H_K_TOP FROM sys_mas"},
        {[] { return ui::createForm<TfrmJob_kbn>(); }, "DBEdit18", "DBEdit19", fifty + "い",
         "丸め方法は 50 文字までです。", "SELECT 丸め方法 FROM 区分"},
        {[] { return ui::createForm<TfrmEmp_mas>(); }, "DBEdit3", "DBEdit4", fifty + "い", "氏名は 50 文字までです。",
         "SELECT 氏名 FROM 個人"},
    };
    // A row in 個人 gives the employee master window a record for its edit.
    conn().execute("INSERT INTO 個人 (NO, 氏名) VALUES ('1', '山田')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        dialogs.clear();
        // The stored value is taken before the attempt, so a refused post can be shown to have
        // changed nothing.
        const db::Value before = sql(c.stored);
        ui::Form* form = keep(c.open());
        ASSERT_TRUE(showActive(form));
        auto* edit = child<ui::DBEdit>(form, c.edit);
        EXPECT_FALSE(typeAndLeave(form, edit, c.typed, child<QWidget>(form, c.next)));
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), c.typed);  // kept for correction
        // Nor does a post take it.
        auto* nav = child<ui::DBNavigator>(form, "DBNavigator1");
        // The edit still holds the refused text, so the post runs the same check and fails.
        EXPECT_FALSE(ui::guard([&] { nav->btnClick(NavButton::Post); }));
        EXPECT_EQ(sql(c.stored), before);
        QTest::keyClick(edit, Qt::Key_Escape);
        // Each case closes its own form; the next case opens a new one, kept for deletion at
        // teardown.
        form->close();
    }
}

TEST_F(Masters, ACaptionEmptiedJustBeforePostingIsStoredAsNullToo) {
    auto* form = keep(ui::createForm<TfrmTitle_mas>());
    ASSERT_TRUE(showActive(form));
    auto* sking1 = child<ui::DBEdit>(form, "DBEdit11");
    enter(form, sking1);
    // The caption is emptied but never left; the post alone must still turn the empty text into
    // NULL.
    type(sking1, "");
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_TRUE(sql("SELECT SKING1 FROM title_mas WHERE CODE = 1").isNull());
}

TEST_F(Masters, TheEmployeeMasterReadsCaptionsWithoutClosingAnOpenCaptionWindow) {
    auto* titles = keep(ui::createForm<TfrmTitle_mas>());
    // The caption window is shown but not made active, so its dataset is open while the other
    // window starts.
    titles->show();
    auto* emp = keep(ui::createForm<TfrmEmp_Tanka>());
    ASSERT_TRUE(showActive(emp));
    emp->PageControl1->setCurrentWidget(emp->TabSheet2);
    EXPECT_EQ(child<QLabel>(emp, "Label_E_GKING_S1")->text(), QStringLiteral("手当1"));
    // The caption dataset is still active after the employee window has read from it.
    EXPECT_TRUE(dm().Qtitle_mas.active());
}

// ---------------------------------------------------------------- settings

class SysMas : public mtest::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // A stand-in main window with the three recorder controls.
        // A window it owns, made first, has a "Panel1" of its own.
        mainWindow = keep(new ui::Form(QStringLiteral("frmMain")));
        // This window is created before the panel controls below, so a lookup of "Panel1" under
        // the main window can also meet this window's own control of that name.
        keep(ui::createForm<TfrmCompany>(mainWindow));
        auto* page = new QWidget(mainWindow);
        for (const char* name : {"Panel1", "btnDataSet", "btnemp_mas"}) {
            auto* w = new QPushButton(page);
            w->setObjectName(QString::fromLatin1(name));
        }
        mainWindow->show();
        // The main window's part: what closing hands it.
        masters::setRecorderKindHandler([this](const std::string& recYN) { kinds.push_back(recYN); });
        form = keep(ui::createForm<TfrmSys_mas>(mainWindow));
        ASSERT_TRUE(showActive(form));
    }
    void TearDown() override {
        // The handler captures this fixture, so it is cleared before teardown and cannot be called
        // after the fixture is gone.
        masters::setRecorderKindHandler({});
        MastersTest::TearDown();
    }
    // The settings edits are named DBEdit1, DBEdit2 and so on; n picks one of them.
    ui::DBEdit* edit(int n) { return child<ui::DBEdit>(form, QStringLiteral("DBEdit%1").arg(n)); }

    ui::Form* mainWindow = nullptr;
    TfrmSys_mas* form = nullptr;
    std::vector<std::string> kinds;
};

TEST_F(SysMas, ShowsTheSettingsRowWithItsFormats) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("基本設定"));
    EXPECT_EQ(visibleButtons(form->DBNavigator1), (std::set{NavButton::Post, NavButton::Cancel}));
    EXPECT_EQ(form->DBNavigator1->captions(), masters::standardNavigatorCaptions());
    // The delivered row is shown through each field's display format, for example edit 8 as "5.0"
    // and edit 12 as "8.1".
    EXPECT_EQ(edit(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(4)->text(), QStringLiteral("40"));
    EXPECT_EQ(edit(6)->text(), QStringLiteral("49.25"));
    EXPECT_EQ(edit(8)->text(), QStringLiteral("5.0"));
    EXPECT_EQ(edit(12)->text(), QStringLiteral("8.1"));
}

struct RecCase {
    const char* recYN;
};

void PrintTo(const RecCase& c, std::ostream* os) { *os << "REC_YN \"" << c.recYN << '"'; }

class SysMasRecorder : public SysMas, public ::testing::WithParamInterface<RecCase> {};

// The kind is typed, left and posted, then the window is closed; the handler must receive exactly
// that one value.
TEST_P(SysMasRecorder, ClosingHandsEveryRecorderKindToTheMainWindow) {
    ASSERT_TRUE(typeAndLeave(form, edit(3), GetParam().recYN, edit(4)));
    form->DBNavigator1->btnClick(NavButton::Post);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(kinds, std::vector<std::string>{GetParam().recYN});
    EXPECT_FALSE(dm().sys_mas.active());
}
// Names each instance after its value, for example REC_YN_3.
INSTANTIATE_TEST_SUITE_P(Kinds, SysMasRecorder,
                         ::testing::Values(RecCase{"1"}, RecCase{"0"}, RecCase{"2"}, RecCase{"3"}),
                         [](const auto& info) { return std::string("REC_YN_") + info.param.recYN; });

TEST_F(SysMas, AValueTheProgramCannotUseIsRefusedNamingItsField) {
    // A recorder kind the program does not know, on leaving the field.
    EXPECT_FALSE(typeAndLeave(form, edit(3), "9", edit(4)));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Message);
    EXPECT_EQ(dialogs.last().text, QString::fromUtf8(masters::kRecorderKindMessage));
    // The refused recorder kind keeps the focus in its own edit inside the settings window.
    EXPECT_EQ(form->focusWidget(), edit(3));
    ASSERT_TRUE(typeAndLeave(form, edit(3), "2", edit(4)));

    // A negative rate of either side, named with its side.
    EXPECT_FALSE(typeAndLeave(form, edit(13), "-1.5", edit(14)));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("雇用料率（会社負担分）は0以上の数字で入力して下さい。"));
    ASSERT_TRUE(typeAndLeave(form, edit(13), "0", edit(14)));
    EXPECT_FALSE(typeAndLeave(form, edit(6), "-3", edit(7)));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("保険料率（個人負担分）は0以上の数字で入力して下さい。"));

    // A post with the bad value still in its field is refused too; nothing is stored.
    EXPECT_FALSE(ui::guard([&] { form->DBNavigator1->btnClick(NavButton::Post); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("保険料率（個人負担分）は0以上の数字で入力して下さい。"));
    // Although "2" was accepted when its field was left, the refused post stored nothing, so the
    // delivered "0" remains.
    EXPECT_EQ(sql("SELECT REC_YN FROM sys_mas").text(), "0");
    ASSERT_TRUE(typeAndLeave(form, edit(6), "41", edit(7)));
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT REC_YN FROM sys_mas").text(), "2");
    // The employment rate accepted as "0" is stored as 0.0.
    EXPECT_EQ(sql("SELECT KOYO_P2 FROM sys_mas").real(), 0.0);
}

TEST_F(SysMas, AnUnpostedKindCountsOnlyWhenTheUserSavesIt) {
    ASSERT_TRUE(typeAndLeave(form, edit(3), "1", edit(4)));
    // Answering No discards the typed "1". Closing still hands over the stored kind "0".
    dialogs.answer(ui::Answer::No);
    form->close();
    EXPECT_EQ(kinds, std::vector<std::string>{"0"});
    EXPECT_EQ(sql("SELECT REC_YN FROM sys_mas").text(), "0");

    // The same window is shown again after its close, and this time the answer is Yes.
    form->show();
    ASSERT_TRUE(typeAndLeave(form, edit(3), "1", edit(4)));
    dialogs.answer(ui::Answer::Yes);
    form->close();
    // Each close hands one kind to the main window, so two closes leave two entries.
    EXPECT_EQ(kinds, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(sql("SELECT REC_YN FROM sys_mas").text(), "1");
}

TEST_F(SysMas, AWrongRateIsRefusedByTheDataLayer) {
    EXPECT_FALSE(typeAndLeave(form, edit(6), "abc", edit(7)));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // "abc" in the rate field is refused as an Error dialog, not as the masters' message.
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    ASSERT_TRUE(typeAndLeave(form, edit(6), "41", edit(7)));
    form->DBNavigator1->btnClick(NavButton::Post);
    // After the post, the rate is shown through its format as "41.0".
    EXPECT_EQ(edit(6)->text(), QStringLiteral("41.0"));
    EXPECT_DOUBLE_EQ(sql("SELECT HOKEN_P FROM sys_mas").real(), 41.0);
}

// ---------------------------------------------------------------- recorder-program employees

TEST_F(Masters, TheRecorderEmployeeWindowEditsTable個人) {
    conn().execute(
        "INSERT INTO 個人 (NO, 社員番号, 氏名, カード番号, 区分, 対象) "
        "VALUES ('1', '000001', '山田', '1001', '01', '1')");
    auto* form = keep(ui::createForm<TfrmEmp_mas>());
    ASSERT_TRUE(showActive(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("社員マスタ"));
    EXPECT_TRUE(dm().emp_mas.active());
    EXPECT_EQ(form->DBGrid1->cellText(0, 2), QStringLiteral("山田"));
    EXPECT_EQ(visibleButtons(form->DBNavigator1),
              (std::set{NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel}));
    // The name edit opens with hiragana input.
    EXPECT_EQ(child<ui::DBEdit>(form, "DBEdit3")->property("imeMode").toString(), QStringLiteral("imHira"));

    form->DBNavigator1->btnClick(NavButton::Insert);
    const char* values[] = {"2", "000002", "佐藤", "1002", "01", "1"};
    // The six values fill DBEdit1 to DBEdit6 in order; the last one leaves to DBEdit1.
    for (int i = 0; i < 6; ++i) {
        auto* e = child<ui::DBEdit>(form, QStringLiteral("DBEdit%1").arg(i + 1));
        ASSERT_TRUE(typeAndLeave(form, e, QString::fromUtf8(values[i]),
                                 child<QWidget>(form, QStringLiteral("DBEdit%1").arg(i == 5 ? 1 : i + 2))));
    }
    form->DBNavigator1->btnClick(NavButton::Post);
    EXPECT_EQ(sql("SELECT 氏名 || カード番号 FROM 個人 WHERE NO = '2'").text(), "佐藤1002");
    // Button1 closes the window, which also closes its dataset.
    form->Button1->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dm().emp_mas.active());
}

// ---------------------------------------------------------------- the hub's forms

TEST_F(Masters, EveryMasterWindowIsOfferedUnderItsFormName) {
    // Each row must match masterForms at the same index: its form name, its window title and the
    // dataset it opens.
    const struct {
        const char* form;
        const char* caption;
        db::Dataset* dataset;
    } expected[] = {
        {"frmEmp_Tanka", "個人単価表", &dm().emp_tanka},      {"frmEmp_mas", "社員マスタ", &dm().emp_mas},
        {"frmJob_kbn", "区分マスタ", &dm().Job_kbn},          {"frmCompany", "frmCompany", &dm().Company},
        {"frmTitle_mas", "タイトルマスタ", &dm().Qtitle_mas}, {"frmSys_mas", "基本設定", &dm().sys_mas},
    };
    const std::vector<masters::FormFactory> forms = masters::masterForms();
    ASSERT_EQ(forms.size(), std::size(expected));
    // One owner widget parents every form; each form must still be a top-level window of its own.
    auto* owner = keep(new QWidget);
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(expected[i].form);
        EXPECT_EQ(forms[i].formName, QString::fromLatin1(expected[i].form));
        auto* form = qobject_cast<ui::Form*>(forms[i].create(owner));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->objectName(), forms[i].formName);
        EXPECT_EQ(form->parent(), owner);
        EXPECT_TRUE(form->isWindow());
        EXPECT_TRUE(form->created());
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(expected[i].caption));
        // Showing the form opens its dataset and closing it closes the dataset again.
        form->showModeless();
        EXPECT_TRUE(expected[i].dataset->active());
        form->close();
        EXPECT_FALSE(expected[i].dataset->active());
        // Lists any input control without an object name; the list must be empty.
        EXPECT_TRUE(ui::unnamedInputs(form).isEmpty()) << ui::unnamedInputs(form).join(",").toStdString();
        // The form is freed here, after the checks, rather than left for the owner.
        form->free();
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
