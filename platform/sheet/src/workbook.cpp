#include "sheet/workbook.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>

#include "package.h"
#include "rtl/errors.h"
#include "sheet/cellref.h"
#include "worksheetxml.h"

namespace sheet {
namespace {

namespace fs = std::filesystem;
using detail::Part;

constexpr const char* kWorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kOfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kCalcChainType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr const char* kContentTypesPart = "[Content_Types].xml";

[[noreturn]] void fail(const std::string& text) { throw rtl::AutomationError(text); }

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& q) { return q.toStdString(); }

// Element names are compared without their namespace prefix, so parts
// written with a prefix ("x:sheet") read the same as the usual ones.
QString localName(const QDomElement& e) {
    const QString tag = e.tagName();
    const qsizetype colon = tag.indexOf(u':');
    return colon < 0 ? tag : tag.mid(colon + 1);
}

QString prefixOf(const QDomElement& e) {
    const QString tag = e.tagName();
    const qsizetype colon = tag.indexOf(u':');
    return colon < 0 ? QString() : tag.left(colon);
}

QDomElement child(const QDomElement& parent, const QString& name) {
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localName(e) == name) return e;
    return {};
}

std::vector<QDomElement> children(const QDomElement& parent, const QString& name) {
    std::vector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (localName(e) == name) out.push_back(e);
    return out;
}

// A new element in the same namespace prefix as `parent`.
QDomElement makeElement(QDomDocument& doc, const QDomElement& parent, const QString& name) {
    const QString prefix = prefixOf(parent);
    return doc.createElement(prefix.isEmpty() ? name : prefix + u':' + name);
}

// The attribute holding a relationship id ("r:id" under whatever prefix).
QString relIdAttribute(const QDomElement& e) {
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        QString name = attrs.item(i).nodeName();
        if (name.endsWith(QStringLiteral(":id"))) return name;
    }
    return {};
}

std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string fileOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? part : part.substr(slash + 1);
}

std::string relsPartOf(const std::string& part) { return folderOf(part) + "_rels/" + fileOf(part) + ".rels"; }

// A relationship target taken against the folder of its source part.
std::string resolveTarget(const std::string& sourcePart, const std::string& target) {
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folderOf(sourcePart) + target;
    std::vector<std::string> segments;
    std::size_t from = 0;
    while (from <= joined.size()) {
        const std::size_t slash = joined.find('/', from);
        const std::string seg = joined.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    std::string out;
    for (const std::string& seg : segments) out += (out.empty() ? "" : "/") + seg;
    return out;
}

// Sheet names in references: quoted unless plain letters, digits and
// underscores not starting with a digit; an apostrophe is doubled.
std::string quoteSheetName(const std::string& name) {
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) plain = false;
    if (plain) return name;
    std::string quoted = "'";
    for (char c : name) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

// Rewrites the sheet references of a defined name's formula ("Sheet1!$A$1:$B$2",
// "'Sheet1'!$A:$H,'Sheet1'!$1:$7") from sheet `from` to sheet `to`.
std::string retargetFormula(const std::string& formula, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t i = 0;
    const auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    while (i < formula.size()) {
        if (formula[i] == '\'') {
            std::string name;
            std::size_t j = i + 1;
            for (; j < formula.size(); ++j) {
                if (formula[j] == '\'') {
                    if (j + 1 < formula.size() && formula[j + 1] == '\'') {
                        name += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                name += formula[j];
            }
            const std::size_t end = std::min(j + 1, formula.size());
            if (end < formula.size() && formula[end] == '!' && name == from) out += quoteSheetName(to);
            else out += formula.substr(i, end - i);
            i = end;
        } else if (isNameChar(formula[i]) && (i == 0 || !isNameChar(formula[i - 1]))) {
            std::size_t j = i;
            while (j < formula.size() && isNameChar(formula[j])) ++j;
            const std::string word = formula.substr(i, j - i);
            out += (j < formula.size() && formula[j] == '!' && word == from) ? quoteSheetName(to) : word;
            i = j;
        } else {
            out += formula[i++];
        }
    }
    return out;
}

std::string numberText(double value) {
    if (!std::isfinite(value)) fail("セルに書き込めない数値です");
    if (value == 0) value = 0;  // no "-0"
    // Plain decimals for the values a sheet usually holds ("300000", not "3e+05").
    const double magnitude = std::fabs(value);
    const auto format = (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15)) ? std::chars_format::fixed
                                                                                    : std::chars_format::general;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

// XML 1.0 cannot carry most control characters; they are dropped.
QString xmlSafe(const std::string& text) {
    QString out = q(text);
    out.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; });
    return out;
}

int intAttribute(const QDomElement& e, const QString& name, int fallback) {
    bool ok = false;
    const int v = e.attribute(name).toInt(&ok);
    return ok ? v : fallback;
}

}  // namespace

// Where a sheet position of the workbook part points (a defined name's
// localSheetId, the active and the first visible tab). It follows its sheet
// as copies go in before it and is written out on saving.
struct SheetRef {
    enum Kind { None, Sheet, Beyond } kind = None;  // Beyond: a position past the last sheet
    int value = 0;                                  // the sheet's id, or how far past the last
};

struct Workbook::Impl {
    std::string sourcePath;
    std::vector<Part> parts;
    std::unordered_map<std::string, std::size_t> partIndex;  // name -> position in `parts`
    std::map<std::string, QDomDocument> docs;  // the package's own parts parsed for editing; never a worksheet
    std::string workbookPart;

    // The sheets by id in the order they came (an id is never reused),
    // `order` their ids in workbook order.
    struct Sheet {
        std::string name;
        QDomElement element;  // its entry in the workbook part
        std::string part;     // found when first needed
        bool ready = false;   // `part` found and its XML checked
    };
    std::vector<Sheet> sheets;
    std::vector<int> order;
    std::unordered_map<std::string, int> idByName;
    QSet<QString> foldedNames;  // sheet names compare without case
    QDomElement sheetList;
    int maxSheetId = 0;

    std::vector<std::pair<QDomElement, SheetRef>> localNames;  // defined names of one sheet
    QDomElement definedNames;
    QDomElement bookView;  // bookViews/workbookView, when there is one
    SheetRef activeTab, firstSheet;
    bool selectionPending = false;  // activate() was called: tabs are marked on saving

    // The workbook's relationships by id; a new id is the largest number + 1.
    bool relsIndexed = false;
    QHash<QString, QDomElement> relById;
    long long maxRelNumber = 0;
    // Content type overrides by part name ("/xl/worksheets/sheet1.xml").
    bool typesIndexed = false;
    QHash<QString, QString> overrideTypes;
    // Per folder, the number below which every sheet<n>.xml is taken.
    std::map<std::string, int> freeSheetNumber;

    // Worksheet XML: its layout (dropped once the bytes change) and whether
    // its tabs are known to carry no selection.
    struct SheetXml {
        detail::LayoutPtr layout;
        bool clearTabs = false;
    };
    std::unordered_map<std::string, SheetXml> sheetXml;
    // What a copy of a sheet starts from: its XML with no tab selected.
    struct CopySource {
        QByteArray xml;
        detail::LayoutPtr layout;
        bool clearTabs = false;
    };
    std::unordered_map<std::string, CopySource> copySources;

    // The one sheet being written: its cells wait here until another sheet
    // is written, copied from or the workbook saved, then go into its XML
    // in one pass.
    std::string openPart;
    detail::CellWrites pending;

    Part* findPart(const std::string& name) {
        const auto it = partIndex.find(name);
        return it == partIndex.end() ? nullptr : &parts[it->second];
    }

    void addPart(const std::string& name, const QByteArray& data) {
        partIndex[name] = parts.size();
        parts.push_back({name, data});
    }

    void reindexParts() {
        partIndex.clear();
        for (std::size_t i = 0; i < parts.size(); ++i) partIndex[parts[i].name] = i;
    }

    QDomDocument& doc(const std::string& name) {
        auto it = docs.find(name);
        if (it != docs.end()) return it->second;
        Part* part = findPart(name);
        if (!part) fail("ブックの部品 '" + name + "' がありません");
        QDomDocument d;
        QString error;
        int line = 0;
        if (!d.setContent(part->data, false, &error, &line))
            fail("ブックの部品 '" + name + "' を読めません: " + s(error));
        return docs.emplace(name, std::move(d)).first->second;
    }

    QDomElement root(const std::string& name) { return doc(name).documentElement(); }

    // A part as it is to be saved.
    QByteArray bytesOf(const Part& p) const {
        const auto it = docs.find(p.name);
        return it != docs.end() ? it->second.toByteArray(-1) : p.data;
    }

    std::string workbookRelsPart() const { return relsPartOf(workbookPart); }

    void indexSheets();
    void indexRelationships();
    void indexContentTypes();

    int idOf(const std::string& name) const {
        const auto it = idByName.find(name);
        if (it == idByName.end()) fail("シート '" + name + "' がありません");
        return it->second;
    }

    int position(int id) const { return static_cast<int>(std::find(order.begin(), order.end(), id) - order.begin()); }

    int resolve(const SheetRef& ref) const {
        return ref.kind == SheetRef::Sheet ? position(ref.value) : static_cast<int>(order.size()) + ref.value;
    }

    SheetRef refAt(int index) const {
        if (index < 0) return {};
        if (index < static_cast<int>(order.size())) return {SheetRef::Sheet, order[static_cast<std::size_t>(index)]};
        return {SheetRef::Beyond, index - static_cast<int>(order.size())};
    }

    const std::string& sheetPart(int id);
    SheetXml& worksheet(const std::string& part);
    const CopySource& copySource(const std::string& part);
    void replaceXml(const std::string& part, QByteArray xml, detail::LayoutPtr layout, bool clearTabs);
    void flush();
    void markTabs();
    void writePositions();
    void dropCalcChain();
    void setCell(const std::string& sheetName, const std::string& address, detail::CellValue value);
};

void Workbook::Impl::indexSheets() {
    sheetList = child(root(workbookPart), QStringLiteral("sheets"));
    if (sheetList.isNull()) fail("ブックにシートの一覧がありません");
    for (const QDomElement& e : children(sheetList, QStringLiteral("sheet"))) {
        const int id = static_cast<int>(sheets.size());
        Sheet sheet;
        sheet.name = s(e.attribute(QStringLiteral("name")));
        sheet.element = e;
        idByName.emplace(sheet.name, id);
        foldedNames.insert(q(sheet.name).toCaseFolded());
        maxSheetId = std::max(maxSheetId, intAttribute(e, QStringLiteral("sheetId"), 0));
        sheets.push_back(std::move(sheet));
        order.push_back(id);
    }
    const QDomElement bookRoot = root(workbookPart);
    definedNames = child(bookRoot, QStringLiteral("definedNames"));
    if (!definedNames.isNull()) {
        for (const QDomElement& n : children(definedNames, QStringLiteral("definedName"))) {
            const SheetRef ref = refAt(intAttribute(n, QStringLiteral("localSheetId"), -1));
            if (ref.kind != SheetRef::None) localNames.emplace_back(n, ref);
        }
    }
    bookView = child(child(bookRoot, QStringLiteral("bookViews")), QStringLiteral("workbookView"));
    if (!bookView.isNull()) {
        activeTab = refAt(intAttribute(bookView, QStringLiteral("activeTab"), -1));
        firstSheet = refAt(intAttribute(bookView, QStringLiteral("firstSheet"), -1));
    }
}

void Workbook::Impl::indexRelationships() {
    if (relsIndexed) return;
    for (const QDomElement& r : children(root(workbookRelsPart()), QStringLiteral("Relationship"))) {
        const QString id = r.attribute(QStringLiteral("Id"));
        if (!relById.contains(id)) relById.insert(id, r);
        if (id.startsWith(QLatin1String("rId"))) {
            bool ok = false;
            const long long n = id.mid(3).toLongLong(&ok);
            if (ok) maxRelNumber = std::max(maxRelNumber, n);
        }
    }
    relsIndexed = true;
}

void Workbook::Impl::indexContentTypes() {
    if (typesIndexed) return;
    for (const QDomElement& o : children(root(kContentTypesPart), QStringLiteral("Override"))) {
        const QString partName = o.attribute(QStringLiteral("PartName"));
        if (!overrideTypes.contains(partName))
            overrideTypes.insert(partName, o.attribute(QStringLiteral("ContentType")));
    }
    typesIndexed = true;
}

// The sheet's part, its XML checked once.
const std::string& Workbook::Impl::sheetPart(int id) {
    Sheet& sheet = sheets[static_cast<std::size_t>(id)];
    if (sheet.ready) return sheet.part;
    if (sheet.part.empty()) {
        indexRelationships();
        const QString relId = sheet.element.attribute(relIdAttribute(sheet.element));
        const auto rel = relById.constFind(relId);
        if (rel == relById.constEnd()) fail("シート '" + sheet.name + "' の部品が見つかりません");
        sheet.part = resolveTarget(workbookPart, s(rel->attribute(QStringLiteral("Target"))));
    }
    worksheet(sheet.part);
    sheet.ready = true;
    return sheet.part;
}

// A worksheet part's state, its XML checked and laid out when first needed.
Workbook::Impl::SheetXml& Workbook::Impl::worksheet(const std::string& part) {
    SheetXml& x = sheetXml[part];
    if (x.layout) return x;
    const Part* p = findPart(part);
    if (!p) fail("ブックの部品 '" + part + "' がありません");
    QXmlStreamReader reader(p->data);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) reader.readNext();
    if (reader.hasError()) fail("ブックの部品 '" + part + "' を読めません: " + s(reader.errorString()));
    try {
        x.layout = detail::scanWorksheet(p->data);
    } catch (const rtl::AutomationError& e) {
        fail("ブックの部品 '" + part + "' を読めません: " + e.what());
    }
    x.clearTabs = detail::tabIsClear(*x.layout);
    return x;
}

const Workbook::Impl::CopySource& Workbook::Impl::copySource(const std::string& part) {
    const auto it = copySources.find(part);
    if (it != copySources.end()) return it->second;
    const SheetXml& x = worksheet(part);
    CopySource source;
    source.xml = detail::withoutSelectedTabs(findPart(part)->data, *x.layout);
    source.layout =
        source.xml.constData() == findPart(part)->data.constData() ? x.layout : detail::scanWorksheet(source.xml);
    source.clearTabs = detail::tabIsClear(*source.layout);
    return copySources.emplace(part, std::move(source)).first->second;
}

void Workbook::Impl::replaceXml(const std::string& part, QByteArray xml, detail::LayoutPtr layout, bool clearTabs) {
    findPart(part)->data = std::move(xml);
    sheetXml[part] = {std::move(layout), clearTabs};
    copySources.erase(part);
}

// The open sheet's waiting cells go into its XML; its layout is dropped
// (copies sharing it keep theirs) and found again if it is written later.
void Workbook::Impl::flush() {
    if (openPart.empty()) return;
    const std::string part = std::exchange(openPart, std::string());
    const detail::CellWrites writes = std::exchange(pending, {});
    if (writes.empty()) return;
    const SheetXml& x = worksheet(part);
    replaceXml(part, detail::writeCells(findPart(part)->data, *x.layout, writes), nullptr, x.clearTabs);
}

// The active sheet's tab is the one selected tab, as activate() asked.
void Workbook::Impl::markTabs() {
    if (!selectionPending) return;
    selectionPending = false;
    for (int id : order) {
        const std::string part = sheetPart(id);
        const bool selected = activeTab.kind == SheetRef::Sheet && id == activeTab.value;
        if (!selected && sheetXml[part].clearTabs) continue;
        const SheetXml& x = worksheet(part);
        replaceXml(part, detail::withTabSelected(findPart(part)->data, *x.layout, selected), nullptr, !selected);
    }
}

// Sheet positions of the workbook part, as the sheets stand now.
void Workbook::Impl::writePositions() {
    std::vector<int> positions(sheets.size());
    for (std::size_t i = 0; i < order.size(); ++i) positions[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    const auto at = [&](const SheetRef& ref) {
        return ref.kind == SheetRef::Sheet ? positions[static_cast<std::size_t>(ref.value)]
                                           : static_cast<int>(order.size()) + ref.value;
    };
    for (auto& [name, ref] : localNames) name.setAttribute(QStringLiteral("localSheetId"), at(ref));
    if (bookView.isNull()) return;
    if (activeTab.kind != SheetRef::None) bookView.setAttribute(QStringLiteral("activeTab"), at(activeTab));
    if (firstSheet.kind != SheetRef::None) bookView.setAttribute(QStringLiteral("firstSheet"), at(firstSheet));
}

// The calculation chain lists formula cells; once cells are rewritten it may
// name cells that hold no formula any more, which spreadsheet programs treat
// as damage. It is optional and rebuilt by them, so it is left out.
void Workbook::Impl::dropCalcChain() {
    const std::string relsPart = workbookRelsPart();
    if (!findPart(relsPart)) return;
    QDomElement rels = root(relsPart);
    for (const QDomElement& r : children(rels, QStringLiteral("Relationship"))) {
        if (r.attribute(QStringLiteral("Type")) != QLatin1String(kCalcChainType)) continue;
        const std::string target = resolveTarget(workbookPart, s(r.attribute(QStringLiteral("Target"))));
        rels.removeChild(r);
        std::erase_if(parts, [&](const Part& p) { return p.name == target; });
        reindexParts();
        docs.erase(target);
        QDomElement types = root(kContentTypesPart);
        for (const QDomElement& o : children(types, QStringLiteral("Override")))
            if (o.attribute(QStringLiteral("PartName")) == q("/" + target)) types.removeChild(o);
    }
}

Workbook::Workbook(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::string& templatePath) {
    auto impl = std::make_unique<Impl>();
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(templatePath, ec);
    impl->sourcePath = ec ? templatePath : canonical.string();
    impl->parts = detail::readPackage(templatePath);
    impl->reindexParts();
    if (!impl->findPart(kContentTypesPart) || !impl->findPart("_rels/.rels"))
        fail("'" + templatePath + "' はブックではありません");
    for (const QDomElement& r : children(impl->root("_rels/.rels"), QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Type")) == QLatin1String(kOfficeDocumentType))
            impl->workbookPart = resolveTarget("", s(r.attribute(QStringLiteral("Target"))));
    if (impl->workbookPart.empty() || !impl->findPart(impl->workbookPart))
        fail("'" + templatePath + "' はブックではありません");
    impl->indexSheets();
    impl->dropCalcChain();
    return Workbook(std::move(impl));
}

std::vector<std::string> Workbook::sheetNames() const {
    std::vector<std::string> names;
    names.reserve(d_->order.size());
    for (int id : d_->order) names.push_back(d_->sheets[static_cast<std::size_t>(id)].name);
    return names;
}

bool Workbook::hasSheet(const std::string& name) const { return d_->foldedNames.contains(q(name).toCaseFolded()); }

bool validSheetName(const std::string& name) {
    const QString n = q(name);
    if (n.isEmpty() || n.size() > 31 || n.startsWith(u'\'') || n.endsWith(u'\'')) return false;
    for (QChar c : n)
        if (QStringLiteral(":\\/?*[]").contains(c)) return false;
    return true;
}

void Workbook::copySheet(const std::string& source, const std::string& after, const std::string& newName) {
    Impl& d = *d_;
    if (!validSheetName(newName)) fail("シート名 '" + newName + "' は使えません");
    if (hasSheet(newName)) fail("シート '" + newName + "' は既にあります");
    const int sourceId = d.idOf(source);
    const int afterId = d.idOf(after);
    const std::string sourcePart = d.sheetPart(sourceId);
    if (d.openPart == sourcePart) d.flush();  // the copy takes the cells written so far
    const Impl::CopySource& from = d.copySource(sourcePart);
    const QDomElement sourceSheet = d.sheets[static_cast<std::size_t>(sourceId)].element;

    // The new part beside the source: sheet<n>.xml with the first free n.
    const std::string folder = folderOf(sourcePart);
    int& n = d.freeSheetNumber.try_emplace(folder, 1).first->second;
    std::string newPart = folder + "sheet" + std::to_string(n) + ".xml";
    while (d.findPart(newPart)) newPart = folder + "sheet" + std::to_string(++n) + ".xml";
    // The copy starts unselected; activate() chooses the selected tab.
    d.addPart(newPart, from.xml);
    d.sheetXml[newPart] = {from.layout, from.clearTabs};
    // The sheet's own relationships (printer settings and the like) go with it.
    if (const Part* rels = d.findPart(relsPartOf(sourcePart))) d.addPart(relsPartOf(newPart), d.bytesOf(*rels));

    // Relationship from the workbook.
    QDomDocument& relsDoc = d.doc(d.workbookRelsPart());
    QDomElement relsRoot = relsDoc.documentElement();
    d.indexRelationships();
    const QDomElement sourceRel = d.relById.value(sourceSheet.attribute(relIdAttribute(sourceSheet)));
    const QString newId = QStringLiteral("rId%1").arg(++d.maxRelNumber);
    QString target = sourceRel.attribute(QStringLiteral("Target"));
    target = target.left(target.lastIndexOf(u'/') + 1) + q(fileOf(newPart));
    QDomElement rel = makeElement(relsDoc, relsRoot, QStringLiteral("Relationship"));
    rel.setAttribute(QStringLiteral("Id"), newId);
    rel.setAttribute(QStringLiteral("Type"), QLatin1String(kWorksheetType));
    rel.setAttribute(QStringLiteral("Target"), target);
    relsRoot.appendChild(rel);
    d.relById.insert(newId, rel);

    // Content type, as the source part has it.
    d.indexContentTypes();
    if (const auto type = d.overrideTypes.constFind(q("/" + sourcePart)); type != d.overrideTypes.constEnd()) {
        QDomDocument& typesDoc = d.doc(kContentTypesPart);
        QDomElement typesRoot = typesDoc.documentElement();
        QDomElement override = makeElement(typesDoc, typesRoot, QStringLiteral("Override"));
        override.setAttribute(QStringLiteral("PartName"), q("/" + newPart));
        override.setAttribute(QStringLiteral("ContentType"), *type);
        typesRoot.appendChild(override);
        d.overrideTypes.insert(q("/" + newPart), *type);
    }

    // The sheet's entry, right after `after`.
    QDomDocument& book = d.doc(d.workbookPart);
    QDomElement entry = makeElement(book, sourceSheet, QStringLiteral("sheet"));
    entry.setAttribute(QStringLiteral("name"), q(newName));
    entry.setAttribute(QStringLiteral("sheetId"), ++d.maxSheetId);
    entry.setAttribute(relIdAttribute(sourceSheet), newId);
    d.sheetList.insertAfter(entry, d.sheets[static_cast<std::size_t>(afterId)].element);
    const int copyId = static_cast<int>(d.sheets.size());
    d.sheets.push_back({newName, entry, newPart, true});
    d.order.insert(d.order.begin() + d.position(afterId) + 1, copyId);
    d.idByName.emplace(newName, copyId);
    d.foldedNames.insert(q(newName).toCaseFolded());

    // The source's print area and print titles, for the copy. Positions of
    // local names and tabs follow their sheets (written on saving).
    std::vector<QDomElement> ofSource;
    for (const auto& [definedName, ref] : d.localNames)
        if (ref.kind == SheetRef::Sheet && ref.value == sourceId) ofSource.push_back(definedName);
    for (const QDomElement& original : ofSource) {
        QDomElement copyName = original.cloneNode(true).toElement();
        while (copyName.hasChildNodes()) copyName.removeChild(copyName.firstChild());
        copyName.appendChild(book.createTextNode(q(retargetFormula(s(original.text()), source, newName))));
        d.definedNames.insertAfter(copyName, original);
        d.localNames.emplace_back(copyName, SheetRef{SheetRef::Sheet, copyId});
    }
}

void Workbook::activate(const std::string& name) {
    Impl& d = *d_;
    const int id = d.idOf(name);
    // Every sheet's part must be there to carry its tab.
    for (int other : d.order) d.sheetPart(other);
    const int index = d.position(id);
    QDomDocument& book = d.doc(d.workbookPart);
    QDomElement bookRoot = book.documentElement();
    if (d.bookView.isNull()) {
        QDomElement bookViews = child(bookRoot, QStringLiteral("bookViews"));
        if (bookViews.isNull()) {
            bookViews = makeElement(book, bookRoot, QStringLiteral("bookViews"));
            bookRoot.insertBefore(bookViews, d.sheetList);
        }
        d.bookView = makeElement(book, bookViews, QStringLiteral("workbookView"));
        bookViews.appendChild(d.bookView);
    }
    d.activeTab = {SheetRef::Sheet, id};
    const int first = d.firstSheet.kind != SheetRef::None ? d.resolve(d.firstSheet)
                                                          : intAttribute(d.bookView, QStringLiteral("firstSheet"), 0);
    if (first > index) d.firstSheet = {SheetRef::Sheet, id};
    d.selectionPending = true;
}

std::string Workbook::activeSheet() const {
    const Impl& d = *d_;
    int index = 0;
    if (!d.bookView.isNull()) {
        index = d.activeTab.kind != SheetRef::None ? d.resolve(d.activeTab)
                                                   : intAttribute(d.bookView, QStringLiteral("activeTab"), 0);
    }
    return index >= 0 && index < static_cast<int>(d.order.size())
               ? d.sheets[static_cast<std::size_t>(d.order[static_cast<std::size_t>(index)])].name
               : std::string();
}

void Workbook::Impl::setCell(const std::string& sheetName, const std::string& address, detail::CellValue value) {
    const CellRef ref = parseCell(address);
    const std::string& part = sheetPart(idOf(sheetName));
    if (part != openPart) {
        flush();
        if (!detail::hasCellArea(*worksheet(part).layout)) fail("シート '" + sheetName + "' にセルの領域がありません");
        openPart = part;
    }
    detail::checkCellPath(*worksheet(part).layout, findPart(part)->data, ref);
    pending[ref.row][ref.column] = std::move(value);
}

void Workbook::setNumber(const std::string& sheetName, const std::string& address, double value) {
    d_->setCell(sheetName, address, {false, q(numberText(value))});
}

void Workbook::setDate(const std::string& sheetName, const std::string& address, double serial) {
    setNumber(sheetName, address, serial);
}

void Workbook::setText(const std::string& sheetName, const std::string& address, const std::string& text) {
    d_->setCell(sheetName, address, {true, xmlSafe(text)});
}

void Workbook::saveAs(const std::string& path) const {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (!ec && target.string() == d_->sourcePath) throw rtl::FileError(rtl::msg::cannotWriteFile(path), path);

    d_->flush();
    d_->markTabs();
    d_->writePositions();
    // The content types first, then every part in its stored order.
    std::vector<Part> out;
    out.reserve(d_->parts.size());
    for (const Part& p : d_->parts)
        if (p.name == kContentTypesPart) out.push_back({p.name, d_->bytesOf(p)});
    for (const Part& p : d_->parts)
        if (p.name != kContentTypesPart) out.push_back({p.name, d_->bytesOf(p)});

    const fs::path finalPath(path);
    const fs::path folder = finalPath.has_parent_path() ? finalPath.parent_path() : fs::path(".");
    const fs::path temp = folder / ("." + finalPath.filename().string() + "." +
                                    QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString() + ".tmp");
    detail::writePackage(temp.string(), out);
    fs::rename(temp, finalPath, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw rtl::FileError(rtl::msg::cannotWriteFile(path), path);
    }
}

}  // namespace sheet
