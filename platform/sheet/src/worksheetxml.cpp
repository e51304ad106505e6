/*
 * Edits a worksheet's XML in place by byte offset rather than through a parsed tree. The Reader
 * finds elements and attributes where they stand, and scanWorksheet records where the root,
 * dimension, sheetViews, column styles, rows and cells sit. The editing functions turn that layout
 * into Patches that splice new text between untouched bytes, so everything not patched is copied
 * through exactly as written. A layout stores offsets, not copies, so each call that takes one
 * must get the very bytes it was scanned from, not an edited result. Malformed input, unknown
 * entities and overlapping patches all raise an AutomationError through unreadable().
 */
#include "worksheetxml.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "rtl/errors.h"

namespace sheet::detail {
namespace {

// Every parse failure in this file ends here. Being [[noreturn]], it lets value-returning
// functions such as element() and declaration() end without a return.
[[noreturn]] void unreadable() { throw rtl::AutomationError("シートの XML を読めません"); }

struct Span {
    // A half-open byte range [begin, end) into the scanned text, held as offsets, so it only has
    // meaning against those same bytes.
    qsizetype begin = 0, end = 0;
};

struct Attribute {
    Span name;
    Span value;  // between the quotes, entities not resolved
};

// A start tag: "<name a="1">" or "<name/>".
struct Tag {
    Span whole;
    Span name;
    std::vector<Attribute> attributes;
    // True for "<name/>". Such a tag has no content and no end tag, and element() ends it at once.
    bool selfClosing = false;
};

struct Element {
    Tag tag;
    qsizetype contentEnd = 0;  // where the end tag starts; the tag's end when self-closing
    qsizetype end = 0;         // after the element
};

struct CellAt {
    Element element;
    int column = 0;  // 0: its address (or one before it) cannot be read
};

struct RowAt {
    Element element;
    // Taken from the row's r attribute, or one more than the previous row's number when r is
    // missing or not an integer.
    int number = 0;
    std::vector<CellAt> cells;
};

struct ColumnStyle {
    // An inclusive column range from a col element. A missing or unreadable bound gives 0, so such
    // an entry matches no column above 0.
    int min = 0, max = 0;
    QString style;
};

// Only the four XML whitespace bytes count; any other byte, non-ASCII included, belongs to a name.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads nodes of well-formed XML by position.
class Reader {
public:
    // Keeps a view, not a copy: the QByteArray must outlive the Reader, and every Span and offset
    // it returns indexes into it.
    explicit Reader(const QByteArray& xml) : text_(xml.constData(), static_cast<std::size_t>(xml.size())) {}

    // Comments, CDATA sections, processing instructions and declarations all come back as Other,
    // with only their end set.
    enum class Kind { Text, Start, End, Other };
    struct Node {
        Kind kind = Kind::Other;
        // The offset just past this node, where the next one starts.
        qsizetype end = 0;
        Tag tag;    // Start
        Span name;  // End
    };

    qsizetype size() const { return static_cast<qsizetype>(text_.size()); }
    std::string_view view(Span s) const {
        return text_.substr(static_cast<std::size_t>(s.begin), static_cast<std::size_t>(s.end - s.begin));
    }

    // Classifies the node starting at `at`, which must be below size(). With withAttributes false,
    // the attributes are still walked to find the tag's end but are not stored; element() scans
    // content this way.
    Node node(qsizetype at, bool withAttributes) const {
        Node n;
        // Anything not starting with '<' is text, running up to the next '<' or to the end of
        // input.
        if (text_[pos(at)] != '<') {
            n.kind = Kind::Text;
            const std::size_t next = text_.find('<', pos(at));
            n.end = next == std::string_view::npos ? size() : static_cast<qsizetype>(next);
            return n;
        }
        const std::string_view rest = text_.substr(pos(at));
        if (rest.starts_with("<!--")) return other(at, "-->");
        if (rest.starts_with("<![CDATA[")) return other(at, "]]>");
        if (rest.starts_with("<?")) return other(at, "?>");
        // Checked after the comment and CDATA forms, which also start with "<!".
        if (rest.starts_with("<!")) return declaration(at);
        if (rest.starts_with("</")) {
            n.kind = Kind::End;
            // The end tag's name runs from after "</" to whitespace or '>'; anything between it
            // and '>' is skipped.
            qsizetype i = at + 2;
            n.name.begin = i;
            while (i < size() && !isSpace(text_[pos(i)]) && text_[pos(i)] != '>') ++i;
            n.name.end = i;
            const std::size_t close = text_.find('>', pos(i));
            if (close == std::string_view::npos || n.name.end == n.name.begin) unreadable();
            n.end = static_cast<qsizetype>(close) + 1;
            return n;
        }
        n.kind = Kind::Start;
        n.tag = tag(at, withAttributes);
        n.end = n.tag.whole.end;
        return n;
    }

    // The element whose start tag is `t`, found to its end tag.
    Element element(const Tag& t) const {
        Element e;
        e.tag = t;
        if (t.selfClosing) {
            e.contentEnd = e.end = t.whole.end;
            return e;
        }
        // Nesting is counted from start and end tags alone, and only the end tag that brings depth
        // back to 0 is checked against the start tag's name. Example: in <a><b/><c></c></a>, <b/>
        // adds nothing, <c> raises depth to 2, </c> lowers it to 1, and </a> closes the element.
        int depth = 1;
        qsizetype i = t.whole.end;
        while (i < size()) {
            const Node n = node(i, false);
            if (n.kind == Kind::Start && !n.tag.selfClosing) {
                ++depth;
            } else if (n.kind == Kind::End && --depth == 0) {
                if (view(n.name) != view(t.name)) unreadable();
                e.contentEnd = i;
                e.end = n.end;
                return e;
            }
            i = n.end;
        }
        // The input ran out before a matching end tag.
        unreadable();
    }

    // The child elements of `parent`, in order.
    std::vector<Element> children(const Element& parent) const {
        // Text, comments and other nodes between children are skipped. Each child is jumped over
        // whole, so grandchildren never appear.
        std::vector<Element> out;
        qsizetype i = parent.tag.whole.end;
        while (i < parent.contentEnd) {
            const Node n = node(i, true);
            if (n.kind == Kind::Start) {
                out.push_back(element(n.tag));
                i = out.back().end;
            } else {
                i = n.end;
            }
        }
        return out;
    }

    // Returns the first start tag after any prolog. An end tag before it raises, and input with no
    // element at all gives nullopt.
    std::optional<Element> root() const {
        qsizetype i = 0;
        while (i < size()) {
            const Node n = node(i, true);
            if (n.kind == Kind::Start) return element(n.tag);
            if (n.kind == Kind::End) unreadable();
            i = n.end;
        }
        return std::nullopt;
    }

private:
    static std::size_t pos(qsizetype i) { return static_cast<std::size_t>(i); }

    // Ends an opaque node just after its terminator; the search starts past the two-byte opener.
    Node other(qsizetype at, std::string_view terminator) const {
        const std::size_t close = text_.find(terminator, pos(at) + 2);
        if (close == std::string_view::npos) unreadable();
        Node n;
        n.end = static_cast<qsizetype>(close) + static_cast<qsizetype>(terminator.size());
        return n;
    }

    // <!DOCTYPE ...> with an internal subset in brackets and quoted literals.
    Node declaration(qsizetype at) const {
        // Quotes and bracket depth are tracked so that a '>' inside a quoted literal or the
        // internal subset does not end the declaration. In <!DOCTYPE d [<!ENTITY e "x>y">]>, the
        // first two '>' are passed over and the last one ends it.
        int brackets = 0;
        char quote = 0;
        for (std::size_t i = pos(at) + 2; i < text_.size(); ++i) {
            const char c = text_[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                Node n;
                n.end = static_cast<qsizetype>(i) + 1;
                return n;
            }
        }
        unreadable();
    }

    Tag tag(qsizetype at, bool withAttributes) const {
        Tag t;
        t.whole.begin = at;
        qsizetype i = at + 1;
        // Yields '\0' past the end, so lookahead such as c(i + 1) stays in range and the scanning
        // loops stop there.
        auto c = [&](qsizetype k) { return k < size() ? text_[pos(k)] : '\0'; };
        auto skipSpace = [&] {
            while (isSpace(c(i))) ++i;
        };
        t.name.begin = i;
        while (i < size() && !isSpace(c(i)) && c(i) != '>' && c(i) != '/') ++i;
        t.name.end = i;
        if (t.name.end == t.name.begin) unreadable();
        for (;;) {
            skipSpace();
            if (i >= size()) unreadable();
            if (c(i) == '>') {
                t.whole.end = i + 1;
                return t;
            }
            if (c(i) == '/') {
                // A '/' is accepted only directly before '>'.
                if (c(i + 1) != '>') unreadable();
                t.selfClosing = true;
                t.whole.end = i + 2;
                return t;
            }
            Attribute a;
            a.name.begin = i;
            while (i < size() && !isSpace(c(i)) && c(i) != '=' && c(i) != '>' && c(i) != '/') ++i;
            a.name.end = i;
            skipSpace();
            // Every attribute needs a non-empty name followed by '='; bare attributes raise.
            if (c(i) != '=' || a.name.end == a.name.begin) unreadable();
            ++i;
            skipSpace();
            const char quote = c(i);
            if (quote != '"' && quote != '\'') unreadable();
            // The value ends at the next quote of the same kind, so the other kind may appear
            // inside it. Entities stay unresolved until decoded() reads the value.
            const std::size_t close = text_.find(quote, pos(i) + 1);
            if (close == std::string_view::npos) unreadable();
            a.value = {i + 1, static_cast<qsizetype>(close)};
            i = static_cast<qsizetype>(close) + 1;
            // Attributes are parsed either way, because that is how the end of the tag is found.
            if (withAttributes) t.attributes.push_back(a);
        }
    }

    std::string_view text_;
};

// Strips the prefix up to the first colon, so elements match whatever prefix the file uses;
// "x:row" gives "row".
std::string_view localName(std::string_view qname) {
    const std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// "x:" for "x:row", "" for "row".
QByteArray prefixOf(std::string_view qname) {
    const std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? QByteArray() : QByteArray(qname.data(), static_cast<qsizetype>(colon + 1));
}

QByteArray bytes(std::string_view v) { return QByteArray(v.data(), static_cast<qsizetype>(v.size())); }

// An attribute value with its entity and character references resolved.
QString decoded(std::string_view raw) {
    // Fast path: with no '&' present, the raw bytes are the value, read as UTF-8.
    if (raw.find('&') == std::string_view::npos)
        return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    QString out;
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t amp = raw.find('&', i);
        const std::size_t plainEnd = amp == std::string_view::npos ? raw.size() : amp;
        out += QString::fromUtf8(raw.data() + i, static_cast<qsizetype>(plainEnd - i));
        if (amp == std::string_view::npos) break;
        // A '&' with no later ';' raises.
        const std::size_t semi = raw.find(';', amp);
        if (semi == std::string_view::npos) unreadable();
        const std::string_view entity = raw.substr(amp + 1, semi - amp - 1);
        // Only the five predefined entities are known; any other named entity raises.
        if (entity == "lt") out += u'<';
        else if (entity == "gt") out += u'>';
        else if (entity == "amp") out += u'&';
        else if (entity == "quot") out += u'"';
        else if (entity == "apos") out += u'\'';
        else if (entity.starts_with('#')) {
            bool ok = false;
            const QString digits = QString::fromLatin1(entity.data() + 1, static_cast<qsizetype>(entity.size() - 1));
            // Character references are decimal, or hexadecimal after a lowercase 'x': "&#65;" and
            // "&#x41;" both give 'A'. Anything toUInt cannot read raises.
            const uint code = digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
            if (!ok) unreadable();
            const char32_t ch = code;
            out += QString::fromUcs4(&ch, 1);
        } else {
            unreadable();
        }
        i = semi + 1;
    }
    return out;
}

// Matches the name as written, prefix included. The result points into t.attributes and is valid
// while the Tag lives. A tag read without attributes never matches.
const Attribute* findAttribute(const Reader& r, const Tag& t, std::string_view name) {
    for (const Attribute& a : t.attributes)
        if (r.view(a.name) == name) return &a;
    return nullptr;
}

// A missing attribute and an empty one both give an empty string.
QString attributeValue(const Reader& r, const Tag& t, std::string_view name) {
    const Attribute* a = findAttribute(r, t, name);
    return a ? decoded(r.view(a->value)) : QString();
}

// The fallback is used when the attribute is missing or its decoded value is not an integer, as
// with r="" or r="abc".
int intAttribute(const Reader& r, const Tag& t, std::string_view name, int fallback) {
    bool ok = false;
    const int v = attributeValue(r, t, name).toInt(&ok);
    return ok ? v : fallback;
}

QByteArray escapedText(const QString& text) {
    QByteArray out = text.toUtf8();
    if (!out.contains('&') && !out.contains('<') && !out.contains('>')) return out;
    // '&' is replaced first; doing it after '<' would turn the new "&lt;" into "&amp;lt;".
    out.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    return out;
}

QByteArray escapedAttribute(const QString& value) {
    QByteArray out = escapedText(value);
    // Double quotes are escaped to suit the double-quoted form written here. Tab, newline and
    // carriage return become character references, so attribute-value normalization does not turn
    // them into spaces when the file is read.
    return out.replace("\"", "&quot;").replace("\t", "&#9;").replace("\n", "&#10;").replace("\r", "&#13;");
}

// A start tag written anew: the attributes named in `drop` left out, those of
// `add` appended; `open` writes "<name ...>" even for a self-closing tag.
QByteArray rewrittenTag(const Reader& r, const Tag& t, std::initializer_list<std::string_view> drop,
                        const std::vector<std::pair<QByteArray, QString>>& add, bool open) {
    // Kept attributes are copied byte for byte with their own quoting, each after a single space.
    // Added ones follow at the end, so a dropped-and-added attribute moves to the end of the tag.
    QByteArray out = "<" + bytes(r.view(t.name));
    for (const Attribute& a : t.attributes) {
        // Matching uses the name as written, so a prefixed attribute must be listed with its
        // prefix.
        if (std::find(drop.begin(), drop.end(), r.view(a.name)) != drop.end()) continue;
        out += ' ';
        out += bytes(r.view({a.name.begin, a.value.end + 1}));  // name="value" as written
    }
    for (const auto& [name, value] : add) out += " " + name + "=\"" + escapedAttribute(value) + "\"";
    // With open set, a self-closing tag gets '>', and the caller must supply the content and the
    // end tag.
    out += t.selfClosing && !open ? "/>" : ">";
    return out;
}

QByteArray endTag(const Reader& r, const Tag& t) { return "</" + bytes(r.view(t.name)) + ">"; }

// Replaces bytes [begin, end) of the original text; begin == end is a pure insertion.
struct Patch {
    qsizetype begin = 0, end = 0;
    QByteArray text;
};

// `xml` with each patch's stretch replaced by its text. Patches do not
// overlap; an insertion (an empty stretch) goes before a replacement that
// starts where it stands.
QByteArray patched(const QByteArray& xml, std::vector<Patch> patches) {
    // Sorting by begin and then end puts an insertion before a replacement that starts at the same
    // offset. stable_sort keeps several insertions at one offset in the order they were pushed.
    std::stable_sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    // The original size plus all new text is an upper bound, since replaced stretches give bytes
    // back.
    qsizetype extra = 0;
    for (const Patch& p : patches) extra += p.text.size();
    QByteArray out;
    out.reserve(xml.size() + extra);
    qsizetype cursor = 0;
    for (const Patch& p : patches) {
        // A patch that starts before the previous one ended overlaps it, and raises instead of
        // duplicating or reordering bytes.
        if (p.begin < cursor) unreadable();
        out.append(xml.constData() + cursor, p.begin - cursor);
        out += p.text;
        cursor = p.end;
    }
    out.append(xml.constData() + cursor, xml.size() - cursor);
    return out;
}

// A patch putting `inner` at the end of element `e`'s content; a
// self-closing element is opened for it.
Patch appendInside(const Reader& r, const Element& e, const QByteArray& inner) {
    // Inserting at contentEnd, just before the end tag, keeps any existing content ahead of the
    // new text.
    if (!e.tag.selfClosing) return {e.contentEnd, e.contentEnd, inner};
    // A self-closing element is replaced whole by an open tag, the new content and a matching end
    // tag. For example, <x:sheetData/> becomes <x:sheetData>…</x:sheetData>.
    return {e.tag.whole.begin, e.tag.whole.end, rewrittenTag(r, e.tag, {}, {}, true) + inner + endTag(r, e.tag)};
}

}  // namespace

// Byte positions of the parts of one worksheet that the edits touch, found once by scanWorksheet.
// Only the first dimension, sheetViews, cols and sheetData child of the root are recorded.
struct WorksheetLayout {
    Element root;
    std::optional<Element> dimension, sheetViews, sheetData;
    std::vector<Element> views;        // the sheetView elements of sheetViews
    bool viewMarked = false;           // one of them has a tabSelected attribute
    std::optional<qsizetype> viewsAt;  // where a missing sheetViews goes; none: at the end
    // Taken in file order from the first cols element; where ranges overlap, impliedStyle lets the
    // later entry win.
    std::vector<ColumnStyle> columnStyles;
    // Kept in file order. Lookups in checkCellPath and writeCells rely on row numbers ascending
    // along it.
    std::vector<RowAt> rows;
};

LayoutPtr scanWorksheet(const QByteArray& xml) {
    const Reader r(xml);
    auto layout = std::make_shared<WorksheetLayout>();
    const std::optional<Element> root = r.root();
    if (!root) unreadable();
    layout->root = *root;
    std::optional<Element> cols;
    for (const Element& e : r.children(*root)) {
        // Only the first child of each kind is kept. viewsAt is set by the first child that is
        // neither sheetPr nor dimension, whatever it is; if only those two are present, it stays
        // unset.
        const std::string_view name = localName(r.view(e.tag.name));
        // sheetViews comes after sheetPr and dimension, before the rest.
        if (!layout->viewsAt && name != "sheetPr" && name != "dimension") layout->viewsAt = e.tag.whole.begin;
        if (name == "dimension" && !layout->dimension) layout->dimension = e;
        else if (name == "sheetViews" && !layout->sheetViews) layout->sheetViews = e;
        else if (name == "cols" && !cols) cols = e;
        else if (name == "sheetData" && !layout->sheetData) layout->sheetData = e;
    }
    if (layout->sheetViews) {
        for (const Element& v : r.children(*layout->sheetViews)) {
            if (localName(r.view(v.tag.name)) != "sheetView") continue;
            layout->views.push_back(v);
            // Presence alone counts, so tabSelected="0" also marks the views.
            if (findAttribute(r, v.tag, "tabSelected")) layout->viewMarked = true;
        }
    }
    if (cols) {
        for (const Element& c : r.children(*cols)) {
            if (localName(r.view(c.tag.name)) != "col") continue;
            layout->columnStyles.push_back({intAttribute(r, c.tag, "min", 0), intAttribute(r, c.tag, "max", 0),
                                            attributeValue(r, c.tag, "style")});
        }
    }
    if (layout->sheetData) {
        // A missing address falls back to one more than the previous one. Three rows with no r are
        // numbered 1, 2 and 3, and a row without r after r="5" gets 6.
        int impliedRow = 0;
        for (const Element& e : r.children(*layout->sheetData)) {
            if (localName(r.view(e.tag.name)) != "row") continue;
            RowAt row;
            row.element = e;
            row.number = impliedRow = intAttribute(r, e.tag, "r", impliedRow + 1);
            int impliedColumn = 0;
            for (const Element& c : r.children(e)) {
                if (localName(r.view(c.tag.name)) != "c") continue;
                int column = 0;
                if (const Attribute* a = findAttribute(r, c.tag, "r")) {
                    try {
                        // An address that parseCell rejects leaves the column at 0 instead of
                        // failing the scan. checkCellPath raises for it later, and only when a
                        // write must pass that cell.
                        column = parseCell(decoded(r.view(a->value)).toStdString()).column;
                    } catch (const rtl::AutomationError&) {
                        column = 0;
                    }
                } else if (impliedColumn > 0 || row.cells.empty()) {
                    column = impliedColumn + 1;
                }
                impliedColumn = column;
                row.cells.push_back({c, column});
            }
            layout->rows.push_back(std::move(row));
        }
    }
    return layout;
}

// Without sheetData there is nowhere to put cells, and writeCells raises.
bool hasCellArea(const WorksheetLayout& layout) { return layout.sheetData.has_value(); }

void checkCellPath(const WorksheetLayout& layout, const QByteArray& xml, const CellRef& ref) {
    // Raises when a cell in ref's row that comes before the first cell at or past ref.column has
    // an unknown column, because no position for ref could be chosen past it. Otherwise it returns
    // quietly, also when no row has ref's number.
    for (const RowAt& row : layout.rows) {
        if (row.number < ref.row) continue;
        // Rows ascend, so once ref.row is passed, that row does not exist yet.
        if (row.number > ref.row) return;
        const Reader r(xml);
        for (const CellAt& c : row.cells) {
            if (c.column == 0) {
                // The same error the address itself raises.
                parseCell(attributeValue(r, c.element.tag, "r").toStdString());
                // Reached when the address parses or is missing, which means the 0 came from an
                // earlier unreadable cell.
                unreadable();
            }
            if (c.column >= ref.column) return;
        }
        return;
    }
}

namespace {

// The content of a written cell, in the cell's namespace prefix.
QByteArray cellContent(const QByteArray& prefix, const CellValue& v) {
    // A non-text value is written as the v element's text, changed only by escaping.
    if (!v.text) return "<" + prefix + "v>" + escapedText(v.value) + "</" + prefix + "v>";
    // xml:space="preserve" is added only when the value has leading or trailing whitespace: " a"
    // gets it, "a b" does not.
    const QByteArray space = v.value != v.value.trimmed() ? " xml:space=\"preserve\"" : "";
    return "<" + prefix + "is><" + prefix + "t" + space + ">" + escapedText(v.value) + "</" + prefix + "t></" + prefix +
           "is>";
}

// The style a cell the template leaves out takes: its row's when the row
// has a format of its own, else its column's.
QString impliedStyle(const WorksheetLayout& layout, const QString& rowStyle, int column) {
    // The row style wins. Otherwise the last col entry whose range holds the column is used,
    // because the loop keeps overwriting. With entries 1..5 style 2 and 3..3 style 7, column 3
    // without a row style gets "7".
    QString style = rowStyle;
    if (style.isEmpty()) {
        for (const ColumnStyle& c : layout.columnStyles)
            if (c.min <= column && column <= c.max) style = c.style;
    }
    // Style "0" counts as no style, so no s attribute is written for it.
    return style.isEmpty() || style == QLatin1String("0") ? QString() : style;
}

QByteArray newCell(const WorksheetLayout& layout, const QByteArray& prefix, const QString& rowStyle, int row,
                   int column, const CellValue& v) {
    // A new cell always carries its r address; t is written only for inline text.
    QByteArray out = "<" + prefix + "c r=\"" + QByteArray::fromStdString(cellName({column, row})) + "\"";
    if (const QString style = impliedStyle(layout, rowStyle, column); !style.isEmpty())
        out += " s=\"" + escapedAttribute(style) + "\"";
    if (v.text) out += " t=\"inlineStr\"";
    return out + ">" + cellContent(prefix, v) + "</" + prefix + "c>";
}

QByteArray rewrittenCell(const Reader& r, const WorksheetLayout& layout, const Element& cell, const QString& rowStyle,
                         int row, int column, const CellValue& v) {
    const Tag& t = cell.tag;
    std::vector<std::pair<QByteArray, QString>> add{{"r", QString::fromStdString(cellName({column, row}))}};
    // An existing s is kept as written; the implied style is added only to a cell that had none.
    if (!findAttribute(r, t, "s")) {
        if (const QString style = impliedStyle(layout, rowStyle, column); !style.isEmpty())
            add.emplace_back("s", style);
    }
    if (v.text) add.emplace_back("t", QStringLiteral("inlineStr"));
    const QByteArray prefix = prefixOf(r.view(t.name));
    // r and t are replaced and other attributes are kept. The old content, such as a formula or
    // cached value, is not copied, so the cell holds only the new value.
    return rewrittenTag(r, t, {"r", "t"}, add, true) + cellContent(prefix, v) + endTag(r, t);
}

// A row element written anew with its cells, in column order.
QByteArray rewrittenRow(const Reader& r, const WorksheetLayout& layout, const RowAt& row,
                        const std::map<int, CellValue>& cells) {
    const Tag& t = row.element.tag;
    // A row's s passes to its cells only when customFormat is "1".
    const QString rowStyle =
        attributeValue(r, t, "customFormat") == QLatin1String("1") ? attributeValue(r, t, "s") : QString();
    const QByteArray prefix = prefixOf(r.view(t.name));
    // Each cell goes where the first cell at or after its column stands.
    std::vector<std::vector<int>> before(row.cells.size());
    std::vector<const CellValue*> replaced(row.cells.size(), nullptr);
    // Example: existing cells at columns 2 and 5, with writes to 1, 5 and 7. Column 1 goes before
    // cell 0, column 5 replaces cell 1, and column 7 is appended. A cell with column 0 never stops
    // the search.
    std::vector<int> appended;
    for (const auto& [column, value] : cells) {
        std::size_t k = 0;
        while (k < row.cells.size() && row.cells[k].column < column) ++k;
        if (k == row.cells.size()) appended.push_back(column);
        else if (row.cells[k].column == column) replaced[k] = &value;
        else before[k].push_back(column);
    }
    // "spans" is a hint only; it may no longer hold.
    QByteArray out = rewrittenTag(r, t, {"spans"}, {}, true);
    // Bytes between cells, such as whitespace, are carried over by moving the cursor from one
    // cell's end to the next cell's start.
    qsizetype cursor = t.whole.end;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        const Element& c = row.cells[k].element;
        out += bytes(r.view({cursor, c.tag.whole.begin}));
        for (int column : before[k]) out += newCell(layout, prefix, rowStyle, row.number, column, cells.at(column));
        if (replaced[k]) out += rewrittenCell(r, layout, c, rowStyle, row.number, row.cells[k].column, *replaced[k]);
        else out += bytes(r.view({c.tag.whole.begin, c.end}));
        cursor = c.end;
    }
    // Whatever follows the last cell, up to the end tag, stays ahead of the appended cells.
    out += bytes(r.view({cursor, row.element.contentEnd}));
    for (int column : appended) out += newCell(layout, prefix, rowStyle, row.number, column, cells.at(column));
    return out + endTag(r, t);
}

QByteArray createdRow(const WorksheetLayout& layout, const QByteArray& prefix, int number,
                      const std::map<int, CellValue>& cells) {
    // A new row carries only r and its cells. With no row style, its cells take column styles
    // alone.
    QByteArray out = "<" + prefix + "row r=\"" + QByteArray::number(number) + "\">";
    for (const auto& [column, value] : cells) out += newCell(layout, prefix, QString(), number, column, value);
    return out + "</" + prefix + "row>";
}

// The used range taking in every written cell. A range that cannot be read
// gives way to the written cells' own: the single cell's address, or the
// range from the first to the last.
QString grownRange(const QString& range, const CellWrites& writes) {
    std::optional<CellRef> lo, hi;
    try {
        // An address without ':' counts as a one-cell range; if either bound fails to parse, both
        // are dropped.
        const QStringList bounds = range.split(u':');
        lo = parseCell(bounds.value(0).toStdString());
        hi = bounds.size() > 1 ? parseCell(bounds.value(1).toStdString()) : *lo;
    } catch (const rtl::AutomationError&) {
        lo.reset();
        hi.reset();
    }
    const bool readable = lo.has_value();
    std::size_t cells = 0;
    for (const auto& [row, columns] : writes) {
        for (const auto& [column, value] : columns) {
            ++cells;
            const CellRef at{column, row};
            // The box widens one written cell at a time: "B2:C3" with a write at A5 gives "A2:C5".
            lo = lo ? CellRef{std::min(lo->column, column), std::min(lo->row, row)} : at;
            hi = hi ? CellRef{std::max(hi->column, column), std::max(hi->row, row)} : at;
        }
    }
    // Reached only when the range is unreadable and nothing is written; the range is returned as
    // it was.
    if (!lo) return range;
    // A single written cell on an unreadable range gives just its address. Otherwise the result is
    // "first:last", even when both ends are the same cell.
    if (!readable && cells == 1) return QString::fromStdString(cellName(*lo));
    return QString::fromStdString(cellName(*lo) + ":" + cellName(*hi));
}

}  // namespace

QByteArray writeCells(const QByteArray& xml, const WorksheetLayout& layout, const CellWrites& writes) {
    // No writes returns the text unchanged, even if sheetData is missing.
    if (writes.empty()) return xml;
    if (!layout.sheetData) unreadable();
    const Reader r(xml);
    // All patches are computed against the unmodified bytes and applied in one pass, so the
    // layout's offsets hold while they are built.
    std::vector<Patch> patches;
    // New rows take sheetData's prefix, so an x:sheetData gets x:row children.
    const QByteArray rowPrefix = prefixOf(r.view(layout.sheetData->tag.name));
    // Each row goes where the first row at or after its number stands.
    std::vector<QByteArray> before(layout.rows.size());
    QByteArray appended;
    for (const auto& [number, cells] : writes) {
        std::size_t k = 0;
        while (k < layout.rows.size() && layout.rows[k].number < number) ++k;
        if (k == layout.rows.size()) {
            appended += createdRow(layout, rowPrefix, number, cells);
        } else if (layout.rows[k].number == number) {
            const Element& e = layout.rows[k].element;
            patches.push_back({e.tag.whole.begin, e.end, rewrittenRow(r, layout, layout.rows[k], cells)});
        } else {
            // Several new rows bound for the same spot are joined in the order writes yields them.
            before[k] += createdRow(layout, rowPrefix, number, cells);
        }
    }
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (before[k].isEmpty()) continue;
        const qsizetype at = layout.rows[k].element.tag.whole.begin;
        // This insertion and a rewrite of the same row both start at that row's tag; patched()
        // puts the insertion first.
        patches.push_back({at, at, before[k]});
    }
    if (!appended.isEmpty()) patches.push_back(appendInside(r, *layout.sheetData, appended));

    if (layout.dimension) {
        const Tag& t = layout.dimension->tag;
        // The dimension's ref is widened to cover every write and moves to the end of the tag. A
        // sheet without a dimension element does not get one.
        const QString range = grownRange(attributeValue(r, t, "ref"), writes);
        patches.push_back({t.whole.begin, t.whole.end, rewrittenTag(r, t, {"ref"}, {{"ref", range}}, false)});
    }
    return patched(xml, std::move(patches));
}

QByteArray withoutSelectedTabs(const QByteArray& xml, const WorksheetLayout& layout) {
    const Reader r(xml);
    std::vector<Patch> patches;
    // Removes tabSelected, whatever its value, from every sheetView that has it, and leaves the
    // rest of each tag as written.
    for (const Element& v : layout.views) {
        if (!findAttribute(r, v.tag, "tabSelected")) continue;
        patches.push_back({v.tag.whole.begin, v.tag.whole.end, rewrittenTag(r, v.tag, {"tabSelected"}, {}, false)});
    }
    return patches.empty() ? xml : patched(xml, std::move(patches));
}

QByteArray withTabSelected(const QByteArray& xml, const WorksheetLayout& layout, bool selected) {
    const Reader r(xml);
    std::vector<Patch> patches;
    // Without sheetViews, clearing needs no change. Selecting creates a sheetViews with one
    // selected view, either at viewsAt or at the end of the root.
    if (!layout.sheetViews) {
        if (!selected) return xml;
        const QByteArray prefix = prefixOf(r.view(layout.root.tag.name));
        const QByteArray views = "<" + prefix + "sheetViews><" + prefix +
                                 "sheetView workbookViewId=\"0\" tabSelected=\"1\"/></" + prefix + "sheetViews>";
        if (layout.viewsAt) patches.push_back({*layout.viewsAt, *layout.viewsAt, views});
        else patches.push_back(appendInside(r, layout.root, views));
        return patched(xml, std::move(patches));
    }
    if (layout.views.empty()) {
        // A sheetViews that holds no sheetView gets one, marked only when selecting.
        const QByteArray prefix = prefixOf(r.view(layout.sheetViews->tag.name));
        patches.push_back(appendInside(r, *layout.sheetViews,
                                       "<" + prefix + "sheetView workbookViewId=\"0\"" +
                                           (selected ? QByteArray(" tabSelected=\"1\"") : QByteArray()) + "/>"));
        return patched(xml, std::move(patches));
    }
    for (std::size_t k = 0; k < layout.views.size(); ++k) {
        const Tag& t = layout.views[k].tag;
        // Only the first view is marked, with any old value replaced. Every other view that has
        // tabSelected loses it, and when clearing the first view loses it too.
        if (selected && k == 0) {
            patches.push_back(
                {t.whole.begin, t.whole.end, rewrittenTag(r, t, {"tabSelected"}, {{"tabSelected", "1"}}, false)});
        } else if (findAttribute(r, t, "tabSelected")) {
            patches.push_back({t.whole.begin, t.whole.end, rewrittenTag(r, t, {"tabSelected"}, {}, false)});
        }
    }
    return patches.empty() ? xml : patched(xml, std::move(patches));
}

bool tabIsClear(const WorksheetLayout& layout) {
    // Clear means no view is marked: either there is no sheetViews at all, or there is at least
    // one sheetView and none carries tabSelected. An empty sheetViews does not count as clear.
    if (!layout.sheetViews) return true;
    return !layout.views.empty() && !layout.viewMarked;
}

}  // namespace sheet::detail
