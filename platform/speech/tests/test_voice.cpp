/*
 * Checks a voice that records instead of speaking, and the conversion of its rate to two engines'
 * scales. Texts given to speak wait in a queue until the test finishes them by hand, so order,
 * cancelling and pausing can be checked without sound or timing. Separate lists keep what was
 * asked, what was finished and the sequence of calls.
 */
#include "RecordingVoice.h"
#include "Voice.h"

#include <gtest/gtest.h>

using namespace zent;

TEST(RecordingVoiceTest, QueuesInOrderAndCancelEmptiesTheQueue)
{
    RecordingVoice v;
    EXPECT_TRUE(v.speak("Band Up"));
    EXPECT_TRUE(v.speak("Meter is <SPELL>SWR</SPELL>"));
    EXPECT_TRUE(v.speak("14.19500 mega hertz"));
    EXPECT_EQ(v.queue(), (QStringList{"Band Up", "Meter is S W R", "14.19500 mega hertz"}));
    EXPECT_EQ(v.rawTexts().at(1), "Meter is <SPELL>SWR</SPELL>");

    ASSERT_TRUE(v.finishOne());
    EXPECT_EQ(v.finished(), QStringList{"Band Up"});
    v.cancelAll();
    EXPECT_TRUE(v.queue().isEmpty());
    EXPECT_FALSE(v.finishOne());
    EXPECT_EQ(v.cancelCount(), 1);

    v.speak("Frequency Up");
    v.finishAll();
    EXPECT_EQ(v.finished(), (QStringList{"Band Up", "Frequency Up"}));
    // The two texts cancelled above still count as spoken, though they never reach finished().
    EXPECT_EQ(v.spoken().size(), 4);
}

TEST(RecordingVoiceTest, RateIsClampedAndEventsKeepOrder)
{
    RecordingVoice v;
    v.speak("a");
    v.cancelAll();
    v.setRate(-3);
    v.setRate(25);
    v.setRate(-99);
    EXPECT_EQ(v.rate(), -10);
    // Events hold the rate after clamping: 25 is noted as 10 and -99 as -10.
    EXPECT_EQ(v.events(), (QStringList{"speak:a", "cancel", "rate:-3", "rate:10", "rate:-10"}));

    v.setAvailable(false);
    EXPECT_FALSE(v.speak("lost"));
    EXPECT_EQ(v.spoken(), QStringList{"a"});
}

TEST(VoiceRates, MapToEachEngine)
{
    // The words per minute fit 175 * 3^(rate/10), held to 80..450: rate 5 gives 303, while 10
    // would give 525 and stops at 450.
    struct Case { int rate; int wpm; int spd; };
    const Case cases[] = {
        {0, 175, 0}, {5, 303, 50}, {-5, 101, -50}, {10, 450, 100}, {-10, 80, -100},
        {3, 243, 30}, {99, 450, 100}, {-99, 80, -100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(espeakWordsPerMinute(c.rate), c.wpm) << c.rate;
        EXPECT_EQ(speechDispatcherRate(c.rate), c.spd) << c.rate;
    }
    // Faster never speaks slower.
    for (int r = -10; r < 10; ++r)
        EXPECT_LE(espeakWordsPerMinute(r), espeakWordsPerMinute(r + 1));
}

TEST(RecordingVoiceTest, PauseHoldsTheQueueUntilResume)
{
    RecordingVoice v;
    v.speak("one");
    v.speak("two");
    v.finishOne();
    v.pause();
    EXPECT_TRUE(v.isPaused());
    v.speak("three");
    // While paused nothing can be finished, yet speak still queues behind "two".
    EXPECT_FALSE(v.finishOne());
    EXPECT_EQ(v.queue(), (QStringList{"two", "three"}));
    v.resume();
    EXPECT_FALSE(v.isPaused());
    v.finishAll();
    EXPECT_EQ(v.finished(), (QStringList{"one", "two", "three"}));
    EXPECT_EQ(v.events(), (QStringList{"speak:one", "speak:two", "pause", "speak:three", "resume"}));
}
