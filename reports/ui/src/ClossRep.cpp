/*
 * Shows the daily cross table of one month as a grid that scrolls sideways. A fixed column of day
 * labels sits on the left, with one boxed panel per table row beside it, and each panel holds a
 * name cell and 31 day cells. The constructor builds only the header and an empty scroll area.
 * Each show calls fill, which rereads the table through reports::readDayWork on the data module's
 * connection and replaces the whole scroll content. The close button closes the window, and the
 * print button runs the preview_ callback when one is set.
 */
#include "reports/ui/ClossRep.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "reports/crosstable.h"
#include "ui/action.h"
#include "ui/fonts.h"

namespace {

// Pixel heights of the name cell and of each day cell. The label column uses the same two heights,
// so its day labels line up with the day cells of every panel.
constexpr int kNameHeight = 36;
constexpr int kLineHeight = 16;

// Makes one fixed-height cell label. The caller's horizontal alignment is combined with vertical
// centring, and the margins leave 1 pixel on the left and 2 on the right.
QLabel* cell(const QString& name, const QString& text, Qt::Alignment align, int height, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setFixedHeight(height);
    l->setContentsMargins(1, 0, 2, 0);
    return l;
}

}  // namespace

// Builds only the frame: the header panel with the caption, the month label and the two buttons,
// and below it the scroll area, which takes all spare height through stretch 1. The grid itself is
// built later by fill.
TfrmClossRep::TfrmClossRep(QWidget* parent, data::TDataModule1* dm)
    : ui::Form(QStringLiteral("frmClossRep"), parent), dm_(data::dataModule(dm)) {
    setWindowTitle(QStringLiteral("日別一覧"));
    setFont(ui::defaultFont());
    resize(833, 653);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
    auto* caption = new QLabel(QStringLiteral("日別一覧"), Panel1);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setFont(ui::designFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    LabelMonth = new QLabel(Panel1);
    LabelMonth->setObjectName(QStringLiteral("LabelMonth"));
    Button1 = new ui::Button(QStringLiteral("Button1"), QStringLiteral("閉じる"), Panel1);
    Button2 = new ui::Button(QStringLiteral("Button2"), QStringLiteral("印刷"), Panel1);
    auto* top = new QHBoxLayout(Panel1);
    top->addWidget(caption);
    top->addSpacing(16);
    top->addWidget(LabelMonth);
    top->addStretch();
    top->addWidget(Button2);
    top->addWidget(Button1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable, so the content keeps the fixed width of all its panels and a wide table
    // scrolls sideways instead of being squeezed into the window.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->horizontalScrollBar()->setTracking(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);

    Button1->setOnClick([this] { Button1Click(); });
    Button2->setOnClick([this] { Button2Click(); });
}

// Every show rereads the table and rebuilds the grid, so reopening the window shows the table as
// it is at that moment.
void TfrmClossRep::FormShow() { fill(); }

// The labels and one panel per row, laid out side by side.
void TfrmClossRep::fill() {
    const reports::DayWorkTable table = reports::readDayWork(dm_.ADOConnection1);
    // An empty month leaves the label blank instead of showing the suffix on its own.
    LabelMonth->setText(table.month.empty() ? QString() : QString::fromStdString(table.month) + QStringLiteral(" 分"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ScrollContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);

    auto* labels = new QFrame(content);
    labels->setObjectName(QStringLiteral("DayLabels"));
    labels->setFrameShape(QFrame::Box);
    auto* labelColumn = new QVBoxLayout(labels);
    labelColumn->setContentsMargins(0, 0, 0, 0);
    labelColumn->setSpacing(0);
    labelColumn->addWidget(
        cell(QStringLiteral("LabelName"), QStringLiteral("氏名"), Qt::AlignRight, kNameHeight, labels));
    // There are always 31 day labels, whatever the month's length, matching the 31 cells of every
    // panel.
    for (int d = 1; d <= 31; ++d)
        labelColumn->addWidget(cell(QStringLiteral("LabelD%1").arg(d), QStringLiteral("%1日").arg(d), Qt::AlignRight,
                                    kLineHeight, labels));
    labelColumn->addStretch();
    // Same height as a panel, so the label column and the panels form one row of equal boxes.
    labels->setFixedSize(44, PanelHeight);
    row->addWidget(labels);

    DBCtrlGrid1 = new QWidget(content);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    auto* panels = new QHBoxLayout(DBCtrlGrid1);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    QFont small = ui::designFont(QStringLiteral("ＭＳ Ｐゴシック"), 8);
    // One panel per table row, named Panel_1, Panel_2 and so on in table order. With no rows the
    // grid is zero wide and only the label column shows.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const reports::DayWorkRow& r = table.rows[i];
        auto* panel = new QFrame(DBCtrlGrid1);
        panel->setObjectName(QStringLiteral("Panel_%1").arg(i + 1));
        panel->setFrameShape(QFrame::Box);
        panel->setFixedSize(PanelWidth, PanelHeight);
        auto* column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QLabel* name =
            cell(QStringLiteral("TNAME"), QString::fromStdString(r.name), Qt::AlignHCenter, kNameHeight, panel);
        name->setWordWrap(true);
        name->setFont(small);
        column->addWidget(name);
        for (int d = 1; d <= 31; ++d) {
            // Day d reads index d - 1 of the row's days, so every row must hold at least 31
            // entries.
            QLabel* value =
                cell(QStringLiteral("D%1").arg(d), QString::fromStdString(r.days[static_cast<std::size_t>(d - 1)]),
                     Qt::AlignRight, kLineHeight, panel);
            value->setFont(small);
            column->addWidget(value);
        }
        column->addStretch();
        panels->addWidget(panel);
    }
    // The grid grows with its rows; the area scrolls sideways.
    DBCtrlGrid1->setFixedSize(PanelWidth * static_cast<int>(table.rows.size()), PanelHeight);
    row->addWidget(DBCtrlGrid1);
    row->addStretch();
    // The content width works out as the 2-pixel margins, the 44-pixel label column and the grid;
    // for example, 12 rows make the grid 12 × PanelWidth wide, and any width beyond the window
    // scrolls.
    content->adjustSize();
    ScrollBox1->setWidget(content);  // the previous content is deleted
}

void TfrmClossRep::Button1Click() { close(); }

// Printing is left to the preview_ callback; with none set, the button does nothing.
void TfrmClossRep::Button2Click() {
    if (preview_) preview_();
}
