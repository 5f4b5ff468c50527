#include "FreChart.h"

#include "Clock.h"
#include "Dialogs.h"
#include "MainWindowLink.h"
#include "UCTYSupport.h"
#include "qorTelnet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zent {

namespace {
// Colours of the chart's design.
const QColor kGradientTop(0xA6, 0xCA, 0xF0);   // sky blue
const QColor kTopTicks(0x00, 0x00, 0x80);
const QColor kBottomTicks(0xFF, 0x00, 0x00);
const QColor kPoints(0xFF, 0x00, 0x00);

constexpr int kMargin = 12;
constexpr int kTitleHeight = 24;
constexpr int kTopAxisHeight = 26;
constexpr int kBottomAxisHeight = 70;
constexpr int kTickLength = 7;
}  // namespace

// ---- the chart -------------------------------------------------------------

BandChart::BandChart(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 220);
    setAccessibleName(QStringLiteral("Band chart"));
    describe();
}

void BandChart::setScene(Scene scene) {
    scene_ = std::move(scene);
    std::stable_sort(scene_.points.begin(), scene_.points.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.xMHz < b.xMHz; });
    marked_ = -1;
    describe();
    update();
}

void BandChart::setTitle(const QString& title) {
    scene_.title = title;
    describe();
    update();
}

void BandChart::describe() {
    QStringList parts{scene_.title};
    for (const ChartPoint& p : scene_.points)
        if (p.xMHz >= scene_.minMHz && p.xMHz <= scene_.maxMHz)
            parts << QString::fromLatin1(p.label.c_str()) + QStringLiteral(" at ") + QString::number(p.xMHz, 'f', 4) +
                         QStringLiteral(" MHz");
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

QRect BandChart::plotRect() const {
    const int top = kTitleHeight + kTopAxisHeight;
    return QRect(kMargin, top, std::max(1, width() - 2 * kMargin), std::max(1, height() - top - kBottomAxisHeight));
}

QRect BandChart::topAxisRect() const {
    const QRect p = plotRect();
    return QRect(p.left(), p.top() - kTopAxisHeight, p.width(), kTopAxisHeight);
}

QRect BandChart::bottomAxisRect() const {
    const QRect p = plotRect();
    return QRect(p.left(), p.bottom() + 1, p.width(), kBottomAxisHeight);
}

QRect BandChart::legendItemRect(int item) const {
    const QRect p = plotRect();
    const int w = 120, h = 18;
    return QRect(p.right() - w - 4, p.top() + 4 + item * h, w, h);
}

double BandChart::valueAt(int x) const {
    const QRect p = plotRect();
    const double span = scene_.maxMHz - scene_.minMHz;
    return scene_.minMHz + span * double(x - p.left()) / double(std::max(1, p.width() - 1));
}

int BandChart::pixelFor(double mhz) const {
    const QRect p = plotRect();
    const double span = scene_.maxMHz - scene_.minMHz;
    if (span <= 0) return p.left();
    return p.left() + int(std::lround((mhz - scene_.minMHz) / span * double(std::max(1, p.width() - 1))));
}

void BandChart::paintEvent(QPaintEvent*) {
    QPainter g(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, kGradientTop);
    back.setColorAt(1, Qt::white);
    g.fillRect(rect(), back);

    const QRect p = plotRect();
    g.setPen(Qt::black);
    QFont titleFont = font();
    titleFont.setBold(true);
    g.setFont(titleFont);
    g.drawText(QRect(0, 0, width(), kTitleHeight), Qt::AlignCenter, scene_.title);
    g.setFont(font());

    // Both axes carry the band in MHz: ticks and values on top, the spots'
    // labels below.
    g.drawLine(p.topLeft(), p.topRight());
    g.drawLine(p.bottomLeft(), p.bottomRight());
    const double span = scene_.maxMHz - scene_.minMHz;
    if (span > 0) {
        const double raw = span / 8;
        const double mag = std::pow(10.0, std::floor(std::log10(raw)));
        const double step = raw / mag < 2 ? 2 * mag : raw / mag < 5 ? 5 * mag : 10 * mag;
        const int decimals = std::max(0, int(-std::floor(std::log10(step))));
        g.setPen(kTopTicks);
        for (double v = std::ceil(scene_.minMHz / step - 1e-9) * step; v <= scene_.maxMHz + 1e-9; v += step) {
            const int x = pixelFor(v);
            g.drawLine(x, p.top(), x, p.top() - kTickLength);
            g.drawText(QRect(x - 40, p.top() - kTopAxisHeight, 80, kTopAxisHeight - kTickLength), Qt::AlignCenter,
                       QString::number(v, 'f', decimals));
        }
    }

    // The spots: a line series at Y = 0 with the labels on the bottom axis.
    const int y0 = p.center().y();
    g.save();
    g.setClipRect(p.adjusted(0, 0, 0, kBottomAxisHeight));
    QPen red(kPoints);
    red.setWidth(2);
    QPointF last;
    for (std::size_t i = 0; i < scene_.points.size(); ++i) {
        const ChartPoint& pt = scene_.points[i];
        const QPointF here(pixelFor(pt.xMHz), y0);
        g.setPen(red);
        if (i > 0) g.drawLine(last, here);
        last = here;
        g.setPen(QPen(kBottomTicks, 2));
        g.drawLine(QPointF(here.x(), p.bottom()), QPointF(here.x(), p.bottom() + kTickLength));
        g.setPen(int(i) == marked_ ? Qt::black : kPoints);
        const QString label = QString::fromLatin1(pt.label.c_str());
        if (scene_.verticalLabels) {
            g.save();
            g.translate(here.x() + 4, p.bottom() + kTickLength + 2);
            g.rotate(90);
            g.drawText(0, 0, label);
            g.restore();
        } else {
            const int row = int(i % 2);
            g.drawText(QPointF(here.x() - 20, p.bottom() + kTickLength + 14 + row * 16), label);
        }
        if (int(i) == marked_) g.drawEllipse(here, 5, 5);
    }
    g.restore();

    if (scene_.legendVisible) {
        for (int i = 0; i < scene_.legend.size(); ++i) {
            const QRect r = legendItemRect(i);
            g.fillRect(r, Qt::white);
            g.setPen(Qt::black);
            g.drawRect(r);
            g.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, scene_.legend[i]);
        }
    }
}

void BandChart::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (scene_.legendVisible)
        for (int i = 0; i < scene_.legend.size(); ++i)
            if (legendItemRect(i).contains(at)) {
                if (OnClickLegend) OnClickLegend(i);
                return;
            }
    if (topAxisRect().contains(at)) {
        if (OnClickAxis) OnClickAxis(Axis::Top, valueAt(at.x()));
    } else if (bottomAxisRect().contains(at)) {
        if (OnClickAxis) OnClickAxis(Axis::Bottom, valueAt(at.x()));
    }
    QWidget::mousePressEvent(e);
}

void BandChart::keyPressEvent(QKeyEvent* e) {
    const int n = int(scene_.points.size());
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (n == 0) break;
        marked_ = e->key() == Qt::Key_Right ? std::min(n - 1, marked_ + 1) : std::max(0, marked_ - 1);
        {
            const ChartPoint& pt = scene_.points[std::size_t(marked_)];
            setAccessibleDescription(QString::fromLatin1(pt.label.c_str()) + QStringLiteral(" at ") +
                                     QString::number(pt.xMHz, 'f', 4) + QStringLiteral(" MHz"));
        }
        update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (marked_ >= 0 && marked_ < n && OnClickAxis) OnClickAxis(Axis::Top, scene_.points[std::size_t(marked_)].xMHz);
        return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

// ---- the window ------------------------------------------------------------

TFreqChartFm::TFreqChartFm(const Services& services, const QString& folder, QWidget* parent)
    : QMainWindow(parent), s_(services), folder_(folder) {
    setObjectName(QStringLiteral("FreqChartFm"));
    setWindowTitle(QStringLiteral("Spotweave Spots"));
    buildUi();
    FormCreate();
}

void TFreqChartFm::buildUi() {
    auto* central = new QWidget(this);
    auto* top = new QVBoxLayout(central);
    setCentralWidget(central);

    auto* options = new QHBoxLayout;
    top->addLayout(options);
    Button6 = new Button(QStringLiteral("Button6"), QStringLiteral("Refresh"), central);
    SCheckBox1 = new CheckBox(QStringLiteral("SCheckBox1"), QStringLiteral("VFO A"), central);
    SCheckBox1->setToolTip(QStringLiteral("Check to automatically go to VFO A when selecting a spot"));
    SCheckBox2 = new CheckBox(QStringLiteral("SCheckBox2"), QStringLiteral("Legend"), central);
    Scheckbox3 = new CheckBox(QStringLiteral("Scheckbox3"), QStringLiteral("Labels"), central);
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), central);
    RadioGroup1->setCaption(QStringLiteral("Band"));
    QStringList bands;
    for (const ChartBand& b : kChartBands) bands << QString::fromLatin1(b.item);
    RadioGroup1->setItems(bands);
    RadioGroup1->setItemIndex(kDefaultChartBand);
    RadioGroup1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Button6, SCheckBox1, SCheckBox2, Scheckbox3, RadioGroup1})
        options->addWidget(w);
    options->addStretch(1);

    Chart1 = new BandChart(QStringLiteral("Chart1"), central);
    top->addWidget(Chart1, 1);
    Label4 = new Label(QStringLiteral("Label4"), QStringLiteral("No spots for this band yet."), central);
    Label4->setTextFormat(Qt::PlainText);
    top->addWidget(Label4);
    ListBox1 = new ListBox(QStringLiteral("ListBox1"), central);
    ListBox1->setAccessibleName(QStringLiteral("Band entries"));
    ListBox1->hide();
    top->addWidget(ListBox1);

    QMenu* exitMenu = menuBar()->addMenu(QStringLiteral("EXIT"));
    Exit1 = exitMenu->addAction(QStringLiteral("Exit"));
    QMenu* refresh = menuBar()->addMenu(QStringLiteral("Refresh"));
    Refresh1 = refresh->addAction(QStringLiteral("Refresh"));
    QMenu* band = menuBar()->addMenu(QStringLiteral("Band"));
    for (int i = 0; i < kChartBandCount; ++i) {
        BandItems[std::size_t(i)] = band->addAction(QString::fromLatin1(kChartBands[std::size_t(i)].menu));
        connect(BandItems[std::size_t(i)], &QAction::triggered, this, [this, i] { setBand(i); });
    }
    QMenu* opts = menuBar()->addMenu(QStringLiteral("Options"));
    WritetoVFOA1 = opts->addAction(QStringLiteral("Write to VFO A"));
    WritetoVFOA1->setCheckable(true);
    ChangeOrientation1 = opts->addAction(QStringLiteral("Change orientation of spot labels"));
    QMenu* main = menuBar()->addMenu(QStringLiteral("Spotweave"));
    Minimize1 = main->addAction(QStringLiteral("Minimize"));
    Minimize1->setToolTip(QStringLiteral("Minimize the main Spotweave display"));
    ShowMain1 = main->addAction(QStringLiteral("Show the main Spotweave display"));
    ShowMain1->setToolTip(QStringLiteral("Show the full size display with all the bells and whistles"));
    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    Help1 = about->addAction(QStringLiteral("Help"));
    About1 = about->addAction(QStringLiteral("About"));

    Button6->OnClick = [this] { Button6Click(); };
    connect(Refresh1, &QAction::triggered, this, [this] { Button6Click(); });
    RadioGroup1->OnClick = [this] { Button6Click(); };
    SCheckBox1->OnClick = [this] { setVfoA(SCheckBox1->checked()); };
    connect(WritetoVFOA1, &QAction::triggered, this, [this](bool on) { setVfoA(on); });
    SCheckBox2->OnClick = [this] {
        BandChart::Scene sc = Chart1->scene();
        sc.legendVisible = SCheckBox2->checked();
        Chart1->setScene(std::move(sc));
    };
    Scheckbox3->OnClick = [this] { Button6Click(); };
    connect(ChangeOrientation1, &QAction::triggered, this, [this] { Scheckbox3->setChecked(!Scheckbox3->checked()); });
    connect(Minimize1, &QAction::triggered, this, [this] {
        if (cluster_) cluster_->showMinimized();
    });
    connect(ShowMain1, &QAction::triggered, this, [this] {
        if (!cluster_) return;
        cluster_->showNormal();
        cluster_->raise();
    });
    connect(Help1, &QAction::triggered, this, [this] {
        s_.dialogs.showMessage(QStringLiteral(
            "*  To see more spots, widen window by dragging\n"
            "*  Spotweave must be turned on.\n"
            "*  Clicking on frequency bar will command radio when VFO is selected in Options.\n"
            "*  Right click to display spots on current band, then left click spot to command VFO A."));
    });
    connect(About1, &QAction::triggered, this, [this] {
        s_.dialogs.information(QStringLiteral("About"),
                               QStringLiteral("Spotweave Spots\n\nShows the DX cluster spots of one band along its "
                                              "frequency axis. Country names come from the country file cty.dat."));
    });
    connect(Exit1, &QAction::triggered, this, [this] { hide(); });
    Chart1->OnClickAxis = [this](BandChart::Axis axis, double v) { Chart1ClickAxis(axis, v); };
    Chart1->OnClickLegend = [this](int item) { Chart1ClickLegend(item); };
    resize(900, 420);
}

void TFreqChartFm::FormCreate() {
    const std::string dataFolder = (folder_ + QStringLiteral("Data/")).toStdString();
    s_.cty.LoadCtyFile(dataFolder);   // without any file the country names stay empty
    RadioGroup1->setItemIndex(kDefaultChartBand);
    Button6Click();
}

void TFreqChartFm::setVfoA(bool on) {
    SCheckBox1->setChecked(on);
    WritetoVFOA1->setChecked(on);
}

void TFreqChartFm::setBand(int band) {
    RadioGroup1->setItemIndex(band);
    Button6Click();
}

void TFreqChartFm::Button6Click() {
    const int band = std::clamp(RadioGroup1->itemIndex(), 0, kChartBandCount - 1);
    std::vector<std::string> lines;
    if (cluster_)
        for (const QString& l : cluster_->ListBox2->items()) lines.push_back(l.toLatin1().toStdString());
    const auto entries = bandEntries(lines, band, [this](const std::string& call) {
        auto m = s_.cty.Find(call, CallAreaPositions && CallAreaPositions());
        return m ? m->entry.Name : std::string();
    });
    QStringList texts;
    for (const BandEntry& e : entries) texts << QString::fromLatin1(e.text().c_str());
    ListBox1->setItems(texts);

    const ChartBand& b = kChartBands[std::size_t(band)];
    BandChart::Scene sc;
    sc.minMHz = b.minMHz;
    sc.maxMHz = b.maxMHz;
    sc.title = QString::fromLatin1(b.title);
    sc.points = chartPoints(entries);
    sc.verticalLabels = Scheckbox3->checked();
    sc.legendVisible = SCheckBox2->checked();
    // The legend lists each series' last value: the spots' series stands at 0.
    if (!sc.points.empty()) sc.legend << QStringLiteral("0");
    Chart1->setScene(std::move(sc));
    Chart1->show();
    Label4->setCaption(ListBox1->count() == 0 && isVisible() ? QStringLiteral("No spots posted for this band yet.")
                                                             : QString());
}

void TFreqChartFm::Chart1ClickAxis(BandChart::Axis axis, double v) {
    if (axis == BandChart::Axis::Top) {
        const int band = std::clamp(RadioGroup1->itemIndex(), 0, kChartBandCount - 1);
        Chart1->setTitle(RadioGroup1->items().value(band) + QStringLiteral("meters  ") + QString::number(v, 'f', 3) +
                         QStringLiteral(" MHz"));
    }
    if (!SCheckBox1->checked()) return;
    const auto cmd = ChartFrequencyToFA(v, s_.main.catRange());
    if (!cmd) return;
    s_.main.writeStr(QString::fromLatin1(cmd->c_str()));
    s_.clock.pause(10);
}

void TFreqChartFm::Chart1ClickLegend(int item) {
    const QStringList& legend = Chart1->scene().legend;
    if (item < 0 || item >= legend.size()) return;
    s_.dialogs.showMessage(QStringLiteral("Clicked Spot: ") + legend[item]);
}

}  // namespace zent
