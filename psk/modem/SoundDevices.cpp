#include "SoundDevices.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace zent {

namespace {

std::vector<SoundDevice> described(const QList<QAudioDevice>& list) {
    std::vector<SoundDevice> out;
    for (const QAudioDevice& d : list) out.push_back({d.id(), d.description()});
    return out;
}

}  // namespace

SoundDeviceList systemSoundDevices() {
    SoundDeviceList l;
    l.inputs = described(QMediaDevices::audioInputs());
    l.outputs = described(QMediaDevices::audioOutputs());
    l.defaultInput = QMediaDevices::defaultAudioInput().id();
    l.defaultOutput = QMediaDevices::defaultAudioOutput().id();
    return l;
}

SoundPick pickSoundDevice(const std::vector<SoundDevice>& devices, const QByteArray& defaultId,
                          const QByteArray& storedId) {
    const auto find = [&](const QByteArray& id) -> const SoundDevice* {
        if (id.isEmpty()) return nullptr;
        for (const SoundDevice& d : devices)
            if (d.id == id) return &d;
        return nullptr;
    };
    if (const SoundDevice* d = find(storedId)) return {d->id, d->description, false};
    SoundPick p;
    p.storedGone = !storedId.isEmpty();
    if (const SoundDevice* d = find(defaultId)) {
        p.id = d->id;
        p.description = d->description;
    } else if (!devices.empty()) {
        p.id = devices.front().id;
        p.description = devices.front().description;
    }
    return p;
}

}  // namespace zent
