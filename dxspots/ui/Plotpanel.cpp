#include "Plotpanel.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zent {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Halves to the even neighbour, as the rest of the plotting arithmetic.
double roundEven(double v) { return std::nearbyint(v); }

// The plot area knows two colours only.
QColor maskColour(const QColor& c) { return c.rgb() == QColor(Qt::white).rgb() ? QColor(Qt::white) : QColor(Qt::black); }

// A few pathological ranges must not turn a grid loop into millions of lines.
constexpr int kMaxGridLines = 10000;

}  // namespace

TPlotPanel::TPlotPanel(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("PlotPanel"));
    resize(300, 200);
    fPlotPen = QPen(Qt::black, 1);
    for (int l = 0; l < 8; ++l) {
        Datarray[size_t(l)].resize(1);
        fDataLength[size_t(l)] = 1;
        FLayerOpt[size_t(l)] = {fPlotMode, 1};
    }
    render();
}

// ---- properties ------------------------------------------------------------

void TPlotPanel::setGridColor(const QColor& c) { fGridColor = c; render(); }
void TPlotPanel::setBackColor(const QColor& c) { fBackColor = c; render(); }
void TPlotPanel::setMargin(int m) { fMargin = m; render(); }
void TPlotPanel::setPlotMode(TPlotMode m) { fPlotMode = m; render(); }
void TPlotPanel::setPlotPen(const QPen& pen) { fPlotPen = pen; render(); }
void TPlotPanel::setTitle(const QString& t) { FTitle = t; render(); }
void TPlotPanel::setLayerOption(bool on) {
    if (!on) FLayerOptions = false;
}
void TPlotPanel::setXMin(double v) {
    fXMin = v;
    if (!(fXMin < fXMax)) fXMax = fXMin + 1;
    render();
}
void TPlotPanel::setXMax(double v) {
    fXMax = v;
    if (!(fXMin < fXMax)) fXMin = fXMax - 1;
    render();
}
void TPlotPanel::setYMin(double v) {
    fYMin = v;
    if (!(fYMin < fYMax)) fYMax = fYMin + 1;
    render();
}
void TPlotPanel::setYMax(double v) {
    fYMax = v;
    if (!(fYMin < fYMax)) fYMin = fYMax - 1;
    render();
}
void TPlotPanel::setXScaleLog(bool on) { fXLog = on; render(); }
void TPlotPanel::setYScaleLog(bool on) { fYLog = on; render(); }
void TPlotPanel::setXMarks(bool on) { fXMarks = on; render(); }
void TPlotPanel::setYMarks(bool on) { fYMarks = on; render(); }
void TPlotPanel::setXMarksFont(const QFont& f) { fXMarksFont = f; render(); }
void TPlotPanel::setYMarksFont(const QFont& f) { fYMarksFont = f; render(); }
void TPlotPanel::setXInterval(double v) { fXInterval = v == 0 ? 1 : v; render(); }
void TPlotPanel::setYInterval(double v) { fYInterval = v == 0 ? 1 : v; render(); }

// ---- data ------------------------------------------------------------------

void TPlotPanel::ClearData() {
    for (int l = 0; l < 8; ++l) {
        Datarray[size_t(l)].resize(1);
        fDataLength[size_t(l)] = 1;
    }
    fClr = true;
    render();
}

void TPlotPanel::AddXY(double x, double y, const QColor& colour, int Layer) {
    const size_t l = size_t(Layer & 7);
    if (fXLog) x = std::log10(x > 0 ? x : 1e-50);
    if (fYLog) y = std::log10(y > 0 ? y : 1e-50);
    if (fDataLength[l] <= 1) fClr = true;
    ++fDataLength[l];
    Datarray[l].resize(size_t(fDataLength[l]));
    Datarray[l].back() = {x, y, colour};
    plotPoint(int(l), Datarray[l].back());
    if (!fFreeze) showPlot();
}

void TPlotPanel::AddXY(double x, double y) {
    FLayerOptions = false;
    AddXY(x, y, fPlotPen.color(), 0);
}

void TPlotPanel::LayerOptions(int Layer, TPlotMode mode, int PenWidth) {
    FLayerOpt[size_t(Layer & 7)] = {mode, PenWidth};
    FLayerOptions = true;
}

void TPlotPanel::HideLayer(int Layer) {
    fDataLength[size_t(Layer & 7)] = 1;
    render();
}

void TPlotPanel::UnHideLayer(int Layer) {
    fDataLength[size_t(Layer & 7)] = int(Datarray[size_t(Layer & 7)].size());
    render();
}

void TPlotPanel::AutoScale(int Layer) {
    if (Layer < 0 || Layer > 7) return;
    const auto& pts = Datarray[size_t(Layer)];
    const int used = fDataLength[size_t(Layer)];
    if (used >= 3) {
        double xmin = pts[1].x, xmax = xmin * 1.001, ymin = pts[1].y, ymax = ymin * 1.001;
        if (xmax < xmin) std::swap(xmin, xmax);
        if (ymax < ymin) std::swap(ymin, ymax);
        for (int i = 2; i < used; ++i) {
            xmin = std::min(xmin, pts[size_t(i)].x);
            xmax = std::max(xmax, pts[size_t(i)].x);
            ymin = std::min(ymin, pts[size_t(i)].y);
            ymax = std::max(ymax, pts[size_t(i)].y);
        }
        if (fXLog) { xmin = std::pow(10.0, xmin); xmax = std::pow(10.0, xmax); }
        if (fYLog) { ymin = std::pow(10.0, ymin); ymax = std::pow(10.0, ymax); }
        // A grid step of about a tenth of the range, rounded to a whole number
        // of the range's decade.
        auto interval = [](double range) {
            if (!(range > 0) || !std::isfinite(range)) return 1.0;
            double f = 1;
            while (range > 100) { range /= 10; f /= 10; }
            while (range < 10) { range *= 10; f *= 10; }
            const double v = roundEven(range / 10 + 0.4999) / f;
            return v == 0 ? 1.0 : v;
        };
        fXMin = xmin;
        fXMax = xmax > xmin ? xmax : xmin + 1;
        fYMin = ymin;
        fYMax = ymax > ymin ? ymax : ymin + 1;
        fXInterval = interval(fXMax - fXMin);
        fYInterval = interval(fYMax - fYMin);
    }
    render();
}

bool TPlotPanel::ConvertS2W(int X, int Y, double& WX, double& WY) const {
    const double dx = (X - fMarginLeft) / Xqnt;
    const double dy = (fHeight - fMarginBottom - Y) / Yqnt;
    WX = fXLog ? fXMin * std::pow(10.0, dx) : dx + fXMin;
    WY = fYLog ? fYMin * std::pow(10.0, dy) : dy + fYMin;
    return WX >= fXMin && WX <= fXMax && WY >= fYMin && WY <= fYMax;
}

void TPlotPanel::Freeze(bool on) {
    fFreeze = on;
    if (!on) showPlot();
}

// ---- rendering -------------------------------------------------------------

// Pixels far outside the picture are all alike; a degenerate range must not
// give infinities to the drawing.
static double onCanvas(double px) { return std::isnan(px) ? -1e6 : std::clamp(px, -1e6, 1e6); }

double TPlotPanel::toPixX(double stored) const { return onCanvas(fMarginLeft + (stored - axisMinX()) * Xqnt); }
double TPlotPanel::toPixY(double stored) const {
    return onCanvas(fHeight - fMarginBottom - (stored - axisMinY()) * Yqnt);
}

void TPlotPanel::scales() {
    R2Width = width();
    R2Height = height();
    if (fXMax == fXMin) fXMax += 2e-16;
    if (fYMax == fYMin) fYMax += 3e-16;
    auto qnt = [](bool log, double& min, double& max, int pixels) {
        if (!log) return pixels / (max - min);
        if (max <= 0) max = 1;
        if (min <= 0) min = 0.1;
        return pixels / (std::log10(max) - std::log10(min));
    };
    Xqnt = qnt(fXLog, fXMin, fXMax, R2Width);
    Yqnt = qnt(fYLog, fYMin, fYMax, R2Height);
}

void TPlotPanel::linearGridX(QPainter& p) {
    const int w = width();
    if (w / 8.0 < (fXMax - fXMin) / fXInterval) fXInterval = (fXMax - fXMin) * 8 / w;
    fXStart = roundEven(fXMin / fXInterval + 0.4999) * fXInterval;
    int n = 0;
    for (double v = fXStart; v <= fXMax * 1.000001 && n < kMaxGridLines; v = fXStart + (++n) * fXInterval) {
        const int x = int(roundEven(toPixX(v)));
        p.drawLine(x, fMarginTop, x, height() - fMarginBottom);
    }
}

void TPlotPanel::linearGridY(QPainter& p) {
    const int h = height();
    if (h / 8.0 < (fYMax - fYMin) / fYInterval) fYInterval = (fYMax - fYMin) * 8 / h;
    fYStart = roundEven(fYMin / fYInterval + 0.4999) * fYInterval;
    int n = 0;
    for (double v = fYStart; v <= fYMax * 1.000001 && n < kMaxGridLines; v = fYStart + (++n) * fYInterval) {
        const int y = int(roundEven(toPixY(v)));
        p.drawLine(fMarginLeft, y, width() - fMarginRight, y);
    }
}

std::vector<double> TPlotPanel::logValues(double min, double max, std::vector<bool>* firstOrEven) {
    std::vector<double> out;
    int c = -21;
    for (int k = 19; k >= -21; --k)
        if (std::log10(min) >= k) { c = k; break; }
    const double s = std::log10(max) - std::log10(min);
    for (double d = std::pow(10.0, c); d <= max && out.size() < size_t(kMaxGridLines); d *= 10) {
        double v = d;
        int k = 0;
        for (;;) {
            if (v >= min) {
                out.push_back(v);
                if (firstOrEven) firstOrEven->push_back(v == d || k % 2 == 0);
            }
            k += s > 4 ? 2 : 1;
            if (s < 0.15) v = d * (k / 20.0 + 1);
            else if (s < 0.302) v = d * (k / 10.0 + 1);
            else if (s < 0.45) v = d * (k / 5.0 + 1);
            else if (s < 0.64) v = d * (k / 2.0 + 1);
            else v = d * k;
            if (v >= 10 * d || v > max) break;
        }
    }
    return out;
}

void TPlotPanel::logGrid(QPainter& p, bool xAxis) {
    for (double v : logValues(xAxis ? fXMin : fYMin, xAxis ? fXMax : fYMax, nullptr)) {
        if (xAxis) {
            const int x = int(roundEven(toPixX(std::log10(v))));
            p.drawLine(x, fMarginTop, x, height() - fMarginBottom);
        } else {
            const int y = int(roundEven(toPixY(std::log10(v))));
            p.drawLine(fMarginLeft, y, width() - fMarginRight, y);
        }
    }
}

QString TPlotPanel::formatMark(double v, int expDigits) {
    auto trim = [](QString s) {
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
        return s;
    };
    if (std::fabs(v) < 1000) {
        QString s = trim(QString::number(v, 'f', 2));
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    const int e = int(std::floor(std::log10(std::fabs(v))));
    double m = v / std::pow(10.0, e);
    int exp = e;
    if (std::fabs(std::round(m * 100) / 100) >= 10) { m /= 10; ++exp; }
    QString digits = QString::number(std::abs(exp)).rightJustified(expDigits, QLatin1Char('0'));
    return trim(QString::number(m, 'f', 2)) + QLatin1Char('e') + (exp < 0 ? QStringLiteral("-") : QString()) + digits;
}

void TPlotPanel::labels(QPainter& p) {
    const QColor panelColour = palette().color(QPalette::Window);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(panelColour);
    p.setPen(Qt::black);
    if (fXMarks) {
        p.setFont(fXMarksFont);
        const QFontMetrics fm(fXMarksFont);
        const int top = height() - fMarginBottom + 3;
        if (fXLog) {
            std::vector<bool> cand;
            const auto values = logValues(fXMin, fXMax, &cand);
            double lastX = -1e9;
            for (size_t i = 0; i < values.size(); ++i) {
                const QString t = formatMark(values[i], 1);
                const double x = toPixX(std::log10(values[i]));
                const bool first = i == 0 || std::log10(values[i]) == std::floor(std::log10(values[i]));
                if (!first && !(cand[i] && x - lastX > 2.6 * fm.horizontalAdvance(t))) continue;
                p.drawText(QPointF(x - fm.horizontalAdvance(t) / 2.0, top + fm.ascent()), t);
                lastX = x;
            }
        } else {
            int n = 0;
            for (double v = fXStart; v <= fXMax * 1.000001 && n < kMaxGridLines; v = fXStart + (++n) * fXInterval) {
                const QString t = formatMark(v, 1);
                p.drawText(QPointF(toPixX(v) - fm.horizontalAdvance(t) / 2.0, top + fm.ascent()), t);
            }
        }
    }
    if (fYMarks) {
        p.setFont(fYMarksFont);
        const QFontMetrics fm(fYMarksFont);
        auto put = [&](double stored, const QString& t) {
            const double y = toPixY(stored);
            p.drawText(QPointF(fMarginLeft - 4 - fm.horizontalAdvance(t), y - 3 + fm.ascent() / 2.0), t);
        };
        if (fYLog) {
            std::vector<bool> cand;
            const auto values = logValues(fYMin, fYMax, &cand);
            double lastY = 1e9;
            for (size_t i = 0; i < values.size(); ++i) {
                const double y = toPixY(std::log10(values[i]));
                const bool first = i == 0 || std::log10(values[i]) == std::floor(std::log10(values[i]));
                if (!first && !(cand[i] && lastY - y > fm.height())) continue;
                put(std::log10(values[i]), formatMark(values[i], 2));
                lastY = y;
            }
        } else {
            int n = 0;
            for (double v = fYStart; v <= fYMax * 1.000001 && n < kMaxGridLines; v = fYStart + (++n) * fYInterval)
                put(v, formatMark(v, 2));
        }
    }
}

// Every pixel of `r` in the plot layer becomes white or black.
void TPlotPanel::toMask(const QRect& r) {
    const QRect clipped = r & fPlot.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(fPlot.scanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            line[x] = (line[x] | 0xFF000000) == kWhite ? kWhite : kBlack;
    }
}

void TPlotPanel::plotPoint(int layer, const Txyc& pt) {
    QPainter p(&fPlot);
    const QColor colour = maskColour(pt.colour);
    TPlotMode mode = fPlotMode;
    int w = fPlotPen.width() < 1 ? 1 : fPlotPen.width();
    if (FLayerOptions) {
        mode = FLayerOpt[size_t(layer)].mode;
        w = std::max(1, FLayerOpt[size_t(layer)].penWidth);
    }
    const double x = toPixX(pt.x), y = toPixY(pt.y);
    QPen pen = fPlotPen;
    pen.setColor(colour);
    pen.setWidth(w);
    switch (mode) {
    case pmDot:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), w / 2.0, w / 2.0);
        break;
    case pmLine:
        p.setPen(pen);
        if (fClr) {
            fClr = false;
        } else {
            p.drawLine(QPointF(roundEven(LastXpixDrawn[size_t(layer)]), roundEven(LastYpixDrawn[size_t(layer)])),
                       QPointF(roundEven(x), roundEven(y)));
        }
        LastXpixDrawn[size_t(layer)] = x;
        LastYpixDrawn[size_t(layer)] = y;
        break;
    case pmBar: {
        p.setPen(pen);
        const double zero = toPixY(fYLog ? axisMinY() : 0.0);
        p.drawLine(QPointF(roundEven(x), roundEven(zero)), QPointF(roundEven(x), roundEven(y)));
        break;
    }
    }
}

void TPlotPanel::showPlot() {
    {
        QPainter p(&fBorder);
        p.drawImage(fRPlot.topLeft(), fPlot, fRPlot);
    }
    if (!fFreeze) {
        screen_ = fBorder;
        update();
    }
}

void TPlotPanel::render() {
    scales();
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (fBorder.size() != size) {
        fBorder = QImage(size, QImage::Format_RGB32);
        fPlot = QImage(size, QImage::Format_RGB32);
    }
    fRBorder = fBorder.rect();
    fBorder.fill(palette().color(QPalette::Window));
    fRPlot = QRect(QPoint(fMarginLeft, fMarginTop), QPoint(size.width() - 1, size.height() - 1));
    fHeight = size.height();
    {
        QPainter p(&fBorder);
        p.fillRect(fRPlot, fBackColor);
        p.setPen(QPen(fGridColor, 1));
        p.drawRect(fRPlot.adjusted(0, 0, -1, -1));
        if (fYLog) logGrid(p, false); else linearGridY(p);
        if (fXLog) logGrid(p, true); else linearGridX(p);
        if (!FTitle.isEmpty()) {
            p.setFont(font());
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(palette().color(QPalette::Window));
            p.setPen(Qt::black);
            const QFontMetrics fm(font());
            p.drawText(QPointF((size.width() - fm.horizontalAdvance(FTitle)) / 2.0, fMargin / 2.0 + fm.ascent()),
                       FTitle);
        }
        labels(p);
    }
    {
        QPainter p(&fPlot);
        p.drawImage(fRPlot.topLeft(), fBorder, fRPlot);
    }
    toMask(fRPlot);
    // Replay the points with the screen held still.
    const bool wasFrozen = fFreeze;
    fFreeze = true;
    for (int l = 0; l < 8; ++l) {
        if (fDataLength[size_t(l)] <= 1) continue;
        fClr = true;
        for (int i = 1; i < fDataLength[size_t(l)]; ++i) plotPoint(l, Datarray[size_t(l)][size_t(i)]);
    }
    fFreeze = wasFrozen;
    showPlot();
}

void TPlotPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, screen_);
}

void TPlotPanel::resizeEvent(QResizeEvent*) { render(); }

}  // namespace zent
