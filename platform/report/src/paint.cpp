#include "report/paint.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/fonts.h"

namespace report {

QFont qtFont(const FontSpec& design) {
    QFont font(ui::mapFontFamily(design.family));
    font.setPointSizeF(design.pointSize);
    font.setBold(design.bold);
    font.setStyleHint(QFont::SansSerif);
    // Positions are in millimetres: glyph advances must not snap to pixels
    // of the screen, or a preview and its PDF would break lines differently.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double FontMeasurer::widthMm(const QString& text, const FontSpec& font) const {
    const QString key = QStringLiteral("%1\x1f%2\x1f%3\x1f").arg(font.family).arg(font.pointSize).arg(font.bold) + text;
    if (const auto it = widths_.constFind(key); it != widths_.constEnd()) return *it * font.stretch / 100.0;
    // In pixels of 1/7200 inch, independent of any screen.
    QFont f = qtFont(font);
    f.setPixelSize(std::max(1, qRound(font.pointSize * 100)));
    const QFontMetricsF metrics(f);
    const double mm = metrics.horizontalAdvance(text) / 7200.0 * 25.4;
    widths_.insert(key, mm);
    return mm * font.stretch / 100.0;
}

double FontMeasurer::lineHeightMm(const FontSpec& font) const {
    const QString key = QStringLiteral("%1\x1f%2\x1f%3").arg(font.family).arg(font.pointSize).arg(font.bold);
    if (const auto it = heights_.constFind(key); it != heights_.constEnd()) return *it;
    QFont f = qtFont(font);
    f.setPixelSize(std::max(1, qRound(font.pointSize * 100)));
    const double mm = QFontMetricsF(f).height() / 7200.0 * 25.4;
    heights_.insert(key, mm);
    return mm;
}

namespace {

QRectF px(const RectMm& r, double k) { return {r.x * k, r.y * k, r.w * k, r.h * k}; }

// Characters that vertical Japanese text turns a quarter: the long-vowel
// mark, dashes, wave dashes and brackets.
bool turnedInVertical(QChar c) {
    static const QString turned = QStringLiteral("ー－—―‐-~〜～…‥（）()「」『』【】〔〕［］[]｛｝{}＜＞<>《》〈〉＝=");
    return turned.contains(c);
}

// Small kana and the ideographic comma and full stop sit towards the upper
// right of their cell in vertical text.
bool shiftedInVertical(QChar c) {
    static const QString small = QStringLiteral("ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ、。，．");
    return small.contains(c);
}

// One glyph per em down a column through the middle of the box, centred
// along it. A box wider than tall holds the column along its width, turned
// a quarter so that it reads top to bottom once the paper is turned (as
// vertical fonts print on a landscape page).
void drawVertical(QPainter& painter, const PlacedText& t, const QString& text, double k) {
    QRectF box = px(t.box, k);
    painter.save();
    if (box.width() > box.height()) {
        painter.translate(box.center());
        painter.rotate(90);
        box = QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    }
    const double em = t.font.pointSize / 72.0 * 25.4 * k;
    const double length = em * static_cast<double>(text.size());
    double y = box.top() + (t.align == Align::Left    ? 0
                            : t.align == Align::Right ? box.height() - length
                                                      : (box.height() - length) / 2);
    const double x = box.center().x() - em / 2;
    for (const QChar c : text) {
        QRectF cell(x, y, em, em);
        if (turnedInVertical(c)) {
            painter.save();
            painter.translate(cell.center());
            painter.rotate(90);
            painter.drawText(QRectF(-em / 2, -em / 2, em, em), Qt::AlignCenter | Qt::TextDontClip, QString(c));
            painter.restore();
        } else {
            if (shiftedInVertical(c)) cell.translate(em * 0.15, -em * 0.15);
            painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip, QString(c));
        }
        y += em;
    }
    painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dpi) {
    const double k = dpi / 25.4;  // device units per millimetre
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PlacedBox& b : page.boxes) {
        painter.setPen(QPen(Qt::black, std::max(1.0, b.penMm * k)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(px(b.box, k));
    }
    for (const PlacedLine& l : page.lines) {
        painter.setPen(QPen(Qt::black, std::max(1.0, l.penMm * k)));
        painter.drawLine(QPointF(l.x1 * k, l.y1 * k), QPointF(l.x2 * k, l.y2 * k));
    }
    painter.setPen(Qt::black);
    // Most texts share one font: set it only when it changes.
    const FontSpec* current = nullptr;
    for (const PlacedText& t : page.texts) {
        if (!current || !(*current == t.font)) {
            painter.setFont(qtFont(t.font));
            current = &t.font;
        }
        const QStringList lines = t.painted();
        if (t.font.vertical) {
            drawVertical(painter, t, lines.value(0), k);
            continue;
        }
        // The layout has fitted the lines to the box; Qt clips whatever a
        // device's rounding would still put outside it.
        int flags = Qt::AlignVCenter;
        if (lines.size() == 1) flags |= Qt::TextSingleLine;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        const QRectF box = px(t.box, k);
        if (t.font.stretch == 100) {
            painter.drawText(box, flags, lines.join(QLatin1Char('\n')));
            continue;
        }
        // Condensed: the painter scales the glyphs across, so they take the
        // widths the layout measured; the box is given in scaled units, so
        // the text aligns and clips where the box stands on the page.
        const double scale = t.font.stretch / 100.0;
        painter.save();
        painter.translate(box.left(), 0);
        painter.scale(scale, 1);
        painter.drawText(QRectF(0, box.top(), box.width() / scale, box.height()), flags, lines.join(QLatin1Char('\n')));
        painter.restore();
    }
    painter.restore();
}

void preparePageLayout(QPagedPaintDevice& device, const PageSetup& setup) {
    const QPageSize size(QSizeF(setup.paperWidth, setup.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void printDocument(QPrinter& printer, const Document& document, int from, int to) {
    printer.setFullPage(true);
    preparePageLayout(printer, document.page);
    const int count = static_cast<int>(document.pages.size());
    const int first = std::max(1, from == 0 ? 1 : from);
    const int last = std::min(count, to == 0 ? count : to);
    if (first > last) return;
    QPainter painter(&printer);
    for (int p = first; p <= last; ++p) {
        if (p > first) printer.newPage();
        paintPage(painter, document.pages[static_cast<std::size_t>(p - 1)], printer.resolution());
    }
}

namespace {

// The PDF engine writes through a device and never looks at what a write
// returns, so a full disk would give a cut-off file reported as saved. This
// device collects the bytes, writes them to the file in large blocks and
// keeps the first failure with the system's reason.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // Writes what is still held; the first failure's errno, 0 when every
    // write went through.
    int finish() {
        drain();
        return error_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (error_ != 0) return -1;
        held_.append(data, static_cast<qsizetype>(len));
        if (held_.size() >= (1 << 16)) drain();
        return error_ != 0 ? -1 : len;
    }

private:
    void drain() {
        const char* p = held_.constData();
        qsizetype left = held_.size();
        while (left > 0 && error_ == 0) {
            const ssize_t n = ::write(fd_, p, static_cast<size_t>(left));
            if (n < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            p += n;
            left -= n;
        }
        held_.clear();
    }

    int fd_;
    QByteArray held_;
    int error_ = 0;
};

// The permissions a new file gets: those of the file it replaces, else what
// the process's file-creation mask allows.
mode_t modeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 0666 & ~mask;
}

}  // namespace

void writePdf(const QString& path, const Document& document) {
    const std::string target = rtl::fromQString(path);
    std::error_code ec;
    const bool replacing = std::filesystem::exists(target, ec);
    auto failure = [&](const std::string& message, const std::string& reason) {
        return rtl::FileError(message + " (" + reason + ")" + (replacing ? "。元のファイルはそのままです。" : "。"),
                              target);
    };
    // The new PDF goes into a file of its own beside the target, which it
    // replaces in one rename once every byte is on the disk.
    std::string temp = target + "~XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw failure(rtl::msg::cannotCreateFile(target), std::strerror(errno));
    int error = 0;
    bool painted = false;
    {
        CheckedFileDevice device(fd);
        QPdfWriter writer(&device);
        writer.setResolution(600);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Tallyra"));
        preparePageLayout(writer, document.page);
        QPainter painter;
        painted = painter.begin(&writer);
        if (painted) {
            for (std::size_t p = 0; p < document.pages.size(); ++p) {
                if (p > 0) writer.newPage();
                paintPage(painter, document.pages[p], writer.resolution());
            }
            painted = painter.end();
        }
        error = device.finish();
    }
    if (error == 0 && ::fchmod(fd, modeFor(target)) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !painted) {
        ::unlink(temp.c_str());
        throw failure(rtl::msg::cannotCreateFile(target), "PDF を作成できません");
    }
    if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw failure(rtl::msg::cannotWriteFile(target), std::strerror(error));
    }
    // The folder's entry: a failure here leaves a complete file all the same.
    const std::string folder = std::filesystem::path(target).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace report
