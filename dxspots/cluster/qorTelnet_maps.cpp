// The cluster window's "Maps" tab: the Maps grid built from a snapshot of the
// spot list, its drawing on the spot map window, the dots on the main
// window's small world map, bearings from home and the automatic update.
#include "qorTelnet.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "MainWindowLink.h"
#include "USGridPlot.h"
#include "WorldMapPicture.h"
#include "mapstuff.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include <set>

namespace zent {

namespace {

const char* const kBandItems[kMapBandItems] = {"ALL",   "160 M", "  80 M", "  40 M", "  30 M", "  20 M",
                                               "  17 M", "  15 M", "  12 M", "  10 M", "    6 M", "    2 M"};
const char* const kBandCaptions[kMapBandItems] = {
    "Spotweave Spots - All Bands", "Spotweave Spots - 160 M", "Spotweave Spots - 80 M", "Spotweave Spots - 40 M",
    "Spotweave Spots - 30 M",      "Spotweave Spots - 20 M",  "Spotweave Spots - 17 M", "Spotweave Spots - 15 M",
    "Spotweave Spots - 12 M",      "Spotweave Spots - 10 M",  "Spotweave Spots - 6 M",  "Spotweave Spots - 2 M"};

const char* const kMapHelp1 =
    "Enter your home grid square (4 or 6 characters, e.g. FN31 or FN31PR) in the grid box on this tab. "
    "It is saved when the program closes.\n\n"
    "Refresh posts the current DXCluster spots on the Spot Map. Yellow dots are spotters, red dots are the "
    "DX stations. A call on a white background was placed by a grid square from the spot; on a yellow "
    "background by its country.\n\n"
    "Lines join spotter and DX: sky blue when both squares are known, yellow when only one is, red when "
    "only the countries are known. \"Only Post Spot Tracks with Grid Data\" on the Spot Map's SpotType menu "
    "keeps only the tracks of spots with a DX square.";
const char* const kMapHelp2 =
    "AutoUpdate refreshes the spots and the small world map on the main window every 5 minutes.\n\n"
    "Double-click a row of the grid to show the bearing and distance from your grid to the spotter and to "
    "the DX station in the status bar, with the paths drawn on the Spot Map.\n\n"
    "Precision: a 4-character square is about 100 by 150 km; a position from the country file is only the "
    "country's centre, which for large countries can be thousands of kilometres away.";

QStringList rowCells(const MapsRow& r) {
    auto q = [](const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); };
    auto n = [&](double v) { return q(MapsNumberText(v)); };
    return {q(r.spotter), q(r.spotterSquare), n(r.spotterLat), n(r.spotterLon), q(r.dx),
            q(r.dxSquare), n(r.dxLat),        n(r.dxLon),      QString::number(r.distance), q(r.country)};
}

}  // namespace

void TDXNMainForm::buildMaps() {
    QWidget* sheet = Sheets[14];
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    auto* row = new QHBoxLayout;
    layout->insertLayout(0, row);
    Button53 = new Button(QStringLiteral("Button53"), QStringLiteral("Refresh"), sheet);
    Button53->setToolTip(QStringLiteral("Refresh the DXCluster spots on the map"));
    Button56 = new Button(QStringLiteral("Button56"), QStringLiteral("Clear"), sheet);
    Button56->setToolTip(QStringLiteral("Clear the data on the map"));
    Button52 = new Button(QStringLiteral("Button52"), QStringLiteral("Simple World Map"), sheet);
    Button52->setToolTip(QStringLiteral("Show the original Spotweave world map display"));
    Button41 = new Button(QStringLiteral("Button41"), QStringLiteral("S "), sheet);
    Button41->setToolTip(QStringLiteral("Save text file of spots (spots.txt)"));
    Button41->setAccessibleName(QStringLiteral("Save text file of spots (spots.txt)"));
    Button60 = new Button(QStringLiteral("Button60"), QStringLiteral("Calculate"), sheet);
    Button60->setToolTip(QStringLiteral("Calculate current rate of additons to the Spotweave spots...this takes one "
                                        "minute so please wait"));
    auto* gridLabel = new Label(QStringLiteral("Label5"), QStringLiteral("Your grid:"), sheet);
    gridLabel->setBuddy(Edit15);
    Edit15->setToolTip(QStringLiteral("Enter your grid (4 or 6 characters)"));
    Edit15->setAccessibleName(QStringLiteral("Your grid"));
    Edit15->setMaximumWidth(90);
    SCheckBox1 = new CheckBox(QStringLiteral("SCheckBox1"), QStringLiteral("Miles/Kilometers"), sheet);
    SCheckBox1->setToolTip(QStringLiteral("Distance units between stations. Check for km."));
    Scheckbox3 = new CheckBox(QStringLiteral("Scheckbox3"), QStringLiteral("AutoUpdate"), sheet);
    Scheckbox3->setToolTip(QStringLiteral("Auto Updates the small map every 5 minutes"));
    for (QWidget* w : std::initializer_list<QWidget*>{Button53, Button56, Button52, Button41, gridLabel, Edit15,
                                                      SCheckBox1, Scheckbox3, Button60})
        row->addWidget(w);
    row->addStretch(1);
    // The rate label follows its button.
    layout->removeWidget(Label4);
    row->addWidget(Label4);

    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), sheet);
    RadioGroup2->setCaption(QStringLiteral("Band Filters"));
    RadioGroup2->setToolTip(QStringLiteral("Post only a single band to the spotting maps"));
    RadioGroup2->setColumns(6);
    QStringList items;
    for (const char* i : kBandItems) items << QString::fromLatin1(i);
    RadioGroup2->setItems(items);
    RadioGroup2->setItemIndex(0);
    layout->insertWidget(1, RadioGroup2);

    StringGrid2 = new StringGrid(QStringLiteral("StringGrid2"), sheet);
    StringGrid2->setFixedRows(0);
    StringGrid2->setFixedCols(0);
    StringGrid2->setColCount(10);
    StringGrid2->setRowCount(1);
    const int widths[10] = {64, 44, 42, 35, 64, 42, 48, 44, 49, 133};
    for (int c = 0; c < 10; ++c) StringGrid2->setColWidth(c, widths[c]);
    StringGrid2->setFont(QFont(QStringLiteral("Courier New"), 8));
    StringGrid2->setToolTip(QStringLiteral("DblClick to show bearing to Spotter / DX"));
    StringGrid2->setAccessibleName(QStringLiteral("Maps grid"));
    StringGrid2->setAccessibleDescription(QStringLiteral("Enter or double-click shows the bearing to Spotter / DX"));
    StringGrid2->setHorizontalHeaderLabels({QStringLiteral("Spotter"), QStringLiteral("Grid"), QStringLiteral("Lat"),
                                            QStringLiteral("Lon"), QStringLiteral("DX"), QStringLiteral("Grid"),
                                            QStringLiteral("Lat"), QStringLiteral("Lon"), QStringLiteral("Dist"),
                                            QStringLiteral("Country")});
    layout->insertWidget(2, StringGrid2, 1);

    // Hidden operations and lists.
    SCheckBox2 = new CheckBox(QStringLiteral("SCheckBox2"), QStringLiteral("Spotter square places the spotter"), sheet);
    SCheckBox2->setChecked(true);
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Take spot snapshot"), sheet);
    Button41a = new Button(QStringLiteral("Button41a"), QStringLiteral("Build maps grid"), sheet);
    Button42 = new Button(QStringLiteral("Button42"), QStringLiteral("Plain dots"), sheet);
    Button44 = new Button(QStringLiteral("Button44"), QStringLiteral("update display only"), sheet);
    Button57 = new Button(QStringLiteral("Button57"), QStringLiteral("Force NA"), sheet);
    ListBox1 = new ListBox(QStringLiteral("ListBox1"), sheet);
    ListBox6 = new ListBox(QStringLiteral("ListBox6"), sheet);
    ListBox8 = new ListBox(QStringLiteral("ListBox8"), sheet);
    ListBox9 = new ListBox(QStringLiteral("ListBox9"), sheet);
    for (QWidget* w : std::initializer_list<QWidget*>{SCheckBox2, Button7, Button41a, Button42, Button44, Button57,
                                                      ListBox1, ListBox6, ListBox8, ListBox9})
        w->hide();
    Timer2 = new Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(5000);

    // Map Help.
    auto* helpLayout = static_cast<QVBoxLayout*>(Sheets[15]->layout());
    MapHelpMemo1 = new Memo(QStringLiteral("MapHelpMemo1"), Sheets[15]);
    MapHelpMemo2 = new Memo(QStringLiteral("MapHelpMemo2"), Sheets[15]);
    MapHelpMemo1->setText(QString::fromLatin1(kMapHelp1));
    MapHelpMemo2->setText(QString::fromLatin1(kMapHelp2));
    MapHelpMemo1->setAccessibleName(QStringLiteral("Map help: squares, dots and lines"));
    MapHelpMemo2->setAccessibleName(QStringLiteral("Map help: updates, bearings and precision"));
    for (Memo* m : {MapHelpMemo1, MapHelpMemo2}) {
        m->setReadOnly(true);
        helpLayout->addWidget(m);
    }

    // Menus.
    QMenu* maps = menuBar()->addMenu(QStringLiteral("Maps"));
    RefreshMap1 = maps->addAction(QStringLiteral("Refresh Map Spots"));
    SpotswithoutTracks1 = maps->addAction(QStringLiteral("Spots without Tracks"));
    ShowTESTdata1 = maps->addAction(QStringLiteral("Show TEST data"));
    SpotswithoutTracks1->setEnabled(false);
    ShowTESTdata1->setEnabled(false);
    ShowMap1 = maps->addAction(QStringLiteral("Show Map (without refresh)"));
    ClearMap1 = maps->addAction(QStringLiteral("Clear Map"));
    QMenu* spots = nullptr;
    QMenu* exitMenu = nullptr;
    for (QAction* a : menuBar()->actions()) {
        if (a->text() == QLatin1String("Spots")) spots = a->menu();
        if (a->text() == QLatin1String("EXIT")) exitMenu = a->menu();
    }
    ShowSpotsView1 = (spots ? spots : maps)->addAction(QStringLiteral("Show Spots View"));
    Hide1 = (exitMenu ? exitMenu : maps)->addAction(QStringLiteral("Hide"));

    Button53->OnClick = [this] { Button53Click(); };
    Button56->OnClick = [this] { Button56Click(); };
    Button52->OnClick = [this] {
        if (s_.mapform) {
            s_.mapform->show();
            s_.mapform->raise();
        }
    };
    Button41->OnClick = [this] { Button41Click(); };
    Button60->OnClick = [this] { startSpotRate(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button41a->OnClick = [this] { Button41aClick(); };
    Button42->OnClick = [this] { Button42Click(); };
    Button44->OnClick = [this] { Button44Click(); };
    Button57->OnClick = [this] { Button57Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    Edit15->OnChange = [this] { Edit15Change(); };
    Scheckbox3->OnClick = [this] { sCheckBox3Click(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    StringGrid2->OnSelectCell = [this](int, int row, bool&) { MapsGridRow = row; };
    StringGrid2->OnDblClick = [this] { StringGrid2DblClick(); };
    // The keyboard's way to the same bearings.
    StringGrid2->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        key = 0;
        StringGrid2DblClick();
    };
    connect(RefreshMap1, &QAction::triggered, this, [this] { RefreshMap1Click(); });
    connect(ShowMap1, &QAction::triggered, this, [this] {
        if (spotMap_) {
            spotMap_->show();
            spotMap_->raise();
        }
    });
    connect(ClearMap1, &QAction::triggered, this, [this] { Button56Click(); });
    connect(ShowSpotsView1, &QAction::triggered, this, [this] {
        if (ShowSpotsView) ShowSpotsView();
    });
    connect(Hide1, &QAction::triggered, this, [this] { hide(); });
}

void TDXNMainForm::setSpotMap(TGridForm1* spotMap) {
    spotMap_ = spotMap;
    if (spotMap) spotMap->setClusterWindow(this);
}

MapFrame TDXNMainForm::spotMapFrame() const {
    PixelRect r;
    if (spotMap_) {
        r.XRight = spotMap_->picture().width();
        r.YBottom = spotMap_->picture().height();
    }
    return MapFrame::of(clusterMapBounds_, r);
}

void TDXNMainForm::Button7Click() {
    ListBox6->clear();
    ListBox8->setItems(ListBox2->items());
    if (spotMap_) clusterMapBounds_ = SpotMapBounds(spotMap_->checkedMap());
}

void TDXNMainForm::ClearMapsGrid() {
    mapsRows_.clear();
    StringGrid2->clearContents();
    StringGrid2->setRowCount(1);
}

void TDXNMainForm::AddMapsGridRow(const MapsRow& row) {
    bool firstUsed = false;
    for (int c = 0; c < StringGrid2->colCount(); ++c) firstUsed = firstUsed || !StringGrid2->cells(c, 0).isEmpty();
    if (firstUsed) StringGrid2->setRowCount(StringGrid2->rowCount() + 1);
    StringGrid2->setRowTexts(StringGrid2->rowCount() - 1, rowCells(row));
    mapsRows_.push_back(row);
}

void TDXNMainForm::Button41aClick() {
    StringGrid2->hide();
    ListBox1->clear();
    ClearMapsGrid();
    if (spotMap_) {
        spotMap_->clearSpots();
        spotMap_->ComboBoxEx1->setPlaceholderText(QStringLiteral("Spotweave DX Spots"));
    }
    if (ListBox8->count() > 0 && countries_) {
        std::vector<std::string> lines;
        lines.reserve(std::size_t(ListBox8->count()));
        for (const QString& l : ListBox8->items()) lines.push_back(l.toLatin1().toStdString());
        MapsBuildOptions options;
        options.km = SCheckBox1->checked();
        options.bandItem = RadioGroup2->itemIndex();
        options.spotterSquareSetsPosition = SCheckBox2->checked();
        for (const MapsRow& r : BuildMapsRows(lines, *countries_, options)) {
            AddMapsGridRow(r);
            if (spotMap_) {
                const std::string item = MapsDropDownText(r);
                spotMap_->addSpot(QString::fromLatin1(item.data(), qsizetype(item.size())),
                                  QString::fromLatin1(r.freq.data(), qsizetype(r.freq.size())));
            }
        }
    }
    StringGrid2->show();
    ListBox2->setEnabled(true);
    Button44Click();
}

void TDXNMainForm::Button44Click() {
    if (!spotMap_) return;
    QImage& picture = spotMap_->picture();
    const MapPlan plan =
        PlanSpotMap(mapsRows_, spotMapFrame(), picture.width(), spotMap_->AttemptAllSpots1->isChecked());
    // Positions of 0 became 0.1 for the drawing; the grid shows the same.
    for (std::size_t i = 0; i < mapsRows_.size(); ++i) {
        const QStringList cells = rowCells(mapsRows_[i]);
        for (int c : {2, 3, 6, 7}) StringGrid2->setCells(c, int(i), cells[c]);
    }
    PaintMapPlan(picture, plan);
    spotMap_->pictureChanged();
    spotMap_->restoreScroll();
}

void TDXNMainForm::Button42Click() {
    if (!spotMap_) return;
    PaintMapPlan(spotMap_->picture(), PlanPlainDots(mapsRows_, spotMapFrame()));
    spotMap_->pictureChanged();
}

void TDXNMainForm::Button57Click() {
    const MapBounds world = SpotMapBounds(SpotMapKind::World);
    smallMap_ = prepareMapPicture(folder_ + QStringLiteral("maps/BigEarth2.bmp"), {}, world, kSmallMapSize);
    clusterMapBounds_ = world;
    const MapFrame frame = MapFrame::of(world, {0, smallMap_.width(), 0, smallMap_.height()});
    PaintMapPlan(smallMap_, PlanSmallMap(mapsRows_, frame));
    s_.main.showSmallWorldMap(smallMap_);
}

void TDXNMainForm::Button53Click() {
    Button7Click();
    Button41aClick();
    if (spotMap_) {
        spotMap_->show();
        spotMap_->raise();
    }
}

void TDXNMainForm::RefreshMap1Click() {
    if (ListBox2->count() == 0) {
        s_.dialogs.showMessage(QString::fromLatin1(TGridForm1::kWaitText));
        return;
    }
    ListBox2->setEnabled(false);
    Button53Click();
}

void TDXNMainForm::Button56Click() {
    if (spotMap_) spotMap_->ReloadGrids1->trigger();
}

void TDXNMainForm::Button41Click() {
    std::set<QString> sorted;
    for (const QString& l : ListBox2->items()) sorted.insert(l);
    QString error;
    if (!writeAnsiLines(folder_ + QStringLiteral("spots.txt"), QStringList(sorted.begin(), sorted.end()), &error))
        s_.dialogs.error({}, error);
}

void TDXNMainForm::RadioGroup2Click() {
    const int i = RadioGroup2->itemIndex();
    if (spotMap_ && i >= 0 && i < kMapBandItems) spotMap_->setWindowTitle(QString::fromLatin1(kBandCaptions[i]));
}

void TDXNMainForm::Edit15Change() { s_.main.setHomeGrid(Edit15->text().trimmed()); }

void TDXNMainForm::sCheckBox3Click() {
    Button57Click();
    Timer2->setInterval(kAutoUpdateMs);
    Timer2->setEnabled(Scheckbox3->checked());
}

void TDXNMainForm::Timer2Timer() {
    if (!Scheckbox3->checked()) {
        Timer2->setEnabled(false);
        return;
    }
    Button7Click();
    Button41aClick();
    Button57Click();
}

void TDXNMainForm::StringGrid2DblClick() {
    const int row = StringGrid2->row() >= 0 ? StringGrid2->row() : MapsGridRow;
    if (StringGrid2->cells(0, MapsGridRow).isEmpty() || row < 0 || row >= int(mapsRows_.size())) {
        StatusBar1->setPanelText(2, QStringLiteral("To ") + QStringLiteral(": unknown"));
        return;
    }
    const MapsRow& r = mapsRows_[std::size_t(row)];
    float homeLat = 0, homeLon = 0;
    GridSquareToLatLon(Edit15->text().toStdString(), homeLat, homeLon);
    const BearingTexts texts = MapsBearingTexts(homeLat, homeLon, r, SCheckBox1->checked());
    StatusBar1->setPanelText(1, QString::fromStdString(texts.spotter));
    StatusBar1->setPanelText(2, QString::fromStdString(texts.dx));
    if (!spotMap_) return;

    const MapFrame frame = spotMapFrame();
    auto point = [&](double lat, double lon) { return TrackPoint{LonToSpotMapX(frame, -lon), LatToSpotMapY(frame, lat)}; };
    TrackPoint home = point(homeLat, homeLon);
    if (home.X < 1) home.X -= 90;
    MapPlan plan;
    plan.marks.push_back({MapMark::Dot, home.X, home.Y, 0, 0, kMapRed, {}});
    const TrackPoint ps = point(r.spotterLat, r.spotterLon);
    plan.marks.push_back({MapMark::Dot, ps.X, ps.Y, 0, 0, kMapRed, {}});
    GreatCircleTrack track;
    if (GreatCirclePoints(track, frame, homeLat, homeLon, float(r.spotterLat), float(r.spotterLon)))
        AppendTrack(plan.marks, home, track, ps, 450, kMapGreen, true);
    if (r.dxLon != 0.0 && r.dxLat != 0.0 &&
        GreatCirclePoints(track, frame, homeLat, homeLon, float(r.dxLat), float(r.dxLon)))
        AppendTrack(plan.marks, home, track, point(r.dxLat, r.dxLon), 450, kMapLime, true);
    PaintMapPlan(spotMap_->picture(), plan);
    spotMap_->pictureChanged();
}

}  // namespace zent
