/*
 * Registers frmMainRep with the window factory and builds the two clock dialogs. Each dialog is
 * kept in its program-wide pointer until that dialog is destroyed.
 */
#include "attendance/ui/register.h"

#include "attendance/ui/ClockDialogs.h"
#include "attendance/ui/MainRep.h"

namespace attendance {

void registerWindows(const std::function<void(const QString& formName, FormFactory create)>& add) {
    add(QStringLiteral("frmMainRep"), [](QWidget* owner) -> QObject* { return ui::createForm<TfrmMainRep>(owner); });
}

namespace {
// Clears the program-wide reference when its dialog goes.
template <class T>
T* keep(T*& reference, T* dialog) {
    reference = dialog;
    // The comparison with dialog matters when the reference already points at a newer dialog. An
    // older dialog destroyed later must not null it.
    QObject::connect(dialog, &QObject::destroyed, [&reference, dialog] {
        if (reference == dialog) reference = nullptr;
    });
    return dialog;
}
}  // namespace

QObject* createDlgOutTime() { return keep(DlgOutTime, ui::createForm<TDlgOutTime>()); }
QObject* createDlgInTime() { return keep(DlgInTime, ui::createForm<TDlgInTime>()); }

}  // namespace attendance
