#pragma once
// The PSK terminal's window: two receive channels (0 yellow, 1 green) and the
// echo of transmitted text, their meters and frequency labels, capture of
// the other station's call and name, the display settings with the radio
// filter drawn over the display, and the radio's dial frequency, mode,
// filter and power followed from ZENT2's items.
//
// The transmit side: the TX and Tune buttons, live typing in the transmit
// window, four macros, the canned calls, the type-ahead message, the abort
// commands and the F-keys. Every over goes out on channel 0's frequency.
//
// Life: the constructor builds the controls; FormCreate() reads qorpsk.ini,
// sets the modem up, starts audio and creates the preferences window
// (hidden); Start() runs once after that (not at every activation, which
// wiped a captured call and name); showing the window links to ZENT2;
// closing it stops audio (which releases PTT) and the link.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>

#include "Controls.h"
#include "PskIni.h"
#include "SoundDevices.h"

class QAction;
class QFrame;
class QMenu;
class QProgressBar;

namespace zent {

class Dialogs;
class LinkClient;
class PskDisplay;
class TSMeterX;
class TPskModemX;
class TPSKpref;

class TP31Fm : public QMainWindow {
    Q_OBJECT
public:
    // `folder`: the terminal's station folder (qorpsk.ini, palettes).
    TP31Fm(const QString& folder, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TP31Fm() override;

    static constexpr const char* kAppTitle = "ZENTPSK";

    // --- the modem control and its display
    TPskModemX* PskModemX1 = nullptr;
    PskDisplay* Display = nullptr;
    TSMeterX* SMeterX1 = nullptr;  // channel 0 signal display
    TSMeterX* SMeterX2 = nullptr;  // channel 0 squelch bar
    TSMeterX* SMeterX4 = nullptr;  // channel 1 signal display
    TSMeterX* SMeterX5 = nullptr;  // channel 1 squelch bar
    QProgressBar* ProgressBar1 = nullptr;

    // --- receive, transmit and type-ahead windows with their colour marks
    Memo* Memo1 = nullptr;
    Memo* Memo4 = nullptr;
    Memo* Memo2 = nullptr;
    Memo* Memo3 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* Panel6 = nullptr;
    QWidget* Panel9 = nullptr;  // channel 1's controls

    // --- contact fields
    Edit* Edit3 = nullptr;  // call
    Edit* Edit4 = nullptr;  // name
    Edit* Edit5 = nullptr;  // RST
    Button* Button8 = nullptr;
    Label* YCalllabel = nullptr;

    // --- frequencies
    Label* Label22 = nullptr;
    Label* Label23 = nullptr;
    Label* Label25 = nullptr;
    SpinEdit* SpinEdit2 = nullptr;
    Label* Label20 = nullptr;
    Label* Label21 = nullptr;

    // --- radio filter overlay and display range
    QWidget* DisplayHost = nullptr;
    Label* Label33 = nullptr;
    QFrame* sPanel1 = nullptr;
    Label* Label35 = nullptr;
    Label* Label36 = nullptr;
    SpinEdit* SpinEdit4 = nullptr;
    SpinEdit* SpinEdit5 = nullptr;
    SpinEdit* SpinEdit6 = nullptr;
    SpinEdit* SpinEdit7 = nullptr;
    Button* Button26 = nullptr;

    // --- item 2 read-outs
    Label* Label15 = nullptr;
    Label* Label31 = nullptr;
    Label* Label32 = nullptr;
    Label* Label26 = nullptr;
    Edit* Edit6 = nullptr;  // hidden: item 1
    Edit* Edit7 = nullptr;  // hidden: item 2

    StatusBar* StatusBar1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;  // Capture
    RadioGroup* RadioGroup1 = nullptr;  // Display
    RadioGroup* RadioGroup4 = nullptr;  // PSK Mode
    TrackBar* TrackBar1 = nullptr;      // squelch speed
    TrackBar* TrackBar2 = nullptr;      // AFC limit
    CheckBox* CheckBox2 = nullptr;      // AFC
    CheckBox* CheckBox4 = nullptr;      // Fast Squelch
    CheckBox* CheckBox3 = nullptr;      // Freq. Offset
    Label* Label18 = nullptr;

    CheckBox* NetBox = nullptr;         // NET: transmit where channel 0 listens

    Button* TXBtn = nullptr;
    Button* TuneBtn = nullptr;
    std::array<Button*, 4> MacroButtons;  // Button4, Button6, Button7, Button17
    Button* Button9 = nullptr;   // Call Station
    Button* Button11 = nullptr;  // BTU
    Button* Button12 = nullptr;  // Call
    Button* Button20 = nullptr;  // Send TA Msg.
    Button* Button18 = nullptr;  // Clear TypeAhead
    Button* Button19 = nullptr;  // abortMsg
    Button* Button10 = nullptr;  // abort
    Button* Button22 = nullptr;  // clear Memo1
    Button* Button23 = nullptr;  // clear Memo4
    Button* Button25 = nullptr;  // EnableHover
    Button* SpeedButton1 = nullptr;
    Button* CloseButton = nullptr;

    PageControl* PageControl1 = nullptr;
    TabSheet* AdjustSheet = nullptr;
    TabSheet* AboutSheet = nullptr;
    TabSheet* LogSheet = nullptr;
    QFrame* AboutPanel = nullptr;

    QAction* EXIT1 = nullptr;
    QAction* General1 = nullptr;
    QAction* Macros1 = nullptr;
    QAction* ClearRx1 = nullptr;
    QAction* ClearXmt1 = nullptr;
    QAction* AudioPanel1 = nullptr;
    QAction* About1 = nullptr;
    QAction* HELP1 = nullptr;
    // ShortCuts: Abort Xmit, Abort Message, then F3..F10; Xmit: F2.
    QAction* AbortXmit1 = nullptr;
    QAction* AbortMessage1 = nullptr;
    std::array<QAction*, 8> SendKeys1{};  // F3 Call Station .. F10 Send Type Ahead
    QAction* ToggleXmt1 = nullptr;

    TPSKpref* PSKpref = nullptr;  // the preferences window, made by FormCreate

    // Where the sound devices are listed (the system's; tests give their
    // own). Read when the sound card is set up and by the preferences.
    SoundDeviceSource SoundDevices = systemSoundDevices;

    // Programs tried, in order, for "Windows Audio Panel".
    QStringList MixerPrograms{QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt")};

    LinkClient* DdeClientConv1 = nullptr;

    // --- steps and handlers
    void FormCreate();
    void Start();
    bool started() const { return started_; }
    // The modem's error status in words, for the operator.
    static QString StatusErrorText(int status);
    // The settings in use: read at start, replaced by each Save.
    const PskIni& settings() const { return ini_; }
    QString settingsPath() const;
    Dialogs& dialogs() const { return dialogs_; }
    // What the preferences window applies to this window.
    void showOwnCall(const QString& call);
    void showMacroNames(const std::array<QString, 4>& names);
    void showOffset(const QString& offsetst);
    void settingsSaved(const PskIni& s);
    // PTT on COM `port` (1..8; 0 or any other number: none) when `use`; the
    // radio's CAT port is never taken.
    bool applyPtt(int port, bool use);
    // Gives the modem the sound devices of the settings: each stored device
    // that is listed now, else the system's default, which the status bar
    // then says (once each time the devices are set). `restart`: the sound
    // card starts again on them (unless an over is going on, when they
    // take over at the next start).
    void applySoundDevices(bool restart);
    // Whether there is a sound output to transmit on.
    bool hasSoundOutput() const { return !soundOutputId_.isEmpty(); }
    // Said each time a transmission is asked for without a sound output.
    static QString NoSoundOutputText();

    void PskModemX1DataRdy(int RXFrequency, int RXSignalLevel);
    void PskModemX1PSKCharRdy(int CharData, int Channel);
    void PskModemX1IMDRdy(int IMD, int Channel);
    void PskModemX1ClkError(int ClockErr, int Channel);
    void PskModemX1StatusChange(int Status, int Value);
    void PskModemX1LButtonDown(int Frequency);
    void PskModemX1RButtonDown(int Frequency);

    void DdeClientItem1Change(const QString& text);
    void DdeClientItem2Change(const QString& text);
    void Edit7Change();
    // The link to the radio program has gone: its values are cleared.
    void radioGone();

    void Memo1Click();
    void Memo4Click();
    void RadioGroup2Click();
    void RadioGroup1Click();
    void Button26Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void CheckBox4Click();
    void CheckBox3Click();
    void SpeedButton1Click();
    void Button25Click();
    void Button8Click();
    void TXBtnClick();
    void TuneBtnClick();
    void RadioGroup4Click();
    void Memo2KeyPress(QChar& key);
    void MacroClick(int index);  // 0..3: M1..M4
    void Button9Click();   // Call Station
    void Button11Click();  // BTU
    void Button12Click();  // Call
    void Button20Click();  // Send TA Msg.
    void Button9Exit();
    void AudioPanel1Click();
    void About1Click();
    void HELP1Click();
    void ShutDown();

    // "Presses and releases" the TX button, as F2 does: a toggle and its click.
    void pressTX();
    // The transmit offset in hertz: the settings' offset when "Freq. Offset"
    // is checked, else 0.
    int txOffset() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void clearModeItem();
    void buildWindow();
    void connectHandlers();
    void displayRangeFromSpins();
    void drawOverlay();
    void receivedChar(Memo* memo, int c);
    void capture(Memo* memo);
    int displayWidth() const;
    void prepareTransmit();
    bool beginOver();
    int modeCode() const;
    QString macroText(int index) const;
    void releaseTransmitButtons();
    // The window's caption says plainly while the transmitter is keyed.
    void showTransmitter(bool on);
    void reserveCatPort();
    // False, and says why in the status bar, when nothing can be sent.
    bool transmitterReady();

    QString folder_;
    Dialogs& dialogs_;
    PskIni ini_;
    QByteArray soundOutputId_;  // the output in use; empty: none
    bool started_ = false;
    int lastErrorShown_ = -1; // the error status on screen since the last receive or transmit
    bool linked_ = false;
    bool shutDown_ = false;
    int lastChar_[2] = {0, 0};  // per receive window, to take CR LF as one line end
};

}  // namespace zent
