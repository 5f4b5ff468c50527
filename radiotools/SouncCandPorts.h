#pragma once
// "Master Sound Card Control": the sound devices listed, a double-click
// making an output device the station's own, and two sliders on the master
// volume (top full, bottom silence).
#include "AudioServices.h"
#include "Controls.h"

#include <QWidget>

namespace radiotools {

class TSoundCForm : public QWidget {
public:
    explicit TSoundCForm(const AudioServices& services, QWidget* parent = nullptr);

    static constexpr int kSliderMax = 65535;

    zent::Label* Label1;      // what happened last
    zent::ListBox* ListBox1;  // outputs: number, three blanks, name
    zent::ListBox* ListBox2;  // inputs
    zent::Button* Button1;    // "List Sound Devices"
    zent::TrackBar* TrackBar1; // "Change Master Sound Level"
    zent::TrackBar* TrackBar2; // "Change ZENTSound Level"
    zent::Label* Label4;      // why the sliders do nothing

    void Button1Click();
    void ListBox1DblClick();
    void TrackBar1Change();
    void TrackBar2Change();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AudioServices services_;
    QList<QByteArray> outputIds_;
};

} // namespace radiotools
