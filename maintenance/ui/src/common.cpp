/*
 * Small helpers for the maintenance windows. They reach the main window only through its
 * registered services, so they still work when no main window is present.
 */
#include "common.h"

#include <QDir>

#include "period/mainwindow.h"
#include "period/workstate.h"
#include "rtl/qt/adapters.h"

namespace maintenance {

QString mainWorkDir() {
    const std::string& dir = period::workState().workDir;
    return dir.empty() ? QDir::currentPath() : rtl::toQString(dir);
}

bool runMainAction(const QString& name) {
    period::MainWindowServices* main = period::mainWindowServices();
    // Without registered services the action is never looked up and false is returned.
    return main && main->runAction(rtl::fromQString(name));
}

QString lines(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QLatin1Char('\n'));
}

QString reasonOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace maintenance
