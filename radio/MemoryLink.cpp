#include "MemoryLink.h"

#include "QORpktMain.h"
#include "QORpktPanel.h"

namespace radio {

bool MemoryLink::writeStr(const QString& cmd) { return main_.ComPort1 && main_.ComPort1->writeStr(cmd); }

QString MemoryLink::memoryAnswer() const { return main_.state.MemoryAnswer; }

void MemoryLink::clearMemoryAnswer() { main_.state.MemoryAnswer.clear(); }

zent::FreqRange MemoryLink::catRange() const { return panel::RangeForRadioType(main_.state.RadioType); }

zent::StringGrid* MemoryLink::repeaterGrid() { return main_.StringGrid4; }

void MemoryLink::showRepeaterPage() {
    main_.PageControl1->setActivePage(main_.tabSheet(13));
    main_.show();
    main_.raise();
}

} // namespace radio
