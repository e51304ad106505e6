/*
 * FieldLink ties a control to one named field of a data source and tells the control, through its
 * three hooks, when to re-read the field, re-check its state or write pending text. setDataSource
 * moves the three observer registrations from the old source to the new one and then calls the
 * data and state hooks. The field is looked up by name on every call, so it is null whenever the
 * source is disabled, its dataset is closed or the name is empty. The free functions turn field
 * values into text and write typed text back, refusing it with messages that name the field's
 * caption.
 */
#include "ui/datalink.h"

#include "ui/controls.h"

#include <db/dataset.h>

#include <rtl/errors.h>
#include <rtl/qt/adapters.h>
#include <rtl/strings.h>

namespace ui {

FieldLink::FieldLink(Hooks hooks) : hooks_(std::move(hooks)) {}

FieldLink::~FieldLink() { detach(); }

void FieldLink::setDataSource(db::DataSource* source) {
    // Setting the same source again does nothing: no re-registration and no hook calls.
    if (source == source_) return;
    detach();
    source_ = source;
    attach();
    if (hooks_.dataChanged) hooks_.dataChanged();
    if (hooks_.stateChanged) hooks_.stateChanged();
}

void FieldLink::setFieldName(const QString& name) {
    fieldName_ = name;
    if (hooks_.dataChanged) hooks_.dataChanged();
    if (hooks_.stateChanged) hooks_.stateChanged();
}

void FieldLink::attach() {
    if (!source_) return;
    // A change of one field reaches the control only when it is the bound field; a null field,
    // meaning the whole row changed, always does.
    ids_[0] = source_->onDataChange([this](db::Field* f) {
        if (!f || f == field()) {
            if (hooks_.dataChanged) hooks_.dataChanged();
        }
    });
    // A state change may open or close the dataset and so change what field() finds, so the
    // control re-checks its state and also re-reads the value.
    ids_[1] = source_->onStateChange([this] {
        if (hooks_.stateChanged) hooks_.stateChanged();
        if (hooks_.dataChanged) hooks_.dataChanged();
    });
    ids_[2] = source_->onUpdateData([this] {
        if (hooks_.updateData) hooks_.updateData();
    });
}

void FieldLink::detach() {
    if (!source_) return;
    // Zero marks an empty slot, so after detach no id is removed a second time.
    for (int& id : ids_) {
        if (id) source_->removeObserver(id);
        id = 0;
    }
}

db::Dataset* FieldLink::dataset() const { return source_ ? source_->dataSet() : nullptr; }

db::Field* FieldLink::field() const {
    db::Dataset* ds = dataset();
    if (!ds || !source_->enabled() || !ds->active() || fieldName_.isEmpty()) return nullptr;
    return ds->findField(rtl::fromQString(fieldName_));
}

bool FieldLink::active() const { return field() != nullptr; }

bool FieldLink::editing() const {
    if (!active()) return false;
    const db::DatasetState s = source_->state();
    return s == db::DatasetState::Edit || s == db::DatasetState::Insert;
}

bool FieldLink::canModify() const {
    db::Field* f = field();
    // A read-only field is never modifiable; otherwise the row must already be in edit mode, or
    // the source must enter it by itself (autoEdit) on a dataset that can be modified.
    return f && !f->readOnly() && (editing() || (source_->autoEdit() && dataset()->canModify()));
}

bool FieldLink::edit() {
    db::Field* f = field();
    if (!f || f->readOnly()) return false;
    if (editing()) return true;
    // The state is checked again after source_->edit(), so true means the row really is in Edit or
    // Insert.
    return source_->edit() && editing();
}

QString fieldDisplayText(const db::Field& field) { return rtl::toQString(field.displayText()); }
QString fieldEditText(const db::Field& field) { return rtl::toQString(field.editText()); }

QString tooWideMessage(const QString& caption, int width) {
    return QStringLiteral("%1は %2 文字までです。").arg(caption).arg(width);
}

QString captionOf(QWidget* control, const db::Field& field) {
    const QString name = accessibleNameOf(control).trimmed();
    // A blank or all-space accessible name falls back to the field's own name.
    return name.isEmpty() ? rtl::toQString(field.fieldName()) : name;
}

void writeTypedText(db::Field& field, const QString& text, const QString& caption) {
    // With a size of 10 and a typed length of 11, the error is raised before setEditText, so the
    // field keeps its old value; a size of 0 skips the check.
    const std::string typed = rtl::fromQString(text);
    // The field would keep only the first characters; what the user sees
    // must be what is stored, so a text that does not fit is refused whole.
    if (db::isTextKind(field.kind()) && field.size() > 0 && rtl::length(typed) > field.size())
        throw rtl::ConversionError(rtl::fromQString(tooWideMessage(caption, field.size())));
    // For example, 70000 typed into a field bounded by -32768 and 32767 gives "値 70000
    // は<caption>の範囲外です (-32768 から 32767)。".
    try {
        field.setEditText(typed);
    } catch (const db::FieldRangeError& e) {
        throw rtl::ConversionError("値 " + std::to_string(e.value()) + " は" + rtl::fromQString(caption) +
                                   "の範囲外です (" + std::to_string(e.low()) + " から " + std::to_string(e.high()) +
                                   ")。");
    }
}

}  // namespace ui
