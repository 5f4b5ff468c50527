#pragma once
// The main window of ZENT2: owner of the CAT link, the front panel and most
// of the station's state.
//
// Components keep their design names (also as object names). Handlers are
// named component + event and are bound once in the constructor. Setting a
// control from code runs its handler as the operator's action would (see
// platform/widgets/Controls.h), which the answer handlers rely on.
//
// The window is split over several source files by subject; the state is not:
//   QORpktMain.cpp          construction, creation, closing, the link controls
//   QORpktMain_start.cpp    START, remote start, resets, polling
//   QORpktMain_answers.cpp  the answer handlers
//   QORpktMain_panel.cpp    front panel, tuning, filters, digital
//   QORpktMain_speech.cpp   the voice, hints and announcements
//   QORpktMain_link.cpp     the item server
//   QORpktMain_memories.cpp memory channels, external memories, repeater sheets
//   QORpktMain_keyer.cpp    the CW keyer
//   QORpktMain_tnc.cpp      the internal TNC terminal
//   QORpktMain_pct.cpp      the packet-cluster spot list
//   QORpktMain_menu.cpp     the radio's menu: read-out, translation, raw commands
// Each subject file has a bind function that the constructor runs once, after
// every component exists, and a radio/cmake/<subject>.cmake that adds its
// sources (and tests) to the build. A subject adds its components to its
// section below and builds them in its bind function (placing them in the
// page or layout it owns), so the subjects never edit each other's code.
#include "ComPort.h"
#include "ComTerminal.h"
#include "Controls.h"
#include "DataPacket.h"
#include "FreqText.h"
#include "HotKeys.h"
#include "Launcher.h"
#include "PktState.h"
#include "StringGrid.h"
#include "Timer.h"

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QHash>
#include <QPointer>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <functional>
#include <vector>
#include <memory>

class QAction;
class QActionGroup;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QGroupBox;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTime;

namespace zent {
class PrintDevice;
}

namespace radio {

// The main window's caption that windows writing their own texts into it restore.
inline constexpr const char* kMainTitle = "ZENT II for TS-2000";
// The version line of the status bar and the About boxes.
inline constexpr const char* kVersionText = " Version 2.09 ";
// What the items that need the Internet say without it.
inline constexpr const char* kNoInternetText =
    "Your PC needs to be actively connected to the Internet to use this feature. "
    "At this moment, you do NOT appear to be connected.";

class DockableLabel;
class TFreqSpinForm;
struct Station;
struct Windows;
struct MenuMirror;

class TPktForm1 : public QMainWindow {
public:
    TPktForm1(Station& station, Windows& windows, QWidget* parent = nullptr);
    ~TPktForm1() override;

    PktState state;

    // ---- serial link -------------------------------------------------------
    std::unique_ptr<zent::ComPort> ComPort1;   // CAT
    std::unique_ptr<zent::ComPort> ComPort2;   // only its RTS line (remote keying)

    // Answer splitters, in the order they see each answer. Handlers are bound
    // by the files that implement them (setOnPacket).
    zent::DataPacket CIFPacket{QStringLiteral("CIFPacket")};
    zent::DataPacket CVFOaPacket{QStringLiteral("CVFOaPacket")};
    zent::DataPacket CVFObPacket{QStringLiteral("CVFObPacket")};
    zent::DataPacket CvfoCpacket{QStringLiteral("CvfoCpacket")};
    zent::DataPacket CModePacket{QStringLiteral("CModePacket")};
    zent::DataPacket cMchPacket{QStringLiteral("cMchPacket")};
    zent::DataPacket CSm0Packet{QStringLiteral("CSm0Packet")};
    zent::DataPacket CSm1Packet{QStringLiteral("CSm1Packet")};
    zent::DataPacket RMeterPacket{QStringLiteral("RMeterPacket")};
    zent::DataPacket CPowerPacket{QStringLiteral("CPowerPacket")};
    zent::DataPacket CExtensionPacket{QStringLiteral("CExtensionPacket")};
    zent::DataPacket CMemoryPacket{QStringLiteral("CMemoryPacket")};
    zent::DataPacket ComDataPacket2{QStringLiteral("ComDataPacket2")};
    zent::DataPacket cPCTpacket{QStringLiteral("cPCTpacket")};
    zent::DataPacket cCWPacket{QStringLiteral("cCWPacket")};
    zent::DataPacket CNBPacket{QStringLiteral("CNBPacket")};
    zent::DataPacket cSHdsp{QStringLiteral("cSHdsp")};
    zent::DataPacket cSLdsp{QStringLiteral("cSLdsp")};
    zent::DataPacket cCWdsp{QStringLiteral("cCWdsp")};
    zent::DataPacket cIFShiftPacket{QStringLiteral("cIFShiftPacket")};
    zent::DataPacket cISpacket{QStringLiteral("cISpacket")};
    zent::DataPacket cControlRadioPacket{QStringLiteral("cControlRadioPacket")};
    zent::DataPacket cSubRadioPacket{QStringLiteral("cSubRadioPacket")};
    zent::DataPacket cVoxPacket{QStringLiteral("cVoxPacket")};
    zent::DataPacket cSPpacket{QStringLiteral("cSPpacket")};
    zent::DataPacket cPApacket{QStringLiteral("cPApacket")};
    zent::DataPacket cSatellitepacket{QStringLiteral("cSatellitepacket")};
    zent::DataPacket PSpacket{QStringLiteral("PSpacket")};
    zent::DataPacket COFpacket{QStringLiteral("COFpacket")};
    zent::DataPacket AutoModePkt{QStringLiteral("AutoModePkt")};
    zent::DataPacket ANtennaPacket{QStringLiteral("ANtennaPacket")};
    zent::DataPacket cKeyerPacket{QStringLiteral("cKeyerPacket")};
    zent::DataPacket ComDataPacket1{QStringLiteral("ComDataPacket1")}; // bound to no port
    // The S-meter splitter's start string while it is switched off.
    static constexpr const char* kSm0Off = "xXxXxX";

    zent::ComTerminal* ComTerminal1;   // "Terminal" tab
    zent::ComTerminal* ComTerminal2;   // start panel

    // ---- start panel -------------------------------------------------------
    QFrame* Panel1;
    zent::Label* Label83;        // "Welcome " + operator
    zent::Label* Label32;        // operator ("OM")
    zent::RadioGroup* RadioGroup22; // "Select Radio Type"
    zent::Button* sButton1;      // START
    zent::Label* Label86;        // hidden link state: "no port", "starting", "no data"
    zent::Label* Label82;        // "Loading."
    zent::Label* Label84;        // "To turn radio on remotely.."
    zent::Button* Button250;     // "Snow"
    zent::Label* Label102;       // "ZENT II"
    zent::Label* SnowI;          // start picture
    zent::CheckBox* CheckBox24;  // "Trace"
    zent::Memo* Memo10;
    zent::Timer* SnowTimer;
    QFrame* Panel27;             // "please wait"
    zent::Label* Panel27Text;

    // ---- status bar and window-wide ----------------------------------------
    zent::StatusBar* StatusBar1;
    zent::Label* Label87;        // hidden: system name
    zent::Label* Label20;        // the locale's decimal separator
    QSystemTrayIcon* TrayIcon1;
    zent::PageControl* PageControl1;
    std::array<zent::TabSheet*, 16> TabSheets{}; // TabSheet1..TabSheet16 (no TabSheet12 or TabSheet15)
    zent::TabSheet* tabSheet(int n) const { return TabSheets[size_t(n - 1)]; }

    // ---- menus --------------------------------------------------------------
    QAction* START1;             // "&START / Remote Start"
    QAction* START2;             // "START" (Ctrl+S)
    QAction* EXIT2;              // "EXIT"
    QAction* ToggleRTSUse1;      // "Toggle TS2000s Use of RTS"
    QAction* PowerOFF1;
    QAction* PowerON1;
    QAction* DisplayRESET1;
    QAction* ResetPCFreqReadout1;
    QAction* TalktoMe1;          // "&Talk to Me START "
    QAction* MoreFeatures1;      // menus enabled by START
    QAction* CommandControl1;
    QAction* CustomDSP1;
    QAction* Packet1;
    QAction* CSVfiles1;
    QAction* Accessories1;
    QAction* SUB1;               // disabled for the TS-480
    QAction* SubRadioFrequency1;
    QAction* ON1;
    QAction* OFF2;
    QAction* PCT1;
    QAction* Fancy1;             // styles: "ZENT"
    QAction* oggleWin7AeroGlass1; // "Classic Windows"
    QAction* oggleWin7AeroFrame1; // "Kenwood"
    QAction* est1;               // "Custom"
    QAction* Yaesu1;             // "Yaesu"

    // ---- link controls ----------------------------------------------------
    zent::CheckBox* CheckBox13;  // hidden "No RTS": auto-information off
    zent::Button* Button134;     // "Power OFF"
    zent::Button* Button136;     // "Power ON"
    zent::Button* Button224;     // "Shut-Down" (TNC)
    zent::Button* BitBtn6;       // "&Exit"
    zent::Button* BitBtn13;      // hidden "RS"
    zent::Button* Button146;     // "RS"
    zent::Button* Button11;      // hidden polling "ON"
    zent::Timer* Timer1;         // polling while auto-information is off
    zent::Timer* PollTimer;      // the "ON" polling stream
    zent::Label* Label81;        // clock
    zent::Timer* Timer9;         // one-shot "Refresh MENU A" after START

    // Buttons other subjects own; START and the TNC shut-down click them.
    zent::Button* Button121;     // "Refresh MENU"
    zent::Button* Button2;       // external memories "Load"
    zent::Button* Button212;     // "Beacon OFF"
    zent::Button* Button5;       // "Packet On"
    zent::Button* Button6;       // "Packet Off"
    zent::Button* Button38;      // "A/B"
    zent::Button* Button39;      // "A=B"
    zent::Button* BitBtn5;
    zent::Button* Button144;     // "CALL"
    zent::Button* Button12;      // "Set"
    zent::Button* Button195;     // "Serial #?"
    zent::Button* Button118;
    zent::Edit* Edit19;          // first 3 characters of a serial number
    zent::Label* Label92;
    QFrame* Panel8;
    zent::Label* Panel8Text;

    // Keyer message buttons A-F (Button54-Button59).
    std::array<zent::Button*, 6> KeyerButtons;
    zent::Button* keyerButton(int i) const { return KeyerButtons[size_t(i)]; }

    // Lists loaded from the station folder at creation.
    zent::Memo* Memo1;           // TNC commands
    zent::Memo* Memo2;           // cluster node commands
    zent::Memo* Memo3;           // instructions
    zent::Memo* Memo4;           // the operator's TNC commands
    zent::Memo* Memo8;           // Talk to Me
    zent::Memo* Memo13;          // data stream

    // Grids.
    zent::StringGrid* StringGrid1; // memory channels
    zent::StringGrid* StringGrid3; // radio menu
    zent::StringGrid* StringGrid4; // repeater sheet

    // ---- front panel, tuning, filters, digital (QORpktMain_panel.cpp) -------
    // Binds the controls below to their handlers (run once by the constructor).
    void bindPanel();
    // Frequencies and offsets.
    zent::Label* Label11;        // operating frequency, MHz
    zent::Label* Label59;        // large dockable copy of Label11
    zent::Label* Label36;        // sub-receiver frequency
    zent::Label* Label44;        // offset, kHz
    zent::Label* Label55;        // hidden: last FA digits
    zent::Label* Label56;        // hidden: last FB digits / memory channel
    zent::Label* Label13;
    zent::Label* Label14;        // VFO A / B indicators
    zent::Label* Label15;
    zent::Label* Label37;
    zent::Label* Label58;        // "SUBVFO"
    // Meters and power.
    zent::Label* Label31;        // meter scale
    zent::Label* Label79;        // meter scale (transmit)
    zent::Label* Label62;        // S-meter text
    zent::Label* Label50;        // power, e.g. "100"
    zent::Label* Label70;        // transmit lamp
    zent::Label* Label76;        // " High SWR "
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;
    QProgressBar* ProgressBar3;
    QProgressBar* ProgressBar4;
    // Filters and DSP.
    zent::Label* Label88;        // low cut
    zent::Label* Label89;        // high cut
    zent::Label* Label60;        // IF shift
    zent::Label* Label75;        // "DSP RX= "
    zent::Label* Label93;        // "DSP TX= "
    zent::ComboBox* ComboBox1;   // packet-cluster low bound
    zent::ComboBox* ComboBox2;   // packet-cluster high bound
    zent::ComboBox* ComboBox3;   // receive equalizer
    zent::ComboBox* ComboBox4;   // transmit equalizer
    zent::ComboBox* ComboBox9;   // VOX level
    zent::Label* Label90;        // "1.8 MHz"
    zent::Label* Label126;       // "1300 MHz"
    // Selectors.
    zent::RadioGroup* RadioGroup1;  // "Freq Step Size": S, M, L, VL
    zent::RadioGroup* RadioGroup2;  // MODE: USB, LSB, CW, FM, AM, FSK
    zent::RadioGroup* RadioGroup3;  // memory bank
    zent::RadioGroup* RadioGroup4;  // TNC
    zent::RadioGroup* RadioGroup6;  // "METER": Off, SWR, COMP, ALC
    zent::RadioGroup* RadioGroup7;
    zent::RadioGroup* RadioGroup8;  // RECEIVER: VFO A, VFO B, MEM
    zent::RadioGroup* RadioGroup9;  // "Control Radio": Main, Sub
    zent::RadioGroup* RadioGroup10; // "SubRadio": Off, On
    zent::RadioGroup* RadioGroup11; // NR: "NR Off", "NR 1 On", "NR 2 On"
    zent::RadioGroup* RadioGroup15; // "FSK Frequencies"
    zent::RadioGroup* RadioGroup26; // "Write this to:" (Repeaters tab)
    // Switches and sliders.
    zent::CheckBox* CheckBox16;  // "Beat &Cancel"
    zent::CheckBox* CheckBox19;  // "ExtensionPacket Off"
    zent::CheckBox* CheckBox38;  // "Toggle Data Stream"
    zent::CheckBox* CheckBox44;  // "Stream Data"
    zent::TrackBar* TrackBar4;   // power
    zent::SpinEdit* SpinEdit8;   // memory channel
    zent::Edit* Edit7;           // hidden: item 1 text
    zent::Edit* Edit11;          // hidden: the text inlet of other programs
    zent::Button* Button135;     // "PTT Receive" / "PTT Transmit"
    zent::Button* Button139;
    zent::Button* Button145;
    static constexpr const char* kPttTransmit = "PTT Transmit";

    // Added by the panel files (QORpktMain_panel.cpp, _tuning, _filters, _digital).
    // Front-panel switches, sliders and buttons.
    zent::CheckBox* SCheckbox1;  // "Digital": the frequency spinner window
    zent::CheckBox* SCheckBox2;  // "Noise Blanker"
    zent::CheckBox* SCheckBox3;  // "VOX On"
    zent::CheckBox* sCheckBox4;  // "ATT"
    zent::CheckBox* SCheckBox5;  // "PreAmp"
    zent::CheckBox* CheckBox10;  // "Speech Processor "
    zent::TrackBar* TrackBar2;   // "Mike Gain" 0-100
    zent::TrackBar* TrackBar8;   // "R.F. Gain" 1-255
    zent::TrackBar* TrackBar3;   // "Audio Gain" 1-125
    zent::TrackBar* TrackBar6;   // IF shift 400-1000, centre of the CW pass band
    zent::TrackBar* TrackBar5;   // beat canceller 0-2
    zent::ListBox* ListBox2;     // monitor level OFF, 001-009
    zent::Label* Label48;        // "Mike Gain - "
    zent::Label* Label65;        // hidden: power as set
    zent::RadioGroup* RadioGroup12; // "Monitor RS232 Traffic"
    zent::Button* Button111;     // "S": S-meter answers on/off
    zent::Button* SpeedButton1;  // "&Xmit Carrier"
    QGroupBox* GroupBox4;        // "Channel"
    // Tuning, RIT/XIT and the call channel.
    zent::Button* BitBtn1;       // band up
    zent::Button* BitBtn2;       // band down
    zent::Button* BitBtn3;       // frequency down
    zent::Button* BitBtn4;       // frequency up
    zent::Button* BitBtn10;      // "RU"
    zent::Button* BitBtn11;      // "RD"
    zent::TrackBar* TrackBar1;   // "RIT/XIT" interval 100-500
    zent::Button* Button107;     // "RIT"
    zent::Button* Button108;     // "XIT"
    zent::Button* Button109;     // "Clear"
    zent::Button* Button132;     // hidden: the frequency arithmetic
    zent::Timer* Timer8;         // repeat tuning up
    zent::Timer* Timer10;        // repeat tuning down
    qint64 StepHz = 100;         // step of the repeat tuning
    bool TuneUpHeld = false, TuneDownHeld = false;
    // Digital tab.
    zent::ComboBox* ComboBox7;   // ACC2 AF input level
    zent::ComboBox* ComboBox8;   // ACC2 main AF output level
    zent::ComboBox* ComboBox13;  // ACC2 sub AF output level
    zent::Button* Button149;     // "AF Input"
    zent::Button* Button150;     // "MAIN Output"
    zent::Button* Button220;     // "SUB  Output"
    zent::Button* Button151;     // "SET" PSK defaults
    zent::Button* Button147;     // "SET" AFSK defaults
    zent::CheckBox* CheckBox30;  // "Filters On "
    zent::Label* Label43;        // PSK pass-band width
    zent::Button* Button179;     // "PSK": shows the width selector
    zent::RadioGroup* RadioGroup16; // PSK width: Narrow, Wide
    zent::Button* Button196;     // narrow-filtering preset
    zent::Button* Button197;     // "Normal Ops"
    zent::Button* Button140;     // "Set VOX"
    zent::TrackBar* TrackBar14;  // FSK shift 0-3
    zent::RadioGroup* RadioGroup17; // "Tone Frequency": 1275, 2125
    zent::CheckBox* CheckBox37;  // "Normal Keying" / "Reverse Keying"
    zent::Button* Button141;     // "Toggle": no action
    // Filter and DSP.
    zent::ComboBox* ComboBox5;   // transmit filter width
    // Filter buttons by design number: 41-51 CW, 74-85 / 88-99 phone low / high,
    // 86, 87, 100-105 AM, 152-155 FSK, 156-166 Digital-tab CW, 167-178 / 181-192
    // Digital-tab phone, 203-205 PSK presets.
    std::map<int, zent::Button*> FilterButtons;
    zent::Button* filterButton(int number) const { return FilterButtons.at(number); }
    // Menu items of the front panel ("ShortCuts" and its filter menus).
    std::map<QString, QAction*> PanelActions;
    QAction* panelAction(const QString& name) const { return PanelActions.at(name); }

    // Handlers.
    void RadioGroup2Click();     // MODE
    void RadioGroup8Click();     // RECEIVER
    void RadioGroup9Click();     // Control Radio
    void RadioGroup10Click();    // SubRadio
    void RadioGroup6Click();     // METER
    void RadioGroup11Click();    // noise reduction
    void RadioGroup1Click();     // step size
    void SCheckbox1Click();
    void SCheckBox2Click();
    void SCheckBox3Click();
    void sCheckBox4Click();
    void SCheckBox5Click();
    void CheckBox10Click();
    void CheckBox16Click();
    void TrackBar2Change();
    void TrackBar8Change();
    void TrackBar3Change();
    void TrackBar4Change();
    void TrackBar4Exit();
    void TrackBar6Change();
    void TrackBar5Change();
    void ListBox2Click();
    void Button111Click();
    void Button135Click();
    void SpeedButton1Click();
    void Button107Click();
    void Button108Click();
    void Button109Click();
    void Button38Click();
    void Button39Click();
    void Button144Click();
    void Button12Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn10Click();
    void BitBtn11Click();
    void Timer8Timer();
    void Timer10Timer();
    void Button132Click();
    void Edit11Change();
    void CALLButton1Click();
    void TuneAntenna();
    void StopTune();
    void CwFilterClick(int width);
    void CutFilterClick(int button);
    void FskFilterClick(int width);
    void PskFilterClick(int button);
    void FilterMouseDown(int button);
    void ComboBox3Change();
    void ComboBox5Change();
    void RxDspItem(int item);
    void RxDsp1Click();
    void LevelButtonClick(int button);
    void DefaultsClick();
    void CheckBox30Click();
    void RadioGroup16Click();
    void Button196Click();
    void Button197Click();
    void RadioGroup15Click();
    void TrackBar14Change();
    void RadioGroup17Click();
    void CheckBox37Click();
    void Button140Click();
    void Button139Click();
    // The window's own key handler (it previews every key): true when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers mods);
    // The radio's RIT and XIT as its IF answer reports them (characters 24 and
    // 25): the buttons then toggle from what the radio really has.
    void FollowRitXit(bool ritOn, bool xitOn);
    // Sends "RX;" when a PTT toggle of the panel stands on transmit, and puts
    // the toggles back on receive (every way out, a port about to close).
    void ReleasePtt();
    // Keying from the panel ends by itself after this long (the transmitter is
    // never left keyed by a forgotten toggle).
    int PttTimeLimitMs = 10 * 60 * 1000;
    QTimer* PttLimitTimer = nullptr;
    // The controls that would send TS-2000 menu numbers, disabled for radio type 4.
    void ApplyRadioTypeToPanel();

private:
    void buildPanelControls();
    void buildTuningControls();
    void buildFilterControls();
    void buildDigitalControls();
    void buildShortCutsMenu();
    void bindPanelHandlers();
    // A handler's command: a failed write reaches the error message and ends the handler.
    bool send(const QByteArray& command);
    // A command whose failure the handler passes over.
    void sendQuiet(const QByteArray& command);
    void pausePanel(int ms);
    void cutSpeechShort();
    void modeTail();
    void setCuts(int low, int high);
    // The transmit/receive toggle of a PTT button; `quiet`: no pause, write failures passed over.
    void pttToggle(zent::Button* button, bool quiet = false);
    void selectNext(zent::RadioGroup* group);
    void frequencyCommand(const std::string& digits);
    bool isTs480() const { return state.RadioType == 4; }
    class PanelKeyFilter;
    QObject* panelKeys_ = nullptr; // sees keys and mouse presses first
public:

    // ---- speech (QORpktMain_speech.cpp) ------------------------------------
    // Every text any handler speaks goes through Say(): it speaks only while
    // speech is on (SpeechOn), returns at once, and texts queue in order.
    // Text from outside (memory names, spots) passes zent::escapeOutside first.
    // False when nothing was queued (speech off, no voice, empty text).
    bool Say(const QString& text);

    zent::CheckBox* SCheckbox6;  // "&SPEECH"
    zent::CheckBox* SCheckBox7;  // "Hin&Ts": the hint window
    zent::Button* BitBtn15;      // abort, shown while speech is on (F2 does the same)
    // The Talk to Me tab.
    zent::Button* Button112;     // "READ IT": Memo8 aloud
    QGroupBox* GroupBox7;        // "Announce the ...", shown while speech is on
    zent::Button* Button113;     // "&TIME"
    zent::Button* Button119;     // "&FREQUENCY"
    zent::Button* Button120;     // "&MODE"
    zent::Button* Button122;     // "S.&W.R."
    zent::Button* Button125;     // "SUB FREQ"
    zent::TrackBar* TrackBar7;   // speech rate, -10..10
    zent::Label* Label61;        // its label
    DockableLabel* Label59Dock;  // lets the operator drag Label59 anywhere
    zent::Button* Button180;     // "Return Display": Label59 back on the tab
    zent::Button* Button208;     // "Show Hints": the operating-hints window
    // The answer to IF copies the operating frequency into Edit13; each change
    // starts Timer5 (a running one is not restarted), which speaks it 2 s later.
    zent::Edit* Edit13;
    zent::Timer* Timer5;
    QAction* SPEECH1;            // "f": toggles the speech box
    QAction* VocalizeHints1;     // "&Vocalize Hints": toggles the hints box
    QAction* Frequency1;         // "&Frequency"
    QAction* AnnounceFr1;        // Ctrl+F
    QAction* AnnounceMODE1;      // Ctrl+M
    QAction* AnnounceTime1;      // Ctrl+T
    QAction* AnnounceSmeter1;    // F10
    QAction* AbortSpeech1;       // F3

    // Builds the speech controls and binds their handlers (run once by the constructor).
    void bindSpeech();
    // START makes AppHint the application's hint handler.
    void InstallAppHint();
    // Names every control for screen readers by its caption or hint, and lets
    // hints travel as status tips (after construction and at each show).
    void NameControls();

    void SCheckbox6Click();
    void sCheckBox7Click();
    void AppHint(const QString& hint);
    void SPEECH1Click();
    void VocalizeHints1Click();
    void TalktoMe1Click();
    void Frequency1Click();
    void SubRadioFrequency1Click();
    void AnnounceFr1Click();
    void AnnounceMODE1Click();
    void AnnounceTime1Click();
    void AnnounceSmeter1Click();
    void AbortSpeech1Click();
    void BitBtn15Click();
    void TrackBar7Change();
    void Button112Click();
    void Button113Click();
    void Button119Click();
    void Button120Click();
    void Button122Click();
    void Button125Click();
    void Memo3DblClick();
    void Edit13Change();
    void Timer5Timer();
    void Button180Click();
    void Label59EndDock();
    void Button208Click();

    // The time as spoken; the SWR report's words for a reading 0-30 (empty above).
    static QString SpokenTime(const QTime& time);
    static QString SwrReportText(int reading);

private:
    QObject* hintRelay_ = nullptr;

public:

    // ---- answer handlers (QORpktMain_answers.cpp) --------------------------
    // Binds each splitter to its handler (run once by the constructor).
    void bindAnswers();
    // Each handler takes the answer as its splitter delivers it. A malformed
    // answer changes nothing; where an answer moves a control, the control's
    // own handler runs (and sends its commands).
    void CIFPacketPacket(const QByteArray& str);          // IF
    void CVFOaPacketPacket(const QByteArray& str);        // FA
    void CVFObPacketPacket(const QByteArray& str);        // FB
    void CvfoCpacketPacket(const QByteArray& str);        // FC
    void CModePacketPacket(const QByteArray& str);        // MD (parameters)
    void cMchPacketPacket(const QByteArray& str);         // MC
    void COFpacketPacket(const QByteArray& str);          // OF (parameters)
    void CSm0PacketPacket(const QByteArray& str);         // SM0 (parameters)
    void CSm1PacketPacket(const QByteArray& str);         // SM1 (parameters)
    void RMeterPacketPacket(const QByteArray& str);       // RM
    void CPowerPacketPacket(const QByteArray& str);       // PC
    void cSHdspPacket(const QByteArray& str);             // SH
    void cSLdspPacket(const QByteArray& str);             // SL
    void cCWdspPacket(const QByteArray& str);             // FW (parameters)
    void cISpacketPacket(const QByteArray& str);          // IS: the IF-shift slider
    void cIFShiftPacketPacket(const QByteArray& str);     // IS: IfShiftHz
    void CNBPacketPacket(const QByteArray& str);          // NB
    void cSPpacketPacket(const QByteArray& str);          // PR
    void cPApacketPacket(const QByteArray& str);          // PA
    void cVoxPacketPacket(const QByteArray& str);         // VX
    void cControlRadioPacketPacket(const QByteArray& str); // DC
    void cSubRadioPacketPacket(const QByteArray& str);    // SB
    void PSpacketPacket(const QByteArray& str);           // PS
    void ANtennaPacketPacket(const QByteArray& str);      // AN
    void cCWPacketPacket(const QByteArray& str);          // KS
    void cSatellitepacketPacket(const QByteArray& str);   // SA
    void AutoModePktPacket(const QByteArray& str);        // AS (parameters)

    // State the answers keep for the other handlers and tools.
    QString IfModeDigit = QStringLiteral("2"); // mode character of the last well-formed IF answer
    QString AntennaText;         // antenna word of the status summary
    int IfShiftHz = 0;           // centre of the CW/FSK pass band
    QString MemoryChannelText;   // channel digits of the last MC answer
    // The radio's frequencies as 11-digit texts, each from its own answer, and
    // the last MC parameters: never mixed, so a copy between VFOs always
    // carries a whole frequency of the right VFO.
    QString VfoADigits, VfoBDigits, VfoCDigits, LastMcText;

    // Item 1 as the last IF answer published it (the operating frequency that
    // answer brought); OnItem1 lets tests watch each publication.
    QString Item1Text;
    std::function<void(const QString&)> OnItem1;

    // A radio that stops answering while its port stays open: after this
    // many polls without a byte from it, it is said to be silent and item 1
    // is cleared (a logbook must not log the frequency it last had).
    static constexpr int kSilentPolls = 4;
    static QString SilentText(const QString& device);
    bool RadioSilent() const { return radioSilent_; }
    // One poll went out: counts it when nothing came since the last one.
    void NotePoll();
    // A frequency answer outside the radio type's range is refused (a stuck
    // or garbled field would otherwise show and publish 100000.00000).
    bool FrequencyInRange(int64_t hz);

    // The high-SWR alarm sound ("ding.wav" of the station folder), played
    // without waiting. Tests replace it.
    std::function<void(const QString& file)> PlaySound;

    // Components the answers write that the window's other areas may create
    // under the same object names (the RIT/XIT buttons, the NB, PreAmp, VOX
    // and speech-processor boxes, the IF-shift slider, the keyer speed ...).
    // The answers find them by name; one that no area made is made here, in
    // the answers' own panel, so the display still follows the radio.
    template <class T> T* answerControl(const char* name);
    template <class T> T* findOrMakeAnswerControl(const char* name);
    QWidget* AnswerPanel = nullptr;
    QHash<quintptr, QPointer<QObject>> AnswerControls; // by the address of the name's text

    TFreqSpinForm* freqSpinWindow() const;
    QString fwEchoPending_, anEchoPending_;  // the FW and AN echoes last sent
    bool powerAskPending_ = false;           // an IF answer's "PC;" is scheduled
    bool lampLooked_ = false;                // the IF lamp's picture was looked for once

    // ---- item server (QORpktMain_link.cpp) ---------------------------------
    // The station's server (service "ZENT2") publishes two items on topic
    // "zentDDESConv1": item 1 the operating frequency as Label11 shows it,
    // item 2 "mode , low , high , power". Every write reaches every advised
    // client, also when the text is unchanged. Other programs may poke one of
    // UP, DOWN, LEFT, RIGHT into "Edit11" to move the radio (Edit11's change
    // runs the band or frequency move); nothing else reaches it.
    static constexpr const char* kLinkTopic = "zentDDESConv1";
    static constexpr const char* kLinkItem1 = "zentDDEItem1";
    static constexpr const char* kLinkItem2 = "zentDDEItem2";
    static constexpr const char* kLinkInlet = "Edit11";

    // Registers the items and the inlet, binds Edit7 and Edit11 (run once by the constructor).
    void bindLink();
    // Item 1 := Label11. The IF answer calls it once Label11 shows the
    // frequency that answer brought, so a logbook never logs the previous one.
    void PublishItem1();
    // Item 2 from ModeDigit, FilterLowText, FilterHighText and Label50 (the PC,
    // SH, SL, FW and MD answers); a mode digit without a word (7, 8) leaves it.
    void PublishItem2();
    void PublishItem2(const QString& modeDigit);
    void setItem1(const QString& value);
    void setItem2(const QString& value);
    QString item1() const { return item1_; }
    QString item2() const { return item2_; }
    void Edit7Change();

private:
    QString item1_;

public:

    // ---- a lost link (QORpktMain_lost.cpp) ---------------------------------
    void bindLinkLoss();
    // The CAT device went away (the port has closed itself): polling stops,
    // item 1 is withdrawn, one message is shown and spoken.
    void LinkLost(const QString& reason);
    static QString LinkLostText(const QString& device, const QString& reason);

    // ---- memories and repeaters (QORpktMain_memories.cpp) -------------------
    // Builds the Memory and Repeaters tabs and the channel box and binds their
    // handlers (run once by the constructor). Every MR answer is placed in the
    // memory grid row of the bank and channel it carries, so a late or lost
    // answer never moves another channel's row.
    void bindMemories();

    // The Memory tab: one bank of the radio's channels.
    zent::Button* Button34;      // "Load" / "reLOAD"
    QGroupBox* Panel6;           // "Internal Memory": "Memory n Loaded"
    zent::Button* Button201;     // "Print" (in Panel6)
    zent::Button* Button202;     // "Print"
    zent::Button* Button251;     // "<Reset>" column spacing
    zent::CheckBox* CheckBox23;  // "Font "
    zent::Button* Button123;     // "+"
    zent::Button* Button124;     // "-"
    zent::Button* Button131;     // "Start Scan" / "Scanning"
    zent::Timer* Timer2;         // 20 ms steps of the bank read
    zent::ListBox* ListBox1;     // hidden: the cells of the last double-clicked row
    zent::Edit* Edit10;          // hidden: the last MR answer, whole
    // The channel box (GroupBox4, beside the receiver selector).
    zent::Label* Label78;        // the channel's name
    zent::SpinEdit* SpinEdit2;   // bank 0-2
    zent::Timer* Timer12;        // 500 ms: a run of channel changes selects once
    QString MemoryBankText;      // bank digit of the channel box's commands
    // The external memories (Panel8 on the Memory tab).
    zent::StringGrid* StringGrid2;
    zent::CheckBox* CheckBox4;   // "Edit A/B"
    zent::Button* Button32;      // "Save"
    zent::Button* Button33;      // "SCAN"
    zent::SpinEdit* SpinEdit5;   // dwell
    zent::SpinEdit* SpinEdit6;   // first row
    zent::SpinEdit* SpinEdit7;   // last row
    zent::CheckBox* CheckBox15;  // "Seconds" / "Minutes"
    zent::Label* Label66;        // "Starting..."
    zent::Label* Label67;        // "Scan Mem#"
    zent::Timer* Timer3;         // scan dwell
    zent::ListBox* ListBox10;    // hidden: the cells of the row being written
    int ExternalScanRow = 0;     // the row the scan wrote last
    // The Repeaters tab.
    zent::RadioGroup* RadioGroup21; // "Tone Function"
    zent::RadioGroup* RadioGroup23; // "Sub-tone Mode"
    zent::RadioGroup* RadioGroup24; // "Auto Repeater Offset"
    zent::RadioGroup* RadioGroup25; // "1750 Hz TX Hold"
    zent::RadioGroup* RadioGroup27; // "Repeater Offset"
    zent::RadioGroup* RadioGroup28; // "FM Filter"
    QGroupBox* GroupBox19;       // "Offset Freq." (the OF answer writes its title)
    zent::SpinEdit* SpinEdit9;   // offset, kHz
    zent::Button* Button18;      // "kHz": sends the offset
    zent::ComboBox* ComboBox12;  // tones
    zent::Button* Button213;     // "Load"
    zent::Button* Button214;     // "Save"
    zent::Button* Button215;     // "Import CSV"
    zent::Button* Button216;     // "Search>"
    zent::Edit* Edit21;          // search text
    zent::Button* Button217;     // "SORT on Field # >"
    zent::SpinEdit* SpinEdit4;   // column to sort on
    zent::CheckBox* CheckBox40;  // "Edit Spreadsheet"

    void Button34Click();
    void CMemoryPacketPacket(const QByteArray& str);
    void RadioGroup3Click();
    void TabSheet4Show();
    void StringGrid1DblClick();
    void SpinEdit8Change();
    void SpinEdit2Change();
    void Timer12Timer();
    void IncrementChannelNumber1Click();
    void DecrementChannelNumber1Click();
    void Button131Click();
    void Button201Click();
    void Button202Click();
    void Button251Click();
    void CheckBox23Click();
    void ScaleMemoryGrid(double factor);
    void Button2Click();
    void Button32Click();
    void StringGrid2DblClick();
    void Button33Click();
    void Timer3Timer();
    void SpinEdit5Change();
    void CheckBox15Click();
    void RadioGroup7Click();
    void TabSheet13Show();
    void StringGrid4DblClick();
    void Button18Click();
    void Button213Click();
    void Button214Click();
    void Button216Click();
    void Button217Click();
    void ComboBox12Change();
    void RadioGroupRepeaterClick(zent::RadioGroup* group);
    void RadioGroup26Click();
    void CSVfiles1Click();
    // Prints a grid on one page where the operator chooses in the print
    // dialog (a printer, or a PDF file when there is none).
    enum class GridPrint { Printed, Cancelled, Failed };
    GridPrint PrintStringGrid(zent::StringGrid* grid, const QString& title);
    // What the print dialog works on and the page is drawn on: the system's
    // printers and PDF output; tests give a PDF device.
    std::function<std::unique_ptr<zent::PrintDevice>()> MakePrintDevice;

private:
    void memoryStep(bool fromTimer);
    void markMemoryGrid();
    void writeExternalRow(int row, bool scanning);
    bool frequencyToRadio(const QString& mhz, const char* vfoCode);
    zent::FreqRange catRange() const;
    void buildMemoryTab();
    void buildRepeaterTab();
    void bindMemoryHandlers();
    int pendingChannel_ = -1;        // channel box: the operator's channel waiting for Timer12
    int pendingSpeechChannel_ = -1;  // channel box: speak when this channel's answer comes
    int pendingSpeechBank_ = -1;

public:
    // ---- CW keyer (QORpktMain_keyer.cpp) -----------------------------------
    // Builds the CW tab and the "CW Keyer" menu and binds them (run once by the constructor).
    void bindKeyer();
    zent::Memo* Memo5;           // "CW Keyboard": each typed character is keyed at once
    zent::Button* Button20;      // "&Clear"
    zent::Memo* Memo7;           // "Type Ahead"
    zent::Button* Button148;     // "Snd TA"
    zent::Button* Button198;     // "<"
    zent::Edit* Edit20;          // the type-ahead text being sent
    zent::Memo* Memo12;          // "Scratch Pad"
    zent::Button* Button61;
    zent::Edit* Edit3;           // message lines 1-3 (the station configuration writes the CQ text into Edit3)
    zent::Edit* Edit5;
    zent::Edit* Edit12;
    zent::Button* Button21;      // "&1 Msg"
    zent::Button* Button62;      // "&2 Msg"
    zent::Button* Button60;      // "&3 Msg"
    std::array<zent::Button*, 4> RadioKeyerButtons; // Button237-Button240: MSG1-MSG3, "<Stop"
    zent::Button* Button241;     // "Hints"
    zent::SpinEdit* SpinEdit1;   // keyer speed, words per minute
    zent::TrackBar* TrackBar10;  // sidetone volume
    zent::SpinEdit* SpinEdit3;   // the previous contact number
    zent::Edit* Edit18;          // the exchange, "%" for the serial number
    zent::Button* Button194;     // "Serial#"
    zent::Button* BitBtn12;      // CW auto-tune
    zent::Edit* Edit4;           // hidden: the last keyboard character
    zent::Memo* Memo11;          // hidden: its padding
    QAction* CWMessages1;        // "Set CW Messages && Functions"

    void Memo5Change();
    void Memo5KeyPress(QChar& key);
    void Memo7Change();
    void Button148Click();
    void Button198Click();
    void MessageLineClick(zent::Edit* line);
    void MessageLineChange(zent::Edit* line);
    void KeyerButtonClick(int index);     // Button54-Button59: messages A-F
    void CWMessages1Click();              // also the right button on a keyer button
    void Button241Click();
    void SpinEdit1Change();
    void SpinEdit1Exit();
    void wpmUp1Click();
    void wpmDown1Click();
    void TrackBar10Change();
    void Button194Click();
    void Edit18Change();
    void BitBtn12Click();

private:
    // Each text goes out as "KY" commands of 24 characters; false when a write failed.
    bool sendKeyer(const QString& text);
    // Tab follows reading order through these controls (the station tools'
    // tabs mix controls made by other parts of the window).
    static void chainTabOrder(std::initializer_list<QWidget*> order);

public:

    // ---- internal TNC terminal (QORpktMain_tnc.cpp) --------------------------
    // Builds the Int. TNC and Terminal tabs and binds them (run once by the constructor).
    void bindTnc();
    zent::Button* Button10;      // "Save TNC"
    zent::Button* Button68;      // "Reload TNC"
    zent::RadioGroup* RadioGroup5; // "Baud": 9600, 1200
    zent::Label* Label9;         // "Terminal Active" / "Terminal Inactive"
    zent::Button* Button13;      // COMMAND
    zent::Button* Button14;      // CONVERSE
    zent::Button* Button15;      // DISPLAY
    zent::Button* Button16;      // RESTART
    zent::Button* Button69;      // RESET
    zent::Button* Button17;      // "CONNECT to"
    zent::Edit* Edit2;           // the callsign to connect to
    zent::Edit* Edit1;           // the text to send
    zent::Button* Button7;       // "^Send Packet"
    zent::Button* Button72;      // "Clear" (Edit1)
    zent::Button* Button19;      // "Clear" (terminal)
    zent::Button* Button9;       // "Load Cmd"
    zent::Button* Button67;      // "Shut Terminal"
    QGroupBox* GroupBox1;        // "DX Spot"
    zent::Edit* Edit6;           // its callsign
    zent::Button* Button29;      // "Capture Freq."
    zent::Button* Button27;      // "Add It"
    zent::Button* Button52;      // "Cancel"
    zent::Button* Button28;      // "SpotDX?"
    zent::Label* Label17;        // the captured frequency
    QAction* Fonts1;             // "Terminal Fonts"
    // Whether the radio's port belongs to its TNC ("TC 0;" sent, no "TC 1;" since).
    bool TncOwnsPort() const { return tncOwnsPort_; }

    void Packet1Click();
    void Button5Click();
    void Button212Click();
    void Button6Click();
    void Button67Click();
    void TncCommandClick(zent::Button* button);
    void Button17Click();
    void Button7Click();
    void Button9Click();
    void Button10Click();
    void Button68Click();
    void RadioGroup4Click();
    void RadioGroup5Click();
    void Button29Click();
    void Button27Click();
    void Button52Click();
    void Fonts1Click();

private:
    // "TC 0;" hands the port to the TNC: no answer splitter may act on its text
    // until "TC 1;" gives it back.
    void setTncOwnsPort(bool tnc);
    // "Packet Off" and the TNC shut-down: the port back to CAT control, the
    // CAT controls enabled, the TNC tabs hidden. The shut-down also resumes
    // auto-information.
    void leaveTnc(bool shutDown);
    void tncWrite(const QByteArray& bytes);
    bool tncOwnsPort_ = false;
    std::vector<zent::DataPacket*> tncSwitchedOff_;

public:

    // ---- packet-cluster spot list (QORpktMain_pct.cpp) -----------------------
    // Builds the P.C.T. tab and binds it (run once by the constructor).
    void bindPct();
    zent::Button* Button36;      // "PCT OFF" / "PCT ON"
    zent::Button* Button37;      // "Clear"
    zent::ListBox* ListBox4;     // the spots
    zent::CheckBox* CheckBox1;   // "Enable DX Checking"
    zent::CheckBox* CheckBox14;  // "Announce as posted"
    zent::Label* Label10;        // "DXCC Country"
    // The accepted range in whole hertz (the MHz copies in state follow it).
    int64_t PctLowHz = 1'800'000, PctHighHz = 1'300'000'000;
    static constexpr int kSpotListLimit = 200;

    void Button36Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void cPCTpacketPacket(const QByteArray& str);
    void ListBox4Click();
    void ListBox4DblClick();
    void Button37Click();

public:

    // ---- the radio's menu (QORpktMain_menu.cpp) -------------------------------
    // Builds the menu area of the "Misc." tab and binds it (run once by the
    // constructor). Each menu answer fills the grid row of its own item and
    // sub-item, so a refused or lost answer never moves another item; only
    // rows that hold their own item are translated and mirrored.
    void bindMenu();
    zent::Label* Panel11;        // "MENU 'A' SETTINGS"
    zent::RadioGroup* RadioGroup14; // "Select Menu": MENU A, MENU B
    zent::Button* Button128;     // "Refresh MENU A" / "Refresh MENU B"
    zent::Button* Button138;     // hidden "menuitems": answers into the grid
    zent::Button* Button117;     // hidden "Translate EX 2": the value cut
    zent::Button* Button116;     // hidden "Translate EX": values into words
    zent::Timer* Timer6;         // 2200 ms after a refresh: grid fill
    zent::Timer* Timer7;         // 2800 ms later: value cut and translation
    zent::ListBox* ListBox6;     // hidden: the menu answers in arrival order
    zent::ListBox* ListBox7;     // hidden scratch list: the Utilities window's last loaded quick-entry lines
    zent::CheckBox* CheckBox25;  // "Font"
    zent::Button* Button206;     // "Print"
    zent::Edit* Edit14;          // raw command
    zent::Button* Button137;     // "Command->"
    QAction* MENUBulkChange1;    // "Master MENU Changer"
    bool MenuRefreshRunning() const { return menuRefreshing_; }

    void Button121Click();
    void CExtensionPacketPacket(const QByteArray& str); // EX (parameters)
    void Button128Click();
    void Timer6Timer();
    void Timer7Timer();
    void Timer9Timer();
    void Button138Click();
    void Button117Click();
    void Button116Click();
    void RadioGroup14Click();
    void CheckBox25Click();
    void Button206Click();
    void Button137Click();
    void Button195Click();
    void MENUBulkChange1Click();

private:
    void menuReadOut();
    void menuDspLabels();
    void applyMenuMirror(const MenuMirror& m);
    bool menuRowAnswered(int row) const;
    bool menuRefreshing_ = false;

public:

    // ---- launching programs and tool windows (QORpktMain_launch.cpp) -------
    // Builds the program and tool menus, the tray menu and the buttons that
    // open tools or start programs, and binds them (run once by the constructor).
    // Programs start through station.launch(): the suite's by their
    // sub-folder of the station folder with "/rec", the outside ones by the
    // absolute paths of programs.ini; never through a shell.
    void bindLaunch();
    QMenu* ZENTpu;               // the tray icon's menu
    QAction* Logbook1;           // tray "Logbook"
    QAction* PSK2;               // tray "PSK"
    QAction* Grayline2;          // tray "Grayline"
    QAction* About3;             // tray "About"
    QAction* QORLogbook1;        // "QOR&Logbook (being phased out)"
    QAction* QORLogbookII1;      // "QOR Logbook II"
    QAction* ZENTPSK1;
    QAction* QQ7MDMdlls1;        // the PSK library installer
    QAction* ZENTFSK1;
    QAction* ZENTAPRS1;
    QAction* CWContestSimulatorCWPractice1;
    QAction* Mcp20001;
    QAction* Magnifier1;
    QAction* OnScreenKeyboard1;
    QAction* Help2;
    QAction* NEWS1;
    QAction* Downloadlatestversion1;
    QAction* About2;
    QAction* Capture1;           // "Capture to a Memory / Satellites"
    QAction* DSPTemplates1;
    QAction* IntMemorySpreadsheet1;
    QAction* SimpleFrequencyScan1;
    QAction* QUICKENTRYAccessories1;
    QAction* RXPreferences1;
    QAction* RXAntetc1;
    QAction* Environment1;
    QAction* AutoMode1;
    QAction* SkyCommander1;
    QAction* GrayLine1;
    QAction* CallBook1;          // "U.S. CallBook"
    QAction* MSTranslate1;
    QAction* N2k0Files1;
    QAction* DDE1;
    QAction* SoundcardSelector1;
    QAction* Win7VistaSoundcardSelection1;
    QAction* AudioKeyerRecorder1;
    QAction* AudioKeyer1;
    QGroupBox* ToolsGroup;       // the tool buttons on the "About Panel" tab
    zent::Button* BitBtn7;       // audio scope "Start"
    zent::Button* BitBtn9;       // audio scope "Quit"
    zent::Button* BitBtn14;      // "Scan"
    zent::Button* Button106;     // "Audio"
    zent::Button* Button127;     // "License": terms.txt in Memo10
    zent::Button* Button199;     // "DTMF"
    zent::Button* Button200;     // "Voice Keyer"
    zent::Button* Button223;     // band slider "Help"
    zent::Button* Image5;        // "Click for Grayline": the small world map the cluster window's "Force NA" draws on
    zent::CheckBox* SCheckbox8;  // "Slide Rule"
    zent::Label* Label12;        // update label: double-click (or Enter) downloads the page
    // Where the page of Label12 comes from, and where it goes.
    QString IndexPageUrl = QStringLiteral("https://www.zent-station.org/theindex.htm");
    static constexpr qint64 kIndexPageMaxBytes = 1 << 20;
    // The network of the page download; tests put a fake here.
    QNetworkAccessManager* Network = nullptr;
    // Whether the computer is on the Internet (tests replace it).
    std::function<bool()> InternetConnected;
    // How long "QOR Logbook II" waits for the older logbook to close.
    int LogbookCloseTimeoutMs = 3000;

    void Logbook1Click();
    void QORLogbook1Click();
    void QORLogbookII1Click();
    void ParlanceLogger1Click();
    void ZENTPSK1Click();
    void PSK2Click();
    void QQ7MDMdlls1Click();
    void ZENTFSK1Click();
    void BitBtn7Click();
    void BitBtn9Click();
    void CWContestSimulatorCWPractice1Click();
    void Mcp20001Click();
    void Magnifier1Click();
    void OnScreenKeyboard1Click();
    void Button106Click();
    void Help2Click();
    void ZENTAPRS1Click();
    void NEWS1Click();
    void Downloadlatestversion1Click();
    void Label12DblClick();
    void Button127Click();
    void Capture1Click();
    void DSPTemplates1Click();
    void IntMemorySpreadsheet1Click();
    void SimpleFrequencyScan1Click();
    void UtilitiesPage(int page);   // the five Utilities items
    void SkyCommander1Click();
    void GrayLine1Click();
    void Image5Click();
    void Grayline2Click();
    void CallBook1Click();
    void ShowTool(QWidget* window);
    void AudioKeyerRecorder1Click();
    void Button200Click();
    void sCheckBox8Click();
    void Button223Click();
    void About2Click();

private:
    // Starts the program of programs.ini key `key`; anything but a start
    // shows `missing` in an error box. The result tells which.
    zent::LaunchResult startProgram(const QString& key, const QString& missing);
    zent::LaunchResult launchProgram(const QString& key);
    void speechUnavailable();
    bool speechFromSettings_ = false;          // SPEECH being set from ZENT.cfg at creation
    bool speechWantedButUnavailable_ = false;  // ZENT.cfg asks for speech, no voice could start
    bool speechProblemSaid_ = false;
    zent::LaunchRequest launchRequest(const struct LaunchTarget& target) const;
    QString whereLooked(const QString& key, zent::LaunchResult result) const;
    bool startPanelShowing() const;
    QPointer<QNetworkReply> indexReply_;

public:

    // ---- window appearance (QORpktMain_appearance.cpp) -----------------------
    // Builds the style and scaling items, the tray's show/hide, the tab-stop
    // toggles, the diagnostics tab and the snow, and binds them (run once by
    // the constructor).
    void bindAppearance();
    QAction* ICOM1;              // style "ICOM" ("Carbon")
    QActionGroup* StyleItems;    // the five styles: exactly one is checked
    QAction* ScaleDown1;
    QAction* ScaleUp1;
    QAction* NetbookScaler1;
    QAction* FullScreen1;
    QAction* FullForm1;
    QAction* absToggle1;         // "Tabs Toggle"
    QAction* absToggleTwo1;      // "Tabs Toggle Two"
    QAction* HideZENTWindow1;    // tray "Toggle Show/Hide ZENT Window"
    zent::CheckBox* CheckBox22;  // "Double buffering On"
    zent::CheckBox* CheckBox26;  // reveals the diagnostics tab
    zent::Button* Button126;     // "Hide Tab"
    zent::ListBox* ListBox8;     // hidden: the screens' modes
    zent::Timer* SnowEventT;     // once, a second after start: the snow
    // The development switches of the diagnostics tab; they change nothing.
    zent::CheckBox* CheckBox18;  // "S meter monitor off"
    zent::CheckBox* CheckBox20;  // "Log data stream On"
    zent::CheckBox* CheckBox21;  // "Trace data stream On"
    zent::RadioGroup* RadioGroup13; // "RS232 Buffer"
    bool DoubleBuffered = false;
    // One snow flake over the start picture SnowI.
    struct TFloc {
        QImage FIma;             // the flake's picture
        int Zoom = 1;            // percent of the picture's size: 1, 2 or 3
        float PosX = 0, PosY = 0;
        QRect RIma;              // where it was last drawn
    };
    std::vector<TFloc> SnowFlakes;
    QImage SnowBackground;       // the picture under the snow
    // The picture size and the random source of the snow (tests seed it).
    static constexpr int kSnowWidth = 510, kSnowHeight = 237;
    std::function<int(int low, int high)> SnowRandom; // a whole number low <= n < high

    void SelectStyle(const QString& name);
    void est1Click();
    void ScaleBy(int num, int den);
    void NetbookScaler1Click();
    void FullScreen1Click();
    void FullForm1Click();
    void HideZENTWindow1Click();
    void absToggle1Click();
    void absToggleTwo1Click();
    void CheckBox22Click();
    void CheckBox26Click();
    void Button126Click();
    void SnowEventTTimer();
    void Button250Click();
    void SnowTimerTimer();
    // The code of the diagnostics tab (settings file zentapp.ini, default "27.390").
    QString DiagnosticsCode() const;

private:
    TFloc newFlake();
    void moveFlake(TFloc& f);
    void drawSnow();
    void setTabStop(QWidget* w, bool on);
    bool tabStop(QWidget* w) const;
    QRect fullScreenFrom_;
    QFont fullScreenFont_;
    QHash<QWidget*, QString> savedHints_;

public:

    // ---- DX panel (QORpktMain_dxpanel.cpp) -------------------------------------
    // A dashboard on the "About Panel" tab that drives the DX cluster window
    // (connect, spots, maps, band chart) and four menu items; it only shows
    // and hides windows and runs the cluster window's own handlers.
    void bindDxPanel();
    zent::Button* Button242;     // "Dashboard"
    QFrame* Panel26;
    zent::Button* Button247;     // "DXCluster"
    zent::Button* Button248;     // "Exit DXCluster"
    zent::Button* Button244;     // "Spots"
    zent::Button* Button245;     // "Update"
    zent::Button* Button246;     // "Auto is OFF" / "Auto is ON "
    zent::Button* Button249;     // "Map"
    zent::Button* Button243;     // "Clear"
    zent::Button* Button8;       // "Spotweave Spots"
    zent::Button* Button221;     // "Toggle Spotweave State"
    zent::Label* Label136;
    zent::Label* Label98;        // the cluster connection's status
    QAction* SpiderWeb1;         // "Spider&Web (Spotweave) and AR-Cluster"
    QAction* PSK1;               // "Spotweave"
    QAction* DXSpots1;           // "DXSpots"
    QAction* DXGoogleMaps1;      // "DX Google Maps"

    void Button242Click();
    void Button247Click();
    void Button248Click();
    void Button244Click();
    void Button245Click();
    void Button246Click();
    void Button249Click();
    void Button8Click();
    void Button221Click();
    void SpiderWeb1Click();
    void PSK1Click();
    void DXSpots1Click();
    void DXGoogleMaps1Click();

private:
    void showConnectionButtons(bool connected);

public:

    // ---- keyboard and hot keys ---------------------------------------------
    // The four hot keys registered at creation (ids 1-4: Ctrl+Up, Down, Left, Right).
    void WMHotKey(int id);

    // ---- Remote tab, second port, preferences, system-wide keys (QORpktMain_remote.cpp)
    // Builds the Remote C tab, the second port's controls on "Misc." and the
    // "&Preferences" menu, and binds them (run once by the constructor).
    void bindRemote();
    // The hot keys, system-wide where the session allows it (creation step);
    // the program's own shortcuts stay either way.
    void RegisterHotKeys();
    void ReleaseHotKeys();
    QAction* SerialPorts1;       // "Serial Port / Baud"
    QAction* ForceaPort1;        // "Force a Port "
    QAction* ChangeRadioBaud1;   // "Change TS-B2000 Radio Baud"
    QAction* Configure1;         // "&General Configure"
    zent::Label* Slabel3;
    zent::Button* Button233;     // "Clear" (Memo13)
    zent::Button* Button234;     // "Save" (Memo13)
    zent::Label* Label131;       // " Second Com Port RTS"
    zent::Button* Button228;     // "OFF" / "Turn ON": RTS of ComPort2
    zent::CheckBox* CheckBox43;  // "TX Inhibit"
    zent::Label* Label128;
    zent::CheckBox* CheckBox42;  // "Disable Auto High SWR"
    zent::Label* Label127;
    zent::Button* Button227;     // "Toggle PC/radio Communication"
    zent::Label* Label129;
    zent::Button* Button229;     // "Toggle RTS/ AI On-Off"
    QGroupBox* RemotePanel;      // "Remote Station Experimental Controls"
    zent::CheckBox* CheckBox17;  // "Remote ON/OFF"
    zent::Label* Label130;
    QGroupBox* Panel31;          // "External Software"
    zent::Button* SButton3;      // "Load LogMeIn"
    zent::Button* SButton4;      // "Load Skype"
    zent::Button* sButton6;      // "Load IP-Sound"
    zent::CheckBox* CheckBox41;  // "Key RTS Line/ACC2 PTT" (Misc.)
    zent::Button* Button218;     // "Key RTS" / "RTS OFF"
    zent::Button* Button219;     // "Port"
    zent::Label* Panel25;        // RTS indicator
    // The outside programs, re-read from outsideprograms.txt at each showing of the tab.
    QString RemoteAccessProgram, VoiceChatProgram, IpSoundProgram;
    // The second port's RTS ends by itself after PttTimeLimitMs.
    QTimer* RtsLimitTimer = nullptr;

    void SerialPorts1Click();
    void ForceaPort1Click();
    void ChangeRadioBaud1Click();
    void Configure1Click();
    void TabSheet16Show();
    void CheckBox17Click();
    void RemoteProgramClick(int which);   // 0 SButton3, 1 SButton4, 2 sButton6
    void Button227Click();
    void Button229Click();
    void CheckBox42Click();
    void CheckBox43Click();
    void CheckBox44Click();
    void Button233Click();
    void Button234Click();
    void Button145Click();
    void Button228Click();
    void CheckBox41Click();
    void Button218Click();
    void Button219Click();
    // RTS of the second port down, its toggles back to rest.
    void ReleaseRts();
    // The port setup dialog for `port`; `then` runs once it is closed (OK or not).
    void SetupPort(zent::ComPort& port, std::function<void()> then);

private:
    void setRts(bool on);
    std::unique_ptr<zent::HotKeyGrab> hotKeys_;
public:

    // ---- lifecycle ---------------------------------------------------------
    void FormCreate();
    bool FormCloseQuery();
    void FormClose();
    void EXIT2Click();
    void BitBtn6Click();
    // Hides every window, answers any open box and ends the event loop.
    void leaveProgram();
    void RadioGroup22Click();
    bool created() const { return created_; }

    // ---- link controls -----------------------------------------------------
    void CheckBox13Click();
    void ToggleRTSUse1Click();
    void Button134Click();
    void Button136Click();
    void Button224Click();

    // ---- start and polling (QORpktMain_start.cpp) ---------------------------
    void sButton1Click();
    void START1Click();
    void START2Click();
    void Button146Click();
    void BitBtn13Click();
    void ResetDisplayReads();
    void ResetPCFreqReadout1Click();
    void Timer1Timer();
    void Button11Click();
    void PollRadio();
    // "AI2;" when auto-information is in use, else polling on.
    void AutoInfoStep();
    // The radio is (or is being made to) transmit.
    bool Transmitting() const;
    // The program has been told to end (Station::endRequested).
    bool EndRequested() const;
    // For an ending that leaves no event loop and no display (the X
    // connection gone, the process inside exit()): the transmitter released,
    // the port handed back and closed; nothing stored, no message.
    void ReleaseOnExit();
    // Tool windows that key the transmitter release it here when the program
    // ends, before the port is handed back and closed.
    std::vector<std::function<void()>> ReleaseOnShutDown;

    // Services of other subjects the creation and START call.
    void LoadMemories();
    void TitleMenuGrid();
    void ApplyStyle(const QString& name);

    // The alive-test box text.
    static const char* const kAliveText;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildStartPanel();
    void buildMenus();
    void buildFrontPanel();
    void buildPackets();
    void loadTextLists();
    void configureForTs480();
    void writeIgnored(const char* text);
    bool write(const char* text);
    void storePortSettings(bool both);
    void writeZentConfig();
    void shutDown(bool storeSettings);
    void showPleaseWait();

    Station& station_;
    Windows& windows_;
    QString item2_;
    QString iniPort_;          // the port zent2.ini named (kept when --port overrides it)
    bool created_ = false;
    bool shutDown_ = false;
    bool linkLost_ = false;  // the port closed itself; START opens it again first
    bool heardSincePoll_ = false;
    int unansweredPolls_ = 0;
    bool radioSilent_ = false;
};

} // namespace radio
