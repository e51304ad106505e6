/*
 * Builds the dialog-backed ImportPrompts that the import actions call: a file chooser, the login
 * box for the recorder's database, a long-job runner with progress, and the switch for the punch
 * buttons. Each callback holds the owner through a QPointer. If the window is destroyed before a
 * callback runs, the callback passes null rather than a dangling pointer. askRecorderLogin runs
 * its box modally and builds the answer from the two edits only when OK closes it.
 */
#include "import/ui/importprompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainlink/ui/mainlink.h"
#include "ui/busy.h"
#include "ui/dialogs.h"

namespace payroll {

std::optional<LoginAnswer> askRecorderLogin(QWidget* parent, const LoginRequest& request) {
    // The box is on the stack and every widget below is parented to it, so all of them are freed
    // on return. This is why the edits are read before the function ends.
    QDialog box(parent);
    box.setObjectName("dlgRecorderLogin");
    box.setWindowTitle(QStringLiteral("データベース ログイン"));
    box.setModal(true);

    // Only the file's name is shown, without its folder.
    auto* database = new QLabel(QFileInfo(QString::fromStdString(request.file)).fileName(), &box);
    database->setObjectName("DatabaseName");
    auto* user = new QLineEdit(QString::fromStdString(request.userName), &box);
    user->setObjectName("EditUserName");
    auto* password = new QLineEdit(&box);
    password->setObjectName("EditPassword");
    password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("データベース:"), database);
    form->addRow(QStringLiteral("ユーザー名(&U):"), user);
    form->addRow(QStringLiteral("パスワード(&P):"), password);

    auto* buttons = new QDialogButtonBox(&box);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);

    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The password is what one types first; the user name is usually right.
    password->setFocus();

    // Any close other than OK, including the window's close button, counts as a cancel.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return LoginAnswer{user->text().toStdString(), password->text().toStdString()};
}

ImportPrompts importPrompts(QWidget* owner, std::function<void(bool)> setPunchButtons) {
    QPointer<QWidget> window(owner);
    ImportPrompts p;
    // The setup's filter is converted to Qt's filter syntax. The caption is fixed and the starting
    // folder is left empty.
    p.chooseFile = [window](const FileDialogSetup& dialog) {
        return ui::openFileName(window, QStringLiteral("開く"), {}, QString::fromStdString(qtFileFilter(dialog.filter)))
            .toStdString();
    };
    p.login = [window](const LoginRequest& request) { return askRecorderLogin(window, request); };
    // The import runs inside runLongJob under this title and text, so the runner, not the action,
    // owns the wait cursor and the cancel.
    p.runImport = [window](const ImportPrompts::Import& import) {
        ui::runLongJob(window, QStringLiteral("タイムカード取込"), QStringLiteral("タイムカードを取り込んでいます..."),
                       import);
    };
    // A setter given by the caller replaces the default. The default switches the main window's
    // commands through mainlink.
    if (setPunchButtons) {
        p.setPunchButtons = std::move(setPunchButtons);
    } else {
        p.setPunchButtons = [](bool on) { mainlink::setPunchButtons(on); };
    }
    return p;
}

}  // namespace payroll
