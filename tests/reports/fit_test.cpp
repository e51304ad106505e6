// Every printed form with the widest values its columns hold (names of
// twenty characters, captions of ten, item texts and addresses of forty,
// amounts of -9,999,999 and 9,999,999), laid out with the fonts that print:
// no painted line leaves its box, no two texts' boxes overlap, and a value
// that had to be cut is named in a notice. Plain-paper forms cut nothing
// that their columns can hold; the pre-printed forms keep their boxes and cut.
#include "fixture.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <set>

#include "report/paint.h"
#include "reports/forms.h"

using namespace rtest;
using report::Document;
using report::PlacedText;

namespace {

// Full-width characters are the widest a column holds; all are one em.
std::string wide(int n) {
    static const QString kanji = QStringLiteral("東西南北春夏秋冬松竹梅桜藤菊萩牡丹椿桐柳");
    QString s;
    for (int i = 0; i < n; ++i) s += kanji[i % kanji.size()];
    return rtl::fromQString(s);
}

constexpr long long Widest = 9999999;

bool overlap(const report::RectMm& a, const report::RectMm& b) {
    constexpr double e = 1e-6;
    return a.x + e < b.right() && b.x + e < a.right() && a.y + e < b.bottom() && b.y + e < a.bottom();
}

// An amount beyond -9,999,999..9,999,999 (a total of several records).
bool beyondTheRange(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^-?[0-9,]+$"));
    return figure.match(text).hasMatch() && std::llabs(QString(text).remove(QLatin1Char(',')).toLongLong()) > Widest;
}

class Fit : public SlipTest {
protected:
    void SetUp() override {
        SlipTest::SetUp();
        // Two employees: amounts of 9,999,999 show every conditional cell,
        // those of -9,999,999 are the widest.
        for (long long no : {999998LL, 999999LL}) {
            insert("emp_tanka", {{"E_NO", no},
                                 {"E_TANCOD", std::string(10, '9')},
                                 {"E_NAME", wide(20)},
                                 {"E_NAFURI", wide(20)},
                                 {"E_ADD1", wide(40)},
                                 {"E_ADD2", wide(30)},
                                 {"E_BARTH", 23000.0},  // 1962: 昭和
                                 {"E_DROPKBN", "1"},
                                 {"PRT_FLG", "1"}});
            const long long amount = no == 999998 ? Widest : -Widest;
            for (const char* key : {"26/04", "26-1"}) sumTran(no, key, amount);
            Cells slip = {{"M_No", no - 999990},  {"M_SEQNO", 99},     {"M_TANCOD", no},    {"M_DATE", "26/04"},
                          {"M_TANMEI", wide(20)}, {"M_GKING", amount}, {"M_KYUYO", amount}, {"M_FURI_KG", amount}};
            for (int n = 0; n <= 9; ++n) {
                slip["M_DAT_" + std::to_string(n)] = wide(40);
                slip["M_KING_" + std::to_string(n)] = amount;
            }
            insert("minus_dat", slip);
            Cells day = {{"K_TANCOD", no}, {"K_DATE", 46114.0}, {"K_INTIM", 46114.0 + 0.25}, {"K_OUTTIM", 46114.99}};
            for (const char* c : {"K_SYUGYO", "K_HAYZAN", "K_FUTZAN", "K_SINZAN", "K_TIKOKU", "K_SOUTAI", "K_KYUSYU"})
                day[c] = "99:59";
            insert("kimu_tran", day);
            Cells cross = {{"TANCOD", no}, {"TNAME", wide(20)}, {"DMONTH", "26/04"}};
            for (int d = 1; d <= 31; ++d) cross["D" + std::to_string(d)] = "99:59";
            insert("day_work", cross);
            insert("gensen", {{"code", no},
                              {"dcode", std::to_string(no)},
                              {"dname", wide(20)},
                              {"total_1", amount},
                              {"total_s", amount},
                              {"gensen_z", amount},
                              {"ken_ho", amount},
                              {"koyo_ho", 0},
                              {"koyo_sho", 0}});
        }
        std::string captions;
        for (const char* c : {"GKING1", "GKING2", "GKING3", "GKING4", "GKING5", "GKING6", "GKING7", "GKING8", "GKING9",
                              "GKINGH", "SKING1", "SKING2", "SKING3"})
            captions += std::string(captions.empty() ? "" : ", ") + c + " = '" + wide(10) + "'";
        conn().execute("UPDATE title_mas SET " + captions);
        conn().execute("UPDATE 会社 SET 会社名 = ?, 住所1 = ?, 住所2 = ?, 電話番号 = ?",
                       {wide(50), wide(50), wide(50), wide(50)});
    }

    // A pay or bonus record: every amount `amount`, times and days at a
    // month's most.
    void sumTran(long long no, const char* key, long long amount) {
        Cells row = {{"S_SEQNO", 99}, {"S_TANCOD", no},   {"S_DATE", key},  {"S_KNMKBN", "99"},
                     {"S_DAYS", 31},  {"S_KINMU", 44640}, {"S_TANJI", 744}, {"S_SHOYO_F", "1"}};
        for (const char* m : {"S_HAYZAN", "S_FUTZAN", "S_SINZAN", "S_KYUSYU", "S_TIKOKU", "S_SOUTAI"}) row[m] = 44640;
        for (int n = 1; n <= 5; ++n) row["S_DAY" + std::to_string(n)] = 31;
        for (const char* m :
             {"S_BASKING", "S_HAYKING", "S_FUTKING", "S_SINKING", "S_KYUKING", "S_TIKKING", "S_SOUKING", "S_GKING1",
              "S_GKING2",  "S_GKING3",  "S_GKING4",  "S_GKING5",  "S_GKING6",  "S_GKING7",  "S_GKING8",  "S_GKING9",
              "S_SKING1",  "S_SKING2",  "S_SKING3",  "S_HOKEN",   "S_HOKENK",  "S_KOYOU",   "S_NENKIN",  "S_SHAHO",
              "S_MEAT_K",  "S_KOTUHI",  "S_HOJYO",   "S_ZEI_G",   "S_ZEI_K",   "S_TOTALS",  "S_TOTALT",  "S_KIKIN",
              "S_HOKEN2",  "S_HOKENK2", "S_KOYOU2",  "S_NENKIN2", "S_KIKIN2"})
            row[m] = amount;
        insert("sum_tran", row);
    }

    Document render(const char* form) {
        reports::PrintState s;
        s.workDir = rtl::fromQString(work.path());
        s.year = "2026";
        s.month = "04";
        s.bonusYear = "2026";
        s.bonusNumber = "1";
        s.periodFrom = "2026/04/01";
        s.periodTo = "2026/04/30";
        s.employee = "999999";
        const reports::FormInfo* f = reports::findForm(QString::fromLatin1(form));
        EXPECT_NE(f, nullptr) << form;
        return f->render(conn(), s, &fonts);
    }

    // Every painted line inside its box, no two boxes with text overlapping,
    // a notice for every cut. Returns the fields that were cut.
    std::set<std::string> expectEachTextInsideItsBox(const Document& d) {
        std::set<std::string> cut;
        EXPECT_GT(d.rows, 0u);
        for (std::size_t p = 0; p < d.pages.size(); ++p) {
            const auto& texts = d.pages[p].texts;
            for (const PlacedText& t : texts) {
                SCOPED_TRACE(t.source.toStdString() + " " + t.text.toStdString());
                const QStringList lines = t.painted();
                if (t.font.vertical) {
                    EXPECT_LE(report::verticalLengthMm(lines.value(0), t.font), std::max(t.box.w, t.box.h) + 1e-6);
                    EXPECT_LE(t.font.pointSize * 25.4 / 72, std::min(t.box.w, t.box.h) + 1e-6);
                } else {
                    for (const QString& line : lines) EXPECT_LE(fonts.widthMm(line, t.font), t.box.w + 1e-6);
                    EXPECT_LE(static_cast<double>(lines.size()) * fonts.lineHeightMm(t.font), t.box.h + 1e-6);
                }
                if (t.cut) {
                    const QString named = QStringLiteral("「%1」").arg(t.text);
                    EXPECT_TRUE(std::any_of(d.warnings.begin(), d.warnings.end(), [&](const QString& w) {
                        return w.contains(named);
                    })) << d.warnings.join(QLatin1Char('\n')).toStdString();
                    cut.insert(rtl::fromQString(t.source.section(QLatin1Char(' '), 1)));
                    if (qEnvironmentVariableIsSet("FIT_DEBUG"))
                        std::printf("%s %s %g pt: %s\n", rtl::fromQString(t.source).c_str(),
                                    rtl::fromQString(t.text).c_str(), t.font.pointSize,
                                    rtl::fromQString(lines.join(QLatin1Char('|'))).c_str());
                }
            }
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(overlap(texts[i].box, texts[j].box))
                        << "page " << p + 1 << ": " << texts[i].source.toStdString() << " / "
                        << texts[j].source.toStdString();
        }
        return cut;
    }

    report::FontMeasurer fonts;
};

}  // namespace

TEST_F(Fit, PlainPaperFormsHoldTheWidestValuesOfTheirColumns) {
    for (const char* form :
         {"TfrmQR_Kyuyo", "TfrmQR_KyuyoS", "TfrmQR_KyuyoRep", "TfrmQR_KyuyoRep2", "TfrmQR_KyuyoRepN",
          "TfrmQR_KyuyoRepS", "TfrmQR_KyuyoRepS2", "TfrmQR_HokenRep", "TfrmQR_HokenRep2", "TfrmQR_HokenRepS",
          "TfrmQR_HokenRepS2", "TfrmQR_Kinmu", "TfrmQR_FutoL4", "TfrmQR_FutoL4C", "TfrmQR_Closs"}) {
        SCOPED_TRACE(form);
        const Document d = render(form);
        expectEachTextInsideItsBox(d);
        // Only a sum of several records may outgrow its column.
        for (std::size_t p = 0; p < d.pages.size(); ++p)
            for (const PlacedText& t : d.pages[p].texts)
                EXPECT_TRUE(!t.cut || beyondTheRange(t.text)) << t.source.toStdString() << " " << t.text.toStdString();
    }
}

TEST_F(Fit, DeductionSlipPrintsItemTextsOfFortyCharactersWholeFourSlipsToAPage) {
    // Beside the two slips of full-width kanji, two of other texts of forty
    // characters: a short word repeated and a mixed text.
    const QString repeated = QStringLiteral("組合費").repeated(14).left(40);
    const QString mixed = QStringLiteral("ＡＢＣ生命　団体定期保険料（2026年4月分）ﾊﾟｰﾄ契約分の本人負担額と立替金");
    ASSERT_EQ(repeated.size(), 40);
    ASSERT_EQ(mixed.size(), 40);
    for (int no : {3, 4}) {
        Cells slip = {{"M_No", no}, {"M_TANCOD", no}, {"M_DATE", "26/04"}, {"M_TANMEI", wide(20)}};
        for (int n = 0; n <= 9; ++n) {
            slip["M_DAT_" + std::to_string(n)] = rtl::fromQString(n % 2 == 0 ? repeated : mixed);
            slip["M_KING_" + std::to_string(n)] = -Widest;
        }
        insert("minus_dat", slip);
    }
    const Document d = render("TfrmQR_Minus");
    EXPECT_TRUE(expectEachTextInsideItsBox(d).empty());
    EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join(QLatin1Char('\n')).toStdString();
    // A band of 62.4 mm and a spacer of 5.3 mm: four slips on the page.
    ASSERT_EQ(d.pages.size(), 1u);
    for (const char* side : {"L", "R"})
        for (int n = 0; n <= 9; ++n) {
            const auto items = d.pages[0].named(QStringLiteral("%1Dat%2").arg(QLatin1String(side)).arg(n));
            ASSERT_EQ(items.size(), 4u) << side << n;
            for (const PlacedText* t : items) {
                SCOPED_TRACE(t->source.toStdString());
                EXPECT_EQ(t->text.size(), 40);
                EXPECT_EQ(t->painted(), QStringList{t->text});
                EXPECT_GE(t->font.pointSize, report::MinTextPt);
                EXPECT_GE(t->font.stretch, report::MinTextStretch);
            }
        }
}

TEST_F(Fit, PreprintedFormsKeepTheirBoxesAndNameWhatTheyCut) {
    const std::set<std::string> captions = {"GKING1", "GKING2", "GKING3", "GKING4", "GKING7", "GKING8",
                                            "GKING9", "GKINGH", "SKING1", "SKING2", "SKING3"};
    const struct {
        const char* form;
        std::set<std::string> cut;
    } cases[] = {
        // Captions of the caption row in the 14.8 mm boxes over the amounts.
        {"TfrmQR_Kyuyo1170", captions},
        {"TfrmQR_KyuyoS1170", captions},
        // Addresses of forty characters and the company's lines of fifty.
        {"TfrmQR_Gensen", {"E_ADD1", "住所1", "住所2", "会社名", "電話番号"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const Document d = render(c.form);
        EXPECT_EQ(expectEachTextInsideItsBox(d), c.cut);
    }
}
