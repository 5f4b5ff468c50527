#pragma once
// The voice keyer and recorder: short voice messages recorded from the sound
// card into the station folder's recWaves, played into the radio on buttons
// and F5-F8, a serial number spoken from the digit files in defaultWaves, and
// the transmitter keyed with "TX;"/"RX;" on the main window's port.
//
// The transmitter is keyed only once every file to be played has been read,
// and released when playing ends, on Stop, on a playing error, when the
// window closes and when the program ends; a message never keeps it keyed
// longer than its playing time plus kKeyMarginMs.
#include "AudioServices.h"
#include "Controls.h"
#include "Timer.h"

#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QDockWidget;
class QProgressBar;

namespace zent {
class PcmPlayer;
class PcmRecorder;
struct WavData;
}

namespace radiotools {

struct KeyerServices {
    AudioServices audio;
    // Writes one CAT command on the main window's port; false when it failed.
    std::function<bool(const QByteArray&)> writeCat;
    QString folder;  // the station folder
};

class TWaveRec : public QMainWindow {
public:
    explicit TWaveRec(const KeyerServices& services, QWidget* parent = nullptr);
    ~TWaveRec() override;

    static constexpr int kKeyMarginMs = 2000;
    static constexpr int kRecordingBarMax = 60;

    zent::StatusBar* StatusBar1;
    zent::Button* Button10;  // "Audio"
    zent::Button* Button21;  // "PTT Receive" / "PTT Transmit"
    zent::PageControl* PageControl1;
    // Playback
    zent::Button* Button7;   // "<Select"
    zent::Edit* Edit2;       // the chosen file, read-only
    zent::Label* Label1;     // its length, then the player's state
    zent::Button* MediaPlay;
    zent::Button* MediaPause;
    zent::Button* MediaStop;
    QProgressBar* ProgressBar2;
    QProgressBar* Gauge1;
    // Recording
    zent::Edit* Edit1;       // recording name without ".wav"
    zent::Button* Button1;   // "Record"
    zent::Button* Button2;   // "Stop"
    zent::Button* Button3;   // "Save"
    zent::Button* Button4;   // "Save As"
    zent::Button* Button9;   // "<Delete"
    zent::Label* Label2;     // seconds recorded
    QProgressBar* ProgressBar1;
    // Editing
    zent::Button* Button20;  // "SoundRecorder"
    // Voice keyer
    QDockWidget* Dock1;
    zent::Button* Button11;  // "Msg #1"
    zent::Button* Button12;
    zent::Button* Button13;
    zent::Button* Button17;  // "Msg #4"
    zent::Button* Button14;  // "Number"
    zent::Edit* Edit3;       // the serial number
    zent::Button* Button15;  // "Reset"
    zent::Button* Button16;  // "BkUp"
    zent::CheckBox* CheckBox1; // "Leading Zeros"
    zent::CheckBox* CheckBox2; // "Auto PTT"
    zent::Button* Button19;  // "Stop"
    zent::TrackBar* TrackBar2; // playback volume 0-20
    zent::Button* Button18;  // "Return Voice Keyer"
    zent::Timer* Timer1;     // recording seconds
    zent::Timer* Timer2;     // playback position
    std::array<QAction*, 6> KeyerItems; // Play Msg #1-#4, Stop, Number

    void MessageClick(int n);
    void Button14Click();  // Number
    void Button15Click();  // Reset
    void Button16Click();  // BkUp
    void Button19Click();  // Stop
    void Button21Click();  // PTT
    void TrackBar2Change();
    void Button1Click();   // Record
    void Button2Click();   // Stop recording
    void Button3Click();   // Save
    void Button4Click();   // Save As
    void Button9Click();   // Delete
    void Button7Click();   // Select
    void MediaPlayClick();
    void MediaPauseClick();
    void MediaStopClick();
    void Button10Click();  // Audio
    void Button20Click();  // SoundRecorder
    void Timer1Timer();
    void Timer2Timer();

    // Releases the transmitter if this window keyed it (the program ending).
    void releaseTransmitter();
    bool keyed() const { return keyed_; }
    QString status() const;
    zent::PcmPlayer& player() { return *player_; }
    zent::PcmRecorder& recorder() { return *recorder_; }

    // The level both channels get at a volume position; none for 0.
    static std::optional<int> VolumeLevel(int position);

protected:
    void closeEvent(QCloseEvent* e) override;
    // F5-F10 belong to the keyer while its window is active, also where the
    // main window claims one of them for the whole program.
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setStatus(const QString& text);
    QString recWaves() const;
    std::optional<QString> recordingPath(bool mustExist);
    bool key();
    void release();
    // Keys (with Auto PTT) and plays; the end releases and reports.
    void playKeyed(const zent::WavData& wav);
    void playbackEnded(bool finished);
    bool saveTo(const QString& path);
    void startProgram(const QString& key, const QString& what, const QStringList& args);
    void loadForPlayback(const QString& path);
    QString padded(long long n) const;
    // The serial number as typed; none (and the error shown) when it is no
    // number that can be counted up or down.
    std::optional<long long> serialNumber();

    KeyerServices services_;
    zent::PcmPlayer* player_;        // the keyer's messages and numbers
    zent::PcmPlayer* filePlayer_;    // the Playback tab's chosen file
    zent::PcmRecorder* recorder_;
    bool keyed_ = false;
    bool keyerPlaying_ = false;
    quint64 keyGeneration_ = 0;
    int seconds_ = 0;
    QString loadedPath_;
    std::vector<float> loaded_;
    int loadedRate_ = 0;
    qint64 pausedAtMs_ = -1;
    qint64 playOffsetMs_ = 0;  // where in the file the player started
};

} // namespace radiotools
