// The report forms: Preview reads the keys of the working state, the preview
// owns what it shows, and freeing the form closes its preview.
#include "fixture.h"

#include <QLabel>
#include <QPointer>

#include "period/workstate.h"
#include "report/ui/preview.h"
#include "reports/ui/forms.h"

using namespace rtest;

namespace {

using State = period::WorkState;

// The working state the forms read, as the main window would hold it (its
// bonus number starts at "1"); empty again when the test ends.
struct MainState {
    MainState() { set(&State::bonusNumber, "1"); }
    ~MainState() { period::resetWorkState(); }
    MainState(const MainState&) = delete;
    MainState& operator=(const MainState&) = delete;
    void set(std::string State::*field, const char* text) {
        State s = period::workState();
        s.*field = text;
        period::setWorkState(s);
    }
};

}  // namespace

TEST_F(SlipTest, PreviewShowsTheMainWindowsMonthAndKeepsItsPages) {
    MainState main;
    main.set(&State::year, "2026");
    main.set(&State::month, "04");
    for (int i = 1; i <= 5; ++i) payRecord("26/04", i);
    auto* form = new reports::TfrmQR_Kyuyo;
    EXPECT_EQ(form->objectName(), QStringLiteral("frmQR_Kyuyo"));
    form->Preview();
    QPointer<report::PreviewWindow> preview = form->preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("給与明細"));
    EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1 / 2"));

    // What is shown stays what prints: later changes to keys or rows do not reach it.
    main.set(&State::month, "05");
    conn().execute("DELETE FROM sum_tran");
    EXPECT_EQ(preview->document().pages.size(), 2u);
    EXPECT_EQ(preview->document().csvRows.size(), 5u);

    // A second preview of the same form replaces the first; freeing the form closes it.
    form->Preview();
    EXPECT_FALSE(preview);
    QPointer<report::PreviewWindow> second = form->preview();
    EXPECT_EQ(second->document().csvRows.size(), 0u);
    delete form;
    EXPECT_FALSE(second);
}

TEST_F(SlipTest, BonusFormReadsTheBonusPageFields) {
    MainState main;
    main.set(&State::year, "2025");  // the month page's year does not matter
    main.set(&State::bonusYear, "2026");
    main.set(&State::bonusNumber, "2");
    payRecord("26-2", 1, {{"S_SHOYO_F", "1"}});
    payRecord("25-2", 2, {{"S_SHOYO_F", "1"}});
    reports::TfrmQR_KyuyoS form;
    form.Preview();
    ASSERT_NE(form.preview(), nullptr);
    ASSERT_EQ(form.preview()->document().csvRows.size(), 1u);
    EXPECT_EQ(form.preview()->document().csvRows[0][1], QStringLiteral("1"));
}

TEST_F(SlipTest, PreprintedPreviewWarnsAboutAllowancesWithoutABox) {
    MainState main;
    main.set(&State::year, "2026");
    main.set(&State::month, "04");
    employee(3, "佐藤一郎");
    payRecord("26/04", 3, {{"S_GKING6", 700}});
    reports::TfrmQR_Kyuyo1170 form;
    form.Preview();
    auto* warning = form.preview()->findChild<QLabel*>(QStringLiteral("lblWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains(QStringLiteral("佐藤一郎"))) << warning->text().toStdString();
    EXPECT_TRUE(warning->text().contains(QStringLiteral("手当6")));
}

TEST_F(SlipTest, PreviewSaysHowManySlipsHaveNoNetPayYet) {
    MainState main;
    main.set(&State::year, "2026");
    main.set(&State::month, "04");
    employee(1, "山田太郎");
    payRecord("26/04", 1, {{"S_TOTALT", db::Value()}});
    payRecord("26/04", 2, {{"S_TOTALT", 150000}});
    reports::TfrmQR_Kyuyo form;
    form.Preview();
    auto* warning = form.preview()->findChild<QLabel*>(QStringLiteral("lblWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(
        warning->text(),
        QStringLiteral("給与明細: S_TOTALT: 差引支給額が未計算の明細が 1 件あります（「一括計算」で計算されます）。"));
    EXPECT_EQ(form.preview()->document().rows, 2u);  // printed all the same
}
