/*
 * Maps report form classes to their layouts and previews them. formCreator looks up a factory by
 * the FormInfo's class name in a fixed table of the report classes. Each class's constructor finds
 * its own FormInfo through findForm and hands it to ReportForm, so the subclasses differ only in
 * that lookup. ReportForm::Preview renders a Document from the data module's connection and the
 * current print state. It then shows the document in a new PreviewWindow, deleting the form's
 * previous one, so each form has at most one preview window.
 */
#include "reports/ui/forms.h"

#include <QHash>
#include <QWidget>

#include <memory>

#include "data/DB_Acs.h"
#include "report/paint.h"
#include "report/ui/preview.h"
#include "reports/ui/printstate.h"
#include "rtl/qt/adapters.h"

namespace reports {

namespace {

// A factory that builds Form with the given widget as its owner.
template <class Form>
std::function<QObject*(QWidget*)> creator() {
    return [](QWidget* owner) -> QObject* { return new Form(owner); };
}

// Every class name passed here must be known to findForm; the assert checks this in debug builds.
const FormInfo& info(const char* className) {
    const FormInfo* f = findForm(QString::fromLatin1(className));
    Q_ASSERT(f);
    return *f;
}

}  // namespace

std::function<QObject*(QWidget* owner)> formCreator(const FormInfo& form) {
    // The table is built once, on the first call. An unknown class name gives an empty function
    // from QHash::value, so callers must test the result before calling it.
    static const QHash<QString, std::function<QObject*(QWidget*)>> creators = {
        {QStringLiteral("TfrmQR_Kyuyo"), creator<TfrmQR_Kyuyo>()},
        {QStringLiteral("TfrmQR_Kyuyo1170"), creator<TfrmQR_Kyuyo1170>()},
        {QStringLiteral("TfrmQR_KyuyoS"), creator<TfrmQR_KyuyoS>()},
        {QStringLiteral("TfrmQR_KyuyoS1170"), creator<TfrmQR_KyuyoS1170>()},
        {QStringLiteral("TfrmQR_Minus"), creator<TfrmQR_Minus>()},
        {QStringLiteral("TfrmQR_KyuyoRep"), creator<TfrmQR_KyuyoRep>()},
        {QStringLiteral("TfrmQR_KyuyoRep2"), creator<TfrmQR_KyuyoRep2>()},
        {QStringLiteral("TfrmQR_KyuyoRepN"), creator<TfrmQR_KyuyoRepN>()},
        {QStringLiteral("TfrmQR_KyuyoRepS"), creator<TfrmQR_KyuyoRepS>()},
        {QStringLiteral("TfrmQR_KyuyoRepS2"), creator<TfrmQR_KyuyoRepS2>()},
        {QStringLiteral("TfrmQR_HokenRep"), creator<TfrmQR_HokenRep>()},
        {QStringLiteral("TfrmQR_HokenRep2"), creator<TfrmQR_HokenRep2>()},
        {QStringLiteral("TfrmQR_HokenRepS"), creator<TfrmQR_HokenRepS>()},
        {QStringLiteral("TfrmQR_HokenRepS2"), creator<TfrmQR_HokenRepS2>()},
        {QStringLiteral("TfrmQR_Kinmu"), creator<TfrmQR_Kinmu>()},
        {QStringLiteral("TfrmQR_FutoL4"), creator<TfrmQR_FutoL4>()},
        {QStringLiteral("TfrmQR_FutoL4C"), creator<TfrmQR_FutoL4C>()},
        {QStringLiteral("TfrmQR_Closs"), creator<TfrmQR_Closs>()},
        {QStringLiteral("TfrmQR_Gensen"), creator<TfrmQR_Gensen>()},
    };
    return creators.value(form.className);
}

ReportForm::ReportForm(const FormInfo& info, QObject* owner) : QObject(owner), info_(info) {
    setObjectName(info.formName);
}

// The form owns its preview window and deletes it along with itself.
ReportForm::~ReportForm() { delete preview_.data(); }

report::PreviewWindow* ReportForm::preview() const { return preview_.data(); }

void ReportForm::Preview() {
    // The rows are read and closed here; nothing stays open or filtered.
    const PrintState state = currentPrintState();
    report::FontMeasurer measurer;
    // Rendering happens before the old window is deleted, so if render raises, the previous
    // preview stays as it was.
    auto document =
        std::make_shared<const report::Document>(info_.render(data::dataModule().ADOConnection1, state, &measurer));
    delete preview_.data();
    // The window receives the shared document, which it keeps alive.
    preview_ = new report::PreviewWindow(document);
    preview_->setObjectName(info_.formName + QStringLiteral("Preview"));
    // With an empty working folder, the window's own folder setting is left unchanged.
    if (!state.workDir.empty()) preview_->setFolder(rtl::toQString(state.workDir));
    preview_->show();
}

// Each subclass passes only the FormInfo found under its own class name.
TfrmQR_Kyuyo::TfrmQR_Kyuyo(QObject* owner) : ReportForm(info("TfrmQR_Kyuyo"), owner) {}
TfrmQR_KyuyoS::TfrmQR_KyuyoS(QObject* owner) : ReportForm(info("TfrmQR_KyuyoS"), owner) {}
TfrmQR_Kyuyo1170::TfrmQR_Kyuyo1170(QObject* owner) : ReportForm(info("TfrmQR_Kyuyo1170"), owner) {}
TfrmQR_KyuyoS1170::TfrmQR_KyuyoS1170(QObject* owner) : ReportForm(info("TfrmQR_KyuyoS1170"), owner) {}
TfrmQR_Minus::TfrmQR_Minus(QObject* owner) : ReportForm(info("TfrmQR_Minus"), owner) {}
TfrmQR_Closs::TfrmQR_Closs(QObject* owner) : ReportForm(info("TfrmQR_Closs"), owner) {}
TfrmQR_Gensen::TfrmQR_Gensen(QObject* owner) : ReportForm(info("TfrmQR_Gensen"), owner) {}

TfrmQR_KyuyoRep::TfrmQR_KyuyoRep(QObject* owner) : ReportForm(info("TfrmQR_KyuyoRep"), owner) {}
TfrmQR_KyuyoRep2::TfrmQR_KyuyoRep2(QObject* owner) : ReportForm(info("TfrmQR_KyuyoRep2"), owner) {}
TfrmQR_KyuyoRepN::TfrmQR_KyuyoRepN(QObject* owner) : ReportForm(info("TfrmQR_KyuyoRepN"), owner) {}
TfrmQR_KyuyoRepS::TfrmQR_KyuyoRepS(QObject* owner) : ReportForm(info("TfrmQR_KyuyoRepS"), owner) {}
TfrmQR_KyuyoRepS2::TfrmQR_KyuyoRepS2(QObject* owner) : ReportForm(info("TfrmQR_KyuyoRepS2"), owner) {}
TfrmQR_HokenRep::TfrmQR_HokenRep(QObject* owner) : ReportForm(info("TfrmQR_HokenRep"), owner) {}
TfrmQR_HokenRep2::TfrmQR_HokenRep2(QObject* owner) : ReportForm(info("TfrmQR_HokenRep2"), owner) {}
TfrmQR_HokenRepS::TfrmQR_HokenRepS(QObject* owner) : ReportForm(info("TfrmQR_HokenRepS"), owner) {}
TfrmQR_HokenRepS2::TfrmQR_HokenRepS2(QObject* owner) : ReportForm(info("TfrmQR_HokenRepS2"), owner) {}
TfrmQR_Kinmu::TfrmQR_Kinmu(QObject* owner) : ReportForm(info("TfrmQR_Kinmu"), owner) {}
TfrmQR_FutoL4::TfrmQR_FutoL4(QObject* owner) : ReportForm(info("TfrmQR_FutoL4"), owner) {}
TfrmQR_FutoL4C::TfrmQR_FutoL4C(QObject* owner) : ReportForm(info("TfrmQR_FutoL4C"), owner) {}

}  // namespace reports
