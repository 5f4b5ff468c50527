#pragma once
// "SlideRule": a slider across one amateur band. It shows where the operating
// frequency lies, and moving it (mouse, wheel or keys) tunes VFO A or B in
// 1 kHz steps. Only the operator's moves tune: showing the window, a band
// change and a resync from the radio's answers only move the slider.
#include "Controls.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QAction;

namespace zent {
class Dialogs;
}

namespace radiotools {

class ToolLink;

// One item of the band group: the slider's range and its edge labels.
struct SlideRuleBandInfo {
    const char* caption;
    int minKhz, maxKhz;
    const char* low;
    const char* high;
};
extern const std::array<SlideRuleBandInfo, 10> kSlideRuleBands;

// "FA" (receiver 0) or "FB" (receiver 1) + the kHz as the 11-digit Hz field +
// ";"; nothing for another receiver (memory mode has no VFO to tune).
std::optional<std::string> SlideRuleCommand(int receiver, int khz);

class TSlideRuleFm : public QWidget {
public:
    TSlideRuleFm(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent = nullptr);

    zent::RadioGroup* RadioGroup1;   // the band, detected from the operating frequency
    zent::TrackBar* TrackBar12;      // the dial, in kHz
    zent::Label* Label103;           // lower band edge, MHz
    zent::Label* Label108;           // upper band edge, MHz
    zent::Edit* Edit1;               // the dial's frequency, MHz with four decimals
    zent::Label* Label1;             // why a move tuned nothing
    QAction* AlwaysonTop1;           // "Always on Top?"
    QAction* ToggleFootprint1;       // "Toggle Footprint"

    void FormShow();
    void RadioGroup1Click();
    void TrackBar12Change();
    void ToggleFootprint1Click();
    void AlwaysonTop1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int operatingKhz() const;   // -1 when the operating frequency is no number
    void setDial(int khz);

    ToolLink& link_;
    zent::Dialogs& dialogs_;
    bool fromCode_ = false;
    bool placed_ = false;       // centred on the main window at the first showing
    int wheelRest_ = 0;         // wheel turn short of a whole notch
};

} // namespace radiotools
