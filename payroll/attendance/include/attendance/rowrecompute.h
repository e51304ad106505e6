// The recomputation of the current attendance row after its clock times were
// corrected (the clock-time dialogs, "時間再計算"): the same day computation as
// the whole period's, so a corrected row holds what "時間計算" would write and
// confirming an unchanged time changes nothing.
#pragma once

#include "attendance/periodrecompute.h"
#include "attendance/store.h"

namespace db {
class Connection;
}

namespace attendance {

// Shown when the row lacks its clock-in or its clock-out.
inline constexpr const char* kNoClockMessage = "出勤時刻と退勤時刻を入力して下さい。";

// What "時間計算" writes into a row of employee number `employee` (K_TANCOD)
// with the clock times of `day`. Refuses a row without a clock-in or a
// clock-out (kNoClockMessage), a row of nobody in service (the period run's
// count message: such rows are not computed there either), and a category
// that cannot be used. Writes nothing.
RecomputedRow recomputeRow(db::Connection& connection, long long employee, const DayClock& day);

}  // namespace attendance
