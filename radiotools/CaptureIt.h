#pragma once
// "Settings Capture / Satellite Facilities": captures the radio's operating
// settings into a one-row grid and stores it among the main window's external
// memories; reads, shows and sets the radio's ten satellite memories.
#include "Controls.h"
#include "MemoryAnswerWait.h"
#include "StringGrid.h"

#include <QWidget>

#include <array>

namespace zent {
class Dialogs;
}

namespace radiotools {

class ToolLink;

class TCapture : public QWidget {
public:
    TCapture(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent = nullptr);

    // ---- capture ----
    zent::RadioGroup* RadioGroup1;   // "Capture to:"
    zent::SpinEdit* SpinEdit1;       // memory number
    zent::Edit* Edit1;               // memory name
    QGroupBox* GroupBox1;            // "External Memory" / "View" / "Internal Memory Bank n"
    zent::StringGrid* StringGrid1;   // header row and the captured row
    zent::Button* Button1;           // "CAPTURE SETTINGS"
    zent::Button* Button2;           // "Confirm"
    zent::Label* Label22;            // why a capture or a satellite action did nothing

    // ---- satellites ----
    zent::PageControl* PageControl1; // "Satellites", "Satellite Memories", "Other"
    zent::Label* Label1;             // the last satellite answer, raw
    zent::Label* Label2;             // "data Xferd"
    zent::Edit* Edit3;               // hidden: the satellite answer; a change decodes it
    // Status of the last answer: mode, channel, uplink, CTRL, trace, trace
    // reverse, memory/VFO, name.
    std::array<zent::Label*, 8> Status;
    zent::Label* Label11;            // the last "SA" set sent ("Radio Control Code")
    QGroupBox* GroupBox2;            // "Satellite Memory"
    zent::SpinEdit* SpinEdit2;       // satellite channel 0-9
    zent::Label* Label19;            // the channel the set writes
    zent::Edit* Edit6;               // satellite name
    zent::CheckBox* CheckBox1;       // "Sat Mode ON"
    zent::CheckBox* CheckBox2;       // "Main Transceiver is Uplink"
    zent::CheckBox* CheckBox3;       // "CTRL is on main transceiver"
    zent::CheckBox* CheckBox4;       // "Trace ON"
    zent::CheckBox* CheckBox5;       // "Trace Rev.  ON"
    zent::CheckBox* CheckBox6;       // "VFO Mode"
    zent::Button* Button3;           // "Read"
    zent::Button* Button4;           // "SET"
    zent::Edit* Edit4;               // VFO A frequency, MHz
    zent::Button* Button5;           // "VFO A"
    zent::Edit* Edit5;               // VFO B frequency, MHz
    zent::Button* Button6;           // "VFO B "
    zent::Button* Button7;           // "Toggle REVERSE"
    zent::StringGrid* StringGrid2;   // the ten satellite memories

    void RadioGroup1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Edit3Change();
    void SpinEdit2Change();
    void sendVfo(const char* command, zent::Edit* frequency);
    // Close: hides the window; the main window's IF answers work whole again.
    void Close1Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* buildCapture();
    QWidget* buildSatellites();
    bool send(const std::string& cmd);
    void say(const QString& why);

    ToolLink& link_;
    zent::Dialogs& dialogs_;
    MemoryAnswerWait wait_;
};

} // namespace radiotools
