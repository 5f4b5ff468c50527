/*
 * Puts the main window together and runs it from start to close. The constructor builds the frame
 * and menus, lets each subject's bind function fill its page, names the controls for screen
 * readers and then starts up from the settings, ending with the default log. Log operations run
 * through guarded, which turns exceptions into an error box and tells the data source of the
 * change either way. Closing the window saves the settings; the log itself is closed by the
 * destructor, after the grids over it are gone.
 */
#include "PSKUnit1.h"

#include "ADIFForm.h"

#include "AnsiText.h"
#include "Dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QValidator>

namespace zent::log1 {

QString ansiText(const std::string& bytes) { return decodeCp1252(QByteArray::fromStdString(bytes)); }
std::string ansiBytes(const QString& text) { return encodeCp1252(text).toStdString(); }

namespace {
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is rewritten in place and then accepted whatever it holds, so this changes letter
    // case and refuses nothing.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
}  // namespace

// The box is the validator's parent and deletes it along with itself.
void upperCase(Edit* box) { box->setValidator(new UpperCaseValidator(box)); }

TForm1::TForm1(Log1Services services, QWidget* parent) : QMainWindow(parent), svc_(std::move(services)) {
    // A caller may have put an empty function over the default, and the clock calls this without a
    // test.
    if (!svc_.localNow) svc_.localNow = [] { return QDateTime::currentDateTime(); };
    DataSource1 = new LogDataSource(dbf1, this);
    DataSource1->OnError = [this](const QString& m) { reportError(m); };
    // The order matters from here on: the frame makes the pages the bind functions build into,
    // naming has to see the finished controls, and FormCreate uses controls from several subjects.
    buildFrame();
    buildMenus();
    bindSettings();
    bindLogs();
    bindGrids();
    bindEntry();
    bindTallies();
    nameControls();
    FormCreate();
}

TForm1::~TForm1() {
    // Dropped first, so a late tick cannot reach controls that are being destroyed.
    Timer1->OnTimer = nullptr;
    // The views and the model over the dataset go before the dataset (a
    // member, gone before the base class destroys the child widgets).
    delete DBGrid1;
    delete DBGrid3;
    delete DBGrid4;
    delete DBGrid6;
    delete ZedirizNavigator1;
    delete DataSource1;
    delete StatesSource;
    delete DXSource;
    // An exception leaving a destructor would end the program, so a failure to close the log is
    // swallowed here.
    try {
        logTable.Close();
    } catch (...) {
    }
    StatesData.Close();
    DXdata.Close();
}

void TForm1::information(const QString& text) {
    if (svc_.dialogs) svc_.dialogs->information(QString(), text);
}

void TForm1::reportError(const QString& message) {
    if (svc_.dialogs) svc_.dialogs->error(QString(), message);
}

// The operation stops at its first exception and what it did before that stays done, so the data
// source is told on both paths. On failure that comes before the report, ahead of the error box.
// Exceptions not derived from std::exception pass through.
bool TForm1::guarded(const std::function<void()>& op) {
    try {
        op();
        DataSource1->changed();
        return true;
    } catch (const std::exception& e) {
        DataSource1->changed();
        reportError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// ---------------------------------------------------------------- frame

void TForm1::buildFrame() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZENT Log"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    PageControl1 = new PageControl(QStringLiteral("PageControl1"), central);
    TabSheet1 = new TabSheet(QStringLiteral("TabSheet1"), QStringLiteral("LOG"));
    TabSheet2 = new TabSheet(QStringLiteral("TabSheet2"), QStringLiteral("Edit"));
    TabSheet3 = new TabSheet(QStringLiteral("TabSheet3"), QStringLiteral("Set"));
    TabSheet4 = new TabSheet(QStringLiteral("TabSheet4"), QStringLiteral("DX / WAS"));
    TabSheet5 = new TabSheet(QStringLiteral("TabSheet5"), QStringLiteral("INFO"));
    for (auto* t : {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5}) PageControl1->addSheet(t);
    outer->addWidget(PageControl1, 1);

    // Below the pages: order, filters, the callbook button and Close.
    auto* below = new QHBoxLayout;
    auto* sortLabel = new Label(QStringLiteral("Label40"), QStringLiteral("SORT->"), central);
    ComboBox5 = new ComboBox(QStringLiteral("ComboBox5"), central);
    sortLabel->setBuddy(ComboBox5);
    sCheckBox1 = new CheckBox(QStringLiteral("sCheckBox1"), QStringLiteral("Filtered ?"), central);
    auto* bandLabel = new Label(QStringLiteral("Label41"), QStringLiteral("Band Filter->"), central);
    ComboBox8 = new ComboBox(QStringLiteral("ComboBox8"), central);
    bandLabel->setBuddy(ComboBox8);
    BitBtn6 = new Button(QStringLiteral("BitBtn6"), QStringLiteral("CallBook"), central);
    BitBtn6->setToolTip(QStringLiteral("Amateur Radio Callbook Lookup"));
    // Stays disabled until the Radio Amateur Call Book menu item is ticked; see
    // RadioAmateurCallBook1Click.
    BitBtn6->setEnabled(false);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Close"), central);
    BitBtn1->OnClick = [this] { close(); };
    for (QWidget* w : std::initializer_list<QWidget*>{sortLabel, ComboBox5, sCheckBox1, bandLabel, ComboBox8})
        below->addWidget(w);
    below->addStretch();
    below->addWidget(BitBtn6);
    below->addWidget(BitBtn1);
    outer->addLayout(below);
    setCentralWidget(central);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    // These widths make panels 0 to 4, and the panel added after the loop is number 5. Other code
    // addresses panels by number: 0 is the version, 1 the log name and 2 the clock, here 160 wide.
    // Inserting one would shift those after it.
    for (int w : {100, 260, 160, 180, 180})
        StatusBar1->addPanel(w);
    StatusBar1->addPanel(0);
    setStatusBar(StatusBar1);

    Timer1 = new Timer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(1000);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    resize(1000, 640);
}

void TForm1::buildMenus() {
    // The object name is set apart from the caption, so an action can be found by name whatever
    // its menu text says.
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    Print1 = item(file, "Print1", "Print");
    NEWLog1 = item(file, "NEWLog1", "NEW Log");
    LoadLog1 = item(file, "LoadLog1", "Load Log");
    file->addSeparator();
    EXIT1 = item(file, "EXIT1", "EXIT");
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    Configuration1 = item(settings, "Configuration1", "Configuration");
    QMenu* upkeep = menuBar()->addMenu(QStringLiteral("&Maintenance"));
    AdjustLogBook1 = item(upkeep, "AdjustLogBook1", "Adjust LogBook");
    CreateConvertADIF1 = item(upkeep, "CreateConvertADIF1", "Create/Convert ADIF ");
    QMenu* callbook = menuBar()->addMenu(QStringLiteral("&CallBook"));
    HamCall1 = item(callbook, "HamCall1", "HamCall");
    QORCall1 = item(callbook, "QORCall1", "QORCall");
    RadioAmateurCallBook1 = item(callbook, "RadioAmateurCallBook1", "Radio Amateur Call Book");
    HamCall1->setEnabled(false);
    QORCall1->setEnabled(false);
    RadioAmateurCallBook1->setCheckable(true);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1 = item(help, "Help1", "Help");
    QMenu* about = menuBar()->addMenu(QStringLiteral("&About"));
    About1 = item(about, "About1", "About");

    connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });
    connect(NEWLog1, &QAction::triggered, this, [this] { NEWLog1Click(); });
    connect(LoadLog1, &QAction::triggered, this, [this] { LoadLog1Click(); });
    connect(EXIT1, &QAction::triggered, this, [this] { close(); });
    connect(Configuration1, &QAction::triggered, this, [this] { PageControl1->setActivePage(TabSheet3); });
    connect(AdjustLogBook1, &QAction::triggered, this, [this] { PageControl1->setActivePage(TabSheet2); });
    connect(CreateConvertADIF1, &QAction::triggered, this, [this] {
        // The other windows are created after this one, so the pointer is tested at the click and
        // not when the menu is built.
        if (!windows.ADIFform) return;
        windows.ADIFform->show();
        windows.ADIFform->raise();
        // The keyboard goes with it: else it stays in the log window behind.
        windows.ADIFform->activateWindow();
    });
    connect(RadioAmateurCallBook1, &QAction::triggered, this, [this] { RadioAmateurCallBook1Click(); });
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
}

// Every control a screen reader may land on is named by its caption, else
// its hint, else the title of the group around it.
void TForm1::nameControls() {
    for (QWidget* w : findChildren<QWidget*>()) {
        const bool interactive = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                                 qobject_cast<QAbstractItemView*>(w);
        // Qt builds some controls out of inner widgets, such as the line edit within a spin box,
        // and gives them "qt_" names or none. They are passed over so that the control itself
        // carries the name.
        const bool part = w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"));
        // A name set by the code that built the control is kept, so a bind function can give a
        // better one than the caption.
        if (!interactive || part || !w->accessibleName().isEmpty()) continue;
        QString name;
        // The ampersand marks the shortcut letter and is not part of the words: "&Close" becomes
        // "Close".
        if (auto* b = qobject_cast<QAbstractButton*>(w)) name = b->text().remove(QLatin1Char('&'));
        if (name.isEmpty()) name = w->toolTip();
        // Climbs from the innermost parent outwards and stops at the first group box with a title,
        // or at the window itself.
        for (QWidget* p = w->parentWidget(); name.isEmpty() && p && p != this; p = p->parentWidget())
            if (auto* g = qobject_cast<QGroupBox*>(p)) name = g->title();
        w->setAccessibleName(name);
        if (w->statusTip().isEmpty()) w->setStatusTip(w->toolTip());
    }
}

// ---------------------------------------------------------------- start and end

void TForm1::FormCreate() {
    // The settings come first because the page shown, the clock offset and the automatic DX switch
    // are taken from them.
    readSettings();
    showSettings();
    Panel2->setVisible(true);
    const LogSettings::Offset offset = settings_.UtcOffset();
    utcOffsetHours_ = offset.Hours;
    CheckBox2->setChecked(settings_.AutoDx());
    if (CheckBox2->checked()) PageControl1->setActivePage(TabSheet1);
    StatusBar1->setPanelText(0, QString::fromLatin1(kVersionPanel));
    Timer1->setEnabled(true);
    // Called once by hand so the clock is filled at once instead of after the first interval. It
    // needs utcOffsetHours_, set above.
    Timer1Timer();
    // A missing or unusable offset no longer stops the start: 0 is used and
    // the operator is told once.
    if (!offset.Valid) information(QString::fromLatin1(kBadOffsetNotice));
    // The default log is loaded last, when the settings are read and the controls show them.
    Button9Click();
}

void TForm1::closeEvent(QCloseEvent* e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TForm1::FormClose() {
    // A window can be closed more than once; the flag keeps a second close from writing the
    // settings again.
    if (closed_) return;
    closed_ = true;
    Timer1->setEnabled(false);
    // The check box is the live switch, so its state is copied into the settings before they are
    // written; otherwise the value read at start would be saved.
    settings_.AutoDxSetting = CheckBox2->checked() ? "AUTODXYES" : "AUTODXNO";
    writeSettings();
}

void TForm1::Timer1Timer() {
    // The offset is the number of whole hours to add to local time: with 5, 14:00 local adds 18000
    // seconds and shows 19:00. It comes from the settings, not from the system's time zone. The
    // product is taken in 64 bits.
    const QDateTime t = svc_.localNow().addSecs(qint64(utcOffsetHours_) * 3600);
    StatusBar1->setPanelText(2, t.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
    Label1->setText(t.toString(QStringLiteral("HH:mm")));
}

void TForm1::Help1Click() {
    information(QStringLiteral("Please use the Help for the logbook that is in the main ZENT II module."));
}

void TForm1::About1Click() {
    if (svc_.dialogs)
        svc_.dialogs->information(QStringLiteral("About ZENT Log"),
                                  QStringLiteral("ZENT Log\nLogbook of the ZENT station suite.\nVersion 1.04"));
}

// The menu item has already flipped its tick when this runs, so the button simply follows it.
void TForm1::RadioAmateurCallBook1Click() { BitBtn6->setEnabled(RadioAmateurCallBook1->isChecked()); }

}  // namespace zent::log1
