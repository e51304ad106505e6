// The six time kinds of a working day and the columns each has in the
// working database. A kind's minutes and amount columns share one stem in
// the attendance rows (kimu_tran, K_<stem>; the minutes as text) and in the
// pay records (sum_tran, S_<stem>); the employee's wage for an hour of the
// kind and whether the kind counts for the employee are columns of
// emp_tanka.
//
// The table is in the order the tables hold the columns. Each window shows
// the kinds in its own order under its own captions.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace timekinds {

enum Kind : int { EarlyStart, Overtime, LateNight, Holiday, LateArrival, EarlyDeparture };
inline constexpr int kCount = 6;

struct Columns {
    const char* minutes;  // stem of the minutes column
    const char* amount;   // stem of the amount column
    const char* rate;     // emp_tanka: the wage of an hour (late arrival, early departure: the deduction)
    const char* flag;     // emp_tanka: "1" when the kind counts for the employee
};

inline constexpr std::array<Columns, kCount> kColumns = {{
    {"HAYZAN", "HAYKING", "E_HAYZPAY", "E_HAYZ_YN"},  // early start
    {"FUTZAN", "FUTKING", "E_FUTZPAY", "E_FUTZ_YN"},  // overtime
    {"SINZAN", "SINKING", "E_SINZPAY", "E_SINZ_YN"},  // late night
    {"KYUSYU", "KYUKING", "E_KYU_PAY", "E_KYU_YN"},   // holiday
    {"TIKOKU", "TIKKING", "E_TIKOKU", "E_TIKO_YN"},   // late arrival
    {"SOUTAI", "SOUKING", "E_SOUTAI", "E_SOUT_YN"},   // early departure
}};

// The kind whose minutes stem is `stem` ("FUTZAN"), or -1.
constexpr int kindOfMinutes(std::string_view stem) {
    for (int k = 0; k < kCount; ++k)
        if (stem == kColumns[k].minutes) return k;
    return -1;
}

namespace detail {
inline std::array<std::string, kCount> prefixed(const char* prefix, const char* Columns::*stem) {
    std::array<std::string, kCount> names;
    for (int k = 0; k < kCount; ++k) names[k] = std::string(prefix) + kColumns[k].*stem;
    return names;
}
}  // namespace detail

// The full column names, made once: K_HAYZAN, K_HAYKING, S_HAYZAN, S_HAYKING.
inline const std::string& attendanceMinutes(int kind) {
    static const std::array<std::string, kCount> names = detail::prefixed("K_", &Columns::minutes);
    return names[kind];
}
inline const std::string& attendanceAmount(int kind) {
    static const std::array<std::string, kCount> names = detail::prefixed("K_", &Columns::amount);
    return names[kind];
}
inline const std::string& payRecordMinutes(int kind) {
    static const std::array<std::string, kCount> names = detail::prefixed("S_", &Columns::minutes);
    return names[kind];
}
inline const std::string& payRecordAmount(int kind) {
    static const std::array<std::string, kCount> names = detail::prefixed("S_", &Columns::amount);
    return names[kind];
}

}  // namespace timekinds
