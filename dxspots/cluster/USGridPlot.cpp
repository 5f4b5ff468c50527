#include "USGridPlot.h"

#include "AnsiText.h"
#include "DConfig.h"
#include "Dialogs.h"
#include "MainWindowLink.h"
#include "WorldMapPicture.h"
#include "qorTelnet.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

namespace zent {

namespace {

struct MapInfo {
    const char* baseName;
    MapBounds bounds;
    QSize size;
};

const MapInfo& info(SpotMapKind map) {
    static const MapInfo kMaps[] = {
        {"wmap2jpg", {180, -180, -90, 90}, QSize(1000, 500)},
        {"qorNA", {137.908, 26.774, -2.89, 55.245}, QSize(900, 471)},
        {"qorWorld3", {180, -180, -90, 90}, QSize(1440, 720)},
        {"qorEurope", {16.695, -62.432, 31.924, 73.445}, QSize(800, 420)},
    };
    return kMaps[int(map)];
}

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

const QString kGlobeKeys = QStringLiteral(
    "ESC exits the display\nBACKSPACE stops rotation\nLt/Rt Arrows rotate\nINSERT stops\n"
    "DELETE reverts to default settings\nHOME shows default view\nPGUP/PGDN zooms/unzooms\n"
    "Up/Dn Arrows display Artic/Antartic views\nSpacebar toggles spots");
const QString kBlankLine = QStringLiteral("\n\r\n\r");

QString globeText(const QString& first) {
    return first + kBlankLine + kGlobeKeys + kBlankLine +
           QStringLiteral("To see the latest spots, you MUST use Update Globe Spots.");
}

}  // namespace

MapBounds SpotMapBounds(SpotMapKind map) { return info(map).bounds; }

QString SpotMapBaseName(SpotMapKind map) { return QString::fromLatin1(info(map).baseName); }

QImage prepareSpotMapPicture(const QString& folder, SpotMapKind map) {
    const QString base = folder + QStringLiteral("maps/") + SpotMapBaseName(map);
    return prepareMapPicture(base + QStringLiteral(".bmp"), base + QStringLiteral(".jpg"), info(map).bounds,
                             info(map).size);
}

void PaintMapPlan(QImage& image, const MapPlan& plan) {
    if (image.isNull()) return;
    QPainter p(&image);
    QFont font = p.font();
    font.setPointSize(7);
    p.setFont(font);
    for (const MapMark& m : plan.marks) {
        switch (m.kind) {
        case MapMark::Dot:
            p.setPen(colour(m.colour));
            p.setBrush(colour(m.colour));
            p.drawEllipse(QRect(QPoint(m.x1 - 3, m.y1 - 3), QPoint(m.x1 + 3, m.y1 + 3)));
            break;
        case MapMark::Line:
            p.setPen(colour(m.colour));
            p.drawLine(m.x1, m.y1, m.x2, m.y2);
            break;
        case MapMark::Label: {
            const QString text = QString::fromLatin1(m.text.data(), qsizetype(m.text.size()));
            p.fillRect(QRect(m.x1, m.y1, p.fontMetrics().horizontalAdvance(text), p.fontMetrics().height()),
                       colour(m.colour));
            p.setPen(Qt::black);
            p.drawText(m.x1, m.y1 + p.fontMetrics().ascent(), text);
            break;
        }
        }
    }
}

TGridForm1::TGridForm1(MainWindowLink& main, Dialogs& dialogs, const QString& folder, QWidget* parent)
    : QMainWindow(parent), main_(main), dialogs_(dialogs), folder_(folder) {
    setObjectName(QStringLiteral("GridForm1"));
    setWindowTitle(QStringLiteral("Spotweave Spots"));
    buildUi();
    FormCreate();
}

void TGridForm1::buildUi() {
    // Menus.
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    SaveMap1 = file->addAction(QStringLiteral("Save Map"));
    CaptureListofSpotstoSpotslistdat1 = file->addAction(QStringLiteral("Capture List of Spots to Spotslist.dat"));
    EXIT1 = file->addAction(QStringLiteral("EXIT"));
    QMenu* tasks = menuBar()->addMenu(QStringLiteral("Tasks"));
    ReloadGrids1 = tasks->addAction(QStringLiteral("Clear Map"));
    ReloadSpots1 = tasks->addAction(QStringLiteral("Refresh the map spots"));
    SpotswoTraks1 = tasks->addAction(QStringLiteral("Spots w/o Traks"));
    SpotswoTraks1->setEnabled(false);
    CloseWindow1 = tasks->addAction(QStringLiteral("Close Window"));
    QMenu* spotType = menuBar()->addMenu(QStringLiteral("SpotType"));
    AttemptAllSpots1 = spotType->addAction(QStringLiteral("Attempt Tracks for All Spots"));
    OnlySpotswithGridData1 = spotType->addAction(QStringLiteral("Only Post Spot Tracks with Grid Data"));
    auto* typeGroup = new QActionGroup(this);
    for (QAction* a : {AttemptAllSpots1, OnlySpotswithGridData1}) {
        a->setCheckable(true);
        typeGroup->addAction(a);
    }
    AttemptAllSpots1->setChecked(true);
    QMenu* band = menuBar()->addMenu(QStringLiteral("Band Filter"));
    band->setToolTip(QStringLiteral("Clear then Refresh Spots after changing the filter"));
    band->setToolTipsVisible(true);
    const char* bands[12] = {"None (show all spots)", "160 M", "80 M", "40 M", "30 M", "20 M",
                             "17 M", "15 M", "12 M", "10 M", "6 M", "2 M"};
    for (int i = 0; i < 12; ++i) {
        BandFilterItems[std::size_t(i)] = band->addAction(QString::fromLatin1(bands[i]));
        connect(BandFilterItems[std::size_t(i)], &QAction::triggered, this, [this, i] {
            if (cluster_) cluster_->RadioGroup2->setItemIndex(i);
        });
    }
    QMenu* map = menuBar()->addMenu(QStringLiteral("Map"));
    WorldMap = map->addAction(QStringLiteral("World Map"));
    NorthAmericaMap1 = map->addAction(QStringLiteral("North America Map"));
    WorldMap21 = map->addAction(QStringLiteral("World Map 2"));
    Europe1 = map->addAction(QStringLiteral("Europe"));
    const std::pair<QAction*, SpotMapKind> maps[] = {{WorldMap, SpotMapKind::World},
                                                      {NorthAmericaMap1, SpotMapKind::NorthAmerica},
                                                      {WorldMap21, SpotMapKind::World2},
                                                      {Europe1, SpotMapKind::Europe}};
    for (auto [a, kind] : maps) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, kind = kind] { chooseMap(kind); });
    }
    WorldMap->setChecked(true);
    QMenu* globe = menuBar()->addMenu(QStringLiteral("Globe"));
    MakeJPEG = globe->addAction(QStringLiteral("Update and Show Globe Spots"));
    ShowGlobe = globe->addAction(QStringLiteral("Show Globe (no update)"));
    Help3 = globe->addAction(QStringLiteral("Help"));
    QMenu* look = menuBar()->addMenu(QStringLiteral("Appearance"));
    oggleTracks1 = look->addAction(QStringLiteral("Toggle Tracks (thin/thick)"));
    oggleTracks1->setCheckable(true);
    ShowHomeQTH1 = look->addAction(QStringLiteral("Show Home QTH"));
    ControlBarVisibleInvisible1 = look->addAction(QStringLiteral("Control Bar Visible/Invisible"));
    AlwaysOnTop1 = look->addAction(QStringLiteral("Always On Top"));
    AlwaysOnTop1->setCheckable(true);
    AlwaysOnTop1->setChecked(true);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    Help2 = help->addAction(QStringLiteral("Help"));
    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    About2 = about->addAction(QStringLiteral("About"));

    // Control bar.
    ControlBar1 = addToolBar(QStringLiteral("Control bar"));
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    ControlBar1->setMovable(false);
    ComboBoxEx1 = new ComboBox(QStringLiteral("ComboBoxEx1"), ControlBar1);
    ComboBoxEx1->setPlaceholderText(QStringLiteral("DX Spots"));
    ComboBoxEx1->setToolTip(QStringLiteral("Click a spot in the dropdown list to go to frequency"));
    ComboBoxEx1->setAccessibleName(QStringLiteral("DX Spots"));
    ComboBoxEx1->setMinimumWidth(320);
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), ControlBar1);
    SpinEdit1->setMinValue(0);
    SpinEdit1->setMaxValue(10);
    SpinEdit1->setToolTip(QStringLiteral("Auto Refresh .. set minutes"));
    SpinEdit1->setAccessibleName(QStringLiteral("Auto Refresh minutes"));
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Auto Refresh OFF"), ControlBar1);
    SCheckBox1 = new CheckBox(QStringLiteral("SCheckBox1"), QStringLiteral("Normal / Exp"), ControlBar1);
    SCheckBox1->setToolTip(QStringLiteral("Check to use enhanced country location information"));
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxEx1, SpinEdit1, Label1, SCheckBox1})
        ControlBar1->addWidget(w);
    ControlBar1->hide();

    // Picture.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("Spot map"));
    Image1 = new QLabel(ScrollBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Spot map picture"));
    Image1->setAccessibleDescription(
        QStringLiteral("Drag to move the map; Ctrl+click shows the grid square, bearing and distance"));
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    setCentralWidget(ScrollBox1);
    Timer1 = new Timer(QStringLiteral("Timer1"), this);
    Timer1->setInterval(6000);

    // Events.
    connect(SaveMap1, &QAction::triggered, this, [this] { SaveMap1Click(); });
    connect(CaptureListofSpotstoSpotslistdat1, &QAction::triggered, this,
            [this] { CaptureListofSpotstoSpotslistdat1Click(); });
    connect(EXIT1, &QAction::triggered, this, [this] { hide(); });
    connect(CloseWindow1, &QAction::triggered, this, [this] { hide(); });
    connect(ReloadGrids1, &QAction::triggered, this, [this] { ReloadGrids1Click(); });
    connect(ReloadSpots1, &QAction::triggered, this, [this] { ReloadSpots1Click(); });
    connect(MakeJPEG, &QAction::triggered, this, [this] { MakeJPEGClick(); });
    connect(ShowGlobe, &QAction::triggered, this, [this] { ShowGlobeClick(); });
    connect(Help3, &QAction::triggered, this, [this] {
        dialogs_.information({}, globeText(QStringLiteral("Select Grid Map, then the OK button when the dialog box appears.")));
    });
    connect(oggleTracks1, &QAction::triggered, this, [this] { dialogs_.showMessage(QStringLiteral("future feature")); });
    connect(ShowHomeQTH1, &QAction::triggered, this, [this] { ShowHomeQTH1Click(); });
    connect(ControlBarVisibleInvisible1, &QAction::triggered, this,
            [this] { ControlBar1->setVisible(!ControlBar1->isVisible()); });
    connect(AlwaysOnTop1, &QAction::toggled, this, [this](bool on) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) show();
    });
    connect(Help2, &QAction::triggered, this, [this] {
        const QString nl = QStringLiteral("\n\r");
        dialogs_.showMessage(
            QStringLiteral("* - Drag map with a left mouse click to position it where you want it or use the sliders.") +
            nl + QStringLiteral("* - Expand the map by stretching the form window.") + nl +
            QStringLiteral("* - Ctrl + left mouse click displays distance, grid and bearing from your grid to the QTH "
                           "position clicked on the map on the title bar.") +
            nl +
            QStringLiteral("* - If you change to a different map, update and post spots with "
                           "\"Tasks>Refresh the map spots\".") +
            nl + nl +
            QStringLiteral("The Map Help Panel on the ZENT Spotweave Window provides more detailed help as does the "
                           "main application Help"));
    });
    connect(About2, &QAction::triggered, this, [this] {
        dialogs_.showMessage(QStringLiteral("ZENT Spotweave Spot Map\n\nSpots from the DX cluster, placed by grid "
                                            "squares and the country file.\n\n") +
                             worldMapCredit());
    });
    ComboBoxEx1->OnClick = [this] { ComboBoxEx1Click(); };
    SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(820, 560);
}

void TGridForm1::FormCreate() {
    SpinEdit1->setStyleSheet(QStringLiteral("background-color: #FFCCCC"));
    WorldMapShown = true;
    PlotMapBounds = SpotMapBounds(SpotMapKind::World);
    loadPicture(SpotMapKind::World);
}


MapFrame TGridForm1::plotFrame() const {
    return MapFrame::of(PlotMapBounds, {0, picture_.width(), 0, picture_.height()});
}

void TGridForm1::loadPicture(SpotMapKind map) {
    picture_ = prepareSpotMapPicture(folder_, map);
    pictureChanged();
}

void TGridForm1::pictureChanged() {
    Image1->setPixmap(QPixmap::fromImage(picture_));
    Image1->resize(picture_.size());
}

void TGridForm1::restoreScroll() {
    ScrollBox1->horizontalScrollBar()->setValue(SavedScrollX);
    ScrollBox1->verticalScrollBar()->setValue(SavedScrollY);
}

void TGridForm1::clearSpots() { ComboBoxEx1->clear(); }

void TGridForm1::addSpot(const QString& text, const QString& freqKhz) { ComboBoxEx1->addItem(text, freqKhz); }

bool TGridForm1::spotListEmpty() const { return !cluster_ || cluster_->ListBox2->count() == 0; }

// ---- maps and refresh ----------------------------------------------------------

void TGridForm1::chooseMap(SpotMapKind map) {
    const std::pair<QAction*, SpotMapKind> items[] = {{WorldMap, SpotMapKind::World},
                                                       {NorthAmericaMap1, SpotMapKind::NorthAmerica},
                                                       {WorldMap21, SpotMapKind::World2},
                                                       {Europe1, SpotMapKind::Europe}};
    if (spotListEmpty()) {
        // The operator's click toggled the item; the marks stay as they were.
        for (auto [a, kind] : items) a->setChecked(kind == map_);
        dialogs_.showMessage(QString::fromLatin1(kWaitText));
        return;
    }
    for (auto [a, kind] : items) a->setChecked(kind == map);
    map_ = map;
    WorldMapShown = map == SpotMapKind::World || map == SpotMapKind::World2;
    PlotMapBounds = SpotMapBounds(map);
    // A new map starts clean: the refresh rebuilds the grid, the picture
    // load then shows the map without spots until the next refresh.
    if (map != SpotMapKind::World && cluster_) cluster_->Button53Click();
    ReloadGrids1Click();
}

void TGridForm1::ReloadGrids1Click() {
    Image1->setEnabled(false);
    loadPicture(checkedMap());
    Image1->setEnabled(true);
}

void TGridForm1::refreshSpots(bool byTimer) {
    if (spotListEmpty()) {
        // A timer tick with nothing to show passes silently; the message is
        // for the operator's own click.
        if (!byTimer) dialogs_.showMessage(QString::fromLatin1(kWaitText));
        return;
    }
    SavedScrollX = ScrollBox1->horizontalScrollBar()->value();
    SavedScrollY = ScrollBox1->verticalScrollBar()->value();
    cluster_->Button7Click();
    cluster_->Button41aClick();
}

void TGridForm1::ReloadSpots1Click() { refreshSpots(false); }

void TGridForm1::Timer1Timer() { refreshSpots(true); }

void TGridForm1::SpinEdit1Change() {
    if (!spotListEmpty()) {
        const int n = SpinEdit1->value();
        if (n >= 1 && n <= 10) {
            Label1->setCaption(QStringLiteral("Auto Refresh Every %1 min.").arg(n));
            Timer1->setInterval(n * 60000);
            Timer1->setEnabled(true);
            SpinEdit1->setStyleSheet(QStringLiteral("background-color: #CCFFCC"));
        } else {
            Label1->setCaption(QStringLiteral("Auto Refresh OFF"));
            Timer1->setEnabled(false);
            if (n == 0) SpinEdit1->setStyleSheet(QStringLiteral("background-color: #FFCCCC"));
        }
    }
    ScrollBox1->setFocus();
}

// ---- the picture under the mouse -------------------------------------------------

bool TGridForm1::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image1) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            Image1MouseDown(m->position().toPoint(), m->modifiers().testFlag(Qt::ControlModifier));
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->buttons().testFlag(Qt::LeftButton)) Image1MouseMove(m->position().toPoint());
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            Image1MouseUp();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TGridForm1::Image1MouseDown(QPoint pos, bool ctrl) {
    Image1->setCursor(Qt::SizeAllCursor);
    DragStartX = pos.x();
    DragStartY = pos.y();
    if (!ctrl) return;
    try {
        const MapFrame frame = plotFrame();
        const std::string square = LatLonToGridSquare(PlotYToLat(frame, pos.y()), PlotXToLon(frame, pos.x()));
        if (square.empty()) return;
        const QString sq = QString::fromLatin1(square.c_str());
        setWindowTitle(QStringLiteral("Grid square is  ") + sq);
        Image1->setToolTip(sq);
        const QString caption = squareBearingCaption(sq);
        if (!caption.isEmpty()) setWindowTitle(caption);
    } catch (const FrameError&) {
    }
}

void TGridForm1::Image1MouseMove(QPoint pos) {
    // Sliding the picture within the box: the scroll bars keep it inside, so
    // a picture no larger than the box stays where it is.
    QScrollBar* h = ScrollBox1->horizontalScrollBar();
    QScrollBar* v = ScrollBox1->verticalScrollBar();
    h->setValue(h->value() - (pos.x() - DragStartX));
    v->setValue(v->value() - (pos.y() - DragStartY));
}

void TGridForm1::Image1MouseUp() {
    Image1->unsetCursor();
    Image1->setToolTip({});
}

QString TGridForm1::squareBearingCaption(const QString& square) const {
    if (square.size() > 6 || !config_) return {};
    bool okLat = false, okLon = false;
    const double lat = config_->Edit4->text().trimmed().toDouble(&okLat);
    const double lon = config_->Edit5->text().trimmed().toDouble(&okLon);
    if (!okLat || !okLon) return {};
    const auto b = HomeToSquareBearing(lat, lon, square.toStdString());
    if (!b) return {};
    return QStringLiteral("%1 km. [%2 mi.] %3  %4 deg.").arg(b->Km).arg(b->Miles).arg(square).arg(b->Azimuth);
}

void TGridForm1::ShowHomeQTH1Click() {
    PlotMapBounds = SpotMapBounds(checkedMap());
    const QString home = cluster_ ? cluster_->Edit15->text().trimmed() : main_.homeGrid().trimmed();
    main_.setHomeGrid(home);
    float lat = 0, lon = 0;
    GridSquareToLatLon(home.toStdString(), lat, lon);
    dialogs_.showMessage(QStringLiteral("Software understands your grid is set to: ") + home + QStringLiteral("    ") +
                         QString::number(lat) + QStringLiteral("   ") + QString::number(lon) + kBlankLine +
                         QStringLiteral("If this is not correct, change the grid box on the Spotweave form on the "
                                        "Maps Folder to reflect your QTH."));
    try {
        const MapFrame frame = plotFrame();
        int x = PlotLonToX(frame, -lon);
        const int y = PlotLatToY(frame, lat);
        if (x < 1) x -= 90;
        MapPlan plan;
        const std::string call = main_.myCallsign().toStdString();
        plan.marks.push_back({MapMark::Dot, x, y, 0, 0, kMapRed, {}});
        plan.marks.push_back({MapMark::Label, x, y, 0, 0, kMapRed, " " + call + " "});
        PaintMapPlan(picture_, plan);
        pictureChanged();
    } catch (const FrameError&) {
    }
}

// ---- tuning, files, globe ------------------------------------------------------------

void TGridForm1::ComboBoxEx1Click() {
    const int i = ComboBoxEx1->itemIndex();
    if (i >= 0) {
        setWindowTitle(ComboBoxEx1->itemText(i).mid(1));
        // The frequency travels with the item, so entity names with "." in
        // them cannot shift it; a frequency the radio refuses sends nothing.
        const auto param = khzTextToParam(ComboBoxEx1->itemData(i).toString().toStdString(), main_.catRange());
        const int receiver = main_.receiverItem();
        if (param && (receiver == 0 || receiver == 1))
            main_.writeStr(QLatin1String(receiver == 0 ? "FA" : "FB") + QString::fromLatin1(param->c_str()) +
                           QLatin1Char(';'));
    }
    ComboBoxEx1->setItemIndex(-1);
    ScrollBox1->setFocus();
}

void TGridForm1::SaveMap1Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save Map");
    spec.folder = folder_;
    spec.filter = QStringLiteral("bmp|*.bmp");
    spec.defaultSuffix = QStringLiteral("bmp");
    const auto path = dialogs_.saveFile(spec);
    if (!path) return;
    QSaveFile out(*path);
    if (!out.open(QIODevice::WriteOnly) || !picture_.convertToFormat(QImage::Format_RGB888).save(&out, "BMP") ||
        !out.commit())
        dialogs_.error({}, QStringLiteral("Could not save the map as ") + *path);
}

void TGridForm1::CaptureListofSpotstoSpotslistdat1Click() {
    if (!cluster_) return;
    QString error;
    if (!writeAnsiLines(folderFile(QStringLiteral("SpotsList.txt")), cluster_->ListBox2->items(), &error))
        dialogs_.error({}, error);
}

void TGridForm1::MakeJPEGClick() {
    if (!WorldMapShown) {
        dialogs_.showMessage(QStringLiteral(
            "ZENT Globe can only create World maps. Using Map, change the map to World Map and try again."));
        return;
    }
    const QString globe = folderFile(QStringLiteral("Globe"));
    bool written = false;
    if (QFileInfo(globe).isDir()) {
        QSaveFile out(globe + QStringLiteral("/earth1.jpg"));
        written = out.open(QIODevice::WriteOnly) && picture_.save(&out, "JPEG") && out.commit();
    }
    if (!written) {
        dialogs_.error({}, QStringLiteral("Could not find the Globe directory"));
        return;
    }
    ShowGlobeClick();
    dialogs_.information(
        {}, globeText(QStringLiteral("When the dialog box appears, select Spot Map, then click the OK button.")));
}

void TGridForm1::ShowGlobeClick() {
    if (!WorldMapShown) chooseMap(SpotMapKind::World);
    if (!launcher_ || launcher_->launch(globeViewer_) != LaunchResult::Started)
        dialogs_.error({}, QStringLiteral("Could not find the Spot Globe. "));
}

}  // namespace zent
