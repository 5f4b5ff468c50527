// The radio's menu on the "Misc." tab: the read-out of every menu item, the
// grid that shows it, the translation into words and into the controls that
// mirror menu settings, the bank selector, the raw command line and the
// serial-number decoder; the menu editor is opened from here.
#include "QORpktMain.h"

#include "MENUunit.h"
#include "QORpktMainUiHelpers.h"
#include "QORpktMenu.h"
#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>

namespace radio {

namespace {

// Shared by StringGrid3 and the heading Panel11, which Button128Click sets to the same width so
// that the heading lines up with the grid.
constexpr int kGridWidth = 417;

QString q(const std::string& s) { return QString::fromStdString(s); }

// The hourglass while the menu is read, kept only while the start panel is
// not on show (START keeps its own).
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs one restore. The flag is remembered
    // so that the destructor pops the stack only when this constructor pushed.
    explicit BusyCursor(bool on) : on_(on) {
        if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (on_) QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and pop an hourglass that belongs to someone
    // else.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

} // namespace

// ---- building -------------------------------------------------------------------------------

void TPktForm1::bindMenu() {
    // StringGrid3, Edit19, Button195, Button121, Timer9 and CommandControl1 are used here without
    // being created, so they must exist before this runs. The first three are moved to this tab.
    zent::TabSheet* misc = tabSheet(8);
    auto button = [misc](const char* name, const char* caption, const char* hint) {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), misc);
        if (*hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };

    Panel11 = new zent::Label(QStringLiteral("Panel11"), QStringLiteral("MENU 'A' SETTINGS"), misc);
    Panel11->setAlignment(Qt::AlignCenter);
    RadioGroup14 = new zent::RadioGroup(QStringLiteral("RadioGroup14"), misc);
    RadioGroup14->setCaption(QStringLiteral("Select Menu"));
    RadioGroup14->setItems({QStringLiteral("MENU A"), QStringLiteral("MENU B")});
    RadioGroup14->setColumns(2);
    // Set while RadioGroup14 has no handler yet. After the binding further down, a change of this
    // index would send a bank command and start a refresh.
    RadioGroup14->setItemIndex(0);
    Button128 = button("Button128", "Refresh MENU A", "");
    CheckBox25 = new zent::CheckBox(QStringLiteral("CheckBox25"), QStringLiteral("Font"), misc);
    CheckBox25->setToolTip(QStringLiteral("Change Menu Font"));
    CheckBox25->setAccessibleName(QStringLiteral("Menu grid font"));
    Button206 = button("Button206", "Print", "Print MENU Settings");
    Button206->setAccessibleName(QStringLiteral("Print MENU settings"));

    StringGrid3->setParent(misc);
    StringGrid3->setColCount(5);
    StringGrid3->setRowCount(MenuRowCount(state.RadioType));
    StringGrid3->setFixedRows(0);
    StringGrid3->setFixedCols(0);
    StringGrid3->setEditing(true);
    StringGrid3->setFont(QFont(QStringLiteral("Arial"), 12));
    StringGrid3->verticalHeader()->setDefaultSectionSize(24);
    StringGrid3->setAccessibleName(QStringLiteral("Radio menu"));
    ListBox6 = new zent::ListBox(QStringLiteral("ListBox6"), misc);
    ListBox6->setAccessibleName(QStringLiteral("Menu answers"));
    ListBox6->hide();
    ListBox7 = new zent::ListBox(QStringLiteral("ListBox7"), misc);
    ListBox7->setAccessibleName(QStringLiteral("Loaded quick entry lines"));
    ListBox7->hide();

    // Raw commands and the serial-number decoder.
    Edit14 = new zent::Edit(QStringLiteral("Edit14"), misc);
    Edit14->setText(QStringLiteral("PA;"));
    Edit14->setAccessibleName(QStringLiteral("Computer control command"));
    Button137 = button("Button137", "Command->",
                       "Send computer control commands. A list is on pages 114-141 of the Kenwood Instruction  Manual.");
    Button137->setAccessibleName(QStringLiteral("Send command"));
    Edit19->setParent(misc);
    Edit19->setText(QStringLiteral("605"));
    Edit19->setToolTip(QStringLiteral("First 3 characters of TS2000's serial number"));
    Edit19->setAccessibleName(QStringLiteral("First 3 characters of the serial number"));
    Button195->setParent(misc);
    Button195->setCaption(QStringLiteral("Serial #?"));
    Button195->setToolTip(QStringLiteral("Calculate birthday of your rig - type first 3 characters of the serial number in box "
                                         "to right and hit button."));
    Button195->setAccessibleName(QStringLiteral("Date of manufacture from serial number"));
    // textEdited fires for the user's typing and not for setText, so putting the upper-case text
    // back does not call this again. setText moves the cursor to the end, hence the saved
    // position: without it, a letter typed in the middle would throw the cursor to the right.
    for (zent::Edit* e : {Edit14, Edit19})
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString u = t.toUpper();
            if (u == t) return;
            const int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        });
    Edit14->OnKeyPress = [this](QChar& key) {
        if (key == QChar(13) || key == QChar(10)) {
            key = QChar();
            Button137->click();
        }
    };

    // Steps of a refresh, reached by clicks and timers.
    Button138 = button("Button138", "menuitems", "");
    // These hidden buttons hold the later steps of a refresh. Timer6 clicks Button138 to sort the
    // answers into rows, then Timer7 clicks Button117 to cut out the values and, a little later,
    // Button116 to translate them.
    Button117 = button("Button117", "Translate EX 2", "");
    Button116 = button("Button116", "Translate EX", "");
    for (QWidget* w : std::initializer_list<QWidget*>{Button138, Button117, Button116}) w->hide();
    Timer6 = new zent::Timer(QStringLiteral("Timer6"), this);
    // Time for the radio's last answers to arrive, counted from the end of the read-out. With the
    // two 200 ms waits and Timer7, the translation starts 2200 + 200 + 2800 + 200 = 5400 ms after
    // the last query at the earliest.
    Timer6->setInterval(2200);
    Timer7 = new zent::Timer(QStringLiteral("Timer7"), this);
    Timer7->setInterval(2800);
    Timer9->setInterval(1000);

    // The tab's layout must already be a QVBoxLayout. The cast gives null for another kind, and
    // the lines below use the result directly.
    auto* layout = qobject_cast<QVBoxLayout*>(misc->layout());
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup14, Button128, CheckBox25, Button206}) top->addWidget(w);
    top->addStretch();
    auto* raw = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Edit14, Button137, Button195, Edit19}) raw->addWidget(w);
    raw->addStretch();
    layout->addLayout(top);
    layout->addWidget(Panel11);
    // The stretch factor of 1 gives the grid the spare height of the tab; the rows of buttons keep
    // theirs.
    layout->addWidget(StringGrid3, 1);
    layout->addLayout(raw);
    // Qt hides a widget whose parent changes, so the two controls moved to this tab have to be
    // shown again. The grid, moved as well, is shown at the end of menuReadOut.
    Edit19->show();
    Button195->show();
    chainTabOrder({RadioGroup14, Button128, CheckBox25, Button206, StringGrid3, Edit14, Button137, Button195, Edit19});

    MENUBulkChange1 = CommandControl1->menu()->addAction(QStringLiteral("Master MENU Changer"));
    MENUBulkChange1->setObjectName(QStringLiteral("MENUBulkChange1"));

    // Handlers are bound after the start values are in place, so that building the tab sends
    // nothing to the radio.
    Button121->OnClick = [this] { Button121Click(); };
    CExtensionPacket.setOnPacket([this](const QByteArray& s) { CExtensionPacketPacket(s); });
    Button128->OnClick = [this] { Button128Click(); };
    Button138->OnClick = [this] { Button138Click(); };
    Button117->OnClick = [this] { Button117Click(); };
    Button116->OnClick = [this] { Button116Click(); };
    Timer6->OnTimer = [this] { Timer6Timer(); };
    Timer7->OnTimer = [this] { Timer7Timer(); };
    Timer9->OnTimer = [this] { Timer9Timer(); };
    RadioGroup14->OnClick = [this] { RadioGroup14Click(); };
    CheckBox25->OnClick = [this] { CheckBox25Click(); };
    Button206->OnClick = [this] { Button206Click(); };
    Button137->OnClick = [this] { Button137Click(); };
    Button195->OnClick = [this] { Button195Click(); };
    QObject::connect(MENUBulkChange1, &QAction::triggered, this, [this] { MENUBulkChange1Click(); });
}

void TPktForm1::TitleMenuGrid() {
    const int type = state.RadioType;
    // Column 0 holds the title, 1 the item number, 2 the value cut from the answer, 3 the raw
    // answer and 4 the translated words. The refresh steps address the columns by these numbers,
    // so a change of order has to be made in all of them.
    const int widths[] = {270, 30, 30, 125, 125};
    StringGrid3->setColCount(5);
    for (int c = 0; c < 5; ++c) StringGrid3->setColWidth(c, widths[c]);
    StringGrid3->setRowCount(MenuRowCount(type));
    for (int r = 0; r < StringGrid3->rowCount(); ++r) {
        StringGrid3->setCells(0, r, q(MenuRowTitle(type, r)));
        StringGrid3->setCells(1, r, q(MenuRowNumber(type, r)));
    }
}

// ---- read-out -------------------------------------------------------------------------------

void TPktForm1::Button121Click() {
    if (menuRefreshing_) return; // a refresh reads the menu itself
    menuReadOut();
}

void TPktForm1::menuReadOut() {
    // Sends the queries one after another and collects nothing itself. The answers come in through
    // CExtensionPacketPacket, which appends them to ListBox6, so some may still be on their way
    // when this returns; that is why Button128Click starts Timer6 afterwards.
    zent::Clock& clock = station_.clock;
    {
        BusyCursor busy(!Panel1->isVisible());
        StringGrid3->setCells(2, 0, QStringLiteral("0"));
        const int type = RadioGroup22->itemIndex();
        for (const std::string& query : MenuQueries(type)) {
            // A port that refuses a write will refuse the rest: stop here.
            if (!ComPort1->writeStr(QByteArray::fromStdString(query))) break;
            clock.pause(10);
            // "Loading." grows after each item the TS-2000 reads in two parts.
            const int item = std::stoi(query.substr(2, 3));
            // In a command shaped like "EX01200000;" the three characters from position 2 are
            // "012", giving item 12, and the two from position 5 are the part. std::stoi throws
            // when it finds no digits, so a query must carry its number there. For the TS-2000
            // only part "02" counts, so the dots are added once per two-part item.
            const bool twoParts = item == 6 || item == 19 || item == 29 || item == 49;
            if (twoParts && (MenuIsTs480(type) || query.substr(5, 2) == "02"))
                Label82->setCaption(Label82->caption() + QStringLiteral(".."));
        }
    }
    StringGrid3->show();
}

void TPktForm1::CExtensionPacketPacket(const QByteArray& str) {
    const std::string p = str.toStdString();
    if (const auto a = ParseMenuDspAnswer(p)) {
        const bool ts480 = MenuIsTs480(state.RadioType);
        // The answered digit is used directly as the list index: on a TS-2000, item 20 with digit
        // 3 selects entry 3 of ComboBox3. The TS-480 numbers the same two settings 18 and 19.
        if (a->item == (ts480 ? 18 : 20)) ComboBox3->setItemIndex(a->digit);
        if (a->item == (ts480 ? 19 : 21)) ComboBox4->setItemIndex(a->digit);
    }
    // The labels are built from the text of the two combo boxes, so this has to follow the index
    // changes above.
    menuDspLabels();
    const QString text = QString::fromLatin1(str);
    // Answers are stored in order of arrival and unsorted, repeats included. Button138Click relies
    // on that order to let the latest answer win.
    ListBox6->addItem(text);
    if (windows_.Form2k0) windows_.Form2k0->ListBox1->addItem(text);
}

void TPktForm1::menuDspLabels() {
    Label75->setCaption(QStringLiteral("DSP RX= ") + ComboBox3->text());
    Label93->setCaption(QStringLiteral("DSP TX= ") + ComboBox4->text());
}

void TPktForm1::Button128Click() {
    if (menuRefreshing_) return; // the running refresh fills the grid
    // Stays set until the last step scheduled by Timer7Timer, well after this method has returned.
    // Meanwhile it turns away further refreshes and the separate read-out of Button121Click, which
    // would mix their answers into ListBox6.
    menuRefreshing_ = true;
    // The raw answer and the cut value are working columns. Hiding them leaves title, number and
    // words on show, while the later steps can still read and write the cells.
    StringGrid3->setColumnHidden(3, true);
    StringGrid3->setColumnHidden(2, true);
    StringGrid3->setFixedWidth(kGridWidth);
    Panel11->setFixedWidth(kGridWidth);
    // The tint marks the grid as being refreshed; Timer7Timer puts the normal base colour back
    // after the translation.
    SetGridColour(StringGrid3, QPalette::ToolTipBase);
    // Emptied before the queries go out. Answers left from an earlier read-out, perhaps of the
    // other bank, would otherwise fill rows that get no new answer.
    ListBox6->clear();
    Label82->setCaption(Label82->caption() + QStringLiteral(".."));
    menuReadOut();
    Timer6->setEnabled(true);
    menuDspLabels();
}

// The refresh's waits go through the event loop rather than a pause: a
// pause here held every other event (the item link's REQUESTs among them)
// for a third of a second while the radio kept reporting.
void TPktForm1::Timer6Timer() {
    // The timer switches itself off first, so it fires once for each refresh.
    Timer6->setEnabled(false);
    Button138->click();
    // The window may be destroyed during the wait. QPointer then turns null, and the scheduled
    // step does nothing instead of using a dead object.
    QPointer<TPktForm1> self(this);
    station_.clock.schedule(200, [self] {
        if (self) self->Timer7->setEnabled(true);
    });
}

void TPktForm1::Timer7Timer() {
    Timer7->setEnabled(false);
    Button117->click();
    QPointer<TPktForm1> self(this);
    station_.clock.schedule(200, [self] {
        if (!self) return;
        // Translation needs the values that Button117 cut into column 2, so it comes after that
        // step. The flag is cleared last, so a refresh asked for before the translation has ended
        // is still refused.
        self->Button116->click();
        SetGridColour(self->StringGrid3, QPalette::Base);
        self->menuRefreshing_ = false;
    });
}

void TPktForm1::Timer9Timer() {
    // Runs once and takes the same path as a click on the refresh button, including the early
    // return while a refresh is running.
    Timer9->setEnabled(false);
    Button128->click();
}

void TPktForm1::Button138Click() {
    // Each row takes the latest answer of its own item; a row whose answer
    // was refused or lost stays empty instead of taking a neighbour's.
    const int type = state.RadioType;
    const int rows = StringGrid3->rowCount();
    // The row count is held at zero or above before the cast, because a negative number turned
    // into size_t would ask for an enormous vector.
    std::vector<QString> answers(size_t(std::max(rows, 0)));
    // Walks the answers from oldest to newest, so a later answer for the same row overwrites an
    // earlier one. One answer can fill several rows, and row numbers beyond the grid are dropped.
    for (int i = 0; i < ListBox6->count(); ++i) {
        const QString a = ListBox6->item(i)->text();
        for (int r : MenuRowsOf(type, a.toStdString()))
            if (r < rows) answers[size_t(r)] = a;
    }
    for (int r = 0; r < rows; ++r) {
        const QString& a = answers[size_t(r)];
        // "0" is a placeholder for an answered row until Button117Click cuts out the real value.
        // Answered rows beyond the range of that step keep the "0".
        StringGrid3->setCells(2, r, a.isEmpty() ? QString() : QStringLiteral("0"));
        StringGrid3->setCells(3, r, a);
    }
    Label82->setCaption(Label82->caption() + QStringLiteral(".."));
}

bool TPktForm1::menuRowAnswered(int row) const {
    const std::string key = MenuRowKey(state.RadioType, row);
    // The test for an empty key is needed because startsWith is true for an empty string, which
    // would make a row without an item count as answered.
    return !key.empty() && StringGrid3->cells(3, row).startsWith(QString::fromStdString(key));
}

void TPktForm1::Button117Click() {
    {
        BusyCursor busy(!Panel1->isVisible());
        if (!Panel1->isVisible()) sButton1->setEnabled(false);
        // The smaller of the two limits applies. With an empty grid it is -1 and the loop does not
        // run.
        const int last = std::min(MenuCutLastRow(state.RadioType), StringGrid3->rowCount() - 1);
        for (int r = 0; r <= last; ++r)
            if (menuRowAnswered(r)) StringGrid3->setCells(2, r, q(MenuValueCut(r, StringGrid3->cells(3, r).toStdString())));
    }
    StringGrid3->show();
    station_.clock.processMessages();
}

// ---- translation ----------------------------------------------------------------------------

void TPktForm1::Button116Click() {
    zent::Clock& clock = station_.clock;
    const int type = state.RadioType;
    const int last = std::min(MenuTranslateLastRow(type), StringGrid3->rowCount() - 1);
    // An answered row whose cut left nothing is translated as "0". Row 0 is left out and goes to
    // the translation as it stands.
    for (int r = 1; r <= last; ++r)
        if (menuRowAnswered(r) && StringGrid3->cells(2, r).isEmpty()) StringGrid3->setCells(2, r, QStringLiteral("0"));
    // Turns off the radio's unrequested status reports before the mirrored controls are set;
    // AutoInfoStep is called once the work is done.
    writeIgnored("AI0;");
    if (!state.AutoInfoOn) Timer1->setEnabled(true);
    clock.pause(100);
    const std::string sep = (state.LocaleDecimalSep.isEmpty() ? QStringLiteral(".") : state.LocaleDecimalSep).toStdString();
    for (int r = 0; r <= last; ++r) {
        // A row without its own item's answer would mirror a wrong value
        // into the radio's menu: it is left alone.
        if (!menuRowAnswered(r)) continue;
        const MenuRowWords w =
            TranslateMenuRow(type, r, StringGrid3->cells(2, r).toStdString(), StringGrid3->cells(3, r).toStdString(), sep);
        if (!w.translated) continue;
        // A translated row can yield words for column 4, settings to mirror in controls and a
        // command for the radio, each of them optional. The controls are set before the row's
        // command is sent.
        if (w.words) StringGrid3->setCells(4, r, q(*w.words));
        for (const MenuMirror& m : w.mirrors) applyMenuMirror(m);
        if (!w.command.empty()) writeIgnored(w.command.c_str());
    }
    if (MenuIsTs480(type)) clock.pause(200);
    // From here on the start panel is out of sight, so the BusyCursor of later refreshes does show
    // the hourglass.
    Panel1->hide();
    if (!MenuIsTs480(type)) ComTerminal2->setEnabled(false);
    Button11->click();
    AutoInfoStep();
}

void TPktForm1::applyMenuMirror(const MenuMirror& m) {
    QWidget* window = m.window == MenuWindow::Main        ? static_cast<QWidget*>(this)
                      : m.window == MenuWindow::Utilities ? static_cast<QWidget*>(windows_.zentControl2)
                                                          : static_cast<QWidget*>(windows_.zentControl);
    // The other two windows may not exist, in which case their mirrors are dropped.
    if (!window) return;
    QObject* c = nullptr;
    if (m.window == MenuWindow::Main) {
        // The main window's own members: its children include controls of the
        // same name that other areas made (the Digital tab's FSK boxes).
        const std::pair<const char*, QObject*> mains[] = {
            {"ComboBox3", ComboBox3},       {"ComboBox4", ComboBox4},       {"ComboBox5", ComboBox5},
            {"ComboBox7", ComboBox7},       {"ComboBox8", ComboBox8},       {"ComboBox13", ComboBox13},
            {"RadioGroup4", RadioGroup4},   {"RadioGroup5", RadioGroup5},   {"RadioGroup23", RadioGroup23},
            {"RadioGroup24", RadioGroup24}, {"RadioGroup25", RadioGroup25}};
        // Compared by content, since equal texts from different places need not share an address.
        // A name missing from the table leaves c null, and as dynamic_cast of null is null, none
        // of the branches below acts.
        for (const auto& [name, control] : mains)
            if (qstrcmp(name, m.control) == 0) c = control;
    } else {
        c = window->findChild<QObject*>(QString::fromLatin1(m.control));
    }
    // Setting a selector, slider or check box runs its own handler only when
    // the value changes; a combo box or list runs none.
    if (auto* g = dynamic_cast<zent::RadioGroup*>(c)) g->setItemIndex(m.value);
    else if (auto* t = dynamic_cast<zent::TrackBar*>(c)) t->setPosition(m.value);
    else if (auto* b = dynamic_cast<zent::CheckBox*>(c)) b->setChecked(m.value == 1);
    else if (auto* x = dynamic_cast<zent::ComboBox*>(c)) x->setItemIndex(m.value);
    else if (auto* l = dynamic_cast<zent::ListBox*>(c)) l->setItemIndex(m.value);
}

// ---- bank, font, print ----------------------------------------------------------------------

void TPktForm1::RadioGroup14Click() {
    const int bank = RadioGroup14->itemIndex();
    // An index of -1 means that nothing is selected.
    if (bank < 0) return;
    const bool b = bank == 1;
    // The bank must be switched before the refresh is started, since the queries that follow carry
    // no bank of their own from here.
    writeIgnored(b ? "MF1;" : "MF0;");
    station_.clock.pause(10);
    Button128->click();
    Button128->setCaption(b ? QStringLiteral("Refresh MENU B") : QStringLiteral("Refresh MENU A"));
    Panel11->setCaption(b ? QStringLiteral("MENU 'B' SETTINGS") : QStringLiteral("MENU 'A' SETTINGS"));
    if (TzentControl2* u = windows_.zentControl2) {
        // Keeps the two bank selectors of the other window in step with this one.
        u->RadioGroup1->setItemIndex(bank);
        u->RadioGroup21->setItemIndex(bank);
    }
}

void TPktForm1::CheckBox25Click() {
    QFont font = StringGrid3->font();
    if (CheckBox25->checked()) {
        QFont start = font;
        start.setPointSize(12);
        const auto chosen = station_.dialogs.chooseFont(QStringLiteral("Menu font"), start, 12, 36);
        // A cancelled dialog leaves font and row height as they were.
        if (!chosen) return;
        font = *chosen;
    } else {
        // Clearing the box resets the size alone; a family chosen earlier stays.
        font.setPointSize(12);
    }
    // pointSize is -1 for a font whose size is given in pixels, so 12 stands in. Rows are twice
    // the point size high: 12 gives 24, the height set in bindMenu, and 36 gives 72.
    const int size = font.pointSize() > 0 ? font.pointSize() : 12;
    StringGrid3->setFont(font);
    StringGrid3->verticalHeader()->setDefaultSectionSize(size * 2);
}

void TPktForm1::Button206Click() {
    const QString title = RadioGroup14->itemIndex() == 1 ? QStringLiteral("MENU B") : QStringLiteral("MENU A");
    if (PrintStringGrid(StringGrid3, title) == GridPrint::Failed)
        station_.dialogs.showMessage(QStringLiteral("No Printer Found"));
}

// ---- raw commands, serial number, editor ---------------------------------------------------

void TPktForm1::Button137Click() { (void)ComPort1->writeStr(Edit14->text().trimmed().toLatin1()); }

void TPktForm1::Button195Click() {
    // The result replaces the button's caption, so "Serial #?" is gone after the first use.
    Button195->setCaption(q(SerialNumberDate(Edit19->text().toStdString())));
    station_.dialogs.showMessage(
        QStringLiteral("Year data is probably good, month data is suspect.  No one except Kenwood can read the data encoded "
                       "in the serial number.  Everything about date of manufacture on the Web is guesses and speculation, "
                       "particullarly about the month."));
}

void TPktForm1::MENUBulkChange1Click() {
    // The editor window may not exist. If it is already open behind another window, show alone
    // would not bring it forward, hence raise.
    if (!windows_.MENUfm) return;
    windows_.MENUfm->show();
    windows_.MENUfm->raise();
}

} // namespace radio
