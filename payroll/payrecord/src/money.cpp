/*
 * Computes the money of a pay record as pure functions of its values. It covers gross and net
 * sums, base pay and allowances by pay kind, and social insurance premiums from per-mille rates or
 * fixed amounts. It also covers withholding tax from band tables, the bonus tax by rate or by the
 * monthly table, and the slip totals. Rates arrive as doubles and become exact decimals before
 * they are combined, with products held in 128-bit integers. Monthly premiums round half to even,
 * while bonus premiums truncate.
 */
#include "payrecord/money.h"

#include <algorithm>
#include <cstdio>

#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/format.h"
#include "rtl/money.h"
#include "rtl/rounding.h"
#include "rtl/strings.h"

namespace payrecord {

namespace {

using rtl::Rounding;

// Ten to the power n in 128 bits; n of 0 or below gives 1.
__int128 pow10(int n) {
    __int128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// Two rates as integers over one common power of ten, so their sum and
// their ratio are exact.
struct RatePair {
    // Both rates are multiplied by 10 to the power scale.
    __int128 a = 0, b = 0;
    int scale = 0;
};
// Brings both rates to the larger of their decimal scales. E.g. 4.95 (495, scale 2) and 0.8 (8,
// scale 1) become 495 and 80 over 100.
RatePair commonScale(double a, double b) {
    const rtl::Decimal da = rtl::decimalFromDouble(a);
    const rtl::Decimal db = rtl::decimalFromDouble(b);
    RatePair p;
    p.scale = std::max(da.scale, db.scale);
    p.a = static_cast<__int128>(da.units) * pow10(p.scale - da.scale);
    p.b = static_cast<__int128>(db.units) * pow10(p.scale - db.scale);
    return p;
}

// amount × (a + b) / 1000, rounded as asked.
Yen perMilleOfSum(Yen amount, double a, double b, Rounding mode) {
    // E.g. 300000 at 4.95 and 0.8 gives 300000 × 575 / (100 × 1000) = 1725 exactly, with no error
    // from adding the doubles.
    const RatePair p = commonScale(a, b);
    return rtl::roundFraction(static_cast<__int128>(amount) * (p.a + p.b), pow10(p.scale) * 1000, mode);
}

Yen perMille(Yen amount, double rate, Rounding mode) { return rtl::applyPerMille(amount, rate, mode); }

// The care share of a fixed health amount split by two rates:
// Round(amount × care / (health + care)); empty when the rates add up to 0.
std::optional<Yen> careShare(Yen amount, double health, double care) {
    // E.g. 15000 split by 4.95 and 0.8 gives 15000 × 80 / 575 = 2086.96, rounded to 2087 for care.
    const RatePair p = commonScale(health, care);
    if (p.a + p.b == 0) return std::nullopt;
    return rtl::roundFraction(static_cast<__int128>(amount) * p.b, p.a + p.b, Rounding::HalfEven);
}

// One insurance kind by rate, employee and employer side.
void byRatePair(Yen p, double rate, double rate2, Rounding mode, Yen& employee, Yen& employer) {
    // Both sides are charged on the same amount, each at its own rate.
    employee = perMille(p, rate, mode);
    employer = perMille(p, rate2, mode);
}

// Pension or pension fund of monthly pay: above 1 a fixed amount that the
// employer pays alike, 1 by rate, anything else nothing.
void fixedOrByRate(Yen kind, Yen p, double rate, double rate2, Rounding mode, Yen& employee, Yen& employer) {
    // A kind of 0 or below leaves both outputs as they were.
    if (kind > 1) employee = employer = kind;
    else if (kind == 1) byRatePair(p, rate, rate2, mode, employee, employer);
}

Yen sum(const auto& values) {
    Yen s = 0;
    for (Yen v : values) s += v;
    return s;
}

}  // namespace

// ---- gross and net -------------------------------------------------------------

Yen taxableGross(const PayRow& r, const TaxableFlags& f) {
    // Allowances 1 to 6 always count, while 7 to 9 count only where the caption flag marks them
    // taxable. tikking and souking are taken off here and added back by grossPay.
    Yen g = r.basking + r.hayking + r.futking + r.sinking + r.kyuking - r.tikking - r.souking;
    for (int i = 0; i < 6; ++i) g += r.gking[i];
    for (int i = 0; i < 3; ++i)
        if (f.taxable[i]) g += r.gking[6 + i];
    return g;
}

// Allowances 7 to 9 that the flags mark non-taxable.
Yen nonTaxableAllowances(const PayRow& r, const TaxableFlags& f) {
    Yen n = 0;
    for (int i = 0; i < 3; ++i)
        if (!f.taxable[i]) n += r.gking[6 + i];
    return n;
}

Yen grossPay(const PayRow& r, const TaxableFlags& f) {
    // Gross is the taxable and non-taxable allowances with tikking and souking added back, so it
    // shows pay before them. totalDeductions counts those two instead.
    return taxableGross(r, f) + nonTaxableAllowances(r, f) + r.tikking + r.souking;
}

Yen netBonus(const PayRow& r, const TaxableFlags& f) {
    // Adds transport and the subsidy, then takes off income tax, deductions 1 to 3, the meal and
    // the social insurance total. Resident tax is not taken off here; netPay subtracts it on top.
    return taxableGross(r, f) + nonTaxableAllowances(r, f) + r.kotuhi + r.hojyo - r.zeiG - sum(r.sking) - r.meat -
           r.shaho;
}

Yen netPay(const PayRow& r, const TaxableFlags& f) { return netBonus(r, f) - r.zeiK; }

// Counts tikking and souking among the deductions, matching grossPay, which adds them back.
Yen totalDeductions(const PayRow& r) {
    return r.tikking + r.souking + r.zeiG + r.zeiK + sum(r.sking) + r.meat + r.shaho;
}

// ---- base pay, allowances, transport -----------------------------------------------

int roundingUnitMinutes(std::string_view unitText) {
    // Keeps what comes before "分" or, failing that, before ":", then reads the first two
    // characters: "15分" gives 15 and "30" gives 30. rtl::pos counts from 1 and gives 0 when the
    // text is absent.
    std::string unit = rtl::trim(unitText);
    int at = rtl::pos("分", unit);
    if (at == 0) at = rtl::pos(":", unit);
    if (at > 0) unit = rtl::copy(unit, 1, at - 1);
    return rtl::strToInt(rtl::copy(unit, 1, 2));
}

int unitsPerHour(int unitMinutes) {
    // Counts whole units in an hour: 15 gives 4 and 7 gives 8 (integer division). A unit of 0,
    // below 0 or above 60 gives 0, which monthlyBasePay refuses.
    if (unitMinutes <= 0 || unitMinutes > 60) return 0;
    return 60 / unitMinutes;
}

std::optional<Yen> monthlyBasePay(std::string_view payKind, Yen basePay, Days days, Units units, int k) {
    // Pay kind "0" is a fixed month, "1" a day rate times days, and "2" an hourly price split into
    // units (1000 an hour with k = 4 is 250 a unit). Any other kind pays 0. Only kind "2" can
    // return empty, when k is 0 or less.
    if (payKind == "0") return basePay;
    if (payKind == "1") return basePay * days.count();
    if (payKind == "2") {
        if (k <= 0) return std::nullopt;
        return rtl::roundFraction(basePay, k, Rounding::HalfEven) * units.count();
    }
    return Yen{0};
}

Yen amountByKind(std::string_view kind, Yen unit, Days days) {
    // Kind "2" is per day and "0" pays nothing; any other kind, empty included, pays the amount as
    // it stands.
    if (kind == "2") return unit * days.count();
    if (kind == "0") return 0;
    return unit;
}

// Below DailyTransportBelow the amount is taken as daily and multiplied by the days; from that
// amount up it is the month's amount.
Yen transportFor(Yen kotuhi, Days days) { return kotuhi < DailyTransportBelow ? kotuhi * days.count() : kotuhi; }

MonthAmounts monthAmounts(const WorkingMaster& m, Days days) {
    MonthAmounts a;
    for (int i = 0; i < 8; ++i) a.gking[i] = amountByKind(m.gkingKind[i], m.gkingUnit[i], days);
    for (int i = 0; i < 3; ++i) a.sking[i] = amountByKind(m.skingKind[i], m.skingUnit[i], days);
    a.transport = transportFor(m.kotuhi, days);
    return a;
}

bool amountsUnchanged(Yen rowBase, Yen rowG1, Yen rowG3, Yen rowG5, Yen base, const MonthAmounts& a) {
    // A base of 0 on the row always counts as changed, so a record with no base yet gets set.
    return rowBase != 0 && rowBase == base && rowG1 == a.gking[0] && rowG3 == a.gking[2] && rowG5 == a.gking[4];
}

std::optional<Days> absenceDays(Days scheduled, Days worked, Days paidHolidays, Days absence) {
    // An absence already entered is kept, which returns empty. Otherwise scheduled 22, worked 19
    // and 1 paid holiday give 2 days, and no worked or scheduled days give 0.
    if (absence != Days{0}) return std::nullopt;
    if (worked > Days{0} && scheduled > Days{0}) return scheduled - worked - paidHolidays;
    return Days{0};
}

std::optional<Units> defaultUnits(Minutes workedMinutes, Units units, std::string_view unitText) {
    // Reads the unit text as roundingUnitMinutes does, but an empty or "0" unit counts as one
    // minute. Units already entered, or no minutes worked, give empty. E.g. 125 minutes in
    // 15-minute units is 125 / 15 = 8.33, rounded to 8.
    std::string unit = rtl::trim(unitText);
    int at = rtl::pos("分", unit);
    if (at == 0) at = rtl::pos(":", unit);
    if (at > 0) unit = rtl::copy(unit, 1, at - 1);
    if (unit.empty() || unit == "0") unit = "01";
    const int u = rtl::strToInt(rtl::copy(unit, 1, 2));
    if (workedMinutes <= Minutes{0} || units > Units{0}) return std::nullopt;
    // A unit of "00" would divide by zero; a minute is the smallest unit there is.
    return Units{rtl::roundFraction(workedMinutes.count(), u > 0 ? u : 1, Rounding::HalfEven)};
}

TimeAmount timeAmount(std::int64_t hours, std::int64_t minutes, Yen price) {
    // The price is per hour: 1 hour 30 minutes at 1250 is 90 minutes, and 1250 × 90 / 60 = 1875.
    TimeAmount t;
    t.minutes = Minutes{hours * 60 + minutes};
    t.amount = rtl::roundFraction(static_cast<__int128>(price) * t.minutes.count(), 60, Rounding::HalfEven);
    return t;
}

Yen countAmount(std::int64_t count, Yen unitPrice) { return count * unitPrice; }

// ---- social insurance ----------------------------------------------------------

bool validBirthDate(rtl::TDateTime birth) { return birth > rtl::encodeDate(1910, 1, 1); }

// Age is in whole years on today's date; 40 up to but not including 65 pays care.
bool inCareBand(rtl::TDateTime birth, rtl::TDateTime today) {
    const int age = rtl::ageInYears(birth, rtl::dateOf(today));
    return age >= 40 && age < 65;
}

// Weekly staff pay each kind by rate, and pension only with a flag above 1. For other staff, a
// health flag above 1 is a fixed amount charged alike to both sides. In the care band it is split
// into health and care, e.g. 15000 at 4.95 and 0.8 gives 12913 and 2087. The employer side reuses
// the employee split when both employer rates are 0. Employment insurance needs koyouYN "1" for
// all staff.
Insurance monthlyInsurance(const WorkingMaster& m, const Rates& r, Yen p, rtl::TDateTime today) {
    constexpr Rounding R = Rounding::HalfEven;
    Insurance s;
    const bool valid = validBirthDate(m.birth);
    const bool band = inCareBand(m.birth, today);
    if (m.weekly()) {
        if (m.hokenYN > 0) byRatePair(p, r.hoken, r.hoken2, R, s.hoken, s.hoken2);
        if (m.hokenYN > 0 && valid && band) byRatePair(p, r.hokenk, r.hokenk2, R, s.hokenk, s.hokenk2);
        if (m.nenkinYN > 1) byRatePair(p, r.nenkin, r.nenkin2, R, s.nenkin, s.nenkin2);
        if (m.kikinYN > 0) byRatePair(p, r.kikin, r.kikin2, R, s.kikin, s.kikin2);
    } else {
        if (m.hokenYN > 1) {
            const Yen f = m.hokenYN;
            // Without a usable birth date the employee counts as outside the
            // care band; rates that add up to 0 give no split.
            s.hoken = s.hoken2 = f;
            if (valid && band) {
                if (const auto care = careShare(f, r.hoken, r.hokenk)) {
                    s.hokenk = *care;
                    s.hoken = f - *care;
                }
                if (r.hoken2 == 0 && r.hokenk2 == 0) {
                    s.hoken2 = s.hoken;
                    s.hokenk2 = s.hokenk;
                } else if (const auto care2 = careShare(f, r.hoken2, r.hokenk2)) {
                    s.hokenk2 = *care2;
                    s.hoken2 = f - *care2;
                }
            }
        } else if (m.hokenYN == 1) {
            byRatePair(p, r.hoken, r.hoken2, R, s.hoken, s.hoken2);
            // Here the care band alone decides; the birth-date check applies only to weekly staff
            // and to fixed amounts.
            if (band) byRatePair(p, r.hokenk, r.hokenk2, R, s.hokenk, s.hokenk2);
        }
        fixedOrByRate(m.nenkinYN, p, r.nenkin, r.nenkin2, R, s.nenkin, s.nenkin2);
        fixedOrByRate(m.kikinYN, p, r.kikin, r.kikin2, R, s.kikin, s.kikin2);
    }
    if (m.koyouYN == "1") byRatePair(p, r.koyo, r.koyo2, R, s.koyou, s.koyou2);
    return s;
}

// Bonus premiums truncate. In the care band the combined health-and-care charge goes to care and
// health stays 0. Weekly staff need a pension flag above 1; other staff pay pension and fund by
// rate for any flag above 0.
Insurance bonusInsurance(const WorkingMaster& m, const Rates& r, Yen p, rtl::TDateTime today) {
    constexpr Rounding T = Rounding::Truncate;
    Insurance s;
    const bool valid = validBirthDate(m.birth);
    const bool band = inCareBand(m.birth, today);
    // By rate: in the care band the whole health-and-care charge is care.
    auto byRate = [&](bool withBand) {
        if (withBand && band) {
            s.hokenk = perMilleOfSum(p, r.hoken, r.hokenk, T);
            s.hokenk2 = perMilleOfSum(p, r.hoken2, r.hokenk2, T);
        } else {
            byRatePair(p, r.hoken, r.hoken2, T, s.hoken, s.hoken2);
        }
    };
    if (m.weekly()) {
        // Without a usable birth date health is charged without care.
        if (m.hokenYN > 0) byRate(valid);
        if (m.nenkinYN > 1) byRatePair(p, r.nenkin, r.nenkin2, T, s.nenkin, s.nenkin2);
        if (m.kikinYN > 0) byRatePair(p, r.kikin, r.kikin2, T, s.kikin, s.kikin2);
    } else {
        // A fixed amount (a flag above 1) is a month's premium: a bonus pays
        // its own, by rate on what it pays, as with the flag 1.
        if (m.hokenYN > 0) byRate(true);
        if (m.nenkinYN > 0) byRatePair(p, r.nenkin, r.nenkin2, T, s.nenkin, s.nenkin2);
        if (m.kikinYN > 0) byRatePair(p, r.kikin, r.kikin2, T, s.kikin, s.kikin2);
    }
    if (m.koyouYN == "1") byRatePair(p, r.koyo, r.koyo2, T, s.koyou, s.koyou2);
    return s;
}

// ---- withholding tax -------------------------------------------------------------

namespace {

// The tax of one key in its band of the table.
Yen bandTax(const std::vector<TaxBand>& bands, Yen x, int column, bool daily) {
    // The low bound is 5000 a day or 100000 a month.
    const Yen low = daily ? 5000 : 100000;
    // A band holds X when lower ≤ X < upper; X outside every band pays 0.
    const auto band =
        std::find_if(bands.begin(), bands.end(), [x](const TaxBand& b) { return b.lower <= x && b.upper > x; });
    if (band == bands.end()) return 0;
    // A column outside 0 to 9, or an entry of 0 or less, starts from 0. E.g. X = 850000 in a band
    // from 800000 with entry 50000 and overBit 20 pays 50000 + 20% of 50000 = 60000.
    Yen tax = column >= 0 && column <= 9 ? band->tax[column] : 0;
    if (tax <= 0) tax = 0;
    // A formula band adds its rate on the part of X above its lower bound,
    // from that bound on (the daily table's first one starts at 24000). The
    // table's first band carries the rate below the table, which only 乙 pays.
    if (band->overBit > 0 && band != bands.begin())
        tax += rtl::applyPercent(x - band->lower, band->overBit, Rounding::Truncate);
    // Below the low bound a formula band pays only in column 8, as a percent of X rounded half to
    // even; every other column pays 0.
    if (band->overBit > 0 && x < low) tax = column == 8 ? rtl::applyPercent(x, band->overBit, Rounding::HalfEven) : 0;
    return tax;
}

}  // namespace

Yen withholdingTax(const std::vector<TaxBand>& bands, Yen x, int column, bool daily, Days days) {
    const std::int64_t n = days.count();
    // Daily pay over several days is taxed per day on the average, then multiplied back. E.g. X =
    // 60000 over 5 days looks up 12000 and multiplies its tax by 5; the division truncates.
    // Monthly pay, or one day or fewer, looks up X itself.
    if (!daily || n <= 1) return bandTax(bands, x, column, daily);
    return bandTax(bands, x / n, column, daily) * n;
}

// A resident tax of 0 or below becomes 0.
Yen residentTax(Yen jyumin) { return jyumin > 0 ? jyumin : 0; }

std::optional<double> bonusRate(const std::vector<BonusRateRow>& rows, Yen previousPay, int column) {
    // Returns the rate of the first row whose range in that column holds previousPay (from ≤ pay <
    // to). Only columns 0 to 8 are looked up.
    if (column < 0 || column > 8) return std::nullopt;
    for (const BonusRateRow& r : rows)
        if (r.from[column] <= previousPay && r.to[column] > previousPay) return r.rate;
    return std::nullopt;
}

BonusTax bonusTax(Yen x, int column, std::optional<Yen> previousPay, const std::vector<BonusRateRow>& rates,
                  const std::vector<TaxBand>& monthlyTable) {
    BonusTax t;
    t.previousPay = previousPay.value_or(0);
    // A column outside 0 to 8, or a bonus of 0 or less, returns with only previousPay filled in.
    if (column < 0 || column > 8 || x <= 0) return t;
    const Yen prev = t.previousPay;
    // The monthly table applies with no previous pay, previous pay of 0 or less, or a bonus above
    // 10 times previous pay. The tax is then six times what a sixth of the bonus adds to the table
    // tax. E.g. previous 200000 and bonus 2500000 (above 2000000) compare the tax of 616666 with
    // that of 200000.
    if (!previousPay || prev <= 0 || x > 10 * prev) {
        t.method = BonusTaxMethod::MonthlyTable;
        const Yen base = prev > 0 ? prev : 0;
        const Yen withSixth = withholdingTax(monthlyTable, base + x / 6, column, false);
        const Yen without = withholdingTax(monthlyTable, base, column, false);
        t.tax = std::max<Yen>(0, (withSixth - without) * 6);
        return t;
    }
    const std::optional<double> rate = bonusRate(rates, prev, column);
    // No matching rate row leaves the method unset and the tax unchanged.
    if (!rate) return t;
    t.method = BonusTaxMethod::Rate;
    t.rate = *rate;
    // Column 8 rounds half to even; the other columns truncate.
    t.tax = rtl::applyPercent(x, *rate, column == 8 ? Rounding::HalfEven : Rounding::Truncate);
    return t;
}

std::string describeBonusTax(const BonusTax& t) {
    // Builds the user-facing line naming the method, with previous pay shown with thousands
    // separators.
    switch (t.method) {
    case BonusTaxMethod::Rate:
        return "賞与の税額: 前月の社会保険料控除後の給与 " + rtl::formatFloat("#,##0", double(t.previousPay)) +
               "円 の算出率 " + rtl::floatToStr(t.rate) + "%";
    case BonusTaxMethod::MonthlyTable:
        return "賞与の税額: 月額表による計算（前月の社会保険料控除後の給与 " +
               rtl::formatFloat("#,##0", double(t.previousPay)) + "円）";
    case BonusTaxMethod::None: break;
    }
    return "賞与の税額: なし";
}

// Floors to thousands: 1234567 gives 1234000. Integer division truncates toward zero, so −1500
// gives −1000.
Yen standardBonus(Yen g) { return g / 1000 * 1000; }

std::optional<Yen> bonusBasePay(std::string_view payKind, Yen basePay, Days days, Minutes minutes, double months) {
    // Kind "0" scales the fixed pay by the months, "1" the day rate times days, and "2" the hourly
    // rate times minutes with 60 as divisor. Each truncates, and an unknown kind gives empty
    // rather than 0.
    if (payKind == "0") return rtl::applyRate(basePay, months, 1, Rounding::Truncate);
    if (payKind == "1") return rtl::applyRate(basePay * days.count(), months, 1, Rounding::Truncate);
    if (payKind == "2") return rtl::applyRate(basePay * minutes.count(), months, 60, Rounding::Truncate);
    return std::nullopt;
}

// ---- deduction slip ----------------------------------------------------------------

SlipTotals slipTotals(const std::array<Yen, 10>& amounts, Yen netPay) {
    SlipTotals s;
    // The transfer is what is left of net pay after the ten slip amounts; it falls below 0 when
    // they exceed it.
    s.total = sum(amounts);
    s.transfer = netPay - s.total;
    return s;
}

}  // namespace payrecord
