// A stand-in for what the main window does for the other windows: registered
// while it lives, it keeps what the windows asked of it. For tests of a
// window without the real main window (whose own part its tests check).
#pragma once

#include <optional>
#include <string>

#include "period/mainwindow.h"

namespace tsupport {

class MainWindowStandIn : public period::MainWindowServices {
public:
    MainWindowStandIn() { period::registerMainWindow(this); }
    ~MainWindowStandIn() override {
        if (period::mainWindowServices() == this) period::registerMainWindow(nullptr);
    }
    MainWindowStandIn(const MainWindowStandIn&) = delete;
    MainWindowStandIn& operator=(const MainWindowStandIn&) = delete;

    void setPunchButtons(bool havePunches) override { punchButtons = havePunches; }
    bool runAction(const std::string&) override { return false; }
    QObject* withholdingSlip() const override { return nullptr; }
    void bringToFront() override {}

    // The last state the punch buttons were given; empty before the first.
    std::optional<bool> punchButtons;
};

}  // namespace tsupport
