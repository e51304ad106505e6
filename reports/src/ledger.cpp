/*
 * Writes wage ledger sheets into a spreadsheet workbook, one sheet per employee, from pay records
 * summed by month and bonus. placeKey decides for each record's key whether it goes to a month
 * column or one of two bonus columns, or why it is left out. employeeLedger sums the placed
 * records per column into ColumnSums, then lists every cell to write (title, particulars,
 * captions, month headings, sums) with its sheet address. writeLedger copies the template sheet
 * for each employee with placed records and writes those cells, saving the workbook only when at
 * least one sheet was written. It returns the sheet count and notices about bonuses it left out.
 */
#include "reports/ledger.h"

#include <QFile>

#include <array>
#include <charconv>
#include <filesystem>
#include <map>

#include "rtl/errors.h"
#include "rtl/format.h"
#include "sheet/cellref.h"
#include "sheet/workbook.h"

namespace reports {
namespace {

// Each employee's copy is named after this sheet with a number: "Sheet1 (2)", "Sheet1 (3)" and so
// on.
constexpr const char* kTemplateSheet = "Sheet1";
// Ledger column c starts at sheet column 9 + 4 * c, because each ledger column spans four sheet
// columns.
constexpr int kFirstMonthSheetColumn = 9;  // I
// Bounds ColumnSums and ledgerColumnLetters. Month indices, and FirstBonusColumn plus 0 or 1, must
// stay below it.
constexpr int kColumns = 14;

// True only when all count characters from `from` are ASCII digits. A string too short to hold
// them gives false.
bool digits(const std::string& s, std::size_t from, std::size_t count) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The year of the range whose last two digits are `yy`, if any.
std::optional<int> rangeYear(int yy, const LedgerRange& range) {
    // The first year is tried first. A range ending in the year after its first gives two
    // different last-two-digit values, so a key can match only one of them.
    for (int year : {range.first.year, range.last.year})
        if (year % 100 == yy) return year;
    return std::nullopt;
}

// Sums of one column: the records of a month (several for weekly or daily
// pay) or one bonus.
struct ColumnSums {
    // Marks a column that received any record, so columns with none stay blank on the sheet
    // instead of showing zeros.
    bool used = false;
    long long days = 0, workMinutes = 0, overtimeMinutes = 0, lateNightMinutes = 0, basePay = 0;
    std::array<long long, 8> allowances{};
    long long overtimePay = 0, holidayPay = 0, lateNightPay = 0;
    long long transportAboveCap = 0, transportUpToCap = 0;
    long long subsidy = 0, health = 0, care = 0, pension = 0, employment = 0, incomeTax = 0, residentTax = 0, meals = 0;
    std::array<long long, 3> deductions{};

    // Early and ordinary overtime are merged, both in minutes and in pay, because the sheet has
    // one row for each.
    void add(const PayRecord& r, long long cap) {
        used = true;
        days += r.days;
        workMinutes += r.workMinutes;
        overtimeMinutes += r.earlyOvertimeMinutes + r.overtimeMinutes;
        lateNightMinutes += r.lateNightMinutes;
        basePay += r.basePay;
        for (std::size_t k = 0; k < allowances.size(); ++k) allowances[k] += r.allowances[k];
        overtimePay += r.earlyOvertimePay + r.overtimePay;
        holidayPay += r.holidayPay;
        lateNightPay += r.lateNightPay;
        // Transport up to the employee's cap is untaxed; no cap means all of it.
        if (cap != 0 && r.transport > cap) {
            transportUpToCap += cap;
            transportAboveCap += r.transport - cap;
        } else {
            transportUpToCap += r.transport;
        }
        subsidy += r.subsidy;
        health += r.healthInsurance;
        care += r.careInsurance;
        pension += r.pension;
        employment += r.employmentInsurance;
        incomeTax += r.incomeTax;
        residentTax += r.residentTax;
        meals += r.meals;
        for (std::size_t k = 0; k < deductions.size(); ++k) deductions[k] += r.deductions[k];
    }
};

// Hours from minutes with at most two decimals, as the ledger shows them.
// Read back without the C locale, which follows the desktop's decimal mark.
double hours(long long minutes) {
    // 95 minutes gives 1.5833… hours, which formats as "1.58" and reads back as 1.58. 90 minutes
    // gives "1.5".
    const std::string text = rtl::formatFloat("#0.##", static_cast<double>(minutes) / 60.0);
    double value = 0;
    // If from_chars cannot parse the text, value keeps its 0, and the cell shows zero hours.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

int monthCount(const LedgerRange& range) {
    // A range from month 4 of year Y to month 3 of Y+1 gives 12 + (3 - 4) + 1 = 12. A reversed
    // range gives 0 or less, which is clamped to 0.
    const int n = (range.last.year - range.first.year) * 12 + (range.last.month - range.first.month) + 1;
    return n < 0 ? 0 : n;
}

// An empty string means the range is usable. Otherwise it returns the message for a reversed range
// or for one longer than 12 months.
std::string checkLedgerRange(const LedgerRange& range) {
    const int n = monthCount(range);
    if (n < 1) return RangeReversedMessage;
    if (n > 12) return RangeTooLongMessage;
    return {};
}

// Accepts "yy/mm" and "yy/mm/dd" as month keys and "yy-n" as a bonus key. Any other key, an
// unknown year or a month outside the range returns the place as constructed.
KeyPlace placeKey(const std::string& key, const LedgerRange& range) {
    KeyPlace place;
    if (!digits(key, 0, 2)) return place;
    const int yy = std::stoi(key.substr(0, 2));
    const std::optional<int> year = rangeYear(yy, range);
    if (!year) return place;
    // A dated key sums into its month's column, so several records of weekly or daily pay add up
    // in one column.
    const bool monthKey = key.size() == 5 && key[2] == '/' && digits(key, 3, 2);
    const bool periodKey = key.size() == 8 && key[2] == '/' && digits(key, 3, 2) && key[5] == '/' && digits(key, 6, 2);
    if (monthKey || periodKey) {
        const int month = std::stoi(key.substr(3, 2));
        // From month 4 of year Y, a key for month 2 of Y+1 gives index 12 + (2 - 4) = 10.
        const int index = (*year - range.first.year) * 12 + (month - range.first.month);
        if (month >= 1 && month <= 12 && index >= 0 && index < monthCount(range)) {
            place.kind = KeyPlace::Month;
            place.column = index;
        }
        return place;
    }
    // Bonuses go to columns only when the range lies within one year. Bonus numbers 1 and 2 take
    // the two bonus columns; any other digit, 0 included, counts as OtherBonus.
    if (key.size() == 4 && key[2] == '-' && digits(key, 3, 1)) {
        if (range.first.year != range.last.year) {
            place.kind = KeyPlace::BonusOfOtherYear;
        } else if (key[3] == '1' || key[3] == '2') {
            place.kind = KeyPlace::Bonus;
            place.column = FirstBonusColumn + (key[3] - '1');
        } else {
            place.kind = KeyPlace::OtherBonus;
        }
    }
    return place;
}

std::string ledgerColumnLetters(int column) {
    // An out-of-range column throws rather than writing to a wrong address.
    if (column < 0 || column >= kColumns)
        throw rtl::AutomationError("台帳の列 " + std::to_string(column) + " はありません");
    // Column 0 maps to sheet column 9 (I) and column 1 to sheet column 13.
    return sheet::columnName(kFirstMonthSheetColumn + 4 * column);
}

// Only computes cells and does not touch a workbook. The cells are listed in the order writeLedger
// writes them.
EmployeeLedger employeeLedger(const LedgerEmployee& employee, const std::vector<PayRecord>& records,
                              const LedgerCaptions& captions, const LedgerRange& range) {
    EmployeeLedger out;
    auto number = [&](const std::string& address, double v) {
        out.cells.push_back({LedgerCell::Number, address, v, {}});
    };
    auto text = [&](const std::string& address, const std::string& t) {
        out.cells.push_back({LedgerCell::Text, address, 0, t});
    };

    // Title and particulars.
    text("A2", std::to_string(range.first.year) + " 年　　賃　金　台　帳");
    // The birth date is written only when known, as a date cell from its numeric value.
    if (employee.birthDate) out.cells.push_back({LedgerCell::Date, "A5", *employee.birthDate, {}});
    text("Q5", employee.jobCategory);
    text("AG5", employee.name);

    // Row captions from the caption table.
    for (int k = 0; k < 6; ++k) text("B" + std::to_string(15 + k), captions.allowances[static_cast<std::size_t>(k)]);
    text("B26", captions.allowanceH);
    text("B27", captions.allowances[6]);
    text("B28", captions.allowances[7]);
    text("B40", "食事等補助");
    // The three deduction captions go to B41–B43, the rows their sums use below.
    for (int k = 0; k < 3; ++k) text("B" + std::to_string(41 + k), captions.deductions[static_cast<std::size_t>(k)]);

    // Which month each column holds.
    for (int m = 0; m < monthCount(range); ++m) {
        // month0 counts months from January of the first year. Starting in month 11, m = 3 gives
        // 13, which prints as month 2 of the next year.
        const int month0 = range.first.month - 1 + m;
        text(ledgerColumnLetters(m) + "7",
             std::to_string(range.first.year + month0 / 12) + "年" + std::to_string(month0 % 12 + 1) + "月");
    }

    std::array<ColumnSums, kColumns> columns{};
    for (const PayRecord& r : records) {
        const KeyPlace place = placeKey(r.key, range);
        switch (place.kind) {
        case KeyPlace::Month:
        case KeyPlace::Bonus:
            // placeKey sets the column only for Month and Bonus. placedRecords decides whether
            // writeLedger gives this employee a sheet at all.
            columns[static_cast<std::size_t>(place.column)].add(r, employee.transportCap);
            ++out.placedRecords;
            break;
        // Left out of every column but kept, so writeLedger can name them in its notices.
        case KeyPlace::OtherBonus: out.otherBonuses.push_back(r.key); break;
        case KeyPlace::BonusOfOtherYear: out.bonusesOfOtherYears.push_back(r.key); break;
        case KeyPlace::Outside: break;
        }
    }

    for (int c = 0; c < kColumns; ++c) {
        const ColumnSums& s = columns[static_cast<std::size_t>(c)];
        if (!s.used) continue;
        const std::string col = ledgerColumnLetters(c);
        auto put = [&](int row, double v) { number(col + std::to_string(row), v); };
        put(8, static_cast<double>(s.days));
        // Hours go to rows 9, 10 and 12; row 11 is not written.
        put(9, hours(s.workMinutes));
        put(10, hours(s.overtimeMinutes));
        put(12, hours(s.lateNightMinutes));
        put(14, static_cast<double>(s.basePay));
        for (int k = 0; k < 6; ++k) put(15 + k, static_cast<double>(s.allowances[static_cast<std::size_t>(k)]));
        put(21, static_cast<double>(s.overtimePay));
        put(22, static_cast<double>(s.holidayPay));
        put(23, static_cast<double>(s.lateNightPay));
        put(24, static_cast<double>(s.transportAboveCap));
        put(25, static_cast<double>(s.transportUpToCap));
        put(26, static_cast<double>(s.subsidy));
        put(27, static_cast<double>(s.allowances[6]));
        put(28, static_cast<double>(s.allowances[7]));
        put(32, static_cast<double>(s.health));
        put(33, static_cast<double>(s.care));
        put(34, static_cast<double>(s.pension));
        put(35, static_cast<double>(s.employment));
        put(38, static_cast<double>(s.incomeTax));
        put(39, static_cast<double>(s.residentTax));
        put(40, static_cast<double>(s.meals));
        for (int k = 0; k < 3; ++k) put(41 + k, static_cast<double>(s.deductions[static_cast<std::size_t>(k)]));
    }
    return out;
}

std::string otherBonusMessage(const std::vector<std::string>& lines) {
    std::string text = "3回目以降の賞与は台帳の賞与欄（2回分）に入らないため、記入していません。";
    // Each left-out key follows the fixed sentence on its own line.
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

LedgerResult writeLedger(db::Connection& connection, const LedgerRequest& request, const std::string& templatePath,
                         const std::string& outputPath) {
    LedgerResult result;
    const LedgerCaptions captions = ledgerCaptions(connection);
    std::vector<LedgerEmployee> employees = ledgerEmployees(connection);
    // Employee number 0 means every employee; any other number keeps only that one.
    if (request.employeeNumber != 0)
        std::erase_if(employees, [&](const LedgerEmployee& e) { return e.number != request.employeeNumber; });

    sheet::Workbook book = sheet::Workbook::open(templatePath);
    std::vector<std::string> otherBonuses;
    bool bonusesLeftOut = false;
    // Starts at 1 and is incremented before use, so the first copy is named "(2)".
    int copy = 1;
    // Highest number first: each copy goes right after the template sheet,
    // so the finished workbook lists the employees in ascending number.
    for (auto it = employees.rbegin(); it != employees.rend(); ++it) {
        const EmployeeLedger ledger =
            employeeLedger(*it, payRecordsOf(connection, it->number), captions, request.range);
        // Collected before the check for placed records, so an employee whose only records were
        // left out is still named in the notices.
        for (const std::string& key : ledger.otherBonuses) otherBonuses.push_back(it->name + "　" + key);
        bonusesLeftOut = bonusesLeftOut || !ledger.bonusesOfOtherYears.empty();
        // Employees with nothing placed get no sheet and do not advance the copy number.
        if (ledger.placedRecords == 0) continue;
        const std::string name = std::string(kTemplateSheet) + " (" + std::to_string(++copy) + ")";
        book.copySheet(kTemplateSheet, kTemplateSheet, name);
        book.activate(name);
        for (const LedgerCell& cell : ledger.cells) {
            switch (cell.kind) {
            case LedgerCell::Number: book.setNumber(name, cell.address, cell.number); break;
            case LedgerCell::Text: book.setText(name, cell.address, cell.text); break;
            case LedgerCell::Date: book.setDate(name, cell.address, cell.number); break;
            }
        }
        ++result.sheets;
    }
    // Bonuses left out are said even when they were all there was to write.
    if (bonusesLeftOut) result.notices.push_back(BonusYearsMessage);
    if (!otherBonuses.empty()) result.notices.push_back(otherBonusMessage(otherBonuses));
    // With no sheet written, nothing is saved and no output file is made; sheets == 0 tells the
    // caller.
    if (result.sheets > 0) book.saveAs(outputPath);
    return result;
}

std::string ledgerFileName(const std::string& suffix) { return "Kyuyo_daicho_" + suffix + ".xlsx"; }

std::string ensureLedgerTemplate(const std::string& folder) {
    // An existing template in the folder is used as it is and never overwritten.
    const std::filesystem::path path = std::filesystem::path(folder) / LedgerTemplateName;
    if (std::filesystem::exists(path)) return path.string();
    QFile resource(QStringLiteral(":/templates/Kyuyo_daicho.xlsx"));
    std::string target = path.string();
    // Failing to open the built-in resource is reported against the target path, not the resource
    // name.
    if (!resource.open(QIODevice::ReadOnly)) throw rtl::FileError(rtl::msg::cannotReadFile(target), target);
    const QByteArray bytes = resource.readAll();
    QFile out(QString::fromStdString(target));
    // A short write or a failed flush removes the partial file before throwing, so a later call
    // does not find a broken template and use it.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        out.remove();
        throw rtl::FileError(rtl::msg::cannotCreateFile(target), target);
    }
    return target;
}

}  // namespace reports
