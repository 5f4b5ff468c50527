/*
 * Turns dial keys into DTMF tones and plays them from a keypad window. A key is looked up as a row
 * and column pair, computed as 8-bit samples, wrapped as a wave file and parsed back to floats
 * when DtmfSequence joins the keys. The window collects keys in queued_ and plays them in batches:
 * play starts one when the player is idle, and the player's finished signal starts the next.
 */
#include "genDTMF.h"

#include "Dialogs.h"
#include "PcmPlayer.h"
#include "Wav.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <cmath>

namespace radiotools {

namespace {

// Angular frequencies are 2 * pi * Hz cut to an integer: 697 Hz gives 4379 and 1209 Hz gives 7596.
// Rows of kMatrix pick from kLow and columns from kHigh, so the three tables must keep the same
// order.
constexpr int kLow[4] = {4379, 4838, 5353, 5912};
constexpr int kHigh[4] = {7596, 8394, 9280, 10260};
const char* const kMatrix[4] = {"123A", "456B", "789C", "*0#D"};

} // namespace

DtmfPair DtmfFrequencies(QChar key) {
    const char c = key.toUpper().toLatin1();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (c != 0 && kMatrix[row][col] == c) return {kLow[row], kHigh[col]};
    return {100, 100};
}

std::vector<std::uint8_t> DtmfSamples(QChar key, int ms, int volume) {
    const DtmfPair f = DtmfFrequencies(key);
    // Integer division drops the part sample: 150 ms gives 1653 samples, not 1653.75. A zero or
    // negative ms gives an empty vector.
    const int count = ms * kDtmfRate / 1000;
    std::vector<std::uint8_t> s(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const double v = (std::sin(double(i) * f.low / kDtmfRate) / 2 + std::sin(double(i) * f.high / kDtmfRate) / 2) * volume;
        // The two halved sines sum to at most 1, so volume 80 keeps the samples within 47 to 207.
        // A volume above 127 could leave the range of a byte.
        s[size_t(i)] = std::uint8_t(int(std::trunc(v)) + 127);
    }
    return s;
}

std::vector<unsigned char> DtmfWave(QChar key, int ms, int volume) {
    return zent::wavBytesU8(DtmfSamples(key, ms, volume), kDtmfRate);
}

std::vector<float> DtmfSequence(const QString& keys) {
    std::vector<float> out;
    const size_t gap = size_t(kDtmfGapMs * kDtmfRate / 1000);
    for (qsizetype k = 0; k < keys.size(); ++k) {
        // The gap is added before the wave is parsed, so a key whose wave fails to parse still
        // leaves its 551 silent samples.
        if (k > 0) out.insert(out.end(), gap, 0.f);
        zent::WavData wav;
        if (!zent::parseWav(DtmfWave(keys[k]), wav).empty()) continue;
        out.insert(out.end(), wav.samples.begin(), wav.samples.end());
    }
    return out;
}

TDTMFgen::TDTMFgen(const AudioServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), services_(services) {
    setObjectName(QStringLiteral("DTMFgen"));
    setWindowTitle(QStringLiteral("DTMF Tone Keypad for ZENT"));
    player_ = new zent::PcmPlayer(*services_.clock, services_.output, this);
    QObject::connect(player_, &zent::PcmPlayer::finished, this, [this] { playQueued(); });
    QObject::connect(player_, &zent::PcmPlayer::failed, this, [this](const QString& why) {
        queued_.clear();
        services_.dialogs->error({}, QStringLiteral("The tones could not be played: %1").arg(why));
    });

    auto* layout = new QVBoxLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"), QStringLiteral("DTMF Tones"), this);
    layout->addWidget(Label1);
    auto* keysRow = new QHBoxLayout;
    auto* digits = new QGroupBox(QStringLiteral("Keys"), this);
    digits->setObjectName(QStringLiteral("GroupBox1"));
    auto* letters = new QGroupBox(QStringLiteral("Keys A to D"), this);
    letters->setObjectName(QStringLiteral("GroupBox2"));
    auto* digitGrid = new QGridLayout(digits);
    auto* letterGrid = new QVBoxLayout(letters);
    const QString captions = QStringLiteral("123456789*0#ABCD");
    for (int i = 0; i < 16; ++i) {
        QWidget* box = i < 12 ? static_cast<QWidget*>(digits) : letters;
        auto* key = new zent::Button(QStringLiteral("Button%1").arg(i + 1), QString(captions[i]), box);
        key->setToolTip(QStringLiteral("DTMF key %1").arg(captions[i]));
        key->OnClick = [this, key] { NumBtnClick(key); };
        // Three keys to a row: "0" has index 10 and lands in row 3, column 1.
        if (i < 12) digitGrid->addWidget(key, i / 3, i % 3);
        else letterGrid->addWidget(key);
        Keys[size_t(i)] = key;
    }
    keysRow->addWidget(digits);
    keysRow->addWidget(letters);
    layout->addLayout(keysRow);
    auto* sendRow = new QHBoxLayout;
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), this);
    Edit1->setText(QStringLiteral("1234"));
    Edit1->setToolTip(QStringLiteral("Tones to send as a stream"));
    Button17 = new zent::Button(QStringLiteral("Button17"), QStringLiteral("Send >"), this);
    Button17->OnClick = [this] { Button17Click(); };
    sendRow->addWidget(Edit1);
    sendRow->addWidget(Button17);
    layout->addLayout(sendRow);
    btnClose = new zent::Button(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
    btnClose->OnClick = [this] { close(); };
    layout->addWidget(btnClose);
}

TDTMFgen::~TDTMFgen() = default;

void TDTMFgen::NumBtnClick(zent::Button* key) {
    const QString caption = key->caption();
    if (!caption.isEmpty()) play(caption.left(1));
}

void TDTMFgen::Button17Click() { play(Edit1->text()); }

void TDTMFgen::play(const QString& keys) {
    if (keys.isEmpty()) return;
    queued_ += keys;
    if (!player_->isPlaying()) playQueued();
}

// What was asked meanwhile follows after a gap, so repeated keys stay apart.
void TDTMFgen::playQueued() {
    if (queued_.isEmpty()) return;
    // The queue is emptied before playing starts, so a refused batch is not tried again and later
    // keys collect for the next one. Pressing 1, 2, 3 quickly plays "1" at once and "23" as one
    // batch of 551 + 1653 + 551 + 1653 = 4408 samples.
    const QString keys = queued_;
    queued_.clear();
    std::vector<float> samples(size_t(kDtmfGapMs * kDtmfRate / 1000), 0.f);
    const std::vector<float> tones = DtmfSequence(keys);
    samples.insert(samples.end(), tones.begin(), tones.end());
    QString error;
    if (!player_->play(samples, kDtmfRate, &error))
        services_.dialogs->error({}, QStringLiteral("The tones could not be played: %1").arg(error));
}

void TDTMFgen::closeEvent(QCloseEvent* e) {
    // Cleared before stop, so that a finished signal raised by stopping would find nothing to
    // play.
    queued_.clear();
    player_->stop();
    e->accept();
}

} // namespace radiotools
