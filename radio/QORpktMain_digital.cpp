// The Digital tab: ACC2 audio levels, defaults, FSK and PSK pass-band presets,
// FSK keying, the data VOX level, the calling-frequency list and PTT.
#include "QORpktMain.h"

#include "QORpktPanel.h"
#include "Station.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>

#include <algorithm>

namespace radio {

using namespace panel;

// Builds the tab group by group inside the widget that holds Label11, adding each finished group
// to the layout of sheet 11, so Label11 and that layout must exist beforehand. The FSK, PSK and
// twin filter buttons get their click handlers here, and each of them is entered in FilterButtons
// under the number in its name.
void TPktForm1::buildDigitalControls() {
    QWidget* body = Label11->parentWidget();
    QLayout* tab = tabSheet(11)->layout();
    tabSheet(11)->setToolTip(QStringLiteral("Digital Panel"));
    // The QHBoxLayout installs itself as the layout of the new box, which is what lets the button
    // helper below add to g->layout() without a null check.
    auto group = [body](const QString& name, const QString& caption) {
        auto* g = new QGroupBox(caption, body);
        g->setObjectName(name);
        new QHBoxLayout(g);
        return g;
    };
    auto button = [](const QString& name, const QString& caption, QGroupBox* g) {
        auto* b = new zent::Button(name, caption, g);
        g->layout()->addWidget(b);
        return b;
    };
    const QStringList levels = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

    auto* acc2 = group(QStringLiteral("GroupBoxAcc2"), QStringLiteral("ACC2 Socket "));
    ComboBox7 = new zent::ComboBox(QStringLiteral("ComboBox7"), acc2);
    ComboBox8 = new zent::ComboBox(QStringLiteral("ComboBox8"), acc2);
    ComboBox13 = new zent::ComboBox(QStringLiteral("ComboBox13"), acc2);
    for (zent::ComboBox* c : {ComboBox7, ComboBox8, ComboBox13}) {
        // Shows "0" until the operator chooses a level.
        c->setItems(levels);
        // Index -1 means no choice yet. LevelButtonClick returns on it, so the "0" seen at the
        // start is only a placeholder and is not sent until the operator really picks it.
        c->setItemIndex(-1);
        c->setPlaceholderText(QStringLiteral("0"));
    }
    ComboBox7->setToolTip(QStringLiteral("AF input level"));
    ComboBox8->setToolTip(QStringLiteral("Main output level"));
    ComboBox13->setToolTip(QStringLiteral("Sub output level"));
    acc2->layout()->addWidget(ComboBox7);
    Button149 = button(QStringLiteral("Button149"), QStringLiteral("AF Input"), acc2);
    acc2->layout()->addWidget(ComboBox8);
    Button150 = button(QStringLiteral("Button150"), QStringLiteral("MAIN Output"), acc2);
    acc2->layout()->addWidget(ComboBox13);
    Button220 = button(QStringLiteral("Button220"), QStringLiteral("SUB  Output"), acc2);
    tab->addWidget(acc2);

    auto* defaults = group(QStringLiteral("GroupBoxDefaults"), QStringLiteral("Defaults"));
    Button151 = button(QStringLiteral("Button151"), QStringLiteral("SET"), defaults);
    Button151->setToolTip(QStringLiteral("PSK Defaults"));
    Button147 = button(QStringLiteral("Button147"), QStringLiteral("SET"), defaults);
    Button147->setToolTip(QStringLiteral("AFSK Defaults"));
    tab->addWidget(defaults);

    auto* fsk = group(QStringLiteral("GroupBoxFsk"), QStringLiteral("FSK Filters"));
    for (int i = 0; i < 4; ++i) {
        auto* b = button(QStringLiteral("Button%1").arg(152 + i), QString::number(kFskWidths[size_t(i)]), fsk);
        // The width is copied into the handler because i no longer exists when the button is
        // clicked.
        b->OnClick = [this, w = kFskWidths[size_t(i)]] { FskFilterClick(w); };
        b->setProperty("filterNumber", 152 + i);
        FilterButtons[152 + i] = b;
    }
    tab->addWidget(fsk);

    auto* psk = group(QStringLiteral("GroupBoxPsk"), QStringLiteral("PSK Filters"));
    // These captions pair by position with buttons 203, 204 and 205, the numbers PskFilterClick
    // looks up in its own table. A change of order here must be made there too.
    const int pskCaptions[] = {170, 1930, 2160};
    for (int i = 0; i < 3; ++i) {
        auto* b = button(QStringLiteral("Button%1").arg(203 + i), QString::number(pskCaptions[i]), psk);
        b->OnClick = [this, n = 203 + i] { PskFilterClick(n); };
        FilterButtons[203 + i] = b;
    }
    CheckBox30 = new zent::CheckBox(QStringLiteral("CheckBox30"), QStringLiteral("Filters On "), psk);
    psk->layout()->addWidget(CheckBox30);
    Label43 = new zent::Label(QStringLiteral("Label43"), psk);
    psk->layout()->addWidget(Label43);
    Button179 = button(QStringLiteral("Button179"), QStringLiteral("PSK"), psk);
    RadioGroup16 = new zent::RadioGroup(QStringLiteral("RadioGroup16"), psk);
    RadioGroup16->setItems({QStringLiteral("Narrow"), QStringLiteral("Wide")});
    RadioGroup16->hide();
    psk->layout()->addWidget(RadioGroup16);
    tab->addWidget(psk);

    auto* presets = group(QStringLiteral("GroupBoxPresets"), QStringLiteral("Filtering"));
    Button196 = button(QStringLiteral("Button196"), QStringLiteral("Narrow"), presets);
    Button196->setToolTip(QStringLiteral("Narrow Filtering Option. RX in CW mode/ TX in SSB mode. See Help file."));
    Button197 = button(QStringLiteral("Button197"), QStringLiteral("Normal Ops"), presets);
    tab->addWidget(presets);

    // The CW and phone filter twins of this tab click the CW and Phone tab buttons.
    auto* twinsCw = new QGroupBox(QStringLiteral("CW Filters"), body);
    twinsCw->setObjectName(QStringLiteral("GroupBox13"));
    auto* gridCw = new QGridLayout(twinsCw);
    // Twin 156 + i presses filter button 41 + i, so Button156 clicks 41 and Button161 clicks 46.
    // The target is looked up at click time, so it need not exist while this tab is being built.
    // The grid holds six to a row, and index 6 would start the second.
    for (int i = 0; i < int(kCwWidths.size()); ++i) {
        auto* b = new zent::Button(QStringLiteral("Button%1").arg(156 + i), QString::number(kCwWidths[size_t(i)]), twinsCw);
        b->OnClick = [this, n = 41 + i] { filterButton(n)->click(); };
        gridCw->addWidget(b, i / 6, i % 6);
        FilterButtons[156 + i] = b;
    }
    tab->addWidget(twinsCw);
    auto* twinsPhone = new QGroupBox(QStringLiteral("PSK Filters"), body);
    twinsPhone->setObjectName(QStringLiteral("GroupBox12"));
    auto* gridPhone = new QGridLayout(twinsPhone);
    // Low cuts fill row 0 and high cuts row 1, one column per index. Buttons 167 to 178 press 74
    // to 85, and 181 to 192 press 88 to 99.
    for (int i = 0; i < 12; ++i) {
        auto* lo = new zent::Button(QStringLiteral("Button%1").arg(167 + i), QString::number(kPhoneLowCuts[size_t(i)]), twinsPhone);
        lo->OnClick = [this, n = 74 + i] { filterButton(n)->click(); };
        auto* hi = new zent::Button(QStringLiteral("Button%1").arg(181 + i), QString::number(kPhoneHighCuts[size_t(i)]), twinsPhone);
        hi->OnClick = [this, n = 88 + i] { filterButton(n)->click(); };
        gridPhone->addWidget(lo, 0, i);
        gridPhone->addWidget(hi, 1, i);
        FilterButtons[167 + i] = lo;
        FilterButtons[181 + i] = hi;
    }
    tab->addWidget(twinsPhone);

    auto* keying = group(QStringLiteral("GroupBoxKeying"), QStringLiteral("FSK"));
    TrackBar14 = new zent::TrackBar(QStringLiteral("TrackBar14"), keying);
    TrackBar14->setOrientation(Qt::Horizontal);
    // TrackBar14Change sends the position itself as a digit, so the range has to match the four
    // shifts named in the tooltip.
    TrackBar14->setRange(0, 3);
    TrackBar14->setToolTip(QStringLiteral("170     200    425     850"));
    keying->layout()->addWidget(TrackBar14);
    RadioGroup17 = new zent::RadioGroup(QStringLiteral("RadioGroup17"), keying);
    RadioGroup17->setCaption(QStringLiteral("Tone Frequency"));
    RadioGroup17->setItems({QStringLiteral("1275"), QStringLiteral("2125")});
    RadioGroup17->setItemIndex(1);
    keying->layout()->addWidget(RadioGroup17);
    CheckBox37 = new zent::CheckBox(QStringLiteral("CheckBox37"), QStringLiteral("Normal Keying"), keying);
    CheckBox37->setChecked(true);
    keying->layout()->addWidget(CheckBox37);
    Button141 = button(QStringLiteral("Button141"), QStringLiteral("Toggle"), keying);
    Button141->setToolTip(QStringLiteral("PSK or FSK"));
    Button140 = button(QStringLiteral("Button140"), QStringLiteral("Set VOX"), keying);
    tab->addWidget(keying);
}

// Finds the row for the pressed button and sends the level chosen in its box. The confirmation
// appears only after both sends have succeeded. An unknown button number matches no row and does
// nothing.
void TPktForm1::LevelButtonClick(int button) {
    if (isTs480()) return;
    struct Level { int button; zent::ComboBox* box; const char* command; const char* message; };
    const Level table[] = {
        {149, ComboBox7, "EX0500200", "AF Input was set to: "},
        {150, ComboBox8, "EX0500300", "MAIN AF Output was set to: "},
        {220, ComboBox13, "EX0500400", "SUB AF Output was set to: "},
    };
    for (const Level& l : table) {
        if (l.button != button) continue;
        const int n = l.box->itemIndex();
        // The command has room for one digit, so an empty choice or anything above 9 must stop
        // here.
        if (n < 0 || n > 9) return;
        // Button 150 with level 4 gives "EX05003004;". The cast to char appends the digit as a
        // character and not as a number.
        const QByteArray c = QByteArray(l.command) + char('0' + n) + ";";
        if (!send(c) || !send(c)) return;
        station_.dialogs.showMessage(QString::fromLatin1(l.message) + QString::number(n) + QStringLiteral(" ."));
    }
}

// Stops at the first command that fails, so RadioGroup2 moves to index 0 only when all four went
// out. Index 0 is also the one PskFilterClick requires.
void TPktForm1::DefaultsClick() {
    if (isTs480()) return;
    for (const char* c : {"EX02000000;", "EX02100000;", "EX02200002;", "PR0;"})
        if (!send(c)) return;
    RadioGroup2->setItemIndex(0);
}

// Works only while RadioGroup2 is at index 5. The cuts are computed around the TrackBar6 position
// and stored before anything is sent, so they stay changed even if a send fails.
void TPktForm1::FskFilterClick(int width) {
    if (RadioGroup2->itemIndex() != 5) return;
    const Cuts c = CentredCuts(TrackBar6->position(), width);
    setCuts(c.low, c.high);
    if (!send(QByteArray::fromStdString(WidthCommand(width))) || !send("FW;")) return;
    if (width == 250) pausePanel(20);
    send("IF;");
}

// Needs RadioGroup2 at index 0 and CheckBox30 checked; otherwise the click is ignored. Unlike
// FskFilterClick it does not look at the outcome of its sends, so one failed command does not hold
// back the rest.
void TPktForm1::PskFilterClick(int button) {
    if (RadioGroup2->itemIndex() != 0 || !CheckBox30->checked()) return;
    // Here half is the distance of each cut from the TrackBar6 position, width the text kept in
    // state, label an optional caption for Label43, and pause whether to wait before the closing
    // "IF;".
    struct Preset { int button; int half; const char* width; const char* label; const char* set; bool pause; };
    static const Preset presets[] = {
        {203, 85, "0170", "170", "SH00;", true},
        {204, 860, "1930", "1930", "SH01;", true},
        {205, 1080, "2160", nullptr, "SH02;", false},
    };
    for (const Preset& p : presets) {
        if (p.button != button) continue;
        const int s = TrackBar6->position();
        // With the slider at 1500, button 203 sets the cuts to 1415 and 1585.
        setCuts(s - p.half, s + p.half);
        state.FilterWidthText = QString::fromLatin1(p.width);
        // A null label, as for button 205, leaves the caption of Label43 as it was.
        if (p.label) Label43->setCaption(QString::fromLatin1(p.label));
        for (const char* c : {p.set, "SH;", "SL;", "FW;"}) sendQuiet(c);
        if (p.pause) pausePanel(20);
        sendQuiet("IF;");
    }
}

void TPktForm1::CheckBox30Click() {
    if (isTs480()) return;
    sendQuiet(CheckBox30->checked() ? "EX05001001;" : "EX05001000;");
    sendQuiet("IF;");
}

// Unchecks CheckBox30, sends the off command, the low cut twice and the on command, then checks
// the box again. A failed send returns early with the box unchecked, and PskFilterClick then
// ignores clicks until it is checked. Index 0, Narrow, picks SL01 and Wide picks SL00.
void TPktForm1::RadioGroup16Click() {
    const int i = RadioGroup16->itemIndex();
    if (isTs480() || i < 0) return;
    CheckBox30->setChecked(false);
    pausePanel(20);
    const char* low = i == 0 ? "SL01;" : "SL00;";
    for (const char* c : {"EX05001000;", low, low, "IF;", "EX05001001;"})
        if (!send(c)) return;
    CheckBox30->setChecked(true);
}

// Runs in stages, each returning on the first failed send. Nothing is rolled back, so label
// colours and commands from earlier stages remain in force. The two pauses keep the mode change
// apart from what Button39 starts and from the filter commands that follow.
void TPktForm1::Button196Click() {
    if (isTs480()) return;
    if (!send("FR0;") || !send("FA;")) return;
    Label14->setStyleSheet(QStringLiteral("color: green"));
    Label15->setStyleSheet(QStringLiteral("color: navy"));
    if (!send("VX;") || !send("FT1;")) return;
    Button39->click();
    pausePanel(10);
    if (!send("MD3;")) return;
    pausePanel(10);
    for (const char* c : {"FW2000;", "EX03100009;", "RC;", "XT;"})
        if (!send(c)) return;
    Button108->setCaption(QStringLiteral("XIT On"));
    for (const char* c : {"XT1;", "XT;", "RD00800;"})
        if (!send(c)) return;
}

// Follows the course of Button196Click with FT0 for FT1, MD2 for MD3, XT0 for XT1 and a zero RD
// value. It neither clicks Button39 nor sends an FW or EX031 command.
void TPktForm1::Button197Click() {
    if (isTs480()) return;
    if (!send("FR0;") || !send("FA;")) return;
    Label14->setStyleSheet(QStringLiteral("color: green"));
    Label15->setStyleSheet(QStringLiteral("color: navy"));
    if (!send("VX;") || !send("FT0;")) return;
    pausePanel(10);
    for (const char* c : {"MD2;", "RC;", "XT;"})
        if (!send(c)) return;
    Button108->setCaption(QStringLiteral("XIT Off"));
    for (const char* c : {"XT0;", "XT;", "RD00000;"})
        if (!send(c)) return;
}

void TPktForm1::RadioGroup15Click() {
    const int i = RadioGroup15->itemIndex();
    if (i < 0) return;
    const QString sep = state.LocaleDecimalSep;
    // The list text is read with the first character of the locale's separator, or a point when
    // none is set, and against the range for the current radio type. An empty result means there
    // is no usable frequency, and nothing is sent.
    const auto digits = ListFrequency(RadioGroup15->items().at(i).toStdString(), sep.isEmpty() ? '.' : sep.at(0).toLatin1(),
                                      RangeForRadioType(state.RadioType));
    if (!digits) return;
    const int r = RadioGroup8->itemIndex();
    // RadioGroup8 picks the target: index 0 sends FA, index 1 sends FB, and any other index sends
    // nothing.
    if (r == 0 || r == 1) send(QByteArray(r == 0 ? "FA" : "FB") + QByteArray::fromStdString(*digits) + ";");
}

void TPktForm1::TrackBar14Change() {
    if (isTs480()) return;
    // Position 2, marked 425 in the tooltip, gives "EX03800002;". The clamp keeps the value to one
    // valid digit whatever the slider reports.
    send(QByteArray("EX0380000") + char('0' + std::clamp(TrackBar14->position(), 0, 3)) + ";");
}

void TPktForm1::RadioGroup17Click() {
    const int i = RadioGroup17->itemIndex();
    if (isTs480() || i < 0) return;
    send(i == 0 ? "EX04000000;" : "EX04000001;");
}

// The wording changes only after the command has gone out, so a failed send leaves the previous
// text in place.
void TPktForm1::CheckBox37Click() {
    if (isTs480()) return;
    if (CheckBox37->checked()) {
        if (send("EX03900000;")) CheckBox37->setText(QStringLiteral("Normal Keying"));
    } else {
        if (send("EX03900001;")) CheckBox37->setText(QStringLiteral("Reverse Keying"));
    }
}

// Level 5 gives "VG005;". The range check keeps the number to one digit and also covers an empty
// choice, which is -1.
void TPktForm1::Button140Click() {
    const int n = ComboBox9->itemIndex();
    if (n >= 0 && n <= 9) send(QByteArray("VG00") + char('0' + n) + ";");
}

} // namespace radio
