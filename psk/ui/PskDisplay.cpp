#include "PskDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Spectrum.h"
#include "TPskModemX.h"

namespace zent {
namespace {
constexpr float kRangeDb = 40.f;      // from the noise floor to full colour
constexpr std::size_t kCarpetLines = 24;
}  // namespace

PskDisplay::PskDisplay(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(200, 60);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PskDisplay::setModem(TPskModemX* modem) {
    if (modem_) disconnect(modem_, nullptr, this, nullptr);
    modem_ = modem;
    if (!modem) return;
    connect(modem, &TPskModemX::spectrumLine, this, &PskDisplay::addLine);
    connect(modem, &TPskModemX::displayChanged, this, qOverload<>(&QWidget::update));
}

double PskDisplay::pixelToHz(double x, int width, int minHz, int maxHz) {
    if (width <= 1) return minHz;
    return minHz + std::clamp(x, 0.0, double(width - 1)) * (maxHz - minHz) / (width - 1);
}

double PskDisplay::hzToPixel(double hz, int width, int minHz, int maxHz) {
    if (maxHz <= minHz) return 0;
    return (hz - minHz) * (width - 1) / double(maxHz - minHz);
}

int PskDisplay::colourIndex(float dB) const {
    return std::clamp(static_cast<int>((dB - floor_) / kRangeDb * 255.f), 0, 255);
}

void PskDisplay::resizeEvent(QResizeEvent*) {
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    img.fill(Qt::black);
    waterfall_ = img;
}

void PskDisplay::addLine(const QVector<float>& dB) {
    if (dB.isEmpty() || !modem_) return;
    last_ = dB;
    lines_.push_front(dB);
    while (lines_.size() > kCarpetLines) lines_.pop_back();
    // Follow the noise floor (the median) by at most AGCIncrement tenths of a dB per line.
    std::vector<float> sorted(dB.begin(), dB.end());
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const float step = modem_->AGCIncrement() / 10.f;
    floor_ += std::clamp(sorted[sorted.size() / 2] - floor_, -step, step);

    if (!waterfall_.isNull() && waterfall_.height() > 1) {
        const int w = waterfall_.width();
        std::memmove(waterfall_.scanLine(1), waterfall_.scanLine(0),
                     std::size_t(waterfall_.bytesPerLine()) * std::size_t(waterfall_.height() - 1));
        auto* row = reinterpret_cast<QRgb*>(waterfall_.scanLine(0));
        const auto& pal = modem_->palette();
        for (int x = 0; x < w; ++x) {
            const double hz = pixelToHz(x, w, modem_->displayMin(), modem_->displayMax());
            const int bin = std::clamp(int(hz / psk::Spectrum::kHzPerBin + 0.5), 0, int(dB.size()) - 1);
            row[x] = 0xFF000000u | pal[std::size_t(colourIndex(dB[bin]))];
        }
    }
    update();
}

void PskDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!modem_) return;
    const int w = width(), h = height();
    const int lo = modem_->displayMin(), hi = modem_->displayMax();
    auto traceOf = [&](const QVector<float>& dB, double yOffset, double scale) {
        QPolygonF poly;
        for (int x = 0; x < w; x += 2) {
            const double hz = pixelToHz(x, w, lo, hi);
            const int bin = std::clamp(int(hz / psk::Spectrum::kHzPerBin + 0.5), 0, int(dB.size()) - 1);
            poly << QPointF(x, yOffset - scale * colourIndex(dB[bin]) / 255.0);
        }
        return poly;
    };
    switch (modem_->DisplayMode()) {
    case 0:
        if (!last_.isEmpty()) {
            p.setPen(QPen(QColor(0, 255, 0), 1));
            p.drawPolyline(traceOf(last_, h - 1, h - 14));
        }
        break;
    case 1:
        p.drawImage(0, 0, waterfall_);
        break;
    case 2: {
        // Oldest at the back (top, dim), newest in front (bottom, bright).
        const double step = (h * 0.5) / kCarpetLines;
        for (std::size_t i = lines_.size(); i-- > 0;) {
            const int shade = 255 - int(i * 200 / kCarpetLines);
            p.setPen(QColor(shade, shade, 0));
            p.drawPolyline(traceOf(lines_[i], h - 1 - i * step, h * 0.5));
        }
        break;
    }
    case 3: {
        for (int ch = 0; ch < 2; ++ch) {
            quint32 word = 0;
            modem_->GetChannelData(ch, word);
            const QPointF c(w * (ch == 0 ? 0.25 : 0.75), h / 2.0);
            const double r = 0.4 * std::min(w / 2, h);
            const double angle = ((word >> 8) & 0xFF) / 256.0 * 2 * M_PI;
            const double len = r * std::min(100u, word & 0xFF) / 100.0;
            p.setPen(QPen(Qt::darkGray, 1));
            p.drawEllipse(c, r, r);
            p.setPen(QPen(modem_->markers()[std::size_t(ch)].colour, 3));
            p.drawLine(c, c + QPointF(len * std::sin(angle), -len * std::cos(angle)));
        }
        return;  // no frequency axis in this view
    }
    }
    drawOverlay(p);
}

void PskDisplay::drawOverlay(QPainter& p) {
    const int w = width(), h = height();
    const int lo = modem_->displayMin(), hi = modem_->displayMax();
    const int opts = modem_->DisplayOptions();
    if (opts & 16) {  // grid every 500 Hz
        p.setPen(QPen(QColor(80, 80, 80), 1, Qt::DotLine));
        for (int f = (lo / 500 + 1) * 500; f < hi; f += 500) p.drawLine(int(hzToPixel(f, w, lo, hi)), 0, int(hzToPixel(f, w, lo, hi)), h);
    }
    if (opts & 1) {  // frequency scale
        const auto style = modem_->displayFont(1);
        p.setFont(style.font);
        p.setPen(style.colour);
        for (int f = (lo / 500 + 1) * 500; f < hi; f += 500) p.drawText(int(hzToPixel(f, w, lo, hi)) + 2, p.fontMetrics().ascent() + 1, QString::number(f));
    }
    if (opts & 2) {  // channel markers
        const auto label = modem_->displayFont(2);
        p.setFont(label.font);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& m = modem_->markers()[i];
            if (!m.visible) continue;
            const double x = hzToPixel(modem_->ChannelRxFrequency(m.channel), w, lo, hi);
            p.setPen(QPen(m.colour, m.width, m.style == 0 ? Qt::SolidLine : Qt::DashLine));
            p.drawLine(QPointF(x, 0), QPointF(x, h));
            p.setPen(label.colour);
            p.drawText(QPointF(x + 3, h - 3), QString::number(m.channel));
        }
    }
    if ((opts & 8) && modem_->txMarker().visible) {
        const int tx = modem_->TXFrequency();
        const double hz = tx < psk::ModemCore::kNetLimitHz ? modem_->ChannelRxFrequency(0) + tx : tx;
        const double x = hzToPixel(hz, w, lo, hi);
        p.setPen(QPen(modem_->txMarker().colour, modem_->txMarker().width, Qt::DashLine));
        p.drawLine(QPointF(x, h * 0.6), QPointF(x, h));
    }
    if ((opts & 4) && hoverX_ >= 0) {
        p.setPen(Qt::white);
        p.drawText(hoverX_ + 4, h / 2, QString::number(std::lround(pixelToHz(hoverX_, w, lo, hi))) + QStringLiteral(" Hz"));
    }
}

void PskDisplay::mousePressEvent(QMouseEvent* e) {
    if (!modem_ || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton)) return;
    const double hz = pixelToHz(e->position().x(), width(), modem_->displayMin(), modem_->displayMax());
    modem_->displayClicked(hz, e->button() == Qt::LeftButton, last_);
}

void PskDisplay::mouseMoveEvent(QMouseEvent* e) {
    hoverX_ = int(e->position().x());
    if (modem_ && modem_->EnableHover()) update();
}

}  // namespace zent
