/*
 * Builds the fixture in a fixed order and takes it down in reverse. A temporary folder becomes the
 * current directory, and a delivered database is created there and handed to prepareDatabase on a
 * short-lived connection. A settings file naming the database is written, then the data module,
 * the registered windows, the regional store and the main window come up. The query helpers all
 * run on the data module's connection.
 */
#include "mainwindowtest.h"

#include "app/ui/commands.h"
#include "data/DB_Acs.h"
#include "data/delivered.h"
#include "rtl/textfile.h"
#include "ui/form.h"

namespace tsupport {

void MainWindowTest::SetUp() {
    ASSERT_TRUE(work.isValid());
    previousDir = QDir::currentPath();
    QDir::setCurrent(work.path());
    dir = work.path().toStdString();
    dbPath = (dir / "Wendrasol.mdb").string();
    data::createDeliveredDatabase(dbPath);
    {
        db::Connection c(dbPath);
        prepareDatabase(c);
    }
    rtl::writeLines(dir / "Quendar.ini", {dbPath});
    data::createDataModule1();
    registerWindows();
    store = std::make_unique<app::FileRegionalStore>((dir / "cfg/International.conf").string());
    main.reset(ui::createForm<TfrmMain>(nullptr, store.get()));
    beforeShow();
    main->showModeless();
}

void MainWindowTest::TearDown() {
    // Windows are freed before their names are unregistered, and only names added through
    // registerForm are undone.
    app::subWindows().freeAll();
    for (const QString& f : registered) app::subWindows().unregister(f);
    main.reset();
    if (startupObjects_) app::destroyStartupObjects();
    data::destroyDataModule1();
    QDir::setCurrent(previousDir);
}

void MainWindowTest::registerForm(const QString& name, app::FormFactory create) {
    app::subWindows().registerForm(name, std::move(create));
    registered << name;
}

void MainWindowTest::createStartupObjects() {
    app::createStartupObjects();
    startupObjects_ = true;
}

db::Connection& MainWindowTest::working() { return data::DataModule1->ADOConnection1; }

void MainWindowTest::exec(const std::string& sql, const db::Params& params) { working().execute(sql, params); }

long long MainWindowTest::number(const std::string& sql, const db::Params& params) {
    const db::Value v = working().scalar(sql, params);
    // NULL reads as 0, and a fractional value is cut toward zero, so 2.9 gives 2.
    return v.isNull() ? 0 : static_cast<long long>(v.real());
}

long long MainWindowTest::rows(const std::string& table) {
    return working().scalar("SELECT COUNT(*) FROM " + table).integer();
}

}  // namespace tsupport
