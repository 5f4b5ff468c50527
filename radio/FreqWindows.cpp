#include "FreqWindows.h"

#include "FreqEntry.h"
#include "QORpktMain.h"
#include "QORpktPanel.h"
#include "Station.h"
#include "Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace radio {

namespace {

class WheelToArrows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Wheel) return QObject::eventFilter(watched, e);
        const auto* w = static_cast<QWheelEvent*>(e);
        const int dy = w->angleDelta().y();
        if (dy == 0) return QObject::eventFilter(watched, e);
        QWidget* target = QApplication::focusWidget();
        if (!target) return true;
        // Turned towards the operator: Down.
        const int key = dy < 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return true;
    }
};

zent::FreqRange rangeOf(const TPktForm1& main) { return panel::RangeForRadioType(main.state.RadioType); }

} // namespace

QObject* InstallWheelToArrows() {
    static QPointer<QObject> installed;
    if (installed) return installed;
    auto* filter = new WheelToArrows(qApp);
    filter->setObjectName(QStringLiteral("ApplicationEvents1"));
    qApp->installEventFilter(filter);
    installed = filter;
    return filter;
}

// ---- the digit spinners -------------------------------------------------------------

TFreqSpinForm::TFreqSpinForm(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("FreqSpinForm"), QStringLiteral("Digital Frequency"), parent), station_(station),
      windows_(windows) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setToolTip(QStringLiteral("Digital Entry "));
    static const char* const kDigitNames[7] = {"1 GHz digit",   "100 MHz digit", "10 MHz digit", "1 MHz digit",
                                               "100 kHz digit", "10 kHz digit",  "1 kHz digit"};
    static const int kDesign[7] = {0, 0, 1, 4, 1, 9, 5};
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        auto* s = new zent::SpinEdit(QStringLiteral("SpinEdit%1").arg(i + 1), this);
        s->setMinValue(0);
        s->setMaxValue(9);
        s->setValue(kDesign[i]);
        s->setAccessibleName(QString::fromLatin1(kDigitNames[i]));
        s->setStyleSheet(QStringLiteral("background: palette(tooltip-base)"));
        s->OnChange = [this] { SpinEditChange(); };
        SpinEdits[size_t(i)] = s;
        row->addWidget(s);
        if (i == 3) {
            Label2 = new zent::Label(QStringLiteral("Label2"), QStringLiteral("."), this);
            row->addWidget(Label2);
        }
    }
    v->addLayout(row);
    auto* buttons = new QHBoxLayout;
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Write"), this);
    Button1->setToolTip(QStringLiteral("Write frequency to Main VFO"));
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Hide"), this);
    Button2->setToolTip(QStringLiteral("Hide this tool"));
    Button2->OnClick = [this] { Button2Click(); };
    CheckBox1 = new zent::CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Auto Write"), this);
    CheckBox1->setToolTip(QStringLiteral("Write as soon as a digit is changed"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, CheckBox1, Button2}) buttons->addWidget(w);
    v->addLayout(buttons);
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), this);
    Edit1->setText(QStringLiteral("00014950000"));
    Edit1->hide();
    Edit1->OnChange = [this] { Edit1Change(); };
    move(351, 79);
    InstallWheelToArrows();
}

void TFreqSpinForm::showEvent(QShowEvent* e) {
    ShellWindow::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TFreqSpinForm::closeEvent(QCloseEvent* e) {
    // The "Digital" box says whether the window shows.
    if (TPktForm1* main = windows_.PktForm1; main && main->SCheckbox1->checked()) main->SCheckbox1->setChecked(false);
    ShellWindow::closeEvent(e);
}

void TFreqSpinForm::FormShow() {
    TPktForm1& main = *windows_.PktForm1;
    // The answers set the spinners.
    const std::string code = entry::VfoCode(main.RadioGroup8->itemIndex(), false);
    if (code.empty()) return;
    for (int i = 0; i < 2; ++i) (void)main.ComPort1->writeStr(QByteArray::fromStdString(code + ";"));
}

void TFreqSpinForm::Button1Click() {
    TPktForm1& main = *windows_.PktForm1;
    entry::SpinDigits d{};
    for (size_t i = 0; i < d.size(); ++i) d[i] = SpinEdits[i]->value();
    const int64_t hz = entry::SpinHz(d);
    const std::string code = entry::VfoCode(main.RadioGroup8->itemIndex(), true);
    if (code.empty()) return;
    const zent::FreqRange range = rangeOf(main);
    if (hz < range.minHz || hz > range.maxHz) {
        station_.dialogs.information({}, QString::fromStdString(entry::RefusalText(
                                             zent::hzToMhzText(hz), zent::FreqError::OutOfRange, range)));
        return;
    }
    (void)main.ComPort1->writeStr(QByteArray::fromStdString(code + zent::hzToParam(hz) + ";"));
}

void TFreqSpinForm::Button2Click() {
    windows_.PktForm1->SCheckbox1->setChecked(false);
    close();
}

void TFreqSpinForm::Edit1Change() {
    TPktForm1& main = *windows_.PktForm1;
    if (!main.SCheckbox1->checked()) return;
    // The answers put the receiving VFO's digits here; the spinners follow
    // them without writing anything back.
    const auto digits = entry::SpinDigitsOf(Edit1->text().toStdString());
    if (!digits) return;
    following_ = true;
    for (size_t i = 0; i < digits->size(); ++i) SpinEdits[i]->setValue((*digits)[i]);
    following_ = false;
}

void TFreqSpinForm::SpinEditChange() {
    // One write per change the operator makes; following the radio writes nothing.
    if (following_ || !CheckBox1->checked()) return;
    Button1Click();
}

// ---- the one-line entry -----------------------------------------------------------------

TFreqForm::TFreqForm(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("FreqForm"), QStringLiteral("Enter Frequency"), parent), station_(station),
      windows_(windows) {
    setWindowFlag(Qt::Tool);
    auto* v = new QVBoxLayout(this);
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), this);
    Edit1->setAccessibleName(QStringLiteral("Frequency in MHz"));
    Edit1->setPlaceholderText(QStringLiteral("MHz, Enter to tune"));
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { Edit1KeyDown(key); };
    v->addWidget(Edit1);
}

void TFreqForm::Edit1KeyDown(int& key) {
    if (key == Qt::Key_Escape) {
        // The operator changed their mind: nothing is sent, and the next
        // opening starts empty.
        key = 0;
        Edit1->setText(QString());
        hide();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    key = 0;
    TPktForm1& main = *windows_.PktForm1;
    const QString typed = Edit1->text().trimmed();
    const std::string code = entry::VfoCode(main.RadioGroup8->itemIndex(), false);
    if (code.empty()) {
        station_.dialogs.information({}, QStringLiteral("Choose VFO A or VFO B to enter a frequency."));
        return;
    }
    const zent::FreqRange range = rangeOf(main);
    const zent::FreqResult f = zent::parseMhzText(typed.toStdString(), range);
    if (!f) {
        // The text stays for the operator to mend.
        station_.dialogs.information({}, QString::fromStdString(entry::RefusalText(typed.toStdString(), f.error, range)));
        Edit1->selectAll();
        return;
    }
    (void)main.ComPort1->writeStr(QByteArray::fromStdString(code + zent::hzToParam(f.hz) + ";"));
    Edit1->setText(QString());
    hide();
}

} // namespace radio
