/*
 * Checks the conversions behind the radio display, the clock, the settings file and the reference
 * lists, mostly through tables of input and expected output. Radio texts become a frequency, band,
 * mode and report, and local time becomes UTC through an hour offset. Settings lines are read into
 * ConfigLog and written back, with attention to short files. Country rows are built from a
 * CountryTable filled with literal text and, where one is installed, from the full country file.
 */
#include "ConfigLog.h"
#include "RadioItems.h"

#include <gtest/gtest.h>

using namespace zent::log2;

TEST(BandTable, FrequencyToBand) {
    // The field column is what bandOfFrequency should give and the logged column what
    // logBandOfFrequency should give. They differ at 149.0, 432.1 and 1300.0, where the first
    // finds no band and the second gives "0".
    struct Case { const char* freq; const char* field; const char* logged; };
    // "-" means no band: the band field keeps its text / Log It finds none.
    const Case cases[] = {
        {"1.8", "160", "160"},    {"2.999", "160", "160"}, {"3.5", "80", "80"},     {"5.357", "-", "-"},
        {"7.1", "40", "40"},      {"10.1", "30", "30"},    {"14.20000", "20", "20"}, {"18.1", "17", "17"},
        {"21.0", "15", "15"},     {"24.9", "12", "12"},    {"29.99999", "10", "10"}, {"30.00000", "10", "10"},
        {"31.0", "-", "-"},       {"50.1", "6", "6"},      {"144.0", "2", "2"},      {"148.9", "2", "2"},
        {"149.0", "-", "0"},      {"432.10000", "-", "0"}, {"1300.0", "-", "0"},     {"1300.5", "-", "-"},     {"1301", "-", "-"},
        {"0.5", "-", "-"},        {"", "-", "-"},          {"abc", "-", "-"},        {"-14.2", "-", "-"},
        {"1e300", "-", "-"},      {"nan", "-", "-"},
    };
    for (const auto& c : cases) {
        const auto field = bandOfFrequency(c.freq);
        const auto logged = logBandOfFrequency(c.freq);
        // A missing band turns into "-", so one text comparison covers both a found band and none.
        EXPECT_EQ(field.value_or("-"), c.field) << c.freq;
        EXPECT_EQ(logged.value_or("-"), c.logged) << c.freq;
    }
}

TEST(RadioItems, FrequencyItem) {
    // The display form keeps three decimals: 14.20000 is shown as 14.200.
    auto f = parseFrequencyItem("14.20000");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->display, "14.200");
    EXPECT_EQ(f->band.value_or("-"), "20");

    f = parseFrequencyItem("5.35700");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->display, "5.357");
    // A frequency outside the bands is still a valid item; only its band is missing.
    EXPECT_FALSE(f->band);

    // Text up to the colon is dropped before the number is read.
    f = parseFrequencyItem("VFO:7.05000");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "7.05000");
    EXPECT_EQ(f->band.value_or("-"), "40");

    f = parseFrequencyItem("14.2000000000000000000001"); // only 15 characters are taken
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text, "14.200000000000");

    // Absurd numbers are shown as they came, never as hundreds of digits.
    f = parseFrequencyItem("1e300");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->display, "1e300");
    EXPECT_FALSE(f->band);

    // Without a number there is no item at all, which callers must tell apart from an item without
    // a band. "A:" fails because nothing follows its colon.
    EXPECT_FALSE(parseFrequencyItem(""));
    EXPECT_FALSE(parseFrequencyItem("junk"));
    EXPECT_FALSE(parseFrequencyItem("A:"));
}

TEST(RadioItems, ModeItemSetsModeAndReports) {
    struct Case { const char* item; const char* mode; const char* report; };
    // The mode is what the first three characters give, without a trailing space, so "CW-R"
    // becomes "CW-". The report is 599 just for the exact mode CW; "CW-" and even an empty item
    // get 59.
    const Case cases[] = {
        {"CW , 400 , 1000 , 100", "CW", "599"},
        {"USB , 300 , 2700 , 100", "USB", "59"},
        {"CW-R , 400 , 1000 , 100", "CW-", "59"},
        {"FSK-R , 0 , 0 , 5", "FSK", "59"},
        {"", "", "59"},
    };
    for (const auto& c : cases) {
        const ModeItem m = parseModeItem(c.item);
        EXPECT_EQ(m.mode, c.mode) << c.item;
        EXPECT_EQ(m.report, c.report) << c.item;
    }
}

TEST(UtcClock, OffsetAcrossMidnight) {
    const QDateTime local(QDate(2014, 3, 14), QTime(20, 30), Qt::LocalTime);
    // The offset is added to local time: 20:30 plus 6 hours is 02:30 on the next day, so the
    // status text must show the 15th.
    const QDateTime utc = utcMoment(local, 6);
    EXPECT_EQ(clockText(utc), "02:30");
    EXPECT_EQ(statusClockText(utc), "03/15/2014    02:30");
    // With a negative offset the date moves back: 01:10 less 2 hours is 23:10 on the 14th.
    EXPECT_EQ(statusClockText(utcMoment(QDateTime(QDate(2014, 3, 15), QTime(1, 10)), -2)), "03/14/2014    23:10");
}

// "Cnfm Log" rides on a ninth line: files of eight lines (written before
// it) read as off, the first eight lines keep their places, and the two
// words go both ways.
TEST(ConfigLogFile, CnfmLogOnTheNinthLine) {
    const QStringList eight{"N0CALL", "1111", "35.5", "-97.5", "6", "AUTODXNO", "mylog.cds", "Full Screen"};
    // Only the word CNFMLOGYES turns the switch on, and a trailing space does no harm. An empty or
    // different ninth line reads as off.
    const struct {
        QStringList lines;
        bool on;
    } cases[] = {{eight, false},
                 {eight + QStringList{"CNFMLOGYES"}, true},
                 {eight + QStringList{"CNFMLOGYES "}, true},
                 {eight + QStringList{"CNFMLOGNO"}, false},
                 {eight + QStringList{""}, false},
                 {eight + QStringList{"yes"}, false},
                 {{"N0CALL"}, false}};
    for (const auto& c : cases) {
        const ConfigLog read = ConfigLog::fromLines(c.lines);
        EXPECT_EQ(read.logAtOnce, c.on) << c.lines.join('|').toStdString();
        const QStringList written = read.toLines();
        // Nine lines are written however few were read, so even the single-line case is filled up.
        ASSERT_EQ(written.size(), 9);
        EXPECT_EQ(written.at(8), c.on ? "CNFMLOGYES" : "CNFMLOGNO");
        EXPECT_EQ(ConfigLog::fromLines(written).logAtOnce, c.on);
        // Shorter input has no eight lines of its own to compare with.
        if (c.lines.size() >= 8) EXPECT_EQ(written.mid(0, 8), eight);
    }
}

TEST(ConfigLogFile, LinesAndOffsetFallback) {
    ConfigLog c = ConfigLog::fromLines({"N0CALL", "1111", "35.5", "-97.5", "6", "AUTODXNO", "mylog.cds", "Full Screen", "extra"});
    EXPECT_EQ(c.toLines().size(), 9);
    EXPECT_FALSE(c.logAtOnce);  // a ninth line that is not the switch's word
    // 99 is no accepted offset, so a missing value cannot pass for the expected one.
    EXPECT_EQ(c.offsetHours().value_or(99), 6);
    EXPECT_FALSE(c.autoDxOn());
    EXPECT_TRUE(c.fullScreen());
    EXPECT_EQ(c.logbook, "mylog.cds");

    c = ConfigLog::fromLines({"N0CALL"});
    EXPECT_EQ(c.toLines().size(), 9);
    EXPECT_FALSE(c.offsetHours());
    EXPECT_FALSE(c.fullScreen());
    // An offset must be a whole number of hours within range. Words, fractions, an empty text and
    // 13 either way give no value.
    for (const char* bad : {"six", "13", "-13", "", "2.5"}) {
        c.utcOffset = bad;
        EXPECT_FALSE(c.offsetHours()) << bad;
    }
    // A leading space is tolerated.
    c.utcOffset = " -2";
    EXPECT_EQ(c.offsetHours().value_or(99), -2);
}

#include "CT.h"
#include "ReferenceTables.h"
#include "UCTYSupport.h"

#include <QSet>

TEST(ReferenceTables, StatesAndDxccEntities) {
    const auto& states = stateReferenceRows();
    ASSERT_EQ(states.size(), 50u);
    QSet<QString> seen;
    for (const auto& s : states) {
        EXPECT_EQ(s.state.size(), 2);
        seen.insert(s.state);
    }
    // The set drops duplicates, so 50 left means that no state is listed twice.
    EXPECT_EQ(seen.size(), 50);
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end(), [](auto& a, auto& b) { return a.state < b.state; }));

    zent::CountryTable t;
    t.loadText("Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
               "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
               "Turks & Caicos Islands:   08:  11:  NA:   21.77:    71.75:     5.0:  VP5:\n"
               "    VP5,VQ5;\n"
               "European Russia:          16:  29:  EU:   53.65:   -41.37:    -4.0:  *UA:\n"
               "    R,U;\n"
               "British Virgin Islands:   08:  11:  NA:   18.33:    64.75:     4.0:  VP2V:\n"
               "    VP2V;\n"
               "Anguilla:                 08:  11:  NA:   18.23:    63.00:     4.0:  VP2E:\n"
               "    VP2E;\n");
    // Five entities go in and four come out: the one whose prefix starts with an asterisk is left
    // out. The rows are ordered by prefix, so VP5 comes last although it was second in the text.
    const auto dxcc = dxccReferenceRows(t);
    ASSERT_EQ(dxcc.size(), 4u);
    EXPECT_EQ(dxcc[0].prefix, "DL");
    EXPECT_EQ(dxcc[1].prefix, "VP2E"); // whole prefixes: VP2E and VP2V stay apart
    EXPECT_EQ(dxcc[2].prefix, "VP2V");
    EXPECT_EQ(dxcc[3].name, "Turks & Caicos Islands");
    EXPECT_EQ(dxcc[0].cqZone, "14");
}

TEST(ReferenceTables, DxccRowsKeepNamesWithCommasAndApostrophes) {
    zent::CountryTable t;
    t.loadText("Juan de Nova, Europa:     39:  53:  AF:  -17.05:   -42.72:    -3.0:  FT/j:\n"
               "    FT/J,FT/E;\n"
               "Cote d'Ivoire:            35:  46:  AF:    7.58:     5.80:     0.0:  TU:\n"
               "    TU;\n");
    // A comma in a name must not be taken for a separator, or the fields after it would shift. For
    // the first entity the continent would then no longer be AF.
    const auto dxcc = dxccReferenceRows(t);
    ASSERT_EQ(dxcc.size(), 2u);
    // The prefix keeps its lower-case letter, although the list below it has FT/J.
    EXPECT_EQ(dxcc[0].prefix, "FT/j");
    EXPECT_EQ(dxcc[0].name, "Juan de Nova, Europa");
    EXPECT_EQ(dxcc[0].continent, "AF");
    EXPECT_EQ(dxcc[1].prefix, "TU");
    EXPECT_EQ(dxcc[1].name, "Cote d'Ivoire");

    // The whole country file, where one is installed: no prefix is a number.
    const QString cty = QString::fromStdString(zent::DefaultCtyPath(std::string()));
    zent::CountryTable all;
    // The literal cases above have already run by now; a machine without the file only misses the
    // check of the full list.
    if (cty.isEmpty() || !all.load(cty.toStdString())) GTEST_SKIP() << "no cty.dat installed";
    const auto rows = dxccReferenceRows(all);
    EXPECT_GT(rows.size(), 300u);
    bool ivoryCoast = false;
    for (const auto& r : rows) {
        bool isNumber = false;
        // A prefix that reads as a number would show that a zone or coordinate had slipped into
        // its column.
        r.prefix.toDouble(&isNumber);
        EXPECT_FALSE(isNumber) << r.prefix.toStdString() << " " << r.name.toStdString();
        ivoryCoast = ivoryCoast || r.name == "Cote d'Ivoire";
    }
    EXPECT_TRUE(ivoryCoast);
}
