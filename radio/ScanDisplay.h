#pragma once
// A simple spectrum scan: VFO A steps upwards from its frequency, the
// S-meter reading of every step goes into a grid, and at the end the
// readings are drawn as bars and the radio returns to the start.
#include "Controls.h"
#include "StringGrid.h"
#include "Timer.h"
#include "shells/Shells.h"

#include <QImage>

namespace radio {

// The bar chart: a picture of its own size, drawn by the window.
class ScanChart : public QWidget {
public:
    explicit ScanChart(QWidget* parent = nullptr);
    QImage& picture() { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage picture_;
};

class TScanDisplay : public ShellWindow {
public:
    TScanDisplay(Station& station, Windows& windows, QWidget* parent = nullptr);

    ScanChart* Image;
    zent::StringGrid* StringGrid1; // reading, frequency (MHz) per step
    zent::Label* Label1;           // picked frequency, Hz
    zent::Label* Label2;           // " Smtr | Frequency"
    zent::Label* Label3;           // start frequency, MHz
    zent::Label* Label4;           // last stepped frequency
    zent::Label* Label5;           // picked distance from the start, MHz
    zent::SpinEdit* SpinEdit7;     // steps, and the step in units of 10 Hz
    zent::TrackBar* TrackBar1;     // step interval, ms
    zent::TrackBar* TrackBar4;     // picks a frequency above the start
    zent::Button* Button4;         // "SCAN"
    zent::Button* Button1;         // hidden: draws the chart
    zent::Button* Button2;         // hidden: "Go to Frequency"
    zent::Button* BitBtn1;         // hides the window
    zent::Timer* Timer2;           // one step per tick
    zent::ListBox* ListBox1;       // hidden: the double-clicked row

    QString ScanStartFreq;         // VFO A's 11 digits at the start
    QString ScanFreq;              // tuned back to after the scan
    int ScanStepIndex = 0;
    int ScanRow = 0;               // grid row of the next reading

    void Button4Click();
    void Timer2Timer();
    void Button1Click();
    void TrackBar4Change();
    void Button2Click();
    void StringGrid1DblClick();
    void BitBtn1Click();

private:
    // "FA"/"FB" + the field of `hz` + ";" when the radio can tune it.
    void tune(const std::string& code, int64_t hz);
    Station& station_;
    Windows& windows_;
};

} // namespace radio
