/*
 * Tracks the nesting of error guards per thread and shows a caught exception as an error box.
 * Guards are counted by event loop level, so a guard entered inside a nested loop, such as a modal
 * dialog's, starts its own level.
 */
#include "ui/guard.h"

#include "ui/dialogs.h"

#include <rtl/errors.h>

#include <QThread>

#include <vector>

namespace ui {

namespace {
// One entry per outer guard, holding the event loop level it was entered at; thread_local so each
// thread nests separately.
thread_local std::vector<int> guardLevels;

int loopLevel() {
    QThread* thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}
}  // namespace

namespace detail {

bool enterGuard() {
    const int level = loopLevel();
    // True means a guard at this same loop level is already active; nothing is pushed, so a
    // matching leaveGuard would pop the outer guard's entry.
    if (!guardLevels.empty() && guardLevels.back() == level) return true;
    guardLevels.push_back(level);
    return false;
}

void leaveGuard() {
    if (!guardLevels.empty()) guardLevels.pop_back();
}

void reportException(const std::exception_ptr& error) noexcept { reportError(error); }

}  // namespace detail

void reportError(const std::exception_ptr& error) noexcept {
    if (!error) return;
    try {
        // The outer try keeps the function noexcept even when showError itself throws.
        try {
            std::rethrow_exception(error);
        } catch (const rtl::SilentAbort&) {
            // ends the handler, shows nothing
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        } catch (...) {
            showError(QStringLiteral("予期しないエラーが発生しました。"));
        }
    } catch (...) {
        // The error box itself failed; nothing more can be done here.
    }
}

}  // namespace ui
