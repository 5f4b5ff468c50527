#pragma once
// The sound devices the system offers, and which of them the modem uses.
// The list comes from Qt Multimedia, which shows ALSA, PulseAudio and
// PipeWire devices alike (a PulseAudio monitor source is an input like any
// other). A device is known by its id, which stays the same from run to
// run; its description is what the operator reads.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace zent {

struct SoundDevice {
    QByteArray id;
    QString description;
};

struct SoundDeviceList {
    std::vector<SoundDevice> inputs, outputs;
    QByteArray defaultInput, defaultOutput;  // empty when the system names none
};

// Where the list comes from: the system, or whatever a test supplies.
using SoundDeviceSource = std::function<SoundDeviceList()>;
SoundDeviceList systemSoundDevices();

// The device to use for a stored choice among `devices`.
struct SoundPick {
    QByteArray id;        // empty: there is no device at all
    QString description;
    bool storedGone = false;  // a device was chosen, and it is not there now
};
// The stored device when it is listed; otherwise (nothing stored, or the
// stored one gone) the system's default, or the first device when the
// system names no default.
SoundPick pickSoundDevice(const std::vector<SoundDevice>& devices, const QByteArray& defaultId,
                          const QByteArray& storedId);

}  // namespace zent
