// The spot map window with the cluster window's Maps tab: building and
// drawing the Maps grid, the pictures, tuning from the drop-down, the
// automatic refresh, the bearing texts, the files and the globe export.
#include "ClusterFixture.h"
#include "DConfig.h"
#include "Launcher.h"
#include "USGridPlot.h"
#include "countries.h"

#include <QAction>
#include <QImageReader>
#include <QScrollArea>
#include <QScrollBar>

namespace zent::test {
namespace {

// QImage::pixel returns the alpha byte too, 0xFF for an opaque pixel, so the map colours need it
// added before they compare equal.
QRgb rgb(std::uint32_t c) { return 0xFF000000u | c; }

// Joins the cluster window to a spot map window that shares its main, dialogs and folder. The
// fixture owns the countries and the map; the form gets plain pointers to them. Tests feed spots
// through the list box, so no node session is needed.
class SpotMapWindow : public ClusterWindow {
protected:
    SpotMapWindow() {
        // Longitudes in this country text count west as positive: 91.87 is 91.87 W and -10.00 is
        // 10 E.
        countries.setCtyText(ctyEntity("United States of America", "37.60", "91.87") + "    K,N,W;\n" +
                             ctyEntity("Fed. Rep. of Germany", "51.00", "-10.00") + "    DA,DL;\n");
        form().setCountries(&countries);
        map = std::make_unique<TGridForm1>(main, dialogs, folder());
        form().setSpotMap(map.get());
        form().Edit15->setText(QStringLiteral("FN31"));
    }
    // Replaces the whole list. The lines stand in order of arrival, the newest last, which is the
    // reverse of the order in the drop-down.
    void spots(const std::vector<std::string>& lines) {
        QStringList l;
        for (const auto& s : lines) l << QString::fromStdString(s);
        form().ListBox2->setItems(l);
    }
    // Takes east-positive longitudes, while PlotLonToX wants west-positive ones, hence the minus.
    // The frame is read at each call, so a point must be computed again after another map is
    // chosen.
    QPoint plotPoint(double lat, double lonE) const {
        const MapFrame f = map->plotFrame();
        return {PlotLonToX(f, -lonE), PlotLatToY(f, lat)};
    }
    std::size_t messages() const { return dialogs.records().size(); }

    Countries countries;
    std::unique_ptr<TGridForm1> map;
};

TEST_F(SpotMapWindow, RefreshFillsTheGridTheDropDownAndThePicture) {
    spots({mapSpot("W1AW", "14025.0", "DL1ABC", "CW FN31<ES>JO01"), mapSpot("K1XX", "14030.0", "K1XX", "")});
    map->OnlySpotswithGridData1->trigger();   // dots without tracks over them
    form().Button53->click();
    EXPECT_TRUE(map->isVisible());
    // One row from two spots: K1XX spotted itself, and equal calls are dropped.
    ASSERT_EQ(form().StringGrid2->rowCount(), 1);
    EXPECT_EQ(form().StringGrid2->rowTexts(0),
              (QStringList{"W1AW", "FN31", "41.5", "-73", "DL1ABC", "JO01", "51.5", "1", "3436", "Fed. Rep. of Germany"}));
    ASSERT_EQ(map->ComboBoxEx1->count(), 1);
    EXPECT_EQ(map->ComboBoxEx1->itemText(0), "* DL1ABC > Fed. Rep. of Germany  1234   14025.0");
    // The squares stand for their centres. FN31: F is field 5, so 5 x 20 - 180 = -80, plus 3 x 2,
    // plus half a square gives -73; N is field 13, so 13 x 10 - 90 = 40, plus 1, plus 0.5 gives
    // 41.5.
    const QPoint s = plotPoint(41.5, -73), d = plotPoint(51.5, 1);
    EXPECT_EQ(map->picture().pixel(s.x() - 2, s.y()), rgb(kMapYellow));
    EXPECT_EQ(map->picture().pixel(d.x() - 2, d.y()), rgb(kMapRed));

    // Kilometres in the next build.
    form().SCheckBox1->setChecked(true);
    form().Button53->click();
    EXPECT_EQ(form().StringGrid2->cells(8, 0), "5524");
}

TEST_F(SpotMapWindow, EachMapIsMadeInItsFrameAndTakesSpotsAndHome) {
    // Each pair of squares lies inside its own map, since a dot outside the frame would leave no
    // pixel to look at. EM12 has its centre at 32.5, -97 and JN58 at 48.5, 11.
    struct Case {
        QAction* item;
        const char* spotter;
        double sLat, sLon;
        const char* dx;
        double dLat, dLon;
        QSize size;
    } cases[] = {
        {map->NorthAmericaMap1, "FN31", 41.5, -73, "EM12", 32.5, -97, QSize(900, 471)},
        {map->Europe1, "JO01", 51.5, 1, "JN58", 48.5, 11, QSize(800, 420)},
        {map->WorldMap21, "FN31", 41.5, -73, "JO01", 51.5, 1, QSize(1440, 720)},
        {map->WorldMap, "FN31", 41.5, -73, "JO01", 51.5, 1, QSize(1000, 500)},
    };
    map->OnlySpotswithGridData1->trigger();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // The spots must be in the list before the map is chosen: with an empty list the choice is
        // refused and the world map stays checked.
        spots({mapSpot("W1AW", "14025.0", "DL1ABC", std::string(c.spotter) + "<>" + c.dx)});
        c.item->trigger();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(map->picture().size(), c.size);
        EXPECT_TRUE(QFileInfo::exists(folder() + "maps/" + SpotMapBaseName(map->checkedMap()) + ".bmp"));
        map->ReloadSpots1->trigger();
        // Computed after the map change, because the frame now belongs to the new picture.
        const QPoint d = plotPoint(c.dLat, c.dLon);
        EXPECT_EQ(map->picture().pixel(d.x() - 2, d.y()), rgb(kMapRed));
        const QPoint s = plotPoint(c.sLat, c.sLon);
        EXPECT_EQ(map->picture().pixel(s.x() - 2, s.y()), rgb(kMapYellow));
        // Home is set to the spotter's own square, so the home mark lands on the yellow dot and
        // the same pixel must turn red.
        form().Edit15->setText(QString::fromLatin1(c.spotter));
        map->ShowHomeQTH1->trigger();
        EXPECT_EQ(map->picture().pixel(s.x() - 2, s.y()), rgb(kMapRed));
        EXPECT_TRUE(dialogs.last()->text.startsWith("Software understands your grid is set to: " +
                                                    QString::fromLatin1(c.spotter)));
        // "Clear Map" brings the clean picture back.
        map->ReloadGrids1->trigger();
        EXPECT_NE(map->picture().pixel(d.x() - 2, d.y()), rgb(kMapRed));
    }
}

TEST_F(SpotMapWindow, TuningFromTheDropDown) {
    // Neither spot carries a square, so both stations stand at their country's position. The
    // second frequency is a readable number, but it must not reach the radio.
    spots({mapSpot("W1AW", "28025.0", "DL1ABC", ""), mapSpot("W1AW", "9999999.0", "DL2ABC", "")});
    form().Button53->click();
    ASSERT_EQ(map->ComboBoxEx1->count(), 2);
    // Sets the index and calls the click handler directly, then returns just what this one choice
    // wrote, since the record is cleared first.
    auto choose = [&](int i) {
        main.written.clear();
        map->ComboBoxEx1->setItemIndex(i);
        map->ComboBoxEx1Click();
        return main.written;
    };
    // The newest spot comes first; its entity's name has "." in it.
    EXPECT_EQ(choose(1), QStringList{"FA00028025000;"});
    EXPECT_EQ(map->windowTitle(), " DL1ABC > Fed. Rep. of Germany  1234   28025.0");
    // The selection is dropped after tuning, so the same spot can be picked again.
    EXPECT_EQ(map->ComboBoxEx1->itemIndex(), -1);
    main.receiver = 1;
    // The second receiver changes only the command's prefix, from FA to FB. The number is hertz in
    // eleven digits: 28025.0 kHz becomes 00028025000.
    EXPECT_EQ(choose(1), QStringList{"FB00028025000;"});
    main.receiver = 2;
    EXPECT_EQ(choose(1), QStringList{});
    // Back to the first receiver, or the empty result that follows would come from receiver 2 and
    // prove nothing about the range.
    main.receiver = 0;
    EXPECT_EQ(choose(0), QStringList{});   // beyond the radio's range
}

TEST_F(SpotMapWindow, AutoRefreshMinutes) {
    map->SpinEdit1->setValue(3);   // no spots yet: nothing changes
    EXPECT_EQ(map->Label1->caption(), "Auto Refresh OFF");
    EXPECT_FALSE(map->Timer1->enabled());
    spots({mapSpot("W1AW", "14025.0", "DL1ABC", "")});
    // The values go up and down again, so each change must replace the running interval. The timer
    // counts milliseconds: 4 minutes are 240000.
    for (int n : {1, 10, 4}) {
        map->SpinEdit1->setValue(n);
        EXPECT_EQ(map->Label1->caption(), QStringLiteral("Auto Refresh Every %1 min.").arg(n));
        EXPECT_EQ(map->Timer1->interval(), n * 60000);
        EXPECT_TRUE(map->Timer1->enabled());
    }
    map->SpinEdit1->setValue(0);
    EXPECT_EQ(map->Label1->caption(), "Auto Refresh OFF");
    EXPECT_FALSE(map->Timer1->enabled());
}

TEST_F(SpotMapWindow, EmptySpotListWaitsQuietlyOnTimerTicks) {
    // With no spots the choice is undone: the wait text appears and the check mark stays with the
    // world map.
    map->Europe1->trigger();
    EXPECT_EQ(dialogs.last()->text, TGridForm1::kWaitText);
    EXPECT_TRUE(map->WorldMap->isChecked());
    EXPECT_FALSE(map->Europe1->isChecked());
    EXPECT_EQ(map->checkedMap(), SpotMapKind::World);
    // The messages are counted because the text of the last one would be the same whether or not a
    // new one had come. A timer tick adds none, a command of the user adds one.
    const std::size_t before = messages();
    map->Timer1->trigger();
    EXPECT_EQ(messages(), before);
    map->ReloadSpots1->trigger();
    EXPECT_EQ(messages(), before + 1);
    form().RefreshMap1->trigger();
    EXPECT_EQ(dialogs.last()->text, TGridForm1::kWaitText);
    EXPECT_EQ(messages(), before + 2);
}

TEST_F(SpotMapWindow, BearingDoubleClick) {
    // The grid is still empty here, so there is no row to take a bearing from.
    form().StringGrid2DblClick();
    EXPECT_EQ(form().StatusBar1->panelText(2), "To : unknown");
    spots({mapSpot("W1AW", "14025.0", "DL1ABC", "FN31<>JO01")});
    form().Edit15->setText(QStringLiteral("JO02"));
    form().Button53->click();
    // The readout works on the current row, so one has to be selected first.
    form().StringGrid2->moveTo(0, 0);
    form().StringGrid2DblClick();
    // JO02 has its centre at 52.5, 1, the home position passed here. The expected text comes from
    // the same function the window uses, so this checks the wiring; the numbers are checked in
    // test_spot_maps.cpp.
    EXPECT_EQ(form().StatusBar1->panelText(1), QString::fromUtf8(MapsBearingTexts(52.5, 1, form().mapsRows()[0], false).spotter));
    EXPECT_TRUE(form().StatusBar1->panelText(1).endsWith(" mi."));
    EXPECT_TRUE(form().StatusBar1->panelText(2).startsWith("To DL1ABC: "));
    // The unit is read at the double click, so no new build is needed, unlike the distance column
    // of the grid.
    form().SCheckBox1->setChecked(true);
    form().StringGrid2DblClick();
    EXPECT_TRUE(form().StatusBar1->panelText(1).endsWith(" km."));
    EXPECT_TRUE(form().StatusBar1->panelText(2).endsWith(" km.."));

    // Enter on the grid gives the same readout without the mouse.
    form().StatusBar1->setPanelText(1, QString());
    QTest::keyClick(form().StringGrid2, Qt::Key_Return);
    EXPECT_EQ(form().StatusBar1->panelText(1), QString::fromUtf8(MapsBearingTexts(52.5, 1, form().mapsRows()[0], true).spotter));
}

TEST_F(SpotMapWindow, BandFilterAndCaptions) {
    map->BandFilterItems[9]->trigger();
    EXPECT_EQ(form().RadioGroup2->itemIndex(), 9);
    EXPECT_EQ(map->windowTitle(), "Spotweave Spots - 10 M");
    // 14028.0 contains "28" but lies outside the 10 M range, so one spot is left.
    spots({mapSpot("W1AW", "14028.0", "DL1ABC", ""), mapSpot("W1AW", "28025.0", "DL2ABC", "")});
    form().Button53->click();
    EXPECT_EQ(map->ComboBoxEx1->count(), 1);
    // The link works both ways: the menu item moved the radio group before, and now the group
    // changes the map's caption.
    form().RadioGroup2->setItemIndex(0);
    EXPECT_EQ(map->windowTitle(), "Spotweave Spots - All Bands");
}

TEST_F(SpotMapWindow, HomeGridEditStoresTrimmed) {
    // Only the outer blanks go; the lower-case letters of the subsquare are stored as typed.
    form().Edit15->setText(QStringLiteral("  JO01ab "));
    EXPECT_EQ(main.storedHomeGrid, "JO01ab");
}

TEST_F(SpotMapWindow, SmallWorldMapDotsForSpotsWithSpotterSquare) {
    spots({mapSpot("W1AW", "14025.0", "DL1ABC", "FN31<>JO01")});
    form().Button53->click();
    form().Scheckbox3->setChecked(true);
    EXPECT_TRUE(form().Timer2->enabled());
    EXPECT_EQ(form().Timer2->interval(), TDXNMainForm::kAutoUpdateMs);
    ASSERT_EQ(main.smallMap.size(), QSize(240, 120));
    // 240 pixels for 360 degrees make 1.5 degrees each: (180 - 73) / 1.5 = 71.3 gives 71, and (90
    // - 41.5) / 1.5 = 32.3 gives 32. The colours are the reverse of the large map: here the
    // spotter is red and the DX yellow.
    EXPECT_EQ(main.smallMap.pixel(71 - 2, 32), rgb(kMapRed));       // FN31
    EXPECT_EQ(main.smallMap.pixel(121 - 2, 26), rgb(kMapYellow));   // JO01
    form().Scheckbox3->setChecked(false);
    EXPECT_FALSE(form().Timer2->enabled());
}

TEST_F(SpotMapWindow, SpotFilesGoToTheStationFolder) {
    // Unsorted and with a duplicate, so the two files differ: spots.txt is sorted with each line
    // once, while SpotsList.txt keeps the order and the repeats.
    spots({"b line", "a line", "b line"});
    form().Button41->click();
    EXPECT_EQ(readAnsiLines(folder() + "spots.txt"), (QStringList{"a line", "b line"}));
    map->CaptureListofSpotstoSpotslistdat1->trigger();
    EXPECT_EQ(readAnsiLines(folder() + "SpotsList.txt"), (QStringList{"b line", "a line", "b line"}));
}

TEST_F(SpotMapWindow, GlobeExport) {
    FakeLauncher launcher;
    const QString viewer = folder() + "viewer";
    {
        // An empty file with the execute bit is enough to stand for the viewer, as the fake
        // launcher only records requests. The block closes the file before it is used.
        QFile f(viewer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const LaunchRequest request{viewer, {}, folder() + "Globe"};
    map->setGlobeViewer(&launcher, request);

    // The viewer exists but its directory does not, so the export must stop with an error before
    // anything is started.
    map->MakeJPEG->trigger();
    EXPECT_EQ(dialogs.last()->text, "Could not find the Globe directory");
    EXPECT_EQ(dialogs.last()->kind, DialogKind::Error);
    EXPECT_TRUE(launcher.started.empty());

    ASSERT_TRUE(QDir(folder()).mkdir("Globe"));
    map->MakeJPEG->trigger();
    QImageReader jpeg(folder() + "Globe/earth1.jpg");
    EXPECT_EQ(jpeg.format(), "jpeg");
    EXPECT_EQ(jpeg.size(), QSize(1000, 500));
    // Exactly one start, so the failed attempt before the directory existed left nothing behind.
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], request);
    EXPECT_TRUE(dialogs.last()->text.contains("Spacebar toggles spots"));

    map->setGlobeViewer(&launcher, LaunchRequest{folder() + "missing", {}, folder() + "Globe"});
    map->ShowGlobe->trigger();
    EXPECT_EQ(dialogs.last()->text, "Could not find the Spot Globe. ");

    // A spot is needed here, or the change to Europe would be refused and the world map would
    // still be exported.
    spots({mapSpot("W1AW", "14025.0", "DL1ABC", "")});
    map->Europe1->trigger();
    map->MakeJPEG->trigger();
    EXPECT_TRUE(dialogs.last()->text.startsWith("ZENT Globe can only create World maps."));
}

TEST_F(SpotMapWindow, CtrlClickReadsOutSquareAndBearing) {
    TConfigForm1 config(main, dialogs, folder());
    config.Edit4->setText(QStringLiteral("41.5"));
    config.Edit5->setText(QStringLiteral("-73"));
    map->setConfigForm(&config);
    // The point is given in picture pixels, worked out from the centre of JO01, so the click falls
    // well inside that square.
    const QPoint p = plotPoint(51.5, 1.0);   // inside JO01
    map->Image1MouseDown(p, true);
    const auto b = HomeToSquareBearing(41.5, -73, "JO01");
    // Without this check an empty result would be dereferenced in the expected title.
    ASSERT_TRUE(b);
    EXPECT_EQ(map->windowTitle(),
              QStringLiteral("%1 km. [%2 mi.] JO01  %3 deg.").arg(b->Km).arg(b->Miles).arg(b->Azimuth));
    map->Image1MouseUp();
    EXPECT_TRUE(map->Image1->toolTip().isEmpty());

    // Dragging slides a picture larger than the box, and never past its edges.
    map->resize(400, 300);
    map->show();
    QScrollBar* h = map->ScrollBox1->horizontalScrollBar();
    h->setValue(100);
    map->Image1MouseDown(QPoint(200, 100), false);
    // The picture follows the mouse: 200 to 150 is 50 to the left, so the bar goes from 100 to
    // 150. The move to 5000 asks for a negative value and stops at 0.
    map->Image1MouseMove(QPoint(150, 100));
    EXPECT_EQ(h->value(), 150);
    map->Image1MouseMove(QPoint(5000, 100));
    EXPECT_EQ(h->value(), 0);
}

}  // namespace
}  // namespace zent::test
