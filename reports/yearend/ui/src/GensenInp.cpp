/*
 * Runs the preparation window over the data module's gensen dataset. A search filters the dataset
 * to one code. Hooks set on show make every post recompute the row's totals, and every scroll or
 * open reload the adjustments the row was saved with. computeRow takes the bases from the row once
 * per row shown and keeps them in the hidden edits with Edit_chk at "1", so pressing 計算 again
 * computes from the same bases. Printing checks that the row on screen matches the typed code,
 * writes the margins to the work directory's file and previews the slip report.
 */
#include "yearend/ui/GensenInp.h"

#include <QLineEdit>

#include <cctype>

#include "data/DB_Acs.h"
#include "db/jet.h"
#include "mainlink/ui/mainlink.h"
#include "period/mainwindow.h"
#include "period/workstate.h"
#include "reports/ui/forms.h"
#include "rtl/convert.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "rtl/strings.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/guard.h"
#include "ui/windows.h"
#include "yearend/store.h"

// Set by the first window constructed and cleared only by that window's destructor, so a second
// instance neither replaces nor clears it.
TfrmGensenInp* frmGensenInp = nullptr;

namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// The five adjustment columns, in the order of yearend::Adjustments.
constexpr const char* kAdjustmentColumns[5] = {"teate1", "teate2", "teate3", "teate4", "teate5"};

// A null column counts as zero, so a row with blank amounts still computes.
yearend::Yen amountOf(db::Dataset& ds, const char* column) {
    db::Field& f = ds.fieldByName(column);
    return f.isNull() ? 0 : f.asLargeInt();
}

// Blank or all-space text counts as zero; anything else goes to rtl::strToInt64 trimmed.
yearend::Yen amountOf(const QLineEdit* edit) {
    const std::string t = rtl::trim(rtl::fromQString(edit->text()));
    return t.empty() ? 0 : rtl::strToInt64(t);
}

void setAmount(QLineEdit* edit, yearend::Yen value) { edit->setText(QString::number(value)); }

}  // namespace

QString TfrmGensenInp::modeSlip() { return QStringLiteral("GensenInp"); }
QString TfrmGensenInp::modeSlip2() { return QStringLiteral("GensenInp2"); }
QString TfrmGensenInp::searchFirst() { return q("データ検索を行って下さい。"); }
QString TfrmGensenInp::buttonCaption() { return q("ボタン実行"); }

TfrmGensenInp::TfrmGensenInp(QWidget* parent, data::TDataModule1* dm)
    : ui::Form(QStringLiteral("frmGensenInp"), parent), dm_(data::dataModule(dm)) {
    if (!frmGensenInp) frmGensenInp = this;
    setWindowTitle(q("源泉徴収前処理"));
    setFont(ui::defaultFont());
    setKeyPreview(true);
    buildLayout();

    btnGo->setOnClick([this] { btnGoClick(); });
    btnSeek->setOnClick([this] { btnSeekClick(); });
    Button1->setOnClick([this] { Button1Click(); });
    btnCalc->setOnClick([this] { btnCalcClick(); });
    Button3->setOnClick([this] { Button3Click(); });
    btnPrt->setOnClick([this] { btnPrtClick(); });
    Button4->setOnClick([this] { Button4Click(); });
    // Enter in Edit1 moves focus to btnGo, so a code confirmed with Enter is padded here before
    // 検索表示 filters on it.
    setOnExit(Edit1, [this] { Edit1Exit(); });
}

TfrmGensenInp::~TfrmGensenInp() {
    // The dataset belongs to the data module and outlives this window, while its hooks capture
    // this window, so they are cleared here as well as on close.
    db::Dataset& ds = dm_.gensen;
    ds.beforePost = nullptr;
    ds.afterScroll = nullptr;
    ds.afterOpen = nullptr;
    if (frmGensenInp == this) frmGensenInp = nullptr;
}

db::Dataset& TfrmGensenInp::gensen() const { return dm_.gensen; }

// Falls back to the process's current directory when the work state names none; the margins file
// is read and written in this directory.
std::string TfrmGensenInp::workDir() const {
    const std::string& dir = period::workState().workDir;
    return dir.empty() ? std::filesystem::current_path().string() : dir;
}

// The silent abort follows the message, so a caller's lines after refuse do not run.
void TfrmGensenInp::refuse(const QString& text) {
    ui::showMessage(text, buttonCaption(), ui::Icon::None);
    rtl::abortSilently();
}

// Sign and amount are taken as typed, unchecked; btnPrtClick checks them before anything is
// printed.
yearend::Margins TfrmGensenInp::margins() const {
    yearend::Margins m;
    m.top = {rtl::fromQString(ComboBox1->text()), rtl::fromQString(Edit_Prt1->text())};
    m.left = {rtl::fromQString(ComboBox2->text()), rtl::fromQString(Edit_Prt2->text())};
    return m;
}

void TfrmGensenInp::saveMargins() {
    yearend::writeMargins(workDir(), yearend::latestHym(dm_.ADOConnection1), margins());
}

// ---- show and close ----

void TfrmGensenInp::FormShow() {
    // The margins shown start from the work directory's file, as the last print or close saved
    // them.
    const yearend::Margins m = yearend::readMargins(workDir());
    ComboBox1->setText(rtl::toQString(m.top.sign));
    Edit_Prt1->setText(rtl::toQString(m.top.amount));
    ComboBox2->setText(rtl::toQString(m.left.sign));
    Edit_Prt2->setText(rtl::toQString(m.left.amount));

    // Every save of a row recomputes its totals; every new row shown starts
    // from its own bases.
    db::Dataset& ds = gensen();
    ds.beforePost = [this](db::Dataset& d) {
        // Skipped while computeRow runs, so a post reached from inside a computation does not
        // start another.
        if (!computing_) computeRow(d);
    };
    // Edit_chk back at "0" makes the next computation take its bases from this row; ED_teate gets
    // the adjustments the row was saved with, or zeros when the filter finds nothing.
    auto newRow = [this](db::Dataset& d) {
        Edit_chk->setText(QStringLiteral("0"));
        for (int i = 0; i < 5; ++i) setAmount(ED_teate[i], d.isEmpty() ? 0 : amountOf(d, kAdjustmentColumns[i]));
    };
    ds.afterScroll = newRow;
    ds.afterOpen = newRow;
    ds.open();
    moveFocusTo(Edit1);
}

void TfrmGensenInp::FormClose(ui::CloseAction&) {
    db::Dataset& ds = gensen();
    // The margins are kept whatever way the window closes.
    struct Release {
        db::Dataset& ds;
        ~Release() {
            // Runs after the margins are saved or their failure is reported, so the dataset is
            // closed and unhooked on every way out of FormClose.
            ds.close();
            ds.beforePost = nullptr;
            ds.afterScroll = nullptr;
            ds.afterOpen = nullptr;
        }
    } release{ds};
    // A margin file that cannot be written is reported, but the window still
    // closes: otherwise it could never be closed, nor the hub open another.
    ui::guardStrict([this] { saveMargins(); });
}

void TfrmGensenInp::Button4Click() { close(); }

// ---- keys ----

bool TfrmGensenInp::isNumericEdit(QWidget* w) const {
    // Fields where a minus sign is a value rather than a move back; the code box and the read-only
    // fields are not among them.
    for (QWidget* n : std::initializer_list<QWidget*>{
             DBEdit7,  DBEdit8,  DBEdit10, DBEdit11, DBEdit12, DBEdit13, DBEdit14, DBEdit24, DBEdit15,  DBEdit16,
             DBEdit17, DBEdit18, DBEdit19, DBEdit20, DBEdit21, DBEdit22, DBEdit23, DBEdit25, Edit_Prt1, Edit_Prt2})
        if (w == n) return true;
    return false;
}

void TfrmGensenInp::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    QWidget* at = activeControl();
    // The adjustment chain: Enter walks it to 計算, Page Up back.
    const std::vector<QWidget*> chain = {DBEdit16, DBEdit17, DBEdit18, DBEdit19, DBEdit20,
                                         DBEdit21, DBEdit22, DBEdit23, btnCalc};
    // A focused control outside the chain leaves inChain at end(), so only the general Enter, plus
    // and minus rules apply to it.
    const auto inChain = std::find(chain.begin(), chain.end(), at);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && at == Edit1) {
        moveFocusTo(btnGo);
        // Zeroing the key consumes it, so the focused control never receives it.
        key = 0;
    } else if (enter && inChain != chain.end() && inChain + 1 != chain.end() && !(modifiers & Qt::ShiftModifier)) {
        moveFocusTo(*(inChain + 1));
        key = 0;
    } else if (key == Qt::Key_PageUp && inChain != chain.end() && inChain != chain.begin()) {
        moveFocusTo(*(inChain - 1));
        key = 0;
    } else if (enter) {
        (modifiers & Qt::ShiftModifier) ? focusPrevious() : focusNext();
        key = 0;
    } else if (key == Qt::Key_Plus) {
        focusNext();
        key = 0;
    } else if (key == Qt::Key_Minus && !isNumericEdit(at)) {
        // A minus sign is typed into amounts and margins; elsewhere it moves back.
        focusPrevious();
        key = 0;
    }
}

// ---- search ----

void TfrmGensenInp::Edit1Exit() {
    const std::string code = rtl::trim(rtl::fromQString(Edit1->text()));
    // Codes of six or more characters are left alone. Example: "42" gives 1000042, and the six
    // characters copied from its second position become the code.
    if (code.empty() || code.size() >= 6) return;
    // Only a number is a code to pad; other text stays as typed.
    for (char ch : code)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return;
    const long long n = rtl::strToInt64(code);
    Edit1->setText(rtl::toQString(rtl::copy(std::to_string(n + 1000000), 2, 6)));
}

void TfrmGensenInp::btnGoClick() {
    db::Dataset& ds = gensen();
    // A pending edit of the previous row is settled first; a post goes through beforePost and
    // saves computed totals.
    if (ds.active()) ds.checkBrowseMode();
    // Zeroed bases and Edit_chk at "0" make the found row's first computation derive its bases
    // afresh.
    Edit_chk->setText(QStringLiteral("0"));
    for (QLineEdit* e :
         {ED_total_1, ED_ken_ho, ED_koyo_ho, ED_koyo_sho, ED_gensen_z, ED_jyumin_z, ED_kotu_hi, ED_meat_back})
        e->setText(QStringLiteral("0"));
    // The old filter is cleared and switched off before the new one is set; the typed code goes
    // through db::escaped before it is quoted.
    ds.setFilter({});
    ds.setFiltered(false);
    ds.setFilter("dcode = '" + db::escaped(rtl::fromQString(Edit1->text())) + "'");
    ds.setFiltered(true);
    ds.open();
}

void TfrmGensenInp::btnSeekClick() { mainlink::showEmployeePicker(modeSlip()); }

void TfrmGensenInp::Button3Click() {
    // Only an empty box is refused; text made of spaces passes.
    if (Edit1->text().isEmpty()) refuse(searchFirst());
    ui::showModeless(ui::topLevelWindow(QStringLiteral("frmEmp_Tanka")));
}

// ---- calculation ----

void TfrmGensenInp::computeRow(db::Dataset& ds) {
    // computing_ stays set for the whole computation; Reset clears it on every exit, a throw
    // included.
    computing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{computing_};

    yearend::SlipBases bases;
    // A new row, or the first computation since a row was shown or searched, takes its bases from
    // the row: its stored totals less the adjustments in ED_teate, of which a new row has none.
    // The bases are then kept in the hidden edits and Edit_chk is set to "1". Later computations
    // on the same row reuse them, so changed adjustments replace the earlier ones instead of
    // adding to them.
    if (ds.state() == db::DatasetState::Insert || Edit_chk->text() != QStringLiteral("1")) {
        yearend::SlipBases stored{amountOf(ds, "total_1"),  amountOf(ds, "ken_ho"),   amountOf(ds, "koyo_ho"),
                                  amountOf(ds, "koyo_sho"), amountOf(ds, "gensen_z"), amountOf(ds, "jyumin_z"),
                                  amountOf(ds, "kotu_hi"),  amountOf(ds, "meat_back")};
        yearend::Adjustments applied{};
        if (ds.state() != db::DatasetState::Insert)
            for (int i = 0; i < 5; ++i) applied[i] = amountOf(ED_teate[i]);
        bases = yearend::basesOf(stored, applied);
        setAmount(ED_total_1, bases.total_1);
        setAmount(ED_ken_ho, bases.ken_ho);
        setAmount(ED_koyo_ho, bases.koyo_ho);
        setAmount(ED_koyo_sho, bases.koyo_sho);
        setAmount(ED_gensen_z, bases.gensen_z);
        setAmount(ED_jyumin_z, bases.jyumin_z);
        setAmount(ED_kotu_hi, bases.kotu_hi);
        setAmount(ED_meat_back, bases.meat_back);
        Edit_chk->setText(QStringLiteral("1"));
    } else {
        bases = {amountOf(ED_total_1),  amountOf(ED_ken_ho),   amountOf(ED_koyo_ho), amountOf(ED_koyo_sho),
                 amountOf(ED_gensen_z), amountOf(ED_jyumin_z), amountOf(ED_kotu_hi), amountOf(ED_meat_back)};
    }
    yearend::Adjustments adjustments{};
    // The current teate1..teate5, including any just typed.
    for (int i = 0; i < 5; ++i) adjustments[i] = amountOf(ds, kAdjustmentColumns[i]);
    const yearend::SlipTotals t = yearend::adjustedTotals(bases, adjustments);

    // Only the totals below are written; ken_ho, koyo_sho and meat_back serve as bases, but their
    // fields are left as they are.
    if (ds.state() == db::DatasetState::Browse) ds.edit();
    ds.fieldByName("total_1").setAsInteger(t.total_1);
    ds.fieldByName("koyo_ho").setAsInteger(t.koyo_ho);
    ds.fieldByName("gensen_z").setAsInteger(t.gensen_z);
    ds.fieldByName("jyumin_z").setAsInteger(t.jyumin_z);
    ds.fieldByName("total_s").setAsInteger(t.total_s);
    ds.fieldByName("kotu_hi").setAsInteger(t.kotu_hi);
    ds.fieldByName("total_t").setAsInteger(t.total_t);
}

void TfrmGensenInp::btnCalcClick() {
    db::Dataset& ds = gensen();
    // An inactive or empty dataset means no search has found a row.
    if (!ds.active() || ds.isEmpty()) refuse(searchFirst());
    // Typed text reaches the row first.
    if (QWidget* at = activeControl())
        if (auto* edit = dynamic_cast<ui::DBEdit*>(at)) edit->updateRecord();
    // beforePost computes again during the post; Edit_chk is now "1", so it reuses the same bases
    // and gives the same totals.
    computeRow(ds);
    ds.post();  // the adjustments are kept with the totals they gave
    // A later search of the same code sets Edit_chk to "0" and then subtracts exactly these from
    // the stored totals.
    for (int i = 0; i < 5; ++i) setAmount(ED_teate[i], amountOf(ds, kAdjustmentColumns[i]));
}

// ---- printing ----

void TfrmGensenInp::btnPrtClick() {
    db::Dataset& ds = gensen();
    const std::string code = rtl::fromQString(Edit1->text());
    // The slip prints the rows whose code the database finds equal to the
    // text typed: that must be the row on screen.
    if (rtl::trim(code).empty() || !ds.active() || ds.isEmpty() ||
        db::jetCompare(ds.fieldByName("dcode").asString(), code) != 0)
        refuse(searchFirst());
    // A pending edit is posted, with its totals computed by beforePost, before the slip reads the
    // rows.
    ds.checkBrowseMode();
    const yearend::Margins m = margins();
    // Both amounts must be numbers before anything is kept or printed.
    yearend::topMarginMm(m.top);
    yearend::leftMarginMm(m.left);
    // The slip reads its margins from the file, as every later print does.
    saveMargins();
    slipReport()->Preview();
}

reports::ReportForm* TfrmGensenInp::slipReport() {
    // The slip the hub created with this window, else one of its own.
    if (const period::MainWindowServices* main = period::mainWindowServices())
        if (auto* slip = qobject_cast<reports::ReportForm*>(main->withholdingSlip())) return slip;
    const QString name = QStringLiteral("frmQR_Gensen");
    // A slip this window created earlier is found again by object name instead of being made anew.
    if (auto* own = findChild<reports::ReportForm*>(name, Qt::FindDirectChildrenOnly)) return own;
    // Parented to this window, so it is deleted with it.
    return new reports::TfrmQR_Gensen(this);
}
