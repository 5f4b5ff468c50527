#include "Program.h"

#include "AlertSounds.h"
#include "ClusterLink.h"
#include "MemoryLink.h"
#include "RadioToolsLink.h"
#include "EndSignals.h"
#include "InstanceEndpoint.h"
#include "LaunchTargets.h"
#include "NativeWindowWatch.h"
#include "ReleaseAtExit.h"
#include "MENUunit.h"
#include "SystemCriticalU.h"
#include "UCTYSupport.h"
#include "WorldMapPicture.h"
#include "countries.h"
#include "QORpktMain.h"
#include "Station.h"
#include "qorCallBTelnet.h"
#include "shells/Shells.h"
#include "FreqWindows.h"
#include "PortWindows.h"
#include "ScanDisplay.h"
#include "PrevPrint.h"
#include "PrntPrev.h"
#include "AudioChoice.h"
#include "DDEmodule.h"
#include "Mixer.h"
#include "SouncCandPorts.h"
#include "Win7Volume.h"
#include "genDTMF.h"
#include "recorder.h"
#include "scard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace radio {

namespace {

template <class T, class... Args>
T* create(Windows& w, Args&&... args) {
    auto window = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = window.get();
    w.all.push_back(std::move(window));
    return raw;
}

// The grey line's position file also fills the configuration's fields, and a
// position saved there reaches the windows that keep one.
void ConnectStationPosition(TConfigForm1& config, TTerminatorForm& terminator, TDXfunctionsMap& map,
                            TCTConvert& tool) {
    if (terminator.positionRead()) {
        config.Edit4->setText(terminator.Edit4->text());
        config.Edit5->setText(terminator.Edit5->text());
    }
    QObject::connect(&config, &TConfigForm1::homePositionChanged, &terminator,
                     [&terminator](const QString& lat, const QString& lon) { terminator.setHomePosition(lat, lon); });
    QObject::connect(&config, &TConfigForm1::homePositionChanged, &map,
                     [&map](const QString& lat, const QString& lon) { map.setHomePosition(lat, lon); });
    QObject::connect(&config, &TConfigForm1::homePositionChanged, &tool,
                     [&tool](const QString& lat, const QString& lon) { tool.setHomePosition(lat, lon); });
    config.UtcOffsetHours = [&terminator] { return terminator.SpinEdit2->value(); };
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The radio program's callbook window: no call sign of its own, every summary
// into the main window's caption, nothing filled; EXIT > Exit restores the caption.
zent::callbook::CallbookServices CallbookServicesFor(TPktForm1& main, zent::Dialogs& dialogs, const QString& root,
                                                     TPrtFm& printList) {
    zent::callbook::CallbookServices s;
    s.dialogs = &dialogs;
    s.settings = zent::callbook::readCallbookSettings(root);
    s.radioProgram = true;
    QPointer<TPktForm1> m(&main);
    s.setMainCaption = [m](const QString& caption) {
        if (m) m->setWindowTitle(caption);
    };
    s.restoreMainCaption = [m] {
        if (m) m->setWindowTitle(QString::fromLatin1(kMainTitle));
    };
    QPointer<TPrtFm> list(&printList);
    s.showPrintList = [list] {
        if (list) list->showList();
    };
    s.appendPrintList = [list](const QStringList& lines) {
        if (list) list->addAddress(lines);
    };
    return s;
}

// The sound windows' devices: the station's choice in zent2.ini, the ALSA
// mixer, unless the station brings its own (tests).
radiotools::AudioServices AudioServicesFor(Station& station, Windows& t) {
    t.audioChoice = std::make_unique<zent::AudioChoice>(station.file(QStringLiteral("zent2.ini")));
    if (!station.mixer) t.mixer = std::make_unique<zent::AlsaMixer>();
    radiotools::AudioServices s;
    s.clock = &station.clock;
    s.dialogs = &station.dialogs;
    s.choice = t.audioChoice.get();
    s.mixer = station.mixer ? station.mixer : t.mixer.get();
    s.output = station.audioOutput ? station.audioOutput : t.audioChoice->outputFactory();
    s.input = station.audioInput ? station.audioInput : t.audioChoice->inputFactory();
    if (station.outputDevices) s.outputDevices = station.outputDevices;
    if (station.inputDevices) s.inputDevices = station.inputDevices;
    return s;
}

// The voice keyer keys the radio through the main window's port, and lets go
// of it when the program ends.
radiotools::KeyerServices KeyerServicesFor(TPktForm1& main, const radiotools::AudioServices& audio, const QString& root) {
    QPointer<TPktForm1> m(&main);
    return {audio, [m](const QByteArray& command) { return m && m->ComPort1->writeStr(command); }, root};
}

} // namespace

Windows::Windows() = default;
Windows::~Windows() = default;

std::unique_ptr<Windows> CreateWindows(Station& station) {
    auto w = std::make_unique<Windows>();
    Windows& t = *w;
    const QString root = withSlash(station.folder.root());
    t.PktForm1 = create<TPktForm1>(t, station, t);
    t.PktForm1->FormCreate();

    // Kept for the whole run: the cluster window holds the keep-awake switch
    // and plays its alerts through them.
    t.clusterLink = std::make_unique<ClusterLink>(*t.PktForm1);
    t.memoryLink = std::make_unique<MemoryLink>(*t.PktForm1);
    t.toolsLink = std::make_unique<RadioToolsLink>(*t.PktForm1, station);
    t.SystemCritical = std::make_unique<zent::TSystemCritical>(std::make_unique<zent::LogindKeepAwake>());
    t.Sounds = std::make_unique<zent::SoundEffectAlerts>(root);
    t.countries = std::make_unique<zent::Countries>();
    t.countries->LoadCountryFiles(root.toStdString());

    // Reads ZENT2.cfg and spreads the callsign over the main window.
    t.ConfigForm1 = create<TConfigForm1>(t, *t.clusterLink, station.dialogs, root);
    t.zentControl = create<TzentControl>(t, *t.toolsLink, station.dialogs);
    t.zentControl2 = create<TzentControl2>(t, station, t);
    t.OperatingHintBox = create<TOperatingHintBox>(t, station);
    t.DXNMainForm = create<TDXNMainForm>(
        t, TDXNMainForm::Services{*t.clusterLink, station.dialogs, *t.SystemCritical, *t.Sounds, station.clock}, root);
    t.DXNMainForm->Edit15->setText(t.PktForm1->state.HomeGrid);
    t.ForcePorts = create<TForcePorts>(t, station, t);
    t.CSVForm = create<TCSVForm>(t, *t.memoryLink, station.dialogs, root);
    t.HintBox = create<THintBox>(t);
    const radiotools::AudioServices audio = AudioServicesFor(station, t);
    t.DDEform = create<TDDEform>(t);
    t.SoundCForm = create<TSoundCForm>(t, audio);
    t.InfoFm = create<TInfoFm>(t);
    t.PrtFm = create<TPrtFm>(t, station.dialogs);
    t.MSTranslateFm = create<TMSTranslateFm>(t, station.dialogs, root);
    t.RadioBaud2 = create<TRadioBaud2>(t, station, t);
    t.TerminatorForm = create<TTerminatorForm>(t, station.dialogs, root);
    t.DTMFgen = create<TDTMFgen>(t, audio);
    t.Form2k0 = create<TForm2k0>(t, *t.memoryLink, station.dialogs, root);
    t.FreqSpinForm = create<TFreqSpinForm>(t, station, t);
    t.soundMainForm = create<TsoundMainForm>(t, audio);
    t.DXCC = create<TDXCC>(t, *t.countries, root);
    t.DXNMainForm->setDXCC(t.DXCC);
    t.Mapform1 = create<TMapform1>(t, *t.countries, root);
    t.DXNMainForm->setMapform(t.Mapform1);
    t.MENUfm = create<TMENUfm>(t, station, t);
    t.StnDataFm = create<TStnDataFm>(t);
    t.DXfunctionsMap = create<TDXfunctionsMap>(t, station.dialogs, root);
    t.FreqForm = create<TFreqForm>(t, station, t);
    t.CallbookForm = create<TCallbookForm>(t, CallbookServicesFor(*t.PktForm1, station.dialogs, root, *t.PrtFm));
    t.Printpreview = create<TPrintpreview>(t, station.dialogs);
    t.PrtFm->setPreview(t.Printpreview);
    t.FreqChartFm = create<TFreqChartFm>(
        t, TFreqChartFm::Services{*t.clusterLink, station.dialogs, station.clock, zent::UCTYSupport()}, root);
    t.FreqChartFm->setClusterWindow(t.DXNMainForm);
    t.Win7AudioFm = create<TWin7AudioFm>(t, audio);
    t.SlideRuleFm = create<TSlideRuleFm>(t, *t.toolsLink, station.dialogs);
    t.CTConvert = create<TCTConvert>(t, station.dialogs, root, t.DXfunctionsMap);
    t.DXfunctionsMap->setCountryTool(t.CTConvert);
    ConnectStationPosition(*t.ConfigForm1, *t.TerminatorForm, *t.DXfunctionsMap, *t.CTConvert);
    t.ScanDisplay = create<TScanDisplay>(t, station, t);
    t.SHMemory = create<TSHMemory>(t, *t.memoryLink, station.dialogs, station.clock, root);
    t.CSVForm->setSheet(t.SHMemory);
    t.Capture = create<TCapture>(t, *t.toolsLink, station.dialogs);
    t.DSPdesign = create<TDSPdesign>(t, *t.toolsLink, station.dialogs);
    t.DisplayWindow = create<TDisplayWindow>(t);
    t.DXNMainForm->setDisplayWindow(t.DisplayWindow);
    t.WaveRec = create<TWaveRec>(t, KeyerServicesFor(*t.PktForm1, audio, root));
    t.PktForm1->ReleaseOnShutDown.push_back([w = QPointer<TWaveRec>(t.WaveRec)] {
        if (w) w->releaseTransmitter();
    });
    t.GridForm1 = create<TGridForm1>(t, *t.clusterLink, station.dialogs, root);
    t.GridForm1->setConfigForm(t.ConfigForm1);
    if (const LaunchTarget* globe = FindLaunchTarget(QStringLiteral("Globe")))
        t.GridForm1->setGlobeViewer(&station.launch(),
                                    LaunchRequestFor(*globe, station.folder.root(), station.file(QStringLiteral("programs.ini")),
                                                     QCoreApplication::applicationDirPath()));
    t.DXNMainForm->setSpotMap(t.GridForm1);
    t.DXNMainForm->setCountries(t.countries.get());
    // The small world map shows the clean world until the first "Force NA".
    t.clusterLink->showSmallWorldMap(zent::makeFramedMapPicture(
        zent::systemEarthImagePath(), zent::SpotMapBounds(zent::SpotMapKind::World), zent::TDXNMainForm::kSmallMapSize));
    t.DXNMainForm->ShowSpotsView = [chart = QPointer<TFreqChartFm>(t.FreqChartFm)] {
        if (!chart) return;
        chart->show();
        chart->raise();
    };
    // The spot map's "Normal / Exp" box switches the band chart's call-area positions.
    t.FreqChartFm->CallAreaPositions = [map = QPointer<TGridForm1>(t.GridForm1)] {
        return map && map->SCheckBox1->checked();
    };
    return w;
}

bool ClaimSingleInstance(std::unique_ptr<zent::InstanceEndpoint>& endpoint, QString* error) {
    endpoint = std::make_unique<zent::InstanceEndpoint>(QString::fromLatin1(kServiceName));
    if (endpoint->claim()) return true;
    if (error) *error = endpoint->isTaken() ? QString() : endpoint->errorString();
    return false;
}

void LeaveOnEndings(TPktForm1& form, zent::EndSignals* endings, zent::InstanceEndpoint* endpoint) {
    QPointer<TPktForm1> target(&form);
    auto leave = [target] {
        if (target) target->EXIT2Click();
    };
    if (endings) {
        QObject::connect(endings, &zent::EndSignals::received, &form, leave);
        // One that came while the windows were being created.
        if (endings->firstSignal() != 0) QTimer::singleShot(0, &form, leave);
    }
    if (endpoint) QObject::connect(endpoint, &zent::InstanceEndpoint::closeRequested, &form, leave);
    new zent::NativeWindowWatch(&form, leave);
}

std::unique_ptr<zent::ReleaseAtExit> ReleaseWhenTheDisplayGoes(TPktForm1& form) {
    QPointer<TPktForm1> target(&form);
    return std::make_unique<zent::ReleaseAtExit>([target] {
        if (target) target->ReleaseOnExit();
    });
}

} // namespace radio
