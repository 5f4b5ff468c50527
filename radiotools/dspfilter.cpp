/*
 * Shows ready-made equalizer curves and writes the chosen one to the radio. The index in
 * RadioGroup1 is the template number throughout: it picks the caption, the curve drawn by EqCurve
 * and the command built in Button1Click. Choosing a template only redraws the curve; nothing goes
 * to the radio until Button1 is pressed, and RadioGroup2 decides whether the receiver or the
 * transmitter equalizer gets it.
 */
#include "dspfilter.h"

#include "Dialogs.h"
#include "EqTemplates.h"
#include "ToolLink.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace radiotools {

namespace {

// The ends of the vertical scale, 42 dB apart. Both the grid and the curve are placed by them.
constexpr double kTopDb = 6.0, kBottomDb = -36.0;

} // namespace

EqCurve::EqCurve(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setMinimumSize(240, 140);
    setAccessibleName(QStringLiteral("Equalizer curve"));
}

void EqCurve::setTemplate(int index) {
    // Only the index is kept, and the curve is computed at each paint. A negative index means no
    // template: the description is emptied and no curve is drawn.
    index_ = index;
    setAccessibleDescription(index >= 0 ? QString::fromStdString(EqTemplateCaption(index)) : QString());
    update();
}

void EqCurve::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The left margin holds the dB labels, which end at 30 pixels, and the bottom margin holds
    // "Low" and "High".
    const QRectF plot = QRectF(rect()).adjusted(34, 8, -8, -20);
    auto yOf = [&plot](double db) {
        // Levels beyond the scale are drawn along its edge instead of outside the plot. With 42 dB
        // in all, 0 dB lies a seventh of the way down and -15 dB halfway.
        const double clamped = std::clamp(db, kBottomDb, kTopDb);
        return plot.top() + (kTopDb - clamped) / (kTopDb - kBottomDb) * plot.height();
    };
    p.setPen(QColor(60, 60, 60));
    p.setFont(QFont(font().family(), 7));
    // Draws lines at 0, -12, -24 and -36 dB. The pen turns lighter for each label and must be set
    // back for the next line.
    for (double db = 0; db >= kBottomDb; db -= 12) {
        p.drawLine(QPointF(plot.left(), yOf(db)), QPointF(plot.right(), yOf(db)));
        p.setPen(Qt::gray);
        p.drawText(QRectF(0, yOf(db) - 7, 30, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 dB").arg(db));
        p.setPen(QColor(60, 60, 60));
    }
    p.setPen(Qt::gray);
    p.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 16), Qt::AlignLeft, QStringLiteral("Low"));
    p.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 16), Qt::AlignRight, QStringLiteral("High"));
    // The grid and labels are already drawn, so an empty scale shows when no template is chosen.
    if (index_ < 0) return;
    // About one point per pixel. At least two are needed, because the spacing below divides by
    // points - 1.
    const int points = std::max(2, int(plot.width()));
    const std::vector<double> db = EqResponseDb(index_, points);
    QPainterPath path;
    for (int i = 0; i < int(db.size()); ++i) {
        // The first point falls on the left edge and the last on the right: with 200 points, i =
        // 199 gives the full width. The product is a floating-point number before the division, so
        // no fraction is lost.
        const QPointF pt(plot.left() + plot.width() * i / (points - 1), yOf(db[size_t(i)]));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 220, 0), 2));
    p.drawPath(path);
}

TDSPdesign::TDSPdesign(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), link_(link), dialogs_(dialogs) {
    setObjectName(QStringLiteral("DSPdesign"));
    setWindowTitle(QStringLiteral("Equalizer Templates"));
    setToolTip(QStringLiteral("Equalizer Templates"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* about = bar->addMenu(QStringLiteral("About"));
    QAction* item = about->addAction(QStringLiteral("About Equalizer Templates"));
    item->setObjectName(QStringLiteral("About1"));
    QObject::connect(item, &QAction::triggered, this, [this] { About1Click(); });
    layout->setMenuBar(bar);

    auto* grid = new QGridLayout;
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("Custom Filter"));
    QStringList captions;
    // Added in template order, which is what lets the row index serve as the template number.
    for (int i = 0; i < kEqTemplateCount; ++i) captions << QString::fromStdString(EqTemplateCaption(i));
    RadioGroup1->setItems(captions);
    RadioGroup1->setColumns(7);
    grid->addWidget(RadioGroup1, 0, 0, 1, 2);
    Image1 = new EqCurve(this);
    grid->addWidget(Image1, 1, 0, 3, 1);
    RadioGroup2 = new zent::RadioGroup(QStringLiteral("RadioGroup2"), this);
    RadioGroup2->setCaption(QStringLiteral("Adjust the:"));
    RadioGroup2->setItems({QStringLiteral("Receiver Equalizer"), QStringLiteral("Transmit Equalizer")});
    RadioGroup2->setToolTip(
        QStringLiteral("You can write to either the receiver or transmit DSP equalizer, but only one at a time."));
    // The receiver is preset. Button1Click tests for index 1 as the transmitter, so the order of
    // the two items must stay.
    RadioGroup2->setItemIndex(0);
    grid->addWidget(RadioGroup2, 1, 1);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Write Filter to USER "), this);
    Button1->setToolTip(QStringLiteral("Write the custom filter to the radio's USER filter position."));
    grid->addWidget(Button1, 2, 1);
    auto* texts = new QLabel(QStringLiteral("Select USER setting on the Phone Panel to engage the custom filter.\n"
                                            "If USER is selected, the filter will engage immediately after writing to USER."),
                             this);
    texts->setWordWrap(true);
    grid->addWidget(texts, 3, 1);
    layout->addLayout(grid);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Close"), this);
    layout->addWidget(Button2, 0, Qt::AlignRight);

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    // Hides the window without destroying it, so the chosen template is still there when it is
    // shown again.
    Button2->OnClick = [this] { hide(); };
}

void TDSPdesign::RadioGroup1Click() { Image1->setTemplate(RadioGroup1->itemIndex()); }

void TDSPdesign::Button1Click() {
    // Before any choice there is nothing to write.
    const std::string cmd = EqCommand(RadioGroup1->itemIndex(), RadioGroup2->itemIndex() == 1);
    if (cmd.empty()) return;
    (void)link_.writeStr(QByteArray::fromStdString(cmd));
}

void TDSPdesign::About1Click() {
    dialogs_.information(QStringLiteral("About Equalizer Templates"),
                         QStringLiteral("Equalizer Templates\n\nReady-made curves for the radio's user equalizer. "
                                        "Each template is a set of 32 filter coefficients written to the "
                                        "receiver or the transmitter equalizer; the curve shown is computed "
                                        "from those coefficients."));
}

} // namespace radiotools
