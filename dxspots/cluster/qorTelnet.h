// The DX cluster window: one TCP connection to a cluster node, the login by
// callsign, the node's lines classified into the traffic, spot, alert and
// listing views, the band window and tuning the radio from a spot.
//
// The socket lives on the GUI thread; the node's bytes arrive through
// readyRead and are split into bounded lines there, so there is no reader
// thread and nothing to synchronise. A node may send tens of thousands of
// lines at once (a busy contest's "show/dx", a reconnect backlog): received
// lines wait in a queue and each turn of the event loop handles a share of
// them, putting that share into the views in one step.
#pragma once

#include "Controls.h"
#include "StringGrid.h"
#include "Timer.h"
#include "qorTelnetLines.h"
#include "qorTelnetMaps.h"

#include <QAbstractSocket>
#include <QMainWindow>
#include <QImage>
#include <QTimer>

#include <deque>
#include <functional>

class QTcpSocket;
class QUrl;
class QAction;

namespace zent {

class AlertSounds;
class Clock;
class Countries;
class TGridForm1;
class Dialogs;
class MainWindowLink;
class TDXCC;
class TDisplayWindow;
class TMapform1;
class TSystemCritical;

class TDXNMainForm : public QMainWindow {
public:
    struct Services {
        MainWindowLink& main;
        Dialogs& dialogs;
        TSystemCritical& keepAwake;
        AlertSounds& sounds;
        Clock& clock;
        // Windows created after this one may be attached later (setters below).
        TDisplayWindow* display = nullptr;   // "DX Spots"
        TMapform1* mapform = nullptr;        // "Where is the DX?"
        TDXCC* dxcc = nullptr;               // "DXCC Country"
    };

    // `folder` is the program folder (DXCCFolder) holding the host and
    // command lists.
    TDXNMainForm(const Services& services, const QString& folder, QWidget* parent = nullptr);
    ~TDXNMainForm() override;

    // The windows the classifier and the lists feed; each may be null.
    void setDisplayWindow(TDisplayWindow* display);
    void setMapform(TMapform1* mapform) { s_.mapform = mapform; }
    void setDXCC(TDXCC* dxcc);
    // The spot map window the Maps tab draws on, and the country lists its
    // builds look calls up in; either may be null (nothing is drawn, or no
    // spot is placed).
    void setSpotMap(TGridForm1* spotMap);
    void setCountries(const Countries* countries) { countries_ = countries; }
    TGridForm1* spotMap() const { return spotMap_; }
    // "Spots" > "Show Spots View": shows the band chart (set by the program).
    std::function<void()> ShowSpotsView;

    // The node used when no host or port is set.
    static constexpr const char* kDefaultNode = "gb7djk.dxcluster.net";
    static constexpr int kConnectTimeoutMs = 21000;
    // The views keep at most this many lines; the oldest go first.
    static constexpr int kMaxMemoLines = 5000;
    static constexpr int kMaxListLines = 5000;
    // Received lines handled in one turn of the event loop; the rest wait
    // for the next turn, so a flood of spots never stops the window answering.
    static constexpr int kLinesPerTurn = 200;
    // Beyond this many waiting lines the bytes stay in the socket and TCP
    // holds the node back, instead of the queue growing without end.
    static constexpr std::size_t kMaxQueuedLines = 4 * kLinesPerTurn;
    // How long fewer lines than a share may wait for more (milliseconds).
    static constexpr int kGatherMs = 20;

    // Connection and session.
    Edit* edtHOST;
    Edit* edtPORT;
    Label* Label13;          // "Port", "DXSpider Port", "ARCluster Port", "AR-Cluster Port"
    ComboBox* ComboBox6;     // DXSpider hosts
    ComboBox* ComboBox7;     // AR-Cluster hosts
    ComboBox* ComboBox4;     // DXSpider commands
    ComboBox* ComboBox9;     // command summary
    ComboBox* ComboBox11;    // AR-Cluster commands
    ComboBox* ComboBox12;    // ARC commands
    CheckBox* CheckBox11;    // "DXSpider"
    CheckBox* CheckBox10;    // "AR-Cluster"
    Button* BitBtn1;         // "Enter Web Cluster"
    Button* Button5;         // "Log Off Web"
    Button* Button1;         // "Connect" (hidden)
    Button* Button2;         // "Disconnect" (hidden)
    Button* Button9;         // "Send" (hidden unless Manual)
    Edit* edtMESSAGE;
    Label* Label14;
    Label* Label15;          // "Internet Needed"
    CheckBox* SCheckBox4;    // "Manual"
    Memo* Memo3;             // hidden: SpiderServer.txt
    StatusBar* StatusBar1;
    PageControl* PageControl1;
    std::vector<TabSheet*> Sheets;   // by page index 0..15
    QTcpSocket* IdTCPClient1;

    // Views fed by the classifier.
    Memo* memRcvMessage;     // "Telnet Traffic"
    Memo* Memo1;             // "Propagation"
    Memo* Memo2;             // "Latest Spots"
    Memo* Memo6;             // "AR-Cluster Messages"
    Label* Label37;          // callbook: name
    Label* Label38;          // address 1
    Label* Label39;          // address 2
    Label* Label40;          // country
    Label* Label42;          // class
    Label* Label43;          // e-mail
    Label* Label1;
    Label* Label11;
    Label* Label18;          // the DX call of the last spot or click
    Label* Label30;          // station callsign (Spot / Your Info)
    Label* Label31;          // the frequency of the last spot
    CheckBox* CheckBox7;     // "50 Mhz "

    // Spot lists and band window.
    ListBox* ListBox2;       // spot list
    ListBox* ListBox5;       // alert list
    ListBox* ListBox3;       // fixed filters (hidden until logged in)
    Label* Label36;
    Label* Label44;
    Label* Label47;
    Label* Label41;
    Edit* Edit10;            // alert call
    CheckBox* CheckBox5;     // "Alarm"
    CheckBox* CheckBox6;     // "Allow Only Spots"
    CheckBox* CheckBox9;     // "Auto DXCC"
    CheckBox* SCheckBox9;    // "Auto Scroll"
    CheckBox* CheckBox8;     // "Window ?"
    CheckBox* CheckBox4;     // "Filtered?"
    ComboBox* ComboBox2;     // low edge
    ComboBox* ComboBox8;     // high edge
    Label* Label32;          // low edge text
    Label* Label33;          // high edge text
    Label* Label34;          // " to"
    Label* Label35;          // " Mhz will post"
    Button* Button16;        // "Clear" spots
    Button* Button49;        // "Clear" alerts
    Label* Label4;           // spot rate
    Edit* Edit15;            // home grid (Maps tab)

    // Maps tab.
    Button* Button53;        // "Refresh"
    Button* Button56;        // "Clear"
    Button* Button52;        // "Simple World Map"
    Button* Button41;        // "S " (spots.txt)
    Button* Button60;        // "Calculate"
    RadioGroup* RadioGroup2; // "Band Filters"
    CheckBox* SCheckBox1;    // "Miles/Kilometers": checked is km
    CheckBox* Scheckbox3;    // "AutoUpdate"
    CheckBox* SCheckBox2;    // hidden, checked: a spotter-only square places the spotter
    StringGrid* StringGrid2; // the Maps grid
    Button* Button7;         // hidden: snapshot and bounds
    Button* Button41a;       // hidden: build the Maps grid
    Button* Button42;        // hidden: plain dots
    Button* Button44;        // hidden: "update display only"
    Button* Button57;        // hidden: "Force NA" (the main window's small map)
    ListBox* ListBox1;       // hidden "DXCluster" list
    ListBox* ListBox6;       // hidden
    ListBox* ListBox8;       // hidden: the snapshot of the spot list
    ListBox* ListBox9;       // hidden: the locator tokens of one comment
    Timer* Timer2;           // automatic update
    Memo* MapHelpMemo1;      // "Map Help"
    Memo* MapHelpMemo2;
    QAction* RefreshMap1;
    QAction* SpotswithoutTracks1;
    QAction* ShowTESTdata1;
    QAction* ShowMap1;
    QAction* ClearMap1;
    QAction* ShowSpotsView1;
    QAction* Hide1;
    static constexpr int kAutoUpdateMs = 300060;
    // The main window's small world map (Image5).
    static constexpr QSize kSmallMapSize{240, 120};
    Timer* Timer3;
    QAction* Exit2;          // "EXIT" > "Exit"
    QAction* DXClusterWindow1;   // "Spots" > "DXCluster Window"

    // Command buttons: the toolbar and the listing tabs.
    Button* Button13;        // toolbar "s/dx"
    Button* Button17;        // toolbar "s/wwv"
    Button* Button20;        // toolbar "s/wcy"
    Button* Button24;        // toolbar "s/filters"
    Button* Button19;        // "s/muf ->" (Propagation)
    Edit* Edit12;            // the prefix for "s/muf"
    Button* Button21;        // "s/wwv" (Propagation)
    Button* Button22;        // "s/wcy" (Propagation)
    Label* Panel7;           // the propagation listing's header
    Button* Button25;        // "s/ VHF DX"
    Button* Button26;        // "s/ ALL DX"
    Button* Button28;        // "s/ UHF DX"
    Button* Button29;        // "s/HF DX"
    ComboBox* ComboBox10;    // the number of spots to show
    Label* Panel8;           // the show-DX listing's header
    Button* Button3;         // "Clear" Telnet Traffic
    Button* Button23;        // "Clear" Propagation
    Button* Button27;        // "Clear" Latest Spots
    Button* Button50;        // "Clear" AR-Cluster Messages
    QAction* CommandSummary1;    // "Help" > "Command Summary"

    // Spot / Your Info: posting and personal data.
    Edit* Edit3;             // frequency, MHz
    Edit* Edit4;             // DX call
    Edit* Edit5;             // remarks
    Button* Button10;        // "Send a Spot"
    Button* Button15;        // "Get Freq"
    Button* Button40;        // "G"
    Edit* Edit6;             // name
    Edit* Edit7;             // QTH
    Edit* Edit8;             // locator
    Edit* Edit9;             // home node
    Button* Button14;        // "Send All Info"
    static constexpr int kMaxRemarks = 30;

    // Utilities: the host list editor.
    QAction* ModifyHostList1;    // "Utilities" > "Modify DXCluster Host List"
    Memo* Memo4;
    RadioGroup* RadioGroup1; // "DX Cluster Server"
    Label* Label45;          // "DXSpider Host List"
    Button* Button37;        // "Load"
    Button* Button38;        // "Save Edited List"
    Button* Button39;        // "Replace DXSpider List"
    Button* Button51;        // "Close"

    // Help and about.
    QAction* QuickStart1;
    QAction* GeneralHelp1;
    QAction* SpiderCommands1;
    QAction* SpiderServers1;
    QAction* ArCommands1;
    QAction* ArGeneral1;
    QAction* AboutSpotweave1;
    QAction* AboutSpider1;
    QAction* AboutAr1;
    // Opens a web page or a file with the desktop's viewer (tests replace it).
    std::function<void(const QUrl&)> OpenUrl;

    // Unit state.
    int LineState = 0;
    int64_t BandLowHz = kDefaultBandLowHz;
    int64_t BandHighHz = kDefaultBandHighHz;
    int64_t SpotHz = 0;
    QString LastDxCall;
    int64_t RateStartTime = 0;   // clock milliseconds
    int RateStartCount = 0;
    bool WwvRequested = false;   // the forecast asked for last
    bool WcyRequested = false;

    // Handlers.
    void FormCreate();
    void BitBtn1Click();
    void Button1Click();
    void Button9Click();
    void Button5Click();
    void Exit2Click();
    void Button2Click();
    void ComboBox6Change();
    void ComboBox7Change();
    void CheckBox10Click();
    void CheckBox11Click();
    void edtPORTChange();
    void FormHide();
    void FormClose();
    // Handles one line at once (after any lines still waiting, so the
    // order stays as received).
    void HandleLine(const std::string& bytes);
    // Received lines not yet handled.
    std::size_t queuedLines() const { return queue_.size(); }
    void ListBox2DblClick();
    void ListBox5DblClick();
    void ListBox2Click();
    void ComboBox2Change();
    void ComboBox8Change();
    void CheckBox4Click();
    void CheckBox8Click();
    void DXClusterWindow1Click();
    void Timer3Timer();

    // Commands and posting.
    void Button13Click();
    void Button17Click();
    void Button20Click();
    void Button24Click();
    void Button19Click();
    void Button21Click();
    void Button22Click();
    void showDx(const QString& suffix);   // Button25/26/28/29
    void ListBox3DblClick();
    void ComboBox4DblClick();
    void ComboBox11DblClick();
    void ComboBox12Click();
    void CommandSummary1Click();
    void Button10Click();
    void Button15Click();
    void Button40Click();
    void Button14Click();
    void RadioGroup1Click();
    void Button37Click();
    void Button38Click();
    void Button39Click();
    void Button51Click();

    // Displays.
    void Memo1Change();
    void Memo2Change();
    void Memo2DblClick();
    // The Maps tab's "Calculate": starts measuring the spot rate.
    void startSpotRate();

    // Maps tab. Other windows (the spot map window, the main window's DX
    // panel) run these as the operator's buttons do.
    void Button7Click();     // snapshot of the spot list and the map bounds
    void Button41aClick();   // build the Maps grid, then draw it (Button44Click)
    void Button41Click();    // save "spots.txt"
    void Button42Click();    // plain dots on the spot map
    void Button44Click();    // draw the Maps grid on the spot map
    void Button57Click();    // "Force NA": dots on the main window's small world map
    void Button53Click();    // "Refresh": Button7Click, Button41aClick, show the spot map
    void Button56Click();    // "Clear": the spot map's "Clear Map"
    void RefreshMap1Click();
    void RadioGroup2Click();
    void Edit15Change();
    void sCheckBox3Click();
    void Timer2Timer();
    void StringGrid2DblClick();
    // The Maps grid's rows as numbers (what the grid shows).
    const std::vector<MapsRow>& mapsRows() const { return mapsRows_; }
    int MapsGridRow = 0;
    // The small world map last drawn by "Force NA".
    const QImage& smallMap() const { return smallMap_; }
    // Tunes VFO A to a spot line (list double-clicks and the DX Spots window).
    void tuneToSpot(const QString& line);

    bool connected() const;
    bool arMode() const { return CheckBox10->checked(); }
    // The station callsign, trimmed (main window Label32).
    QString stationCall() const;
    // The text that says why the window does not connect without a callsign.
    static const QString& noCallsignText();

    // The connect time-out in use (tests shorten it).
    int connectTimeoutMs = kConnectTimeoutMs;
    // Ctrl held during a double-click (tests replace it).
    std::function<bool()> IsCtrlDown;

protected:
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void askForCallsign();
    void buildUi();
    void bindCommands();   // command buttons, posting, host lists, help
    void bindDisplays();   // listing headers, clear buttons, forecast summary
    void buildMaps();      // the Maps and Map Help tabs, the Maps menu
    void ClearMapsGrid();
    void AddMapsGridRow(const MapsRow& row);
    MapFrame spotMapFrame() const;
    void setFieldColour(Edit* edit);
    bool fieldFilled(const Edit* edit) const;
    QString hostListFile() const;
    bool askOnline();
    void propagationForecast(bool wcy, const QString& arRefusal, const QString& header);
    void loadList(const QString& name, ComboBox* box, const QString& missing);
    void loadSpiderServer();
    void saveSpiderServer();
    void setFontBold(QWidget* w, bool bold);
    void setStatus(const QString& text);
    void onStateChanged(QAbstractSocket::SocketState s);
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void connectFailed(const QString& why);
    void loginSteps();
    void writeLine(const QString& text);
    // What a run of handled lines changes in the views, applied once at its
    // end: appending, trimming and scrolling a 5,000-line list per line is
    // what made a flood of spots block the window.
    struct ViewBatch {
        QStringList spots, alerts, mapCalls;
        QStringList traffic, propagation, latestSpots, arMessages;
        qsizetype selectSpot = -1;   // the last of `spots` that asked to be shown
        qsizetype copyUpTo = -1;     // the last of `spots` after which the list was to be copied
        bool dxSeen = false;
        bool freqSeen = false;
        bool handled = false;        // any line other than a callbook reply
        bool chord = false;
        bool chimes = false;
        QString dxCall;
        QString freqText;
    };
    void classify(const std::string& bytes, ViewBatch& batch);
    void apply(ViewBatch& batch);
    // Handles up to `limit` waiting lines as one batch.
    void handleQueued(std::size_t limit);
    void handleTurn();
    // Moves received bytes into the queue, all of them or until it is full.
    void readSocket(bool all);
    // The DX Spots window gets the spot list's first `count` lines (all: -1).
    void copyToDisplay(int count = -1);
    // Whether the DX Spots window's list is the spot list as it stands, so
    // new spots need only be added to it.
    bool displayMirrorsSpots() const;
    void selectNextHost(ComboBox* box);
    ClassifierInputs classifierInputs() const;

    Services s_;
    QString folder_;
    TGridForm1* spotMap_ = nullptr;
    const Countries* countries_ = nullptr;
    std::vector<MapsRow> mapsRows_;
    MapBounds clusterMapBounds_;
    QImage smallMap_;
    LineSplitter splitter_;
    std::deque<std::string> queue_;
    QTimer turnTimer_;   // single shot: the next share of the queue
    QTimer connectTimer_;
    bool connecting_ = false;
    bool loginPending_ = false;
    bool wasConnected_ = false;
    bool inHide_ = false;
    bool creating_ = false;
};

}  // namespace zent
