// Draws the pictures of the user's guide (docs/guide-ja.md): the real main
// window and the windows it opens, driven headless through one month of a
// small company, each window grabbed as the user reaches it:
//   guide_screenshots <folder>
//
// Everything goes through the windows, by the object names of their
// controls, as a user would click and type: the company, the categories and
// the employees are typed into the master windows, the punches come from a
// time recorder's CSV file through the import button, the pay-data window
// and the pay record run their buttons, the prints open in the preview.
// The clock is fixed (25 May 2026, so the default pay month is April) and
// questions are answered by script, so the pictures are the same every run.
// It works in a folder of its own under the temporary folder (removed at the
// end) with a configuration folder of its own: the user's settings and files
// stay untouched.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/regionalformats.h"
#include "app/ui/commands.h"
#include "app/ui/frmMain.h"
#include "app/ui/shell.h"
#include "app/ui/subwindows.h"
#include "attendance/ui/MainRep.h"
#include "data/DB_Acs.h"
#include "report/ui/preview.h"
#include "rtl/clock.h"
#include "rtl/datetime.h"
#include "rtl/textfile.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

template <class T = QWidget>
T* need(QObject* root, const QString& name) {
    if (!root) throw Failure("no window to look for " + name.toStdString() + " in");
    if (root->objectName() == name)
        if (auto* self = qobject_cast<T*>(root)) return self;
    auto* found = root->findChild<T*>(name);
    if (!found)
        throw Failure(root->objectName().toStdString() + " has no control named " + name.toStdString() +
                      " (has the window changed?)");
    return found;
}

// A window the hub opened, by its form name ("frmCompany").
ui::Form* window(const char* formName) {
    auto* w = qobject_cast<ui::Form*>(app::subWindows().reference(QString::fromLatin1(formName)));
    if (!w || !w->isVisible()) throw Failure(std::string(formName) + " is not open");
    return w;
}

// A top-level window by its object name (the print previews).
QWidget* topLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    throw Failure(name.toStdString() + " is not open");
}

void activate(QWidget* w) {
    w->raise();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    settle();
}

// A click as the mouse makes it: the field being left runs its checks, the
// button takes the focus (when clicks give it the focus), then it acts.
void press(QAbstractButton* b) {
    if (!b->isEnabled() || !b->isVisible())
        throw Failure("button " + b->objectName().toStdString() + " (" + b->text().toStdString() +
                      ") cannot be clicked");
    if (auto* form = qobject_cast<ui::Form*>(b->window()); form && !form->mayClick(b))
        throw Failure("the window kept the focus when " + b->objectName().toStdString() + " was clicked");
    if (b->focusPolicy() & Qt::ClickFocus) b->setFocus(Qt::MouseFocusReason);
    b->click();
    settle();
}

void click(QObject* root, const char* name) { press(need<QAbstractButton>(root, QString::fromLatin1(name))); }

void navigate(QObject* root, ui::NavButton which, const char* navigator = "DBNavigator1") {
    press(need<ui::DBNavigator>(root, QString::fromLatin1(navigator))->button(which));
}

// Into a field as the user does: the focus enters it (its enter handler
// runs), the typed text replaces what it shows, and the focus leaves it (its
// check runs and the text reaches the record).
void type(ui::Form* form, const char* name, const QString& text) {
    auto* edit = need<QLineEdit>(form, QString::fromLatin1(name));
    if (!form->moveFocusTo(edit)) throw Failure(std::string("cannot enter ") + name);
    edit->selectAll();
    if (text.isEmpty()) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(edit, &del);
    } else {
        // One key event with the whole text, as an input method commits it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    }
    if (!form->focusNext()) throw Failure(std::string("the window kept the focus in ") + name);
    settle();
}

// Through a field without typing: its enter and exit handlers run.
void pass(ui::Form* form, const char* name) {
    auto* edit = need<QLineEdit>(form, QString::fromLatin1(name));
    if (!form->moveFocusTo(edit) || !form->focusNext()) throw Failure(std::string("cannot pass through ") + name);
    settle();
}

void tick(QObject* root, const char* name, bool on) {
    auto* box = need<QAbstractButton>(root, QString::fromLatin1(name));
    if (box->isChecked() != on) press(box);
}

// An item of a drop-down as the user picks it.
void choose(QObject* root, const char* name, const QString& item) {
    auto* box = need<QComboBox>(root, QString::fromLatin1(name));
    const int index = box->findText(item);
    if (index < 0) throw Failure(std::string(name) + " offers no " + item.toStdString());
    box->setCurrentIndex(index);
    emit box->activated(index);
    settle();
}

// A row of a grid as a click on it picks it (and the window's record with it).
void pickRow(QObject* root, int row, int column = 1) {
    auto* grid = need<ui::DBGrid>(root, QStringLiteral("DBGrid1"));
    if (row < 0) row += grid->rowCountShown();
    grid->setCurrentIndex(grid->model()->index(row, column));
    settle();
}

// ---- the company's punches, as its time recorder exports them ----------------

struct Day {
    int month, day, weekday;  // weekday 1 = Sunday
};

// The working days of the pay period 21 April to 20 May 2026: weekdays,
// less the public holidays of those weeks.
std::vector<Day> workingDays() {
    std::vector<Day> days;
    for (rtl::TDateTime d = rtl::encodeDate(2026, 4, 21); d <= rtl::encodeDate(2026, 5, 20); d = rtl::incDay(d)) {
        const rtl::DateParts p = rtl::decodeDate(d);
        const int w = rtl::dayOfWeek(d);
        const bool holiday = (p.month == 4 && p.day == 29) || (p.month == 5 && p.day >= 4 && p.day <= 6);
        if (w != 1 && w != 7 && !holiday) days.push_back({p.month, p.day, w});
    }
    return days;
}

// Layout 1: No, 社員番号, 氏名, 部門, 年月日, 曜日, 勤務区分, シフト, 出勤, 外出, 戻り, 退勤, 備考;
// in the Windows code page, as recorders write it.
void writeRecorderCsv(const std::string& file) {
    static const char* const weekday[8] = {"", "日", "月", "火", "水", "木", "金", "土"};
    std::string text = "No,社員番号,氏名,部門,年月日,曜日,勤務区分,シフト,出勤,外出,戻り,退勤,備考\r\n";
    int line = 0;
    auto add = [&](const Day& d, const char* code, const char* name, const char* dept, const char* in,
                   const char* out) {
        char date[16];
        std::snprintf(date, sizeof date, "2026/%02d/%02d", d.month, d.day);
        text += std::to_string(++line) + "," + code + ",\"" + name + "\"," + dept + "," + date + "," +
                weekday[d.weekday] + ",出勤,," + in + ",,," + out + ",\r\n";
    };
    const std::vector<Day> days = workingDays();
    for (size_t i = 0; i < days.size(); ++i) {
        const Day& d = days[i];
        // 山田: a little early every day; three evenings of overtime, one late morning.
        add(d, "000001", "山田 太郎", "01", i == 5 ? "09:15" : "08:50", i % 6 == 2 ? "19:30" : "18:05");
        // 佐藤: the evening shift, on Fridays until half past midnight.
        add(d, "000002", "佐藤 花子", "02", "16:55", d.weekday == 6 ? "00:30" : "23:05");
        // 鈴木: the day shift, once leaving early, and on the last day no clock-out.
        const bool last = i + 1 == days.size();
        add(d, "000003", "鈴木 一郎", "01", "08:57", last ? "" : (i == 9 ? "16:30" : "18:02"));
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = rtl::utf8ToCp932(text);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw Failure("cannot write " + file);
}

// ---- the walk ------------------------------------------------------------------

struct Employee {
    const char* no;
    const char* name;
    const char* category;
    const char* birth;
    int payKind;  // 0 月給, 1 日給, 2 時給
    bool rest;
    const char* base;
    const char* over;   // 普通残単価 ("" = not paid)
    const char* night;  // 深夜残単価
    const char* late;   // 遅刻引単価
    const char* dependants;
    const char* transport;
    const char* residentTax;
    const char* health;  // 健康保険 and 厚生年金: 1 by rate, 0 none
    const char* allowance1;
    const char* kana;
    const char* zip;
    const char* address;
};

const Employee kEmployees[] = {
    {"1", "山田 太郎", "01", "1978/06/15", 0, true, "250000", "1860", "372", "1488", "2", "12000", "9500", "1", "20000",
     "ﾔﾏﾀﾞ ﾀﾛｳ", "1500001", "東京都渋谷区神宮前1-2-3"},
    {"2", "佐藤 花子", "02", "1990/11/03", 2, false, "1200", "1500", "1500", "", "0", "400", "", "0", "", "ｻﾄｳ ﾊﾅｺ",
     "1500002", "東京都渋谷区千駄ヶ谷4-5-6"},
    {"3", "鈴木 一郎", "01", "2001/04/10", 1, true, "9600", "1500", "300", "", "0", "600", "", "1", "", "ｽｽﾞｷ ｲﾁﾛｳ",
     "1510051", "東京都渋谷区代々木7-8-9"},
};

void typeEmployee(ui::Form* w, const Employee& e) {
    navigate(w, ui::NavButton::Insert);
    need<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(0);
    settle();
    type(w, "DBEdit1", q(e.no));
    pass(w, "DBEdit2");  // entering 社員番号 fills the code and the rate defaults
    type(w, "DBEdit3", q(e.name));
    pass(w, "DBEdit4");  // leaving カード番号 empty gives the code
    type(w, "DBEdit5", q(e.category));
    type(w, "DBEdit6", q(e.birth));
    type(w, "DBEdit7", QStringLiteral("1"));
    tick(w, "DBCheckBox1", e.rest);
    press(need<ui::RadioGroup>(w, QStringLiteral("DBRadioGroup1"))->button(e.payKind));
    type(w, "DBEdit8", q(e.base));
    tick(w, "DBCheckBox4", false);  // no early-start overtime
    type(w, "DBEdit10", q(e.over));
    type(w, "DBEdit11", q(e.night));
    if (*e.late) {
        tick(w, "DBCheckBox8", true);
        type(w, "DBEdit13", q(e.late));
    }
    type(w, "DBEdit15", q(e.dependants));
    need<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(1);
    settle();
    type(w, "DBEdit19", q(e.transport));
    if (*e.residentTax) type(w, "DBEdit21", q(e.residentTax));
    type(w, "DBEdit22", q(e.health));
    type(w, "DBEdit23", q(e.health));
    tick(w, "DBCheckBox10", true);
    if (*e.allowance1) {
        choose(w, "DBLookupComboBox1", q("月額"));
        type(w, "DBEdit25", q(e.allowance1));
    }
    need<QTabWidget>(w, QStringLiteral("PageControl1"))->setCurrentIndex(2);
    settle();
    type(w, "DBEdit40", q(e.kana));
    type(w, "DBEdit41", q(e.zip));
    type(w, "DBEdit42", q(e.address));
    navigate(w, ui::NavButton::Post);
}

// The pictures and what the windows said on the way.
class Guide {
public:
    explicit Guide(const QDir& out) : out_(out) { script_.emplace(); }

    void shot(QWidget* w, const char* file) {
        settle();
        const QString path = out_.filePath(QString::fromLatin1(file));
        if (!w->grab().save(path)) throw Failure("cannot write " + path.toStdString());
        std::printf("%s\n", file);
    }

    // The answer to the next question or file dialog.
    void answer(const QString& reply) { script_->answer(reply); }
    void yes() { script_->answer(ui::Answer::Yes); }

    // Prints what the windows said since the last call, as the user read it
    // and answered it.
    void report() {
        for (const ui::DialogRecord& r : script_->shown()) {
            QString text = r.text;
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            std::printf("  [%s] %s%s\n", qPrintable(r.caption), qPrintable(text),
                        r.answer.isEmpty() ? "" : qPrintable(QStringLiteral(" -> ") + r.answer));
        }
        script_->clear();
        if (script_->unanswered() > 0) throw Failure("a question nobody expected was answered Yes");
    }

    // Runs `step` with the program's own message boxes: the first one is
    // grabbed; each is answered with its default button (Yes, or OK).
    void realQuestion(const char* file, const std::function<void()>& step) {
        report();
        script_.reset();
        bool grabbed = false;
        QTimer answerer;
        answerer.setInterval(0);
        QObject::connect(&answerer, &QTimer::timeout, [this, file, &grabbed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (!grabbed) {
                shot(box, file);
                grabbed = true;
            }
            std::printf("  %s -> %s\n", qPrintable(box->text()), qPrintable(box->defaultButton()->text()));
            box->defaultButton()->click();
        });
        answerer.start();
        step();
        answerer.stop();
        script_.emplace();
        if (!grabbed) throw Failure(std::string("no question to grab for ") + file);
    }

    // Runs `inside` while a modal window that `step` opens is up.
    void whileModal(const std::function<void()>& step, const std::function<void(ui::Form*)>& inside) {
        std::string failure;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<ui::Form*>(QApplication::activeModalWidget());
            try {
                if (!form) throw Failure("the modal window did not open");
                activate(form);
                inside(form);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (form && form->isVisible()) form->close();
        });
        step();
        if (!failure.empty()) throw Failure(failure);
    }

    const ui::ScriptedDialogs& script() const { return *script_; }

private:
    QDir out_;
    std::optional<ui::ScriptedDialogs> script_;
};

// A print preview grabbed at a size that shows its page readably.
void shotPreview(Guide& g, const char* previewName, const char* file, bool fitWidth, QSize size = {860, 640}) {
    auto* preview = qobject_cast<report::PreviewWindow*>(topLevel(QString::fromLatin1(previewName)));
    if (!preview) throw Failure(std::string(previewName) + " is not a preview");
    preview->resize(size);
    settle();
    if (fitWidth) preview->fitWidth();
    else preview->fitPage();
    g.shot(preview, file);
    preview->close();
}

// ---- the walk, in the order of the guide ----------------------------------------

void masterData(Guide& g, TfrmMain& main) {
    g.shot(&main, "main-start.png");
    g.report();

    click(&main, "btnMaster");
    g.shot(&main, "main-master.png");

    click(&main, "Button8");  // 会社情報
    {
        ui::Form* w = window("frmCompany");
        activate(w);
        type(w, "DBEdit1", q("株式会社みどり食堂"));
        type(w, "DBEdit2", q("150-0001"));
        type(w, "DBEdit3", q("東京都渋谷区神宮前1-1-1"));
        type(w, "DBEdit5", q("03-1234-5678"));
        type(w, "DBEdit8", q("緑川 和子"));
        type(w, "DBEdit10", q("20"));
        navigate(w, ui::NavButton::Post);
        g.shot(w, "company.png");
        click(w, "btnClose");
    }
    g.report();

    click(&main, "btnKbn");  // 区分マスタ
    {
        ui::Form* w = window("frmJob_kbn");
        activate(w);
        // The delivered day shift gets its overtime and late-night hours.
        type(w, "DBEdit14", q("18:00"));
        type(w, "DBEdit15", q("22:00"));
        type(w, "DBEdit16", q("22:00"));
        type(w, "DBEdit17", q("29:00"));
        navigate(w, ui::NavButton::Post);
        // The evening shift, its times typed as four digits.
        navigate(w, ui::NavButton::Insert);
        const std::pair<const char*, const char*> evening[] = {
            {"DBEdit1", "02"},     {"DBEdit2", "1700"},   {"DBEdit3", "2300"},   {"DBEdit4", "1700"},
            {"DBEdit5", "2300"},   {"DBEdit14", "23:00"}, {"DBEdit15", "26:00"}, {"DBEdit16", "22:00"},
            {"DBEdit17", "29:00"}, {"DBEdit19", "15"},    {"DBEdit20", "15"},    {"DBEdit21", "15"},
            {"DBEdit22", "06:00"}};
        for (const auto& [edit, text] : evening) type(w, edit, q(text));
        navigate(w, ui::NavButton::Post);
        g.shot(w, "job-kbn.png");
        click(w, "btnClose");
    }
    g.report();

    click(&main, "btnTitle");  // ﾀｲﾄﾙ変更
    {
        ui::Form* w = window("frmTitle_mas");
        activate(w);
        type(w, "DBEdit2", q("役職手当"));
        type(w, "DBEdit3", q("家族手当"));
        type(w, "DBEdit10", q("住宅補助"));
        type(w, "DBEdit11", q("互助会費"));
        navigate(w, ui::NavButton::Post);
        g.shot(w, "title-mas.png");
        click(w, "btnClose");
    }
    g.report();

    click(&main, "btnSys_mas");  // 基本設定
    {
        ui::Form* w = window("frmSys_mas");
        activate(w);
        type(w, "DBEdit3", q("2"));  // ザルトン, layout 1
        navigate(w, ui::NavButton::Post);
        g.shot(w, "sys-mas.png");
        click(w, "btnClose");
    }
    g.report();

    click(&main, "Button1");  // 個人別単価
    {
        ui::Form* w = window("frmEmp_Tanka");
        activate(w);
        for (const Employee& e : kEmployees) typeEmployee(w, e);
        pickRow(w, 0);
        auto* pages = need<QTabWidget>(w, QStringLiteral("PageControl1"));
        pages->setCurrentIndex(0);
        g.shot(w, "emp-tanka-1.png");
        pages->setCurrentIndex(1);
        g.shot(w, "emp-tanka-2.png");
        pages->setCurrentIndex(2);
        g.shot(w, "emp-tanka-3.png");
        pages->setCurrentIndex(0);
        click(w, "btnClose");
    }
    g.report();
}

void punches(Guide& g, TfrmMain& main, const QString& workDir) {
    activate(&main);
    click(&main, "btnKyuuyo");
    click(&main, "btnKinmu");
    click(&main, "btnSel1");  // the period from the closing day set since the start
    g.shot(&main, "main-pay.png");
    g.report();

    click(&main, "btnTimeInp");  // タイムカード入力
    {
        ui::Form* w = window("frmTimeInp");
        activate(w);
        need<QLineEdit>(w, QStringLiteral("MaskEdit1"))->setText(QStringLiteral("26/05/20"));
        type(w, "Edit1", QStringLiteral("000002"));
        need<QLineEdit>(w, QStringLiteral("Edit2"))->setText(QStringLiteral("16"));
        need<QLineEdit>(w, QStringLiteral("Edit3"))->setText(QStringLiteral("55"));
        click(w, "Button1");  // 出勤
        g.shot(w, "timecard.png");
        click(w, "btnClose");
    }
    g.report();

    const std::string csv = QDir(workDir).filePath(QStringLiteral("timecard.csv")).toStdString();
    writeRecorderCsv(csv);
    activate(&main);
    click(&main, "btnRec_YN");  // ザルトン
    g.shot(&main, "main-recorder.png");
    g.answer(QString::fromStdString(csv));
    click(&main, "btnZLT1");  // 新規セット
    g.report();

    click(&main, "btnKinmu");
    click(&main, "btnCardRep");  // 出勤簿
    {
        ui::Form* w = window("frmTimeInpRep");
        activate(w);
        choose(w, "ComboBox1", q("佐藤 花子"));
        g.shot(w, "timecard-book.png");
        click(w, "btnClose");
    }
    g.report();
}

void payData(Guide& g, TfrmMain& main) {
    click(&main, "btnTimeRep");  // 一覧表示
    ui::Form* w = window("frmMainRep");
    w->resize(1180, 620);
    activate(w);
    g.report();
    g.realQuestion("question-import.png", [w] { click(w, "btnKinmu"); });  // 勤怠データ移行
    g.shot(w, "mainrep-import.png");
    g.report();

    // 鈴木's forgotten clock-out: his rows alone, the red row chosen, the
    // "…" of its clock-out pressed and the time typed.
    choose(w, "ComboBox1", q("鈴木 一郎"));
    pickRow(w, -1, 4);
    g.shot(w, "mainrep-red.png");
    need<ui::DBGrid>(w, QStringLiteral("DBGrid1"))->clickEditButton(4);
    {
        auto* dialog = qobject_cast<ui::Form*>(topLevel(QStringLiteral("DlgOutTime")));
        if (!dialog) throw Failure("the clock-out dialog is not a form");
        activate(dialog);
        need<QLineEdit>(dialog, QStringLiteral("MaskEdit2"))->setText(QStringLiteral("18:02:00"));
        g.shot(dialog, "clock-out.png");
        click(dialog, "Button2");  // OK
    }
    activate(w);
    navigate(w, ui::NavButton::Post);  // 登録
    choose(w, "ComboBox1", TfrmMainRep::allEmployees());
    g.report();

    click(w, "btnTime");                                            // 時間計算
    const char* kinds[] = {"CheckBox2", "CheckBox3", "CheckBox6"};  // 普通残業, 深夜残業, 遅刻時間
    for (const char* box : kinds) tick(w, box, true);
    click(w, "Button5");  // 更新
    click(w, "Button4");  // 保存: the same columns at the next opening
    g.shot(w, "mainrep-time.png");
    g.report();

    g.yes();
    click(w, "btnKingCalc");  // 金額計算
    // The amounts alone: the time columns off first, then the amounts on.
    for (const char* box : kinds) tick(w, box, false);
    click(w, "Button5");
    for (const char* box : kinds) tick(w, box, true);
    press(need<QRadioButton>(w, QStringLiteral("RadioButton2")));
    g.shot(w, "mainrep-money.png");
    g.report();
    click(w, "btnClose");
}

void payRecords(Guide& g, TfrmMain& main) {
    activate(&main);
    click(&main, "btnKyuyo");  // 給与計算
    ui::Form* w = window("frmTotal");
    activate(w);
    click(w, "btnAllSet");  // 一括計算
    g.shot(w, "total.png");
    g.report();

    g.whileModal([w] { click(w, "Button1"); },  // 天引伝票
                 [&g](ui::Form* slip) {
                     type(slip, "DBEdit7", q("弁当代 5月分"));
                     type(slip, "DBEdit8", QStringLiteral("3200"));
                     type(slip, "DBEdit10", q("互助会 旅行積立"));
                     type(slip, "DBEdit11", QStringLiteral("2000"));
                     navigate(slip, ui::NavButton::Post);
                     g.shot(slip, "mainus.png");
                 });
    g.report();
    click(w, "btnClose");
}

void monthPrints(Guide& g, TfrmMain& main) {
    activate(&main);
    click(&main, "btnK_Meisai");  // 給与明細印刷
    shotPreview(g, "frmQR_KyuyoPreview", "preview-slip.png", true);
    click(&main, "btnKyuyoRep");  // 給与台帳印刷
    shotPreview(g, "frmQR_KyuyoRepPreview", "preview-ledger.png", true, {1000, 640});
    click(&main, "btnMainus");  // 天引伝票印刷
    shotPreview(g, "frmQR_MinusPreview", "preview-minus.png", true);
    click(&main, "btnHokenPrt");  // 保険台帳印刷
    shotPreview(g, "frmQR_HokenRepPreview", "preview-insurance.png", true, {1000, 640});
    click(&main, "btnJ_Meisai");  // 勤務明細表
    shotPreview(g, "frmQR_KinmuPreview", "preview-work.png", true);
    g.report();

    g.yes();                    // 日別データを再構築しますか。？
    g.yes();                    // and the builder's own question
    click(&main, "btnDayRep");  // 日別一覧
    {
        ui::Form* w = window("frmClossRep");
        activate(w);
        g.shot(w, "closs.png");
        click(w, "Button1");
    }
    g.report();

    click(&main, "btnFuto");  // 封筒宛名印刷
    {
        ui::Form* w = window("frmEmp_Prt");
        activate(w);
        click(w, "btnChkAll");  // 全て選択
        g.shot(w, "emp-prt.png");
        click(w, "btnPrt");  // 印刷 右
        shotPreview(g, "frmQR_FutoL4Preview", "preview-envelope.png", false, {700, 380});
        click(w, "btnClose");
    }
    g.report();

    click(&main, "btnDaichou");  // 個人別台帳印刷
    {
        ui::Form* w = window("frmMKyuyoRep");
        activate(w);
        g.shot(w, "mkyuyorep.png");
        click(w, "btnPrint");
        click(w, "btnClose");
    }
    g.report();
}

void bonus(Guide& g, TfrmMain& main) {
    // The bonus is paid with May's pay: its tax rate comes from the pay of
    // the month before the pay month.
    activate(&main);
    click(&main, "btnKyuuyo");
    click(&main, "btnKinmu");
    type(&main, "EditMM", QStringLiteral("05"));
    click(&main, "btnSel1");    // 変更
    click(&main, "btnShouyo");  // 賞与計算
    g.shot(&main, "main-bonus.png");
    click(&main, "btnShoyo");  // 賞与台帳
    {
        ui::Form* w = window("frmTotalB");
        activate(w);
        click(w, "btnNewSet");  // 新規セット
        // One month's base pay for 山田; 80 hours for 佐藤, 10 days for 鈴木.
        navigate(w, ui::NavButton::Next, "DBNavigator2");
        type(w, "DBEdit6", QStringLiteral("4800"));
        navigate(w, ui::NavButton::Next, "DBNavigator2");
        type(w, "DBEdit5", QStringLiteral("10"));
        navigate(w, ui::NavButton::Post);
        click(w, "btnAllSet");    // 一括計算
        click(w, "btnKingCalc");  // 金額計算 of the first row: the tax's basis below
        g.shot(w, "totalb.png");
        navigate(w, ui::NavButton::Post);  // 登録
        click(w, "btnClose");
    }
    g.report();
    click(&main, "btnShoyoPrt");  // 賞与明細印刷
    shotPreview(g, "frmQR_KyuyoSPreview", "preview-bonus.png", true);
    g.report();
}

void yearEnd(Guide& g, TfrmMain& main) {
    activate(&main);
    click(&main, "btnNenji");  // 年次処理
    type(&main, "EditYYS", QStringLiteral("2026"));
    type(&main, "EditMMS", QStringLiteral("01"));
    type(&main, "EditYYE", QStringLiteral("2026"));
    type(&main, "EditMME", QStringLiteral("12"));
    g.shot(&main, "main-year.png");
    g.yes();
    click(&main, "Button9");  // 年次処理
    g.report();

    click(&main, "btnGensen2");  // 源泉徴収 H28-
    {
        ui::Form* w = window("frmGensenInp");
        activate(w);
        type(w, "Edit1", QStringLiteral("000001"));
        click(w, "btnGo");  // 検索表示
        g.shot(w, "gensen.png");
        click(w, "btnPrt");  // 徴収票印刷
        shotPreview(g, "frmQR_GensenPreview", "preview-gensen.png", true);
        click(w, "Button4");
    }
    g.report();
}

void database(Guide& g, TfrmMain& main) {
    activate(&main);
    click(&main, "btnMaster");
    click(&main, "btnSysSet");  // ﾃﾞｰﾀﾍﾞｰｽ設定
    {
        ui::Form* w = window("frmSysSet");
        activate(w);
        g.shot(w, "sysset.png");
        click(w, "Button3");  // 取消
    }
    g.report();

    click(&main, "btnNenji");
    click(&main, "Button11");  // データ移行
    {
        ui::Form* w = window("DlgNenCopy");
        activate(w);
        pass(w, "Edit1");  // entering the name proposes this year's copy
        g.shot(w, "nencopy.png");
        g.yes();              // copy
        g.yes();              // empty the work tables
        g.yes();              // "中断しますか": yes, keep them
        click(w, "Button2");  // 実行
        click(w, "Button1");
    }
    g.report();

    click(&main, "btnMaster");
    click(&main, "btnPack");  // 最適化
    {
        ui::Form* w = window("frmDB_Pack");
        activate(w);
        g.shot(w, "dbpack.png");
        click(w, "btnDB_Pack");
        click(w, "btnClose");
    }
    g.report();
}

void walk(Guide& g, TfrmMain& main, const QString& workDir) {
    masterData(g, main);
    punches(g, main, workDir);
    payData(g, main);
    payRecords(g, main);
    monthPrints(g, main);
    bonus(g, main);
    yearEnd(g, main);
    database(g, main);
}

// The offscreen platform's notes on window-manager requests it ignores are
// no news here; everything else is passed on.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support")) ||
        text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: guide_screenshots <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ui::Application application(argc, argv);
    ui::setAppTitle(QStringLiteral("Tallyra計算"));
    // Resolved before the working folder changes.
    const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    if (!out.exists()) {
        std::fprintf(stderr, "guide_screenshots: no folder %s\n", qPrintable(out.path()));
        return 2;
    }
    // The working folder has a fixed name, as the database settings window
    // shows its path; one run at a time uses it.
    const QString root = QDir(QDir::tempPath()).filePath(QStringLiteral("tallyra-guide"));
    QLockFile lock(root + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) {
        std::fprintf(stderr, "guide_screenshots: another run holds %s.lock\n", qPrintable(root));
        return 1;
    }
    // What an earlier run left behind is not this run's company.
    if (!QDir(root).removeRecursively() || QDir(root).exists()) {
        std::fprintf(stderr, "guide_screenshots: cannot empty %s\n", qPrintable(root));
        return 1;
    }
    const QString workDir = QDir(root).filePath(QStringLiteral("Tallyra"));
    if (!QDir().mkpath(workDir)) {
        std::fprintf(stderr, "guide_screenshots: cannot create %s\n", qPrintable(workDir));
        return 1;
    }
    QDir::setCurrent(workDir);

    // A fixed morning: the default pay month is April 2026.
    rtl::ScopedTestClock clock(rtl::encodeDateTime(2026, 5, 25, 9, 0, 0));
    // Nothing leaves the program: no spreadsheet, browser or sibling program.
    app::setShellHooksForTesting({[](const QString&) { return true; }, [](const QString&) { return true; }});

    int rc = 0;
    {
        Guide guide(out);
        app::FileRegionalStore formats(
            QDir(config.path()).filePath(QStringLiteral("International.conf")).toStdString());
        // As the program starts: the main window, the data module, the
        // objects that live for the whole run, the hub's windows.
        auto* main = ui::createForm<TfrmMain>(nullptr, &formats);
        data::createDataModule1();
        app::createStartupObjects();
        app::registerSubWindows();
        app::connectCommands(*main);
        main->showModeless();
        activate(main);
        try {
            walk(guide, *main, workDir);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "guide_screenshots: %s\n", e.what());
            for (const ui::DialogRecord& r : guide.script().shown())
                std::fprintf(stderr, "  shown: [%s] %s\n", qPrintable(r.caption), qPrintable(r.text));
            rc = 1;
        }
        app::subWindows().freeAll();
        app::destroyStartupObjects();
        data::destroyDataModule1();
        main->free();
    }
    app::resetShellHooks();
    QDir::setCurrent(QDir::tempPath());
    QDir(root).removeRecursively();
    return rc;
}
