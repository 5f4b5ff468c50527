#pragma once
// The test bench of every ZENT2 window test: the simulated radio in process,
// the virtual clock, scripted message boxes, a recording voice and a private
// station folder. The windows are created as the program creates them.
//
//   Bench bench;                               // TS-2000 answering
//   bench.dialogs.answerNext(zent::DialogButton::Ignore);
//   bench.create();
//   bench.mark();
//   bench.main().sButton1->click();
//   EXPECT_EQ(bench.sent(), (Transcript{"TC 1;", ...}));
#include "Program.h"
#include "QORpktMain.h"
#include "Station.h"
#include "shells/Shells.h"

#include "AnsiText.h"
#include "AudioIo.h"
#include "Mixer.h"
#include "Pcm.h"
#include "Clock.h"
#include "Dialogs.h"
#include "RadioSim.h"
#include "RecordingVoice.h"
#include "SimTransport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace radio::test {

using Transcript = std::vector<std::string>;

inline QApplication* app() {
    static int argc = 1;
    static char name[] = "test_zent2";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a QApplication torn down at exit crashes once QTest
    // has made its input devices.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

enum class Link {
    Radio,     // the simulator answers
    Silent,    // the port opens but nothing answers (no radio on the cable)
    NoPort,    // the port cannot be opened
};

class Bench {
public:
    explicit Bench(zent::sim::Model model = zent::sim::Model::TS2000, Link link = Link::Radio)
        : radio(model), link_(link), station{zent::StationFolder(dir.path(), QString()), clock, dialogs} {
        app();
        // A station folder as first use leaves it: the operating hints are there.
        writeFile(QStringLiteral("Instructions.txt"), {QStringLiteral("Press START once the radio is on.")});
        // The cluster window's node and command lists.
        writeFile(QStringLiteral("SpiderDX.txt"), {QStringLiteral("gb7djk.dxcluster.net:7300")});
        writeFile(QStringLiteral("SpiderServer.txt"), {QStringLiteral("gb7djk.dxcluster.net:7300")});
        writeFile(QStringLiteral("SpiderFilters.txt"), {QStringLiteral("sh/dx")});
        writeFile(QStringLiteral("SDXcommands.txt"), {QStringLiteral("sh/dx [n] - the last n spots")});
        // The map tools' station positions.
        writeFile(QStringLiteral("Term.cfg"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
        writeFile(QStringLiteral("GMap.cfg"), {QStringLiteral("0"), QStringLiteral("0")});
        station.voice = &voice;
        station.launcher = &launcher;
        station.now = [this] { return now; };
        station.terminate = [this] { ++terminated; };
        station.catTransport = [this]() -> std::unique_ptr<zent::SerialTransport> {
            std::unique_ptr<zent::FakeSerialTransport> t;
            if (link_ == Link::Radio) t = std::make_unique<zent::sim::SimTransport>(radio, clock);
            else t = std::make_unique<zent::FakeSerialTransport>();
            if (link_ == Link::NoPort) {
                t->failNextOpen(QStringLiteral("no such device"));
            }
            cat = t.get();
            return t;
        };
        // Sound goes into buffers in station time; the mixer is a fake.
        station.audioOutput = [this]() -> std::unique_ptr<zent::AudioOutput> {
            auto o = std::make_unique<zent::BufferAudioOutput>(&clock);
            zent::BufferAudioOutput* raw = o.get();
            lastOutput = raw;
            o->onWrite = [this, raw] {
                audio.push_back({clock.nowMs(), raw->writes.back().bytes, raw->format, cat ? cat->writes().size() : 0});
            };
            return o;
        };
        station.audioInput = [this]() -> std::unique_ptr<zent::AudioInput> {
            return std::make_unique<zent::BufferAudioInput>(microphoneFormat, microphone);
        };
        station.outputDevices = [] {
            return std::vector<zent::AudioDeviceEntry>{{"card0-out", QStringLiteral("Built-in Audio")}, {"usb-out", QStringLiteral("USB Audio CODEC")}};
        };
        station.inputDevices = [] {
            return std::vector<zent::AudioDeviceEntry>{{"card0-in", QStringLiteral("Built-in Microphone")}, {"usb-in", QStringLiteral("USB Audio CODEC")}};
        };
        station.mixer = &mixer;
        station.keyingTransport = [this]() -> std::unique_ptr<zent::SerialTransport> {
            auto t = std::make_unique<zent::FakeSerialTransport>();
            keying = t.get();
            return t;
        };
    }

    ~Bench() {
        if (windows) windows->PktForm1->state.StopPolling = true;
    }

    // Station files before creation.
    void writeFile(const QString& name, const QStringList& lines) {
        zent::writeAnsiLines(QDir(dir.path()).filePath(name), lines);
    }
    std::optional<QStringList> readFile(const QString& name) const {
        return zent::readAnsiLines(QDir(dir.path()).filePath(name));
    }
    bool fileExists(const QString& name) const { return QFile::exists(QDir(dir.path()).filePath(name)); }
    void setRadioType(int type) { writeFile(QStringLiteral("ZENT.cfg"), {QString::number(type), "Windows", "true", "SpeechOff", "JN58"}); }

    // Creates every window as the program does (the main window's creation included),
    // then lets the event loop deliver what the radio answered meanwhile.
    void create() {
        windows = CreateWindows(station);
        settle();
    }

    TPktForm1& main() { return *windows->PktForm1; }

    // Lets time pass and the answers reach their handlers.
    void settle(int ms = 50) {
        clock.advance(ms);
        clock.processMessages();
        QCoreApplication::processEvents();
    }

    // The transcript of writes on the CAT port from the last mark on.
    void mark() { mark_ = cat ? cat->writes().size() : 0; }
    Transcript sent() const {
        Transcript t;
        if (!cat) return t;
        const auto all = cat->writes();
        for (size_t i = mark_; i < all.size(); ++i) t.push_back(all[i].toStdString());
        return t;
    }

    QTemporaryDir dir;
    zent::VirtualClock clock;
    zent::sim::RadioSim radio;
    zent::ScriptedDialogs dialogs;
    zent::RecordingVoice voice;
    zent::FakeLauncher launcher;
    QDateTime now{QDate(2026, 6, 1), QTime(12, 0)};
    int terminated = 0;
    zent::FakeSerialTransport* cat = nullptr;
    zent::FakeSerialTransport* keying = nullptr;

    // Every block of sound played: when, what, in which format, and how many
    // CAT writes had been made by then.
    struct AudioWrite {
        qint64 atMs;
        QByteArray bytes;
        QAudioFormat format;
        size_t catWrites;
    };
    std::vector<AudioWrite> audio;
    // The output opened last (valid while it plays).
    zent::BufferAudioOutput* lastOutput = nullptr;
    // What the microphone gives the recorder.
    QAudioFormat microphoneFormat = zent::pcmFormat(8000, 1, QAudioFormat::UInt8);
    QByteArray microphone = QByteArray(16000, char(128));
    zent::FakeMixer mixer;

private:
    Link link_;
    size_t mark_ = 0;

public:
    Station station;
    std::unique_ptr<Windows> windows;
};

} // namespace radio::test
