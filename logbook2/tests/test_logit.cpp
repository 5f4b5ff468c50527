/*
 * Feeds buildContact a complete, valid contact, then changes one part of it at a time and checks
 * what comes back. The outcome holds either a finished record or a refusal text, so most tests
 * assert the record before they read from it. Fixture carries the entry fields, radio state,
 * station settings and local time, and its log method hands them over unchanged, so a test only
 * has to set what it is about. The last test covers how the id for the next contact is chosen.
 */
#include "LogIt.h"

#include <gtest/gtest.h>

using namespace zent::log2;

namespace {

struct Fixture {
    EntryFields f;
    RadioState radio;
    StationSettings s;
    // A fixed evening time keeps the results independent of the machine's clock.
    QDateTime local{QDate(2014, 3, 14), QTime(20, 30)};
    Fixture() {
        f.callsign = "k5abc";
        f.name = "bob";
        f.sent = "59";
        f.rcvd = "57";
        f.grid = "EM15";
        f.county = "TULSA";
        f.tenTen = "1234";
        f.iota = "NA-001";
        f.qth = "United States";
        f.prefix = "K";
        f.cqZone = "4";
        f.ituZone = "7";
        radio.haveFrequency = true;
        radio.freqDisplay = "14.205";
        radio.mode = "USB";
        radio.bandField = "20";
        s.ownCall = "N0CALL";
    }
    // With direct set, the band comes from bandField and the grid, county, ten-ten and IOTA fields
    // are left out of the record. With it clear, a known frequency decides the band.
    LogItOutcome log(bool direct = false, qint64 id = 1) const { return buildContact(f, radio, s, local, id, direct); }
};

} // namespace

TEST(BuildContact, FillsTheRecordFromFieldsRadioAndSettings) {
    Fixture x;
    const auto out = x.log();
    ASSERT_TRUE(out.record) << out.refusal.toStdString();
    const TQsoRecord& r = *out.record;
    // The call and name were entered in lower case; the record holds them in capitals.
    EXPECT_EQ(r.STATION, "K5ABC");
    EXPECT_EQ(r.SPARE1, "BOB");
    EXPECT_EQ(r.BAND, 20);
    EXPECT_EQ(r.FREQ, "14.205");
    EXPECT_EQ(r.MODE, "USB");
    EXPECT_EQ(r.NRSENT, "59");
    EXPECT_EQ(r.NRRCVD, "57");
    EXPECT_EQ(r.OPERATR, "N0CALL");
    // The fixture sets no power, so this value comes from a default.
    EXPECT_EQ(r.TXPWR, "100");
    EXPECT_EQ(r.GRIDSQR, "EM15");
    EXPECT_EQ(r.TENTEN, 1234);
    EXPECT_EQ(r.IOTA, "NA-001");
    EXPECT_EQ(r.COUNTY, "TULSA");
    EXPECT_EQ(r.PREFIX, "K");
    EXPECT_EQ(r.CQZONE, "4");
    EXPECT_TRUE(r.RST.isEmpty());
    EXPECT_TRUE(r.CONTEST.isEmpty());
}

TEST(BuildContact, DirectLoggingUsesTheBandFieldAndSkipsTheMoreFields) {
    Fixture x;
    x.radio.freqDisplay = "432.100"; // the table gives 0, the band field still says 2
    x.radio.bandField = "2";
    auto r = x.log(true).record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BAND, 2);
    EXPECT_TRUE(r->GRIDSQR.isEmpty());
    EXPECT_TRUE(r->COUNTY.isEmpty());
    EXPECT_FALSE(r->TENTEN);
    EXPECT_TRUE(r->IOTA.isEmpty());
    // The same inputs without direct take the band from 432.100. That gives 0, which is a loggable
    // band and not a refusal.
    r = x.log(false).record;
    ASSERT_TRUE(r);
    EXPECT_EQ(r->BAND, 0);
}

TEST(BuildContact, NameCutTo19AtTwentyOrMore) {
    Fixture x;
    struct Case { int length; int stored; };
    // 19 and 20 are the boundary pair: 19 letters stay whole, 20 lose one. The expected text uses
    // a capital A because names are stored in capitals.
    for (const Case c : {Case{19, 19}, Case{20, 19}, Case{25, 19}, Case{3, 3}}) {
        x.f.name = QString(c.length, 'a');
        const auto r = x.log().record;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->SPARE1, QString(c.stored, 'A')) << c.length;
    }
}

TEST(BuildContact, ModeAndSsbAsPsk) {
    struct Case { const char* mode; bool asPsk; const char* logged; };
    // The setting turns USB alone into PSK; LSB and CW pass through even when it is on.
    const Case cases[] = {{"USB", true, "PSK"}, {"LSB", true, "LSB"}, {"USB", false, "USB"}, {"CW", true, "CW"}};
    for (const auto& c : cases) {
        Fixture x;
        x.radio.mode = c.mode;
        x.s.ssbAsPsk = c.asPsk;
        EXPECT_EQ(x.log().record->MODE, c.logged) << c.mode << c.asPsk;
    }
}

TEST(BuildContact, DateAndTimeFromOneUtcMoment) {
    struct Case { QDateTime local; int offset; QDate date; const char* time; };
    // The offset is added to local time, and date and time must both be read from the shifted
    // moment. 20:30 on 14 March plus 6 hours is 02:30 on the 15th; taking the date before the
    // shift would log the 14th. Negative offsets cross midnight backwards, and the last case
    // crosses a year end.
    const Case cases[] = {
        {QDateTime(QDate(2014, 3, 14), QTime(20, 30)), 6, QDate(2014, 3, 15), "02:30"},
        {QDateTime(QDate(2014, 3, 14), QTime(17, 59)), 6, QDate(2014, 3, 14), "23:59"},
        {QDateTime(QDate(2014, 3, 15), QTime(1, 10)), -2, QDate(2014, 3, 14), "23:10"},
        {QDateTime(QDate(2014, 3, 15), QTime(2, 0)), -2, QDate(2014, 3, 15), "00:00"},
        {QDateTime(QDate(2014, 12, 31), QTime(23, 0)), 1, QDate(2015, 1, 1), "00:00"},
    };
    for (const auto& c : cases) {
        Fixture x;
        x.local = c.local;
        x.s.utcOffsetHours = c.offset;
        const auto r = x.log().record;
        ASSERT_TRUE(r);
        EXPECT_EQ(r->DATE, c.date) << c.local.toString().toStdString();
        EXPECT_EQ(r->TIME, c.time);
    }
}

TEST(BuildContact, WithoutARadioTheTypedBandAndModeAreLogged) {
    Fixture x;
    x.radio.haveFrequency = false;
    x.radio.freqDisplay = "7.030"; // left over from a radio that has gone: never logged
    x.radio.bandField = "40";
    x.radio.mode = "CW";
    // Without a frequency both paths must behave alike, as the typed band is the only source left.
    for (bool direct : {false, true}) {
        const auto r = x.log(direct).record;
        ASSERT_TRUE(r) << direct;
        EXPECT_EQ(r->BAND, 40);
        EXPECT_EQ(r->MODE, "CW");
        EXPECT_TRUE(r->FREQ.isEmpty());
    }
}

TEST(BuildContact, RefusedCasesLogNothingAndSayWhy) {
    struct Case { const char* what; std::function<void(Fixture&)> change; const char* says; };
    // Each case spoils one input of a valid contact, so the refusal can be due to that input
    // alone. 5.357 lies in a gap of the band table, unlike 432.100, which gives band 0 and is
    // logged. The refusal quotes the frequency as it was given, so 1e300 is not written out in
    // digits.
    const Case cases[] = {
        {"no callsign", [](Fixture& x) { x.f.callsign = "  "; }, "callsign"},
        {"no frequency and no band typed", [](Fixture& x) { x.radio.haveFrequency = false; x.radio.bandField = ""; },
         "No frequency"},
        {"60 m", [](Fixture& x) { x.radio.freqDisplay = "5.357"; }, "outside the band table"},
        {"just past the top", [](Fixture& x) { x.radio.freqDisplay = "1300.500"; }, "1300.500 megahertz is outside"},
        {"absurd number", [](Fixture& x) { x.radio.freqDisplay = "1e300"; }, "1e300 megahertz is outside"},
        {"direct, band field empty", [](Fixture& x) { x.radio.bandField = ""; }, "band"},
        {"report 5NN", [](Fixture& x) { x.f.sent = "5NN"; }, "sent report"},
        {"empty received report", [](Fixture& x) { x.f.rcvd = ""; }, "received report"},
    };
    for (const auto& c : cases) {
        Fixture x;
        c.change(x);
        // The case's name selects the path: one that starts with "direct" runs with direct
        // logging. Renaming a case can therefore change what it tests.
        const bool direct = std::string(c.what).starts_with("direct");
        const auto out = x.log(direct);
        EXPECT_FALSE(out.record) << c.what;
        EXPECT_TRUE(out.refusal.contains(c.says)) << c.what << ": " << out.refusal.toStdString();
    }
}

TEST(NextContactId, OneForEmptyThenOneMoreThanTheHighest) {
    // No highest id stands for an empty logbook.
    EXPECT_EQ(nextContactId(std::nullopt), 1);
    EXPECT_EQ(nextContactId(1), 2);
    EXPECT_EQ(nextContactId(41), 42);
}
