/*
 * A preview window over one shared, read-only document. Its toolbar buttons call the page, zoom
 * and output methods. Every change of page or zoom ends in showPage, which clamps the page index
 * and works out the zoom from the fit mode. It then redraws the page through paintPage into an
 * image at 96 dpi times the zoom, and enables or disables the paging buttons. Resizes of the
 * scroll area's viewport re-run showPage while a fit mode is active. Printing, PDF and CSV hand
 * the same document to printDocument, writePdf and writeCsv.
 */
#include "report/ui/preview.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "report/csv.h"
#include "report/paint.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"

namespace report {

namespace {

// Zoom 1.0 draws the paper at this resolution, so a 210 mm width becomes 210 / 25.4 × 96 ≈ 794
// pixels.
constexpr double ScreenDpi = 96.0;
// showPage applies these limits after every fit or step, so repeated zoomIn stops at 4.0.
constexpr double MinZoom = 0.25, MaxZoom = 4.0;

// saveCsv compares the chosen filter against these exact strings to pick the encoding.
const QString CsvCp932 = QStringLiteral("CSV Shift_JIS (*.csv)");
const QString CsvUtf8 = QStringLiteral("CSV UTF-8 BOM付き (*.csv)");

// The object name is what showPage's findChild lookups and the header's control list rely on.
QToolButton* button(QWidget* parent, const char* name, const QString& caption, QLayout* layout) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setAutoRaise(false);
    layout->addWidget(b);
    return b;
}

QString withSuffix(QString path, const QString& suffix) {
    // The comparison ignores case. "a.PDF" stays as it is, "a" becomes "a.pdf", and "a.txt"
    // becomes "a.txt.pdf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) path += QLatin1Char('.') + suffix;
    return path;
}

}  // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const Document> document, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(std::move(document)), folder_(QDir::currentPath()) {
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(document_->title);
    setFont(ui::defaultFont());
    // Most of the screen, never more than it.
    QSize size(900, 1000);
    // Example: an available area of 1280×800 bounds the 900×1000 default to 900×720.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);

    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    top->addLayout(bar);
    connect(button(this, "btnFirst", QStringLiteral("|◀"), bar), &QToolButton::clicked, this,
            &PreviewWindow::firstPage);
    connect(button(this, "btnPrior", QStringLiteral("◀"), bar), &QToolButton::clicked, this, &PreviewWindow::priorPage);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(70);
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    connect(button(this, "btnNext", QStringLiteral("▶"), bar), &QToolButton::clicked, this, &PreviewWindow::nextPage);
    connect(button(this, "btnLast", QStringLiteral("▶|"), bar), &QToolButton::clicked, this, &PreviewWindow::lastPage);
    bar->addSpacing(12);
    connect(button(this, "btnZoomIn", QStringLiteral("拡大"), bar), &QToolButton::clicked, this,
            &PreviewWindow::zoomIn);
    connect(button(this, "btnZoomOut", QStringLiteral("縮小"), bar), &QToolButton::clicked, this,
            &PreviewWindow::zoomOut);
    connect(button(this, "btnFitWidth", QStringLiteral("幅に合わせる"), bar), &QToolButton::clicked, this,
            &PreviewWindow::fitWidth);
    connect(button(this, "btnFitPage", QStringLiteral("ページ全体"), bar), &QToolButton::clicked, this,
            &PreviewWindow::fitPage);
    bar->addSpacing(12);
    connect(button(this, "btnPrint", QStringLiteral("印刷"), bar), &QToolButton::clicked, this, &PreviewWindow::print);
    connect(button(this, "btnPdf", QStringLiteral("PDF保存"), bar), &QToolButton::clicked, this,
            &PreviewWindow::savePdf);
    // Only a document with a CSV header gets this button. The paging loops in showPage never look
    // for it.
    if (!document_->csvHeader.isEmpty())
        connect(button(this, "btnCsv", QStringLiteral("CSV保存"), bar), &QToolButton::clicked, this,
                &PreviewWindow::saveCsv);
    bar->addStretch();

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("lblWarning"));
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Warnings are shown one per line, and the label stays hidden when there are none.
    warning_->setText(document_->warnings.join(QLatin1Char('\n')));
    warning_->setVisible(!document_->warnings.isEmpty());
    top->addWidget(warning_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pageView"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The label is created without a parent; setWidget gives it to the scroll area.
    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(image_);
    // Fitting follows the page view's own size, known only once laid out.
    scroll_->viewport()->installEventFilter(this);
    top->addWidget(scroll_, 1);
    // At this point the viewport is not laid out yet. The fit computed now is redone by the resize
    // event once it is.
    showPage();
}

PreviewWindow::~PreviewWindow() = default;

QImage PreviewWindow::renderPage(int index, double dpi) const {
    const PageSetup& setup = document_->page;
    // Example: an A4 portrait page at 96 dpi becomes 794×1123 pixels.
    const QSize size(qRound(setup.pageWidth() / 25.4 * dpi), qRound(setup.pageHeight() / 25.4 * dpi));
    QImage img(size, QImage::Format_RGB32);
    // Dots per metre are recorded so the image carries its resolution.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    // An index outside the document leaves a blank white page rather than failing.
    if (index >= 0 && index < static_cast<int>(document_->pages.size())) {
        QPainter painter(&img);
        paintPage(painter, document_->pages[static_cast<std::size_t>(index)], dpi);
    }
    return img;
}

void PreviewWindow::showPage() {
    const int count = static_cast<int>(document_->pages.size());
    // The clamp lets the paging methods step past either end freely. An empty document gives page
    // 0 and the label "0 / 0".
    page_ = std::clamp(page_, 0, std::max(0, count - 1));
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(count ? page_ + 1 : 0).arg(count));
    const PageSetup& setup = document_->page;
    const QSize view = scroll_->viewport()->size();
    // 20 pixels are kept free around the page. Example: a viewport 814 wide with A4 at 96 dpi
    // (≈794) gives zoom ≈ 1.0. Fit Page takes the smaller of the width and height ratios.
    if (fit_ == Fit::Width) zoom_ = (view.width() - 20) / (setup.pageWidth() / 25.4 * ScreenDpi);
    else if (fit_ == Fit::Page)
        zoom_ = std::min((view.width() - 20) / (setup.pageWidth() / 25.4 * ScreenDpi),
                         (view.height() - 20) / (setup.pageHeight() / 25.4 * ScreenDpi));
    // Clamping after fitting keeps a tiny or zero-sized viewport, whose ratio can even be
    // negative, at 0.25.
    zoom_ = std::clamp(zoom_, MinZoom, MaxZoom);
    image_->setPixmap(QPixmap::fromImage(renderPage(page_, ScreenDpi * zoom_)));
    image_->adjustSize();
    for (const char* name : {"btnFirst", "btnPrior"})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) b->setEnabled(page_ > 0);
    for (const char* name : {"btnNext", "btnLast"})
        if (auto* b = findChild<QToolButton*>(QString::fromLatin1(name))) b->setEnabled(page_ + 1 < count);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // A manual zoom (Fit::None) keeps its value when the window is resized.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_ != Fit::None) showPage();
    return QWidget::eventFilter(watched, event);
}

void PreviewWindow::firstPage() {
    page_ = 0;
    showPage();
}
void PreviewWindow::priorPage() {
    // This can reach −1; showPage clamps it back to 0.
    --page_;
    showPage();
}
void PreviewWindow::nextPage() {
    ++page_;
    showPage();
}
void PreviewWindow::lastPage() {
    // An empty document gives −1 here, which showPage clamps to 0.
    page_ = static_cast<int>(document_->pages.size()) - 1;
    showPage();
}
void PreviewWindow::zoomIn() {
    // Stepping leaves fit mode and starts from the current zoom, including a fitted one.
    fit_ = Fit::None;
    zoom_ *= 1.25;
    showPage();
}
void PreviewWindow::zoomOut() {
    fit_ = Fit::None;
    zoom_ /= 1.25;
    showPage();
}
void PreviewWindow::fitWidth() {
    fit_ = Fit::Width;
    showPage();
}
void PreviewWindow::fitPage() {
    fit_ = Fit::Page;
    showPage();
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document_->title);
    printer.setFullPage(true);
    // Full-page mode and zero margins make the page's millimetres count from the paper's corner.
    preparePageLayout(printer, document_->page);
    // 0 for both means all pages to printDocument.
    int from = 0, to = 0;
    if (chooser_) {
        if (!chooser_(printer, from, to)) return;
    } else {
        QPrintDialog dialog(&printer, this);
        // The maximum is at least 1, so an empty document still gives the dialog a valid range.
        dialog.setMinMax(1, std::max(1, static_cast<int>(document_->pages.size())));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        if (dialog.exec() != QDialog::Accepted) return;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        } else if (printer.printRange() == QPrinter::CurrentPage) {
            // The dialog's current page is 1-based, one more than page_.
            from = to = page_ + 1;
        }
    }
    printDocument(printer, *document_, from, to);
}

QString PreviewWindow::suggested(const QString& suffix) const {
    return QDir(folder_).filePath(document_->title + QLatin1Char('.') + suffix);
}

void PreviewWindow::savePdf() {
    QString path = ui::saveFileName(this, QStringLiteral("PDFで保存"), suggested(QStringLiteral("pdf")),
                                    QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    path = withSuffix(path, QStringLiteral("pdf"));
    try {
        writePdf(path, *document_);
    } catch (const rtl::Error& e) {
        ui::showError(rtl::toQString(e.what()));
    }
}

void PreviewWindow::saveCsv() {
    QString type;
    QString path =
        ui::saveFileName(this, QStringLiteral("CSVで保存"), folder_, CsvCp932 + QStringLiteral(";;") + CsvUtf8, &type);
    if (path.isEmpty()) return;
    path = withSuffix(path, QStringLiteral("csv"));
    // Any filter other than the UTF-8 one, including none, writes CP932.
    CsvEncoding encoding = type == CsvUtf8 ? CsvEncoding::Utf8Bom : CsvEncoding::Cp932;
    try {
        // The inner handler catches only the encoding error, asks the user, and retries the same
        // path in UTF-8 with BOM. The outer handler shows an rtl::Error from either attempt.
        try {
            writeCsv(path, *document_, encoding);
        } catch (const CsvEncodingError& e) {
            if (!ui::askYesNo(QStringLiteral("「%1」は Shift_JIS (CP932) で書けない文字です。\n"
                                             "UTF-8 (BOM付き) で保存しますか？")
                                  .arg(e.character()),
                              QStringLiteral("CSVで保存"), ui::Icon::Warning))
                return;
            writeCsv(path, *document_, CsvEncoding::Utf8Bom);
        }
    } catch (const rtl::Error& e) {
        ui::showError(rtl::toQString(e.what()));
    }
}

}  // namespace report
