/*
 * Registers each printable form under its class name and its form name. Each entry has a key kind
 * and a render function that takes a connection, the print state and a text measurer, and returns
 * a laid-out document. renderWith serves the slips: it fetches rows by the state's pay or bonus
 * key and lays them out with an empty context. renderRows serves the ledgers, the work record and
 * the envelopes: it calls a row source with the state and adds a "Nendo" context value. Each
 * Declare instantiation keeps its own report in a function-local static, built on first use.
 */
#include "reports/forms.h"

#include "reports/crosstablereport.h"
#include "reports/ledgerdata.h"
#include "reports/ledgers.h"
#include "reports/slipdata.h"
#include "reports/slips.h"
#include "rtl/qt/adapters.h"
#include "yearend/slip.h"

namespace reports {

namespace {

using Fetch = db::ResultSet (*)(db::Connection&, const std::string&);

// Rows of the state's key, laid out; the report is declared once.
template <report::Report (*Declare)()>
auto renderWith(Fetch fetch, KeyKind keys) {
    // The lambda captures only the fetch pointer and the key kind. KeyKind::Bonus selects
    // bonusKey(), and every other kind selects payKey().
    return [fetch, keys](db::Connection& c, const PrintState& s, const report::TextMeasurer* m) {
        static const report::Report declared = Declare();
        const db::ResultSet rows = fetch(c, keys == KeyKind::Bonus ? s.bonusKey() : s.payKey());
        // The context is empty: nothing in the slip layouts reads context values here.
        return report::layout(declared, rows, {}, m);
    };
}

using Rows = std::function<db::ResultSet(db::Connection&, const PrintState&)>;

// Rows fetched for the state (each time: a second preview or a print from the
// preview reads them again), laid out; the report is declared once.
template <report::Report (*Declare)()>
auto renderRows(Rows rows) {
    return [rows = std::move(rows)](db::Connection& c, const PrintState& s, const report::TextMeasurer* m) {
        static const report::Report declared = Declare();
        report::Context context;
        // The annual ledger's label: the pay year's last two digits + "年度".
        const std::string yy = s.year.size() >= 4 ? s.year.substr(2, 2) : s.year;
        // Set for every form that goes through renderRows. Of these, only the annual pay ledger
        // declares a header item that reads it.
        context.values[QStringLiteral("Nendo")] = rtl::toQString(yy) + QStringLiteral("年度");
        return report::layout(declared, rows(c, s), std::move(context), m);
    };
}

// Binds the ledger order into a row source that uses the state's pay key. The insurance ledgers
// reuse these same rows.
Rows payLedgerRows(LedgerOrder order) {
    return [order](db::Connection& c, const PrintState& s) { return fetchPayLedger(c, s.payKey(), order); };
}
// Same as payLedgerRows, but reads bonus ledger rows by the state's bonus key.
Rows bonusLedgerRows(LedgerOrder order) {
    return [order](db::Connection& c, const PrintState& s) { return fetchBonusLedger(c, s.bonusKey(), order); };
}

}  // namespace

const std::vector<FormInfo>& reportForms() {
    // Built once on the first call. findForm hands out pointers into this vector, which stay valid
    // because it is never changed afterwards.
    static const std::vector<FormInfo> forms = {
        {"TfrmQR_Kyuyo", "frmQR_Kyuyo", KeyKind::Pay, renderWith<paySlip>(fetchPaySlips, KeyKind::Pay)},
        {"TfrmQR_Kyuyo1170", "frmQR_Kyuyo1170", KeyKind::Pay,
         renderWith<paySlipPreprinted>(fetchPaySlips, KeyKind::Pay)},
        {"TfrmQR_KyuyoS", "frmQR_KyuyoS", KeyKind::Bonus, renderWith<bonusSlip>(fetchBonusSlips, KeyKind::Bonus)},
        {"TfrmQR_KyuyoS1170", "frmQR_KyuyoS1170", KeyKind::Bonus,
         renderWith<bonusSlipPreprinted>(fetchBonusSlips, KeyKind::Bonus)},
        {"TfrmQR_Minus", "frmQR_Minus", KeyKind::Pay, renderWith<deductionSlip>(fetchDeductionSlips, KeyKind::Pay)},
        {"TfrmQR_KyuyoRep", "frmQR_KyuyoRep", KeyKind::Pay,
         renderRows<payLedger>(payLedgerRows(LedgerOrder::ByEmployee))},
        {"TfrmQR_KyuyoRep2", "frmQR_KyuyoRep2", KeyKind::Pay,
         renderRows<payLedgerByCategory>(payLedgerRows(LedgerOrder::ByCategory))},
        {"TfrmQR_KyuyoRepN", "frmQR_KyuyoRepN", KeyKind::Year,
         renderRows<annualPayLedger>(
             [](db::Connection& c, const PrintState& s) { return fetchAnnualLedger(c, s.year); })},
        {"TfrmQR_KyuyoRepS", "frmQR_KyuyoRepS", KeyKind::Bonus,
         renderRows<bonusLedger>(bonusLedgerRows(LedgerOrder::ByEmployee))},
        {"TfrmQR_KyuyoRepS2", "frmQR_KyuyoRepS2", KeyKind::Bonus,
         renderRows<bonusLedgerByCategory>(bonusLedgerRows(LedgerOrder::ByCategory))},
        {"TfrmQR_HokenRep", "frmQR_HokenRep", KeyKind::Pay,
         renderRows<insuranceLedger>(payLedgerRows(LedgerOrder::ByEmployee))},
        {"TfrmQR_HokenRep2", "frmQR_HokenRep2", KeyKind::Pay,
         renderRows<insuranceLedgerByCategory>(payLedgerRows(LedgerOrder::ByCategory))},
        {"TfrmQR_HokenRepS", "frmQR_HokenRepS", KeyKind::Bonus,
         renderRows<bonusInsuranceLedger>(bonusLedgerRows(LedgerOrder::ByEmployee))},
        {"TfrmQR_HokenRepS2", "frmQR_HokenRepS2", KeyKind::Bonus,
         renderRows<bonusInsuranceLedgerByCategory>(bonusLedgerRows(LedgerOrder::ByCategory))},
        {"TfrmQR_Kinmu", "frmQR_Kinmu", KeyKind::Period,
         renderRows<workRecord>(
             [](db::Connection& c, const PrintState& s) { return fetchWorkRecord(c, s.periodFrom, s.periodTo); })},
        {"TfrmQR_FutoL4", "frmQR_FutoL4", KeyKind::None,
         renderRows<envelopeRight>([](db::Connection& c, const PrintState&) { return fetchEnvelopes(c); })},
        {"TfrmQR_FutoL4C", "frmQR_FutoL4C", KeyKind::None,
         renderRows<envelopeCentre>([](db::Connection& c, const PrintState&) { return fetchEnvelopes(c); })},
        {"TfrmQR_Closs", "frmQR_Closs", KeyKind::Pay,
         [](db::Connection& c, const PrintState&, const report::TextMeasurer* m) {
             // The cross table ignores the print state. It is given an empty print date, so its
             // date item prints nothing; the table from readDayWork supplies the rows and the
             // month.
             return renderCrossTable(readDayWork(c), {}, m);
         }},
        // The margins are those the preparation window keeps in the working folder.
        {"TfrmQR_Gensen", "frmQR_Gensen", KeyKind::Withholding,
         [](db::Connection& c, const PrintState& s, const report::TextMeasurer* m) {
             // The work folder and the employee come from the state; the report declares nothing
             // here.
             return yearend::renderWithholdingSlip(c, s.workDir, s.employee, m);
         }},
    };
    return forms;
}

// Linear search in table order: the first entry whose class name or form name equals name wins.
// Returns nullptr when none matches.
const FormInfo* findForm(const QString& name) {
    for (const FormInfo& f : reportForms())
        if (f.className == name || f.formName == name) return &f;
    return nullptr;
}

}  // namespace reports
