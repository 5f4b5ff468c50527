#pragma once
// What the ZENT2 windows get from outside: the station folder, the clock every
// pause goes through, the message boxes, the voice, the item server, and the
// serial ports. The program fills it with the real services; the test bench
// with the simulator, a virtual clock, scripted boxes and a recording voice.
#include "AudioIo.h"
#include "Clock.h"
#include "Dialogs.h"
#include "HotKeys.h"
#include "Launcher.h"
#include "SerialTransport.h"
#include "StationFolder.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace zent {
class LinkServer;
class MasterMixer;
class Voice;
}

namespace radio {

struct Station {
    Station(zent::StationFolder f, zent::Clock& c, zent::Dialogs& d) : folder(std::move(f)), clock(c), dialogs(d) {}

    zent::StationFolder folder;
    zent::Clock& clock;
    zent::Dialogs& dialogs;
    zent::Voice* voice = nullptr;      // null: no voice could be had
    QString voiceProblem;              // then why ("could not create SpVoice (...)")
    zent::LinkServer* link = nullptr;  // the item server, when one listens
    // Starts the other programs and opens help and web pages; null: the real
    // launcher. Tests put a zent::FakeLauncher here.
    zent::Launcher* launcher = nullptr;
    zent::Launcher& launch() const {
        static zent::ProcessLauncher real;
        return launcher ? *launcher : real;
    }
    // The session's system-wide key grab (none: the keys act only inside the
    // program's windows). Tests hand in a fake.
    std::function<std::unique_ptr<zent::HotKeyGrab>()> hotKeyGrab = [] { return zent::systemHotKeyGrab(); };

    // Transports of the CAT port and of the second (RTS keying) port; empty
    // functions mean real serial devices.
    std::function<std::unique_ptr<zent::SerialTransport>()> catTransport;
    std::function<std::unique_ptr<zent::SerialTransport>()> keyingTransport;

    // Sound devices, their lists and the master volume; empty or null means
    // the system's (tests give buffers and a fake mixer).
    zent::AudioOutputFactory audioOutput;
    zent::AudioInputFactory audioInput;
    std::function<std::vector<zent::AudioDeviceEntry>()> outputDevices;
    std::function<std::vector<zent::AudioDeviceEntry>()> inputDevices;
    zent::MasterMixer* mixer = nullptr;

    // The CAT device given on the command line; it wins over zent2.ini for
    // this run and is never stored.
    QString portOverride;

    // Local date and time (tests fix them).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Ends the application (EXIT, "&Exit"). Tests record the call instead.
    std::function<void()> terminate;
    // True once the program has been told to end (an ending signal), also
    // before the event loop has delivered it: the main window's creation
    // stops where it is, with no further message and nothing sent to the
    // radio. Empty: never.
    std::function<bool()> endRequested;

    QString file(const QString& name) const { return folder.file(name); }
};

} // namespace radio
