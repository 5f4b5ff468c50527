#pragma once
// The sound windows' services for tests: a virtual station clock, scripted
// boxes, buffer devices that keep what was played, a fake mixer and two
// made-up devices each way.
#include "AudioChoice.h"
#include "AudioServices.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Mixer.h"

#include "TestApp.h"

#include <QTemporaryDir>

namespace radiotools::test {

inline QApplication* app() { return testApp(); }

struct SoundFixture {
    SoundFixture() {
        app();
        services.clock = &clock;
        services.dialogs = &dialogs;
        services.mixer = &mixer;
        services.choice = &choice;
        services.output = [this]() -> std::unique_ptr<zent::AudioOutput> {
            auto o = std::make_unique<zent::BufferAudioOutput>(&clock);
            zent::BufferAudioOutput* raw = o.get();
            o->onWrite = [this, raw] {
                played += raw->writes.back().bytes;
                format = raw->format;
            };
            return o;
        };
        services.outputDevices = [] {
            return std::vector<zent::AudioDeviceEntry>{{"card0-out", QStringLiteral("Built-in Audio")}, {"usb-out", QStringLiteral("USB Audio CODEC")}};
        };
        services.inputDevices = [] {
            return std::vector<zent::AudioDeviceEntry>{{"card0-in", QStringLiteral("Built-in Microphone")}, {"usb-in", QStringLiteral("USB Audio CODEC")}};
        };
    }

    // Station time passes in small steps, as the event loop would let it.
    void run(int ms) {
        for (int t = 0; t < ms; t += 10) {
            clock.advance(10);
            clock.processMessages();
        }
    }

    QTemporaryDir dir;
    zent::VirtualClock clock;
    zent::ScriptedDialogs dialogs;
    zent::FakeMixer mixer;
    zent::AudioChoice choice{dir.filePath(QStringLiteral("zent2.ini"))};
    AudioServices services;
    QByteArray played;
    QAudioFormat format;
};

} // namespace radiotools::test
