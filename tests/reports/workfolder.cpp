/*
 * Sets up the ReportFolder fixture. SetUp builds on the data-module folder and fixes the working
 * state at June 2024, and TearDown resets that state before the base teardown runs. The helpers
 * insert employees, pay records and attendance through the data module's connection with bound
 * values.
 */
#include "workfolder.h"

#include "period/workstate.h"
#include "rtl/datetime.h"

namespace reports::testing {

void ReportFolder::SetUp() {
    DataModuleFolder::SetUp();
    // A fatal failure in the base setup stops here, before the working state is touched.
    if (HasFatalFailure()) return;
    period::WorkState state;
    state.year = "2024";
    state.month = "06";
    period::setWorkState(state);
}

void ReportFolder::TearDown() {
    period::resetWorkState();
    DataModuleFolder::TearDown();
}

void ReportFolder::exec(const std::string& sql, const db::Params& params) { connection().execute(sql, params); }

long long ReportFolder::count(const std::string& sql) {
    const db::Value v = connection().scalar(sql);
    // A NULL result counts as 0; any other value is truncated to an integer.
    return v.isNull() ? 0 : static_cast<long long>(v.real());
}

void ReportFolder::addEmployee(long long number, const std::string& name, const std::string& inService,
                               double birthDate, long long transportCap) {
    char code[16];
    // Zero-padded to six digits, so 7 becomes "000007", which is stored as E_TANCOD.
    std::snprintf(code, sizeof code, "%06lld", number);
    exec(
        "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_JOBKBN, E_DROPKBN, E_BARTH, E_GKING_K9) "
        "VALUES (?, ?, ?, '01', ?, ?, ?)",
        {number, std::string(code), name, inService, birthDate, transportCap});
}

void ReportFolder::addPay(long long employee, const std::string& key, const std::map<std::string, long long>& columns) {
    std::string names = "S_TANCOD, S_DATE";
    std::string marks = "?, ?";
    db::Params params{employee, key};
    // Column names go into the SQL text itself; only their values are bound.
    for (const auto& [column, value] : columns) {
        names += ", " + column;
        marks += ", ?";
        params.emplace_back(value);
    }
    // A key containing '-', such as "23-3", is flagged as a bonus with S_SHOYO_F '1'.
    if (key.find('-') != std::string::npos) {
        names += ", S_SHOYO_F";
        marks += ", '1'";
    }
    exec("INSERT INTO sum_tran (" + names + ") VALUES (" + marks + ")", params);
}

void ReportFolder::addAttendance(long long employee, int year, int month, int day, const std::string& worked) {
    exec("INSERT INTO kimu_tran (K_TANCOD, K_DATE, K_SYUGYO) VALUES (?, ?, ?)",
         {employee, rtl::encodeDate(year, month, day), worked});
}

}  // namespace reports::testing
