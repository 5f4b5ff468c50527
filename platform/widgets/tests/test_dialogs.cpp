#include "Dialogs.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

using namespace zent;

TEST(ScriptedDialogs, QueuedAnswersAreUsedInOrderAndRecorded) {
    ScriptedDialogs d;
    d.answerNext(DialogButton::No);
    d.answerNext(DialogButton::Ignore);
    d.answerNextInput(QString("DL1ABC"));
    EXPECT_FALSE(d.yesNo("Confirm", "Delete?"));
    EXPECT_EQ(d.ask(DialogKind::Warning, "", "No answer",
                    {DialogButton::Ok, DialogButton::Cancel, DialogButton::Ignore, DialogButton::Help}),
              DialogButton::Ignore);
    EXPECT_EQ(d.inputQuery("Call", "Your call:"), QString("DL1ABC"));
    EXPECT_TRUE(d.allAnswersUsed());
    ASSERT_EQ(d.records().size(), 3u);
    EXPECT_EQ(d.records()[0].text, "Delete?");
    EXPECT_EQ(d.records()[0].buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_TRUE(d.records()[1].scripted);
    EXPECT_EQ(d.records()[1].kind, DialogKind::Warning);
}

TEST(ScriptedDialogs, UnscriptedBoxesTakeTheDefaultAndAreRecorded) {
    ScriptedDialogs d;
    d.error("Port", "COM9 not found");
    EXPECT_TRUE(d.yesNo("Q", "Go on?"));
    EXPECT_EQ(d.ask(DialogKind::Confirmation, "Q", "Sure?", {DialogButton::Yes, DialogButton::No}, DialogButton::No),
              DialogButton::No);
    EXPECT_EQ(d.inputQuery("Q", "Name"), std::nullopt);
    ASSERT_EQ(d.records().size(), 4u);
    for (const auto& r : d.records()) EXPECT_FALSE(r.scripted);
    EXPECT_EQ(d.records()[0].answer, DialogButton::Ok);
    EXPECT_EQ(d.texts(), (QStringList{"COM9 not found", "Go on?", "Sure?", "Name"}));
}

TEST(ScriptedDialogs, AnAnswerTheBoxCannotGiveIsFlagged) {
    ScriptedDialogs d;
    d.answerNext(DialogButton::Retry);
    EXPECT_EQ(d.okCancel("", "Save?"), DialogButton::Retry);
    EXPECT_FALSE(d.last()->answerFitted);
}

TEST(ScriptedDialogs, FileAndFontDialogsTakeTheirOwnQueues) {
    testApp();
    ScriptedDialogs d;
    d.answerNextFile(QString("/tmp/a.arp"));
    d.answerNextFile(std::nullopt);
    QFont big("Sans", 48);
    d.answerNextFont(big);
    d.answerNext(DialogButton::No);  // a message box's answer is not taken by a file dialog
    const FileDialogSpec spec{"Load sheet", "/tmp", "Sheets|*.arp|Text files|*.txt", 1, "arp"};
    EXPECT_EQ(d.openFile(spec), QString("/tmp/a.arp"));
    EXPECT_EQ(d.saveFile(spec), std::nullopt);
    const auto font = d.chooseFont("Font", QFont(), 12, 36);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 36) << "the size is kept within the limits";
    EXPECT_EQ(d.chooseFont("Font", QFont(), 12, 36), std::nullopt) << "nothing queued: cancelled";
    EXPECT_FALSE(d.yesNo("", "Really?"));
    ASSERT_EQ(d.records().size(), 5u);
    EXPECT_EQ(d.records()[0].kind, DialogKind::File);
    EXPECT_EQ(d.records()[0].file.filter, "Sheets|*.arp|Text files|*.txt");
    EXPECT_EQ(d.records()[0].file.filterIndex, 1);
    EXPECT_EQ(d.records()[1].answer, DialogButton::Cancel);
    EXPECT_EQ(d.records()[2].kind, DialogKind::Font);
    EXPECT_FALSE(d.records()[3].scripted);
    EXPECT_TRUE(d.allAnswersUsed());
}

TEST(ScriptedDialogs, FolderChoicesTakeTheirOwnQueue) {
    testApp();
    ScriptedDialogs d;
    d.answerNextFolder(QString("/tmp/logs"));
    d.answerNextFile(QString("/tmp/not-a-folder.txt")); // a file answer is not a folder answer
    EXPECT_EQ(d.chooseFolder("Folder", "/home"), QString("/tmp/logs"));
    EXPECT_EQ(d.chooseFolder("Folder", "/tmp/logs"), std::nullopt) << "nothing queued: cancelled";
    ASSERT_EQ(d.records().size(), 2u);
    EXPECT_EQ(d.records()[0].kind, DialogKind::Folder);
    EXPECT_EQ(d.records()[0].file.folder, "/home");
    EXPECT_EQ(d.records()[0].input, QString("/tmp/logs"));
    EXPECT_FALSE(d.records()[1].scripted);
    EXPECT_EQ(d.records()[1].answer, DialogButton::Cancel);
    EXPECT_FALSE(d.allAnswersUsed());
}

TEST(ScriptedDialogs, ManyFileChoicesAreScriptedAndRecorded) {
    ScriptedDialogs d;
    d.answerNextFiles(QStringList{"/a/one.adi", "/a/two.adi"});
    d.answerNextFiles(std::nullopt);
    d.answerNextFiles(QStringList{"/a/x.cds", "/a/y.cds"});
    EXPECT_EQ(d.openFiles({"Select", "/a", "ADI files|*.adi"}, true), (QStringList{"/a/one.adi", "/a/two.adi"}));
    EXPECT_EQ(d.openFiles({"Select", "/a", "ADI files|*.adi"}, true), std::nullopt);
    EXPECT_TRUE(d.openFiles({"One", "/a", "Logbooks|*.cds"}, false).has_value());
    EXPECT_EQ(d.openFiles({"Unscripted", "/b", "All|*"}, true), std::nullopt); // as a cancel
    EXPECT_TRUE(d.allAnswersUsed());
    ASSERT_EQ(d.records().size(), 4u);
    EXPECT_EQ(d.records()[0].kind, DialogKind::File);
    EXPECT_EQ(d.records()[0].file.folder, "/a");
    EXPECT_EQ(d.records()[0].file.filter, "ADI files|*.adi");
    EXPECT_EQ(d.records()[1].answer, DialogButton::Cancel);
    EXPECT_FALSE(d.records()[2].answerFitted); // two files where one was asked for
    EXPECT_FALSE(d.records()[3].scripted);
}

// A box posted from a handler of outside input comes after the handler has
// returned; the same message posted again while it waits is shown once.
TEST(ScriptedDialogs, PostedBoxesComeAfterTheHandlerOnceEach) {
    testApp();
    zent::ScriptedDialogs d;
    d.post(zent::DialogKind::Error, {}, "'wide' is not a valid integer value");
    d.post(zent::DialogKind::Error, {}, "'wide' is not a valid integer value");
    d.post(zent::DialogKind::Warning, {}, "link lost");
    EXPECT_TRUE(d.records().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(d.texts(), (QStringList{"'wide' is not a valid integer value", "link lost"}));
    EXPECT_EQ(d.records()[0].kind, zent::DialogKind::Error);
    EXPECT_EQ(d.records()[0].buttons, std::vector<zent::DialogButton>{zent::DialogButton::Ok});
    // Once shown, the same message may come again.
    d.post(zent::DialogKind::Error, {}, "'wide' is not a valid integer value");
    QCoreApplication::processEvents();
    EXPECT_EQ(d.texts().size(), 3);
}

// Real boxes belong to the window the operator works in: parented to it, and
// kept on top with it when it stays on top (message boxes always are).
TEST(QtDialogs, ABoxBelongsToTheWindowThatAsked) {
    testApp();
    QWidget main;
    main.setWindowTitle("main");
    QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    tool.setWindowTitle("tool");
    QWidget plain(nullptr, Qt::Tool);
    plain.setWindowTitle("plain");
    for (QWidget* w : {&main, &tool, &plain}) w->show();
    zent::QtDialogs dialogs(&main);
    struct Seen {
        QWidget* parent = nullptr;
        bool onTop = false;
        bool seen = false;
    };
    // Looks at the box once it is up, then cancels it.
    const auto watch = [](Seen& s) {
        QTimer::singleShot(0, [&s] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            s = {box->parentWidget(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), true};
            if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
        });
    };
    struct Case {
        const char* what;
        QWidget* active;
        bool fileDialog;
        QWidget* parent;
        bool onTop;
    };
    const Case cases[] = {
        {"box of the stay-on-top tool", &tool, false, &tool, true},
        {"box of the main window", &main, false, &main, true},
        {"box of an ordinary tool", &plain, false, &plain, true},
        {"file dialog of the stay-on-top tool", &tool, true, &tool, true},
        {"file dialog of an ordinary tool", &plain, true, &plain, false},
        {"nothing active: the program's window", nullptr, false, &main, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(c.active);
        Seen s;
        watch(s);
        if (c.fileDialog) dialogs.openFile({"Open", QDir::tempPath(), "All files|*"});
        else dialogs.information({}, "text");
        ASSERT_TRUE(s.seen);
        EXPECT_EQ(s.parent, c.parent);
        EXPECT_EQ(s.onTop, c.onTop);
    }
    // With the program's window hidden and nothing active, the box stands alone.
    main.hide();
    QApplication::setActiveWindow(nullptr);
    Seen s;
    watch(s);
    dialogs.information({}, "text");
    ASSERT_TRUE(s.seen);
    EXPECT_EQ(s.parent, nullptr);
}
