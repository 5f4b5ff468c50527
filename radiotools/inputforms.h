#pragma once
// "Keyer and Internal Memory Management": the six CW messages the main
// window's message buttons send, the radio's CW settings, the radio's own CW
// memories, and a form that writes one memory channel of the radio.
#include "Controls.h"
#include "MemoryAnswerWait.h"

#include <QWidget>

#include <array>

namespace zent {
class Dialogs;
}

namespace radiotools {

class ToolLink;

class TzentControl : public QWidget {
public:
    TzentControl(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent = nullptr);

    static constexpr int kMessageLength = 24;
    static constexpr int kNameLength = 7;      // memory names the radio keeps from this window

    zent::PageControl* MainPage;              // "Keyers", "Internal Memory"
    zent::TabSheet* TabSheet3;                // "Satellites && Repeater": hidden, panels only

    // ---- Keyers ----
    std::array<zent::Edit*, 12> Edits;        // Edit1-Edit6 messages A-F, Edit7-Edit12 their names
    zent::Edit* edit(int n) const { return Edits[size_t(n - 1)]; } // edit(1) is Edit1
    zent::Button* Button6;                    // "LOAD"
    zent::Button* Button7;                    // "SAVE"
    zent::TrackBar* TrackBar1;                // sidetone level 0-9
    zent::RadioGroup* RadioGroup4;            // "Bug Key Mode"
    zent::RadioGroup* RadioGroup5;            // "Auto CW TX"
    zent::RadioGroup* RadioGroup6;            // "SSB to CW Freq"
    zent::ListBox* ListBox8;                  // "CW RX Pitch"
    zent::ListBox* ListBox9;                  // "Dot/Dash Ratio"
    zent::TrackBar* TrackBar3;                // "CW Break-In" delay, ms
    zent::RadioGroup* RadioGroup3;            // the radio's CW memory: MEM 1-3
    zent::Button* Button1;                    // "Record"
    zent::Button* Button2;                    // "Stop"
    zent::Button* Button5;                    // "VOICE KEYER" "Open": no action in this window

    // ---- Internal Memory ----
    zent::SpinEdit* SpinEdit2;                // "Bank" 0-2
    zent::SpinEdit* SpinEdit3;                // "Memory Channel No." 0-99
    zent::SpinEdit* SpinEdit1;                // "Memory Group (0-9)"
    zent::Edit* Edit18;                       // "Memory Name"
    zent::Label* Label20;                     // the name's warning
    zent::CheckBox* CheckBox1;                // "Lockout"
    zent::CheckBox* CheckBox2;                // "Reversed"
    zent::RadioGroup* RadioGroup1;            // "Tone/CTCSS/DCSS"
    zent::ListBox* ListBox1;                  // tone frequencies
    zent::ListBox* ListBox2;                  // CTCSS frequencies
    zent::ListBox* ListBox3;                  // DCS codes
    zent::RadioGroup* RadioGroup2;            // shift: Simplex, Split, Plus +, Minus -
    QGroupBox* GroupBox2;                     // "Receive"
    zent::Edit* Edit13;                       // "RX Freq."
    zent::ListBox* ListBox4;                  // receive mode
    zent::ListBox* ListBox6;                  // receive step
    zent::Edit* Edit15;                       // "Offset" in kHz
    QGroupBox* GroupBox3;                     // "Transmit"
    zent::Edit* Edit16;                       // "TX Freq."
    zent::ListBox* ListBox5;                  // transmit mode
    zent::ListBox* ListBox7;                  // transmit step
    zent::Button* Button3;                    // "Save New Memory Info"
    zent::Edit* Edit17;                       // hidden: the last memory-write command
    zent::Button* Button4;                    // "Close"

    // LOAD: ZENTcw.cfg into the twelve fields and the main window's keyer captions.
    void Button6Click();
    // SAVE: the twelve fields into ZENTcw.cfg.
    void Button7Click();
    // A message becomes the hint of its main-window button; a longer one is cut.
    void EditMessageChange(int n);

    void RadioGroup1Click();
    void RadioGroup2Click();
    void ListBox4Click();
    void ListBox6Click();
    void Edit13Change();
    void Edit18Change();
    void SpinEdit3Change();
    // "Set Internal Memory": the memory page, its receive frequency taken
    // from the frequency the radio is on now (VFO A's when none is shown).
    void showMemoryPage();
    // Save New Memory Info: asks the radio for the channel, shows what it
    // holds, and writes the form into it once the operator agrees.
    void Button3Click();

private:
    QWidget* buildKeyers();
    QWidget* buildMemory();
    void send(const std::string& cmd, int pauseMs = 0);
    void menuSetting(const char* control, int value, int pauseMs = 0);
    void listSetting(const char* control, int index);
    void writeChannel(const QString& answer);

    ToolLink& link_;
    zent::Dialogs& dialogs_;
    MemoryAnswerWait wait_;
};

} // namespace radiotools
