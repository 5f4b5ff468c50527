#pragma once
// The S-meter: a squelch bar (MeterStyle 1: the channel's signal level with
// its squelch threshold; a click sets the threshold) or a signal display
// (MeterStyle 2: the last symbol's phase change as a vector, from the
// modem's meter data word). Colours are 0x00BBGGRR values.
#include <QColor>
#include <QWidget>

namespace zent {

class TSMeterX : public QWidget {
    Q_OBJECT
public:
    explicit TSMeterX(QWidget* parent = nullptr);

    int SLevel() const { return level_; }
    void setSLevel(int level);
    int SThreshold() const { return threshold_; }
    void setSThreshold(int level);
    quint32 BGColor() const { return bg_; }
    void setBGColor(quint32 c) { bg_ = c; update(); }
    quint32 SqOnColor() const { return sqOn_; }
    void setSqOnColor(quint32 c) { sqOn_ = c; update(); }
    bool Horizontal() const { return horizontal_; }
    void setHorizontal(bool h) { horizontal_ = h; update(); }
    int MeterStyle() const { return style_; }
    void setMeterStyle(int s) { style_ = (s == 2) ? 2 : 1; update(); }
    // The modem's meter data word (see TPskModemX::GetChannelData).
    void LoadChannelData(quint32 value);

    // The level (0..100) a point of the widget stands for.
    int levelAt(const QPoint& p) const;

signals:
    void OnSThreshSet(int Level);
    void OnSThreshChange(int SThresh, bool Exceeded);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    QSize sizeHint() const override { return {20, 100}; }

private:
    void checkExceeded();
    int level_ = 0, threshold_ = 25, style_ = 1;
    quint32 bg_ = 0xC0DCC0, sqOn_ = 0x00FF00;
    bool horizontal_ = false;
    bool exceeded_ = false;
    quint32 data_ = 0;
};

}  // namespace zent
