// The withholding slip laid out: the form's fixed positions shifted by the
// margins of Gensen.Txt, both copies, the era year of the birth date, and
// nothing printed for an empty box.
#include <gtest/gtest.h>

#include "fixture.h"
#include "report/layout.h"
#include "rtl/datetime.h"
#include "rtl/qt/adapters.h"
#include "yearend/slip.h"

namespace yearend::testing {
namespace {

// Fixture over the year-end database with one employee, code 000001, born 1980-05-01, the
// company's name, address and phone filled in and one gensen row, so each test renders a slip
// whose checked boxes already hold values.
class Slip : public YearEndDb {
public:
    void SetUp() override {
        YearEndDb::SetUp();
        // The address is stored with blanks on both sides; the cases below expect it printed
        // without them on both copies.
        exec(
            "INSERT INTO emp_tanka (E_NO, E_TANCOD, E_NAME, E_NAFURI, E_ADD1, E_BARTH) "
            "VALUES (1, '000001', '山田太郎', 'ヤマダタロウ', ' 東京都千代田区 ', ?)",
            {rtl::encodeDate(1980, 5, 1)});
        exec("UPDATE 会社 SET 会社名 = '株式会社テスト', 住所1 = '港区芝', 電話番号 = '03-1234-5678'");
        // The three insurance columns add up to the one insurance amount the slip prints: 200,000
        // + 20,000 + 286,000 = 506,000.
        exec(
            "INSERT INTO gensen (code, dcode, dname, total_1, total_s, gensen_z, ken_ho, koyo_ho, koyo_sho) "
            "VALUES (1, '000001', '山田太郎', 3548140, 3042140, 92400, 200000, 20000, 286000)");
    }
    // Renders through the fixture's measurer, so text widths and any box derived from them come
    // from it rather than from installed fonts.
    report::Document render(const std::string& code = "000001") {
        return renderWithholdingSlip(*conn, dir, code, &measurer);
    }
    // Returns nullptr both when the component is missing and when the name occurs more than once,
    // so a duplicated box fails the ASSERT_NE below instead of passing on its first match.
    static const report::PlacedText* one(const report::Page& page, const char* component) {
        const auto found = page.named(QString::fromLatin1(component));
        return found.size() == 1 ? found.front() : nullptr;
    }
    report::EmMeasurer measurer;
};

TEST_F(Slip, TextsStandAtTheFormsPositionsShiftedByTheMargins) {
    writeMargins(dir, "", {{"-", "3"}, {"+", "4"}});  // top 5 - 3 = 2 mm, left 12 + 4 / 2 = 14 mm
    const report::Document doc = render();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.page.landscape);
    EXPECT_DOUBLE_EQ(doc.page.top, 2.0);
    EXPECT_DOUBLE_EQ(doc.page.left, 14.0);
    const report::Page& p = doc.pages.front();

    // Positions are the form's own, before the margins are added; the suffixes L and R mark the
    // two copies, the right one starting near x 150.
    const struct {
        const char* component;
        double x, y;   // the form's position (left-aligned: start; amounts: start of their box)
        double width;  // amounts: they end at x + width; 0 for left-aligned values
        const char* text;
    } cases[] = {
        {"QRDBText_dcode", 16.9, 4.8, 0, "000001"},
        {"E_ADD1L", 16.7, 10.6, 0, "東京都千代田区"},
        {"E_ADD1R", 162.7, 10.8, 0, "東京都千代田区"},
        {"E_NAFURIL", 86.5, 15.3, 0, "ヤマダタロウ"},
        {"E_NAMER", 234.7, 23.8, 0, "山田太郎"},
        {"Label_payL", 2.1, 36.2, 0, "給料賞与"},
        {"total_1L", 38.9, 36.2, 8.7, "3,548,140"},
        {"total_sR", 214.8, 36.2, 8.5, "3,042,140"},
        {"gensen_zL", 116.9, 36.2, 11.9, "92,400"},
        {"insuranceL", 10.6, 64.0, 16.4, "506,000"},
        {"insuranceR", 158.8, 64.0, 15.1, "506,000"},
        {"Label_dailyR", 150.3, 71.4, 0, "日払い賃金"},
        {"Label_notadjustedL", 2.1, 75.9, 0, "未年調"},
        {"Mark_showaL", 100.0, 171.4, 0, "＊"},
        {"Birth_yyL", 112.2, 171.4, 0, "55"},
        {"Birth_mmR", 267.5, 171.4, 0, "05"},
        {"Birth_ddL", 128.3, 171.4, 0, "01"},
        {"Company_add1R", 170.9, 179.9, 0, "港区芝"},
        {"Company_nameL", 24.6, 188.4, 0, "株式会社テスト"},
        {"Company_telR", 252.7, 188.4, 0, "03-1234-5678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        const report::PlacedText* t = one(p, c.component);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, QString::fromUtf8(c.text));
        // Every box moves down by the 2 mm top margin: Birth_yyL, at 171.4 on the form, must stand
        // at 173.4.
        EXPECT_NEAR(t->box.y, 2.0 + c.y, 1e-9);
        if (c.width > 0) {
            // The amount ends at the form's place; its box reaches further
            // left than the form's width, room for seven digits.
            EXPECT_EQ(t->align, report::Align::Right);
            // For total_1L the right edge is 14 + 38.9 + 8.7 = 61.6 mm, while its left edge may
            // lie anywhere at or left of 52.9.
            EXPECT_NEAR(t->box.right(), 14.0 + c.x + c.width, 1e-9);
            EXPECT_LE(t->box.x, 14.0 + c.x);
        } else {
            // Left-aligned values start exactly at the shifted position: the code at 14 + 16.9 =
            // 30.9 mm.
            EXPECT_NEAR(t->box.x, 14.0 + c.x, 1e-9);
        }
        EXPECT_EQ(t->font.family, QStringLiteral("ＭＳ Ｐ明朝"));
        EXPECT_DOUBLE_EQ(t->font.pointSize, 9);
    }
    // Empty boxes print nothing: no second address line, no 平成 mark, no
    // company address line 2, and no code on the right copy.
    for (const char* empty : {"E_ADD2L", "E_ADD2R", "Mark_heiseiL", "Company_add2L"}) {
        const report::PlacedText* t = one(p, empty);
        EXPECT_TRUE(t == nullptr || t->text.isEmpty()) << empty;
    }
    // The right copy's code component must not exist at all, not merely be empty.
    EXPECT_TRUE(p.named(QStringLiteral("QRDBText_dcodeR")).empty());
    EXPECT_TRUE(doc.csvHeader.isEmpty());
}

// With no Gensen.Txt the page keeps the layout's margins, the same 5 and 12 mm the first test
// shifts from.
TEST_F(Slip, WithoutAMarginFileTheLayoutsOwnMargins) {
    const report::Document doc = render();
    EXPECT_DOUBLE_EQ(doc.page.top, 5.0);
    EXPECT_DOUBLE_EQ(doc.page.left, 12.0);
    EXPECT_DOUBLE_EQ(doc.page.bottom, 5.0);
    EXPECT_DOUBLE_EQ(doc.page.right, 6.0);
}

// Code 000002 has neither an employee nor a gensen row, so the document has no rows.
TEST_F(Slip, AnEmployeeWithoutARowPrintsNothing) { EXPECT_EQ(render("000002").rows, 0u); }

// One birth date and the texts expected beside the Showa mark, beside the Heisei mark and as the
// era year.
struct EraCase {
    const char* name;
    int year, month, day;  // 0: no birth date
    const char* showa;
    const char* heisei;
    const char* eraYear;
};

class BirthYear : public Slip, public ::testing::WithParamInterface<EraCase> {};

TEST_P(BirthYear, IsTheEraYearBesideItsMark) {
    const EraCase& c = GetParam();
    // A zero year stores a null birth date instead of encoding one.
    exec("UPDATE emp_tanka SET E_BARTH = ?",
         {c.year ? db::Value(rtl::encodeDate(c.year, c.month, c.day)) : db::Value()});
    const report::Document doc = render();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& p = doc.pages.front();
    // An absent component reads as an empty string, so the no-birth-date case passes whether the
    // box is missing or blank.
    auto shown = [&](const char* component) {
        const report::PlacedText* t = one(p, component);
        return t ? t->text : QString();
    };
    for (const char* side : {"L", "R"}) {
        const std::string s = side;
        EXPECT_EQ(shown(("Mark_showa" + s).c_str()), QString::fromUtf8(c.showa));
        EXPECT_EQ(shown(("Mark_heisei" + s).c_str()), QString::fromUtf8(c.heisei));
        EXPECT_EQ(shown(("Birth_yy" + s).c_str()), QString::fromUtf8(c.eraYear));
    }
}

// 1989-01-07 is the last Showa day, giving 64; a Reiwa date sets neither mark but still prints its
// era year 2; without a birth date all three are empty.
INSTANTIATE_TEST_SUITE_P(, BirthYear,
                         ::testing::Values(EraCase{"showa_55", 1980, 5, 1, "＊", "", "55"},
                                           EraCase{"heisei_2", 1990, 1, 1, "", "＊", "2"},
                                           EraCase{"showa_64", 1989, 1, 7, "＊", "", "64"},
                                           EraCase{"reiwa_2", 2020, 1, 1, "", "", "2"},
                                           EraCase{"no_birth_date", 0, 0, 0, "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yearend::testing
