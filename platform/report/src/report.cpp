/*
 * Builds the pieces a report definition is made of. An Expr pairs a label with a function of the
 * current Row and the print Context, and a Condition does the same for a yes/no test. Text, line
 * and box Items are filled from these. Row reads one value by column name from a shared set of
 * rows. PageSetup derives column widths from the page and its margins, and Context answers lookups
 * of totals and named values.
 */
#include "report/report.h"

#include "db/rowreader.h"
#include "rtl/format.h"
#include "rtl/qt/adapters.h"

namespace report {

db::Value Row::value(const std::string& column) const {
    // A row that is not valid gives an empty db::Value instead of reading the row set.
    if (!valid()) return {};
    return rows_->rows[index_][static_cast<std::size_t>(rows_->columnIndex()[column])];
}

// Conversion goes through db::integerOf, which is handed the column's name along with the value.
long long Row::integer(const std::string& column) const { return db::integerOf(value(column), column); }

QString Row::text(const std::string& column) const { return rtl::toQString(value(column).toString()); }

// The label is the constant in single quotes, so "合計" shows as '合計'.
Expr fixed(const QString& text) {
    return {QLatin1Char('\'') + text + QLatin1Char('\''), [text](const Row&, const Context&) { return text; }};
}

Expr field(const std::string& column) {
    return {QString::fromStdString(column), [column](const Row& r, const Context&) { return r.text(column); }};
}

Expr money(const std::string& column) {
    // A null value prints as an empty string rather than as 0.
    return {QString::fromStdString(column) + QStringLiteral(" #,##0"), [column](const Row& r, const Context&) {
                if (r.value(column).isNull()) return QString();
                return rtl::toQString(rtl::formatInteger("#,##0", r.integer(column)));
            }};
}

Expr computed(const QString& label, std::function<QString(const Row&)> fn) {
    return {label, [fn = std::move(fn)](const Row& r, const Context&) { return fn(r); }};
}

Expr printDate() {
    return {QStringLiteral("PrintDate"), [](const Row&, const Context& c) { return c.printDate; }};
}

Expr pageNumber() {
    return {QStringLiteral("PageNumber"), [](const Row&, const Context& c) { return QString::number(c.page); }};
}

Condition when(const QString& label, std::function<bool(const Row&)> fn) {
    return {label, [fn = std::move(fn)](const Row& r, const Context&) { return fn(r); }};
}

Condition above0(const std::string& column) {
    return when(QString::fromStdString(column) + QStringLiteral(" > 0"),
                [column](const Row& r) { return r.integer(column) > 0; });
}

Item text(const QString& name, RectMm box, Expr value, Align align, FontSpec font, Condition printWhen) {
    Item item;
    item.kind = Item::Kind::Text;
    item.name = name;
    item.box = box;
    item.value = std::move(value);
    item.align = align;
    item.font = std::move(font);
    item.printWhen = std::move(printWhen);
    return item;
}

namespace {
Item drawing(Item::Kind kind, RectMm area, double penMm) {
    Item item;
    item.kind = kind;
    item.box = area;
    item.penMm = penMm;
    return item;
}
}  // namespace

// Both line and box store their rectangle in the item's box. Text, value and font keep their
// defaults.
Item line(RectMm from, double penMm) { return drawing(Item::Kind::Line, from, penMm); }
Item box(RectMm area, double penMm) { return drawing(Item::Kind::Box, area, penMm); }

double PageSetup::columnWidth() const {
    // A columns value below 1 counts as one column. For example, width 210, left 10, right 10, gap
    // 5 and 2 columns give (210 − 20 − 5) / 2 = 92.5 mm.
    const int n = columns < 1 ? 1 : columns;
    return (pageWidth() - left - right - columnGap * (n - 1)) / n;
}

PageSetup a4(bool landscape, double top, double bottom, double left, double right) {
    PageSetup p;
    p.landscape = landscape;
    p.top = top;
    p.bottom = bottom;
    p.left = left;
    p.right = right;
    return p;
}

// Example: form "売上", field "金額", value "x" and message "m" give "売上: 金額「x」: m". With field and
// value both empty it gives "売上: m". With only a value it gives "売上: 「x」: m".
QString noticeText(const QString& form, const Notice& notice) {
    QString out = form + QStringLiteral(": ");
    if (!notice.field.isEmpty() || !notice.value.isEmpty()) {
        out += notice.field;
        if (!notice.value.isEmpty()) out += QStringLiteral("「%1」").arg(notice.value);
        out += QStringLiteral(": ");
    }
    return out + notice.message;
}

// An aggregate with no entry counts as 0.
long long Context::sum(const QString& aggregate) const {
    const auto it = totals.find(aggregate);
    return it == totals.end() ? 0 : it->second;
}

// A name with no entry gives an empty string.
QString Context::value(const QString& name) const {
    const auto it = values.find(name);
    return it == values.end() ? QString() : it->second;
}

}  // namespace report
