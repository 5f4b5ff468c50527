/*
 * Polls a logging program through a link client and shows its answers in a panel of labels.
 * Button5Click switches the client and the timer together; while connected, each tick requests all
 * the items in kMonitorItems and notes the accepted requests in pending_, oldest first. Data is
 * matched to a noted request by item name, whereas an error carries no name and is charged to the
 * oldest one, so the order of pending_ matters. A table entry and its label share the same index
 * throughout.
 */
#include "DDEmodule.h"

#include "LinkClient.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace radiotools {

namespace {
const QString kService = QStringLiteral("Hamscope");
// Used both in the requests and as a filter on incoming data: onData ignores answers on another
// topic.
const QString kTopic = QStringLiteral("LogData");
// Rounds an answer may take. What a server has not answered by then it never
// will (a line lost or garbled): the request is forgotten, so that open
// requests neither pile up nor, once too many, stop the rounds for good.
constexpr quint64 kRoundsWaited = 3;
} // namespace

// The position of an entry decides its label, its object name and its place in the panel. Item
// names are compared with the answers exactly, including upper and lower case. The array size is
// repeated in the header for this table and for ItemLabels.
const std::array<MonitorItem, 23> kMonitorItems{{
    {"mode", "Mode: "},      {"call", "Call: "},        {"name", "Name: "},     {"QTH", "QTH: "},
    {"rst_sent", "RSTs: "},  {"rst_rcv", "RSTr: "},     {"Comment", "Comment: "}, {"ITUZ", "ITU: "},
    {"CQZ", "CQ: "},         {"Grid", "Grid: "},        {"County", "County: "}, {"State", "State: "},
    {"Country", "Country: "}, {"Continent", "Cont.: "}, {"seq_rcv", "Seq.: "},  {"Call_c", "Callc: "},
    {"rst_sent_c", "RSTc: "}, {"PTT", "PTT: "},         {"freq", "Freq.: "},    {"radio", "Radio: "},
    {"ext_macro", "Macro: "}, {"log_it", "LogIt: "},    {"clear", "Clear: "},
}};

QString MonitorText(const QString& value) {
    QString out;
    for (QChar c : value) {
        // Measured on the output, so dropped characters do not count towards the limit while the
        // spaces put in for line breaks do.
        if (out.size() >= kMaxShown) break;
        // Has to be tested before the category, since these three are control characters
        // themselves and would otherwise vanish, joining the words around them. Each one gives its
        // own space: "a\r\nb" becomes "a", two spaces, "b".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) out += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) out += c;
    }
    return out;
}

TDDEform::TDDEform(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DDEform"));
    setWindowTitle(QStringLiteral("DDE   - Experimental Dynamic Data Exchange"));
    auto* layout = new QVBoxLayout(this);
    auto* note1 = new zent::Label(QStringLiteral("Label25"), QStringLiteral("The server application MUST be active."), this);
    auto* note2 = new zent::Label(QStringLiteral("Label26"),
        QStringLiteral("This tool is in development and probably is of very little value to most users at the moment."), this);
    note2->setWordWrap(true);
    layout->addWidget(note1);
    layout->addWidget(note2);
    auto* row = new QHBoxLayout;
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("Servers"));
    RadioGroup1->setItems({QStringLiteral("Hamscope"), QStringLiteral("HRD")});
    RadioGroup1->setItemIndex(0);
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button5 = new zent::Button(QStringLiteral("Button5"), QStringLiteral("Hamscope"), this);
    Button5->setToolTip(QStringLiteral("Switch the monitor on or off"));
    Button5->OnClick = [this] { Button5Click(); };
    row->addWidget(RadioGroup1);
    row->addWidget(Button5);
    layout->addLayout(row);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Panel1);
    Label24 = new zent::Label(QStringLiteral("Label24"), QStringLiteral("DISABLED"), Panel1);
    Label24->setAccessibleName(QStringLiteral("Monitor state"));
    grid->addWidget(Label24, 0, 0, 1, 2);
    for (size_t i = 0; i < kMonitorItems.size(); ++i) {
        auto* l = new zent::Label(QStringLiteral("Label%1").arg(i + 1), QString::fromLatin1(kMonitorItems[i].prefix), Panel1);
        // The values come from another program; as plain text, anything in them that looks like
        // markup is shown literally.
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(180);
        // Two items to a row, below the state label in row 0: item 0 lands in row 1 on the left,
        // item 3 in row 2 on the right, and the last, item 22, alone in row 12.
        grid->addWidget(l, 1 + int(i) / 2, int(i) % 2);
        ItemLabels[i] = l;
    }
    layout->addWidget(Panel1);

    client_ = new zent::LinkClient(kService, this);
    QObject::connect(client_, &zent::LinkClient::dataReceived, this,
                     [this](const QString& t, const QString& i, const QString& v) { onData(t, i, v); });
    QObject::connect(client_, &zent::LinkClient::errorReceived, this, [this] { onError(); });
    // Requests made over the previous connection will not be answered on the new one. Left in the
    // list, they would be taken for the oldest request when an error arrives and the wrong label
    // would be emptied.
    QObject::connect(client_, &zent::LinkClient::connectedChanged, this, [this] { pending_.clear(); });
    Timer1 = new zent::Timer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(kTickMs);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

// The client goes with the window's children, after this window's members:
// its last signals (the link closing) must not reach them.
TDDEform::~TDDEform() { QObject::disconnect(client_, nullptr, this, nullptr); }

void TDDEform::Button5Click() {
    // Brings the panel back if the server choice had hidden it, whether the monitor is being
    // switched on or off.
    Panel1->setVisible(true);
    // The timer's own flag is the on/off state of the monitor; there is no separate one to keep in
    // step.
    if (Timer1->enabled()) {
        Timer1->setEnabled(false);
        client_->stop();
        // With the list empty, an answer that still arrives finds no request and is ignored. The
        // labels keep their last values.
        pending_.clear();
        Label24->setCaption(QStringLiteral("DISABLED"));
    } else {
        client_->start();
        Timer1->setEnabled(true);
        // Says that the monitor is switched on, not that a server was found: until the client
        // connects, the ticks do nothing.
        Label24->setCaption(QStringLiteral("ENABLED"));
    }
}

// Affects only what is visible. A running monitor goes on polling behind the hidden panel.
void TDDEform::RadioGroup1Click() { Panel1->setVisible(RadioGroup1->itemIndex() == 0); }

// One round of requests; with no server connected the tick does nothing and
// the labels keep their texts.
void TDDEform::Timer1Timer() {
    if (!client_->isConnected()) return;
    ++round_;
    // A request from round 5 survives rounds 6 and 7 and is dropped in round 8, where 8 - 5
    // reaches 3. This happens before the new requests are added, so at most three rounds, 69
    // requests, are open at once. No entry is newer than round_, so the unsigned difference cannot
    // wrap.
    pending_.removeIf([this](const Request& r) { return round_ - r.round >= kRoundsWaited; });
    for (const MonitorItem& m : kMonitorItems) {
        const QString item = QString::fromLatin1(m.item);
        // A request the client does not accept is not noted, since no answer to it will come; the
        // item is tried again on the next tick. Appending at the end keeps the oldest first, as
        // onError needs.
        if (client_->request(kTopic, item)) pending_.append({item, round_});
    }
}

// The index must be valid for the table and the labels alike. The caption is rebuilt from the
// prefix each time, so an empty value leaves just the prefix.
void TDDEform::showItem(int index, const QString& value) {
    ItemLabels[size_t(index)]->setCaption(QString::fromLatin1(kMonitorItems[size_t(index)].prefix) + MonitorText(value));
}

void TDDEform::onData(const QString& topic, const QString& item, const QString& value) {
    if (topic != kTopic) return;
    // The same item may be open from several rounds; the search starts at the front, so an answer
    // settles the oldest of them.
    const auto at = std::find_if(pending_.begin(), pending_.end(), [&item](const Request& r) { return r.item == item; });
    if (at == pending_.end()) return;  // nothing we asked for
    pending_.erase(at);
    for (size_t i = 0; i < kMonitorItems.size(); ++i)
        if (item == QLatin1String(kMonitorItems[i].item)) showItem(int(i), value);
}

// The server answers in order, so a refusal belongs to the oldest request:
// an item it does not have shows its prefix alone.
void TDDEform::onError() {
    // An error with no request open belongs to nothing here, and takeFirst() must not be called on
    // an empty list.
    if (pending_.isEmpty()) return;
    const QString item = pending_.takeFirst().item;
    for (size_t i = 0; i < kMonitorItems.size(); ++i)
        if (item == QLatin1String(kMonitorItems[i].item)) showItem(int(i), QString());
}

} // namespace radiotools
