// The report forms of the slips, ledgers, work record, envelopes, cross
// table and withholding slip: each form's names, the keys of the working
// state it needs, and how it fetches its rows and lays them out. Rendering
// needs no window; the preview, tests and tallyra-bench all render through
// here. The forms the hub opens (reports/ui/forms.h) show what this renders.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "db/connection.h"
#include "report/layout.h"
#include "reports/printstate.h"

namespace reports {

// Which keys of the working state a form needs.
enum class KeyKind {
    Pay,     // the pay records' key (month, or the weekly or daily pay day)
    Bonus,   // the bonus key
    Period,  // the pay period's first and last day
    Year,    // the pay year
    None,    // nothing (the envelopes print the marks of the database)
    // The employee of the withholding slip (and the year's range, from which
    // tools build the withholding data first).
    Withholding,
};

struct FormInfo {
    QString className;  // "TfrmQR_Kyuyo"
    QString formName;   // "frmQR_Kyuyo"
    KeyKind keys = KeyKind::Pay;
    // Fetches the rows for the state and lays the report out.
    std::function<report::Document(db::Connection&, const PrintState&, const report::TextMeasurer*)> render;
};

// Every report form of this folder.
const std::vector<FormInfo>& reportForms();
// The form by class name ("TfrmQR_Kyuyo") or form name ("frmQR_Kyuyo"); null when unknown.
const FormInfo* findForm(const QString& name);

}  // namespace reports
