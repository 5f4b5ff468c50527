#pragma once
// The main window as the keyer, capture, equalizer and slide-rule windows
// see it (radiotools::ToolLink over TPktForm1).
#include "ToolLink.h"

namespace radio {

class TPktForm1;
struct Station;

class RadioToolsLink final : public radiotools::ToolLink {
public:
    RadioToolsLink(TPktForm1& main, Station& station) : main_(main), station_(station) {}

    bool writeStr(const QByteArray& cmd) override;
    zent::Clock& clock() override;
    int radioType() const override;
    QString stationFile(const QString& name) const override;
    void setKeyerButtonCaption(int index, const QString& caption) override;
    void setKeyerButtonHint(int index, const QString& hint) override;
    QString lastMemoryAnswer() const override;
    QString operatingFrequency() const override;
    QString vfoAFrequency() const override;
    QString vfoBFrequency() const override;
    int modeSelector() const override;
    int receiverSelector() const override;
    QString currentModeText() const override;
    void setCurrentModeText(const QString& text) override;
    QString voxText() const override;
    QString powerText() const override;
    void setCaptureActive(bool on) override;
    void setExternalMemoryRow(int row, const QStringList& cells) override;
    void uncheckSlideRule() override;
    QRect mainWindowFrame() const override;

private:
    TPktForm1& main_;
    Station& station_;
};

} // namespace radio
