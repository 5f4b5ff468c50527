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

QStringList qItems(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& i : items) out << QString::fromStdString(i);
    return out;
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

// ---- keyer -------------------------------------------------------------------

TzentControl::TzentControl(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("zentControl"), QStringLiteral("Keyer and Memories"), parent),
      station_(station), windows_(windows) {
    auto* layout = new QVBoxLayout(this);
    MainPage = new zent::PageControl(QStringLiteral("MainPage"), this);
    auto* messages = new zent::TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("Keyer Messages"));
    auto* grid = new QGridLayout(messages);
    for (int i = 0; i < 12; ++i) {
        Edits[size_t(i)] = new zent::Edit(QStringLiteral("Edit%1").arg(i + 1), messages);
        grid->addWidget(Edits[size_t(i)], i % 6, i < 6 ? 1 : 0);
    }
    for (int n = 1; n <= 6; ++n) edit(n)->OnChange = [this, n] { EditMessageChange(n); };
    Button6 = new zent::Button(QStringLiteral("Button6"), QStringLiteral("LOAD"), messages);
    Button6->OnClick = [this] { Button6Click(); };
    grid->addWidget(Button6, 6, 1);
    TrackBar1 = menuSlider("TrackBar1", "Sidetone level", 9, messages);
    ListBox8 = new zent::ListBox(QStringLiteral("ListBox8"), messages);
    ListBox8->setItems(qItems(KeyerPitchItems()));
    ListBox8->setAccessibleName(QStringLiteral("CW pitch, Hz"));
    ListBox9 = new zent::ListBox(QStringLiteral("ListBox9"), messages);
    ListBox9->setItems(qItems(KeyerWeightItems()));
    ListBox9->setAccessibleName(QStringLiteral("Dot dash weight"));
    RadioGroup4 = menuGroup("RadioGroup4", "Bug Key Mode", {QStringLiteral("OFF"), QStringLiteral("ON")}, messages);
    RadioGroup5 = menuGroup("RadioGroup5", "Auto CW TX", {QStringLiteral("OFF"), QStringLiteral("ON")}, messages);
    ListBox8->setMaximumHeight(90);
    ListBox9->setMaximumHeight(90);
    grid->addWidget(TrackBar1, 7, 0, 1, 2);
    grid->addWidget(ListBox8, 8, 0);
    grid->addWidget(ListBox9, 8, 1);
    grid->addWidget(RadioGroup4, 9, 0);
    grid->addWidget(RadioGroup5, 9, 1);
    TrackBar1->OnChange = [this] { WriteMenuMirror(windows_, "KeyerTrackBar1", TrackBar1->position()); };
    RadioGroup4->OnClick = [this] { WriteMenuMirror(windows_, "KeyerRadioGroup4", RadioGroup4->itemIndex()); };
    RadioGroup5->OnClick = [this] { WriteMenuMirror(windows_, "KeyerRadioGroup5", RadioGroup5->itemIndex()); };
    MainPage->addSheet(messages);
    MainPage->addSheet(new zent::TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Internal Memories")));
    layout->addWidget(MainPage);
}

void TzentControl::Button6Click() {
    const QString path = station_.file(QStringLiteral("ZENTcw.cfg"));
    QStringList lines;
    if (QFileInfo::exists(path)) {
        const auto read = zent::readAnsiLines(path, 64 * 1024);
        if (!read) {
            station_.dialogs.error({}, QStringLiteral("Cannot read %1").arg(path));
            return;
        }
        lines = *read;
    }
    for (int i = 0; i < 12; ++i) Edits[size_t(i)]->setText(i < lines.size() ? lines[i] : QString());
    if (TPktForm1* main = windows_.PktForm1)
        for (int n = 0; n < 6; ++n) main->keyerButton(n)->setCaption(Edits[size_t(6 + n)]->text().left(8));
}

void TzentControl::EditMessageChange(int n) {
    zent::Edit* e = edit(n);
    if (e->text().size() > kMessageLength) {
        e->setStyleSheet(QStringLiteral("background: red"));
        e->setText(e->text().left(kMessageLength)); // runs this handler again with the cut text
        return;
    }
    if (TPktForm1* main = windows_.PktForm1) main->keyerButton(n - 1)->setToolTip(e->text());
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

TCapture::TCapture(QWidget* parent)
    : ShellWindow(QStringLiteral("Capture"), QStringLiteral("Settings Capture / Satellite Facilities"), parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"), this);
    Label2 = new zent::Label(QStringLiteral("Label2"), this);
    Edit3 = new zent::Edit(QStringLiteral("Edit3"), this);
    Edit3->hide();
    layout->addWidget(Label1);
    layout->addWidget(Label2);
}

TSlideRuleFm::TSlideRuleFm(QWidget* parent)
    : ShellWindow(QStringLiteral("SlideRuleFm"), QStringLiteral("Slide Rule"), parent) {
    auto* layout = new QVBoxLayout(this);
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setItems({"160", "80", "40", "30", "20", "17", "15", "12", "10", "6"});
    RadioGroup1->setColumns(10);
    TrackBar1 = new zent::TrackBar(QStringLiteral("TrackBar1"), this);
    TrackBar1->setOrientation(Qt::Horizontal);
    layout->addWidget(RadioGroup1);
    layout->addWidget(TrackBar1);
}

TSHMemory::TSHMemory(QWidget* parent)
    : ShellWindow(QStringLiteral("SHMemory"), QStringLiteral("Spreadsheet Memory Toolkit"), parent) {}

} // namespace radio
