/*
 * Registers the four payroll record windows (frmTotal, frmTotalB, DlgCalcTime and DlgCalcCount)
 * with the given callback by form name. Each name is paired with a factory that creates that form
 * under the owner widget it is given.
 */
#include "payrecord/ui/register.h"

#include "payrecord/ui/Total.h"
#include "payrecord/ui/TotalB.h"
#include "payrecord/ui/calcdialogs.h"

namespace payrecord {

void registerWindows(const std::function<void(const QString& formName, FormFactory create)>& add) {
    add(QStringLiteral("frmTotal"), [](QWidget* owner) -> QObject* { return ui::createForm<TfrmTotal>(owner); });
    add(QStringLiteral("frmTotalB"), [](QWidget* owner) -> QObject* { return ui::createForm<TfrmTotalB>(owner); });
    add(QStringLiteral("DlgCalcTime"), [](QWidget* owner) -> QObject* { return ui::createForm<TDlgCalcTime>(owner); });
    add(QStringLiteral("DlgCalcCount"),
        [](QWidget* owner) -> QObject* { return ui::createForm<TDlgCalcCount>(owner); });
}

}  // namespace payrecord
