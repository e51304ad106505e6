// The ledgers, the work record and the envelopes on their laid-out pages:
// paging, headers on every page, totals against the columns they sum,
// categories on pages of their own, and what each form selects.
#include "fixture.h"

#include <set>

#include "report/layout.h"
#include "reports/forms.h"
#include "reports/ledgerdata.h"
#include "reports/ledgers.h"

using namespace rtest;
using report::Document;
using report::Page;
using report::PlacedText;

namespace {

// Every test in this file reaches a form only through the name the registry knows, and renders it
// against the fixture's shared connection; this file never passes a text measurer, so the third
// argument stays null.
Document render(const char* form, const reports::PrintState& s) {
    const reports::FormInfo* f = reports::findForm(QString::fromLatin1(form));
    EXPECT_NE(f, nullptr) << form;
    return f->render(data::DataModule1->ADOConnection1, s, nullptr);
}

// Thousands separators are removed before parsing, so "4,820,000" reads as 4820000. Text that does
// not parse gives 0, as QString::toLongLong does. The copy is needed because remove() changes the
// string it is called on.
long long number(const QString& s) { return QString(s).remove(QLatin1Char(',')).toLongLong(); }

// Sum of the detail values printed from `column` ("S_BASKING") on a page.
long long columnSum(const Page& page, const char* column) {
    // A detail cell's source ends with its field name, followed by the money format when the
    // column has one, so both endings are accepted. For "S_BASKING" the endings are " S_BASKING
    // #,##0" and " S_BASKING".
    long long sum = 0;
    const QString money = QStringLiteral(" %1 #,##0").arg(QLatin1String(column));
    const QString plain = QStringLiteral(" %1").arg(QLatin1String(column));
    // Only sources starting with QRDBText are counted, so captions and band totals that name the
    // same field are never added to the sum.
    for (const PlacedText& t : page.texts)
        if (t.source.startsWith(QStringLiteral("QRDBText")) && (t.source.endsWith(money) || t.source.endsWith(plain)))
            sum += number(t.text);
    return sum;
}

// The total a band prints for a column ("SummaryBand1", "S_BASKING"); -1 when absent.
long long totalOn(const Page& page, const QString& band, const char* column) {
    // A total's component name is the band name followed by the field name without its first
    // character, so ("SummaryBand1", "S_BASKING") looks up "SummaryBand1_BASKING". Returning -1
    // keeps an absent total apart from a printed zero.
    const auto found = page.named(band + QString::fromLatin1(column).mid(1));
    return found.empty() ? -1 : number(found.front()->text);
}

// The category (S_SEQNO) a page's records belong to, read from the codes
// printed on it: employee n is in category n % 3 + 1 in these fixtures.
std::set<long long> categoriesOn(const Page& page) {
    std::set<long long> out;
    // Employee 4 gives 4 % 3 + 1 = 2. The set folds repeats together, so a page that holds a
    // single category yields exactly one element.
    for (const PlacedText* t : page.named(QStringLiteral("QRDBTextCode"))) out.insert(t->text.toLongLong() % 3 + 1);
    return out;
}

// Adds a bulk record builder to the slip fixture, so the ledger tests share its employees, pay
// records and print states.
class LedgerTest : public SlipTest {
protected:
    // Employees 1..n, each with a record under `key`; category n % 3 + 1.
    void records(int n, const std::string& key, bool bonus = false) {
        for (int i = 1; i <= n; ++i) {
            // With bonus set, no employee rows are written, so the caller must create employees
            // 1..n first, as the grouped test does.
            if (!bonus) employee(i, "社員" + std::to_string(i));
            // Each value is derived from i so that sums have closed forms. For i = 3: S_SEQNO 1,
            // S_BASKING 103000, S_TOTALT 90300, S_DAYS 13. S_SEQNO uses the same formula as
            // categoriesOn, so the codes printed on a page predict its category.
            Cells c = {{"S_SEQNO", i % 3 + 1},
                       {"S_BASKING", 100000 + i * 1000},
                       {"S_TOTALS", 110000 + i * 1000},
                       {"S_TOTALT", 90000 + i * 100},
                       {"S_DAYS", 10 + i % 7},
                       {"S_ZEI_G", 1000 + i},
                       {"S_HOKEN", 5000 + i},
                       {"S_HOKEN2", 6000 + i},
                       {"S_KOYOU2", 300 + i},
                       {"S_HOKENK2", 0},
                       {"S_NENKIN2", 0},
                       {"S_KIKIN2", 0}};
            // Marks the record as a bonus record, so bonus forms select it.
            if (bonus) c["S_SHOYO_F"] = "1";
            payRecord(key, i, c);
        }
    }
};

}  // namespace

TEST_F(LedgerTest, MonthlyLedgerOf40RecordsPagesWithItsHeaderAndSumsItsColumns) {
    records(40, "26/04");
    // A record for employee 1 under another month. It must add no row, and its 999999 must not
    // reach any column sum.
    payRecord("26/03", 1, {{"S_BASKING", 999999}});  // another month
    const Document d = render("TfrmQR_KyuyoRep", month("2026", "04"));
    ASSERT_GE(d.pages.size(), 2u);
    EXPECT_EQ(d.rows, 40u);
    long long bas = 0, net = 0, days = 0, records = 0;
    for (const Page& p : d.pages) {
        EXPECT_EQ(p.find(QStringLiteral("給　与　台　帳")).size(), 1u);
        EXPECT_EQ(p.find(QStringLiteral("基本給")).size(), 1u);
        // The date printed in the header comes from the record key, not from the print state's
        // year.
        EXPECT_EQ(p.named(QStringLiteral("QRDBTextDate")).front()->text, QStringLiteral("26/04"));
        bas += columnSum(p, "S_BASKING");
        net += columnSum(p, "S_TOTALT");
        days += columnSum(p, "S_DAYS");
        // Records are counted through their code cells, so no record may be dropped or printed
        // twice across a page break.
        records += static_cast<long long>(p.named(QStringLiteral("QRDBTextCode")).size());
    }
    EXPECT_EQ(records, 40);
    // The totals stand once, after the last record.
    for (std::size_t i = 0; i + 1 < d.pages.size(); ++i)
        EXPECT_EQ(totalOn(d.pages[i], QStringLiteral("SummaryBand1"), "S_BASKING"), -1);
    const Page& last = d.pages.back();
    EXPECT_EQ(totalOn(last, QStringLiteral("SummaryBand1"), "S_BASKING"), bas);
    EXPECT_EQ(totalOn(last, QStringLiteral("SummaryBand1"), "S_TOTALT"), net);
    EXPECT_EQ(totalOn(last, QStringLiteral("SummaryBand1"), "S_DAYS"), days);
    // 40 * 100000 + 1000 * (1 + ... + 40) = 4000000 + 820000 = 4820000. This shows that columnSum
    // read every row and nothing else.
    EXPECT_EQ(bas, 40 * 100000 + 1000 * (40 * 41 / 2));
    EXPECT_EQ(last.find(QStringLiteral("合　計")).size(), 1u);
}

// name labels the test, form picks the form to render, and bonus chooses both the record key and
// the print state.
struct GroupedCase {
    const char* name;
    const char* form;
    bool bonus;
};

// A case prints as its name, so the test list stays readable.
void PrintTo(const GroupedCase& c, std::ostream* os) { *os << c.name; }

class GroupedLedger : public LedgerTest, public ::testing::WithParamInterface<GroupedCase> {};

TEST_P(GroupedLedger, EachCategoryStartsAPageWithItsTotalsAndRunningPageTotals) {
    const GroupedCase& c = GetParam();
    // Employees are made here because records() skips them for bonus cases.
    for (int i = 1; i <= 30; ++i) employee(i, "社員" + std::to_string(i));
    // "26-1" is the key for bonus 1 of year 26; "26/04" is the key for the April monthly record.
    records(30, c.bonus ? "26-1" : "26/04", c.bonus);
    const Document d = render(c.form, c.bonus ? bonus("2026", "1") : month("2026", "04"));
    // At least one page per category.
    ASSERT_GE(d.pages.size(), 3u);
    long long running = 0;
    std::set<long long> seen;
    long long previousCategory = 0;
    long long categorySum = 0;
    for (const Page& p : d.pages) {
        const auto cats = categoriesOn(p);
        ASSERT_EQ(cats.size(), 1u) << "one category per page";
        const long long cat = *cats.begin();
        // A new category must not have been seen before, which shows categories are contiguous.
        // Its own sum then restarts from zero.
        if (cat != previousCategory) {
            EXPECT_FALSE(seen.count(cat)) << "a category is not split by another";
            seen.insert(cat);
            categorySum = 0;
            previousCategory = cat;
        }
        // Captions in the group header on every page of the category.
        EXPECT_EQ(p.find(QStringLiteral("支給額")).size(), 1u);
        const long long onPage = columnSum(p, "S_BASKING");
        running += onPage;
        categorySum += onPage;
        // running is never reset, so the page footer carries a total across every page so far, not
        // only the current category's.
        EXPECT_EQ(totalOn(p, QStringLiteral("PageFooterBand1"), "S_BASKING"), running);
        const long long groupTotal = totalOn(p, QStringLiteral("GroupFooterBand1"), "S_BASKING");
        // A group footer stands only where a category ends. When it does, it must equal that
        // category's sum from its first page.
        if (groupTotal != -1) {
            EXPECT_EQ(groupTotal, categorySum);
        }
    }
    // With 30 employees, i % 3 + 1 gives each of categories 1, 2 and 3 exactly ten records.
    EXPECT_EQ(seen, (std::set<long long>{1, 2, 3}));
    // The last page closes the last category.
    EXPECT_NE(totalOn(d.pages.back(), QStringLiteral("GroupFooterBand1"), "S_BASKING"), -1);
}

// The lambda names each instantiated test after its case, for example
// Ledgers/GroupedLedger.EachCategory.../BonusLedgerByCategory.
INSTANTIATE_TEST_SUITE_P(Ledgers, GroupedLedger,
                         ::testing::Values(GroupedCase{"BonusLedgerByCategory", "TfrmQR_KyuyoRepS2", true},
                                           GroupedCase{"InsuranceLedgerByCategory", "TfrmQR_HokenRep2", false},
                                           GroupedCase{"BonusInsuranceLedgerByCategory", "TfrmQR_HokenRepS2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerTest, ByCategoryMonthlyLedgerPrintsItsGrandTotalsOnceAtTheEnd) {
    records(40, "26/04");
    const Document d = render("TfrmQR_KyuyoRep2", month("2026", "04"));
    ASSERT_GE(d.pages.size(), 2u);
    // ends counts the pages whose group footer prints a total. On this form that happens only
    // once, with the grand total.
    long long running = 0, ends = 0;
    for (const Page& p : d.pages) {
        running += columnSum(p, "S_BASKING");
        EXPECT_EQ(totalOn(p, QStringLiteral("PageFooterBand1"), "S_BASKING"), running);
        if (totalOn(p, QStringLiteral("GroupFooterBand1"), "S_BASKING") != -1) ++ends;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(totalOn(d.pages.back(), QStringLiteral("GroupFooterBand1"), "S_BASKING"), running);
    // By category, then employee.
    const auto codes = d.pages.front().named(QStringLiteral("QRDBTextCode"));
    ASSERT_GE(codes.size(), 2u);
    // Category 1 comes first (i % 3 == 0), ordered by code: employees 3 and 6 give 3 % 3 + 1 = 6 %
    // 3 + 1 = 1.
    EXPECT_EQ(codes[0]->text, QStringLiteral("3"));
    EXPECT_EQ(codes[1]->text, QStringLiteral("6"));
}

TEST_F(LedgerTest, InsuranceLedgerPutsTheEmployerShareUnderTheInsuranceColumns) {
    records(2, "26/04");
    const Document d = render("TfrmQR_HokenRep", month("2026", "04"));
    ASSERT_EQ(d.pages.size(), 1u);
    const Page& p = d.pages[0];
    // Caption i pairs with the component QRDBTextEmployer(i + 1). With two records, each employer
    // cell appears twice.
    const char* captions[] = {"健康保険", "介護保険", "厚生年金", "厚生基金", "雇用保険"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(captions[i]);
        const auto cap = p.find(QString::fromUtf8(captions[i]));
        const auto employer = p.named(QStringLiteral("QRDBTextEmployer%1").arg(i + 1));
        ASSERT_EQ(cap.size(), 1u);
        ASSERT_EQ(employer.size(), 2u);
        // The employer cell shares the caption's x and width, so it sits in that caption's column.
        EXPECT_NEAR(employer[0]->box.x, cap[0]->box.x, 1e-9);
        EXPECT_NEAR(employer[0]->box.w, cap[0]->box.w, 1e-9);
    }
    // The employer's line is the second line of its record.
    const auto hoken = p.named(QStringLiteral("QRDBTextEmployer1"));
    // Employee 1's employer share is S_HOKEN2 = 6000 + 1. Their own share, S_HOKEN, is 5001 and
    // prints 4.5 higher on the same record.
    EXPECT_EQ(hoken[0]->text, QStringLiteral("6,001"));
    const auto own = p.find(QStringLiteral("5,001"));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NEAR(hoken[0]->box.y - own[0]->box.y, 4.5, 1e-9);
    // 6001 + 6002 = 12003; the employer shares are totalled like any other column.
    EXPECT_EQ(totalOn(p, QStringLiteral("SummaryBand1"), "S_HOKEN2"), 6001 + 6002);
    EXPECT_EQ(totalOn(p, QStringLiteral("SummaryBand1"), "S_KOYOU2"), 301 + 302);
    // The export: a line per record, amounts as plain integers.
    ASSERT_EQ(d.csvRows.size(), 2u);
    // indexOf gives -1 for a missing caption, hence the asserts before either index is used.
    const int code = static_cast<int>(d.csvHeader.indexOf(QStringLiteral("社員ｺｰﾄﾞ")));
    const int employerHoken = static_cast<int>(d.csvHeader.indexOf(QStringLiteral("健康保険(事業主)")));
    ASSERT_GE(code, 0);
    ASSERT_GE(employerHoken, 0);
    EXPECT_EQ(d.csvRows[0][code], QStringLiteral("1"));
    // The export holds "6001" where the page prints "6,001".
    EXPECT_EQ(d.csvRows[0][employerHoken], QStringLiteral("6001"));
    // Worked units in smaller type.
    for (const PlacedText& t : p.texts)
        if (t.source.endsWith(QStringLiteral(" S_TANJI"))) {
            EXPECT_EQ(t.font.pointSize, 7);
        }
}

TEST_F(LedgerTest, LedgersOfWeeklyPayUseThePayRecordsKey) {
    // The weekly key is the period's last date. records(0, ...) runs no loop step and adds
    // nothing, so only the three weekly records can be counted.
    records(3, "26/04/07");
    records(0, "26/04");
    reports::PrintState s;
    s.weekly = true;
    s.periodFrom = "26/04/01";
    s.periodTo = "26/04/07";
    s.year = "2026";
    s.month = "04";
    for (const char* form : {"TfrmQR_KyuyoRep", "TfrmQR_KyuyoRep2", "TfrmQR_HokenRep", "TfrmQR_HokenRep2"})
        EXPECT_EQ(render(form, s).rows, 3u) << form;
}

TEST_F(LedgerTest, AnnualLedgerListsThePayYearInDateOrder) {
    employee(1, "社員1");
    for (const char* key : {"26-1", "26/10", "26/04/07", "26/04", "25/04", "26/02", "27/01", "25-1"})
        payRecord(key, 1, {{"S_SHOYO_F", key[2] == '-' ? "1" : "0"}});
    const db::ResultSet rows = reports::fetchAnnualLedger(conn(), "2026");
    QStringList keys;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) keys << report::Row(&rows, i).text("S_DATE");
    // Monthly keys come in ascending order, the weekly "26/04/07" after "26/04", and bonus "26-1"
    // last. The keys 25/04, 25-1 and 27/01 fall outside the 2026 fetch.
    EXPECT_EQ(keys, (QStringList{"26/02", "26/04", "26/04/07", "26/10", "26-1"}));

    reports::PrintState s = month("2026", "04");
    const Document d = render("TfrmQR_KyuyoRepN", s);
    EXPECT_EQ(d.rows, 5u);
    EXPECT_EQ(d.pages[0].named(QStringLiteral("QRLabelNendo")).front()->text, QStringLiteral("26年度"));
    // Each of the five records carries the fixture's 20 working days, so the group total is 100.
    EXPECT_EQ(totalOn(d.pages.back(), QStringLiteral("GroupFooterBand1"), "S_DAYS"), 5 * 20);
}

TEST_F(LedgerTest, WorkRecordStartsEachEmployeeOnAPageWithNoBlankLastPage) {
    // Employees are inserted out of order (2, 1, 3), so page order must come from sorting by code.
    for (int e : {2, 1, 3}) {
        employee(e, "社員" + std::to_string(e));
        for (int day = 1; day <= 3; ++day)
            insert("kimu_tran", {{"K_TANCOD", e},
                                 {"K_DATE", 46112.0 + day},  // 2026-04-02..04
                                 {"K_INTIM", 46112.0 + day + 9.0 / 24},
                                 {"K_SYUGYO", "08:00"}});
    }
    insert("kimu_tran", {{"K_TANCOD", 1}, {"K_DATE", 46150.0}});  // outside the period
    reports::PrintState s;
    s.periodFrom = "2026/04/01";
    s.periodTo = "2026/04/30";
    const Document d = render("TfrmQR_Kinmu", s);
    // Exactly three pages: one per employee and no trailing blank page.
    ASSERT_EQ(d.pages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Page& p = d.pages[i];
        EXPECT_EQ(p.named(QStringLiteral("QRDBTextCode")).front()->text, QString::number(i + 1));
        EXPECT_EQ(p.named(QStringLiteral("QRDBTextName")).front()->text, QStringLiteral("社員%1").arg(i + 1));
        // Employee 1's fourth row lies outside the period, so every page counts 3.
        EXPECT_EQ(p.named(QStringLiteral("QRExprCount")).front()->text, QStringLiteral("3"));
        EXPECT_EQ(p.find(QStringLiteral("休日時間")).size(), 1u);
        EXPECT_EQ(p.find(QStringLiteral("26/04/02")).size(), 1u);
        EXPECT_EQ(p.find(QStringLiteral("09:00")).size(), 3u);
    }
    // Laid out again (a second preview, a print from the preview): the same pages.
    EXPECT_EQ(render("TfrmQR_Kinmu", s).dump(), d.dump());
    // 3 employees × 3 days = 9 export rows.
    EXPECT_EQ(d.csvRows.size(), 9u);
}

TEST_F(LedgerTest, EnvelopesGoToMarkedEmployeesInServiceOnePageEach) {
    // Only employees 1 and 4 have both E_DROPKBN "1" and PRT_FLG "1". Employee 2 has E_DROPKBN "0"
    // and employee 3 has PRT_FLG "0".
    insert("emp_tanka", {{"E_NO", 1}, {"E_NAME", "山田太郎"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "1"}});
    insert("emp_tanka", {{"E_NO", 2}, {"E_NAME", "退職者"}, {"E_DROPKBN", "0"}, {"PRT_FLG", "1"}});
    insert("emp_tanka", {{"E_NO", 3}, {"E_NAME", "印刷しない"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "0"}});
    insert("emp_tanka", {{"E_NO", 4}, {"E_NAME", "佐藤花子"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "1"}});
    for (const char* form : {"TfrmQR_FutoL4", "TfrmQR_FutoL4C"}) {
        SCOPED_TRACE(form);
        const Document d = render(form, {});
        ASSERT_EQ(d.pages.size(), 2u);  // no page after the last envelope
        // An envelope's first placed text is the name followed by two spaces and "殿".
        EXPECT_EQ(d.pages[0].texts.at(0).text, QStringLiteral("山田太郎  殿"));
        EXPECT_EQ(d.pages[1].texts.at(0).text, QStringLiteral("佐藤花子  殿"));
        EXPECT_TRUE(d.pages[0].texts.at(0).font.vertical);
        EXPECT_EQ(d.pages[0].texts.at(0).font.pointSize, reports::EnvelopeNamePt);
        EXPECT_TRUE(d.warnings.isEmpty());
    }
    const Document right = render("TfrmQR_FutoL4", {});
    // The name box sits at 44.5 by 27.5 from a 10 offset on a 241.3-wide page.
    EXPECT_NEAR(right.pages[0].texts[0].box.x, 10 + 44.5, 1e-9);
    EXPECT_NEAR(right.pages[0].texts[0].box.y, 10 + 27.5, 1e-9);
    EXPECT_NEAR(right.page.pageWidth(), 241.3, 1e-9);
}

TEST_F(LedgerTest, ALongNameShrinksInsideItsBoxAndThePreviewSaysSo) {
    const std::string name = "寿限無寿限無五劫の擦り切れ海砂利水魚";
    insert("emp_tanka", {{"E_NO", 1}, {"E_NAME", name}, {"E_DROPKBN", "1"}, {"PRT_FLG", "1"}});
    const Document d = render("TfrmQR_FutoL4C", {});
    ASSERT_EQ(d.pages.size(), 1u);
    const PlacedText& t = d.pages[0].texts.at(0);
    // The name keeps a size between the floor and the full size, and its vertical run fits the
    // longer side of its box.
    EXPECT_LT(t.font.pointSize, reports::EnvelopeNamePt);
    EXPECT_GE(t.font.pointSize, reports::EnvelopeNameFloorPt);
    EXPECT_LE(report::verticalLengthMm(t.text, t.font), std::max(t.box.w, t.box.h));
    // The shrink is reported once, with the employee's name in the warning.
    ASSERT_EQ(d.warnings.size(), 1);
    EXPECT_TRUE(d.warnings[0].contains(rtl::toQString(name)));
}

TEST_F(LedgerTest, NobodyMarkedGivesAnEmptyPreviewThatSaysSo) {
    insert("emp_tanka", {{"E_NO", 1}, {"E_NAME", "山田太郎"}, {"E_DROPKBN", "1"}, {"PRT_FLG", "0"}});
    const Document d = render("TfrmQR_FutoL4", {});
    // With no one to print, there are no rows, and the single warning says so.
    EXPECT_EQ(d.rows, 0u);
    EXPECT_EQ(d.warnings, QStringList{QStringLiteral("封筒宛名印刷: 印刷対象がありません")});
}
