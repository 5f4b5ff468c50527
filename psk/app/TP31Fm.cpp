/*
 * Runs the terminal's main window: it builds the widgets, wires them to the modem and to the link
 * with the radio program, and turns clicks into overs. Received characters and levels come in as
 * modem signals and go to the memos, meters and labels. For sending, a handler checks that an over
 * may begin, queues its text, then starts the modem in the selected mode; status events bring the
 * buttons back up. FormCreate() comes before Start(), and ShutDown() ends both the modem and the
 * link. The checked states of TXBtn and TuneBtn are the shared record of who is transmitting.
 */
#include "TP31Fm.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTextCursor>
#include <QVBoxLayout>
#include <climits>

#include "AnsiText.h"
#include "ComPort.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "IniFile.h"
#include "LinkClient.h"
#include "P31Items.h"
#include "PSKsetup.h"
#include "PskDisplay.h"
#include "PskSend.h"
#include "TSMeterX.h"
#include "TPskModemX.h"

namespace zent {

namespace {

// These names are used both for asking for the radio's items in showEvent() and for sorting the
// answers in connectHandlers(), so both sides change together.
const QString kService = QStringLiteral("ZENT2");
const QString kTopic = QStringLiteral("zentDDESConv1");
const QString kItem1 = QStringLiteral("zentDDEItem1");
const QString kItem2 = QStringLiteral("zentDDEItem2");

// Red is the low byte in these values: 0x00FFFF is red and green at full, the same yellow that
// Panel4 gets as QColor(255, 255, 0).
constexpr quint32 kYellow = 0x00FFFF;
constexpr quint32 kLime = 0x00FF00;
constexpr quint32 kMeterBackground = 0xC0DCC0;
// The height doubles as state: SpeedButton1Click() compares Memo1's height with this value to
// learn which layout is showing.
constexpr int kNarrowMemo = 73;
constexpr int kTallMemo = 153;
// Lines a receive window keeps; older ones scroll away.
constexpr int kReceiveLines = 5000;

QFrame* colourMark(const QString& name, const QColor& c, QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedWidth(8);
    // Without this a plain child frame would not paint its Window colour, and the mark would be
    // invisible.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, c);
    f->setPalette(p);
    return f;
}

void setCaptionColour(Button* b, bool red) {
    QPalette p = b->palette();
    // The normal colour is fetched from the style, because red has replaced it in the button's own
    // palette.
    p.setColor(QPalette::ButtonText, red ? QColor(255, 0, 0) : b->style()->standardPalette().color(QPalette::ButtonText));
    b->setPalette(p);
}

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

QString countOf(int n, const char* unit) {
    // 1 gives "1 minute", 10 gives "10 minutes".
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(unit)).arg(n == 1 ? "" : "s");
}

}  // namespace

TP31Fm::TP31Fm(const QString& folder, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), folder_(folder), dialogs_(dialogs) {
    setObjectName(QStringLiteral("P31Fm"));
    setWindowTitle(QStringLiteral("ZENT PSK"));
    PskModemX1 = new TPskModemX(this);
    PskModemX1->setObjectName(QStringLiteral("PskModemX1"));
    DdeClientConv1 = new LinkClient(kService, this);
    DdeClientConv1->setObjectName(QStringLiteral("DdeClientConv1"));
    // The modem exists by now because the display is attached to it while the window is built; the
    // handlers come last, since they need the widgets, the modem and the link.
    buildWindow();
    connectHandlers();
}

// Runs while the child objects still exist; Qt deletes them after this body, in the base class
// destructor. After a normal close the call returns at once.
TP31Fm::~TP31Fm() { ShutDown(); }

void TP31Fm::buildWindow() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    setCentralWidget(central);

    // Display with the radio filter's bars above it, the meters beside it.
    auto* top = new QHBoxLayout;
    DisplayHost = new QWidget(central);
    DisplayHost->setObjectName(QStringLiteral("DisplayHost"));
    DisplayHost->setMinimumSize(400, 150);
    Display = new PskDisplay(DisplayHost);
    Display->setObjectName(QStringLiteral("PskModemX1Display"));
    Display->setModem(PskModemX1);
    // The filter bars and the two "|" markers are in no layout. drawOverlay() places them by hand
    // from the display range and the display's width.
    Label33 = new Label(QStringLiteral("Label33"), DisplayHost);
    Label33->setAutoFillBackground(true);
    Label33->setStyleSheet(QStringLiteral("background: #ff8000;"));
    sPanel1 = new QFrame(DisplayHost);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setFrameShape(QFrame::Box);
    Label35 = new Label(QStringLiteral("Label35"), QStringLiteral("|"), DisplayHost);
    Label36 = new Label(QStringLiteral("Label36"), QStringLiteral("|"), DisplayHost);
    // The display has no layout either: eventFilter() sizes it whenever this host is resized.
    DisplayHost->installEventFilter(this);
    top->addWidget(DisplayHost, 1);

    SMeterX2 = new TSMeterX(central);
    SMeterX2->setObjectName(QStringLiteral("SMeterX2"));
    SMeterX1 = new TSMeterX(central);
    SMeterX1->setObjectName(QStringLiteral("SMeterX1"));
    SMeterX5 = new TSMeterX(central);
    SMeterX5->setObjectName(QStringLiteral("SMeterX5"));
    SMeterX4 = new TSMeterX(central);
    SMeterX4->setObjectName(QStringLiteral("SMeterX4"));
    // The scopes have their mouse presses handled in eventFilter(), which refreshes the one that
    // was clicked.
    SMeterX1->installEventFilter(this);
    SMeterX4->installEventFilter(this);
    Label21 = new Label(QStringLiteral("Label21"), QStringLiteral("25"), central);
    Label20 = new Label(QStringLiteral("Label20"), QStringLiteral("25"), central);
    // Builds one channel's column: squelch bar and scope side by side, the threshold number
    // beneath. It is called once for channel 0 and once for channel 1.
    auto meterColumn = [&](TSMeterX* bar, TSMeterX* scope, Label* level) {
        auto* col = new QVBoxLayout;
        auto* row = new QHBoxLayout;
        row->addWidget(bar);
        row->addWidget(scope);
        col->addLayout(row, 1);
        col->addWidget(level);
        return col;
    };
    top->addLayout(meterColumn(SMeterX2, SMeterX1, Label21));
    top->addLayout(meterColumn(SMeterX5, SMeterX4, Label20));
    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setOrientation(Qt::Vertical);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    top->addWidget(ProgressBar1);
    v->addLayout(top, 1);

    // Frequencies and the radio's mode, filter and power.
    auto* freq = new QHBoxLayout;
    Label22 = new Label(QStringLiteral("Label22"), central);
    Label23 = new Label(QStringLiteral("Label23"), central);
    Label25 = new Label(QStringLiteral("Label25"), QStringLiteral("needs ZENT"), central);
    SpinEdit2 = new SpinEdit(QStringLiteral("SpinEdit2"), central);
    Label15 = new Label(QStringLiteral("Label15"), central);
    Label31 = new Label(QStringLiteral("Label31"), central);
    Label32 = new Label(QStringLiteral("Label32"), central);
    Label26 = new Label(QStringLiteral("Label26"), QStringLiteral(" Too Much Power? "), central);
    Label26->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label26->hide();
    // The two hidden boxes hold the radio program's items as text. Edit7 also drives the display,
    // because its OnChange parses whatever is put in it.
    Edit6 = new Edit(QStringLiteral("Edit6"), central);
    Edit6->hide();
    Edit7 = new Edit(QStringLiteral("Edit7"), central);
    Edit7->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label22, Label23, Label25, SpinEdit2, Label15, Label31, Label32, Label26})
        freq->addWidget(w);
    freq->addStretch(1);
    v->addLayout(freq);

    // Receive windows: channel 0 (with the transmit echo), channel 1.
    auto* rx = new QHBoxLayout;
    Panel4 = colourMark(QStringLiteral("Panel4"), QColor(255, 255, 0), central);
    Memo1 = new Memo(QStringLiteral("Memo1"), central);
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(kReceiveLines);
    Memo1->setFixedHeight(kNarrowMemo);
    Panel4->setFixedHeight(kNarrowMemo);
    // The mouse events of a text edit go to its viewport, so a filter on the memo itself would
    // miss the clicks that capture() needs.
    Memo1->viewport()->installEventFilter(this);
    Button22 = new Button(QStringLiteral("Button22"), QStringLiteral("Clear"), central);
    rx->addWidget(Panel4);
    rx->addWidget(Memo1, 1);
    rx->addWidget(Button22);
    v->addLayout(rx);

    // Groups the second channel's mark and memo, so SpeedButton1Click() can hide them in one go;
    // the Clear button sits outside and is hidden separately.
    Panel9 = new QWidget(central);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    auto* rx1 = new QHBoxLayout(Panel9);
    rx1->setContentsMargins(0, 0, 0, 0);
    Panel5 = colourMark(QStringLiteral("Panel5"), QColor(0, 255, 0), Panel9);
    Memo4 = new Memo(QStringLiteral("Memo4"), Panel9);
    Memo4->setReadOnly(true);
    Memo4->setMaximumBlockCount(kReceiveLines);
    Memo4->setFixedHeight(kNarrowMemo);
    Memo4->viewport()->installEventFilter(this);
    rx1->addWidget(Panel5);
    rx1->addWidget(Memo4, 1);
    Button23 = new Button(QStringLiteral("Button23"), QStringLiteral("Clear"), central);
    auto* rx1row = new QHBoxLayout;
    rx1row->addWidget(Panel9, 1);
    rx1row->addWidget(Button23);
    v->addLayout(rx1row);

    // Transmit and type-ahead windows.
    auto* tx = new QHBoxLayout;
    Panel6 = colourMark(QStringLiteral("Panel6"), QColor(255, 0, 0), central);
    Memo2 = new Memo(QStringLiteral("Memo2"), central);
    Memo2->setFixedHeight(60);
    Memo3 = new Memo(QStringLiteral("Memo3"), central);
    Memo3->setFixedHeight(60);
    tx->addWidget(Panel6);
    tx->addWidget(Memo2, 2);
    tx->addWidget(Memo3, 1);
    v->addLayout(tx);

    // Contact fields and the transmit buttons.
    auto* contact = new QHBoxLayout;
    YCalllabel = new Label(QStringLiteral("YCalllabel"), central);
    Edit3 = new Edit(QStringLiteral("Edit3"), central);
    Edit4 = new Edit(QStringLiteral("Edit4"), central);
    Edit5 = new Edit(QStringLiteral("Edit5"), central);
    Edit5->setText(QStringLiteral("599"));
    Edit5->setMaximumWidth(50);
    Button8 = new Button(QStringLiteral("Button8"), QStringLiteral("Clear"), central);
    // Names a screen reader gives the windows and fields the colour marks tell apart on screen.
    const std::pair<QWidget*, const char*> spoken[] = {
        {Memo1, "Receive, yellow channel"}, {Memo4, "Receive, green channel"}, {Memo2, "Transmit"},
        {Memo3, "Type ahead"},              {Edit3, "Station's call"},         {Edit4, "Name"},
        {Edit5, "RST"},                     {SpinEdit2, "Audio frequency, Hz"}};
    for (const auto& [w, name] : spoken) w->setAccessibleName(QString::fromLatin1(name));
    TXBtn = new Button(QStringLiteral("TXBtn"), QStringLiteral("TX"), central);
    // The checked state is more than looks: handlers read it to learn whether an over is running,
    // and status events clear it.
    TXBtn->setCheckable(true);
    TXBtn->setToolTip(QStringLiteral("Transmit On/OFF. Toggle with F2"));
    TuneBtn = new Button(QStringLiteral("TuneBtn"), QStringLiteral("Tune"), central);
    TuneBtn->setCheckable(true);
    TuneBtn->setToolTip(QStringLiteral("Tune and send ur callsign in CW--Click a second time to STOP"));
    const char* macroNames[] = {"Button4", "Button6", "Button7", "Button17"};
    for (int i = 0; i < 4; ++i) {
        MacroButtons[i] = new Button(QString::fromLatin1(macroNames[i]), QStringLiteral("M%1").arg(i + 1), central);
        // Button 0 belongs to F6 and button 3 to F9, matching the shortcuts given to SendKeys1
        // further down.
        MacroButtons[i]->setToolTip(QStringLiteral("Send MSG %1  F%2").arg(i + 1).arg(i + 6));
    }
    CheckBox3 = new CheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Freq. Offset"), central);
    CheckBox3->setToolTip(QStringLiteral("Shifts Xmit Freq Up per settings"));
    Label18 = new Label(QStringLiteral("Label18"), QStringLiteral("0 hertz"), central);
    CloseButton = new Button(QStringLiteral("CloseButton"), QStringLiteral("Close"), central);
    for (QWidget* w : std::initializer_list<QWidget*>{YCalllabel, Edit3, Edit4, Edit5, Button8, TXBtn, TuneBtn})
        contact->addWidget(w);
    for (Button* b : MacroButtons) contact->addWidget(b);
    contact->addWidget(CheckBox3);
    contact->addWidget(Label18);
    contact->addStretch(1);
    contact->addWidget(CloseButton);
    v->addLayout(contact);

    // The canned calls, the type-ahead message and the abort commands.
    auto* calls = new QHBoxLayout;
    Button9 = new Button(QStringLiteral("Button9"), QStringLiteral("Call Station"), central);
    Button9->setToolTip(QStringLiteral("station station de ur call  F3"));
    Button11 = new Button(QStringLiteral("Button11"), QStringLiteral("BTU"), central);
    Button11->setToolTip(QStringLiteral("Back to You  - BTU station de ur call  F4"));
    Button12 = new Button(QStringLiteral("Button12"), QStringLiteral("Call"), central);
    Button12->setToolTip(QStringLiteral("station de ur call  F5"));
    Button20 = new Button(QStringLiteral("Button20"), QStringLiteral("Send TA Msg."), central);
    Button20->setToolTip(QStringLiteral("Send Type Ahead  F10"));
    Button18 = new Button(QStringLiteral("Button18"), QStringLiteral("Clear TypeAhead"), central);
    Button19 = new Button(QStringLiteral("Button19"), QStringLiteral("abortMsg"), central);
    Button19->setToolTip(QStringLiteral("Abort Message"));
    Button10 = new Button(QStringLiteral("Button10"), QStringLiteral("abort"), central);
    Button10->setToolTip(QStringLiteral("Abort Xmit"));
    for (Button* b : {Button9, Button11, Button12, Button20, Button18, Button19, Button10}) calls->addWidget(b);
    calls->addStretch(1);
    v->addLayout(calls);

    // Pages and selectors.
    auto* bottom = new QHBoxLayout;
    PageControl1 = new PageControl(QStringLiteral("PageControl1"), central);
    AdjustSheet = new TabSheet(QStringLiteral("AdjustSheet"), QStringLiteral("Adjustments"), PageControl1);
    {
        auto* g = new QHBoxLayout(AdjustSheet);
        auto* range = new QGroupBox(QStringLiteral("Spectrum Display Range"), AdjustSheet);
        auto* rl = new QHBoxLayout(range);
        SpinEdit6 = new SpinEdit(QStringLiteral("SpinEdit6"), range);
        // The two ranges overlap between 501 and 1000, so the lower edge can be set above the
        // upper one; Button26Click() checks for that.
        SpinEdit6->setMinValue(0);
        SpinEdit6->setMaxValue(1000);
        SpinEdit6->setValue(300);
        SpinEdit7 = new SpinEdit(QStringLiteral("SpinEdit7"), range);
        SpinEdit7->setMinValue(501);
        SpinEdit7->setMaxValue(3000);
        SpinEdit7->setValue(2700);
        Button26 = new Button(QStringLiteral("Button26"), QStringLiteral("SET"), range);
        rl->addWidget(SpinEdit6);
        rl->addWidget(SpinEdit7);
        rl->addWidget(Button26);
        g->addWidget(range);
        // The radio filter's edges as the radio reports them.
        SpinEdit4 = new SpinEdit(QStringLiteral("SpinEdit4"), AdjustSheet);
        SpinEdit5 = new SpinEdit(QStringLiteral("SpinEdit5"), AdjustSheet);
        // Hidden and outside the layout, they store the two edges between Edit7Change(), which
        // sets them, and drawOverlay(), which reads them.
        SpinEdit4->hide();
        SpinEdit5->hide();

        auto* squelch = new QGroupBox(QStringLiteral("Squelch Speed"), AdjustSheet);
        auto* sl = new QVBoxLayout(squelch);
        TrackBar1 = new TrackBar(QStringLiteral("TrackBar1"), squelch);
        TrackBar1->setOrientation(Qt::Horizontal);
        // Position 0 is fast and 1 is slow, the same numbers TrackBar1Change() hands to the modem.
        TrackBar1->setRange(0, 1);
        TrackBar1->setPosition(1);
        sl->addWidget(TrackBar1);
        sl->addWidget(new QLabel(QStringLiteral("FAST         SLOW"), squelch));
        g->addWidget(squelch);

        auto* afc = new QGroupBox(QStringLiteral("AFC Limit"), AdjustSheet);
        auto* al = new QVBoxLayout(afc);
        TrackBar2 = new TrackBar(QStringLiteral("TrackBar2"), afc);
        TrackBar2->setOrientation(Qt::Horizontal);
        // Position 0 means off: TrackBar2Change() clears the AFC box there.
        TrackBar2->setRange(0, 9);
        TrackBar2->setPosition(5);
        al->addWidget(TrackBar2);
        al->addWidget(new QLabel(QStringLiteral("Off   Normal   Wide"), afc));
        g->addWidget(afc);

        auto* checks = new QVBoxLayout;
        CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("AFC"), AdjustSheet);
        CheckBox2->setChecked(true);
        CheckBox4 = new CheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Fast Squelch"), AdjustSheet);
        NetBox = new CheckBox(QStringLiteral("NetBox"), QStringLiteral("NET"), AdjustSheet);
        NetBox->setChecked(true);
        checks->addWidget(CheckBox2);
        checks->addWidget(CheckBox4);
        checks->addWidget(NetBox);
        g->addLayout(checks);

        auto* misc = new QVBoxLayout;
        SpeedButton1 = new Button(QStringLiteral("SpeedButton1"), QStringLiteral("Both"), AdjustSheet);
        Button25 = new Button(QStringLiteral("Button25"), QStringLiteral("Hover"), AdjustSheet);
        misc->addWidget(SpeedButton1);
        misc->addWidget(Button25);
        g->addLayout(misc);
    }
    PageControl1->addSheet(AdjustSheet);
    AboutSheet = new TabSheet(QStringLiteral("AboutSheet"), QStringLiteral("About"), PageControl1);
    {
        auto* l = new QVBoxLayout(AboutSheet);
        AboutPanel = new QFrame(AboutSheet);
        AboutPanel->setObjectName(QStringLiteral("AboutPanel"));
        auto* al = new QVBoxLayout(AboutPanel);
        al->addWidget(new QLabel(QStringLiteral("ZENT PSK  Version 1.04b"), AboutPanel));
        l->addWidget(AboutPanel);
        l->addStretch(1);
    }
    PageControl1->addSheet(AboutSheet);
    // The log book page holds nothing that works: the contacts are logged
    // by the logbook programs.
    LogSheet = new TabSheet(QStringLiteral("LogSheet"), QStringLiteral("Log Book"), PageControl1);
    PageControl1->addSheet(LogSheet);
    bottom->addWidget(PageControl1, 1);

    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), central);
    RadioGroup1->setCaption(QStringLiteral("Display"));
    // The position goes to the modem as the display mode unconverted, so the order of these
    // entries is fixed. Entry 1, Waterfall, agrees with the setDisplayMode(1) at the start.
    RadioGroup1->setItems({QStringLiteral("Spectrum"), QStringLiteral("Waterfall"), QStringLiteral("Carpet"),
                           QStringLiteral("Data")});
    RadioGroup1->setItemIndex(1);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), central);
    RadioGroup2->setCaption(QStringLiteral("Capture"));
    RadioGroup2->setItems({QStringLiteral("Call"), QStringLiteral("Name"), QStringLiteral("State"), QStringLiteral("QTH"),
                           QStringLiteral("City"), QStringLiteral("Inactive")});
    // Entry 5, "Inactive", is tested by number in PskModemX1PSKCharRdy() and RadioGroup2Click();
    // received text is shown while it is selected.
    RadioGroup2->setItemIndex(5);
    RadioGroup4 = new RadioGroup(QStringLiteral("RadioGroup4"), central);
    RadioGroup4->setCaption(QStringLiteral("PSK Mode"));
    // Several tables go by this order: pskSend::modeCode(), the mode names in two handlers, and
    // the tests for entries 4 and 5 in TuneBtnClick().
    RadioGroup4->setItems({QStringLiteral(" BPSK"), QStringLiteral("QPSK USB"), QStringLiteral("QPSK LSB"),
                           QStringLiteral("Tune"), QStringLiteral("Tune/CW ID"), QStringLiteral("PSK63")});
    RadioGroup4->setItemIndex(0);
    bottom->addWidget(RadioGroup1);
    bottom->addWidget(RadioGroup2);
    bottom->addWidget(RadioGroup4);
    v->addLayout(bottom);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    const int widths[] = {90, 110, 130, 80, 90, 80, 110, 80};
    for (int w : widths) StatusBar1->addPanel(w);
    // Panels are addressed by number elsewhere: 0 state and messages, 1 and 6 the IMD of channels
    // 0 and 1, 2 the clock error, 4 the power, 5 the mode, 7 the filter width.
    const char* initial[] = {"Receive", "Version 1.04b", "ppm", "ZENT PSK", "", "", "IMD_1", "Filter"};
    for (int i = 0; i < 8; ++i) StatusBar1->setPanelText(i, QString::fromLatin1(initial[i]));
    setStatusBar(StatusBar1);

    QMenu* files = menuBar()->addMenu(QStringLiteral("Files"));
    EXIT1 = files->addAction(QStringLiteral("EXIT"));
    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    General1 = settings->addAction(QStringLiteral("General"));
    Macros1 = settings->addAction(QStringLiteral("Macros"));
    ClearRx1 = menuBar()->addAction(QStringLiteral("ClearRx"));
    ClearXmt1 = menuBar()->addAction(QStringLiteral("ClearXmt"));
    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    AudioPanel1 = tools->addAction(QStringLiteral("Windows Audio Panel"));
    QMenu* shortcuts = menuBar()->addMenu(QStringLiteral("ShortCuts"));
    AbortXmit1 = shortcuts->addAction(QStringLiteral("Abort Xmit"));
    AbortMessage1 = shortcuts->addAction(QStringLiteral("Abort Message"));
    shortcuts->addSeparator();
    const char* sends[] = {"Send CALL STATION", "Send BTU",  "Send Station de Ur Call", "Send MSG 1",
                           "Send MSG 2",        "Send MSG 3", "Send MSG 4",             "Send Type Ahead"};
    for (int i = 0; i < 8; ++i) {
        SendKeys1[i] = shortcuts->addAction(QString::fromLatin1(sends[i]));
        // Key codes of the function keys follow one another, so entry 0 gets F3, entry 3 ("Send
        // MSG 1") F6 and entry 7 F10.
        SendKeys1[i]->setShortcut(QKeySequence(Qt::Key_F3 + i));
    }
    QMenu* xmit = menuBar()->addMenu(QStringLiteral("Xmit"));
    ToggleXmt1 = xmit->addAction(QStringLiteral("Toggle Xmt/RX"));
    ToggleXmt1->setShortcut(QKeySequence(Qt::Key_F2));
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    About1 = help->addAction(QStringLiteral("About"));
    HELP1 = help->addAction(QStringLiteral("HELP"));
}

void TP31Fm::connectHandlers() {
    TPskModemX* m = PskModemX1;
    connect(m, &TPskModemX::OnDataRdy, this, &TP31Fm::PskModemX1DataRdy);
    connect(m, &TPskModemX::OnPSKCharRdy, this, &TP31Fm::PskModemX1PSKCharRdy);
    connect(m, &TPskModemX::OnIMDRdy, this, &TP31Fm::PskModemX1IMDRdy);
    connect(m, &TPskModemX::OnClkError, this, &TP31Fm::PskModemX1ClkError);
    connect(m, &TPskModemX::OnStatusChange, this, &TP31Fm::PskModemX1StatusChange);
    connect(m, &TPskModemX::OnLButtonDown, this, &TP31Fm::PskModemX1LButtonDown);
    connect(m, &TPskModemX::OnRButtonDown, this, &TP31Fm::PskModemX1RButtonDown);

    connect(DdeClientConv1, &LinkClient::dataReceived, this,
            [this](const QString& topic, const QString& item, const QString& value) {
                // Values of another topic are dropped before the item names are compared.
                if (topic != kTopic) return;
                if (item == kItem1) DdeClientItem1Change(value);
                else if (item == kItem2) DdeClientItem2Change(value);
            });
    connect(DdeClientConv1, &LinkClient::connectedChanged, this, [this](bool up) {
        // The signal reports both directions; only the loss needs work, as the items refill the
        // display after a new connection.
        if (!up) radioGone();
    });

    // Squelch bars: a click sets the channel's squelch threshold.
    connect(SMeterX2, &TSMeterX::OnSThreshSet, this, [this](int level) {
        // The threshold is held in three places, the bar, its label and the modem's channel, and
        // they are set together so that the number shown is the one in force.
        SMeterX2->setSThreshold(level);
        Label21->setCaption(QString::number(level));
        PskModemX1->setChannelSquelchThreshold(0, level);
    });
    connect(SMeterX5, &TSMeterX::OnSThreshSet, this, [this](int level) {
        SMeterX5->setSThreshold(level);
        Label20->setCaption(QString::number(level));
        PskModemX1->setChannelSquelchThreshold(1, level);
    });

    Edit3->OnChange = [this] {
        // The call field shows capitals whatever is typed or captured.
        const QString up = Edit3->text().toUpper();
        // Setting the text can raise this handler again; the comparison stops it once the text is
        // in capitals.
        if (up != Edit3->text()) Edit3->setText(up);
    };
    Edit7->OnChange = [this] { Edit7Change(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button22->OnClick = [this] { Memo1->clear(); };
    Button23->OnClick = [this] { Memo4->clear(); };
    Button25->OnClick = [this] { Button25Click(); };
    Button26->OnClick = [this] { Button26Click(); };
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    TXBtn->OnClick = [this] { TXBtnClick(); };
    TuneBtn->OnClick = [this] { TuneBtnClick(); };
    RadioGroup4->OnClick = [this] { RadioGroup4Click(); };
    Memo2->OnKeyPress = [this](QChar& key) { Memo2KeyPress(key); };
    for (int i = 0; i < 4; ++i) MacroButtons[i]->OnClick = [this, i] { MacroClick(i); };
    Button9->OnClick = [this] { Button9Click(); };
    Button9->OnExit = [this] { Button9Exit(); };
    Button11->OnClick = [this] { Button11Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button20->OnClick = [this] { Button20Click(); };
    Button18->OnClick = [this] { Memo3->clear(); };
    // Drops the queued text without aborting the over, whereas Button10 below aborts the
    // transmission itself.
    Button19->OnClick = [this] { PskModemX1->ClearTransmitBuffer(); };
    Button10->OnClick = [this] { PskModemX1->AbortTransmit(); };
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    CheckBox4->OnClick = [this] { CheckBox4Click(); };
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    TrackBar2->OnChange = [this] { TrackBar2Change(); };
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    CloseButton->OnClick = [this] { close(); };

    connect(EXIT1, &QAction::triggered, this, [this] { close(); });
    connect(ClearRx1, &QAction::triggered, this, [this] {
        Memo1->clear();
        Memo4->clear();
    });
    connect(ClearXmt1, &QAction::triggered, this, [this] { Memo2->clear(); });
    connect(AudioPanel1, &QAction::triggered, this, [this] { AudioPanel1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
    connect(HELP1, &QAction::triggered, this, [this] { HELP1Click(); });
    // Menu entries press the button instead of repeating its work, so both ways share one handler,
    // and click() does nothing while a button is disabled.
    connect(AbortXmit1, &QAction::triggered, this, [this] { Button10->click(); });
    connect(AbortMessage1, &QAction::triggered, this, [this] { Button19->click(); });
    // The order must match the sends table in buildWindow(), since entry i of the menu presses
    // button i of this array.
    Button* sendButtons[] = {Button9, Button11, Button12, MacroButtons[0], MacroButtons[1],
                             MacroButtons[2], MacroButtons[3], Button20};
    for (int i = 0; i < 8; ++i)
        connect(SendKeys1[i], &QAction::triggered, this, [b = sendButtons[i]] { b->click(); });
    connect(ToggleXmt1, &QAction::triggered, this, [this] {
        // This path sets the button's state directly and would work on a disabled button too, so
        // it needs its own test for Tune.
        if (!TuneBtn->isChecked()) pressTX();  // tuning keeps TX out
    });
    auto togglePreferences = [this] {
        // The window is made at the end of FormCreate(); until then the menu entries do nothing.
        if (!PSKpref) return;
        PSKpref->setVisible(!PSKpref->isVisible());
        if (PSKpref->isVisible()) {
            PSKpref->raise();
            PSKpref->activateWindow();
        }
    };
    connect(General1, &QAction::triggered, this, togglePreferences);
    connect(Macros1, &QAction::triggered, this, togglePreferences);
}

// ---- creation and start ------------------------------------------------------

void TP31Fm::FormCreate() {
    // Read before anything else here, because the offset, the palette, the sound devices and the
    // preferences window below take their values from ini_.
    ini_ = PskIni::read(resolveFileName(folder_, QStringLiteral("qorpsk.ini")));
    YCalllabel->setCaption(ini_.call);
    // The setting counts minutes and the modem seconds: 10 becomes 600.
    PskModemX1->setTxTimeLimit(ini_.txLimitMinutes * 60);

    if (!ini_.damaged.isEmpty())
        dialogs_.warning(QString::fromLatin1(kAppTitle),
                         QStringLiteral("qorpsk.ini is damaged: %1 could not be read and start with their defaults. "
                                        "Save in the preferences writes a sound file.")
                             .arg(ini_.damaged.join(QStringLiteral(", "))));
    showOffset(ini_.offsetst);

    TPskModemX* m = PskModemX1;
    // The card is stopped while channels, markers, palette and devices are set, and started again
    // once they are in place.
    m->StopSoundCard();
    // Channels 0 and 1 are the two receive windows; the third gets the same basic values.
    for (int ch = 0; ch < 3; ++ch) {
        m->setChannelAfcLimit(ch, 45);
        m->setChannelRxFrequency(ch, 1500);
        m->setChannelSnapRange(ch, 45);
        m->setChannelEnabled(ch, true);
    }
    displayRangeFromSpins();
    m->setAGCIncrement(10);
    for (int ch = 0; ch < 3; ++ch) m->setChannelAfcLimit(ch, 45);
    m->setDisplayMode(1);
    m->setDisplayOptions(27);
    m->SetChannelMarker(0, 0, 3, kYellow);
    m->SetChannelMarker(1, 0, 3, kLime);
    m->AssignMarker(0, 0);
    m->AssignMarker(1, 1);
    m->SetTxMarker(1, 1, 0xFF00FF);
    m->SetDisplayFont(1, QStringLiteral("Arial"), -14, false, false, kYellow);
    m->SetDisplayFont(2, QStringLiteral("Arial"), -12, true, false, 0xFFFFFF);

    // The folder has to be known before a palette is loaded by its bare name.
    m->setPaletteFolder(folder_);
    // Loaded first as a fallback: a stored color outside 1 to 4 gives no file name below, and this
    // palette then stays.
    m->LoadPalette(QStringLiteral("TTC.pal"));
    const QString palette = PskIni::paletteFile(ini_.color);
    if (!palette.isEmpty()) m->LoadPalette(palette);

    displayRangeFromSpins();
    // The devices must be chosen before the card starts. False, because the next line starts it
    // and a restart would be one too many.
    applySoundDevices(false);
    m->StartSoundCard(-1, 3);

    for (TSMeterX* bar : {SMeterX2, SMeterX5}) {
        bar->setMeterStyle(1);
        bar->setHorizontal(false);
        bar->setSThreshold(25);
        bar->setSqOnColor(kLime);
    }
    Label21->setCaption(QStringLiteral("25"));
    Label20->setCaption(QStringLiteral("25"));
    SMeterX1->setMeterStyle(2);
    SMeterX4->setMeterStyle(2);

    PageControl1->setActivePage(AdjustSheet);
    Button26Click();

    // Must come before the preferences window, whose FormCreate() hands the modem its PTT port; by
    // then the modem knows which port is taken.
    reserveCatPort();
    PSKpref = new TPSKpref(*this);
    // Needs ini_ filled and the modem set up, as it reads the one and configures the other through
    // applyPtt().
    PSKpref->FormCreate();  // also gives the modem its PTT port
}

QString TP31Fm::settingsPath() const { return resolveFileName(folder_, QStringLiteral("qorpsk.ini")); }

void TP31Fm::reserveCatPort() {
    // ZENT2 keeps its CAT port in zent2.ini in the station folder, one level
    // up; without one it uses COM1. PTT must never key that line.
    const QString station = QFileInfo(QDir::cleanPath(folder_)).absolutePath();
    IniFile zent2(resolveFileName(station, QStringLiteral("zent2.ini")));
    QString port = zent2.readString(QStringLiteral("ComPort"), QStringLiteral("Port")).trimmed();
    // A lone quote mark is left alone; the length test keeps one character from counting as both
    // ends.
    if (port.size() >= 2 && port.front() == QLatin1Char('"') && port.back() == QLatin1Char('"'))
        port = port.mid(1, port.size() - 2);
    if (port.isEmpty()) port = QStringLiteral("COM1");
    PskModemX1->SetReservedPort(ComPort::deviceForPort(port));
}

bool TP31Fm::applyPtt(int port, bool use) {
    // Numbers outside the list, such as the -1 of an unknown stored port, become 0, no port.
    if (port < 1 || port > 8) port = 0;
    // The device name is set first, so that SetPttPort() finds the one belonging to this number.
    // Port 0 has no device and skips the step.
    if (port > 0) PskModemX1->SetPttDevice(ComPort::deviceForPort(QStringLiteral("COM%1").arg(port)));
    return PskModemX1->SetPttPort(port, use);
}

void TP31Fm::applySoundDevices(bool restart) {
    // The callback may be unset; the picks are then made from empty lists.
    const SoundDeviceList list = SoundDevices ? SoundDevices() : SoundDeviceList{};
    const SoundPick in = pickSoundDevice(list.inputs, list.defaultInput, ini_.soundInput.toUtf8());
    const SoundPick out = pickSoundDevice(list.outputs, list.defaultOutput, ini_.soundOutput.toUtf8());
    // Compared before setSoundDevices() overwrites the modem's present ids; afterwards the two
    // would look equal and the card would not be restarted.
    const bool changed = in.id != PskModemX1->soundInputDevice() || out.id != PskModemX1->soundOutputDevice();
    PskModemX1->setSoundDevices(in.id, out.id);
    // Remembered because the output actually picked can differ from the one stored in ini_ when
    // that device is gone.
    soundOutputId_ = out.id;
    QStringList gone;
    // A missing device is named by its stored description, or by its id if no description was
    // kept.
    const auto name = [](const QString& stored, const QString& id) { return stored.isEmpty() ? id : stored; };
    if (in.storedGone)
        gone << QStringLiteral("Sound input \"%1\" is not present: using %2.")
                    .arg(name(ini_.soundInputName, ini_.soundInput),
                         in.id.isEmpty() ? QStringLiteral("none") : QStringLiteral("\"%1\"").arg(in.description));
    if (out.storedGone)
        gone << QStringLiteral("Sound output \"%1\" is not present: using %2.")
                    .arg(name(ini_.soundOutputName, ini_.soundOutput),
                         out.id.isEmpty() ? QStringLiteral("none") : QStringLiteral("\"%1\"").arg(out.description));
    if (!gone.isEmpty()) StatusBar1->setPanelText(0, gone.join(QLatin1Char(' ')));
    // At the start the caller starts the card itself, and with unchanged devices a restart would
    // interrupt receiving for nothing.
    if (!restart || !changed) return;
    // Stopping the card now would cut off the over or the tune carrier, so the operator gets a
    // message instead and the card runs on.
    if (TXBtn->isChecked() || TuneBtn->isChecked()) {
        StatusBar1->setPanelText(0, QStringLiteral("The new sound devices take over when the program starts again."));
        return;
    }
    PskModemX1->StopSoundCard();
    PskModemX1->StartSoundCard(-1, 3);
}

QString TP31Fm::NoSoundOutputText() {
    return QStringLiteral("No sound output device: the transmitter is not keyed. Choose one in Settings > General.");
}

bool TP31Fm::transmitterReady() {
    // Every way to start an over asks here first, the TX and Tune buttons directly and the macros
    // and calls through beginOver(). The refusal is written to the status bar, so a caller can
    // simply return.
    if (hasSoundOutput()) return true;
    StatusBar1->setPanelText(0, NoSoundOutputText());
    return false;
}

void TP31Fm::showOwnCall(const QString& call) {
    YCalllabel->setCaption(call);
    // The caption is also a source: macros and canned calls take the own call from YCalllabel, so
    // a call shown here goes out in the next over even before it is saved.
    PskModemX1->setCWIDString(QStringLiteral(" de ") + call + QStringLiteral(" *"));
}

void TP31Fm::showMacroNames(const std::array<QString, 4>& names) {
    for (int i = 0; i < 4; ++i)
        MacroButtons[i]->setCaption(names[i].isEmpty() ? QStringLiteral("M%1").arg(i + 1) : names[i]);
}

void TP31Fm::showOffset(const QString& offsetst) {
    // The text "0" hides the box and the label. The comparison is by text, so "00" counts as an
    // offset to show although its number is 0 hertz.
    const bool shown = offsetst != QLatin1String("0");
    CheckBox3->setVisible(shown);
    Label18->setVisible(shown);
    if (shown) CheckBox3->setChecked(true);
    // Refreshes the label outright, since setting the box by code need not raise its click
    // handler.
    CheckBox3Click();
}

void TP31Fm::settingsSaved(const PskIni& s) {
    // Must be worked out before ini_ is replaced. Only the ids count; a changed description needs
    // no new start of the card.
    const bool sound = s.soundInput != ini_.soundInput || s.soundOutput != ini_.soundOutput;
    ini_ = s;
    // After the assignment above, because applySoundDevices() reads its choice from ini_.
    if (sound) applySoundDevices(true);
    PskModemX1->setTxTimeLimit(s.txLimitMinutes * 60);
    showOwnCall(s.call);
    showMacroNames(s.macroName);
}

void TP31Fm::Start() {
    // Once per run: activating the window again must not wipe the call and
    // name taken from a contact, nor restart anything.
    if (started_) return;
    // Set before the card is started at the end, since PskModemX1StatusChange() ignores events
    // until this is true and would miss a failure reported by that start.
    started_ = true;
    TuneBtn->setEnabled(true);
    TXBtn->setEnabled(true);
    showMacroNames(ini_.macroName);
    Edit3->setText(QStringLiteral("Station"));
    Edit4->setText(QStringLiteral("Name"));
    Edit5->setText(QStringLiteral("599"));
    PskModemX1->setCWIDString(QStringLiteral(" de ") + ini_.call + QStringLiteral(" *"));
    // Display mode, options and range are given again here, before the card starts with its final
    // settings.
    PskModemX1->setDisplayMode(1);
    PskModemX1->setDisplayOptions(27);
    displayRangeFromSpins();
    PskModemX1->StartSoundCard(-1, 3);
}

void TP31Fm::displayRangeFromSpins() { PskModemX1->SetDisplayRange(SpinEdit6->value(), SpinEdit7->value()); }

// ---- receive -------------------------------------------------------------------

void TP31Fm::PskModemX1DataRdy(int, int RXSignalLevel) {
    TPskModemX* m = PskModemX1;
    ProgressBar1->setValue(std::clamp(RXSignalLevel, 0, 100));
    // Read once, so both channels' frequencies are worked out from the same radio frequency.
    const QString rig = m->RigRXFrequency();
    struct Side {
        int ch;
        TSMeterX* bar;
        TSMeterX* scope;
        Label* label;
    };
    for (const Side& s : {Side{0, SMeterX2, SMeterX1, Label22}, Side{1, SMeterX5, SMeterX4, Label23}}) {
        s.bar->setSLevel(m->ChannelSignalLevel(s.ch));
        // Starts at zero so that the scope gets a defined value if no data is filled in.
        quint32 word = 0;
        m->GetChannelData(s.ch, word);
        s.scope->LoadChannelData(word);
        s.scope->setBGColor(kMeterBackground);
        s.bar->setBGColor(kMeterBackground);
        const int audio = m->ChannelRxFrequency(s.ch);
        // The label shows the signal's frequency, made from the radio's frequency and the
        // channel's audio tone.
        s.label->setCaption(fromStd(psk::signalMhzText(rig.toStdString(), audio)));
        // Channel 0 is also the transmit channel: prepareTransmit() takes this number as its base
        // when NET is off.
        if (s.ch == 0) SpinEdit2->setValue(audio);
    }
    SMeterX2->setSqOnColor(kYellow);
    SMeterX5->setSqOnColor(kLime);
}

void TP31Fm::PskModemX1PSKCharRdy(int CharData, int Channel) {
    if (CharData == '~' && Channel != 0 && Channel != 1) {
        // The echo of a "~" in the sent text: back to receive. Received
        // from another station it is only text, and it never starts a
        // transmission.
        if (TXBtn->isChecked()) pressTX();
        // Zero is not shown; receivedChar() notes it as the last character and returns. The "~" is
        // dealt with before the capture test below, so an over ends even while the windows stand
        // still.
        CharData = 0;
    }
    // While a capture choice is active the windows stand still, so text
    // can be selected in them.
    if (RadioGroup2->itemIndex() != 5) return;
    // Channel 1 has its own window; channel 0 and the echo of sent text share Memo1.
    receivedChar(Channel == 1 ? Memo4 : Memo1, CharData);
}

void TP31Fm::receivedChar(Memo* memo, int c) {
    // Each window remembers its own last character, so a CR in one and an LF in the other are not
    // taken for a pair.
    int& last = lastChar_[memo == Memo4 ? 1 : 0];
    const int prev = last;
    last = c;
    // A separate cursor writes at the end of the document, wherever the operator has put the
    // visible one.
    QTextCursor cur(memo->document());
    cur.movePosition(QTextCursor::End);
    if (c == 0) return;
    if (c == 8) {
        // A backspace takes back the character before it; in an empty window there is nothing to
        // delete.
        cur.deletePreviousChar();
    } else if (c == 10 || c == 13) {
        // The CR has already made the new line. CR LF LF gives two line ends, because by the
        // second LF the previous character is 10 and no longer 13.
        if (c == 10 && prev == 13) return;  // CR LF is one line end
        cur.insertText(QStringLiteral("\n"));
    } else {
        // One byte of the Windows-1252 character set is decoded at a time; the mask keeps the
        // value within a byte.
        cur.insertText(decodeCp1252(QByteArray(1, char(c & 0xFF))));
    }
    memo->moveCursor(QTextCursor::End);
}

void TP31Fm::PskModemX1IMDRdy(int IMD, int Channel) {
    // Readings of other channels have no panel.
    if (Channel != 0 && Channel != 1) return;
    StatusBar1->setPanelText(Channel == 0 ? 1 : 6, fromStd(psk::imdText(IMD, Channel)));
}

void TP31Fm::PskModemX1ClkError(int ClockErr, int) {
    StatusBar1->setPanelText(2, QStringLiteral(" Clk Err:  %1 ppm").arg(ClockErr));
    // The measured error is shown and also fed back to the modem, so this handler is part of the
    // correction and not mere display.
    PskModemX1->setClockErrorAdjustment(ClockErr);
}

QString TP31Fm::StatusErrorText(int status) {
    switch (status) {
        case 10:
            return QStringLiteral("No sound card was found: the modem has no usable sound input. "
                                  "Choose one in Settings > General.");
        case 11: return QStringLiteral("The sound card stopped working while the modem was running.");
        case 12: return QStringLiteral("The PTT port cannot be opened: the transmitter cannot be keyed.");
        case 13: return QStringLiteral("The transmit time limit was reached: the transmitter was released.");
        case 14: return NoSoundOutputText();
        default: return QStringLiteral("The modem reported an unknown error (code %1).").arg(status);
    }
}

void TP31Fm::showTransmitter(bool on) {
    // The title carries the state too, so it can be seen in the task bar while the window is
    // covered.
    setWindowTitle(on ? QStringLiteral("ZENT PSK - TRANSMITTING") : QStringLiteral("ZENT PSK"));
}

void TP31Fm::PskModemX1StatusChange(int Status, int Value) {
    if (!started_) return;
    // Codes 2 and 3 leave the title alone: being busy or finishing an over does not yet mean that
    // transmission has ended.
    if (Status == 1) showTransmitter(true);
    else if (Status == 0 || Status >= 10) showTransmitter(false);
    // Receiving or sending again: a later error is news.
    if (Status <= 3) lastErrorShown_ = -1;
    switch (Status) {
        case 0: {
            StatusBar1->setPanelText(0, QStringLiteral(" Receive "));
            // The two tune entries are blank, as they are no receive mode to show.
            static const char* modeNames[] = {"BPSK", "QPSK usb", "QPSK lsb", "", "", "PSK63"};
            const int i = RadioGroup4->itemIndex();
            StatusBar1->setPanelText(5, i >= 0 && i < 6 ? QString::fromLatin1(modeNames[i]) : QString());
            // Covers an over that ended without a click, for example after its text ran out: a TX
            // button still down is released here and Tune becomes available again. If the operator
            // clicked it up, this part is skipped.
            if (TXBtn->isChecked()) {
                TXBtn->setChecked(false);
                setCaptionColour(TXBtn, false);
                TuneBtn->setEnabled(true);
                Memo2->clear();
            }
            break;
        }
        case 1: StatusBar1->setPanelText(0, QStringLiteral(" Transmit ")); break;
        case 2: StatusBar1->setPanelText(0, QStringLiteral("** CPU busy **")); break;
        case 3: StatusBar1->setPanelText(0, QStringLiteral("Xmit Over")); break;
        case 14:
            // Asked to send without a sound output: said every time, since
            // each time the operator expects to be on the air.
            releaseTransmitButtons();
            StatusBar1->setPanelText(0, NoSoundOutputText());
            break;
        default:
            // One failure reported by two paths (the start's answer and the
            // status event) is said once.
            releaseTransmitButtons();
            if (Status == lastErrorShown_) break;
            // Noted before the message box opens. Events can still arrive while the box waits, and
            // a repeat of the same code is then already known.
            lastErrorShown_ = Status;
            if (Status == 13 && Value > 0) {
                // Value is in seconds: 600 reads "10 minutes", while 90 is no whole number of
                // minutes and reads "90 seconds".
                const QString text = QStringLiteral("The transmit time limit of %1 was reached: the transmitter was released.")
                                         .arg(Value % 60 == 0 ? countOf(Value / 60, "minute") : countOf(Value, "second"));
                StatusBar1->setPanelText(0, QStringLiteral("TX time limit"));
                dialogs_.warning(QString::fromLatin1(kAppTitle), text);
                break;
            }
            dialogs_.warning(QString::fromLatin1(kAppTitle), StatusErrorText(Status));
    }
}

// The left button tunes channel 0, the yellow one that transmits with NET; the right button tunes
// channel 1.
void TP31Fm::PskModemX1LButtonDown(int Frequency) { PskModemX1->setChannelRxFrequency(0, Frequency); }
void TP31Fm::PskModemX1RButtonDown(int Frequency) { PskModemX1->setChannelRxFrequency(1, Frequency); }

// ---- transmit -------------------------------------------------------------------------

void TP31Fm::pressTX() {
    // Does by hand what a mouse click does: the state flips first, and TXBtnClick() then acts on
    // the new state.
    TXBtn->setChecked(!TXBtn->isChecked());
    TXBtnClick();
}

// The offset comes from the settings in use, and an unticked box or a text that is no number gives
// 0.
int TP31Fm::txOffset() const { return CheckBox3->checked() ? PskIni::offsetHz(ini_.offsetst) : 0; }

int TP31Fm::modeCode() const { return pskSend::modeCode(RadioGroup4->itemIndex()); }

// With NET the over goes out where channel 0 listens (the modem takes a
// value this small as a shift from there); otherwise on the frequency last
// read from channel 0.
void TP31Fm::prepareTransmit() {
    // With channel 0 at 1500 and an offset of 50, the modem gets 1550 when NET is off, and just
    // the shift of 50 when it is on.
    const int base = NetBox->checked() ? 0 : SpinEdit2->value();
    PskModemX1->setTXFrequency(base + txOffset());
}

void TP31Fm::TXBtnClick() {
    // The button has already changed when this runs, so "not checked" means that the operator has
    // just ended the over.
    if (!TXBtn->isChecked()) {
        // Line ends still waiting (the one after a macro's "~") go out
        // before the over ends, so the other station's answer starts on a
        // line of its own; words still waiting are cut, and the operator
        // is told how many characters did not go.
        if (const int lost = PskModemX1->TXTextCharsRemaining(); lost != 0) {
            // The buffer is emptied as well as the over aborted; text left in the queue would go
            // out at the start of the next over.
            PskModemX1->AbortTransmit();
            PskModemX1->ClearTransmitBuffer();
            StatusBar1->setPanelText(0, QStringLiteral("Abort Xmit: %1 characters not sent").arg(lost));
        } else {
            PskModemX1->EndTransmit();
        }
        Memo2->clear();
        setCaptionColour(TXBtn, false);
        TuneBtn->setEnabled(true);
        return;
    }
    // The click has already put the button down, so a refusal must bring it up again; otherwise
    // other handlers would take an over to be running.
    if (TuneBtn->isChecked() || !transmitterReady()) {  // Tune and TX exclude each other
        TXBtn->setChecked(false);
        return;
    }
    TuneBtn->setEnabled(false);
    // The frequency is set before the start, so that the carrier comes up in the right place.
    prepareTransmit();
    PskModemX1->StartTransmit(modeCode());
    setCaptionColour(TXBtn, true);
    Memo2->setFocus();
}

// Leaving "Call Station" during its over starts it again (the modem keeps
// an over that runs). While receiving it does nothing: releasing TX there
// would throw away text typed ahead in the transmit window whenever the
// keyboard passes the button.
void TP31Fm::Button9Exit() {
    if (TXBtn->isChecked()) TXBtnClick();
}

void TP31Fm::TuneBtnClick() {
    // Only a press is tested. A release has to get through to the branch that ends the
    // transmission, even if the output device has gone in the meantime.
    if (TuneBtn->isChecked() && (TXBtn->isChecked() || !transmitterReady())) {  // Tune and TX exclude each other
        TuneBtn->setChecked(false);
        return;
    }
    // The selection is borrowed: it moves to "Tune/CW ID" for the length of this handler, and the
    // last line puts the operator's mode back.
    const int remembered = RadioGroup4->itemIndex();
    if (remembered != 5) RadioGroup4->setItemIndex(4);  // Tune/CW ID, but PSK63 stays
    if (TuneBtn->isChecked()) {
        TXBtn->setEnabled(false);
        prepareTransmit();
        // Must be read while the borrowed selection is in place; after it is put back, the code
        // would be that of the operator's mode.
        const int code = modeCode();
        if (code == 3 || code == 4) PskModemX1->StartTransmit(code);
        setCaptionColour(TuneBtn, true);
    } else {
        PskModemX1->EndTransmit();
        setCaptionColour(TuneBtn, false);
        TXBtn->setEnabled(true);
    }
    RadioGroup4->setItemIndex(remembered);
}

void TP31Fm::RadioGroup4Click() {
    // A mode change ends an over that has nothing left to send; the tune
    // carrier belongs to the Tune button, which puts the mode back while it
    // is down.
    if (!TuneBtn->isChecked() && PskModemX1->TXCharsRemaining() == 0) PskModemX1->EndTransmit();
    const int code = modeCode();
    // Both receive channels follow the selector together; the transmitter takes the same code when
    // an over starts.
    PskModemX1->setChannelRxMode(0, code);
    PskModemX1->setChannelRxMode(1, code);
    static const char* names[] = {"BPSK", "QPSK usb", "QPSK lsb", "TUNE", "Tune / CW Id", "PSK63"};
    const int i = RadioGroup4->itemIndex();
    StatusBar1->setPanelText(5, i >= 0 && i < 6 ? QString::fromLatin1(names[i]) : QString());
}

void TP31Fm::Memo2KeyPress(QChar& key) {
    // The receive window keeps showing its newest text while the operator types.
    Memo1->moveCursor(QTextCursor::End);
    const int code = key.unicode();
    // The second argument sets control requests apart from text. Ctrl-C and Tab arrive as the
    // characters 3 and 9 and would otherwise be sent as text; other keys go to the modem as their
    // character code.
    if (code == 3) PskModemX1->SendKey(1, true);       // Ctrl-C: back to receive after the text
    else if (code == 9) PskModemX1->SendKey(2, true);  // Tab
    else PskModemX1->SendKey(code, false);
}

// What every macro and canned call does first: TX down, the transmit
// window cleared, Tune out of reach, the transmit frequency set. Nothing
// while Tune is down.
bool TP31Fm::beginOver() {
    // Callers must return on false: nothing has been changed then, and queued text would wait for
    // a later over.
    if (TuneBtn->isChecked() || !transmitterReady()) return false;
    // Sets the state without running TXBtnClick(), because that would start the modem before the
    // caller has queued its text.
    TXBtn->setChecked(true);
    Memo2->clear();
    TuneBtn->setEnabled(false);
    setCaptionColour(TXBtn, true);
    prepareTransmit();
    return true;
}

QString TP31Fm::macroText(int index) const {
    // The preferences fields come first, so an edited macro can be tried on the air before it is
    // saved; the settings serve while that window does not exist.
    return PSKpref ? PSKpref->Mtext[std::size_t(index)]->text() : ini_.macro[std::size_t(index)];
}

void TP31Fm::MacroClick(int index) {
    if (!beginOver()) return;
    TPskModemX* m = PskModemX1;
    // The own call is taken from the label, which can show a call typed in the preferences and not
    // yet saved.
    const QString text = pskSend::expandMacro(macroText(index), YCalllabel->caption());
    Memo2->addLine(text);
    // beginOver() has emptied Memo2, so for the first macro this is the text just added, with a CR
    // after it. The others queue the expanded text itself.
    m->QueueText(index == 0 ? Memo2->text() + QChar(13) : text);
    // Started after queuing, so the modem has something to send from its first moment.
    m->StartTransmit(modeCode());
    if (index == 2) {
        // Nothing left straight after the start means that the macro was empty; the over is ended
        // instead of holding an idle carrier. Only the third and fourth macros do this, so an
        // empty first or second one leaves the transmitter on for typing.
        if (m->TXCharsRemaining() == 0) m->EndTransmit();
        Memo2->clear();
    } else if (index == 3 && m->TXCharsRemaining() == 0) {
        m->EndTransmit();
        Memo2->clear();
        Memo2->setFocus();
    }
}

void TP31Fm::Button9Click() {
    if (!beginOver()) return;
    TPskModemX* m = PskModemX1;
    // A canned call replaces whatever was still queued; Button11Click() differs and adds to it.
    m->ClearTransmitBuffer();
    Memo2->clear();
    m->QueueText(pskSend::callStationText(Edit3->text(), YCalllabel->caption()));
    m->StartTransmit(modeCode());
    // With nothing to send, the over ends here rather than waiting for the "~" at the end of the
    // text, whose echo normally ends it.
    if (m->TXCharsRemaining() == 0) {
        m->EndTransmit();
        Memo2->clear();
    }
}

void TP31Fm::Button11Click() {
    if (!beginOver()) return;
    TPskModemX* m = PskModemX1;
    m->QueueText(pskSend::btuText(Edit3->text(), YCalllabel->caption()));  // after what is queued already
    m->StartTransmit(modeCode());
    if (m->TXCharsRemaining() == 0) m->EndTransmit();
    // The transmit window is emptied whether or not text is being sent; the sent text appears in
    // the receive window as an echo.
    Memo2->clear();
}

void TP31Fm::Button12Click() {
    if (!beginOver()) return;
    TPskModemX* m = PskModemX1;
    m->ClearTransmitBuffer();
    // This text has no "~" at its end, so the over stays open after it and the operator goes on
    // typing in Memo2, which gets the focus below.
    m->QueueText(pskSend::callText(Edit3->text(), YCalllabel->caption()));
    m->QueueText(Memo2->text());
    m->StartTransmit(modeCode());
    if (m->TXCharsRemaining() == 0) m->EndTransmit();
    Memo2->setFocus();
}

void TP31Fm::Button20Click() {
    if (!beginOver()) return;
    TPskModemX* m = PskModemX1;
    m->ClearTransmitBuffer();
    // The type-ahead window keeps its text, so the same message can be sent again; Button18 clears
    // it.
    m->QueueText(Memo3->text());
    m->StartTransmit(modeCode());
    // Text is on its way, so the over runs on; what follows handles an empty type-ahead window.
    if (m->TXCharsRemaining() != 0) return;
    m->EndTransmit();
    Memo2->clear();
    Memo2->setFocus();
}

// After a modem error no over goes on: both buttons come up and the modem
// lets go of what it was sending.
void TP31Fm::releaseTransmitButtons() {
    // With neither button down there is no over to abort, and Memo2 keeps what was typed ahead.
    if (!TXBtn->isChecked() && !TuneBtn->isChecked()) return;
    PskModemX1->AbortTransmit();
    TXBtn->setChecked(false);
    TuneBtn->setChecked(false);
    setCaptionColour(TXBtn, false);
    setCaptionColour(TuneBtn, false);
    // Both are enabled because each of them disables the other while it is down, and either could
    // have been the one in use.
    TXBtn->setEnabled(true);
    TuneBtn->setEnabled(true);
    Memo2->clear();
}

// Shows the shift that will really be used, so it reads "0 hertz" while the box is not ticked.
void TP31Fm::CheckBox3Click() { Label18->setCaption(QStringLiteral("%1 hertz").arg(txOffset())); }

// ---- capture ---------------------------------------------------------------------

void TP31Fm::Memo1Click() { capture(Memo1); }
void TP31Fm::Memo4Click() { capture(Memo4); }

void TP31Fm::capture(Memo* memo) {
    // Received text is outside text: one line, blanks trimmed. A click
    // without a selection leaves the field as it is.
    QString text = memo->textCursor().selectedText();
    // selectedText() joins lines with the paragraph separator U+2029. A blank in its place keeps
    // the words apart: "AB" above "CD" is captured as "AB CD".
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    text = text.simplified();
    if (text.isEmpty()) return;
    memo->setEnabled(false);
    switch (RadioGroup2->itemIndex()) {
        // Goes into the field that the canned calls read, so a captured call is used by the next
        // one sent.
        case 0: Edit3->setText(text.toUpper()); break;
        case 1: Edit4->setText(text); break;
        default: break;  // State, QTH, City: fields of the log book page, which keeps nothing
    }
    memo->setEnabled(true);
}

void TP31Fm::RadioGroup2Click() {
    if (RadioGroup2->itemIndex() != 5) return;
    // Receiving shows again from here on. The blanks start a new line, so new text does not run on
    // from what stood there before the pause; characters that came during the pause were not kept.
    Memo1->appendPlainText(QStringLiteral("  "));
    Memo4->appendPlainText(QStringLiteral("  "));
    // Forgets the last character before the pause; an old CR would otherwise swallow an LF that
    // comes first now.
    lastChar_[0] = lastChar_[1] = 0;
}

// ---- display settings ------------------------------------------------------------

void TP31Fm::RadioGroup1Click() { PskModemX1->setDisplayMode(RadioGroup1->itemIndex()); }

// The overlay is worked out from the display's own width, not from that of its host, which is
// wider by the margins.
int TP31Fm::displayWidth() const { return Display->width(); }

void TP31Fm::Button26Click() {
    const int min = SpinEdit6->value(), max = SpinEdit7->value();
    if (max <= min) return;  // an empty or reversed range changes nothing
    PskModemX1->SetDisplayRange(min, max);
    PskModemX1->setChannelRxFrequency(0, (max - min) / 2);
    PskModemX1->setChannelRxFrequency(1, (max - min) / 2);
    // The marks stand at audio frequencies, so they move whenever the range does.
    drawOverlay();
}

void TP31Fm::drawOverlay() {
    const int min = SpinEdit6->value(), max = SpinEdit7->value();
    const int low = SpinEdit4->value(), high = SpinEdit5->value();
    const int w = displayWidth();
    // An empty result leaves the two strips where they were.
    if (const auto bar = psk::filterBar(low, high, min, max, w)) {
        Label33->setGeometry(bar->left, 0, bar->width, 6);
        sPanel1->setGeometry(bar->left, 6, bar->width, 4);
    }
    // Two fixed marks at 300 and 2700 hertz. Each is moved only if a position comes back for it in
    // the present range.
    if (const auto x = psk::markerLeft(300, min, max, w)) Label35->setGeometry(*x, 0, 4, 12);
    if (const auto x = psk::markerLeft(2700, min, max, w)) Label36->setGeometry(*x, 0, 4, 12);
    // Edges of 300 and 2700 read "2400 Hz".
    StatusBar1->setPanelText(7, QStringLiteral("%1 Hz").arg(high - low));
}

void TP31Fm::TrackBar1Change() {
    // Sets the speed of three channels, while CheckBox4Click() sets only the first two. Both write
    // the same modem setting, so the control used last decides.
    for (int ch = 0; ch < 3; ++ch) PskModemX1->setChannelSquelchSpeed(ch, TrackBar1->position() != 0 ? 1 : 0);
}

void TP31Fm::CheckBox4Click() {
    // The sense is reversed against the track bar: a ticked box means fast, which is 0.
    for (int ch = 0; ch < 2; ++ch) PskModemX1->setChannelSquelchSpeed(ch, CheckBox4->checked() ? 0 : 1);
}

void TP31Fm::TrackBar2Change() {
    const int pos = TrackBar2->position();
    const int limit = psk::afcLimitForPosition(pos);
    // The box follows the slider, so it shows AFC as off exactly when the slider stands at 0.
    CheckBox2->setChecked(pos != 0);
    for (int ch = 0; ch < 3; ++ch) PskModemX1->setChannelAfcLimit(ch, limit);
}

void TP31Fm::SpeedButton1Click() {
    // setFixedHeight() sets the maximum height too, which makes it a reliable record of the layout
    // now showing.
    const bool narrow = Memo1->maximumHeight() == kNarrowMemo;
    const int h = narrow ? kTallMemo : kNarrowMemo;
    Memo1->setFixedHeight(h);
    Panel4->setFixedHeight(h);
    // The taller first window takes the room of the second channel, so everything belonging to
    // that one is hidden. It is hidden but not switched off: the modem goes on feeding it.
    for (QWidget* w : std::initializer_list<QWidget*>{SMeterX5, SMeterX4, Button23, Label20, Label23, Panel9})
        w->setVisible(!narrow);
    // The caption names the layout now in force, not the one the next click will bring.
    SpeedButton1->setCaption(narrow ? QStringLiteral("Only RX0") : QStringLiteral("Both"));
}

void TP31Fm::Button25Click() {
    dialogs_.showMessage(PskModemX1->EnableHover() ? QStringLiteral("true") : QStringLiteral("false"));
}

void TP31Fm::Button8Click() {
    Edit3->setText(QString());
    Edit4->setText(QString());
    // The report goes back to its usual value instead of being emptied, as Start() sets it.
    Edit5->setText(QStringLiteral("599"));
    Edit3->setFocus();
}

// ---- the radio program's items ------------------------------------------------------

void TP31Fm::DdeClientItem1Change(const QString& text) {
    const psk::FrequencyItem f = psk::parseFrequencyItem(text.toStdString());
    // The raw value is stored first, and replaced below if it could be converted. A value that is
    // not empty but cannot be converted stays in the box and leaves the dial and the modem as they
    // were.
    Edit6->setText(fromStd(f.value));
    if (f.converted) {
        Edit6->setText(fromStd(f.rigKhz));
        Label25->setCaption(fromStd(f.dialMhz));
        // The same text that the box shows goes to the modem, where PskModemX1DataRdy() fetches it
        // for the channel labels.
        PskModemX1->setRigRXFrequency(Edit6->text());
    }
    if (Edit6->text().isEmpty()) {
        // Without a radio the modem still needs a frequency to count from, so it gets this fixed
        // one, while the dial says that the value is not from a radio.
        PskModemX1->setRigRXFrequency(QStringLiteral("14070"));
        Label25->setCaption(QStringLiteral("needs ZENT"));
    }
}

// Goes by way of the hidden box, whose change handler runs Edit7Change() on the new text.
void TP31Fm::DdeClientItem2Change(const QString& text) { Edit7->setText(text); }

void TP31Fm::Edit7Change() {
    // An empty item (the radio program closing or gone) clears the display quietly.
    if (Edit7->text().trimmed().isEmpty()) {
        // Without this an empty item would reach the number check below and raise an error message
        // each time the radio program closes.
        clearModeItem();
        return;
    }
    const std::vector<std::string> cells = psk::splitModeItem(Edit7->text().toStdString());
    // An item with too few parts gives empty text for the missing ones instead of reading past the
    // end.
    const auto cell = [&](std::size_t i) { return i < cells.size() ? fromStd(cells[i]) : QString(); };
    // The parts are mode, low edge, high edge and power, in that order. They are shown as they
    // came, before the edges are checked, so a bad number is still visible in its label.
    Label15->setCaption(cell(0));
    Label31->setCaption(cell(1));
    Label32->setCaption(cell(2));
    StatusBar1->setPanelText(4, cell(3) + QStringLiteral(" watts"));
    Label26->setVisible(psk::powerWarns(cell(3).toStdString()));
    int cuts[2];
    for (int i = 0; i < 2; ++i) {
        // The edges are parts 1 and 2, hence the index 1 + i.
        const QString c = cell(std::size_t(1 + i));
        const auto v = psk::parseInteger(c.toStdString());
        if (!v || *v < INT_MIN || *v > INT_MAX) {
            // The item arrives in the link socket's handler: the message waits
            // until that has returned, and receiving goes on meanwhile.
            dialogs_.post(DialogKind::Error, QString(), QStringLiteral("'%1' is not a valid integer value").arg(c));
            return;
        }
        cuts[i] = int(*v);
    }
    // Stored once both have been checked, so a bad second number cannot leave a new low edge
    // beside an old high one.
    SpinEdit4->setValue(cuts[0]);
    SpinEdit5->setValue(cuts[1]);
    drawOverlay();
}

void TP31Fm::clearModeItem() {
    // The filter edges are left alone, so the bars keep their last place.
    for (Label* l : {Label15, Label31, Label32}) l->setCaption(QString());
    StatusBar1->setPanelText(4, QString());
    Label26->setVisible(false);
}

void TP31Fm::radioGone() {
    // Nothing of the radio that was is shown as if it still held: the dial
    // says "needs ZENT" and mode, cuts and power are emptied.
    DdeClientItem1Change(QString());
    Edit7->setText(QString());
    // Called outright as well, because setting an already empty box to empty text need not raise
    // its change handler.
    clearModeItem();
}

// ---- menus ---------------------------------------------------------------------------

void TP31Fm::AudioPanel1Click() {
    for (const QString& name : MixerPrograms) {
        const QString path = QStandardPaths::findExecutable(name);
        // A program that is found but fails to start does not end the search; the next name is
        // tried, and the message comes when none is left.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    dialogs_.showMessage(QStringLiteral("Volume Control panel not found."));
}

void TP31Fm::About1Click() {
    PageControl1->setActivePage(AboutSheet);
    AboutPanel->setVisible(!AboutPanel->isVisible());
}

void TP31Fm::HELP1Click() {
    dialogs_.showMessage(QStringLiteral("Load ZENT first. ZENT must be running for the PSK program to work properly.\n"
                                        "Transmit works with the yellow channel.\n"
                                        "For instructions, consult the ZENT Help."));
}

// ---- link, events and shut-down ------------------------------------------------------

void TP31Fm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window can be shown many times, after being minimised for instance, but the link is opened
    // once, and not at all after ShutDown().
    if (linked_ || shutDown_) return;
    linked_ = true;
    // Both items are asked for before the link starts, so their values can come with the first
    // connection.
    DdeClientConv1->advise(kTopic, kItem1);
    DdeClientConv1->advise(kTopic, kItem2);
    DdeClientConv1->start();
}

bool TP31Fm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DisplayHost && e->type() == QEvent::Resize) {
        // The strip of 14 pixels above the display holds the overlay: bars down to 10 and marks
        // down to 12. The limits at 0 keep a very small host from giving a negative size.
        Display->setGeometry(8, 14, std::max(0, DisplayHost->width() - 16), std::max(0, DisplayHost->height() - 14));
        drawOverlay();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        // The release is used and not the press, because the selection is complete by then. The
        // event is passed on below, so the memo still handles it as usual.
        if (watched == Memo1->viewport()) Memo1Click();
        else if (watched == Memo4->viewport()) Memo4Click();
    } else if (e->type() == QEvent::MouseButtonPress && (watched == SMeterX1 || watched == SMeterX4)) {
        // The cast holds because the test above lets through just the two scopes. The picture is
        // reloaded at once instead of at the next data event.
        auto* meter = static_cast<TSMeterX*>(watched);
        meter->setMeterStyle(2);
        quint32 word = 0;
        PskModemX1->GetChannelData(meter == SMeterX1 ? 0 : 1, word);
        meter->LoadChannelData(word);
    }
    return QMainWindow::eventFilter(watched, e);
}

void TP31Fm::closeEvent(QCloseEvent* e) {
    // Closing stops the modem and the link before the window goes, so no over runs on without a
    // window to control it.
    ShutDown();
    e->accept();
}

void TP31Fm::ShutDown() {
    if (shutDown_) return;
    // Set first, so that a second call made while the modem is being stopped returns at once. The
    // close event, an ending signal and the destructor can all arrive here in one run.
    shutDown_ = true;
    // The modem is stopped before the display and the meters it feeds are disabled.
    PskModemX1->StopSoundCard();
    Display->setEnabled(false);
    for (TSMeterX* m : {SMeterX1, SMeterX2, SMeterX4, SMeterX5}) m->setEnabled(false);
    DdeClientConv1->stop();
}

}  // namespace zent
