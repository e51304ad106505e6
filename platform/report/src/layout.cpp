#include "report/layout.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

double EmMeasurer::widthMm(const QString& text, const FontSpec& font) const {
    const double em = font.pointSize * 25.4 / 72.0;
    double w = 0;
    for (const QChar c : text) w += c.unicode() < 0x80 ? em / 2 : em;
    return w * font.stretch / 100.0;
}

double EmMeasurer::lineHeightMm(const FontSpec& font) const { return font.pointSize * 25.4 / 72.0; }

std::vector<const PlacedText*> Page::named(const QString& component) const {
    std::vector<const PlacedText*> out;
    for (const PlacedText& t : texts)
        if (t.source == component || t.source.startsWith(component + QLatin1Char(' '))) out.push_back(&t);
    return out;
}

std::vector<const PlacedText*> Page::find(const QString& text) const {
    std::vector<const PlacedText*> out;
    for (const PlacedText& t : texts)
        if (t.text == text) out.push_back(&t);
    return out;
}

QString Document::dump() const {
    QString out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const PlacedText& t : pages[p].texts)
            out += QStringLiteral("%1 %2 %3 [%4] %5\n")
                       .arg(p + 1)
                       .arg(t.box.y, 0, 'f', 1)
                       .arg(t.box.x, 0, 'f', 1)
                       .arg(t.source, t.text);
    return out;
}

namespace {

constexpr double Epsilon = 1e-6;
constexpr double ShrinkStep = 0.5;  // points
constexpr int StretchStep = 5;      // percent

class Layouter {
public:
    Layouter(const LayoutInput& in)
        : r_(*in.report), rows_(*in.rows), ctx_(in.context), measure_(in.measurer ? in.measurer : &em_) {
        if (ctx_.printDate.isEmpty()) ctx_.printDate = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
        doc_.title = r_.title;
        doc_.page = r_.page;
        for (const Band& b : r_.bands)
            if (b.kind == BandKind::PageFooter) footerHeight_ += b.height;
    }

    Document run() {
        const std::size_t n = rows_.rows.size();
        doc_.rows = n;
        if (r_.exportsCsv()) {
            const Row first = n ? Row(&rows_, 0) : Row();
            for (const CsvColumn& c : r_.csv) doc_.csvHeader << c.caption(first, ctx_);
        }
        // The report's own remarks come first, then those of single values.
        if (r_.notices)
            for (const Notice& n : r_.notices(rows_)) notice(n);
        // A page header shows the row printed first on its page.
        if (n) currentRow_ = Row(&rows_, 0);
        startPage();
        std::vector<QString> keys(r_.groups.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Row row(&rows_, i);
            // The outermost group whose key changed; the groups inside it change too.
            std::size_t changed = r_.groups.size();
            for (std::size_t g = 0; g < r_.groups.size(); ++g) {
                const QString k = r_.groups[g].key(row, ctx_);
                if ((i == 0 || k != keys[g]) && changed == r_.groups.size()) changed = g;
                keys[g] = k;
            }
            if (i > 0)
                for (std::size_t g = r_.groups.size(); g-- > changed;)
                    placeKind(BandKind::GroupFooter, static_cast<int>(g), Row(&rows_, i - 1));
            for (std::size_t g = changed; g < r_.groups.size(); ++g) {
                if (i > 0 && r_.groups[g].newPage && !pageEmpty_) pendingBreak_ = true;
                resetGroup(static_cast<int>(g));
                placeKind(BandKind::GroupHeader, static_cast<int>(g), row);
            }
            for (const Band& b : r_.bands)
                if (b.kind == BandKind::Detail) place(b, row, true);
        }
        const Row last = n ? Row(&rows_, n - 1) : Row();
        for (std::size_t g = r_.groups.size(); g-- > 0;) placeKind(BandKind::GroupFooter, static_cast<int>(g), last);
        // A group footer bound to no group closes the whole report.
        placeKind(BandKind::GroupFooter, -1, last);
        placeKind(BandKind::Summary, -1, last);
        finishPage(last);
        return std::move(doc_);
    }

private:
    double bodyTop() const { return bodyTop_; }
    double bodyBottom() const { return r_.page.pageHeight() - r_.page.bottom - footerHeight_; }
    double columnX() const { return r_.page.left + column_ * (r_.page.columnWidth() + r_.page.columnGap); }

    void placeKind(BandKind kind, int group, const Row& row) {
        for (const Band& b : r_.bands)
            if (b.kind == kind && b.group == group) place(b, row, false);
    }

    void startPage() {
        doc_.pages.emplace_back();
        ctx_.page = static_cast<int>(doc_.pages.size());
        column_ = 0;
        for (const Aggregate& a : r_.aggregates)
            if (a.reset == Aggregate::Reset::Page) ctx_.totals[a.name] = 0;
        y_ = r_.page.top;
        for (const Band& b : r_.bands)
            if (b.kind == BandKind::PageHeader || b.kind == BandKind::ColumnHeader) {
                if (!b.printWhen(currentRow_, ctx_)) continue;
                draw(b.items, r_.page.left, y_, currentRow_);
                y_ += b.height;
            }
        bodyTop_ = y_;
        pageEmpty_ = true;
    }

    void finishPage(const Row& row) {
        double y = bodyBottom();
        for (const Band& b : r_.bands)
            if (b.kind == BandKind::PageFooter) {
                if (b.printWhen(row, ctx_)) draw(b.items, r_.page.left, y, row);
                y += b.height;
            }
    }

    void newPage(const Row& row) {
        finishPage(row);
        startPage();
    }

    // Room for `h` mm at the current position: next column, else next page.
    void makeRoom(double h, const Row& previous) {
        if (pendingBreak_) {
            pendingBreak_ = false;
            if (!pageEmpty_) {
                newPage(previous);
                return;
            }
        }
        if (y_ + h <= bodyBottom() + Epsilon || pageEmpty_) return;
        if (column_ + 1 < std::max(1, r_.page.columns)) {
            ++column_;
            y_ = bodyTop();
            return;
        }
        newPage(previous);
    }

    void place(const Band& b, const Row& row, bool detail) {
        if (!b.printWhen(row, ctx_)) return;
        currentRow_ = row;
        makeRoom(b.height, lastPlaced_);
        if (detail) accumulate(row);
        draw(b.items, columnX(), y_, row);
        y_ += b.height;
        pageEmpty_ = false;
        lastPlaced_ = row;
        if (detail && b.exported && r_.exportsCsv()) {
            QStringList line;
            for (const CsvColumn& c : r_.csv) line << c.value(row, ctx_);
            doc_.csvRows.push_back(line);
        }
        for (const ChildBand& c : b.children) {
            const bool fits = y_ + c.height <= bodyBottom() + Epsilon;
            if (c.items.empty() && !fits) {
                // A spacer at the foot of a page is not carried over.
            } else {
                if (!fits) makeRoom(c.height, row);
                draw(c.items, columnX(), y_, row);
                y_ += c.height;
            }
            if (c.newPageAfter) pendingBreak_ = true;
        }
    }

    void accumulate(const Row& row) {
        for (const Aggregate& a : r_.aggregates) ctx_.totals[a.name] += a.value ? a.value(row) : 1;
    }

    void resetGroup(int g) {
        for (const Aggregate& a : r_.aggregates)
            if (a.reset == Aggregate::Reset::Group && a.group == g) ctx_.totals[a.name] = 0;
    }

    void draw(const std::vector<Item>& items, double x0, double y0, const Row& row) {
        Page& page = doc_.pages.back();
        for (const Item& it : items) {
            if (!it.printWhen(row, ctx_)) continue;
            const RectMm at{x0 + it.box.x, y0 + it.box.y, it.box.w, it.box.h};
            switch (it.kind) {
            case Item::Kind::Line: page.lines.push_back({at.x, at.y, at.x + at.w, at.y + at.h, it.penMm}); break;
            case Item::Kind::Box: page.boxes.push_back({at, it.penMm}); break;
            case Item::Kind::Text: {
                const QString s = it.value(row, ctx_);
                if (s.isEmpty()) break;
                QString source = it.name;
                if (!it.value.label.isEmpty()) source += QLatin1Char(' ') + it.value.label;
                PlacedText placed{at, s, it.font, it.align, source};
                fit(it, placed);
                page.texts.push_back(std::move(placed));
                break;
            }
            }
        }
    }

    // Sets the text in the largest size, from its own down to the item's
    // floor, at which it fits its box (wrapped, where the item wraps); at the
    // floor a text that still does not fit is condensed as little as makes it
    // fit, and only what does not fit condensed as far as it goes is cut,
    // with a notice.
    void fit(const Item& it, PlacedText& t) {
        const double smallest = std::min(it.font.pointSize, it.shrinkToPt > 0 ? it.shrinkToPt : it.font.pointSize);
        for (;;) {
            if (settle(t, it.wrap)) break;
            if (t.font.pointSize - ShrinkStep < smallest - Epsilon) {
                if (!condense(t, it.wrap)) cut(it, t);
                break;
            }
            t.font.pointSize -= ShrinkStep;
        }
        if (!t.cut && t.font.pointSize < it.font.pointSize && !it.shrinkNotice.isEmpty())
            notice({fieldOf(it), t.text, it.shrinkNotice.arg(t.font.pointSize)});
    }

    // Takes the lines of the text in its present font when they fit.
    bool settle(PlacedText& t, bool wrap) const {
        std::optional<QStringList> lines = arrange(t.text, t.font, t.box, wrap);
        if (!lines) return false;
        if (lines->size() > 1) t.lines = *lines;
        return true;
    }

    // The widest scale down to MinTextStretch at which the text fits; when
    // none does it is left at the narrowest, where a cut keeps the most.
    bool condense(PlacedText& t, bool wrap) const {
        if (t.font.vertical) return false;
        for (int stretch = t.font.stretch - StretchStep; stretch >= MinTextStretch; stretch -= StretchStep) {
            t.font.stretch = stretch;
            if (settle(t, wrap)) return true;
        }
        return false;
    }

    // The lines of `s` in `font` when they fit the box: one line, or with
    // `wrap` as many as its height holds, each broken where the next
    // character would pass the right edge.
    std::optional<QStringList> arrange(const QString& s, const FontSpec& font, const RectMm& box, bool wrap) const {
        if (font.vertical) {
            const double em = font.pointSize * 25.4 / 72.0;
            if (verticalLengthMm(s, font) > std::max(box.w, box.h) + Epsilon || em > std::min(box.w, box.h) + Epsilon)
                return std::nullopt;
            return QStringList{s};
        }
        const double lineHeight = measure_->lineHeightMm(font);
        if (lineHeight > box.h + Epsilon) return std::nullopt;
        if (measure_->widthMm(s, font) <= box.w + Epsilon) return QStringList{s};
        // A figure on two lines would read as two.
        if (!wrap || isFigure(s)) return std::nullopt;
        const auto most = static_cast<qsizetype>(std::floor((box.h + Epsilon) / lineHeight));
        QStringList lines;
        QString rest = s;
        while (!rest.isEmpty()) {
            if (lines.size() == most) return std::nullopt;
            const qsizetype n = longestFitting(rest, font, box.w);
            if (n == 0) return std::nullopt;
            lines << rest.left(n);
            rest = rest.mid(n);
        }
        return lines;
    }

    // Characters of `s` from its start that fit `width` (never half of a
    // surrogate pair).
    qsizetype longestFitting(const QString& s, const FontSpec& font, double width) const {
        std::vector<qsizetype> stops;  // where a line may end
        for (qsizetype i = 1; i <= s.size(); ++i)
            if (i == s.size() || !s[i].isLowSurrogate()) stops.push_back(i);
        std::size_t lo = 0, hi = stops.size();  // the first `lo` stops fit, those after `hi` do not
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (measure_->widthMm(s.left(stops[mid - 1]), font) <= width + Epsilon) lo = mid;
            else hi = mid - 1;
        }
        return lo == 0 ? 0 : stops[lo - 1];
    }

    // At the floor and still too long: as many lines as the box holds, the
    // last one cut. A figure is never cut to fewer digits (it would read as
    // another amount): it prints as "###".
    void cut(const Item& it, PlacedText& t) {
        const bool figure = isFigure(t.text);
        const QString s = figure ? QStringLiteral("###") : t.text;
        QStringList lines;
        if (t.font.vertical) {
            qsizetype n = s.size();
            while (n > 0 && verticalLengthMm(s.left(n), t.font) > std::max(t.box.w, t.box.h) + Epsilon) --n;
            lines << s.left(n);
        } else {
            const double lineHeight = measure_->lineHeightMm(t.font);
            const qsizetype most =
                it.wrap ? std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((t.box.h + Epsilon) / lineHeight)))
                        : 1;
            QString rest = s;
            while (!rest.isEmpty() && lines.size() < most) {
                const qsizetype n = longestFitting(rest, t.font, t.box.w);
                if (n == 0) break;
                lines << rest.left(n);
                rest = rest.mid(n);
            }
            if (lines.isEmpty()) lines << QString();
        }
        t.lines = lines;
        t.cut = true;
        const QString size = QString::number(t.font.pointSize);
        notice({fieldOf(it), t.text,
                figure ? QStringLiteral("%1 pt でも枠に収まらないため「###」と印刷します。").arg(size)
                       : QStringLiteral("%1 pt でも枠に収まらないため、途中までを印刷します。").arg(size)});
    }

    // An amount, a time, a date or a count.
    static bool isFigure(const QString& s) {
        static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9,.:/]*$"));
        return figure.match(s).hasMatch();
    }

    // The field a notice names: the printed expression, else the component.
    static QString fieldOf(const Item& it) { return it.value.label.isEmpty() ? it.name : it.value.label; }

    // Each notice once, however many pages repeat it.
    void notice(const Notice& n) {
        const QString text = noticeText(r_.title, n);
        if (!noticed_.contains(text)) {
            noticed_.insert(text);
            doc_.warnings << text;
        }
    }

    const Report& r_;
    const db::ResultSet& rows_;
    Context ctx_;
    EmMeasurer em_;
    const TextMeasurer* measure_;
    Document doc_;
    double footerHeight_ = 0;
    double bodyTop_ = 0;
    double y_ = 0;
    int column_ = 0;
    bool pageEmpty_ = true;
    bool pendingBreak_ = false;
    Row currentRow_;
    Row lastPlaced_;
    QSet<QString> noticed_;
};

}  // namespace

double verticalLengthMm(const QString& text, const FontSpec& font) {
    return font.pointSize * 25.4 / 72.0 * static_cast<double>(text.size());
}

Document layout(const LayoutInput& input) {
    static const db::ResultSet noRows;
    LayoutInput in = input;
    if (!in.rows) in.rows = &noRows;
    return Layouter(in).run();
}

Document layout(const Report& report, const db::ResultSet& rows, Context context, const TextMeasurer* measurer) {
    LayoutInput in;
    in.report = &report;
    in.rows = &rows;
    in.context = std::move(context);
    in.measurer = measurer;
    return layout(in);
}

}  // namespace report
