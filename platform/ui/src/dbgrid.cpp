/*
 * Shows an active dataset as an editable table view. GridModel keeps a snapshot of every record's
 * display texts and reads the record being edited or inserted straight from its fields.
 * GridDelegate paints each cell from the style that DBGrid::cellStyle builds and creates the
 * in-place editors. DBGrid watches its data source through two observers and routes each change to
 * a full reload or a one-row refresh. Its syncing_ and reading_ flags keep its own cursor moves
 * and row reads from feeding back into the dataset or the observers.
 */
#include "ui/dbgrid.h"

#include "ui/dbcontrols.h"
#include "ui/guard.h"

#include <db/dataset.h>

#include <rtl/errors.h>
#include <rtl/qt/adapters.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

namespace ui {

using rtl::fromQString;
using rtl::toQString;

namespace {
// True only in Edit or Insert state; a null dataset counts as not editing.
bool editing(db::Dataset* ds) {
    return ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert);
}
}  // namespace

// Rows of the dataset as display texts, read without moving its cursor for
// good; the row being edited or inserted is always read live.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DBGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // Null unless a source is set, enabled, has a dataset and that dataset is active, so every
    // caller can treat null as "nothing to show".
    db::Dataset* dataset() const {
        db::DataSource* s = grid_->source_;
        return s && s->enabled() && s->dataSet() && s->dataSet()->active() ? s->dataSet() : nullptr;
    }

    // Grid row of the record being inserted, or -1 when no insert is under way; that row has no
    // entry in rows_.
    int insertRow() const {
        db::Dataset* ds = dataset();
        return ds && ds->state() == db::DatasetState::Insert ? ds->recNo() - 1 : -1;
    }
    // Grid row read live from the fields, in both Edit and Insert state.
    int liveRow() const {
        db::Dataset* ds = dataset();
        return editing(ds) ? ds->recNo() - 1 : -1;
    }
    // Grid row -> the dataset's recNo (0 for the row being inserted).
    int recNoOf(int row) const {
        // Example with the inserted record at grid row 2: rows 0 and 1 map to recNo 1 and 2, row 2
        // maps to 0, and row 3 maps to recNo 3.
        const int ins = insertRow();
        if (ins < 0) return row + 1;
        if (row == ins) return 0;
        return row > ins ? row : row + 1;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        // The inserted record adds one row on top of the cached ones.
        return static_cast<int>(rows_.size()) + (insertRow() >= 0 ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        return grid_->gridColumnCount();
    }

    QString value(int row, const QString& fieldName) const {
        db::Dataset* ds = dataset();
        if (!ds) return {};
        db::Field* f = ds->findField(fromQString(fieldName));
        if (!f) return {};
        // The live row shows the typed, unposted values rather than the snapshot.
        if (row == liveRow()) return fieldDisplayText(*f);
        int r = row;
        const int ins = insertRow();
        // Rows below the inserted one are shifted back by one into rows_; with the insert at row
        // 2, grid row 3 reads rows_[2].
        if (ins >= 0 && row > ins) --r;
        // Out of range, including a snapshot that is shorter than the dataset, gives an empty
        // text.
        if (r < 0 || r >= static_cast<int>(rows_.size())) return {};
        return rows_[static_cast<size_t>(r)].value(f->index());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const QString name = grid_->fieldNameOf(index.column());
        if (role == Qt::DisplayRole) return value(index.row(), name);
        if (role == Qt::EditRole) {
            db::Dataset* ds = dataset();
            db::Field* f = ds ? ds->findField(fromQString(name)) : nullptr;
            // Only the dataset's current record gives the edit text; other rows fall back to their
            // cached display text.
            if (f && index.row() == ds->recNo() - 1) return fieldEditText(*f);
            return value(index.row(), name);
        }
        if (role == Qt::TextAlignmentRole) {
            db::Dataset* ds = dataset();
            db::Field* f = ds ? ds->findField(fromQString(name)) : nullptr;
            const bool number = f && db::isNumericKind(f->kind());
            return static_cast<int>(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        const auto& cols = grid_->columns_;
        // With defined columns the header is the title, or the field name when the title is empty;
        // a section past them falls through to fieldNameOf, which gives an empty name.
        if (!cols.empty() && section < static_cast<int>(cols.size()))
            return cols[static_cast<size_t>(section)].title.isEmpty() ? cols[static_cast<size_t>(section)].fieldName
                                                                      : cols[static_cast<size_t>(section)].title;
        return grid_->fieldNameOf(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A read-only grid or column, a read-only field or a dataset that cannot be modified each
        // leaves the cell selectable but not editable.
        if (!index.isValid() || grid_->readOnly_) return fl;
        const auto& cols = grid_->columns_;
        if (!cols.empty() && cols[static_cast<size_t>(index.column())].readOnly) return fl;
        db::Dataset* ds = dataset();
        db::Field* f = ds ? ds->findField(fromQString(grid_->fieldNameOf(index.column()))) : nullptr;
        if (f && !f->readOnly() && ds->canModify()) fl |= Qt::ItemIsEditable;
        return fl;
    }

    bool setData(const QModelIndex& index, const QVariant& v, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        // Errors thrown inside are caught by guard, so a refused edit returns false to the view
        // instead of propagating.
        return guard([&] {
            db::Dataset* ds = dataset();
            if (!ds) return;
            db::Field& f = ds->fieldByName(fromQString(grid_->fieldNameOf(index.column())));
            const int recNo = recNoOf(index.row());
            // Moves the dataset to the edited record first; the inserted row (recNo 0) is already
            // current.
            if (recNo != 0 && recNo != ds->recNo()) ds->setRecNo(recNo);
            // An unchanged text does not put the dataset into Edit state, so merely opening and
            // closing an editor leaves the record unmodified.
            if (fieldEditText(f) == v.toString() && !editing(ds)) return;  // nothing typed
            if (!editing(ds) && !grid_->source_->edit()) throw rtl::DatabaseError("このデータは変更できません。");
            // Refusals name the column by its title, as the user sees it.
            writeTypedText(f, v.toString(), headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        });
    }

    // Re-reads all rows; a reset only when the shape changed.
    void reload() {
        // Cached rows are one QStringList per record, holding every dataset field in field order
        // and indexed by Field::index.
        db::Dataset* ds = dataset();
        std::vector<QStringList> rows;
        if (ds && !editing(ds)) {
            // Set while walking the rows so the observers in attach ignore the notifications this
            // walk causes; Done clears it on every exit, including a throw.
            grid_->reading_ = true;
            struct Done {
                bool& f;
                ~Done() { f = false; }
            } done{grid_->reading_};
            forEachRow(*ds, [&](int) {
                QStringList texts;
                for (int i = 0; i < ds->fieldCount(); ++i) texts << fieldDisplayText(ds->field(i));
                rows.push_back(std::move(texts));
            });
        } else if (ds) {
            rows = rows_;  // the rows cannot be read while one is edited
        }
        // Same row count, dataset, insert position and column count means only texts changed, so
        // dataChanged keeps the current index and selection instead of resetting the view.
        const bool sameShape =
            rows.size() == rows_.size() && ds == lastDs_ && insertRow() == lastInsert_ && columnCount() == lastColumns_;
        if (sameShape) {
            rows_ = std::move(rows);
            if (rowCount() > 0 && columnCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        } else {
            beginResetModel();
            rows_ = std::move(rows);
            lastDs_ = ds;
            lastInsert_ = insertRow();
            lastColumns_ = columnCount();
            endResetModel();
        }
    }

    void currentRowChanged() {
        // Prefers the live row; otherwise the dataset's current record; only that one row is
        // repainted.
        const int r = liveRow() >= 0 ? liveRow() : (dataset() ? dataset()->recNo() - 1 : -1);
        if (r >= 0 && r < rowCount() && columnCount() > 0) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }

private:
    DBGrid* grid_;
    std::vector<QStringList> rows_;
    // The dataset, insert row and column count at the last reset; reload compares against them to
    // choose reset or dataChanged.
    db::Dataset* lastDs_ = nullptr;
    int lastInsert_ = -1;
    int lastColumns_ = -1;
};

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Paints the text from cellStyle, so an onDrawCell_ handler may replace the text, colours and
    // font of any cell.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        CellStyle st;
        try {
            st = grid_->cellStyle(index.row(), index.column(), selected);
        } catch (...) {
            // Painting cannot show a box; report once the paint is over.
            auto error = std::current_exception();
            // The throw is deferred to the event loop with a zero timer, and the cell falls back
            // to the default painting.
            QTimer::singleShot(0, grid_, [error] { reportError(error); });
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        p->save();
        p->fillRect(option.rect, st.background);
        p->setFont(st.font);
        p->setPen(st.foreground);
        const QVariant align = index.data(Qt::TextAlignmentRole);
        // Text is inset 3 pixels on each side and elided at the right to fit.
        const QRect r = option.rect.adjusted(3, 0, -3, 0);
        const QString text = QFontMetrics(st.font).elidedText(st.text, Qt::ElideRight, r.width());
        p->drawText(r, static_cast<int>(align.toInt()), text);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // A column with a non-empty pick list gets a combo box; all others get a line edit.
        if (const QStringList items = grid_->pickList(index.column()); !items.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("InplaceCombo"));
            combo->addItems(items);
            return combo;
        }
        // Created without a parent so it can go either straight under the view or inside the
        // ellipsis box.
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("InplaceEdit"));
        edit->setFrame(false);
        if (db::Dataset* ds = grid_->model_->dataset())
            if (db::Field* f = ds->findField(fromQString(grid_->fieldNameOf(index.column()))))
                if (db::isTextKind(f->kind()) && f->size() > 0) edit->setMaxLength(f->size());
        const auto& cols = grid_->columns_;
        const bool ellipsis = !cols.empty() && cols[static_cast<size_t>(index.column())].ellipsis;
        if (!ellipsis) {
            edit->setParent(parent);
            return edit;
        }
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("InplaceEditor"));
        auto* lay = new QHBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        edit->setParent(box);
        lay->addWidget(edit);
        auto* button = new QToolButton(box);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("…"));
        // The button takes no focus, so clicking it leaves focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(button);
        // The view focuses the editor widget; the proxy passes that focus to the line edit.
        box->setFocusProxy(edit);
        const int column = index.column();
        DBGrid* grid = grid_;
        // The handler lives on the grid and captures the column by value, so it does not depend on
        // the delegate.
        QObject::connect(button, &QToolButton::clicked, grid, [grid, column] { grid->clickEditButton(column); });
        return box;
    }

    // The editor is either the bare line edit or the ellipsis box that contains one.
    static QLineEdit* lineEditOf(QWidget* editor) {
        if (auto* e = qobject_cast<QLineEdit*>(editor)) return e;
        return editor->findChild<QLineEdit*>();
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // A value missing from the pick list gives index -1, which shows no selection.
            c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        if (QLineEdit* e = lineEditOf(editor)) e->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // With nothing chosen, the field is left as it was.
            if (c->currentIndex() >= 0) model->setData(index, c->currentText(), Qt::EditRole);
            return;
        }
        if (QLineEdit* e = lineEditOf(editor)) model->setData(index, e->text(), Qt::EditRole);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

private:
    DBGrid* grid_;
};

DBGrid::DBGrid(const QString& name, QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setObjectName(name);
    detail::installDataCloseHook();
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows are 6 pixels taller than the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        // Only moves made by the user reach the dataset; syncCurrent sets syncing_ while it moves
        // the view itself.
        if (!syncing_ && now.isValid()) userMovedTo(now.row());
    });
    connect(this, &QTableView::doubleClicked, this, [this] {
        guard([this] {
            if (onDblClick_) onDblClick_();
        });
    });
}

// Removes the observers before the grid goes, so the source never calls back into a destroyed
// grid.
DBGrid::~DBGrid() { detach(); }

void DBGrid::attach() {
    if (!source_) return;
    // A read of the rows by any control (this grid's own included) changes
    // nothing the grid shows.
    auto quiet = [this] {
        db::Dataset* ds = source_->dataSet();
        // Also quiet while any control walks this dataset's rows, not only this grid.
        return reading_ || (ds && readingRows(*ds));
    };
    observers_[0] = source_->onDataChange([this, quiet](db::Field* f) {
        if (quiet()) return;
        // A change of one field refreshes only the current row; a null field means the records
        // themselves changed and everything is reloaded.
        if (f) model_->currentRowChanged();
        else rowsChanged();
    });
    observers_[1] = source_->onStateChange([this, quiet] {
        if (!quiet()) rowsChanged();
    });
}

void DBGrid::detach() {
    // Both observer ids are zeroed so a second detach removes nothing twice.
    if (!source_) return;
    for (int& id : observers_) {
        if (id) source_->removeObserver(id);
        id = 0;
    }
}

void DBGrid::setDataSource(db::DataSource* source) {
    // Detaches from the old source before switching, because detach uses source_.
    detach();
    source_ = source;
    attach();
    rowsChanged();
}

int DBGrid::addColumn(const GridColumn& column) {
    columns_.push_back(column);
    rowsChanged();
    return static_cast<int>(columns_.size()) - 1;
}

void DBGrid::setColumns(const std::vector<GridColumn>& columns) {
    columns_ = columns;
    rowsChanged();
}

void DBGrid::setColumnVisible(int column, bool visible) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    // Kept in columns_ as well, so applyColumns preserves the setting after the next reload.
    columns_[static_cast<size_t>(column)].visible = visible;
    setColumnHidden(column, !visible);
}

void DBGrid::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    columns_[static_cast<size_t>(column)].title = title;
    emit model_->headerDataChanged(Qt::Horizontal, column, column);
}

int DBGrid::gridColumnCount() const {
    // Defined columns take precedence; without them every dataset field is shown.
    if (!columns_.empty()) return static_cast<int>(columns_.size());
    db::Dataset* ds = model_->dataset();
    return ds ? ds->fieldCount() : 0;
}

QString DBGrid::fieldNameOf(int column) const {
    if (!columns_.empty())
        return column >= 0 && column < static_cast<int>(columns_.size())
                   ? columns_[static_cast<size_t>(column)].fieldName
                   : QString();
    db::Dataset* ds = model_->dataset();
    if (!ds || column < 0 || column >= ds->fieldCount()) return {};
    return toQString(ds->field(column).fieldName());
}

void DBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::setReadOnly(bool on) {
    // The flag blocks editing in GridModel::flags; the triggers stop editors from opening.
    readOnly_ = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

// Reapplied after each reload so widths and hidden flags follow columns_ even after a model reset.
void DBGrid::applyColumns() {
    for (size_t i = 0; i < columns_.size(); ++i) {
        setColumnWidth(static_cast<int>(i), columns_[i].width);
        setColumnHidden(static_cast<int>(i), !columns_[i].visible);
    }
}

void DBGrid::rowsChanged() {
    // Order matters: the rows must be reloaded before columns are sized and the current row is
    // selected.
    model_->reload();
    applyColumns();
    syncCurrent();
}

void DBGrid::reload() { rowsChanged(); }

void DBGrid::syncCurrent() {
    db::Dataset* ds = model_->dataset();
    syncing_ = true;
    const int row = ds ? ds->recNo() - 1 : -1;
    // Skipped when the current record has no row yet, for example while the snapshot is empty.
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0) {
        int col = currentIndex().isValid() ? currentIndex().column() : 0;
        while (col < model_->columnCount() - 1 && isColumnHidden(col)) ++col;
        const QModelIndex idx = model_->index(row, col);
        // Row selection selects the whole row; otherwise only the current cell is set.
        selectionModel()->setCurrentIndex(
            idx, QItemSelectionModel::ClearAndSelect |
                     (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        scrollTo(idx);
    }
    syncing_ = false;
}

void DBGrid::userMovedTo(int row) {
    const bool ok = guard([this, row] {
        db::Dataset* ds = model_->dataset();
        if (!ds) return;
        const int recNo = model_->recNoOf(row);
        if (recNo != 0 && recNo != ds->recNo()) ds->setRecNo(recNo);
    });
    // A failed move puts the view back on the dataset's current record.
    if (!ok) syncCurrent();  // the move failed (a post refused): stay on the dataset's row
}

QString DBGrid::cellText(int row, int column) const { return model_->value(row, fieldNameOf(column)); }

int DBGrid::rowCountShown() const { return model_->rowCount(); }

CellStyle DBGrid::cellStyle(int row, int column, bool selected) const {
    CellStyle st;
    st.row = row;
    st.column = column;
    st.fieldName = fieldNameOf(column);
    st.text = model_->value(row, st.fieldName);
    st.selected = selected;
    db::Dataset* ds = model_->dataset();
    // The dataset's current record is marked, whether or not it is selected.
    st.current = ds && row == ds->recNo() - 1;
    st.font = font();
    st.background = selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
    st.foreground = selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text);
    const GridModel* m = model_;
    // Lets an onDrawCell_ handler read other fields of the same row, through the same
    // cache-or-live rules as the cell.
    st.value = [m, row](const QString& field) { return m->value(row, field); };
    if (onDrawCell_) onDrawCell_(st);
    return st;
}

void DBGrid::clickEditButton(int column) {
    guard([this, column] {
        if (onEditButton_) onEditButton_(column);
    });
}

void DBGrid::setPickList(int column, const QStringList& items) { pickLists_[column] = items; }

QStringList DBGrid::pickList(int column) const {
    const auto it = pickLists_.find(column);
    // Columns without a list get an empty one, which selects the line edit in createEditor.
    return it == pickLists_.end() ? QStringList() : it->second;
}

}  // namespace ui
