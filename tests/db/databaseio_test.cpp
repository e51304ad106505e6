// Copy and compaction of a whole database file, and the database-file object
// of the compaction window: nothing is lost on any failure, no temporary
// file stays behind, a missing file is never created.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "db/DatabaseIO.h"
#include "fixture.h"
#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Every table's rows as a sorted list of their texts: equal before and after
// means no row was lost, added or changed (row order may differ).
std::map<std::string, std::vector<std::string>> contents(const std::string& path) {
    // Opens read-only, so reading a file for comparison never creates it or writes to it; a failed
    // open is recorded as a test failure but the function carries on.
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::map<std::string, std::vector<std::string>> out;
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    // Table names are collected first and the statement finalized before any table is read, so the
    // same handle variable can be reused for each per-table query.
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& t : tables) {
        // The name is put in double quotes so a table name that is not a plain identifier still
        // reads as one name.
        sqlite3_prepare_v2(h, ("SELECT * FROM \"" + t + "\"").c_str(), -1, &st, nullptr);
        auto& rows = out[t];
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                // Each value gets a leading quote and a trailing bar, while NULL is written bare,
                // so NULL, the text NULL and empty text stay distinct: a row (1, NULL, '') becomes
                // "'1|NULL|'|".
                row += (v ? std::string("'") + v : std::string("NULL")) + "|";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        // Sorted per table so a rewrite that stores rows in another order still compares equal.
        std::sort(rows.begin(), rows.end());
    }
    sqlite3_close(h);
    return out;
}

// The whole file as raw bytes, for byte-for-byte comparisons; a file that cannot be opened yields
// an empty string.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Names of files in the folder that an interrupted job could leave: anything starting with "!mdb"
// or containing "-journal". Tests expect this list to be empty after every job.
std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // rfind with position 0 can only match at the start, so this is a prefix test.
        if (n.rfind("!mdb", 0) == 0 || n.find("-journal") != std::string::npos) names.push_back(n);
    }
    return names;
}

using tsupport::Unprivileged;

// Another program on a database file: a child process that opens the file,
// says so, then commits `rows` rows into table `kept` one by one, 20 ms
// apart (none when `rows` is 0, it only holds the file open for a second).
// Its exit status is the number of rows it committed.
class OtherProgram {
public:
    // A pipe makes the parent wait until the child has opened the file, so the test's own job
    // always starts while the other program holds it. If the pipe cannot be made, no child is
    // forked and started() is false.
    OtherProgram(const std::string& path, int rows) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            int committed = 0;
            try {
                db::Connection c(path);
                c.open();
                (void)!::write(ready[1], "r", 1);
                // With rows 0 the loop still runs 50 times at 20 ms, about one second of holding
                // the file without writing.
                for (int i = 0; i < (rows ? rows : 50); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (!rows) continue;
                    try {
                        // Ids from 100000 never collide with the fixture's ids 0 to 2999, and the
                        // name 'other' lets the test count exactly these rows.
                        c.execute("INSERT INTO kept VALUES (?, 'other', 0)", {db::Value(100000 + i)});
                        ++committed;
                    } catch (const rtl::Error&) {
                    }
                }
            } catch (const rtl::Error&) {
            }
            ::_exit(committed);
        }
        ::close(ready[1]);
        // Blocks until the child signals that it has opened the file, or until the child has
        // exited.
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
    }
    // Reaps the child so no process outlives the test and its fixture.
    ~OtherProgram() { finished(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool started() const { return pid_ > 0; }
    // Waits for the child; the rows it committed.
    int finished() {
        // A second call returns the stored count; with no child ever forked this is -1.
        if (pid_ <= 0) return committed_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        // A child that did not exit normally, for example one killed by a signal, reports -1.
        committed_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return committed_;
    }

private:
    pid_t pid_ = -1;
    int committed_ = -1;
};

// Runs the job and returns the text of a DatabaseError it throws, or "(no error)"; any other
// exception passes through.
std::string messageOf(const std::function<void()>& job) {
    try {
        job();
    } catch (const rtl::DatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}

// Builds a file with much free space: 3000 rows go into each table, then most are deleted. kept
// loses every id divisible by 3 (1000 rows) and keeps 2000; emptied keeps only ids 0 to 10, that
// is 11 rows.
class DatabaseFile : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        conn_.execute("CREATE TABLE kept (id INTEGER, name VARCHAR(40), amount DOUBLE)");
        conn_.execute("CREATE TABLE emptied (id INTEGER, note VARCHAR(200))");
        conn_.runJob([&] {
            for (int i = 0; i < 3000; ++i) {
                conn_.execute("INSERT INTO kept VALUES (?, ?, ?)",
                              {db::Value(i), db::Value("名前" + std::to_string(i)), db::Value(i * 1.5)});
                // Notes of 150 characters make the deleted rows of emptied take most of the file,
                // so compaction has a lot to free.
                conn_.execute("INSERT INTO emptied VALUES (?, ?)", {db::Value(i), db::Value(std::string(150, 'x'))});
            }
        });
        conn_.execute("DELETE FROM emptied WHERE id > 10");
        conn_.execute("DELETE FROM kept WHERE id % 3 = 0");
        // Closing the fixture's connection leaves no handle on the file, so a job meets only the
        // holders that each test creates.
        conn_.close();
    }
    // A path next to the database in the test folder.
    std::string target(const std::string& name) const { return (dir_ / name).string(); }
};

TEST_F(DatabaseFile, CompactionShrinksTheFileAndKeepsEveryRow) {
    const auto before = contents(path_);
    const auto sizeBefore = fs::file_size(path_);
    ::chmod(path_.c_str(), 0640);

    db::compactDatabaseFile(path_);

    // The deleted notes take more than half the file, so compaction must at least halve it.
    EXPECT_LT(fs::file_size(path_), sizeBefore / 2);
    const auto after = contents(path_);
    EXPECT_EQ(after.at("kept").size(), 2000u);
    EXPECT_EQ(after.at("emptied").size(), 11u);
    EXPECT_EQ(after, before);
    // 0640 written as permission bits: owner read and write, group read.
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(leftovers(dir_).empty());
}

// A job stopped after the temporary file was written (or checked) leaves the
// original byte for byte and removes its temporary file.
class StoppedMidway : public DatabaseFile, public ::testing::WithParamInterface<const char*> {};

// The parameter is a step name the job passes to its hook; throwing there stops the job after the
// temporary file was written or after it was checked.
TEST_P(StoppedMidway, CompactionLeavesTheOriginalAndNoTemporaryFile) {
    const std::string original = bytesOf(path_);
    const std::string stopAt = GetParam();
    auto stop = [&](std::string_view step) {
        if (step == stopAt) throw rtl::DatabaseError("stopped at " + stopAt);
    };
    EXPECT_THROW(db::compactDatabaseFile(path_, stop), rtl::DatabaseError);
    EXPECT_EQ(bytesOf(path_), original);
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_P(StoppedMidway, CopyLeavesAnExistingTargetAndNoTemporaryFile) {
    const std::string old = target("Wendrasol2025.mdb");
    // An existing valid database file as the target, so the test shows that a stopped copy never
    // replaces it.
    db::Connection::createDatabaseFile(old);
    const std::string oldBytes = bytesOf(old);
    const std::string stopAt = GetParam();
    auto stop = [&](std::string_view step) {
        if (step == stopAt) throw rtl::DatabaseError("stopped");
    };
    EXPECT_THROW(db::backupDatabaseFile(path_, old, stop), rtl::DatabaseError);
    EXPECT_EQ(bytesOf(old), oldBytes);
    EXPECT_TRUE(leftovers(dir_).empty());
}

// Each instance is named after its step, so the step shows in the test's name.
INSTANTIATE_TEST_SUITE_P(Steps, StoppedMidway, ::testing::Values("written", "checked"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DatabaseFile, CompactionOfAFileThatIsNoDatabaseChangesNothing) {
    const std::string text = target("notes.mdb");
    // The temporary stream is flushed and closed at the end of this statement, before the bytes
    // are read.
    std::ofstream(text) << "not a database at all, just some text that is long enough\n";
    const std::string bytes = bytesOf(text);
    try {
        db::compactDatabaseFile(text);
        ADD_FAILURE() << "no error";
    } catch (const rtl::DatabaseError& e) {
        // The message must name the file the caller gave.
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
    EXPECT_EQ(bytesOf(text), bytes);
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_F(DatabaseFile, AMissingFileIsReportedWithItsPathAndNeverCreated) {
    const std::string missing = target("gone.mdb");
    // Unary plus turns each captureless lambda into a plain function pointer, so the three share
    // one type and fit one initializer list.
    for (auto job : {+[](const std::string& p) { db::compactDatabaseFile(p); },
                     +[](const std::string& p) { db::databaseTables(p); },
                     +[](const std::string& p) { db::backupDatabaseFile(p, p + ".copy"); }}) {
        try {
            job(missing);
            ADD_FAILURE() << "no error";
        } catch (const rtl::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        }
        // After each job neither the missing path nor the copy's target may exist, so no job
        // created either.
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_FALSE(fs::exists(missing + ".copy"));
    }
    db::TDatabaseJet database;
    std::string error;
    // Open with empty user and password on a missing file must fail with the path in its error
    // text and leave the object inactive.
    EXPECT_FALSE(database.Open("", "", missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(database.Active);
    EXPECT_FALSE(fs::exists(missing));
}

// First a target name that does not exist yet, then one that holds an empty database, which must
// be replaced by a copy with every row.
TEST_F(DatabaseFile, CopyToAFreshAndToAnExistingNameHoldsEveryRow) {
    const auto before = contents(path_);
    const std::string fresh = target("Wendrasol2026.mdb");
    db::backupDatabaseFile(path_, fresh);
    EXPECT_EQ(contents(fresh), before);

    const std::string existing = target("old.mdb");
    db::Connection::createDatabaseFile(existing);
    db::backupDatabaseFile(path_, existing);
    EXPECT_EQ(contents(existing), before);
    EXPECT_EQ(contents(path_), before);
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_F(DatabaseFile, CopyOntoItselfIsRefused) {
    const std::string bytes = bytesOf(path_);
    fs::create_symlink(path_, dir_ / "link.mdb");
    // The same file spelled three ways: the plain path, a path through a "." component and a
    // symbolic link; each must be refused and leave the bytes unchanged.
    for (const std::string& same : {path_, (dir_ / "." / "Wendrasol.mdb").string(), target("link.mdb")}) {
        SCOPED_TRACE(same);
        EXPECT_THROW(db::backupDatabaseFile(path_, same), rtl::DatabaseError);
        EXPECT_EQ(bytesOf(path_), bytes);
    }
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_F(DatabaseFile, CopyIntoAFolderWithoutWritePermissionSaysWhere) {
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    // locked can be read and entered by everyone but written by no one; the test folder and the
    // source are readable by others, so a user without root's rights can reach the source but not
    // write the target.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir_, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    fs::permissions(path_,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    std::string message;
    {
        Unprivileged user;
        // Skipped when the rights cannot be dropped, since root writes into the folder whatever
        // its mode.
        if (!user.ok()) GTEST_SKIP() << "cannot run without root's rights";
        try {
            db::backupDatabaseFile(path_, (locked / "Wendrasol2026.mdb").string());
        } catch (const rtl::DatabaseError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find(locked.string()), std::string::npos) << message;
    // The system's text for EACCES must appear next to the folder's path.
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    // Nothing, not even a temporary file, may be left in the locked folder.
    EXPECT_TRUE(fs::is_empty(locked));
}

// ---- the database-file object -------------------------------------------------------

TEST_F(DatabaseFile, JetConnectionTextCarriesPasswordAndFile) {
    // The expected text carries the password and the data source but has no part for the user
    // name.
    db::TDatabaseJet database;
    EXPECT_EQ(database.GetConnectionString("user", "secret", "/x/Wendrasol.mdb"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=secret;Data Source=/x/Wendrasol.mdb");
}

TEST_F(DatabaseFile, CompactKeepsTheObjectOpenOnTheCompactedFile) {
    const auto before = contents(path_);
    db::TDatabaseJet database;
    std::string error;
    ASSERT_TRUE(database.Open("", "", path_, error)) << error;
    // Compact closes and reopens the object's own file; afterwards the file name and the empty
    // password are unchanged, and the connection reads the 2000 kept rows.
    ASSERT_TRUE(database.Compact(error)) << error;
    EXPECT_TRUE(database.Active);
    EXPECT_EQ(database.FileName, path_);
    EXPECT_EQ(database.Password, "");
    EXPECT_EQ(database.Connection->scalar("SELECT COUNT(*) FROM kept").integer(), 2000);
    database.Close();
    EXPECT_EQ(contents(path_), before);
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_F(DatabaseFile, AFailedCompactionIsReportedThoughTheFileOpensAgain) {
    db::TDatabaseJet database;
    std::string error;
    ASSERT_TRUE(database.Open("", "", path_, error));
    // The hook raises at the written step, after the temporary file exists but before it replaces
    // the original.
    database.setCompactHook([](std::string_view step) {
        if (step == "written") throw rtl::DatabaseError("ディスクがいっぱいです。");
    });
    EXPECT_FALSE(database.Compact(error));
    // The error text is the hook's message exactly as raised, with nothing added.
    EXPECT_EQ(error, "ディスクがいっぱいです。");
    EXPECT_TRUE(database.Active);  // reopened on the untouched original
    EXPECT_EQ(database.Connection->scalar("SELECT COUNT(*) FROM kept").integer(), 2000);
}

TEST_F(DatabaseFile, CompactWithoutAnOpenFileFails) {
    db::TDatabaseJet database;
    std::string error;
    // With nothing open, Compact fails with some error text and does not open anything.
    EXPECT_FALSE(database.Compact(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(database.Active);
}

// ---- other programs on the file -----------------------------------------------------

// Another program writes while the compaction is asked for: it holds the
// file open, so the file is not replaced under it, and every row it
// commits stays in the file.
TEST_F(DatabaseFile, CompactionLosesNoRowAnotherProgramCommits) {
    // 40 rows 20 ms apart keep the child writing for about 800 ms, long enough for the compaction
    // to meet it.
    OtherProgram other(path_, 40);
    ASSERT_TRUE(other.started());
    const std::string message = messageOf([&] { db::compactDatabaseFile(path_); });
    const int committed = other.finished();
    EXPECT_EQ(committed, 40);
    // The job is refused with the in-use wording and the path, and the file stays in place.
    EXPECT_NE(message.find("使用中"), std::string::npos) << message;
    EXPECT_NE(message.find(path_), std::string::npos) << message;
    db::Connection c(path_);
    // Every row the child committed is in the file, and so are the 2000 fixture rows.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM kept WHERE name = 'other'").integer(), committed);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM kept").integer(), 2000 + committed);
    c.close();
    EXPECT_TRUE(leftovers(dir_).empty());

    // Once it has closed the file the compaction runs.
    db::compactDatabaseFile(path_);
    // The child has exited by now, so this compaction goes through and keeps 2000 + committed
    // rows.
    EXPECT_EQ(db::Connection(path_).scalar("SELECT COUNT(*) FROM kept").integer(), 2000 + committed);
}

// A connection that opens the file while the compaction runs waits for the
// file's lock; when it gets it the file has been replaced, and it is told
// so instead of writing into a file nobody reads again.
TEST_F(DatabaseFile, AWriterThatOutlivesTheCompactionIsToldToOpenTheFileAgain) {
    std::string late;
    std::thread writer;
    // At the checked step a writer thread starts; the 300 ms sleep lets it reach the file and wait
    // for the lock while the compaction still holds it.
    db::compactDatabaseFile(path_, [&](std::string_view step) {
        if (step != "checked") return;
        writer = std::thread([&] {
            late = messageOf([&] { db::Connection(path_).execute("INSERT INTO kept VALUES (-1, 'late', 0)"); });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    // Joined after compactDatabaseFile returned, so the writer's attempt ends after the file was
    // replaced.
    writer.join();
    EXPECT_NE(late.find(path_), std::string::npos) << late;
    // The writer's error names the path and carries the wording that asks for the file to be
    // opened again.
    EXPECT_NE(late.find("開き直して"), std::string::npos) << late;
    // Opened again, it writes into the compacted file.
    db::Connection again(path_);
    again.execute("INSERT INTO kept VALUES (-1, 'late', 0)");
    // 2000 fixture rows plus the one late row, written into the compacted file.
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM kept").integer(), 2001);
}

TEST_F(DatabaseFile, ACopyNeverReplacesATargetAnotherProgramHoldsOpen) {
    const std::string archive = target("Wendrasol2025.mdb");
    // The source is copied and then the archive is changed, so overwriting it with a new copy
    // would show in its bytes.
    db::backupDatabaseFile(path_, archive);
    {
        db::Connection a(archive);
        // Deletes the 66 kept rows with ids below 100: of ids 0 to 99, the 34 divisible by 3 were
        // already gone.
        a.execute("DELETE FROM kept WHERE id < 100");
    }
    const std::string bytes = bytesOf(archive);
    // With rows 0 the child holds the archive open for about a second without writing.
    OtherProgram holder(archive, 0);
    ASSERT_TRUE(holder.started());
    const std::string message = messageOf([&] { db::backupDatabaseFile(path_, archive); });
    EXPECT_NE(message.find("使用中"), std::string::npos) << message;
    EXPECT_NE(message.find(archive), std::string::npos) << message;
    // Waits for the holder before reading the bytes, so the comparison sees the archive after the
    // holder has gone.
    holder.finished();
    EXPECT_EQ(bytesOf(archive), bytes);
    EXPECT_TRUE(leftovers(dir_).empty());
}

// What a stopped job leaves behind carries its database's name and is
// removed by the next job on that database, under its lock; other files
// stay.
TEST_F(DatabaseFile, LeftoversOfAStoppedJobGoWithTheNextJobOnTheirDatabase) {
    // The temporary name carries the database's file name after "!mdb" and before a "-".
    const std::string temp = db::MakeTempDbName(dir_.string(), "Wendrasol.mdb");
    EXPECT_EQ(fs::path(temp).filename().string().rfind("!mdbWendrasol.mdb-", 0), 0u) << temp;
    // A stray journal of that temporary file, as a stopped job could leave.
    std::ofstream(temp + "-journal") << "half a journal";
    // A temporary name belonging to another database, which this job must not touch.
    const std::string other = db::MakeTempDbName(dir_.string(), "Wendrasol2025.mdb");
    // A file with the same prefix that MakeTempDbName did not make; it must stay.
    std::ofstream(dir_ / "!mdbWendrasol.mdb-notes.txt") << "the user's own";

    db::compactDatabaseFile(path_);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(temp + "-journal"));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(dir_ / "!mdbWendrasol.mdb-notes.txt"));
}

// A failing check of the new file names the file the user asked for, never
// the temporary one.
TEST_F(DatabaseFile, MessagesNameTheTargetNotTheTemporaryFile) {
    const std::string archive = target("Wendrasol2026.mdb");
    const std::string message = messageOf([&] {
        db::backupDatabaseFile(path_, archive, [&](std::string_view step) {
            // At the written step every temporary file of this target is cut to half its size, so
            // the check of the new file fails.
            if (step != "written") return;
            for (const auto& e : fs::directory_iterator(dir_))
                if (e.path().filename().string().rfind("!mdbWendrasol2026.mdb-", 0) == 0)
                    fs::resize_file(e.path(), fs::file_size(e.path()) / 2);
        });
    });
    EXPECT_NE(message.find(archive), std::string::npos) << message;
    // No "!mdb" in the message: the temporary name never reaches the user.
    EXPECT_EQ(message.find("!mdb"), std::string::npos) << message;
    // The failed copy leaves no target behind.
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(leftovers(dir_).empty());
}

TEST_F(DatabaseFile, TemporaryNamesAreUniqueEmptyFilesInTheFolder) {
    const std::string a = db::MakeTempDbName(dir_.string());
    const std::string b = db::MakeTempDbName(dir_.string());
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(fs::path(p).parent_path(), dir_);
        EXPECT_EQ(fs::path(p).filename().string().rfind("!mdb", 0), 0u);
        // Size zero: the name is already taken by an empty file in the folder, so a second call
        // cannot hand it out again.
        EXPECT_EQ(fs::file_size(p), 0u);
    }
}

}  // namespace
