#pragma once
// The terminal window against the real modem control, in a station folder
// of its own, on memory audio and a fake PTT line. The modem's transmit
// operations are traced, and the PTT line's record also notes when the
// over's audio starts and when it has drained.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "AudioPort.h"
#include "Dialogs.h"
#include "PttLine.h"
#include "SoundDevices.h"
#include "TP31Fm.h"
#include "TPskModemX.h"
#include "TestApp.h"

namespace zent {

inline QString sourceDir() {
    const QByteArray s = qgetenv("ZENT_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(PSK_SOURCE_DIR) : QString::fromLocal8Bit(s);
}

inline bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Memory audio that writes "audio" into the PTT record when an over's first
// samples go out and "drained" when the modem finds them played.
class LoggingAudioPort : public BufferAudioPort {
public:
    explicit LoggingAudioPort(std::shared_ptr<FakePttLine::Record> r) : r_(std::move(r)) {}
    void write(const float* in, std::size_t n) override {
        BufferAudioPort::write(in, n);
        note(sending_, true, "audio");
    }
    bool drained() override {
        note(sending_, false, "drained");
        return true;
    }

private:
    void note(bool was, bool now, const char* what) {
        if (was == now) return;
        sending_ = now;
        QMutexLocker l(&r_->mutex);
        r_->log << QString::fromLatin1(what);
    }
    std::shared_ptr<FakePttLine::Record> r_;
    bool sending_ = false;
};

struct Terminal {
    QTemporaryDir dir;  // the station folder; the terminal's own is ZENTpsk/ in it
    ScriptedDialogs dialogs;
    std::unique_ptr<TP31Fm> form;
    BufferAudioPort* audio = nullptr;
    QList<int> statuses;
    QStringList trace;  // the modem's transmit and PTT operations
    std::shared_ptr<FakePttLine::Record> ptt = std::make_shared<FakePttLine::Record>();
    QStringList pttDevices;  // the devices PTT lines were opened on

    // One sound input and one output, both the system's default.
    static SoundDeviceList oneOfEach() {
        SoundDeviceList l;
        l.inputs = {{"test-in", "Test input"}};
        l.outputs = {{"test-out", "Test output"}};
        l.defaultInput = "test-in";
        l.defaultOutput = "test-out";
        return l;
    }
    SoundDeviceList devices;  // what the terminal finds listed

    // `ini`: qorpsk.ini (null: no file); `zent2`: the radio program's
    // zent2.ini (null: no file); `sound`: the devices the system lists.
    explicit Terminal(const QByteArray& ini = {}, bool start = true, const QByteArray& zent2 = {}, int pttLeadMs = 0,
                      const SoundDeviceList& sound = oneOfEach())
        : devices(sound) {
        testApp()->setQuitOnLastWindowClosed(false);
        QDir().mkpath(folder());
        if (!ini.isNull()) write(iniPath(), ini);
        if (!zent2.isNull()) write(dir.filePath("zent2.ini"), zent2);
        for (const char* pal : {"coldfire.pal", "Topo.pal", "TTC.pal", "grey.pal"})
            QFile::copy(sourceDir() + "/data/ZENTpsk/" + pal, folder() + "/" + pal);
        form = std::make_unique<TP31Fm>(folder(), dialogs);
        form->SoundDevices = [this] { return devices; };
        form->resize(900, 700);
        TPskModemX* m = form->PskModemX1;
        m->setAudioFactory([this] {
            auto p = std::make_unique<LoggingAudioPort>(ptt);
            audio = p.get();
            return p;
        });
        m->setPttFactory([this](const QString& device) {
            pttDevices << device;
            return std::make_unique<FakePttLine>(ptt);
        });
        m->setPttTiming(pttLeadMs, 600);
        m->setTrace([this](const QString& line) { trace << line; });
        QObject::connect(m, &TPskModemX::OnStatusChange, [this](int s, int) { statuses << s; });
        form->FormCreate();
        if (start) form->Start();
    }
    QString folder() const { return dir.filePath("ZENTpsk"); }
    QString iniPath() const { return folder() + "/qorpsk.ini"; }
    TPskModemX* modem() const { return form->PskModemX1; }
    void receive(const QByteArray& text, int channel) {
        for (char c : text) emit modem()->OnPSKCharRdy(static_cast<unsigned char>(c), channel);
    }
    QString panel(int i) const { return form->StatusBar1->panelText(i); }
    // Lets the modem finish what it is doing (an over aborted, statuses delivered).
    void settle() {
        modem()->AbortTransmit();
        waitFor([&] { return !ptt->isKeyed() && !modem()->TXCharsRemaining(); }, 3000);
        QCoreApplication::processEvents();
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

}  // namespace zent
