/*
 * Builds and fills a month's cross table of daily entries, one narrow column per employee with the
 * name on top and 31 day cells below, beside a strip of day labels drawn to the left of the first
 * column. crossTableOf reads the month's attendance and builds the DayWorkTable, or returns
 * nothing when there is none. crossTableRows flattens that table into a result set with the
 * columns TANCOD, TNAME and D1 to D31. renderCrossTable lays those rows out against the report
 * from crossTableReport, built once. It passes the month key as the context value DMONTH and the
 * print date in the context.
 */
#include "reports/crosstablereport.h"

namespace reports {
namespace {

// Band sizes in millimetres. The header band is only this tall, so the detail bands begin at this
// offset, and the day labels start there too.
constexpr double kTitleHeight = 8.5;
constexpr double kNameHeight = 10;
constexpr double kLineHeight = 4.35;  // 31 lines under the name: 146 mm in all
// The label strip sits at x = -kLabelWidth, left of the first employee column and inside the
// page's left margin.
constexpr double kLabelWidth = 12;

}  // namespace

report::Report crossTableReport() {
    report::Report r;
    r.title = QStringLiteral("日別一覧表");
    r.page = report::a4(true, 20, 10, 25, 10);
    // Twenty columns with no gap between them, so neighbouring employee boxes share their edges.
    r.page.columns = 20;
    r.page.columnGap = 0;
    // width is one employee column, as the page setup works it out. pageWidth is the whole
    // printable width, used to centre the title over all twenty columns.
    const double width = r.page.columnWidth();
    const double pageWidth = r.page.pageWidth() - r.page.left - r.page.right;

    report::FontSpec title{QStringLiteral("ＭＳ Ｐゴシック"), 12};
    report::FontSpec small{QStringLiteral("ＭＳ Ｐゴシック"), 9};
    report::FontSpec name{QStringLiteral("ＭＳ Ｐゴシック"), 8};
    // The string is only the expression's label. The lambda decides: items carrying this condition
    // print only when the context's page is 1.
    const report::Condition firstPage{QStringLiteral("PageNumber = 1"),
                                      [](const report::Row&, const report::Context& c) { return c.page == 1; }};

    // The title band on the first page; the day labels beside the columns on every page.
    report::Band header;
    header.kind = report::BandKind::PageHeader;
    header.name = QStringLiteral("TitleBand1");
    header.height = kTitleHeight;
    // The title centred, clear of the print date at the right.
    header.items.push_back(report::text(QStringLiteral("QRLabel1"), {40, 0, pageWidth - 80, kTitleHeight},
                                        {QStringLiteral("'日別一覧表' + DMONTH"),
                                         [](const report::Row&, const report::Context& c) {
                                             // DMONTH comes from renderCrossTable, which sets it
                                             // to table.month. An empty value prints the bare
                                             // title. A key K prints as the title followed by
                                             // "（K）".
                                             const QString month = c.value(QStringLiteral("DMONTH"));
                                             return month.isEmpty() ? QStringLiteral("日別一覧表")
                                                                    : QStringLiteral("日別一覧表　（%1）").arg(month);
                                         }},
                                        report::Align::Center, title, firstPage));
    // The date is the caller's print date with its first two characters dropped by mid(2). It is
    // right-aligned in the 40 mm at the right edge, which the title's 40 mm inset keeps clear.
    header.items.push_back(report::text(
        QStringLiteral("QRSysData1"), {pageWidth - 40, 2, 40, kTitleHeight - 2},
        {QStringLiteral("Date"), [](const report::Row&, const report::Context& c) { return c.printDate.mid(2); }},
        report::Align::Right, small, firstPage));
    const double labelsTop = kTitleHeight;
    // The box is as tall as the detail band, name area plus 31 day lines, so the labels line up
    // with every column's rows.
    header.items.push_back(report::box({-kLabelWidth, labelsTop, kLabelWidth, kNameHeight + 31 * kLineHeight}));
    header.items.push_back(report::line({-kLabelWidth, labelsTop + kNameHeight, kLabelWidth, 0}));
    // Day d's top is labelsTop + 10 + (d - 1) * 4.35. Day 1 starts at 18.5 mm and day 31 at 149
    // mm.
    for (int d = 1; d <= 31; ++d) {
        const double y = labelsTop + kNameHeight + (d - 1) * kLineHeight;
        // Each label is 1 mm narrower than the strip, so the right-aligned text keeps off the
        // first column's edge.
        header.items.push_back(report::text(QStringLiteral("QRLabelD%1").arg(d),
                                            {-kLabelWidth, y, kLabelWidth - 1, kLineHeight},
                                            report::fixed(QStringLiteral("%1日").arg(d)), report::Align::Right, small));
        // Thin rules fall after days 5, 10, 15, 20 and 25 only. Days 30 and 31 get no extra rule,
        // and the box's bottom closes day 31.
        if (d % 5 == 0 && d < 30)
            header.items.push_back(report::line({-kLabelWidth, y + kLineHeight, kLabelWidth, 0}, 0.1));
    }
    r.bands.push_back(header);

    // One column per row.
    report::Band detail;
    detail.kind = report::BandKind::Detail;
    detail.name = QStringLiteral("DetailBand1");
    // Same height as the label box in the header, so the labels and the columns end level.
    detail.height = kNameHeight + 31 * kLineHeight;
    detail.items.push_back(report::box({0, 0, width, detail.height}));
    // The name wrapped within the column: a name of twenty characters takes
    // four lines of five.
    report::Item nameItem = report::text(QStringLiteral("QRDBText_TNAME"), {0.3, 0, width - 0.6, kNameHeight},
                                         report::field("TNAME"), report::Align::Center, name);
    nameItem.wrap = true;
    detail.items.push_back(nameItem);
    detail.items.push_back(report::line({0, kNameHeight, width, 0}));
    for (int d = 1; d <= 31; ++d) {
        const double y = kNameHeight + (d - 1) * kLineHeight;
        // D1 to D31 must match the column names crossTableRows gives the result set, or the fields
        // print empty.
        const std::string column = "D" + std::to_string(d);
        detail.items.push_back(report::text(QStringLiteral("QRDBText_D%1").arg(d), {0.3, y, width - 1, kLineHeight},
                                            report::field(column), report::Align::Right, small));
        // The same five thin rules as the label strip, at the same heights, so the rules run
        // straight across the page.
        if (d % 5 == 0 && d < 30) detail.items.push_back(report::line({0, y + kLineHeight, width, 0}, 0.1));
    }
    r.bands.push_back(detail);
    return r;
}

db::ResultSet crossTableRows(const DayWorkTable& table) {
    db::ResultSet rs;
    // 33 columns: code, name, then D1 to D31 in day order.
    rs.columns = {"TANCOD", "TNAME"};
    for (int d = 1; d <= 31; ++d) rs.columns.push_back("D" + std::to_string(d));
    for (const DayWorkRow& r : table.rows) {
        std::vector<db::Value> values{r.employee, r.name};
        // The day strings are appended in order, so days[0] lands under D1.
        for (const std::string& d : r.days) values.emplace_back(d);
        rs.rows.push_back(std::move(values));
    }
    return rs;
}

report::Document renderCrossTable(const DayWorkTable& table, const QString& printDate,
                                  const report::TextMeasurer* measurer) {
    // The report is declared on the first call and then reused. Only the rows and the context
    // change from one call to the next.
    static const report::Report declared = crossTableReport();
    report::Context context;
    context.printDate = printDate;
    context.values[QStringLiteral("DMONTH")] = QString::fromStdString(table.month);
    return report::layout(declared, crossTableRows(table), context, measurer);
}

std::optional<DayWorkTable> crossTableOf(db::Connection& connection, const std::string& monthKey) {
    // Returning nullopt for a month with no attendance lets callers tell "nothing to print" apart
    // from an empty table.
    const MonthSpan month = monthOfKey(monthKey);
    const std::vector<AttendanceRow> attendance = attendanceOfMonth(connection, month);
    if (attendance.empty()) return std::nullopt;
    DayWorkTable table;
    // The raw key becomes DMONTH, so it is printed in the title exactly as given.
    table.month = monthKey;
    table.rows = crossTable(crossEmployees(connection), attendance, month);
    return table;
}

}  // namespace reports
