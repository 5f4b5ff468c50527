#include "Dialogs.h"
#include "TestApp.h"

#include <gtest/gtest.h>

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

TEST(ScriptedDialogs, FontChoicesAreScriptedAndCancelledWhenNotScripted) {
    testApp();
    ScriptedDialogs d;
    const QFont offered(QStringLiteral("Monospace"), 10);
    const QFont chosen(QStringLiteral("Serif"), 14);
    d.answerNextFont(chosen);
    EXPECT_EQ(d.chooseFont("Terminal", offered), chosen);
    EXPECT_EQ(d.chooseFont("Terminal", offered), std::nullopt);
    ASSERT_EQ(d.records().size(), 2u);
    EXPECT_EQ(d.records()[0].kind, DialogKind::Font);
    EXPECT_TRUE(d.records()[0].scripted);
    EXPECT_EQ(d.records()[0].text, offered.toString());
    EXPECT_FALSE(d.records()[1].scripted);
    EXPECT_EQ(d.records()[1].answer, DialogButton::Cancel);
    EXPECT_TRUE(d.allAnswersUsed());
}
