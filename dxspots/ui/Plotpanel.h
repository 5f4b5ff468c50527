// An x/y plot of up to eight layers of points over linear or logarithmic
// scales, with a grid, axis labels and a title.
//
// Everything is rendered into an off-screen picture (PlotBMP) that callers may
// take whole; the screen shows a copy of it unless the panel is frozen. The
// plot area itself is two-coloured: white stays white and every other colour
// is drawn black, so a caller can use the rendered picture as a mask.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QWidget>

#include <array>
#include <cmath>
#include <vector>

namespace zent {

class TPlotPanel : public QWidget {
public:
    enum TPlotMode { pmDot, pmLine, pmBar };

    // Made with `owner` as its parent, 300 by 200 pixels.
    explicit TPlotPanel(QWidget* owner);

    QColor GridColor() const { return fGridColor; }
    void setGridColor(const QColor& c);
    QColor BackColor() const { return fBackColor; }
    void setBackColor(const QColor& c);
    int Margin() const { return fMargin; }
    void setMargin(int m);
    TPlotMode PlotMode() const { return fPlotMode; }
    void setPlotMode(TPlotMode m);
    const QPen& PlotPen() const { return fPlotPen; }
    void setPlotPen(const QPen& pen);
    QString Title() const { return FTitle; }
    void setTitle(const QString& t);
    bool LayerOption() const { return FLayerOptions; }
    void setLayerOption(bool on);   // only switching off has an effect
    const QImage& PlotBMP() const { return fBorder; }

    double XMin() const { return fXMin; }
    void setXMin(double v);
    double XMax() const { return fXMax; }
    void setXMax(double v);
    double YMin() const { return fYMin; }
    void setYMin(double v);
    double YMax() const { return fYMax; }
    void setYMax(double v);
    bool XScaleLog() const { return fXLog; }
    void setXScaleLog(bool on);
    bool YScaleLog() const { return fYLog; }
    void setYScaleLog(bool on);
    bool XMarks() const { return fXMarks; }
    void setXMarks(bool on);
    bool YMarks() const { return fYMarks; }
    void setYMarks(bool on);
    const QFont& XMarksFont() const { return fXMarksFont; }
    void setXMarksFont(const QFont& f);
    const QFont& YMarksFont() const { return fYMarksFont; }
    void setYMarksFont(const QFont& f);
    double XInterval() const { return fXInterval; }
    void setXInterval(double v);   // 0 is stored as 1
    double YInterval() const { return fYInterval; }
    void setYInterval(double v);

    void ClearData();
    // A point of layer `Layer` (its lowest three bits) in `colour`.
    void AddXY(double x, double y, const QColor& colour, int Layer);
    // A point of layer 0 in the pen's colour; the per-layer options are switched off.
    void AddXY(double x, double y);
    // Ranges and grid intervals from the points of `Layer` (0-7; others are ignored).
    void AutoScale(int Layer);
    // True holds the screen as it is; False shows the current rendering.
    void Freeze(bool on);
    bool frozen() const { return fFreeze; }
    void HideLayer(int Layer);
    void UnHideLayer(int Layer);
    // Screen position to values; true when both lie within their ranges.
    bool ConvertS2W(int X, int Y, double& WX, double& WY) const;
    // Mode and pen width of one layer, used from now on (no render).
    void LayerOptions(int Layer, TPlotMode mode, int PenWidth);

    int pointCount(int Layer) const { return int(Datarray[size_t(Layer & 7)].size()) - 1; }
    // What the screen shows now.
    const QImage& screenImage() const { return screen_; }

    // Label texts: "0.##", with an exponent ("0.##e-0", at least `expDigits`) from 1000 up.
    static QString formatMark(double v, int expDigits);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Txyc {
        double x = 0;
        double y = 0;
        QColor colour;
    };
    struct LayerOpt {
        TPlotMode mode = pmLine;
        int penWidth = 1;
    };

    void render();
    void scales();
    void linearGridX(QPainter& p);
    void linearGridY(QPainter& p);
    // The values at which a logarithmic axis between min and max has lines;
    // `labelled` says which of them carry a label candidate.
    static std::vector<double> logValues(double min, double max, std::vector<bool>* firstOrEven);
    void logGrid(QPainter& p, bool xAxis);
    void labels(QPainter& p);
    void plotPoint(int layer, const Txyc& pt);
    void toMask(const QRect& r);
    void showPlot();
    double toPixX(double stored) const;
    double toPixY(double stored) const;
    double axisMinX() const { return fXLog ? std::log10(fXMin) : fXMin; }
    double axisMinY() const { return fYLog ? std::log10(fYMin) : fYMin; }

    std::array<double, 8> LastXpixDrawn{};
    std::array<double, 8> LastYpixDrawn{};
    double Xqnt = 1, Yqnt = 1;
    int R2Width = 0, R2Height = 0;
    QColor fBackColor = Qt::white;
    QColor fGridColor = Qt::black;
    int fMargin = 0;
    int fMarginTop = 0, fMarginLeft = 0, fMarginRight = 0, fMarginBottom = 0;
    double fYStart = 0, fXStart = 0;
    double fXMin = 0, fXMax = 10;
    bool fXMarks = false;
    QFont fXMarksFont;
    bool fXLog = false;
    double fXInterval = 1;
    double fYMin = -1, fYMax = 1;
    bool fYMarks = false;
    QFont fYMarksFont;
    bool fYLog = false;
    double fYInterval = 1;
    TPlotMode fPlotMode = pmLine;
    QPen fPlotPen;
    QRect fRPlot, fRBorder;
    bool fClr = true;
    std::array<int, 8> fDataLength{};
    std::array<std::vector<Txyc>, 8> Datarray;
    QImage fPlot;
    QImage fBorder;
    QImage screen_;
    int fHeight = 0;
    bool fFreeze = false;
    QString FTitle;
    std::array<LayerOpt, 8> FLayerOpt{};
    bool FLayerOptions = false;
};

}  // namespace zent
