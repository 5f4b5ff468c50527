#pragma once
// The modem's picture of the band: spectrum (DisplayMode 0), waterfall (1),
// carpet (2: the last spectrum lines stacked, newest in front) or data (3:
// the phase vectors of the two receive channels), over the audio range
// set by SetDisplayRange, with the channel markers, the transmit marker,
// the frequency scale and the palette of the modem control it shows.
// A left click tunes channel 0, a right click channel 1.
#include <QImage>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <deque>

namespace zent {

class TPskModemX;

class PskDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PskDisplay(QWidget* parent = nullptr);
    void setModem(TPskModemX* modem);

    // Audio frequency of a pixel column and back, over the display range.
    static double pixelToHz(double x, int width, int minHz, int maxHz);
    static double hzToPixel(double hz, int width, int minHz, int maxHz);

public slots:
    void addLine(const QVector<float>& dB);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int colourIndex(float dB) const;
    void drawOverlay(QPainter& p);

    QPointer<TPskModemX> modem_;
    QImage waterfall_;
    std::deque<QVector<float>> lines_;  // newest first, for the carpet
    QVector<float> last_;
    float floor_ = -60.f;  // brightness AGC: the noise floor being followed
    int hoverX_ = -1;
};

}  // namespace zent
