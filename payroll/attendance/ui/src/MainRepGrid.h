// The grid of the pay-data window as the layout builds it (MainRepLayout.cpp)
// and the handlers show, hide and colour its columns (MainRep.cpp).
#pragma once

#include "timekinds/timekinds.h"

namespace mainrep {

// The six time kinds in the order of the window's check boxes (the column
// view file keeps them in this order): the check box's caption and the
// titles of the kind's minutes and amount columns.
struct KindColumns {
    const char* caption;
    timekinds::Kind kind;
    const char* timeTitle;
    const char* amountTitle;
};
inline constexpr KindColumns kKinds[6] = {{"早出残業", timekinds::EarlyStart, "早出時間", "早出残給"},
                                          {"普通残業", timekinds::Overtime, "普通残時間", "普通残給"},
                                          {"深夜残業", timekinds::LateNight, "深夜残時間", "深夜残給"},
                                          {"休日給", timekinds::Holiday, "休日時間", "休日給"},
                                          {"早退時間", timekinds::EarlyDeparture, "早退時間", "早退控除"},
                                          {"遅刻時間", timekinds::LateArrival, "遅刻時間", "遅刻控除"}};

// Columns 0 to 7 are the day's own (date, employee, category, clock-in,
// clock-out, worked time, units, base pay); then the kinds in pairs, then
// the remark.
inline constexpr int kUnitsColumn = 6;
inline constexpr int kBaseColumn = 7;
// The minutes and amount columns of kKinds[i].
constexpr int timeColumn(int i) { return 8 + 2 * i; }
constexpr int amountColumn(int i) { return 9 + 2 * i; }

}  // namespace mainrep
