/*
 * Registers the two time-input windows under their form names, each with a factory that creates
 * the form under the given owner.
 */
#include "timecard/ui/register.h"

#include "timecard/ui/TimeInp.h"
#include "timecard/ui/TimeInpRep.h"

namespace timecard {

void registerWindows(const std::function<void(const QString& formName, FormFactory create)>& add) {
    add(QStringLiteral("frmTimeInp"), [](QWidget* owner) -> QObject* { return ui::createForm<TfrmTimeInp>(owner); });
    add(QStringLiteral("frmTimeInpRep"),
        [](QWidget* owner) -> QObject* { return ui::createForm<TfrmTimeInpRep>(owner); });
}

}  // namespace timecard
