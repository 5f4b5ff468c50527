// The main window as the hub of the suite: the items and buttons that open
// its tool windows and start the other programs.
//
// Programs start only through the launcher with an absolute path and an
// argument list (never a shell or a search of PATH); a program that cannot be
// started, for whatever reason, shows the item's own message. The other
// logbook is asked to close over its own endpoint in the per-user link
// folder, and the wait for its answer runs in the event loop.
#include "QORpktMain.h"

#include "AnsiText.h"
#include "AtomicFile.h"
#include "LaunchTargets.h"
#include "LinkFolder.h"
#include "QORpktMainUiHelpers.h"
#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"
#include "qorCallBTelnet.h"
#include "ScanDisplay.h"
// The sound tools the menus and buttons show.
#include "DDEmodule.h"
#include "SouncCandPorts.h"
#include "Win7Volume.h"
#include "genDTMF.h"
#include "recorder.h"
#include "scard.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSystemTrayIcon>

#include <memory>

namespace radio {

namespace {

constexpr const char* kNotForTs480 = "Tool is not available for TS-480 users.";
constexpr const char* kInstallerQuestion =
    "The PSK DLL installer needs to be run prior to running ZENT PSK. The installer only needs to be run one time "
    "only. Do NOT run it again except to Uninstall the files. Do you want to run the installer now?";
constexpr const char* kFskNotFound =
    "ZENTFSK was not found. The zentFSK files need to be placed in the zentFSK folder as described in the ZENTFSK "
    "download files. The FSK software is a separate download.";
constexpr const char* kFskFailed = "Could not find ZENTFSK. ZENTFSK needs to be placed in the zentFSK folder. The FSK "
                                   "software is a separate download.";
constexpr const char* kSimulatorMissing =
    "qorMorse is available as a zip file from the ZENT web page. Download the software and unzip.  Place the "
    "qorMorse folder in the ZENT III folder (replacing the existing, empty qormorse folder).  Simulation will then "
    "activate the CW Contest Simulator.";
constexpr const char* kNewsUrl = "https://www.zent-station.org/news.htm";
constexpr const char* kDownloadUrl = "https://www.zent-station.org/download.htm";
constexpr const char* kHelpFile = "ZENTII_1.htm";

QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace

void TPktForm1::bindLaunch() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
        QAction* a = menu->addAction(q(caption));
        a->setObjectName(q(name));
        QObject::connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
        return a;
    };
    // A window of the table, looked up when the item runs (the windows are
    // created after the main window).
    auto show = [this](auto Windows::*window) { return [this, window] { ShowTool(windows_.*window); }; };

    // The programs of the suite and the maker's tools.
    QMenu* programs = menuBar()->addMenu(QStringLiteral("&Programs"));
    programs->setObjectName(QStringLiteral("Programs1"));
    QORLogbook1 = item(programs, "QORLogbook1", "QOR&Logbook (being phased out)", [this] { QORLogbook1Click(); });
    QORLogbookII1 = item(programs, "QORLogbookII1", "QOR Logbook II", [this] { QORLogbookII1Click(); });
    // The ShortCuts menu's item, so Ctrl+A stays one action.
    QAction* parlance = panelAction(QStringLiteral("ParlanceLogger1"));
    QObject::connect(parlance, &QAction::triggered, this, [this] { ParlanceLogger1Click(); });
    parlance->setEnabled(true);
    programs->addAction(parlance);
    ZENTPSK1 = item(programs, "ZENTPSK1", "ZENT PSK", [this] { ZENTPSK1Click(); });
    QQ7MDMdlls1 = item(programs, "QQ7MDMdlls1", "QQ7MDM dlls (run before using PSK first time)",
                       [this] { QQ7MDMdlls1Click(); });
    ZENTFSK1 = item(programs, "ZENTFSK1", "ZENT FSK (Beta - RX Only)", [this] { ZENTFSK1Click(); });
    ZENTAPRS1 = item(programs, "ZENTAPRS1", "ZENT APRS", [this] { ZENTAPRS1Click(); });

    // Tool windows.
    QMenu* more = MoreFeatures1->menu();
    Capture1 = item(more, "Capture1", "Capture to a Memory / Satellites", [this] { Capture1Click(); });
    IntMemorySpreadsheet1 = item(more, "IntMemorySpreadsheet1", "Spreadsheet Memory Toolkit",
                                 [this] { IntMemorySpreadsheet1Click(); });
    SimpleFrequencyScan1 = item(more, "SimpleFrequencyScan1", "Simple Frequency Scan Display",
                                [this] { SimpleFrequencyScan1Click(); });
    N2k0Files1 = item(more, "N2k0Files1", "2k0 Files", show(&Windows::Form2k0));
    DDE1 = item(more, "DDE1", "DDE", show(&Windows::DDEform));
    GrayLine1 = item(more, "GrayLine1", "Gray Line", [this] { GrayLine1Click(); });
    CallBook1 = item(more, "CallBook1", "U.S. CallBook", [this] { CallBook1Click(); });
    MSTranslate1 = item(more, "MSTranslate1", "MS Translate", show(&Windows::MSTranslateFm));

    QMenu* command = CommandControl1->menu();
    command->addSeparator();
    QUICKENTRYAccessories1 = item(command, "QUICKENTRYAccessories1", "QUICK ENTRY && Accessories", [this] { UtilitiesPage(0); });
    RXPreferences1 = item(command, "RXPreferences1", "RX Preferences", [this] { UtilitiesPage(1); });
    RXAntetc1 = item(command, "RXAntetc1", "Antenna Settings etc.", [this] { UtilitiesPage(3); });
    Environment1 = item(command, "Environment1", "Environment", [this] { UtilitiesPage(4); });
    AutoMode1 = item(command, "AutoMode1", "Auto Mode", [this] { UtilitiesPage(6); });
    SkyCommander1 = item(command, "SkyCommander1", "Sky Command Management", [this] { SkyCommander1Click(); });

    DSPTemplates1 = item(CustomDSP1->menu(), "DSPTemplates1", "DSP Equalizer Templates", [this] { DSPTemplates1Click(); });
    DSPTemplates1->setCheckable(true);

    QMenu* acc = Accessories1->menu();
    Magnifier1 = item(acc, "Magnifier1", "Magnifier", [this] { Magnifier1Click(); });
    OnScreenKeyboard1 = item(acc, "OnScreenKeyboard1", " OnScreen Keyboard", [this] { OnScreenKeyboard1Click(); });
    Mcp20001 = item(acc, "Mcp20001", "Mcp_2000", [this] { Mcp20001Click(); });
    SoundcardSelector1 = item(acc, "SoundcardSelector1", "Xp Soundcard Selection", show(&Windows::soundMainForm));
    Win7VistaSoundcardSelection1 = item(acc, "Win7VistaSoundcardSelection1", "Win7/Vista Soundcard Selection",
                                        show(&Windows::SoundCForm));
    AudioKeyerRecorder1 = item(acc, "AudioKeyerRecorder1", "Audio Keyer/Recorder", [this] { AudioKeyerRecorder1Click(); });
    AudioKeyer1 = item(acc, "AudioKeyer1", "Audio Keyer", [this] { Button200->click(); });
    CWContestSimulatorCWPractice1 = item(acc, "CWContestSimulatorCWPractice1", "CW Contest Simulator / CW Practice",
                                         [this] { CWContestSimulatorCWPractice1Click(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    Help2 = item(help, "Help2", "Help", [this] { Help2Click(); });
    // The ShortCuts menu's F9 item, the same action.
    help->addAction(panelAction(QStringLiteral("ShortcutInstructions1")));
    NEWS1 = item(help, "NEWS1", "NEWS", [this] { NEWS1Click(); });
    Downloadlatestversion1 = item(help, "Downloadlatestversion1", "Download latest version",
                                  [this] { Downloadlatestversion1Click(); });
    About2 = item(help, "About2", "About", [this] { About2Click(); });

    // The tray icon's menu.
    ZENTpu = new QMenu(this);
    ZENTpu->setObjectName(QStringLiteral("ZENTpu"));
    Logbook1 = item(ZENTpu, "Logbook1", "Logbook", [this] { Logbook1Click(); });
    PSK2 = item(ZENTpu, "PSK2", "PSK", [this] { PSK2Click(); });
    Grayline2 = item(ZENTpu, "Grayline2", "Grayline", [this] { Grayline2Click(); });
    About3 = item(ZENTpu, "About3", "About", [this] { About2Click(); });
    TrayIcon1->setContextMenu(ZENTpu);

    // The buttons: a tool group on the "About Panel" tab.
    ToolsGroup = new QGroupBox(QStringLiteral("Tools"), tabSheet(10));
    ToolsGroup->setObjectName(QStringLiteral("ToolsGroup"));
    auto* tools = new QGridLayout(ToolsGroup);
    auto button = [this](const char* name, const char* caption, const char* accessible, std::function<void()> h) {
        auto* b = new zent::Button(q(name), q(caption), ToolsGroup);
        if (accessible) b->setAccessibleName(q(accessible));
        b->OnClick = std::move(h);
        return b;
    };
    BitBtn7 = button("BitBtn7", "Start", "Start audio scope", [this] { BitBtn7Click(); });
    BitBtn9 = button("BitBtn9", "Quit", "Quit audio scope", [this] { BitBtn9Click(); });
    BitBtn14 = button("BitBtn14", "Scan", nullptr, [this] { SimpleFrequencyScan1Click(); });
    Button106 = button("Button106", "Audio", nullptr, [this] { Button106Click(); });
    Button199 = button("Button199", "DTMF", nullptr, [this] { ShowTool(windows_.DTMFgen); });
    Button200 = button("Button200", "Voice Keyer", nullptr, [this] { Button200Click(); });
    Image5 = button("Image5", "Click for Grayline", nullptr, [this] { Image5Click(); });
    Button118->setParent(ToolsGroup);
    Button118->setCaption(QStringLiteral("Spreadsheet Memory"));
    Button118->OnClick = [this] { IntMemorySpreadsheet1Click(); };
    Button118->show();
    Label12 = new zent::Label(QStringLiteral("Label12"), QStringLiteral("Check for updates"), ToolsGroup);
    Label12->setToolTip(QStringLiteral("Double-click (or press Enter) to download the latest news page"));
    Label12->setAccessibleName(QStringLiteral("Check for updates"));
    Label12->setFocusPolicy(Qt::StrongFocus);
    Label12->OnDblClick = [this] { Label12DblClick(); };
    Label12->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            key = 0;
            Label12DblClick();
        }
    };
    int i = 0;
    for (QWidget* b : std::initializer_list<QWidget*>{BitBtn7, BitBtn9, BitBtn14, Button106, Button118, Button199,
                                                      Button200, Image5, Label12}) {
        tools->addWidget(b, i / 5, i % 5);
        ++i;
    }
    tabSheet(10)->layout()->addWidget(ToolsGroup);

    // "License" on the start panel, beside the memo it fills.
    Button127 = new zent::Button(QStringLiteral("Button127"), QStringLiteral("License"), Panel1);
    Button127->OnClick = [this] { Button127Click(); };
    if (auto* grid = qobject_cast<QGridLayout*>(Panel1->layout())) grid->addWidget(Button127, 6, 0, Qt::AlignLeft);

    // "Slide Rule" and its help beside the operating frequency.
    SCheckbox8 = new zent::CheckBox(QStringLiteral("SCheckbox8"), QStringLiteral("Slide Rule"), Label11->parentWidget());
    SCheckbox8->OnClick = [this] { sCheckBox8Click(); };
    Button223 = new zent::Button(QStringLiteral("Button223"), QStringLiteral("Help"), Label11->parentWidget());
    Button223->setAccessibleName(QStringLiteral("Slide rule help"));
    Button223->OnClick = [this] { Button223Click(); };
    if (auto* row = Label11->parentWidget() ? qobject_cast<QBoxLayout*>(Label11->parentWidget()->layout()) : nullptr) {
        row->addWidget(SCheckbox8);
        row->addWidget(Button223);
    }

    if (!InternetConnected) InternetConnected = [] { return IsInternetConnected(); };
}

// ---- starting programs -------------------------------------------------------------

bool TPktForm1::startPanelShowing() const { return !Panel1->isHidden(); }

zent::LaunchRequest TPktForm1::launchRequest(const LaunchTarget& target) const {
    return LaunchRequestFor(target, station_.folder.root(), station_.file(QStringLiteral("programs.ini")),
                            QCoreApplication::applicationDirPath());
}

zent::LaunchResult TPktForm1::launchProgram(const QString& key) {
    const LaunchTarget* target = FindLaunchTarget(key);
    if (!target) return zent::LaunchResult::NoProgram;
    return station_.launch().launch(launchRequest(*target));
}

// Where a program was looked for, and how the operator can name it.
QString TPktForm1::whereLooked(const QString& key, zent::LaunchResult result) const {
    const LaunchTarget* target = FindLaunchTarget(key);
    if (!target) return {};
    const zent::LaunchRequest r = launchRequest(*target);
    const QString ini = station_.file(QStringLiteral("programs.ini"));
    QString where;
    if (result == zent::LaunchResult::NoFolder)
        where = QStringLiteral("The folder %1 is missing.").arg(r.workingDir);
    else if (result == zent::LaunchResult::Failed)
        where = QStringLiteral("%1 is there but the system did not start it.").arg(r.program);
    else if (r.program.isEmpty())
        where = QStringLiteral("No program is named for it.");
    else
        where = QStringLiteral("Looked for %1.").arg(r.program);
    return where + QStringLiteral("\nThe line %1=<full path of the program> in %2 names the program to start.").arg(key, ini);
}

zent::LaunchResult TPktForm1::startProgram(const QString& key, const QString& missing) {
    const zent::LaunchResult r = launchProgram(key);
    if (r != zent::LaunchResult::Started) station_.dialogs.error({}, missing + QStringLiteral("\n\n") + whereLooked(key, r));
    return r;
}

void TPktForm1::Logbook1Click() {
    if (startPanelShowing()) return;
    station_.clock.processMessages();
    startProgram(QStringLiteral("zentLog"), QStringLiteral("Could not find ZENT Logger"));
}

void TPktForm1::QORLogbook1Click() {
    // Logbook II is asked to make way and not waited for.
    const QString other = QStringLiteral("zentLog2");
    const QString socket = zent::serviceSocketPath(other);
    const bool running = QFileInfo::exists(socket);
    QPointer<TPktForm1> self(this);
    station_.launch().requestClose(other, LogbookCloseTimeoutMs, [self, running, socket](bool accepted) {
        // A stale socket (a crashed logbook) is gone by now: nothing to report.
        if (self && running && !accepted && QFileInfo::exists(socket))
            self->station_.dialogs.information(QStringLiteral("Sender did not close"),
                                               QStringLiteral("Warning! ZENT Log II application did not close."));
    });
    startProgram(QStringLiteral("zentLog"), QStringLiteral("Could not find ZENT Logger"));
}

void TPktForm1::QORLogbookII1Click() {
    // The older logbook closes first; one that never answers holds the start
    // back no longer than the time-out, and the window stays live meanwhile.
    QPointer<TPktForm1> self(this);
    station_.launch().requestClose(QStringLiteral("zentLog"), LogbookCloseTimeoutMs, [self](bool) {
        if (self) self->startProgram(QStringLiteral("zentLog2"), QStringLiteral("ZENT Logger 2 is not yet installed."));
    });
}

void TPktForm1::ParlanceLogger1Click() {
    Say(QStringLiteral("Attempting to load parlance logger."));
    startProgram(QStringLiteral("ParlanceLogger"), QStringLiteral("Could not find ZENT Parlance Logger"));
}

void TPktForm1::ZENTPSK1Click() { startProgram(QStringLiteral("ZENTpsk"), QStringLiteral("Could not find ZENT PSK")); }

void TPktForm1::PSK2Click() {
    if (startPanelShowing()) return;
    ZENTPSK1Click();
}

void TPktForm1::QQ7MDMdlls1Click() {
    if (!station_.dialogs.yesNo({}, q(kInstallerQuestion))) {
        station_.dialogs.information({}, QStringLiteral("Thank you."));
        return;
    }
    startProgram(QStringLiteral("PSKdlls"), QStringLiteral("Could not find the ZENT PSKdll installer."));
}

void TPktForm1::ZENTFSK1Click() {
    switch (launchProgram(QStringLiteral("ZENTfsk"))) {
    case zent::LaunchResult::Started: return;
    case zent::LaunchResult::Failed: station_.dialogs.error({}, q(kFskFailed)); return;
    default: station_.dialogs.information({}, q(kFskNotFound)); return;
    }
}

void TPktForm1::BitBtn7Click() {
    startProgram(QStringLiteral("Scope"), QStringLiteral("Could not find the Audio Scope. "));
}

void TPktForm1::BitBtn9Click() {
    station_.dialogs.information(QStringLiteral("About ZENTScope Tool"),
                                 QStringLiteral("To turn off the tool, use the controls on the Scope. "));
}

void TPktForm1::CWContestSimulatorCWPractice1Click() {
    if (launchProgram(QStringLiteral("qormorse")) != zent::LaunchResult::Started)
        station_.dialogs.information({}, q(kSimulatorMissing));
}

void TPktForm1::Mcp20001Click() {
    startProgram(QStringLiteral("Mcp_2000"), QStringLiteral("Could not find Kenwood Free Memory Management Program"));
}

void TPktForm1::Magnifier1Click() { startProgram(QStringLiteral("Magnify"), QStringLiteral("Could not find Magnifier")); }

void TPktForm1::OnScreenKeyboard1Click() {
    startProgram(QStringLiteral("osk"), QStringLiteral("Could not find On-ScreenKeyboard."));
}

void TPktForm1::Button106Click() { ShowTool(windows_.Win7AudioFm); }

void TPktForm1::Help2Click() {
    const QString file = station_.file(q(kHelpFile));
    if (!QFileInfo(file).isFile()) {
        station_.dialogs.error({}, QStringLiteral("Could not find the help file %1").arg(q(kHelpFile)));
        return;
    }
    if (!station_.launch().open(QUrl::fromLocalFile(file)))
        station_.dialogs.error({}, QStringLiteral("No program to show the help file %1").arg(q(kHelpFile)));
}

void TPktForm1::ZENTAPRS1Click() {
    station_.dialogs.information(QStringLiteral("About ZENT APRS"),
                                 QStringLiteral("Tool is now a separate application called ZENTaprs.  It is available "
                                                "on the ZENT web page. "));
}

void TPktForm1::NEWS1Click() {
    if (!station_.launch().open(QUrl(q(kNewsUrl)))) station_.dialogs.error({}, QStringLiteral("No web browser answered."));
}

void TPktForm1::Downloadlatestversion1Click() {
    if (!station_.launch().open(QUrl(q(kDownloadUrl))))
        station_.dialogs.error({}, QStringLiteral("No web browser answered."));
}

void TPktForm1::Label12DblClick() {
    if (indexReply_) return; // one download at a time
    const QUrl url(IndexPageUrl);
    if (url.scheme() != QLatin1String("https")) {
        station_.dialogs.showMessage(QStringLiteral("Download unsuccessful"));
        return;
    }
    if (!Network) Network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = Network->get(request);
    indexReply_ = reply;
    // The page is kept as bytes in a file of the station folder: never run,
    // never rendered here, and never larger than the cap.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto take = [reply, body, tooLarge] {
        body->append(reply->readAll());
        if (body->size() > kIndexPageMaxBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, this, take);
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, body, tooLarge, take] {
        if (!*tooLarge) take();
        reply->deleteLater();
        indexReply_ = nullptr;
        const bool ok = !*tooLarge && reply->error() == QNetworkReply::NoError &&
                        zent::writeFileAtomic(station_.file(QStringLiteral("theindex.htm")), *body);
        // Shown after the reply's handler has returned.
        station_.dialogs.post(zent::DialogKind::Information, {},
                              ok ? QStringLiteral("Download successful") : QStringLiteral("Download unsuccessful"));
    });
}

void TPktForm1::Button127Click() {
    if (!Memo10->isHidden()) {
        Memo10->hide();
        return;
    }
    const QString path = station_.file(QStringLiteral("terms.txt"));
    if (const auto lines = zent::readAnsiLines(path)) {
        Memo10->setLines(*lines);
        Memo10->show();
    } else {
        station_.dialogs.information({}, QStringLiteral("Cannot read %1").arg(path));
    }
}

// ---- tool windows --------------------------------------------------------------------

void TPktForm1::ShowTool(QWidget* window) {
    if (!window) return;
    // A minimized tool comes back as it was before, not just "shown" as an icon.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void TPktForm1::Capture1Click() {
    if (state.RadioType > 3) {
        station_.dialogs.showMessage(q(kNotForTs480));
        return;
    }
    ShowTool(windows_.Capture);
    state.CaptureActive = true;
}

void TPktForm1::DSPTemplates1Click() {
    ShowTool(windows_.DSPdesign);
    DSPTemplates1->setChecked(false);
}

void TPktForm1::IntMemorySpreadsheet1Click() { ShowTool(windows_.SHMemory); }

void TPktForm1::SimpleFrequencyScan1Click() { ShowTool(windows_.ScanDisplay); }

void TPktForm1::UtilitiesPage(int page) {
    if (!windows_.zentControl2) return;
    windows_.zentControl2->MainPage->setActivePageIndex(page);
    ShowTool(windows_.zentControl2);
}

void TPktForm1::SkyCommander1Click() {
    if (state.RadioType > 3) {
        station_.dialogs.showMessage(q(kNotForTs480));
        return;
    }
    UtilitiesPage(5);
}

void TPktForm1::GrayLine1Click() { ShowTool(windows_.TerminatorForm); }

void TPktForm1::Image5Click() {
    QWidget* w = windows_.TerminatorForm;
    if (!w) return;
    if (w->isVisible()) w->close();
    else ShowTool(w);
}

void TPktForm1::Grayline2Click() {
    if (startPanelShowing()) return;
    Image5Click();
}

void TPktForm1::CallBook1Click() {
    ShowTool(windows_.CallbookForm);
    if (!InternetConnected()) station_.dialogs.showMessage(q(kNoInternetText));
}

void TPktForm1::AudioKeyerRecorder1Click() { ShowTool(windows_.WaveRec); }

void TPktForm1::Button200Click() { ShowTool(windows_.WaveRec); }

void TPktForm1::sCheckBox8Click() {
    QWidget* rule = windows_.SlideRuleFm;
    if (RadioGroup8->itemIndex() == 2) {
        if (rule) rule->hide();
        if (SCheckbox8->checked()) {
            SCheckbox8->setChecked(false); // runs this handler once more, unchecked
            station_.dialogs.showMessage(QStringLiteral("Error.  SlideRule does not work in Memory mode."));
        }
        return;
    }
    if (!rule) return;
    if (!SCheckbox8->checked()) {
        rule->hide();
        return;
    }
    rule->show();
    rule->raise();
}

void TPktForm1::Button223Click() {
    station_.dialogs.showMessage(QStringLiteral(
        "1) Select Band; 2) Use slider to change frequency; 3) Mouse scroll wheel can change freq too."));
}

void TPktForm1::About2Click() {
    station_.dialogs.information(QStringLiteral("About ZENT II"), q(kMainTitle) + QLatin1Char('\n') + q(kVersionText).trimmed());
}

} // namespace radio
