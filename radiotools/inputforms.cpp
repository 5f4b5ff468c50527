/*
 * Builds a tool window with a page for the keyer and a page for the radio's memory channels, and
 * sends what is set there through ToolLink. Keyer settings go out as soon as a control changes,
 * while the six messages and their names are kept in a file and passed to the link as button hints
 * and captions. On the memory page the controls adjust one another, and a channel is written only
 * after Button3Click has asked the radio for its present contents. The answer leads to
 * writeChannel, which asks the operator, builds the record, checks it and sends it. Commands other
 * than the read requests of Button3Click pass through send, which drops empty ones.
 */
#include "inputforms.h"

#include "AnsiText.h"
#include "Clock.h"
#include "Dialogs.h"
#include "KeyerSettings.h"
#include "Accessibility.h"
#include "QORpktMenu.h"
#include "ToolLink.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace radiotools {

namespace {

QStringList qItems(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& i : items) out << QString::fromStdString(i);
    return out;
}

// The same conversion for fixed tables of C strings; N is deduced, so a table can grow without a
// change here.
template <size_t N>
QStringList qItems(const std::array<const char*, N>& items) {
    QStringList out;
    for (const char* i : items) out << QString::fromLatin1(i);
    return out;
}

// The entry order matters: OFF is index 0 and ON is index 1, and menuSetting passes that index on
// as the value. No entry is chosen here.
zent::RadioGroup* offOn(const char* name, const char* caption, QWidget* parent) {
    auto* g = new zent::RadioGroup(QString::fromLatin1(name), parent);
    g->setCaption(QString::fromLatin1(caption));
    g->setItems({QStringLiteral("OFF"), QStringLiteral("ON")});
    g->setColumns(2);
    return g;
}

// The caption becomes just the accessible name. A visible label, where one is wanted, is added by
// the caller.
zent::ListBox* list(const char* name, const QStringList& items, const char* caption, QWidget* parent) {
    auto* l = new zent::ListBox(QString::fromLatin1(name), parent);
    l->setItems(items);
    l->setAccessibleName(QString::fromLatin1(caption));
    l->setMaximumHeight(80);
    return l;
}

// The scroll area takes ownership of the page, and the layout that receives the area takes
// ownership of that in turn. Without setWidgetResizable the page would keep its own size instead
// of filling the tab.
QWidget* scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The list of the selected entry's index, -1 while the list is hidden.
int chosen(const zent::ListBox* l) { return l->itemIndex(); }

} // namespace

// Both pages are built here, and their handlers use link_ and dialogs_ by reference, so both
// objects must outlive the window.
TzentControl::TzentControl(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), link_(link), dialogs_(dialogs) {
    setObjectName(QStringLiteral("zentControl"));
    setWindowTitle(QStringLiteral("Keyer and Internal Memory Management"));
    auto* layout = new QVBoxLayout(this);
    MainPage = new zent::PageControl(QStringLiteral("MainPage"), this);
    auto* keyers = new zent::TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("Keyers"));
    (new QVBoxLayout(keyers))->addWidget(scrolled(buildKeyers()));
    auto* memory = new zent::TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Internal Memory"));
    (new QVBoxLayout(memory))->addWidget(scrolled(buildMemory()));
    MainPage->addSheet(keyers);
    MainPage->addSheet(memory);
    // A page kept for facilities still to come: its tab is never shown.
    TabSheet3 = new zent::TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Satellites && Repeater"));
    auto* future = new QVBoxLayout(TabSheet3);
    for (const char* panel : {"Satellites", "Future Feature", "DTMF etc."})
        future->addWidget(new QLabel(QString::fromLatin1(panel), TabSheet3));
    MainPage->addSheet(TabSheet3);
    MainPage->setTabVisible(TabSheet3, false);
    TabSheet3->setEnabled(false);
    layout->addWidget(MainPage);
    Button4 = new zent::Button(QStringLiteral("Button4"), QStringLiteral("Close"), this);
    // Hiding keeps the widgets and what was typed in them for the next time the window is shown.
    Button4->OnClick = [this] { hide(); };
    layout->addWidget(Button4, 0, Qt::AlignRight);
    resize(760, 460);
}

// ---- Keyers ------------------------------------------------------------------------

QWidget* TzentControl::buildKeyers() {
    // The settings controls get their starting positions first and their handlers at the end, so
    // that building the page sends nothing to the radio. A new control should keep that order.
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    auto* messages = new QGroupBox(QStringLiteral("Messages"), page);
    auto* grid = new QGridLayout(messages);
    grid->addWidget(new QLabel(QStringLiteral("Name"), messages), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Message (up to 24 characters / spaces)"), messages), 0, 2);
    for (int i = 0; i < 6; ++i) {
        const QChar letter(QLatin1Char(char('A' + i)));
        auto* name = new zent::Edit(QStringLiteral("Edit%1").arg(i + 7), messages);
        auto* text = new zent::Edit(QStringLiteral("Edit%1").arg(i + 1), messages);
        name->setText(QStringLiteral("empty"));
        text->setText(QStringLiteral("EMPTY"));
        name->setAccessibleName(QStringLiteral("Name %1").arg(letter));
        text->setAccessibleName(QStringLiteral("Message %1").arg(letter));
        // Messages are keyed as capitals.
        text->OnKeyPress = [](QChar& key) { key = key.toUpper(); };
        // Messages take slots 0 to 5 and names slots 6 to 11. Message C, for example, is Edits[2]
        // with the object name Edit3, and its name is Edits[8] with the object name Edit9. LOAD
        // and SAVE rely on this order for the lines of the file.
        Edits[size_t(i)] = text;
        Edits[size_t(i + 6)] = name;
        grid->addWidget(new QLabel(QString(letter), messages), i + 1, 0);
        grid->addWidget(name, i + 1, 1);
        grid->addWidget(text, i + 1, 2);
    }
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(1, 1);
    // Attached after the loop above has put in "EMPTY", so the placeholder text is not passed on
    // as a button hint. Here n counts from 1, unlike the slots of Edits.
    for (int n = 1; n <= 6; ++n) edit(n)->OnChange = [this, n] { EditMessageChange(n); };
    Button6 = new zent::Button(QStringLiteral("Button6"), QStringLiteral("LOAD"), messages);
    Button7 = new zent::Button(QStringLiteral("Button7"), QStringLiteral("SAVE"), messages);
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    auto* files = new QHBoxLayout;
    files->addWidget(Button6);
    files->addWidget(Button7);
    files->addStretch();
    grid->addLayout(files, 7, 1, 1, 2);
    row->addWidget(messages, 3);

    auto* right = new QVBoxLayout;
    auto* settings = new QGroupBox(QStringLiteral("Settings"), page);
    auto* s = new QGridLayout(settings);
    TrackBar1 = new zent::TrackBar(QStringLiteral("TrackBar1"), settings);
    TrackBar1->setRange(0, 9);
    TrackBar1->setPosition(5);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QStringLiteral("Sidetone level, from Off to Max"));
    s->addWidget(new QLabel(QStringLiteral("Sidetone  Off"), settings), 0, 0);
    s->addWidget(TrackBar1, 0, 1);
    s->addWidget(new QLabel(QStringLiteral("Max"), settings), 0, 2);
    RadioGroup4 = offOn("RadioGroup4", "Bug Key Mode", settings);
    RadioGroup5 = offOn("RadioGroup5", "Auto CW TX", settings);
    RadioGroup6 = offOn("RadioGroup6", "SSB to CW Freq", settings);
    auto* groups = new QHBoxLayout;
    groups->addWidget(RadioGroup4);
    groups->addWidget(RadioGroup5);
    groups->addWidget(RadioGroup6);
    s->addLayout(groups, 1, 0, 1, 3);
    ListBox8 = list("ListBox8", qItems(radio::KeyerPitchItems()), "CW RX Pitch", settings);
    ListBox9 = list("ListBox9", qItems(radio::KeyerWeightItems()), "Dot/Dash Ratio", settings);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("CW RX Pitch"), settings), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Dot/Dash Ratio"), settings), 0, 1);
    lists->addWidget(ListBox8, 1, 0);
    lists->addWidget(ListBox9, 1, 1);
    s->addLayout(lists, 2, 0, 1, 3);
    TrackBar3 = new zent::TrackBar(QStringLiteral("TrackBar3"), settings);
    // The position goes to BreakInCommand as it is, from 0 at the Full end to 1000 at the Semi-BK
    // end. Keys and page clicks move it by 50, in line with the tick marks.
    TrackBar3->setRange(0, 1000);
    TrackBar3->setTickInterval(50);
    TrackBar3->setSingleStep(50);
    TrackBar3->setPageStep(50);
    TrackBar3->setTickPosition(QSlider::TicksBelow);
    TrackBar3->setPosition(400);
    TrackBar3->setToolTip(QStringLiteral("CW Break-In delay, from Full to Semi-BK"));
    s->addWidget(new QLabel(QStringLiteral("CW Break-In  Full"), settings), 3, 0);
    s->addWidget(TrackBar3, 3, 1);
    s->addWidget(new QLabel(QStringLiteral("Semi-BK"), settings), 3, 2);
    right->addWidget(settings);

    auto* memories = new QGroupBox(QStringLiteral("Internal TS2000 CW Memory"), page);
    auto* m = new QHBoxLayout(memories);
    RadioGroup3 = new zent::RadioGroup(QStringLiteral("RadioGroup3"), memories);
    RadioGroup3->setCaption(QStringLiteral("CW Memory"));
    RadioGroup3->setItems({QStringLiteral("MEM 1"), QStringLiteral("MEM 2"), QStringLiteral("MEM 3")});
    RadioGroup3->setColumns(3);
    RadioGroup3->setItemIndex(0);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Record"), memories);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Stop"), memories);
    m->addWidget(RadioGroup3);
    m->addWidget(Button1);
    m->addWidget(Button2);
    right->addWidget(memories);
    // The voice keyer has a window of its own; this button does nothing here.
    auto* voiceKeyer = new QGroupBox(QStringLiteral("VOICE KEYER"), page);
    auto* vk = new QHBoxLayout(voiceKeyer);
    Button5 = new zent::Button(QStringLiteral("Button5"), QStringLiteral("Open"), voiceKeyer);
    Button5->setAccessibleName(QStringLiteral("VOICE KEYER Open"));
    vk->addWidget(Button5);
    vk->addStretch();
    right->addWidget(voiceKeyer);
    right->addStretch();
    row->addLayout(right, 2);

    // The last argument is the pause in milliseconds that send makes after a successful write, so
    // that a slider being moved does not send its commands back to back.
    TrackBar1->OnChange = [this] { menuSetting("KeyerTrackBar1", TrackBar1->position(), 16); };
    RadioGroup4->OnClick = [this] { menuSetting("KeyerRadioGroup4", RadioGroup4->itemIndex()); };
    RadioGroup5->OnClick = [this] { menuSetting("KeyerRadioGroup5", RadioGroup5->itemIndex()); };
    RadioGroup6->OnClick = [this] { menuSetting("KeyerRadioGroup6", RadioGroup6->itemIndex(), 16); };
    ListBox8->OnClick = [this] { listSetting("KeyerListBox8", ListBox8->itemIndex()); };
    ListBox9->OnClick = [this] { listSetting("KeyerListBox9", ListBox9->itemIndex()); };
    TrackBar3->OnChange = [this] { send(BreakInCommand(TrackBar3->position()), 15); };
    // Number 0 is used for Stop by the button below, so the entry index is raised by one: MEM 2
    // has index 1 and is recorded with CwMemoryCommand(2). With no entry chosen nothing is sent.
    Button1->OnClick = [this] {
        if (RadioGroup3->itemIndex() >= 0) send(CwMemoryCommand(RadioGroup3->itemIndex() + 1));
    };
    Button2->OnClick = [this] { send(CwMemoryCommand(0)); };
    return page;
}

// An empty command means there is nothing to send, so callers can pass on a builder's result
// unchecked. The pause follows only a write that succeeded. A failed write is not reported from
// here, so a caller that must tell the operator has to call writeStr itself, as Button3Click does.
void TzentControl::send(const std::string& cmd, int pauseMs) {
    if (cmd.empty()) return;
    if (link_.writeStr(QByteArray::fromStdString(cmd)) && pauseMs > 0) link_.clock().pause(pauseMs);
}

// A negative value means that no entry is chosen and is dropped. The control name and the radio
// type together are what MenuMirrorCommand gets to build the command from, so the name must be
// passed exactly as that function knows it.
void TzentControl::menuSetting(const char* control, int value, int pauseMs) {
    if (value < 0) return;
    send(radio::MenuMirrorCommand(link_.radioType(), control, value), pauseMs);
}

// The lists write their entry's index with two digits.
void TzentControl::listSetting(const char* control, int index) {
    // An index of -1, no entry chosen, must stop here, before it is formatted as a number. Index 7
    // is written as "07" and index 12 as "12".
    if (index < 0) return;
    send(radio::MenuSettingCommand(link_.radioType(), control, QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')).toStdString()));
}

// The file is read and checked in full before a field is touched, so an unreadable or unsuitable
// file leaves the form as it was. A file that does not exist is no error: lines stays empty and
// all twelve fields are blanked.
void TzentControl::Button6Click() {
    const QString path = link_.stationFile(QStringLiteral("ZENTcw.cfg"));
    QStringList lines;
    if (QFileInfo::exists(path)) {
        // The second argument limits the read to 64 KiB, far more than twelve short lines need.
        const auto read = zent::readAnsiLines(path, 64 * 1024);
        if (!read) {
            dialogs_.error({}, QStringLiteral("Cannot read %1: nothing loaded.").arg(path));
            return;
        }
        std::vector<std::string> raw;
        for (const QString& l : *read) raw.push_back(l.toStdString());
        if (const auto problem = KeyerFileProblem(raw)) {
            dialogs_.error({}, QStringLiteral("%1 is not a keyer file (%2): nothing loaded.")
                                   .arg(path, QString::fromStdString(*problem)));
            return;
        }
        lines = *read;
    }
    // The names first, so that the captions are set when the messages set the hints.
    for (int i = 6; i < 12; ++i) Edits[size_t(i)]->setText(i < lines.size() ? lines[i] : QString());
    // Setting a message runs EditMessageChange, which cuts it to kMessageLength and passes it on
    // as the hint. Lines that a short file lacks become blank fields.
    for (int i = 0; i < 6; ++i) Edits[size_t(i)]->setText(i < lines.size() ? lines[i] : QString());
    // The name fields have no change handler of their own in buildKeyers, so the captions are
    // passed on here, after loading. Only the first 8 characters go out: "Field Day CQ" becomes
    // "Field Da".
    for (int n = 0; n < 6; ++n) link_.setKeyerButtonCaption(n, Edits[size_t(6 + n)]->text().left(8));
}

// Writes the fields in slot order, six messages and then six names, one to a line, which is the
// order Button6Click reads back. A failed write is reported and the fields keep their text.
void TzentControl::Button7Click() {
    QStringList lines;
    for (zent::Edit* e : Edits) lines << e->text();
    const QString path = link_.stationFile(QStringLiteral("ZENTcw.cfg"));
    QString error;
    if (!zent::writeAnsiLines(path, lines, &error))
        dialogs_.error({}, QStringLiteral("Cannot write %1: %2").arg(path, error));
}

// Keeps message n, counted from 1, within kMessageLength and passes it on as the hint of button n
// - 1.
void TzentControl::EditMessageChange(int n) {
    zent::Edit* e = edit(n);
    if (e->text().size() > kMessageLength) {
        e->setStyleSheet(QStringLiteral("background: red"));
        e->setText(e->text().left(kMessageLength)); // runs this handler again with the cut text
        // The nested run has already seen the cut text, which is no longer too long, and has
        // passed on the hint. Going on from here would only do that a second time.
        return;
    }
    e->setStyleSheet(QString());
    link_.setKeyerButtonHint(n - 1, e->text());
}

// ---- Internal Memory -------------------------------------------------------------------

QWidget* TzentControl::buildMemory() {
    // Handlers are attached after the widgets they touch exist: Edit18Change needs Label20, for
    // example, and Edit13Change needs Edit15 and Edit16. The first selections are made after that.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* where = new QGroupBox(QStringLiteral("Memory"), page);
    auto* w = new QGridLayout(where);
    SpinEdit2 = new zent::SpinEdit(QStringLiteral("SpinEdit2"), where);
    // The limits allow banks 0 to 2 with channels 0 to 99 in each, and groups 0 to 9 further down.
    SpinEdit2->setMinValue(0);
    SpinEdit2->setMaxValue(2);
    SpinEdit3 = new zent::SpinEdit(QStringLiteral("SpinEdit3"), where);
    SpinEdit3->setMinValue(0);
    SpinEdit3->setMaxValue(99);
    SpinEdit1 = new zent::SpinEdit(QStringLiteral("SpinEdit1"), where);
    SpinEdit1->setMinValue(0);
    SpinEdit1->setMaxValue(9);
    Edit18 = new zent::Edit(QStringLiteral("Edit18"), where);
    Edit18->setToolTip(QStringLiteral("7 characters only!"));
    Edit18->setText(QStringLiteral("Test1"));
    Label20 = new zent::Label(QStringLiteral("Label20"), where);
    CheckBox1 = new zent::CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Lockout"), where);
    CheckBox1->setToolTip(QStringLiteral("Check to not monitor during Memory Scan."));
    CheckBox2 = new zent::CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Reversed"), where);
    w->addWidget(zent::labelFor(QStringLiteral("Bank"), SpinEdit2, where), 0, 0);
    w->addWidget(SpinEdit2, 0, 1);
    w->addWidget(zent::labelFor(QStringLiteral("Memory Channel No."), SpinEdit3, where), 1, 0);
    w->addWidget(SpinEdit3, 1, 1);
    w->addWidget(zent::labelFor(QStringLiteral("Memory Group (0-9)"), SpinEdit1, where), 2, 0);
    w->addWidget(SpinEdit1, 2, 1);
    w->addWidget(zent::labelFor(QStringLiteral("Memory Name"), Edit18, where), 3, 0);
    w->addWidget(Edit18, 3, 1);
    w->addWidget(Label20, 4, 0, 1, 2);
    w->addWidget(CheckBox1, 5, 0);
    w->addWidget(CheckBox2, 5, 1);
    grid->addWidget(where, 0, 0, 2, 1);

    auto* tones = new QWidget(page);
    auto* t = new QVBoxLayout(tones);
    t->setContentsMargins(0, 0, 0, 0);
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), tones);
    RadioGroup1->setCaption(QStringLiteral("Tone/CTCSS/DCSS"));
    RadioGroup1->setItems({QStringLiteral("Off"), QStringLiteral("Tone"), QStringLiteral("CTCSS"), QStringLiteral("DCS")});
    RadioGroup1->setColumns(2);
    const QStringList toneItems = qItems(ToneFrequencies);
    // Tone and CTCSS share one table of frequencies but have a list each, so each keeps its own
    // selection when the operator switches between them. RadioGroup1Click shows the list that
    // applies.
    ListBox1 = list("ListBox1", toneItems, "Tone frequency", tones);
    ListBox2 = list("ListBox2", toneItems, "CTCSS frequency", tones);
    ListBox3 = list("ListBox3", qItems(DcsCodes), "DCS code", tones);
    t->addWidget(RadioGroup1);
    t->addWidget(ListBox1);
    t->addWidget(ListBox2);
    t->addWidget(ListBox3);
    t->addStretch();
    grid->addWidget(tones, 0, 1, 2, 1);

    RadioGroup2 = new zent::RadioGroup(QStringLiteral("RadioGroup2"), page);
    RadioGroup2->setCaption(QStringLiteral("Shift"));
    RadioGroup2->setItems(qItems(kKeyerShiftNames));
    grid->addWidget(RadioGroup2, 0, 2, 2, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("Receive"), page);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* r = new QGridLayout(GroupBox2);
    Edit13 = new zent::Edit(QStringLiteral("Edit13"), GroupBox2);
    Edit13->setText(QStringLiteral("14.195"));
    ListBox4 = list("ListBox4", qItems(kKeyerModeNames), "Mode", GroupBox2);
    ListBox6 = list("ListBox6", qItems(kKeyerStepNames), "Step", GroupBox2);
    Edit15 = new zent::Edit(QStringLiteral("Edit15"), GroupBox2);
    Edit15->setText(QStringLiteral("600"));
    r->addWidget(zent::labelFor(QStringLiteral("RX Freq."), Edit13, GroupBox2), 0, 0);
    r->addWidget(Edit13, 0, 1);
    r->addWidget(zent::labelFor(QStringLiteral("Offset"), Edit15, GroupBox2), 1, 0);
    r->addWidget(Edit15, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("kHz"), GroupBox2), 1, 2);
    r->addWidget(new QLabel(QStringLiteral("Mode"), GroupBox2), 2, 0);
    r->addWidget(ListBox4, 3, 0);
    r->addWidget(new QLabel(QStringLiteral("Step"), GroupBox2), 2, 1);
    r->addWidget(ListBox6, 3, 1, 1, 2);
    grid->addWidget(GroupBox2, 0, 3);

    GroupBox3 = new QGroupBox(QStringLiteral("Transmit"), page);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* x = new QGridLayout(GroupBox3);
    Edit16 = new zent::Edit(QStringLiteral("Edit16"), GroupBox3);
    ListBox5 = list("ListBox5", qItems(kKeyerModeNames), "TX Mode", GroupBox3);
    ListBox7 = list("ListBox7", qItems(kKeyerStepNames), "TX Step", GroupBox3);
    x->addWidget(zent::labelFor(QStringLiteral("TX Freq."), Edit16, GroupBox3), 0, 0);
    x->addWidget(Edit16, 0, 1);
    x->addWidget(ListBox5, 1, 0);
    x->addWidget(ListBox7, 1, 1);
    grid->addWidget(GroupBox3, 1, 3);

    auto* caution = new QLabel(QStringLiteral("Avoid out of band operation by using caution changing settings, "
                                              "especially those involving split and repeater operation."),
                               page);
    caution->setWordWrap(true);
    grid->addWidget(caution, 2, 0, 1, 3);
    Button3 = new zent::Button(QStringLiteral("Button3"), QStringLiteral("Save New Memory Info"), page);
    grid->addWidget(Button3, 2, 3);
    // Hidden from the operator. writeChannel leaves the last command it built in it.
    Edit17 = new zent::Edit(QStringLiteral("Edit17"), page);
    Edit17->hide();

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    ListBox4->OnClick = [this] { ListBox4Click(); };
    ListBox6->OnClick = [this] { ListBox6Click(); };
    Edit13->OnChange = [this] { Edit13Change(); };
    Edit18->OnChange = [this] { Edit18Change(); };
    SpinEdit3->OnChange = [this] { SpinEdit3Change(); };
    Button3->OnClick = [this] { Button3Click(); };

    RadioGroup1->setItemIndex(0);
    RadioGroup2->setItemIndex(0);
    ListBox4->setItemIndex(0);
    ListBox6->setItemIndex(0);
    ListBox5->setItemIndex(0);
    ListBox7->setItemIndex(0);
    // Edit13 got its text before its handler was attached, so the transmit frequency has to be
    // copied by hand this once.
    Edit16->setText(Edit13->text());
    // Called outright so that the transmit mode and the two mode-dependent shift buttons agree
    // with the first mode, whether or not setItemIndex runs the handler. Mode index 0 leaves both
    // buttons disabled.
    ListBox4Click();
    return page;
}

// The kinds follow the order of the entries: 0 Off, 1 Tone, 2 CTCSS, 3 DCS. At most one list is
// visible, and Off hides all three. A changed order of entries needs a change here too.
void TzentControl::RadioGroup1Click() {
    const int kind = RadioGroup1->itemIndex();
    ListBox1->setVisible(kind == 1);
    ListBox2->setVisible(kind == 2);
    ListBox3->setVisible(kind == 3);
}

// Shift entry 1 brings up the transmit group, and entries 2 and 3 bring up the Reversed box.
// Hiding a control does not clear it, so a tick or text set earlier is still there when it comes
// back.
void TzentControl::RadioGroup2Click() {
    const int shift = RadioGroup2->itemIndex();
    GroupBox3->setVisible(shift == 1);
    CheckBox2->setVisible(shift == 2 || shift == 3);
}

// The transmit mode follows the receive mode. Shift entries 2 and 3 can be picked only with mode
// index 3, so a change to the order of kKeyerModeNames would break this test.
void TzentControl::ListBox4Click() {
    ListBox5->setItemIndex(ListBox4->itemIndex());
    const bool fm = ListBox4->itemIndex() == 3;
    RadioGroup2->button(2)->setEnabled(fm);
    RadioGroup2->button(3)->setEnabled(fm);
}

// The link runs one way: the transmit step follows the receive step, but a change to the transmit
// step leaves the receive step alone.
void TzentControl::ListBox6Click() { ListBox7->setItemIndex(ListBox6->itemIndex()); }

void TzentControl::Edit13Change() {
    Edit16->setText(Edit13->text());
    // Any frequency range is accepted while typing; the radio's own range is applied when
    // writeChannel builds the record. Text that does not parse yet, such as a half-typed number,
    // leaves the offset as it is.
    const FreqField f = FreqFieldFromMhz(Edit13->text().toStdString(), zent::kAnyFieldRange);
    if (!f.ok()) return;
    // The field holds the frequency in Hz, so the division gives whole MHz: 14.195 becomes
    // 14195000 and then 14. Where that band has a default offset it replaces the text of Edit15,
    // so an offset of the operator's own has to be entered after the frequency. Where there is
    // none, the old offset stays.
    if (const auto offset = DefaultOffsetKhz(std::stoll(f.field) / 1'000'000, false))
        Edit15->setText(QString::fromStdString(*offset));
}

// This only tells the operator; the text in the field is not cut, and writeChannel passes all of
// it to BuildKeyerChannel. The notice goes away once the name is short enough again.
void TzentControl::Edit18Change() {
    Label20->setCaption(Edit18->text().size() > kNameLength ? QStringLiteral("Only first 7 characters will be saved.")
                                                            : QString());
}

// Each change of channel asks the radio for that channel, with a pause of 25 ms after the write.
// The answer is not read here. A change of bank alone sends nothing, as SpinEdit2 has no handler
// attached.
void TzentControl::SpinEdit3Change() {
    const std::string request = MemoryReadRequest(SpinEdit2->value(), SpinEdit3->value());
    send(request, 25);
}

// Starts from the operating frequency, or from VFO A when that is blank. When both are blank,
// Edit13 keeps the text it had.
void TzentControl::showMemoryPage() {
    QString now = link_.operatingFrequency().trimmed();
    if (now.isEmpty()) now = link_.vfoAFrequency().trimmed();
    // Typed in by the operator, so the offset follows as it does for typing.
    if (!now.isEmpty()) Edit13->setText(now);
    // The page is found by its object name, which must stay the same as the one given in the
    // constructor. If it is not found the window still opens, on the page that was active before.
    if (auto* page = MainPage->findChild<zent::TabSheet*>(QStringLiteral("TabSheet2"))) MainPage->setActivePage(page);
    show();
    activateWindow();
}

// Starts the save but does not finish it: the method returns once the wait has begun, and
// writeChannel or the failure message follows later. An empty request ends it without a message.
void TzentControl::Button3Click() {
    const int bank = SpinEdit2->value();
    const int channel = SpinEdit3->value();
    const std::string request = MemoryReadRequest(bank, channel);
    if (request.empty()) return;
    // The read request is sent twice and both writes must succeed. If the first one fails, the
    // second is not tried and no wait is started.
    if (!link_.writeStr(QByteArray::fromStdString(request)) || !link_.writeStr(QByteArray::fromStdString(request))) {
        dialogs_.error({}, QStringLiteral("The radio's port is closed: nothing written."));
        return;
    }
    // The confirmation shows what this channel holds now, so it waits for
    // the answer that names it.
    wait_.start(link_, bank, channel, [this](const QString& answer) { writeChannel(answer); },
                [this, bank, channel] {
                    // The bank and channel were copied at the click, so the message names the
                    // channel that was asked for even if the form has changed since. Channel 7 of
                    // bank 1 reads "memory 07 of bank 1".
                    dialogs_.error({}, QStringLiteral("The radio did not report memory %1 of bank %2: nothing written.")
                                           .arg(channel, 2, 10, QLatin1Char('0'))
                                           .arg(bank));
                });
}

// Runs when the radio has answered. The operator's yes, the check of the form and the check of the
// finished command come in that order, and failing any of them returns before the send at the end,
// so the radio's channel stays untouched.
void TzentControl::writeChannel(const QString& answer) {
    if (!dialogs_.yesNo({}, QString::fromStdString(ChangeContentsQuestion(answer.toStdString())))) {
        dialogs_.information({}, QStringLiteral("Aborting memory save."));
        return;
    }
    KeyerChannelForm f;
    f.bank = SpinEdit2->value();
    f.channel = SpinEdit3->value();
    f.group = SpinEdit1->value();
    f.freqText = Edit13->text().trimmed().toStdString();
    f.modeIndex = ListBox4->itemIndex();
    f.lockout = CheckBox1->checked();
    f.toneKind = RadioGroup1->itemIndex();
    // The selections of all three lists are handed over together with toneKind.
    f.toneIndex = chosen(ListBox1);
    f.ctcssIndex = chosen(ListBox2);
    f.dcsIndex = chosen(ListBox3);
    f.offsetKhz = Edit15->text().trimmed().toStdString();
    f.reversed = CheckBox2->checked();
    f.shiftIndex = RadioGroup2->itemIndex();
    f.stepIndex = ListBox6->itemIndex();
    // Latin-1 gives one byte per character. Converting straight to a standard string would give
    // UTF-8, where a letter such as é takes two bytes and would upset a length counted in
    // characters.
    f.name = Edit18->text().toLatin1().toStdString();
    const KeyerChannel built = BuildKeyerChannel(f, link_.catRange());
    // The offset is put back on the form before the result is checked, so the operator sees the
    // value that was worked out even when the record is refused.
    Edit15->setText(QString::fromStdString(built.offsetKhz));
    // With mode "4" the handler of the mode list is run again, which brings the transmit mode and
    // the shift buttons into line with the selected mode.
    if (built.channel[MemField::Mode] == "4") ListBox4Click();
    if (!built.ok()) {
        dialogs_.error({}, QString::fromStdString(built.error) + QStringLiteral(" Nothing written."));
        return;
    }
    // A record that was built without error can still be refused here, so both results are
    // checked. The refusal is read only when ok() is false.
    const MwCommand mw = MemoryWriteCommand(built.channel, link_.catRange());
    if (!mw.ok()) {
        dialogs_.error({}, QString::fromStdString(mw.refusal->text()) + QStringLiteral(". Nothing written."));
        return;
    }
    Edit17->setText(QString::fromStdString(mw.command));
    // One write: the radio takes the channel the first time, and a second
    // write would only overwrite it with the same record.
    send(mw.command);
}

} // namespace radiotools
