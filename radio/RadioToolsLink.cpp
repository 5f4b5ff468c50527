#include "RadioToolsLink.h"

#include "QORpktMain.h"
#include "Station.h"

namespace radio {

bool RadioToolsLink::writeStr(const QByteArray& cmd) { return main_.ComPort1 && main_.ComPort1->writeStr(cmd); }

zent::Clock& RadioToolsLink::clock() { return station_.clock; }

int RadioToolsLink::radioType() const { return main_.state.RadioType; }

QString RadioToolsLink::stationFile(const QString& name) const { return station_.file(name); }

void RadioToolsLink::setKeyerButtonCaption(int index, const QString& caption) {
    if (index >= 0 && index < 6) main_.keyerButton(index)->setCaption(caption);
}

void RadioToolsLink::setKeyerButtonHint(int index, const QString& hint) {
    if (index >= 0 && index < 6) main_.keyerButton(index)->setToolTip(hint);
}

QString RadioToolsLink::lastMemoryAnswer() const { return main_.Edit10->text(); }

QString RadioToolsLink::operatingFrequency() const { return main_.Label11->caption(); }

QString RadioToolsLink::vfoAFrequency() const { return main_.answerControl<zent::Label>("Label1")->caption(); }

QString RadioToolsLink::vfoBFrequency() const { return main_.Label13->caption(); }

int RadioToolsLink::modeSelector() const { return main_.RadioGroup2->itemIndex(); }

int RadioToolsLink::receiverSelector() const { return main_.RadioGroup8->itemIndex(); }

QString RadioToolsLink::currentModeText() const { return main_.state.CurrentModeText; }

void RadioToolsLink::setCurrentModeText(const QString& text) { main_.state.CurrentModeText = text; }

QString RadioToolsLink::voxText() const { return main_.state.VoxText; }

QString RadioToolsLink::powerText() const { return main_.state.PowerText; }

void RadioToolsLink::setCaptureActive(bool on) { main_.state.CaptureActive = on; }

void RadioToolsLink::setExternalMemoryRow(int row, const QStringList& cells) {
    if (row < 0 || row >= main_.StringGrid2->rowCount()) return;
    for (int c = 0; c < cells.size() && c < main_.StringGrid2->colCount(); ++c) main_.StringGrid2->setCells(c, row, cells[c]);
}

void RadioToolsLink::uncheckSlideRule() { main_.answerControl<zent::CheckBox>("SCheckbox8")->setChecked(false); }

QRect RadioToolsLink::mainWindowFrame() const { return main_.frameGeometry(); }

} // namespace radio
