// What the station configuration and the DX cluster window need of the radio
// control program's main window: its serial port for tuning commands and the
// few captions they read or write. The main window implements it; tests use
// a recording fake.
#pragma once

#include "FreqText.h"

#include <QImage>
#include <QString>

namespace zent {

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // ComPort1->writeStr(cmd): one CAT command, written in one piece.
    virtual void writeStr(const QString& cmd) = 0;
    // The frequencies the connected radio accepts.
    virtual FreqRange catRange() const { return kTs2000CatRange; }

    // Label32: the station callsign caption (the login and the classifier read it).
    virtual QString callsignCaption() const = 0;
    virtual void setCallsignCaption(const QString& call) = 0;
    // Label83: "Welcome " + callsign.
    virtual void setWelcomeText(const QString& text) = 0;
    // Edit3: the keyer's CQ text.
    virtual void setCqText(const QString& text) = 0;
    // The unit variable MyCallsign.
    virtual void setMyCallsign(const QString& call) = 0;
    // Label98: the cluster connection status on the main window.
    virtual void setClusterStatus(const QString& text) = 0;
    // Preferences > General Configure: the station configuration, where the
    // operator sets the callsign the cluster logs in with.
    virtual void openStationConfiguration() {}
    // HomeGrid.
    virtual QString homeGrid() const { return {}; }
    // The cluster window's home square edit stores into HomeGrid.
    virtual void setHomeGrid(const QString&) {}
    // MyCallsign.
    virtual QString myCallsign() const { return callsignCaption().trimmed(); }
    // RadioGroup8, the receiver: 0 VFO A, 1 VFO B, 2 MEM (-1 none).
    virtual int receiverItem() const { return 0; }
    // Image5, the main window's small world picture: shows `picture`.
    virtual void showSmallWorldMap(const QImage&) {}
    // Label11: the operating frequency in MHz, "." as decimal separator.
    virtual QString operatingFrequencyCaption() const { return {}; }
};

}  // namespace zent
