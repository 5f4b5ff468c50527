#pragma once
// The main window as the station configuration and the DX cluster window see
// it: its CAT port for tuning, its callsign and status captions, the keyer's
// CQ text and the station's callsign and home grid.
#include "MainWindowLink.h"

#include <QString>

class QWidget;

namespace radio {

class TPktForm1;

class ClusterLink final : public zent::MainWindowLink {
public:
    explicit ClusterLink(TPktForm1& main) : main_(main) {}

    void writeStr(const QString& cmd) override;
    zent::FreqRange catRange() const override;
    QString callsignCaption() const override;
    void setCallsignCaption(const QString& call) override;
    void setWelcomeText(const QString& text) override;
    void setCqText(const QString& text) override;
    void setMyCallsign(const QString& call) override;
    void setClusterStatus(const QString& text) override;
    void openStationConfiguration() override;
    QString homeGrid() const override;
    void setHomeGrid(const QString& grid) override;
    QString myCallsign() const override;
    int receiverItem() const override;
    void showSmallWorldMap(const QImage& picture) override;
    QString operatingFrequencyCaption() const override;

private:
    TPktForm1& main_;
};

} // namespace radio
