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
#include "CTConvert.h"
#include "MSTranslate.h"
#include "Terminator.h"
#include "WebMap.h"

// The Utilities window and the two hint windows are radio tools.
#include "Hints.h"
#include "HintsOperating.h"
#include "moreinput.h"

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
ZENT_SHELL(TInfoFm, QStringLiteral("Information"))
ZENT_SHELL(TRadioBaud2, QStringLiteral("Radio Baud Rate"))
ZENT_SHELL(TFreqSpinForm, QStringLiteral("Frequency"))
ZENT_SHELL(TStnDataFm, QStringLiteral("Station Data"))
ZENT_SHELL(TFreqForm, QStringLiteral("Enter Frequency"))
ZENT_SHELL(TScanDisplay, QStringLiteral("Scan Display"))
ZENT_SHELL(TDSPdesign, QStringLiteral("Equalizer Templates"))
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

    // Keyer settings that mirror the radio's menu; each writes its menu item
    // to the radio when it changes.
    zent::TrackBar* TrackBar1;    // sidetone level 0-9
    zent::ListBox* ListBox8;      // CW pitch, "400" .. "1000" Hz
    zent::ListBox* ListBox9;      // dot/dash weight, "AUTO" and ratios
    zent::RadioGroup* RadioGroup4; // "Bug Key Mode"
    zent::RadioGroup* RadioGroup5; // "Auto CW TX"

    // LOAD: ZENTcw.cfg into the twelve fields and the main window's keyer captions.
    void Button6Click();
    // A message becomes the hint of its main-window button; a longer one is cut.
    void EditMessageChange(int n);

private:
    Station& station_;
    Windows& windows_;
};

// Writes a menu mirror's set command to the main window's port (failures
// ignored, as a slider's move cannot report one); nothing when the radio type
// has no such item or the value is no item.
void WriteMenuMirror(Windows& windows, const char* control, int value);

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
