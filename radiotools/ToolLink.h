#pragma once
// The main window as the keyer, capture, equalizer and slide-rule windows
// see it: its serial port, the texts and selectors of its front panel they
// read, the few controls they write and the shared unit state they use. The
// radio program implements it over its main window; tests may use a fake.
#include "FreqText.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

namespace zent {
class Clock;
}

namespace radiotools {

class ToolLink {
public:
    virtual ~ToolLink() = default;

    // ComPort1->WriteStr: one whole CAT command; false when the port refused it.
    virtual bool writeStr(const QByteArray& cmd) = 0;
    // The clock every pause goes through.
    virtual zent::Clock& clock() = 0;
    // RadioType: 0-3 TS-2000 types, 4 the TS-480/590.
    virtual int radioType() const = 0;
    // The frequencies the connected radio takes.
    zent::FreqRange catRange() const { return radioType() >= 4 ? zent::kTs480CatRange : zent::kTs2000CatRange; }
    // A file of the station folder (found without regard to letter case).
    virtual QString stationFile(const QString& name) const = 0;

    // The CW message buttons Button54-Button59 (index 0-5).
    virtual void setKeyerButtonCaption(int index, const QString& caption) = 0;
    virtual void setKeyerButtonHint(int index, const QString& hint) = 0;

    // Edit10: the last memory-read answer, whole ("MR...;"); empty before the first.
    virtual QString lastMemoryAnswer() const = 0;

    // Label11, Label1, Label13: the operating, VFO A and VFO B frequencies in MHz.
    virtual QString operatingFrequency() const = 0;
    virtual QString vfoAFrequency() const = 0;
    virtual QString vfoBFrequency() const = 0;
    // RadioGroup2 "MODE" and RadioGroup8 "RECEIVER" (0 VFO A, 1 VFO B, 2 MEM).
    virtual int modeSelector() const = 0;
    virtual int receiverSelector() const = 0;

    // Unit state of the main window.
    virtual QString currentModeText() const = 0;
    virtual void setCurrentModeText(const QString& text) = 0;
    virtual QString voxText() const = 0;
    virtual QString powerText() const = 0;
    virtual QString micGainText() const { return {}; }
    virtual QString processorText() const { return {}; }
    virtual void setCaptureActive(bool on) = 0;

    // StringGrid2: one row of the external memories (columns 0-7).
    virtual void setExternalMemoryRow(int row, const QStringList& cells) = 0;
    // SCheckbox8 "Slide Rule" unchecked (the slide rule closed).
    virtual void uncheckSlideRule() = 0;
    // The main window's frame on the screen, for windows first shown over
    // its centre; empty when there is none.
    virtual QRect mainWindowFrame() const { return {}; }
};

} // namespace radiotools
