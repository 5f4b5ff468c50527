// "Spotweave Spots": the spots of one amateur band as labelled marks along a
// frequency axis. Clicking the frequency axis tunes VFO A when "VFO A" is
// checked. The chart reads the DX cluster window's spot list on each refresh
// and names each DX call's country from its own copy of the country file.
#pragma once

#include "Controls.h"
#include "FreChartBands.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;

namespace zent {

class Clock;
class CtySupport;
class Dialogs;
class MainWindowLink;
class TDXNMainForm;

// The chart (Chart1): the band's MHz on the top and bottom axes, the spots
// as points at Y = 0 labelled on the bottom axis, a title and an optional
// legend. Clicks on an axis or the legend go to the window's handlers; the
// keyboard moves a marker from spot to spot and Enter clicks the axis there.
class BandChart : public QWidget {
public:
    enum class Axis { Top, Bottom };

    struct Scene {
        double minMHz = 1.8;
        double maxMHz = 200.0;
        QString title;
        std::vector<ChartPoint> points;   // ascending X
        bool verticalLabels = false;      // labels at 90 degrees, else two alternating rows
        bool legendVisible = false;
        QStringList legend;               // the legend's items
    };

    explicit BandChart(const QString& name, QWidget* parent = nullptr);

    const Scene& scene() const { return scene_; }
    void setScene(Scene scene);
    void setTitle(const QString& title);

    // The axes' value at a pixel column and back (both axes share the range).
    double valueAt(int x) const;
    int pixelFor(double mhz) const;
    QRect plotRect() const;
    QRect topAxisRect() const;
    QRect bottomAxisRect() const;
    QRect legendItemRect(int item) const;
    int markedPoint() const { return marked_; }

    std::function<void(Axis axis, double topValueMHz)> OnClickAxis;
    std::function<void(int item)> OnClickLegend;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void describe();
    Scene scene_;
    int marked_ = -1;
};

class TFreqChartFm : public QMainWindow {
public:
    struct Services {
        MainWindowLink& main;
        Dialogs& dialogs;
        Clock& clock;
        CtySupport& cty;   // loaded at creation from the folder's "Data/cty.dat"
    };

    // `folder` is the program folder (with a trailing "/").
    TFreqChartFm(const Services& services, const QString& folder, QWidget* parent = nullptr);

    // The DX cluster window whose spot list is charted and which the
    // "Spotweave" menu minimizes and restores; may come after creation.
    void setClusterWindow(TDXNMainForm* cluster) { cluster_ = cluster; }
    // Whether the country lookup uses call-area positions (the spot map
    // window's "Normal / Exp" box); off when unset.
    std::function<bool()> CallAreaPositions;

    BandChart* Chart1;
    ListBox* ListBox1;         // band entries (hidden)
    RadioGroup* RadioGroup1;   // "Band" (hidden)
    CheckBox* SCheckBox1;      // "VFO A"
    CheckBox* SCheckBox2;      // "Legend"
    CheckBox* Scheckbox3;      // "Labels"
    Label* Label4;             // the empty-band text
    Button* Button6;           // "Refresh"
    QAction* Refresh1;
    std::array<QAction*, kChartBandCount> BandItems;   // menu "Band"
    QAction* WritetoVFOA1;     // "Options" > "Write to VFO A"
    QAction* ChangeOrientation1;
    QAction* Minimize1;        // "Spotweave" > "Minimize"
    QAction* ShowMain1;        // "Spotweave" > "Show the main Spotweave display"
    QAction* Help1;
    QAction* About1;
    QAction* Exit1;

    void FormCreate();
    void Button6Click();
    void Chart1ClickAxis(BandChart::Axis axis, double topValueMHz);
    void Chart1ClickLegend(int item);
    void setBand(int band);    // a "Band" choice: the band, then a refresh

private:
    void buildUi();
    void setVfoA(bool on);

    Services s_;
    QString folder_;
    TDXNMainForm* cluster_ = nullptr;
};

}  // namespace zent
