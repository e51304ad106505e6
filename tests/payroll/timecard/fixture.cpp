/*
 * Implements the time-card test fixture. SetUp makes a fresh temporary folder, builds the
 * delivered database in it, points the data module at that file and inserts three employees. Tests
 * then read and write rows through exec, count and punches, all on the data module's connection.
 * TearDown destroys the data module before it deletes the folder.
 */
#include "fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <cstdlib>

#include "data/delivered.h"

namespace timecard::testing {

void TimeCardFolder::SetUp() {
    std::string templ = (std::filesystem::temp_directory_path() / "tallyra-timecard-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the directory; on a null result the ASSERT
    // leaves SetUp before anything uses the folder.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    const std::string dbPath = (dir / "Wendrasol.mdb").string();
    data::createDeliveredDatabase(dbPath);
    // This comes after the database is created, so the path already names a built file.
    data::createDataModule1()->setDatabasePath(dbPath);
    const char* insert =
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_CARDNO, E_JOBKBN, E_DROPKBN) VALUES (?, ?, ?, ?, '01', ?)";
    // The last value is E_DROPKBN: "1" for employees 1 and 7, "0" for 9, whom the header lists as
    // retired.
    exec(insert, {1, "000001", "山田太郎", "000001", "1"});
    exec(insert, {7, "000007", "佐藤花子", "1007", "1"});
    exec(insert, {9, "000009", "鈴木一郎", "000009", "0"});
}

void TimeCardFolder::TearDown() {
    data::destroyDataModule1();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void TimeCardFolder::exec(const std::string& sql, const db::Params& params) {
    data::DataModule1->ADOConnection1.execute(sql, params);
}

long long TimeCardFolder::count(const std::string& sql) {
    const db::Value v = data::DataModule1->ADOConnection1.scalar(sql);
    // A NULL result counts as 0; the numeric value is read as a real and truncated to a whole
    // count.
    return v.isNull() ? 0 : static_cast<long long>(v.real());
}

std::vector<Row> TimeCardFolder::punches() {
    std::vector<Row> out;
    const db::ResultSet rs = data::DataModule1->ADOConnection1.select(
        "SELECT 月, 日, 時, 分, 秒, IDコード, 入退, 異例コード, CR FROM タイムカード ORDER BY rowid");
    for (const auto& r : rs.rows) {
        Row row;
        // NULL cells become "<NULL>", so they compare unequal to empty text in expected rows.
        for (const db::Value& v : r) row.push_back(v.isNull() ? "<NULL>" : v.toString());
        out.push_back(row);
    }
    return out;
}

void TimeCardFolder::addPunch(const std::string& month, const std::string& day, const std::string& hour,
                              const std::string& minute, const std::string& card, const std::string& inOut) {
    exec(
        "INSERT INTO タイムカード (月, 日, 時, 分, 秒, IDコード, 入退, 異例コード, CR) "
        "VALUES (?, ?, ?, ?, '00', ?, ?, '00', '0')",
        {month, day, hour, minute, card, inOut});
}

void TimeCardFolder::setClosingDay(const std::string& text) { exec("UPDATE 会社 SET 締日 = ?", {text}); }

bool showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    // This waits up to 2000 ms and returns false if the window never becomes active.
    return QTest::qWaitForWindowActive(w, 2000);
}

}  // namespace timecard::testing

namespace timecard::testing {

void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // The key code is 0 and the character travels only as the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace timecard::testing
