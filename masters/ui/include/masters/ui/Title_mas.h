// The column captions frmTitle_mas ("タイトルマスタ"): the title_mas row
// CODE = 1, whose texts title the allowance and deduction columns of the
// employee master, the pay records and the reports, and whose flags make
// allowances 7 to 9 taxable. An emptied caption is stored as NULL, never as
// an empty text. The row keeps its code and cannot be deleted here.
#pragma once

#include "masters/ui/masterform.h"

namespace db {
class Dataset;
}
namespace ui {
class Button;
}

class TfrmTitle_mas : public masters::MasterForm {
    Q_OBJECT
public:
    explicit TfrmTitle_mas(QWidget* parent = nullptr);
    ~TfrmTitle_mas() override;

    // DBEdit1 CODE, DBEdit2..DBEdit9 GKING1..GKING8, DBEdit10 GKINGH,
    // DBEdit11..DBEdit13 SKING1..SKING3.
    static QStringList fieldColumns();

    // DBEdit2Exit .. DBEdit13Exit: the caption rule of one field.
    void captionFieldExit(int editNo);
    // Before every post while the window is open: a row whose code is no
    // longer 1 is refused; every emptied caption NULL.
    void Qtitle_masBeforePost(db::Dataset& dataSet);
    // Before every delete while the window is open: refused.
    void Qtitle_masBeforeDelete(db::Dataset& dataSet);
    static QString codeChangeMessage();  // "認識コード 1 は変更できません。"
    static QString deleteMessage();      // "認識コード 1 の行は削除できません。"

    ui::DBNavigator* DBNavigator1 = nullptr;
    ui::Button* btnClose = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
};

extern TfrmTitle_mas* frmTitle_mas;
