// Sentences of a text, and the queue that lets a voice without its own pause
// go on from the sentence it stopped in.
#include "SapiMarkup.h"
#include "SentenceQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zent;

namespace {

TEST(SapiSentences, CutAfterSentenceEndsAndEmptyLinesNeverInsideSpelling)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"Press F1 for help. Escape toggles.", {"Press F1 for help. ", "Escape toggles."}},
        {"Hello!  Again? yes", {"Hello!  ", "Again? ", "yes"}},
        {"call is <SPELL>W1AW. K</SPELL> ok. next", {"call is <SPELL>W1AW. K</SPELL> ok. ", "next"}},
        {"ZENT Log loads in the data \nentry state.\n\nUse the Escape key",
         {"ZENT Log loads in the data \nentry state.\n\n", "Use the Escape key"}},
        {"at 3.5 MHz", {"at 3.5 MHz"}},
        {"x &lt; y. z", {"x &lt; y. ", "z"}},
        {"   \n\n  ", {}},
        {"", {}},
    };
    for (const auto& [text, sentences] : cases) {
        EXPECT_EQ(sapiSentences(text), sentences) << text.toStdString();
        // Joined again they read as the text did.
        EXPECT_EQ(sapiToPlainText(sentences.join(QString())).trimmed(), sapiToPlainText(text).trimmed());
    }
}

// An engine that takes texts while it has room and numbers them.
struct FakeEngine {
    std::vector<std::pair<unsigned, QString>> taken;
    unsigned next = 1;
    bool full = false;
    SentenceQueue::Submit submit()
    {
        return [this](const QString& ssml, unsigned* id) {
            if (full)
                return false;
            *id = next++;
            taken.push_back({*id, ssml});
            return true;
        };
    }
    QStringList textsFrom(size_t first) const
    {
        QStringList out;
        for (size_t i = first; i < taken.size(); ++i)
            out << taken[i].second;
        return out;
    }
};

QString ssml(const QString& sapi) { return sapiToSsml(sapi); }

TEST(SentenceQueueTest, ResumeGoesOnFromTheSentenceThatWasSpeaking)
{
    FakeEngine engine;
    SentenceQueue q(engine.submit(), 100);
    ASSERT_TRUE(q.speak("One. Two. Three."));
    ASSERT_TRUE(q.speak("Four <SPELL>K1A</SPELL>"));
    ASSERT_EQ(engine.taken.size(), 4u);
    q.finishedUpTo(1); // "One. " was heard, "Two. " is being spoken
    q.pause();
    EXPECT_TRUE(q.paused());
    EXPECT_TRUE(q.speak("Five.")); // waits behind the held sentences
    EXPECT_EQ(engine.taken.size(), 4u);
    q.resume();
    EXPECT_FALSE(q.paused());
    const QStringList resumed = engine.textsFrom(4);
    EXPECT_EQ(resumed, (QStringList{ssml("Two. "), ssml("Three."), ssml("Four <SPELL>K1A</SPELL>"), ssml("Five.")}));
    // A second pause before anything more was finished holds the same again.
    q.pause();
    q.pause();
    q.resume();
    EXPECT_EQ(engine.textsFrom(8), resumed);
    // Everything heard: nothing to hand over again.
    q.finishedUpTo(engine.next - 1);
    q.pause();
    q.resume();
    EXPECT_EQ(engine.taken.size(), 12u);
}

TEST(SentenceQueueTest, CancelForgetsHeldSentencesButKeepsThePause)
{
    FakeEngine engine;
    SentenceQueue q(engine.submit(), 100);
    q.speak("One. Two.");
    q.pause();
    q.cancel();
    EXPECT_TRUE(q.paused());
    q.speak("Three.");
    EXPECT_EQ(engine.taken.size(), 2u);
    q.resume();
    EXPECT_EQ(engine.textsFrom(2), QStringList{ssml("Three.")});
}

TEST(SentenceQueueTest, AFullEngineLeavesSentencesWaitingInOrderAndTheWaitIsBounded)
{
    FakeEngine engine;
    SentenceQueue q(engine.submit(), 3);
    q.speak("One.");
    engine.full = true;
    EXPECT_TRUE(q.speak("Two. Three."));
    EXPECT_EQ(q.waiting().size(), 2);
    EXPECT_FALSE(q.speak("Four. Five.")); // would pass the bound: refused whole
    EXPECT_FALSE(q.drain());
    engine.full = false;
    EXPECT_TRUE(q.speak("Six."));
    EXPECT_EQ(engine.textsFrom(1), QStringList{}); // still behind the waiting ones
    EXPECT_TRUE(q.drain());
    EXPECT_EQ(engine.textsFrom(1), (QStringList{ssml("Two. "), ssml("Three."), ssml("Six.")}));
    // Waiting sentences are held by a pause too and follow the held ones.
    engine.full = true;
    q.speak("Seven.");
    q.pause();
    engine.full = false;
    q.resume();
    EXPECT_EQ(engine.taken.back().second, ssml("Seven."));
}

} // namespace
