#pragma once
// A logbook window on a private station folder, with scripted boxes, a
// recording voice, a clock the test sets and an in-process radio link server
// publishing the radio program's two items.
#include "LogGrid.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"
#include "freqinput.h"
#include "orderit.h"
#include "parlancelog.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "LinkServer.h"
#include "RecordingVoice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace zent::log2::testing {

inline QApplication* app() {
    static int argc = 1;
    static char name[] = "test_logbook2";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down at exit it crashes in the input devices.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// Runs the event loop until `done` or 5 s pass.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline QString uniqueService(const char* base) {
    static int n = 0;
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(base)).arg(QCoreApplication::applicationPid()).arg(++n);
}

inline QStringList configLines(const QString& offset = QStringLiteral("0"), const QString& logbook = QStringLiteral("mylog.cds")) {
    return {"N0CALL", "1111", "35.5", "-97.5", offset, "AUTODXYES", logbook, "Default Screen"};
}

struct WindowBench {
    QTemporaryDir dir;
    QString programDir;
    ScriptedDialogs dialogs;
    RecordingVoice voice;
    QDateTime now{QDate(2014, 3, 14), QTime(20, 30)};
    bool online = true; // what the system's network state says
    std::unique_ptr<LinkServer> radio;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TPrintForm> printForm;
    std::unique_ptr<TFreqForm> freqForm;
    std::unique_ptr<TOrderItfm> orderForm;
    CountryLookup country;

    explicit WindowBench(const QStringList& config = configLines(), bool makeLogbook = true) {
        app();
        programDir = dir.path() + QStringLiteral("/QORlog2/");
        QDir().mkpath(programDir + QStringLiteral("logbooks"));
        writeAnsiLines(programDir + QStringLiteral("ConfigLog.cfg"), config);
        if (makeLogbook) LogbookStore::create(programDir + QStringLiteral("logbooks/mylog.cds"));
        radio = std::make_unique<LinkServer>(uniqueService("ZENT2"));
        radio->addItem(QLatin1String(kRadioTopic), QLatin1String(kFrequencyItem));
        radio->addItem(QLatin1String(kRadioTopic), QLatin1String(kModeItem));
    }

    TForm1& start(bool speak = true) {
        radio->listen();
        Log2Services s;
        s.programDir = programDir;
        s.dialogs = &dialogs;
        s.voice = &voice;
        s.localNow = [this] { return now; };
        s.country = country;
        s.radioService = radio->service();
        s.internetConnected = [this] { return online; };
        form = std::make_unique<TForm1>(s);
        form->CheckBox11->setChecked(speak); // before the input window exists, as the operator never did
        printForm = std::make_unique<TPrintForm>(*form);
        freqForm = std::make_unique<TFreqForm>(*form);
        orderForm = std::make_unique<TOrderItfm>(*form);
        form->FormShow();
        return *form;
    }


    // The radio program publishes a frequency and a mode; waits until the window has them.
    void tune(const QString& freq, const QString& mode = QStringLiteral("USB , 300 , 2700 , 100")) {
        radio->setItem(QLatin1String(kRadioTopic), QLatin1String(kModeItem), mode);
        radio->setItem(QLatin1String(kRadioTopic), QLatin1String(kFrequencyItem), freq);
        waitFor([&] { return form->Edit7->text() == mode && form->Edit6->text() == freq.section(':', -1).left(15); });
    }

    void type(const QString& call) {
        form->LogEdit3->setText(QString());
        for (QChar c : call) form->LogEdit3->setText(form->LogEdit3->text() + c);
    }

    bool spoke(const QString& heard) const { return voice.rawTexts().contains(heard); }
};

} // namespace zent::log2::testing
