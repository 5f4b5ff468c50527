#pragma once
// The logbook window in a private folder (made the current folder, as the
// program runs), with scripted boxes and a clock the test sets.
#include "LogFolder.h"
#include "dbf_fixture.h"
#include "NewLogForm.h"
#include "PSKUnit1.h"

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

struct WindowBench {
    log1test::LogFolder folder;
    ScriptedDialogs dialogs;
    QDateTime now{QDate(2014, 3, 14), QTime(20, 30)};
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TPrintForm> printForm;

    // `config` is written as ConfigLog.cfg (nothing: no file).
    explicit WindowBench(std::optional<std::string> config = goodConfig())
        : folder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        testApp();
        if (config) dbftest::WriteFile("ConfigLog.cfg", *config);
    }
    ~WindowBench() {
        printForm.reset();
        form.reset();
    }

    TForm1& start() {
        Log1Services s;
        s.dialogs = &dialogs;
        s.localNow = [this] { return now; };
        form = std::make_unique<TForm1>(s);
        printForm = std::make_unique<TPrintForm>(*form);
        form->windows.PrintForm = printForm.get();
        return *form;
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
