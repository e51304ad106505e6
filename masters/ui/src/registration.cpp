/*
 * Lists the master windows that can be opened by name. Each FormFactory pairs an object name with
 * a function that creates the form under a given owner through ui::createForm. masterForms returns
 * six, in a fixed order. The seek window is not listed; it is created directly.
 */
#include "masters/ui/registration.h"

#include "masters/ui/Company.h"
#include "masters/ui/Emp_Seek.h"
#include "masters/ui/Emp_Tanka.h"
#include "masters/ui/Emp_mas.h"
#include "masters/ui/Job_kbn.h"
#include "masters/ui/Sys_mas.h"
#include "masters/ui/Title_mas.h"

namespace masters {

namespace {
template <class T>
FormFactory factory(const char* name) {
    return {QString::fromLatin1(name), [](QWidget* owner) -> QObject* { return ui::createForm<T>(owner); }};
}
}  // namespace

std::vector<FormFactory> masterForms() {
    return {factory<TfrmEmp_Tanka>("frmEmp_Tanka"), factory<TfrmEmp_mas>("frmEmp_mas"),
            factory<TfrmJob_kbn>("frmJob_kbn"),     factory<TfrmCompany>("frmCompany"),
            factory<TfrmTitle_mas>("frmTitle_mas"), factory<TfrmSys_mas>("frmSys_mas")};
}

TfrmEmp_seek* createEmpSeek(QWidget* owner) { return ui::createForm<TfrmEmp_seek>(owner); }

}  // namespace masters
