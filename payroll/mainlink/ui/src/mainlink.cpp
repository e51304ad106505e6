/*
 * Reaches the main window, the employee picker and a payroll window's employee box without
 * depending on their classes. The main window is found through the services it registers, and the
 * picker by its top-level object name.
 */
#include "mainlink/ui/mainlink.h"

#include <QLineEdit>
#include <QWidget>

#include "data/DB_Acs.h"
#include "period/mainwindow.h"
#include "rtl/qt/adapters.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/form.h"
#include "ui/windows.h"

namespace mainlink {

void setPunchButtons(bool havePunches) {
    if (period::MainWindowServices* main = period::mainWindowServices()) main->setPunchButtons(havePunches);
}

void showEmployeePicker(const QString& tag) {
    QWidget* picker = ui::topLevelWindow(QStringLiteral("frmEmp_seek"));
    // Without the picker nothing is written. If only Edit1 is missing, the picker is still shown
    // without the tag.
    if (!picker) return;
    if (auto* edit = ui::childOf<QLineEdit>(picker, QStringLiteral("Edit1"))) edit->setText(tag);
    ui::showModeless(picker);
}

void fillEmployeeBox(ui::ComboBox& box, data::TDataModule1& dm, const QString& allText) {
    QStringList names{allText};
    db::Query& emp = dm.Qemp_tanka;
    db::withOpen(emp, [&] { ui::forEachRow(emp, [&](int) { names << rtl::toQString(emp["E_NAME"].asString()); }); });
    box.clear();
    box.setItems(names);
    box.setCurrentIndex(0);
    // Index 0 is allText, so the box always starts on all employees, whatever it showed before.
    box.setText(allText);
}

}  // namespace mainlink
