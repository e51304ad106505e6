// The checks of a punch typed or corrected by hand, one set for both windows
// that edit the punch table (the time-card entry's panel and the attendance
// book): month, day, hour and minute when the focus leaves each of them, and
// all of them with the in/out flag before every post while the window is
// open (checkPunchField and isInOutFlag give the rules). A refused value
// shows its message and puts the focus back into its field; the row stays
// as typed, for correction.
#pragma once

#include <functional>

#include "timecard/timecardrules.h"

class QWidget;

namespace db {
class Dataset;
}
namespace ui {
class Form;
}

namespace timecard {

class PunchChecks {
public:
    PunchChecks(ui::Form& form, db::Dataset& punches);
    ~PunchChecks();
    PunchChecks(const PunchChecks&) = delete;
    PunchChecks& operator=(const PunchChecks&) = delete;

    // The control of a field: where a refusal puts the focus. Month, day,
    // hour and minute are also checked when the focus leaves it.
    void bind(PunchField field, QWidget* control);

    // One field of the current row: a one-digit number gets its leading zero
    // (the row is put in edit mode); a refused value shows its message and
    // ends the handler with the silent abort. Nothing happens without a row.
    void checkField(PunchField field);
    // Every field in order, as before a post.
    void checkRow();

    // From now until stop(), checkRow() runs before every post of the punch
    // table's dataset, ahead of the hook it already had. Posts inside a job of
    // the connection (the recorder's database copy) are not checked.
    void start();
    void stop();

private:
    QWidget* controlOf(PunchField field) const;
    ui::Form& form_;
    db::Dataset& punches_;
    QWidget* controls_[5] = {};
    bool started_ = false;
    std::function<void(db::Dataset&)> previousBeforePost_;
};

}  // namespace timecard
