/*
 * Opens documents and starts helper programs through the desktop. A static set of hooks lets tests
 * intercept both actions before anything reaches the operating system. openDocument turns a bare
 * or relative path into a file URL based on the current folder. openHelpPage first copies the
 * bundled help page out of the resources into the working folder when it is absent. Programs are
 * looked up beside the executable before the search path.
 */
#include "app/ui/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace app {

namespace {
ShellHooks& hooks() {
    static ShellHooks h;
    return h;
}
}  // namespace

bool openDocument(const QString& fileOrUrl) {
    QUrl url(fileOrUrl);
    // A one-letter scheme is a Windows drive, as "C" in C:/x.htm, so it is treated as a path too.
    if (url.scheme().isEmpty() || url.scheme().size() == 1)  // a path (or a drive letter)
        url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(fileOrUrl));
    if (hooks().openDocument) return hooks().openDocument(url.toString());
    // A missing local file returns false instead of being handed to the desktop.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
    return QDesktopServices::openUrl(url);
}

bool openHelpPage() {
    const QString name = QString::fromLatin1(HelpPageName);
    // A file copied out of Qt resources is read-only, so the owner is given write permission.
    if (!QFile::exists(name) && QFile::copy(QStringLiteral(":/help/Tallyra2.htm"), name))
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return openDocument(name);
}

QString findProgram(const QString& name) {
    const QString own = QCoreApplication::applicationDirPath();
    QString found = QStandardPaths::findExecutable(name, {own});
    if (found.isEmpty()) found = QStandardPaths::findExecutable(name);
    return found;
}

bool startProgram(const QString& name) {
    const QString path = findProgram(name);
    if (path.isEmpty()) return false;
    // The hook receives the resolved path, not the bare name.
    if (hooks().startProgram) return hooks().startProgram(path);
    return QProcess::startDetached(path, {});
}

void setShellHooksForTesting(ShellHooks h) { hooks() = std::move(h); }

void resetShellHooks() { hooks() = {}; }

}  // namespace app
