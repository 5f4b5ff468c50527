/*
 * Runs a telnet session with a DX cluster node and spreads its lines over the window's lists,
 * memos and labels. Bytes from the socket are split into lines and queued, a timer takes a share
 * of the queue each turn, the classifier decides what each line is, and its effects are gathered
 * in a batch that is applied to the views at once. The classifier's state passes from line to
 * line, so lines must be handled in arrival order. The flags connecting_, loginPending_ and
 * wasConnected_ tie together the button handlers, the connection timer and the socket's signals.
 * Hiding the window ends the session and saves the host.
 */
#include "qorTelnet.h"

#include "AlertSounds.h"
#include "AnsiText.h"
#include "Clock.h"
#include "Dialogs.h"
#include "DisplayWindow1.h"
#include "FileNames.h"
#include "MainWindowLink.h"
#include "SystemCriticalU.h"
#include "mapstuff.h"
#include "qorlLogger.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <algorithm>

namespace zent {

namespace {
// Multiplied by the width of an "x" in the box's own font, so the minimum width follows the font
// rather than a fixed pixel count.
constexpr int kHostChars = 24;  // characters of a node name the host box shows
const QString kDirectives = QStringLiteral("Type directives here");
const QString kStartSession = QStringLiteral("Type your callsign, then ENTER here to start session: ");
const QString kHeader = QStringLiteral(
    "      Spotter          Freq        DX                   Comments                         Time");

// Latin-1 turns each byte into exactly one character, so a column in the node's line is the same
// column in the list item. ListBox2Click relies on this when it cuts the call out of an item by
// position; a multi-byte decoding could shift the columns.
QString fromNode(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string toBytes(const QString& s) { return s.toLatin1().toStdString(); }

// A QLabel guesses the format by default and would render text that looks like HTML. Labels that
// show node text are switched to plain text through this.
void plain(QLabel* l) { l->setTextFormat(Qt::PlainText); }
}  // namespace

// The order matters: FormCreate fills, hides and checks widgets that buildUi has to create first.
TDXNMainForm::TDXNMainForm(const Services& services, const QString& folder, QWidget* parent)
    : QMainWindow(parent), s_(services), folder_(folder) {
    setObjectName(QStringLiteral("DXNMainForm"));
    setWindowTitle(QStringLiteral("ZENT Spotweave 1.11"));
    // The close hint is masked out and the minimise hint added. A close request can still arrive
    // by other ways, and closeEvent turns it into hiding.
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowCloseButtonHint);
    // Kept as a replaceable function. queryKeyboardModifiers asks the window system for the keys
    // held at this moment, while keyboardModifiers would give the state as of the last event
    // received.
    IsCtrlDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
    buildUi();
    FormCreate();
}

TDXNMainForm::~TDXNMainForm() {
    // The node is told nothing more; the keep-awake request goes with the session.
    s_.keepAwake.setIsCritical(false);
    // Must come before abort(), which makes the socket signal its change of state. Without the
    // disconnect those signals would run handlers on a window that is already being destroyed.
    IdTCPClient1->disconnect(this);
    IdTCPClient1->abort();
}

void TDXNMainForm::buildUi() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    setCentralWidget(central);

    // Host row.
    auto* hostRow = new QHBoxLayout;
    top->addLayout(hostRow);
    CheckBox11 = new CheckBox(QStringLiteral("CheckBox11"), QStringLiteral("DXSpider"), central);
    CheckBox10 = new CheckBox(QStringLiteral("CheckBox10"), QStringLiteral("AR-Cluster"), central);
    ComboBox6 = new ComboBox(QStringLiteral("ComboBox6"), central);
    ComboBox6->setToolTip(QStringLiteral("Select Host Server"));
    ComboBox6->setPlaceholderText(QStringLiteral("DXSpider"));
    ComboBox7 = new ComboBox(QStringLiteral("ComboBox7"), central);
    ComboBox7->setPlaceholderText(QStringLiteral("AR-Cluster"));
    auto* hostLabel = new Label(QStringLiteral("Label12"), QStringLiteral("Host Server Address"), central);
    edtHOST = new Edit(QStringLiteral("edtHOST"), central);
    // Wide enough to read a node's whole name, whatever else shares the row.
    edtHOST->setMinimumWidth(edtHOST->fontMetrics().horizontalAdvance(QLatin1Char('x')) * kHostChars);
    Label13 = new Label(QStringLiteral("Label13"), QStringLiteral("Port"), central);
    edtPORT = new Edit(QStringLiteral("edtPORT"), central);
    // A whole port number ("65535") shows, however crowded the row.
    edtPORT->setMinimumWidth(edtPORT->fontMetrics().horizontalAdvance(QStringLiteral("655350")) + 16);
    // The maximum may not fall below the minimum just set: a minimum of 60 gives a maximum of 80,
    // while a large font with a minimum of 96 gives 96.
    edtPORT->setMaximumWidth(std::max(80, edtPORT->minimumWidth()));
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Enter Web Cluster"), central);
    BitBtn1->setToolTip(QStringLiteral("Internet connection required."));
    Button5 = new Button(QStringLiteral("Button5"), QStringLiteral("Log Off Web"), central);
    Button5->setToolTip(QStringLiteral("Remember to log off the DXCluster!"));
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Connect"), central);
    Button2 = new Button(QStringLiteral("Button2"), QStringLiteral("Disconnect"), central);
    Button1->hide();
    Button2->hide();
    Label15 = new Label(QStringLiteral("Label15"), QStringLiteral("Internet Needed"), central);
    // Spare width in the row goes to the host box, which has stretch 1, while the others have 0.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox11, CheckBox10, ComboBox6, ComboBox7, hostLabel, edtHOST,
                                                      Label13, edtPORT, BitBtn1, Button5, Button1, Button2, Label15})
        hostRow->addWidget(w, w == edtHOST ? 1 : 0);
    ComboBox7->hide();

    // Command row.
    auto* cmdRow = new QHBoxLayout;
    top->addLayout(cmdRow);
    ComboBox4 = new ComboBox(QStringLiteral("ComboBox4"), central);
    ComboBox4->setPlaceholderText(QStringLiteral("DXSpider Commands"));
    ComboBox11 = new ComboBox(QStringLiteral("ComboBox11"), central);
    ComboBox11->setPlaceholderText(QStringLiteral("AR-Cluster Commands"));
    ComboBox12 = new ComboBox(QStringLiteral("ComboBox12"), central);
    ComboBox12->setItems({QStringLiteral("No Filters"), QStringLiteral("Show Filters in use"),
                          QStringLiteral("Only K/VE Spots")});
    ComboBox12->setPlaceholderText(QStringLiteral("ARC Commands"));
    ComboBox9 = new ComboBox(QStringLiteral("ComboBox9"), central);
    ComboBox9->setPlaceholderText(QStringLiteral("Summary of SpiderDX Commands"));
    ComboBox9->hide();
    SCheckBox4 = new CheckBox(QStringLiteral("SCheckBox4"), QStringLiteral("Manual"), central);
    Label14 = new Label(QStringLiteral("Label14"), QStringLiteral("Type directives here:"), central);
    edtMESSAGE = new Edit(QStringLiteral("edtMESSAGE"), central);
    edtMESSAGE->setToolTip(QStringLiteral("Communications box"));
    // writeLine sends one Latin-1 byte per character, so a limit in characters also bounds the
    // bytes of the line, not counting its line end.
    edtMESSAGE->setMaxLength(int(kMaxLineBytes));
    Button9 = new Button(QStringLiteral("Button9"), QStringLiteral("Send"), central);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox4, ComboBox11, ComboBox12, ComboBox9, SCheckBox4, Label14,
                                                      edtMESSAGE, Button9})
        cmdRow->addWidget(w);
    ComboBox4->hide();
    ComboBox11->hide();
    ComboBox12->hide();
    Label14->hide();
    edtMESSAGE->hide();
    Button9->hide();
    Memo3 = new Memo(QStringLiteral("Memo3"), central);
    Memo3->hide();

    // Pages, by the index the rest of the window uses.
    PageControl1 = new PageControl(QStringLiteral("PageControl1"), central);
    top->addWidget(PageControl1, 1);
    const char* captions[16] = {"Telnet Traffic", "Sheet1",       "Sheet2",     "Sheet3",
                                "Sheet4",         "DX Cluster",   "Callbook",   "Spot / Your Info",
                                "  QRZ",          "Propagation",  "Latest Spots", "Utilities",
                                "Alerts",         "AR-Cluster Messages", "Maps", "Map Help"};
    // Sheets is addressed by position throughout the window, so a caption may be reworded but not
    // moved. Object names count from 1 and indexes from 0: Sheets[5], "DX Cluster", is named
    // TabSheet6.
    for (int i = 0; i < 16; ++i) {
        auto* sheet = new TabSheet(QStringLiteral("TabSheet%1").arg(i + 1), QString::fromLatin1(captions[i]));
        // Constructing the layout with the sheet as parent installs it there and gives the sheet
        // ownership, so the pointer need not be kept. sheetLayout below gets it back through
        // layout().
        new QVBoxLayout(sheet);
        PageControl1->addSheet(sheet);
        Sheets.push_back(sheet);
    }
    // These pages start hidden. FormCreate then checks the DXSpider box, whose handler shows pages
    // 6, 9, 10 and 12, so 6 does not stay hidden in that mode.
    for (int i : {1, 2, 3, 4, 6, 8, 11, 13}) PageControl1->setTabVisible(Sheets[std::size_t(i)], false);
    // The static_cast holds because the loop above gives each sheet a QVBoxLayout. A page with
    // another kind of layout would need its own access.
    auto sheetLayout = [this](int i) { return static_cast<QVBoxLayout*>(Sheets[std::size_t(i)]->layout()); };
    auto memo = [](const QString& name, QWidget* parent) {
        auto* m = new Memo(name, parent);
        m->setReadOnly(true);
        // The document drops its oldest lines once the limit is reached, so a session left running
        // for days does not grow the memo without bound.
        m->setMaximumBlockCount(kMaxMemoLines);
        m->setFont(QFont(QStringLiteral("Courier New")));
        return m;
    };

    // 0: traffic.
    memRcvMessage = memo(QStringLiteral("memRcvMessage"), Sheets[0]);
    sheetLayout(0)->addWidget(memRcvMessage);

    // 5: the spot list with its panels.
    Label44 = new Label(QStringLiteral("Label44"), kHeader + QStringLiteral("  S.Grid"), Sheets[5]);
    ListBox2 = new ListBox(QStringLiteral("ListBox2"), Sheets[5]);
    ListBox2->setFont(QFont(QStringLiteral("Courier New"), -1));
    ListBox2->setToolTip(QStringLiteral("Double-click to go to frequency on VFO A."));
    ListBox2->setUniformItemSizes(true);   // one line each: no measuring of 5,000 items
    sheetLayout(5)->addWidget(Label44);
    sheetLayout(5)->addWidget(ListBox2, 1);
    auto* web = new QGridLayout;
    sheetLayout(5)->addLayout(web);
    Button16 = new Button(QStringLiteral("Button16"), QStringLiteral("Clear"), Sheets[5]);
    CheckBox6 = new CheckBox(QStringLiteral("CheckBox6"), QStringLiteral("Allow Only Spots"), Sheets[5]);
    CheckBox9 = new CheckBox(QStringLiteral("CheckBox9"), QStringLiteral("Auto DXCC"), Sheets[5]);
    SCheckBox9 = new CheckBox(QStringLiteral("SCheckBox9"), QStringLiteral("Auto Scroll"), Sheets[5]);
    SCheckBox9->setToolTip(QStringLiteral("Automatically scroll DXCluster spots as they are added"));
    CheckBox8 = new CheckBox(QStringLiteral("CheckBox8"), QStringLiteral("Window ?"), Sheets[5]);
    CheckBox4 = new CheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Filtered?"), Sheets[5]);
    CheckBox4->setToolTip(QStringLiteral(
        "Filter received spots with Spotweave (this is different than filterning with a DXSpider command)"));
    Label32 = new Label(QStringLiteral("Label32"), Sheets[5]);
    Label34 = new Label(QStringLiteral("Label34"), QStringLiteral(" to"), Sheets[5]);
    Label33 = new Label(QStringLiteral("Label33"), Sheets[5]);
    Label35 = new Label(QStringLiteral("Label35"), QStringLiteral(" Mhz will post"), Sheets[5]);
    ComboBox2 = new ComboBox(QStringLiteral("ComboBox2"), Sheets[5]);
    ComboBox8 = new ComboBox(QStringLiteral("ComboBox8"), Sheets[5]);
    QStringList lows, highs;
    // Both boxes are filled in table order from the same rows. The change handlers pass on the
    // item index and not the text, so sorting or filtering either list would select a different
    // band edge.
    for (const auto& row : kBandTable) {
        lows << QString::fromLatin1(row.lowItem);
        highs << QString::fromLatin1(row.highItem);
    }
    ComboBox2->setItems(lows);
    ComboBox8->setItems(highs);
    ComboBox2->setPlaceholderText(QStringLiteral("Low Freq"));
    ComboBox8->setPlaceholderText(QStringLiteral("High Freq"));
    ComboBox2->setToolTip(QStringLiteral("Low Freq Band Filter"));
    ComboBox8->setToolTip(QStringLiteral("High Freq Band filter"));
    Label41 = new Label(QStringLiteral("Label41"), QStringLiteral("Set  Alert for:"), Sheets[5]);
    Edit10 = new Edit(QStringLiteral("Edit10"), Sheets[5]);
    Edit10->setToolTip(QStringLiteral("Announce if this Call is spotted"));
    CheckBox5 = new CheckBox(QStringLiteral("CheckBox5"), QStringLiteral("Alarm"), Sheets[5]);
    ListBox3 = new ListBox(QStringLiteral("ListBox3"), Sheets[5]);
    ListBox3->setToolTip(QStringLiteral("Fixed  Filters (dbl click)"));
    Label36 = new Label(QStringLiteral("Label36"), QStringLiteral("DXSpider Filters"), Sheets[5]);
    Label18 = new Label(QStringLiteral("Label18"), Sheets[5]);
    Label31 = new Label(QStringLiteral("Label31"), Sheets[5]);
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Button16, CheckBox6, CheckBox9, SCheckBox9, CheckBox8, Label18,
                                                      Label31})
        web->addWidget(w, 0, col++);
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox4, Label32, Label34, Label33, Label35, ComboBox2, ComboBox8})
        web->addWidget(w, 1, col++);
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label41, Edit10, CheckBox5, Label36, ListBox3})
        web->addWidget(w, 2, col++);
    ListBox3->setMaximumHeight(60);

    // 7: spot / your info (posting is built elsewhere; the caption is ours).
    Label30 = new Label(QStringLiteral("Label30"), Sheets[7]);
    sheetLayout(7)->addWidget(Label30);

    // 8: callbook replies.
    Label37 = new Label(QStringLiteral("Label37"), Sheets[8]);
    Label38 = new Label(QStringLiteral("Label38"), Sheets[8]);
    Label39 = new Label(QStringLiteral("Label39"), Sheets[8]);
    Label40 = new Label(QStringLiteral("Label40"), Sheets[8]);
    Label42 = new Label(QStringLiteral("Label42"), Sheets[8]);
    Label43 = new Label(QStringLiteral("Label43"), Sheets[8]);
    for (Label* l : {Label37, Label38, Label39, Label40, Label42, Label43}) sheetLayout(8)->addWidget(l);

    // 9, 10, 13: listings.
    Memo1 = memo(QStringLiteral("Memo1"), Sheets[9]);
    sheetLayout(9)->addWidget(Memo1);
    Memo2 = memo(QStringLiteral("Memo2"), Sheets[10]);
    Memo2->setToolTip(QStringLiteral("Dble-click to go to spot."));
    CheckBox7 = new CheckBox(QStringLiteral("CheckBox7"), QStringLiteral("50 Mhz "), Sheets[10]);
    CheckBox7->setToolTip(QStringLiteral("Pass only 50 Mhz Spots"));
    sheetLayout(10)->addWidget(Memo2);
    sheetLayout(10)->addWidget(CheckBox7);
    Memo6 = memo(QStringLiteral("Memo6"), Sheets[13]);
    sheetLayout(13)->addWidget(Memo6);

    // 12: alerts.
    Label47 = new Label(QStringLiteral("Label47"), kHeader, Sheets[12]);
    ListBox5 = new ListBox(QStringLiteral("ListBox5"), Sheets[12]);
    ListBox5->setFont(QFont(QStringLiteral("Courier New")));
    ListBox5->setToolTip(QStringLiteral("Double-click to go to frequency on VFO A."));
    ListBox5->setUniformItemSizes(true);
    Button49 = new Button(QStringLiteral("Button49"), QStringLiteral("Clear"), Sheets[12]);
    sheetLayout(12)->addWidget(Label47);
    sheetLayout(12)->addWidget(ListBox5, 1);
    sheetLayout(12)->addWidget(Button49);

    // 14: the spot rate (the rest of the maps tab is built elsewhere).
    Label4 = new Label(QStringLiteral("Label4"), Sheets[14]);
    Label1 = new Label(QStringLiteral("Label1"), Sheets[14]);
    Label11 = new Label(QStringLiteral("Label11"), Sheets[14]);
    for (Label* l : {Label4, Label1, Label11}) sheetLayout(14)->addWidget(l);
    Edit15 = new Edit(QStringLiteral("Edit15"), Sheets[14]);
    sheetLayout(14)->addWidget(Edit15);

    // Node text is shown as text, never as markup.
    for (Label* l : {Label1, Label11, Label18, Label30, Label31, Label37, Label38, Label39, Label40, Label42, Label43})
        plain(l);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    StatusBar1->addPanel(210);
    StatusBar1->addPanel(350);
    StatusBar1->addPanel(50);
    // Done after the three addPanel calls, because findChildren finds the labels that exist at
    // this moment; a panel added later would keep the default text format.
    for (auto* l : StatusBar1->findChildren<QLabel*>()) plain(l);
    StatusBar1->setPanelText(0, QStringLiteral("Disconnected"));
    StatusBar1->setPanelText(2, QStringLiteral("Click line in DX Cluster Panel to show DX info"));
    setStatusBar(StatusBar1);

    QMenu* exitMenu = menuBar()->addMenu(QStringLiteral("EXIT"));
    Exit2 = exitMenu->addAction(QStringLiteral("Exit"));
    QMenu* spots = menuBar()->addMenu(QStringLiteral("Spots"));
    DXClusterWindow1 = spots->addAction(QStringLiteral("DXCluster Window"));

    Timer3 = new Timer(QStringLiteral("Timer3"), this);
    // One minute, in milliseconds. startSpotRate enables the timer, and Timer3Timer switches it
    // off again at its first tick.
    Timer3->setInterval(60000);

    IdTCPClient1 = new QTcpSocket(this);
    IdTCPClient1->setObjectName(QStringLiteral("IdTCPClient1"));
    // With a bounded buffer the socket stops taking data from the network once 64 KiB wait unread,
    // and TCP then slows the sender. Together with the queue limit in readSocket this bounds the
    // memory a fast node can use.
    IdTCPClient1->setReadBufferSize(64 * 1024);
    // Both timers fire once per start. connectTimer_ guards one connection attempt, and turnTimer_
    // is started again by readSocket while lines are waiting.
    connectTimer_.setSingleShot(true);
    turnTimer_.setSingleShot(true);
    connect(&turnTimer_, &QTimer::timeout, this, [this] { handleTurn(); });

    // Events.
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    connect(edtMESSAGE, &QLineEdit::returnPressed, this, [this] { Button9Click(); });
    ComboBox6->OnChange = [this] { ComboBox6Change(); };
    ComboBox7->OnChange = [this] { ComboBox7Change(); };
    CheckBox10->OnClick = [this] { CheckBox10Click(); };
    CheckBox11->OnClick = [this] { CheckBox11Click(); };
    edtPORT->OnChange = [this] { edtPORTChange(); };
    ListBox2->OnDblClick = [this] { ListBox2DblClick(); };
    ListBox2->OnClick = [this] { ListBox2Click(); };
    ListBox5->OnDblClick = [this] { ListBox5DblClick(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox8->OnChange = [this] { ComboBox8Change(); };
    CheckBox4->OnClick = [this] { CheckBox4Click(); };
    CheckBox8->OnClick = [this] { CheckBox8Click(); };
    CheckBox9->OnClick = [this] { CheckBox8Click(); };
    Button16->OnClick = [this] { ListBox2->clear(); };
    Button49->OnClick = [this] { ListBox5->clear(); };
    // Manual mode shows the box for typed directives. The Send button appears only with a live
    // connection, and loginSteps sets it again from this same check box when a session starts.
    SCheckBox4->OnClick = [this] {
        const bool manual = SCheckBox4->checked();
        edtMESSAGE->setVisible(manual);
        Label14->setVisible(manual);
        if (connected()) Button9->setVisible(manual);
    };
    Timer3->OnTimer = [this] { Timer3Timer(); };
    connect(Exit2, &QAction::triggered, this, [this] { Exit2Click(); });
    connect(DXClusterWindow1, &QAction::triggered, this, [this] { DXClusterWindow1Click(); });
    connect(&connectTimer_, &QTimer::timeout, this,
            [this] { connectFailed(QStringLiteral("no answer within %1 s").arg(connectTimeoutMs / 1000.0)); });
    connect(IdTCPClient1, &QTcpSocket::connected, this, [this] { onConnected(); });
    connect(IdTCPClient1, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    connect(IdTCPClient1, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(IdTCPClient1, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState st) { onStateChanged(st); });
    // Errors matter here only while an attempt is running. Once connected, a drop arrives through
    // disconnected and stateChanged, so the question about another host is not asked then.
    connect(IdTCPClient1, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (connecting_) {
            // The text is read now and carried by the queued call, since the socket may have moved
            // on by the time that call runs.
            const QString why = IdTCPClient1->errorString();
            // Asked outside the socket's signal, so the question box does not
            // run inside the socket's own event handling.
            QMetaObject::invokeMethod(this, [this, why] { connectFailed(why); }, Qt::QueuedConnection);
        }
    });

    // The pointer is taken out and handed to the setter, so the wiring at construction and at a
    // later change is the same code. For dxcc the cleared field also keeps setDXCC from treating
    // the new object as an old one to be disconnected.
    TDisplayWindow* display = s_.display;
    s_.display = nullptr;
    setDisplayWindow(display);
    TDXCC* dxcc = s_.dxcc;
    s_.dxcc = nullptr;
    setDXCC(dxcc);
    s_.keepAwake.OnUnavailable = [this](const QString& why) {
        StatusBar1->setPanelText(1, QStringLiteral("Keep-awake not available: ") + why);
    };
    bindDisplays();
    bindCommands();
    buildMaps();
    resize(900, 600);
}

void TDXNMainForm::setDisplayWindow(TDisplayWindow* display) {
    s_.display = display;
    if (!display) return;
    display->OnTune = [this](const QString& line) { tuneToSpot(line); };
    display->OnClearAll = [this] { ListBox2->clear(); };
    // Unchecking the box is enough, because its click handler then hides the display. The box and
    // the visible state stay in step that way.
    display->OnExit = [this] { CheckBox8->setChecked(false); };
}

// The old object is disconnected first, otherwise two objects could both write to the status
// panels. Passing this as the context ends the new connection by itself when the window goes away.
void TDXNMainForm::setDXCC(TDXCC* dxcc) {
    if (s_.dxcc) disconnect(s_.dxcc, nullptr, this, nullptr);
    s_.dxcc = dxcc;
    if (dxcc)
        connect(dxcc, &TDXCC::statusPanelText, this,
                [this](int panel, const QString& text) { StatusBar1->setPanelText(panel, text); });
}

// ---- creation, files -----------------------------------------------------

void TDXNMainForm::FormCreate() {
    // Held true while the boxes get their initial state. Checking CheckBox11 runs its handler,
    // which would otherwise load the same lists that are loaded below and report each missing file
    // twice.
    creating_ = true;
    RateStartTime = s_.clock.nowMs();
    setFieldColour(Edit4);
    setFieldColour(Edit3);
    LineState = 0;
    Edit10->setVisible(true);
    ListBox3->hide();
    Label36->hide();
    BandLowHz = kDefaultBandLowHz;
    BandHighHz = kDefaultBandHighHz;
    for (Label* l : {Label1, Label11, Label18, Label37, Label38, Label39, Label40, Label42, Label43}) l->setCaption({});
    CheckBox6->setChecked(true);
    SCheckBox9->setChecked(true);
    CheckBox11->setChecked(true);   // the design's mode
    creating_ = false;
    // The band edge labels stay hidden until CheckBox4 switches the filter on, but their captions
    // are set here so they are right when first shown.
    for (Label* l : {Label32, Label33, Label34, Label35}) l->hide();
    Label32->setCaption(QString::fromStdString(bandEdgeText(BandLowHz)));
    Label33->setCaption(QString::fromStdString(bandEdgeText(BandHighHz)));
    Label30->setCaption(s_.main.callsignCaption());
    loadList(QStringLiteral("SpiderDX.txt"), ComboBox6, QStringLiteral("SpiderDX file is missing."));
    loadList(QStringLiteral("SpiderFilters.txt"), ComboBox4, QStringLiteral("SpiderFilters file is missing."));
    loadList(QStringLiteral("SDXcommands.txt"), ComboBox9, QStringLiteral("SDXCommands file is missing."));
    loadSpiderServer();
    Edit15->setText(s_.main.homeGrid());
}

// Blank lines are dropped and the rest trimmed, so a file with "A", an empty line and " B " gives
// two items, "A" and "B". When the file cannot be read the operator is told and the box keeps the
// items it had; an empty file that can be read empties it.
void TDXNMainForm::loadList(const QString& name, ComboBox* box, const QString& missing) {
    auto lines = readAnsiLines(resolveFileName(folder_, name), 1024 * 1024);
    if (!lines) {
        s_.dialogs.showMessage(missing);
        return;
    }
    QStringList items;
    for (const QString& l : *lines)
        if (!l.trimmed().isEmpty()) items << l.trimmed();
    box->setItems(items);
}

// Fills the host and port boxes from the stored entry and puts the raw lines in the hidden Memo3.
// If the file cannot be read, both boxes keep their present text, and Button1Click supplies a
// default node should either be empty.
void TDXNMainForm::loadSpiderServer() {
    auto lines = readAnsiLines(resolveFileName(folder_, QStringLiteral("SpiderServer.txt")), 64 * 1024);
    if (!lines) {
        s_.dialogs.showMessage(QStringLiteral("SpiderServer file is missing."));
        return;
    }
    Memo3->setLines(*lines);
    // The lines are joined again so the splitter sees the whole file as one entry.
    const HostPort hp = splitHostEntry(toBytes(lines->join(QStringLiteral("\r\n"))), 6);
    edtHOST->setText(QString::fromLatin1(hp.host.c_str()));
    edtPORT->setText(QString::fromLatin1(hp.port.c_str()));
}

// Stores the current host and port as a single line, the host, a colon and the port, so port 7300
// ends the line as ":7300". This is what loadSpiderServer reads at the next start.
void TDXNMainForm::saveSpiderServer() {
    const QString path = resolveFileName(folder_, QStringLiteral("SpiderServer.txt"));
    // The file is updated but never created here: a station folder without it stays as it is, and
    // the next load reports it missing.
    if (!QFileInfo(path).isFile()) return;
    QString error;
    if (!writeAnsiLines(path, {edtHOST->text() + QLatin1Char(':') + edtPORT->text()}, &error))
        s_.dialogs.error({}, error);
}

// ---- host and mode -------------------------------------------------------

void TDXNMainForm::ComboBox6Change() {
    const HostPort hp = splitHostEntry(toBytes(ComboBox6->text()), 5);
    edtHOST->setText(QString::fromLatin1(hp.host.c_str()));
    edtPORT->setText(QString::fromLatin1(hp.port.c_str()));
    // With the focus on the connect button, the operator can choose a host and then start the
    // session from the keyboard.
    BitBtn1->setFocus();
}

// The port is set to 23 whatever the list entry says. That value is also the mark by which
// edtPORTChange picks its caption and BitBtn1Click switches to AR-Cluster mode.
void TDXNMainForm::ComboBox7Change() {
    const HostPort hp = splitHostEntry(toBytes(ComboBox7->text()), 0);
    edtHOST->setText(QString::fromLatin1(hp.host.c_str()));
    edtPORT->setText(QStringLiteral("23"));
}

void TDXNMainForm::edtPORTChange() {
    Label13->setCaption(edtPORT->text() == QLatin1String("23") ? QStringLiteral("AR-Cluster Port")
                                                                : QStringLiteral("Port"));
}

void TDXNMainForm::CheckBox10Click() {
    // The two mode boxes work as a pair. Checking one unchecks the other, whose handler then stops
    // at this test, so neither undoes the other's layout.
    if (!CheckBox10->checked()) return;
    CheckBox11->setChecked(false);
    PageControl1->setTabVisible(Sheets[13], true);
    ComboBox12->show();
    ComboBox7->show();
    ComboBox11->show();
    ComboBox6->hide();
    ComboBox4->hide();
    Label36->setCaption(QStringLiteral("AR Filters"));
    for (int i : {12, 10, 9, 8, 6}) PageControl1->setTabVisible(Sheets[std::size_t(i)], false);
    loadList(QStringLiteral("AR-ClusterDX.txt"), ComboBox7, QStringLiteral("ARClusterDX file is missing."));
    loadList(QStringLiteral("arcluster2.txt"), ComboBox11, QStringLiteral("ARCluster2 file is missing."));
    // ComboBox9 is shared by both modes: here it receives the AR-Cluster summary, and
    // CheckBox11Click loads the DXSpider one back into it.
    loadList(QStringLiteral("arcluster.txt"), ComboBox9, QStringLiteral("AR-Cluster Commands Summary file is missing."));
}

// Mirror image of CheckBox10Click: what one shows the other hides. A control added for one mode
// has to be handled in both.
void TDXNMainForm::CheckBox11Click() {
    if (!CheckBox11->checked()) return;
    CheckBox10->setChecked(false);
    ComboBox12->hide();
    ComboBox7->hide();
    ComboBox11->hide();
    ComboBox6->show();
    ComboBox4->show();
    Label36->setCaption(QStringLiteral("DXSpider Filters"));
    PageControl1->setTabVisible(Sheets[13], false);
    for (int i : {12, 10, 9, 6}) PageControl1->setTabVisible(Sheets[std::size_t(i)], true);
    PageControl1->setTabVisible(Sheets[8], false);
    if (creating_) return;   // creation loads them itself
    loadList(QStringLiteral("SpiderDX.txt"), ComboBox6, QStringLiteral("SpiderDX file is missing."));
    loadList(QStringLiteral("SpiderFilters.txt"), ComboBox4, QStringLiteral("SpiderFilters file is missing."));
    loadList(QStringLiteral("SDXcommands.txt"), ComboBox9, QStringLiteral("SDXCommands file is missing."));
    // Puts the stored host and port back, which also replaces the 23 that choosing an AR-Cluster
    // host leaves in the port box.
    loadSpiderServer();
}

// Steps to the following entry and wraps at the end: with three items, index 2 gives 0. With
// nothing selected the index is -1 and the first item is taken. An empty box is left alone. The
// caller runs the change handler itself to copy the entry into the host and port boxes.
void TDXNMainForm::selectNextHost(ComboBox* box) {
    if (box->count() == 0) return;
    const int next = box->itemIndex() + 1 >= box->count() ? 0 : box->itemIndex() + 1;
    box->setItemIndex(next);
}

// ---- session -------------------------------------------------------------

QString TDXNMainForm::stationCall() const { return s_.main.callsignCaption().trimmed(); }

// True only in the fully connected state. While the socket is still connecting or already closing
// this is false, so writeLine drops its text then; an attempt in progress is tracked by
// connecting_ instead.
bool TDXNMainForm::connected() const { return IdTCPClient1->state() == QAbstractSocket::ConnectedState; }

void TDXNMainForm::setFontBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// One static text serves both the status panel and the dialog. It is built at the first call and
// lives to the end of the program, so returning a reference is valid.
const QString& TDXNMainForm::noCallsignText() {
    static const QString text = QStringLiteral(
        "No station callsign is set. The DX cluster logs in with your callsign and lists no spot without it. "
        "Enter it in Preferences > General Configure, then press Enter Web Cluster.");
    return text;
}

// Without a callsign the node gets an empty login and the spot list drops
// every line, so there is no session to start: the operator is told why and
// the station configuration is opened, both once the running handler (which
// may be the answer to a refused connection) has returned.
void TDXNMainForm::askForCallsign() {
    const QString status = QStringLiteral("Not connected - no station callsign");
    setStatus(status);
    s_.main.setClusterStatus(status);
    StatusBar1->setPanelText(1, noCallsignText());
    s_.dialogs.post(DialogKind::Information, {}, noCallsignText());
    QMetaObject::invokeMethod(this, [this] { s_.main.openStationConfiguration(); }, Qt::QueuedConnection);
}

void TDXNMainForm::BitBtn1Click() {
    // One connection at a time: a press while connecting or connected leaves
    // the session as it is.
    if (connecting_ || connected()) {
        PageControl1->setActivePageIndex(5);
        return;
    }
    if (stationCall().isEmpty()) {
        askForCallsign();
        return;
    }
    // The port decides the mode: exactly "23" means AR-Cluster, and checking the box brings up
    // that mode's pages and lists through CheckBox10Click.
    if (edtPORT->text() == QLatin1String("23")) {
        Label13->setCaption(QStringLiteral("ARCluster Port"));
        PageControl1->setTabVisible(Sheets[13], true);
        CheckBox10->setChecked(true);
    } else {
        Label13->setCaption(QStringLiteral("DXSpider Port"));
    }
    setFontBold(BitBtn1, false);
    setFontBold(Button5, true);
    // Lines of an earlier session still waiting belong before the new list.
    handleQueued(queue_.size());
    ListBox2->clear();
    // Set before the attempt starts, because onConnected reads it later to decide whether to log
    // in. Button1Click on its own connects without sending the callsign.
    loginPending_ = true;
    Button1Click();
    BitBtn1->setEnabled(true);
    PageControl1->setActivePageIndex(5);
}

void TDXNMainForm::Button1Click() {
    // With an empty field the default node and port 7300 are filled in and the connect button is
    // pressed again. That second pass goes through BitBtn1Click from the top and finds both fields
    // filled, so it does not come back here.
    if (edtHOST->text().isEmpty() || edtPORT->text().isEmpty()) {
        s_.dialogs.showMessage(QStringLiteral(
            "An error occured. The software either lost track of the DXSpider HOST server and PORT or was never "
            "set. The default will be used  until you reselect a different DXSpider HOST and Port on the main "
            "Spotweave Window."));
        edtHOST->setText(QString::fromLatin1(kDefaultNode));
        edtPORT->setText(QStringLiteral("7300"));
        BitBtn1->click();
        return;
    }
    if (connected() || connecting_) return;
    bool ok = false;
    const int port = edtPORT->text().trimmed().toInt(&ok);
    // Pushed on Qt's stack of override cursors, so this attempt needs its matching restore.
    // onConnected and connectFailed each do that for their outcome.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must be set before the socket is started, because the error handler and connectFailed ignore
    // a failure while it is false.
    connecting_ = true;
    // Drops an unfinished line of an earlier session, which would otherwise be joined to the first
    // bytes from the new node.
    splitter_.clear();
    // The range is tested before the cast to 16 bits. Without it 65559 would wrap to 65559 - 65536
    // = 23 and quietly reach a different port. The failure is queued so that BitBtn1Click finishes
    // before the question box opens.
    if (!ok || port < 1 || port > 65535) {
        QMetaObject::invokeMethod(this, [this] { connectFailed(QStringLiteral("no such port")); }, Qt::QueuedConnection);
        return;
    }
    // Covers the name lookup as well as the connection itself. Whichever comes first, success, a
    // socket error or this timeout, stops the timer.
    connectTimer_.start(connectTimeoutMs);
    IdTCPClient1->connectToHost(edtHOST->text().trimmed(), quint16(port));
}

void TDXNMainForm::onConnected() {
    // Stopped first, so a timeout due at about the same moment cannot break a connection that has
    // just been made.
    connectTimer_.stop();
    connecting_ = false;
    // Lets onStateChanged report the later return to the unconnected state. An attempt that never
    // got this far ends without that report.
    wasConnected_ = true;
    QApplication::restoreOverrideCursor();
    Label15->hide();
    setFontBold(Button5, true);
    setFontBold(BitBtn1, false);
    Label14->setCaption(kStartSession);
    edtMESSAGE->setText(stationCall());
    PageControl1->setActivePageIndex(0);
    if (loginPending_) {
        // Cleared before the login runs, so one press of the connect button leads to one login.
        loginPending_ = false;
        PageControl1->setActivePageIndex(5);
        loginSteps();
    }
}

// Sets up the controls for a live session and logs in by placing the callsign in the message box
// and pressing Send from code. The login thus takes the same path as a typed directive, through
// Button9Click and writeLine.
void TDXNMainForm::loginSteps() {
    const bool manual = SCheckBox4->checked();
    Button9->setVisible(manual);
    ComboBox4->setVisible(!arMode());
    ListBox3->show();
    Label36->show();
    CheckBox5->show();
    Edit10->show();
    for (Button* b : {Button13, Button10, Button14, Button5, Button17, Button20, Button24}) b->setEnabled(true);
    QPalette p = Label14->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    // A label does not paint its own background by default, so without this the green set in the
    // palette would not show.
    Label14->setAutoFillBackground(true);
    Label14->setPalette(p);
    Label14->setVisible(manual);
    Label14->setCaption(kStartSession);
    edtMESSAGE->setText(stationCall());
    if (manual) edtMESSAGE->setFocus();
    // Logged in from here on: keep the computer awake until log-off or drop.
    s_.keepAwake.setIsCritical(true);
    // Button9 is hidden unless manual mode is on, but a hidden button can still be clicked from
    // code. It has to stay enabled for this, since click() does nothing on a disabled button.
    Button9->click();
}

void TDXNMainForm::connectFailed(const QString& why) {
    // A timeout, a socket error and a bad port number can all lead here, and two may come for the
    // same attempt. The first clears connecting_, so a second one returns at once and the question
    // is asked a single time.
    if (!connecting_) return;
    connecting_ = false;
    loginPending_ = false;
    connectTimer_.stop();
    // Drops the attempt at once, whatever stage it is in. Since connecting_ is already false, an
    // error signalled from here does not queue another failure.
    IdTCPClient1->abort();
    QApplication::restoreOverrideCursor();
    s_.keepAwake.setIsCritical(false);
    Label14->setCaption(kDirectives);
    edtMESSAGE->setText({});
    // Taken before the question, so the status names the node that failed rather than the next one
    // chosen below.
    const QString host = edtHOST->text();
    StatusBar1->setPanelText(1, why);
    const bool yes = s_.dialogs.ask(DialogKind::Confirmation, QStringLiteral("Host was not found or connection was refused."),
                                    QStringLiteral("Redirect to another Host (YES) or try again manually (answer NO)?"),
                                    {DialogButton::Yes, DialogButton::No}) == DialogButton::Yes;
    Button5->setEnabled(true);
    setStatus(QStringLiteral("Disconnected - ") + host);
    s_.main.setClusterStatus(QStringLiteral("Disconnected - ") + host);   // not left at "Connecting to"
    // On Yes the next host of the active mode's list is copied into the boxes and the connect
    // button is pressed again. If that host fails too, this method asks again, so a list of dead
    // hosts is walked one answer at a time.
    if (yes) {
        if (arMode()) {
            selectNextHost(ComboBox7);
            ComboBox7Change();
        } else {
            selectNextHost(ComboBox6);
            ComboBox6Change();
        }
        BitBtn1->click();
    } else {
        s_.dialogs.showMessage(QStringLiteral("Select a different Host manually then use Enter Web Cluster button."));
    }
}

void TDXNMainForm::writeLine(const QString& text) {
    if (!connected()) return;   // a write without a connection goes nowhere
    QByteArray bytes = text.toLatin1();
    // Line breaks inside the text become spaces, so one call sends exactly one line. A pasted "a",
    // line feed, "b" goes out as "a b" and not as two commands. Empty text sends a bare line end.
    bytes.replace('\r', ' ').replace('\n', ' ');
    bytes += "\r\n";
    IdTCPClient1->write(bytes);
}

void TDXNMainForm::Button9Click() {
    const QString text = edtMESSAGE->text();
    writeLine(text);
    // The text as typed is what goes out; trimming and upper case serve only this comparison. If
    // it matches the callsign it counts as the login, and the caption changes to how to leave.
    if (text.trimmed().toUpper() == stationCall())
        Label14->setCaption(QStringLiteral("type  quit + ENTER or Send button to exit server: "));
    edtMESSAGE->setText({});
}

// Asks the node to end the session and leaves the closing of the connection to it. onDisconnected
// does the rest when that happens. The keep-awake request is dropped now rather than when the node
// answers.
void TDXNMainForm::Button5Click() {
    writeLine(QStringLiteral("quit"));
    setFontBold(BitBtn1, true);
    setFontBold(Button5, false);
    s_.keepAwake.setIsCritical(false);
}

void TDXNMainForm::Exit2Click() {
    if (connected()) writeLine(QStringLiteral("quit"));
    if (connected()) Button5->click();
    // Also covers an attempt still in progress. Clearing connecting_ keeps a failure already
    // queued from opening its question box after the window is hidden. disconnectFromHost, unlike
    // abort, first sends what has been written, so the quit still goes out.
    if (connected() || connecting_) {
        connecting_ = false;
        loginPending_ = false;
        connectTimer_.stop();
        IdTCPClient1->disconnectFromHost();
    }
    hide();
}

void TDXNMainForm::Button2Click() {
    if (connected()) {
        writeLine(QStringLiteral("bye"));
        // What has arrived but was not read is thrown away together with the unfinished line in
        // the splitter. Lines already in the queue are not touched and still reach the views.
        IdTCPClient1->readAll();
        splitter_.clear();
        IdTCPClient1->disconnectFromHost();
    }
    Label14->setAutoFillBackground(false);
    Label14->setCaption(kDirectives);
    for (Button* b : {BitBtn1, Button5}) b->setEnabled(true);
    Button9->hide();
    ComboBox4->hide();
    ListBox3->hide();
    Label36->hide();
}

void TDXNMainForm::onDisconnected() {
    setFontBold(BitBtn1, true);
    setFontBold(Button5, false);
    Button5->setCaption(QStringLiteral("Log Off Web"));
    Button5->setEnabled(true);
    // Harmless when no wait cursor is set: Qt does nothing if its stack of override cursors is
    // empty.
    QApplication::restoreOverrideCursor();
    // Whatever ended the session (log-off, the node, a drop), nobody is
    // logged in any more.
    s_.keepAwake.setIsCritical(false);
    // Lines the node sent before it closed are still handled.
    readSocket(true);
    // Comes after the last read, so full lines are kept and only a fragment without a line end is
    // dropped.
    splitter_.clear();
}

void TDXNMainForm::setStatus(const QString& text) {
    StatusBar1->setPanelText(0, text);
}

void TDXNMainForm::onStateChanged(QAbstractSocket::SocketState st) {
    QString text;
    const QString host = edtHOST->text();
    switch (st) {
    case QAbstractSocket::HostLookupState: text = QStringLiteral("Resolving hostname %1.").arg(host); break;
    case QAbstractSocket::ConnectingState: text = QStringLiteral("Connecting to %1.").arg(host); break;
    case QAbstractSocket::ConnectedState: text = QStringLiteral("Connected."); break;
    case QAbstractSocket::ClosingState: text = QStringLiteral("Disconnecting."); break;
    case QAbstractSocket::UnconnectedState:
        // After a failed attempt the socket also returns to this state. Returning here leaves the
        // status to connectFailed, which names the host and the outcome.
        if (!wasConnected_) return;
        wasConnected_ = false;
        text = QStringLiteral("Disconnected.");
        break;
    default: return;
    }
    // The result reads, for instance, "Connected. - " followed by the host. The same text goes to
    // this window's status bar and to the main window.
    const QString full = text + QStringLiteral(" - ") + host;
    setStatus(full);
    // Starts from the present palette and changes the text colour for two states, green when
    // connected and red when the connection has ended. The states between keep the colour shown
    // before.
    QPalette p = StatusBar1->palette();
    if (st == QAbstractSocket::UnconnectedState) {
        p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        setFontBold(BitBtn1, true);
        setFontBold(Button5, false);
        Button5->setEnabled(true);
    } else if (st == QAbstractSocket::ConnectedState) {
        p.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
        setFontBold(BitBtn1, false);
        setFontBold(Button5, true);
    }
    StatusBar1->setPalette(p);
    s_.main.setClusterStatus(full);
}

void TDXNMainForm::onReadyRead() { readSocket(false); }

void TDXNMainForm::readSocket(bool all) {
    // About a turn's share of lines per read.
    constexpr qint64 kChunk = 16 * 1024;
    // The limit is tested before each chunk, so the queue may pass it by the lines of one chunk,
    // about 200 at 80 bytes a line. Bytes left in the socket are fetched by handleTurn. With all
    // set the limit is ignored, because a closed socket gives no later signal to read the rest.
    while ((all || queue_.size() < kMaxQueuedLines) && IdTCPClient1->bytesAvailable() > 0) {
        const QByteArray bytes = IdTCPClient1->read(kChunk);
        // Bytes were reported but none came: leaving the loop avoids spinning on a read that
        // fails.
        if (bytes.isEmpty()) break;
        // The splitter hands out complete lines and keeps the unfinished rest for the next chunk,
        // so a line cut by a network packet arrives whole.
        for (std::string& line : splitter_.feed(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            queue_.push_back(std::move(line));
    }
    // Without a complete line there is nothing to show, so no turn is scheduled.
    if (queue_.empty()) return;
    // A full share goes at the next turn; fewer lines wait a moment for the
    // ones behind them, so a steady stream repaints the views a few dozen
    // times a second instead of once per network read.
    const int wait = queue_.size() >= std::size_t(kLinesPerTurn) ? 0 : kGatherMs;
    // A running timer is restarted only to make it fire sooner. Restarting it at each read would
    // let a steady trickle of data push the turn ahead of itself without end.
    if (!turnTimer_.isActive() || turnTimer_.remainingTime() > wait) turnTimer_.start(wait);
}

// Takes up to limit lines from the front, in groups of at most kLinesPerTurn, each with its own
// batch. Two and a half shares therefore repaint the views three times. BitBtn1Click and
// HandleLine pass the whole queue size to empty it before something newer is shown.
void TDXNMainForm::handleQueued(std::size_t limit) {
    while (limit > 0 && !queue_.empty()) {
        ViewBatch batch;
        for (int n = 0; n < kLinesPerTurn && limit > 0 && !queue_.empty(); ++n, --limit) {
            const std::string line = std::move(queue_.front());
            queue_.pop_front();
            classify(line, batch);
        }
        apply(batch);
    }
}

// One share per timer event keeps the window responsive during a burst. turnTimer_ is single-shot,
// so it is the readSocket call below that schedules the next turn while lines remain, even if no
// new bytes have come.
void TDXNMainForm::handleTurn() {
    handleQueued(std::size_t(kLinesPerTurn));
    // The socket may hold back bytes while the queue was full.
    readSocket(false);
}

// ---- the classifier's effects -------------------------------------------

ClassifierInputs TDXNMainForm::classifierInputs() const {
    // Taken afresh for each line, so a box the operator changes counts from the next line on,
    // including lines that were already queued.
    ClassifierInputs in;
    in.call = toBytes(stationCall());
    in.alertCall = toBytes(Edit10->text().trimmed());
    in.arCluster = CheckBox10->checked();
    in.autoDxcc = CheckBox9->checked();
    in.allowOnlySpots = CheckBox6->checked();
    in.filtered = CheckBox4->checked();
    in.only50MHz = CheckBox7->checked();
    in.alarm = CheckBox5->checked();
    in.autoScroll = SCheckBox9->checked();
    in.windowOn = CheckBox8->checked();
    in.bandLowHz = BandLowHz;
    in.bandHighHz = BandHighHz;
    return in;
}

void TDXNMainForm::copyToDisplay(int count) {
    if (!s_.display) return;
    QStringList items = ListBox2->items();
    // A negative count, or one beyond the end, copies the whole list. With ten items and a count
    // of 7 the last three are cut off.
    if (count >= 0 && count < items.size()) items.resize(count);
    s_.display->copySpots(items);
}

// A cheap test of length, first and last line instead of a comparison of the whole list. When it
// holds, apply can append just the new spots to the display; when it fails, the display gets a
// full copy, which also puts it back in step.
bool TDXNMainForm::displayMirrorsSpots() const {
    if (!s_.display) return false;
    const ListBox* copy = s_.display->ListBox1;
    const int n = ListBox2->count();
    // Every change to either list outside the copy (a clear, a deleted
    // line, the bound reached by one list alone) changes its length or
    // its ends.
    return copy->count() == n &&
           (n == 0 || (copy->itemText(0) == ListBox2->itemText(0) && copy->itemText(n - 1) == ListBox2->itemText(n - 1)));
}

void TDXNMainForm::HandleLine(const std::string& bytes) {
    // Empties the queue first. The line given here is newer than those waiting, and the
    // classifier's state depends on their order.
    handleQueued(queue_.size());
    ViewBatch batch;
    classify(bytes, batch);
    apply(batch);
}

// Works out one line and records its effects in the batch. The labels and lists are left for
// apply, with the callbook labels as the exception.
void TDXNMainForm::classify(const std::string& bytes, ViewBatch& batch) {
    // The state goes in and comes back changed, so one line can alter how the next is read. Lines
    // must therefore pass through here once each and in order.
    const LineOutcome o = classifyLine(bytes, LineState, classifierInputs());
    LineState = o.state;
    const QString line = fromNode(o.line);

    if (o.callbook != CallbookField::None) {
        Label* target = nullptr;
        switch (o.callbook) {
        case CallbookField::Name: target = Label37; break;
        case CallbookField::Addr1: target = Label38; break;
        case CallbookField::Addr2: target = Label39; break;
        case CallbookField::Country: target = Label40; break;
        case CallbookField::Class: target = Label42; break;
        case CallbookField::Email: target = Label43; break;
        case CallbookField::None: break;
        }
        if (target) target->setCaption(fromNode(o.callbookText));
        // Returns before batch.handled is set, so a batch of nothing but callbook lines leaves the
        // other views alone.
        return;
    }
    batch.handled = true;
    batch.chord |= o.playChord;
    if (o.addAlert) batch.alerts << line;
    if (o.dxLine) {
        // A later DX line in the same batch overwrites the call, so the label and the country
        // lookup see just the last one. The calls for the map are collected for each such line
        // while the map window exists.
        batch.dxSeen = true;
        batch.dxCall = fromNode(o.dxCall);
        if (s_.mapform) batch.mapCalls << fromNode(o.mapCall);
        if (o.setLastDxCall) LastDxCall = batch.dxCall;
    }
    SpotHz = o.spotHz;
    if (o.freqShown) {
        batch.freqSeen = true;
        batch.freqText = fromNode(o.freqText);
    }
    switch (o.memo) {
    case LineMemo::Traffic: batch.traffic << line; break;
    case LineMemo::Propagation: batch.propagation << line; break;
    case LineMemo::LatestSpots: batch.latestSpots << line; break;
    case LineMemo::ARCluster: batch.arMessages << line; break;
    case LineMemo::None: break;
    }
    if (o.addSpot) {
        batch.spots << line;
        // Index within this batch of the latest spot that asks for a copy. If the second of three
        // spots asks, the value stays 1 and the third is not part of the copy. The selection index
        // below works the same way.
        if (o.copyToDisplay) batch.copyUpTo = batch.spots.size() - 1;
        if (o.selectLast) batch.selectSpot = batch.spots.size() - 1;
        batch.chimes |= o.playChimes;
    }
}

// Writes one batch to the views. Each list or memo is touched at most once per batch, which is
// what keeps a burst of lines cheap to show.
void TDXNMainForm::apply(ViewBatch& b) {
    if (!b.handled) return;
    // A sound started again within the same moment is heard once.
    if (b.chord) s_.sounds.play(QStringLiteral("chord.wav"));
    ListBox5->appendLimited(b.alerts, kMaxListLines);
    if (b.dxSeen) {
        Label18->setCaption(b.dxCall);
        if (s_.mapform) appendLimited(s_.mapform->ListBox1, b.mapCalls, kMaxListLines);
        // The call is handed over before the lookup starts, and the lookup runs once per batch for
        // the latest call, not once for each spot.
        if (s_.dxcc) {
            s_.dxcc->setLastDxCall(LastDxCall);
            s_.dxcc->FindDX();
        }
    }
    if (b.freqSeen) Label31->setCaption(b.freqText);
    QPalette p = Label31->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    Label31->setPalette(p);
    // The lines for one memo are joined and added in a single call, so it lays out and repaints
    // once. An empty group is skipped, as it would add a blank line.
    for (auto [memo, lines] : {std::pair{memRcvMessage, &b.traffic}, std::pair{Memo1, &b.propagation},
                               std::pair{Memo2, &b.latestSpots}, std::pair{Memo6, &b.arMessages}})
        if (!lines->isEmpty()) memo->addLine(lines->join(QLatin1Char('\n')));
    if (!b.spots.isEmpty()) {
        // Must be asked before the new spots go into ListBox2. Afterwards the two lists differ in
        // length and the test would fail.
        const bool mirrored = b.copyUpTo >= 0 && displayMirrorsSpots();
        ListBox2->appendLimited(b.spots, kMaxListLines);
        // Spots added after the one that asked are not part of that step.
        const auto fromEnd = [&](qsizetype i) { return ListBox2->count() - int(b.spots.size() - 1 - i); };
        // fromEnd counts from the end, which stays right if the bound has removed lines from the
        // front. With 100 lines after adding three spots and copyUpTo 1, it gives 100 - (3 - 1 -
        // 1) = 99, so the first 99 lines are copied.
        if (mirrored) s_.display->appendSpots(b.spots.first(b.copyUpTo + 1), kMaxListLines);
        else if (b.copyUpTo >= 0) copyToDisplay(std::max(fromEnd(b.copyUpTo), 1));
        // Here fromEnd gives a count of lines and the item index is one less: the last of three
        // spots in a list of 100 gives 100 and selects index 99. The lower bound of 1 keeps the
        // index from going below 0.
        if (b.selectSpot >= 0) ListBox2->setItemIndex(std::max(fromEnd(b.selectSpot), 1) - 1);
        if (b.chimes) s_.sounds.play(QStringLiteral("chimes.wav"));
    }
}

// ---- spot lists ----------------------------------------------------------

void TDXNMainForm::tuneToSpot(const QString& line) {
    // The conversion gets the radio's range from the main window. When it yields no command for
    // the line, nothing is sent to the radio.
    const auto cmd = SpotFrequencyToFA(toBytes(line), s_.main.catRange());
    if (!cmd) return;
    s_.main.writeStr(QString::fromLatin1(cmd->c_str()));
    s_.clock.pause(10);
}

void TDXNMainForm::ListBox2DblClick() {
    const int i = ListBox2->itemIndex();
    if (i < 0) return;
    // The function is tested before the call, because calling an empty std::function throws. With
    // Ctrl held a double click removes the spot instead of tuning to it.
    if (IsCtrlDown && IsCtrlDown()) {
        // takeItem removes the item from the list and passes its ownership to the caller, so it
        // has to be deleted here.
        delete ListBox2->takeItem(i);
        return;
    }
    tuneToSpot(ListBox2->itemText(i));
}

void TDXNMainForm::ListBox5DblClick() {
    const int i = ListBox5->itemIndex();
    if (i >= 0) tuneToSpot(ListBox5->itemText(i));
}

void TDXNMainForm::ListBox2Click() {
    const int i = ListBox2->itemIndex();
    if (i < 0) return;
    // The call is cut out by position, ten columns from column 26, and trimmed. A change in how
    // spot lines are laid out would have to be matched here.
    LastDxCall = QString::fromLatin1(std::string(trimLine(copyCols(toBytes(ListBox2->itemText(i)), 26, 10))).c_str());
    s_.clock.pause(30);
    Label18->setCaption(LastDxCall);
    if (s_.dxcc) {
        s_.dxcc->setLastDxCall(LastDxCall);
        s_.dxcc->FindDX();
    }
}

void TDXNMainForm::ComboBox2Change() {
    // The new edge is stored at once, also with the filter off. Whether it is applied is a
    // separate input of the classifier, taken from CheckBox4.
    BandLowHz = bandLowHzForIndex(ComboBox2->itemIndex());
    Label32->setCaption(QString::fromStdString(bandEdgeText(BandLowHz)));
}

void TDXNMainForm::ComboBox8Change() {
    BandHighHz = bandHighHzForIndex(ComboBox8->itemIndex());
    Label33->setCaption(QString::fromStdString(bandEdgeText(BandHighHz)));
}

void TDXNMainForm::CheckBox4Click() {
    const bool on = CheckBox4->checked();
    for (Label* l : {Label32, Label33, Label34, Label35}) l->setVisible(on);
    if (on) {
        CheckBox4->setText(QStringLiteral("Filter On"));
        // Switching the filter off puts the default edges back but leaves the boxes as they are,
        // so switching it on has to read the edges from the boxes again.
        BandLowHz = bandLowHzForIndex(ComboBox2->itemIndex());
        BandHighHz = bandHighHzForIndex(ComboBox8->itemIndex());
    } else {
        CheckBox4->setText(QStringLiteral("Filtered?"));
        BandLowHz = kDefaultBandLowHz;
        BandHighHz = kDefaultBandHighHz;
    }
    Label33->setCaption(QString::fromStdString(bandEdgeText(BandHighHz)));
    Label32->setCaption(QString::fromStdString(bandEdgeText(BandLowHz)));
}

void TDXNMainForm::CheckBox8Click() {
    if (!s_.display) return;
    if (CheckBox8->checked()) {
        // The display is filled before it is shown, so it opens with the present list and not with
        // what it held when it was last hidden.
        copyToDisplay();
        s_.display->show();
    } else {
        s_.display->hide();
    }
}

void TDXNMainForm::DXClusterWindow1Click() {
    if (ListBox2->count() == 0) {
        s_.dialogs.showMessage(QStringLiteral("Wait for the DXCluster to populate the spots then try again."));
        return;
    }
    if (!s_.display) return;
    if (s_.display->isHidden()) {
        // The hide at the end of this method leaves CheckBox8 checked. Checking it again would
        // change nothing and run no handler, so the handler is called directly in that case.
        if (CheckBox8->checked()) CheckBox8Click();
        else CheckBox8->setChecked(true);
    } else {
        s_.display->hide();
    }
}

void TDXNMainForm::startSpotRate() {
    Label4->setCaption(QStringLiteral("Calculating"));
    // The present count and time are the baseline from which Timer3Timer works out the rate.
    // Starting again before the minute is over replaces both.
    RateStartCount = ListBox2->count();
    RateStartTime = s_.clock.nowMs();
    Timer3->setEnabled(true);
}

void TDXNMainForm::Timer3Timer() {
    // Switched off first, so each start gives one measurement.
    Timer3->setEnabled(false);
    // Uses the time that really passed and not the nominal minute, so a tick that comes late does
    // not distort the rate.
    Label4->setCaption(QString::fromStdString(
        spotRateText(ListBox2->count(), RateStartCount, s_.clock.nowMs() - RateStartTime)));
}

// ---- hiding and closing --------------------------------------------------

void TDXNMainForm::FormHide() {
    // Exit2Click ends by hiding the window, and hiding leads back here through hideEvent. The flag
    // stops that second entry, whichever of the two came first.
    if (inHide_) return;
    inHide_ = true;
    Exit2Click();
    saveSpiderServer();
    inHide_ = false;
}

void TDXNMainForm::FormClose() {
    // The host is saved and the window hidden; hideEvent then runs FormHide, which ends the
    // session.
    saveSpiderServer();
    hide();
}

void TDXNMainForm::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The session goes on then, and only a hide asked for by the program ends it.
    if (!e->spontaneous()) FormHide();
}

void TDXNMainForm::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps Qt from closing the window itself; FormClose hides it instead, so
    // it can be shown again with its lists intact.
    e->ignore();
    FormClose();
}

}  // namespace zent
