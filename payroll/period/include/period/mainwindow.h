// What the main window does for the other windows: it registers this
// interface when it is made and clears it when it goes, so a window that
// needs the main window's buttons, actions or the withholding slip it holds
// asks here instead of looking for its controls.
#pragma once

#include <string>

class QObject;

namespace period {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Enables or disables the commands that need punches (the daily cross
    // table, the work record and the pay-data window), as every step that
    // changes タイムカード does.
    virtual void setPunchButtons(bool havePunches) = 0;
    // Runs the main window's action of that name; false when it has none.
    virtual bool runAction(const std::string& name) = 0;
    // The withholding slip's report form, created with the preparation
    // window; null when there is none.
    virtual QObject* withholdingSlip() const = 0;
    // Raises and activates the main window (a message shown while no window
    // of the program is active appears over it).
    virtual void bringToFront() = 0;
};

// The main window registers itself (null clears it).
void registerMainWindow(MainWindowServices* services);
// The registered main window; null when the program has none (tests, tools).
MainWindowServices* mainWindowServices();

}  // namespace period
