// What the three windows share: the working folder, message lines and the
// main window's action, reached through the working state and the interface
// the main window registers, so this folder links no main window.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace maintenance {

// The working folder of the working state; the current directory while
// none is known (no main window, or before its start-up).
QString mainWorkDir();

// Runs the main window's action of that name; false when there is none.
bool runMainAction(const QString& name);

// Lines joined for a message box; empty lines are left out.
QString lines(std::initializer_list<QString> parts);
QString reasonOf(const std::exception& e);

}  // namespace maintenance
