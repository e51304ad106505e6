#include "attendance/rowrecompute.h"

namespace attendance {

RecomputedRow recomputeRow(db::Connection& connection, long long employee, const DayClock& day) {
    // Without both times the day has no clock time to measure: an empty
    // clock-in would credit a whole shift, an empty clock-out a whole evening.
    if (!day.in || !day.out) throw Refusal(kNoClockMessage);
    // The employee as the period run finds the row's: the first in service with the number.
    for (const Employee& e : readEmployees(connection)) {
        if (e.number != employee || !e.inService()) continue;
        return computeDay(day, e, CategoryBook(connection).of(e.category));
    }
    PeriodRecomputeResult notInService;
    notInService.rowsWithoutEmployee = 1;
    throw Refusal(recomputeMessages(notInService).front());
}

}  // namespace attendance
