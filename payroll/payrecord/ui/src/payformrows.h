// The rows of the pay windows' fields that a double-click calculates, read
// by the layout (payformLayout.cpp) and by the handlers (payform.cpp).
#pragma once

#include "timekinds/timekinds.h"

namespace payform {

// A time kind under its caption: the minutes field (a double-click opens the
// time dialog at the employee's rate) above the amount field.
struct TimeRow {
    const char* caption;
    const char* minutesEdit;
    const char* amountEdit;
    timekinds::Kind kind;
};
inline constexpr TimeRow kTimeRows[] = {{"早出残業", "DBEdit9", "DBEdit10", timekinds::EarlyStart},
                                        {"普通残業", "DBEdit11", "DBEdit12", timekinds::Overtime},
                                        {"深夜残業", "DBEdit13", "DBEdit14", timekinds::LateNight},
                                        {"休日手当", "DBEdit15", "DBEdit16", timekinds::Holiday},
                                        {"遅刻時間", "DBEdit17", "DBEdit18", timekinds::LateArrival},
                                        {"早退時間", "DBEdit19", "DBEdit20", timekinds::EarlyDeparture}};

// An allowance or deduction under its caption from the caption row. `unit`
// is the employee's unit amount of allowance 1..8 (0..7) or deduction 1..3
// (8..10), with which a double-click opens the count dialog; -1 for
// allowance 9 and the subsidy, which have none.
struct ItemRow {
    const char* captionEdit;
    const char* captionField;  // also the kind the count dialog writes: S_<captionField>
    const char* valueEdit;
    const char* valueField;
    int unit;
};
inline constexpr ItemRow kItemRows[] = {
    {"DBEdit40", "GKING1", "DBEdit21", "S_GKING1", 0},  {"DBEdit41", "GKING2", "DBEdit22", "S_GKING2", 1},
    {"DBEdit42", "GKING3", "DBEdit23", "S_GKING3", 2},  {"DBEdit43", "GKING4", "DBEdit24", "S_GKING4", 3},
    {"DBEdit44", "GKING5", "DBEdit35", "S_GKING5", 4},  {"DBEdit45", "GKING6", "DBEdit36", "S_GKING6", 5},
    {"DBEdit46", "GKING7", "DBEdit37", "S_GKING7", 6},  {"DBEdit47", "GKING8", "DBEdit38", "S_GKING8", 7},
    {"DBEdit58", "GKING9", "DBEdit57", "S_GKING9", -1}, {"DBEdit51", "GKINGH", "DBEdit29", "S_HOJYO", -1},
    {"DBEdit48", "SKING1", "DBEdit25", "S_SKING1", 8},  {"DBEdit49", "SKING2", "DBEdit26", "S_SKING2", 9},
    {"DBEdit50", "SKING3", "DBEdit27", "S_SKING3", 10}};

}  // namespace payform
