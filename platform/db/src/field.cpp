/*
 * Gives typed access to one column of a dataset's current row. Each getter reads the raw Value
 * through the owning dataset and converts it by the field's kind. Each setter converts the
 * incoming value to that kind before passing it to the dataset's setFieldValue. Reads throw when
 * the dataset is closed, integer kinds are range-checked on every write, text kinds are cut to the
 * field's width, and reals written to integer kinds are rounded half to even.
 */
#include "db/field.h"

#include <cstdint>
#include <string>

#include "db/dataset.h"
#include "db/rowreader.h"
#include "internal.h"
#include "rtl/convert.h"
#include "rtl/datetime.h"
#include "rtl/errors.h"
#include "rtl/format.h"
#include "rtl/rounding.h"
#include "rtl/strings.h"

namespace db {

// ---- Field ----------------------------------------------------------------------

bool Field::readOnly() const { return role_ != FieldRole::Data || !ds_->updatable_; }

Value Field::value() const {
    // A closed dataset is an error, but an open dataset with no current row gives a default Value
    // instead of throwing.
    if (!ds_->active()) throw rtl::DatabaseError("データセット '" + ds_->name_ + "' は開いていません。");
    const Dataset::Row* row = ds_->activeRow();
    if (!row) return {};
    return ds_->fieldValue(*this, *row);
}

bool Field::isNull() const { return value().isNull(); }

std::string Field::asString() const {
    Value v = value();
    if (v.isNull()) return {};
    if (kind_ == FieldKind::DateTime && v.isNumber()) return rtl::dateTimeToStr(v.real());
    return v.toString();
}

long long Field::asLargeInt() const {
    Value v = value();
    // Text is tested first, so for a text field or a text value the null check below never applies
    // and the text itself goes to strToInt64.
    if (isTextKind(kind_) || v.isText()) return rtl::strToInt64(v.toString());
    if (v.isNull()) return 0;
    if (v.isInteger()) return v.integer();
    // A date-time loses its fraction by truncation, so 45000.75 gives 45000; any other real goes
    // through wholeNumber with the field name for its message.
    if (kind_ == FieldKind::DateTime) return rtl::trunc(v.real());
    return wholeNumber(v.real(), name_);
}

int Field::asInteger() const {
    long long n = asLargeInt();
    // The 64-bit result must fit 32 bits; 3000000000 raises a ConversionError instead of wrapping.
    if (n < INT32_MIN || n > INT32_MAX) throw rtl::ConversionError(rtl::msg::notInteger(std::to_string(n)));
    return static_cast<int>(n);
}

double Field::asFloat() const {
    Value v = value();
    if (isTextKind(kind_) || v.isText()) return rtl::strToFloat(v.toString());
    if (v.isNull()) return 0;
    return v.real();
}

double Field::asDateTime() const {
    Value v = value();
    if (isTextKind(kind_) || v.isText()) return rtl::strToDateTime(v.toString());
    if (v.isNull()) return 0;
    return v.real();
}

std::string Field::displayText() const {
    Value v = value();
    if (v.isNull()) return {};
    if (!displayFormat_.empty()) {
        // The display format applies only to numeric and date-time kinds holding a number;
        // anything else falls back to asString.
        if (isNumericKind(kind_) && v.isNumber()) return rtl::formatFloat(displayFormat_, v.real());
        if (kind_ == FieldKind::DateTime && v.isNumber()) return rtl::formatDateTime(displayFormat_, v.real());
    }
    return asString();
}

std::string Field::editText() const {
    Value v = value();
    if (v.isNull()) return {};
    if (!editFormat_.empty() && isNumericKind(kind_) && v.isNumber()) return rtl::formatFloat(editFormat_, v.real());
    return asString();
}

FieldRangeError::FieldRangeError(const std::string& fieldName, long long value, long long low, long long high)
    : rtl::DatabaseError("値 " + std::to_string(value) + " はフィールド '" + fieldName + "' の範囲外です (" +
                         std::to_string(low) + " から " + std::to_string(high) + ")。"),
      value_(value),
      low_(low),
      high_(high) {}

namespace {
Value checkedInteger(const Field& f, long long n) {
    // Short fields take -32768 to 32767, every other kind the 32-bit range; 40000 written to a
    // Short raises FieldRangeError carrying those bounds.
    const long long lo = f.kind() == FieldKind::Short ? -32768 : INT32_MIN;
    const long long hi = f.kind() == FieldKind::Short ? 32767 : INT32_MAX;
    if (n < lo || n > hi) throw FieldRangeError(f.fieldName(), n, lo, hi);
    return Value(n);
}
}  // namespace

void Field::setValue(const Value& v) {
    if (v.isNull()) return ds_->setFieldValue(*this, Value());
    // The choice follows the value's own type, and each setter then converts to the field's kind.
    if (v.isText()) return setAsString(v.text());
    if (v.isInteger()) return setAsInteger(v.integer());
    return setAsFloat(v.real());
}

void Field::setAsString(std::string_view text) {
    if (isTextKind(kind_)) return ds_->setFieldValue(*this, Value(detail::cutToWidth(text, width_)));
    // For a non-text kind, empty text stores null; a text kind stores the empty text, cut to
    // width.
    if (text.empty()) return ds_->setFieldValue(*this, Value());
    switch (kind_) {
    case FieldKind::Long:
    case FieldKind::Short: return ds_->setFieldValue(*this, checkedInteger(*this, rtl::strToInt64(text)));
    case FieldKind::Double: return ds_->setFieldValue(*this, Value(rtl::strToFloat(text)));
    case FieldKind::DateTime: return ds_->setFieldValue(*this, Value(rtl::strToDateTime(text)));
    default: break;
    }
}

void Field::setAsInteger(long long v) {
    if (isIntegerKind(kind_)) return ds_->setFieldValue(*this, checkedInteger(*this, v));
    if (isTextKind(kind_)) return setAsString(std::to_string(v));
    ds_->setFieldValue(*this, Value(static_cast<double>(v)));
}

void Field::setAsFloat(double v) {
    // Rounding comes before the range check, so 2.5 stores 2 and 3.5 stores 4.
    if (isIntegerKind(kind_)) return ds_->setFieldValue(*this, checkedInteger(*this, rtl::roundBankers(v)));
    if (isTextKind(kind_)) return setAsString(rtl::floatToStr(v));
    ds_->setFieldValue(*this, Value(v));
}

void Field::setAsDateTime(double v) {
    if (isIntegerKind(kind_)) return ds_->setFieldValue(*this, checkedInteger(*this, rtl::trunc(v)));
    if (isTextKind(kind_)) return setAsString(rtl::dateTimeToStr(v));
    ds_->setFieldValue(*this, Value(v));
}

void Field::clear() { ds_->setFieldValue(*this, Value()); }

}  // namespace db
