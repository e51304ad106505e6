// Each test: its own folder with a delivered database and the data module on
// it; pay records, deduction slips and employees are inserted by the test.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "db/connection.h"
#include "report/layout.h"
#include "reports/printstate.h"
#include "rtl/format.h"
#include "rtl/qt/adapters.h"
#include "ui/dialogs.h"

namespace rtest {

using Cells = std::map<std::string, db::Value>;

// Each test runs on a fresh database file in its own temporary folder, with the global data module
// pointed at it. TearDown destroys that module, so the connection from conn() must not be kept
// past the test.
class SlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then does not run the test body.
        ASSERT_TRUE(work.isValid());
        dbPath = QDir(work.path()).filePath(QStringLiteral("Wendrasol.mdb")).toStdString();
        data::createDeliveredDatabase(dbPath);
        // The database file is written first, and only then is the data module created and given
        // its path.
        data::createDataModule1()->setDatabasePath(dbPath);
    }
    void TearDown() override { data::destroyDataModule1(); }

    db::Connection& conn() { return data::DataModule1->ADOConnection1; }

    // The values are bound as parameters, so names and other text need no quoting. Columns come in
    // the map's sorted key order, and the marks and parameters are added in the same loop, so they
    // stay aligned. For example, {{"E_NAME","x"},{"E_NO",1}} becomes "INSERT INTO t (E_NAME,E_NO)
    // VALUES (?,?)".
    void insert(const std::string& table, const Cells& cells) {
        std::string cols, marks;
        db::Params params;
        for (const auto& [k, v] : cells) {
            // Only the first column goes in without a leading comma.
            cols += (cols.empty() ? "" : ",") + k;
            marks += marks.empty() ? "?" : ",?";
            params.emplace_back(v);
        }
        conn().execute("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")", params);
    }
    void employee(int no, const std::string& name) {
        // The code is the number padded to six digits, so employee 3 gets "000003".
        insert("emp_tanka",
               {{"E_NO", no}, {"E_TANCOD", rtl::fromQString(QString::asprintf("%06d", no))}, {"E_NAME", name}});
    }
    // A pay record: every amount 0 unless given.
    void payRecord(const std::string& key, int code, const Cells& cells = {}) {
        // The key is the S_DATE text: "26/04" for a month, "26/04/07" for a week, "26-2" for a
        // bonus. Days 20 and S_KINMU 9600 are defaults that the caller can override.
        Cells row = {{"S_SEQNO", 1}, {"S_TANCOD", code}, {"S_DATE", key}, {"S_DAYS", 20}, {"S_KINMU", 9600}};
        for (const char* c :
             {"S_BASKING", "S_HAYZAN", "S_HAYKING", "S_FUTZAN", "S_FUTKING", "S_SINZAN", "S_SINKING", "S_KYUSYU",
              "S_KYUKING", "S_TIKOKU", "S_TIKKING", "S_SOUTAI", "S_SOUKING", "S_GKING1", "S_GKING2",  "S_GKING3",
              "S_GKING4",  "S_GKING5", "S_GKING6",  "S_GKING7", "S_GKING8",  "S_GKING9", "S_SKING1",  "S_SKING2",
              "S_SKING3",  "S_HOKEN",  "S_HOKENK",  "S_KOYOU",  "S_NENKIN",  "S_KIKIN",  "S_SHAHO",   "S_MEAT_K",
              "S_KOTUHI",  "S_HOJYO",  "S_ZEI_G",   "S_ZEI_K",  "S_TOTALS",  "S_TOTALT"})
            row[c] = 0;
        // The caller's cells are applied last, so they override both the defaults and the zeroes.
        // They may also add columns that are not in the list, such as S_SHOYO_F. A default
        // db::Value given here is stored as that column's value.
        for (const auto& [k, v] : cells) row[k] = v;
        insert("sum_tran", row);
    }

    // Sets only the year and month; bonus() below sets only the bonus year and number.
    static reports::PrintState month(const char* year, const char* mm) {
        reports::PrintState s;
        s.year = year;
        s.month = mm;
        return s;
    }
    static reports::PrintState bonus(const char* year, const char* number) {
        reports::PrintState s;
        s.bonusYear = year;
        s.bonusNumber = number;
        return s;
    }
    // Formats with thousands separators, so 1234567 becomes "1,234,567".
    static QString yen(long long v) { return rtl::toQString(rtl::formatInteger("#,##0", v)); }
    // The number printed in a money cell ("12,345" -> 12345).
    static long long amount(const report::PlacedText* t) {
        // A missing cell gives 0. QString::toLongLong also gives 0 for text that is not a number
        // once the commas are removed.
        return t ? QString(t->text).remove(QLatin1Char(',')).toLongLong() : 0;
    }

    // QTemporaryDir removes the folder and the database in it when the fixture is destroyed.
    QTemporaryDir work;
    std::string dbPath;
    ui::ScriptedDialogs dialogs;
};

}  // namespace rtest
