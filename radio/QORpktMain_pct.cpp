// The P.C.T. tab: with packet-cluster tuning on ("CM1;") the radio reports
// every spot of the cluster node its sub receiver hears as a "PK" answer.
// Spots inside the chosen bands are listed once each, named by the prefix
// tree, announced, and a double-click tunes the receiving VFO to one.
#include "QORpktMain.h"
#include "QORpktPanel.h"
#include "QORpktStationTools.h"

#include "PrefixTree.h"
#include "SapiMarkup.h"
#include "Station.h"

#include <QGridLayout>
#include <QGroupBox>

namespace radio {

namespace {

// Falls back to a point when the locale gives no separator. Otherwise only the first character
// counts, so "," yields a comma. Both the spot parser and the tune command take their separator
// from here, which keeps reading and writing of frequencies in step.
char decimalSep(const PktState& s) { return s.LocaleDecimalSep.isEmpty() ? '.' : s.LocaleDecimalSep.at(0).toLatin1(); }

QString entityOf(const QString& call) {
    return QString::fromStdU16String(qordx::DXCheckToLabel(call.toStdU16String()));
}

QString boundLabel(int64_t hz) { return QString::fromStdString(tools::BoundText(hz)) + QStringLiteral(" MHz"); }

} // namespace

// Builds the tab, then hooks up the handlers once every control they touch exists. ComboBox1,
// ComboBox2, Label90 and Label126 are used here without being created, so they must exist before
// this runs.
void TPktForm1::bindPct() {
    zent::TabSheet* sheet = tabSheet(3);
    sheet->setToolTip(QStringLiteral("P.C.T. Panel"));
    auto* panel = new QGroupBox(QStringLiteral("Packet-Cluster Tuning"), sheet);
    panel->setObjectName(QStringLiteral("PctPanel"));
    sheet->layout()->addWidget(panel);
    auto* g = new QGridLayout(panel);

    Button36 = new zent::Button(QStringLiteral("Button36"), QStringLiteral("PCT OFF"), panel);
    Button36->setToolTip(QStringLiteral("P.C.T. on and off"));
    Button37 = new zent::Button(QStringLiteral("Button37"), QStringLiteral("Clear"), panel);
    Button37->setAccessibleName(QStringLiteral("Clear the spot list"));
    // These texts are also the keys the change handlers pass to BandBoundsOf, so rewording an
    // entry changes the lookup as well as the display.
    const QStringList bands = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2", "None"};
    ComboBox1->setItems(bands);
    ComboBox2->setItems(bands);
    ComboBox1->setPlaceholderText(QStringLiteral("Low"));
    ComboBox2->setPlaceholderText(QStringLiteral("High"));
    ComboBox1->setToolTip(QStringLiteral("Lowest Freq. Band Spot to Report"));
    ComboBox2->setToolTip(QStringLiteral("Highest Freq. Band to Report"));
    // Shows the bounds already in force, since no band is selected here and the change handlers
    // have not run.
    Label90->setCaption(boundLabel(PctLowHz));
    Label126->setCaption(boundLabel(PctHighHz));
    Label90->setAccessibleName(QStringLiteral("Lowest spot frequency"));
    Label126->setAccessibleName(QStringLiteral("Highest spot frequency"));
    ListBox4 = new zent::ListBox(QStringLiteral("ListBox4"), panel);
    ListBox4->setAccessibleName(QStringLiteral("DX Spots"));
    CheckBox1 = new zent::CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Enable DX Checking"), panel);
    CheckBox1->setChecked(true);
    CheckBox14 = new zent::CheckBox(QStringLiteral("CheckBox14"), QStringLiteral("Announce as posted"), panel);
    CheckBox14->setToolTip(QStringLiteral("Announce spots as posted."));
    Label10 = new zent::Label(QStringLiteral("Label10"), QStringLiteral("DXCC Country"), panel);
    Label10->setAccessibleName(QStringLiteral("DXCC Country"));
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, Label90, Label126}) w->setParent(panel);
    g->addWidget(Button36, 0, 0);
    g->addWidget(ComboBox1, 0, 1);
    g->addWidget(Label90, 0, 2);
    g->addWidget(ComboBox2, 0, 3);
    g->addWidget(Label126, 0, 4);
    g->addWidget(ListBox4, 1, 0, 1, 5);
    g->addWidget(new zent::Label(QStringLiteral("PctDoubleClickNote"),
                                 QStringLiteral("Double-click a DX Spot to go to frequency on active VFO."), panel),
                 2, 0, 1, 5);
    g->addWidget(CheckBox1, 3, 0);
    g->addWidget(CheckBox14, 3, 1);
    g->addWidget(Label10, 3, 2, 1, 2);
    g->addWidget(Button37, 3, 4);
    g->addWidget(new zent::Label(QStringLiteral("PctInstructions"),
                                 QStringLiteral("The sub radio must be set to your local DXCluster frequency and P.C.T. "
                                                "turned on; the radio then reports the spots it hears."),
                                 panel), 4, 0, 1, 5);
    g->addWidget(new zent::Label(QStringLiteral("PctNodesNote"),
                                 QStringLiteral("Local packet cluster nodes: see your national society's packet pages."),
                                 panel), 5, 0, 1, 5);

    chainTabOrder({Button36, ComboBox1, ComboBox2, ListBox4, CheckBox1, CheckBox14, Button37});

    Button36->OnClick = [this] { Button36Click(); };
    Button37->OnClick = [this] { Button37Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ListBox4->OnClick = [this] { ListBox4Click(); };
    ListBox4->OnDblClick = [this] { ListBox4DblClick(); };
    // Enter tunes too, so the list needs no mouse.
    ListBox4->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        // Other keys leave with their value untouched. Enter is zeroed once taken, marking it as
        // used up.
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        key = 0;
        ListBox4DblClick();
    };
    cPCTpacket.setOnPacket([this](const QByteArray& a) { cPCTpacketPacket(a); });
    PCT1->setToolTip(QStringLiteral("Toggle P.C.T."));
    // The menu action presses the button instead of calling the handler, so both routes share one
    // toggle.
    QObject::connect(PCT1, &QAction::triggered, this, [this] { Button36->click(); });
    PCT1->setEnabled(true);
}

// The caption and PctOn change only after the send succeeds. A failed send leaves both as they
// were, so the next click tries the same command again. The caption names the present state, not
// what a click will do.
void TPktForm1::Button36Click() {
    if (state.PctOn) {
        if (!send("CM0;")) return;
        Button36->setCaption(QStringLiteral("PCT OFF"));
        state.PctOn = false;
        return;
    }
    if (!send("CM1;")) return;
    // Runs only when switching on, after CM1 has been sent and while PctOn is still false.
    AutoInfoStep();
    Button36->setCaption(QStringLiteral("PCT ON"));
    state.PctOn = true;
}

// Takes just the low edge of the chosen band, while ComboBox2 supplies the high edge. Choosing 40
// here and 20 there accepts everything from the bottom of 40 to the top of 20. The bound is kept
// in Hz for filtering and copied to state in MHz, so 7000000 becomes 7.0. Rows already listed are
// not filtered again.
void TPktForm1::ComboBox1Change() {
    PctLowHz = tools::BandBoundsOf(ComboBox1->text().toStdString()).lowHz;
    state.PctLowMHz = double(PctLowHz) / 1e6;
    Label90->setCaption(boundLabel(PctLowHz));
}

void TPktForm1::ComboBox2Change() {
    PctHighHz = tools::BandBoundsOf(ComboBox2->text().toStdString()).highHz;
    state.PctHighMHz = double(PctHighHz) / 1e6;
    Label126->setCaption(boundLabel(PctHighHz));
}

// An answer that does not parse, or whose frequency is outside the bounds, adds nothing but still
// reaches the size check at the end.
void TPktForm1::cPCTpacketPacket(const QByteArray& str) {
    const auto spot = tools::ParsePk(str.toStdString(), decimalSep(state));
    if (spot && tools::InBounds(spot->hz, PctLowHz, PctHighHz)) {
        const QString line = QString::fromLatin1(spot->line());
        bool known = false;
        // Compares the whole row, not the callsign alone, so a station counts as new when any part
        // of its row differs. The search stops at the first match.
        for (int i = 0; i < ListBox4->count() && !known; ++i) known = ListBox4->itemText(i).trimmed() == line;
        if (!known) {
            ListBox4->addItem(line);
            // Callsigns come from the air: trimmed for the lookup, escaped for the voice.
            const QString call = QString::fromLatin1(spot->call).trimmed();
            // The lookup must precede the announcement, which speaks the country from Label10.
            if (CheckBox1->checked()) Label10->setCaption(entityOf(call));
            if (CheckBox14->checked())
                Say(zent::escapeOutside(Label10->caption()) + QLatin1Char('.') + QString::fromStdString(spot->freqText) +
                    QStringLiteral("Mhz ") + zent::escapeOutside(call));
            // Selecting the newest row also moves the index that the size check below reads.
            ListBox4->setItemIndex(ListBox4->count() - 1);
        }
    }
    // Tests the selected index, not the count. After an addition the index is count - 1, so with a
    // limit of 100 the 102nd row, at index 101, empties the list, itself included.
    if (ListBox4->itemIndex() > kSpotListLimit) ListBox4->clear();
}

// An index below zero means no row is selected.
void TPktForm1::ListBox4Click() {
    if (!CheckBox1->checked() || ListBox4->itemIndex() < 0) return;
    const QString line = ListBox4->itemText(ListBox4->itemIndex());
    // The list holds only text, so the callsign is recovered from the row itself.
    Label10->setCaption(entityOf(QString::fromStdString(tools::CallOfSpotLine(line.toLatin1().toStdString()))));
    // Country and row are joined before escaping, so both are covered. At most 50 characters of
    // the row are spoken.
    if (!line.isEmpty()) Say(zent::escapeOutside(Label10->caption() + line.left(50)));
}

// Serves both the double-click and Enter. The command is rebuilt from the row text, using the
// RadioGroup8 choice and the range for the current radio type. When no command results, nothing is
// sent and there is no pause.
void TPktForm1::ListBox4DblClick() {
    if (ListBox4->itemIndex() < 0) return;
    const QString line = ListBox4->itemText(ListBox4->itemIndex());
    const auto command = tools::SpotTuneCommand(line.toLatin1().toStdString(), RadioGroup8->itemIndex() == 1,
                                                decimalSep(state), panel::RangeForRadioType(state.RadioType));
    if (!command) return;
    sendQuiet(QByteArray::fromStdString(*command));
    station_.clock.pause(20);
}

// Leaves PctOn and the band bounds alone, so spots keep arriving. Duplicates are checked only
// against the list, so a spot seen before the clear is listed, and if enabled announced, again.
void TPktForm1::Button37Click() {
    ListBox4->clear();
    Label10->setCaption(QString());
}

} // namespace radio
