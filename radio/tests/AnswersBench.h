#pragma once
// A created main window whose answers a test feeds straight into the port's
// splitters (the simulated radio stays silent unless a test lets it talk).
// Controls whose handlers belong to the front panel get stand-ins that do
// what those handlers do towards the radio, so a test sees the commands an
// answer causes.
#include "Bench.h"
#include "FreqWindows.h"

#include <QStringList>

#include <string>

namespace radio::test {

// An IF answer of the TS-2000 layout: frequency, step, offset, RIT, XIT,
// memory digits, TX, mode, function, the rest.
inline std::string IfTs2000(const std::string& freq = "00014195000", const std::string& offset = "+00150",
                            char rit = '0', char xit = '0', char tx = '0', char mode = '2', char fn = '0') {
    return "IF" + freq + "0000" + offset + rit + xit + "000" + tx + mode + fn + "000000;";
}
// The TS-480/590 layout: a five-character step field and a five-character offset.
inline std::string IfTs480(const std::string& freq = "00014195000", const std::string& offset = "-0150",
                           char rit = '1', char xit = '0', char tx = '0', char mode = '3', char fn = '1') {
    return "IF" + freq + "00000" + offset + rit + xit + "000" + tx + mode + fn + "000000;";
}

class AnswersBench {
public:
    explicit AnswersBench(zent::sim::Model model = zent::sim::Model::TS2000, Link link = Link::Silent)
        : bench(model, link), m((bench.setRadioType(model == zent::sim::Model::TS480 ? 4 : 0), bench.create(),
                                 bench.main())) {
        m.OnItem1 = [this](const QString& t) { item1.append(t); };
        m.PlaySound = [this](const QString& f) { sounds.append(f); };
        // The MODE and RECEIVER selectors and the power slider, as their own
        // handlers act towards the radio.
        m.RadioGroup2->OnClick = [this] {
            ++modeClicks;
            static const char* kMd[] = {"MD2;", "MD1;", "MD3;", "MD4;", "MD5;", "MD6;"};
            const int i = m.RadioGroup2->itemIndex();
            if (i >= 0 && i < 6) m.ComPort1->writeStr(QByteArray(kMd[i]));
        };
        m.RadioGroup8->OnClick = [this] { ++receiverClicks; };
        m.RadioGroup9->OnClick = nullptr;
        m.RadioGroup10->OnClick = nullptr;
        m.TrackBar4->OnChange = [this] {
            const QString v = QString::number(m.TrackBar4->position()).rightJustified(3, QLatin1Char('0'));
            m.Label50->setCaption(v);
            m.ComPort1->writeStr(QStringLiteral("PC%1;").arg(v));
        };
        // The frequency window's digits.
        freqSpin = bench.windows->FreqSpinForm->Edit1;
        // As START leaves it: the S-meter answers are handled.
        m.CSm0Packet.setStartString("SM0");
        item1.clear();
        bench.mark();
    }

    // The answer's handler runs, then (as the event loop would) the
    // follow-ups it scheduled.
    void feed(const std::string& answer) {
        m.ComPort1->packets().feed(QByteArray::fromStdString(answer));
        bench.clock.runScheduled();
    }
    void mark() { bench.mark(); }
    Transcript sent() const { return bench.sent(); }
    Windows& windows() { return *bench.windows; }
    zent::VirtualClock& clock() { return bench.clock; }

    Bench bench;
    TPktForm1& m;
    QStringList item1;
    QStringList sounds;
    int modeClicks = 0;
    int receiverClicks = 0;
    zent::Edit* freqSpin = nullptr;
};

} // namespace radio::test
