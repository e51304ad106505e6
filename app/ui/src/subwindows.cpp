/*
 * Keeps a factory and a presenter for each form name, and maps each sub-window name to an ordered
 * group of forms from a fixed table. createAndPresent builds every registered form of a group,
 * records each one under its form name, and shows the first one. freeGroup asks each form of a
 * group to close and then frees them. freeAll frees every recorded object at shutdown. Because
 * references are keyed by form name, at most one live instance of each form is recorded.
 */
#include "app/ui/subwindows.h"

#include "rtl/errors.h"
#include "ui/form.h"

namespace app {

namespace {

struct Group {
    const char* name;
    QStringList forms;
};

// The open-window names and the forms each one frees, in creation order.
const std::vector<Group>& groups() {
    // Several names share forms: GensenInp and GensenInp2 build the same three forms, and Total
    // and TotalB both use the two calculation dialogs. Freeing one of these groups therefore frees
    // forms that the other group also refers to.
    static const std::vector<Group> table = {
        {"AboutBox", {"DlgAboutBox"}},
        {"ClossRep", {"frmClossRep", "frmQR_Closs"}},
        {"Company", {"frmCompany"}},
        {"Emp_mas", {"frmEmp_mas"}},
        {"Emp_Tanka", {"frmEmp_Tanka"}},
        {"GensenInp", {"frmGensenInp", "frmEmp_Tanka", "frmQR_Gensen"}},
        {"GensenInp2", {"frmGensenInp", "frmEmp_Tanka", "frmQR_Gensen"}},
        {"Job_kbn", {"frmJob_kbn"}},
        {"MainRep", {"frmMainRep"}},
        {"TimeInpRep", {"frmTimeInpRep"}},
        {"MKyuyoRep", {"frmMKyuyoRep"}},
        {"NenCopy", {"DlgNenCopy"}},
        {"SysSet", {"frmSysSet"}},
        {"Sys_mas", {"frmSys_mas"}},
        {"TimeInp", {"frmTimeInp"}},
        {"Title_mas", {"frmTitle_mas"}},
        {"Total", {"frmTotal", "DlgCalcTime", "DlgCalcCount"}},
        {"TotalB", {"frmTotalB", "DlgCalcTime", "DlgCalcCount"}},
        {"DB_Pack", {"frmDB_Pack"}},
        {"Emp_Prt", {"frmEmp_Prt"}},
        {"QR_HokenRep", {"frmQR_HokenRep"}},
        {"QR_HokenRep2", {"frmQR_HokenRep2"}},
        {"QR_HokenRepS", {"frmQR_HokenRepS"}},
        {"QR_HokenRepS2", {"frmQR_HokenRepS2"}},
        {"QR_kinmu", {"frmQR_Kinmu"}},
        {"QR_Kyuyo", {"frmQR_Kyuyo"}},
        {"QR_Kyuyo1170", {"frmQR_Kyuyo1170"}},
        {"QR_KyuyoS", {"frmQR_KyuyoS"}},
        {"QR_KyuyoS1170", {"frmQR_KyuyoS1170"}},
        {"QR_KyuyoRep", {"frmQR_KyuyoRep"}},
        {"QR_KyuyoRep2", {"frmQR_KyuyoRep2"}},
        {"QR_KyuyoRepN", {"frmQR_KyuyoRepN"}},
        {"QR_KyuyoRepS", {"frmQR_KyuyoRepS"}},
        {"QR_KyuyoRepS2", {"frmQR_KyuyoRepS2"}},
        {"QR_Minus", {"frmQR_Minus"}},
    };
    return table;
}

// Objects of type ui::Form are released with their own free; all other objects are deleted
// directly.
void freeObject(QObject* object) {
    if (auto* form = qobject_cast<ui::Form*>(object)) form->free();
    else delete object;
}

void showWindow(QObject* object) { ui::showModeless(qobject_cast<QWidget*>(object)); }

}  // namespace

QStringList SubWindows::formsOf(const QString& windowName) {
    for (const Group& g : groups())
        if (windowName == QLatin1String(g.name)) return g.forms;
    return {};
}

QStringList SubWindows::windowNames() {
    QStringList names;
    for (const Group& g : groups()) names << QString::fromLatin1(g.name);
    return names;
}

void SubWindows::registerForm(const QString& formName, FormFactory create) {
    // Plain forms are shown modeless. Registering the same name again replaces the earlier entry.
    factories_[formName] = Entry{std::move(create), showWindow};
}

void SubWindows::registerReport(const QString& formName, FormFactory create, FormPresenter preview) {
    factories_[formName] = Entry{std::move(create), std::move(preview)};
}

void SubWindows::unregister(const QString& formName) { factories_.erase(formName); }

bool SubWindows::isRegistered(const QString& formName) const {
    auto it = factories_.find(formName);
    // An entry whose factory is empty counts as unregistered.
    return it != factories_.end() && it->second.create;
}

bool SubWindows::isConnected(const QString& windowName) const {
    const QStringList forms = formsOf(windowName);
    // A window counts as connected when the first form of its group has a factory; later forms may
    // be missing.
    return !forms.isEmpty() && isRegistered(forms.first());
}

QObject* SubWindows::reference(const QString& formName) const {
    auto it = references_.find(formName);
    return it == references_.end() ? nullptr : it->second.data();
}

namespace {
// Closes a form that is on the screen; false when it stays open.
bool closeIfShown(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isVisible()) return true;
    widget->close();
    // A widget can stay visible when its close event is ignored, which makes this return false.
    return !widget->isVisible();
}
}  // namespace

bool SubWindows::closeAll() {
    bool allClosed = true;
    // Every recorded form is tried even after a refusal, so one form that stays open does not keep
    // the others on screen.
    for (auto& [name, ref] : references_)
        if (ref && !closeIfShown(ref.data())) allClosed = false;
    return allClosed;
}

void SubWindows::freeGroup(const QString& windowName) {
    const QStringList forms = formsOf(windowName);
    // The whole group is closed before anything is freed, so a refusal reaches rtl::abortSilently
    // before any form of the group is freed.
    for (const QString& form : forms) {
        auto it = references_.find(form);
        if (it != references_.end() && it->second && !closeIfShown(it->second.data()))
            rtl::abortSilently();  // the user keeps the window and its change
    }
    for (const QString& form : forms) {
        auto it = references_.find(form);
        if (it == references_.end() || !it->second) continue;
        QObject* object = it->second.data();
        // The reference is cleared before the object is freed, so the table never holds it while
        // it is being torn down.
        it->second.clear();
        freeObject(object);
    }
}

bool SubWindows::createAndPresent(const QString& windowName, QWidget* owner) {
    const QStringList forms = formsOf(windowName);
    if (forms.isEmpty() || !isRegistered(forms.first())) return false;
    QObject* first = nullptr;
    for (const QString& form : forms) {
        auto it = factories_.find(form);
        if (it == factories_.end() || !it->second.create) continue;
        // A factory that returns null is skipped, and the rest of the group is still created.
        QObject* object = it->second.create(owner);
        if (!object) continue;
        // An unnamed object takes its form name from the table, such as "frmTotal".
        if (object->objectName().isEmpty()) object->setObjectName(form);
        references_[form] = object;
        if (!first) first = object;
    }
    // The first object created is presented with the first form's presenter. If every factory
    // returned null, nothing is shown, yet the call still returns true.
    if (first) factories_[forms.first()].present(first);
    return true;
}

void SubWindows::freeAll() {
    // Frees every recorded form without asking it to close, whether it is visible or not.
    for (auto& [name, ref] : references_) {
        if (!ref) continue;
        QObject* object = ref.data();
        ref.clear();
        freeObject(object);
    }
}

SubWindows& subWindows() {
    // A function-local static, so the registry is created on first use and lives until the program
    // exits.
    static SubWindows instance;
    return instance;
}

}  // namespace app
