// Both windows opened from the real main window through its hub, and the
// close step of the time-card entry switching the main window's buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

#include "app/regionalformats.h"
#include "app/ui/frmMain.h"
#include "app/ui/subwindows.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "mainwindowtest.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "timecard/ui/TimeInp.h"
#include "timecard/ui/TimeInpRep.h"
#include "timecard/ui/register.h"
#include "ui/action.h"
#include "ui/dialogs.h"

namespace {

// Registers the time-card windows with the hub and keeps the test clock fixed for each test.
class HubWiring : public tsupport::MainWindowTest {
protected:
    void registerWindows() override {
        // Each name and factory that the time-card module offers go to the fixture's registerForm,
        // so the main window's commands can open them by name.
        timecard::registerWindows(
            [this](const QString& name, timecard::FormFactory create) { registerForm(name, std::move(create)); });
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Cleared after the base SetUp, so the empty-dialog check at the end of a test sees only
        // the dialogs that test raised.
        dialogs.clear();
    }
    // Fixed while the fixture lives, so the windows see the same current time on every run.
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2024, 5, 20, 9, 0, 0)};
};

// The close step enables the three report buttons after a code is entered and Button1 pressed, and
// disables them once the time-card table has been emptied; a second command reaches the window
// again through the hub.
TEST_F(HubWiring, TimeCardEntryOpensFromBothCommandsAndItsCloseSetsTheButtons) {
    main->btnTimeInp->click();
    auto* entry = qobject_cast<TfrmTimeInp*>(app::subWindows().reference("frmTimeInp"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("TimeInp"));

    entry->Edit1->setText(QStringLiteral("000001"));
    entry->Button1->click();
    entry->btnClose->click();
    EXPECT_FALSE(entry->isVisible());
    EXPECT_TRUE(main->btnDayRep->isEnabled());
    EXPECT_TRUE(main->btnJ_Meisai->isEnabled());
    EXPECT_TRUE(main->btnTimeRep->isEnabled());

    main->action("Act_TimeCard")->execute();
    auto* again = qobject_cast<TfrmTimeInp*>(app::subWindows().reference("frmTimeInp"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    // Deleting every row straight through the connection makes the second close find no time
    // cards, which is what turns the buttons off.
    data::DataModule1->ADOConnection1.execute("DELETE FROM タイムカード");
    again->btnClose->click();
    EXPECT_FALSE(main->btnDayRep->isEnabled());
    EXPECT_FALSE(main->btnJ_Meisai->isEnabled());
    EXPECT_FALSE(main->btnTimeRep->isEnabled());
    // On failure, the texts of any dialogs shown are joined into the message.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(HubWiring, AttendanceBookOpensFromItsButton) {
    main->btnCardRep->click();
    auto* book = qobject_cast<TfrmTimeInpRep*>(app::subWindows().reference("frmTimeInpRep"));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(main->EditPName->text(), QStringLiteral("TimeInpRep"));
    // Opening the attendance book also opens the TimeCardInp dataset.
    EXPECT_TRUE(data::DataModule1->TimeCardInp.active());
}

}  // namespace
