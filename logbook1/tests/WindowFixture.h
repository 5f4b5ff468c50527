#pragma once
// The logbook window in a private folder (made the current folder, as the
// program runs), with scripted boxes and a clock the test sets.
#include "LogFolder.h"
#include "dbf_fixture.h"
#include "ADIFForm.h"
#include "CTConvert.h"
#include "DXStuff.h"
#include "NewLogForm.h"
#include "PSKUnit1.h"
#include "RACForm.h"
#include "RadioItems.h"

#include "LinkServer.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>

namespace zent::log1::testing {

// Runs the event loop until `done` or `ms` pass.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline std::string goodConfig(const std::string& offset = "0", const std::string& defaultLog = "mylog.dbf",
                              const std::string& autoDx = "AUTODXYES") {
    return "N0CALL\r\n1111\r\n35.5\r\n-97.5\r\n" + offset + "\r\n" + autoDx + "\r\n" + defaultLog + "\r\n";
}

inline QString uniqueService(const char* base) {
    static int n = 0;
    return QStringLiteral("%1-%2-%3").arg(QLatin1String(base)).arg(QCoreApplication::applicationPid()).arg(++n);
}

// Entity lines of a country file: name, CQ, ITU, continent, latitude,
// longitude (west positive), UTC offset, prefix.
inline const char* kTestCty =
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    CF,CG,CJ,CK,VA,VB,VC,VE,VG,VO,VY,XJ,XK,XL,XM,XN,XO;\n"
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W;\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DC,DD,DE,DF,DG,DH,DI,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
    "Christmas Island:         29:  54:  OC:  -10.48:  -105.63:    -7.0:  VK9X:\n"
    "    VK9X;\n"
    "Cocos (Keeling) Islands:  29:  54:  OC:  -12.17:   -96.82:    -6.5:  VK9C:\n"
    "    VK9C;\n"
    "Equator East:             01:  01:  AF:    0.00:   -10.00:     0.0:  QQ0:\n"
    "Fifty North:              01:  01:  EU:   50.00:   -10.00:     0.0:  QQ5:\n";

struct WindowBench {
    log1test::LogFolder folder;
    ScriptedDialogs dialogs;
    QDateTime now{QDate(2014, 3, 14), QTime(20, 30)};
    std::unique_ptr<LinkServer> radio;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TDXStuff> dxStuff;
    std::unique_ptr<TCTConvert> ctConvert;
    std::unique_ptr<TPrintForm> printForm;
    std::unique_ptr<TADIFform> adif;
    std::unique_ptr<TRAC> rac;
    std::unique_ptr<CallbookCd> callbook;  // the callbook window's backend (unset: not available)
    bool systemHotKey = true;              // what the desktop's grab of Alt+Enter answers

    // `config` is written as ConfigLog.cfg (nothing: no file).
    explicit WindowBench(std::optional<std::string> config = goodConfig())
        : folder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        testApp();
        if (config) dbftest::WriteFile("ConfigLog.cfg", *config);
        dbftest::WriteFile("cty.dat", kTestCty);
        radio = std::make_unique<LinkServer>(uniqueService("ZENT2"));
        radio->addItem(QLatin1String(log2::kRadioTopic), QLatin1String(log2::kFrequencyItem));
        radio->addItem(QLatin1String(log2::kRadioTopic), QLatin1String(log2::kModeItem));
    }
    ~WindowBench() {
        rac.reset();
        printForm.reset();
        adif.reset();
        ctConvert.reset();
        dxStuff.reset();
        form.reset();
    }

    TForm1& start() {
        Log1Services s;
        s.dialogs = &dialogs;
        s.localNow = [this] { return now; };
        s.radioService = radio->service();
        s.grabSystemHotKey = [this](std::function<void()>) { return systemHotKey; };
        form = std::make_unique<TForm1>(s);
        dxStuff = std::make_unique<TDXStuff>(*form);
        form->windows.DXStuff = dxStuff.get();
        ctConvert = std::make_unique<TCTConvert>(*form, QStringLiteral("cty.dat"));
        form->windows.CTConvert = ctConvert.get();
        printForm = std::make_unique<TPrintForm>(*form);
        form->windows.PrintForm = printForm.get();
        adif = std::make_unique<TADIFform>(*form, dialogs);
        form->windows.ADIFform = adif.get();
        rac = std::make_unique<TRAC>(*form, std::move(callbook));
        form->windows.RAC = rac.get();
        return *form;
    }

    // The radio program publishes a mode and a frequency; waits until the
    // window has them.
    bool tune(const QString& freq, const QString& mode = QStringLiteral("USB , 300 , 2700 , 100")) {
        if (!radio->isListening()) radio->listen();
        if (!form->radioLink()) form->FormShow();
        radio->setItem(QLatin1String(log2::kRadioTopic), QLatin1String(log2::kModeItem), mode);
        radio->setItem(QLatin1String(log2::kRadioTopic), QLatin1String(log2::kFrequencyItem), freq);
        return waitFor([&] { return form->Edit7->text() == mode && form->radioLink()->value(
            QLatin1String(log2::kRadioTopic), QLatin1String(log2::kFrequencyItem)) == freq; });
    }
    // Types a call letter by letter into the call field.
    void type(const QString& call) {
        form->LogEdit3->setText(QString());
        for (QChar c : call) form->LogEdit3->setText(form->LogEdit3->text() + c);
    }

    std::string file(const std::string& name) const { return dbftest::ReadFile(folder.path(name)); }
    // Picks a file in the load list and double-clicks it.
    void pick(const QString& name) {
        form->LoadLog1Click();
        const int row = form->FileListBox1->items().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        form->FileListBox1->setItemIndex(row);
        form->Button16Click();
    }
    QStringList boxes() const { return dialogs.texts(); }
};

}  // namespace zent::log1::testing
