#include "MENUunit.h"

#include "QORpktMain.h"
#include "QORpktMenu.h"
#include "Station.h"
#include "Windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace radio {

namespace {

constexpr int kCols = 7;
constexpr int kRows = 92;
constexpr const char* kPick = "Select a value to change";

MenuEditor editorKind(int index) {
    static const MenuEditor kinds[] = {MenuEditor::YesNo, MenuEditor::OffTo9, MenuEditor::OffTo2, MenuEditor::Misc};
    return kinds[index];
}

// The highest value an editor can show for a row's current value.
int bound(MenuEditor e) { return e == MenuEditor::OffTo9 ? 10 : e == MenuEditor::Misc ? 17 : 3; }

QStringList qItems(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& i : items) out << QString::fromStdString(i);
    return out;
}

} // namespace

TMENUfm::TMENUfm(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("MENUfm"), QStringLiteral("MENU A Adjustments"), parent), station_(station),
      windows_(windows) {
    auto* layout = new QVBoxLayout(this);
    Label3 = new zent::Label(QStringLiteral("Label3"), QStringLiteral("MENU Change Tool"), this);
    Label1 = new zent::Label(QStringLiteral("Label1"),
                             QStringLiteral("This tool changes individual MENU items or multiple items and writes them to "
                                            "either the A or B internal MENU. Only items indicated with characters in the + "
                                            "column may be SAFELY changed with this tool."),
                             this);
    Label2 = new zent::Label(QStringLiteral("Label2"),
                             QStringLiteral("Select a cell in the column headed @, pick a row with the mouse or its wheel "
                                            "and change the value with the selectors on the right. The Change buttons "
                                            "change the radio settings at once."),
                             this);
    for (zent::Label* l : {Label1, Label2}) l->setWordWrap(true);
    Label4 = new zent::Label(QStringLiteral("Label4"), QString::fromLatin1(kPick), this);
    Label4->setAccessibleName(QStringLiteral("Status"));
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label1, Label2}) layout->addWidget(w);

    auto* body = new QHBoxLayout;
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), this);
    StringGrid1->setColCount(kCols);
    StringGrid1->setRowCount(kRows);
    StringGrid1->setFixedRows(0);
    StringGrid1->setFixedCols(0);
    StringGrid1->setAccessibleName(QStringLiteral("MENU items"));
    StringGrid1->OnSelectCell = [this](int col, int row, bool& canSelect) {
        canSelect = true;
        StringGrid1SelectCell(col, row);
    };
    body->addWidget(StringGrid1, 1);

    auto* side = new QVBoxLayout;
    auto group = [this](const char* name, const char* caption, const QStringList& items, int columns) {
        auto* g = new zent::RadioGroup(QString::fromLatin1(name), this);
        g->setCaption(QString::fromLatin1(caption));
        g->setItems(items);
        g->setColumns(columns);
        return g;
    };
    RadioGroup1 = group("RadioGroup1", "Write to MENU", {QStringLiteral("A"), QStringLiteral("B")}, 2);
    RadioGroup1->setItemIndex(0);
    RadioGroup2 = group("RadioGroup2", "NO / YES", {QStringLiteral("OFF"), QStringLiteral("ON")}, 2);
    QStringList nine = {QStringLiteral(" OFF")};
    for (int i = 1; i <= 9; ++i) nine << QStringLiteral(" %1").arg(i);
    RadioGroup3 = group("RadioGroup3", "OFF .. 9", nine, 3);
    RadioGroup4 = group("RadioGroup4", "OFF .. 2", {QStringLiteral(" OFF"), QStringLiteral(" 1"), QStringLiteral(" 2")}, 3);
    RadioGroup5 = group("RadioGroup5", "Misc", {}, 3);
    Button3 = new zent::Button(QStringLiteral("Button3"), QStringLiteral("Change Item"), this);
    Button4 = new zent::Button(QStringLiteral("Button4"), QStringLiteral("Change ALL"), this);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Load"), this);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Can be changed"), this);
    Button1->hide();
    Button2->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Button3, Button4, RadioGroup2, RadioGroup3, RadioGroup4,
                                                      RadioGroup5})
        side->addWidget(w);
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body, 1);
    layout->addWidget(Label4);
    for (zent::RadioGroup* e : editors()) {
        e->hide();
        e->OnClick = [this, e] { ValueClick(e); };
    }
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    setWindowTitle(QStringLiteral("MENU A Adjustments"));
    resize(820, 640);
}

void TMENUfm::showEvent(QShowEvent* e) {
    ShellWindow::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TMENUfm::FormShow() {
    Button2->click();
    Button1->click();
    const bool known = knowsLayout();
    for (QWidget* w : std::initializer_list<QWidget*>{Button3, Button4, RadioGroup1}) w->setEnabled(known);
    if (!known) Label4->setCaption(QStringLiteral("This tool knows the TS-2000 menu only; it writes nothing for a TS-480/590."));
}

bool TMENUfm::knowsLayout() const { return windows_.PktForm1 && !MenuIsTs480(windows_.PktForm1->state.RadioType); }

void TMENUfm::Button2Click() {
    const int widths[kCols] = {261, 30, 0, 0, 100, 30, 40};
    StringGrid1->setColCount(kCols);
    for (int c = 0; c < kCols; ++c) {
        StringGrid1->setColWidth(c, widths[c]);
        StringGrid1->setColumnHidden(c, widths[c] == 0);
    }
    const zent::StringGrid* menu = windows_.PktForm1 ? windows_.PktForm1->StringGrid3 : nullptr;
    for (int i = 0; i + 1 < StringGrid1->rowCount(); ++i) {
        const bool there = menu && i < menu->rowCount();
        for (int c = 0; c < 5; ++c) StringGrid1->setCells(c, i + 1, there ? menu->cells(c, i) : QString());
        StringGrid1->setCells(5, i + 1, there ? menu->cells(2, i) : QString());
        StringGrid1->setCells(6, i + 1, QString());
    }
}

void TMENUfm::Button1Click() {
    for (int r = 1; r < StringGrid1->rowCount(); ++r)
        if (MenuEditorOf(r) != MenuEditor::None) StringGrid1->setCells(6, r, QStringLiteral("+"));
    const char* headers[kCols] = {"FUNCTION", "#", "*", "CMD: ", "OPTION", "@", "+"};
    for (int c = 0; c < kCols; ++c) StringGrid1->setCells(c, 0, QString::fromLatin1(headers[c]));
}

void TMENUfm::StringGrid1SelectCell(int col, int row) {
    MenuEditRow = row;
    const MenuEditor kind = MenuEditorOf(row);
    selecting_ = true;
    for (int i = 0; i < 4; ++i) {
        zent::RadioGroup* e = editors()[size_t(i)];
        const bool shown = col == 5 && knowsLayout() && kind == editorKind(i);
        e->setVisible(shown);
        if (!shown) continue;
        if (kind == MenuEditor::Misc) e->setItems(qItems(MenuMiscItems(row)));
        e->setCaption(StringGrid1->cells(0, row));
        bool ok = false;
        const int value = StringGrid1->cells(5, row).trimmed().toInt(&ok);
        e->setItemIndex(ok && value < bound(kind) ? value : -1);
    }
    selecting_ = false;
    Label4->setCaption(QStringLiteral("Select a MENU item value to change"));
}

void TMENUfm::ValueClick(zent::RadioGroup* editor) {
    if (selecting_) return;
    const int r = MenuEditRow;
    const auto all = editors();
    const int which = int(std::find(all.begin(), all.end(), editor) - all.begin());
    if (which >= int(all.size())) return;
    const MenuEditor kind = editorKind(which);
    if (MenuEditorOf(r) != kind || r <= 0 || r >= StringGrid1->rowCount()) return;
    const int index = editor->itemIndex();
    if (index < 0 || (kind == MenuEditor::Misc && index > 10)) return;
    const QString value = QString::number(index);
    StringGrid1->setCells(5, r, value);
    StringGrid1->setCells(4, r, QString::fromStdString(MenuEditorWords(kind, r, index, MenuMiscItems(r))));
    StringGrid1->setCells(3, r, QString::fromStdString(MenuReplaceValue(StringGrid1->cells(3, r).toStdString(), value.toStdString())));
    StringGrid1->setCells(6, r, StringGrid1->cells(6, r) + QLatin1Char('*'));
    StringGrid1->setFocus();
    Label4->setCaption(QStringLiteral("Change a single item with the Change Item button"));
}

void TMENUfm::write(const QString& command) {
    if (windows_.PktForm1) (void)windows_.PktForm1->ComPort1->writeStr(command.toLatin1());
}

void TMENUfm::selectBank() { write(RadioGroup1->itemIndex() == 1 ? QStringLiteral("MF1;") : QStringLiteral("MF0;")); }

void TMENUfm::Button3Click() {
    if (!knowsLayout()) return;
    const QString params = StringGrid1->cells(3, MenuEditRow).trimmed();
    if (MenuEditRow <= 0 || params.isEmpty()) return;
    selectBank();
    write(QStringLiteral("EX") + params + QLatin1Char(';'));
    Label4->setCaption(QStringLiteral("MENU item changed"));
}

void TMENUfm::Button4Click() {
    if (!knowsLayout()) return;
    const QString bank = RadioGroup1->itemIndex() == 1 ? QStringLiteral("B") : QStringLiteral("A");
    if (station_.dialogs.yesNo({}, QStringLiteral("This writes the entire contents of the spread sheet to MENU ") + bank +
                                       QStringLiteral(" . Do you want to continue?"))) {
        selectBank();
        auto writeRow = [this](int r) {
            const QString params = StringGrid1->cells(3, r).trimmed();
            if (!params.isEmpty()) write(QStringLiteral("EX") + params + QLatin1Char(';'));
        };
        for (int r = 1; r < StringGrid1->rowCount(); ++r) writeRow(r);
        writeRow(1);
        Label4->setCaption(QStringLiteral("ALL MENU items changed"));
    }
    write(QStringLiteral("MF;"));
}

void TMENUfm::RadioGroup1Click() {
    const bool b = RadioGroup1->itemIndex() == 1;
    setWindowTitle(b ? QStringLiteral("MENU B Adjustments") : QStringLiteral("MENU A Adjustments"));
    write(b ? QStringLiteral("MF1;") : QStringLiteral("MF0;"));
}

} // namespace radio
