// The six time kinds against the tables that hold their columns. The kinds'
// order is the order of the columns in every new database and in the
// creation statements the rebuild commands run, so it is pinned here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/schema.h"
#include "timekinds/timekinds.h"

namespace data::testing {
namespace {

const std::vector<std::string> kStemsInTableOrder = {"HAYZAN", "HAYKING", "FUTZAN", "FUTKING", "SINZAN", "SINKING",
                                                     "KYUSYU", "KYUKING", "TIKOKU", "TIKKING", "SOUTAI", "SOUKING"};

TEST(TimeKinds, AttendanceRowsAndPayRecordsHoldTheKindsInPairsAfterTheBasePay) {
    const struct {
        const char* table;
        const char* prefix;
        std::vector<std::string> (*creation)();
    } tablesWithKinds[] = {{"kimu_tran", "K_", createKimuTranLines}, {"sum_tran", "S_", createSumTranLines}};
    for (const auto& t : tablesWithKinds) {
        SCOPED_TRACE(t.table);
        const std::vector<std::string> names = table(t.table).columnNames();
        const std::vector<std::string> lines = t.creation();
        const std::string base = std::string(t.prefix) + "BASKING";
        const auto at = std::find(names.begin(), names.end(), base);
        ASSERT_NE(at, names.end());
        const std::size_t first = static_cast<std::size_t>(at - names.begin()) + 1;
        for (std::size_t i = 0; i < kStemsInTableOrder.size(); ++i) {
            const std::string column = t.prefix + kStemsInTableOrder[i];
            EXPECT_EQ(names.at(first + i), column);
            // The head line comes first in the creation statement.
            EXPECT_EQ(lines.at(first + i + 1).rfind(column + " ", 0), 0u) << lines.at(first + i + 1);
        }
    }
}

TEST(TimeKinds, EachKindNamesColumnsOfTheKindItsReadersExpect) {
    const TableDef& kimu = table("kimu_tran");
    const TableDef& sum = table("sum_tran");
    const TableDef& emp = table("emp_tanka");
    for (int k = 0; k < timekinds::kCount; ++k) {
        const timekinds::Columns& kind = timekinds::kColumns[k];
        SCOPED_TRACE(kind.minutes);
        const ColumnDef* minutes = kimu.find(timekinds::attendanceMinutes(k));
        ASSERT_NE(minutes, nullptr);
        EXPECT_EQ(minutes->kind, ColumnKind::Text);  // the attendance row keeps its minutes as text
        EXPECT_EQ(minutes->width, 5);
        for (const ColumnDef* c : {kimu.find(timekinds::attendanceAmount(k)), sum.find(timekinds::payRecordMinutes(k)),
                                   sum.find(timekinds::payRecordAmount(k)), emp.find(kind.rate)}) {
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->kind, ColumnKind::Long) << c->name;
        }
        const ColumnDef* flag = emp.find(kind.flag);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->kind, ColumnKind::FixedText);
        EXPECT_EQ(flag->width, 1);
        EXPECT_EQ(timekinds::kindOfMinutes(kind.minutes), k);
        EXPECT_EQ(timekinds::kindOfMinutes(kind.amount), -1);
    }
}

}  // namespace
}  // namespace data::testing
