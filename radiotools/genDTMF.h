#pragma once
// The DTMF keypad: each key's tone pair built as a small 11025 Hz, 8-bit wave
// and played through the sound card, one key or a typed string at a time.
#include "AudioServices.h"
#include "Controls.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace zent {
class PcmPlayer;
}

namespace radiotools {

// Low and high angular frequency (rad/s) of a key; lower-case a-d are A-D,
// any other character gives 100 for both.
struct DtmfPair {
    int low;
    int high;
};
DtmfPair DtmfFrequencies(QChar key);

constexpr int kDtmfRate = 11025;
constexpr int kDtmfToneMs = 150;
constexpr int kDtmfGapMs = 50;   // silence between tones, so "11" stays two digits
constexpr int kDtmfVolume = 80;

// The samples of one tone: Trunc((sin(i*low/11025)/2 + sin(i*high/11025)/2) * volume) + 127.
std::vector<std::uint8_t> DtmfSamples(QChar key, int ms = kDtmfToneMs, int volume = kDtmfVolume);
// The whole wave file of one tone.
std::vector<unsigned char> DtmfWave(QChar key, int ms = kDtmfToneMs, int volume = kDtmfVolume);
// The keys in order as mono samples at 11025 Hz, a gap of silence between tones.
std::vector<float> DtmfSequence(const QString& keys);

class TDTMFgen : public QWidget {
public:
    explicit TDTMFgen(const AudioServices& services, QWidget* parent = nullptr);
    ~TDTMFgen() override;

    zent::Label* Label1;
    std::array<zent::Button*, 16> Keys;  // "1"-"9", "*", "0", "#", "A"-"D"
    zent::Edit* Edit1;
    zent::Button* Button17;  // "Send >"
    zent::Button* btnClose;

    // A key's caption, played as one tone (queued behind what plays).
    void NumBtnClick(zent::Button* key);
    // Every character of Edit1 as a tone.
    void Button17Click();

    zent::PcmPlayer& player() { return *player_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void play(const QString& keys);
    void playQueued();
    AudioServices services_;
    zent::PcmPlayer* player_;
    QString queued_;
};

} // namespace radiotools
