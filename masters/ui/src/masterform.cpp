/*
 * Provides the shared base for master-maintenance windows. Construction sets the caption and
 * default font and makes Enter move focus. Helpers build data-bound edits and check boxes, labels,
 * a title panel, label-and-edit grid rows, and a bottom bar holding a navigator and a close
 * button. checkBeforePost saves a dataset's current post and delete handlers and wraps them with a
 * check. checkBeforeDelete adds to that same dataset, so it must come after checkBeforePost.
 * stopCheckingPosts puts the saved handlers back, and the destructor calls it.
 */
#include "masters/ui/masterform.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "data/DB_Acs.h"
#include "db/connection.h"
#include "rtl/errors.h"
#include "rtl/qt/adapters.h"
#include "ui/action.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/guard.h"

namespace masters {

// Default leaves the control untouched. Close sets the property and also adds the Latin-preference
// hint to the existing hints. The other modes only set the imeMode property.
void setImeMode(QWidget* control, ImeMode mode) {
    switch (mode) {
    case ImeMode::Default: return;
    case ImeMode::Close:
        control->setProperty("imeMode", QStringLiteral("imClose"));
        control->setInputMethodHints(control->inputMethodHints() | Qt::ImhPreferLatin);
        return;
    case ImeMode::Hira: control->setProperty("imeMode", QStringLiteral("imHira")); return;
    case ImeMode::SKata: control->setProperty("imeMode", QStringLiteral("imSKata")); return;
    }
}

// Ten captions, one per navigator button, at the index setNavigatorCaptions gives each button;
// here the fifth, sixth, eighth and ninth carry no & accelerator.
QStringList standardNavigatorCaptions() {
    return {QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"), QStringLiteral("&L 最後"),
            QStringLiteral("追加"),    QStringLiteral("削除"),    QStringLiteral("&E 編集"), QStringLiteral("登録"),
            QStringLiteral("取消"),    QStringLiteral("&R 更新")};
}

// The same ten positions, each with an & accelerator.
QStringList companyNavigatorCaptions() {
    return {QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"), QStringLiteral("&L 最後"),
            QStringLiteral("&A 追加"), QStringLiteral("&D 削除"), QStringLiteral("&E 編集"), QStringLiteral("&O 登録"),
            QStringLiteral("&C 取消"), QStringLiteral("&R 更新")};
}

// The same ten positions; only the eighth and ninth lack an accelerator.
QStringList captionsNavigatorCaptions() {
    return {QStringLiteral("&F 先頭"), QStringLiteral("&P 前行"), QStringLiteral("&N 次行"), QStringLiteral("&L 最後"),
            QStringLiteral("&A 追加"), QStringLiteral("&D 削除"), QStringLiteral("&E 編集"), QStringLiteral("登録"),
            QStringLiteral("取消"),    QStringLiteral("&R 更新")};
}

MasterForm::MasterForm(const QString& objectName, const QString& caption, QWidget* parent)
    : ui::Form(objectName, parent) {
    setWindowTitle(caption);
    setFont(ui::defaultFont());
    setEnterMovesFocus(true);
}

// Restores the dataset's saved handlers so the dataset keeps no wrapper installed by this form.
MasterForm::~MasterForm() { stopCheckingPosts(); }

// Only one dataset is watched at a time. The wrapped beforePost runs the saved handler, skips the
// check while the connection is in a job, and otherwise calls check.
void MasterForm::checkBeforePost(db::Dataset& dataset, std::function<void(db::Dataset&)> check, PostedRow postedRow) {
    // Undoing first means the saved handlers are never this form's own wrappers, so a repeated
    // call does not stack a check onto itself.
    stopCheckingPosts();
    checked_ = &dataset;
    // Records which data module was current, so stopCheckingPosts can tell whether it has since
    // been replaced.
    checkedModule_ = data::DataModule1;
    // Saved before any handler is replaced, so the wrappers and the later restore both use the
    // dataset's prior handlers.
    previousBeforePost_ = dataset.beforePost;
    previousAfterPost_ = dataset.afterPost;
    previousBeforeDelete_ = dataset.beforeDelete;
    // Only TakesItsPlace adds the refresh; otherwise afterPost stays as it was.
    if (postedRow == PostedRow::TakesItsPlace) {
        dataset.afterPost = [previous = previousAfterPost_](db::Dataset& d) {
            if (previous) previous(d);
            // Inside a job, no refresh happens after the post.
            if (d.connection() && d.connection()->inJob()) return;
            // Read again in the dataset's order; the posted row stays current.
            d.refresh();
        };
    }
    dataset.beforePost = [previous = previousBeforePost_, check = std::move(check)](db::Dataset& d) {
        if (previous) previous(d);
        // The program's own jobs (the recorder database copy appends through
        // the shared component) store what they bring, whether this window
        // is open or not; the window checks what its user edits.
        if (d.connection() && d.connection()->inJob()) return;
        check(d);
    };
}

// Does nothing unless checkBeforePost has set a dataset. It chains onto the beforeDelete saved
// there, so a second call replaces the first check rather than stacking on it.
void MasterForm::checkBeforeDelete(std::function<void(db::Dataset&)> check) {
    if (!checked_) return;
    checked_->beforeDelete = [previous = previousBeforeDelete_, check = std::move(check)](db::Dataset& d) {
        if (previous) previous(d);
        if (d.connection() && d.connection()->inJob()) return;
        check(d);
    };
}

void MasterForm::stopCheckingPosts() {
    // The data module may have been replaced meanwhile; only our own hook is undone.
    if (checked_ && checkedModule_ && checkedModule_ == data::DataModule1) {
        checked_->beforePost = previousBeforePost_;
        checked_->afterPost = previousAfterPost_;
        checked_->beforeDelete = previousBeforeDelete_;
    }
    // Cleared in every case, so a second call or the destructor changes nothing more.
    checked_ = nullptr;
    checkedModule_ = nullptr;
    previousBeforePost_ = nullptr;
    previousAfterPost_ = nullptr;
    previousBeforeDelete_ = nullptr;
}

// Shows the message and focuses the field only when it is visible, then calls rtl::abortSilently
// last.
void MasterForm::refuse(const QString& message, QWidget* field) {
    ui::showMessage(message);
    if (field && field->isVisible()) moveFocusTo(field);
    rtl::abortSilently();
}

ui::DBEdit* MasterForm::dbEdit(QWidget* parent, const QString& name, db::DataSource* source, const QString& field,
                               ImeMode ime) {
    ui::DBEdit* e = ui::makeDBEdit(name, source, field, parent);
    setImeMode(e, ime);
    return e;
}

ui::DBEdit* MasterForm::dbShownEdit(QWidget* parent, const QString& name, db::DataSource* source,
                                    const QString& field) {
    ui::DBEdit* e = dbEdit(parent, name, source, field);
    // Read-only with NoFocus, so the edit only displays its field.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

ui::DBCheckBox* MasterForm::dbCheck(QWidget* parent, const QString& name, const QString& caption,
                                    db::DataSource* source, const QString& field) {
    auto* c = new ui::DBCheckBox(name, caption, parent);
    c->setDataSource(source);
    c->setDataField(field);
    // The field holds "1" or "0" depending on the box's state.
    c->setValues(QStringLiteral("1"), QStringLiteral("0"));
    return c;
}

QLabel* MasterForm::label(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    return ui::makeLabel(name, text, buddy, parent);
}

QLabel* MasterForm::note(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // PlainText keeps the note's text from being interpreted as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QWidget* MasterForm::titlePanel(QWidget* parent, const QString& name, const QString& text) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel(text, panel);
    // The label's name is the panel's name plus Caption; for example, TitlePanel gives
    // TitlePanelCaption.
    title->setObjectName(name + QStringLiteral("Caption"));
    title->setFont(ui::designFont(QStringLiteral("ＭＳ Ｐ明朝"), 14));
    lay->addWidget(title);
    // The stretch keeps the title at the left edge.
    lay->addStretch();
    return panel;
}

ui::DBEdit* MasterForm::gridEdit(QWidget* parent, QGridLayout* grid, int row, int n, db::DataSource* source,
                                 const QString& field, const QString& caption, ImeMode ime) {
    // n numbers both widgets. With n = 3 they are DBEdit3 and Label3, placed in columns 1 and 0 of
    // the given row, and the edit is the label's buddy.
    ui::DBEdit* e = dbEdit(parent, QStringLiteral("DBEdit%1").arg(n), source, field, ime);
    grid->addWidget(label(parent, QStringLiteral("Label%1").arg(n), caption, e), row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

// The bar has no parent widget, so the caller must add it to a layout. The navigator and close
// button are handed back through the reference parameters.
QHBoxLayout* MasterForm::bottomBar(db::DataSource* source, Editing editing, const QString& closeName,
                                   ui::DBNavigator*& navigator, ui::Button*& close) {
    auto* bar = new QHBoxLayout;
    navigator = new ui::DBNavigator(QStringLiteral("DBNavigator1"), this);
    navigator->setDataSource(source);
    // Rows editing shows insert, delete, post and cancel. Any other mode shows only post and
    // cancel, so the bar cannot add or remove rows.
    if (editing == Editing::Rows)
        navigator->setVisibleButtons(
            {ui::NavButton::Insert, ui::NavButton::Delete, ui::NavButton::Post, ui::NavButton::Cancel});
    else navigator->setVisibleButtons({ui::NavButton::Post, ui::NavButton::Cancel});
    bar->addWidget(navigator);
    bar->addStretch();
    close = new ui::Button(closeName, QStringLiteral("閉じる"), this);
    // this-> is required because the parameter named close hides the form's close method.
    close->setOnClick([this] { this->close(); });
    bar->addWidget(close);
    return bar;
}

// Each button also gets its caption as a tooltip. An entry missing from a short list gives an
// empty tooltip.
void MasterForm::setNavigatorCaptions(ui::DBNavigator* nav, const QStringList& captions) {
    nav->setCaptions(captions);
    for (int i = 0; i < ui::navButtonCount; ++i)
        nav->button(static_cast<ui::NavButton>(i))->setToolTip(captions.value(i));
}

}  // namespace masters
