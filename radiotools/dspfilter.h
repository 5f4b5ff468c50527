#pragma once
// "Equalizer Templates": 35 ready-made equalizer curves written into the
// radio's user equalizer, receiver or transmitter side, with the curve of the
// chosen one drawn from its own coefficients.
#include "Controls.h"

#include <QWidget>

namespace zent {
class Dialogs;
}

namespace radiotools {

class ToolLink;

// The response of one template, 0 to half the sample rate, in dB.
class EqCurve : public QWidget {
public:
    explicit EqCurve(QWidget* parent = nullptr);
    void setTemplate(int index);   // -1: nothing drawn
    int templateIndex() const { return index_; }
    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int index_ = -1;
};

class TDSPdesign : public QWidget {
public:
    TDSPdesign(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent = nullptr);

    zent::RadioGroup* RadioGroup1;   // "Custom Filter": the 35 templates
    zent::RadioGroup* RadioGroup2;   // "Adjust the:" receiver or transmitter equalizer
    zent::Button* Button1;           // "Write Filter to USER "
    zent::Button* Button2;           // "Close"
    EqCurve* Image1;

    void RadioGroup1Click();
    void Button1Click();
    void About1Click();

private:
    ToolLink& link_;
    zent::Dialogs& dialogs_;
};

} // namespace radiotools
