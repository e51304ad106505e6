/*
 * Implements the day-number date-time: calendar fields map to days through a proleptic Gregorian
 * day count shifted to the 1899-12-30 epoch. Each decoder, arithmetic routine and formatter first
 * goes through split, which rounds a value to whole milliseconds and separates day from time of
 * day. combine then rebuilds a value from those two parts, subtracting the time for days before
 * the epoch. Parsers scan fields with cursor helpers that advance the caller's index only on
 * success, and the formatter walks a mask token by token, recursing for composite tokens.
 */
#include "rtl/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "rtl/clock.h"
#include "rtl/errors.h"
#include "rtl/rounding.h"

namespace rtl {

namespace {

// Milliseconds per day as an integer, so split and the formatter work on exact counts; adding
// kEpochShift to a 1970-based day gives a day number (1970-01-01 becomes 25569).
constexpr int64_t kMsPerDay = 86400000;
// days_from_civil(1899, 12, 30) relative to 1970-01-01.
constexpr int64_t kEpochShift = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts 29 February at the end of the year, so the day of year needs
    // no leap test; January and February count in the previous year. Example 2000-03-01: era 5,
    // yoe 0, doy 0, giving 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: the 719468 shift makes day 0 fall on 0000-03-01, eras are 146097-day
// 400-year cycles, and months again count from March. Tracing 11017: z 730485, era 5, doe 0, yoe
// 0, doy 0, mp 0, giving 2000-03-01.
DateParts civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// A value split into whole days and milliseconds of the day, after rounding
// to the nearest millisecond.
struct Split {
    // Whole days truncated toward zero, so negative for values before 1899-12-30.
    int64_t day;
    // Milliseconds of the day, 0..86399999 and never negative, whatever the sign of the value.
    int64_t ms;
};

// Non-finite values and values beyond 3e6 days throw ConversionError before any rounding. Example
// -1.25: total -108000000, day -1, remainder -21600000 made positive, so 06:00 on day -1.
Split split(TDateTime value) {
    if (std::isnan(value) || std::isinf(value) || std::fabs(value) > 3.0e6)
        throw ConversionError(msg::invalidDateEncode);
    const int64_t total = std::llround(value * static_cast<double>(kMsPerDay));
    const int64_t day = total / kMsPerDay;  // toward zero, as the day part is
    int64_t ms = total % kMsPerDay;
    if (ms < 0) ms = -ms;
    return {day, ms};
}

// For day 0 and later the fraction is added, before it subtracted: (-1, 21600000) gives -1.25, (0,
// 21600000) gives 0.25.
TDateTime combine(int64_t day, int64_t ms) {
    const double d = static_cast<double>(day);
    const double f = static_cast<double>(ms) / MSecsPerDay;
    return day >= 0 ? d + f : d - f;
}

// ---- parsing helpers ----------------------------------------------------

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20 && c != '\0'; }

void skipBlanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && isBlank(s[i])) ++i;
}

// Reads decimal digits; fails on none or more than maxDigits. The value
// saturates, so a field of many digits cannot overflow and is refused by the
// range checks instead.
bool scanNumber(std::string_view s, std::size_t& i, int maxDigits, int& value, int& digits) {
    // On failure the index stays put. A field longer than maxDigits fails as a whole instead of
    // being cut short: with maxDigits 4, "12345" is refused, not read as 1234.
    constexpr int64_t kSaturated = 1000000000;
    std::size_t j = i;
    int64_t v = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        if (static_cast<int>(j - i) >= maxDigits) return false;
        v = std::min(v * 10 + (s[j] - '0'), kSaturated);
        ++j;
    }
    digits = static_cast<int>(j - i);
    if (digits == 0) return false;
    value = static_cast<int>(v);
    i = j;
    return true;
}

// Three fields are y/m/d, two are m/d in currentYear() and need a first field of at most two
// digits, and one field alone is no date. The index moves only when the date encodes, so a failed
// scan leaves it for another attempt. Example: "26/1/2" becomes expandTwoDigitYear(26)-01-02.
bool scanDate(std::string_view s, std::size_t& i, TDateTime& out) {
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    std::size_t j = i;
    if (!scanNumber(s, j, 4, n[0], digits[0])) return false;
    count = 1;
    // Stops after the third field, so trailing text such as "/1" is left for the caller to reject.
    while (count < 3 && j < s.size() && s[j] == DateSeparator) {
        ++j;
        if (!scanNumber(s, j, count == 0 ? 4 : 2, n[count], digits[count])) return false;
        ++count;
    }
    int y, m, d;
    if (count == 3) {
        y = digits[0] <= 2 ? expandTwoDigitYear(n[0]) : n[0];
        m = n[1];
        d = n[2];
    } else if (count == 2) {
        if (digits[0] > 2) return false;
        y = currentYear();
        m = n[0];
        d = n[1];
    } else {
        return false;
    }
    if (!tryEncodeDate(y, m, d, out)) return false;
    i = j;
    return true;
}

// Hours and minutes are required, seconds optional, milliseconds only after seconds. Range checks
// happen in tryEncodeTime, so "24:00" or "10:60" scan but fail there with the index unmoved.
bool scanTime(std::string_view s, std::size_t& i, TDateTime& out) {
    // Fields may have any number of digits ("1:0:00", "010:00:00").
    constexpr int kMaxDigits = std::numeric_limits<int>::max();
    int h = 0, m = 0, sec = 0, ms = 0, digits = 0;
    std::size_t j = i;
    if (!scanNumber(s, j, kMaxDigits, h, digits)) return false;
    if (j >= s.size() || s[j] != TimeSeparator) return false;
    ++j;
    if (!scanNumber(s, j, kMaxDigits, m, digits)) return false;
    if (j < s.size() && s[j] == TimeSeparator) {
        ++j;
        if (!scanNumber(s, j, kMaxDigits, sec, digits)) return false;
        if (j < s.size() && s[j] == '.') {
            ++j;
            if (!scanNumber(s, j, 3, ms, digits)) return false;
            // Milliseconds read as a decimal fraction: ".5" becomes 500, ".05" 50, ".123" 123.
            for (; digits < 3; ++digits) ms *= 10;
        }
    }
    if (!tryEncodeTime(h, m, sec, ms, out)) return false;
    i = j;
    return true;
}

// Takes the index by value, so trailing blanks are checked without being consumed.
bool atEnd(std::string_view s, std::size_t i) {
    skipBlanks(s, i);
    return i >= s.size();
}

// ---- formatting helpers -------------------------------------------------

void appendPadded(std::string& out, int64_t value, int width) {
    // Width counts digits only and the minus sign goes before the zeros: -5 at width 2 is "-05";
    // width 1 pads nothing, and a longer value is never cut.
    std::string s = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    for (int k = static_cast<int>(s.size()); k < width; ++k) out += '0';
    out += s;
}

struct EraStart {
    int year, month, day;
    const char* name;
};
// Newest first, so eraOf returns the first era starting on or before the date.
constexpr EraStart kEras[] = {
    {2019, 5, 1, "令和"}, {1989, 1, 8, "平成"}, {1926, 12, 25, "昭和"}, {1912, 7, 30, "大正"}, {1868, 1, 1, "明治"},
};

// Indexed by dayOfWeek - 1, so Sunday comes first.
const char* const kDayShort[] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

// ---- calendar ---------------------------------------------------------------

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int table[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : table[m - 1];
}

// The year range 1..9999 bounds every date encoder and incMonth.
bool isValidDate(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

bool isValidTime(int h, int n, int s, int ms) {
    return h >= 0 && h <= 23 && n >= 0 && n <= 59 && s >= 0 && s <= 59 && ms >= 0 && ms <= 999;
}

// ---- encode / decode --------------------------------------------------------

bool tryEncodeDate(int y, int m, int d, TDateTime& out) {
    if (!isValidDate(y, m, d)) return false;
    // Whole day numbers are exact in a double; 1970-01-01 gives 0 + 25569.
    out = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kEpochShift);
    return true;
}

TDateTime encodeDate(int y, int m, int d) {
    TDateTime r;
    if (!tryEncodeDate(y, m, d, r)) throw ConversionError(msg::invalidDateEncode);
    return r;
}

bool tryEncodeTime(int h, int n, int s, int ms, TDateTime& out) {
    if (!isValidTime(h, n, s, ms)) return false;
    // Summed in integer milliseconds, then divided once: 12:00:00 gives 43200000 / 86400000 = 0.5.
    out = static_cast<double>(((h * 60LL + n) * 60 + s) * 1000 + ms) / MSecsPerDay;
    return true;
}

TDateTime encodeTime(int h, int n, int s, int ms) {
    TDateTime r;
    if (!tryEncodeTime(h, n, s, ms, r)) throw ConversionError(msg::invalidTimeEncode);
    return r;
}

TDateTime encodeDateTime(int y, int m, int d, int h, int n, int s, int ms) {
    // The date is checked first, so when both date and time are impossible the date's error is
    // thrown.
    const TDateTime day = encodeDate(y, m, d);
    if (!isValidTime(h, n, s, ms)) throw ConversionError(msg::invalidTimeEncode);
    // Going through combine makes days before 1899-12-30 subtract their time; the cast is exact as
    // encodeDate yields whole numbers.
    return combine(static_cast<int64_t>(day), ((h * 60LL + n) * 60 + s) * 1000 + ms);
}

// Both decoders go through split, so the date and time of one value agree on the rounding.
DateParts decodeDate(TDateTime value) { return civilFromDays(split(value).day - kEpochShift); }

void decodeDate(TDateTime value, int& y, int& m, int& d) {
    const DateParts p = decodeDate(value);
    y = p.year, m = p.month, d = p.day;
}

// Example: 45296789 ms decodes as 12:34:56.789.
TimeParts decodeTime(TDateTime value) {
    const int64_t ms = split(value).ms;
    return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
            static_cast<int>(ms % 1000)};
}

void decodeTime(TDateTime value, int& h, int& n, int& s, int& ms) {
    const TimeParts p = decodeTime(value);
    h = p.hour, n = p.minute, s = p.second, ms = p.msec;
}

int yearOf(TDateTime v) { return decodeDate(v).year; }
int monthOf(TDateTime v) { return decodeDate(v).month; }
int dayOf(TDateTime v) { return decodeDate(v).day; }

int dayOfWeek(TDateTime v) {
    // 1899-12-30 was a Saturday (7).
    const int64_t day = split(v).day;
    // Day 0 gives (0 + 6) % 7 + 1 = 7, day 1 gives 1 (Sunday); a negative remainder is lifted into
    // 0..6, so day -1 gives 6 (Friday).
    int64_t r = (day + 6) % 7;
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

// Whole days of the rounded value, so a hair below midnight already counts as the next day.
TDateTime dateOf(TDateTime v) { return static_cast<double>(split(v).day); }

// The absolute time of day, from 0 up to under 1, whatever the sign of the value.
TDateTime timeOf(TDateTime v) { return static_cast<double>(split(v).ms) / MSecsPerDay; }

// ---- arithmetic ---------------------------------------------------------------

TDateTime incMonth(TDateTime value, int months) {
    const Split sp = split(value);
    const DateParts p = civilFromDays(sp.day - kEpochShift);
    // Months counted from year 0 make the addition one integer sum, split back afterwards. Example
    // 2024-03-31 with -1: total 24289, year 2024, index 1 (February); day 31 exceeds 29, giving
    // 2024-02-29 with the time kept.
    const int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    int64_t y = total / 12;
    int64_t m = total % 12;
    // Turns truncating division into floor division for negative totals.
    if (m < 0) {
        m += 12;
        --y;
    }
    const int month = static_cast<int>(m) + 1;
    const int year = static_cast<int>(y);
    if (year < 1 || year > 9999) throw ConversionError(msg::invalidDateEncode);
    const int dim = daysInMonth(year, month);
    const int day = p.day > dim ? dim : p.day;
    return combine(static_cast<int64_t>(encodeDate(year, month, day)), sp.ms);
}

TDateTime incYear(TDateTime value, int years) {
    // Multiplied in long long so the overflow can be detected; clamping comes from incMonth, so
    // 2024-02-29 plus one year is 2025-02-28.
    const long long months = static_cast<long long>(years) * 12;
    if (months > std::numeric_limits<int>::max() || months < std::numeric_limits<int>::min())
        throw ArithmeticError(msg::intOverflow);
    return incMonth(value, static_cast<int>(months));
}

TDateTime incDay(TDateTime value, int days) {
    const Split sp = split(value);
    // Shifting whole day numbers keeps the time of day and applies the negative-day rule to the
    // new day: day 0 at 06:00 minus one day is -1.25.
    return combine(sp.day + days, sp.ms);
}

long long daysBetween(TDateTime a, TDateTime b) {
    // Half a millisecond keeps a span that is a hair short of a whole day
    // from losing that day.
    const double span = checkFinite(std::fabs(checkFinite(a) - checkFinite(b))) + 0.5 / MSecsPerDay;
    // 2^63 is the first double outside long long, so such spans are refused before the cast.
    if (span >= 9223372036854775808.0) throw ArithmeticError(msg::floatOverflow);
    // Truncation counts whole 24-hour spans of the raw values, not calendar dates: 23:00 to 01:00
    // the next day gives 0.
    return static_cast<long long>(std::trunc(span));
}

int ageInYears(TDateTime birthDate, TDateTime onDate) {
    // days / 365.25 == days * 4 / 1461, computed in integers (in two steps,
    // so that no span of days overflows).
    const long long days = daysBetween(onDate, birthDate);
    // Exact because days = q*1461 + r makes days*4/1461 equal 4q + r*4/1461. Example 14609 days: q
    // 9, r 1460, 36 + 3 = 39; 14610 gives 40.
    const long long years = days / 1461 * 4 + days % 1461 * 4 / 1461;
    if (years > std::numeric_limits<int>::max()) throw ArithmeticError(msg::intOverflow);
    return static_cast<int>(years);
}

int expandTwoDigitYear(int yy) {
    // Example with currentYear() 2026: low 1976, base 1900, so 80 gives 1980 and 20 gives 1920,
    // lifted to 2020; results cover 1976..2075. The double modulo keeps the base right when low is
    // negative.
    const int cy = currentYear();
    const int low = cy - 50;
    int y = low - ((low % 100) + 100) % 100 + yy;  // first year >= low's century ending in yy
    if (y < low) y += 100;
    return y;
}

// ---- parsing --------------------------------------------------------------------

bool tryStrToDate(std::string_view text, TDateTime& out) {
    std::size_t i = 0;
    skipBlanks(text, i);
    TDateTime v;
    // The whole text must be one date; anything but blanks after it fails, and out is written only
    // on success.
    if (!scanDate(text, i, v) || !atEnd(text, i)) return false;
    out = v;
    return true;
}

// Exactly three fields are required and the year has one, two or four digits; three digits fail. A
// four-digit year is used as written, with no check against today.
bool tryStrToPastDate(std::string_view text, TDateTime today, TDateTime& out) {
    std::size_t i = 0;
    skipBlanks(text, i);
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= text.size() || text[i] != DateSeparator) return false;
            ++i;
        }
        if (!scanNumber(text, i, k == 0 ? 4 : 2, n[k], digits[k])) return false;
    }
    if (!atEnd(text, i)) return false;
    if (digits[0] == 4) return tryEncodeDate(n[0], n[1], n[2], out);
    if (digits[0] > 2) return false;
    const int thisYear = decodeDate(today).year;
    // Example in 2026 with "27": (2026 - 27) % 100 = 99, so 1927; with "26" the offset is 0 and
    // the year is 2026.
    int year = thisYear - ((thisYear - n[0]) % 100 + 100) % 100;  // the latest year <= this year ending so
    TDateTime date = 0;
    if (!tryEncodeDate(year, n[1], n[2], date)) return false;
    // floor(today) drops the time, so today's own date is accepted; only a later date moves back a
    // century. A day missing from the year tried, such as 29 February, fails the parse.
    if (date > std::floor(today)) {
        year -= 100;
        if (!tryEncodeDate(year, n[1], n[2], date)) return false;
    }
    out = date;
    return true;
}

TDateTime strToDate(std::string_view text) {
    TDateTime v;
    if (!tryStrToDate(text, v)) throw ConversionError(msg::notDate(text));
    return v;
}

bool tryStrToTime(std::string_view text, TDateTime& out) {
    std::size_t i = 0;
    skipBlanks(text, i);
    TDateTime v;
    if (!scanTime(text, i, v) || !atEnd(text, i)) return false;
    out = v;
    return true;
}

TDateTime strToTime(std::string_view text) {
    TDateTime v;
    if (!tryStrToTime(text, v)) throw ConversionError(msg::notTime(text));
    return v;
}

bool tryStrToDateTime(std::string_view text, TDateTime& out) {
    std::size_t i = 0;
    skipBlanks(text, i);
    TDateTime date;
    // If the date scan fails, or what follows is neither blanks to the end nor blanks and a time,
    // the whole text is retried as a time alone, giving a day-0 value.
    if (scanDate(text, i, date)) {
        if (atEnd(text, i)) {
            out = date;
            return true;
        }
        // atEnd returned false, so i is inside the text. At least one blank must separate date and
        // time: "2024/01/15T10:00" fails both paths.
        if (isBlank(text[i])) {
            skipBlanks(text, i);
            TDateTime time;
            if (scanTime(text, i, time) && atEnd(text, i)) {
                // Turning the time back into whole milliseconds (0.5 gives 43200000) lets combine
                // perform the same two double operations as encodeDateTime.
                out = combine(static_cast<int64_t>(date), std::llround(time * MSecsPerDay));
                return true;
            }
        }
    }
    return tryStrToTime(text, out);
}

TDateTime strToDateTime(std::string_view text) {
    TDateTime v;
    if (!tryStrToDateTime(text, v)) throw ConversionError(msg::notDateTime(text));
    return v;
}

// ---- formatting -------------------------------------------------------------------

std::string dateToStr(TDateTime v) { return formatDateTime(ShortDateFormat, v); }
std::string timeToStr(TDateTime v) { return formatDateTime(LongTimeFormat, v); }
std::string shortTimeToStr(TDateTime v) { return formatDateTime(ShortTimeFormat, v); }
std::string dateTimeToStr(TDateTime v) { return formatDateTime("yy/mm/dd hh:nn:ss", v); }

Era eraOf(TDateTime value) {
    const DateParts p = decodeDate(value);
    for (const EraStart& e : kEras) {
        // Compares year, then month, then day. Example 1989-01-07: 令和 and 平成 fail (7 before 8), 昭和
        // matches with year 1989 - 1926 + 1 = 64.
        const bool onOrAfter =
            p.year != e.year ? p.year > e.year : (p.month != e.month ? p.month > e.month : p.day >= e.day);
        if (onOrAfter) return {e.name, p.year - e.year + 1};
    }
    // Before 1868-01-01 no entry matches: empty name, year 0.
    return {};
}

std::string formatDateTime(std::string_view mask, TDateTime value) {
    // All fields come from one split; composite tokens recurse with the original value and split
    // it again to the same result.
    const Split sp = split(value);
    const DateParts date = civilFromDays(sp.day - kEpochShift);
    const int64_t ms = sp.ms;
    const int hour = static_cast<int>(ms / 3600000);
    const int minute = static_cast<int>(ms / 60000 % 60);
    const int second = static_cast<int>(ms / 1000 % 60);
    const int msec = static_cast<int>(ms % 1000);

    std::string out;
    // Last letter token. Only an 'H' makes a following m or mm mean minutes; any other letter,
    // even one copied as is, cancels that, while separators and quotes do not. In "hh:mm mm" the
    // second pair is the month, as the first set it to 'N'.
    char lastToken = ' ';
    std::size_t i = 0;
    // Counts a run of one letter in either case from i; adding 32 gives ASCII lowercase, so "Yy"
    // is a run of 2.
    auto runLength = [&](char upper) {
        std::size_t n = 0;
        while (i + n < mask.size() && (mask[i + n] == upper || mask[i + n] == static_cast<char>(upper + 32))) ++n;
        return static_cast<int>(n);
    };
    while (i < mask.size()) {
        const char c = mask[i];
        // Only ASCII letters are upper-cased; bytes of UTF-8 characters reach the default case and
        // are copied one by one.
        char token = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        switch (token) {
        case 'Y': {
            const int n = runLength('Y');
            i += n;
            // 2005 prints "05" for y or yy and "2005" for three or more.
            if (n <= 2) appendPadded(out, date.year % 100, 2);
            else appendPadded(out, date.year, 4);
            break;
        }
        case 'M': {
            const int n = runLength('M');
            i += n;
            // A run of 1 pads nothing ("7"), 2 pads to "07".
            if (n <= 2) appendPadded(out, date.month, n);
            else out += std::to_string(date.month) + "月";
            break;
        }
        case 'N': {
            // Minutes, written as "n"/"nn" or as "m"/"mm" after an hour.
            const char letter = static_cast<char>(c >= 'a' ? c - 32 : c);
            const int n = runLength(letter);
            i += n;
            appendPadded(out, minute, n >= 2 ? 2 : 1);
            break;
        }
        case 'D': {
            const int n = runLength('D');
            i += n;
            // d/dd day, ddd/dddd weekday, ddddd short date, six or more the long date unpadded,
            // such as 2024年1月5日.
            if (n <= 2) {
                appendPadded(out, date.day, n);
            } else if (n == 3 || n == 4) {
                out += kDayShort[dayOfWeek(value) - 1];
                if (n == 4) out += "曜日";
            } else if (n == 5) {
                out += formatDateTime(ShortDateFormat, value);
            } else {
                out += std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) +
                       "日";
            }
            break;
        }
        case 'H': {
            const int n = runLength('H');
            i += n;
            appendPadded(out, hour, n >= 2 ? 2 : 1);
            break;
        }
        case 'S': {
            const int n = runLength('S');
            i += n;
            appendPadded(out, second, n >= 2 ? 2 : 1);
            break;
        }
        case 'Z': {
            const int n = runLength('Z');
            i += n;
            // 5 ms prints "5" for z or zz and "005" for three or more.
            appendPadded(out, msec, n >= 3 ? 3 : 1);
            break;
        }
        case 'T': {
            const int n = runLength('T');
            i += n;
            out += formatDateTime(n >= 2 ? LongTimeFormat : ShortTimeFormat, value);
            break;
        }
        case 'C': {
            // C is taken one letter at a time, so "cc" writes the date twice. The time is added
            // only when the rounded time of day is not exactly midnight.
            ++i;
            out += formatDateTime(ShortDateFormat, value);
            if (ms != 0) out += ' ' + formatDateTime(LongTimeFormat, value);
            break;
        }
        case 'G': {
            const int n = runLength('G');
            i += n;
            const Era era = eraOf(value);
            // Before 1868 the name is empty, so both forms write nothing.
            if (n == 1) {
                // First character of the era name (three UTF-8 bytes).
                out += era.name.substr(0, 3);
            } else {
                out += era.name;
            }
            break;
        }
        case 'E': {
            const int n = runLength('E');
            i += n;
            // Before 1868 the era year is 0, printed "0" or "00".
            appendPadded(out, eraOf(value).year, n >= 2 ? 2 : 1);
            break;
        }
        case '"':
        case '\'': {
            // Only the same quote character closes; the quoted text is copied without token
            // handling, an unclosed quote copies the rest of the mask, and two quotes in a row
            // write nothing.
            const std::size_t close = mask.find(c, i + 1);
            if (close == std::string_view::npos) {
                out.append(mask.substr(i + 1));
                i = mask.size();
            } else {
                out.append(mask.substr(i + 1, close - i - 1));
                i = close + 1;
            }
            break;
        }
        case '/':
            // The separators come from the constants, so changing them reaches every mask.
            out += DateSeparator;
            ++i;
            break;
        case ':':
            out += TimeSeparator;
            ++i;
            break;
        default:
            out += c;
            ++i;
            break;
        }
    }
    return out;
}

}  // namespace rtl
