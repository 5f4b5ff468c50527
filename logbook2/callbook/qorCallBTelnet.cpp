/*
 * Runs the callbook look-up window: it connects to the service, sends the typed call and shows the
 * answer. Received bytes go through readChunk and handleLine into memRcvMessage, are mirrored to
 * Memo5, and readListingNow fills the labels from there. A look-up is read when its listing is
 * complete, when the traffic falls quiet with enough lines, or when the connection ends.
 * lookupPending_ marks a running look-up, listingShown_ freezes Memo5 afterwards, and closingByUs_
 * silences the error and disconnect handlers while the window itself closes the socket.
 */
#include "qorCallBTelnet.h"

#include "Dialogs.h"
#include "qorTelnetLines.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

namespace zent::callbook {

namespace {

// The height at start, and the small size the Toggle item returns to. kFullHeight belongs to that
// item and kDisplayHeight to the opening of the Display menu.
constexpr int kHeight = 302;
constexpr int kFullHeight = 513;
constexpr int kDisplayHeight = 525;
constexpr int kWidth = 560;
// Limits the input box, and is applied again to the cleaned text before it is sent.
constexpr int kMaxCallChars = 15;

} // namespace

// The defaults in CallbookSettings stand unless the file gives something usable, so a missing file
// or a bad entry changes nothing.
CallbookSettings readCallbookSettings(const QString& folder) {
    CallbookSettings s;
    QSettings ini(QDir(folder).filePath(QStringLiteral("Callbook.ini")), QSettings::IniFormat);
    // Cleaned like a received line, so an entry made only of blanks or control characters counts
    // as empty.
    const QString host = cleanLine(ini.value(QStringLiteral("Callbook/Host")).toString().toStdString());
    if (!host.isEmpty()) s.host = host;
    bool ok = false;
    const int port = ini.value(QStringLiteral("Callbook/Port")).toInt(&ok);
    // The range is tested before narrowing: 70000 would otherwise turn into port 4464.
    if (ok && port > 0 && port < 65536) s.port = quint16(port);
    return s;
}

// filter_ is built from svc_.ownCall, so svc_ has to be declared before it in the class. The
// widgets exist before any socket signal is connected, since the handlers write to them.
TCallbookForm::TCallbookForm(CallbookServices services, QWidget* parent)
    : QMainWindow(parent), svc_(std::move(services)), socket_(new QTcpSocket(this)), connectTimer_(new QTimer(this)),
      splitter_(std::make_unique<LineSplitter>()), filter_(svc_.ownCall) {
    setObjectName(QStringLiteral("CallbookForm"));
    setWindowTitle(QStringLiteral("U.S. Callbook de ") + host());
    buildWidgets();
    buildMenus();

    connectTimer_->setSingleShot(true);
    connect(connectTimer_, &QTimer::timeout, this, [this] {
        // The connection may have been made or dropped just as the timer ran out; then there is
        // nothing to give up.
        if (!connecting()) return;
        socket_->abort();
        connectFailed(QStringLiteral("No answer from %1 within %2 seconds.").arg(host()).arg(svc_.connectTimeoutMs / 1000));
    });
    connect(socket_, &QTcpSocket::connected, this, [this] { onConnected(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) { onError(e); });
    connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) { onStateChanged(s); });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    // What the socket holds for us is bounded too; TCP holds the sender back.
    socket_->setReadBufferSize(4 * kMaxReadBytes);
    // Comes last because it hides and clears widgets that must already exist.
    FormCreate();
}

// The child widgets, timer and socket outlive this body and are destroyed by the base class, after
// members such as the splitter and the filter are gone. The callbacks are therefore cut first, and
// the socket is disconnected from the window before abort(), which can still emit signals.
TCallbookForm::~TCallbookForm() {
    Timer2->OnTimer = nullptr;
    Edit14->OnKeyPress = nullptr;
    memRcvMessage->OnChange = nullptr;
    socket_->disconnect(this);
    socket_->abort();
}

void TCallbookForm::buildWidgets() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* v = new QVBoxLayout(body);

    Button40 = new Button(QStringLiteral("Button40"), QStringLiteral("Request Callbook"), body);
    Button40->setToolTip(QStringLiteral("Open an Internet connect to telnet ") + host() + QStringLiteral(" callbook server"));
    Button42 = new Button(QStringLiteral("Button42"), QStringLiteral("Find Call"), body);
    Button42->setToolTip(QStringLiteral("Find the call typed below"));
    Button41 = new Button(QStringLiteral("Button41"), QStringLiteral("Disconnect"), body);
    Button41->setToolTip(QStringLiteral("Disconnect from ") + host());
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Add to Printing"), body);
    Button1->setToolTip(QStringLiteral("Add this info to the address printing form"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button40, Button42, Button41, Button1}) buttons->addWidget(w);
    buttons->addStretch();
    v->addLayout(buttons);

    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Enter Call + Enter key"), body);
    Edit14 = new Edit(QStringLiteral("Edit14"), body);
    Edit14->setToolTip(QStringLiteral("Call you want to find"));
    Edit14->setMaxLength(kMaxCallChars);
    Label1->setBuddy(Edit14);
    auto* callRow = new QHBoxLayout;
    callRow->addWidget(Label1);
    callRow->addWidget(Edit14);
    callRow->addStretch();
    v->addLayout(callRow);

    auto* results = new QGroupBox(QStringLiteral("Listing"), body);
    results->setObjectName(QStringLiteral("GroupBox1"));
    auto* rv = new QVBoxLayout(results);
    // The loop below numbers the labels by their place in this array, starting at 2, so the order
    // here fixes the object names.
    Label** labels[] = {&Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                        &Label9, &Label10, &Label11, &Label12, &Label13, &Label14};
    int n = 2;
    // Plain text format makes Qt show markup in a received line as it stands instead of rendering
    // it.
    for (Label** l : labels) {
        *l = new Label(QStringLiteral("Label%1").arg(n++), results);
        (*l)->setTextFormat(Qt::PlainText);
        (*l)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // The reading order of the listing: call, name, street, city, county, grid, then the later lines.
    for (Label* l : {Label2, Label3, Label4, Label5, Label10, Label14, Label11, Label12, Label13, Label6, Label7,
                     Label8, Label9})
        rv->addWidget(l);
    v->addWidget(results);

    // More than a display: readListingNow takes the listing from the lines of this box.
    Memo5 = new Memo(QStringLiteral("Memo5"), body);
    Memo5->setReadOnly(true);
    Memo5->setToolTip(QStringLiteral("The listing as the callbook server sent it"));
    Memo5->setMinimumHeight(160);
    v->addWidget(Memo5);
    Label16 = new Label(QStringLiteral("Label16"), QStringLiteral("CallBook listings courtesy ") + host(), body);
    v->addWidget(Label16);

    // The traffic since the last look-up, and its second copy; never shown.
    memRcvMessage = new Memo(QStringLiteral("memRcvMessage"), body);
    memRcvMessage2 = new Memo(QStringLiteral("memRcvMessage2"), body);
    memRcvMessage->hide();
    memRcvMessage2->hide();
    // While readChunk works through a batch the copying is held back, and readChunk mirrors once
    // at its end. Outside a batch, such as when a new look-up clears the traffic, a change is
    // copied at once.
    memRcvMessage->OnChange = [this] {
        if (!batching_) mirrorTraffic();
    };

    scroll->setWidget(body);
    setCentralWidget(scroll);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    StatusBar1->addPanel(210);
    StatusBar1->addPanel(150);
    StatusBar1->addPanel(150);
    StatusBar1->setPanelText(0, QStringLiteral("Disconnected"));
    StatusBar1->setPanelText(2, QStringLiteral("Internet connection is needed"));
    setStatusBar(StatusBar1);

    Timer2 = new Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(1000);
    // The timer has no button of its own name here; Button44Click is its tick, and it switches the
    // timer off when no look-up is pending.
    Timer2->OnTimer = [this] { Button44Click(); };

    Button40->OnClick = [this] { Button40Click(); };
    Button42->OnClick = [this] { Button42Click(); };
    Button41->OnClick = [this] { Button41Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    // Capitals as they are typed; the look-up converts the text again, which also covers text that
    // was pasted.
    Edit14->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
    connect(Edit14, &QLineEdit::returnPressed, this, [this] { Button42Click(); });
}

void TCallbookForm::buildMenus() {
    // The inner lambda copies `fn`, since the action is triggered long after this helper has
    // returned.
    auto item = [this](QMenu* menu, const QString& caption, const QString& name, void (TCallbookForm::*fn)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        return a;
    };
    EXIT1 = menuBar()->addMenu(QStringLiteral("EXIT"));
    Exit2 = item(EXIT1, QStringLiteral("Exit"), QStringLiteral("Exit2"), &TCallbookForm::Exit2Click);
    Hide1 = item(EXIT1, QStringLiteral("Hide"), QStringLiteral("Hide1"), &TCallbookForm::Hide1Click);
    // Null tells buildPrintMenu that the menu has not been made yet.
    Print1 = nullptr;
    Print2 = nullptr;
    Display1 = menuBar()->addMenu(QStringLiteral("Display"));
    // Outside the radio program, merely opening this menu changes the window height.
    if (!svc_.radioProgram) connect(Display1, &QMenu::aboutToShow, this, [this] { Display1Click(); });
    oggleFullPartial1 = item(Display1, QStringLiteral("Toggle Full/Partial"), QStringLiteral("oggleFullPartial1"),
                             &TCallbookForm::oggleFullPartial1Click);
    Help1 = menuBar()->addMenu(QStringLiteral("Help"));
    Help2 = item(Help1, QStringLiteral("Help"), QStringLiteral("Help2"), &TCallbookForm::Help2Click);
    About1 = menuBar()->addMenu(QStringLiteral("About"));
    About2 = item(About1, QStringLiteral("About"), QStringLiteral("About2"), &TCallbookForm::About2Click);
    // Needs Display1, because the Print menu is inserted in front of it.
    buildPrintMenu();
}

// The Print menu stands between EXIT and Display, and only when the program hands over its address list.
void TCallbookForm::buildPrintMenu() {
    // Can run twice, from buildMenus and from setPrintList; the first test keeps a second menu
    // from being added.
    if (Print1 || !svc_.showPrintList) return;
    Print1 = new QMenu(QStringLiteral("Print"), this);
    menuBar()->insertMenu(Display1->menuAction(), Print1);
    Print2 = Print1->addAction(QStringLiteral("Print"));
    Print2->setObjectName(QStringLiteral("Print2"));
    // The function is looked up at the click, not when the menu is built, because setPrintList may
    // have replaced or emptied it since.
    connect(Print2, &QAction::triggered, this, [this] {
        if (svc_.showPrintList) svc_.showPrintList();
    });
}

// Lets the program hand over its address list after the window was built. With a connection open,
// Button1 follows at once; otherwise showConnected decides when the connection stands.
void TCallbookForm::setPrintList(std::function<void()> show, std::function<void(const QStringList&)> append) {
    svc_.showPrintList = std::move(show);
    svc_.appendPrintList = std::move(append);
    buildPrintMenu();
    if (connected()) Button1->setVisible(bool(svc_.appendPrintList));
}

void TCallbookForm::FormCreate() {
    resize(kWidth, kHeight);
    clearLabels();
    connectedMode_ = true;
    showIdle();
}

bool TCallbookForm::connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

// Looking up the host name already counts as connecting, so a call entered then waits instead of
// being refused.
bool TCallbookForm::connecting() const {
    const auto s = socket_->state();
    return s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
}

// Without a dialogs service the message is dropped.
void TCallbookForm::information(const QString& text) {
    if (svc_.dialogs) svc_.dialogs->information(QString(), text);
}

// Posts the message instead of showing it on the spot, for callers that are still inside a socket
// signal.
void TCallbookForm::informationLater(const QString& text) {
    if (svc_.dialogs) svc_.dialogs->post(zent::DialogKind::Information, QString(), text);
}

void TCallbookForm::setStatus(const QString& text, bool green) {
    StatusBar1->setPanelText(0, text);
    // An empty style sheet takes the green away again, so each status that does not ask for it
    // returns to the normal colour.
    StatusBar1->setStyleSheet(green ? QStringLiteral("color: darkgreen;") : QString());
}

void TCallbookForm::showIdle() {
    Button40->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Button42, Edit14, Label1, Button41, Button1}) w->hide();
}

void TCallbookForm::showConnected() {
    Button40->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Button42, Edit14, Label1, Button41}) w->show();
    // Adding to the address list is offered only when there is a function to take the lines.
    Button1->setVisible(bool(svc_.appendPrintList));
}

void TCallbookForm::clearLabels() {
    for (Label* l : {Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12,
                     Label13, Label14})
        l->setCaption(QString());
}

void TCallbookForm::Button40Click() {
    connectedMode_ = true;
    listingShown_ = false;
    // A connection still open or being made is dropped first. closingByUs_ makes onError and
    // onDisconnected ignore the signals that abort() causes, which would otherwise be reported as
    // a lost connection.
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        closingByUs_ = true;
        socket_->abort();
        closingByUs_ = false;
    }
    // Half a line left over from the old connection must not be joined to the first line of the
    // new one, and the new filter starts out showing lines.
    splitter_->clear();
    filter_ = LineFilter(svc_.ownCall);
    setStatus(QStringLiteral("Connecting to ") + host());
    Button40->setEnabled(false);
    // Started before connectToHost because onError takes a running timer as the sign that the
    // connect itself failed.
    connectTimer_->start(svc_.connectTimeoutMs);
    socket_->connectToHost(svc_.settings.host, svc_.settings.port);
}

void TCallbookForm::onConnected() {
    // From here on a socket error no longer counts as a failed connect.
    connectTimer_->stop();
    // The service's greeting is counted against the line limit as well.
    answerLines_ = 0;
    Button40->setEnabled(true);
    setStatus(QStringLiteral("Connected to ") + host(), true);
    showConnected();
    // A call entered while the connection was being made goes out now; the flag is cleared first,
    // so it is sent once.
    if (sendOnConnect_) {
        sendOnConnect_ = false;
        sendCall();
    }
}

void TCallbookForm::onError(QAbstractSocket::SocketError error) {
    if (closingByUs_) return;
    if (connectTimer_->isActive()) {
        // The connect itself failed.
        connectTimer_->stop();
        // The radio program gets the general text about a missing Internet connection, except when
        // the host was not found or refused. The other cases show the socket's own error text.
        const bool notFoundOrRefused =
            error == QAbstractSocket::HostNotFoundError || error == QAbstractSocket::ConnectionRefusedError;
        if (svc_.radioProgram && !notFoundOrRefused)
            connectFailed(QStringLiteral("Internet connection not found.  Internet is required to be active and "
                                         "connected to use this tool."));
        else
            connectFailed(socket_->errorString() + QStringLiteral("\nHost was not found or connection was refused."));
    }
    // Errors of an open connection end in the disconnect, which says what happened.
}

// Puts the window back as it was before Button40Click: a call waiting to be sent is forgotten, the
// timer stops, and the connect button works again.
void TCallbookForm::connectFailed(const QString& why) {
    Button40->setEnabled(true);
    sendOnConnect_ = false;
    lookupPending_ = false;
    Timer2->setEnabled(false);
    setStatus(QStringLiteral("Disconnected"));
    showIdle();
    // Reached from the socket's error signal: the box waits until it has returned.
    if (svc_.radioProgram) informationLater(why);
    else informationLater(why + QStringLiteral("\nAn Internet connection is required to use this function."));
}

void TCallbookForm::onStateChanged(QAbstractSocket::SocketState state) {
    // False after Button41Click until the next Button40Click, so late state changes do not
    // overwrite the status of a connection the operator has closed.
    if (!connectedMode_) return;
    const char* report = nullptr;
    switch (state) {
    case QAbstractSocket::HostLookupState: report = "Resolving hostname."; break;
    case QAbstractSocket::ConnectingState: report = "Connecting."; break;
    case QAbstractSocket::ClosingState: report = "Disconnecting."; break;
    default: return; // connected and disconnected have their own texts
    }
    setStatus(QLatin1String(report) + QStringLiteral(" -  ") + host() + QLatin1Char(' '));
}

void TCallbookForm::onDisconnected() {
    if (closingByUs_) return;
    // What came before the end is read first (at most the socket's bounded buffer).
    while (socket_->bytesAvailable() > 0)
        if (!readChunk()) return;
    if (lookupPending_) {
        const QStringList lines = memRcvMessage->lines();
        // Unlike the timer tick, this does not wait for a quiet second: nothing more can come, so
        // the "Call" line and the three after it are enough.
        if (listingComplete(lines) || listingUsable(lines)) {
            readListingNow();
        } else {
            endLookup();
            informationLater(QStringLiteral("The connection to %1 closed before the listing was complete; nothing was filled.")
                            .arg(host()));
        }
    }
    setStatus(QStringLiteral("Disconnected from ") + host());
    showIdle();
}

// The listing on show follows the traffic while a look-up's answer comes in.
void TCallbookForm::mirrorTraffic() {
    // Once a listing is on show Memo5 stays frozen, so later traffic, or clearing the traffic box,
    // does not wipe it.
    if (connectedMode_ && !listingShown_) Memo5->setText(memRcvMessage->text());
}

void TCallbookForm::onReadyRead() {
    readQueued_ = false;
    if (!connected() || !readChunk()) return;
    // Bytes left in the socket bring no readyRead of their own, so a zero timer carries on after
    // other events have had their turn.
    if (connected() && socket_->bytesAvailable() > 0 && !readQueued_) {
        readQueued_ = true;
        QTimer::singleShot(0, this, [this] { onReadyRead(); });
    }
}

// A bounded piece per turn: a service that never stops sending must not hold
// the event loop. False when the answer turned out endless.
bool TCallbookForm::readChunk() {
    const QByteArray bytes = socket_->read(kMaxReadBytes);
    // Holds back the copy to Memo5 for each added line; without it the whole text would be set
    // again for every line of the chunk.
    batching_ = true;
    for (const std::string& raw : splitter_->feed(std::string_view(bytes.constData(), size_t(bytes.size())))) {
        if (++answerLines_ > kMaxAnswerLines) {
            batching_ = false;
            answerTooLong();
            return false;
        }
        handleLine(cleanLine(raw));
    }
    batching_ = false;
    mirrorTraffic();
    return true;
}

// An answer without end (a broken or hostile service): the look-up ends, the
// connection is closed, and the operator is told why.
void TCallbookForm::answerTooLong() {
    // The look-up ends first, so nothing that follows can treat the cut-off answer as a listing.
    endLookup();
    sendOnConnect_ = false;
    // Keeps onDisconnected from draining the socket and reporting the close a second time.
    closingByUs_ = true;
    socket_->abort();
    closingByUs_ = false;
    splitter_->clear();
    Button40->setEnabled(true);
    setStatus(QStringLiteral("Disconnected from ") + host());
    showIdle();
    information(QStringLiteral("%1 sent more than %2 lines without ending its answer; the connection was closed and "
                               "nothing was filled.")
                    .arg(host())
                    .arg(kMaxAnswerLines));
}

void TCallbookForm::handleLine(const QString& line) {
    if (!filter_.pass(line)) return;
    // Bounded: a service that never stops sending keeps only the latest lines.
    for (Memo* m : {memRcvMessage, memRcvMessage2}) {
        // Trimmed to half, not by one line: at 400 lines the latest 200 stay, so the box is
        // rebuilt once in about 200 lines instead of at each one.
        if (m->blockCount() >= kMaxTrafficLines) {
            QStringList kept = m->lines();
            kept = kept.mid(kept.size() - kMaxTrafficLines / 2);
            m->setLines(kept);
        }
    }
    memRcvMessage->addLine(line);
    memRcvMessage2->addLine(line);
    if (lookupPending_ && listingComplete(memRcvMessage->lines())) {
        // Needed because a batch is usually running here and holds the copy back, while
        // readListingNow reads Memo5 and would miss the latest lines.
        mirrorTraffic();
        readListingNow();
    }
}

void TCallbookForm::sendLine(const QString& text) {
    // The line ends in CR LF, as telnet expects. write() only queues the bytes; they leave from
    // the event loop.
    socket_->write(text.toLatin1() + "\r\n");
}

void TCallbookForm::Button42Click() {
    // Reset before the traffic is cleared, since mirrorTraffic passes the clearing on to Memo5
    // only while no listing is on show.
    listingShown_ = false;
    memRcvMessage->clear();
    memRcvMessage2->clear();
    clearLabels();
    const QString call = cleanLine(Edit14->text().toUpper().toStdString()).left(kMaxCallChars);
    // Tested after cleaning, so a box holding only blanks or unprintable characters counts as
    // empty.
    if (call.isEmpty()) {
        information(QStringLiteral("Please enter a call sign and try again."));
        return;
    }
    if (connecting()) {
        // Only the wish is remembered, not the call: sendCall reads Edit14 again when the
        // connection stands.
        sendOnConnect_ = true; // sent as soon as the connection stands
        return;
    }
    if (!connected()) {
        if (svc_.dialogs) svc_.dialogs->error(QString(), QStringLiteral("Not connected to ") + host() + QLatin1Char('.'));
        return;
    }
    sendCall();
}

void TCallbookForm::sendCall() {
    const QString call = cleanLine(Edit14->text().toUpper().toStdString()).left(kMaxCallChars);
    memRcvMessage->clear();
    memRcvMessage2->clear();
    sendLine(call);
    // Each call gets the full allowance of lines, whatever the greeting or the last answer used
    // up.
    answerLines_ = 0;
    lookupPending_ = true;
    // A first tick that finds no lines looks quiet, but an empty list is not usable, so the
    // look-up goes on waiting.
    linesAtLastTick_ = 0;
    lookupClock_.start();
    Timer2->setEnabled(false);
    Timer2->setEnabled(true);
}

// Runs once a second during a look-up and catches answers shorter than a complete listing. With
// "Call" on the first line, 5 lines at one tick and 9 at the next mean the service is still
// sending; 9 again at the tick after counts as finished, and the listing is read.
void TCallbookForm::Button44Click() {
    if (!lookupPending_) {
        Timer2->setEnabled(false);
        return;
    }
    const QStringList lines = memRcvMessage->lines();
    const bool quiet = lines.size() == linesAtLastTick_;
    linesAtLastTick_ = int(lines.size());
    if (listingComplete(lines) || (quiet && listingUsable(lines))) {
        readListingNow();
        return;
    }
    // Measured from the moment the call was sent, not from the last line received.
    if (lookupClock_.elapsed() < svc_.answerTimeoutMs) return; // more may come
    // Stops the timer before the message is shown, so no further tick can report the same failure.
    endLookup();
    // A "Call" line among the traffic means the answer began but broke off; without one the
    // service is reported as silent.
    if (readListing(lines).found())
        information(QStringLiteral("The listing from %1 did not arrive completely; nothing was filled.").arg(host()));
    else
        information(QStringLiteral("No answer from %1.").arg(host()));
}

void TCallbookForm::endLookup() {
    lookupPending_ = false;
    Timer2->setEnabled(false);
}

// Ends the look-up before anything else, so neither the timer nor the next line can read the same
// answer twice. Callers must have mirrored the traffic to Memo5.
void TCallbookForm::readListingNow() {
    endLookup();
    const Listing l = readListing(Memo5->lines());
    if (l.notFound) {
        clearLabels();
        // Button1Click compares the caption with this exact text to keep a failed look-up out of
        // the address list, so the two have to change together.
        Label2->setCaption(QStringLiteral("Callsign not found."));
        if (svc_.setMainCaption) svc_.setMainCaption(QStringLiteral("Callsign not found."));
    } else if (l.found()) {
        Label2->setCaption(l.callText);
        Label3->setCaption(l.nameText);
        Label4->setCaption(l.streetText);
        Label5->setCaption(l.cityText);
        Label11->setCaption(l.extra[0]);
        Label12->setCaption(l.extra[1]);
        Label13->setCaption(l.extra[2]);
        Label10->setCaption(l.countyText);
        Label14->setCaption(l.gridText);
        const QString mode = svc_.mode ? svc_.mode() : QString();
        // Mode "C" writes the summary into the main window's caption, and "CF" also hands the
        // listing to fill(). In the radio program the caption is written whatever the mode, and
        // fill() is not called.
        const bool show = svc_.radioProgram || mode == QLatin1String("C") || mode == QLatin1String("CF");
        if (show && svc_.setMainCaption) svc_.setMainCaption(summaryCaption(l, host()));
        if (!svc_.radioProgram && mode == QLatin1String("CF") && svc_.fill) svc_.fill(l);
    }
    // The traffic starts afresh; the listing stays on show until the next look-up.
    listingShown_ = true;
    // Has to follow the setting of listingShown_; the other way round the clearing would be
    // mirrored and empty Memo5.
    memRcvMessage->clear();
}

void TCallbookForm::Button41Click() {
    // Also drops a call waiting for the connection and the connect timeout, so neither can act
    // after the operator has disconnected.
    endLookup();
    sendOnConnect_ = false;
    connectTimer_->stop();
    Button40->setEnabled(true);
    // The end is announced below, so signals sent during these calls are to be ignored.
    closingByUs_ = true;
    if (connected()) {
        sendLine(QStringLiteral("quit"));
        socket_->disconnectFromHost(); // what was written still goes out
    } else {
        // Nothing has been sent on a connection that is still being made, so it can be dropped at
        // once.
        socket_->abort();
    }
    closingByUs_ = false;
    Memo5->clear();
    // Stops the mirroring and the progress reports until the next Button40Click.
    connectedMode_ = false;
    showIdle();
    clearLabels();
    setStatus(QStringLiteral("Disconnected."));
}

void TCallbookForm::Button1Click() {
    if (!svc_.appendPrintList) return;
    // The list is opened before the test below, so it appears even when there is nothing to add.
    if (svc_.showPrintList) svc_.showPrintList();
    if (Label2->caption() == QLatin1String("Callsign not found.")) return;
    // Takes the texts from the labels, so what is added is what the operator sees; addressLines
    // strips "Call:" and the class.
    svc_.appendPrintList(addressLines(Label2->caption(), Label3->caption(), Label4->caption(), Label5->caption()));
}

// Hides first, then disconnects. In the radio program the window stays alive hidden and the main
// window gets its own caption back; elsewhere it is closed.
void TCallbookForm::Exit2Click() {
    hide();
    Button41Click();
    if (svc_.radioProgram) {
        if (svc_.restoreMainCaption) svc_.restoreMainCaption();
        return;
    }
    close();
}

void TCallbookForm::Hide1Click() { hide(); }

// Switches between 525 and 303, one more than kHeight. Since 303 is not equal to kHeight, choosing
// Toggle from the menu just opened goes to 302 and not to 513.
void TCallbookForm::Display1Click() { resize(width(), height() != kDisplayHeight ? kDisplayHeight : kHeight + 1); }

// Only an exact kHeight grows to the full size; from any other height, including one dragged by
// hand, the window returns to 302.
void TCallbookForm::oggleFullPartial1Click() { resize(width(), height() == kHeight ? kFullHeight : kHeight); }

void TCallbookForm::Help2Click() {
    information(QStringLiteral("U.S. Callbook lookup requires a connection to the Internet.\n\nThe Request Callbook "
                               "button connects to the server.  Wait for the connect.  When callsign box appears, use "
                               "the Find Call button to check for the callsign you type in the box in the database or "
                               "use the Enter key."));
}

void TCallbookForm::About2Click() {
    information(QStringLiteral("This tool uses the Internet and a telnet connection to reach the callbook server at %1.\n"
                               "Please report wrong location data to the callbook service.\n"
                               "Some positional data of the service may not be accurate.")
                    .arg(host()));
}

} // namespace zent::callbook
