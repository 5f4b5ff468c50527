#pragma once
// The memory tools' view of the main window: its CAT port, its store of the
// last memory answer and its repeater sheet.
#include "MemoryToolsLink.h"

namespace radio {

class TPktForm1;

class MemoryLink final : public radiotools::MemoryToolsLink {
public:
    explicit MemoryLink(TPktForm1& main) : main_(main) {}

    bool writeStr(const QString& cmd) override;
    QString memoryAnswer() const override;
    void clearMemoryAnswer() override;
    zent::FreqRange catRange() const override;
    zent::StringGrid* repeaterGrid() override;
    void showRepeaterPage() override;

private:
    TPktForm1& main_;
};

} // namespace radio
