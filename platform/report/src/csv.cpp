/*
 * Turns a laid-out document's CSV header and rows into text, then into bytes in the chosen
 * encoding, and writes them to a file. A document with an empty header gives no text at all, even
 * when it has rows.
 */
#include "report/csv.h"

#include "rtl/qt/adapters.h"
#include "rtl/textfile.h"

namespace report {

namespace {

QString quoted(const QString& field) {
    // A field is quoted only when it holds a comma, a quote or a line break; inside quotes each
    // quote is doubled, so a"b becomes "a""b".
    const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n'));
    if (!needs) return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void appendLine(QString& out, const QStringList& fields) {
    for (int i = 0; i < fields.size(); ++i) {
        if (i) out += QLatin1Char(',');
        out += quoted(fields[i]);
    }
    // Every line ends in CR LF, the last one included.
    out += QStringLiteral("\r\n");
}

}  // namespace

QString csvText(const Document& document) {
    QString out;
    if (document.csvHeader.isEmpty()) return out;
    appendLine(out, document.csvHeader);
    for (const QStringList& row : document.csvRows) appendLine(out, row);
    return out;
}

std::string csvBytes(const Document& document, CsvEncoding encoding) {
    const std::string utf8 = rtl::fromQString(csvText(document));
    // UTF-8 output is the three-byte byte order mark followed by the text's UTF-8 bytes; otherwise
    // the text goes through the CP932 conversion below.
    if (encoding == CsvEncoding::Utf8Bom) return "\xEF\xBB\xBF" + utf8;
    std::string missing;
    auto bytes = rtl::utf8ToCp932Exact(utf8, &missing);
    // When the conversion yields nothing, the error carries what it reported in `missing`.
    if (!bytes) throw CsvEncodingError(rtl::toQString(missing));
    return *bytes;
}

void writeCsv(const QString& path, const Document& document, CsvEncoding encoding) {
    // Encoding comes before writing, so an encoding error leaves no file written.
    const std::string bytes = csvBytes(document, encoding);
    rtl::writeTextFile(rtl::fromQString(path), bytes);
}

}  // namespace report
