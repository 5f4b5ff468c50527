#include "Shells.h"

#include "AnsiText.h"
#include "FileNames.h"
#include "QORpktMain.h"
#include "QORpktMenu.h"
#include "Station.h"
#include "Windows.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace radio {

namespace {

zent::TrackBar* menuSlider(const char* name, const char* caption, int max, QWidget* parent) {
    auto* t = new zent::TrackBar(QString::fromLatin1(name), parent);
    t->setOrientation(Qt::Horizontal);
    t->setRange(0, max);
    t->setToolTip(QString::fromLatin1(caption));
    t->setAccessibleName(QString::fromLatin1(caption));
    return t;
}

zent::RadioGroup* menuGroup(const char* name, const char* caption, const QStringList& items, QWidget* parent) {
    auto* g = new zent::RadioGroup(QString::fromLatin1(name), parent);
    g->setCaption(QString::fromLatin1(caption));
    g->setItems(items);
    g->setColumns(int(items.size()));
    return g;
}

} // namespace

void WriteMenuMirror(Windows& windows, const char* control, int value) {
    TPktForm1* main = windows.PktForm1;
    if (!main || value < 0) return;
    const std::string command = MenuMirrorCommand(main->state.RadioType, control, value);
    if (!command.empty()) (void)main->ComPort1->writeStr(QByteArray::fromStdString(command));
}

ShellWindow::ShellWindow(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setWindowTitle(caption);
}

// ---- utilities ---------------------------------------------------------------

TzentControl2::TzentControl2(Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("zentControl2"), QStringLiteral("Utilities"), parent), windows_(windows) {
    auto* layout = new QVBoxLayout(this);
    MainPage = new zent::PageControl(QStringLiteral("MainPage"), this);
    const char* pages[] = {"Quick Entry && Acc.", "RX Preferences", "TX Preferences", "  Antennas etc.  ",
                           "Environment", "SKY COMMAND", "Auto Mode"};
    zent::TabSheet* sheets[7];
    for (int i = 0; i < 7; ++i) {
        sheets[i] = new zent::TabSheet(QStringLiteral("TabSheet%1").arg(i + 1), QString::fromLatin1(pages[i]));
        new QVBoxLayout(sheets[i]);
        MainPage->addSheet(sheets[i]);
    }
    CheckBox9 = new zent::CheckBox(QStringLiteral("CheckBox9"), QStringLiteral("Use External RX Ant"), sheets[3]);
    RadioGroup9 = new zent::RadioGroup(QStringLiteral("RadioGroup9"), sheets[3]);
    RadioGroup9->setCaption(QStringLiteral("Current HF Antenna "));
    RadioGroup9->setItems({QStringLiteral("ANT1"), QStringLiteral("ANT2")});
    sheets[3]->layout()->addWidget(CheckBox9);
    sheets[3]->layout()->addWidget(RadioGroup9);
    buildMenuMirrors(sheets);

    TrackBar3 = new zent::TrackBar(QStringLiteral("TrackBar3"), sheets[4]);
    TrackBar3->setOrientation(Qt::Horizontal);
    TrackBar3->setRange(0, 2000);
    TrackBar3->setTickInterval(100);
    TrackBar3->setTickPosition(QSlider::TicksBelow);
    TrackBar3->setPosition(1000);
    TrackBar3->setToolTip(QStringLiteral("Radio/ZENT Refresh Rate if RTS feature turned off"));
    TrackBar3->OnChange = [this] { TrackBar3Change(); };
    Label12 = new zent::Label(QStringLiteral("Label12"), QStringLiteral("1000"), sheets[4]);
    sheets[4]->layout()->addWidget(new QLabel(QStringLiteral("Radio/ZENT Refresh Rate if RTS feature turned off"), sheets[4]));
    sheets[4]->layout()->addWidget(TrackBar3);
    sheets[4]->layout()->addWidget(Label12);

    CheckBox5 = new zent::CheckBox(QStringLiteral("CheckBox5"), QStringLiteral("Allow Modify"), sheets[6]);
    sheets[6]->layout()->addWidget(CheckBox5);
    layout->addWidget(MainPage);
}

void TzentControl2::buildMenuMirrors(zent::TabSheet* const* sheets) {
    const QStringList ab = {QStringLiteral("A"), QStringLiteral("B")};
    RadioGroup1 = menuGroup("RadioGroup1", "MENU", ab, sheets[0]);
    RadioGroup21 = menuGroup("RadioGroup21", "MENU to Set", ab, sheets[0]);
    RadioGroup1->setItemIndex(0);
    RadioGroup21->setItemIndex(0);
    const QStringList offOn = {QStringLiteral("OFF"), QStringLiteral("10ms"), QStringLiteral("25ms")};
    RadioGroup10 = menuGroup("RadioGroup10", "HF", offOn, sheets[3]);
    RadioGroup11 = menuGroup("RadioGroup11", "50 MHz", offOn, sheets[3]);
    RadioGroup13 = menuGroup("RadioGroup13", "144 MHz", offOn, sheets[3]);
    RadioGroup14 = menuGroup("RadioGroup14", "432 MHz", offOn, sheets[3]);
    RadioGroup15 = menuGroup("RadioGroup15", "1.2 GHz", offOn, sheets[3]);
    RadioGroup12 = menuGroup("RadioGroup12", "Hang Time",
                             {QStringLiteral("OFF"), QStringLiteral("125"), QStringLiteral("250"), QStringLiteral("500")},
                             sheets[1]);
    RadioGroup16 = menuGroup("RadioGroup16", "SP2 Audio Out Config.",
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, sheets[1]);
    RadioGroup17 = menuGroup("RadioGroup17", "FSK Tone", {QStringLiteral("1275"), QStringLiteral("2125")}, sheets[2]);
    RadioGroup18 = menuGroup("RadioGroup18", "Sub-tone Mode", {QStringLiteral("Burst"), QStringLiteral("Cont")}, sheets[2]);
    TrackBar2 = menuSlider("TrackBar2", "Beep level", 9, sheets[1]);
    TrackBar12 = menuSlider("TrackBar12", "Recorder playback volume", 9, sheets[1]);
    TrackBar13 = menuSlider("TrackBar13", "Voice playback volume", 9, sheets[1]);
    TrackBar14 = menuSlider("TrackBar14", "FSK shift", 3, sheets[2]);
    TrackBar15 = menuSlider("TrackBar15", "FM microphone gain", 2, sheets[2]);
    auto box = [](const char* name, const char* caption, QWidget* parent) {
        return new zent::CheckBox(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
    };
    CheckBox7 = box("CheckBox7", "Squelch On", sheets[1]);
    CheckBox8 = box("CheckBox8", "Fine Transmit Power Tuning", sheets[2]);
    CheckBox10 = box("CheckBox10", "Transverter Freq. Display", sheets[3]);
    CheckBox11 = box("CheckBox11", "In-line AT while receiving", sheets[3]);
    CheckBox13 = box("CheckBox13", "FSK Keying Polarity Normal", sheets[2]);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, RadioGroup21}) sheets[0]->layout()->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox7, RadioGroup12, RadioGroup16, TrackBar2, TrackBar12, TrackBar13})
        sheets[1]->layout()->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox8, TrackBar14, CheckBox13, RadioGroup17, RadioGroup18, TrackBar15})
        sheets[2]->layout()->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox10, CheckBox11, RadioGroup10, RadioGroup11, RadioGroup13,
                                                      RadioGroup14, RadioGroup15})
        sheets[3]->layout()->addWidget(w);

    auto slider = [this](zent::TrackBar* t, const char* name) {
        t->OnChange = [this, t, name] { WriteMenuMirror(windows_, name, t->position()); };
    };
    slider(TrackBar2, "TrackBar2");
    slider(TrackBar12, "TrackBar12");
    slider(TrackBar13, "TrackBar13");
    slider(TrackBar14, "TrackBar14");
    slider(TrackBar15, "TrackBar15");
    auto group = [this](zent::RadioGroup* g, const char* name) {
        g->OnClick = [this, g, name] { WriteMenuMirror(windows_, name, g->itemIndex()); };
    };
    group(RadioGroup10, "RadioGroup10");
    group(RadioGroup11, "RadioGroup11");
    group(RadioGroup12, "RadioGroup12");
    group(RadioGroup13, "RadioGroup13");
    group(RadioGroup14, "RadioGroup14");
    group(RadioGroup15, "RadioGroup15");
    group(RadioGroup16, "RadioGroup16");
    group(RadioGroup17, "RadioGroup17");
    group(RadioGroup18, "RadioGroup18");
    auto check = [this](zent::CheckBox* c, const char* name) {
        c->OnClick = [this, c, name] { WriteMenuMirror(windows_, name, c->checked() ? 1 : 0); };
    };
    check(CheckBox7, "CheckBox7");
    check(CheckBox8, "CheckBox8");
    check(CheckBox9, "CheckBox9");
    check(CheckBox10, "CheckBox10");
    check(CheckBox11, "CheckBox11");
    check(CheckBox13, "CheckBox13");
}

void TzentControl2::TrackBar3Change() {
    if (TPktForm1* main = windows_.PktForm1) main->Timer1->setInterval(TrackBar3->position());
    Label12->setCaption(QString::number(TrackBar3->position()));
}

// ---- hint windows ------------------------------------------------------------

TOperatingHintBox::TOperatingHintBox(Station& station, QWidget* parent)
    : ShellWindow(QStringLiteral("OperatingHintBox"), QStringLiteral("Operating Hints"), parent) {
    auto* layout = new QVBoxLayout(this);
    Memo1 = new zent::Memo(QStringLiteral("Memo1"), this);
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    const auto lines = zent::readAnsiLines(station.file(QStringLiteral("Instructions.txt")), 4 * 1024 * 1024);
    if (lines)
        Memo1->setLines(*lines);
    else
        station.dialogs.information({}, QStringLiteral("Instructions file is missing."));
}

THintBox::THintBox(QWidget* parent) : ShellWindow(QStringLiteral("HintBox"), QStringLiteral("HintBox"), parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"), this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
}

// ---- neighbours the answers write into ---------------------------------------

TForm2k0::TForm2k0(QWidget* parent)
    : ShellWindow(QStringLiteral("Form2k0"), QStringLiteral("Importing/Exporting 2k0 Files"), parent) {
    auto* layout = new QHBoxLayout(this);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), this);
    layout->addWidget(ListBox1);
    layout->addWidget(ListBox2);
}

TSHMemory::TSHMemory(QWidget* parent)
    : ShellWindow(QStringLiteral("SHMemory"), QStringLiteral("Spreadsheet Memory Toolkit"), parent) {}

} // namespace radio
