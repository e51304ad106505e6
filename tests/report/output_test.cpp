// What leaves the layer: the CSV export (quoting, line ends, encodings), the
// PDF (texts and embedded fonts), printing a page range, and the preview
// window driven through its object names.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <csignal>

#include "report/csv.h"
#include "report/paint.h"
#include "report/ui/preview.h"
#include "rtl/errors.h"
#include "rtl/textfile.h"
#include "ui/dialogs.h"

using namespace report;

namespace {

// Builds a document of `pages` A4 pages with 10 mm margins. Each page holds a name text, a
// right-aligned amount and a frame, all in mm. An empty `header` is the case of a report that does
// not export CSV.
Document sample(int pages, QStringList header = {QStringLiteral("氏名"), QStringLiteral("金額")}) {
    Document d;
    d.title = QStringLiteral("テスト");
    d.page = a4(false, 10, 10, 10, 10);
    for (int p = 0; p < pages; ++p) {
        Page page;
        // The 1-based page number in the text lets pdftotext output show which pages were printed.
        page.texts.push_back(
            {{20, 20, 80, 6}, QStringLiteral("山田太郎 %1頁").arg(p + 1), FontSpec{}, Align::Left, {}});
        page.texts.push_back({{20, 30, 40, 6}, QStringLiteral("123,456"), FontSpec{}, Align::Right, {}});
        page.boxes.push_back({{15, 15, 100, 30}, 0.2});
        d.pages.push_back(page);
    }
    d.csvHeader = std::move(header);
    return d;
}

// Returns stdout as UTF-8 after waiting up to 30 s. A tool that is missing or too slow yields an
// empty or partial string, so the contains checks fail rather than hang.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened reads as an empty array.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// While it lives, this process may write files of at most `bytes`: a write
// beyond fails as on a full disk (EFBIG rather than the signal).
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it again.
    // SIGXFSZ is ignored because its default action ends the process; ignored, the write fails
    // with EFBIG.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the limit and the previous handler, so later tests write freely.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Not copyable, so only one object restores the saved state.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Hidden files are listed too, so a leftover temporary file from a failed write shows up in the
// comparison.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

// A field with a comma, quote or line break is quoted, with inner quotes doubled: say "hi" becomes
// "say ""hi""". The break inside a field stays LF while records end in CRLF, and an empty field is
// written as nothing.
TEST(Csv, QuotesAsRfc4180AndEndsLinesWithCrLf) {
    Document d = sample(1, {QStringLiteral("a"), QStringLiteral("b,c")});
    d.csvRows = {{QStringLiteral("say \"hi\""), QStringLiteral("1")}, {QStringLiteral("two\nlines"), QString()}};
    EXPECT_EQ(csvText(d), QStringLiteral("a,\"b,c\"\r\n\"say \"\"hi\"\"\",1\r\n\"two\nlines\",\r\n"));
}

// 髙 and ① round-trip through CP932, and the UTF-8 choice starts with the three BOM bytes. 𠮷 has no
// CP932 code, so encoding throws and names the character. writeCsv fails before creating the file.
TEST(Csv, Cp932ByDefaultUtf8WithBomAsChoiceAndNoSilentQuestionMarks) {
    Document d = sample(1);
    d.csvRows = {{QStringLiteral("髙橋①"), QStringLiteral("1000")}};
    const std::string sjis = csvBytes(d, CsvEncoding::Cp932);
    EXPECT_EQ(rtl::cp932ToUtf8(sjis), "氏名,金額\r\n髙橋①,1000\r\n");
    EXPECT_EQ(csvBytes(d, CsvEncoding::Utf8Bom), "\xEF\xBB\xBF氏名,金額\r\n髙橋①,1000\r\n");

    d.csvRows.push_back({QStringLiteral("𠮷田"), QStringLiteral("1")});
    try {
        csvBytes(d, CsvEncoding::Cp932);
        FAIL() << "no error for a character CP932 lacks";
    } catch (const CsvEncodingError& e) {
        EXPECT_EQ(e.character(), QStringLiteral("𠮷"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    EXPECT_THROW(writeCsv(path, d, CsvEncoding::Cp932), CsvEncodingError);
    EXPECT_FALSE(QFile::exists(path));
}

// Checked with the Poppler tools: pdftotext for the texts, pdffonts for the font and pdfinfo for
// the page count and size.
TEST(Pdf, HoldsTheTextsAndEmbedsTheIpaFont) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    writePdf(path, sample(2));
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("山田太郎 1頁"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("山田太郎 2頁")));
    EXPECT_TRUE(text.contains(QStringLiteral("123,456")));
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAPGothic"))) << fonts.toStdString();
    for (const QString& line : fonts.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("IPAPGothic"))) {
            // pdffonts prints its embedded column as yes; the spaces keep the match off font
            // names.
            EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
        }
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}

// A PDF that cannot be written whole (here: a file-size limit, as a full disk)
// is reported with the file and the reason, and the PDF saved before stays.
TEST(Pdf, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    // A space and a semicolon in the name check that the path is used as given.
    const QString path = dir.filePath(QStringLiteral("給与 明細;1.pdf"));
    writePdf(path, sample(1));
    const QByteArray old = bytesOf(path);
    ASSERT_TRUE(old.contains("%%EOF"));
    std::string message;
    {
        // 4096 bytes is less than the three-page PDF needs, so its write fails. The braces lift
        // the limit before the checks.
        FileSizeLimit limit(4096);
        try {
            writePdf(path, sample(3));
        } catch (const rtl::FileError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
    // File too large is the system's text for EFBIG.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(bytesOf(path), old);
    // Only the old file remains: no partial or temporary file is left beside it.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("給与 明細;1.pdf")});
}

TEST(Preview, ASavedPdfThatCannotBeWrittenIsReportedNotClaimed) {
    auto doc = std::make_shared<const Document>(sample(3));
    PreviewWindow preview(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slips.pdf"));
    writePdf(path, sample(1));
    const QByteArray old = bytesOf(path);
    ui::ScriptedDialogs dialogs;
    // The scripted answer is taken by the save dialog; the failure must then show a second, error
    // dialog.
    dialogs.answer(path);
    {
        FileSizeLimit limit(4096);
        preview.findChild<QToolButton*>(QStringLiteral("btnPdf"))->click();
    }
    ASSERT_EQ(dialogs.shown().size(), 2u);  // the file dialog, then the error
    EXPECT_TRUE(dialogs.last().text.contains(path)) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("File too large"))) << dialogs.last().text.toStdString();
    // The PDF written before is unchanged.
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("slips.pdf")});
}

TEST(Print, PrintsTheChosenPageRange) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Pages 2 to 3, 1-based and inclusive; page 1 must be absent from the output.
    printDocument(printer, sample(3), 2, 3);
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("1頁")));
    EXPECT_TRUE(text.contains(QStringLiteral("2頁")));
    EXPECT_TRUE(text.contains(QStringLiteral("3頁")));
}

TEST(Preview, PagesZoomsAndSavesWhatItShows) {
    auto doc = std::make_shared<const Document>(sample(3));
    PreviewWindow preview(doc);
    preview.show();
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_NE(label, nullptr);
    // The label reads current page / page count.
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    auto click = [&](const char* name) {
        auto* b = preview.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    click("btnNext");
    EXPECT_EQ(label->text(), QStringLiteral("2 / 3"));
    click("btnLast");
    EXPECT_EQ(label->text(), QStringLiteral("3 / 3"));
    // On the last page the next button is disabled.
    EXPECT_FALSE(preview.findChild<QToolButton*>(QStringLiteral("btnNext"))->isEnabled());
    click("btnFirst");
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    const double fitted = preview.zoom();
    click("btnZoomIn");
    // One zoom-in step multiplies the fitted zoom by 1.25; fitting the page returns to it.
    EXPECT_NEAR(preview.zoom(), fitted * 1.25, 1e-9);
    click("btnFitPage");
    EXPECT_NEAR(preview.zoom(), fitted, 1e-9);

    // Printing goes to whatever the chooser picks, with its range.
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("p.pdf"));
    // The chooser sets the output and the range; returning true lets printing go ahead. Here only
    // page 3 is printed.
    preview.setPrinterChooser([&](QPrinter& printer, int& from, int& to) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        from = to = 3;
        return true;
    });
    click("btnPrint");
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}).contains(QStringLiteral("3頁")));

    ui::ScriptedDialogs dialogs;
    dialogs.answer(dir.filePath(QStringLiteral("saved")));  // the suffix is added
    click("btnPdf");
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("saved.pdf"))));
    // The text of the file dialog is the proposed path, the document title plus .pdf.
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("/テスト.pdf")));  // the title is proposed
    // Every scripted answer was used, so no dialog was skipped.
    EXPECT_EQ(dialogs.unanswered(), 0);
}

// A character without a CP932 code makes saving ask whether to write UTF-8 instead.
TEST(Preview, CsvAsksBeforeFallingBackToUtf8) {
    Document d = sample(1);
    d.csvRows = {{QStringLiteral("𠮷田"), QStringLiteral("5")}};
    PreviewWindow preview(std::make_shared<const Document>(d));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    {
        ui::ScriptedDialogs dialogs;
        // The first answer picks the file, the second declines UTF-8.
        dialogs.answer(path).answer(ui::Answer::No);
        preview.saveCsv();
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("𠮷")));
        EXPECT_FALSE(QFile::exists(path));  // nothing written, nothing lost
    }
    {
        ui::ScriptedDialogs dialogs;
        dialogs.answer(path).answer(ui::Answer::Yes);
        preview.saveCsv();
        EXPECT_EQ(bytesOf(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("氏名,金額\r\n𠮷田,5\r\n").toUtf8());
    }
    {
        // UTF-8 chosen in the dialog: no question.
        ui::ScriptedDialogs dialogs;
        // Choosing the UTF-8 filter in the file dialog skips the question, so only one dialog is
        // shown.
        dialogs.answerFile(dir.filePath(QStringLiteral("y")), QStringLiteral("CSV UTF-8 BOM付き (*.csv)"));
        preview.saveCsv();
        EXPECT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("y.csv"))).startsWith("\xEF\xBB\xBF"));
    }
}

TEST(Preview, NoCsvButtonWhenTheReportDoesNotExport) {
    PreviewWindow preview(std::make_shared<const Document>(sample(1, {})));
    EXPECT_EQ(preview.findChild<QToolButton*>(QStringLiteral("btnCsv")), nullptr);
    EXPECT_NE(preview.findChild<QToolButton*>(QStringLiteral("btnPdf")), nullptr);
}

namespace {
// The rectangle holding every dark pixel of a page painted at 100 dpi.
QRect inkOf(const Page& page) {
    // 827 × 1169 px is A4 (210 × 297 mm) at 100 dpi, which is 3937 dots per metre.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    img.fill(Qt::white);
    {
        // The painter ends with its scope, so the pixels are read only after painting has
        // finished.
        QPainter painter(&img);
        paintPage(painter, page, 100);
    }
    QRect ink;
    // Every pixel with a grey level under 128 is added to the union. A page without ink gives an
    // empty QRect.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}
}  // namespace

TEST(Paint, VerticalTextRunsDownItsColumnOrAlongAWideBoxTurned) {
    // The tall box is 12 × 120 mm. Its ink must be over four times higher than wide and stay
    // within x 50–62 mm (197–244 px, ±1).
    FontSpec mincho{QStringLiteral("ＭＳ Ｐ明朝"), 22, false, true};
    Page tall;
    tall.texts.push_back({{50, 20, 12, 120}, QStringLiteral("山田ー太郎  殿"), mincho, Align::Center, {}});
    const QRect a = inkOf(tall);
    EXPECT_GT(a.height(), 4 * a.width()) << a.width() << "x" << a.height();
    EXPECT_GE(a.left(), 50 / 25.4 * 100 - 1);
    EXPECT_LE(a.right(), 62 / 25.4 * 100 + 1);

    Page wide;
    // The wide box is 108.2 × 7.9 mm; the text is turned along it, so its ink is over four times
    // wider than high.
    wide.texts.push_back({{20, 50, 108.2, 7.9}, QStringLiteral("山田太郎  殿"), mincho, Align::Center, {}});
    const QRect b = inkOf(wide);
    EXPECT_GT(b.width(), 4 * b.height()) << b.width() << "x" << b.height();
}

TEST(Paint, TextPaintsItsLinesAndNothingOutsideItsBox) {
    const FontSpec gothic{QStringLiteral("ＭＳ Ｐゴシック"), 9};
    const auto px = [](double mm) { return mm / 25.4 * 100; };
    // Two lines as the layout wrapped them: ink on both, inside the box.
    Page wrapped;
    PlacedText two{{20, 20, 30, 10}, QStringLiteral("東西南北春夏秋冬松竹梅桜"), gothic, Align::Left, {}};
    two.lines = {QStringLiteral("東西南北春夏"), QStringLiteral("秋冬松竹梅桜")};
    wrapped.texts.push_back(two);
    const QRect a = inkOf(wrapped);
    // 9 pt is 3.175 mm, or 12.5 px. Ink over 18.75 px high means both lines were painted.
    EXPECT_GT(a.height(), px(9 * 25.4 / 72) * 1.5) << a.height();  // more than one line of 9 pt
    // Six characters at 9 pt are 19.05 mm, or 75 px, plus 2 px of slack.
    EXPECT_LE(a.width(), px(6 * 9 * 25.4 / 72) + 2);               // six characters across
    EXPECT_TRUE(QRectF(px(20) - 1, px(20) - 1, px(30) + 2, px(10) + 2).contains(QRectF(a)));

    // A value wider than its box (not laid out, or laid out at other
    // fonts) is clipped to the box rather than painted over its neighbours.
    Page wide;
    // Twelve characters at 9 pt need 38.1 mm, but the box is 15 mm. The ink must stay between 78.7
    // and 137.8 px.
    wide.texts.push_back({{20, 20, 15, 5}, QStringLiteral("東西南北春夏秋冬松竹梅桜"), gothic, Align::Left, {}});
    const QRect b = inkOf(wide);
    EXPECT_GE(b.left(), px(20) - 1);
    EXPECT_LE(b.right(), px(35) + 1);
}

TEST(Paint, CondensedTextIsNarrowedToItsScaleInsideItsBox) {
    const auto px = [](double mm) { return mm / 25.4 * 100; };
    const QString value = QStringLiteral("東西南北春夏秋冬");
    const auto inkAt = [&](int stretch, Align align) {
        FontSpec gothic{QStringLiteral("ＭＳ Ｐゴシック"), 9};
        gothic.stretch = stretch;
        Page page;
        page.texts.push_back({{20, 20, 40, 5}, value, gothic, align, {}});
        return inkOf(page);
    };
    // Eight characters of 9 pt: 25.4 mm across, 19.05 mm at 75 %.
    const QRect full = inkAt(100, Align::Left);
    const QRect condensed = inkAt(75, Align::Left);
    EXPECT_NEAR(condensed.width(), full.width() * 0.75, 2);
    EXPECT_NEAR(condensed.height(), full.height(), 1);
    EXPECT_NEAR(condensed.left(), full.left(), 1);
    // Aligned in the box as it is on the page, the scale notwithstanding.
    const QRect right = inkAt(75, Align::Right);
    EXPECT_NEAR(right.width(), condensed.width(), 1);
    // Right-aligned, the ink ends within a few pixels of the box's right edge at 60 mm (236.2 px).
    EXPECT_LE(right.right(), px(60) + 1);
    EXPECT_GE(right.right(), px(60) - 3);
    const QRect centred = inkAt(75, Align::Center);
    // Centred, the ink's middle lies at 40 mm (157.5 px), the middle of the box.
    EXPECT_NEAR(centred.center().x(), px(40), 2);
}
