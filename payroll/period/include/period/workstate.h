// The program's working state: the values the main window holds in its
// fields (pay month, pay period, bonus key, annual range, the two switches of
// the pay page, the working folder, the open window's name), read by every
// other window and job at the moment it needs them.
//
// The main window keeps it in step with its fields as they change; no other
// window writes it. Tests and tools that run a window without the main window
// set it themselves. Without a main window every text is empty.
#pragma once

#include <optional>
#include <string>

namespace period {

struct WorkState {
    std::string year;            // EditYY: pay year "yyyy"
    std::string month;           // EditMM: pay month "mm"
    std::string periodFrom;      // EditD1: first day of the pay period
    std::string periodTo;        // EditD2: last day of the pay period
    std::string bonusYear;       // EditYY2: "yyyy"
    std::string bonusNumber;     // ComboBox1: "1", "2" or "3"
    std::string rangeFromYear;   // EditYYS: first year and month of the annual range
    std::string rangeFromMonth;  // EditMMS
    std::string rangeToYear;     // EditYYE: last year and month of the annual range
    std::string rangeToMonth;    // EditMME
    bool byCategory = false;     // CheckBox1: ledgers printed by work category
    bool weekly = false;         // CheckBox2: weekly or daily pay (the period is a typed day range)
    std::string workDir;         // Edit1: the working folder
    std::string openWindow;      // EditPName: the name of the sub-window the main window opened last

    // The month key of the pay month ("2026", "04" -> "26/04").
    std::string monthKey() const;
    // The key of the bonus records ("2026", "1" -> "26-1").
    std::string bonusKey() const;
    // The key of the month's pay records and deduction slips: the month key,
    // or for weekly or daily pay the period's last day as typed.
    std::string payRecordKey() const;
    // The days of the pay period, both ends included; empty when either end
    // is no date or the period ends before it starts.
    std::optional<int> periodDays() const;
    // The pay year and month as numbers (0 when they are not numbers).
    int payYear() const;
    int payMonth() const;

    bool operator==(const WorkState&) const = default;
};

// The state as it stands now.
const WorkState& workState();
// Replaces the whole state (the main window, or a test standing in for it).
void setWorkState(const WorkState& state);
// Back to the empty state of a program without a main window.
void resetWorkState();

}  // namespace period
