/*
 * Keeps the one registered main-window pointer in a function-local static, so registering again
 * replaces it and passing null clears it.
 */
#include "period/mainwindow.h"

namespace period {

namespace {
MainWindowServices*& registered() {
    static MainWindowServices* services = nullptr;
    return services;
}
}  // namespace

void registerMainWindow(MainWindowServices* services) { registered() = services; }

MainWindowServices* mainWindowServices() { return registered(); }

}  // namespace period
