// The working state as the report forms read it: the program's working state
// and, for the withholding slip, the employee of the preparation window. The
// program takes it as it stands when a report runs; tallyra-bench fills it
// from its options, so both print the same pages for the same state.
#pragma once

#include <string>

#include "period/workstate.h"

namespace reports {

struct PrintState : period::WorkState {
    std::string employee;  // the withholding slip's employee code (Edit1 of frmGensenInp)

    // The key of the pay records: the month key ("26/04"), or for weekly or
    // daily pay the last date of the period as typed ("26/04/07").
    std::string payKey() const { return payRecordKey(); }
};

}  // namespace reports
