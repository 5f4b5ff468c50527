/*
 * Turns the controls of a tabbed tool window into command strings for a radio and sends them
 * through the main window's serial port. The constructor builds the pages first, because loading
 * the two saved frequency lists and hiding what a radio type lacks both touch controls of those
 * pages. Operator changes run through handler() and then writeSetting() or a command builder, and
 * end in write(), or in send() where a failure is to be shown. The refresh buttons go the other
 * way: they read the main window's menu grid and set the controls while reported_ is true, so that
 * a value coming from the radio is not sent back to it.
 */
#include "moreinput.h"

#include "Accessibility.h"
#include "AnsiText.h"
#include "AtomicFile.h"
#include "MoreInputCommands.h"
#include "QORpktMain.h"
#include "QORpktMainHelpers.h"
#include "QORpktMenu.h"
#include "Station.h"
#include "Windows.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace radio {

namespace {

// 64 * 1024 is 65536, the bound LoadList hands to readAnsiLines for a list file. When that call
// yields no lines, LoadList reports the file as unreadable and leaves the list empty.
constexpr qint64 kListFileLimit = 64 * 1024;

// The conversion reads the bytes as UTF-8, which matches the toStdString() calls that go the other
// way, so a text survives the trip through the command builders unchanged.
QString q(const std::string& s) { return QString::fromStdString(s); }

QStringList qList(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& i : items) out << q(i);
    return out;
}

// A page whose contents scroll when the window is smaller than they are.
QGridLayout* pageGrid(zent::PageControl* pages, zent::TabSheet* sheet) {
    // The sheet itself holds nothing but the scroll area. Callers receive the grid of the inner
    // body and take its parentWidget() as the parent for the page's controls; a control parented
    // to the sheet instead would not scroll with the rest.
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(sheet);
    // Without this the body would keep its own size and not widen along with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    pages->addSheet(sheet);
    return new QGridLayout(body);
}

// With columns left at 0 each item gets a column of its own, so the group is one row; 1 stacks the
// items, and the twelve sub volume steps pass 6. The name matters beyond display: refreshFromMenu
// finds the control by it and looks up the menu item under the same string.
zent::RadioGroup* group(const char* name, const char* caption, const QStringList& items, QWidget* parent,
                        int columns = 0) {
    auto* g = new zent::RadioGroup(QString::fromLatin1(name), parent);
    g->setCaption(QString::fromLatin1(caption));
    g->setItems(items);
    g->setColumns(columns > 0 ? columns : int(items.size()));
    return g;
}

// The caption is stored as the tool tip, and that text is used again later. buildRxPreferences
// copies it into the label beside the slider, and adaptToRadioType finds the labels to hide by
// comparing their text with the tool tip, so the two must stay equal.
zent::TrackBar* slider(const char* name, const char* caption, int min, int max, QWidget* parent) {
    auto* t = new zent::TrackBar(QString::fromLatin1(name), parent);
    t->setOrientation(Qt::Horizontal);
    t->setRange(min, max);
    t->setToolTip(QString::fromLatin1(caption));
    return t;
}

zent::CheckBox* box(const char* name, const char* caption, QWidget* parent) {
    return new zent::CheckBox(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
}

// Pass nullptr for accessible when the caption says enough by itself. The one-letter buttons "W"
// and "A" need the longer text, which serves both screen readers and the tool tip.
zent::Button* button(const char* name, const char* caption, const char* accessible, QWidget* parent) {
    auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
    if (accessible) {
        b->setAccessibleName(QString::fromLatin1(accessible));
        b->setToolTip(QString::fromLatin1(accessible));
    }
    return b;
}

zent::Label* label(const char* name, const char* caption, QWidget* parent) {
    return new zent::Label(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
}

const QStringList kOffOn = {QStringLiteral("OFF"), QStringLiteral("ON")};
const QStringList kDelays = {QStringLiteral("OFF"), QStringLiteral("10ms"), QStringLiteral("25ms")};
// The leading zeros are needed, because the SKY COMMAND setup buttons paste the text straight into
// a command: "010" becomes "PC010;".
const QStringList kPowers = {QStringLiteral("005"), QStringLiteral("010"), QStringLiteral("015"), QStringLiteral("020")};

// The controls the receive and antenna refresh fills, in its order.
constexpr std::initializer_list<const char*> kRxRefresh = {
    "CheckBox7",    "RadioGroup12", "TrackBar2",    "TrackBar12",   "TrackBar13",   "RadioGroup10",
    "RadioGroup11", "RadioGroup13", "RadioGroup14", "RadioGroup15", "CheckBox8",    "CheckBox10",
    "CheckBox9",    "CheckBox11",   "CheckBox12",   "CheckBox6",    "CheckBox3",    "CheckBox13",
    "RadioGroup18", "RadioGroup16", "RadioGroup17", "TrackBar15",   "TrackBar14"};
// The order counts when a menu cell holds no number: refreshFromMenu stops at that name, so the
// controls listed before it are already updated and those after it keep their old state.
constexpr std::initializer_list<const char*> kEnvironment = {
    "RadioGroup22", "RadioGroup25", "RadioGroup24", "RadioGroup32", "RadioGroup31", "RadioGroup23",
    "RadioGroup26", "RadioGroup27", "RadioGroup28", "RadioGroup33", "RadioGroup29", "RadioGroup30"};
// These are only the plain option groups of the SKY COMMAND page. Button15Click reads the ID code,
// the tone and the callsigns separately, since they need splitting, an index shift or text
// handling.
constexpr std::initializer_list<const char*> kSkyGroups = {"RadioGroup2", "RadioGroup4", "RadioGroup5",
                                                           "RadioGroup6", "RadioGroup7", "RadioGroup20"};

// askSkyCommand puts the name of the setting in place of %1. A new text must keep that one
// placeholder.
const char* const kAskSky = "See the HELP file under SKY COMMAND topic.  \r\n"
                            "Sub radio must be turned on and to a ham band to set the %1. \r\n"
                            " Do you wish to continue?";
const char* const kPctFirst = "Turn off PCT first please.";
// Ends each text line the two TNC buttons send, line feed first and carriage return second.
const QByteArray kLfCr("\n\r");

} // namespace

// The main window may be absent here: main() is then null, radioType() gives 0 and LoadList skips
// the main window's list. The radio type is applied last, with the value known at this moment,
// because it hides controls on several finished pages.
TzentControl2::TzentControl2(Station& station, Windows& windows, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), station_(station), windows_(windows) {
    setObjectName(QStringLiteral("zentControl2"));
    setWindowTitle(QStringLiteral("Utilities"));
    resize(714, 258);
    auto* layout = new QVBoxLayout(this);
    MainPage = new zent::PageControl(QStringLiteral("MainPage"), this);
    layout->addWidget(MainPage);
    buildQuickEntry();
    buildRxPreferences();
    TabSheet6 = new zent::TabSheet(QStringLiteral("TabSheet6"), QStringLiteral("Satellites && Repeater"));
    QGridLayout* sat = pageGrid(MainPage, TabSheet6);
    int r = 0;
    for (const char* panel : {"Satellites", "Future Feature", "DTMF etc."})
        sat->addWidget(new QLabel(QString::fromLatin1(panel)), r++, 0);
    MainPage->setTabVisible(TabSheet6, false);
    TabSheet6->setEnabled(false);
    buildAntennas();
    buildEnvironment();
    buildSkyCommand();
    buildAutoMode();
    MainPage->OnChange = [this] {
        // Leaving the quick-entry page locks the amplifier delays again.
        if (MainPage->activePage() != TabSheet4) CheckBox2->setChecked(false);
        // Each visit to the SKY COMMAND page puts the four setup boxes back on their second entry,
        // so an earlier choice is not kept. For the two power boxes that entry is "010".
        if (MainPage->activePage() == TabSheet2)
            for (zent::ComboBox* c : {ComboBox2, ComboBox5, ComboBox4, ComboBox1}) c->setItemIndex(1);
    };

    // A list file that does not exist yet gives an empty list without a message, so a first start
    // stays quiet.
    LoadList(false);
    LoadList(true);
    adaptToRadioType();
}

// ---- pages -----------------------------------------------------------------------------

void TzentControl2::buildQuickEntry() {
    TabSheet4 = new zent::TabSheet(QStringLiteral("TabSheet4"), QStringLiteral("Quick Entry && Acc."));
    QGridLayout* g = pageGrid(MainPage, TabSheet4);
    QWidget* p = g->parentWidget();
    auto* label1 = label("Label1", "Main VFO frequencies", p);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), p);
    ListBox1->setAccessibleName(QStringLiteral("Main VFO frequencies"));
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), p);
    // The start texts are set before any handler is attached, and typing alone sends nothing; a
    // frequency goes out only by the W button, Enter or a double click in the list.
    Edit1->setText(QStringLiteral("14.195"));
    Edit1->setAccessibleName(QStringLiteral("Main VFO frequency, MHz"));
    Button6 = button("Button6", "W", "Write to the main VFO", p);
    Button8 = button("Button8", "A", "Add to the main VFO list", p);
    Button1 = button("Button1", "Save", "Save the main VFO list", p);
    Button4 = button("Button4", "Load", "Load the main VFO list", p);
    Label3 = label("Label3", "Sub-Receiver simplex frequencies", p);
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), p);
    ListBox2->setAccessibleName(QStringLiteral("Sub-Receiver simplex frequencies"));
    Edit2 = new zent::Edit(QStringLiteral("Edit2"), p);
    Edit2->setText(QStringLiteral("144.093"));
    Edit2->setAccessibleName(QStringLiteral("Sub-Receiver frequency, MHz"));
    Button7 = button("Button7", "W", "Write to the sub receiver", p);
    Button9 = button("Button9", "A", "Add to the sub-receiver list", p);
    Button2 = button("Button2", "Save", "Save the sub-receiver list", p);
    Button5 = button("Button5", "Load", "Load the sub-receiver list", p);
    for (zent::ListBox* l : {ListBox1, ListBox2}) l->setMaximumHeight(110);

    g->addWidget(label1, 0, 0, 1, 4);
    g->addWidget(ListBox1, 1, 0, 1, 4);
    g->addWidget(Edit1, 2, 0);
    g->addWidget(Button6, 2, 1);
    g->addWidget(Button8, 2, 2);
    g->addWidget(Button1, 3, 0);
    g->addWidget(Button4, 3, 1);
    g->addWidget(Label3, 0, 4, 1, 4);
    g->addWidget(ListBox2, 1, 4, 1, 4);
    g->addWidget(Edit2, 2, 4);
    g->addWidget(Button7, 2, 5);
    g->addWidget(Button9, 2, 6);
    g->addWidget(Button2, 3, 4);
    g->addWidget(Button5, 3, 5);

    TrackBar12 = slider("TrackBar12", "DRU-3A Volume", 0, 9, p);
    TrackBar13 = slider("TrackBar13", "VS-3 Volume", 0, 9, p);
    TrackBar1 = slider("TrackBar1", "Playback channel: Off  CH1 CH2 CH3", 0, 3, p);
    g->addWidget(TrackBar12, 4, 0, 1, 3);
    g->addWidget(TrackBar13, 4, 4, 1, 3);
    g->addWidget(TrackBar1, 5, 0, 1, 3);

    auto* delays = new QGroupBox(QStringLiteral("Linear Amp Control Delay"), p);
    delays->setObjectName(QStringLiteral("GroupBox1"));
    auto* dl = new QGridLayout(delays);
    CheckBox2 = box("CheckBox2", "Activate", delays);
    RadioGroup10 = group("RadioGroup10", "HF", kDelays, delays);
    RadioGroup11 = group("RadioGroup11", "50 MHz", kDelays, delays);
    RadioGroup13 = group("RadioGroup13", "144 MHz", kDelays, delays);
    RadioGroup14 = group("RadioGroup14", "432 MHz", kDelays, delays);
    RadioGroup15 = group("RadioGroup15", "1.2 GHz", kDelays, delays);
    dl->addWidget(CheckBox2, 0, 0);
    // The count starts at 1 because the Activate box holds cell 0,0. With three columns, 1 and 2
    // fall in row 0, and 3, 4 and 5 go to row 1, columns 0 to 2.
    int c = 1;
    for (zent::RadioGroup* d : {RadioGroup10, RadioGroup11, RadioGroup13, RadioGroup14, RadioGroup15}) {
        dl->addWidget(d, c / 3, c % 3);
        ++c;
        // The delay groups start locked and follow the Activate box, so a stray click cannot
        // change an amplifier delay.
        d->setEnabled(false);
    }
    g->addWidget(delays, 6, 0, 1, 8);
    CheckBox10 = box("CheckBox10", "Transverter Freq Display ON", p);
    CheckBox8 = box("CheckBox8", "Fine Transmit Power Tuning ON", p);
    g->addWidget(CheckBox10, 7, 0, 1, 3);
    g->addWidget(CheckBox8, 7, 4, 1, 3);

    // Typing: digits and the decimal marks; editing keys stay usable.
    for (zent::Edit* e : {Edit1, Edit2})
        e->OnKeyPress = [](QChar& key) {
            // Setting the key to a null character drops it. Keys that print nothing, such as
            // Backspace, fail the isPrint() test and pass through. The filter looks at single
            // characters only, so a text like "14..2" can still be typed and is left to the
            // command builder to judge.
            if (!key.isDigit() && key != QLatin1Char('.') && key != QLatin1Char(',') && key.isPrint()) key = QChar();
        };
    Edit1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            // Enter goes through the button's own click, so the text meets the same checks as with
            // W.
            Button6->click();
        }
    };
    Edit2->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Button7->click();
        }
    };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button1->OnClick = [this] { SaveList(false); };
    Button2->OnClick = [this] { SaveList(true); };
    Button4->OnClick = [this] { LoadList(false); };
    Button5->OnClick = [this] { LoadList(true); };
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    ListBox2->OnDblClick = [this] { ListBox2DblClick(); };

    TrackBar12->OnChange = handler([this] { writeSetting("TrackBar12", std::to_string(TrackBar12->position())); });
    TrackBar13->OnChange = handler([this] { writeSetting("TrackBar13", std::to_string(TrackBar13->position())); });
    // Position 0 is Off and 1 to 3 are the playback channels, as the slider's caption lists them.
    TrackBar1->OnChange = handler([this] { write(radiotools::PlaybackChannelCommand(TrackBar1->position())); });
    // This box sends nothing to the radio, so it needs no handler() around it; it only locks or
    // frees the five delay groups.
    CheckBox2->OnClick = [this] {
        for (zent::RadioGroup* d : {RadioGroup10, RadioGroup11, RadioGroup13, RadioGroup14, RadioGroup15})
            d->setEnabled(CheckBox2->checked());
    };
    // The structured bindings are copied into the lambda by init-captures, as C++17 does not allow
    // capturing them directly. The copied pointer and string literal stay valid after the loop
    // ends, which a reference to the loop variables would not.
    for (auto [g2, name] : {std::pair{RadioGroup10, "RadioGroup10"}, std::pair{RadioGroup11, "RadioGroup11"},
                            std::pair{RadioGroup13, "RadioGroup13"}, std::pair{RadioGroup14, "RadioGroup14"},
                            std::pair{RadioGroup15, "RadioGroup15"}})
        g2->OnClick = handler([this, g2 = g2, name = name] { writeSetting(name, std::to_string(g2->itemIndex())); });
    CheckBox10->OnClick = handler([this] { writeSetting("CheckBox10", CheckBox10->checked() ? "1" : "0"); });
    CheckBox8->OnClick = handler([this] { writeSetting("CheckBox8", CheckBox8->checked() ? "1" : "0"); });
}

void TzentControl2::buildRxPreferences() {
    TabSheet5 = new zent::TabSheet(QStringLiteral("TabSheet5"), QStringLiteral("RX Preferences"));
    QGridLayout* g = pageGrid(MainPage, TabSheet5);
    QWidget* p = g->parentWidget();
    TrackBar4 = slider("TrackBar4", "Main Squelch", 0, 255, p);
    TrackBar5 = slider("TrackBar5", "Sub Squelch", 0, 255, p);
    TrackBar6 = slider("TrackBar6", "Manual Beat Canceller", 0, 63, p);
    TrackBar7 = slider("TrackBar7", "Noise Blanker Level", 0, 10, p);
    TrackBar8 = slider("TrackBar8", "Noise Reduction Level: Auto ... 20ms", 0, 10, p);
    TrackBar9 = slider("TrackBar9", "AGC ", 0, 20, p);
    Label9 = label("Label9", "OFF min       Max", p);
    TrackBar10 = slider("TrackBar10", "Auto Notch Level", 0, 4, p);
    TrackBar2 = slider("TrackBar2", "Beep Level", 0, 9, p);
    Label2 = label("Label2", "0", p);
    int r = 0;
    // The order of this list sets the grid rows: TrackBar4 is in row 0, TrackBar9 in row 5 and
    // TrackBar2 in row 7. The two labels placed below use rows 5 and 7 as fixed numbers, so moving
    // a slider in the list means moving its label too.
    for (zent::TrackBar* t : {TrackBar4, TrackBar5, TrackBar6, TrackBar7, TrackBar8, TrackBar9, TrackBar10, TrackBar2}) {
        g->addWidget(new QLabel(t->toolTip(), p), r, 0);
        g->addWidget(t, r, 1);
        ++r;
    }
    g->addWidget(Label9, 5, 2);
    g->addWidget(Label2, 7, 2);

    GroupBox5 = new QGroupBox(QStringLiteral("S - Meter Squelch"), p);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    auto* sq = new QVBoxLayout(GroupBox5);
    CheckBox7 = box("CheckBox7", "Squelch On", GroupBox5);
    RadioGroup12 = group("RadioGroup12", "Hang Time",
                         {QStringLiteral("OFF"), QStringLiteral("125"), QStringLiteral("250"), QStringLiteral("500")},
                         GroupBox5);
    sq->addWidget(CheckBox7);
    sq->addWidget(RadioGroup12);
    g->addWidget(GroupBox5, 0, 3, 3, 1);
    TrackBar16 = slider("TrackBar16", "Sub-receiver audio gain", 5, 255, p);
    // The start position is set while OnChange is still empty, so building the window does not
    // send a gain to the radio.
    TrackBar16->setPosition(50);
    g->addWidget(new QLabel(TrackBar16->toolTip(), p), 3, 3);
    g->addWidget(TrackBar16, 4, 3);
    // "Min", the numbers 2 to 11 and "Max" make twelve items, with indexes 0 to 11. The index, not
    // the number shown, goes to SubVolumeCommand: the item "2" is sent as index 1.
    QStringList volumes{QStringLiteral("Min")};
    for (int i = 2; i <= 11; ++i) volumes << QString::number(i);
    volumes << QStringLiteral("Max");
    RadioGroup19 = group("RadioGroup19", "Sub Radio Volume", volumes, p, 6);
    g->addWidget(RadioGroup19, 5, 3, 2, 1);
    CheckBox14 = box("CheckBox14", "FINE Function ON", p);
    Button23 = button("Button23", "Refresh", "Refresh the settings from the radio menu", p);
    g->addWidget(CheckBox14, 7, 3);
    g->addWidget(Button23, 8, 3);

    TrackBar4->OnChange = handler([this] { write(radiotools::SquelchCommand(false, TrackBar4->position())); });
    TrackBar5->OnChange = handler([this] { write(radiotools::SquelchCommand(true, TrackBar5->position())); });
    TrackBar6->OnChange = handler([this] { write(radiotools::BeatCancelCommand(TrackBar6->position())); });
    TrackBar7->OnChange = handler([this] { write(radiotools::NoiseBlankerCommand(TrackBar7->position())); });
    TrackBar8->OnChange = handler([this] { write(radiotools::NoiseReductionCommand(TrackBar8->position())); });
    // The command is built once and kept, so both writes carry the same position. Radios other
    // than the ts480() type get it twice. The slider runs from 0 to 20 here and is cut to 0 to 2
    // by adaptToRadioType for that type.
    TrackBar9->OnChange = handler([this] {
        const std::string c = radiotools::AgcCommand(TrackBar9->position());
        write(c);
        if (!ts480()) write(c);
    });
    TrackBar10->OnChange = handler([this] {
        write(radiotools::AutoNotchCommand(TrackBar10->position()));
        // Dragging the slider raises a stream of changes; the wait keeps 15 ms between one notch
        // command and whatever is sent next.
        pause(15);
    });
    // Not wrapped in handler(), because the number beside the slider must also follow when a
    // refresh moves it. Only the sending depends on reported_.
    TrackBar2->OnChange = [this] {
        Label2->setCaption(QString::number(TrackBar2->position()));
        if (!reported_) writeSetting("TrackBar2", std::to_string(TrackBar2->position()));
    };
    CheckBox7->OnClick = handler([this] { writeSetting("CheckBox7", CheckBox7->checked() ? "1" : "0"); });
    RadioGroup12->OnClick = handler([this] { writeSetting("RadioGroup12", std::to_string(RadioGroup12->itemIndex())); });
    TrackBar16->OnChange = handler([this] {
        // Here the wait comes before the command, so the gain is sent 30 ms after the change that
        // asked for it.
        pause(30);
        write(radiotools::SubGainCommand(TrackBar16->position()));
    });
    RadioGroup19->OnClick = handler([this] { write(radiotools::SubVolumeCommand(RadioGroup19->itemIndex())); });
    CheckBox14->OnClick = handler([this] { write(CheckBox14->checked() ? "FS1;" : "FS0;"); });
    Button23->OnClick = [this] { Button23Click(); };
}

void TzentControl2::buildAntennas() {
    TabSheet7 = new zent::TabSheet(QStringLiteral("TabSheet7"), QStringLiteral("  Antennas etc.  "));
    QGridLayout* g = pageGrid(MainPage, TabSheet7);
    QWidget* p = g->parentWidget();
    RadioGroup9 = group("RadioGroup9", "Current HF Antenna ", {QStringLiteral("ANT1"), QStringLiteral("ANT2")}, p);
    CheckBox9 = box("CheckBox9", "Use External RX Ant", p);
    CheckBox11 = box("CheckBox11", "Inline AT while receiving ON", p);
    CheckBox12 = box("CheckBox12", "TX hold when AT completes", p);
    g->addWidget(RadioGroup9, 0, 0);
    g->addWidget(CheckBox9, 1, 0);
    g->addWidget(CheckBox11, 2, 0);
    g->addWidget(CheckBox12, 3, 0);

    GroupBox2 = new QGroupBox(QStringLiteral("Antenna Tuner "), p);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* tl = new QGridLayout(GroupBox2);
    const QStringList tuner = {QStringLiteral("THRU"), QStringLiteral("IN-LINE")};
    RadioGroup3 = group("RadioGroup3", "Receiver", tuner, GroupBox2);
    RadioGroup8 = group("RadioGroup8", "Transmitter", tuner, GroupBox2);
    // Indicators only: they show what the tuner was told.
    RadioGroup3->setEnabled(false);
    RadioGroup8->setEnabled(false);
    Button10 = button("Button10", "TUNE", nullptr, GroupBox2);
    Button3 = button("Button3", "Stop Tuning", nullptr, GroupBox2);
    tl->addWidget(RadioGroup3, 0, 0);
    tl->addWidget(RadioGroup8, 0, 1);
    tl->addWidget(Button10, 1, 0);
    tl->addWidget(Button3, 1, 1);
    g->addWidget(GroupBox2, 0, 1, 4, 1);

    Panel2 = new QGroupBox(QStringLiteral("Speakers"), p);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* sl = new QVBoxLayout(Panel2);
    CheckBox3 = box("CheckBox3", "Reverse EXTSP1/SP2 On", Panel2);
    RadioGroup16 = group("RadioGroup16", "SP2 Audio Out Config.",
                         {QStringLiteral("Main && Sub Mixed"), QStringLiteral("L-channel Main, R-channel Sub"),
                          QStringLiteral("L-Main+1/4Sub, R-Sub+1/4Main")},
                         Panel2, 1);
    sl->addWidget(CheckBox3);
    sl->addWidget(RadioGroup16);
    g->addWidget(Panel2, 4, 0, 2, 1);

    auto* fsk = new QGroupBox(QStringLiteral("FSK"), p);
    fsk->setObjectName(QStringLiteral("GroupBox3"));
    auto* fl = new QVBoxLayout(fsk);
    TrackBar14 = slider("TrackBar14", "FSK shift: 170     200    425     850", 0, 3, fsk);
    CheckBox13 = box("CheckBox13", "Normal On", fsk);
    RadioGroup17 = group("RadioGroup17", "Tone Frequency", {QStringLiteral("1275"), QStringLiteral("2125")}, fsk);
    fl->addWidget(TrackBar14);
    fl->addWidget(CheckBox13);
    fl->addWidget(RadioGroup17);
    g->addWidget(fsk, 4, 1);

    auto* fm = new QGroupBox(QStringLiteral("FM"), p);
    fm->setObjectName(QStringLiteral("GroupBox4"));
    auto* ml = new QVBoxLayout(fm);
    TrackBar15 = slider("TrackBar15", "FM Mike Gain: Low    Mid      High", 0, 2, fm);
    RadioGroup18 = group("RadioGroup18", "Sub-tone Mode", {QStringLiteral("Burst"), QStringLiteral("Cont")}, fm);
    CheckBox6 = box("CheckBox6", "Repeater Offset On", fm);
    ml->addWidget(TrackBar15);
    ml->addWidget(RadioGroup18);
    ml->addWidget(CheckBox6);
    g->addWidget(fm, 5, 1);

    RadioGroup9->OnClick = handler([this] {
        // An index of -1 means that no antenna is chosen, and then nothing is sent. Index 0 gives
        // "AN1;" and index 1 gives "AN2;".
        if (RadioGroup9->itemIndex() >= 0) write(RadioGroup9->itemIndex() == 0 ? "AN1;" : "AN2;");
    });
    // Everything is captured by value, since this helper and its arguments are gone by the time a
    // box is clicked.
    auto check = [this](zent::CheckBox* c, const char* name) {
        c->OnClick = handler([this, c, name] {
            // Some menu items store the opposite of what the box says. With inverted set, a ticked
            // box writes "0" and an empty one "1"; refreshFromMenu applies the same flag when
            // reading, so both places must agree. A name with no menu entry counts as not
            // inverted.
            const MenuSetting* s = FindMenuSetting(name);
            const bool value = s && s->inverted ? !c->checked() : c->checked();
            writeSetting(name, value ? "1" : "0");
        });
    };
    check(CheckBox9, "CheckBox9");
    check(CheckBox11, "CheckBox11");
    check(CheckBox12, "CheckBox12");
    check(CheckBox3, "CheckBox3");
    check(CheckBox13, "CheckBox13");
    check(CheckBox6, "CheckBox6");
    for (auto [g2, name] : {std::pair{RadioGroup16, "RadioGroup16"}, std::pair{RadioGroup17, "RadioGroup17"},
                            std::pair{RadioGroup18, "RadioGroup18"}})
        g2->OnClick = handler([this, g2 = g2, name = name] { writeSetting(name, std::to_string(g2->itemIndex())); });
    TrackBar14->OnChange = handler([this] { writeSetting("TrackBar14", std::to_string(TrackBar14->position())); });
    TrackBar15->OnChange = handler([this] { writeSetting("TrackBar15", std::to_string(TrackBar15->position())); });
    Button10->OnClick = [this] { Button10Click(); };
    Button3->OnClick = [this] { Button3Click(); };
}

void TzentControl2::buildEnvironment() {
    TabSheet1 = new zent::TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("Environment"));
    QGridLayout* g = pageGrid(MainPage, TabSheet1);
    QWidget* p = g->parentWidget();
    RadioGroup1 = group("RadioGroup1", "MENU", {QStringLiteral("A"), QStringLiteral("B")}, p);
    RadioGroup1->setItemIndex(0);
    RadioGroup22 = group("RadioGroup22", "Display Brightness",
                         {QStringLiteral(" OFF"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4")},
                         p);
    RadioGroup25 = group("RadioGroup25", "Key Illumination", kOffOn, p);
    RadioGroup24 = group("RadioGroup24", "Tuning change/rev", {QStringLiteral("500"), QStringLiteral("1000")}, p);
    RadioGroup32 = group("RadioGroup32", "Tune w/ MULTI/ CH", kOffOn, p);
    RadioGroup31 = group("RadioGroup31", "Round off VFO Freq", kOffOn, p);
    RadioGroup23 = group("RadioGroup23", "9kHz Step in AM", kOffOn, p);
    RadioGroup26 = group("RadioGroup26", "Mem/Split Operation", kOffOn, p);
    RadioGroup27 = group("RadioGroup27", "Mem, Channel Freq.", {QStringLiteral("Tunable"), QStringLiteral("Fixed")}, p);
    RadioGroup28 = group("RadioGroup28", "Prog.Scan Slowed", kOffOn, p);
    RadioGroup33 = group("RadioGroup33", "Slowdown Freg Rng",
                         {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"), QStringLiteral("400"),
                          QStringLiteral("500")},
                         p);
    RadioGroup29 = group("RadioGroup29", "Scan Resume Meth.", {QStringLiteral("TO"), QStringLiteral("CO")}, p);
    RadioGroup30 = group("RadioGroup30", "Visual Scan Range",
                         {QStringLiteral("31"), QStringLiteral("61"), QStringLiteral("91"), QStringLiteral("181")}, p);
    g->addWidget(RadioGroup1, 0, 0);
    // The count starts at 1 because the MENU group holds cell 0,0. With four columns, index 4
    // opens row 1 and the twelfth group, index 12, lands in row 3, column 0, which leaves row 4
    // free for the buttons.
    int i = 1;
    for (zent::RadioGroup* e : {RadioGroup22, RadioGroup25, RadioGroup24, RadioGroup32, RadioGroup31, RadioGroup23,
                                RadioGroup26, RadioGroup27, RadioGroup28, RadioGroup33, RadioGroup29, RadioGroup30}) {
        g->addWidget(e, i / 4, i % 4);
        ++i;
    }
    Button16 = button("Button16", "Refresh Settings", nullptr, p);
    Button16->setToolTip(QStringLiteral("Must update MENU on MISC panel first"));
    Button19 = button("Button19", "RESET VFO", nullptr, p);
    Button22 = button("Button22", "FULL RESET", nullptr, p);
    g->addWidget(Button16, 4, 0);
    g->addWidget(Button19, 4, 1);
    g->addWidget(Button22, 4, 2);
    TrackBar3 = new zent::TrackBar(QStringLiteral("TrackBar3"), p);
    TrackBar3->setOrientation(Qt::Horizontal);
    TrackBar3->setRange(0, 2000);
    TrackBar3->setTickInterval(100);
    TrackBar3->setTickPosition(QSlider::TicksBelow);
    // Set before OnChange is attached, so opening the window leaves the main window's timer
    // interval alone. The label beside it starts with the same 1000.
    TrackBar3->setPosition(1000);
    TrackBar3->setToolTip(QStringLiteral("Radio/ZENT Refresh Rate if RTS feature turned off"));
    Label12 = label("Label12", "1000", p);
    g->addWidget(TrackBar3, 5, 0, 1, 3);
    g->addWidget(Label12, 5, 3);

    // Each pointer is paired with its own name because the menu lookup goes by string. A pair that
    // does not match would write one group's index into another group's menu item.
    const std::pair<zent::RadioGroup*, const char*> settings[] = {
        {RadioGroup22, "RadioGroup22"}, {RadioGroup25, "RadioGroup25"}, {RadioGroup24, "RadioGroup24"},
        {RadioGroup32, "RadioGroup32"}, {RadioGroup31, "RadioGroup31"}, {RadioGroup23, "RadioGroup23"},
        {RadioGroup26, "RadioGroup26"}, {RadioGroup27, "RadioGroup27"}, {RadioGroup28, "RadioGroup28"},
        {RadioGroup33, "RadioGroup33"}, {RadioGroup29, "RadioGroup29"}, {RadioGroup30, "RadioGroup30"}};
    // These writes name the menu bank through bank(), while the receive and antenna pages leave it
    // to the default of writeSetting.
    for (auto [e, name] : settings)
        e->OnClick = handler([this, e = e, name = name] { writeSetting(name, std::to_string(e->itemIndex()), bank()); });
    Button16->OnClick = [this] { Button16Click(); };
    // Only Yes sends the reset, so leaving the question in another way changes nothing. send() is
    // used instead of write() so that the operator learns when the port refused it. The full reset
    // below works the same way.
    Button19->OnClick = [this] {
        if (station_.dialogs.ask(zent::DialogKind::Warning, {},
                                 QStringLiteral("This performs a PARTIAL reset. Do you wish to continue?"),
                                 {zent::DialogButton::Yes, zent::DialogButton::No}) == zent::DialogButton::Yes)
            send("SR1;");
    };
    Button22->OnClick = [this] {
        if (station_.dialogs.ask(zent::DialogKind::Warning, {},
                                 QStringLiteral("WARNING!!! This performs a FULL reset. Do you wish to continue?"),
                                 {zent::DialogButton::Yes, zent::DialogButton::No},
                                 zent::DialogButton::No) == zent::DialogButton::Yes)
            send("SR2;");
    };
    TrackBar3->OnChange = [this] { TrackBar3Change(); };
}

void TzentControl2::buildSkyCommand() {
    TabSheet2 = new zent::TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("SKY COMMAND"));
    QGridLayout* g = pageGrid(MainPage, TabSheet2);
    QWidget* p = g->parentWidget();
    RadioGroup21 = group("RadioGroup21", "MENU to Set", {QStringLiteral("A"), QStringLiteral("B")}, p);
    RadioGroup21->setItemIndex(0);
    RadioGroup2 = group("RadioGroup2", "Repeater Mode Select",
                        {QStringLiteral("OFF"), QStringLiteral("LOCKED"), QStringLiteral("CROSS")}, p);
    RadioGroup4 = group("RadioGroup4", "Repeater TX Mode", kOffOn, p);
    RadioGroup5 = group("RadioGroup5", "Ack Sig in External Mode", kOffOn, p);
    RadioGroup6 = group("RadioGroup6", "External Remote Control", kOffOn, p);
    RadioGroup7 = group("RadioGroup7", "Communication Speed", {QStringLiteral("1200"), QStringLiteral("9600")}, p);
    RadioGroup20 = group("RadioGroup20", "Sky Command II Mode",
                         {QStringLiteral("OFF"), QStringLiteral("CLIENT"), QStringLiteral("COMMAND"),
                          QStringLiteral("T-PORTER")},
                         p, 2);
    g->addWidget(RadioGroup21, 0, 0);
    g->addWidget(RadioGroup2, 0, 1);
    g->addWidget(RadioGroup4, 0, 2);

    auto* id = new QGroupBox(QStringLiteral("Remote Control   ID Code"), p);
    id->setObjectName(QStringLiteral("GroupBox6"));
    auto* il = new QHBoxLayout(id);
    SpinEdit1 = new zent::SpinEdit(QStringLiteral("SpinEdit1"), id);
    SpinEdit2 = new zent::SpinEdit(QStringLiteral("SpinEdit2"), id);
    SpinEdit3 = new zent::SpinEdit(QStringLiteral("SpinEdit3"), id);
    int digit = 1;
    // Each box is limited to one digit from 0 to 9. The ID code is made by joining the three
    // values as text, and it has three characters only because of this limit.
    for (zent::SpinEdit* s : {SpinEdit1, SpinEdit2, SpinEdit3}) {
        s->setMinValue(0);
        s->setMaxValue(9);
        s->setAccessibleName(QStringLiteral("ID code digit %1").arg(digit++));
        il->addWidget(s);
    }
    Button11 = button("Button11", "SET", "Set the remote control ID code", id);
    il->addWidget(Button11);
    g->addWidget(id, 1, 0);
    g->addWidget(RadioGroup5, 1, 1);
    g->addWidget(RadioGroup6, 1, 2);

    Edit3 = new zent::Edit(QStringLiteral("Edit3"), p);
    // Nine is also the upper length named in the callsign message below, so the edit stops where a
    // longer call would be refused.
    Edit3->setMaxLength(9);
    Edit3->setAccessibleName(QStringLiteral("Commander Callsign"));
    Button12 = button("Button12", "SET", "Set the commander callsign", p);
    Edit4 = new zent::Edit(QStringLiteral("Edit4"), p);
    Edit4->setMaxLength(9);
    Edit4->setAccessibleName(QStringLiteral("Transporter (TS2K) Call"));
    Button13 = button("Button13", "SET", "Set the transporter callsign", p);
    g->addWidget(zent::labelFor(QStringLiteral("Commander Callsign"), Edit3, p), 2, 0);
    g->addWidget(Edit3, 2, 1);
    g->addWidget(Button12, 2, 2);
    g->addWidget(zent::labelFor(QStringLiteral("Transporter (TS2K) Call"), Edit4, p), 3, 0);
    g->addWidget(Edit4, 3, 1);
    g->addWidget(Button13, 3, 2);
    ComboBox3 = new zent::ComboBox(QStringLiteral("ComboBox3"), p);
    ComboBox3->setItems(qList(radiotools::SkyCommandTones()));
    ComboBox3->setToolTip(QStringLiteral("Click on the tone to set it."));
    ComboBox3->setAccessibleName(QStringLiteral("S. Command II Tone Freq"));
    g->addWidget(zent::labelFor(QStringLiteral("S. Command II Tone Freq"), ComboBox3, p), 4, 0);
    g->addWidget(ComboBox3, 4, 1);
    g->addWidget(RadioGroup7, 5, 0);
    g->addWidget(RadioGroup20, 5, 1, 1, 2);
    Button15 = button("Button15", "Refresh Current Settings", nullptr, p);
    Button18 = button("Button18", "TNC Update", nullptr, p);
    Button18->setToolTip(QStringLiteral("Read Help File First!"));
    Button17 = button("Button17", "Reset TNC", nullptr, p);
    Button24 = button("Button24", "Show SetUp", nullptr, p);
    g->addWidget(Button15, 6, 0);
    g->addWidget(Button18, 6, 1);
    g->addWidget(Button17, 6, 2);
    g->addWidget(Button24, 7, 0);

    Panel3 = new QGroupBox(QStringLiteral("SetUp"), p);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* pl = new QGridLayout(Panel3);
    CheckBox4 = box("CheckBox4", "SubRadio On", Panel3);
    CheckBox4->setToolTip(QStringLiteral("Sub Radio must be on"));
    ComboBox2 = new zent::ComboBox(QStringLiteral("ComboBox2"), Panel3);
    ComboBox2->setItems(qList(radiotools::TwoMetreChannels()));
    ComboBox2->setAccessibleName(QStringLiteral("2 m simplex frequency"));
    ComboBox5 = new zent::ComboBox(QStringLiteral("ComboBox5"), Panel3);
    ComboBox5->setItems(kPowers);
    ComboBox5->setAccessibleName(QStringLiteral("2 m power, Wts"));
    Button25 = button("Button25", "SET 2m to>", nullptr, Panel3);
    Button25->setToolTip(QStringLiteral("Set 2 m simplex and to FM"));
    ComboBox4 = new zent::ComboBox(QStringLiteral("ComboBox4"), Panel3);
    ComboBox4->setItems(qList(radiotools::SeventyCmChannels()));
    ComboBox4->setAccessibleName(QStringLiteral("70 cm simplex frequency"));
    ComboBox1 = new zent::ComboBox(QStringLiteral("ComboBox1"), Panel3);
    ComboBox1->setItems(kPowers);
    ComboBox1->setAccessibleName(QStringLiteral("70 cm power, Wts"));
    Button26 = button("Button26", "Set 70cm to>", nullptr, Panel3);
    Button26->setToolTip(QStringLiteral("Set 70 cm simplex and to FM"));
    pl->addWidget(CheckBox4, 0, 0);
    pl->addWidget(Button25, 1, 0);
    pl->addWidget(ComboBox2, 1, 1);
    pl->addWidget(ComboBox5, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Wts"), Panel3), 1, 3);
    pl->addWidget(Button26, 2, 0);
    pl->addWidget(ComboBox4, 2, 1);
    pl->addWidget(ComboBox1, 2, 2);
    pl->addWidget(new QLabel(QStringLiteral("Set squelch for both Main && Sub to full quieting."), Panel3), 3, 0, 1, 4);
    // The panel starts hidden to match the caption "Show SetUp"; Button24 changes both together.
    Panel3->hide();
    g->addWidget(Panel3, 8, 0, 1, 3);

    // The question comes first, and without a Yes nothing is written. Only OFF and LOCKED, indexes
    // 0 and 1, lead to a command; CROSS returns without one.
    RadioGroup2->OnClick = handler([this] {
        if (!askSkyCommand("Reeater Mode Select") || RadioGroup2->itemIndex() == 2) return;
        writeSetting("RadioGroup2", std::to_string(RadioGroup2->itemIndex()), bank());
    });
    RadioGroup4->OnClick = handler([this] { writeSetting("RadioGroup4", std::to_string(RadioGroup4->itemIndex()), bank()); });
    RadioGroup5->OnClick = handler([this] { writeSetting("RadioGroup5", std::to_string(RadioGroup5->itemIndex()), bank()); });
    // The same value is written twice, as is done for the Sky Command II mode, the ID code, the
    // callsigns and the tone. The value is an absolute choice and not a step, so the second write
    // asks for the same state again.
    RadioGroup6->OnClick = handler([this] {
        writeSetting("RadioGroup6", std::to_string(RadioGroup6->itemIndex()), bank());
        writeSetting("RadioGroup6", std::to_string(RadioGroup6->itemIndex()), bank());
    });
    RadioGroup7->OnClick = handler([this] { writeSetting("RadioGroup7", std::to_string(RadioGroup7->itemIndex()), bank()); });
    RadioGroup20->OnClick = handler([this] {
        if (!askSkyCommand("Sky Command Mode")) return;
        writeSetting("RadioGroup20", std::to_string(RadioGroup20->itemIndex()), bank());
        writeSetting("RadioGroup20", std::to_string(RadioGroup20->itemIndex()), bank());
    });
    Button11->OnClick = [this] {
        // The digits are joined as text and not added: 0, 4 and 2 give "042", with the leading
        // zero kept.
        const std::string digits = std::to_string(SpinEdit1->value()) + std::to_string(SpinEdit2->value()) +
                                   std::to_string(SpinEdit3->value());
        writeSetting("IdCode", digits, bank());
        writeSetting("IdCode", digits, bank());
    };
    // Both callsign buttons share this check. What is sent is the result of CheckedCallsign and
    // not the raw text; when it returns nothing, the operator is told and no command goes out. The
    // button lambdas hold a copy of this helper, since it is local to the build method.
    auto setCall = [this](zent::Edit* edit, const char* name) {
        const auto call = radiotools::CheckedCallsign(edit->text().toStdString());
        if (!call) {
            say(QStringLiteral("\"%1\" is no callsign: 3 to 9 letters, digits, \"/\" or \"-\".").arg(edit->text().trimmed()));
            return;
        }
        pause(20);
        writeSetting(name, *call, bank());
        writeSetting(name, *call, bank());
    };
    Button12->OnClick = [this, setCall] { setCall(Edit3, "Edit3"); };
    Button13->OnClick = [this, setCall] { setCall(Edit4, "Edit4"); };
    // Typed letters turn into capitals at once. Pasted text does not pass through this key
    // handler.
    for (zent::Edit* e : {Edit3, Edit4}) e->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
    ComboBox3->OnClick = [this] {
        const int i = ComboBox3->itemIndex();
        if (i < 0) return;
        // The bank is taken from this page's own A/B choice: B gives 1, and A or no choice gives
        // 0.
        const int toneBank = RadioGroup21->itemIndex() == 1 ? 1 : 0;
        // The menu counts tones from 01 while the list counts from 0, so the first tone is sent as
        // "01" and the tenth as "10". Button15Click takes the 1 off again.
        const std::string tone = ZeroPad(std::to_string(i + 1), 2);
        writeSetting("ComboBox3", tone, toneBank);
        writeSetting("ComboBox3", tone, toneBank);
    };
    Button15->OnClick = [this] { Button15Click(); };
    Button18->OnClick = [this] { Button18Click(); };
    Button17->OnClick = [this] { Button17Click(); };
    Button24->OnClick = [this] {
        // isHidden() tells whether the panel itself was hidden, whatever its parents do, so the
        // switch does not depend on the page being on screen at that moment.
        const bool show = Panel3->isHidden();
        Panel3->setVisible(show);
        Button24->setCaption(show ? QStringLiteral("Hide SetUp") : QStringLiteral("Show SetUp"));
    };
    CheckBox4->OnClick = handler([this] {
        // No command is sent from here: the box only moves the main window's own sub radio choice,
        // and without a main window it does nothing.
        if (TPktForm1* m = main()) m->RadioGroup10->setItemIndex(CheckBox4->checked() ? 1 : 0);
    });
    Button25->OnClick = [this] { Button25Click(); };
    Button26->OnClick = [this] { Button26Click(); };
}

void TzentControl2::buildAutoMode() {
    TabSheet3 = new zent::TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Auto Mode"));
    QGridLayout* g = pageGrid(MainPage, TabSheet3);
    QWidget* p = g->parentWidget();
    RadioGroup34 = group("RadioGroup34", "Frequency Band",
                         {QStringLiteral("HF ~ 50 MHz band"), QStringLiteral("144 MHz band"),
                          QStringLiteral("430/440 MHz band"), QStringLiteral("1.2 GHz band")},
                         p, 1);
    g->addWidget(RadioGroup34, 0, 0, 2, 1);
    GroupBox8 = new QGroupBox(QStringLiteral("HF Auto Mode Parameters"), p);
    GroupBox8->setObjectName(QStringLiteral("GroupBox8"));
    auto* gl = new QVBoxLayout(GroupBox8);
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), GroupBox8);
    StringGrid1->setColCount(4);
    // One header row and 29 channel rows, so row r stands for channel r - 1. The bands other than
    // HF are cut to 10 rows when their read-out begins.
    StringGrid1->setRowCount(30);
    StringGrid1->setFixedCols(0);
    const int widths[] = {21, 41, 101, 51};
    for (int c = 0; c < 4; ++c) StringGrid1->setColWidth(c, widths[c]);
    StringGrid1->setAccessibleName(QStringLiteral("Auto Mode channels: double click a channel line to transfer to radio"));
    StringGrid1->setMinimumHeight(140);
    gl->addWidget(StringGrid1);
    gl->addWidget(new QLabel(QStringLiteral("Double click a channel line to transfer to radio"), GroupBox8));
    g->addWidget(GroupBox8, 0, 1, 4, 1);
    CheckBox5 = box("CheckBox5", "Allow Modify", p);
    Label15 = label("Label15", "Double clicking a row changes the values", p);
    Label15->hide();
    Label16 = label("Label16", "", p);
    Label16->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    SpinEdit4 = new zent::SpinEdit(QStringLiteral("SpinEdit4"), p);
    // -1 stands for "before the first channel": the first timer tick raises it to 0, which is the
    // first value that leads to a query.
    SpinEdit4->setMinValue(-1);
    SpinEdit4->setMaxValue(99);
    // The spin box and the "do it" and "Auto Mode Status" buttons are hidden but still at work.
    // Choosing a band clicks Button30, which starts Timer1; each tick raises SpinEdit4, and its
    // change clicks Button27, which sends the query for that channel. They must stay enabled, as
    // click() does nothing on a disabled button.
    SpinEdit4->hide();
    Button27 = button("Button27", "do it", nullptr, p);
    Button27->hide();
    Button30 = button("Button30", "Auto Mode Status", nullptr, p);
    Button30->hide();
    Button32 = button("Button32", "Factory Default", nullptr, p);
    Button32->setToolTip(QStringLiteral("Revert to Factory Default only for HF Frequency Band"));
    Button28 = button("Button28", "AM ON", nullptr, p);
    Button29 = button("Button29", "AM OFF", nullptr, p);
    g->addWidget(CheckBox5, 2, 0);
    g->addWidget(Label15, 3, 0);
    g->addWidget(Label16, 4, 1);
    g->addWidget(Button32, 5, 0);
    g->addWidget(Button28, 6, 0);
    g->addWidget(Button29, 7, 0);
    Memo1 = new zent::Memo(QStringLiteral("Memo1"), p);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Radio Default Settings"));
    Memo1->setLines({QStringLiteral("Radio Default Settings:"), QString(), QStringLiteral("HF/50MHz band"),
                     QStringLiteral("0.03 ~ 9.5 MHz: LSB"), QStringLiteral("9.5 MHz ~ 60 MHz: USB"), QString(),
                     QStringLiteral("144 MHz band"), QStringLiteral("142 ~ 152 MHz: FM"), QString(),
                     QStringLiteral("430 MHz band"), QStringLiteral("420 ~ 450 MHz: FM"), QString(),
                     QStringLiteral("1.2 GHz (if available)"), QStringLiteral("1240 ~ 1300: FM")});
    Memo1->setMaximumHeight(120);
    g->addWidget(Memo1, 5, 1, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Auto Mode is explained on pgs  73/74"), p), 8, 1);
    Timer1 = new zent::Timer(QStringLiteral("Timer1"), this);

    RadioGroup34->OnClick = [this] { RadioGroup34Click(); };
    Button30->OnClick = [this] {
        StringGrid1->setRowTexts(0, {QString(), QStringLiteral("Ch. #"), QStringLiteral("Freq MHz"), QStringLiteral("Mode")});
        // A new read-out starts from an empty table: a row is filled only by
        // the answer for its own channel.
        for (int r = 1; r < StringGrid1->rowCount(); ++r) StringGrid1->setRowTexts(r, {});
        SpinEdit4->setValue(-1);
        // One channel is asked every 20 ms, so 29 channels take a little under 600 ms. The counter
        // is put back before the timer starts, otherwise the read-out would begin where the last
        // one ended.
        Timer1->setInterval(20);
        Timer1->setEnabled(true);
    };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    SpinEdit4->OnChange = [this] {
        // With no band chosen the index is -1; it is raised to 0 so that the HF band is used and
        // no negative band reaches the helpers.
        const int band = std::max(0, RadioGroup34->itemIndex());
        StringGrid1->setRowCount(band == 0 ? 30 : 10);
        // The timer is stopped before the query below is sent, not instead of it, so the last
        // channel is still asked. A value of -1 passes both tests without sending anything.
        if (SpinEdit4->value() >= radiotools::AutoModeLastChannel(band)) Timer1->setEnabled(false);
        if (SpinEdit4->value() >= 0) Button27->click();
    };
    Button27->OnClick = [this] {
        // Sent with write() and not send(), so a dead port during a read-out does not open a
        // message for every channel.
        write(radiotools::AutoModeQuery(std::max(0, RadioGroup34->itemIndex()), SpinEdit4->value()));
    };
    CheckBox5->OnClick = [this] {
        StringGrid1->setEditing(CheckBox5->checked());
        Label15->setVisible(CheckBox5->checked());
    };
    StringGrid1->OnDblClick = [this] { StringGrid1DblClick(); };
    Button32->OnClick = [this] { Button32Click(); };
    Button28->OnClick = [this] { send("AM1;"); };
    Button29->OnClick = [this] { send("AM0;"); };
}

void TzentControl2::adaptToRadioType() {
    if (!ts480()) return;
    // These controls are disabled as well as hidden, which also stops click() on the sub-receiver
    // buttons. The longer list below is only hidden; hiding a group box there takes the controls
    // inside it along.
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox2, Label3, Edit2, Button7, Button9, Button2, Button5}) {
        w->hide();
        w->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             RadioGroup19, TrackBar5, RadioGroup13, RadioGroup14, RadioGroup15, RadioGroup30, CheckBox9, CheckBox6,
             RadioGroup18, GroupBox2, RadioGroup16, TrackBar6, TrackBar10, GroupBox5, CheckBox3, Panel2, TrackBar12,
             TrackBar13, TrackBar1, RadioGroup32, RadioGroup26})
        w->hide();
    // The slider labels stand beside their sliders.
    for (QLabel* l : findChildren<QLabel*>())
        for (zent::TrackBar* t : {TrackBar5, TrackBar6, TrackBar10})
            if (l->text() == t->toolTip()) l->hide();
    MainPage->setTabVisible(TabSheet2, false);
    TabSheet2->setEnabled(false);
    // This radio type gets only the three positions named in the new caption, 0 for off, 1 for
    // fast and 2 for slow.
    TrackBar9->setMax(2);
    Label9->setCaption(QStringLiteral("OFF/fast/slow"));
    // The new first item shifts the meaning of the index: 0 was 500 and is now 250. The columns
    // must be set again, as group() had fixed them at two for the old items.
    RadioGroup24->setItems({QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1000")});
    RadioGroup24->setColumns(3);
}

// ---- sending ---------------------------------------------------------------------------

TPktForm1* TzentControl2::main() const { return windows_.PktForm1; }

// Gives 0 when there is no main window. The type is read anew on every call, so commands built
// later follow a change of radio, while the controls hidden by adaptToRadioType do not.
int TzentControl2::radioType() const { return main() ? main()->state.RadioType : 0; }

bool TzentControl2::ts480() const { return MenuIsTs480(radioType()); }

// The one place where text goes to the port. An empty command is refused, so a builder can return
// "" to have nothing sent. Failures are only returned: most slider and menu changes ignore the
// result, and a caller that wants the operator to know uses send().
bool TzentControl2::write(const std::string& command) {
    if (command.empty() || !main()) return false;
    return main()->ComPort1->writeStr(QByteArray::fromStdString(command));
}

bool TzentControl2::send(const std::string& command) {
    if (write(command)) return true;
    // Without a main window, or when the port gives no reason, the text stays empty and the
    // general message is shown in its place.
    const QString why = main() ? main()->ComPort1->errorString() : QString();
    say(why.isEmpty() ? QStringLiteral("Write error on the serial port.") : why);
    return false;
}

void TzentControl2::pause(int ms) { station_.clock.pause(ms); }

void TzentControl2::say(const QString& text) { station_.dialogs.showMessage(text); }

// The caption of the main window's button is itself the state that is tested, so rewording that
// button would make this false for good.
bool TzentControl2::pctOn() const { return main() && main()->Button36->caption() == QLatin1String("PCT ON"); }

// The reported_ test repeats the one in handler() because some callers, such as the SET buttons,
// are not wrapped. The result of the write is dropped, so a failed setting gives no message.
void TzentControl2::writeSetting(const char* control, const std::string& value, int menuBank) {
    if (reported_) return;
    write(MenuSettingCommand(radioType(), control, value, menuBank));
}

// The flag is tested when the event arrives and not when the handler is made. While a refresh sets
// the controls, their events still fire but end here; without that, each value read would be
// written straight back to the radio.
std::function<void()> TzentControl2::handler(std::function<void()> fn) {
    return [this, fn = std::move(fn)] {
        if (!reported_) fn();
    };
}

void TzentControl2::showReported(zent::RadioGroup* g, int index) {
    // The former value is kept and put back, not simply cleared, so a call made during a refresh
    // does not end the protection of the outer one.
    const bool was = reported_;
    reported_ = true;
    g->setItemIndex(index);
    reported_ = was;
}

void TzentControl2::showReported(zent::CheckBox* b, bool checked) {
    const bool was = reported_;
    reported_ = true;
    b->setChecked(checked);
    reported_ = was;
}

// The slider position is used directly as the interval in milliseconds: 1000 polls once a second
// and 2000 every two seconds. The number shown changes even when there is no main window.
void TzentControl2::TrackBar3Change() {
    // The platform timer never fires at interval 0: position 0 stops polling.
    if (TPktForm1* m = main()) m->Timer1->setInterval(TrackBar3->position());
    Label12->setCaption(QString::number(TrackBar3->position()));
}

// ---- quick entry -----------------------------------------------------------------------

void TzentControl2::Button6Click() {
    // The main window's RadioGroup8 index goes into the command along with the frequency; without
    // a main window 0 is used. A text the builder refuses is reported in the builder's own words
    // and nothing is sent.
    const radiotools::Built b =
        radiotools::MainVfoCommand(Edit1->text().toStdString(), main() ? main()->RadioGroup8->itemIndex() : 0, ts480());
    if (!b.ok()) return say(q(b.error));
    write(b.command);
}

void TzentControl2::Button7Click() {
    // Tested before the text is looked at, so with PCT on the operator gets only this message,
    // even when the frequency is wrong too.
    if (pctOn()) return say(QString::fromLatin1(kPctFirst));
    const radiotools::Built b = radiotools::SubReceiverCommand(Edit2->text().toStdString());
    if (!b.ok()) return say(q(b.error));
    send(b.command);
}

void TzentControl2::Button8Click() {
    const QString text = Edit1->text().trimmed();
    // The builder serves only as a check here: its command is thrown away, and the trimmed text
    // itself joins the list. Only text that would make a valid command is added, but a frequency
    // already in the list is added again.
    const radiotools::Built b = radiotools::MainVfoCommand(text.toStdString(), 0, ts480());
    if (!b.ok()) return say(q(b.error));
    ListBox1->addItem(text);
}

void TzentControl2::Button9Click() {
    const QString text = Edit2->text().trimmed();
    const radiotools::Built b = radiotools::SubReceiverCommand(text.toStdString());
    if (!b.ok()) return say(q(b.error));
    ListBox2->addItem(text);
}

void TzentControl2::ListBox1DblClick() {
    const int i = ListBox1->itemIndex();
    if (i < 0) return say(QStringLiteral("Select a frequency of the list first."));
    // The command is built from the list text on each double click, so the current RadioGroup8
    // choice applies and not the one from when the entry was added.
    const radiotools::Built b = radiotools::MainVfoCommand(ListBox1->item(i)->text().toStdString(),
                                                           main() ? main()->RadioGroup8->itemIndex() : 0, ts480());
    if (!b.ok()) return say(q(b.error));
    write(b.command);
}

void TzentControl2::ListBox2DblClick() {
    const int i = ListBox2->itemIndex();
    if (i < 0) return say(QStringLiteral("Select a frequency of the list first."));
    const radiotools::Built b = radiotools::SubReceiverCommand(ListBox2->item(i)->text().toStdString());
    if (!b.ok()) return say(q(b.error));
    send(b.command);
}

void TzentControl2::SaveList(bool sub) {
    const QString name = sub ? QStringLiteral("ZENTsub.cfg") : QStringLiteral("ZENTvfo.cfg");
    // Blank entries are left out of the file, and the others are written in list order.
    std::vector<std::string> entries;
    for (const QString& e : (sub ? ListBox2 : ListBox1)->items())
        if (!e.trimmed().isEmpty()) entries.push_back(e.toStdString());
    // A save that fails half way leaves the old list as it was.
    const QString path = station_.file(name);
    QString error;
    if (!zent::writeFileAtomic(path, QByteArray::fromStdString(radiotools::QuickListFileText(entries)), &error))
        say(QStringLiteral("Cannot write %1: %2").arg(path, error));
}

void TzentControl2::LoadList(bool sub) {
    zent::ListBox* list = sub ? ListBox2 : ListBox1;
    const QString name = sub ? QStringLiteral("ZENTsub.cfg") : QStringLiteral("ZENTvfo.cfg");
    // Emptied before the file is looked for, so a missing or unreadable file leaves an empty list
    // and not the former entries.
    list->clear();
    // The main window's ListBox7 receives a copy of whichever list was loaded last. The
    // constructor loads the sub-receiver list second, so after start-up it holds that one, or
    // nothing if there is no such file.
    zent::ListBox* scratch = main() ? main()->ListBox7 : nullptr;
    if (scratch) scratch->clear();
    const QString path = station_.file(name);
    // A list never saved is empty.
    if (!QFile::exists(path)) return;
    const auto lines = zent::readAnsiLines(path, kListFileLimit);
    if (!lines) return say(QStringLiteral("Cannot read %1.").arg(path));
    std::vector<std::string> raw;
    for (const QString& l : *lines) raw.push_back(l.toStdString());
    // Bad lines do not spoil the rest: the accepted entries are shown first, and then one message
    // names all the lines left out.
    const radiotools::QuickList parsed = radiotools::ParseQuickList(raw, sub);
    list->setItems(qList(parsed.entries));
    if (scratch) scratch->setItems(qList(parsed.entries));
    if (!parsed.problems.empty()) {
        QStringList why;
        for (const std::string& p : parsed.problems) why << q(p);
        say(QStringLiteral("%1: these lines were left out:\n%2").arg(name, why.join(QLatin1Char('\n'))));
    }
}

// ---- tuner -----------------------------------------------------------------------------

void TzentControl2::Button10Click() {
    write("AC000;");
    write("AC011;");
    // Going to 0 first makes the step to 1 a real change even when IN-LINE was already shown.
    // Setting these groups sends nothing, as no handler is attached to them; the tuner is worked
    // by the two commands above.
    RadioGroup8->setItemIndex(0);
    RadioGroup8->setItemIndex(1);
    write("IF;");
}

void TzentControl2::Button3Click() {
    // The same command also opens Button10Click, so a new tuning run starts from the state that
    // stopping leaves behind.
    write("AC000;");
    RadioGroup3->setItemIndex(0);
    RadioGroup8->setItemIndex(0);
}

// ---- refresh from the menu grid -----------------------------------------------------

std::optional<int> TzentControl2::menuValue(const char* control, bool& bad, QString& badText) const {
    // There are two kinds of empty result. With bad still false, the item is unknown for this
    // radio or has no answer in the grid, and the caller passes over it; with bad set, an answer
    // is there but its value is no number, and badText says which item.
    TPktForm1* m = main();
    const std::string key = MenuSettingKey(radioType(), control);
    if (!m || key.empty()) return std::nullopt;
    // The grid belongs to the main window. Column 3 holds the raw answer and column 2 the value.
    // This method only reads what is there and asks the radio for nothing, so the values are as
    // old as the last fill of the grid.
    zent::StringGrid* grid = m->StringGrid3;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (MenuRowKey(radioType(), r) != key) continue;
        // Only a row that holds the radio's own answer for the item counts.
        if (!grid->cells(3, r).startsWith(q(key))) continue;
        const QString text = grid->cells(2, r).trimmed();
        int v = 0;
        if (!ToInteger(text.toStdString(), v)) {
            bad = true;
            badText = QStringLiteral("Menu item %1 holds \"%2\", which is no number.").arg(q(key.substr(0, 3)), text);
            return std::nullopt;
        }
        return v;
    }
    return std::nullopt;
}

void TzentControl2::refreshFromMenu(std::initializer_list<const char*> names) {
    const bool was = reported_;
    reported_ = true;
    for (const char* name : names) {
        bool bad = false;
        QString badText;
        const std::optional<int> v = menuValue(name, bad, badText);
        // The flag is put back before the message opens. If it stayed true, the operator's later
        // changes would be taken for reported values and never sent. The controls set so far keep
        // their new values.
        if (bad) {
            reported_ = was;
            return say(badText);
        }
        // An item without an answer leaves its control as it was; a missing value is not treated
        // as 0.
        if (!v) continue;
        QObject* c = findChild<QObject*>(QString::fromLatin1(name));
        const MenuSetting* s = FindMenuSetting(name);
        if (auto* g = dynamic_cast<zent::RadioGroup*>(c)) {
            // A value outside the control's range is skipped and not cut to fit: with three items,
            // 3 changes nothing. Showing the nearest item would claim a setting the radio does not
            // have. The sliders follow the same rule.
            if (*v >= 0 && *v < g->count()) g->setItemIndex(*v);
        } else if (auto* t = dynamic_cast<zent::TrackBar*>(c)) {
            if (*v >= t->minimum() && *v <= t->maximum()) t->setPosition(*v);
        } else if (auto* b = dynamic_cast<zent::CheckBox*>(c)) {
            // The reverse of what the box writes: for an inverted item 0 means ticked, for the
            // others any value except 0 does.
            b->setChecked(s && s->inverted ? *v == 0 : *v != 0);
        }
    }
    reported_ = was;
}

void TzentControl2::Button23Click() { refreshFromMenu(kRxRefresh); }

void TzentControl2::Button16Click() {
    // The A/B choice is first matched to the main window's RadioGroup14, since the values that
    // follow come from that window's grid.
    if (TPktForm1* m = main()) RadioGroup1->setItemIndex(m->RadioGroup14->itemIndex() == 1 ? 1 : 0);
    refreshFromMenu(kEnvironment);
}

void TzentControl2::Button15Click() {
    // The read-out works for menu A only; with B chosen the page stays as it is.
    if (RadioGroup21->itemIndex() != 0 || !main()) return;
    refreshFromMenu(kSkyGroups);
    bool bad = false;
    QString badText;
    if (const auto code = menuValue("IdCode", bad, badText); code && *code >= 0 && *code <= 999) {
        // Reading the code as a number loses its leading zeros, so they are put back: 42 becomes
        // "042" and fills the boxes with 0, 4 and 2. The range test above ensures exactly three
        // digits. Only the SET button sends the code, so filling the boxes needs no guard.
        const std::string d = ZeroPad(std::to_string(*code), 3);
        SpinEdit1->setValue(d[0] - '0');
        SpinEdit2->setValue(d[1] - '0');
        SpinEdit3->setValue(d[2] - '0');
    }
    if (const auto tone = menuValue("ComboBox3", bad, badText); tone && *tone >= 1 && *tone <= ComboBox3->count())
        ComboBox3->setItemIndex(*tone - 1);
    // The callsigns are text: taken from the radio's answer after the item digits.
    zent::StringGrid* grid = main()->StringGrid3;
    for (auto [edit, name] : {std::pair{Edit3, "Edit3"}, std::pair{Edit4, "Edit4"}}) {
        const QString key = q(MenuSettingKey(radioType(), name));
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString answer = grid->cells(3, r);
            // As in menuValue, a row counts only if it is the row for this item and its answer
            // starts with the item's key. An empty key must be ruled out first, because every text
            // starts with an empty string.
            if (key.isEmpty() || q(MenuRowKey(radioType(), r)) != key || !answer.startsWith(key)) continue;
            QString call = answer.mid(key.size());
            call.remove(QLatin1Char(';'));
            // An answer that is no valid callsign leaves the edit untouched. The search ends at
            // the first matching row either way.
            if (const auto checked = radiotools::CheckedCallsign(call.toStdString())) edit->setText(q(*checked));
            break;
        }
    }
}

// ---- SKY COMMAND -------------------------------------------------------------------------

bool TzentControl2::askSkyCommand(const char* what) {
    // Anything other than Yes counts as a refusal.
    return station_.dialogs.ask(zent::DialogKind::Information, {}, QString::fromLatin1(kAskSky).arg(QString::fromLatin1(what)),
                                {zent::DialogButton::Yes, zent::DialogButton::No}) == zent::DialogButton::Yes;
}

// Ends what Button18Click and Button17Click began. Both call it even when a write failed on the
// way, so that the normal exchange with the radio is resumed. The second "TC 1;" is sent only if
// the first one went out.
void TzentControl2::handBackPort() {
    TPktForm1* m = main();
    if (write("TC 1;")) {
        pause(30);
        write("TC 1;");
        pause(30);
    } else {
        pause(30);
    }
    // Undoes the matching step of the caller: with AutoInfoOn the earlier "AI0;" is answered by
    // "AI2;", otherwise the main window's polling timer, which the caller stopped, runs again.
    if (m && m->state.AutoInfoOn) write("AI2;");
    else if (m) m->Timer1->setEnabled(true);
    pause(30);
}

void TzentControl2::Button18Click() {
    // Checked before the question is asked, so the operator is not led through the warning only to
    // learn that the callsign is missing.
    const auto call = radiotools::CheckedCallsign(Edit4->text().toStdString());
    if (!call)
        return say(QStringLiteral("Enter the transporter callsign first: 3 to 9 letters, digits, \"/\" or \"-\"."));
    if (station_.dialogs.ask(zent::DialogKind::Warning, {},
                             QStringLiteral("See the HELP file under SKY COMMAND topic. This sets MYCALL to the value in "
                                            "the Transporter Callsign box; sets MONITOR ON and UNPROTO SC2. \r\n"
                                            "SubRadio must be turned on and TNC controlled by SubRadio. \r\n"
                                            " Do you wish to continue?"),
                             {zent::DialogButton::Yes, zent::DialogButton::No}) != zent::DialogButton::Yes)
        return;
    TPktForm1* m = main();
    if (!m) return;
    // ok makes the first failure final: && skips every later write, while the waits and
    // handBackPort() still run. Keep ok on the left of each &&, or commands would go out after a
    // failure.
    bool ok = write("AI0;");
    // Polling is stopped so that no query from the timer falls between the lines meant for the
    // TNC.
    if (!m->state.AutoInfoOn) m->Timer1->setEnabled(false);
    ok = ok && write("TC 0;") && write("TC 0;");
    // The TNC text starts only after a full second, counted from the second "TC 0;".
    pause(1000);
    const QByteArray lines[] = {"MYCALL " + QByteArray::fromStdString(*call) + kLfCr, "MONITOR ON" + kLfCr,
                                "UNPROTO SC2" + kLfCr};
    for (const QByteArray& line : lines) {
        // Each line goes out twice in a row, followed by 100 ms before the next one. The three
        // lines add 300 ms to the second waited above.
        ok = ok && write(line.toStdString()) && write(line.toStdString());
        pause(100);
    }
    handBackPort();
}

void TzentControl2::Button17Click() {
    if (station_.dialogs.ask(zent::DialogKind::Warning, {},
                             QStringLiteral("See the HELP file under SKY COMMAND topic.  \r\n"
                                            "SubRadio must be turned on and TNC controlled by SubRadio. \r\n"
                                            " Do you wish to continue?"),
                             {zent::DialogButton::Yes, zent::DialogButton::No}) != zent::DialogButton::Yes)
        return;
    TPktForm1* m = main();
    if (!m) return;
    bool ok = write("AI0;");
    // The same frame as in Button18Click: polling is held back here and started again by
    // handBackPort(), which must therefore stay the last step.
    if (!m->state.AutoInfoOn) m->Timer1->setEnabled(false);
    pause(20);
    ok = ok && write("TC 0;") && write("TC 0;");
    pause(1000);
    const std::string reset = "RESET" + kLfCr.toStdString();
    ok = ok && write(reset) && write(reset);
    pause(100);
    handBackPort();
}

void TzentControl2::Button25Click() {
    TPktForm1* m = main();
    if (!m) return;
    // The command is built before anything is touched, so a channel the builder refuses leaves
    // both the main window and the radio as they were.
    const radiotools::Built b = radiotools::MainVfoCommand(ComboBox2->text().toStdString(), m->RadioGroup8->itemIndex(), ts480());
    if (!b.ok()) return say(q(b.error));
    m->RadioGroup9->setItemIndex(0);
    pause(20);
    // If the frequency cannot be sent, the mode and power are not changed either, so they are not
    // applied to some other frequency.
    if (!send(b.command)) return;
    m->RadioGroup2->setItemIndex(3);
    pause(20);
    // The box text is used as it stands, so with "010" chosen the command is "PC010;".
    send("PC" + ComboBox5->text().toStdString() + ";");
}

void TzentControl2::Button26Click() {
    TPktForm1* m = main();
    if (!m) return;
    const radiotools::Built b = radiotools::SubReceiverCommand(ComboBox4->text().toStdString());
    if (!b.ok()) return say(q(b.error));
    m->RadioGroup9->setItemIndex(1);
    pause(20);
    // With PCT on, only the frequency is left out after the message; the mode and power below are
    // still set. Without PCT, a failed send ends the method.
    if (pctOn()) say(QString::fromLatin1(kPctFirst));
    else if (!send(b.command)) return;
    m->RadioGroup2->setItemIndex(3);
    send("PC" + ComboBox1->text().toStdString() + ";");
}

// ---- Auto Mode ---------------------------------------------------------------------------

void TzentControl2::RadioGroup34Click() {
    // The order must match the items of RadioGroup34, whose index picks the title: 0 is HF and 3
    // is 1.2 GHz.
    static const char* const captions[] = {"HF Auto Mode Parameters", "2M Auto Mode Parameters",
                                           "432 Auto Mode Parameters", "1.2 GHz Auto Mode Parameters"};
    const int band = RadioGroup34->itemIndex();
    if (band < 0 || band > 3) return;
    // Changing is switched off before the new band is read, so permission given for one band does
    // not carry over to the next.
    CheckBox5->setChecked(false);
    Label15->setCaption(QStringLiteral("Double clicking a row changes the values"));
    GroupBox8->setTitle(QString::fromLatin1(captions[band]));
    // Starts the read-out of the chosen band by clicking the hidden status button.
    Button30->click();
}

// The timer does nothing but count: the query is sent by the change handler of SpinEdit4, and that
// handler also stops the timer.
void TzentControl2::Timer1Timer() { SpinEdit4->setValue(SpinEdit4->value() + 1); }

void TzentControl2::StringGrid1DblClick() {
    Label16->setCaption(QString());
    if (!CheckBox5->checked())
        return say(QStringLiteral("Allow Modify must be checked to transfer frequency points to the radio."));
    const int r = StringGrid1->row();
    // Row 0 holds the headings, and a negative row means none is chosen; neither can be sent.
    if (r < 1) return;
    const radiotools::Built b = radiotools::AutoModeWriteCommand(
        StringGrid1->cells(0, r).toStdString(), StringGrid1->cells(1, r).toStdString(),
        StringGrid1->cells(2, r).toStdString(), StringGrid1->cells(3, r).toStdString());
    // Nothing is sent for a row that does not form a valid command. The row number is given so the
    // operator can find the cell to correct.
    if (!b.ok()) return say(QStringLiteral("Row %1: %2").arg(r).arg(q(b.error)));
    // The command is shown before it is sent, so it can be read even if the port fails. The
    // "changed" text appears only after a successful send.
    Label16->setCaption(q(b.command));
    if (send(b.command)) Label15->setCaption(QStringLiteral("Channel %1 changed").arg(StringGrid1->cells(1, r).trimmed()));
}

void TzentControl2::Button32Click() {
    // The table is set back to the full HF size first, since a shorter band may have left it at 10
    // rows and the loop below fills rows 1 to 29.
    StringGrid1->setRowCount(30);
    // Without "Allow Modify" no channel is written, neither in the table nor in the radio.
    if (CheckBox5->checked()) {
        for (int r = 1; r <= 29; ++r) {
            const QString ch = q(ZeroPad(std::to_string(r - 1), 2));
            StringGrid1->setRowTexts(r, {QStringLiteral("0"), ch, QStringLiteral("9.5"), QStringLiteral("LSB")});
            // Row 29 is channel "28" and gives "AS028000095000001;": the channel, then 9.5 MHz as
            // eleven digits in Hz, then 1 for the LSB shown in the table. All 29 rows get the same
            // frequency and mode. The table and the command are built apart, so a change to one
            // must be made in the other.
            const std::string c = "AS0" + ch.toStdString() + "00009500000" + "1" + ";";
            Label16->setCaption(q(c));
            write(c);
        }
    }
    // Ends a read-out that may still be running, so no further channel is asked.
    Timer1->setEnabled(false);
}

} // namespace radio
