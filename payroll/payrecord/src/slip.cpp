/*
 * Keeps the deduction slips of the minus_dat table and the list of predefined deduction items. A
 * slip is found by its pay key (M_DATE) and employee (M_TANCOD). startSlip fills a new slip's
 * first values, and updateSlipTotals recomputes the slip's total and transfer from its ten line
 * amounts and the net pay. The item list is a three-column grid (number, name, amount) read from
 * and written to a comma-text file, with row 0 as the heading.
 */
#include "payrecord/slip.h"

#include <array>

#include "payrecord/actions.h"
#include "payrecord/store.h"
#include "rtl/commatext.h"
#include "rtl/errors.h"
#include "rtl/strings.h"
#include "rtl/textfile.h"

namespace payrecord {

void deleteEmptySlips(db::Connection& c) {
    // A row is removed only when both totals are 0 or both are null; a row with one total 0 and
    // the other null matches neither statement and stays.
    c.execute("DELETE FROM minus_dat\r\nWHERE (M_GKING = 0) AND (M_FURI_KG = 0)");
    c.execute("DELETE FROM minus_dat\r\nWHERE (M_GKING Is Null) AND (M_FURI_KG Is Null)");
}

int countSlips(db::Connection& c, const std::string& key, long long employeeNo) {
    const db::Value v =
        c.scalar("SELECT COUNT(*) FROM minus_dat\r\nWHERE M_DATE = ?\r\nAND M_TANCOD = ?", {key, employeeNo});
    // A null count gives 0.
    return v.isNull() ? 0 : static_cast<int>(v.integer());
}

int highestSlipNo(db::Connection& c) {
    // Sorting M_No in descending order puts the highest number in the first row. An empty table
    // gives null, which returns 0, so the first slip gets number 1.
    const db::Value v = c.scalar("SELECT * FROM minus_dat ORDER By M_No DESC");
    return v.isNull() ? 0 : static_cast<int>(v.integer());
}

std::string employeeName(db::Connection& c, long long employeeNo) {
    const db::Value v = c.scalar("SELECT E_NAME FROM emp_tanka\r\nWHERE E_NO = ?", {employeeNo});
    return v.isNull() ? std::string() : v.toString();
}

void showSlip(db::Dataset& slips, const std::string& key, long long employeeNo) {
    slips.setFiltered(false);
    slips.setFilter({});
    // The old filter is switched off and cleared before the new one is set. The key is quoted and
    // the employee number is written in as digits.
    slips.setFilter("M_DATE = " + rtl::quotedStr(key) + " AND M_TANCOD = " + std::to_string(employeeNo));
    slips.setFiltered(true);
    if (!slips.active()) slips.open();
}

void startSlip(db::Connection& c, db::Dataset& slips, const SlipOrigin& o) {
    // A slip counts as new when there is no row or its M_No is null or 0. Only then is a number
    // taken and a row appended; otherwise the current row is put into edit mode.
    const bool fresh =
        slips.isEmpty() || slips.fieldByName("M_No").isNull() || slips.fieldByName("M_No").asInteger() == 0;
    if (fresh) {
        const int highest = highestSlipNo(c);
        // Once the highest number has reached MaxSlipNo, no row is appended and RecordError is
        // thrown with SlipFullMessage.
        if (highest >= MaxSlipNo) throw RecordError(SlipFullMessage);
        slips.append();
        slips.fieldByName("M_No").setAsInteger(highest + 1);
        for (int n = 0; n < 10; ++n) {
            slips.fieldByName("M_DATNO_" + std::to_string(n)).setAsInteger(n + 1);
            slips.fieldByName("M_KING_" + std::to_string(n)).setAsInteger(0);
        }
    } else if (slips.state() == db::DatasetState::Browse) {
        slips.edit();
    }
    // Only null fields are filled in, so the values of an existing slip are kept.
    if (slips.fieldByName("M_DATE").isNull()) slips.fieldByName("M_DATE").setAsString(o.key);
    if (slips.fieldByName("M_TANCOD").isNull()) {
        slips.fieldByName("M_TANCOD").setAsInteger(o.employeeNo);
        slips.fieldByName("M_TANMEI").setAsString(employeeName(c, o.employeeNo));
    }
    if (slips.fieldByName("M_KYUYO").isNull()) {
        if (o.hasNetPay) slips.fieldByName("M_KYUYO").setAsInteger(o.netPay);
        // The category is set only under the same null check as the net pay, so a slip that
        // already has M_KYUYO keeps its M_SEQNO too.
        if (o.hasCategory) slips.fieldByName("M_SEQNO").setAsInteger(o.category);
    }
}

void updateSlipTotals(db::Dataset& slips) {
    std::array<Yen, 10> amounts{};
    for (int n = 0; n < 10; ++n) amounts[n] = yenOf(slips, ("M_KING_" + std::to_string(n)).c_str());
    const SlipTotals t = slipTotals(amounts, yenOf(slips, "M_KYUYO"));
    // The row is put into edit mode only from browse; a row already in insert or edit mode stays
    // in that mode.
    if (slips.state() == db::DatasetState::Browse) slips.edit();
    slips.fieldByName("M_GKING").setAsInteger(t.total);
    slips.fieldByName("M_FURI_KG").setAsInteger(t.transfer);
}

ItemGrid readItems(const std::filesystem::path& file, ItemGrid* partial) {
    ItemGrid rows;
    for (const std::string& line : rtl::readAllLines(file)) {
        const std::vector<std::string> cells = rtl::splitCommaText(line);
        // A line with fewer than three cells stops reading. The rows read so far are copied to
        // `partial` when it is given, and ListIndexError is thrown with the cell count. Cells
        // after the third are dropped.
        if (cells.size() < 3) {
            if (partial) *partial = rows;
            throw rtl::ListIndexError(static_cast<long long>(cells.size()));
        }
        rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

int writeItems(const std::filesystem::path& file, const ItemGrid& rows) {
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> cells = rows[r];
        // Each row is padded or cut to three cells.
        cells.resize(3);
        // Rows after the heading that have no item name are not written. For example, a heading,
        // ("1","A","100") and an empty row give 2 lines and a return of 2.
        if (r > 0 && cells[1].empty()) continue;
        lines.push_back(rtl::joinCommaText(cells));
    }
    rtl::writeLines(file, lines);
    return static_cast<int>(lines.size());
}

void renumberItems(ItemGrid& rows) {
    // Numbering starts at 1 below the heading and stops at the first row without a name. Rows
    // after that gap keep their old numbers.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() < 3) rows[r].resize(3);
        if (rows[r][1].empty()) break;
        rows[r][0] = std::to_string(r);
    }
}

}  // namespace payrecord
