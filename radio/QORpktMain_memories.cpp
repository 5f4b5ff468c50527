// The Memory tab (one bank of the radio's memory channels, the external
// memories and their scan), the channel box beside the receiver selector and
// the Repeaters tab of the main window.
#include "QORpktMain.h"

#include "AnsiText.h"
#include "CSVUnit.h"
#include "FileNames.h"
#include "GridDump.h"
#include "PrintDevice.h"
#include "QORpktMainUiHelpers.h"
#include "QORpktMemories.h"
#include "SapiMarkup.h"
#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace radio {

namespace {

constexpr int kExtRows = 151;
constexpr int kBankSteps = 101;   // 100 channels, then one step that only finishes
constexpr const char* kExtFile = "zentEMD.cfg";
constexpr const char* kSheetHint = "Select VFO A, B or Sub Radio. Double-Click to go to frequency.";
const char* const kExtHeaders[] = {"Mem#", "Name", "Freq.", "Mode", "MGain", "VOX", "Proc.", "POut"};
const char* const kRepeaterHeaders[] = {"Mem.", "Name", "RX Mhz", "TX Mhz", "Tone", "Mode", " ", "P.Out"};
const char* const kMemoryHeaders[] = {"ChNo.", "Memory", " Freq.", " Mode"};

QByteArray cmd(const std::string& s) { return QByteArray::fromStdString(s); }
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string str(const QString& s) { return s.toStdString(); }

QStringList texts(const char* const* list, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QString::fromLatin1(list[i]);
    return out;
}

GridDump dumpOf(const zent::StringGrid& g) {
    GridDump d(g.colCount(), g.rowCount());
    for (int c = 0; c < d.cols; ++c)
        for (int r = 0; r < d.rows; ++r) d.cell(c, r) = str(g.cells(c, r));
    return d;
}

void fillGrid(zent::StringGrid& g, const GridDump& d) {
    g.setColCount(d.cols);
    g.setRowCount(d.rows);
    for (int c = 0; c < d.cols; ++c)
        for (int r = 0; r < d.rows; ++r) g.setCells(c, r, q(d.cell(c, r)));
}

// A grid dump from a station file (Windows-1252, CR LF or LF); nothing and
// the reason when the file cannot be read or is refused.
std::optional<GridDump> readDump(const QString& path, std::optional<int> rows, QString& error) {
    const auto lines = zent::readAnsiLines(path, 16 * 1024 * 1024);
    if (!lines) {
        error = QStringLiteral("%1 cannot be read (missing, unreadable or too large).").arg(path);
        return std::nullopt;
    }
    std::vector<std::string> raw;
    raw.reserve(size_t(lines->size()));
    for (const QString& l : *lines) raw.push_back(str(l));
    GridDumpRead r = ParseGridDump(raw, rows);
    if (!r.grid) {
        error = QStringLiteral("%1 was not loaded: %2").arg(path, q(r.error));
        return std::nullopt;
    }
    return std::move(*r.grid);
}

bool writeDump(const QString& path, const GridDump& d, QString& error) {
    QStringList lines;
    for (const std::string& l : GridDumpLines(d)) lines << q(l);
    return zent::writeAnsiLines(path, lines, &error);
}

// Runs `onRelease` when the mouse button is released over a grid.
class MouseUpFilter : public QObject {
public:
    MouseUpFilter(QObject* parent, std::function<void()> onRelease) : QObject(parent), f_(std::move(onRelease)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) f_();
        return false;
    }

private:
    std::function<void()> f_;
};

// True when rows 1..n of the memory grid hold channels 00, 01, ... in order.
bool holdsChannelsInOrder(const zent::StringGrid* g, int n) {
    for (int r = 1; r <= n; ++r)
        if (g->cells(0, r).trimmed() != QStringLiteral("%1").arg(r - 1, 2, 10, QLatin1Char('0'))) return false;
    return true;
}

} // namespace

// ---- building -------------------------------------------------------------------------------

void TPktForm1::bindMemories() {
    buildMemoryTab();
    buildRepeaterTab();
    bindMemoryHandlers();
    MakePrintDevice = [] { return std::make_unique<zent::PrinterDevice>(); };
}

void TPktForm1::buildMemoryTab() {
    QWidget* body = tabSheet(4);
    auto label = [body](const char* name, const char* caption) {
        return new zent::Label(QString::fromLatin1(name), QString::fromLatin1(caption), body);
    };
    auto button = [body](const char* name, const char* caption, const char* hint) {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), body);
        if (*hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    auto spin = [body](const char* name, int min, int max, int value, const char* hint) {
        auto* s = new zent::SpinEdit(QString::fromLatin1(name), body);
        s->setMinValue(min);
        s->setMaxValue(max);
        s->setValue(value);
        s->setToolTip(QString::fromLatin1(hint));
        return s;
    };

    // The radio's own channels.
    StringGrid1->setColCount(4);
    StringGrid1->setRowCount(kBankSteps);
    StringGrid1->setFixedCols(0);
    StringGrid1->setToolTip(
        QStringLiteral("Turn off PCT.  Double-click to visit memory channel for Memory Bank 0 only."));
    StringGrid1->setAccessibleName(QStringLiteral("Memory channels"));
    StringGrid1->hide();
    RadioGroup3->setToolTip(QStringLiteral("Memory Bank Number"));
    Button34 = button("Button34", "Load", "Loads selected memory bank. If background is not white, use this button.");
    Button34->setAccessibleName(QStringLiteral("Load memory bank"));
    Panel6 = new QGroupBox(QStringLiteral("Internal Memory"), body);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Button201 = button("Button201", "Print", "Print Memory Bank");
    Button201->setAccessibleName(QStringLiteral("Print memory bank"));
    (new QHBoxLayout(Panel6))->addWidget(Button201);
    Button202 = button("Button202", "Print", "Print Memory Bank");
    Button202->setAccessibleName(QStringLiteral("Print memories"));
    Button251 = button("Button251", "<Reset>", "Reset column spacing");
    CheckBox23 = new zent::CheckBox(QStringLiteral("CheckBox23"), QStringLiteral("Font "), body);
    CheckBox23->setAccessibleName(QStringLiteral("Memory grid font"));
    Button123 = button("Button123", "+", "Larger memory grids");
    Button124 = button("Button124", "-", "Smaller memory grids");
    Button131 = button("Button131", "Start Scan", "Scan Internal Memory");
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), body);
    ListBox1->hide();
    Edit10 = new zent::Edit(QStringLiteral("Edit10"), body);
    Edit10->hide();
    Timer2 = new zent::Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(20);

    // The external memories.
    StringGrid2 = new zent::StringGrid(QStringLiteral("StringGrid2"), body);
    StringGrid2->setColCount(8);
    StringGrid2->setRowCount(kExtRows);
    StringGrid2->setFixedCols(0);
    StringGrid2->setToolTip(QString::fromLatin1(kSheetHint));
    StringGrid2->setAccessibleName(QStringLiteral("External memories"));
    StringGrid2->horizontalHeader()->setSectionsMovable(false);
    RadioGroup7->setCaption(QString());
    RadioGroup7->setToolTip(QStringLiteral("Select Radio to Write To"));
    RadioGroup7->setItemIndex(0);
    CheckBox4 = new zent::CheckBox(QStringLiteral("CheckBox4"), QStringLiteral("Edit A/B"), body);
    CheckBox4->setToolTip(QStringLiteral("A blank in a column leaves the current radio settings unchanged"));
    Button2->setToolTip(QStringLiteral("Load a memory list"));
    Button2->setAccessibleName(QStringLiteral("Load external memories"));
    Button32 = button("Button32", "Save", "Save the current memory");
    Button32->setAccessibleName(QStringLiteral("Save external memories"));
    SpinEdit6 = spin("SpinEdit6", 1, 149, 1, "First row/ memory to scan");
    SpinEdit7 = spin("SpinEdit7", 1, 149, 5, "Last row/memory  to scan.");
    Button33 = button("Button33", "SCAN", "Scan selected external memories");
    SpinEdit5 = spin("SpinEdit5", 1, 20, 10, "Seconds to scan.");
    CheckBox15 = new zent::CheckBox(QStringLiteral("CheckBox15"), QStringLiteral("Seconds"), body);
    CheckBox15->setToolTip(QStringLiteral("Checked=Minutes / Unchecked=Seconds"));
    Label66 = label("Label66", "Starting...");
    Label66->hide();
    Label67 = label("Label67", "Scan Mem#");
    Timer3 = new zent::Timer(QStringLiteral("Timer3"), this);
    Timer3->setInterval(10000);
    ListBox10 = new zent::ListBox(QStringLiteral("ListBox10"), body);
    ListBox10->hide();

    // Panel8 "ZENT Memory VFOs A, B && Sub" holds the external memories' controls.
    Panel8Text->setCaption(QStringLiteral("ZENT Memory VFOs A, B && Sub"));
    auto* p8 = new QGridLayout(Panel8);
    p8->addWidget(Panel8Text, 0, 0, 1, 4);
    p8->addWidget(RadioGroup7, 1, 0, 1, 2);
    p8->addWidget(CheckBox4, 1, 2);
    p8->addWidget(Button2, 2, 0);
    p8->addWidget(Button32, 2, 1);
    p8->addWidget(Label67, 3, 0);
    p8->addWidget(SpinEdit6, 3, 1);
    p8->addWidget(SpinEdit7, 3, 2);
    p8->addWidget(Button33, 3, 3);
    p8->addWidget(SpinEdit5, 4, 1);
    p8->addWidget(CheckBox15, 4, 2);
    p8->addWidget(Label66, 4, 3);
    Button2->show();
    Panel8->show();

    for (QWidget* w : std::initializer_list<QWidget*>{Label92, RadioGroup3, SpinEdit8, StringGrid1, RadioGroup7})
        body->layout()->removeWidget(w);
    auto* tab = new QWidget(body);
    tab->setObjectName(QStringLiteral("MemoryTabBody"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label92, RadioGroup3, Button34, Panel6}) top->addWidget(w);
    left->addLayout(top);
    left->addWidget(StringGrid1, 1);
    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button131, Button202, Button251, CheckBox23, Button123, Button124})
        tools->addWidget(w);
    left->addLayout(tools);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel8);
    right->addWidget(StringGrid2, 1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    tabSheet(4)->layout()->addWidget(tab);

    // The channel box: name, channel and bank.
    Label78 = new zent::Label(QStringLiteral("Label78"), QStringLiteral("----"), GroupBox4);
    SpinEdit8->setMinValue(0);
    SpinEdit8->setMaxValue(99);
    SpinEdit8->setToolTip(QStringLiteral("Memory Bank will not change if channel is empty"));
    SpinEdit8->setAccessibleName(QStringLiteral("Memory channel"));
    if (auto* typing = SpinEdit8->findChild<QLineEdit*>()) typing->setReadOnly(true);
    SpinEdit2 = new zent::SpinEdit(QStringLiteral("SpinEdit2"), GroupBox4);
    SpinEdit2->setMinValue(0);
    SpinEdit2->setMaxValue(2);
    SpinEdit2->setToolTip(QStringLiteral("Bank of the channel box"));
    auto* box = new QHBoxLayout(GroupBox4);
    box->addWidget(Label78);
    box->addWidget(SpinEdit8);
    box->addWidget(SpinEdit2);
    Timer12 = new zent::Timer(QStringLiteral("Timer12"), this);
    Timer12->setInterval(500);

    // Reading order for Tab.
    QWidget::setTabOrder(RadioGroup3, Button34);
    QWidget::setTabOrder(Button34, Button201);
    QWidget::setTabOrder(Button201, StringGrid1);
    QWidget::setTabOrder(StringGrid1, Button131);
    QWidget::setTabOrder(Button131, Button202);
    QWidget::setTabOrder(Button202, Button251);
    QWidget::setTabOrder(Button251, CheckBox23);
    QWidget::setTabOrder(CheckBox23, Button123);
    QWidget::setTabOrder(Button123, Button124);
    QWidget::setTabOrder(Button124, RadioGroup7);
    QWidget::setTabOrder(RadioGroup7, CheckBox4);
    QWidget::setTabOrder(CheckBox4, Button2);
    QWidget::setTabOrder(Button2, Button32);
    QWidget::setTabOrder(Button32, SpinEdit6);
    QWidget::setTabOrder(SpinEdit6, SpinEdit7);
    QWidget::setTabOrder(SpinEdit7, Button33);
    QWidget::setTabOrder(Button33, SpinEdit5);
    QWidget::setTabOrder(SpinEdit5, CheckBox15);
    QWidget::setTabOrder(CheckBox15, StringGrid2);
    QWidget::setTabOrder(SpinEdit8, SpinEdit2);
}

void TPktForm1::buildRepeaterTab() {
    QWidget* body = tabSheet(13);
    auto group = [body](const char* name, const char* caption, const QStringList& items, int columns = 1) {
        auto* g = new zent::RadioGroup(QString::fromLatin1(name), body);
        g->setCaption(QString::fromLatin1(caption));
        g->setItems(items);
        g->setColumns(columns);
        return g;
    };
    auto button = [body](const char* name, const char* caption, const char* hint = "") {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), body);
        if (*hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    StringGrid4->setRowCount(kExtRows);
    StringGrid4->setFixedCols(0);
    StringGrid4->setToolTip(QString::fromLatin1(kSheetHint));
    StringGrid4->setAccessibleName(QStringLiteral("Repeater sheet"));
    RadioGroup26 = group("RadioGroup26", "Write this to:", {"VFO A", "VFO B", "Sub Radio"}, 3);
    RadioGroup27 = group("RadioGroup27", "Repeater Offset", {"Simplex", "+ Plus", "- Minus", "= (Etypes)"}, 2);
    RadioGroup27->setToolTip(QStringLiteral("Remember to select the Control Radio. This is the offset direction."));
    GroupBox19 = new QGroupBox(QStringLiteral("Offset Freq."), body);
    GroupBox19->setObjectName(QStringLiteral("GroupBox19"));
    SpinEdit9 = new zent::SpinEdit(QStringLiteral("SpinEdit9"), GroupBox19);
    SpinEdit9->setMinValue(0);
    SpinEdit9->setMaxValue(59950);
    SpinEdit9->setSingleStep(50);
    SpinEdit9->setValue(600);
    SpinEdit9->setAccessibleName(QStringLiteral("Repeater offset in kHz"));
    Button18 = new zent::Button(QStringLiteral("Button18"), QStringLiteral("kHz"), GroupBox19);
    Button18->setToolTip(QStringLiteral("Reset Offset"));
    auto* offset = new QHBoxLayout(GroupBox19);
    offset->addWidget(SpinEdit9);
    offset->addWidget(Button18);
    RadioGroup21 = group("RadioGroup21", "Tone Function", {"OFF", "ON"}, 2);
    RadioGroup23 = group("RadioGroup23", "Sub-tone Mode", {"Burst", "Continuous"}, 2);
    RadioGroup24 = group("RadioGroup24", "Auto Repeater Offset", {"OFF", "ON"}, 2);
    RadioGroup25 = group("RadioGroup25", "1750 Hz TX Hold", {"OFF", "ON"}, 2);
    RadioGroup28 = group("RadioGroup28", "FM Filter", {"Narrow", "Normal"}, 2);
    RadioGroup28->setToolTip(QStringLiteral("FM Filter Width (Main radio only)"));
    ComboBox12 = new zent::ComboBox(QStringLiteral("ComboBox12"), body);
    ComboBox12->setItems(texts(kToneTexts.data(), kToneCount));
    ComboBox12->setPlaceholderText(QStringLiteral("Select Tone"));
    ComboBox12->setItemIndex(-1);
    ComboBox12->setToolTip(QStringLiteral("Remember to select the Control Radio"));
    ComboBox12->setAccessibleName(QStringLiteral("Select Tone"));
    Button213 = button("Button213", "Load");
    Button213->setAccessibleName(QStringLiteral("Load repeater file"));
    Button214 = button("Button214", "Save");
    Button214->setAccessibleName(QStringLiteral("Save repeater file"));
    Button215 = button("Button215", "Import CSV");
    Button216 = button("Button216", "Search>");
    Edit21 = new zent::Edit(QStringLiteral("Edit21"), body);
    Edit21->setToolTip(QStringLiteral("Text to search for (a whole cell)"));
    Button217 = button("Button217", "SORT on Field # >");
    SpinEdit4 = new zent::SpinEdit(QStringLiteral("SpinEdit4"), body);
    SpinEdit4->setMinValue(0);
    SpinEdit4->setMaxValue(7);
    SpinEdit4->setToolTip(QStringLiteral("Column number to sort on"));
    CheckBox40 = new zent::CheckBox(QStringLiteral("CheckBox40"), QStringLiteral("Edit Spreadsheet"), body);
    CheckBox40->setToolTip(QStringLiteral("A blank in a column leaves the current radio settings unchanged"));

    auto* page = new QWidget(body);
    page->setObjectName(QStringLiteral("RepeaterTabBody"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* title = new zent::Label(QStringLiteral("FmRepeatersTitle"), QStringLiteral("FM Repeaters"), page);
    v->addWidget(title);
    auto* row1 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup26, RadioGroup27, GroupBox19, ComboBox12}) row1->addWidget(w);
    v->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup21, RadioGroup23, RadioGroup24, RadioGroup25, RadioGroup28})
        row2->addWidget(w);
    v->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Button213, Button214, Button215, Button216, Edit21, Button217, SpinEdit4,
                                                      CheckBox40})
        row3->addWidget(w);
    v->addLayout(row3);
    static_cast<QBoxLayout*>(tabSheet(13)->layout())->insertWidget(0, page);
    static_cast<QBoxLayout*>(tabSheet(13)->layout())->setStretchFactor(StringGrid4, 1);

    QWidget* order[] = {RadioGroup26, RadioGroup27, SpinEdit9, Button18, ComboBox12, RadioGroup21, RadioGroup23,
                        RadioGroup24, RadioGroup25, RadioGroup28, Button213, Button214, Button215, Button216,
                        Edit21, Button217, SpinEdit4, CheckBox40, StringGrid4};
    for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void TPktForm1::bindMemoryHandlers() {
    Button34->OnClick = [this] { Button34Click(); };
    Timer2->OnTimer = [this] { Button34Click(); };
    CMemoryPacket.setOnPacket([this](const QByteArray& a) { CMemoryPacketPacket(a); });
    RadioGroup3->OnClick = [this] { RadioGroup3Click(); };
    StringGrid1->OnDblClick = [this] { StringGrid1DblClick(); };
    SpinEdit8->OnChange = [this] { SpinEdit8Change(); };
    SpinEdit2->OnChange = [this] { SpinEdit2Change(); };
    Timer12->OnTimer = [this] { Timer12Timer(); };
    Button131->OnClick = [this] { Button131Click(); };
    Button201->OnClick = [this] { Button201Click(); };
    Button202->OnClick = [this] { Button202Click(); };
    Button251->OnClick = [this] { Button251Click(); };
    CheckBox23->OnClick = [this] { CheckBox23Click(); };
    Button123->OnClick = [this] { ScaleMemoryGrid(1.1); };
    Button124->OnClick = [this] { ScaleMemoryGrid(0.9); };
    Button2->OnClick = [this] { Button2Click(); };
    Button32->OnClick = [this] { Button32Click(); };
    StringGrid2->OnDblClick = [this] { StringGrid2DblClick(); };
    Button33->OnClick = [this] { Button33Click(); };
    Timer3->OnTimer = [this] { Timer3Timer(); };
    SpinEdit5->OnChange = [this] { SpinEdit5Change(); };
    CheckBox15->OnClick = [this] { CheckBox15Click(); };
    RadioGroup7->OnClick = [this] { RadioGroup7Click(); };
    CheckBox4->OnClick = [this] { StringGrid2->setEditing(CheckBox4->checked()); };
    StringGrid4->OnDblClick = [this] { StringGrid4DblClick(); };
    Button18->OnClick = [this] { Button18Click(); };
    Button213->OnClick = [this] { Button213Click(); };
    Button214->OnClick = [this] { Button214Click(); };
    Button215->OnClick = [this] { CSVfiles1Click(); };
    Button216->OnClick = [this] { Button216Click(); };
    Edit21->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            Button216->click();
        }
    };
    Button217->OnClick = [this] { Button217Click(); };
    CheckBox40->OnClick = [this] { StringGrid4->setEditing(CheckBox40->checked()); };
    ComboBox12->OnChange = [this] { ComboBox12Change(); };
    RadioGroup26->OnClick = [this] { RadioGroup26Click(); };
    for (zent::RadioGroup* g : {RadioGroup21, RadioGroup23, RadioGroup24, RadioGroup25, RadioGroup27, RadioGroup28})
        g->OnClick = [this, g] { RadioGroupRepeaterClick(g); };

    // A selected cell shows in the window title and the grid's hint until the mouse lets go.
    for (zent::StringGrid* g : {StringGrid1, StringGrid2, StringGrid4}) {
        g->OnSelectCell = [this, g](int col, int row, bool&) {
            const QString text = g->cells(col, row);
            setWindowTitle(text);
            g->setToolTip(text);
        };
        if (g != StringGrid4)
            g->viewport()->installEventFilter(
                new MouseUpFilter(g, [this] { setWindowTitle(QString::fromLatin1(kMainTitle)); }));
    }

    // Tabs: the Memory tab reads a bank when it has none; the Repeaters tab
    // asks for the offset. Only a page the operator can see counts (hiding
    // tabs while the window is made moves the current page too).
    QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (!isVisible()) return;
        if (PageControl1->currentWidget() == tabSheet(4)) TabSheet4Show();
        else if (PageControl1->currentWidget() == tabSheet(13)) TabSheet13Show();
    });

    // Menu items.
    QObject::connect(panelAction(QStringLiteral("IncrementChannelNumber1")), &QAction::triggered, this,
                     [this] { IncrementChannelNumber1Click(); });
    QObject::connect(panelAction(QStringLiteral("DecrementChannelNumber1")), &QAction::triggered, this,
                     [this] { DecrementChannelNumber1Click(); });
    QObject::connect(CSVfiles1, &QAction::triggered, this, [this] { CSVfiles1Click(); });
    for (const char* built : {"IncrementChannelNumber1", "DecrementChannelNumber1"})
        panelAction(QString::fromLatin1(built))->setEnabled(true);
    CSVfiles1->setEnabled(true);
    QMenu* memories = menuBar()->addMenu(QStringLiteral("&Memories"));
    auto item = [this, memories](const char* name, const char* caption, std::function<void()> f) {
        QAction* a = memories->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
        return a;
    };
    auto openMemoryTab = [this] { PageControl1->setCurrentWidget(tabSheet(4)); };
    item("ViewInternalMemory1", "View / Select Internal Memory", openMemoryTab);
    item("IntMemory1", "Set Internal Memory", [this] {
        if (TzentControl* k = windows_.zentControl) k->showMemoryPage();
    });
    item("ExtlMemory1", "Set/View External Memory", openMemoryTab);

    // The menu-number switches of the repeater tab follow the radio type.
    RadioGroup22->OnClick = [this, typeClick = RadioGroup22->OnClick] {
        if (typeClick) typeClick();
        const bool ts2000 = RadioGroup22->itemIndex() != 4;
        for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup23, RadioGroup24, RadioGroup25}) w->setEnabled(ts2000);
    };
}

// ---- the bank read -------------------------------------------------------------------------

void TPktForm1::LoadMemories() { memoryStep(false); }

void TPktForm1::Button34Click() { memoryStep(true); }

void TPktForm1::memoryStep(bool) {
    GroupBox4->hide();
    Label11->hide();
    CSm0Packet.setStartString(kSm0Off);
    SetGridColour(StringGrid1, QPalette::ToolTipText);
    if (state.PctOn) {
        // A read running when PCT came on ends here, with one message.
        Timer2->setEnabled(false);
        state.MemoryChannelIndex = 0;
        station_.dialogs.showMessage(QStringLiteral("Close PCT first"));
    } else {
        if (Panel1->isHidden()) {
            setCursor(Qt::WaitCursor);
            sButton1->setEnabled(false);
        }
        Timer2->setInterval(20);
        Timer2->setEnabled(true);
        const int bank = std::max(RadioGroup3->itemIndex(), 0);
        const int k = state.MemoryChannelIndex;
        if (k < kBankSteps - 1) sendQuiet(cmd(MemoryReadCommand(bank, k)));
        // The answers place themselves by their own bank and channel.
        state.MemoryChannelIndex = k + 1;
        if (state.MemoryChannelIndex >= kBankSteps) {
            Timer2->setEnabled(false);
            if (RadioGroup8->itemIndex() == 2) GroupBox4->show();
            BitBtn13->click();
            unsetCursor();
            state.MemoryChannelIndex = 0;
            Button34->setCaption(QStringLiteral("reLOAD"));
            Panel6->setTitle(QStringLiteral("Memory %1 Loaded").arg(bank <= 2 ? bank : 0));
        }
        StringGrid1->setRowTexts(0, texts(kMemoryHeaders, 4));
    }
    Label11->setEnabled(true);
    Label11->show();
    StringGrid1->setColCount(4);
    CSm0Packet.setStartString("SM0");
    markMemoryGrid();
}

// White once rows 1-7 hold channels 00-06: the grid shows a whole bank.
void TPktForm1::markMemoryGrid() {
    if (holdsChannelsInOrder(StringGrid1, 7)) {
        SetGridColour(StringGrid1, QPalette::Base);
        state.MemoryTabShown = true;
    } else if (!state.MemoryTabShown) {
        SetGridColour(StringGrid1, QPalette::ToolTipBase);
    }
}

void TPktForm1::CMemoryPacketPacket(const QByteArray& str) {
    const QString answer = QString::fromLatin1(str);
    state.MemoryAnswer = answer.left(answer.size() - 1);
    const auto m = ParseMr(std::string_view(str.constData(), size_t(str.size())));
    // The .2k0 tool keeps the channels that hold a frequency, each by its own channel.
    if (TForm2k0* tool = windows_.Form2k0; tool && tool->Capture2k0Active && m) tool->CaptureAnswer(state.MemoryAnswer);
    Edit10->setText(answer);
    Label78->setCaption(QString());
    SpinEdit8->setStyleSheet(QString());
    if (!m) return;
    if (m->empty()) SpinEdit8->setStyleSheet(QStringLiteral("color: #808080"));  // an empty channel
    Label78->setCaption(QString::fromLatin1(ChannelBoxName(*m).c_str()));
    if (m->bank == std::max(RadioGroup3->itemIndex(), 0)) {
        const MemoryRowCells c = MemoryRowFor(*m, state.LocaleDecimalSep.isEmpty() ? '.'
                                                                                   : state.LocaleDecimalSep[0].toLatin1());
        StringGrid1->setRowTexts(m->channel + 1, {q(c.channel), QString::fromLatin1(c.name.c_str()), q(c.mhz), q(c.mode)});
        markMemoryGrid();
    }
    if (m->channel == pendingSpeechChannel_ && m->bank == pendingSpeechBank_) {
        pendingSpeechChannel_ = pendingSpeechBank_ = -1;
        Say(QStringLiteral("Memory Channel ") + QString::number(m->channel) + zent::escapeOutside(Label78->caption()));
    }
}

void TPktForm1::RadioGroup3Click() {
    const int bank = RadioGroup3->itemIndex();
    if (bank != state.LastMemoryBank) LoadMemories();
    state.LastMemoryBank = bank;
    Say(QStringLiteral("Internal memory number") + QString::number(bank) + QStringLiteral("loading") + QLatin1Char('.'));
}

void TPktForm1::TabSheet4Show() {
    if (holdsChannelsInOrder(StringGrid1, 6)) {
        state.MemoryTabShown = true;
        SetGridColour(StringGrid1, QPalette::Base);
        StringGrid1->show();
    }
    station_.clock.pause(50);
    if (!state.MemoryTabShown) {
        SetGridColour(StringGrid1, QPalette::ToolTipBase);
        StringGrid1->show();
        station_.clock.processMessages();
        LoadMemories();
    }
}

// ---- visiting a channel ------------------------------------------------------------------

void TPktForm1::StringGrid1DblClick() {
    // A second double-click while this one runs is not taken.
    static bool running = false;
    if (running) return;
    running = true;
    const int row = StringGrid1->row();
    ListBox1->setItems(StringGrid1->rowTexts(row));
    const QString channel = StringGrid1->cells(0, row).left(2);
    sendQuiet("FR2;");
    int n = -1;
    if (IsInteger(channel) && ToInteger(str(channel), n) && n >= 0 && n <= 99) SpinEdit8->setValue(n);
    RadioGroup8->setItemIndex(2);
    running = false;
}

void TPktForm1::SpinEdit8Change() {
    // The radio reporting the channel it is on (its MC answer) selects
    // nothing; while the operator's own choice waits, that choice stands.
    const int value = SpinEdit8->value();
    if (QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) == MemoryChannelText) {
        if (Timer12->enabled() && pendingChannel_ >= 0 && pendingChannel_ != value) SpinEdit8->setValue(pendingChannel_);
        return;
    }
    pendingChannel_ = value;
    Timer12->setEnabled(false);
    Timer12->setInterval(500);
    Timer12->setEnabled(true);
}

void TPktForm1::Timer12Timer() {
    Timer12->setEnabled(false);
    pendingChannel_ = -1;
    // The TS-480/590 has one bank.
    const int bank = state.RadioType >= 4 ? 0 : std::clamp(SpinEdit2->value(), 0, 2);
    MemoryBankText = QString::number(bank);
    SpinEdit2Change();
    // The name is spoken when this channel's answer has come.
    if (state.SpeechOn) {
        pendingSpeechChannel_ = SpinEdit8->value();
        pendingSpeechBank_ = bank;
    }
}

void TPktForm1::SpinEdit2Change() {
    const int channel = SpinEdit8->value();
    CSm0Packet.setStartString(kSm0Off);
    if (GroupBox4->isVisible()) {
        const int bank = SpinEdit2->value();
        if (bank == 1 || bank == 2) {
            if (state.RadioType < 4) MemoryBankText = QString::number(bank);
        } else {
            MemoryBankText = QStringLiteral("0");
        }
    }
    if (MemoryBankText.isEmpty()) MemoryBankText = QStringLiteral("0");
    if (channel >= 0 && channel <= 99) {
        const int bank = MemoryBankText.toInt();
        sendQuiet(cmd(MemoryReadCommand(bank, channel)));
        station_.clock.pause(20);
        sendQuiet(cmd(MemorySelectCommand(bank, channel)));
    }
    CSm0Packet.setStartString("SM0");
}

void TPktForm1::IncrementChannelNumber1Click() { SpinEdit8->setValue(std::min(SpinEdit8->value() + 1, 99)); }

void TPktForm1::DecrementChannelNumber1Click() { SpinEdit8->setValue(std::max(SpinEdit8->value() - 1, 0)); }

void TPktForm1::Button131Click() {
    const bool start = Button131->caption() == QLatin1String("Start Scan");
    sendQuiet(start ? "SC1;" : "SC0;");
    Button131->setCaption(start ? QStringLiteral("Scanning") : QStringLiteral("Start Scan"));
}

// ---- printing and appearance ------------------------------------------------------------

TPktForm1::GridPrint TPktForm1::PrintStringGrid(zent::StringGrid* grid, const QString& title) {
    std::unique_ptr<zent::PrintDevice> device = MakePrintDevice ? MakePrintDevice() : nullptr;
    if (!device) return GridPrint::Failed;
    // As every print path of the suite: the print dialog first. It offers
    // PDF output as well, so a system without a printer prints too.
    device->printer()->setDocName(title);
    if (!station_.dialogs.print(device->printer(), 1, 1)) return GridPrint::Cancelled;
    if (!device->begin(title) || !device->painter()) return GridPrint::Failed;
    QPainter& p = *device->painter();
    p.setPen(Qt::black);
    QFont font(QStringLiteral("Times New Roman"), 12);
    font.setBold(true);
    font.setUnderline(true);
    p.setFont(font);
    p.drawText(QPoint(0, 100), title);
    QFont header(QStringLiteral("Times New Roman"), 7);
    header.setBold(true);
    const QFont cell(QStringLiteral("Times New Roman"), 7);
    const int pageHeight = p.device() ? p.device()->height() : 0;
    int left = 0;
    for (int c = 1; c < grid->colCount(); ++c) {
        const int right = left + 5 * grid->colWidth(c);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const int top = 300 + 150 * r;
            if (top > pageHeight) break;  // one page
            p.setFont(r == 0 ? header : cell);
            p.save();
            p.setClipRect(QRect(QPoint(left, top), QPoint(right - 30, top + 150)));
            p.drawText(QPoint(left + 50, top + 50), grid->cells(c, r));
            p.restore();
        }
        left = right;
    }
    return device->end() ? GridPrint::Printed : GridPrint::Failed;
}

void TPktForm1::Button201Click() {
    (void)PrintStringGrid(StringGrid1, QStringLiteral("Memory Bank ") + QString::number(RadioGroup3->itemIndex()));
}

void TPktForm1::Button202Click() {
    if (PrintStringGrid(StringGrid1, QStringLiteral("Memories")) == GridPrint::Failed)
        station_.dialogs.showMessage(QStringLiteral("No Printer Found"));
}

void TPktForm1::Button251Click() {
    AutoSizeGridColumns(StringGrid1);
    AutoSizeGridColumns(StringGrid2);
}

void TPktForm1::CheckBox23Click() {
    QFont font = StringGrid1->font();
    int factor = 4;
    if (CheckBox23->checked()) {
        QFont start = font;
        start.setPointSize(12);
        const auto chosen = station_.dialogs.chooseFont(QStringLiteral("Memory grid font"), start, 12, 36);
        if (!chosen) return;
        font = *chosen;
        factor = 8;
    } else {
        font.setPointSize(12);
    }
    const int size = font.pointSize() > 0 ? font.pointSize() : 12;
    for (zent::StringGrid* g : {StringGrid1, StringGrid2}) {
        g->setFont(font);
        g->verticalHeader()->setDefaultSectionSize(size * 2);
        g->setDefaultColWidth(size * factor);
    }
}

void TPktForm1::ScaleMemoryGrid(double factor) {
    for (zent::StringGrid* g : {StringGrid1, StringGrid2}) {
        for (int c = 0; c < g->colCount(); ++c) g->setColWidth(c, int(std::lround(g->colWidth(c) * factor)));
        for (int r = 0; r < g->rowCount(); ++r) g->setRowHeight(r, int(std::lround(g->rowHeight(r) * factor)));
        QFont f = g->font();
        const int size = std::max(1, int(std::lround(g->rowHeight(0) * 0.65)));
        f.setPointSize(size);
        g->setFont(f);
        g->setDefaultColWidth(size * 6);
    }
}

// ---- the external memories --------------------------------------------------------------

void TPktForm1::Button2Click() {
    const QString path = station_.file(QString::fromLatin1(kExtFile));
    if (!QFileInfo::exists(path)) {
        // A first start has no list yet: the titles over 150 empty rows, and
        // whatever the grid already holds stays.
        if (StringGrid2->colCount() < 8) StringGrid2->setColCount(8);
        StringGrid2->setRowCount(kExtRows);
        if (StringGrid2->cells(0, 0).isEmpty()) StringGrid2->setRowTexts(0, texts(kExtHeaders, 8));
        return;
    }
    QString error;
    if (const auto d = readDump(path, kExtRows, error)) fillGrid(*StringGrid2, *d);
    else station_.dialogs.showMessage(error);
}

void TPktForm1::Button32Click() {
    QString error;
    if (!writeDump(station_.file(QString::fromLatin1(kExtFile)), dumpOf(*StringGrid2), error))
        station_.dialogs.showMessage(QStringLiteral("The external memories were not saved: ") + error);
}

zent::FreqRange TPktForm1::catRange() const {
    return state.RadioType >= 4 ? zent::kTs480CatRange : zent::kTs2000CatRange;
}

void TPktForm1::StringGrid2DblClick() { writeExternalRow(StringGrid2->row(), false); }

void TPktForm1::writeExternalRow(int row, bool scanning) {
    if (row < 1 || row >= StringGrid2->rowCount()) return;
    std::array<std::string, 8> cells;
    for (int c = 0; c < 8; ++c) cells[size_t(c)] = str(StringGrid2->cells(c, row).trimmed());
    const ExtMemoryRow r = CutExtMemoryRow(cells);
    ListBox10->setItems({q(cells[0]), q(r.name), q(r.freq), q(r.mode), q(r.gain), q(r.vox), q(r.proc), q(r.power)});
    // A frequency the radio cannot take stops the row before anything is sent.
    const auto hz = r.freq.empty() ? std::nullopt : zent::mhzTextToParam(r.freq, catRange());
    if (!r.freq.empty() && !hz) {
        const QString why = QStringLiteral("Row %1: \"%2\" is not a frequency the radio can take; nothing was sent.")
                                .arg(row)
                                .arg(q(r.freq));
        if (scanning) StatusBar1->setPanelText(6, why);
        else station_.dialogs.showMessage(why);
        return;
    }
    const int target = RadioGroup7->itemIndex();
    if (!scanning) RadioGroup9->setItemIndex(target == 0 ? 0 : 1);
    // Values are sent only as the digits the commands take, so no cell text
    // can ever add a command of its own.
    auto digit = [](const std::optional<std::string>& v) { return v && v->size() == 1 && v->front() >= '0' && v->front() <= '9'; };
    const std::optional<std::string> mode = ExtModeDigit(r.mode);
    if (digit(mode)) sendQuiet(cmd("MD" + *mode + ";"));
    const auto gain = ThreeDigitLevel(r.gain);
    if (gain) sendQuiet(cmd("MG" + *gain + ";"));
    else if (scanning) sendQuiet("MG050;");
    for (const auto& [text, code] : {std::pair{r.proc, "PR"}, std::pair{r.vox, "VX"}}) {
        const auto v = SwitchValue(text);
        if (digit(v)) sendQuiet(cmd(code + *v + ";"));
        else if (scanning && !v) sendQuiet(cmd(std::string(code) + "0;"));
    }
    const auto power = ThreeDigitLevel(r.power);
    if (scanning) {
        if (power) sendQuiet(cmd("PC" + *power + ";"));
    } else {
        if (power) {
            sendQuiet(cmd("PC" + *power + ";"));
            sendQuiet(cmd("PC" + *power + ";"));
            sendQuiet("PC;");
            StatusBar1->setPanelText(7, q(*power) + QStringLiteral(" watt"));
        }
        sendQuiet("PC;");
    }
    if (!hz) return;
    switch (target) {
    case 0:
        RadioGroup8->setItemIndex(0);
        sendQuiet(cmd("FA" + *hz + ";"));
        break;
    case 1:
        RadioGroup8->setItemIndex(1);
        sendQuiet(cmd("FB" + *hz + ";"));
        break;
    case 2:
        RadioGroup10->setItemIndex(1);
        sendQuiet(cmd("FC" + *hz + ";"));
        break;
    default:
        break;
    }
}

void TPktForm1::Button33Click() {
    if (StringGrid2->row() < 1) {
        StringGrid2->moveTo(std::max(StringGrid2->col(), 0), SpinEdit6->value());
        StringGrid2->setFocus();
    }
    if (Timer3->enabled()) {
        Timer3->setEnabled(false);
        Button33->setCaption(QStringLiteral("Scan Stopped"));
    } else {
        Timer3->setEnabled(true);
        Button33->setCaption(QStringLiteral("Scanning"));
        Label66->show();
    }
}

void TPktForm1::Timer3Timer() {
    ExternalScanRow = NextScanRow(ExternalScanRow, SpinEdit6->value(), SpinEdit7->value());
    Label66->hide();
    StringGrid2->moveTo(std::max(StringGrid2->col(), 0), ExternalScanRow);
    StringGrid2->setFocus();
    writeExternalRow(ExternalScanRow, true);
}

void TPktForm1::SpinEdit5Change() { Timer3->setInterval(SpinEdit5->value() * (CheckBox15->checked() ? 60000 : 1000)); }

void TPktForm1::CheckBox15Click() {
    CheckBox15->setText(CheckBox15->checked() ? QStringLiteral("Minutes") : QStringLiteral("Seconds"));
    SpinEdit5Change();
}

void TPktForm1::RadioGroup7Click() {
    switch (RadioGroup7->itemIndex()) {
    case 0:
        RadioGroup9->setItemIndex(0);
        RadioGroup8->setItemIndex(0);
        sendQuiet("FA;");
        break;
    case 1:
        RadioGroup8->setItemIndex(1);
        sendQuiet("FB;");
        RadioGroup9->setItemIndex(0);
        break;
    case 2:
        sendQuiet("FC;");
        RadioGroup9->setItemIndex(1);
        break;
    default:
        break;
    }
}

// ---- the repeater sheet -----------------------------------------------------------------

void TPktForm1::TabSheet13Show() { sendQuiet("OF;"); }

void TPktForm1::Button18Click() { sendQuiet(cmd(OffsetCommand(SpinEdit9->value()))); }

void TPktForm1::StringGrid4DblClick() {
    const int row = StringGrid4->row();
    const int target = RadioGroup26->itemIndex();
    auto refuse = [this](const QString& text) {
        station_.dialogs.showMessage(text);
        Button18->click();
    };
    if (StringGrid4->cells(2, 1).trimmed().isEmpty())
        return refuse(QStringLiteral(
            "The spreadsheet must be populated. Either import CSV or load a frequency file first."));
    const QString rx = StringGrid4->cells(2, row).trimmed();
    const QString tx = StringGrid4->cells(3, row).trimmed();
    const QString tone = StringGrid4->cells(4, row).trimmed();
    const QString mode = StringGrid4->cells(5, row).trimmed();
    const QString power = StringGrid4->cells(7, row).trimmed();
    // Every frequency of the row is checked before anything goes to the radio.
    const zent::FreqResult rxHz = zent::parseMhzText(str(rx), zent::kAnyFieldRange);
    if (!rxHz) {
        station_.dialogs.showMessage(QStringLiteral("\"%1\" is not a receive frequency in MHz.").arg(rx));
        return;
    }
    std::optional<int64_t> txHz;
    if (tx.size() >= 2) {
        const zent::FreqResult t = zent::parseMhzText(str(tx), zent::kAnyFieldRange);
        if (!t) {
            station_.dialogs.showMessage(QStringLiteral("\"%1\" is not a transmit frequency in MHz.").arg(tx));
            return;
        }
        txHz = t.hz;
    }
    if (rxHz.hz < 144'000'000 && target == 2)
        return refuse(QStringLiteral("The subradio is only for frequencies of 2 meters and above."));
    if (target < 0)
        return refuse(QStringLiteral(
            "You must indicate whether to write to the VFO A, VFO B or the Sub Radio in the Write to field."));
    const auto hz = zent::mhzTextToParam(str(rx), catRange());
    if (!hz)
        return refuse(QStringLiteral("%1 MHz is outside the radio's range; nothing was sent.").arg(rx));
    Say(QStringLiteral("Setting the Radio"));
    // Offset.
    if (tx == QLatin1String("+") || tx == QLatin1String("-")) {
        const bool plus = tx == QLatin1String("+");
        sendQuiet(plus ? "OS1;" : "OS2;");
        sendQuiet(plus ? "OS1;" : "OS2;");
        RadioGroup27->setItemIndex(plus ? 1 : 2);
        SpinEdit9->setValue(600);
        if (!plus) Button18->click();
    } else if (txHz) {
        const RepeaterOffset o = OffsetBetween(rxHz.hz, *txHz);
        SpinEdit9->setValue(o.khz);
        sendQuiet(cmd(OffsetCommand(o.khz)));
        RadioGroup27->setItemIndex(o.direction);
    }
    // Tone.
    if (!tone.isEmpty()) {
        if (const auto n = ToneNumber(str(tone))) sendQuiet(cmd(ToneCommand(*n)));
        else station_.dialogs.showMessage(QStringLiteral("%1 is not a tone the radio has; no tone was sent.").arg(tone));
    }
    // Power.
    if (const auto watts = ThreeDigitLevel(str(power))) {
        sendQuiet(cmd("PC" + *watts + ";"));
        sendQuiet(cmd("PC" + *watts + ";"));
        sendQuiet("PC;");
        StatusBar1->setPanelText(7, q(*watts) + QStringLiteral(" watt"));
    }
    sendQuiet("PC;");
    // Frequency and mode.
    const QByteArray md = cmd(RepeaterModeCommand(str(mode)));
    switch (target) {
    case 0:
    case 1:
        RadioGroup8->setItemIndex(target);
        sendQuiet(cmd((target == 0 ? "FA" : "FB") + *hz + ";"));
        sendQuiet(md);
        break;
    case 2:
        RadioGroup9->setItemIndex(1);
        RadioGroup10->setItemIndex(1);
        sendQuiet(cmd("FC" + *hz + ";"));
        sendQuiet("MD4;");
        break;
    default:
        break;
    }
    Button18->click();
}

void TPktForm1::RadioGroupRepeaterClick(zent::RadioGroup* g) {
    const int i = g->itemIndex();
    if (i < 0) return;
    const bool menuNumbers = g == RadioGroup23 || g == RadioGroup24 || g == RadioGroup25;
    if (menuNumbers && state.RadioType == 4) return;  // TS-2000 menu numbers mean other settings there
    if (g == RadioGroup21) sendQuiet(i ? "TO1;" : "TO0;");
    else if (g == RadioGroup23) sendQuiet(i ? "EX04200001;" : "EX04200000;");
    else if (g == RadioGroup24) sendQuiet(i ? "EX04300001;" : "EX04300000;");
    else if (g == RadioGroup25) sendQuiet(i ? "EX04400001;" : "EX04400000;");
    else if (g == RadioGroup27) sendQuiet(cmd("OS" + std::to_string(i) + ";"));
    else if (g == RadioGroup28 && RadioGroup2->itemIndex() == 3) sendQuiet(i ? "FW0001;" : "FW0000;");
}

void TPktForm1::RadioGroup26Click() { RadioGroup9->setItemIndex(RadioGroup26->itemIndex() == 2 ? 1 : 0); }

void TPktForm1::ComboBox12Change() {
    const int i = ComboBox12->itemIndex();
    if (i >= 0 && i < kToneCount) sendQuiet(cmd(ToneCommand(i + 1)));
}

void TPktForm1::Button213Click() {
    const QString folder = zent::resolveFileName(station_.folder.root(), QStringLiteral("repeaters"));
    const auto path = station_.dialogs.openFile({QStringLiteral("Load ZENT Repeater Files"), folder,
                                                 QStringLiteral("ZENT Repeater files|*.arp|Text files|*.txt"), 0, {}});
    if (!path) {
        station_.dialogs.showMessage(QStringLiteral("Open ZENT Repeater Files was cancelled"));
        return;
    }
    QString error;
    const auto d = readDump(*path, std::nullopt, error);
    if (!d) {
        station_.dialogs.showMessage(error);
        return;
    }
    fillGrid(*StringGrid4, *d);
    if (StringGrid4->colCount() < 8) StringGrid4->setColCount(8);
    StringGrid4->setRowTexts(0, texts(kRepeaterHeaders, 8));
    AutoSizeGridColumns(StringGrid4);
}

void TPktForm1::Button214Click() {
    const QString folder = zent::resolveFileName(station_.folder.root(), QStringLiteral("Repeaters"));
    QDir().mkpath(folder);
    const auto path = station_.dialogs.saveFile({QStringLiteral("Save ZENT Repeater file"), folder,
                                                 QStringLiteral("Text file|*.txt|ZENT Repeater file|*.arp"), 1,
                                                 QStringLiteral("arp")});
    if (!path) {
        station_.dialogs.showMessage(QStringLiteral("Save file was cancelled"));
        return;
    }
    QString error;
    if (!writeDump(*path, dumpOf(*StringGrid4), error))
        station_.dialogs.showMessage(QStringLiteral("The repeater file was not saved: ") + error);
}

void TPktForm1::Button216Click() {
    const QString term = Edit21->text().trimmed();
    if (term.isEmpty()) return;
    for (int c = 0; c < StringGrid4->colCount(); ++c)
        for (int r = StringGrid4->fixedRows(); r < StringGrid4->rowCount(); ++r)
            if (QString::compare(StringGrid4->cells(c, r), term, Qt::CaseInsensitive) == 0) {
                StringGrid4->moveTo(c, r);
                break;
            }
}

void TPktForm1::Button217Click() { radiotools::SortStringGrid(*StringGrid4, SpinEdit4->value()); }

void TPktForm1::CSVfiles1Click() {
    if (TCSVForm* w = windows_.CSVForm) {
        w->show();
        w->activateWindow();
    }
}

} // namespace radio
