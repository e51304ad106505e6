/*
 * Fills a new employee row's defaults and decides whether the row may be stored. The default
 * functions work only on a row the dataset shows or is inserting, and they switch a browsed row
 * into edit mode before writing. employeeRowProblem checks in a fixed order: number and code
 * agree, the number is free, the name is filled, then card and code clashes. It returns the first
 * failure, and the checks that query other rows are skipped without a connection.
 */
#include "masters/employees.h"

#include <cstdint>
#include <string_view>

#include "db/connection.h"
#include "db/dataset.h"
#include "masters/rules.h"
#include "rtl/strings.h"

namespace masters {
namespace {

// A row to work on: an open dataset showing a row or inserting one.
bool hasRow(const db::Dataset& ds) {
    if (!ds.active()) return false;
    return !ds.isEmpty() || ds.state() == db::DatasetState::Insert;
}

void ensureEditing(db::Dataset& ds) {
    // Insert and Edit states are left as they are, so a row being inserted stays an insert.
    if (ds.state() == db::DatasetState::Browse) ds.edit();
}

}  // namespace

bool applyEmployeeCodeDefaults(db::Dataset& ds) {
    if (!hasRow(ds) || !ds["E_TANCOD"].isNull()) return false;
    const std::int64_t number = ds["E_NO"].isNull() ? 0 : ds["E_NO"].asLargeInt();
    ensureEditing(ds);
    ds["E_TANCOD"].setAsString(defaultEmployeeCode(number));
    for (const char* flag : {"E_BASE_YN", "E_HAYZ_YN", "E_FUTZ_YN", "E_SINZ_YN"}) ds[flag].setAsString("1");
    for (const char* flag : {"E_KYU_YN", "E_TIKO_YN", "E_SOUT_YN"}) ds[flag].setAsString("0");
    for (const char* rate : {"E_BASEPAY", "E_HAYZPAY", "E_FUTZPAY", "E_SINZPAY", "E_KYU_PAY", "E_TIKOKU", "E_SOUTAI"})
        ds[rate].setAsInteger(0);
    return true;
}

bool applyCardNumberDefault(db::Dataset& ds) {
    if (!hasRow(ds) || !ds["E_CARDNO"].asString().empty()) return false;
    ensureEditing(ds);
    ds["E_CARDNO"].setValue(ds["E_TANCOD"].value());
    return true;
}

std::optional<EmployeeRowProblem> employeeRowProblem(db::Dataset& ds) {
    db::Field& no = ds["E_NO"];
    db::Field& code = ds["E_TANCOD"];
    std::optional<std::int64_t> number;
    if (!no.isNull()) number = no.asLargeInt();
    std::optional<std::string> codeText;
    if (!code.isNull()) codeText = code.asString();
    // Only once this returns nullopt are number and codeText known to be set, which the
    // dereferences below rely on.
    if (auto problem = employeeKeyProblem(number, codeText ? std::optional<std::string_view>(*codeText) : std::nullopt))
        return EmployeeRowProblem{*problem, {}};
    // Two employees under one number would share their attendance and pay.
    const long long own = ds.state() == db::DatasetState::Edit ? ds.bookmark() : -1;
    if (ds.connection()) {
        const db::Value others =
            ds.connection()->scalar("SELECT COUNT(*) FROM emp_tanka WHERE E_NO = ? AND rowid <> ?", {*number, own});
        if (others.isInteger() && others.integer() > 0)
            return EmployeeRowProblem{duplicateEmployeeNumberMessage(*number), {}};
    }
    // Checked even without a connection, unlike the row queries around it.
    if (rtl::trim(ds["E_NAME"].asString()).empty()) return EmployeeRowProblem{kEmptyNameMessage, "E_NAME"};
    if (!ds.connection()) return std::nullopt;

    // Cards and codes compare as the punches and the import compare them:
    // as written. An employee without a card number has nothing to clash.
    const std::string card = ds["E_CARDNO"].isNull() ? std::string() : ds["E_CARDNO"].asString();
    const db::ResultSet rs = ds.connection()->select(
        "SELECT E_NO, E_NAME, E_TANCOD, E_CARDNO FROM emp_tanka WHERE rowid <> ? ORDER BY E_NO", {own});
    for (const auto& row : rs.rows) {
        const auto text = [&](size_t i) { return row[i].isNull() ? std::string() : row[i].toString(); };
        // The holder's number is read as a real and truncated; a NULL number is shown as 0.
        const auto holderNo = static_cast<std::int64_t>(row[0].isNull() ? 0 : row[0].real());
        const std::string holderName = text(1), holderCode = text(2), holderCard = text(3);
        // Three tests run on each row in this order: our card against their card, our card against
        // their code, then our code against their card. A clash on an earlier row wins over any
        // later one.
        if (!card.empty() && !row[3].isNull() && card == holderCard)
            return EmployeeRowProblem{numberHeldMessage(true, card, true, holderName, holderNo), "E_CARDNO"};
        if (!card.empty() && !row[2].isNull() && card == holderCode)
            return EmployeeRowProblem{numberHeldMessage(true, card, false, holderName, holderNo), "E_CARDNO"};
        if (!row[3].isNull() && *codeText == holderCard)
            return EmployeeRowProblem{numberHeldMessage(false, *codeText, true, holderName, holderNo), "E_TANCOD"};
    }
    return std::nullopt;
}

}  // namespace masters
