/*
 * Builds the voice keyer and recorder window and drives its three audio paths: messages sent over
 * the radio, playback of a chosen file, and recording. Message and serial-number requests gather
 * samples and meet in playKeyed, which keys the radio first when Auto PTT is ticked, starts
 * player_ and arms a time limit; the end of playing or that limit leads to release(). The members
 * keyed_, keyerPlaying_ and keyGeneration_ are shared by these steps and must change together.
 * Chosen files go through the separate filePlayer_, which never touches the transmitter.
 * Recordings stay in recorder_ until saved, by default under the recWaves folder.
 */
#include "recorder.h"

#include "Clock.h"
#include "Dialogs.h"
#include "AudioChoice.h"
#include "FileNames.h"
#include "Pcm.h"
#include "PcmPlayer.h"
#include "PcmRecorder.h"
#include "Wav.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QVBoxLayout>

#include <limits>

namespace radiotools {

namespace {

const QString kDigitsMissing =
    QStringLiteral("Not able to locate the ordinal *.wav file.  Did you record these files?");

// A max of 0 gives the range 0 to 0, which Qt draws as a busy indicator rather than an empty bar.
// The playback bars start that way and get their real range once a file is loaded.
QProgressBar* bar(const QString& name, const QString& accessible, int max, QWidget* parent) {
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setAccessibleName(accessible);
    b->setRange(0, max);
    b->setValue(0);
    return b;
}

// A recording's name as typed: a plain base name, nothing that leads out of
// the recordings folder.
bool plainName(const QString& name) {
    // The two dot names contain no separator, so the loop below would let them through although
    // they mean the folder itself and its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // Both kinds of slash are refused on whatever platform this runs, and control characters such
    // as a line break or a NUL are refused with them.
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) return false;
    return true;
}

// Reads the file into wav and returns an empty string on success, otherwise a sentence fit to show
// the operator. Callers must test the text before they use wav. The message names only the file,
// not its folder.
QString wavError(const QString& path, zent::WavData& wav) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("%1 does not exist.").arg(QFileInfo(path).fileName());
    // encodeName turns the Qt string into the bytes the local file system expects, so names with
    // accented letters still open.
    const std::string error = zent::readWav(QFile::encodeName(path).toStdString(), wav);
    if (error.empty()) return {};
    return QStringLiteral("%1 is not a playable wave file (%2).").arg(QFileInfo(path).fileName(), QString::fromStdString(error));
}

} // namespace

// Maps a slider position to a 16-bit level, in even steps of 0x1000 that get finer near the top.
// Position 2 gives 0x1000, 10 gives 0x9000 and 16 gives 0xF000; 17 and 18 give 0xFF00 and 0xFFF0,
// and anything higher gives 0xFFFF. Position 1 is silence, while 0 or less has no level at all, so
// callers must check before dereferencing.
std::optional<int> TWaveRec::VolumeLevel(int position) {
    if (position <= 0) return std::nullopt;
    if (position == 1) return 0x0000;
    if (position <= 16) return (position - 1) * 0x1000;
    if (position == 17) return 0xFF00;
    if (position == 18) return 0xFFF0;
    return 0xFFFF;
}

TWaveRec::TWaveRec(const KeyerServices& services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), services_(services) {
    setObjectName(QStringLiteral("WaveRec"));
    setWindowTitle(QStringLiteral("ZENT Voice Keyer/Recorder "));
    // The clock is dereferenced at once, so services must carry one before the window is built.
    zent::Clock& clock = *services_.audio.clock;
    // Two players share one output device setting but not their signals. Only player_ reports to
    // playbackEnded, so the end of a previewed file cannot release a transmitter that is held for
    // a message.
    player_ = new zent::PcmPlayer(clock, services_.audio.output, this);
    filePlayer_ = new zent::PcmPlayer(clock, services_.audio.output, this);
    recorder_ = new zent::PcmRecorder(clock, services_.audio.input, this);
    QObject::connect(player_, &zent::PcmPlayer::finished, this, [this] { playbackEnded(true); });
    QObject::connect(player_, &zent::PcmPlayer::failed, this, [this](const QString& why) {
        // Ending the keyed state comes first, so the radio is back on receive before the failure
        // is reported. Passing false suppresses the "Finished Playing." text.
        playbackEnded(false);
        setStatus(QStringLiteral("Playing failed: %1").arg(why));
    });
    QObject::connect(filePlayer_, &zent::PcmPlayer::finished, this, [this] {
        // A value of -1 means that no pause is pending, so the next Play starts at the beginning
        // of the file.
        pausedAtMs_ = -1;
        Label1->setCaption(QStringLiteral("Ready"));
        ProgressBar2->setValue(0);
    });
    QObject::connect(filePlayer_, &zent::PcmPlayer::failed, this, [this](const QString& why) {
        Label1->setCaption(QStringLiteral("Ready"));
        setStatus(QStringLiteral("Playing failed: %1").arg(why));
    });
    QObject::connect(recorder_, &zent::PcmRecorder::failed, this, [this](const QString& why) {
        // Without this the seconds would go on counting after the recorder had given up.
        Timer1->setEnabled(false);
        ProgressBar1->setValue(0);
        setStatus(QStringLiteral("Recording failed: %1").arg(why));
    });

    // ---- menu
    auto* quit = menuBar()->addMenu(QStringLiteral("Quit"));
    quit->addAction(QStringLiteral("Quit"), this, [this] { close(); });
    auto* keyer = menuBar()->addMenu(QStringLiteral("Voice Keyer"));
    for (int n = 1; n <= 4; ++n) {
        // The order of KeyerItems is relied on by keyPressEvent, which finds an entry by its
        // distance from F5. Entries 0 to 3 are the messages, 4 is Stop and 5 is Number. The key
        // for message n is F4 plus n, so message 1 is on F5 and message 4 on F8.
        KeyerItems[size_t(n - 1)] = keyer->addAction(QStringLiteral("Play Msg #%1").arg(n), this, [this, n] { MessageClick(n); });
        KeyerItems[size_t(n - 1)]->setShortcut(QKeySequence(Qt::Key_F4 + n));
    }
    KeyerItems[4] = keyer->addAction(QStringLiteral("Stop"), this, [this] { Button19Click(); });
    KeyerItems[4]->setShortcut(QKeySequence(Qt::Key_F9));
    KeyerItems[5] = keyer->addAction(QStringLiteral("Number"), this, [this] { Button14Click(); });
    KeyerItems[5]->setShortcut(QKeySequence(Qt::Key_F10));
    auto* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Help"), this, [this] {
        services_.audio.dialogs->information({}, QStringLiteral("HELP is available from the main program screen."));
    });
    auto* about = menuBar()->addMenu(QStringLiteral("About"));
    about->addAction(QStringLiteral("About"), this, [this] {
        services_.audio.dialogs->information({}, QStringLiteral("ZENT Voice Keyer/Recorder\nA simple voice keyer"));
    });

    // ---- status bar
    StatusBar1 = new zent::StatusBar(QStringLiteral("StatusBar1"), this);
    StatusBar1->addPanel(90);
    StatusBar1->addPanel(220);
    StatusBar1->addPanel(40);
    StatusBar1->setPanelText(0, QStringLiteral(" Version 1.2 "));
    StatusBar1->setPanelText(1, QStringLiteral(" Status: Waiting.."));
    setStatusBar(StatusBar1);

    // ---- main area
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    Button10 = new zent::Button(QStringLiteral("Button10"), QStringLiteral("Audio"), central);
    Button10->setToolTip(QStringLiteral("Soundcard Mic Level and Sound Controls"));
    Button10->OnClick = [this] { Button10Click(); };
    Button21 = new zent::Button(QStringLiteral("Button21"), QStringLiteral("PTT Receive"), central);
    Button21->setToolTip(QStringLiteral("Key or release the transmitter"));
    Button21->OnClick = [this] { Button21Click(); };
    top->addWidget(Button10);
    top->addWidget(Button21);
    layout->addLayout(top);

    PageControl1 = new zent::PageControl(QStringLiteral("PageControl1"), central);
    auto* playback = new zent::TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("Playback"));
    auto* pg = new QGridLayout(playback);
    Button7 = new zent::Button(QStringLiteral("Button7"), QStringLiteral("<Select"), playback);
    Button7->setToolTip(QStringLiteral("Select a sound file to play."));
    Button7->OnClick = [this] { Button7Click(); };
    Edit2 = new zent::Edit(QStringLiteral("Edit2"), playback);
    Edit2->setReadOnly(true);
    Edit2->setAccessibleName(QStringLiteral("Sound file to play"));
    Label1 = new zent::Label(QStringLiteral("Label1"), QString(), playback);
    MediaPlay = new zent::Button(QStringLiteral("MediaPlay"), QStringLiteral("Play"), playback);
    MediaPause = new zent::Button(QStringLiteral("MediaPause"), QStringLiteral("Pause"), playback);
    MediaStop = new zent::Button(QStringLiteral("MediaStop"), QStringLiteral("Stop Playing"), playback);
    MediaPlay->OnClick = [this] { MediaPlayClick(); };
    MediaPause->OnClick = [this] { MediaPauseClick(); };
    MediaStop->OnClick = [this] { MediaStopClick(); };
    ProgressBar2 = bar(QStringLiteral("ProgressBar2"), QStringLiteral("Playing position"), 0, playback);
    Gauge1 = bar(QStringLiteral("Gauge1"), QStringLiteral("Playing position gauge"), 0, playback);
    pg->addWidget(Button7, 0, 0);
    pg->addWidget(Edit2, 0, 1, 1, 2);
    pg->addWidget(Label1, 1, 0, 1, 3);
    pg->addWidget(MediaPlay, 2, 0);
    pg->addWidget(MediaPause, 2, 1);
    pg->addWidget(MediaStop, 2, 2);
    pg->addWidget(ProgressBar2, 3, 0, 1, 3);
    pg->addWidget(Gauge1, 4, 0, 1, 3);
    // These controls appear only after loadForPlayback has read a usable file.
    for (QWidget* w : std::initializer_list<QWidget*>{MediaPlay, MediaPause, MediaStop, ProgressBar2}) w->setVisible(false);
    PageControl1->addSheet(playback);

    auto* recording = new zent::TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Recording"));
    auto* rg = new QGridLayout(recording);
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), recording);
    Edit1->setText(QStringLiteral("test"));
    Edit1->setToolTip(QStringLiteral("File to Save/Delete (do not include *.wav file extension)"));
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Record"), recording);
    Button1->setToolTip(QStringLiteral("Record from the radio."));
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Stop"), recording);
    Button2->setToolTip(QStringLiteral("Stop Recording"));
    Button3 = new zent::Button(QStringLiteral("Button3"), QStringLiteral("Save"), recording);
    Button4 = new zent::Button(QStringLiteral("Button4"), QStringLiteral("Save As"), recording);
    Button9 = new zent::Button(QStringLiteral("Button9"), QStringLiteral("<Delete"), recording);
    Button9->setToolTip(QStringLiteral("Delete the sound file shown."));
    Label2 = new zent::Label(QStringLiteral("Label2"), QString(), recording);
    Label2->setAccessibleName(QStringLiteral("Seconds recorded"));
    ProgressBar1 = bar(QStringLiteral("ProgressBar1"), QStringLiteral("Recording seconds"), kRecordingBarMax, recording);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    rg->addWidget(Edit1, 0, 0, 1, 2);
    rg->addWidget(Button9, 0, 2);
    rg->addWidget(Button1, 1, 0);
    rg->addWidget(Button2, 1, 1);
    rg->addWidget(Label2, 1, 2);
    rg->addWidget(Button3, 2, 0);
    rg->addWidget(Button4, 2, 1);
    rg->addWidget(ProgressBar1, 3, 0, 1, 3);
    // Saving is offered only once Button2Click has found a finished recording; saveTo hides both
    // buttons again after a successful save.
    Button3->setVisible(false);
    Button4->setVisible(false);
    PageControl1->addSheet(recording);

    auto* editing = new zent::TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Editing"));
    auto* eg = new QVBoxLayout(editing);
    eg->addWidget(new zent::Label(QStringLiteral("Label5"), QStringLiteral("ZENT Voice Keyer/Recorder uses a sound editor to edit wave files."), editing));
    eg->addWidget(new zent::Label(QStringLiteral("Label6"), QStringLiteral("Set the editor's full path as SoundEditor in the [Audio] section of zent2.ini."), editing));
    Button20 = new zent::Button(QStringLiteral("Button20"), QStringLiteral("SoundRecorder"), editing);
    Button20->setToolTip(QStringLiteral("Open the sound editor"));
    Button20->OnClick = [this] { Button20Click(); };
    eg->addWidget(Button20);
    PageControl1->addSheet(editing);
    layout->addWidget(PageControl1);

    layout->addWidget(new zent::Label(QStringLiteral("Label7"), QStringLiteral("The Voice Keyer detaches..drag it where you will."), central));
    Button18 = new zent::Button(QStringLiteral("Button18"), QStringLiteral("Return Voice Keyer"), central);
    Button18->OnClick = [this] {
        // Docking comes before showing, so the keyer reappears inside the window wherever it had
        // been dragged.
        Dock1->setFloating(false);
        Dock1->show();
    };
    layout->addWidget(Button18);
    setCentralWidget(central);

    // ---- the voice keyer, which the operator may drag out of the window
    Dock1 = new QDockWidget(QStringLiteral("Voice Keyer"), this);
    Dock1->setObjectName(QStringLiteral("Dock1"));
    // The closable feature is left out, so the keyer can be moved or floated but has no close
    // button of its own.
    Dock1->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* group = new QGroupBox(QStringLiteral("Voice Keyer"), Dock1);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* kg = new QGridLayout(group);
    Button11 = new zent::Button(QStringLiteral("Button11"), QStringLiteral("Msg #1"), group);
    Button12 = new zent::Button(QStringLiteral("Button12"), QStringLiteral("Msg #2"), group);
    Button13 = new zent::Button(QStringLiteral("Button13"), QStringLiteral("Msg #3"), group);
    Button17 = new zent::Button(QStringLiteral("Button17"), QStringLiteral("Msg #4"), group);
    const std::array<zent::Button*, 4> messages{Button11, Button12, Button13, Button17};
    for (int n = 1; n <= 4; ++n) {
        messages[size_t(n - 1)]->OnClick = [this, n] { MessageClick(n); };
        kg->addWidget(messages[size_t(n - 1)], 0, n - 1);
    }
    Button14 = new zent::Button(QStringLiteral("Button14"), QStringLiteral("Number"), group);
    Button14->setToolTip(QStringLiteral("You must record ordinal wave files (0.wave, 1.wave etc. as described in the Main Help to use this feature."));
    Button14->OnClick = [this] { Button14Click(); };
    Edit3 = new zent::Edit(QStringLiteral("Edit3"), group);
    Edit3->setText(QStringLiteral("0"));
    Edit3->setAccessibleName(QStringLiteral("Serial number"));
    Button15 = new zent::Button(QStringLiteral("Button15"), QStringLiteral("Reset"), group);
    Button15->setToolTip(QStringLiteral("Reset to zero."));
    Button15->OnClick = [this] { Button15Click(); };
    Button16 = new zent::Button(QStringLiteral("Button16"), QStringLiteral("BkUp"), group);
    Button16->setToolTip(QStringLiteral("Back up one number"));
    Button16->OnClick = [this] { Button16Click(); };
    CheckBox1 = new zent::CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Leading Zeros"), group);
    CheckBox1->setChecked(true);
    CheckBox2 = new zent::CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Auto PTT"), group);
    Button19 = new zent::Button(QStringLiteral("Button19"), QStringLiteral("Stop"), group);
    Button19->setToolTip(QStringLiteral("Stop playing the message."));
    Button19->OnClick = [this] { Button19Click(); };
    TrackBar2 = new zent::TrackBar(QStringLiteral("TrackBar2"), group);
    TrackBar2->setOrientation(Qt::Horizontal);
    TrackBar2->setRange(0, 20);
    // The starting position is set before OnChange is attached; the players get their matching
    // volume at the end of the constructor.
    TrackBar2->setPosition(10);
    TrackBar2->setAccessibleName(QStringLiteral("Playback Volume"));
    TrackBar2->OnChange = [this] { TrackBar2Change(); };
    kg->addWidget(Button14, 1, 0);
    kg->addWidget(Edit3, 1, 1);
    kg->addWidget(Button15, 1, 2);
    kg->addWidget(Button16, 1, 3);
    kg->addWidget(CheckBox1, 2, 0, 1, 2);
    kg->addWidget(CheckBox2, 2, 2);
    kg->addWidget(Button19, 2, 3);
    kg->addWidget(new zent::Label(QStringLiteral("Label3"), QStringLiteral("Gain"), group), 3, 0);
    kg->addWidget(TrackBar2, 3, 1, 1, 3);
    Dock1->setWidget(group);
    addDockWidget(Qt::BottomDockWidgetArea, Dock1);

    Timer1 = new zent::Timer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(1000);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2 = new zent::Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(1000);
    Timer2->OnTimer = [this] { Timer2Timer(); };
    // This timer runs even when no file is playing. Timer2Timer returns early in that case, so the
    // playback code never has to start or stop it.
    Timer2->setEnabled(true);
    // Dereferencing without a check relies on the starting position of 10 having a level: 0x9000 /
    // 0xFFFF is about 0.56 of full volume. Changing the start to 0 would break this.
    player_->setVolume(double(*VolumeLevel(TrackBar2->position())) / 0xFFFF);
    filePlayer_->setVolume(player_->volume());
}

TWaveRec::~TWaveRec() = default;

QString TWaveRec::status() const { return StatusBar1->panelText(1); }
void TWaveRec::setStatus(const QString& text) { StatusBar1->setPanelText(1, text); }

QString TWaveRec::recWaves() const {
    return zent::resolveFileName(services_.folder, QStringLiteral("recWaves"));
}

// ---- keying ------------------------------------------------------------------

bool TWaveRec::key() {
    // A missing CAT writer and a refused write are treated alike. In both cases keyed_ stays false
    // and the caption is unchanged, so the caller must not go on as if the transmitter were on.
    if (!services_.writeCat || !services_.writeCat(QByteArrayLiteral("TX;"))) {
        setStatus(QStringLiteral("The radio did not take TX; (port closed?)"));
        return false;
    }
    keyed_ = true;
    services_.audio.clock->pause(10);
    // Button21Click reads this caption to decide which way to switch, so it has to change together
    // with keyed_ here and in release().
    Button21->setCaption(QStringLiteral("PTT Transmit"));
    return true;
}

void TWaveRec::release() {
    // Marked released first: a failing write must not leave us believing
    // we still hold the transmitter, nor try again forever.
    keyed_ = false;
    // A new generation disarms any time limit still waiting in the clock, because its callback
    // compares the number it was given with the current one.
    ++keyGeneration_;
    if (services_.writeCat) (void)services_.writeCat(QByteArrayLiteral("RX;"));
    services_.audio.clock->pause(10);
    Button21->setCaption(QStringLiteral("PTT Receive"));
}

// Stops the message and gives up the transmitter, but sends RX; only when this window believes it
// holds the radio. Calling it while idle is therefore harmless to a radio keyed by other means.
void TWaveRec::releaseTransmitter() {
    player_->stop();
    keyerPlaying_ = false;
    if (keyed_) release();
}

void TWaveRec::playKeyed(const zent::WavData& wav) {
    // The previous message is cut off before anything else, so two messages never overlap and a
    // failed key-up leaves no old sound playing.
    player_->stop();
    keyerPlaying_ = false;
    // The order of the tests matters: key() runs only when Auto PTT is ticked and the transmitter
    // is not already held. If it fails, nothing is played and the status it set stays visible.
    // With Auto PTT off, the message plays without keying.
    if (CheckBox2->checked() && !keyed_ && !key()) return;
    QString error;
    if (!player_->play(wav, &error)) {
        // The transmitter may already be on by now, and no end-of-play signal can be counted on
        // after a failed start, so it has to be released here.
        if (keyed_) release();
        setStatus(QStringLiteral("Playing failed: %1").arg(error));
        return;
    }
    keyerPlaying_ = true;
    setStatus(QStringLiteral("Playing.."));
    if (!keyed_) return;
    // However playing goes, the transmitter is not held past the message.
    const quint64 generation = ++keyGeneration_;
    QPointer<TWaveRec> self(this);
    // The limit runs from the start of playing. A message of 4000 ms is cut off after 4000 +
    // kKeyMarginMs if the normal end has not released the transmitter by then.
    services_.audio.clock->schedule(int(player_->lengthMs()) + kKeyMarginMs, [self, generation] {
        // The window may have been destroyed, the message replaced or the transmitter released
        // since this was scheduled. The pointer must be tested first, as the other two tests read
        // members through it.
        if (!self || self->keyGeneration_ != generation || !self->keyed_) return;
        self->player_->stop();
        self->keyerPlaying_ = false;
        self->release();
        self->setStatus(QStringLiteral("Transmit time limit reached; transmitter released."));
    });
}

void TWaveRec::playbackEnded(bool finished) {
    // Stopping or replacing a message clears this flag, and while it is clear an end-of-play
    // signal neither changes the status nor releases a transmitter that was keyed by hand.
    if (!keyerPlaying_) return;
    keyerPlaying_ = false;
    // This also applies when the operator keyed by hand before starting the message: the end of
    // the message puts the radio back on receive.
    if (keyed_) release();
    if (finished) setStatus(QStringLiteral("Finished Playing."));
}

void TWaveRec::MessageClick(int n) {
    const QString path = zent::resolveFileName(recWaves(), QStringLiteral("msg%1.wav").arg(n));
    // A message that was never recorded gets a status line only. One that exists but cannot be
    // read also raises an error dialog below.
    if (!QFileInfo(path).isFile()) {
        setStatus(QStringLiteral("Message is NOT in the recWave folder."));
        return;
    }
    zent::WavData wav;
    const QString error = wavError(path, wav);
    if (!error.isEmpty()) {
        setStatus(error);
        services_.audio.dialogs->error({}, error);
        return;
    }
    playKeyed(wav);
}

QString TWaveRec::padded(long long n) const {
    // With Leading Zeros ticked the text is filled up to three characters, so 7 becomes 007 while
    // 1234 stays as it is.
    QString text = QString::number(n);
    if (CheckBox1->checked())
        while (text.size() < 3) text.prepend(QLatin1Char('0'));
    return text;
}

std::optional<long long> TWaveRec::serialNumber() {
    bool ok = false;
    // Base 10 is given explicitly, so leading zeros are just padding and 010 is read as ten. Text
    // that is empty or not a number clears ok and ends in the dialog below.
    const long long n = Edit3->text().trimmed().toLongLong(&ok, 10);
    // The ends of the range are refused too, so that one up or down never overflows.
    if (!ok || n == std::numeric_limits<long long>::max() || n == std::numeric_limits<long long>::min()) {
        services_.audio.dialogs->error({}, QStringLiteral("'%1' is not a valid integer value").arg(Edit3->text()));
        return std::nullopt;
    }
    return n;
}

void TWaveRec::Button14Click() {
    const auto n = serialNumber();
    if (!n) return;
    // The field holds the last number sent, so the count goes up before speaking: 0 becomes 1,
    // shown as 001 and spoken from 0.wav, 0.wav and 1.wav. The field is updated even if a later
    // step fails; Button16Click takes it back by one.
    const QString text = padded(*n + 1);
    Edit3->setText(text);
    const QString digits = text.trimmed();
    // Padding counts towards the length but stops at three, so only numbers of 10000 and above end
    // here. The field still shows the new number.
    if (digits.size() >= 5) {
        setStatus(QStringLiteral("Numbers of five or more digits are not spoken."));
        return;
    }
    // Every digit's file is read before anything is keyed.
    std::vector<float> all;
    int rate = 0;
    const QString folder = zent::resolveFileName(services_.folder, QStringLiteral("defaultWaves"));
    for (QChar d : digits) {
        zent::WavData wav;
        const QString path = zent::resolveFileName(folder, QString(d) + QStringLiteral(".wav"));
        // A character that is not a digit, such as a minus sign, takes the same way out as a
        // missing file.
        const QString error = d.isDigit() ? wavError(path, wav) : QStringLiteral("no file for '%1'").arg(d);
        if (!error.isEmpty()) {
            setStatus(error);
            services_.audio.dialogs->information({}, kDigitsMissing);
            return;
        }
        // The first digit sets the rate for the whole number and later ones are converted to it.
        // If 0.wav has 8000 samples per second and 1.wav has 11025, the second is resampled to
        // 8000; joined as they are, it would play at the wrong speed and pitch.
        if (rate == 0) rate = wav.sampleRate;
        const std::vector<float> part = zent::resample(wav.samples, wav.sampleRate, rate);
        all.insert(all.end(), part.begin(), part.end());
    }
    zent::WavData number;
    number.sampleRate = rate;
    number.channels = 1;
    number.samples = std::move(all);
    playKeyed(number);
}

void TWaveRec::Button15Click() { Edit3->setText(padded(0)); }

void TWaveRec::Button16Click() {
    // The result is held at zero, so backing up from 0 gives 0 and not -1. Invalid text has
    // already been reported by serialNumber() and is left in the field.
    if (const auto n = serialNumber()) Edit3->setText(padded(std::max(0LL, *n - 1)));
}

void TWaveRec::Button19Click() {
    player_->stop();
    keyerPlaying_ = false;
    setStatus(QStringLiteral("Finished"));
    // With Auto PTT ticked, RX; is sent even when keyed_ is false, so Stop doubles as a way to
    // force the radio back to receive.
    if (keyed_ || CheckBox2->checked()) release();
}

void TWaveRec::Button21Click() {
    if (Button21->caption() == QLatin1String("PTT Receive")) {
        // Keying by hand arms no time limit. The transmitter stays on until this button is used
        // again, a message ends, Stop is pressed or the window closes.
        key();
    } else {
        player_->stop();
        keyerPlaying_ = false;
        release();
    }
}

void TWaveRec::TrackBar2Change() {
    const auto level = VolumeLevel(TrackBar2->position());
    // Position 0 has no level, so the volume of both players stays as it was; silence is at
    // position 1.
    if (!level) return;
    player_->setVolume(double(*level) / 0xFFFF);
    filePlayer_->setVolume(double(*level) / 0xFFFF);
}

// ---- recording ---------------------------------------------------------------

void TWaveRec::Button1Click() {
    Button3->setVisible(false);
    Button4->setVisible(false);
    // A chosen file stops playing before the recorder starts, while a message on player_ is left
    // alone.
    filePlayer_->stop();
    seconds_ = 0;
    Label2->setCaption(QStringLiteral("0"));
    ProgressBar1->setValue(0);
    QString error;
    if (!recorder_->start(&error)) {
        setStatus(QStringLiteral("Recording failed: %1").arg(error));
        return;
    }
    // The seconds timer is started only after the recorder has accepted, so a failed start leaves
    // the count at 0.
    Timer1->setEnabled(true);
    setStatus(QStringLiteral("Recording started"));
}

void TWaveRec::Timer1Timer() {
    ++seconds_;
    Label2->setCaption(QString::number(seconds_));
    // The bar stays full once kRecordingBarMax is reached, while the number in Label2 goes on
    // counting.
    ProgressBar1->setValue(std::min(seconds_, kRecordingBarMax));
}

void TWaveRec::Button2Click() {
    Timer1->setEnabled(false);
    // This is asked before stop(), since afterwards the recorder could no longer tell a running
    // recording from an idle one.
    const bool wasRecording = recorder_->isRecording();
    recorder_->stop();
    ProgressBar1->setValue(0);
    if (!wasRecording || !recorder_->hasRecording()) {
        setStatus(QStringLiteral("Nothing was recorded"));
        return;
    }
    Button3->setVisible(true);
    Button4->setVisible(true);
    setStatus(QStringLiteral("Recording concluded"));
}

std::optional<QString> TWaveRec::recordingPath(bool mustExist) {
    const QString name = Edit1->text().trimmed();
    // The name is checked before a path is built from it. Both saving and deleting come through
    // here, so neither can reach outside the recordings folder.
    if (!plainName(name)) {
        services_.audio.dialogs->error({}, QStringLiteral("A recording's name is a plain name without folders, such as cq."));
        return std::nullopt;
    }
    if (!QDir().mkpath(recWaves())) {
        setStatus(QStringLiteral("The recWaves folder could not be made"));
        return std::nullopt;
    }
    const QString file = name + QStringLiteral(".wav");
    // An existing file is looked up through resolveFileName, while a new one gets exactly the name
    // that was typed.
    return mustExist ? zent::resolveFileName(recWaves(), file) : QDir(recWaves()).filePath(file);
}

bool TWaveRec::saveTo(const QString& path) {
    const QString error = recorder_->save(path);
    if (!error.isEmpty()) {
        // After a failure the save buttons stay visible and the method returns false, so the
        // operator can try again under another name or folder.
        setStatus(QStringLiteral("Wave file NOT saved: %1").arg(error));
        services_.audio.dialogs->error({}, QStringLiteral("The recording could not be saved: %1").arg(error));
        return false;
    }
    Button3->setVisible(false);
    Button4->setVisible(false);
    Label2->setCaption(QString());
    return true;
}

void TWaveRec::Button3Click() {
    const auto path = recordingPath(false);
    if (!path) return;
    if (saveTo(*path)) setStatus(QStringLiteral("Wave file saved to : %1").arg(QFileInfo(*path).fileName()));
}

void TWaveRec::Button4Click() {
    QDir().mkpath(recWaves());
    zent::FileDialogSpec spec;
    spec.title = QStringLiteral("Save As");
    // The folder is only where the dialog opens; unlike Button3Click, the operator may choose
    // another place, so the path does not go through recordingPath().
    spec.folder = recWaves();
    spec.filter = QStringLiteral("Wave files|*.wav");
    spec.defaultSuffix = QStringLiteral("wav");
    const auto path = services_.audio.dialogs->saveFile(spec);
    if (!path) {
        setStatus(QStringLiteral("Save cancelled"));
        return;
    }
    // An existing file is replaced only after a clear yes, with No as the preselected answer.
    if (QFileInfo::exists(*path) &&
        !services_.audio.dialogs->yesNo({}, QStringLiteral("%1 already exists. Replace it?").arg(QFileInfo(*path).fileName()),
                                        zent::DialogButton::No)) {
        setStatus(QStringLiteral("Save cancelled"));
        return;
    }
    if (saveTo(*path)) setStatus(QStringLiteral("Wave file saved to %1").arg(QFileInfo(*path).fileName()));
}

void TWaveRec::Button9Click() {
    const auto path = recordingPath(true);
    if (!path) return;
    const QString file = QFileInfo(*path).fileName();
    if (!services_.audio.dialogs->yesNo({}, QStringLiteral("Do you really want to delete the sound file%1 ?").arg(*path)))
        return;
    // The result of the removal picks the wording, so a name with no file behind it ends as "not
    // deleted".
    setStatus(file + (QFile::remove(*path) ? QStringLiteral(" deleted OK") : QStringLiteral(" not deleted")));
}

// ---- playback of a chosen file ------------------------------------------------

void TWaveRec::Button7Click() {
    zent::FileDialogSpec spec;
    spec.title = QStringLiteral("Select a sound file");
    spec.folder = recWaves();
    spec.filter = QStringLiteral("wave files|*.wav");
    const auto path = services_.audio.dialogs->openFile(spec);
    if (!path) return;
    loadForPlayback(*path);
}

void TWaveRec::loadForPlayback(const QString& path) {
    // Everything belonging to the previous file is cleared before the new one is read. If reading
    // fails, loaded_ stays empty and MediaPlayClick does nothing, rather than playing the old file
    // under the new name.
    filePlayer_->stop();
    pausedAtMs_ = -1;
    loaded_.clear();
    loadedRate_ = 0;
    loadedPath_.clear();
    Edit2->setText(QFileInfo(path).fileName());
    ProgressBar2->setRange(0, 0);
    zent::WavData wav;
    const QString error = wavError(path, wav);
    for (QWidget* w : std::initializer_list<QWidget*>{MediaPlay, MediaPause, MediaStop, ProgressBar2}) w->setVisible(error.isEmpty());
    if (!error.isEmpty()) {
        Label1->setCaption(error);
        setStatus(error);
        return;
    }
    const QString length = QStringLiteral("%1 sec.").arg(QString::number(wav.seconds(), 'f', 1));
    setStatus(length);
    Label1->setCaption(QStringLiteral("Ready"));
    loaded_ = std::move(wav.samples);
    loadedRate_ = wav.sampleRate;
    loadedPath_ = path;
    // Converts a sample count to milliseconds: 48000 samples at 8000 per second give 6000. The
    // product needs 64 bits, because in 32 bits it would overflow beyond 2147483 samples, about 45
    // seconds at 48000 per second.
    const int ms = int(qint64(loaded_.size()) * 1000 / loadedRate_);
    ProgressBar2->setRange(0, ms);
    Gauge1->setRange(0, ms);
}

void TWaveRec::MediaPlayClick() {
    if (loaded_.empty()) return;
    // Turns the paused time into a sample index: 1500 ms at 8000 samples per second is index
    // 12000. Holding it to the last index leaves at least one sample to play when the pause came
    // at the very end.
    const size_t from = pausedAtMs_ > 0 ? std::min(loaded_.size() - 1, size_t(pausedAtMs_ * loadedRate_ / 1000)) : 0;
    // This must be taken before pausedAtMs_ is reset on the next line. When no pause is pending,
    // -1 becomes an offset of 0.
    const qint64 offset = std::max<qint64>(0, pausedAtMs_);
    pausedAtMs_ = -1;
    QString error;
    // The player gets a copy of the remaining samples only, so loaded_ stays whole for the next
    // Play.
    if (!filePlayer_->play(std::vector<float>(loaded_.begin() + std::ptrdiff_t(from), loaded_.end()), loadedRate_, &error)) {
        Label1->setCaption(QStringLiteral("Not Ready"));
        setStatus(QStringLiteral("Playing failed: %1").arg(error));
        return;
    }
    // The player counts from the start of the part it was given, so the skipped time is kept here
    // and added back wherever a position in the whole file is needed.
    playOffsetMs_ = offset;
    Label1->setCaption(QStringLiteral("Playing"));
}

void TWaveRec::MediaPauseClick() {
    if (!filePlayer_->isPlaying()) return;
    // The position is read before stop() ends the playback it belongs to. Adding the offset makes
    // repeated pauses add up: resumed at 1500 ms and paused 700 ms later gives 2200.
    pausedAtMs_ = playOffsetMs_ + filePlayer_->positionMs();
    filePlayer_->stop();
    Label1->setCaption(QStringLiteral("Paused"));
}

void TWaveRec::MediaStopClick() {
    filePlayer_->stop();
    pausedAtMs_ = -1;
    ProgressBar2->setValue(0);
    Gauge1->setValue(0);
    if (!loaded_.empty()) Label1->setCaption(QStringLiteral("Ready"));
}

void TWaveRec::Timer2Timer() {
    if (!filePlayer_->isPlaying()) return;
    // The bars are scaled to the whole file, so after a resume the skipped time has to be
    // included.
    const int position = int(playOffsetMs_ + filePlayer_->positionMs());
    ProgressBar2->setValue(position);
    Gauge1->setValue(position);
}

// ---- outside programs ----------------------------------------------------------

void TWaveRec::startProgram(const QString& key, const QString& what, const QStringList& args) {
    // A missing choice object counts as nothing configured, which leads to the hint about
    // zent2.ini instead of a crash.
    const QString program = services_.audio.choice ? services_.audio.choice->program(key) : QString();
    if (program.isEmpty()) {
        services_.audio.dialogs->information(
            {}, QStringLiteral("No %1 is configured. Set %2 in the [Audio] section of zent2.ini to its full path.").arg(what, key));
        return;
    }
    // The program runs on its own and outlives this window. Arguments are passed as a list without
    // a shell, so a path with spaces needs no quoting.
    if (!QProcess::startDetached(program, args))
        services_.audio.dialogs->error({}, QStringLiteral("%1 could not be started.").arg(program));
}

void TWaveRec::Button10Click() {
    startProgram(QStringLiteral("SoundSettings"), QStringLiteral("sound settings program"), {});
}

void TWaveRec::Button20Click() {
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    // The loaded file is handed to the editor. When none is loaded, or the last load failed,
    // loadedPath_ is empty and the editor starts without arguments.
    startProgram(QStringLiteral("SoundEditor"), QStringLiteral("sound editor"),
                 loadedPath_.isEmpty() ? QStringList() : QStringList{loadedPath_});
    Timer2->setEnabled(true);
}

namespace {
int keyerKey(const QKeyEvent* k) {
    const int key = k->key();
    // Accepts F5 to F10 without Shift, Ctrl, Alt or Meta and returns 0 for anything else. The
    // keypad flag is masked out first, as it says where the key sits and not that a modifier is
    // held.
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && key >= Qt::Key_F5 && key <= Qt::Key_F10 ? key : 0;
}
} // namespace

bool TWaveRec::event(QEvent* e) {
    // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press instead of
    // matching it against shortcuts. The press then reaches keyPressEvent, which triggers the menu
    // entry itself.
    if (e->type() == QEvent::ShortcutOverride && keyerKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QMainWindow::event(e);
}

void TWaveRec::keyPressEvent(QKeyEvent* e) {
    const int key = keyerKey(e);
    if (!key) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    // F5 gives index 0, F9 gives 4 and F10 gives 5, matching the order in which the constructor
    // filled KeyerItems. keyerKey() keeps the index within these six entries.
    KeyerItems[size_t(key - Qt::Key_F5)]->trigger();
}

void TWaveRec::closeEvent(QCloseEvent* e) {
    Timer1->setEnabled(false);
    if (recorder_->isRecording()) recorder_->stop();
    filePlayer_->stop();
    // Closing must not leave the radio transmitting, so a message still playing is stopped and a
    // held transmitter released before the event is accepted.
    releaseTransmitter();
    e->accept();
}

} // namespace radiotools
