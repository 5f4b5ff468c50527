#include "TSMeterX.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "TPskModemX.h"

namespace zent {

TSMeterX::TSMeterX(QWidget* parent) : QWidget(parent) { setMinimumSize(12, 12); }

void TSMeterX::setSLevel(int level) {
    level_ = std::clamp(level, 0, 100);
    checkExceeded();
    update();
}

void TSMeterX::setSThreshold(int level) {
    threshold_ = std::clamp(level, 0, 100);
    checkExceeded();
    update();
}

void TSMeterX::checkExceeded() {
    const bool now = level_ >= threshold_;
    if (now == exceeded_) return;
    exceeded_ = now;
    emit OnSThreshChange(threshold_, exceeded_);
}

void TSMeterX::LoadChannelData(quint32 value) {
    data_ = value;
    update();
}

int TSMeterX::levelAt(const QPoint& p) const {
    if (horizontal_) return std::clamp(width() > 1 ? p.x() * 100 / (width() - 1) : 0, 0, 100);
    return std::clamp(height() > 1 ? (height() - 1 - p.y()) * 100 / (height() - 1) : 0, 0, 100);
}

void TSMeterX::mousePressEvent(QMouseEvent* e) {
    if (style_ != 1) return;
    const int level = levelAt(e->position().toPoint());
    setSThreshold(level);
    emit OnSThreshSet(level);
}

void TSMeterX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), TPskModemX::fromColorRef(bg_));
    const QColor on = TPskModemX::fromColorRef(sqOn_);
    if (style_ == 2) {
        // Phase vector: a steady signal points one way (BPSK: up or down).
        const int level = int(data_ & 0xFF);
        const double angle = ((data_ >> 8) & 0xFF) / 256.0 * 2 * M_PI;
        const bool open = (data_ >> 16) & 1;
        const QPointF c = QRectF(rect()).center();
        const double r = 0.45 * std::min(width(), height());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(open ? on : QColor(Qt::gray), 2));
        const double len = r * std::clamp(level, 0, 100) / 100.0;
        p.drawLine(c, c + QPointF(len * std::sin(angle), -len * std::cos(angle)));
        return;
    }
    const QColor bar = level_ >= threshold_ ? on : QColor(Qt::darkGray);
    if (horizontal_) {
        p.fillRect(QRect(0, 0, width() * level_ / 100, height()), bar);
        const int x = (width() - 1) * threshold_ / 100;
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(x, 0, x, height());
    } else {
        const int h = height() * level_ / 100;
        p.fillRect(QRect(0, height() - h, width(), h), bar);
        const int y = height() - 1 - (height() - 1) * threshold_ / 100;
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(0, y, width(), y);
    }
}

}  // namespace zent
