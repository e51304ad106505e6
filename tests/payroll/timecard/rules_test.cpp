// The UI-free rules of the time-card windows.
#include <gtest/gtest.h>

#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "timecard/timecardrules.h"

using namespace timecard;

namespace {

// One clock reading, given as year, month, day, hour and minute, with the four entry texts (work
// date, clock time, hour, minute) that entryClock must derive from it.
struct ClockCase {
    int y, mo, d, h, mi;
    EntryClock expected;
};

// Before 07:00 the work date is the day before and the hour gets 24 added: 2024-05-21 06:59 gives
// date "24/05/20" and hour "30" (6 + 24). The time text still shows "06:59:00". The 03-01 case
// crosses the leap day to "24/02/29". The 01-01 02:30 case crosses the year to "23/12/31", hour
// "26". From 07:00 on, date and hour stay as read.
TEST(EntryClockAtOpening, BeforeSevenTheHourIsRaisedAndTheWorkDateIsTheDayBefore) {
    const ClockCase cases[] = {
        {2024, 5, 21, 0, 40, {"24/05/20", "00:40:00", "24", "40"}},
        {2024, 5, 21, 6, 59, {"24/05/20", "06:59:00", "30", "59"}},
        {2024, 3, 1, 0, 5, {"24/02/29", "00:05:00", "24", "05"}},
        {2024, 1, 1, 2, 30, {"23/12/31", "02:30:00", "26", "30"}},
        {2024, 5, 21, 7, 0, {"24/05/21", "07:00:00", "07", "00"}},
        {2024, 5, 21, 23, 15, {"24/05/21", "23:15:00", "23", "15"}},
    };
    // The streamed date and time name the failing case, because EXPECT_EQ inside a loop would
    // otherwise not say which row broke.
    for (const ClockCase& c : cases)
        EXPECT_EQ(entryClock(rtl::encodeDateTime(c.y, c.mo, c.d, c.h, c.mi, 0)), c.expected)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi;
}

// Single digits are padded ("7", "5" become "07", "05"). Hours run 0 to 47, so a shift can reach
// the next day, and minutes run 0 to 59. Out of range, empty, non-digit or negative text throws
// rtl::ConversionError rather than returning anything.
TEST(PunchTimeTyped, TwoDigitsUpToTheNextDayOrRefused) {
    EXPECT_EQ(punchTime("24", "40"), (PunchTime{"24", "40"}));
    EXPECT_EQ(punchTime("7", "5"), (PunchTime{"07", "05"}));
    EXPECT_EQ(punchTime("47", "59"), (PunchTime{"47", "59"}));
    EXPECT_EQ(punchTime("00", "00"), (PunchTime{"00", "00"}));
    for (const auto& [h, m] : std::vector<std::pair<const char*, const char*>>{
             {"48", "00"}, {"12", "60"}, {"", "30"}, {"12", ""}, {"ab", "10"}, {"-1", "10"}})
        EXPECT_THROW(punchTime(h, m), rtl::ConversionError) << h << ":" << m;
}

// A typed value of nullopt stands for a null field; a stored value of nullopt means
// checkPunchField refuses the entry.
struct FieldCase {
    PunchField field;
    std::optional<std::string> typed;
    std::optional<std::string> stored;  // nullopt: refused
};

// The ranges are: month 1-12, day 1-31, hour 0-47, minute 0-59, in/out only "0" or "1". In-range
// single digits come back padded ("5" gives "05", hour "0" gives "00"). Null and empty text are
// refused by returning nullopt, not by throwing.
TEST(AttendanceFieldChecks, AcceptNormaliseOrRefuse) {
    const std::optional<std::string> refused;
    const FieldCase cases[] = {
        {PunchField::Month, "5", "05"},        {PunchField::Month, "12", "12"},
        {PunchField::Month, "13", refused},    {PunchField::Month, "00", refused},
        {PunchField::Month, "0", refused},     {PunchField::Month, refused, refused},
        {PunchField::Month, "", refused},      {PunchField::Day, "1", "01"},
        {PunchField::Day, "31", "31"},         {PunchField::Day, "32", refused},
        {PunchField::Day, "0", refused},       {PunchField::Hour, "25", "25"},
        {PunchField::Hour, "0", "00"},         {PunchField::Hour, "00", "00"},
        {PunchField::Hour, "47", "47"},        {PunchField::Hour, "48", refused},
        {PunchField::Hour, "-1", refused},     {PunchField::Minute, "00", "00"},
        {PunchField::Minute, "59", "59"},      {PunchField::Minute, "60", refused},
        {PunchField::Minute, "61", refused},   {PunchField::Minute, refused, refused},
        {PunchField::InOut, "0", "0"},         {PunchField::InOut, "1", "1"},
        {PunchField::InOut, "2", refused},     {PunchField::InOut, "", refused},
        {PunchField::InOut, refused, refused},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(checkPunchField(c.field, c.typed), c.stored)
            << static_cast<int>(c.field) << " '" << c.typed.value_or("<NULL>") << "'";
    // Text that is no number throws instead of returning nullopt, so callers must handle both
    // outcomes.
    EXPECT_THROW(checkPunchField(PunchField::Minute, std::string("1x")), rtl::ConversionError);
}

}  // namespace
