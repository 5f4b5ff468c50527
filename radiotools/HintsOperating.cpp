/*
 * Builds a small stay-on-top tool window filled by a read-only memo and loads the text inside the
 * constructor, so the file is looked at once for each window built.
 */
#include "HintsOperating.h"

#include "AnsiText.h"
#include "Station.h"

#include <QVBoxLayout>

namespace radio {

namespace {
// Far more than any instructions text; a larger file is no instructions file.
constexpr qint64 kInstructionsLimit = 4 * 1024 * 1024;
}

TOperatingHintBox::TOperatingHintBox(Station& station, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("OperatingHintBox"));
    setWindowTitle(QStringLiteral("Operating Hints"));
    resize(319, 274);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new zent::Memo(QStringLiteral("Memo1"), this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Operating Hints"));
    layout->addWidget(Memo1);
    // The result is tested as a whole: without a value the memo stays empty, the operator gets a
    // message, and construction still completes, so the caller has a usable window either way.
    const auto lines = zent::readAnsiLines(station.file(QStringLiteral("Instructions.txt")), kInstructionsLimit);
    if (lines)
        Memo1->setLines(*lines);
    else
        station.dialogs.information({}, QStringLiteral("Instructions file is missing."));
}

} // namespace radio
