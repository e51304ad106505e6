// The prompts built from the program's dialogs: the file dialog through the
// seam, the login box driven headless, the main window's punch buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

#include "fixture.h"
#include "import/ui/importprompts.h"
#include "mainwindowstandin.h"
#include "rtl/errors.h"
#include "ui/busy.h"
#include "ui/dialogs.h"

namespace payroll::testing {
namespace {

// Runs `step` on the login box once it is shown (it is modal).
void whenLoginShows(std::function<void(QWidget*)> step) {
    // A zero timer fires once events are processed, which happens in the modal box's own loop
    // after it shows. A failed ASSERT only leaves this lambda.
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "dlgRecorderLogin");
        step(box);
    });
}

TEST(RecorderLogin, AnswersAndCancel) {
    LoginRequest request;
    request.file = "/tmp/folder/recorder.mdb";
    whenLoginShows([](QWidget* box) {
        EXPECT_EQ(box->windowTitle(), "データベース ログイン");
        auto* user = box->findChild<QLineEdit*>("EditUserName");
        auto* password = box->findChild<QLineEdit*>("EditPassword");
        ASSERT_TRUE(user && password);
        EXPECT_EQ(user->text(), "Admin");
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        password->setText("secret");
        box->findChild<QPushButton*>("OKBtn")->click();
    });
    // The box comes up with Admin filled in and the password masked; OK returns both values.
    const auto answer = askRecorderLogin(nullptr, request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->userName, "Admin");
    EXPECT_EQ(answer->password, "secret");

    whenLoginShows([](QWidget* box) { box->findChild<QPushButton*>("CancelBtn")->click(); });
    // Cancel gives an empty answer.
    EXPECT_FALSE(askRecorderLogin(nullptr, request));
}

// Adds nothing to ImportFolder.
class Prompts : public ImportFolder {};

TEST_F(Prompts, WholeActionsFromTheWindowsDialogs) {
    QWidget window;
    // Its punchButtons holds the state an import last set; once reset, it compares equal to
    // std::nullopt.
    tsupport::MainWindowStandIn main;

    const auto csv = writeCsv("a.csv", {layout1Line("7", "14/07/01", "08:00", "17:00")}, Encoding::Cp932);
    auto tables = recorderTables();
    tables[0].rows.clear();
    const auto mdb = writeJet("empty.mdb", tables);

    // Queued answers go to the file dialogs in turn, and shown() and last() tell what was asked.
    ui::ScriptedDialogs dialogs;
    dialogs.answer(QString::fromStdString(csv.string()));
    // The CSV action shows one file dialog, with caption 開く and the filter built from
    // kOpenDialog2, then imports 2 rows.
    EXPECT_EQ(Act_CopyZaltonExecute(*dm, importPrompts(&window)), 2);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::OpenFile);
    EXPECT_EQ(dialogs.last().caption, "開く");
    EXPECT_EQ(dialogs.last().filter, QString::fromStdString(qtFileFilter(kOpenDialog2.filter)));

    dialogs.answer(QString::fromStdString(mdb.string()));
    // The login box is accepted with its defaults.
    whenLoginShows([](QWidget* box) { box->findChild<QPushButton*>("OKBtn")->click(); });
    // The empty punch table gives 0 rows and turns the punch buttons off.
    EXPECT_EQ(Act_NewSetExecute(*dm, importPrompts(&window)), 0);
    EXPECT_EQ(dialogs.last().filter, "MSAccess(*.mdb) (*.mdb *.MDB)");
    EXPECT_EQ(main.punchButtons, false);

    // A cancelled file dialog changes neither the punches nor the buttons.
    main.punchButtons.reset();
    // With nothing queued, the dialog goes unanswered and the action gives std::nullopt.
    EXPECT_EQ(ActCopyZalton2Execute(*dm, importPrompts(&window)), std::nullopt);
    EXPECT_EQ(dialogs.unanswered(), 1);
    EXPECT_EQ(main.punchButtons, std::nullopt);
}

TEST_F(Prompts, TheMainWindowsPunchButtonsFollowTheImport) {
    // What the main window does with them its own tests check.
    QWidget window;
    tsupport::MainWindowStandIn main;

    // A CSV file always brings punches (one without is refused); a recorder
    // database may have none.
    auto tables = recorderTables();
    tables[0].rows.clear();
    const auto none = writeJet("empty.mdb", tables);
    const auto csv = writeCsv("a.csv", {layout1Line("7", "14/07/01", "08:00", "17:00")});
    ui::ScriptedDialogs dialogs;
    // Each pass starts with the buttons in the opposite state, so an import that left them alone
    // would fail the check.
    for (bool have : {false, true}) {
        SCOPED_TRACE(have ? "punches" : "none");
        main.punchButtons = !have;
        dialogs.answer(QString::fromStdString((have ? csv : none).string()));
        if (have) {
            EXPECT_EQ(Act_CopyZaltonExecute(*dm, importPrompts(&window)), 2);
        } else {
            whenLoginShows([](QWidget* box) { box->findChild<QPushButton*>("OKBtn")->click(); });
            EXPECT_EQ(Act_NewSetExecute(*dm, importPrompts(&window)), 0);
        }
        EXPECT_EQ(main.punchButtons, have);
    }
}

TEST_F(Prompts, TheImportRunsUnderTheWaitCursorAndCancelKeepsThePunches) {
    QWidget window;
    window.show();
    seedOldPunches();
    const auto before = punches();
    const auto csv = writeCsv("a.csv", {layout1Line("7", "14/07/01", "08:00", "17:00")});
    ui::ScriptedDialogs dialogs;

    // From the file choice to the end of the import, errors included.
    for (bool good : {true, false}) {
        SCOPED_TRACE(good ? "imported" : "failed");
        ImportPrompts prompts = importPrompts(&window, [](bool) {});
        // The original runImport is kept and wrapped. The wrapper records the import it was given
        // and whether the wait cursor is on when that import starts.
        const ImportPrompts::Import* seen = nullptr;
        bool waitCursor = false;
        auto run = prompts.runImport;
        prompts.runImport = [&](const ImportPrompts::Import& import) {
            run([&](const ImportProgress& progress) {
                seen = &import;
                waitCursor =
                    QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                import(progress);
            });
        };
        // A missing file throws rtl::FileError from inside the import. The wait cursor was still
        // on, and it is cleared afterwards.
        dialogs.answer(QString::fromStdString(good ? csv.string() : (dir / "missing.csv").string()));
        if (good) EXPECT_EQ(Act_CopyZaltonExecute(*dm, prompts), 2);
        else EXPECT_THROW(Act_CopyZaltonExecute(*dm, prompts), rtl::FileError);
        EXPECT_NE(seen, nullptr);
        EXPECT_TRUE(waitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The progress dialog's Cancel, pressed as soon as it shows.
    const auto delay = ui::progressDialogDelay();
    // A zero delay makes the progress dialog show at once; the old delay is put back after the
    // import.
    ui::setProgressDialogDelay(std::chrono::milliseconds(0));
    exec("DELETE FROM タイムカード");
    seedOldPunches();
    bool pressed = false;
    // Looks for the dialog whenever the import lets events through.
    QTimer poll;
    // Each time the import lets events through, this looks for the progress dialog and presses its
    // Cancel once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != "dlgProgress") return;
        poll.stop();
        box->findChild<QPushButton*>("CancelBtn")->click();
        pressed = true;
    });
    poll.start(0);
    dialogs.answer(QString::fromStdString(csv.string()));
    // Cancel gives std::nullopt and must not set the buttons. The seeded punches stay and the
    // cursor is restored.
    EXPECT_EQ(Act_CopyZaltonExecute(*dm, importPrompts(&window, [](bool) { ADD_FAILURE() << "buttons set"; })),
              std::nullopt);
    ui::setProgressDialogDelay(delay);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(punches(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace payroll::testing
