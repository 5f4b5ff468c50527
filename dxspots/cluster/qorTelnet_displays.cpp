// The DX cluster window's listing tabs as displays: their headers and
// "Clear" buttons, the forecast summary in the status bar and tuning from a
// line of a show-DX listing.
#include "qorTelnet.h"

#include "Clock.h"
#include "MainWindowLink.h"
#include "qorTelnetCommands.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zent {

namespace {
QVBoxLayout* sheetLayout(TabSheet* sheet) { return static_cast<QVBoxLayout*>(sheet->layout()); }

// Line `n` of a memo as the node's bytes; empty past the end.
std::string memoLine(const Memo* memo, int n) {
    const QTextBlock b = memo->document()->findBlockByNumber(n);
    return b.isValid() ? b.text().toLatin1().toStdString() : std::string();
}
}  // namespace

void TDXNMainForm::bindDisplays() {
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Clear"), Sheets[0]);
    Button3->setAccessibleName(QStringLiteral("Clear Telnet Traffic"));
    sheetLayout(Sheets[0])->insertWidget(0, new Label(QStringLiteral("Panel1"), QStringLiteral("Telnet Traffic"), Sheets[0]));
    sheetLayout(Sheets[0])->addWidget(Button3, 0, Qt::AlignLeft);

    Panel7 = new Label(QStringLiteral("Panel7"), Sheets[9]);
    Panel7->setTextFormat(Qt::PlainText);
    sheetLayout(Sheets[9])->insertWidget(0, Panel7);
    Button23 = new Button(QStringLiteral("Button23"), QStringLiteral("Clear"), Sheets[9]);
    Button23->setAccessibleName(QStringLiteral("Clear Propagation"));
    Memo1->setFont(QFont(QStringLiteral("Courier")));

    Panel8 = new Label(QStringLiteral("Panel8"),
                       QStringLiteral("      Freq          Station                 Date         Time                "
                                      "Comments                              Logger"),
                       Sheets[10]);
    sheetLayout(Sheets[10])->insertWidget(0, Panel8);
    Button27 = new Button(QStringLiteral("Button27"), QStringLiteral("Clear"), Sheets[10]);
    Button27->setAccessibleName(QStringLiteral("Clear Latest Spots"));

    Button50 = new Button(QStringLiteral("Button50"), QStringLiteral("Clear"), Sheets[13]);
    Button50->setAccessibleName(QStringLiteral("Clear AR-Cluster Messages"));
    sheetLayout(Sheets[13])->addWidget(Button50, 0, Qt::AlignLeft);
    QFont bold(QStringLiteral("Courier New"));
    bold.setBold(true);
    Memo6->setFont(bold);

    for (auto [view, name] : {std::pair{memRcvMessage, "Telnet Traffic"}, std::pair{Memo1, "Propagation"},
                              std::pair{Memo2, "Latest Spots"}, std::pair{Memo6, "AR-Cluster Messages"}})
        view->setAccessibleName(QLatin1String(name));

    // What each status panel shows, told when the pointer rests on it.
    static const char* const kPanelHints[] = {"DXSpider Connection Status", "Solar Flux / Conditioins",
                                              " DXCC Identification based on cty.dat"};
    for (int i = 0; i < 3; ++i)
        if (auto* panel = StatusBar1->findChild<QLabel*>(StatusBar1->objectName() + QStringLiteral("_Panel%1").arg(i)))
            panel->setToolTip(QLatin1String(kPanelHints[i]));

    Button3->OnClick = [this] { memRcvMessage->clear(); };
    Button50->OnClick = [this] { Memo6->clear(); };
    Button23->OnClick = [this] { Memo1->clear(); };
    Button27->OnClick = [this] { Memo2->clear(); };
    Memo1->OnChange = [this] { Memo1Change(); };
    Memo2->OnChange = [this] { Memo2Change(); };
    // Run once the memo has put its caret on the double-clicked line.
    Memo2->OnDblClick = [this] { QMetaObject::invokeMethod(this, [this] { Memo2DblClick(); }, Qt::QueuedConnection); };
}

void TDXNMainForm::Memo1Change() {
    const ForecastKind kind = WwvRequested ? ForecastKind::Wwv : WcyRequested ? ForecastKind::Wcy : ForecastKind::None;
    if (const auto summary =
            forecastSummary(memoLine(Memo1, 0), memoLine(Memo1, 1), memoLine(Memo1, 2), memoLine(Memo1, 3), kind))
        StatusBar1->setPanelText(1, QString::fromLatin1(summary->c_str()));
    Memo1->verticalScrollBar()->setValue(0);
}

void TDXNMainForm::Memo2Change() { Memo2->verticalScrollBar()->setValue(0); }

void TDXNMainForm::Memo2DblClick() {
    const auto cmd = ListingFrequencyToFA(memoLine(Memo2, Memo2->textCursor().blockNumber()), s_.main.catRange());
    if (!cmd) return;
    s_.main.writeStr(QString::fromLatin1(cmd->c_str()));
    s_.clock.pause(10);
}

}  // namespace zent
