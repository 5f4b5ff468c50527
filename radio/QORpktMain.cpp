/*
 * Builds the main window of a radio control program, brings up the serial link to the radio and
 * takes it down again on exit. The constructor creates the two ports, then the widgets, menus and
 * packet matchers, and last runs the bind methods that connect them. FormCreate must follow: it
 * loads the saved settings, opens ComPort1, wakes the radio and enables the START button as nearly
 * its last step. Incoming bytes go from ComPort1 to two terminals and to the data packets, which
 * pick out answers by their leading letters. Most ways out meet in shutDown, which does its work
 * once, while the struct "state" carries the values shared by the methods.
 */
#include "QORpktMain.h"

#include "AnsiText.h"
#include "FileNames.h"
#include "QORpktMainUiHelpers.h"
#include "Station.h"
#include "Windows.h"
#include "ZentConfig.h"
#include "shells/Shells.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QShortcut>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

namespace radio {

namespace {

// Shown when ComPort1 fails to open. FormCreate then checks for an end request, falls back to
// default port settings and shows the second text, so an operator without a cable sees both in
// turn.
constexpr const char* kNoConnection1 =
    "No TS-2000 to PC connection detected. Exit ZENT. Please connect serial cable and restart.";
constexpr const char* kNoConnection2 =
    "No TS-2000 to PC connection detected. Exit ZENT; connect serial cable and restart.";
// Only a warning: FormCreate shows it when the baud rate loaded from zent2.ini differs from 57600,
// and then carries on with that rate.
constexpr const char* kBaudWarning =
    "Baud rate on both the radio and the software MUST be set to 57600.  Anything else results in very poor "
    "performance. Set TS-2000 with MENU#56 (or Preferences> Change TS-2000B for the B). Set the software with "
    "Preferences> Serial Port /Baud.";
// Text printed under the meter. FormCreate picks this one or the next by the frequency in Label11.
// Both are padded with blanks, so trimming them changes the width of the label.
constexpr const char* kSwrScale = "SWR     1...1.5...2.....3           ";
constexpr const char* kSwrVhf = "SWR does not read in VHF           ";

// The Qt parent owns the frame, so the caller keeps a plain pointer and must not delete it. The
// background is filled because panels are stacked over other pages and would otherwise let them
// show through.
QFrame* panel(const QString& name, QWidget* parent) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    p->setAutoFillBackground(true);
    return p;
}

// The range runs from 0 to max, so a caller that sets a value must scale it to the same max. The
// percentage text is off because the labels beside the bars carry the reading.
QProgressBar* progressBar(const QString& name, int max, QWidget* parent) {
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setRange(0, max);
    b->setTextVisible(false);
    return b;
}

zent::Label* hiddenLabel(const QString& name, QWidget* parent) {
    auto* l = new zent::Label(name, parent);
    l->hide();
    return l;
}

} // namespace

// The order matters here. The ports come first because the build methods attach terminals and
// packets to them, and the bind methods come last because they expect widgets, ports and timers to
// exist. Nothing is opened or sent to the radio in this body; that waits for FormCreate.
TPktForm1::TPktForm1(Station& station, Windows& windows, QWidget* parent)
    : QMainWindow(parent), station_(station), windows_(windows) {
    setObjectName(QStringLiteral("PktForm1"));
    setWindowTitle(QStringLiteral("ZENT II"));

    // The station may supply a factory for the transport, which is called once here; without one
    // the port uses its own default. ComPort2 follows the same rule with its own factory.
    ComPort1 = station.catTransport ? std::make_unique<zent::ComPort>(station.catTransport())
                                    : std::make_unique<zent::ComPort>();
    ComPort2 = station.keyingTransport ? std::make_unique<zent::ComPort>(station.keyingTransport())
                                       : std::make_unique<zent::ComPort>();
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    ComPort2->setObjectName(QStringLiteral("ComPort2"));
    // Starting values only. FormCreate loads zent2.ini and zent3.ini over them when those files
    // exist, so a first start runs with 57600 and 9600.
    ComPort1->setBaudRate(57600);
    ComPort2->setBaudRate(9600);
    // The clock belongs to the station, not to the port, which is why the destructor detaches it
    // again.
    ComPort1->attachClock(&station.clock);

    // The start panel is built before the front panel, so its callbacks can refer to widgets that
    // do not exist yet. The menu handlers look up their buttons at click time and therefore do not
    // depend on this order.
    buildStartPanel();
    buildFrontPanel();
    buildMenus();
    buildPackets();

    auto* central = new QWidget(this);
    auto* stack = new QGridLayout(central);
    stack->setContentsMargins(0, 0, 0, 0);
    // The front panel, Panel27 and Panel1 share grid cell 0,0 and lie on top of each other. Which
    // one the operator sees is decided by hide, show and raise. PageControl1's parent is the body
    // widget that holds the whole front panel.
    stack->addWidget(PageControl1->parentWidget(), 0, 0);
    stack->addWidget(Panel27, 0, 0);
    stack->addWidget(Panel1, 0, 0);
    Panel27->hide();
    Panel1->raise();
    // The front panel is taller than a laptop screen: it scrolls, and the
    // scroll area follows the keyboard focus.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("FrontPanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    setCentralWidget(scroll);

    StatusBar1 = new zent::StatusBar(QStringLiteral("StatusBar1"), this);
    // Nine widths for nine panels, numbered 0 to 8; the last is left aligned and the others
    // centred. Other methods address panels by number: 0 version, 1 system, 2 program width, 3 RX
    // or TX, 4 port and baud rate, 5 radio type, 7 watts, 8 auto information. Inserting a panel
    // shifts those numbers, and Transmitting reads panel 3.
    const int widths[] = {75, 40, 40, 32, 80, 55, 410, 60, 1};
    for (int i = 0; i < 9; ++i) StatusBar1->addPanel(widths[i], i < 8 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar1->setPanelText(7, QStringLiteral("  Watt"));
    setStatusBar(StatusBar1);

    TrayIcon1 = new QSystemTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(QStringLiteral("ZENT II"));

    SnowTimer = new zent::Timer(QStringLiteral("SnowTimer"), this);
    // Timer1 does the refreshing while auto information is off: CheckBox13Click switches it on
    // with "AI0;" and off with "AI2;". PollTimer is separate, and shutDown stops both.
    Timer1 = new zent::Timer(QStringLiteral("Timer1"), this);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    PollTimer = new zent::Timer(QStringLiteral("PollTimer"), this);
    PollTimer->setInterval(500);
    PollTimer->OnTimer = [this] { PollRadio(); };
    Timer9 = new zent::Timer(QStringLiteral("Timer9"), this);

    // Each bind method attaches behaviour to objects made above, so a new widget or timer has to
    // be created before this point.
    bindAnswers();
    bindPanel();
    bindSpeech();
    bindLink();
    bindLinkLoss();
    bindMemories();
    bindPct();
    bindKeyer();
    bindTnc();
    bindMenu();
    bindRemote();
    bindLaunch();
    bindAppearance();
    bindDxPanel();
}

// The ports are members and go when this body ends, while the widgets are Qt children deleted
// later by the base class. Everything that holds a port pointer must therefore drop it here.
TPktForm1::~TPktForm1() {
    // The terminals and splitters let go of the port before it goes (the
    // child widgets outlive the members).
    ComTerminal1->setComPort(nullptr);
    ComTerminal2->setComPort(nullptr);
    // The loop walks a copy of the port's packet list, so it stays valid even if detaching a
    // packet changes the list itself.
    for (zent::DataPacket* p : std::vector<zent::DataPacket*>(ComPort1->packets().packets())) p->setComPort(nullptr);
    ComPort1->attachClock(nullptr);
}

// ---- construction --------------------------------------------------------------

void TPktForm1::buildStartPanel() {
    // Panel1 is what the operator sees until START. ComPort1 must already exist, because
    // ComTerminal2 is attached to it below.
    Panel1 = panel(QStringLiteral("Panel1"), this);
    auto* layout = new QGridLayout(Panel1);
    Label102 = new zent::Label(QStringLiteral("Label102"), QStringLiteral("ZENT II"), Panel1);
    Label102->setStyleSheet(QStringLiteral("font-size: 24pt; font-weight: bold"));
    Label102->hide();
    Label32 = hiddenLabel(QStringLiteral("Label32"), Panel1);
    // FormCreate reads this hidden caption to compose the greeting, which becomes "Welcome OM" as
    // long as the text is unchanged.
    Label32->setCaption(QStringLiteral("OM"));
    Label83 = new zent::Label(QStringLiteral("Label83"), Panel1);
    Label83->hide();
    SnowI = new zent::Label(QStringLiteral("SnowI"), Panel1);
    RadioGroup22 = new zent::RadioGroup(QStringLiteral("RadioGroup22"), Panel1);
    RadioGroup22->setCaption(QStringLiteral("Select Radio Type"));
    // The position of an item is the radio type stored in the configuration and tested in
    // FormCreate: 0 to 3 get the first power-on burst, 4 gets configureForTs480. The unused entry
    // at position 1 keeps the later ones at their numbers, so it must not be removed.
    RadioGroup22->setItems({QStringLiteral("TS-2000 K-type"), QStringLiteral("(not used)"),
                            QStringLiteral("TS-2000 E-type 61 menu items"), QStringLiteral("TS-2000 E-type 60 menu items"),
                            QStringLiteral("TS-480/590 (Limited Features)")});
    RadioGroup22->setToolTip(QStringLiteral("E types modified for 62 Memories should use the K-type position"));
    RadioGroup22->OnClick = [this] { RadioGroup22Click(); };
    // START stays disabled and reads "Wait" until FormCreate has run to its end. If creation stops
    // early, for instance because no port opens, the button remains disabled.
    sButton1 = new zent::Button(QStringLiteral("sButton1"), QStringLiteral("Wait"), Panel1);
    sButton1->setToolTip(QStringLiteral("Click to START"));
    sButton1->setEnabled(false);
    sButton1->OnClick = [this] { sButton1Click(); };
    Label86 = hiddenLabel(QStringLiteral("Label86"), Panel1);
    // This caption doubles as a flag. FormCreate compares it with "no port" after the wake-up
    // command, and a match sets PortForced, so changing the text here means changing it there too.
    Label86->setCaption(QStringLiteral("no port"));
    Label82 = new zent::Label(QStringLiteral("Label82"), QStringLiteral("Loading."), Panel1);
    Label82->hide();
    Label84 = new zent::Label(QStringLiteral("Label84"), QStringLiteral("To turn radio on remotely.."), Panel1);
    Button250 = new zent::Button(QStringLiteral("Button250"), QStringLiteral("Snow"), Panel1);
    Button250->hide();
    CheckBox24 = new zent::CheckBox(QStringLiteral("CheckBox24"), QStringLiteral("Trace"), Panel1);
    Memo10 = new zent::Memo(QStringLiteral("Memo10"), Panel1);
    Memo10->setReadOnly(true);
    Memo10->setAccessibleName(QStringLiteral("Start log"));
    ComTerminal2 = new zent::ComTerminal(Panel1);
    ComTerminal2->setObjectName(QStringLiteral("ComTerminal2"));
    ComTerminal2->setLfAfterCr(true);
    ComTerminal2->setStyleSheet(QStringLiteral("background: black; color: white"));
    ComTerminal2->setAccessibleName(QStringLiteral("Radio link terminal"));
    // Both terminals listen to the same ComPort1. This one also feeds the two callbacks below,
    // which makes it part of detecting the radio and not merely a display.
    ComTerminal2->setComPort(ComPort1.get());
    // Any "?" from the radio proves it is there (the probe "AI2:" earns one).
    ComTerminal2->onRxChar = [this](char c) {
        if (c == '?') state.RadioAnswered = true;
    };
    ComTerminal2->onRxString = [this](const QByteArray& s) {
        // CheckBox44 is made later, by buildFrontPanel, hence the null test. Memo13 is created
        // just before it there, so once the box exists the memo does too.
        if (CheckBox44 && CheckBox44->checked()) Memo13->addLine(QString::fromLatin1(s));
    };

    layout->addWidget(Label102, 0, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(Label83, 1, 0, 1, 2);
    layout->addWidget(SnowI, 2, 0, 1, 2, Qt::AlignHCenter);
    layout->addWidget(RadioGroup22, 3, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(sButton1);
    right->addWidget(Label82);
    right->addWidget(Label84);
    right->addWidget(Button250);
    right->addWidget(CheckBox24);
    right->addStretch();
    layout->addLayout(right, 3, 1);
    layout->addWidget(ComTerminal2, 4, 0, 1, 2);
    layout->addWidget(Memo10, 5, 0, 1, 2);

    // A plain waiting panel with one centred text. The constructor hides it right after stacking
    // it with the others.
    Panel27 = panel(QStringLiteral("Panel27"), this);
    auto* wait = new QVBoxLayout(Panel27);
    Panel27Text = new zent::Label(QStringLiteral("Panel27Text"), Panel27);
    Panel27Text->setAlignment(Qt::AlignCenter);
    wait->addWidget(Panel27Text);
}

void TPktForm1::buildFrontPanel() {
    // The body widget owns nearly everything made here and ends up inside the scroll area. Rows
    // are appended from top to bottom, except the tuning row, which is inserted at a fixed
    // position at the end. Many widgets keep numbered names because other methods and the menus
    // reach them by these members.
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);

    // Frequency display.
    auto* freq = new QHBoxLayout;
    // The caption is also read as a number: FormCreate converts it to decide whether the meter
    // scale is for VHF. It should hold just the frequency, with no unit or extra text.
    Label11 = new zent::Label(QStringLiteral("Label11"), body);
    Label11->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold"));
    // The name is the frequency itself, so a screen reader reads "14.19500";
    // what it is goes in the description.
    Label11->setAccessibleDescription(QStringLiteral("Operating frequency"));
    Label36 = new zent::Label(QStringLiteral("Label36"), body);
    Label44 = new zent::Label(QStringLiteral("Label44"), body);
    Label50 = new zent::Label(QStringLiteral("Label50"), body);
    Label59 = hiddenLabel(QStringLiteral("Label59"), body);
    Label55 = hiddenLabel(QStringLiteral("Label55"), body);
    Label56 = hiddenLabel(QStringLiteral("Label56"), body);
    Label13 = new zent::Label(QStringLiteral("Label13"), body);
    Label14 = new zent::Label(QStringLiteral("Label14"), QStringLiteral("VFO A"), body);
    Label15 = new zent::Label(QStringLiteral("Label15"), QStringLiteral("VFO B"), body);
    Label37 = new zent::Label(QStringLiteral("Label37"), body);
    Label58 = new zent::Label(QStringLiteral("Label58"), QStringLiteral("SUBVFO"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, Label15, Label13, Label11, Label44, Label58, Label36, Label50})
        freq->addWidget(w);
    v->addLayout(freq);
    v->addWidget(Label37);

    // Meters.
    auto* meters = new QHBoxLayout;
    Label62 = new zent::Label(QStringLiteral("Label62"), body);
    // The ranges differ, 100 for the first, 30 for the next two and 15 for the last, so one value
    // cannot be copied from bar to bar without scaling. ProgressBar3 and ProgressBar4 share the
    // row but start hidden.
    ProgressBar1 = progressBar(QStringLiteral("ProgressBar1"), 100, body);
    ProgressBar2 = progressBar(QStringLiteral("ProgressBar2"), 30, body);
    ProgressBar3 = progressBar(QStringLiteral("ProgressBar3"), 30, body);
    ProgressBar4 = progressBar(QStringLiteral("ProgressBar4"), 15, body);
    ProgressBar3->hide();
    ProgressBar4->hide();
    Label31 = new zent::Label(QStringLiteral("Label31"), body);
    Label79 = new zent::Label(QStringLiteral("Label79"), body);
    Label79->hide();
    Label70 = new zent::Label(QStringLiteral("Label70"), body);
    Label76 = new zent::Label(QStringLiteral("Label76"), QStringLiteral(" High SWR "), body);
    Label76->setStyleSheet(QStringLiteral("color: red"));
    Label76->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label62, ProgressBar1, ProgressBar3, Label31, Label79, ProgressBar2,
                                                      ProgressBar4, Label70, Label76})
        meters->addWidget(w);
    v->addLayout(meters);

    // Selectors.
    auto group = [body](const QString& name, const QString& caption, const QStringList& items, int columns = 1) {
        auto* g = new zent::RadioGroup(name, body);
        g->setCaption(caption);
        g->setItems(items);
        g->setColumns(columns);
        return g;
    };
    // For this and the following groups the item order is a code, since the rest of the program
    // sets them by index. FormCreate selects 0 here together with step code "01", and 1 in
    // RadioGroup6, which is "SWR". Reordering the items changes what those calls select.
    RadioGroup1 = group(QStringLiteral("RadioGroup1"), QStringLiteral("Freq Step Size"), {"S", "M", "L", "VL"}, 4);
    RadioGroup2 = group(QStringLiteral("RadioGroup2"), QStringLiteral("MODE"), {"USB", "LSB", "CW", "FM", "AM", "FSK"}, 3);
    RadioGroup8 = group(QStringLiteral("RadioGroup8"), QStringLiteral("RECEIVER"), {"VFO A", "VFO B", "MEM"}, 3);
    RadioGroup6 = group(QStringLiteral("RadioGroup6"), QStringLiteral("METER"), {"Off", "SWR", "COMP", "ALC"}, 4);
    RadioGroup9 = group(QStringLiteral("RadioGroup9"), QStringLiteral("Control Radio"), {"Main", "Sub"}, 2);
    RadioGroup10 = group(QStringLiteral("RadioGroup10"), QStringLiteral("SubRadio"), {"Off", "On"}, 2);
    RadioGroup11 = group(QStringLiteral("RadioGroup11"), QStringLiteral("NR"), {"NR Off", "NR 1 On", "NR 2 On"}, 3);
    RadioGroup4 = group(QStringLiteral("RadioGroup4"), QStringLiteral("TNC"), {"MAIN", "SUB"}, 2);
    auto* selectors = new QGridLayout;
    selectors->addWidget(RadioGroup2, 0, 0);
    selectors->addWidget(RadioGroup8, 0, 1);
    selectors->addWidget(RadioGroup1, 0, 2);
    selectors->addWidget(RadioGroup6, 1, 0);
    selectors->addWidget(RadioGroup9, 1, 1);
    selectors->addWidget(RadioGroup10, 1, 2);
    selectors->addWidget(RadioGroup11, 2, 0);
    selectors->addWidget(RadioGroup4, 2, 1);
    v->addLayout(selectors);

    // Switches and sliders of the front panel.
    auto* row = new QHBoxLayout;
    SCheckbox6 = new zent::CheckBox(QStringLiteral("SCheckbox6"), QStringLiteral("&SPEECH"), body);
    SCheckbox6->setToolTip(QStringLiteral("Speech on     off"));
    SCheckbox6->OnClick = [this] { SCheckbox6Click(); };
    // This hidden box is the master switch for auto information. The menu entry ToggleRTSUse1 sets
    // it, its handler sends the command and starts or stops Timer1, and writeZentConfig saves it
    // as autoInfoOff.
    CheckBox13 = new zent::CheckBox(QStringLiteral("CheckBox13"), QStringLiteral("No RTS"), body);
    CheckBox13->hide();
    CheckBox13->OnClick = [this] { CheckBox13Click(); };
    CheckBox16 = new zent::CheckBox(QStringLiteral("CheckBox16"), QStringLiteral("Beat &Cancel"), body);
    CheckBox19 = new zent::CheckBox(QStringLiteral("CheckBox19"), QStringLiteral("ExtensionPacket Off"), body);
    CheckBox19->hide();
    TrackBar4 = new zent::TrackBar(QStringLiteral("TrackBar4"), body);
    TrackBar4->setOrientation(Qt::Horizontal);
    // These limits suit radio types 0 to 3. configureForTs480 raises the maximum to 200 and leaves
    // the minimum at 5.
    TrackBar4->setRange(5, 100);
    TrackBar4->setToolTip(QStringLiteral("Power"));
    // Button134 and Button136 form a pair with one enabled at a time. Their click handlers swap
    // the two states, and this starting state assumes a radio that is on.
    Button134 = new zent::Button(QStringLiteral("Button134"), QStringLiteral("Power OFF"), body);
    Button134->OnClick = [this] { Button134Click(); };
    Button136 = new zent::Button(QStringLiteral("Button136"), QStringLiteral("Power ON"), body);
    Button136->setEnabled(false);
    Button136->OnClick = [this] { Button136Click(); };
    Button146 = new zent::Button(QStringLiteral("Button146"), QStringLiteral("RS"), body);
    Button146->setToolTip(QStringLiteral("Reset the displays"));
    Button146->OnClick = [this] { Button146Click(); };
    // Hidden, yet still needed: the menu entry DisplayRESET1 works by clicking it.
    BitBtn13 = new zent::Button(QStringLiteral("BitBtn13"), QStringLiteral("RS"), body);
    BitBtn13->hide();
    BitBtn13->OnClick = [this] { BitBtn13Click(); };
    Button11 = new zent::Button(QStringLiteral("Button11"), QStringLiteral("ON"), body);
    Button11->hide();
    Button11->OnClick = [this] { Button11Click(); };
    BitBtn6 = new zent::Button(QStringLiteral("BitBtn6"), QStringLiteral("&Exit"), body);
    BitBtn6->setToolTip(QStringLiteral("Exit the program"));
    BitBtn6->OnClick = [this] { BitBtn6Click(); };
    Label81 = new zent::Label(QStringLiteral("Label81"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{SCheckbox6, CheckBox16, TrackBar4, Button134, Button136, Button146,
                                                      Label81, BitBtn6})
        row->addWidget(w);
    v->addLayout(row);

    auto* filters = new QHBoxLayout;
    Label88 = new zent::Label(QStringLiteral("Label88"), body);
    Label89 = new zent::Label(QStringLiteral("Label89"), body);
    Label60 = new zent::Label(QStringLiteral("Label60"), body);
    Label75 = new zent::Label(QStringLiteral("Label75"), QStringLiteral("RX DSP Filter OFF"), body);
    Label93 = new zent::Label(QStringLiteral("Label93"), QStringLiteral("TX DSP Filter OFF"), body);
    ComboBox3 = new zent::ComboBox(QStringLiteral("ComboBox3"), body);
    ComboBox4 = new zent::ComboBox(QStringLiteral("ComboBox4"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{Label88, Label89, Label60, Label75, ComboBox3, Label93, ComboBox4})
        filters->addWidget(w);
    v->addLayout(filters);

    // Pages.
    PageControl1 = new zent::PageControl(QStringLiteral("PageControl1"), body);
    // Entry i becomes TabSheet i+1, so "Terminal" is sheet 1 and "Remote C" is sheet 16. The two
    // empty captions at 11 and 14 are skipped by the loop and only keep the numbering in step.
    const char* captions[16] = {"Terminal", "Int. TNC", "P.C.T. ", "Memory", "CW", "Phone", "Playground", "Misc.",
                                "Talk to Me", "About Panel", "Digital", "", "Repeaters", "Scan",
                                "", "Remote C"};
    for (int i = 0; i < 16; ++i) {
        if (i == 11 || i == 14) continue; // no TabSheet12 (the external memories live on the Memory tab) nor TabSheet15
        TabSheets[size_t(i)] = new zent::TabSheet(QStringLiteral("TabSheet%1").arg(i + 1), QString::fromLatin1(captions[i]));
        // A QVBoxLayout constructed with a widget installs itself as that widget's layout, so the
        // pointer need not be kept. The put helper below fetches it through layout() and relies on
        // it being there.
        new QVBoxLayout(TabSheets[size_t(i)]);
        PageControl1->addSheet(TabSheets[size_t(i)]);
    }
    // The remote page is built like the others, including its data stream boxes, but its tab
    // starts hidden.
    PageControl1->setTabVisible(tabSheet(16), false);
    v->addWidget(PageControl1, 1);

    // Takes the sheet number counted from 1, as in the names, and appends the widget below those
    // already on the page. Numbers 12 and 15 must not be used, since no sheet was made for them.
    auto put = [this](int sheet, QWidget* w) { tabSheet(sheet)->layout()->addWidget(w); };
    ComTerminal1 = new zent::ComTerminal(body);
    ComTerminal1->setObjectName(QStringLiteral("ComTerminal1"));
    ComTerminal1->setColumns(130);
    ComTerminal1->setComPort(ComPort1.get());
    put(1, ComTerminal1);
    Memo1 = new zent::Memo(QStringLiteral("Memo1"), body);
    Memo2 = new zent::Memo(QStringLiteral("Memo2"), body);
    Memo4 = new zent::Memo(QStringLiteral("Memo4"), body);
    Memo1->setAccessibleName(QStringLiteral("TNC commands"));
    Memo2->setAccessibleName(QStringLiteral("Cluster node commands"));
    Memo4->setAccessibleName(QStringLiteral("Your TNC commands"));
    Button5 = new zent::Button(QStringLiteral("Button5"), QStringLiteral("Packet On"), body);
    Button6 = new zent::Button(QStringLiteral("Button6"), QStringLiteral("Packet Off"), body);
    Button212 = new zent::Button(QStringLiteral("Button212"), QStringLiteral("Beacon OFF"), body);
    Button224 = new zent::Button(QStringLiteral("Button224"), QStringLiteral("Shut-Down"), body);
    Button224->setToolTip(QStringLiteral("Close Packet Terminal and shut-down TNC"));
    Button224->OnClick = [this] { Button224Click(); };
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Memo2, Memo4, Button5, Button6, Button212, Button224}) put(2, w);
    ComboBox1 = new zent::ComboBox(QStringLiteral("ComboBox1"), body);
    ComboBox2 = new zent::ComboBox(QStringLiteral("ComboBox2"), body);
    Label90 = new zent::Label(QStringLiteral("Label90"), body);
    Label126 = new zent::Label(QStringLiteral("Label126"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, Label90, ComboBox2, Label126}) put(3, w);
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), body);
    StringGrid1->setColCount(4);
    // FormCreate writes the headings into row 0, which leaves 60 of the 61 rows for memory
    // channels.
    StringGrid1->setRowCount(61);
    SpinEdit8 = new zent::SpinEdit(QStringLiteral("SpinEdit8"), body);
    SpinEdit8->setAccessibleName(QStringLiteral("Memory channel"));
    StringGrid1->setAccessibleName(QStringLiteral("Memory channels"));
    RadioGroup3 = group(QStringLiteral("RadioGroup3"), QStringLiteral("Memory Bank"), {"0", "1", "2"}, 3);
    RadioGroup7 = group(QStringLiteral("RadioGroup7"), QStringLiteral("Memory VFOs"), {"VFO A", "VFO B", "Sub Radio"}, 3);
    Label92 = new zent::Label(QStringLiteral("Label92"), QStringLiteral("TS-2000 Internal Memory"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{Label92, RadioGroup3, SpinEdit8, StringGrid1, RadioGroup7}) put(4, w);
    for (int i = 0; i < 6; ++i) {
        // The names run from Button54 for i = 0 to Button59 for i = 5, while the array index runs
        // from 0 to 5.
        KeyerButtons[size_t(i)] = new zent::Button(QStringLiteral("Button%1").arg(54 + i), body);
        put(5, KeyerButtons[size_t(i)]);
    }
    ComboBox9 = new zent::ComboBox(QStringLiteral("ComboBox9"), body);
    // Text and index are equal in this list, so FormCreate's index 6 selects "6".
    ComboBox9->setItems({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    Button135 = new zent::Button(QStringLiteral("Button135"), QStringLiteral("PTT Receive"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox9, Button135}) put(6, w);
    Memo8 = new zent::Memo(QStringLiteral("Memo8"), body);
    Memo8->setReadOnly(true);
    put(9, Memo8);
    Memo3 = new zent::Memo(QStringLiteral("Memo3"), body);
    Memo3->setReadOnly(true);
    Label87 = hiddenLabel(QStringLiteral("Label87"), body);
    Label20 = new zent::Label(QStringLiteral("Label20"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo3, Label20}) put(10, w);
    // Left empty on purpose until FormCreate fills it, because the frequencies are written with
    // the decimal separator of the operator's system.
    RadioGroup15 = group(QStringLiteral("RadioGroup15"), QStringLiteral("FSK Frequencies"), {}, 2);
    Button139 = new zent::Button(QStringLiteral("Button139"), QStringLiteral("PTT Receive"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup15, Button139}) put(11, w);
    StringGrid4 = new zent::StringGrid(QStringLiteral("StringGrid4"), body);
    StringGrid4->setColCount(8);
    put(13, StringGrid4);
    StringGrid3 = new zent::StringGrid(QStringLiteral("StringGrid3"), body);
    StringGrid3->setColCount(5);
    Memo13 = new zent::Memo(QStringLiteral("Memo13"), body);
    CheckBox38 = new zent::CheckBox(QStringLiteral("CheckBox38"), QStringLiteral("Toggle Data Stream"), body);
    CheckBox44 = new zent::CheckBox(QStringLiteral("CheckBox44"), QStringLiteral("Stream Data"), body);
    Button145 = new zent::Button(QStringLiteral("Button145"), QStringLiteral("PTT Receive"), body);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox38, CheckBox44, Memo13, Button145}) put(16, w);

    // Buttons of other subjects, reached by clicks from START and the TNC shut-down.
    Button121 = new zent::Button(QStringLiteral("Button121"), QStringLiteral("Refresh MENU"), body);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Load"), body);
    Button38 = new zent::Button(QStringLiteral("Button38"), QStringLiteral("A/B"), body);
    Button39 = new zent::Button(QStringLiteral("Button39"), QStringLiteral("A=B"), body);
    BitBtn5 = new zent::Button(QStringLiteral("BitBtn5"), body);
    Button144 = new zent::Button(QStringLiteral("Button144"), QStringLiteral("CALL"), body);
    Button12 = new zent::Button(QStringLiteral("Button12"), QStringLiteral("Set"), body);
    Button195 = new zent::Button(QStringLiteral("Button195"), body);
    Button118 = new zent::Button(QStringLiteral("Button118"), body);
    Edit19 = new zent::Edit(QStringLiteral("Edit19"), body);
    Edit7 = new zent::Edit(QStringLiteral("Edit7"), body);
    Edit11 = new zent::Edit(QStringLiteral("Edit11"), body);
    Panel8 = panel(QStringLiteral("Panel8"), body);
    Panel8Text = new zent::Label(QStringLiteral("Panel8Text"), Panel8);
    // These widgets belong to no visible row, but code still reads, sets or clicks them. Hiding
    // them matters, since a child of the body without a layout would otherwise be drawn over the
    // front panel.
    for (QWidget* w : std::initializer_list<QWidget*>{Button121, Button2, BitBtn5, Button195, Button118, Edit19, Edit7, Edit11,
                                                      Panel8, Button11, BitBtn13, CheckBox13, CheckBox19})
        w->hide();
    auto* tuning = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button38, Button39, Button144, Button12}) tuning->addWidget(w);
    tuning->addStretch();
    // Position 1 puts the tuning buttons directly under the frequency row, which is item 0, and
    // pushes everything added earlier one place down.
    v->insertLayout(1, tuning);
}

void TPktForm1::buildMenus() {
    // The handler is optional. An entry made without one does nothing when chosen until other code
    // connects to the returned action. The window is the context of the connection, so Qt drops it
    // when the window goes.
    auto item = [this](QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (handler) QObject::connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    START1 = item(file, QStringLiteral("START1"), QStringLiteral("&START / Remote Start"), [this] { START1Click(); });
    START1->setToolTip(QStringLiteral("Turn On TS2000 and Start ZENT 2"));
    START2 = item(file, QStringLiteral("START2"), QStringLiteral("START"), [this] { START2Click(); });
    START2->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    TalktoMe1 = item(file, QStringLiteral("TalktoMe1"), QStringLiteral("&Talk to Me START "));
    // The power entries click the front panel buttons instead of calling the handlers, so menu and
    // panel share one path.
    PowerOFF1 = item(file, QStringLiteral("PowerOFF1"), QStringLiteral("Power OFF"), [this] { Button134->click(); });
    PowerON1 = item(file, QStringLiteral("PowerON1"), QStringLiteral("Power ON"), [this] { Button136->click(); });
    DisplayRESET1 = item(file, QStringLiteral("DisplayRESET1"), QStringLiteral("Display RESET"), [this] { BitBtn13->click(); });
    ResetPCFreqReadout1 = item(file, QStringLiteral("ResetPCFreqReadout1"), QStringLiteral("&Reset PC Freq Readout"),
                               [this] { ResetPCFreqReadout1Click(); });
    ToggleRTSUse1 = item(file, QStringLiteral("ToggleRTSUse1"), QStringLiteral("Toggle TS2000s Use of RTS"),
                         [this] { ToggleRTSUse1Click(); });
    // Qt flips the check mark of a checkable action before the handler runs. ToggleRTSUse1Click
    // therefore decides by CheckBox13 and then sets the mark itself, which keeps the two in
    // agreement.
    ToggleRTSUse1->setCheckable(true);
    ToggleRTSUse1->setToolTip(QStringLiteral("When checked, allows the software to be used with HamRadio USB devices"));
    file->addSeparator();
    EXIT2 = item(file, QStringLiteral("EXIT2"), QStringLiteral("EXIT"), [this] { EXIT2Click(); });

    // Menus that START opens; their items come from the subjects that own them.
    auto menu = [this](const QString& name, const QString& caption) {
        // Returns the action that stands for the whole menu, so disabling that action greys out
        // the menu in the bar and not just one entry.
        QMenu* m = menuBar()->addMenu(caption);
        m->menuAction()->setObjectName(name);
        return m->menuAction();
    };
    MoreFeatures1 = menu(QStringLiteral("MoreFeatures1"), QStringLiteral("More Features"));
    QMenu* command = menuBar()->addMenu(QStringLiteral("Command && Control"));
    CommandControl1 = command->menuAction();
    CommandControl1->setObjectName(QStringLiteral("CommandControl1"));
    SUB1 = item(command, QStringLiteral("SUB1"), QStringLiteral("SUB"));
    SubRadioFrequency1 = item(command, QStringLiteral("SubRadioFrequency1"), QStringLiteral("Sub Radio Frequency"));
    ON1 = item(command, QStringLiteral("ON1"), QStringLiteral("ON"));
    OFF2 = item(command, QStringLiteral("OFF2"), QStringLiteral("OFF"));
    PCT1 = item(command, QStringLiteral("PCT1"), QStringLiteral("P.C.T."));
    CustomDSP1 = menu(QStringLiteral("CustomDSP1"), QStringLiteral("Equalizer"));
    Packet1 = item(menuBar()->addMenu(QStringLiteral("Packet")), QStringLiteral("Packet1"),
                   QStringLiteral("Packet  (AI function must be ON)"));
    CSVfiles1 = item(menuBar()->addMenu(QStringLiteral("Repeaters")), QStringLiteral("CSVfiles1"),
                     QStringLiteral("Import Repeater CSV files"));
    Accessories1 = menu(QStringLiteral("Accessories1"), QStringLiteral("&Accessories"));
    QMenu* style = menuBar()->addMenu(QStringLiteral("Style"));
    Fancy1 = item(style, QStringLiteral("Fancy1"), QStringLiteral("ZENT"));
    oggleWin7AeroGlass1 = item(style, QStringLiteral("oggleWin7AeroGlass1"), QStringLiteral("Classic Windows"));
    oggleWin7AeroFrame1 = item(style, QStringLiteral("oggleWin7AeroFrame1"), QStringLiteral("Kenwood"));
    est1 = item(style, QStringLiteral("est1"), QStringLiteral("Custom"));
    Yaesu1 = item(style, QStringLiteral("Yaesu1"), QStringLiteral("Yaesu"));
    // MoreFeatures1, CustomDSP1 and Accessories1 are whole menus here, while Packet1 and CSVfiles1
    // are single entries inside menus that stay open to the operator.
    for (QAction* a : {MoreFeatures1, CustomDSP1, Packet1, CSVfiles1, Accessories1}) a->setEnabled(false);
    // Not built yet: shown, but disabled rather than silent.
    PCT1->setEnabled(false);
}

// Sets up the matchers that sort the radio's answers. Each row gives the packet, the letters an
// answer starts with, whether the start and stop strings stay in the delivered text, and a buffer
// size. A row such as "IF", true, 2048 reacts to IF answers and gets a buffer of 2048. "MR" and
// "IS" each appear twice, so two packets watch for the same answer.
void TPktForm1::buildPackets() {
    struct Spec { zent::DataPacket* p; const char* start; bool whole; int max; };
    const Spec specs[] = {
        {&CIFPacket, "IF", true, 2048},       {&CVFOaPacket, "FA", true, 0},      {&CVFObPacket, "FB", true, 0},
        {&CvfoCpacket, "FC", true, 0},        {&CModePacket, "MD", false, 0},     {&cMchPacket, "MC", true, 0},
        {&CSm0Packet, "SM0", false, 0},       {&CSm1Packet, "xxxx", false, 0},    {&RMeterPacket, "RM", true, 0},
        {&CPowerPacket, "PC", true, 0},       {&CExtensionPacket, "EX", false, 0}, {&CMemoryPacket, "MR", true, 0},
        {&ComDataPacket2, "MR", false, 3024}, {&cPCTpacket, "PK", true, 0},       {&cCWPacket, "KS", true, 0},
        {&CNBPacket, "NB", true, 0},          {&cSHdsp, "SH", true, 0},           {&cSLdsp, "SL", true, 0},
        {&cCWdsp, "FW", false, 0},            {&cIFShiftPacket, "IS", true, 0},   {&cISpacket, "IS", true, 0},
        {&cControlRadioPacket, "DC", true, 0}, {&cSubRadioPacket, "SB", true, 0}, {&cVoxPacket, "VX", true, 0},
        {&cSPpacket, "PR", true, 0},          {&cPApacket, "PA", true, 0},        {&cSatellitepacket, "SA", true, 0},
        {&PSpacket, "PS", true, 0},           {&COFpacket, "OF", false, 0},       {&AutoModePkt, "AS", false, 0},
        {&ANtennaPacket, "AN", true, 0},      {&cKeyerPacket, "KY", true, 0},
    };
    for (const Spec& s : specs) {
        s.p->setStartString(s.start);
        s.p->setIncludeStrings(s.whole);
        // A size of 0 in the table means that the packet keeps its own default; it is not passed
        // on as a limit.
        if (s.max) s.p->setMaxBufferSize(s.max);
        s.p->setComPort(ComPort1.get());
    }
    // An IF answer reports the whole operating state: of a burst waiting in
    // the buffer only the newest is handled (a spun VFO knob, a fast radio).
    CIFPacket.setCoalesced(true);
    // Unlike those in the table, this packet gets no port here.
    ComDataPacket1.setStartString("xxxxx");
    ComDataPacket1.setIncludeStrings(true);
}

// ---- creation --------------------------------------------------------------------

void TPktForm1::loadTextLists() {
    // Ties each text file to the memo that shows it. A null failure text selects the general
    // message with the path, as for Instructions.txt.
    struct List { const char* file; zent::Memo* memo; const char* failure; };
    const List lists[] = {
        {"Instructions.txt", Memo3, nullptr},
        {"TalktoMe.txt", Memo8, "No TalktoMe file present."},
        {"dxnode.txt", Memo2, "No dxnode file."},
        {"k2kcommands.txt", Memo1, "No TNC commands list."},
        {"yourcommands.txt", Memo4, "Your TNC commands list is missing."},
    };
    for (const List& l : lists) {
        const QString path = station_.file(QString::fromLatin1(l.file));
        // A missing file is passed over silently and leaves its memo as it was. A message appears
        // only when the file exists but cannot be read, and the loop then goes on with the next
        // file.
        if (!QFileInfo::exists(path)) continue;
        const auto lines = zent::readAnsiLines(path, 4 * 1024 * 1024);
        if (lines)
            l.memo->setLines(*lines);
        else
            station_.dialogs.information({}, l.failure ? QString::fromLatin1(l.failure)
                                                       : QStringLiteral("Cannot read %1").arg(path));
    }
}

// Runs once the constructor is done and performs the start in a fixed order: settings, display
// defaults, configuration, port, wake-up, memories, style. It can return early on an end request,
// when no port opens or when the wake-up write fails. In those cases created_ is not set here and
// START stays disabled. The checks of EndRequested follow the points where a message box may have
// been up.
void TPktForm1::FormCreate() {
    const QDateTime now = station_.now();
    // 1. The season of the start panel's snow.
    if (IsSnowSeason(now.date().month(), now.date().day())) {
        Button250->show();
        Label102->show();
    }
    // 2.-3.
    state.StartIgnored = state.RadioAnswered = state.FullScreenOn = state.PortForced = false;
    // From here on, default QLocale objects format numbers in the C locale with a point. The
    // operator's own separator is still available through QLocale::system(), which is read further
    // down.
    QLocale::setDefault(QLocale::c());
    state.SHMemoryBusy = state.MemoryTabShown = false;
    // 4.
    WindowsVersionFlags flags;
    const QString system = GetWindowsVersionText(&flags);
    state.IsWin9x = flags.IsWin9x;
    state.IsWin2K = flags.IsWin2K;
    state.IsWinXP = flags.IsWinXP;
    state.IsVista = flags.IsVista;
    state.IsWin7 = flags.IsWin7;
    Label87->setCaption(system);
    StatusBar1->setPanelText(1, system);
    move(87, 31);
    // 5. Port settings.
    const QString ini2 = station_.file(QStringLiteral("zent2.ini"));
    const QString ini3 = station_.file(QStringLiteral("zent3.ini"));
    // The files are optional; without them the constructor's baud rates stand. Loading has to come
    // before the override below, which would otherwise be overwritten.
    if (QFileInfo::exists(ini2)) ComPort1->loadSettings(ini2);
    if (QFileInfo::exists(ini3)) ComPort2->loadSettings(ini3);
    // The port from the settings is remembered before a port given at the start replaces it, so
    // both remain known.
    iniPort_ = ComPort1->port();
    if (!station_.portOverride.isEmpty()) ComPort1->setPort(station_.portOverride);
    // 6.
    const QString picture = station_.file(QStringLiteral("bigearth2.bmp"));
    if (QFileInfo::exists(picture)) SnowI->setPixmap(QPixmap(picture));
    // 7.
    state.ProgramDir = station_.folder.root() + QLatin1Char('/');
    // Label32 supplies the name part of the greeting.
    Label83->setCaption(QStringLiteral("Welcome ") + Label32->caption());
    Label83->show();
    // 8.
    state.FilterLowText = QStringLiteral("400");
    // The three filter texts belong together: 2600 minus 400 gives the width of 2200 set on the
    // next line.
    state.FilterHighText = QStringLiteral("2600");
    state.FilterWidthText = QStringLiteral("2200");
    StringGrid1->setCells(1, 1, QStringLiteral("0"));
    state.ModeDigit = QStringLiteral("2");
    state.CaptureActive = false;
    ComboBox9->setItemIndex(6);
    state.LastMemoryBank = 0;
    state.ExeDir = state.ProgramDir;
    state.MemoryChannelIndex = 0;
    // 9.-10.
    state.LocaleDecimalSep = QLocale::system().decimalPoint();
    // The separator is kept in state and also shown on the About page. The FSK list below is built
    // from it.
    Label20->setCaption(state.LocaleDecimalSep);
    StatusBar1->setPanelText(0, QString::fromLatin1(kVersionText));
    // 11. FSK frequencies, written with the operator's separator.
    QStringList fsk;
    // The blank marks where the separator goes. With a comma "14 090" becomes "14,090", with a
    // point "14.090".
    for (const char* f : {"1 820", "3 590", "7 035", "7 090", "10 130", "14 090", "18 105", "21 095", "24 920", "28 095"})
        fsk << QString::fromLatin1(f).replace(QLatin1Char(' '), state.LocaleDecimalSep);
    RadioGroup15->setItems(fsk);
    RadioGroup15->setCaption(QStringLiteral("FSK Frequencies"));
    station_.clock.processMessages();
    // 12.
    loadTextLists();
    // Told to end while a message of the creation was up: the start ends
    // here, before the radio is touched.
    if (EndRequested()) return;

    // 13. ZENT.cfg. Every line has its default, so a first start (no file) or
    // a damaged file still runs every step of the creation.
    const QString cfgPath = station_.file(QStringLiteral("ZENT.cfg"));
    // The list stays empty when the file is missing and also when it cannot be read. The parser
    // gets cfgFound as well, so it can tell these two cases apart.
    std::vector<std::string> cfgLines;
    const bool cfgFound = QFileInfo::exists(cfgPath);
    if (cfgFound)
        if (const auto lines = zent::readAnsiLines(cfgPath, 64 * 1024))
            for (const QString& l : *lines) cfgLines.push_back(l.toStdString());
    const ZentConfig cfg = ParseZentConfig(cfgLines, cfgFound);
    // The box's own handler turns speech on, and only when a voice exists.
    speechFromSettings_ = true;
    // The flag around this call lets the box's handler distinguish a stored setting from a click
    // by the operator. It must be cleared right afterwards, or later clicks would be taken for
    // settings.
    SCheckbox6->setChecked(cfg.speechOn);
    speechFromSettings_ = false;
    // Set directly because the box may already be unchecked, in which case setting it again
    // changes nothing and its handler cannot be relied on to run.
    if (!cfg.speechOn) state.SpeechOn = false;
    RadioGroup22->setItemIndex(cfg.radioType);
    // Read back from the group, so state holds the selection the group really shows.
    state.RadioType = RadioGroup22->itemIndex();
    state.StyleName = QString::fromStdString(cfg.styleName);
    state.HomeGrid = QString::fromStdString(cfg.homeGrid);
    state.StepCode = QStringLiteral("01");
    RadioGroup1->setItemIndex(0);
    StatusBar1->setPanelText(3, QStringLiteral("RX"));
    StringGrid1->setRowTexts(0, {"ChNo.", "Memory", " Freq.", " Mode"});
    StringGrid4->setRowTexts(0, {"Mem.", "Name", "RX Freq", "TX Freq", "Tone", "", "", "P.Out"});
    // Hot keys: Ctrl and the arrows, system-wide where the session allows.
    RegisterHotKeys();
    // Leaving here is possible with the hot keys already registered; shutDown releases them.
    if (EndRequested()) return;
    // The limits are kept as numbers and shown as text in the two labels below, so a change to one
    // has to be made to the other.
    state.PctLowMHz = 1.8;
    state.PctHighMHz = 1300.0;
    Label90->setCaption(QStringLiteral("1.8 MHz"));
    Label126->setCaption(QStringLiteral("1300 MHz"));
    ComboBox1->setItemIndex(11);
    ComboBox2->setItemIndex(11);
    RadioGroup6->setItemIndex(1);
    // A caption that is empty or not a number converts to 0 and selects the normal scale. For
    // example, 146.52 is above 54 and gives the VHF text, while 14.195 gives the scale.
    const bool vhf = Label11->caption().toDouble() > 54;
    Label31->setCaption(QString::fromLatin1(vhf ? kSwrVhf : kSwrScale));
    Label79->setCaption(Label31->caption());
    state.RitState = state.XitState = QStringLiteral("0");
    RadioGroup22->setItemIndex(state.RadioType);
    if (RadioGroup22->itemIndex() < 0) RadioGroup22->setItemIndex(0);
    // The port is closed first so that the open below starts afresh with the settings loaded
    // above.
    if (ComPort1->connected()) ComPort1->close();
    ComTerminal1->setLocalEcho(true);
    ComTerminal1->setWrap(true);

    bool opened = ComPort1->open();
    if (opened) {
        // Bytes left from before the opening are dropped, so they cannot be taken for answers to
        // the commands that follow.
        ComPort1->clearBuffers();
        ComPort1->setFlowControl(zent::FlowControl::None);
    } else {
        station_.dialogs.information({}, QString::fromLatin1(kNoConnection1));
    }
    // The last chance before the power-on burst.
    if (EndRequested()) return;
    // No port means no radio, so creation ends here. The port object is left at COM1, 57600 and
    // hardware flow control, and is not opened again. These are also the values the next storing
    // of the port settings writes, unless they are changed in between.
    if (!ComPort1->connected()) {
        Panel1->hide();
        ComPort1->setBaudRate(57600);
        ComPort1->setPort(QStringLiteral("COM1"));
        ComPort1->setFlowControl(zent::FlowControl::Hardware);
        station_.dialogs.information({}, QString::fromLatin1(kNoConnection2));
        return;
    }
    StatusBar1->setPanelText(5, QString::fromStdString(RadioTypeCreationText(state.RadioType)));

    // 15.-16. Power-on burst.
    ComPort1->setFlowControl(zent::FlowControl::None);
    // Types 0 to 3 only. The SM0 matcher gets a new start string here, replacing the one from
    // buildPackets. A semicolon ends a command in this protocol, so the leading ones in ";;;PS1;"
    // finish any half-received command before the power-on command arrives.
    if (state.RadioType < 4) {
        CSm0Packet.setStartString(kSm0Off);
        ComPort1->clearBuffers();
        for (const char* c : {"PS;", "PS;", ";;;PS1;", "PS;"}) writeIgnored(c);
        station_.clock.pause(200);
    }
    // Hardware flow control is the normal working state. It is lifted around the power-on writes
    // because output then waits for the other side's ready line, which a radio that is switched
    // off may not raise.
    ComPort1->setFlowControl(zent::FlowControl::Hardware);
    ComPort1->setFlowControl(zent::FlowControl::Hardware);
    station_.clock.pause(200);
    // 17.
    StatusBar1->setPanelText(4, QLatin1Char(' ') + ComPort1->port() + QLatin1Char(' ') + ComPort1->baudRateText() + QLatin1Char(' '));
    // 18.
    if (state.RadioType == 4) configureForTs480();
    // 19. Wake the radio.
    bool woke = false;
    // At most two attempts, ending with the first write that succeeds. Each attempt reopens the
    // port if it was lost and turns flow control off just for the write, then on again whether it
    // worked or not.
    for (int attempt = 0; attempt < 2 && !woke; ++attempt) {
        ComPort1->setFlowControl(zent::FlowControl::None);
        woke = (ComPort1->connected() || ComPort1->open()) && write(";;;;PS1;");
        ComPort1->setFlowControl(zent::FlowControl::Hardware);
    }
    if (!woke) {
        // The port's own error text is preferred; the fixed sentence is used when the port reports
        // none.
        station_.dialogs.error({}, ComPort1->errorString().isEmpty() ? QStringLiteral("Write error on the serial port.")
                                                                    : ComPort1->errorString());
        return;
    }
    // 20. The power answer arrives only once the event loop runs.
    if (Label86->caption() == QLatin1String("no port")) {
        // Reached while Label86 still says "no port", that is, before an answer could be handled.
        // PortForced then makes the memory loading below be skipped.
        ComPort1->setFlowControl(zent::FlowControl::None);
        state.PortForced = true;
    }
    // 21.-23.
    sButton1->setCaption(QStringLiteral("START"));
    // Clearing the box decides the next steps: AutoInfoOn becomes true and panel 8 reads "AI on".
    // State and panel are still set explicitly, since an already cleared box may not run its
    // handler.
    CheckBox13->setChecked(false);
    ComPort1->setFlowControl(zent::FlowControl::Hardware);
    // A last attempt to have an open port for the commands below. Its result is not checked, and
    // the writes that follow ignore failures too.
    if (!ComPort1->connected()) ComPort1->open();
    writeIgnored("AI2;");
    writeIgnored("AI2:"); // not a command: the radio's "?;" proves it is there
    state.AutoInfoOn = !CheckBox13->checked();
    StatusBar1->setPanelText(8, state.AutoInfoOn ? QStringLiteral("AI on") : QStringLiteral("AI off"));
    // 24.-25.
    if (!state.PortForced) LoadMemories();
    writeIgnored("EX01200000;");
    // 26.
    if (ComPort1->baudRate() != 57600) station_.dialogs.information({}, QString::fromLatin1(kBaudWarning));
    // 27. The width of the running program (a 32-bit program on a 64-bit
    // system, the only case the flag knew, cannot happen here).
    StatusBar1->setPanelText(2, (IsWow64() || QSysInfo::WordSize == 64) ? QStringLiteral("64 bit") : QStringLiteral("32 bit"));
    // 28.
    if (!IsKnownStyle(state.StyleName.toStdString())) state.StyleName = QString::fromLatin1(kDefaultStyle);
    // The name has been checked just above, with an unknown one replaced by the default. As state
    // keeps the replacement, writeZentConfig later stores it in place of the unknown name.
    ApplyStyle(state.StyleName);
    // 29.
    sButton1->setEnabled(true);
    // The keyboard starts on the start panel, at START.
    if (!Panel1->isHidden()) sButton1->setFocus(Qt::OtherFocusReason);
    // Set only when the creation has run through to the end; none of the early returns above reach
    // it.
    created_ = true;
}

// Reduces the window to what radio type 4 supports. FormCreate calls it after the port is open and
// before the wake-up. There is no counterpart that restores the removed items, so changing the
// type later does not undo it within the same run.
void TPktForm1::configureForTs480() {
    for (zent::RadioGroup* g : {RadioGroup9, RadioGroup10}) {
        g->setItemIndex(0);
        g->setEnabled(false);
        g->hide();
    }
    Button144->setEnabled(false);
    Button12->setEnabled(false);
    // By the caption table these are Terminal, Int. TNC, P.C.T. and Repeaters. The sheets remain
    // in place with their widgets, so code that writes to them keeps working.
    for (int n : {1, 2, 3, 13}) PageControl1->setTabVisible(tabSheet(n), false);
    for (QAction* a : {SUB1, SubRadioFrequency1, ON1, OFF2, PCT1}) a->setEnabled(false);
    RadioGroup3->setItems({QStringLiteral("0")});
    RadioGroup3->setItemIndex(0);
    Label92->setCaption(QStringLiteral("TS-480 Internal Memory"));
    // Items count from 0, so this removes "Sub Radio" and leaves VFO A and VFO B at their old
    // positions.
    RadioGroup7->deleteItem(2);
    Panel8Text->setCaption(QStringLiteral("ZENT Memory VFOs A, B "));
    // Both filter boxes get the same eight entries, with "OFF" at index 0 and "USER" at index 7.
    const QStringList eq = {"OFF", "HBoost1", "HBoost2", "FPass", "BBoost1", "BBoost2", "CONVENT", "USER"};
    ComboBox3->setItems(eq);
    ComboBox4->setItems(eq);
    RadioGroup26->deleteItem(2);
    Button195->hide();
    Edit19->hide();
    Button118->hide();
    TrackBar4->setMax(200);
    setWindowTitle(QStringLiteral("ZENT for TS-480 - Experimental for now"));
}

// The station's callback is optional; when it is not set, the answer is false and the start
// continues.
bool TPktForm1::EndRequested() const { return station_.endRequested && station_.endRequested(); }

// Changes only the text in panel 5. The radio type in state is left alone, and the text comes from
// a different function than the one used during creation.
void TPktForm1::RadioGroup22Click() {
    StatusBar1->setPanelText(5, QString::fromStdString(RadioTypeClickText(RadioGroup22->itemIndex())));
}

// ---- writes --------------------------------------------------------------------

bool TPktForm1::write(const char* text) { return ComPort1->writeStr(QByteArray(text)); }

// For commands whose loss is acceptable at that point, such as those sent during shut-down. Where
// the result decides what happens next, as in the wake-up loop, write is used instead.
void TPktForm1::writeIgnored(const char* text) { (void)ComPort1->writeStr(QByteArray(text)); }

// ---- closing ---------------------------------------------------------------------

void TPktForm1::storePortSettings(bool both) {
    // The port in use is the one stored, also when the command line gave it:
    // the next start without --port must not fall back to a port that never
    // answered.
    ComPort1->storeSettings(station_.file(QStringLiteral("zent2.ini")));
    // ComPort2 is written when it is in use or when both are asked for. FormCloseQuery passes
    // false and shutDown passes true, so a complete exit stores both files.
    if (both || ComPort2->connected()) ComPort2->storeSettings(station_.file(QStringLiteral("zent3.ini")));
}

// Collects the current settings and replaces ZENT.cfg. A failure brings up a message box, which is
// why ReleaseOnExit avoids this method.
void TPktForm1::writeZentConfig() {
    const QString path = station_.file(QStringLiteral("ZENT.cfg"));
    // The grid in the other window wins when that window exists; otherwise the value loaded at the
    // start is written back unchanged.
    if (windows_.DXNMainForm) state.HomeGrid = windows_.DXNMainForm->Edit15->text();
    ZentConfigOut out;
    // Taken from the group and not from state, so what is saved is the selection shown on the
    // start panel.
    out.radioType = RadioGroup22->itemIndex();
    out.styleName = state.StyleName.toStdString();
    out.autoInfoOff = CheckBox13->checked();
    // A voice that could not start is not the operator switching speech off.
    out.speechOn = SCheckbox6->checked() || speechWantedButUnavailable_;
    // Must be asked before the write below, which creates the file and would make the answer true
    // every time.
    out.fileExisted = QFileInfo::exists(path);
    out.homeGrid = state.HomeGrid.toStdString();
    QStringList lines;
    for (const std::string& l : FormatZentConfig(out)) lines << QString::fromStdString(l);
    QString error;
    if (!zent::writeAnsiLines(path, lines, &error)) station_.dialogs.error({}, error);
}

// Looks at two independent signs, the status panel and the captions of the three PTT buttons, and
// one is enough. It depends on these exact texts, so changing a caption elsewhere can keep
// shutDown from sending "RX;".
bool TPktForm1::Transmitting() const {
    if (StatusBar1->panelText(3) == QLatin1String("TX")) return true;
    for (const zent::Button* b : {Button135, Button139, Button145})
        if (b->caption() == QLatin1String(kPttTransmit)) return true;
    return false;
}

// Every way out: settings stored, the port handed back to CAT, the
// transmitter released, polling stopped, ZENT.cfg written, ports closed.
void TPktForm1::shutDown(bool storeSettings) {
    // Several exits lead here more than once: EXIT2Click closes the window, which runs this
    // through closeEvent, and then calls it again. The flag is set before any work, so a call
    // arriving during the pauses below returns at once as well.
    if (shutDown_) return;
    shutDown_ = true;
    if (storeSettings) storePortSettings(true);
    // These callbacks run before the commands below because they give back a port that something
    // else may be using.
    for (const auto& release : ReleaseOnShutDown) release();
    if (ComPort1->connected()) {
        // The transmitter first: whatever ended the program (the close box, a
        // logout, Ctrl+C), nothing may come between a keyed radio and "RX;".
        if (Transmitting()) writeIgnored("RX;");
        // Sent twice with a pause after each, while the port is still open. Failures are ignored,
        // since the exit has to go on in any case.
        writeIgnored("TC 1;");
        station_.clock.pause(30);
        writeIgnored("TC 1;");
        station_.clock.pause(30);
        if (state.AutoInfoOn) writeIgnored("AI2;");
        station_.clock.pause(30);
    }
    // This timer may not exist, hence the test.
    if (PttLimitTimer) PttLimitTimer->stop();
    // Polling ends before the configuration is written. An error box there runs an event loop, in
    // which the timers could otherwise fire during the shut-down.
    state.StopPolling = true;
    Timer1->setEnabled(false);
    PollTimer->setEnabled(false);
    if (storeSettings) writeZentConfig();
    ReleaseHotKeys();
    // Closing comes after everything that may still write to the radio. It also runs when creation
    // failed and the port was not open.
    ComPort1->close();
    ReleaseRts();
    ComPort2->close();
}

// shutDown without the stored settings: writing them may need a message box,
// and there is no display left to show one.
void TPktForm1::ReleaseOnExit() { shutDown(false); }

// Agrees to every request to close. The port settings are stored here first, unless shutDown has
// already run and dealt with them.
bool TPktForm1::FormCloseQuery() {
    if (!shutDown_) storePortSettings(false);
    return true;
}

void TPktForm1::FormClose() { shutDown(true); }

// The close box of the window ends up here. By the time the event is accepted, shutDown has
// released the transmitter and closed the ports.
void TPktForm1::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery()) {
        FormClose();
        e->accept();
    } else {
        e->ignore();
    }
}

// Goes through close(), so closeEvent does the shut-down when the window is visible. Hiding the
// tray icon and running the pending events first makes the icon disappear before the program ends.
void TPktForm1::EXIT2Click() {
    TrayIcon1->hide();
    station_.clock.processMessages();
    close();
    shutDown(true); // also when the window was never shown
    leaveProgram();
}

// Shuts down directly without closing the window; leaveProgram hides it afterwards. The radio is
// therefore released before anything changes on the screen.
void TPktForm1::BitBtn6Click() {
    shutDown(true);
    TrayIcon1->hide();
    station_.clock.processMessages();
    leaveProgram();
}

void TPktForm1::leaveProgram() {
    // Every window goes with the program, also one that only hides when
    // closed (the cluster window) and a box still waiting for an answer.
    zent::rejectOpenDialogs();
    // Hides instead of closing, so a window cannot object. The desktop is left out because Qt may
    // list it among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Desktop) w->hide();
    // The station can supply its own way to end the program; the normal exit is used only when it
    // has not.
    if (station_.terminate) station_.terminate();
    // Not quit(): it first asks every window to close and gives up when one
    // refuses, which left the process running with its port closed.
    else QCoreApplication::exit(0);
}

// ---- link controls ---------------------------------------------------------------

void TPktForm1::CheckBox13Click() {
    // Without auto information the radio does not report changes by itself, so Timer1 takes over
    // the refreshing. In the other direction the timer is stopped and hardware flow control set
    // before "AI2;" starts the reports. State, timer and panel 8 are changed together, and
    // shutDown relies on AutoInfoOn.
    if (CheckBox13->checked()) {
        state.AutoInfoOn = false;
        writeIgnored("AI0;");
        Timer1->setEnabled(true);
        StatusBar1->setPanelText(8, QStringLiteral("AI off"));
    } else {
        state.AutoInfoOn = true;
        Timer1->setEnabled(false);
        ComPort1->setFlowControl(zent::FlowControl::Hardware);
        writeIgnored("AI2;");
        StatusBar1->setPanelText(8, QStringLiteral("AI on"));
    }
}

// Switches by the state of CheckBox13. Changing that box runs CheckBox13Click, which sends the
// command to the radio; this method only adds the matching check mark and the explanation.
void TPktForm1::ToggleRTSUse1Click() {
    if (CheckBox13->checked()) {
        ToggleRTSUse1->setChecked(false);
        CheckBox13->setChecked(false);
        station_.dialogs.information({}, QStringLiteral(
            "ZENT is now using the TS-2000s RTS hardware pin to transfer data between the PC and radio. Auto "
            "Information is on. This configuration is the recommended method unless you use an after market USB "
            "product that monopolizes the RTS pin."));
    } else {
        CheckBox13->setChecked(true);
        ToggleRTSUse1->setChecked(true);
        station_.dialogs.information({}, QStringLiteral(
            "ZENT Auto Information is disabled. The TS-2000s RTS hardware pin is not used to communicate with the "
            "radio. AI off mode is necessary with an USB product that monopolizes the RTS pin. Adjust refresh rate "
            "using: More Features>Environment and the slider."));
    }
}

// The leading semicolons close any unfinished command, so that "PS0;" is read as a command of its
// own. The write is not checked, and the buttons swap even if it failed.
void TPktForm1::Button134Click() {
    writeIgnored(";;;;;;PS0;");
    Button136->setEnabled(true);
    Button134->setEnabled(false);
}

// Power ON repeats the remote start of the menu instead of sending a single command. The buttons
// are swapped after START1Click returns, whatever its outcome.
void TPktForm1::Button136Click() {
    START1Click();
    Button136->setEnabled(false);
    Button134->setEnabled(true);
}

void TPktForm1::Button224Click() { leaveTnc(true); }

} // namespace radio
