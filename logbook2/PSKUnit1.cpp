/*
 * Runs the logbook's main window: it builds the pages, menus and keys, takes in a contact, checks
 * it for a duplicate and appends it to the open logbook. Radio items arrive through link_ and pass
 * through the change handlers of Edit6 and Edit7 into the band, mode and report fields; logContact
 * gathers these with the typed fields for buildContact and store_. Both grids show model_, which
 * reads store_, so opening or closing a logbook is followed by model_->reload(). Settings live in
 * config_ from FormCreate on and go to disk through writeSettings. Widgets must exist before
 * handlers and settings touch them, which fixes the constructor's order.
 */
#include "PSKUnit1.h"

#include "Accessibility.h"
#include "LogGrid.h"
#include "LogReaders.h"
#include "MenuKeys.h"
#include "RadioItems.h"
#include "RadioLink.h"
#include "Tally.h"
#include "orderit.h"
#include "qorCallBTelnet.h"
#include "parlancelog.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "LinkClient.h"
#include "SapiMarkup.h"
#include "Voice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QShortcut>
#include <QStyleFactory>
#include <QTableView>
#include <QVBoxLayout>

namespace zent::log2 {

namespace {
constexpr const char* kVersion = " Version 2.02";
constexpr const char* kConfigFile = "ConfigLog.cfg";

// Makes an entry field that turns typing into capitals. textEdited is emitted for the user's edits
// and not for setText, so the setText inside does not loop back here, and text the program itself
// puts in the field keeps its case.
Edit* upperEdit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new Edit(name, parent);
    e->setMaxLength(maxLength);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString u = t.toUpper();
        if (u != t) {
            // setText moves the cursor to the end. Without putting it back, correcting a letter in
            // the middle of a call would throw the cursor behind the last letter after each key.
            const int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        }
    });
    return e;
}
} // namespace

// The names are compared exactly, case included. FormCreate asks before it makes the default
// logbook and Button16Click before it opens a chosen one.
bool isRefusedLogbookName(const QString& fileName) {
    return fileName == QLatin1String("dummy.cds") || fileName == QLatin1String("STATES.cds") ||
           fileName == QLatin1String("DXCC.cds");
}

// The order matters: the grids built in buildWidgets need model_, the menus refer to the entry
// fields, and FormCreate touches both widgets and menu actions when it shows the settings and may
// switch to full screen.
TForm1::TForm1(Log2Services services, QWidget* parent) : QMainWindow(parent), svc_(std::move(services)) {
    // Paths are made by plain joining, so the folder must end in a slash: "/opt/zent" would
    // otherwise give "/opt/zentlogbooks". An empty folder stays empty, because a lone slash would
    // point at the root.
    if (!svc_.programDir.isEmpty() && !svc_.programDir.endsWith(QLatin1Char('/'))) svc_.programDir += QLatin1Char('/');
    // With a default in place, Timer1Timer and logContact can call localNow without testing it. A
    // caller may supply its own clock instead.
    if (!svc_.localNow) svc_.localNow = [] { return QDateTime::currentDateTime(); };
    model_ = new LogGridModel(store_, this);
    buildWidgets();
    bindReview();
    bindTally();
    bindSpeech();
    buildMenus();
    buildKeys();
    wireEntryFields();
    // The menu keys (Ctrl+C "Clear", Ctrl+Z "Log Contacts", Ctrl+A, Ctrl+X ...)
    // win over the entry fields' own editing keys.
    giveMenuKeysPriority(this);
    FormCreate();
    bindCallbook(); // after the settings: the callbook window takes the station's call sign
}

// Controls are children of the window and die in the base class destructor, when members such as
// svc_ are already destroyed. The handlers capture this, so one that ran then would go through
// say() into a dead object; a new control with handlers of this kind belongs in these lists too.
TForm1::~TForm1() {
    // The base class destroys the controls after this class is gone; a focus
    // change on the way must not reach our handlers.
    for (Edit* e : {LogEdit3, Edit3, LogEdit9, Edit4, LogEdit4, LogEdit5, LogEdit8, logedit10, LogEdit6, Edit20,
                    Edit22, Edit23, LogEdit7, Edit6, Edit7, CQZoneEdit, ITUZoneEdit, Edit12, Edit17, Edit13, Edit14,
                    Edit16, Edit18, Edit19, Edit21, DBEdit1}) {
        e->OnEnter = nullptr;
        e->OnExit = nullptr;
        e->OnKeyPress = nullptr;
        e->OnKeyDown = nullptr;
        e->OnChange = nullptr;
    }
    for (ListBox* l : {FileListBox1, FileListBox2}) {
        l->OnClick = nullptr;
        l->OnDblClick = nullptr;
    }
    Timer1->OnTimer = nullptr;
    DBGrid1->OnKeyDown = nullptr;
    // Pages and rows going away must not reach the readers of a window that is gone.
    DBGrid1->selectionModel()->disconnect(this);
    // This drops the connections from the model to this window and leaves its connections to the
    // grids alone.
    model_->disconnect(this);
    PageControl1->disconnect(this);
    PageControl1->OnChange = nullptr;
}

QString TForm1::logbooksDir() const { return resolveFileName(svc_.programDir + QStringLiteral("logbooks")); }

// Without a dialog service the message is dropped, so nothing may depend on the user having seen
// it.
void TForm1::information(const QString& text) {
    if (svc_.dialogs) svc_.dialogs->information(QString(), text);
}

// True means that svc_.voice is not null as well as that CheckBox11 is checked. Callers such as
// say() and Exit1Click rely on this and use the voice without a test of their own.
bool TForm1::speechOn() const { return svc_.voice && CheckBox11->checked(); }

void TForm1::say(const QString& text) {
    if (speechOn()) svc_.voice->speak(text);
}

// Each text is handed to the voice as an utterance of its own, in list order.
void TForm1::say(const QStringList& texts) {
    for (const QString& t : texts) say(t);
}

// Speaks whatever CheckBox11 says; a missing voice is the one thing that keeps it silent.
void TForm1::sayAlways(const QString& text) {
    if (svc_.voice) svc_.voice->speak(text);
}

// ---------------------------------------------------------------- widgets

void TForm1::buildWidgets() {
    // Makes the controls page by page, gives them their starting texts and connects their handlers
    // at the end. Nothing here reads the settings or the logbook; FormCreate does that once the
    // menus exist too.
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZENT Log II"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    PageControl1 = new PageControl(QStringLiteral("PageControl1"), central);
    outer->addWidget(PageControl1);
    setCentralWidget(central);

    TabSheet1 = new TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("LOG"));
    TabSheet2 = new TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Edit"));
    TabSheet3 = new TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Set"));
    TabSheet4 = new TabSheet(QStringLiteral("TabSheet4"), QStringLiteral("DX / WAS"));
    TabSheet5 = new TabSheet(QStringLiteral("TabSheet5"), QStringLiteral("\"View\" Logbook"));
    for (auto* t : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5}) PageControl1->addSheet(t);

    // ---- LOG page
    auto* log = new QGridLayout(TabSheet1);
    LogEdit3 = upperEdit(QStringLiteral("LogEdit3"), 15, TabSheet1);
    QFont big = LogEdit3->font();
    big.setPointSize(big.pointSize() * 2);
    LogEdit3->setFont(big);
    Edit3 = upperEdit(QStringLiteral("Edit3"), 20, TabSheet1);
    LogEdit9 = upperEdit(QStringLiteral("LogEdit9"), 30, TabSheet1);
    Edit4 = upperEdit(QStringLiteral("Edit4"), 100, TabSheet1);
    LogEdit4 = upperEdit(QStringLiteral("LogEdit4"), 20, TabSheet1);
    LogEdit5 = upperEdit(QStringLiteral("LogEdit5"), 28, TabSheet1);
    // The limit comes from the field table of the logbook, so what can be typed here follows the
    // size of the stored field. The other limits in this block are fixed numbers.
    LogEdit8 = upperEdit(QStringLiteral("LogEdit8"), logbookFields()[fQTH].size, TabSheet1);
    logedit10 = upperEdit(QStringLiteral("logedit10"), 6, TabSheet1);
    LogEdit6 = upperEdit(QStringLiteral("LogEdit6"), 3, TabSheet1);
    // These reports stand until a mode arrives or is typed; Edit7Change then replaces both with
    // the report that parseModeItem gives for the mode.
    LogEdit4->setText(QStringLiteral("599"));
    LogEdit5->setText(QStringLiteral("599"));
    // Rcvd, QTH and Grid are reached with Tab like the other fields: a
    // keyboard-only operator has no other way into them.
    LogEdit6->hide();
    // The pairs fill the grid from column 0 on, caption in row 0 and field in row 1. With eight
    // pairs col ends at 8, and that is where the State caption and field go further down.
    const std::pair<const char*, Edit*> entry[] = {{"Station", LogEdit3}, {"Name", Edit3}, {"City", LogEdit9},
                                                   {"Rmrks", Edit4},      {"Sent", LogEdit4}, {"Rcvd", LogEdit5},
                                                   {"QTH", LogEdit8},     {"Grid", logedit10}};
    int col = 0;
    for (const auto& [caption, edit] : entry) {
        log->addWidget(labelFor(caption, edit, TabSheet1), 0, col);
        log->addWidget(edit, 1, col);
        ++col;
    }
    LogEdit3->setToolTip(QString());
    Edit4->setAccessibleName(QStringLiteral("Remarks")); // the caption is abbreviated
    // The State field stays out of the way until Log Commands > State asks
    // for it; from then on it is shown, so the state goes in with the contact.
    stateLabel_ = labelFor("State", LogEdit6, TabSheet1);
    stateLabel_->hide();
    log->addWidget(stateLabel_, 0, col);
    log->addWidget(LogEdit6, 1, col);

    // LogEdit7 holds the band that is logged and checked for duplicates. It is filled by
    // Edit6Change from the radio frequency or typed by hand, and starts at 10.
    LogEdit7 = new Edit(QStringLiteral("LogEdit7"), TabSheet1);
    LogEdit7->setText(QStringLiteral("10"));
    Edit6 = new Edit(QStringLiteral("Edit6"), TabSheet1);
    Edit7 = new Edit(QStringLiteral("Edit7"), TabSheet1);
    CQZoneEdit = new Edit(QStringLiteral("CQZoneEdit"), TabSheet1);
    ITUZoneEdit = new Edit(QStringLiteral("ITUZoneEdit"), TabSheet1);
    // These three are never shown here but carry values: Edit6 takes the radio's frequency and
    // starts Edit6Change, and the zone fields hold what showCountryOf found until logContact reads
    // them.
    for (auto* hidden : {Edit6, CQZoneEdit, ITUZoneEdit}) hidden->hide();
    // The band field and the mode text come from the radio program; while no
    // radio program is linked they are shown so the operator can type them.
    LogEdit7->setAccessibleName(QStringLiteral("Band"));
    LogEdit7->setToolTip(QStringLiteral("Band in metres, typed while no radio is linked"));
    LogEdit7->setMaximumWidth(60);
    Edit7->setAccessibleName(QStringLiteral("Mode"));
    Edit7->setToolTip(QStringLiteral("Mode, typed while no radio is linked"));
    Edit7->setMaximumWidth(80);
    RadioStateLabel = new Label(QStringLiteral("RadioStateLabel"), QString::fromLatin1(kNoRadio), TabSheet1);
    RadioStateLabel->setAccessibleName(QStringLiteral("Radio"));

    Label4 = new Label(QStringLiteral("Label4"), QStringLiteral("00.000"), TabSheet1);
    Label5 = new Label(QStringLiteral("Label5"), QStringLiteral("MODE"), TabSheet1);
    auto* utc = new QLabel(QStringLiteral("UTC"), TabSheet1);
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("   ----"), TabSheet1);
    StaticText1 = new Label(QStringLiteral("StaticText1"), QStringLiteral(" Duplicate Contact "), TabSheet1);
    StaticText1->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold;"));
    StaticText1->hide();
    auto* radioRow = new QHBoxLayout;
    // The list type is written out because the items have different pointer types, from which a
    // bare brace list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, RadioStateLabel, LogEdit7, Edit7, utc, Label1,
                                                      StaticText1})
        radioRow->addWidget(w);
    // The window starts as unlinked. The call has to follow the making of RadioStateLabel,
    // LogEdit7 and Edit7, whose visibility it sets.
    showRadioLinked(false);
    radioRow->addStretch();
    log->addLayout(radioRow, 2, 0, 1, 8);

    BitBtn2 = new Button(QStringLiteral("BitBtn2"), QStringLiteral("Log It"), TabSheet1);
    BitBtn2->setToolTip(QStringLiteral("Ctrl + L to log contact"));
    BitBtn3 = new Button(QStringLiteral("BitBtn3"), QStringLiteral("Clear"), TabSheet1);
    BitBtn3->setToolTip(QStringLiteral("Ctrl + C to clear the entry fields"));
    // A hidden button whose handler, BitBtn7Click, logs without a question. BitBtn2Click calls
    // that handler itself when CheckBox15 is checked.
    BitBtn7 = new Button(QStringLiteral("BitBtn7"), TabSheet1);
    BitBtn7->hide();
    BitBtn8 = new Button(QStringLiteral("BitBtn8"), QStringLiteral("Close"), TabSheet1);
    CheckBox10 = new CheckBox(QStringLiteral("CheckBox10"), QStringLiteral("Exact?"), TabSheet1);
    CheckBox10->setToolTip(QStringLiteral("Exact or partial callsign match?"));
    // Checked means an exact match: LogEdit3Change then filters the grid for the whole callsign,
    // and otherwise for calls that begin with the typed text.
    CheckBox10->setChecked(true);
    CheckBox15 = new CheckBox(QStringLiteral("CheckBox15"), QStringLiteral("Cnfm Log"), TabSheet1);
    CheckBox15->setToolTip(QStringLiteral("Checked: Log It logs the contact at once, without asking to confirm"));
    // The operator's choice is kept at once, so it outlives a crash too.
    CheckBox15->OnClick = [this] {
        // FormCreate sets this box from config_.logAtOnce, so the comparison finds them equal and
        // the settings file is not rewritten at each start.
        if (config_.logAtOnce == CheckBox15->checked()) return;  // shown as read, nothing to keep
        config_.logAtOnce = CheckBox15->checked();
        writeSettings();
    };
    CheckBox16 = new CheckBox(QStringLiteral("CheckBox16"), QStringLiteral("More"), TabSheet1);
    CheckBox16->setToolTip(QStringLiteral("Additional Logging Fields"));
    CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Auto QTH/DXCC entity"), TabSheet1);
    CheckBox2->setChecked(true);
    CheckBox11 = new CheckBox(QStringLiteral("CheckBox11"), QStringLiteral("Speak"), TabSheet1);
    CheckBox11->setToolTip(QStringLiteral("Allows the program to speak"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, BitBtn3, CheckBox10, CheckBox15, CheckBox16,
                                                      CheckBox2, CheckBox11})
        buttons->addWidget(w);
    buttons->addStretch();
    log->addLayout(buttons, 3, 0, 1, 8);

    GroupBox3 = new QGroupBox(TabSheet1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* more = new QHBoxLayout(GroupBox3);
    Edit20 = upperEdit(QStringLiteral("Edit20"), 20, GroupBox3);
    Edit22 = new Edit(QStringLiteral("Edit22"), GroupBox3);
    Edit22->setMaxLength(9);
    Edit23 = upperEdit(QStringLiteral("Edit23"), 8, GroupBox3);
    // The first pair names its type so that the shorter brace pairs after it can be converted to
    // the same one.
    for (const auto& [caption, edit] : {std::pair<const char*, Edit*>{"County", Edit20}, {"TenTen", Edit22}, {"IOTA", Edit23}}) {
        more->addWidget(labelFor(caption, edit, GroupBox3));
        more->addWidget(edit);
    }
    // CheckBox16 shows and hides this box. Hiding does not empty its fields: logContact reads them
    // whether they are visible or not.
    GroupBox3->hide();
    log->addWidget(GroupBox3, 4, 0, 1, 8);

    FileListBox1 = new ListBox(QStringLiteral("FileListBox1"), TabSheet1);
    FileListBox1->setToolTip(QStringLiteral("Double-click to select"));
    FileListBox1->hide();
    log->addWidget(FileListBox1, 5, 0, 1, 2);

    DBGrid1 = new LogGrid(QStringLiteral("DBGrid1"), TabSheet1);
    DBGrid1->setModel(model_);
    DBGrid1->setEditable(false); // "Edit?" is unchecked at start
    log->addWidget(DBGrid1, 6, 0, 1, 8);
    log->setRowStretch(6, 1);

    ComboBox5 = new ComboBox(QStringLiteral("ComboBox5"), TabSheet1);
    ComboBox5->setItems({"DATE", "BAND", "NUMBER", "STATION", "STATE", "QTH"});
    // Entry depends on this order: LogEdit3Change empties the callsign while the box shows
    // anything but DATE, and logContact puts DATE back after a contact is logged.
    ComboBox5->setText(QStringLiteral("DATE"));
    ComboBox5->setToolTip(QStringLiteral("Sort the spreadsheet logbook on the field indicated"));
    ComboBox8 = new ComboBox(QStringLiteral("ComboBox8"), TabSheet1);
    ComboBox8->setItems({"NONE", "2", "6", "10", "12", "15", "17", "20", "30", "40", "80", "160"});
    ComboBox8->setText(QStringLiteral("NONE"));
    ComboBox8->setToolTip(QStringLiteral("Filter the logbook for the indicated operating band"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelFor("SORT->", ComboBox5, TabSheet1));
    bottom->addWidget(ComboBox5);
    bottom->addWidget(labelFor("Band Filter->", ComboBox8, TabSheet1));
    bottom->addWidget(ComboBox8);
    bottom->addStretch();
    bottom->addWidget(BitBtn8);
    log->addLayout(bottom, 7, 0, 1, 8);

    // ---- Edit page
    auto* editPage = new QVBoxLayout(TabSheet2);
    DBGrid3 = new LogGrid(QStringLiteral("DBGrid3"), TabSheet2);
    DBGrid3->setModel(model_);
    // setSelectionModel does not delete the selection model the view made for itself, so it is
    // fetched first and deleted after the exchange. Both grids must keep the same model_, because
    // Qt accepts a selection model only for the model the view shows. Calling setModel on either
    // grid later would give that grid a new selection model and part the two cursors.
    QItemSelectionModel* own = DBGrid3->selectionModel();
    DBGrid3->setSelectionModel(DBGrid1->selectionModel()); // one cursor for both grids
    delete own;
    DBGrid3->setEditable(true);
    editPage->addWidget(DBGrid3);

    // ---- Set page
    auto* set = new QGridLayout(TabSheet3);
    auto* current = new QGroupBox(QStringLiteral("Current Preferences"), TabSheet3);
    auto* cur = new QGridLayout(current);
    Label11 = new Label(QStringLiteral("Label11"), current);
    Label12 = new Label(QStringLiteral("Label12"), current);
    Label13 = new Label(QStringLiteral("Label13"), QStringLiteral("0.0"), current);
    Label14 = new Label(QStringLiteral("Label14"), QStringLiteral("0.0"), current);
    Label16 = new Label(QStringLiteral("Label16"), current);
    Label17 = new Label(QStringLiteral("Label17"), current);
    Label32 = new Label(QStringLiteral("Label32"), current);
    Label65 = new Label(QStringLiteral("Label65"), current);
    // The row counter serves both preference boxes. It is set back to 0 for the second one, whose
    // eight entries take rows 0 to 7 and leave row 8 for the two buttons.
    int r = 0;
    for (const auto& [caption, label] :
         {std::pair<const char*, Label*>{"Call", Label11}, {"Ten-Ten", Label12}, {"Latitude", Label13},
          {"Longitude", Label14}, {"UTC offset", Label16}, {"Auto DX", Label17}, {"Default log", Label32},
          {"Screen", Label65}}) {
        cur->addWidget(new QLabel(QString::fromLatin1(caption), current), r, 0);
        cur->addWidget(label, r++, 1);
    }
    set->addWidget(current, 0, 0);

    Panel4 = new QGroupBox(QStringLiteral("Reset Preferences"), TabSheet3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* p4 = new QGridLayout(Panel4);
    Edit12 = upperEdit(QStringLiteral("Edit12"), 8, Panel4);
    Edit12->setToolTip(QStringLiteral("Your call sign goes here"));
    Edit17 = new Edit(QStringLiteral("Edit17"), Panel4);
    Edit17->setToolTip(QStringLiteral("Your Ten-Ten number (1111 when you have none)"));
    Edit13 = new Edit(QStringLiteral("Edit13"), Panel4);
    Edit14 = new Edit(QStringLiteral("Edit14"), Panel4);
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), Panel4);
    // The limits are the ones readSettings names in its message for a bad offset, so a value
    // chosen here can be read back at the next start.
    SpinEdit1->setMinValue(-12);
    SpinEdit1->setMaxValue(12);
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Auto DX Yes"), Panel4);
    Edit16 = new Edit(QStringLiteral("Edit16"), Panel4);
    FileListBox2 = new ListBox(QStringLiteral("FileListBox2"), Panel4);
    FileListBox2->setToolTip(QStringLiteral("Double-click to select a default logbook. Use the Configure button to save the new settings."));
    BitBtn4 = new Button(QStringLiteral("BitBtn4"), QStringLiteral("Configure"), Panel4);
    BitBtn4->setToolTip(QStringLiteral("Reset all configuration values.  These values will be used the next time you run ZENT Log. "));
    BitBtn5 = new Button(QStringLiteral("BitBtn5"), QStringLiteral("Close"), Panel4);
    r = 0;
    for (const auto& [caption, w] :
         {std::pair<const char*, QWidget*>{"Call", Edit12}, {"Ten-Ten", Edit17}, {"Latitude", Edit13},
          {"Longitude", Edit14}, {"Offset from UTC ( + or - )", SpinEdit1}, {"", CheckBox1},
          {"Default logbook", Edit16}, {"", FileListBox2}}) {
        p4->addWidget(labelFor(caption, w, Panel4), r, 0);
        p4->addWidget(w, r++, 1);
    }
    p4->addWidget(BitBtn4, r, 0);
    p4->addWidget(BitBtn5, r, 1);
    // Stays hidden until Button3 shows it; BitBtn5 hides it again without taking over what was
    // typed.
    Panel4->hide();
    set->addWidget(Panel4, 0, 1);

    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Reconfigure"), TabSheet3);
    Edit18 = new Edit(QStringLiteral("Edit18"), TabSheet3);
    Edit18->setText(QStringLiteral("100"));
    Edit18->setMaxLength(4);
    CheckBox7 = new CheckBox(QStringLiteral("CheckBox7"), QStringLiteral("Log SSB as PSK"), TabSheet3);
    CheckBox8 = new CheckBox(QStringLiteral("CheckBox8"), QStringLiteral("Log all contacts as"), TabSheet3);
    CheckBox8->setEnabled(false);
    CheckBox13 = new CheckBox(QStringLiteral("CheckBox13"), QStringLiteral("Full Screen"), TabSheet3);
    auto* opts = new QHBoxLayout;
    opts->addWidget(Button3);
    opts->addWidget(labelFor("Power", Edit18, TabSheet3));
    opts->addWidget(Edit18);
    opts->addWidget(CheckBox7);
    opts->addWidget(CheckBox8);
    opts->addWidget(new QLabel(QStringLiteral("Other"), TabSheet3));
    opts->addWidget(CheckBox13);
    opts->addStretch();
    set->addLayout(opts, 1, 0, 1, 2);
    set->setRowStretch(2, 1);

    // ---- status bar
    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    // Seven panels, numbered from 0. The code below writes the version to 0, the logbook to 1, the
    // clock to 2, the country to 3, and the screen setting or the call's prefix to 5.
    for (int w : {100, 120, 160, 160, 120, 120, 50}) StatusBar1->addPanel(w);
    setStatusBar(StatusBar1);

    Timer1 = new Timer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(600);
    // FormCreate enables the timer as its last step, when offsetHours_ has been read; the clock
    // text depends on it.
    Timer1->OnTimer = [this] { Timer1Timer(); };

    // ---- handlers of these controls
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    BitBtn7->OnClick = [this] { BitBtn7Click(); };
    BitBtn8->OnClick = [this] { close(); };
    CheckBox16->OnClick = [this] { GroupBox3->setVisible(CheckBox16->checked()); };
    CheckBox2->OnClick = [this] {
        PageControl1->setActivePage(TabSheet1);
        LogEdit3->setFocus();
    };
    CheckBox13->OnClick = [this] {
        // FullScreen1Click switches over from whatever fullScreen_ says. Setting the flag to the
        // opposite of the box first makes the switch end in the state the box shows: checked sets
        // false, and the call then turns full screen on.
        fullScreen_ = !CheckBox13->checked();
        FullScreen1Click();
    };
    Button3->OnClick = [this] { Panel4->show(); };
    BitBtn5->OnClick = [this] { Panel4->hide(); };
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
    // closeEvent reads this caption back as a number when it saves the offset, so it has to stay a
    // bare whole number without a unit or sign text around it.
    SpinEdit1->OnChange = [this] { Label16->setCaption(QString::number(SpinEdit1->value())); };
    // Fills in the name only. It becomes the default logbook when BitBtn4Click takes over the text
    // of Edit16.
    FileListBox2->OnDblClick = [this] {
        if (auto* item = FileListBox2->currentItem()) Edit16->setText(item->text());
    };
    FileListBox1->OnClick = [this] {
        // A list without a current item gives a null pointer, for example when the folder holds no
        // logbooks.
        if (auto* item = FileListBox1->currentItem()) {
            say(spelledText(item->text()));
            FileListBox1->clearFocus();
        }
    };
    FileListBox1->OnDblClick = [this] {
        if (auto* item = FileListBox1->currentItem()) Button16Click(item->text());
    };
    CheckBox11->OnClick = [this] { CheckBox11Click(); };
    Edit6->OnChange = [this] { Edit6Change(); };
    Edit7->OnChange = [this] { Edit7Change(); };
    // The banner is about this call on this band: a new band (or mode) asks again.
    LogEdit7->OnChange = [this] { recheckDuplicate(); };
    LogEdit3->OnChange = [this] { LogEdit3Change(); };
}

// Actions are kept in members where other code needs them later, such as the style items and
// FullScreen1, whose ticks are changed there. The others live on in their menus. The shortcuts set
// here are also the keys that giveMenuKeysPriority takes from the entry fields.
void TForm1::buildMenus() {
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key, std::function<void()> fn) {
        QAction* a = menu->addAction(text);
        if (!key.isEmpty()) a->setShortcut(key);
        // The small wrapper drops the checked flag that triggered carries, so the handlers need no
        // parameter. With this as context, Qt ends the connection when the window goes.
        QObject::connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
        return a;
    };
    // Returns a handler that first brings the LOG page to the front; a field on a page that is not
    // shown could not take the keyboard at once. The field must already exist, because its pointer
    // is copied here.
    auto focusOn = [this](Edit* e) {
        return [this, e] {
            PageControl1->setActivePage(TabSheet1);
            e->setFocus();
        };
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    // PrintForm is looked up when the item is chosen, not when the menu is built, so the window
    // may be made later. showToolWindow does nothing while it is null.
    add(file, QStringLiteral("NEW Logbook"), {}, [this] { showToolWindow(PrintForm); });
    // Brings up the list only; the logbook is opened by a double-click on an entry, through
    // Button16Click. The list is read anew first, so files added meanwhile appear.
    add(file, QStringLiteral("Load Existing Logbook"), {}, [this] {
        PageControl1->setActivePage(TabSheet1);
        refreshFileLists();
        FileListBox1->show();
        FileListBox1->setFocus();
    });
    Print1 = add(file, QStringLiteral("Print Current Logbook"), {}, [this] { Print1Click(); });
    add(file, QStringLiteral("EXIT"), QKeySequence(QStringLiteral("Ctrl+Alt+C")), [this] { Exit1Click(); });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    add(settings, QStringLiteral("Toggle Configuration Panel"), {}, [this] {
        // The state is asked from the tab itself and not kept in a flag, because the Ctrl+F keys
        // in buildKeys show and hide the same tabs.
        const bool show = !PageControl1->isTabVisible(PageControl1->indexOf(TabSheet3));
        PageControl1->setTabVisible(TabSheet3, show);
        if (show) showPage(TabSheet3, "Configure the software page active");
        else PageControl1->setActivePage(TabSheet1);
    });
    add(settings, QStringLiteral("Make Current Log the Default Log"), {}, [this] {
        // Takes the entry that is current in FileListBox1 and does nothing without one. The change
        // is made in memory; the next writeSettings, at the latest the one in closeEvent, puts it
        // in the file.
        if (auto* item = FileListBox1->currentItem()) {
            defaultLog_ = item->text();
            config_.logbook = defaultLog_;
            information(QStringLiteral("Default Log is now ") + defaultLog_);
        }
    });
    ClassicStyle1 = add(settings, QStringLiteral("Classic Windows Logbook Style"), {}, [this] { setStyleName("Windows"); });
    KenwoodStyle1 = add(settings, QStringLiteral("Kenwood Logbook Style"), {}, [this] { setStyleName("Carbon"); });
    IcomStyle1 = add(settings, QStringLiteral("ICOM Logbook Style"), {}, [this] { setStyleName("Auric"); });
    // setStyleName sets the three ticks together. The actions are in no group, so each one has to
    // be set there by hand.
    for (QAction* a : {ClassicStyle1, KenwoodStyle1, IcomStyle1}) a->setCheckable(true);
    KenwoodStyle1->setChecked(true);
    WhiteLog1 = add(settings, QStringLiteral("White Log Spreadsheet Option"), {}, [this] { setSpreadsheetColours(false); });
    RedLog1 = add(settings, QStringLiteral("Red Log Spreadsheet Option"), {}, [this] { setSpreadsheetColours(true); });
    WhiteLog1->setCheckable(true);
    RedLog1->setCheckable(true);
    WhiteLog1->setChecked(true);

    QMenu* maint = menuBar()->addMenu(QStringLiteral("Maintenance"));
    add(maint, QStringLiteral("Toggle Adjust LogBook Screen"), {}, [this] {
        const bool show = !PageControl1->isTabVisible(PageControl1->indexOf(TabSheet2));
        PageControl1->setTabVisible(TabSheet2, show);
        if (show) showPage(TabSheet2, "Edit log book sheet active");
        else PageControl1->setActivePage(TabSheet1);
    });
    CreateADIF1 = add(maint, QStringLiteral("Create ADIF from ZENT Log II Logbook"), {}, [this] { CreateADIF1Click(); });
    ConvertADIF1 = add(maint, QStringLiteral("Convert ADIF to ZENT Log II Logbook"), {}, [this] { ConvertADIF1Click(); });

    QMenu* activity = menuBar()->addMenu(QStringLiteral("Activity"));
    add(activity, QStringLiteral("Log Contacts"), QKeySequence(QStringLiteral("Ctrl+Z")), focusOn(LogEdit3));
    add(activity, QStringLiteral("View Log"), QKeySequence(QStringLiteral("Ctrl+A")), [this] { ViewLog1Click(); });
    add(activity, QStringLiteral("Observe and Edit Logbook"), QKeySequence(QStringLiteral("Ctrl+O")),
        [this] { EditLogbook1Click(); });
    // The announcement is given before the work starts, so that it is heard ahead of anything the
    // check itself says.
    add(activity, QStringLiteral("Check DX Record"), QKeySequence(QStringLiteral("Ctrl+X")), [this] {
        say(QStringLiteral("Checking DX activity."));
        Button7Click();
    });
    add(activity, QStringLiteral("Check W.A.S."), QKeySequence(QStringLiteral("Ctrl+F")), [this] {
        say(QStringLiteral("Checking worked all states activity."));
        Button5Click();
    });

    QMenu* utilities = menuBar()->addMenu(QStringLiteral("Utilities"));
    add(utilities, QStringLiteral("Halt Speech Cue"), QKeySequence(QStringLiteral("F3")), [this] { HaltSpeechCue1Click(); });
    add(utilities, QStringLiteral("Next Tab"), {}, [this] { focusNextChild(); });
    add(utilities, QStringLiteral("Previous Tab"), {}, [this] { focusPreviousChild(); });
    add(utilities, QStringLiteral("Create Announcement List"), {}, [this] { showToolWindow(OrderItfm, true); });

    QMenu* cmds = menuBar()->addMenu(QStringLiteral("Log Commands"));
    add(cmds, QStringLiteral("Station"), QKeySequence(QStringLiteral("Ctrl+S")), focusOn(LogEdit3));
    add(cmds, QStringLiteral("Name"), QKeySequence(QStringLiteral("Ctrl+N")), focusOn(Edit3));
    add(cmds, QStringLiteral("Town"), QKeySequence(QStringLiteral("Ctrl+T")), focusOn(LogEdit9));
    // Label and field are made visible before the focus moves to them. Nothing here hides them
    // again, so they stay for the contacts that follow.
    add(cmds, QStringLiteral("State"), QKeySequence(QStringLiteral("Ctrl+E")), [this, focus = focusOn(LogEdit6)] {
        stateLabel_->show();
        LogEdit6->show();
        focus();
    });
    add(cmds, QStringLiteral("Remarks"), QKeySequence(QStringLiteral("Ctrl+Q")), focusOn(Edit4));
    add(cmds, QStringLiteral("Grid Square"), QKeySequence(QStringLiteral("Ctrl+G")), focusOn(logedit10));
    add(cmds, QStringLiteral("Sent RST"), QKeySequence(QStringLiteral("Ctrl+M")), [this] {
        PageControl1->setActivePage(TabSheet1);
        // The old report, 599 at the start, is removed so that the operator can type the new one
        // without deleting first.
        LogEdit4->setText(QString());
        LogEdit4->setFocus();
    });
    add(cmds, QStringLiteral("Clear"), QKeySequence(QStringLiteral("Ctrl+C")), [this] {
        PageControl1->setActivePage(TabSheet1);
        BitBtn3Click();
    });
    add(cmds, QStringLiteral("Log It"), QKeySequence(QStringLiteral("Ctrl+L")), [this] {
        PageControl1->setActivePage(TabSheet1);
        BitBtn2Click();
    });
    add(cmds, QStringLiteral("Review"), QKeySequence(QStringLiteral("Ctrl+R")), [this] { Review1Click(); });
    add(cmds, QStringLiteral("DX Country"), QKeySequence(QStringLiteral("Ctrl+D")), [this] { DXCountry1Click(); });

    // Ctrl+G belongs to "Grid Square" above; the menu only shows it here.
    QMenu* viewing = menuBar()->addMenu(QStringLiteral("\"Viewing\" Commands"));
    // Takes a pointer to one of the window's own methods. The page is brought up first and the
    // move made after, so the result appears on a visible page.
    auto toView = [this](void (TForm1::*move)()) {
        return [this, move] {
            PageControl1->setActivePage(TabSheet5);
            (this->*move)();
        };
    };
    // Text after the tab is drawn in the shortcut column but binds no key. Two enabled actions
    // with the same key would be ambiguous to Qt, and neither of them would run.
    add(viewing, QStringLiteral("Most Recent Contact\tCtrl+G"), {}, toView(&TForm1::Button26Click));
    add(viewing, QStringLiteral("Earlier Contact"), QKeySequence(QStringLiteral("Ctrl+H")), toView(&TForm1::Button30Click));
    add(viewing, QStringLiteral("Later Contact"), QKeySequence(QStringLiteral("Ctrl+I")), toView(&TForm1::Button29Click));
    add(viewing, QStringLiteral("Find a Contact"), QKeySequence(QStringLiteral("Ctrl+J")), [this] { FindaContact1Click(); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
    FullScreen1 = add(tools, QStringLiteral("Full Screen"), {}, [this] { FullScreen1Click(); });
    FullScreen1->setCheckable(true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("Help"), QKeySequence(QStringLiteral("F1")), [this] { Help2Click(); });
    add(help, QStringLiteral("Pause Help"), QKeySequence(QStringLiteral("F2")), [this] { PauseHelp1Click(); });
    add(help, QStringLiteral("About"), {}, [this] {
        information(QStringLiteral("ZENT Log II, version 2.02.\nThe logbook of the ZENT station suite: contacts, "
                                   "duplicate check, WAS and DXCC tallies, spoken entry and review."));
    });
}

// With toggle set, a second call hides the window. Otherwise a visible window is brought to the
// front again, for which show() alone would not be enough, as it does nothing to a window already
// shown.
void TForm1::showToolWindow(QWidget* w, bool toggle) {
    if (!w) return;
    if (toggle && w->isVisible()) {
        w->hide();
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

// Prompts and echo of the entry fields (spoken only with "Speak" checked).
void TForm1::wireEntryFields() {
    // One row per field. prompt is spoken on entry, onExit and onEnterKey say how the content is
    // read back, and echo speaks each printable key. mark records in active_ which field was
    // entered last.
    struct FieldSpeech {
        Edit* edit;
        ActiveField mark;
        const char* prompt;
        enum { None, Plain, Spelled } onExit, onEnterKey;
        bool echo;
    };
    const FieldSpeech fields[] = {
        {LogEdit3, ActiveField::Callsign, "   Enter Callsign", FieldSpeech::Spelled, FieldSpeech::Spelled, true},
        {Edit3, ActiveField::Name, "Enter Name ", FieldSpeech::Plain, FieldSpeech::Plain, true},
        {LogEdit8, ActiveField::Qth, "Enter Q T H", FieldSpeech::None, FieldSpeech::None, false},
        {LogEdit9, ActiveField::City, "Enter City", FieldSpeech::Plain, FieldSpeech::Plain, true},
        {Edit4, ActiveField::Remarks, "Enter Remarks  ", FieldSpeech::Plain, FieldSpeech::Plain, true},
        {LogEdit6, ActiveField::State, "Enter State  ", FieldSpeech::Plain, FieldSpeech::None, true},
        {LogEdit4, ActiveField::Sent, "Enter R S T   ", FieldSpeech::Spelled, FieldSpeech::Spelled, true},
        {logedit10, ActiveField::Grid, "Enter Maidenhead Grid", FieldSpeech::None, FieldSpeech::None, true},
    };
    for (const FieldSpeech& s : fields) {
        Edit* e = s.edit;
        // s is captured by value, which copies the row. The table is local to this method, so a
        // handler holding a reference would read freed stack memory at the first focus change.
        e->OnEnter = [this, e, s] {
            active_ = s.mark;
            say(QString::fromLatin1(s.prompt));
        };
        e->OnExit = [this, e, s] {
            // An empty field is left in silence. For a filled one the row decides: LogEdit3 and
            // LogEdit4 are spelled, the QTH and grid fields have None and say nothing.
            if (e->text().isEmpty()) return;
            if (s.onExit == FieldSpeech::Plain) say(escapeOutside(e->text()));
            if (s.onExit == FieldSpeech::Spelled) say(spelledText(e->text()));
        };
        if (s.echo)
            e->OnKeyPress = [this](QChar& c) {
                // Control characters such as Backspace arrive here too and are not printable, so
                // they are not spoken.
                if (c.isPrint()) say(escapeOutside(QString(c)));
            };
        e->OnKeyDown = [this, e, s](int& key, Qt::KeyboardModifiers) {
            // Enter on the main keys and on the number pad have different key codes, so both are
            // tested. The key is left unchanged.
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
            const QString t = e->text();
            // The callsign, the sent report and the state have branches of their own, ahead of the
            // table. The table's Spelled for the Enter key is carried out by the first two of
            // these; the last branch looks only for Plain.
            if (e == LogEdit3) {
                if (!t.isEmpty()) say(spelledText(t, "</SPELL>"));
            } else if (e == LogEdit4) {
                say(spelledText(t)); // even when empty
            } else if (e == LogEdit6) {
                if (t.isEmpty()) return;
                // The state is spoken as the form found in wordList_. When there is none, nothing
                // is said instead of the bare letters.
                const QString name = spokenForm(wordList_, t);
                if (!name.isEmpty()) say(escapeOutside(name));
            } else if (s.onEnterKey == FieldSpeech::Plain && !t.isEmpty()) {
                say(escapeOutside(t));
            }
        };
    }
    // Typed characters other than digits are refused; keys that carry a control
    // character (Backspace, Tab, Delete, Enter) keep their work.
    Edit22->OnKeyPress = [this](QChar& c) {
        // isDigit also accepts digits of other scripts, such as the Arabic-Indic three, so the
        // bound of 128 keeps the number to 0 to 9. The two tests after it let the control
        // characters through.
        if ((c.isDigit() && c.unicode() < 128) || c.unicode() < 0x20 || c.unicode() == 0x7f) return;
        // c is a reference to the typed character, and replacing it with a null one is how the key
        // is refused.
        c = QChar();
        information(QStringLiteral("Invalid key"));
    };
}

// ---------------------------------------------------------------- start, settings, close

void TForm1::readSettings() {
    // A file that is missing or cannot be read leaves config_ with its built-in defaults, and the
    // program starts all the same. Reading is capped at 64 KiB, far more than a short list of
    // settings needs.
    const QString path = resolveFileName(svc_.programDir + QLatin1String(kConfigFile));
    if (QFileInfo(path).isFile()) {
        if (auto lines = readAnsiLines(path, 64 * 1024)) config_ = ConfigLog::fromLines(*lines);
    }
    if (const auto h = config_.offsetHours()) {
        offsetHours_ = *h;
    } else {
        offsetHours_ = 0;
        // A blank offset counts as 0 without a word, and only a filled but unusable one is
        // reported. Either way the text is replaced by "0", so that the labels and the next save
        // agree with the offset in use.
        if (!config_.utcOffset.trimmed().isEmpty())
            information(QStringLiteral("The UTC offset \"%1\" in ConfigLog.cfg is not a whole number from -12 to 12; 0 is used.")
                            .arg(config_.utcOffset));
        config_.utcOffset = QStringLiteral("0");
    }
}

// Copies config_ into the labels and into the fields of the reset panel, so that the panel starts
// from the values in force. The spin box takes offsetHours_, the checked number, and not the text,
// so offsetHours_ must be up to date before the call.
void TForm1::showSettings() {
    Label11->setCaption(config_.ownCall);
    Label12->setCaption(config_.tenTen);
    // An empty position leaves the label as it is, at "0.0" after the start.
    if (!config_.latitude.isEmpty()) Label13->setCaption(config_.latitude);
    if (!config_.longitude.isEmpty()) Label14->setCaption(config_.longitude);
    Label16->setCaption(config_.utcOffset);
    Label17->setCaption(config_.autoDx);
    Label32->setCaption(config_.logbook);
    Label65->setCaption(config_.screen);
    Edit12->setText(config_.ownCall);
    Edit17->setText(config_.tenTen);
    Edit13->setText(config_.latitude);
    Edit14->setText(config_.longitude);
    Edit16->setText(config_.logbook);
    SpinEdit1->setValue(offsetHours_);
    CheckBox1->setChecked(config_.autoDxOn());
}

// Brings the window to its working state: settings first, because the logbook name, the offset and
// the screen mode come from them; then the folder, the file lists and the logbook; and last the
// cursor and the clock.
void TForm1::FormCreate() {
    QCoreApplication::setApplicationName(QStringLiteral("ZENT Log 2"));
    active_ = ActiveField::None;
    readSettings();
    showSettings();
    defaultLog_ = config_.logbook;
    CheckBox2->setChecked(config_.autoDxOn());
    CheckBox15->setChecked(config_.logAtOnce);
    StatusBar1->setPanelText(0, QLatin1String(kVersion));
    StatusBar1->setPanelText(5, config_.screen);

    // A new station has no logbooks folder yet: make it with the default logbook.
    const QString dir = logbooksDir();
    // A path in the setting is cut to its last part, so that a new file is made inside the
    // logbooks folder and nowhere else.
    const QString defaultName = QFileInfo(config_.logbook).fileName();
    // The default logbook is made only together with the folder. Where the folder exists but the
    // file does not, openLogbook reports it as not found and nothing is created behind the user's
    // back.
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        if (!defaultName.isEmpty() && !isRefusedLogbookName(defaultName)) LogbookStore::create(dir + QLatin1Char('/') + defaultName);
    }

    loadSpokenTexts();

    PageControl1->setTabVisible(TabSheet2, false);
    PageControl1->setTabVisible(TabSheet3, false);
    PageControl1->setActivePageIndex(0);
    // Has to follow the making of the folder, or the new default logbook would be missing from
    // both lists.
    refreshFileLists();

    currentLog_ = config_.logbook;
    // Keeps the part before the first dot: "FIELD.cds" gives "FIELD", and "A.B.cds" gives "A".
    currentLogBase_ = currentLog_.section(QLatin1Char('.'), 0, 0);
    // Written before the attempt to open, because openLogbook replaces it with "None Loaded" when
    // that fails. The other way round a failed start would still show the name.
    StatusBar1->setPanelText(1, QStringLiteral(" LogBook: ") + config_.logbook);
    openLogbook(config_.logbook);

    // This is a switch and not a setter, so it is called only when the settings ask for full
    // screen.
    if (config_.fullScreen()) FullScreen1Click();
    // Needs the rows that openLogbook loaded into the model.
    goLast();
    Timer1->setEnabled(true);
}

// Reads the folder again and fills both lists, the one for opening and the one for choosing a
// default, so the two offer the same files.
void TForm1::refreshFileLists() {
    QDir dir(logbooksDir());
    const QStringList files =
        dir.entryList({QStringLiteral("*.cds")}, QDir::Files, QDir::Name | QDir::IgnoreCase); // mask without regard to case
    FileListBox1->setItems(files);
    FileListBox2->setItems(files);
}

void TForm1::openLogbook(const QString& name) {
    // Only a plain file name inside logbooks/ is ever opened.
    const QString fileName = QFileInfo(name).fileName();
    QString error;
    // Missing is the starting value, so a name that is empty or carries a folder is reported like
    // a file that is not there. For "../other.cds" the bare name is "other.cds", which differs,
    // and open is never called.
    LogbookStore::OpenResult result = LogbookStore::OpenResult::Missing;
    if (!fileName.isEmpty() && fileName == name)
        result = store_.open(resolveFileName(logbooksDir(), fileName), &error);
    // Done whatever the result, because store_.open closes the previous logbook even when it then
    // fails, and the grid must not keep rows of it.
    model_->reload();
    switch (result) {
    case LogbookStore::OpenResult::Opened:
        return;
    case LogbookStore::OpenResult::Missing:
        information(QStringLiteral("Could not find logbook"));
        break;
    case LogbookStore::OpenResult::NotALogbook:
    case LogbookStore::OpenResult::Damaged:
    case LogbookStore::OpenResult::Failed:
        // The store's own text is shown, since it tells a foreign file from a damaged one or a
        // failed access.
        if (svc_.dialogs) svc_.dialogs->warning(QString(), error);
        break;
    }
    // No logbook is open now, whatever the status bar named before.
    StatusBar1->setPanelText(1, QStringLiteral(" LogBook: None Loaded"));
}

void TForm1::Button16Click(const QString& fileName) {
    // Closed here although store_.open closes too: for a refused name, or one with a folder in it,
    // open is never reached, and the old logbook would stay open behind a "None Loaded" status.
    store_.close();
    model_->reload();
    if (isRefusedLogbookName(fileName)) {
        say(QStringLiteral("Cannot use this file."));
        StatusBar1->setPanelText(1, QStringLiteral(" LogBook: None Loaded"));
        return;
    }
    // openLogbook has already told the user why, so nothing more is said. The old logbook is not
    // opened again.
    if (!useLogbook(fileName)) return;
    say(QStringLiteral("Current Log is ") + escapeOutside(fileName));
    LogEdit3->setFocus();
    DBGrid1->show();
    DBGrid3->show();
}

// Opens a logbook and makes it the current one. currentLog_ and currentLogBase_ change only after
// the store is really open, so after a failure they still name the logbook used before.
bool TForm1::useLogbook(const QString& fileName) {
    openLogbook(fileName);
    if (!store_.isOpen()) return false;
    goLast();
    currentLog_ = fileName;
    currentLogBase_ = fileName.section(QLatin1Char('.'), 0, 0);
    refreshFileLists();
    FileListBox1->hide();
    StatusBar1->setPanelText(1, QStringLiteral("Current Log: ") + fileName);
    return true;
}

// Takes the reset panel into config_, puts it into effect and saves it. The logbook named here
// becomes the default for the next start; the one now open stays open.
void TForm1::BitBtn4Click() {
    config_.ownCall = Edit12->text().toUpper();
    config_.tenTen = Edit17->text();
    config_.latitude = Edit13->text();
    config_.longitude = Edit14->text();
    config_.utcOffset = QString::number(SpinEdit1->value());
    Label16->setCaption(config_.utcOffset);
    // Must come before showSettings, which writes offsetHours_ back into the spin box; the old
    // number would undo the choice just made. The clock follows at the next tick of Timer1.
    offsetHours_ = SpinEdit1->value();
    config_.autoDx = CheckBox1->checked() ? QStringLiteral("AUTODXYES") : QStringLiteral("AUTODXNO");
    config_.logbook = Edit16->text();
    defaultLog_ = config_.logbook;
    showSettings();
    config_.autoDx = CheckBox2->checked() ? QStringLiteral("AUTODXYES") : QStringLiteral("AUTODXNO");
    config_.logAtOnce = CheckBox15->checked();
    writeSettings();
}

// Writes the whole of config_, so changes made earlier in memory go to the file as well. A failure
// is shown and otherwise ignored: config_ keeps its values and a later save tries again.
void TForm1::writeSettings() {
    QString error;
    if (!writeAnsiLines(svc_.programDir + QLatin1String(kConfigFile), config_.toLines(), &error))
        if (svc_.dialogs) svc_.dialogs->error(QString(), error);
}

void TForm1::Exit1Click() {
    CheckCallbook1->setChecked(false);
    PostCallbook1->setChecked(false);
    // Waiting speech is dropped first, so that the closing words do not queue up behind it.
    // cancelAll is called only under speechOn(), which also proves that there is a voice.
    if (speechOn()) svc_.voice->cancelAll();
    say(QStringLiteral("The logbook is closing."));
    Timer1->setEnabled(false);
    // Saving the settings and closing the logbook happen in closeEvent, so leaving by the window
    // frame does the same work as this item.
    close();
}

void TForm1::closeEvent(QCloseEvent* e) {
    // A window can be asked to close more than once. The flag lets the saving and closing run the
    // first time only; later requests are just accepted.
    if (!closing_) {
        closing_ = true;
        config_.autoDx = CheckBox2->checked() ? QStringLiteral("AUTODXYES") : QStringLiteral("AUTODXNO");
        bool ok = false;
        // The caption holds the last value of the spin box or the setting as read. If it is not a
        // number, the offset in use is saved instead, so the file always gets a whole number.
        const int h = Label16->caption().toInt(&ok);
        config_.utcOffset = ok ? QString::number(h) : QString::number(offsetHours_);
        config_.screen = fullScreen_ ? QStringLiteral("Full Screen") : QStringLiteral("Default Screen");
        config_.logAtOnce = CheckBox15->checked();
        writeSettings();
        // Every contact is already in its file; closing only lets go of it.
        store_.close();
        // Follows the closing of the store, so that a last repaint finds no rows to ask for.
        model_->reload();
        Timer1->setEnabled(false);
        // link_ is made in FormShow, so a window closed without ever being shown has none.
        if (link_) link_->stop();
        if (callbook_) callbook_->close();
    }
    e->accept();
}

// ---------------------------------------------------------------- styles, full screen, keys

void TForm1::setStyleName(const QString& name) {
    // Sets the ticks first and then repaints the application. Kenwood and ICOM get palettes of
    // their own; for any other name the standard palette stays.
    styleName_ = name;
    ClassicStyle1->setChecked(name == QLatin1String("Windows"));
    KenwoodStyle1->setChecked(name == QLatin1String("Carbon"));
    IcomStyle1->setChecked(name == QLatin1String("Auric"));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // QApplication takes ownership of the style object, so it is not deleted here. One base style
    // for all names makes the controls follow the palette.
    if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    // Starting from the style's standard palette, and not from the current one, keeps colours of
    // the previous choice from showing through.
    QPalette p = QApplication::style()->standardPalette();
    auto paint = [&p](QColor window, QColor base, QColor text, QColor button, QColor highlight) {
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, base.lighter(115));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, button);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Highlight, highlight);
    };
    if (name == QLatin1String("Carbon"))
        paint(QColor(0x2b, 0x2b, 0x2b), QColor(0x1e, 0x1e, 0x1e), QColor(0xe6, 0xe6, 0xe6), QColor(0x3a, 0x3a, 0x3a),
              QColor(0x4a, 0x7a, 0xb0));
    else if (name == QLatin1String("Auric"))
        paint(QColor(0x3a, 0x33, 0x22), QColor(0x2a, 0x25, 0x18), QColor(0xf0, 0xd8, 0x90), QColor(0x55, 0x4a, 0x2e),
              QColor(0xb8, 0x90, 0x30));
    QApplication::setPalette(p);
}

// Scales the font and the window by num/den. Multiplying before dividing keeps the fraction: 1000
// pixels at 1080/685 become 1576, while 1080/685 in whole numbers would be 1. Equal, zero or
// negative values change nothing, which also rules out a division by zero.
void TForm1::scaleBy(int num, int den) {
    if (num == den || den <= 0 || num <= 0) return;
    QFont f = font();
    // A font set in pixels reports -1 as its point size, so 9 points serve as the base then.
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
    f.setPointSizeF(size * num / den);
    setFont(f);
    resize(width() * num / den, height() * num / den);
}

void TForm1::FullScreen1Click() {
    // Without a screen the height is taken as 685, and scaleBy then returns at once because both
    // numbers are equal.
    const int screenH = screen() ? screen()->size().height() : 685;
    if (!fullScreen_) {
        StatusBar1->setPanelText(0, QLatin1String(kVersion));
        scaleBy(screenH, 685);
        FullScreen1->setChecked(true);
        fullScreen_ = true;
        config_.screen = QStringLiteral("Full Screen");
    } else {
        scaleBy(659, screenH);
        fullScreen_ = false;
        FullScreen1->setChecked(false);
        config_.screen = QStringLiteral("Default Screen");
    }
    StatusBar1->setPanelText(5, config_.screen);
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FormResize();
}

// Shares the spare width among columns 1, 2 and 5. used already contains their present widths, so
// free is what is left over and may be negative. With a viewport of 1000 and 850 used, free is 150
// and each gains 50; with 1060 used, free is -60 and each gives up 20, but not below its minimum.
void TForm1::FormResize() {
    // TIME, STATION and NAME take the free width of the log grid.
    const int fit[] = {1, 2, 5};
    const int minimum[] = {80, 150, 150};
    // Hidden columns take no room and are left out; each visible one counts one pixel more than
    // its width.
    int used = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!DBGrid1->isColumnHidden(c)) used += DBGrid1->columnWidth(c) + 1;
    if (DBGrid1->verticalHeader()->isVisible()) used += 11;
    const int free = DBGrid1->viewport()->width() - used;
    for (int i = 0; i < 3; ++i)
        DBGrid1->setColumnWidth(fit[i], std::max(minimum[i], DBGrid1->columnWidth(fit[i]) + free / 3));
}

// The page is changed before the words are spoken. Callers make the tab visible first.
void TForm1::showPage(TabSheet* sheet, const char* spoken) {
    PageControl1->setActivePage(sheet);
    say(QString::fromLatin1(spoken));
}


// Keys the window takes before its controls.
void TForm1::buildKeys() {
    // Registers a key that works wherever the focus is inside this window. The handler is moved
    // into the connection, so whatever it captures lives as long as the shortcut does.
    auto key = [this](const char* seq, std::function<void()> fn) {
        auto* s = new QShortcut(QKeySequence(QString::fromLatin1(seq)), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [fn = std::move(fn)] { fn(); });
    };
    // Shows the given tabs and hides the rest of these four. TabSheet5 is not in the list, so its
    // tab stays as it is. The key handlers below capture this helper by value, because it ends
    // with this method.
    auto only = [this](std::initializer_list<TabSheet*> visible) {
        for (TabSheet* t : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
            PageControl1->setTabVisible(t, std::find(visible.begin(), visible.end(), t) != visible.end());
    };
    // Goes back and forth between grid and callsign: from the grid to LogEdit3, from anywhere else
    // to the grid.
    key("Escape", [this] {
        if (DBGrid1->hasFocus()) LogEdit3->setFocus();
        else DBGrid1->setFocus();
    });
    key("Ctrl+F2", [this, only] {
        only({TabSheet1});
        showPage(TabSheet1, "Log sheet active");
        LogEdit3->setFocus();
    });
    key("Ctrl+F3", [this, only] {
        // Running speech is stopped first, so that the page's name is heard at once.
        haltSpeech();
        only({TabSheet2});
        showPage(TabSheet2, "Edit sheet active");
    });
    key("Ctrl+F4", [this, only] {
        only({TabSheet3});
        showPage(TabSheet3, "Configuration sheet active.");
    });
    key("Ctrl+F5", [this, only] {
        only({TabSheet4});
        showPage(TabSheet4, "DX. W. A. S. sheet active.");
    });
    key("Ctrl+F6", [this, only] {
        // An empty list hides all four tabs that the helper handles.
        only({});
        say(QStringLiteral("Memory sheet active."));
    });
}

// ---------------------------------------------------------------- radio link and clock

void TForm1::showEvent(QShowEvent* e) {
    // Show events come again whenever the window is hidden and shown, so shown_ keeps the
    // first-time work to one run.
    QMainWindow::showEvent(e);
    if (!shown_) FormShow();
}

void TForm1::FormShow() {
    if (shown_) return;
    shown_ = true;
    // The link is made on first showing and not in the constructor, so items from the radio
    // program meet a finished window. The two item handlers get frequency and mode, the third
    // hears of the link coming and going, and closeEvent stops it.
    link_ = followRadioItems(svc_.radioService, this, [this](const QString& v) { DdeClientItem1Change(v); },
                             [this](const QString& v) { DdeClientItem2Change(v); },
                             [this](bool connected) { radioLinkChanged(connected); });
    // The keyboard starts where logging starts: the callsign.
    LogEdit3->setFocus(Qt::OtherFocusReason);
}

// Turns the typing fields and the "no radio" text on or off together: linked, the labels show the
// radio's values; unlinked, band and mode can be typed.
void TForm1::showRadioLinked(bool linked) {
    RadioStateLabel->setVisible(!linked);
    LogEdit7->setVisible(!linked);
    Edit7->setVisible(!linked);
}

void TForm1::radioLinkChanged(bool connected) {
    if (connected) return; // linked again: the values come with the first items
    // Nothing the gone program said may be logged with the next contact.
    haveFrequency_ = false;
    // setTextQuietly is used because a plain setText would run Edit7Change, which rewrites both
    // signal reports. LogEdit7 is not emptied: it keeps the last band, now visible for the
    // operator to correct.
    for (Edit* e : {Edit6, Edit7}) e->setTextQuietly(QString());
    Label4->setCaption(QString());
    Label5->setCaption(QString());
    showRadioLinked(false);
    StaticText1->hide();
    say(QString::fromLatin1(kNoRadio));
}

void TForm1::DdeClientItem1Change(const QString& text) {
    // A frequency that is not a number is not shown: the displays keep the last good one.
    const auto f = parseFrequencyItem(text);
    if (!f) return;
    haveFrequency_ = true;
    showRadioLinked(true);
    // The order counts. Setting Edit6 runs Edit6Change, which derives the band, has the duplicate
    // banner checked again and puts the raw text into Label4; the next line then replaces that
    // with the display form.
    Edit6->setText(f->text);
    Label4->setCaption(f->display);
}

void TForm1::Edit6Change() {
    const QString t = Edit6->text();
    // An emptied field carries no frequency, so band and display stay as they are.
    if (t.isEmpty()) return;
    if (const auto band = bandOfFrequency(t)) LogEdit7->setText(*band);
    Label4->setCaption(t);
}

void TForm1::DdeClientItem2Change(const QString& text) {
    // Runs Edit7Change first, which fills the reports and sets Label5 to the text before the first
    // comma. The line after it replaces the caption with the mode as parseModeItem reads it. For a
    // typed mode only the first step takes place.
    Edit7->setText(text);
    Label5->setCaption(parseModeItem(text).mode);
}

void TForm1::recheckDuplicate() {
    if (!store_.isOpen()) return;
    bool ok = false;
    const QString call = LogEdit3->text().trimmed();
    // The band must be a whole number: "40" is accepted, while an empty field or "40M" leaves ok
    // false and the banner hidden.
    const qint64 band = LogEdit7->text().trimmed().toLongLong(&ok);
    StaticText1->setVisible(ok && !call.isEmpty() && model_->isDuplicate(call, band));
}

// Called when the radio sends a mode and also while one is typed. Both reports are overwritten
// each time, so a report typed by hand has to come after the mode.
void TForm1::Edit7Change() {
    recheckDuplicate();
    const QString t = Edit7->text();
    Label5->setCaption(t.section(QLatin1Char(','), 0, 0).trimmed());
    const QString report = parseModeItem(t).report;
    LogEdit4->setText(report);
    LogEdit5->setText(report);
}

void TForm1::Timer1Timer() {
    // Worked out afresh from the local clock and the offset at each tick, so a changed offset or a
    // corrected system clock shows without a restart.
    const QDateTime utc = utcMoment(svc_.localNow(), offsetHours_);
    Label1->setCaption(clockText(utc));
    StatusBar1->setPanelText(2, statusClockText(utc));
}

// ---------------------------------------------------------------- contact entry

void TForm1::LogEdit3Change() {
    // Runs on each change of the callsign, so the filter, the banner and the country follow the
    // typing letter by letter. It needs an open logbook and the DATE order.
    if (!store_.isOpen() || ComboBox5->text() != QLatin1String("DATE")) {
        if (ComboBox5->text() != QLatin1String("DATE") && !LogEdit3->text().isEmpty()) {
            say(QStringLiteral("Sort must be on DATE."));
            // Emptying the field brings this handler round once more. The text is empty by then,
            // so the inner test fails and it ends without speaking again.
            LogEdit3->setText(QString());
            LogEdit3->setFocus();
        }
        return;
    }
    // Hidden first and shown again only if the new text is a duplicate, so a banner for the
    // previous call cannot stay when the band is not a number.
    StaticText1->hide();
    const QString call = LogEdit3->text().trimmed();
    if (CheckBox10->checked() && call.isEmpty()) model_->clearFilter();
    else model_->setCallFilter(call, CheckBox10->checked());

    bool ok = false;
    const qint64 band = LogEdit7->text().trimmed().toLongLong(&ok);
    if (ok && model_->isDuplicate(call, band)) StaticText1->show();

    // The country lookup is optional. Without it the QTH field keeps what the operator types.
    if (svc_.country) showCountryOf(call);
}

void TForm1::showCountryOf(const QString& call) {
    // A call the country file does not know gets no entity at all: the
    // values of the previous call must never ride along into this contact.
    CountryInfo info;
    const bool found = !call.isEmpty() && svc_.country(call, info);
    // The lookup may have filled in part of info before it gave up, so a failed one starts again
    // from empty values.
    if (!found) info = CountryInfo{};
    LogEdit8->setText(info.name);
    CQZoneEdit->setText(info.cq);
    ITUZoneEdit->setText(info.itu);
    // The prefix has no entry field of its own; it waits here until logContact reads it.
    prefix_ = info.prefix;
    // With no callsign the panel is blank. The words for an unknown entity appear only when there
    // is a call that was not found.
    StatusBar1->setPanelText(3, found || call.isEmpty() ? info.name : QStringLiteral("Entity unknown"));
    StatusBar1->setPanelText(5, info.prefix);
}

// An empty grid passes on -1, which is no valid row.
void TForm1::goLast() { setCurrentGridRow(model_->rowCount() - 1); }

// Speaks the reason, shows it and returns the keyboard to the callsign. The entry fields are not
// touched, so the operator can correct the contact and log it again.
void TForm1::refuse(const QString& why) {
    say(escapeOutside(why));
    // A contact that was not logged is an error, and its box says so.
    if (svc_.dialogs) svc_.dialogs->error(QString(), why);
    LogEdit3->setFocus();
}

// Three ways through: CheckBox15 checked logs at once, an empty callsign is refused by voice, and
// otherwise the user is asked. All three end on the last row of the grid.
void TForm1::BitBtn2Click() {
    if (CheckBox15->checked()) {
        BitBtn7Click();
        return;
    }
    if (LogEdit3->text().trimmed().isEmpty()) {
        say(QStringLiteral("You must enter a callsign first."));
        LogEdit3->setFocus();
        goLast();
        return;
    }
    // With no dialog service nobody can be asked, and pressing the button counts as consent.
    const DialogButton answer =
        svc_.dialogs ? svc_.dialogs->ask(DialogKind::Confirmation, QString(), QStringLiteral("Log this contact?"),
                                         {DialogButton::Yes, DialogButton::No})
                     : DialogButton::Yes;
    if (answer == DialogButton::Yes) {
        logContact(false);
    } else {
        // A dialog may end without Yes or No, for example when it is dismissed; that gets
        // different words but has the same effect, and the fields stay filled.
        say(answer == DialogButton::No ? QStringLiteral("the contact was not Logged") : QStringLiteral("logging request"));
        LogEdit3->setFocus();
    }
    goLast();
}

// An empty callsign is passed over in silence here, unlike in BitBtn2Click.
void TForm1::BitBtn7Click() {
    if (!LogEdit3->text().trimmed().isEmpty()) logContact(true);
    goLast();
}

// Gathers the fields, the radio state and the station settings, lets buildContact make a record or
// refuse, and appends it. The screen is changed only after the append succeeded, so a refused or
// failed contact leaves what was typed in place. direct tells buildContact and emptyEntryFields
// that no question was asked.
void TForm1::logContact(bool direct) {
    if (!store_.isOpen()) {
        refuse(QStringLiteral("No logbook is open. The contact was not logged."));
        return;
    }
    EntryFields f;
    f.callsign = LogEdit3->text();
    f.name = Edit3->text();
    f.city = LogEdit9->text();
    f.remarks = Edit4->text();
    f.sent = LogEdit4->text();
    f.rcvd = LogEdit5->text();
    f.qth = LogEdit8->text();
    f.grid = logedit10->text();
    f.state = LogEdit6->text();
    f.county = Edit20->text();
    f.tenTen = Edit22->text();
    f.iota = Edit23->text();
    f.cqZone = CQZoneEdit->text();
    f.ituZone = ITUZoneEdit->text();
    f.prefix = prefix_;
    RadioState radio;
    // Tells buildContact whether the frequency caption came from a radio, as the label also holds
    // its starting text "00.000".
    radio.haveFrequency = haveFrequency_;
    radio.freqDisplay = Label4->caption();
    radio.mode = Label5->caption();
    radio.bandField = LogEdit7->text();
    StationSettings s;
    // The call comes from the settings in force, while the power is read straight from its field
    // on the Set page.
    s.ownCall = config_.ownCall;
    s.power = Edit18->text();
    s.ssbAsPsk = CheckBox7->checked();
    s.utcOffsetHours = offsetHours_;

    // The time is taken at this moment and not from the clock label, which may be one tick old.
    // The new number is derived from the highest one in the logbook; highestId() gives nothing
    // when no contact has a number.
    const LogItOutcome out = buildContact(f, radio, s, svc_.localNow(), nextContactId(store_.highestId()), direct);
    // No record means a refusal, and the reason comes along with it. This test must stay ahead of
    // the append, which dereferences the record.
    if (!out.record) {
        refuse(out.refusal);
        return;
    }
    QString error;
    if (!store_.append(*out.record, &error)) {
        refuse(QStringLiteral("The contact was not logged: ") + error);
        return;
    }
    say(QStringLiteral("This contact was Logged."));
    // Both boxes are put back before the callsign is emptied below, because LogEdit3Change works
    // only while the order is DATE.
    ComboBox5->setText(QStringLiteral("DATE"));
    ComboBox8->setText(QStringLiteral("NONE"));
    model_->setSortOrder(QStringLiteral("DATE"));
    model_->rowAppended();
    StaticText1->hide();
    // Log It ends on the newest row: the cursor's contact need not be looked
    // for again when emptying the callsign lifts its filter.
    DBGrid1->setCurrentIndex(QModelIndex());
    emptyEntryFields(direct);
    LogEdit3->setFocus();
}

// Readies the page for the next contact. The reports, band and mode stay, as they often hold for
// the next one too. After direct logging the County, TenTen and IOTA fields also keep their
// contents.
void TForm1::emptyEntryFields(bool direct) {
    for (Edit* e : {Edit3, LogEdit8, LogEdit9, logedit10, LogEdit6, Edit4, CQZoneEdit, ITUZoneEdit}) e->setText(QString());
    if (!direct)
        for (Edit* e : {Edit20, Edit22, Edit23}) e->setText(QString());
    // When a country lookup is present, the handler also runs showCountryOf with an empty call,
    // and that is what clears prefix_.
    LogEdit3->setText(QString()); // last: its change handler sees the emptied fields
}

void TForm1::BitBtn3Click() {
    say(QStringLiteral("Clear all logging fields."));
    // The band, frequency and mode came from the radio and stay.
    for (Edit* e : {LogEdit6, LogEdit8, logedit10, LogEdit9, Edit3, Edit4, CQZoneEdit, ITUZoneEdit}) e->setText(QString());
    // Emptied last, as in emptyEntryFields: its handler takes down the duplicate banner and brings
    // the grid's call filter in line with the empty field.
    LogEdit3->setText(QString());
    say(QStringLiteral("Logging screen cleared."));
}

} // namespace zent::log2
