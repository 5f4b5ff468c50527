#pragma once
// What the memory tools (the spreadsheet, the .2k0 tool, the repeater CSV
// tool) need of the radio control program's main window: its serial port,
// its store of the last memory-read answer, and its repeater sheet. The main
// window's side implements it; tests use a recording fake.
#include "FreqText.h"

#include <QString>

namespace zent { class StringGrid; }

namespace radiotools {

class MemoryToolsLink {
public:
    virtual ~MemoryToolsLink() = default;

    // ComPort1->WriteStr: one whole CAT command. False when the port could
    // not take it (closed or failed).
    virtual bool writeStr(const QString& cmd) = 0;
    // MemoryAnswer: the last MR answer without its ";" (empty for none), and
    // clearing it before a read so a stale answer is never taken.
    virtual QString memoryAnswer() const = 0;
    virtual void clearMemoryAnswer() = 0;
    // The frequencies the connected radio tunes.
    virtual zent::FreqRange catRange() const { return zent::kTs2000CatRange; }

    // StringGrid4: the repeater sheet, and bringing its page (TabSheet13) to the front.
    virtual zent::StringGrid* repeaterGrid() = 0;
    virtual void showRepeaterPage() = 0;
};

} // namespace radiotools
