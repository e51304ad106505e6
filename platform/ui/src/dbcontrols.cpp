/*
 * Implements the data-aware controls on top of FieldLink. Each control's hooks copy the field into
 * the widget and keep its pending and read-only state in step; edits push pending text into the
 * field through writePending when focus leaves and before a post. User input runs inside guard: a
 * refused edit puts the control back to the field's value. The file also holds the close hook that
 * asks about unposted changes for a window's controls. It also holds forEachRow, which walks a
 * dataset under RowReadScope and records the read so that lookup combos ignore the full change the
 * read notifies as it ends.
 */
#include "ui/dbcontrols.h"

#include "ui/app.h"
#include "ui/dialogs.h"
#include "ui/guard.h"

#include <db/dataset.h>

#include <rtl/clock.h>
#include <rtl/datetime.h>
#include <rtl/errors.h>
#include <rtl/qt/adapters.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

using rtl::fromQString;
using rtl::toQString;

namespace {

// A null dataset counts as not editing.
bool isEditing(db::Dataset* ds) {
    return ds && (ds->state() == db::DatasetState::Edit || ds->state() == db::DatasetState::Insert);
}

// Writes a control's typed text into its field through `write`, putting the
// row in edit mode first. Nothing happens while no text is pending or a write
// is already under way (writing re-enters through the data source's
// notifications); a control without a field drops its text. A failing write
// raises and leaves the text pending. True when the text was written.
template <class Write>
bool writePending(FieldLink& link, bool& pending, bool& writing, Write write) {
    // The writing flag stops the re-entry that edit() and the field's notifications cause through
    // the updateData hook.
    if (!pending || writing) return false;
    db::Field* f = link.field();
    // With no field to take it, the text is dropped rather than kept pending forever.
    if (!f) {
        pending = false;
        return false;
    }
    // The Writing guard resets the flag even when edit or write throws, so later writes are not
    // blocked.
    writing = true;
    struct Writing {
        bool& flag;
        ~Writing() { flag = false; }
    } writingNow{writing};
    // On refusal the text stays pending and the error names no field.
    if (!link.editing() && !link.edit()) throw rtl::DatabaseError("このデータは変更できません。");
    write(*f);
    // Pending is cleared only after the write succeeds, so a throwing write leaves the text in the
    // control for another try.
    pending = false;
    return true;
}

// Before a data window closes: its data sources' unposted rows are saved,
// dropped or keep the window open, as the user answers.
bool askAboutUnpostedChanges(QWidget* window) {
    // Several controls often share one dataset; it is collected once, so two edits on the same
    // source lead to one post or one cancel.
    std::vector<db::Dataset*> changed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        auto* aware = dynamic_cast<DataAware*>(w);
        if (!aware || !aware->dataSource()) continue;
        db::Dataset* ds = aware->dataSource()->dataSet();
        // A dataset counts only in Edit or Insert, and only when its row is modified or a control
        // still holds typed text.
        if (!isEditing(ds) || !(ds->modified() || aware->hasPendingEdit())) continue;
        if (std::find(changed.begin(), changed.end(), ds) == changed.end()) changed.push_back(ds);
    }
    // With nothing to settle the window closes without a question.
    if (changed.empty()) return true;
    switch (askYesNoCancel(unpostedChangeQuestion(), appTitle())) {
    case Answer::Yes:
        for (db::Dataset* ds : changed)
            if (!guard([ds] { ds->post(); })) return false;  // the error is shown; stay open
        return true;
    case Answer::No:
        // Each cancel runs in its own guard, so one failure is reported and the others still
        // cancel.
        for (db::Dataset* ds : changed) guard([ds] { ds->cancel(); });
        return true;
    // Cancel keeps the window open.
    default: return false;
    }
}

// The datasets forEachRow is reading right now (a read may start while
// another one of a different dataset is running).
std::vector<const db::Dataset*>& rowReads() {
    // A function-local static, so there is one list for the whole program; each running read holds
    // one entry.
    static std::vector<const db::Dataset*> reads;
    return reads;
}

struct RowReadScope {
    db::Dataset& ds;
    std::function<void(db::Dataset&)> scrollHook;
    bool hadRow;
    db::Dataset::Bookmark mark = 0;
    // An empty dataset has no row to return to, so no bookmark is taken.
    explicit RowReadScope(db::Dataset& d) : ds(d), hadRow(!d.isEmpty()) {
        if (hadRow) mark = ds.bookmark();
        rowReads().push_back(&ds);
        // The hook is moved out so that first() and next() in the loop do not fire it;
        // disableControls keeps bound controls from following each row.
        scrollHook = std::move(ds.afterScroll);
        ds.afterScroll = nullptr;
        ds.disableControls();
    }
    ~RowReadScope() {
        // A destructor must not throw, so a failed return to the row is swallowed and the hook and
        // controls are still restored.
        try {
            if (hadRow) ds.gotoBookmark(mark);
        } catch (...) {
        }
        ds.afterScroll = std::move(scrollHook);
        // The full change this notifies is still marked as the read's own.
        ds.enableControls();
        auto& reads = rowReads();
        // Only the first matching entry is erased, leaving an outer read of the same dataset
        // listed.
        reads.erase(std::find(reads.begin(), reads.end(), &ds));
    }
};

}  // namespace

namespace detail {
void installDataCloseHook() {
    // Every data-aware constructor installs this; the form passes itself as the window to check.
    ui::detail::setDataCloseHook([](Form* form) { return askAboutUnpostedChanges(form); });
}
}  // namespace detail

// A null window has nothing to settle.
bool settleUnpostedChanges(QWidget* window) { return !window || askAboutUnpostedChanges(window); }

QString unpostedChangeQuestion() { return QStringLiteral("変更が保存されていません。保存しますか？"); }

bool readingRows(const db::Dataset& dataset) {
    const auto& reads = rowReads();
    return std::find(reads.begin(), reads.end(), &dataset) != reads.end();
}

bool forEachRow(db::Dataset& dataset, const std::function<void(int recNo)>& visit) {
    // A closed dataset has no rows: true with no visits.
    if (!dataset.active()) return true;
    if (isEditing(&dataset)) return false;
    RowReadScope scope(dataset);
    int recNo = 0;
    // Numbering starts at 1, so the first row visited gets recNo 1.
    for (dataset.first(); !dataset.eof(); dataset.next()) visit(++recNo);
    return true;
}

// ---- DBEdit

DBEdit::DBEdit(const QString& name, QWidget* parent)
    : QLineEdit(parent), link_({[this] { refresh(); }, [this] { syncState(); }, [this] { updateRecord(); }}) {
    setObjectName(name);
    detail::installDataCloseHook();
    // textEdited comes from user typing only, not from setText, so refresh does not trigger it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (writing_) return;
        guard([this] {
            const bool wasPending = pending_;
            // edit() notifies state and data changes, which call refresh; refresh returns early
            // while pending, so the typed text survives.
            pending_ = true;  // keep the typed text while the row enters edit mode
            if (!link_.edit()) {
                // When the row cannot enter edit mode, the typed text is dropped, the field's
                // value is shown again and a beep sounds.
                pending_ = wasPending;
                reset();
                QApplication::beep();
            }
        });
    });
    syncState();
}

QString DBEdit::fieldText(bool forEditing) const {
    db::Field* f = link_.field();
    if (!f) return {};
    // The date mask applies only to DateTime fields; a null date is empty text both while focused
    // and not.
    if (!dateFormat_.isEmpty() && f->kind() == db::FieldKind::DateTime)
        return f->isNull() ? QString() : toQString(rtl::formatDateTime(fromQString(dateFormat_), f->asDateTime()));
    return forEditing ? fieldEditText(*f) : fieldDisplayText(*f);
}

void DBEdit::refresh() {
    // No length limit: a limit would cut a paste without a word. A text too
    // wide for the column is refused when it is written.
    if (pending_) return;
    // The focused edit shows the edit text, the unfocused one the display text.
    setText(fieldText(hasFocus()));
    setModified(false);
}

void DBEdit::setReadOnly(bool on) {
    readOnly_ = on;
    // The typed text is dropped at once, as Esc would.
    if (on && pending_) reset();  // typed text cannot reach the field any more
    syncState();
}

void DBEdit::syncState() {
    // When the row is no longer in edit mode, any pending text is dropped.
    if (!link_.editing()) pending_ = false;  // posted or cancelled elsewhere
    db::Field* f = link_.field();
    // Input is refused by the control's own switch, when there is no field, or when the field or
    // its dataset cannot be written.
    QLineEdit::setReadOnly(readOnly_ || !(f && !f->readOnly() && f->dataset().canModify()));
}

void DBEdit::updateRecord() {
    // After a write the field's own formatting of the value is shown.
    if (writePending(link_, pending_, writing_, [this](db::Field& f) { writeText(f); })) refresh();
}

void DBEdit::writeText(db::Field& f) {
    const QString text = QLineEdit::text();
    if (!dateFormat_.isEmpty() && f.kind() == db::FieldKind::DateTime) {
        const QString t = text.trimmed();
        // Blank or all-space text clears the date.
        if (t.isEmpty()) {
            f.clear();
        } else if (shortYearsBeforeToday_) {
            rtl::TDateTime date = 0;
            if (!rtl::tryStrToPastDate(fromQString(t), rtl::today(), date))
                throw rtl::ConversionError(
                    rtl::msg::notDate(fromQString(text)) + "。" +
                    fromQString(
                        captionOf(this, f) +
                        QStringLiteral("は yyyy/mm/dd（例 1980/04/01）か yy/mm/dd（例 80/04/01）で入力して下さい。")));
            f.setAsDateTime(date);
        } else {
            // A four-digit display takes four-digit input only.
            if (dateFormat_.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive) &&
                t.section(QLatin1Char('/'), 0, 0).trimmed().size() < 4)
                throw rtl::ConversionError(rtl::msg::notDate(fromQString(text)));
            f.setAsDateTime(rtl::strToDate(fromQString(t)));
        }
    } else {
        // Every other field kind goes through writeTypedText, which refuses over-wide text and
        // out-of-range numbers.
        writeTypedText(f, text, captionOf(this, f));
    }
}

void DBEdit::reset() {
    pending_ = false;
    refresh();
}

void DBEdit::focusInEvent(QFocusEvent* e) {
    if (!pending_) setText(fieldText(true));
    QLineEdit::focusInEvent(e);
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (!pending_) setText(fieldText(false));
}

void DBEdit::keyPressEvent(QKeyEvent* e) {
    // Esc is consumed only when there is typed text to drop; otherwise the key goes to QLineEdit
    // as usual.
    if (e->key() == Qt::Key_Escape && pending_) {
        reset();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

DBEdit* makeDBEdit(const QString& name, db::DataSource* source, const QString& field, QWidget* parent) {
    // Each setter makes the link call its hooks, so the edit shows the field once both are set.
    auto* e = new DBEdit(name, parent);
    e->setDataSource(source);
    e->setDataField(field);
    return e;
}

// ---- DBCheckBox

DBCheckBox::DBCheckBox(const QString& name, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), link_({[this] { refresh(); }, {}, {}}) {
    setObjectName(name);
    detail::installDataCloseHook();
    // clicked comes from user clicks, not from setChecked, so refresh storing a value does not
    // loop back here.
    connect(this, &QCheckBox::clicked, this, [this] { guard([this] { userClicked(); }); });
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked) {
    checked_ = checked;
    unchecked_ = unchecked;
    refresh();
}

void DBCheckBox::refresh() {
    db::Field* f = link_.field();
    QSignalBlocker block(this);
    // A field holding "1 " trims to "1" and ticks the box; a null field or any other value leaves
    // it unticked.
    setChecked(f && !f->isNull() && toQString(f->asString()).trimmed() == checked_);
}

void DBCheckBox::userClicked() {
    // By the time clicked fires, isChecked already gives the new state.
    const bool want = isChecked();
    // Refused: refresh undoes the tick the user made.
    if (!link_.edit()) {
        refresh();
        return;
    }
    // field() is not null here because edit() returns true only when it found a field.
    link_.field()->setAsString(fromQString(want ? checked_ : unchecked_));
    if (onClick_) onClick_();
}

// ---- DBRadioGroup

DBRadioGroup::DBRadioGroup(const QString& name, const QString& caption, QWidget* parent)
    : RadioGroup(name, caption, parent), link_({[this] { refresh(); }, {}, {}}) {
    detail::installDataCloseHook();
    connect(this, &RadioGroup::userPicked, this, [this](int index) { guard([this, index] { userPicked(index); }); });
}

QString DBRadioGroup::value() const {
    // An index of -1 (no item chosen) gives an empty string from QStringList::value.
    const QStringList& v = values_.isEmpty() ? items() : values_;
    return v.value(itemIndex());
}

void DBRadioGroup::refresh() {
    db::Field* f = link_.field();
    const QStringList& v = values_.isEmpty() ? items() : values_;
    // A value not in the list gives indexOf -1, so no item is chosen.
    setItemIndex(f && !f->isNull() ? v.indexOf(toQString(f->asString()).trimmed()) : -1);
}

void DBRadioGroup::userPicked(int index) {
    const QStringList& v = values_.isEmpty() ? items() : values_;
    if (!link_.edit() || index < 0 || index >= v.size()) {
        refresh();
        return;
    }
    link_.field()->setAsString(fromQString(v[index]));
}

// ---- DBComboBox

DBComboBox::DBComboBox(const QString& name, QWidget* parent)
    : ComboBox(name, parent, true),
      link_({[this] { refresh(); },
             [this] {
                 // Text typed before a post or cancel done elsewhere is dropped.
                 if (!link_.editing()) pending_ = false;
             },
             [this] { updateRecord(); }}) {
    detail::installDataCloseHook();
}

void DBComboBox::refresh() {
    // While typed text is pending, the data hooks must not overwrite it.
    if (pending_) return;
    db::Field* f = link_.field();
    setText(f ? fieldEditText(*f) : QString());
}

void DBComboBox::userChanged(bool chosen) {
    if (writing_) return;
    // Pending is set before edit() for the same reason as in DBEdit: the notifications it causes
    // call refresh.
    pending_ = true;
    if (!link_.edit()) {
        pending_ = false;
        refresh();
        return;
    }
    // A chosen item is stored at once; typed text waits for the exit check or a post.
    if (chosen) updateRecord();
}

void DBComboBox::updateRecord() {
    writePending(link_, pending_, writing_,
                 [this](db::Field& f) { writeTypedText(f, currentText(), captionOf(this, f)); });
}

// ---- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(const QString& name, QWidget* parent)
    : QComboBox(parent), link_({[this] { refresh(); }, {}, {}}) {
    setObjectName(name);
    setEditable(false);
    detail::installDataCloseHook();
    connect(this, &QComboBox::activated, this, [this](int index) { guard([this, index] { userChose(index); }); });
}

DBLookupComboBox::~DBLookupComboBox() {
    // Only the list observer is removed here; link_ detaches its own observers in its destructor.
    if (list_ && listObserver_) list_->removeObserver(listObserver_);
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
    if (list_ && listObserver_) list_->removeObserver(listObserver_);
    list_ = source;
    listObserver_ = 0;
    if (list_)
        listObserver_ = list_->onDataChange([this](db::Field* f) {
            // A full change that a read of the rows notifies (this or any
            // other control's) leaves the rows as they were: nothing to re-read.
            if (filling_ || f) return;
            if (db::Dataset* ds = list_->dataSet(); ds && readingRows(*ds)) return;
            reload();
        });
    reload();
}

void DBLookupComboBox::reload() {
    // The full change that forEachRow notifies as it ends can call reload again; filling_ stops
    // that loop.
    if (filling_) return;
    filling_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{filling_};
    // Blocked signals keep clear() and addItem() from firing activated or other change signals.
    QSignalBlocker block(this);
    db::Dataset* ds = list_ ? list_->dataSet() : nullptr;
    if (!ds || !ds->active() || keyField_.isEmpty()) {
        clear();
    } else {
        db::Field* key = ds->findField(fromQString(keyField_));
        // With no listField, each item shows its key.
        db::Field* shown = ds->findField(fromQString(listField_.isEmpty() ? keyField_ : listField_));
        if (!key || !shown) {
            clear();
        } else {
            QStringList texts, keys;
            // Keys are trimmed as refresh trims the field value, so findData can match them.
            const bool read = forEachRow(*ds, [&](int) {
                keys << toQString(key->asString()).trimmed();
                texts << fieldDisplayText(*shown);
            });
            // When the list dataset is editing a row, forEachRow reads nothing and the old items
            // stay.
            if (read) {
                clear();
                for (int i = 0; i < texts.size(); ++i) addItem(texts[i], keys[i]);
            }
        }
    }
    filling_ = false;
    // The items may have changed, so the item for the bound field's value is chosen again.
    refresh();
}

QString DBLookupComboBox::keyValue() const { return currentData().toString(); }

void DBLookupComboBox::refresh() {
    QSignalBlocker block(this);
    db::Field* f = link_.field();
    // A value with no matching key gives findData -1, so no item is shown.
    setCurrentIndex(f && !f->isNull() ? findData(toQString(f->asString()).trimmed()) : -1);
}

void DBLookupComboBox::userChose(int index) {
    // Refused, or no item chosen: refresh shows the field's value again.
    if (!link_.edit() || index < 0) {
        refresh();
        return;
    }
    link_.field()->setAsString(fromQString(itemData(index).toString()));
    if (onChange_) onChange_();
}

}  // namespace ui
