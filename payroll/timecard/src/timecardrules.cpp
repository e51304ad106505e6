/*
 * Computes the clock the time-card entry opens with, checks hand-typed punch times and the
 * attendance book's punch fields, and maps each field to its table column and refusal message, all
 * without touching a window or the database.
 */
#include "timecard/timecardrules.h"

#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/strings.h"

namespace timecard {

namespace {

// A two-digit field of a date or time text, as a number; false when it is none.
bool readNumber(const std::string& field, int& out) {
    // Blank or all-space text counts as no number, so an empty box is refused instead of being
    // read as zero.
    const std::string t = rtl::trim(field);
    return !t.empty() && rtl::tryStrToInt(t, out);
}

}  // namespace

EntryClock entryClock(rtl::TDateTime now) {
    EntryClock c;
    c.time = rtl::formatDateTime("hh:nn:ss", now);
    const int hour = rtl::decodeTime(now).hour;
    rtl::TDateTime workDay = rtl::dateOf(now);
    // Example: at 00:40 the hour box shows "24" and the work date is the day before; at 07:00 the
    // hour is taken from the formatted time as "07" and the date stays.
    if (hour < 7) {
        c.hour = rtl::intToStr(hour + 24);
        workDay = rtl::incDay(workDay, -1);
    } else {
        c.hour = rtl::copy(c.time, 1, 2);
    }
    c.minute = rtl::copy(c.time, 4, 2);
    c.workDate = rtl::formatDateTime("yy/mm/dd", workDay);
    return c;
}

PunchTime punchTime(const std::string& hourText, const std::string& minuteText) {
    int h = 0, m = 0;
    // The length test refuses any text longer than two characters after trimming, whatever number
    // it reads as; the message quotes the text as typed, untrimmed.
    if (!readNumber(hourText, h) || !readNumber(minuteText, m) || h < 0 || h > 47 || m < 0 || m > 59 ||
        rtl::length(rtl::trim(hourText)) > 2 || rtl::length(rtl::trim(minuteText)) > 2)
        throw rtl::ConversionError(rtl::msg::notTime(hourText + ":" + minuteText));
    return {rtl::twoDigits(h), rtl::twoDigits(m)};
}

const char* punchColumn(PunchField field) {
    switch (field) {
    case PunchField::Month: return "月";
    case PunchField::Day: return "日";
    case PunchField::Hour: return "時";
    case PunchField::Minute: return "分";
    case PunchField::InOut: return "入退";
    }
    return "";
}

const char* refusalMessage(PunchField field) {
    return field == PunchField::InOut ? inOutMissingMessage : invalidDataMessage;
}

std::optional<std::string> checkPunchField(PunchField field, const std::optional<std::string>& value) {
    // The flag skips the numeric check and comes back unchanged, so "0" and "1" are stored exactly
    // as given.
    if (field == PunchField::InOut) return isInOutFlag(value) ? value : std::nullopt;
    if (!value || rtl::trim(*value).empty()) return std::nullopt;
    const int n = rtl::strToInt(*value);
    int low = 0, high = 0;
    switch (field) {
    case PunchField::Month: low = 1, high = 12; break;
    case PunchField::Day: low = 1, high = 31; break;
    case PunchField::Hour: low = 0, high = 47; break;
    case PunchField::Minute: low = 0, high = 59; break;
    case PunchField::InOut: break;
    }
    // Example: Day "32" falls outside 1..31 and is refused, while Hour "9" is accepted and comes
    // back as "09".
    if (n < low || n > high) return std::nullopt;
    return rtl::twoDigits(n);
}

bool isInOutFlag(const std::optional<std::string>& value) { return value && (*value == "0" || *value == "1"); }

}  // namespace timecard
