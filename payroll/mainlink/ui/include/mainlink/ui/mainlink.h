// What the time-card windows, the imports and the database windows share
// without linking the main window: its punch buttons (through the interface
// it registers), the employee picker (by its object name, whose return
// protocol the picker defines) and the employee box of a payroll window.
#pragma once

#include <QString>

namespace data {
class TDataModule1;
}
namespace ui {
class ComboBox;
}

namespace mainlink {

// Enables or disables the main window's commands that need punches, as
// every step that leaves タイムカード changed does. Does nothing while the
// program has no main window.
void setPunchButtons(bool havePunches);

// Writes the caller tag into the employee picker's hidden edit Edit1 and
// shows the picker without blocking. Does nothing while the program has no
// picker.
void showEmployeePicker(const QString& tag);

// Fills the employee box of a payroll window: `allText` ("全社員") and then
// the names of the employees in service (Qemp_tanka, read without moving its
// row: the employee picker may be showing it), `allText` chosen.
void fillEmployeeBox(ui::ComboBox& box, data::TDataModule1& dm, const QString& allText);

}  // namespace mainlink
