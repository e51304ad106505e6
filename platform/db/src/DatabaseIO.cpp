#include "db/DatabaseIO.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "db/connection.h"
#include "db/jet.h"
#include "internal.h"
#include "rtl/errors.h"

namespace db {

namespace fs = std::filesystem;

namespace {

constexpr const char* InUse = "データベースファイルは他のプログラムが使用中です。";

[[noreturn]] void fail(const std::string& path, const std::string& what, const std::string& reason) {
    throw rtl::DatabaseError(what + "\n" + path + "\n(" + reason + ")");
}

std::string systemReason(int error) { return std::strerror(error); }

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void requireDatabaseFile(const std::string& path) {
    std::error_code ec;
    if (path.empty()) throw rtl::DatabaseError("データベースファイルが指定されていません。");
    if (!fs::exists(path, ec)) throw rtl::DatabaseError("データベースファイル '" + path + "' が見つかりません。");
    if (!fs::is_regular_file(path, ec))
        throw rtl::DatabaseError("'" + path + "' はデータベースファイルではありません。");
}

// A connection of the file jobs' own: never creates the file, rolls back a
// hot journal it finds, waits a while for a lock, knows the Jet dialect.
// Its failures name `shown`: the file the user knows (a job's temporary
// file is named after the file it becomes).
class Handle {
public:
    Handle(const std::string& path, int flags, const std::string& shown = {}) : shown_(shown.empty() ? path : shown) {
        const int rc = sqlite3_open_v2(detail::sqliteFileName(path).c_str(), &h_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string reason = h_ ? sqlite3_errmsg(h_) : sqlite3_errstr(rc);
            sqlite3_close_v2(h_);
            h_ = nullptr;
            fail(shown_, "データベースファイルを開けません。", reason);
        }
        sqlite3_busy_timeout(h_, 5000);
        // The tables' collation and functions, which the copy, the
        // compaction and the integrity check of indexes need.
        installJetDialect(h_);
        const int check = sqlite3_exec(h_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (check == SQLITE_NOTADB) {
            close();
            throw rtl::DatabaseError("'" + shown_ + "' はこのプログラムのデータベースファイルではありません。");
        }
        if (check != SQLITE_OK) failHere("データベースファイルを読めません。");
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* get() const { return h_; }
    void close() {
        if (h_) sqlite3_close_v2(h_);
        h_ = nullptr;
    }
    [[noreturn]] void failHere(const std::string& what) {
        const int code = sqlite3_errcode(h_);
        const std::string reason = sqlite3_errmsg(h_);
        close();
        // What is wrong with the file, in words, before what could not be done.
        switch (code) {
        case SQLITE_BUSY: fail(shown_, InUse, reason);
        case SQLITE_CORRUPT: fail(shown_, "データベースファイルが壊れています。", reason);
        case SQLITE_NOTADB:
            throw rtl::DatabaseError("'" + shown_ + "' はこのプログラムのデータベースファイルではありません。");
        case SQLITE_FULL: fail(shown_, what, "ディスクの空き容量が足りません。 " + reason);
        case SQLITE_READONLY: fail(shown_, what, "書き込みが許可されていません。 " + reason);
        default: fail(shown_, what, reason);
        }
    }

    // Takes the file's write lock and keeps it until the handle closes:
    // other programs may read the file meanwhile, but none can write it,
    // nor start another file job on it.
    void lock() {
        if (sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            failHere("データベースファイルを使用できません。");
    }

    // The whole result of PRAGMA integrity_check: "ok" for a sound file.
    std::string integrity() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h_, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            failHere("データベースファイルを検査できません。");
        std::string result;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!result.empty()) result += "; ";
            result += text ? text : "";
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) failHere("データベースファイルを検査できません。");
        return result;
    }

private:
    std::string shown_;
    sqlite3* h_ = nullptr;
};

// ---- who holds a file open ------------------------------------------------------------

// The programs that have `path` open, each as "name (process id)"; this
// program only when `withSelf`. Programs of other users cannot be seen.
std::vector<std::string> holdersOf(const std::string& path, bool withSelf) {
    std::vector<std::string> holders;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return holders;
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (fs::directory_iterator proc("/proc", ec), end; !ec && proc != end; proc.increment(ec)) {
        const std::string pid = proc->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        if (pid == self && !withSelf) continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(proc->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            struct stat st {};
            if (::stat(fd->path().c_str(), &st) != 0 || st.st_dev != target.st_dev || st.st_ino != target.st_ino)
                continue;
            std::string name;
            if (pid == self) {
                name = "このプログラム";
            } else {
                std::ifstream comm(proc->path() / "comm");
                std::getline(comm, name);
            }
            name += " (" + pid + ")";
            holders.push_back(name);
            break;
        }
    }
    return holders;
}

// Refuses a file job on a file another program (or, with `withSelf`, a
// connection of this one) holds open: replacing the file under it would
// leave it reading and writing a file nobody sees again.
void requireNotInUse(const std::string& path, bool withSelf) {
    const std::vector<std::string> holders = holdersOf(path, withSelf);
    if (holders.empty()) return;
    std::string names;
    for (const std::string& h : holders) names += (names.empty() ? "" : ", ") + h;
    fail(path, InUse, names);
}

// ---- temporary files --------------------------------------------------------------------

// The piece of a database's file name that its temporary files carry, cut to
// leave room for the rest of the name (at a character boundary).
std::string nameInTemp(const std::string& databaseName) {
    std::string name = databaseName;
    if (name.size() > 200) {
        name.resize(200);
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0x80)) name.pop_back();
    }
    return name;
}

std::string tempPrefix(const std::string& databaseName) {
    return databaseName.empty() ? std::string("!mdb") : "!mdb" + nameInTemp(databaseName) + "-";
}

// Removes what a file job on `database` left behind when it was stopped
// before it could clean up (killed, power cut). Called only while the
// database's lock is held, so no job on it is running that could still
// need them.
void removeLeftovers(const std::string& database) {
    const std::string prefix = tempPrefix(fs::path(database).filename().string());
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folderOf(database), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        const bool unique = std::all_of(rest.begin(), rest.begin() + 6, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        if (unique && (rest.size() == 6 || rest.substr(6) == "-journal")) found.push_back(it->path());
    }
    for (const fs::path& p : found) fs::remove(p, ec);
}

// The temporary file of a job, named after the database it becomes: removed
// again unless it was renamed.
class TempFile {
public:
    TempFile(const std::string& folder, const std::string& databaseName)
        : path_(MakeTempDbName(folder, databaseName)) {}
    ~TempFile() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove(path_, ec);
        fs::remove(path_ + "-journal", ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }
    // Moves the file over `target` at once. With !replace a target that
    // appeared meanwhile is never replaced.
    void renamedTo(const std::string& target, bool replace) {
        int rc = 0;
        if (replace) {
            rc = std::rename(path_.c_str(), target.c_str());
        } else {
            rc = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // A file system without that kind of rename.
                std::error_code ec;
                if (fs::exists(target, ec)) errno = EEXIST;
                else rc = std::rename(path_.c_str(), target.c_str());
            }
        }
        if (rc != 0) fail(target, "データベースファイルを置き換えられません。", systemReason(errno));
        path_.clear();
    }

private:
    std::string path_;
};

// ---- checks -------------------------------------------------------------------------------

// The new file must be sound before it takes the place of `shown`.
void checkIntegrity(const std::string& path, const std::string& shown) {
    Handle h(path, SQLITE_OPEN_READONLY, shown);
    const std::string result = h.integrity();
    if (result != "ok") fail(shown, "作成したデータベースが壊れています。", result);
}

// Room for `bytes` more in `folder`.
void requireFreeSpace(const std::string& folder, const std::string& shown, std::uintmax_t bytes) {
    struct statvfs fsInfo {};
    if (::statvfs(folder.c_str(), &fsInfo) != 0) return;  // unknown: the writes themselves are checked
    const std::uintmax_t available = static_cast<std::uintmax_t>(fsInfo.f_bavail) * fsInfo.f_frsize;
    if (available >= bytes) return;
    const auto kb = [](std::uintmax_t n) { return std::to_string((n + 1023) / 1024) + " KB"; };
    fail(shown, "ディスクの空き容量が足りません。", folder + " の空き " + kb(available) + "、必要 " + kb(bytes));
}

// Flushes a file (or a folder's entries) to the disk.
void syncPath(const std::string& path, bool folder, const std::string& shown) {
    const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(shown, "ディスクへの書き込みを確認できません。", systemReason(errno));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) fail(shown, "ディスクへの書き込みを確認できません。", systemReason(error));
}

// The new file takes over the permissions of the one it replaces.
void copyMode(const std::string& from, const std::string& to, const std::string& shown) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return;  // a new target keeps the temporary file's
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0)
        fail(shown, "ファイルの属性を設定できません。", systemReason(errno));
}

// A journal left beside the target would be played into the new file.
void requireNoJournal(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal"})
        if (fs::exists(path + suffix, ec)) fail(path, InUse, std::string("'") + path + suffix + "' が残っています");
}

// Checks the temporary file and moves it over `target`. Every message names
// the target.
void finish(TempFile& temp, const std::string& target, const std::string& modeFrom, bool replace,
            const FileJobHook& hook) {
    if (hook) hook("written");
    checkIntegrity(temp.path(), target);
    copyMode(modeFrom, temp.path(), target);
    syncPath(temp.path(), false, target);
    if (hook) hook("checked");
    requireNoJournal(target);
    // A program that opened the target meanwhile would go on with the old
    // file: the last look before the rename.
    requireNotInUse(target, false);
    temp.renamedTo(target, replace);
    syncPath(folderOf(target), true, target);
    if (hook) hook("renamed");
}

// A file SQLite reads as a database: its header, or no content yet.
bool isDatabaseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    return in.gcount() == 0 || (in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0);
}

std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

}  // namespace

std::string MakeTempDbName(const std::string& folder, const std::string& databaseName) {
    const std::string base = folder.empty() ? std::string(".") : folder;
    std::string name = (fs::path(base) / (tempPrefix(databaseName) + "XXXXXX")).string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) fail(base, "一時ファイルを作成できません。", systemReason(errno));
    ::close(fd);
    return std::string(buffer.data());
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

std::vector<std::string> databaseTables(const std::string& path) {
    requireDatabaseFile(path);
    // Read-write (never created): a file left in the middle of a job by a
    // program that was stopped is rolled back first, which a read-only
    // connection could not do. Nothing else is written.
    Handle h(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h.get(), "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", -1, &st,
                           nullptr) != SQLITE_OK)
        h.failHere("データベースファイルを読めません。");
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) h.failHere("データベースファイルを読めません。");
    // A file cut short (a copy broken off, a full disk) still shows its
    // first page: its own record of its length tells.
    sqlite3_int64 pages = 0, pageSize = 0;
    for (auto [pragma, out] : {std::pair{"PRAGMA page_count", &pages}, std::pair{"PRAGMA page_size", &pageSize}}) {
        if (sqlite3_prepare_v2(h.get(), pragma, -1, &st, nullptr) != SQLITE_OK)
            h.failHere("データベースファイルを読めません。");
        if (sqlite3_step(st) == SQLITE_ROW) *out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    if (static_cast<std::uintmax_t>(pages * pageSize) > sizeOf(path))
        throw rtl::DatabaseError("データベースファイル '" + path + "' は壊れています (ファイルの後ろが欠けています)。");
    return names;
}

void compactDatabaseFile(const std::string& path, const FileJobHook& hook) {
    requireDatabaseFile(path);
    // A connection of this program still open on the file would be left on
    // the old one.
    requireNotInUse(path, true);
    Handle lock(path, SQLITE_OPEN_READWRITE);
    lock.lock();
    requireNotInUse(path, false);
    // A damaged file is not rewritten: what the copy would leave out is lost.
    if (const std::string result = lock.integrity(); result != "ok")
        fail(path, "データベースファイルが壊れているため、最適化できません。", result);
    requireFreeSpace(folderOf(path), path, sizeOf(path));
    removeLeftovers(path);
    TempFile temp(folderOf(path), fs::path(path).filename().string());
    {
        Handle source(path, SQLITE_OPEN_READONLY);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(source.get(), "VACUUM INTO ?", -1, &st, nullptr) != SQLITE_OK)
            source.failHere("データベースを最適化できません。");
        const std::string into = detail::sqliteFileName(temp.path());
        sqlite3_bind_text(st, 1, into.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) source.failHere("データベースを最適化できません。");
    }
    finish(temp, path, path, true, hook);
}

void backupDatabaseFile(const std::string& source, const std::string& target, const FileJobHook& hook) {
    requireDatabaseFile(source);
    if (sameFile(source, target)) throw rtl::DatabaseError("コピー先がコピー元と同じファイルです。\n" + target);
    std::error_code ec;
    const bool replacing = fs::exists(target, ec);
    // A database that is replaced is locked from before the copy until the
    // copy has taken its place; another file in the way is only checked for
    // programs that hold it open.
    std::unique_ptr<Handle> targetLock;
    if (replacing) {
        requireNotInUse(target, true);
        if (isDatabaseFile(target)) {
            targetLock = std::make_unique<Handle>(target, SQLITE_OPEN_READWRITE);
            targetLock->lock();
            removeLeftovers(target);
        }
        requireNotInUse(target, false);
    }
    requireFreeSpace(folderOf(target), target, sizeOf(source));
    TempFile temp(folderOf(target), fs::path(target).filename().string());
    {
        Handle from(source, SQLITE_OPEN_READWRITE);
        Handle to(temp.path(), SQLITE_OPEN_READWRITE, target);
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (!backup) to.failHere("ファイルのコピーを始められません。");
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            if (sqlite3_errcode(to.get()) != SQLITE_OK) to.failHere("ファイルをコピーできません。");
            if (rc == SQLITE_BUSY) fail(source, InUse, sqlite3_errstr(rc));
            fail(source, "ファイルをコピーできません。", sqlite3_errstr(rc));
        }
    }
    // A replaced target keeps its permissions; a new one takes the source's.
    finish(temp, target, replacing ? target : source, replacing, hook);
}

// ---- TDatabase ------------------------------------------------------------------

TDatabase::TDatabase() = default;

TDatabase::~TDatabase() { Close(); }

bool TDatabase::Open(const std::string& User, const std::string& Password, const std::string& FileName,
                     std::string& ErrMsg) {
    Close();
    try {
        // The file by its name; the connection text (which could not hold
        // every name a file may have) is kept for show only.
        auto connection = std::make_unique<db::Connection>();
        connection->setDatabasePath(FileName, db::Access::ReadWrite, GetConnectionString(User, Password, FileName));
        connection->open();
        Connection = std::move(connection);
        this->User = User;
        this->Password = Password;
        this->FileName = FileName;
        Active = true;
        return true;
    } catch (const std::exception& e) {
        ErrMsg = e.what();
        Close();
        return false;
    }
}

void TDatabase::Close() {
    if (Active && Connection) Connection->close();
    User.clear();
    Password.clear();
    FileName.clear();
    Connection.reset();
    Active = false;
}

bool TDatabase::CompactTo(const std::string& NewPassword, std::string& ErrMsg) {
    const std::string user = User, password = Password, fileName = FileName;
    const bool wasOpen = Active;
    Close();
    if (!wasOpen) {
        ErrMsg = "データベースが開かれていません。";
        return false;
    }
    bool done = false;
    try {
        compactDatabaseFile(fileName, compactHook_);
        done = true;
    } catch (const std::exception& e) {
        ErrMsg = e.what();
    }
    std::string reopenError;
    const bool reopened = Open(user, done ? NewPassword : password, fileName, reopenError);
    if (done && !reopened) ErrMsg = reopenError;
    return done && reopened;
}

bool TDatabase::Compact(std::string& ErrMsg) { return CompactTo(Password, ErrMsg); }

// ---- TDatabaseJet ---------------------------------------------------------------

std::string TDatabaseJet::GetConnectionString(const std::string& /*User*/, const std::string& Password,
                                              const std::string& FileName) const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=" + Password + ";Data Source=" + FileName;
}

bool TDatabaseJet::Open(const std::string& User, const std::string& Password, const std::string& FileName,
                        std::string& ErrMsg) {
    // The connection never creates a file; a missing one fails with its path.
    return TDatabase::Open(User, Password, FileName, ErrMsg);
}

}  // namespace db
