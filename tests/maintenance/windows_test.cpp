// The database settings window, the year-copy dialog and the compaction
// window, driven from the main window like a user would.
#include "fixture.h"

#include "data/dbfile.h"
#include "maintenance/ui/DB_Pack.h"
#include "maintenance/ui/NenCopy.h"
#include "maintenance/ui/SysSet.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"

namespace {

using mtest::Maintenance;
using mtest::OtherProgram;
namespace fs = std::filesystem;

// Each command is run as a user would run it: the settings window through its action, the other
// two through the main window's buttons. After each one, EditPName shows the program's name and
// subWindows() finds the window under its form name. Once the year-copy dialog is open, the
// settings window is no longer registered. The last check requires that none of the three raised a
// dialog, and it prints any dialog texts on failure.
TEST_F(Maintenance, TheHubOpensEachWindowUnderItsName) {
    main->action("Act_Sys_Set")->execute();
    EXPECT_EQ(main->EditPName->text(), "SysSet");
    auto* sysSet = opened<TfrmSysSet>("frmSysSet");
    ASSERT_TRUE(sysSet);
    EXPECT_EQ(sysSet->windowTitle(), "ＤＢ設定");
    EXPECT_TRUE(sysSet->isVisible());

    main->Button11->click();
    EXPECT_EQ(main->EditPName->text(), "NenCopy");
    EXPECT_FALSE(opened<TfrmSysSet>("frmSysSet"));
    auto* nenCopy = opened<TDlgNenCopy>("DlgNenCopy");
    ASSERT_TRUE(nenCopy);
    EXPECT_EQ(nenCopy->windowTitle(), "年次データ作成");

    main->btnPack->click();
    EXPECT_EQ(main->EditPName->text(), "DB_Pack");
    auto* pack = opened<TfrmDB_Pack>("frmDB_Pack");
    ASSERT_TRUE(pack);
    EXPECT_EQ(child<ui::Button>(pack, "btnDB_Pack")->text(), "最適化");
    EXPECT_TRUE(pack->database()->Active);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
}

// ---- database settings ------------------------------------------------------------------

class Settings : public Maintenance {
protected:
    // Runs the same action the menu runs and looks the window up by its form name. The result is
    // null when no such window is registered, so callers assert before using it.
    TfrmSysSet* open() {
        main->action("Act_Sys_Set")->execute();
        return opened<TfrmSysSet>("frmSysSet");
    }
    // The day report button decides the answer, and the other two punch buttons are checked
    // against it, so one call both reports the common state and verifies that the three agree.
    bool punchButtonsOn() {
        const bool on = main->btnDayRep->isEnabled();
        EXPECT_EQ(main->btnJ_Meisai->isEnabled(), on);
        EXPECT_EQ(main->btnTimeRep->isEnabled(), on);
        return on;
    }
};

TEST_F(Settings, SwitchingToAnotherDatabaseAndBackMovesTheMainWindowAlong) {
    // Another database of an older version: no punches, a column the upgrade adds.
    const std::string other = (dir / "other" / "Wendrasol.mdb").string();
    // The folder must exist before the delivered database can be written into it.
    fs::create_directory(dir / "other");
    data::createDeliveredDatabase(other);
    {
        // The block ends this connection before the settings window opens the same file.
        db::Connection c(other);
        // Dropping PRT_FLG makes the file look like an older version. The loop over
        // working().columns below then proves that switching to it ran the upgrade that adds the
        // column back.
        c.executeNative("ALTER TABLE emp_tanka DROP COLUMN PRT_FLG");
        // Another company: closing day 20, the recorder program's database copy.
        c.executeNative("UPDATE 会社 SET 締日 = '20'");
        c.executeNative("UPDATE sys_mas SET REC_YN = '1'");
    }
    // These values are captured before the switch so that switching back can be checked to restore
    // them exactly.
    const QString ownFirst = main->EditD1->text();
    const QString ownLast = main->EditD2->text();
    const bool ownPanel = !main->Panel1->isHidden();

    TfrmSysSet* w = open();
    ASSERT_TRUE(w);
    // The field starts out holding the database currently named in the settings file.
    EXPECT_EQ(w->Edit1->text(), qs(dbPath));
    w->Edit1->setText(qs(other));
    // Button2 confirms. A sound database closes the window, rewrites the settings file and
    // reconnects the working connection.
    click(w, "Button2");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settingsLine(), other);
    EXPECT_EQ(working().databasePath(), other);
    // From here on, rows() counts in the other database, which has no punches, so the punch
    // buttons go off.
    EXPECT_EQ(rows("タイムカード"), 0);
    EXPECT_FALSE(punchButtonsOn());
    bool upgraded = false;
    for (const auto& c : working().columns("emp_tanka")) upgraded |= c.name == "PRT_FLG";
    EXPECT_TRUE(upgraded);
    // The main window's period and recorder controls follow the new database.
    EXPECT_TRUE(main->EditD1->text().endsWith("/21")) << main->EditD1->text().toStdString();
    EXPECT_TRUE(main->EditD2->text().endsWith("/20")) << main->EditD2->text().toStdString();
    EXPECT_FALSE(main->Panel1->isHidden());

    // Reopening shows the other path, read back from the settings.
    w = open();
    EXPECT_EQ(w->Edit1->text(), qs(other));
    w->Edit1->setText(qs(dbPath));
    click(w, "Button2");
    EXPECT_EQ(settingsLine(), dbPath);
    EXPECT_EQ(rows("タイムカード"), 1);
    EXPECT_TRUE(punchButtonsOn());
    // Switching back restores the period and the panel exactly as captured, and no dialog appears
    // along the way.
    EXPECT_EQ(main->EditD1->text(), ownFirst);
    EXPECT_EQ(main->EditD2->text(), ownLast);
    EXPECT_EQ(!main->Panel1->isHidden(), ownPanel);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
}

TEST_F(Settings, ANameThatIsNoDatabaseOfThisProgramChangesNothing) {
    // The file has the right extension but text content, so only its contents can tell that it is
    // no database.
    std::ofstream(dir / "notes.mdb") << "some text\n";
    const struct {
        const char* name;
        std::string path;
    } cases[] = {{"missing file", (dir / "missing.mdb").string()},
                 {"missing folder", (dir / "nowhere" / "Wendrasol.mdb").string()},
                 {"text file", (dir / "notes.mdb").string()}};
    // The window stays open after a refusal, and each round clears the dialogs so that the
    // expected single message belongs to this case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSysSet* w = open();
        w->Edit1->setText(qs(c.path));
        dialogs.clear();
        click(w, "Button2");
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(dialogs.last().text.contains(qs(c.path))) << dialogs.last().text.toStdString();
        EXPECT_TRUE(dialogs.last().text.endsWith("設定は変更されていません。"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(settingsLine(), dbPath);
        EXPECT_EQ(working().databasePath(), dbPath);
        // Only the text file existed beforehand, so this shows the refusal created neither the
        // missing file nor the missing folder.
        EXPECT_TRUE(fs::exists(c.path) == (std::string(c.name) == "text file"));
    }
    // The punch is still counted because the connection never left the fixture's database.
    EXPECT_EQ(rows("タイムカード"), 1);
}

TEST_F(Settings, BrowsingPutsTheChosenFileIntoTheField) {
    TfrmSysSet* w = open();
    // Answers are queued in order: the first browse gets the path, the second gets an empty
    // answer, which counts as a cancel and must leave the field as the first browse set it.
    dialogs.answer(qs((dir / "chosen.mdb").string())).answer("");
    click(w, "Button1");
    EXPECT_EQ(w->Edit1->text(), qs((dir / "chosen.mdb").string()));
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::OpenFile);
    EXPECT_TRUE(dialogs.last().filter.contains("*.mdb"));
    click(w, "Button1");  // cancelled
    EXPECT_EQ(w->Edit1->text(), qs((dir / "chosen.mdb").string()));
}

TEST_F(Settings, TheCreateButtonMakesANewDatabaseAndNeverReplacesOne) {
    TfrmSysSet* w = open();
    const std::string fresh = (dir / "new.mdb").string();
    w->Edit1->setText(qs(fresh));

    // The first question asks whether to interrupt, so answering Yes stops before anything is
    // made.
    dialogs.answer("Yes");  // interrupt
    click(w, "btnDB_Create");
    EXPECT_FALSE(fs::exists(fresh));
    // Declining the interruption and then the confirmation still makes nothing, so a file appears
    // only after two explicit agreements.
    dialogs.answer("No").answer("No");  // go on, then not really
    click(w, "btnDB_Create");
    EXPECT_FALSE(fs::exists(fresh));

    dialogs.clear();
    // The three answers decline the interruption, confirm the creation and decline the switch
    // offered afterwards. The first two dialogs both carry the creation caption.
    dialogs.answer("No").answer("Yes").answer("No");  // go on, really, but no switch
    click(w, "btnDB_Create");
    EXPECT_EQ(dialogs.captions().mid(0, 2), QStringList({"データベース作成", "データベース作成"}));
    // No exception means the new file is accepted as a working database of this program.
    EXPECT_NO_THROW(data::checkWorkingDatabase(fresh));
    EXPECT_EQ(settingsLine(), dbPath);  // chosen only with "確定" or the offer to switch
    EXPECT_EQ(working().databasePath(), dbPath);

    // The whole file's bytes are compared afterwards, so any write fails the test, even one that
    // keeps every row.
    const std::string before = bytesOf(dbPath);
    w->Edit1->setText(qs(dbPath));
    dialogs.clear();
    // With an existing file named, both questions are passed, yet the command ends in an error
    // naming the path and leaves the file byte for byte as it was.
    dialogs.answer("No").answer("Yes");
    click(w, "btnDB_Create");
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    EXPECT_TRUE(dialogs.last().text.contains(qs(dbPath)));
    EXPECT_EQ(bytesOf(dbPath), before);
}

// The question says what the command does; after it the window offers the
// new database, and switching goes the way of "確定".
TEST_F(Settings, TheCreateButtonSaysWhatItMakesAndOffersToSwitchToIt) {
    TfrmSysSet* w = open();
    const std::string fresh = (dir / "new.mdb").string();
    w->Edit1->setText(qs(fresh));
    ASSERT_TRUE(punchButtonsOn());
    // The three answers decline the interruption, confirm and accept the switch. pending() being
    // zero at the end shows that exactly these three questions were asked.
    dialogs.answer("No").answer("Yes").answer("Yes");
    click(w, "btnDB_Create");
    ASSERT_EQ(dialogs.shown().size(), 3u) << dialogs.texts().join("\n").toStdString();
    const QString question = dialogs.shown()[0].text;
    EXPECT_TRUE(question.contains(QStringLiteral("新しいデータベースを次の場所に作成します。")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(qs(fresh)));
    // The question must not speak of deleting, because the command never replaces an existing
    // file.
    EXPECT_FALSE(question.contains(QStringLiteral("削除")));
    // The third dialog is the offer to switch, asked after the file was made.
    EXPECT_EQ(dialogs.shown()[2].kind, ui::DialogKind::Question);
    EXPECT_EQ(dialogs.shown()[2].caption, QStringLiteral("データベース作成"));
    EXPECT_TRUE(dialogs.shown()[2].text.contains(qs(fresh)));
    EXPECT_TRUE(dialogs.shown()[2].text.endsWith(QStringLiteral("このデータベースに切り替えますか？")));
    // Switched as "確定" switches: the settings file, the connection, the
    // punch buttons (the new database has no punches), and the window closes.
    EXPECT_EQ(settingsLine(), fresh);
    EXPECT_EQ(working().databasePath(), fresh);
    EXPECT_EQ(rows("タイムカード"), 0);
    EXPECT_FALSE(punchButtonsOn());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(Settings, ACreationThatFailsSaysWhereAndWhy) {
    TfrmSysSet* w = open();
    // The folder does not exist, so creation fails inside the database layer.
    const std::string nowhere = (dir / "nowhere" / "new.mdb").string();
    w->Edit1->setText(qs(nowhere));
    dialogs.answer("No").answer("Yes");
    click(w, "btnDB_Create");
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Error);
    EXPECT_TRUE(dialogs.last().text.contains(qs(nowhere)));
    // The system's own reason text must reach the message, not only the path.
    EXPECT_TRUE(dialogs.last().text.contains("No such file or directory")) << dialogs.last().text.toStdString();
    // The failed creation leaves no folder behind.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(Settings, EachWindowSaysSoWhenTheSettingsFileIsMissing) {
    // With the settings file removed, each of the three commands shows the same missing-file
    // message, and none of them writes a new settings file.
    fs::remove(dir / "Quendar.ini");
    main->action("Act_Sys_Set")->execute();
    main->Button11->click();
    main->btnPack->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList({"ファイルが有りません。", "ファイルが有りません。", "ファイルが有りません。"}));
    EXPECT_FALSE(fs::exists(dir / "Quendar.ini"));
}

// ---- year copy ----------------------------------------------------------------------------

class YearCopy : public Maintenance {
protected:
    TDlgNenCopy* open() {
        main->Button11->click();
        // The dialog is made active first so that moving the focus reaches Edit1 as a real focus
        // change. The tests rely on that focus change to propose the name.
        auto* w = opened<TDlgNenCopy>("DlgNenCopy");
        // The user clicks into the name field.
        QApplication::setActiveWindow(w);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
        w->moveFocusTo(w->Edit1);
        return w;
    }
    // prepareDatabase gave each of these tables one row, so a count of one in each means nothing
    // was emptied.
    void expectNothingEmptied() {
        EXPECT_EQ(rows("タイムカード"), 1);
        EXPECT_EQ(rows("kimu_tran"), 1);
        EXPECT_EQ(rows("sum_tran"), 1);
    }
    // The clock is fixed at 2015-01-05, so the proposed copy takes the working file's name with
    // 2015 added: Wendrasol2015.mdb.
    rtl::ScopedTestClock clock{rtl::encodeDateTime(2015, 1, 5, 10, 0, 0)};
};

TEST_F(YearCopy, EnteringTheNameProposesThisYearsCopyAndTypingKeepsAnother) {
    TDlgNenCopy* w = open();
    EXPECT_EQ(w->Edit1->text(), "Wendrasol2015.mdb");
    EXPECT_EQ(w->EditDir->text(), main->Edit1->text());
    EXPECT_EQ(w->EditFile->text(), qs(dbPath));
    // Typing over the proposal keeps the typed name. The answers are Yes to copy and No to
    // emptying, so the copy appears under the typed name.
    w->Edit1->setText("Archiv.mdb");
    dialogs.answer("Yes").answer("No");
    click(w, "Button2");
    EXPECT_TRUE(fs::exists(dir / "Archiv.mdb"));
}

TEST_F(YearCopy, CopyToAFreshNameThenEmptyingTheYear) {
    TDlgNenCopy* w = open();
    // The answers are Yes to copy, Yes to empty and No to interrupting. The three question texts
    // below are checked in exactly this order.
    dialogs.answer("Yes").answer("Yes").answer("No");
    click(w, "Button2");
    EXPECT_EQ(dialogs.texts(), QStringList({"現在編集中のデータのコピーを行いますか？", "データの初期化を行いますか？",
                                            "勤務データは削除されます？\n作業を中断しますか"}));
    const std::string copy = (dir / "Wendrasol2015.mdb").string();
    // The archive holds the rows as they were before emptying, while the working tables below are
    // left empty.
    db::Connection archive(copy);
    EXPECT_EQ(archive.scalar("SELECT COUNT(*) FROM タイムカード").integer(), 1);
    EXPECT_EQ(archive.scalar("SELECT COUNT(*) FROM sum_tran").integer(), 1);
    EXPECT_EQ(rows("タイムカード"), 0);
    EXPECT_EQ(rows("kimu_tran"), 0);
    EXPECT_EQ(rows("sum_tran"), 0);
    // temporaryFiles counts names beginning with "!mdb". None may remain after a successful copy.
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST_F(YearCopy, AnExistingTargetIsAskedAbout) {
    const std::string copy = (dir / "Wendrasol2015.mdb").string();
    db::Connection::createDatabaseFile(copy);
    const std::string old = bytesOf(copy);
    TDlgNenCopy* w = open();

    // An existing target adds a second question naming the file with the caption コピー. Refusing it
    // ends the command there, with only two dialogs, the old bytes intact and no emptying question
    // asked.
    dialogs.answer("Yes").answer("No");  // copy, but keep the old file
    click(w, "Button2");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.last().text.contains(qs(copy)));
    EXPECT_EQ(dialogs.last().caption, "コピー");
    EXPECT_EQ(bytesOf(copy), old);
    expectNothingEmptied();

    dialogs.clear();
    // This time the existing file is replaced and the emptying is declined, so the archive takes
    // the punch and the working tables keep theirs.
    dialogs.answer("Yes").answer("Yes").answer("No");  // replace it; no emptying
    click(w, "Button2");
    db::Connection archive(copy);
    EXPECT_EQ(archive.scalar("SELECT COUNT(*) FROM タイムカード").integer(), 1);
    expectNothingEmptied();
}

TEST_F(YearCopy, TheWorkingFileItselfIsRefused) {
    TDlgNenCopy* w = open();
    w->Edit1->setText("Wendrasol.mdb");
    const std::string before = bytesOf(dbPath);
    dialogs.answer("Yes").answer("Yes").answer("No");
    click(w, "Button2");
    // Naming the working file is refused right after the copy question. Two queued answers remain
    // unused, as the existing comment below notes.
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(dialogs.last().text.startsWith("コピー先が現在のデータベースファイルです。"));
    EXPECT_EQ(dialogs.pending(), 2);  // no emptying question was asked
    expectNothingEmptied();
    EXPECT_EQ(bytesOf(dbPath), before);
}

TEST_F(YearCopy, AFolderWithoutWritePermissionEndsTheCommandWithItsReason) {
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    // The folder is readable and searchable but not writable by anyone.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // An ordinary user must still be able to read the database it copies.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    fs::permissions(dbPath,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    TDlgNenCopy* w = open();
    w->EditDir->setText(qs(locked.string()));
    dialogs.answer("Yes").answer("Yes").answer("No");
    {
        // Only the click runs without root's rights, because root could write into the read-only
        // folder regardless of its permissions. Leaving the block restores the rights before the
        // checks.
        mtest::Unprivileged user;
        // GTEST_SKIP ends the test here when the rights cannot be dropped.
        if (!user.ok()) GTEST_SKIP() << "cannot run without root's rights";
        click(w, "Button2");
    }
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join("|").toStdString();
    const QString message = dialogs.last().text;
    EXPECT_TRUE(message.startsWith("ファイルのコピーに失敗しました。")) << message.toStdString();
    EXPECT_TRUE(message.contains(qs(locked.string()))) << message.toStdString();
    EXPECT_TRUE(message.endsWith("再度実行して下さい。"));
    expectNothingEmptied();
    // Nothing, not even a temporary file, may be left in the folder that refused the write.
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST_F(YearCopy, ACopyFailingAfterItsFileWasWrittenLeavesNothingBehind) {
    TDlgNenCopy* w = open();
    // The hook is called at named steps of the copy. Throwing at "checked" makes the copy fail
    // after its file was written, and the file and every "!mdb" temporary must then be gone while
    // the error text reaches the message.
    w->setCopyHook([](std::string_view step) {
        if (step == "checked") throw rtl::DatabaseError("書き込みエラー");
    });
    dialogs.answer("Yes").answer("Yes").answer("No");
    click(w, "Button2");
    EXPECT_TRUE(dialogs.last().text.contains("書き込みエラー"));
    EXPECT_FALSE(fs::exists(dir / "Wendrasol2015.mdb"));
    EXPECT_EQ(temporaryFiles(dir), 0);
    expectNothingEmptied();
}

// Another program that has the archive open keeps it: replacing the file
// under it would leave it working on a file nobody sees again.
TEST_F(YearCopy, ATargetAnotherProgramHoldsOpenIsRefusedAsInUse) {
    const std::string copy = (dir / "Wendrasol2015.mdb").string();
    db::Connection::createDatabaseFile(copy);
    const std::string old = bytesOf(copy);
    // The shell holds the existing archive open on a descriptor until the holder is destroyed at
    // the end of the test.
    OtherProgram holder(copy);
    // The holder must have printed "ready". Otherwise the file is not held and the test would
    // prove nothing.
    ASSERT_TRUE(holder.started());
    TDlgNenCopy* w = open();
    dialogs.answer("Yes").answer("Yes").answer("Yes").answer("No");  // copy, replace, empty, go on
    click(w, "Button2");
    // Only three dialogs appear: the copy question, the replacement question and the failure. The
    // queued answers for emptying and interrupting are never reached, so every row stays.
    ASSERT_EQ(dialogs.shown().size(), 3u) << dialogs.texts().join("|").toStdString();
    const QString message = dialogs.last().text;
    EXPECT_TRUE(message.startsWith("ファイルのコピーに失敗しました。")) << message.toStdString();
    EXPECT_TRUE(message.contains("使用中")) << message.toStdString();
    EXPECT_TRUE(message.contains(qs(copy))) << message.toStdString();
    EXPECT_EQ(bytesOf(copy), old);
    expectNothingEmptied();
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST_F(YearCopy, AFailedEmptyingKeepsEveryRowAndSaysWhy) {
    // The trigger aborts every delete on sum_tran, which makes the emptying fail inside the
    // database.
    working().executeNative("CREATE TRIGGER keep BEFORE DELETE ON sum_tran BEGIN SELECT RAISE(ABORT, 'locked'); END");
    TDlgNenCopy* w = open();
    // The answers are No to copy, Yes to empty and No to interrupting. The failure comes as the
    // fourth dialog and names the path and the trigger's message.
    dialogs.answer("No").answer("Yes").answer("No");  // no copy; empty; go on
    click(w, "Button2");
    ASSERT_EQ(dialogs.shown().size(), 4u);
    const QString message = dialogs.last().text;
    EXPECT_TRUE(message.startsWith("データの初期化に失敗しました。")) << message.toStdString();
    EXPECT_TRUE(message.contains(qs(dbPath)));
    EXPECT_TRUE(message.contains("locked"));
    // All three tables keep their row, not only sum_tran, so a failed emptying removes nothing at
    // all.
    expectNothingEmptied();
}

TEST_F(YearCopy, WithoutACopyTheEmptyingMayStillBeInterrupted) {
    TDlgNenCopy* w = open();
    // Even with no copy made, the interruption question still comes, and answering Yes stops
    // before anything is emptied.
    dialogs.answer("No").answer("Yes").answer("Yes");  // no copy; empty? yes; interrupt? yes
    click(w, "Button2");
    EXPECT_EQ(dialogs.shown().size(), 3u);
    EXPECT_FALSE(fs::exists(dir / "Wendrasol2015.mdb"));
    expectNothingEmptied();
}

// ---- compaction -----------------------------------------------------------------------------

class Compaction : public Maintenance {
protected:
    void SetUp() override {
        Maintenance::SetUp();
        // The codes start at 2 so that the DELETE of codes above 1 removes all 2000 rows and keeps
        // the fixture's row. The freed space gives compaction something to shrink.
        working().runJob([&] {
            for (int i = 0; i < 2000; ++i)
                working().execute("INSERT INTO kimu_tran (K_TANCOD) VALUES (?)", {db::Value(i + 2)});
        });
        working().execute("DELETE FROM kimu_tran WHERE K_TANCOD > 1");
    }
    TfrmDB_Pack* open() {
        main->btnPack->click();
        return opened<TfrmDB_Pack>("frmDB_Pack");
    }
};

TEST_F(Compaction, ShrinksTheWorkingFileAndKeepsItsRows) {
    // The size is taken before the window opens, so it includes the space freed by SetUp.
    const auto before = fs::file_size(dbPath);
    TfrmDB_Pack* w = open();
    // Something reconnected after the window opened.
    EXPECT_EQ(rows("kimu_tran"), 1);
    click(w, "btnDB_Pack");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_LT(fs::file_size(dbPath), before);
    EXPECT_EQ(rows("kimu_tran"), 1);
    EXPECT_EQ(rows("タイムカード"), 1);
    EXPECT_EQ(temporaryFiles(dir), 0);
    EXPECT_TRUE(w->database()->Active);
    // The working connection writes into the compacted file, not the old one.
    working().execute("INSERT INTO kimu_tran (K_TANCOD) VALUES (99)");
    db::Connection onDisk(dbPath);
    EXPECT_EQ(onDisk.scalar("SELECT COUNT(*) FROM kimu_tran").integer(), 2);
}

TEST_F(Compaction, AFailureShowsItsReasonAndLeavesTheOriginal) {
    TfrmDB_Pack* w = open();
    const std::string before = bytesOf(dbPath);
    // The hook is called at named steps of the compaction. Throwing at "written" must show the
    // exception text unchanged as an information message, and the original file and folder must be
    // left exactly as they were.
    w->database()->setCompactHook([](std::string_view step) {
        if (step == "written") throw rtl::DatabaseError("中断しました。");
    });
    click(w, "btnDB_Pack");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "中断しました。");
    EXPECT_EQ(dialogs.last().icon, ui::Icon::Information);
    EXPECT_EQ(dialogs.last().caption, "Tallyra計算");
    EXPECT_EQ(bytesOf(dbPath), before);
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST_F(Compaction, AFileAnotherProgramHoldsOpenIsLeftAsItWas) {
    TfrmDB_Pack* w = open();
    const std::string before = bytesOf(dbPath);
    // The working file itself is held open by another process for the rest of the test.
    OtherProgram holder(dbPath);
    ASSERT_TRUE(holder.started());
    click(w, "btnDB_Pack");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The message must say the file is in use and name it, and the file's bytes must stay
    // unchanged.
    EXPECT_TRUE(dialogs.last().text.contains("使用中")) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(qs(dbPath))) << dialogs.last().text.toStdString();
    EXPECT_EQ(bytesOf(dbPath), before);
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST_F(Compaction, AMissingDatabaseIsReportedNotCreated) {
    const std::string missing = (dir / "gone" / "Wendrasol.mdb").string();
    // The settings file now names a database in a folder that does not exist.
    rtl::writeLines(dir / "Quendar.ini", {missing});
    TfrmDB_Pack* w = open();
    // Opening the window already reports the missing database once, naming the path.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(qs(missing)));
    click(w, "btnDB_Pack");
    // The compaction button adds exactly one more message, and neither the file nor its folder is
    // created.
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
