#pragma once
// The two frequency entry windows: seven digit spinners that follow the
// radio and write on request ("Digital Frequency"), and a one-line entry of a
// frequency in MHz. Both tune the receiver the main window's RECEIVER
// selector names.
#include "Controls.h"
#include "shells/Shells.h"

#include <array>

class QObject;

namespace radio {

class TFreqSpinForm : public ShellWindow {
public:
    TFreqSpinForm(Station& station, Windows& windows, QWidget* parent = nullptr);

    std::array<zent::SpinEdit*, 7> SpinEdits; // SpinEdit1 (1 GHz) .. SpinEdit7 (1 kHz)
    zent::SpinEdit* spinEdit(int n) const { return SpinEdits[size_t(n - 1)]; }
    zent::Label* Label2;          // "." between the MHz and kHz digits
    zent::Button* Button1;        // "Write"
    zent::Button* Button2;        // "Hide"
    zent::CheckBox* CheckBox1;    // "Auto Write"
    zent::Edit* Edit1;            // hidden: the 11 digits the frequency answers bring

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Edit1Change();
    void SpinEditChange();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Station& station_;
    Windows& windows_;
    bool following_ = false;  // the spinners are being set from the radio: no write
};

class TFreqForm : public ShellWindow {
public:
    TFreqForm(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::Edit* Edit1;

    // Enter: the typed MHz to the receiving VFO.
    void Edit1KeyDown(int& key);

private:
    Station& station_;
    Windows& windows_;
};

// The whole program's mouse wheel becomes the Up and Down arrow keys of the
// control under focus (a spinner, a list, an edit steps as with the keys).
// Installed once on the application; returns the filter.
QObject* InstallWheelToArrows();

} // namespace radio
