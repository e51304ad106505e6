// The report forms the hub opens. A form is never shown: its Preview()
// fetches the rows for the main window's keys, lays the report out and opens
// a print preview that owns the laid-out pages. Freeing the form closes its
// preview.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "reports/forms.h"

class QWidget;

namespace report {
class PreviewWindow;
}

namespace reports {

// Constructs the form of `form` (its class, "TfrmQR_Kyuyo") for the hub.
std::function<QObject*(QWidget* owner)> formCreator(const FormInfo& form);

// Base of the report forms: holds the report component's preview.
class ReportForm : public QObject {
    Q_OBJECT
public:
    ReportForm(const FormInfo& info, QObject* owner);
    ~ReportForm() override;

    // QuickRep1.Preview: the rows for the main window's state, laid out and
    // shown in a modeless preview.
    void Preview();
    report::PreviewWindow* preview() const;

private:
    const FormInfo& info_;
    QPointer<report::PreviewWindow> preview_;
};

class TfrmQR_Kyuyo : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Kyuyo(QObject* owner = nullptr);
};
class TfrmQR_KyuyoS : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoS(QObject* owner = nullptr);
};
class TfrmQR_Kyuyo1170 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Kyuyo1170(QObject* owner = nullptr);
};
class TfrmQR_KyuyoS1170 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoS1170(QObject* owner = nullptr);
};
// The daily cross table "日別一覧表": prints day_work as the table stands.
class TfrmQR_Closs : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Closs(QObject* owner = nullptr);
};
class TfrmQR_Minus : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Minus(QObject* owner = nullptr);
};

// Ledgers, the work record and the envelopes.
class TfrmQR_KyuyoRep : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoRep(QObject* owner = nullptr);
};
class TfrmQR_KyuyoRep2 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoRep2(QObject* owner = nullptr);
};
class TfrmQR_KyuyoRepN : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoRepN(QObject* owner = nullptr);
};
class TfrmQR_KyuyoRepS : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoRepS(QObject* owner = nullptr);
};
class TfrmQR_KyuyoRepS2 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_KyuyoRepS2(QObject* owner = nullptr);
};
class TfrmQR_HokenRep : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_HokenRep(QObject* owner = nullptr);
};
class TfrmQR_HokenRep2 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_HokenRep2(QObject* owner = nullptr);
};
class TfrmQR_HokenRepS : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_HokenRepS(QObject* owner = nullptr);
};
class TfrmQR_HokenRepS2 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_HokenRepS2(QObject* owner = nullptr);
};
class TfrmQR_Kinmu : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Kinmu(QObject* owner = nullptr);
};
class TfrmQR_FutoL4 : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_FutoL4(QObject* owner = nullptr);
};
class TfrmQR_FutoL4C : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_FutoL4C(QObject* owner = nullptr);
};
// The withholding slip.
class TfrmQR_Gensen : public ReportForm {
    Q_OBJECT
public:
    explicit TfrmQR_Gensen(QObject* owner = nullptr);
};

}  // namespace reports
