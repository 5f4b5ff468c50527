#include "ClusterLink.h"

#include "QORpktMain.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace radio {

namespace {
// Controls that belong to areas of the main window still being filled in
// are looked up by name; while one is absent its value has nowhere to go.
template <class T>
T* control(TPktForm1& main, const char* name) {
    return main.findChild<T*>(QLatin1String(name));
}
} // namespace

void ClusterLink::writeStr(const QString& cmd) {
    if (main_.ComPort1) main_.ComPort1->writeStr(cmd);
}

zent::FreqRange ClusterLink::catRange() const {
    // Types above 3 are the TS-480/590, which stop at 6 m.
    return main_.state.RadioType > 3 ? zent::kTs480CatRange : zent::kTs2000CatRange;
}

QString ClusterLink::callsignCaption() const { return main_.Label32->caption(); }

void ClusterLink::setCallsignCaption(const QString& call) { main_.Label32->setCaption(call); }

void ClusterLink::setWelcomeText(const QString& text) { main_.Label83->setCaption(text); }

void ClusterLink::setCqText(const QString& text) {
    if (auto* e = control<zent::Edit>(main_, "Edit3")) e->setText(text);
}

void ClusterLink::setMyCallsign(const QString& call) { main_.state.MyCallsign = call; }

void ClusterLink::setClusterStatus(const QString& text) {
    if (auto* l = control<zent::Label>(main_, "Label98")) l->setCaption(text);
}

void ClusterLink::openStationConfiguration() { main_.Configure1Click(); }

QString ClusterLink::homeGrid() const { return main_.state.HomeGrid; }

void ClusterLink::setHomeGrid(const QString& grid) { main_.state.HomeGrid = grid; }

QString ClusterLink::myCallsign() const { return main_.state.MyCallsign; }

int ClusterLink::receiverItem() const { return main_.RadioGroup8 ? main_.RadioGroup8->itemIndex() : -1; }

void ClusterLink::showSmallWorldMap(const QImage& picture) {
    if (!main_.Image5) return;
    main_.Image5->setIcon(QIcon(QPixmap::fromImage(picture)));
    main_.Image5->setIconSize(picture.size());
}

QString ClusterLink::operatingFrequencyCaption() const { return main_.Label11->caption(); }

} // namespace radio
