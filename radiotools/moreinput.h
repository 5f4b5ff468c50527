#pragma once
// The Utilities window: one control per radio setting the main window's
// front panel does not offer. Every control acts at once by writing its
// command to the main window's CAT port; the window keeps no state beyond its
// controls and the two quick-entry list files.
#include "Controls.h"
#include "StringGrid.h"
#include "Timer.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace radio {

struct Station;
struct Windows;
class TPktForm1;

class TzentControl2 : public QWidget {
public:
    TzentControl2(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::PageControl* MainPage;
    zent::TabSheet *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7, *TabSheet1, *TabSheet2, *TabSheet3;

    // ---- Quick Entry && Acc. ----
    zent::ListBox* ListBox1;   // main VFO frequencies
    zent::Edit* Edit1;
    zent::Button* Button6;     // "W"
    zent::Button* Button8;     // "A"
    zent::Button* Button1;     // "Save"
    zent::Button* Button4;     // "Load"
    zent::Label* Label3;       // "Sub-Receiver simplex frequencies"
    zent::ListBox* ListBox2;   // sub-receiver frequencies
    zent::Edit* Edit2;
    zent::Button* Button7;     // "W"
    zent::Button* Button9;     // "A"
    zent::Button* Button2;     // "Save"
    zent::Button* Button5;     // "Load"
    zent::TrackBar* TrackBar12; // DRU-3A volume
    zent::TrackBar* TrackBar13; // VS-3 volume
    zent::TrackBar* TrackBar1;  // playback channel
    zent::CheckBox* CheckBox2;  // "Activate" the delays
    zent::RadioGroup *RadioGroup10, *RadioGroup11, *RadioGroup13, *RadioGroup14, *RadioGroup15;
    zent::CheckBox* CheckBox10; // transverter display
    zent::CheckBox* CheckBox8;  // fine power

    // ---- RX Preferences ----
    zent::TrackBar *TrackBar4, *TrackBar5, *TrackBar6, *TrackBar7, *TrackBar8, *TrackBar9, *TrackBar10;
    zent::Label* Label9;        // the AGC scale
    zent::TrackBar* TrackBar2;  // beep level
    zent::Label* Label2;
    QGroupBox* GroupBox5;       // "S - Meter Squelch"
    zent::CheckBox* CheckBox7;
    zent::RadioGroup* RadioGroup12;
    zent::TrackBar* TrackBar16; // sub-receiver gain
    zent::RadioGroup* RadioGroup19; // sub radio volume
    zent::CheckBox* CheckBox14; // FINE
    zent::Button* Button23;     // "Refresh"

    // ---- Antennas etc. ----
    zent::RadioGroup* RadioGroup9;  // "Current HF Antenna "
    zent::CheckBox* CheckBox9;      // "Use External RX Ant"
    zent::CheckBox* CheckBox11;
    zent::CheckBox* CheckBox12;
    QGroupBox* GroupBox2;           // "Antenna Tuner "
    zent::RadioGroup* RadioGroup3;  // tuner indicator: receiver
    zent::RadioGroup* RadioGroup8;  // tuner indicator: transmitter
    zent::Button* Button10;         // "TUNE"
    zent::Button* Button3;          // "Stop Tuning"
    QGroupBox* Panel2;              // "Speakers"
    zent::CheckBox* CheckBox3;
    zent::RadioGroup* RadioGroup16;
    zent::TrackBar* TrackBar14;     // FSK shift
    zent::CheckBox* CheckBox13;     // FSK keying "Normal On"
    zent::RadioGroup* RadioGroup17; // FSK tone
    zent::TrackBar* TrackBar15;     // FM mike gain
    zent::RadioGroup* RadioGroup18; // sub-tone mode
    zent::CheckBox* CheckBox6;      // repeater offset

    // ---- Environment ----
    zent::RadioGroup* RadioGroup1;  // "MENU": A, B
    zent::RadioGroup *RadioGroup22, *RadioGroup25, *RadioGroup24, *RadioGroup32, *RadioGroup31, *RadioGroup23,
        *RadioGroup26, *RadioGroup27, *RadioGroup28, *RadioGroup33, *RadioGroup29, *RadioGroup30;
    zent::Button* Button16;         // "Refresh Settings"
    zent::Button* Button19;         // "RESET VFO"
    zent::Button* Button22;         // "FULL RESET"
    zent::TrackBar* TrackBar3;      // refresh rate
    zent::Label* Label12;

    // ---- SKY COMMAND ----
    zent::RadioGroup* RadioGroup21; // "MENU to Set": A, B
    zent::RadioGroup *RadioGroup2, *RadioGroup4, *RadioGroup5, *RadioGroup6, *RadioGroup7, *RadioGroup20;
    zent::SpinEdit *SpinEdit1, *SpinEdit2, *SpinEdit3;
    zent::Button* Button11;
    zent::Edit* Edit3;              // commander callsign
    zent::Button* Button12;
    zent::Edit* Edit4;              // transporter callsign
    zent::Button* Button13;
    zent::ComboBox* ComboBox3;      // tone
    zent::Button* Button15;         // "Refresh Current Settings"
    zent::Button* Button18;         // "TNC Update"
    zent::Button* Button17;         // "Reset TNC"
    zent::Button* Button24;         // "Show SetUp"
    QGroupBox* Panel3;
    zent::CheckBox* CheckBox4;      // "SubRadio On"
    zent::ComboBox *ComboBox2, *ComboBox5, *ComboBox4, *ComboBox1;
    zent::Button* Button25;         // "SET 2m to>"
    zent::Button* Button26;         // "Set 70cm to>"

    // ---- Auto Mode ----
    zent::RadioGroup* RadioGroup34; // band
    QGroupBox* GroupBox8;
    zent::StringGrid* StringGrid1;
    zent::CheckBox* CheckBox5;      // "Allow Modify"
    zent::Label *Label15, *Label16;
    zent::SpinEdit* SpinEdit4;      // channel being read
    zent::Button* Button27;         // hidden "do it"
    zent::Button* Button30;         // hidden "Auto Mode Status"
    zent::Button* Button32;         // "Factory Default"
    zent::Button* Button28;         // "AM ON"
    zent::Button* Button29;         // "AM OFF"
    zent::Memo* Memo1;
    zent::Timer* Timer1;            // pace of the read-out

    // The polling timer of the main window follows the track bar.
    void TrackBar3Change();
    // A value the radio reported: the control shows it and writes nothing back.
    void showReported(zent::RadioGroup* group, int index);
    void showReported(zent::CheckBox* box, bool checked);

    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void SaveList(bool sub);
    void LoadList(bool sub);
    void Button10Click();
    void Button3Click();
    void Button23Click();
    void Button16Click();
    void Button15Click();
    void Button18Click();
    void Button17Click();
    void Button25Click();
    void Button26Click();
    void RadioGroup34Click();
    void Timer1Timer();
    void StringGrid1DblClick();
    void Button32Click();

private:
    TPktForm1* main() const;
    int radioType() const;
    bool ts480() const;
    // Writes one command; false when it could not be written (no port).
    bool write(const std::string& command);
    // A command the operator asked for: a failed write is said.
    bool send(const std::string& command);
    void pause(int ms);
    void say(const QString& text);
    bool pctOn() const;
    int bank() const { return RadioGroup1->itemIndex() == 1 ? 1 : 0; }
    // The control's menu item with this value, written unless the change
    // came from the radio.
    void writeSetting(const char* control, const std::string& value, int bank = 0);
    // Runs `fn` as the handler of an operator's change, never while the
    // window shows reported values.
    std::function<void()> handler(std::function<void()> fn);
    // The raw value of the menu grid row holding the control's item; nothing
    // when the grid has no answer for it. Throws nothing.
    std::optional<int> menuValue(const char* control, bool& bad, QString& badText) const;
    // Refresh: every control of `names` from the menu grid, writing nothing.
    void refreshFromMenu(std::initializer_list<const char*> names);
    void handBackPort();
    bool askSkyCommand(const char* what);
    void buildQuickEntry();
    void buildRxPreferences();
    void buildAntennas();
    void buildEnvironment();
    void buildSkyCommand();
    void buildAutoMode();
    void adaptToRadioType();

    Station& station_;
    Windows& windows_;
    bool reported_ = false;
};

} // namespace radio
