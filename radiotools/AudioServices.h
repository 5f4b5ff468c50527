#pragma once
// What the sound windows of the radio program get from outside: the station
// clock, the message boxes, the sound devices (real ones in the program,
// buffers in tests), the master volume and where the choices are kept.
#include "AudioIo.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace zent {
class AudioChoice;
class Clock;
class Dialogs;
class MasterMixer;
}

namespace radiotools {

struct AudioServices {
    zent::Clock* clock = nullptr;
    zent::Dialogs* dialogs = nullptr;
    zent::AudioOutputFactory output;  // the chosen output device
    zent::AudioInputFactory input;    // the chosen input device
    zent::MasterMixer* mixer = nullptr;
    zent::AudioChoice* choice = nullptr;
    // The device lists; the system's in the program.
    std::function<std::vector<zent::AudioDeviceEntry>()> outputDevices = zent::audioOutputDevices;
    std::function<std::vector<zent::AudioDeviceEntry>()> inputDevices = zent::audioInputDevices;
};

} // namespace radiotools
