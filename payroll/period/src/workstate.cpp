/*
 * Keeps one process-wide WorkState in a function-local static. setWorkState copies over it and
 * resetWorkState restores default values. The key and day-count methods pass the stored texts to
 * the period helpers.
 */
#include "period/workstate.h"

#include "period/keys.h"
#include "period/payperiod.h"
#include "rtl/convert.h"
#include "rtl/strings.h"

namespace period {

namespace {
WorkState& current() {
    static WorkState state;
    return state;
}
}  // namespace

std::string WorkState::monthKey() const { return period::monthKey(year, month); }

std::string WorkState::bonusKey() const { return period::bonusKey(bonusYear, bonusNumber); }

std::string WorkState::payRecordKey() const { return period::payRecordKey(year, month, weekly, periodTo); }

std::optional<int> WorkState::periodDays() const { return periodDayCount(periodFrom, periodTo); }

// Surrounding blanks are trimmed, and a text that is no number, such as an empty year, gives 0.
int WorkState::payYear() const { return rtl::strToIntDef(rtl::trim(year), 0); }

int WorkState::payMonth() const { return rtl::strToIntDef(rtl::trim(month), 0); }

const WorkState& workState() { return current(); }

void setWorkState(const WorkState& state) { current() = state; }

void resetWorkState() { current() = WorkState{}; }

}  // namespace period
