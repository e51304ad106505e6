/*
 * Checks the fields of the current punch row with checkPunchField, either when the focus leaves a
 * bound control or, for every field in checkedPunchFields, just before a post. The pre-post check
 * comes from a beforePost hook: start() puts it in front of whatever hook was already there, and
 * stop() puts that earlier hook back. A refused value shows refusalMessage, returns the focus to
 * its control if that control is visible, and calls rtl::abortSilently. An accepted value that
 * differs from the stored one is written back, and the row is put into edit first when it is
 * browsing.
 */
#include "timecard/ui/punchchecks.h"

#include <QWidget>

#include "db/connection.h"
#include "db/dataset.h"
#include "rtl/errors.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace timecard {

PunchChecks::PunchChecks(ui::Form& form, db::Dataset& punches) : form_(form), punches_(punches) {}

// The installed hook captures this, so stop() must restore the earlier hook before the object goes
// away.
PunchChecks::~PunchChecks() { stop(); }

QWidget* PunchChecks::controlOf(PunchField field) const { return controls_[static_cast<int>(field)]; }

void PunchChecks::bind(PunchField field, QWidget* control) {
    // controls_ is indexed by the enum's integer value, so each PunchField keeps one control;
    // binding the same field again replaces it.
    controls_[static_cast<int>(field)] = control;
    // The flag is chosen from a list; it is checked when the punch is posted.
    if (field != PunchField::InOut) form_.setOnExit(control, [this, field] { checkField(field); });
}

void PunchChecks::checkField(PunchField field) {
    db::Dataset& q = punches_;
    // Nothing to check while there is no row at all.
    if (!q.active() || (q.isEmpty() && q.state() == db::DatasetState::Browse)) return;
    db::Field& f = q[punchColumn(field)];
    std::optional<std::string> value;
    if (!f.isNull()) value = f.asString();
    std::optional<std::string> accepted;
    try {
        accepted = checkPunchField(field, value);
    } catch (const rtl::ConversionError&) {
        // Shown by the handler's guard; the field keeps the focus for correction.
        if (QWidget* c = controlOf(field); c && c->isVisible()) form_.moveFocusTo(c);
        // The conversion error goes on to the caller unchanged, after the focus has moved.
        throw;
    }
    if (!accepted) {
        ui::showMessage(QString::fromUtf8(refusalMessage(field)));
        if (QWidget* c = controlOf(field); c && c->isVisible()) form_.moveFocusTo(c);
        rtl::abortSilently();
    }
    // A value is written only when it changed, so a row that passes unchanged is not put into
    // edit.
    if (*accepted != *value) {
        if (q.state() == db::DatasetState::Browse) q.edit();
        f.setAsString(*accepted);
    }
}

void PunchChecks::checkRow() {
    for (PunchField field : checkedPunchFields) checkField(field);
}

void PunchChecks::start() {
    // A second start() returns early, so the hook is never chained to itself.
    if (started_) return;
    previousBeforePost_ = punches_.beforePost;
    // previous is captured by value, so the chain still works after stop() moves
    // previousBeforePost_ out.
    punches_.beforePost = [this, previous = previousBeforePost_](db::Dataset& ds) {
        // The row checks are skipped while the dataset's connection reports a running job; the
        // earlier hook runs either way.
        if (!(ds.connection() && ds.connection()->inJob())) checkRow();
        if (previous) previous(ds);
    };
    started_ = true;
}

void PunchChecks::stop() {
    if (!started_) return;
    punches_.beforePost = std::move(previousBeforePost_);
    previousBeforePost_ = nullptr;
    started_ = false;
}

}  // namespace timecard
