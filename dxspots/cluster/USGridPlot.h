// The spot map window: one of four map pictures in a scroll box, on which the
// DX cluster window draws spots and tracks. The window picks and reloads the
// picture, refreshes the spots by hand or by a timer, plots the home station,
// reads out the square and bearing of a Ctrl+clicked point, tunes the radio
// to a spot picked from its drop-down list, saves the picture and exports it
// to an outside globe viewer.
#pragma once

#include "Controls.h"
#include "GridGeometry.h"
#include "Launcher.h"
#include "Timer.h"
#include "qorTelnetMaps.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QScrollArea;
class QToolBar;

namespace zent {

class Dialogs;
class MainWindowLink;
class TConfigForm1;
class TDXNMainForm;

enum class SpotMapKind { World, NorthAmerica, World2, Europe };

// The geographic frame each picture is made in (west-positive longitudes).
MapBounds SpotMapBounds(SpotMapKind map);
// The picture's file name in the station folder's "maps/" ("wmap2jpg" ...),
// without extension.
QString SpotMapBaseName(SpotMapKind map);
// The picture of a map: folder + "maps/<name>.bmp"; when missing, made from
// "<name>.jpg" beside it (the operator's own picture), else from the system
// earth image in the map's frame; the made bitmap is kept for the next time.
QImage prepareSpotMapPicture(const QString& folder, SpotMapKind map);

// Paints dots, call labels and track lines on a picture (labels in 7 point
// type on their background colour).
void PaintMapPlan(QImage& image, const MapPlan& plan);

class TGridForm1 : public QMainWindow {
public:
    // `folder` is the station folder (with its trailing "/").
    TGridForm1(MainWindowLink& main, Dialogs& dialogs, const QString& folder, QWidget* parent = nullptr);

    void setClusterWindow(TDXNMainForm* cluster) { cluster_ = cluster; }
    // The station settings window whose latitude and longitude fields give
    // the home position of the Ctrl+click bearing.
    void setConfigForm(TConfigForm1* config) { config_ = config; }

    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QToolBar* ControlBar1;
    ComboBox* ComboBoxEx1;    // the spots; choosing one tunes the radio
    SpinEdit* SpinEdit1;      // "Auto Refresh .. set minutes"
    Label* Label1;            // "Auto Refresh OFF"
    CheckBox* SCheckBox1;     // "Normal / Exp": call-area positions in the country lookup
    Timer* Timer1;

    QAction* SaveMap1;
    QAction* CaptureListofSpotstoSpotslistdat1;
    QAction* EXIT1;
    QAction* ReloadGrids1;    // "Clear Map"
    QAction* ReloadSpots1;    // "Refresh the map spots"
    QAction* SpotswoTraks1;
    QAction* CloseWindow1;
    QAction* AttemptAllSpots1;
    QAction* OnlySpotswithGridData1;
    std::array<QAction*, 12> BandFilterItems;
    QAction* WorldMap;
    QAction* NorthAmericaMap1;
    QAction* WorldMap21;
    QAction* Europe1;
    QAction* MakeJPEG;        // "Update and Show Globe Spots"
    QAction* ShowGlobe;       // "Show Globe (no update)"
    QAction* Help3;
    QAction* oggleTracks1;
    QAction* ShowHomeQTH1;
    QAction* ControlBarVisibleInvisible1;
    QAction* AlwaysOnTop1;
    QAction* Help2;
    QAction* About2;

    // Unit state.
    MapBounds PlotMapBounds;
    bool WorldMapShown = true;
    int DragStartX = 0, DragStartY = 0;
    int SavedScrollX = 0, SavedScrollY = 0;

    // The picture the cluster window draws on; call pictureChanged() after.
    QImage& picture() { return picture_; }
    void pictureChanged();
    // The map whose item is checked.
    SpotMapKind checkedMap() const { return map_; }
    MapFrame plotFrame() const;
    // The spot list: lines with each spot's kHz text as the item's data.
    void clearSpots();
    void addSpot(const QString& text, const QString& freqKhz);
    // Scrolls back to the saved position (the drawing ends with it).
    void restoreScroll();

    // Handlers.
    void FormCreate();
    void chooseMap(SpotMapKind map);
    void ReloadGrids1Click();
    void ReloadSpots1Click();
    void Timer1Timer();
    void SpinEdit1Change();
    void Image1MouseDown(QPoint pos, bool ctrl);
    void Image1MouseMove(QPoint pos);
    void Image1MouseUp();
    void ShowHomeQTH1Click();
    void ComboBoxEx1Click();
    void SaveMap1Click();
    void CaptureListofSpotstoSpotslistdat1Click();
    void MakeJPEGClick();
    void ShowGlobeClick();

    // The Ctrl+click readout's caption for a square (empty when unusable).
    QString squareBearingCaption(const QString& square) const;

    // The outside globe viewer: how it is started (an absolute program path
    // and its working folder, from the station's settings) and through which
    // launcher; without either "Show Globe" says it cannot find it.
    void setGlobeViewer(Launcher* launcher, const LaunchRequest& viewer) {
        launcher_ = launcher;
        globeViewer_ = viewer;
    }

    static constexpr const char* kWaitText = "Please wait until Spotweave populates the DXCluster Panel.";

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildUi();
    void loadPicture(SpotMapKind map);
    bool spotListEmpty() const;
    void refreshSpots(bool byTimer);
    QString folderFile(const QString& name) const { return folder_ + name; }

    MainWindowLink& main_;
    Dialogs& dialogs_;
    QString folder_;
    TDXNMainForm* cluster_ = nullptr;
    TConfigForm1* config_ = nullptr;
    QActionGroup* mapGroup_ = nullptr;
    QImage picture_;
    Launcher* launcher_ = nullptr;
    LaunchRequest globeViewer_;
    SpotMapKind map_ = SpotMapKind::World;
};

}  // namespace zent
