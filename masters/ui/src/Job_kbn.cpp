/*
 * Edits the category table: 22 fields per row, each bound to an edit numbered 1 to 22, next to a
 * grid that shows six of them. Edit 1 holds the code, edits 2 to 17 hold eight start/end time
 * pairs, 18 holds the rounding method, 19 to 21 hold rounding units and 22 holds the base hours.
 * Whenever an edit loses focus, applyRule checks its field. Before a post, every field is checked
 * again, starting with the focused one, and then the row as a whole. FormShow opens the dataset
 * and installs the before-post hook, and FormClose removes the hook before closing the dataset.
 */
#include "masters/ui/Job_kbn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/DB_Acs.h"
#include "masters/categories.h"
#include "masters/rules.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"

TfrmJob_kbn* frmJob_kbn = nullptr;

namespace {
data::TDataModule1& dm() { return data::dataModule(); }
}  // namespace

// Entry n-1 is the field of DBEditn; both the constructor and applyRule index the list by edit
// number, so reordering it changes which rule checks which field.
QStringList TfrmJob_kbn::fieldColumns() {
    return {QStringLiteral("区分"),
            QStringLiteral("就業開始時刻"),
            QStringLiteral("就業終了時刻"),
            QStringLiteral("遅刻早退開始時刻"),
            QStringLiteral("遅刻早退終了時刻"),
            QStringLiteral("休憩1開始時刻"),
            QStringLiteral("休憩1終了時刻"),
            QStringLiteral("休憩2開始時刻"),
            QStringLiteral("休憩2終了時刻"),
            QStringLiteral("休憩3開始時刻"),
            QStringLiteral("休憩3終了時刻"),
            QStringLiteral("早出開始時刻"),
            QStringLiteral("早出終了時刻"),
            QStringLiteral("残業開始時刻"),
            QStringLiteral("残業終了時刻"),
            QStringLiteral("深夜開始時刻"),
            QStringLiteral("深夜終了時刻"),
            QStringLiteral("丸め方法"),
            QStringLiteral("就業丸め単位"),
            QStringLiteral("遅早丸め単位"),
            QStringLiteral("残業丸め単位"),
            QStringLiteral("残業基準時数")};
}

TfrmJob_kbn::TfrmJob_kbn(QWidget* parent)
    : masters::MasterForm(QStringLiteral("frmJob_kbn"), QStringLiteral("区分マスタ"), parent) {
    if (!frmJob_kbn) frmJob_kbn = this;
    db::DataSource* source = &dm().DSJob_kbn;
    const QStringList columns = fieldColumns();

    auto* root = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    DBGrid1 = new ui::DBGrid(QStringLiteral("DBGrid1"), this);
    DBGrid1->setColumns({{"区分", QStringLiteral("区分"), 40, true, true, false},
                         {"就業開始時刻", QStringLiteral("就業開始時刻"), 90, true, true, false},
                         {"就業終了時刻", QStringLiteral("就業終了時刻"), 90, true, true, false},
                         {"残業基準時数", QStringLiteral("残業基準時数"), 90, true, true, false},
                         {"丸め方法", QStringLiteral("丸め方法"), 70, true, true, false},
                         {"就業丸め単位", QStringLiteral("就業丸め単位"), 90, true, true, false}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(source);
    DBGrid1->setAccessibleName(QStringLiteral("区分一覧"));
    middle->addWidget(DBGrid1, 1);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(panel);
    g->setVerticalSpacing(3);
    // Builds DBEditn bound to columns[n-1] and stores it in edits[n], so that later code finds
    // each edit by its number; slot 0 stays unused.
    auto edit = [&](int n) {
        ui::DBEdit* e =
            dbEdit(panel, QStringLiteral("DBEdit%1").arg(n), source, columns[n - 1], masters::ImeMode::Close);
        e->setMaximumWidth(70);
        edits[n] = e;
        return e;
    };
    int row = 0;
    g->addWidget(label(panel, QStringLiteral("Label1"), QStringLiteral("区分"), edit(1)), row, 0);
    g->addWidget(edits[1], row++, 1);
    const char* windows[] = {"就業時刻",  "遅刻早退時刻", "休憩1時刻", "休憩2時刻",
                             "休憩3時刻", "早出時刻",     "残業時刻",  "深夜時刻"};
    // Each pass lays out one time window on one row, with the start edit in column 1 and the end
    // edit in column 3. For example, w = 0 gives edits 2 and 3, and w = 7 gives edits 16 and 17.
    for (int w = 0; w < 8; ++w) {
        const int from = 2 + 2 * w;
        g->addWidget(label(panel, QStringLiteral("Label%1").arg(from), QString::fromUtf8(windows[w]), edit(from)), row,
                     0);
        g->addWidget(edits[from], row, 1);
        g->addWidget(note(panel, QStringLiteral("LabelTo%1").arg(w + 1), QStringLiteral("～")), row, 2);
        g->addWidget(edit(from + 1), row++, 3);
        // The end edit has no label of its own, so it gets its accessible name from the window
        // name plus a suffix.
        edits[from + 1]->setAccessibleName(QString::fromUtf8(windows[w]) + QStringLiteral("（終了）"));
    }
    // Row is 9 here: one row for the code and eight for the windows.
    g->addWidget(label(panel, QStringLiteral("Label18"), QStringLiteral("丸め方法"), edit(18)), row, 0);
    g->addWidget(edits[18], row++, 1);
    const char* units[] = {"就業丸め単位", "遅早丸め単位", "残業丸め単位"};
    for (int u = 0; u < 3; ++u) {
        g->addWidget(label(panel, QStringLiteral("Label%1").arg(19 + u), QString::fromUtf8(units[u]), edit(19 + u)),
                     row, 0);
        g->addWidget(edits[19 + u], row++, 1);
    }
    g->addWidget(label(panel, QStringLiteral("Label22"), QStringLiteral("残業基準時数"), edit(22)), row, 0);
    g->addWidget(edits[22], row++, 1);
    // Row is 14 after the base-hours row; stretching this empty row keeps the edits at the top.
    g->setRowStretch(row, 1);
    middle->addWidget(panel);
    root->addLayout(middle, 1);

    root->addLayout(bottomBar(source, Editing::Rows, QStringLiteral("btnClose"), DBNavigator1, btnClose));

    // Each edit checks its own field as focus leaves it, passing its number so that applyRule can
    // pick the rule and find the field.
    setOnExit(edits[1], [this] { DBEdit1Exit(); });
    for (int n = 2; n <= 17; ++n) setOnExit(edits[n], [this, n] { timeFieldExit(n); });
    setOnExit(edits[18], [this] { DBEdit18Exit(); });
    for (int n = 19; n <= 21; ++n) setOnExit(edits[n], [this, n] { unitFieldExit(n); });
    setOnExit(edits[22], [this] { timeFieldExit(22); });
    resize(900, 560);
}

TfrmJob_kbn::~TfrmJob_kbn() {
    if (frmJob_kbn == this) frmJob_kbn = nullptr;
}

// Picks a rule by edit number. The rule returns no value for text it rejects, and otherwise the
// text to keep, which may differ from the input. A rejection is refused, with edits[editNo] as the
// target. Changed text is written back to the field. For example, editNo 19 runs roundingUnitRule
// on columns[18]. Edit 18 has no rule.
void TfrmJob_kbn::applyRule(db::Dataset& ds, int editNo) {
    std::optional<std::string> (*rule)(std::string_view) = nullptr;
    if (editNo == 1) rule = masters::categoryCodeRule;
    // The overtime base hours (DBEdit22) are a time like the others.
    else if ((editNo >= 2 && editNo <= 17) || editNo == 22) rule = masters::clockTimeRule;
    else if (editNo >= 19 && editNo <= 21) rule = masters::roundingUnitRule;
    // Edit 18, any number outside 1 to 22, or a closed dataset: nothing to check.
    if (!rule || !ds.active()) return;
    db::Field& f = ds.fieldByName(rtl::fromQString(fieldColumns()[editNo - 1]));
    const std::string text = f.asString();
    const std::optional<std::string> kept = rule(text);
    if (!kept) refuse(QString::fromUtf8(masters::kCheckDataMessage), edits[editNo]);
    // Writes only when the kept text differs, so an unchanged field never switches the dataset out
    // of Browse.
    if (*kept != text) {
        // Only Browse needs edit(); in insert or edit state the field is set directly.
        if (ds.state() == db::DatasetState::Browse) ds.edit();
        f.setAsString(*kept);
    }
}

void TfrmJob_kbn::DBEdit1Exit() { applyRule(dm().Job_kbn, 1); }

void TfrmJob_kbn::timeFieldExit(int editNo) { applyRule(dm().Job_kbn, editNo); }

void TfrmJob_kbn::unitFieldExit(int editNo) { applyRule(dm().Job_kbn, editNo); }

void TfrmJob_kbn::Job_kbnBeforePost(db::Dataset& ds) {
    // The field with the focus first: a refusal elsewhere moves the focus
    // out of it, which would check it again and show the message twice.
    int focused = 0;
    // Finds which of the 22 edits holds the focus; 0 means none of them does.
    for (int n = 1; n <= 22; ++n)
        if (edits[n] && edits[n] == activeControl()) focused = n;
    if (focused) applyRule(ds, focused);
    for (int n = 1; n <= 22; ++n)
        if (n != focused) applyRule(ds, n);
    // Runs the whole-row check only after every field rule has passed, and directs the refusal to
    // the code edit.
    if (std::optional<std::string> problem = masters::categoryRowProblem(ds))
        refuse(rtl::toQString(*problem), edits[1]);
}

void TfrmJob_kbn::FormCreate() { setNavigatorCaptions(DBNavigator1, masters::standardNavigatorCaptions()); }

void TfrmJob_kbn::FormShow() {
    dm().Job_kbn.open();
    // The hook is attached only after the dataset is open, and FormClose detaches it before
    // closing the dataset.
    checkBeforePost(dm().Job_kbn, [this](db::Dataset& d) { Job_kbnBeforePost(d); });
}

void TfrmJob_kbn::FormClose(ui::CloseAction&) {
    stopCheckingPosts();
    dm().Job_kbn.close();
}
