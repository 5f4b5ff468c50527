// A node that floods the cluster window with spots (a busy contest's
// "show/dx", a reconnect backlog): every line is handled, in the order sent,
// the lists keep their bound, and the event loop turns between the shares of
// the flood so the window keeps answering.
#include "ClusterFixture.h"
#include "DisplayWindow1.h"
#include "TestData.h"

#include <QRegularExpression>
#include <QTimer>

using namespace zent;
using namespace zent::test;

namespace {

// Spot `n` of a flood: its number is in the DX call.
std::string numberedSpot(int n) {
    return spot("14025.0", QStringLiteral("JA%1").arg(n, 5, 10, QLatin1Char('0')).toStdString());
}

QByteArray flood(int from, int count) {
    QByteArray bytes;
    for (int n = from; n < from + count; ++n) bytes += QByteArray::fromStdString(numberedSpot(n)) + "\r\n";
    return bytes;
}

int numberOf(const QString& line) {
    static const QRegularExpression re(QStringLiteral("JA(\\d{5})"));
    const auto m = re.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

int lastNumber(const ListBox* box) { return box->count() ? numberOf(box->itemText(box->count() - 1)) : -1; }

// The spot numbers of `lines`, each expected one after the other from `first`.
void expectConsecutive(const QStringList& lines, int first) {
    for (int i = 0; i < lines.size(); ++i)
        ASSERT_EQ(numberOf(lines[i]), first + i) << "line " << i << ": " << lines[i].toStdString();
}

class ClusterFlood : public ClusterWindow {
protected:
    // Waits until spot `last` is in the list, noting at every turn of the
    // event loop how far the list had come.
    bool waitForSpot(int last) {
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] { seen.push_back(lastNumber(form().ListBox2)); });
        probe.start();
        const bool ok = waitFor([&] { return lastNumber(form().ListBox2) == last; }, 60000);
        probe.stop();
        return ok;
    }
    std::vector<int> seen;
};

}  // namespace

TEST_F(ClusterFlood, EverySpotArrivesInOrderWithinTheBoundWhileTheLoopTurns) {
    constexpr int kSpots = 12000;
    form().CheckBox8->setChecked(true);   // "Window ?": the DX Spots window follows the list
    login();
    node.send(flood(0, kSpots));
    ASSERT_TRUE(waitForSpot(kSpots - 1));

    const int bound = TDXNMainForm::kMaxListLines;
    const QStringList spots = form().ListBox2->items();
    ASSERT_EQ(spots.size(), bound);
    expectConsecutive(spots, kSpots - bound);
    EXPECT_EQ(form().ListBox2->itemIndex(), bound - 1);   // "Auto Scroll" shows the newest
    EXPECT_EQ(form().memRcvMessage->lines(), spots);      // the traffic view has the same lines
    EXPECT_EQ(display.ListBox1->items(), spots);
    EXPECT_EQ(display.ListBox1->itemIndex(), bound - 1);
    EXPECT_EQ(form().queuedLines(), 0u);
    EXPECT_EQ(form().Label18->caption(), QStringLiteral("JA%1").arg(kSpots - 1));

    // The loop turned all along: never more than a turn's share of lines
    // (with one turn of slack) went into the list between two turns.
    int turnsWhileFilling = 0, worstStep = 0, before = -1;
    for (int n : seen) {
        if (n >= 0 && n < kSpots - 1) ++turnsWhileFilling;
        worstStep = std::max(worstStep, n - before);
        before = n;
    }
    EXPECT_GE(turnsWhileFilling, kSpots / (2 * TDXNMainForm::kLinesPerTurn));
    EXPECT_LE(worstStep, 2 * TDXNMainForm::kLinesPerTurn);
}

TEST_F(ClusterFlood, LinesSentJustBeforeTheNodeClosesAreAllHandled) {
    login();
    node.send(flood(0, 3000));
    node.peer->disconnectFromHost();   // after the bytes written so far
    ASSERT_TRUE(waitForSpot(2999));
    expectConsecutive(form().ListBox2->items(), 0);
    EXPECT_TRUE(waitFor([&] { return form().StatusBar1->panelText(0).startsWith(QLatin1String("Disconnected.")); }));
}

TEST_F(ClusterFlood, AutoScrollDecidesWhetherTheNewestLineIsShown) {
    struct Case {
        bool autoScroll, alarm;
        bool showsNewest;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "auto scroll " << c.autoScroll << ", alarm " << c.alarm);
        form_.reset();
        node.peer = nullptr;
        form().SCheckBox9->setChecked(c.autoScroll);
        form().CheckBox5->setChecked(c.alarm);
        form().BitBtn1->click();
        ASSERT_TRUE(waitFor([&] { return node.peer != nullptr; }));
        feed(numberedSpot(0));
        form().ListBox2->setItemIndex(0);   // the operator reads a line
        node.send(flood(1, 1500));
        ASSERT_TRUE(waitForSpot(1500));
        expectConsecutive(form().ListBox2->items(), 0);
        EXPECT_EQ(form().ListBox2->itemIndex(), c.showsNewest ? 1500 : 0);
    }
}
