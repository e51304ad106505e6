/*
 * Lists one factory per maintenance window, keyed by its form object name. Each factory builds its
 * window through ui::createForm with the given owner.
 */
#include "maintenance/ui/registration.h"

#include "maintenance/ui/DB_Pack.h"
#include "maintenance/ui/NenCopy.h"
#include "maintenance/ui/SysSet.h"

namespace maintenance {

namespace {
template <class T>
FormFactory factory(const char* name) {
    return {QString::fromLatin1(name), [](QWidget* owner) -> QObject* { return ui::createForm<T>(owner); }};
}
}  // namespace

std::vector<FormFactory> maintenanceForms() {
    return {factory<TfrmSysSet>("frmSysSet"), factory<TDlgNenCopy>("DlgNenCopy"), factory<TfrmDB_Pack>("frmDB_Pack")};
}

}  // namespace maintenance
