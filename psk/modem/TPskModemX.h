#pragma once
// The PSK modem control the terminal drives: properties, methods and events
// by the names the terminal uses. Signal processing runs on a worker thread;
// every event reaches the owner's thread through a queued signal.
//
// Meanings this control gives to values the terminal passes without naming:
// - StartSoundCard(device, channels): device -1 is the system's default
//   sound input and output; channels is the number of channels decoded
//   (the terminal's 3: two receive channels and the transmit echo).
//   Returns 0, or a negative number when the sound card cannot start
//   (then OnStatusChange reports the error code too). Calling it again
//   while running changes nothing.
// - Status codes (OnStatusChange): 0 receiving, 1 transmitting, 2 audio
//   overrun or underrun, 3 transmission over, and errors:
//   10 no usable sound input or output (also for StartTransmit before the
//   sound card runs), 11 sound device failed while running,
//   12 PTT port cannot be opened, 13 transmit time limit reached (keying
//   dropped; the value is the limit in seconds), 14 StartTransmit refused
//   because the sound card runs without an output (receive only).
// - TXFrequency below 100 means "on channel 0's receive frequency", shifted
//   by the value (the terminal's NET setting sends the offset alone).
// - ClockErrorAdjustment (ppm) stretches the transmitted symbols by that
//   much, to make up for the sound card's clock. The clock error reported by
//   OnClkError is measured against the nominal rate, not against the
//   adjustment, so setting one to the other settles instead of running away.
// - SendKey(code, isControl): control 1 ends the over after the queued text,
//   control 2 sends a TAB; otherwise the character is queued, and a
//   backspace takes back a character not yet sent. Returns the characters
//   waiting, -1 for a code it does not know.
// - QueueText returns the characters waiting. "~" is never sent: it comes
//   back on channel 2 when the text before it has gone, for the terminal to
//   end the over. Only the transmit echo (channel 2) carries it as a
//   command; received on channel 0 or 1 it is just text.
// - SetChannelMarker(channel, style, width, colour): style 0 is a solid
//   line, width in pixels, colour 0x00BBGGRR.
// - AssignMarker(marker, channel): marker number `marker` shows channel
//   `channel` (the terminal pairs 0 with 0 and 1 with 1). Returns 0, or -1
//   for a bad number.
// - SetTxMarker(visible, width, colour): the transmit frequency's marker.
// - SetDisplayFont(item, face, height, bold, italic, colour): item 1 is the
//   frequency scale, item 2 the channel labels; a negative height is a
//   height in pixels.
// - DisplayOptions bits: 1 frequency scale, 2 channel markers, 4 frequency
//   read-out under the mouse (EnableHover), 8 transmit marker, 16 grid.
//   The terminal's 27: scale, markers, transmit marker and grid.
// - AGCIncrement: how fast the display's brightness follows the noise
//   floor, in tenths of a dB per spectrum line.
// - ChannelEnabled[ch] switches a channel's decoder on or off;
//   ChannelSnapRange[ch] is the width in Hz around a click in which the
//   display snaps the new frequency onto the strongest signal (0: no snap);
//   ChannelRxMode[ch] takes the transmit mode codes (the tune codes leave
//   the receive mode as it was); ChannelSquelchSpeed[ch]: 1 slow, 0 fast.
// - GetChannelData(ch, value): bits 0-7 signal level 0..100, bits 8-15 the
//   last symbol's phase change (0..255 for a full turn), bit 16 squelch open.
// - SetPttPort(port, usePtt): port 1..8 is /dev/ttyS0../dev/ttyS7 unless
//   SetPttDevice names a device; 0 or usePtt false is no PTT. A port that is
//   the radio's control port (SetReservedPort) is refused. Returns true
//   when the line is ready (or not wanted).
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

#include "ModemCore.h"
#include "Palette.h"

namespace zent {

class AudioPort;
class PttLine;
class PskWorker;
struct PskShared;

class TPskModemX : public QObject {
    Q_OBJECT
public:
    using AudioFactory = std::function<std::unique_ptr<AudioPort>()>;
    using PttFactory = std::function<std::unique_ptr<PttLine>(const QString& device)>;

    explicit TPskModemX(QObject* parent = nullptr);
    ~TPskModemX() override;

    // Where audio and the PTT line come from (the sound card and serial ports
    // unless replaced, as tests do).
    void setAudioFactory(AudioFactory f);
    void setPttFactory(PttFactory f);
    // The sound devices, by id, that the sound card opens at its next start
    // (empty: the system's default).
    void setSoundDevices(const QByteArray& inputId, const QByteArray& outputId);
    QByteArray soundInputDevice() const { return soundIn_; }
    QByteArray soundOutputDevice() const { return soundOut_; }
    // Time from keying to the first audio, and the longest over allowed.
    void setPttTiming(int leadMs, int limitSeconds);
    // The longest over alone, keeping the lead time.
    void setTxTimeLimit(int limitSeconds);
    int TxTimeLimit() const { return txLimitS_; }

    // --- properties
    int TXFrequency() const;
    void setTXFrequency(int hz);
    QString CWIDString() const;
    void setCWIDString(const QString& s);
    int TXCharsRemaining() const;
    // Characters still to go that are not line ends (what an abort would lose).
    int TXTextCharsRemaining() const;
    int ComPort() const { return comPort_; }
    void setComPort(int port);
    int ClockErrorAdjustment() const;
    void setClockErrorAdjustment(int ppm);
    int DisplayMode() const { return displayMode_; }
    void setDisplayMode(int mode);
    int DisplayOptions() const { return displayOptions_; }
    void setDisplayOptions(int options);
    QString RigRXFrequency() const { return rigRxFrequency_; }
    void setRigRXFrequency(const QString& kHz);
    bool EnableHover() const { return (displayOptions_ & 4) != 0; }
    void setEnableHover(bool on);
    int AGCIncrement() const { return agcIncrement_; }
    void setAGCIncrement(int v);

    // --- indexed properties (channels 0..2; other numbers are ignored / read 0)
    int ChannelAfcLimit(int ch) const;
    void setChannelAfcLimit(int ch, int hz);
    bool ChannelEnabled(int ch) const;
    void setChannelEnabled(int ch, bool on);
    int ChannelRxFrequency(int ch) const;
    void setChannelRxFrequency(int ch, int hz);
    int ChannelRxMode(int ch) const;
    void setChannelRxMode(int ch, int mode);
    int ChannelSnapRange(int ch) const;
    void setChannelSnapRange(int ch, int hz);
    int ChannelSignalLevel(int ch) const;
    int ChannelSquelchThreshold(int ch) const;
    void setChannelSquelchThreshold(int ch, int level);
    int ChannelSquelchSpeed(int ch) const;
    void setChannelSquelchSpeed(int ch, int speed);

    // --- methods
    void StopSoundCard();
    int StartSoundCard(int device, int channels);
    void StartTransmit(int mode);
    void EndTransmit();
    void AbortTransmit();
    void ClearTransmitBuffer();
    bool SetPttPort(int port, bool usePtt);
    int SendKey(int code, bool isControl);
    int QueueText(const QString& text);
    void SetDisplayRange(int minHz, int maxHz);
    int LoadPalette(const QString& fileName);
    void SetChannelMarker(int channel, int style, int width, quint32 colour);
    int AssignMarker(int marker, int channel);
    void GetChannelData(int channel, quint32& value) const;
    void SetDisplayFont(int item, const QString& face, int height, bool bold, bool italic, quint32 colour);
    void SetTxMarker(int visible, int width, quint32 colour);

    // Not in the terminal's list: the PTT device when "COM n" is not /dev/ttyS(n-1),
    // and the radio control port that PTT must never use.
    void SetPttDevice(const QString& device) { pttDevice_ = device; }
    void SetReservedPort(const QString& device) { reservedPort_ = device; }
    // Each transmit and PTT operation as one line ("QueueText \rK1ABC",
    // "StartTransmit 8"), in the order called, for whoever follows the
    // conversation (tests, a debugging log).
    void setTrace(std::function<void(const QString&)> f) { trace_ = std::move(f); }
    // The folder where LoadPalette looks for files given without a folder.
    void setPaletteFolder(const QString& dir) { paletteFolder_ = dir; }

    // --- what the display widgets draw
    struct Marker { bool visible = false; int channel = 0; int style = 0; int width = 1; QColor colour = Qt::yellow; };
    struct TextStyle { QFont font; QColor colour = Qt::white; };
    int displayMin() const { return displayMin_; }
    int displayMax() const { return displayMax_; }
    const psk::Palette& palette() const { return palette_; }
    const std::array<Marker, 3>& markers() const { return markers_; }
    const Marker& txMarker() const { return txMarker_; }
    TextStyle displayFont(int item) const { return item == 2 ? font2_ : font1_; }
    // A click on the display at an audio frequency: snapped onto the centre
    // of a signal nearby in `spectrum` (dB per 7.8 Hz bin, 0..4 kHz; may be
    // empty) and reported as OnLButtonDown / OnRButtonDown.
    void displayClicked(double hz, bool left, const QVector<float>& spectrum = {});

    static QColor fromColorRef(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

signals:
    void OnDataRdy(int RXFrequency, int RXSignalLevel);
    void OnPSKCharRdy(int CharData, int Channel);
    void OnIMDRdy(int IMD, int Channel);
    void OnClkError(int ClockErr, int Channel);
    void OnStatusChange(int Status, int Value);
    void OnLButtonDown(int Frequency);
    void OnRButtonDown(int Frequency);
    // For the display widgets.
    void spectrumLine(const QVector<float>& dB);
    void displayChanged();

private:
    friend class PskWorker;
    void post(std::function<void()> f);  // run on the owner's thread, queued
    void onSpectrum(const QVector<float>& line);

    std::shared_ptr<PskShared> shared_;
    QThread thread_;
    PskWorker* worker_ = nullptr;
    AudioFactory audioFactory_;
    PttFactory pttFactory_;
    QByteArray soundIn_, soundOut_;
    int comPort_ = 0;
    int txLimitS_ = 600;
    bool usePtt_ = false;
    QString cwId_;
    QString pttDevice_, reservedPort_, paletteFolder_;
    int displayMode_ = 1, displayOptions_ = 27, agcIncrement_ = 10;
    int displayMin_ = 300, displayMax_ = 2700;
    QString rigRxFrequency_ = QStringLiteral("14070");
    psk::Palette palette_;
    std::array<Marker, 3> markers_;
    Marker txMarker_;
    TextStyle font1_, font2_;
    std::array<int, 3> snapRange_{{45, 45, 45}};
    std::function<void(const QString&)> trace_;
    void trace(const QString& line) const {
        if (trace_) trace_(line);
    }
};

}  // namespace zent
