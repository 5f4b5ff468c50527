#pragma once
// Windows that live beside the main window. Each keeps its class and
// variable name; the ones the main window already calls carry those services
// (keyer LOAD, the refresh-rate track bar, the capture and .2k0 lists ...),
// the others are empty until their own work fills them.
#include "Controls.h"
#include "StringGrid.h"

// The DX cluster windows and the station configuration are real windows of
// the cluster library; the table's users see them through these headers.
#include "DConfig.h"
#include "DisplayWindow1.h"
#include "FreChart.h"
#include "mapstuff.h"
#include "qorTelnet.h"
#include "qorlLogger.h"

#include <QWidget>

#include <array>

namespace radio {

struct Station;
struct Windows;

// A top-level window of the station, hidden until the main window shows it.
class ShellWindow : public QWidget {
public:
    ShellWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

#define ZENT_SHELL(Class, Caption)                                                              \
    class Class : public ShellWindow {                                                          \
    public:                                                                                     \
        explicit Class(QWidget* parent = nullptr) : ShellWindow(QString(#Class).mid(1), Caption, parent) {} \
    };

ZENT_SHELL(TForcePorts, QStringLiteral("Force a Port"))
ZENT_SHELL(TCSVForm, QStringLiteral("Import Repeater CSV files"))
ZENT_SHELL(TDDEform, QStringLiteral("DDE Links"))
ZENT_SHELL(TSoundCForm, QStringLiteral("Sound Card"))
ZENT_SHELL(TInfoFm, QStringLiteral("Information"))
ZENT_SHELL(TMSTranslateFm, QStringLiteral("Translation"))
ZENT_SHELL(TRadioBaud2, QStringLiteral("Radio Baud Rate"))
ZENT_SHELL(TTerminatorForm, QStringLiteral("Grey Line"))
ZENT_SHELL(TDTMFgen, QStringLiteral("DTMF Tone Keypad"))
ZENT_SHELL(TFreqSpinForm, QStringLiteral("Frequency"))
ZENT_SHELL(TsoundMainForm, QStringLiteral("Sound Card Selection"))
ZENT_SHELL(TMENUfm, QStringLiteral("Menu Editor"))
ZENT_SHELL(TStnDataFm, QStringLiteral("Station Data"))
ZENT_SHELL(TDXfunctionsMap, QStringLiteral("Web Map"))
ZENT_SHELL(TFreqForm, QStringLiteral("Enter Frequency"))
ZENT_SHELL(TCallbookForm, QStringLiteral("CallBook"))
ZENT_SHELL(TWin7AudioFm, QStringLiteral("Master Volume"))
ZENT_SHELL(TCTConvert, QStringLiteral("Country and Map Tool"))
ZENT_SHELL(TScanDisplay, QStringLiteral("Scan Display"))
ZENT_SHELL(TDSPdesign, QStringLiteral("Equalizer Templates"))
ZENT_SHELL(TWaveRec, QStringLiteral("Voice Keyer / Recorder"))
ZENT_SHELL(TGridForm1, QStringLiteral("Spot Map"))

#undef ZENT_SHELL

// Keyer messages and the internal memory editor.
class TzentControl : public ShellWindow {
public:
    TzentControl(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::PageControl* MainPage;
    std::array<zent::Edit*, 12> Edits;   // Edit1-Edit6 messages A-F, Edit7-Edit12 their names
    zent::Edit* edit(int n) const { return Edits[size_t(n - 1)]; } // edit(1) is Edit1
    zent::Button* Button6;               // "LOAD"

    static constexpr int kMessageLength = 24;

    // LOAD: ZENTcw.cfg into the twelve fields and the main window's keyer captions.
    void Button6Click();
    // A message becomes the hint of its main-window button; a longer one is cut.
    void EditMessageChange(int n);

private:
    Station& station_;
    Windows& windows_;
};

// Utilities.
class TzentControl2 : public ShellWindow {
public:
    TzentControl2(Windows& windows, QWidget* parent = nullptr);

    zent::PageControl* MainPage;
    zent::TrackBar* TrackBar3;  // "Radio/ZENT Refresh Rate if RTS feature turned off"
    zent::Label* Label12;
    zent::CheckBox* CheckBox9;  // "Use External RX Ant"
    zent::RadioGroup* RadioGroup9; // "Current HF Antenna "
    zent::CheckBox* CheckBox5;  // "Allow Modify"

    // The polling timer of the main window follows the track bar.
    void TrackBar3Change();

private:
    Windows& windows_;
};

class TOperatingHintBox : public ShellWindow {
public:
    TOperatingHintBox(Station& station, QWidget* parent = nullptr);
    zent::Memo* Memo1;
};

class THintBox : public ShellWindow {
public:
    explicit THintBox(QWidget* parent = nullptr);
    zent::Label* Label1;
};

class TForm2k0 : public ShellWindow {
public:
    explicit TForm2k0(QWidget* parent = nullptr);
    zent::ListBox* ListBox1;  // radio menu answers
    zent::ListBox* ListBox2;  // lines of the .2k0 file being built
    bool Capture2k0Active = false;
};

class TCapture : public ShellWindow {
public:
    explicit TCapture(QWidget* parent = nullptr);
    zent::Label* Label1;
    zent::Label* Label2;
    zent::Edit* Edit3;
};

class TSlideRuleFm : public ShellWindow {
public:
    explicit TSlideRuleFm(QWidget* parent = nullptr);
    zent::RadioGroup* RadioGroup1;  // band: 160 ... 6
    zent::TrackBar* TrackBar1;      // the dial, in kHz
};

class TSHMemory : public ShellWindow {
public:
    explicit TSHMemory(QWidget* parent = nullptr);
};

} // namespace radio
