// The CW tab: Morse keyboard, type-ahead, message lines, keyer memories,
// speed, sidetone, the numbered exchange and CW auto-tune. Every text reaches
// the radio's keyer as "KY" commands of 24 characters.
#include "QORpktMain.h"
#include "QORpktStationTools.h"

#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QTextCursor>
#include <QVBoxLayout>

namespace radio {

namespace {

constexpr const char* kHints =
    "* - Tapping your keyer paddle terminates ANY message.\n"
    "* - The Stop button terminates any internal keyer message.\n"
    "* - The internal keyer memories accept messages up to about 50 characters (incl. spaces).\n"
    "* - You have to load internal keyer messages using a paddle (pg43).";
constexpr const char* kTooMany =
    "Too many characters. Press Yes and use backspace or delete characters and continue. (screen not red). "
    "Press No to clear message.";
constexpr const char* kExchangeTooLong = "Exceeded total characters plus spaces buffer. Character deleted.";
constexpr int kExchangeMax = 24;

void colour(QWidget* w, const char* background) {
    w->setStyleSheet(QStringLiteral("background: %1").arg(QLatin1String(background)));
}

zent::Label* captionFor(QWidget* control, const QString& caption, QWidget* parent) {
    auto* l = new zent::Label(control->objectName() + QStringLiteral("Label"), caption, parent);
    l->setBuddy(control);
    control->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return l;
}

} // namespace

void TPktForm1::bindKeyer() {
    zent::TabSheet* sheet = tabSheet(5);
    auto* scroll = new QScrollArea(sheet);
    scroll->setObjectName(QStringLiteral("CwScroll"));
    scroll->setWidgetResizable(true);
    auto* panel = new QGroupBox(QStringLiteral("Memory Keyer / Morse Keyboard"));
    panel->setObjectName(QStringLiteral("CwPanel"));
    scroll->setWidget(panel);
    sheet->layout()->addWidget(scroll);
    auto* grid = new QGridLayout(panel);

    // Keyboard, type-ahead and scratch pad.
    Memo5 = new zent::Memo(QStringLiteral("Memo5"), panel);
    Button20 = new zent::Button(QStringLiteral("Button20"), QStringLiteral("&Clear"), panel);
    Memo7 = new zent::Memo(QStringLiteral("Memo7"), panel);
    Button148 = new zent::Button(QStringLiteral("Button148"), QStringLiteral("Snd TA"), panel);
    Button148->setToolTip(QStringLiteral("Send Type Ahead"));
    Button198 = new zent::Button(QStringLiteral("Button198"), QStringLiteral("<"), panel);
    Button198->setToolTip(QStringLiteral("Delete one character."));
    Edit20 = new zent::Edit(QStringLiteral("Edit20"), panel);
    Edit20->setReadOnly(true);
    Edit20->setAccessibleName(QStringLiteral("Type ahead being sent"));
    Edit20->hide();
    Memo12 = new zent::Memo(QStringLiteral("Memo12"), panel);
    Button61 = new zent::Button(QStringLiteral("Button61"), QStringLiteral("Clear"), panel);
    Button61->setToolTip(QStringLiteral("Clear the Scratch Pad"));
    Button61->setAccessibleName(QStringLiteral("Clear the Scratch Pad"));
    Button20->setAccessibleName(QStringLiteral("Clear the CW Keyboard"));
    for (zent::Memo* m : {Memo5, Memo7, Memo12}) {
        m->setMaximumHeight(70);
        m->setTabChangesFocus(true);  // Tab leaves the memo; it is never keyed
    }
    grid->addWidget(captionFor(Memo5, QStringLiteral("CW Keyboard"), panel), 0, 0);
    grid->addWidget(Memo5, 1, 0, 1, 3);
    grid->addWidget(Button20, 1, 3);
    grid->addWidget(captionFor(Memo7, QStringLiteral("Type Ahead"), panel), 2, 0);
    grid->addWidget(Memo7, 3, 0, 1, 3);
    auto* ta = new QVBoxLayout;
    ta->addWidget(Button148);
    ta->addWidget(Button198);
    grid->addLayout(ta, 3, 3);
    grid->addWidget(Edit20, 4, 0, 1, 4);
    grid->addWidget(captionFor(Memo12, QStringLiteral("Scratch Pad"), panel), 5, 0);
    grid->addWidget(Memo12, 6, 0, 1, 3);
    grid->addWidget(Button61, 6, 3);

    // Message lines.
    Edit3 = new zent::Edit(QStringLiteral("Edit3"), panel);
    Edit5 = new zent::Edit(QStringLiteral("Edit5"), panel);
    Edit12 = new zent::Edit(QStringLiteral("Edit12"), panel);
    Button21 = new zent::Button(QStringLiteral("Button21"), QStringLiteral("&1 Msg"), panel);
    Button21->setToolTip(QStringLiteral("Msg 1  Ctrl+F5"));
    Button62 = new zent::Button(QStringLiteral("Button62"), QStringLiteral("&2 Msg"), panel);
    Button62->setToolTip(QStringLiteral("Msg 2  Ctrl+F6"));
    Button60 = new zent::Button(QStringLiteral("Button60"), QStringLiteral("&3 Msg"), panel);
    Button60->setToolTip(QStringLiteral("Msg 3  Ctrl+F7"));
    const std::pair<zent::Edit*, zent::Button*> lines[] = {{Edit3, Button21}, {Edit5, Button62}, {Edit12, Button60}};
    for (int i = 0; i < 3; ++i) {
        lines[i].first->setAccessibleName(QStringLiteral("Message line %1").arg(i + 1));
        grid->addWidget(lines[i].first, 7 + i, 0, 1, 3);
        grid->addWidget(lines[i].second, 7 + i, 3);
    }

    // The keyer window's six messages, and the radio's own three memories.
    auto* memories = new QGroupBox(QStringLiteral("Keyer Messages"), panel);
    memories->setObjectName(QStringLiteral("KeyerMessages"));
    auto* mem = new QGridLayout(memories);
    for (int i = 0; i < 6; ++i) {
        zent::Button* b = keyerButton(i);
        b->setParent(memories);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setAccessibleName(QStringLiteral("Keyer message %1").arg(QChar(char16_t(u'A' + i))));
        mem->addWidget(b, i / 3, i % 3);
    }
    const char* radioCaptions[] = {"MSG1", "MSG2", "MSG3", "<Stop"};
    const char* radioHints[] = {"Sends internal radio CW MSG#1 if programmed", "Sends internal radio CW MSG#2 if programmed",
                                "Sends internal radio CW MSG#3 if programmed",
                                "Terminates a 'sent' internal keyer message"};
    for (int i = 0; i < 4; ++i) {
        RadioKeyerButtons[size_t(i)] = new zent::Button(QStringLiteral("Button%1").arg(237 + i),
                                                        QString::fromLatin1(radioCaptions[i]), memories);
        RadioKeyerButtons[size_t(i)]->setToolTip(QString::fromLatin1(radioHints[i]));
        mem->addWidget(RadioKeyerButtons[size_t(i)], 2, i);
    }
    Button241 = new zent::Button(QStringLiteral("Button241"), QStringLiteral("Hints"), memories);
    mem->addWidget(Button241, 2, 4);
    grid->addWidget(memories, 10, 0, 1, 4);

    // Speed, sidetone, exchange, auto-tune.
    auto* row = new QHBoxLayout;
    SpinEdit1 = new zent::SpinEdit(QStringLiteral("SpinEdit1"), panel);
    SpinEdit1->setMinValue(10);
    SpinEdit1->setMaxValue(60);
    SpinEdit1->setValue(20);
    TrackBar10 = new zent::TrackBar(QStringLiteral("TrackBar10"), panel);
    TrackBar10->setOrientation(Qt::Horizontal);
    TrackBar10->setRange(0, 9);
    TrackBar10->setPosition(2);
    TrackBar10->setToolTip(QStringLiteral("Sidetone Volume"));
    SpinEdit3 = new zent::SpinEdit(QStringLiteral("SpinEdit3"), panel);
    SpinEdit3->setMinValue(0);
    SpinEdit3->setMaxValue(10000);
    SpinEdit3->setToolTip(QStringLiteral("The PREVIOUS contact number"));
    Edit18 = new zent::Edit(QStringLiteral("Edit18"), panel);
    Edit18->setText(QStringLiteral("TU NR % NR %"));
    Edit18->setToolTip(QStringLiteral("Use the % symbol to represent the serial number."));
    Button194 = new zent::Button(QStringLiteral("Button194"), QStringLiteral("Serial#"), panel);
    Button194->setToolTip(QStringLiteral("Send Exchange with serial number"));
    BitBtn12 = new zent::Button(QStringLiteral("BitBtn12"), QStringLiteral("Tune"), panel);
    BitBtn12->setToolTip(QStringLiteral("CW Auto Tune"));
    row->addWidget(captionFor(SpinEdit1, QStringLiteral("CW Speed"), panel));
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEdit1, TrackBar10, SpinEdit3, Edit18, Button194, BitBtn12})
        row->addWidget(w);
    grid->addLayout(row, 11, 0, 1, 4);
    Edit4 = new zent::Edit(QStringLiteral("Edit4"), panel);
    Memo11 = new zent::Memo(QStringLiteral("Memo11"), panel);
    Edit4->setAccessibleName(QStringLiteral("Last keyed character"));
    Memo11->setAccessibleName(QStringLiteral("Keyed padding"));
    Edit4->hide();
    Memo11->hide();

    chainTabOrder({Memo5, Button20, Memo7, Button148, Button198, Edit20, Memo12, Button61, Edit3, Button21, Edit5,
                   Button62, Edit12, Button60, keyerButton(0), keyerButton(1), keyerButton(2), keyerButton(3),
                   keyerButton(4), keyerButton(5), RadioKeyerButtons[0], RadioKeyerButtons[1], RadioKeyerButtons[2],
                   RadioKeyerButtons[3], Button241, SpinEdit1, TrackBar10, SpinEdit3, Edit18, Button194, BitBtn12});

    // Handlers.
    Memo5->OnChange = [this] { Memo5Change(); };
    Memo5->OnKeyPress = [this](QChar& key) { Memo5KeyPress(key); };
    Button20->OnClick = [this] { Memo5->clear(); };
    Memo7->OnChange = [this] { Memo7Change(); };
    Memo7->OnEnter = [this] { Edit20->hide(); };
    Edit20->OnEnter = [this] {
        Edit20->hide();
        colour(Memo7, "white");
    };
    Button148->OnClick = [this] { Button148Click(); };
    Button198->OnClick = [this] { Button198Click(); };
    Button61->OnClick = [this] { Memo12->clear(); };
    for (const auto& [line, button] : lines) button->OnClick = [this, line = line] { MessageLineClick(line); };
    for (zent::Edit* line : {Edit3, Edit12}) line->OnChange = [this, line] { MessageLineChange(line); };
    for (int i = 0; i < 6; ++i) {
        keyerButton(i)->OnClick = [this, i] { KeyerButtonClick(i); };
        QObject::connect(keyerButton(i), &QWidget::customContextMenuRequested, this, [this] { CWMessages1Click(); });
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray pb = i < 3 ? QByteArray("PB") + QByteArray::number(i + 1) + ';' : QByteArray("PB0;");
        RadioKeyerButtons[size_t(i)]->OnClick = [this, pb] { send(pb); };
    }
    Button241->OnClick = [this] { Button241Click(); };
    SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
    SpinEdit1->OnExit = [this] { SpinEdit1Exit(); };
    TrackBar10->OnChange = [this] { TrackBar10Change(); };
    Button194->OnClick = [this] { Button194Click(); };
    Edit18->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
    Edit18->OnChange = [this] { Edit18Change(); };
    BitBtn12->OnClick = [this] { BitBtn12Click(); };

    // The "CW Keyer" menu shares its items with "ShortCuts": one action each,
    // so every shortcut belongs to exactly one action.
    QMenu* menu = menuBar()->addMenu(QStringLiteral("CW Keyer"));
    menu->setObjectName(QStringLiteral("CWKeyer1"));
    const std::pair<const char*, std::function<void()>> items[] = {
        {"wpmUp1", [this] { wpmUp1Click(); }},
        {"wpmDown1", [this] { wpmDown1Click(); }},
        {"Exchange", [this] { Button194Click(); }},
        {"MSG11", [this] { keyerButton(0)->click(); }},
        {"MSG21", [this] { keyerButton(1)->click(); }},
        {"MSG31", [this] { keyerButton(2)->click(); }},
        {"MSG41", [this] { keyerButton(3)->click(); }},
        {"MSG51", [this] { keyerButton(4)->click(); }},
        {"MSG61", [this] { keyerButton(5)->click(); }},
        {"TypeAhead1", {}},
    };
    for (const auto& [name, handler] : items) {
        QAction* a = panelAction(QString::fromLatin1(name));
        menu->addAction(a);
        if (handler) {
            QObject::connect(a, &QAction::triggered, this, [h = handler] { h(); });
            a->setEnabled(true);  // built now
        }
    }
    menu->addSeparator();
    CWMessages1 = menu->addAction(QStringLiteral("Set CW Messages && Functions"));
    CWMessages1->setObjectName(QStringLiteral("CWMessages1"));
    QObject::connect(CWMessages1, &QAction::triggered, this, [this] { CWMessages1Click(); });
}

void TPktForm1::chainTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// ---- sending ---------------------------------------------------------------------

bool TPktForm1::sendKeyer(const QString& text) {
    for (const std::string& cmd : tools::KeyerCommands(text.toLatin1().toStdString()))
        if (!send(QByteArray::fromStdString(cmd))) return false;
    return true;
}

// ---- Morse keyboard --------------------------------------------------------------

void TPktForm1::Memo5Change() {
    bool ok = ComPort1->writeStr(QByteArray("AI0;"));
    if (!state.AutoInfoOn) Timer1->setEnabled(false);
    const QString character = Memo5->text().right(1).toUpper();
    Edit4->setText(character);
    Memo11->setText(QString(tools::kKeyerPiece - 1, QLatin1Char(' ')));
    if (ok && !character.isEmpty())
        for (const std::string& cmd : tools::KeyerCommands(character.toLatin1().toStdString()))
            ok = ok && ComPort1->writeStr(QByteArray::fromStdString(cmd));
    if (ok) ok = !state.AutoInfoOn || ComPort1->writeStr(QByteArray("AI2;"));
    if (!state.AutoInfoOn) Timer1->setEnabled(true);
    if (!ok) sendQuiet("PB0;");
}

// Backspace would take back what has already been keyed: it types the
// character 20 instead.
void TPktForm1::Memo5KeyPress(QChar& key) {
    if (key != QChar(char16_t(8))) return;
    key = QChar();
    Memo5->moveCursor(QTextCursor::End);
    Memo5->insertPlainText(QString(QChar(char16_t(20))));
}

// ---- type-ahead ------------------------------------------------------------------

void TPktForm1::Memo7Change() {
    const int length = Memo7->text().trimmed().size();
    if (length < 63) colour(Memo7, "white");
    else if (length <= 68) colour(Memo7, "yellow");
    else if (length <= 90) colour(Memo7, "red");
    if (Memo7->text().size() > tools::kTypeAheadMax) {
        Memo7->setText(Memo7->text().left(tools::kTypeAheadMax)); // runs this handler again
        Memo7->moveCursor(QTextCursor::End);
    }
}

void TPktForm1::Button148Click() {
    const QString text = Memo7->text().trimmed();
    Edit20->setText(text);
    Edit20->setVisible(!text.isEmpty());
    if (text.size() > tools::kTypeAheadMax &&
        station_.dialogs.yesNo({}, QString::fromLatin1(kTooMany), zent::DialogButton::Yes)) {
        Memo7->setText(Memo7->text().left(tools::kTypeAheadMax));
        return;
    }
    for (const std::string& cmd : tools::TypeAheadCommands(text.toLatin1().toStdString()))
        if (!send(QByteArray::fromStdString(cmd))) return;
    station_.clock.processMessages();
    Memo7->clear();
}

void TPktForm1::Button198Click() { Memo7->setText(Memo7->text().chopped(Memo7->text().isEmpty() ? 0 : 1)); }

// ---- message lines and keyer memories --------------------------------------------

void TPktForm1::MessageLineClick(zent::Edit* line) {
    if (line->text().size() > tools::kKeyerPiece) colour(line, "red");
    sendKeyer(line->text());
}

void TPktForm1::MessageLineChange(zent::Edit* line) {
    colour(line, line->text().size() > tools::kKeyerPiece ? "red" : "white");
}

void TPktForm1::KeyerButtonClick(int index) {
    if (!windows_.zentControl) return;
    const QString message = windows_.zentControl->edit(index + 1)->text();
    if (message == QLatin1String("EMPTY")) return;
    if (sendKeyer(message)) station_.clock.pause(25);
}

void TPktForm1::CWMessages1Click() {
    TzentControl* keyer = windows_.zentControl;
    if (!keyer) return;
    keyer->MainPage->setActivePageIndex(0);
    keyer->show();
    keyer->raise();
}

void TPktForm1::Button241Click() { station_.dialogs.information({}, QString::fromLatin1(kHints)); }

// ---- speed and sidetone ------------------------------------------------------------

void TPktForm1::SpinEdit1Change() {
    const auto command = tools::KeyerSpeedCommand(SpinEdit1->value());
    if (!command) return;
    Say(QString::number(SpinEdit1->value()) + QStringLiteral(" words per minute"));
    station_.clock.pause(500);
    send(QByteArray::fromStdString(*command));
}

// Leaving the box asks the radio for its speed (the answer shows it).
void TPktForm1::SpinEdit1Exit() { sendQuiet("KS;"); }

void TPktForm1::wpmUp1Click() {
    if (SpinEdit1->value() < 60) SpinEdit1->setValue(SpinEdit1->value() + 1);
}

void TPktForm1::wpmDown1Click() {
    if (SpinEdit1->value() > 10) SpinEdit1->setValue(SpinEdit1->value() - 1);
}

void TPktForm1::TrackBar10Change() {
    const int p = TrackBar10->position();
    if (p < 0 || p > 9) return;
    const QByteArray cmd = "EX0130000" + QByteArray::number(p) + ';';
    if (send(cmd) && send(cmd)) station_.clock.pause(16);
}

// ---- exchange ----------------------------------------------------------------------

void TPktForm1::Button194Click() {
    const int serial = SpinEdit3->value() + 1;
    const std::string text = tools::ExchangeText(Edit18->text().toUpper().toLatin1().toStdString(), serial);
    if (!sendKeyer(QString::fromLatin1(text))) return;
    SpinEdit3->setValue(serial);
}

void TPktForm1::Edit18Change() {
    if (Edit18->text().size() <= kExchangeMax) return;
    Edit18->setText(Edit18->text().left(kExchangeMax));
    station_.dialogs.showMessage(QString::fromLatin1(kExchangeTooLong));
}

// ---- CW auto-tune ------------------------------------------------------------------

// With packet-cluster tuning on, the radio leaves it for the tuning and goes back.
void TPktForm1::BitBtn12Click() {
    auto* ritXit = findChild<QGroupBox*>(QStringLiteral("GroupBox6"));
    auto* phone = findChild<QGroupBox*>(QStringLiteral("GroupBox3"));
    if (!state.PctOn) {
        if (send("CA1;")) station_.clock.pause(10);
        return;
    }
    if (!send("CM0;")) return;
    if (ritXit) {
        ritXit->setEnabled(true);
        ritXit->setTitle(QStringLiteral("RIT/XIT"));
    }
    Label44->setCaption(QString());
    if (!send("CA1;")) return;
    station_.clock.pause(1000);
    Button36->setCaption(QStringLiteral("PCT ON"));
    if (!send("CM1;")) return;
    if (phone) phone->setEnabled(false);
    Label44->setCaption(QString());
    if (ritXit) ritXit->setTitle(QStringLiteral("RIT Disabled"));
}

} // namespace radio
