/*
 * Copies the working state and, when the window frmGensenInp has an Edit1 field, takes its text as
 * the employee; otherwise the employee stays unset.
 */
#include "reports/ui/printstate.h"

#include <QLineEdit>
#include <QWidget>

#include "rtl/qt/adapters.h"
#include "ui/windows.h"

namespace reports {

PrintState currentPrintState() {
    PrintState s;
    static_cast<period::WorkState&>(s) = period::workState();
    if (auto* edit = ui::childOf<QLineEdit>(QStringLiteral("frmGensenInp"), QStringLiteral("Edit1")))
        s.employee = rtl::fromQString(edit->text());
    return s;
}

}  // namespace reports
