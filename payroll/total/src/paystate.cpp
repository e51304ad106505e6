/*
 * Reads the pay period and bonus choice from the controls of the "frmMain" window into a PayState,
 * then derives record keys, the day count and the numeric year and month from it; readPayState
 * must run first, since the other functions only read the PayState it returns.
 */
#include "total/paystate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "period/keys.h"
#include "period/payperiod.h"
#include "rtl/convert.h"
#include "rtl/qt.h"
#include "rtl/strings.h"
#include "ui/windows.h"

namespace total {

namespace {
// A line edit of that name wins over a combo box; empty text when neither exists.
std::string textOf(QWidget* main, const char* name) {
    if (auto* e = ui::childOf<QLineEdit>(main, QString::fromLatin1(name))) return rtl::fromQString(e->text());
    if (auto* c = ui::childOf<QComboBox>(main, QString::fromLatin1(name))) return rtl::fromQString(c->currentText());
    return {};
}
}  // namespace

PayState readPayState() {
    PayState s;
    QWidget* main = ui::topLevelWindow(QStringLiteral("frmMain"));
    // Without the main window every field keeps its default.
    if (!main) return s;
    s.year = textOf(main, "EditYY");
    s.month = textOf(main, "EditMM");
    s.periodFirst = textOf(main, "EditD1");
    s.periodLast = textOf(main, "EditD2");
    // A missing checkbox leaves weekly at its default.
    if (auto* box = ui::childOf<QCheckBox>(main, QStringLiteral("CheckBox2"))) s.weekly = box->isChecked();
    s.bonusYear = textOf(main, "EditYY2");
    s.bonusNumber = textOf(main, "ComboBox1");
    return s;
}

std::string recordKey(const PayState& s) { return period::payRecordKey(s.year, s.month, s.weekly, s.periodLast); }

std::string bonusKey(const PayState& s) { return period::bonusKey(s.bonusYear, s.bonusNumber); }

std::optional<int> periodDays(const PayState& s) { return period::periodDayCount(s.periodFirst, s.periodLast); }

// Blank or non-numeric text yields 0, as does payMonth.
int payYear(const PayState& s) { return rtl::strToIntDef(rtl::trim(s.year), 0); }

int payMonth(const PayState& s) { return rtl::strToIntDef(rtl::trim(s.month), 0); }

}  // namespace total
