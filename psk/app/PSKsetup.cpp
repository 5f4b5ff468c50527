/*
 * Builds the preferences window in code, copies settings into its fields and back, and passes some
 * changes on while the operator is still editing. Data goes from main_.settings() through fill()
 * into the fields, and through values() into the settings file and settingsSaved(). Palette, PTT
 * and offset changes reach the main window or the modem straight from the handlers, before any
 * save. Combo and radio positions are also the basis of the stored numbers, so the order of those
 * entries is part of the file format. FormCreate() has to run once main_ holds its settings and
 * its modem.
 */
#include "PSKsetup.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include "Accessibility.h"
#include "Dialogs.h"
#include "TP31Fm.h"
#include "TPskModemX.h"

namespace zent {

namespace {

// The palette files of the colour choice's entries, in order.
const char* const kPalettes[] = {"Coldfire.pal", "Topo.pal", "TTC.pal", "grey.pal"};

}  // namespace

// The main window is the Qt parent, so it deletes this one, while Qt::Window still gives it a
// frame of its own. The handlers are set after buildWindow(), so the starting texts and values put
// in there do not call into main_; the real values come with FormCreate().
TPSKpref::TPSKpref(TP31Fm& main) : QWidget(&main, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("PSKpref"));
    setWindowTitle(QStringLiteral("PSK Preferences"));
    buildWindow();
    SaveButton->OnClick = [this] { SaveClick(); };
    IgnoreButton->OnClick = [this] { IgnoreClick(); };
    // Escape leaves the window as Ignore does, as the keyboard expects of a
    // settings window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    connect(escape, &QShortcut::activated, this, [this] { IgnoreClick(); });
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    ComboBox1->OnChange = [this] { pttChanged(); };
    CheckBox1->OnClick = [this] { pttChanged(); };
    Edit1->OnChange = [this] { main_.showOffset(Edit1->text()); };
    YourCall1->OnChange = [this] {
        const QString up = YourCall1->text().toUpper();
        // The comparison ends the recursion that setText() can start inside its own change
        // handler: "ab" becomes "AB", and a second pass finds nothing left to change.
        if (up != YourCall1->text()) YourCall1->setText(up);
    };
}

void TPSKpref::buildWindow() {
    auto* v = new QVBoxLayout(this);

    auto* general = new QGroupBox(QStringLiteral("General Information"), this);
    auto* g = new QGridLayout(general);
    YourCall1 = new Edit(QStringLiteral("YourCall1"), general);
    // The length limits in this window equal those PskIni::read() accepts: 32 for the call, 64 for
    // a macro name, 4000 for its text. A field that allowed more could save a value that the next
    // start refuses as damaged.
    YourCall1->setMaxLength(32);
    YourName = new Edit(QStringLiteral("YourName"), general);
    YourName->setEnabled(false);
    Edit5 = new Edit(QStringLiteral("Edit5"), general);
    Edit5->setEnabled(false);
    int col = 0;
    for (const auto& [caption, edit] : {std::pair{"Your Call", YourCall1}, {"Your Name", YourName}, {"QTH", Edit5}}) {
        g->addWidget(labelFor(QString::fromLatin1(caption), edit, general), 0, col);
        // Caption and field share a column; col is raised here, after the caption has used it.
        g->addWidget(edit, 1, col++);
    }
    v->addWidget(general);

    auto* messages = new QGroupBox(QStringLiteral("Messages"), this);
    auto* m = new QGridLayout(messages);
    m->addWidget(new QLabel(QStringLiteral("Name"), messages), 0, 1);
    m->addWidget(new QLabel(QStringLiteral("Message"), messages), 0, 2);
    for (int i = 0; i < 4; ++i) {
        Mname[i] = new Edit(QStringLiteral("M%1name").arg(i + 1), messages);
        Mname[i]->setMaxLength(64);
        Mname[i]->setAccessibleName(QStringLiteral("Message %1 name").arg(i + 1));
        Mtext[i] = new Edit(QStringLiteral("M%1text").arg(i + 1), messages);
        Mtext[i]->setMaxLength(4000);
        Mtext[i]->setAccessibleName(QStringLiteral("Message %1 text").arg(i + 1));
        m->addWidget(new QLabel(QStringLiteral("M%1").arg(i + 1), messages), i + 1, 0);
        m->addWidget(Mname[i], i + 1, 1);
        m->addWidget(Mtext[i], i + 1, 2);
    }
    m->setColumnStretch(2, 1);
    Mname[0]->setText(QStringLiteral("CQ"));
    auto* note = new QLabel(QStringLiteral("Use the % key to represent your call, the  @ to represent a line-feed. A "
                                           "tilda (~) is used to jump to the receive mode (after a CQ etc.)."),
                            messages);
    note->setWordWrap(true);
    // Row 0 holds the headings and rows 1 to 4 the macros, so the note starts at row 5 and spans
    // the three columns.
    m->addWidget(note, 5, 0, 1, 3);
    v->addWidget(messages);

    auto* technical = new QHBoxLayout;
    auto* ptt = new QVBoxLayout;
    Edit1 = new Edit(QStringLiteral("Edit1"), this);
    Edit1->setEnabled(false);
    Edit1->setText(QStringLiteral("0"));
    ptt->addWidget(labelFor(QStringLiteral("Offset hertz"), Edit1, this));
    ptt->addWidget(Edit1);
    ComboBox1 = new ComboBox(QStringLiteral("ComboBox1"), this);
    // Entry 0 is "none" and entry n is COM n, so the list position is the port number itself;
    // fill(), values() and pttChanged() pass it on unconverted.
    QStringList ports{QStringLiteral("none")};
    for (int i = 1; i <= 8; ++i) ports << QStringLiteral("COM %1").arg(i);
    ComboBox1->setItems(ports);
    ptt->addWidget(labelFor(QStringLiteral("COM for PTT"), ComboBox1, this));
    ptt->addWidget(ComboBox1);
    ptt->addWidget(new QLabel(QStringLiteral("Must be other than port used for CAT control."), this));
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Use PTT"), this);
    ptt->addWidget(CheckBox1);
    TxLimitEdit = new SpinEdit(QStringLiteral("TxLimitEdit"), this);
    // The same range that PskIni::read() checks, so a saved limit does not fall back to the
    // default at the next start.
    TxLimitEdit->setMinValue(1);
    TxLimitEdit->setMaxValue(PskIni::kMaxTxLimitMinutes);
    TxLimitEdit->setValue(PskIni::kDefaultTxLimitMinutes);
    ptt->addWidget(labelFor(QStringLiteral("Transmit limit, minutes"), TxLimitEdit, this));
    ptt->addWidget(TxLimitEdit);
    technical->addLayout(ptt);
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("WaterFall Colors"));
    // Entry i goes with kPalettes[i] and with the stored color i + 1. Moving an entry means
    // changing kPalettes and PskIni::paletteFile() as well.
    RadioGroup1->setItems({QStringLiteral("Blue Tones"), QStringLiteral("Green Tones"), QStringLiteral("Brown Tones"),
                           QStringLiteral("Grey Tones")});
    technical->addWidget(RadioGroup1);
    v->addLayout(technical);

    auto* sound = new QGroupBox(QStringLiteral("Sound Devices"), this);
    auto* sg = new QGridLayout(sound);
    SoundInBox = new ComboBox(QStringLiteral("SoundInBox"), sound);
    SoundOutBox = new ComboBox(QStringLiteral("SoundOutBox"), sound);
    for (ComboBox* box : {SoundInBox, SoundOutBox}) {
        // Device descriptions can be long; the window keeps its size.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(32);
    }
    sg->addWidget(labelFor(QStringLiteral("Sound input (receive)"), SoundInBox, sound), 0, 0);
    sg->addWidget(SoundInBox, 0, 1);
    sg->addWidget(labelFor(QStringLiteral("Sound output (transmit)"), SoundOutBox, sound), 1, 0);
    sg->addWidget(SoundOutBox, 1, 1);
    sg->setColumnStretch(1, 1);
    v->addWidget(sound);

    auto* buttons = new QHBoxLayout;
    SaveButton = new Button(QStringLiteral("SaveButton"), QStringLiteral("Save"), this);
    IgnoreButton = new Button(QStringLiteral("IgnoreButton"), QStringLiteral("Ignore"), this);
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(IgnoreButton);
    v->addLayout(buttons);
}

void TPSKpref::FormCreate() {
    fill(main_.settings());
    // Sent outright, so the modem gets its port even if filling the fields raised no change.
    pttChanged();
}

void TPSKpref::fill(const PskIni& s) {
    YourCall1->setText(s.call);
    Edit1->setText(s.offsetst);
    for (int i = 0; i < 4; ++i) {
        Mtext[i]->setText(s.macro[i]);
        // The first name field offers "CQ" until a name is kept.
        Mname[i]->setText(i == 0 && s.macroName[0].isEmpty() ? QStringLiteral("CQ") : s.macroName[i]);
    }
    if (s.pttMode.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) CheckBox1->setChecked(true);
    else if (s.pttMode.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) CheckBox1->setChecked(false);
    // A port number outside the list selects nothing (and keeps PTT off);
    // the palette does not depend on it.
    ComboBox1->setItemIndex(s.pttCom);
    TxLimitEdit->setValue(s.txLimitMinutes);
    // Stored colors count from 1 and entries from 0: color 3 selects entry 2, "Brown Tones". A
    // number such as 7 selects nothing; values() turns that into 0, and write() then leaves the
    // file's color alone.
    RadioGroup1->setItemIndex(s.color >= 1 && s.color <= 4 ? s.color - 1 : -1);
    listSoundDevices(&s);
}

void TPSKpref::listSoundDevices(const PskIni* s) {
    // The callback may be unset; both lists are then empty, and the boxes offer the system default
    // plus a device chosen earlier.
    const SoundDeviceList list = main_.SoundDevices ? main_.SoundDevices() : SoundDeviceList{};
    const auto fillBox = [](ComboBox* box, std::vector<Choice>& choices, const std::vector<SoundDevice>& devices,
                            const Choice* stored) {
        // The wanted device has to be copied before choices is cleared, because the present
        // selection is looked up there. Without a stored device or a valid selection, want keeps
        // its empty id, which stands for the system default.
        Choice want;
        if (stored) want = *stored;
        else if (const int i = box->itemIndex(); i >= 0 && i < int(choices.size())) want = choices[std::size_t(i)];
        choices.clear();
        QStringList items;
        // choices and items grow in step, so that values() can turn a list position back into a
        // device id. Entry 0 has the empty id.
        choices.push_back({});
        items << (devices.empty() ? QStringLiteral("System default (no device found)") : QStringLiteral("System default"));
        int selected = 0;
        for (const SoundDevice& d : devices) {
            const QString id = QString::fromUtf8(d.id);
            // The size before the push is the index this device will get. With devices A and B, a
            // wanted B gives selected 2; a wanted C leaves selected at 0 and is added below as
            // entry 3.
            if (id == want.id && !want.id.isEmpty()) selected = int(choices.size());
            choices.push_back({id, d.description});
            items << d.description;
        }
        if (!want.id.isEmpty() && selected == 0) {
            // Chosen before and not there now: kept, so that Save does not
            // lose it, and said to be missing.
            selected = int(choices.size());
            choices.push_back(want);
            items << QStringLiteral("%1 (not present)").arg(want.name.isEmpty() ? want.id : want.name);
        }
        box->setItems(items);
        box->setItemIndex(selected);
    };
    const Choice in{s ? s->soundInput : QString(), s ? s->soundInputName : QString()};
    const Choice out{s ? s->soundOutput : QString(), s ? s->soundOutputName : QString()};
    // Null instead of a stored choice tells fillBox to go by what the box shows now.
    fillBox(SoundInBox, inChoices_, list.inputs, s ? &in : nullptr);
    fillBox(SoundOutBox, outChoices_, list.outputs, s ? &out : nullptr);
}

PskIni TPSKpref::values() const {
    // Starting from a copy lets a setting without a field here keep its value in use. YourName and
    // Edit5 are not read.
    PskIni s = main_.settings();
    s.call = YourCall1->text();
    s.offsetst = Edit1->text();
    s.color = RadioGroup1->itemIndex() + 1;  // 0: no choice
    // No selection gives -1, which write() skips, so the port in the file stays.
    s.pttCom = ComboBox1->itemIndex();
    s.pttMode = CheckBox1->checked() ? QStringLiteral("ON") : QStringLiteral("OFF");
    s.txLimitMinutes = TxLimitEdit->value();
    const auto chosen = [](const ComboBox* box, const std::vector<Choice>& choices) {
        const int i = box->itemIndex();
        // A position without an entry gives the empty choice, the system default.
        return i >= 0 && i < int(choices.size()) ? choices[std::size_t(i)] : Choice{};
    };
    const Choice in = chosen(SoundInBox, inChoices_), out = chosen(SoundOutBox, outChoices_);
    s.soundInput = in.id;
    s.soundInputName = in.name;
    s.soundOutput = out.id;
    s.soundOutputName = out.name;
    for (int i = 0; i < 4; ++i) {
        s.macro[i] = Mtext[i]->text();
        s.macroName[i] = Mname[i]->text();
    }
    // The list names keys that failed when the file was read; these values come from the fields.
    s.damaged.clear();
    return s;
}

void TPSKpref::RadioGroup1Click() {
    const int i = RadioGroup1->itemIndex();
    // The settings in use are not touched, so they still hold the old color for IgnoreClick() to
    // select again. Index -1 loads nothing.
    if (i >= 0 && i < 4) main_.PskModemX1->LoadPalette(QString::fromLatin1(kPalettes[i]));
}

void TPSKpref::pttChanged() { main_.applyPtt(ComboBox1->itemIndex(), CheckBox1->checked()); }

void TPSKpref::SaveClick() {
    const PskIni s = values();
    QString error;
    // The file comes first: if writing fails, the settings in use have not changed either.
    if (!s.write(main_.settingsPath(), &error)) {
        // Nothing was written; the window stays open with what was typed.
        main_.dialogs().error(QString::fromLatin1(TP31Fm::kAppTitle),
                              QStringLiteral("The settings could not be saved.\n") + error);
        return;
    }
    main_.settingsSaved(s);
    hide();
}

void TPSKpref::IgnoreClick() {
    const PskIni& kept = main_.settings();
    fill(kept);
    pttChanged();
    // Called by hand, so that the main window shows the kept call and macro names again in place
    // of what was typed.
    FormDeactivate();
    hide();
}

void TPSKpref::FormDeactivate() {
    // Captions and the CW identification change here, but not the settings in use; that is what
    // leaves IgnoreClick() something to go back to.
    main_.showOwnCall(YourCall1->text());
    std::array<QString, 4> names;
    for (int i = 0; i < 4; ++i) names[i] = Mname[i]->text();
    main_.showMacroNames(names);
}

bool TPSKpref::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate && isVisible()) FormDeactivate();
    if (e->type() == QEvent::Show) listSoundDevices();  // devices come and go
    return QWidget::event(e);
}

}  // namespace zent
