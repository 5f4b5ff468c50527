// The radio program ending and starting again under a connected ZENTpsk and
// zentLog2: each time its items go empty and its link server closes, both
// keep running with no box raised, ZENTpsk says the radio is gone and drops
// the old readings, and both follow the radio again once it is back.
#include "PskTerminalFixture.h"

#include "LinkClient.h"
#include "LinkServer.h"

#include "AnsiText.h"
#include "LogbookStore.h"
#include "PSKUnit1.h"
#include "RecordingVoice.h"

#include <gtest/gtest.h>

namespace zent {
namespace {

const QString kTopic = QStringLiteral("zentDDESConv1");
const QString kFrequency = QStringLiteral("zentDDEItem1");
const QString kMode = QStringLiteral("zentDDEItem2");

void startRadio(LinkServer& server, const QString& freq, const QString& mode) {
    ASSERT_EQ(server.listen(), LinkServer::ListenResult::Listening);
    server.addItem(kTopic, kFrequency);
    server.addItem(kTopic, kMode);
    server.setItem(kTopic, kFrequency, freq);
    server.setItem(kTopic, kMode, mode);
}

TEST(RadioGone, ZentPskAndZentLog2OutliveTheRadioProgramEndingTwice) {
    Terminal psk;
    // zentLog2 in a folder of its own, following the same radio program.
    QTemporaryDir dir;
    const QString programDir = dir.path() + QStringLiteral("/QORlog2/");
    QDir().mkpath(programDir + QStringLiteral("logbooks"));
    writeAnsiLines(programDir + QStringLiteral("ConfigLog.cfg"),
                   {"N0CALL", "1111", "35.5", "-97.5", "0", "AUTODXYES", "mylog.cds", "Default Screen"});
    log2::LogbookStore::create(programDir + QStringLiteral("logbooks/mylog.cds"));
    ScriptedDialogs logDialogs;
    RecordingVoice voice;
    log2::Log2Services services;
    services.programDir = programDir;
    services.dialogs = &logDialogs;
    services.voice = &voice;
    services.radioService = QStringLiteral("ZENT2");
    log2::TForm1 log(services);

    LinkServer server(QStringLiteral("ZENT2"));
    startRadio(server, QStringLiteral("14.07000"), QStringLiteral("USB , 300 , 2700 , 050"));
    psk.form->show();
    log.show();
    ASSERT_TRUE(waitFor([&] { return psk.form->Label25->text() == "14.070" && log.Edit6->text().startsWith("14.07"); },
                        60000));
    ASSERT_EQ(psk.form->Label15->text(), "USB");

    const QString frequencies[] = {QStringLiteral("7.03500"), QStringLiteral("21.07000")};
    for (const QString& next : frequencies) {
        SCOPED_TRACE(next.toStdString());
        // The radio program ends: its items empty, then its server closes.
        server.setItem(kTopic, kMode, QString());
        server.setItem(kTopic, kFrequency, QString());
        server.close();
        ASSERT_TRUE(waitFor([&] { return !psk.form->DdeClientConv1->isConnected(); }, 60000));
        QCoreApplication::processEvents();
        EXPECT_EQ(psk.form->Label25->text(), "needs ZENT");
        EXPECT_EQ(psk.modem()->RigRXFrequency(), "14070");
        for (Label* l : {psk.form->Label15, psk.form->Label31, psk.form->Label32}) EXPECT_EQ(l->text(), "") << l->objectName().toStdString();
        EXPECT_EQ(psk.panel(4), "");
        EXPECT_TRUE(psk.form->Label26->isHidden());
        // zentLog2 forgets the gone radio's values and says no radio is linked.
        ASSERT_TRUE(waitFor([&] { return log.RadioStateLabel->isVisibleTo(&log); }, 60000));
        EXPECT_EQ(log.Edit6->text(), "");
        EXPECT_EQ(log.Edit7->text(), "");

        // It starts again: both follow it.
        startRadio(server, next, QStringLiteral("CW , 400 , 1000 , 100"));
        const QString dial = next.left(next.indexOf('.') + 4);
        ASSERT_TRUE(waitFor([&] { return psk.form->Label25->text() == dial && log.Edit6->text().startsWith(dial); },
                            60000));
        EXPECT_EQ(psk.form->Label15->text(), "CW");
        EXPECT_FALSE(psk.form->Label26->isHidden());
        EXPECT_FALSE(log.RadioStateLabel->isVisibleTo(&log));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(psk.dialogs.records().empty()) << psk.dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(logDialogs.records().empty()) << logDialogs.texts().join('\n').toStdString();
    log.close();
    psk.form->close();
}

}  // namespace
}  // namespace zent
