#pragma once
// "Sound Card Selection": the output and input devices the station's sound
// goes through. "Change" keeps the choice in the station's settings, where
// the player and the recorder take it from; the system's default devices are
// left as they are.
#include "AudioServices.h"
#include "Controls.h"

#include <QWidget>

namespace radiotools {

// Fills a device list: "System default" first, then the devices; the entry
// with `chosen` (else the default) is selected. Returns the ids by index.
QList<QByteArray> FillDeviceList(zent::ComboBox* box, const std::vector<zent::AudioDeviceEntry>& devices,
                                 const QByteArray& chosen);

class TsoundMainForm : public QWidget {
public:
    explicit TsoundMainForm(const AudioServices& services, QWidget* parent = nullptr);

    zent::ComboBox* ComboBox1;  // output
    zent::ComboBox* ComboBox2;  // input
    zent::Button* Button1;      // "Change"
    zent::Button* Button2;      // "Close"
    zent::StatusBar* StatusBar1;

    // Reads the lists and the stored choice again.
    void FillLists();
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AudioServices services_;
    QList<QByteArray> outputIds_, inputIds_;
};

} // namespace radiotools
