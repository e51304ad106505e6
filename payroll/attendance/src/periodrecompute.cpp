/*
 * Computes one attendance day from its clock times, employee and work category: worked minutes and
 * text, paid units, five premium kinds with amounts, and the base amount. The same computation is
 * applied to every row of a period. recomputePeriod reads clocks, employees and categories, and
 * refuses when there are no rows or no punches. It skips rows whose employee is not in service and
 * writes the results in one job. recomputeMessages turns the skipped count into the user's
 * message.
 */
#include "attendance/periodrecompute.h"

#include <algorithm>
#include <map>

#include "db/connection.h"
#include "rtl/datetime.h"
#include "rtl/money.h"
#include "rtl/rounding.h"

namespace attendance {

namespace {

// A rate counts only when its flag is "1"; otherwise that kind's amount comes out 0.
long long flagged(const std::string& flag, long long rate) { return flag == "1" ? rate : 0; }

// Adapts spanMinutes to the SpanFunction signature that measureKinds takes.
long long kronvaleSpan(rtl::TDateTime from, rtl::TDateTime to) { return spanMinutes(from, to); }

// Round(Int(Round(m / U) * U * rate / 60)): whole units of the kind times the
// hourly rate, cut to whole yen.
long long premiumAmount(long long minutes, int unit, long long rate) {
    const long long units = unitsOf(minutes, unit);
    // Example: 50 minutes with unit 15 and rate 1200 gives 3 units, and 3*15*1200/60 = 900 yen.
    return rtl::roundFraction(static_cast<__int128>(units) * unit * rate, 60, rtl::Rounding::Truncate);
}

}  // namespace

// Units above 0 decide the matter regardless of the worked text.
bool hasNoWorkedTime(long long units, const std::string& workedText) {
    if (units > 0) return false;
    return workedText.empty() || workedText == "00:00";
}

RecomputedRow computeDay(const DayClock& day, const Employee& e, const WorkCategory& c) {
    RecomputedRow r;
    // A row lacking either clock time returns zero minutes with the text of clockText(0).
    r.worked = clockText(0);
    if (!day.in || !day.out) return r;
    const rtl::TDateTime in = *day.in, out = *day.out;

    // A night shift's early-morning clock-in filed on its own date belongs to
    // the day before; one already filed under that day stays there.
    rtl::TDateTime workDate = rtl::dateOf(day.workDate);
    // Example: on a 22:00 night shift, a 05:30 clock-in dated the 11th in a row dated the 11th is
    // measured from the 10th.
    if (c.nightShift() && rtl::dateOf(in) == workDate && rtl::decodeTime(in).hour <= 6)
        workDate = rtl::incDay(workDate, -1);
    const rtl::TDateTime shiftStart = atMinutes(workDate, c.shiftStart);
    const KindMinutes k = measureKinds(in, out, workDate, e, c, kronvaleSpan);

    // Worked minutes run to the clock-out; with the cut-off they start at the
    // shift start at the earliest.
    long long w = e.baseFlag == "1" ? spanMinutes(std::max(in, shiftStart), out) : spanMinutes(in, out);
    // w2 excludes the early, overtime and night minutes. It gives the paid units, while w gives
    // the worked text.
    long long w2 = w - k.early - k.over - k.night;
    // The break is taken off both, never below zero.
    w = std::max(w - k.rest, 0LL);
    w2 = std::max(w2 - k.rest, 0LL);
    r.workedMinutes = w;
    // Example with unit 15: w = 488 gives t = 33 (32.53 rounded), so the worked text reflects 495
    // minutes.
    const long long t = unitsOf(w, c.unit);
    if (t <= 0) return r;  // no worked time: no units, premiums or amounts
    const long long t2 = unitsOf(w2, c.unit);

    r.worked = clockText(t * c.unit);
    r.units = t2;
    long long minutes[5];
    // premiumAmount then regroups the rounded minutes into units of c.unit.
    k.roundTo(c, minutes);
    const long long rates[5] = {flagged(e.earlyFlag, e.earlyRate), flagged(e.overFlag, e.overRate),
                                flagged(e.nightFlag, e.nightRate), flagged(e.lateFlag, e.lateRate),
                                flagged(e.leaveFlag, e.leaveRate)};
    for (int i = 0; i < 5; ++i) {
        r.minutes[i] = minutes[i];
        r.amounts[i] = premiumAmount(minutes[i], c.unit, rates[i]);
    }
    // Pay kind 1 takes the base pay as the day's amount. Kind 2 pays by units. Any other kind
    // leaves the amount 0.
    if (e.payKind == "1") {
        r.baseAmount = e.basePay;
    } else if (e.payKind == "2") {
        // Round(Round(E_BASEPAY * 1000 / UPH * T2) / 1000) with UPH = 60 / U exactly.
        const long long milli =
            rtl::roundFraction(static_cast<__int128>(e.basePay) * 1000 * c.unit * t2, 60, rtl::Rounding::HalfEven);
        // Example: base 1000, unit 15, t2 = 32 gives 8000000 thousandths, which is 8000 yen.
        r.baseAmount = rtl::roundFraction(milli, 1000, rtl::Rounding::HalfEven);
    }
    return r;
}

PeriodRecomputeResult recomputePeriod(db::Connection& connection, const PeriodDates& period) {
    const std::vector<ClockRow> rows = readPeriodClocks(connection, period);
    if (rows.empty()) throw Refusal(kNoDataMessage);
    // Both refusals come before anything is written.
    if (!hasPeriodPunches(connection, period)) throw Refusal(kNoDataMessage);
    const std::vector<Employee> employees = readEmployees(connection);
    const CategoryBook categories(connection);

    // Keyed by E_NO; when numbers repeat, emplace keeps the first in table order.
    std::map<long long, const Employee*> inService;
    for (const Employee& e : employees)
        if (e.inService()) inService.emplace(e.number, &e);

    PeriodRecomputeResult result;
    std::vector<RecomputedRow> updates;
    updates.reserve(rows.size());
    for (const ClockRow& row : rows) {
        const auto it = inService.find(row.employee);
        // Rows of nobody in service are counted and left unchanged.
        if (it == inService.end()) {
            ++result.rowsWithoutEmployee;
            continue;
        }
        const Employee& e = *it->second;
        RecomputedRow r = computeDay({row.date, row.in, row.out}, e, categories.of(e.category));
        r.rowid = row.rowid;
        updates.push_back(std::move(r));
    }
    // Every update is computed before writing, so a category refusal raised in the loop leaves all
    // rows as they were.
    connection.runJob([&] { updateRows(connection, updates); });
    result.rowsWritten = static_cast<long long>(updates.size());
    return result;
}

std::vector<std::string> recomputeMessages(const PeriodRecomputeResult& result) {
    // With no skipped rows there is nothing to report.
    if (result.rowsWithoutEmployee <= 0) return {};
    return {std::to_string(result.rowsWithoutEmployee) + kBadRatesSuffix};
}

}  // namespace attendance
