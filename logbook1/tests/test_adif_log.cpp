// A log as ADIF text and ADIF files as new logs: the exact bytes of an
// export, the row rules of the staging grid, every real file of other
// logging programs, our own export coming back whole, and bad input.
#include "AdifLog.h"
#include "LogFolder.h"
#include "LogSchema.h"
#include "LogTable.h"
#include "TabDelimited.h"

#include "AdifSamples.h"
#include "cdx_fixture.h"
#include "dbf_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <random>
#include <set>

using namespace zent::dbf;
using namespace zent::log1;
using namespace log1test;

namespace {

using Fields = std::vector<std::pair<const char*, TFieldValue>>;

// Append opens a new record, the values go in by field name, and Post writes it. A field left out
// of the list is not set here, which the fixture uses to get contacts without a date, band or
// frequency.
void Add(TZedirizDataSet& ds, const Fields& fields) {
    ds.Append();
    for (const auto& [name, value] : fields) ds.SetFieldValue(name, value);
    ds.Post();
}

// Four contacts, the second marked deleted: a full one with Windows-1252
// text, one with no frequency, one with neither frequency nor band, and one
// without a date.
void MakeFixtureLog(TZedirizDataSet& ds) {
    // ASSERT_TRUE in this helper returns from the helper alone, so after a failed Create the
    // calling test still runs on and reports further failures of its own.
    LogTable log(ds);
    ASSERT_TRUE(log.Create("fixture.dbf", nullptr));
    // The name holds one byte F6 for its second letter; the escape ends there because r is no
    // hexadecimal digit. That makes the name four bytes, the length the export has to state. The
    // QTH is exactly 20 characters long.
    Add(ds, {{"DATE", TDateValue{2024, 1, 15}}, {"TIME", std::string("07:05")}, {"NUMBER", 1.0},
             {"STATION", std::string("QQ1XY")}, {"BAND", 20.0}, {"QTH", std::string("Fed. Rep. of Germany")},
             {"NRSENT", 599.0}, {"NRRCVD", 579.0}, {"SPARE1", std::string("J\xF6rg")}, {"MODE", std::string("CW")},
             {"PREFIX", std::string("DL")}, {"CQZONE", std::string("14")}, {"ITUZONE", std::string("28")},
             {"TENTEN", 1234.0}, {"QSLS", std::string("Y")}, {"QSLR", std::string("N")},
             {"CITY", std::string("Berlin")}, {"REMARK", std::string("good signals")},
             {"FREQ", std::string("14.070")}, {"OPERATR", std::string("N0CALL")}, {"TXPWR", std::string("100")},
             {"GRIDSQR", std::string("JO62")}});
    // This contact is deleted below. It has a frequency and a serial number of its own, so if the
    // export let it through, a record with STX 2 would show between 1 and 3.
    Add(ds, {{"DATE", TDateValue{2024, 1, 15}}, {"TIME", std::string("08:00")}, {"NUMBER", 2.0},
             {"STATION", std::string("GONE")}, {"FREQ", std::string("7.010")}});
    // With FREQ unset the exported band has to come from the BAND number: 40.0 leaves as 40M,
    // while the FREQ tag stays with length 0.
    Add(ds, {{"DATE", TDateValue{2024, 1, 16}}, {"TIME", std::string("23:59")}, {"NUMBER", 3.0},
             {"STATION", std::string("QQ2AB")}, {"BAND", 40.0}, {"NRSENT", 59.0}, {"NRRCVD", 57.0},
             {"MODE", std::string("SSB")}, {"STATE", std::string("OK")}, {"COUNTY", std::string("Tulsa")},
             {"CONTEST", std::string("QSO-PARTY")}, {"IOTA", std::string("EU-005")}});
    Add(ds, {{"TIME", std::string("12:00")}, {"NUMBER", 4.0}, {"STATION", std::string("QQ3CD")}});
    // The record to delete is found by position: First stands on QQ1XY and Next on GONE. A contact
    // added ahead of these two would move the deletion to another record. The table is then closed
    // and opened again, so callers get an open data set.
    ds.First();
    ds.Next();
    ds.Delete();
    ds.Close();
    ds.Open();
}

// The number in a tag counts the bytes of its value. An unset text keeps its tag with length 0 and
// an unset report or ten-ten number leaves as 0, but a missing date or band drops the whole tag:
// the third record has neither QSO_DATE nor BAND. STX runs 1, 3, 4 because the deleted contact is
// left out.
const char kGolden[] =
    "QORlog Version 1.01\r\n"
    "Written by ZENT Log, the logbook of the ZENT station suite\r\n"
    "ADIF_VER:4>1.00\r\n"
    "<EOH>\r\n"
    "<STX:1>1<QSO_DATE:8>20240115<TIME_ON:4>0705<CALL:5>QQ1XY<RST_SENT:3>599<RST_RCVD:3>579<FREQ:6>14.070"
    "<MODE:2>CW<QTH:20>Fed. Rep. of Germany<NAME:4>J\xF6rg<CITY:6>Berlin<BAND:3>20M<STATE:0><DXBPFX:2>DL<CQZ:2>14<ITUZ:2>28"
    "<TEN_TEN:4>1234<QSL_SENT:1>Y<QSL_RCVD:1>N<COMMENT:12>good signals<CNTY:0><CONTEST_ID:0><GRIDSQUARE:4>JO62"
    "<IOTA:0><TX_PWR:3>100<OPERATOR:6>N0CALL\r\n<EOR>\r\n"
    "<STX:1>3<QSO_DATE:8>20240116<TIME_ON:4>2359<CALL:5>QQ2AB<RST_SENT:2>59<RST_RCVD:2>57<FREQ:0>"
    "<MODE:3>SSB<QTH:0><NAME:0><CITY:0><BAND:3>40M<STATE:2>OK<DXBPFX:0><CQZ:0><ITUZ:0>"
    "<TEN_TEN:1>0<QSL_SENT:0><QSL_RCVD:0><COMMENT:0><CNTY:5>Tulsa<CONTEST_ID:9>QSO-PARTY<GRIDSQUARE:0>"
    "<IOTA:6>EU-005<TX_PWR:0><OPERATOR:0>\r\n<EOR>\r\n"
    "<STX:1>4<TIME_ON:4>1200<CALL:5>QQ3CD<RST_SENT:1>0<RST_RCVD:1>0<FREQ:0>"
    "<MODE:0><QTH:0><NAME:0><CITY:0><STATE:0><DXBPFX:0><CQZ:0><ITUZ:0>"
    "<TEN_TEN:1>0<QSL_SENT:0><QSL_RCVD:0><COMMENT:0><CNTY:0><CONTEST_ID:0><GRIDSQUARE:0>"
    "<IOTA:0><TX_PWR:0><OPERATOR:0>\r\n<EOR>\r\n";

// Stages, converts and writes `bytes` as the log `name`; the problem or failure text, empty on success.
std::string Import(TZedirizDataSet& ds, const QByteArray& bytes, const std::string& name, bool xmlog = false,
                   const std::vector<QStringList>* countries = nullptr, int* replaced = nullptr) {
    // Three stages run in order, and the first that fails ends the import with its text. Parsing
    // and conversion come before WriteNewLog, so a file refused by either of them reaches no table
    // code.
    const StagedAdif staged = StageAdif(bytes, QStringLiteral("in.adi"), xmlog);
    if (!staged.problem.isEmpty()) return staged.problem.toStdString();
    const StagingConversion c = ConvertStaging(staged.rows, countries);
    // failedRow counts from 1 and 0 means that no row failed, so it serves as the condition and as
    // the number shown.
    if (c.failedRow) return "row " + std::to_string(c.failedRow) + ": " + c.failure.toStdString();
    if (replaced) *replaced = c.replaced;
    std::string error;
    // WriteNewLog leaves ds set to the new log but the records still have to be opened for
    // reading, so Open follows on success. A test that already has ds open closes it before it
    // calls Import.
    if (!WriteNewLog(ds, {}, name, c.records, nullptr, &error)) return error;
    ds.Open();
    return {};
}

// Copies the records in the order the cursor meets them, with values in field order, so FieldIndex
// gives the position inside a row. The cursor is left at the end, and a test that reads fields
// afterwards calls First again.
std::vector<std::vector<TFieldValue>> Records(TZedirizDataSet& ds) {
    std::vector<std::vector<TFieldValue>> out;
    for (ds.First(); !ds.Eof() && !ds.IsEmpty(); ds.Next()) {
        std::vector<TFieldValue> r;
        for (int i = 0; i < int(ds.FieldDefs().size()); ++i) r.push_back(ds.FieldValue(i));
        out.push_back(r);
    }
    return out;
}

// The folder is declared before ds, so it is made current before the data set exists and is given
// up after the data set is destroyed. The relative file names in these tests depend on that order.
class AdifLogTest : public ::testing::Test {
protected:
    LogFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    TZedirizDataSet ds;
};

}  // namespace

TEST_F(AdifLogTest, ExportIsByteForByteTheGoldenFile) {
    MakeFixtureLog(ds);
    EXPECT_EQ(std::string(kGolden), LogToAdif(ds));
}

// A time typed into the log grid without its colon still leaves as hhmm,
// so the file reads back instead of stopping at a three-digit time.
TEST_F(AdifLogTest, ExportTakesOnlyTheColonOutOfTheTime) {
    LogTable log(ds);
    ASSERT_TRUE(log.Create("times.dbf", nullptr));
    // Four digits must be left once the colon is gone: 07:05 becomes 0705, but 9:30 would become
    // 930 and therefore keeps its colon. The < that ends each pattern pins the end of the value,
    // so a longer one would not match.
    for (const char* t : {"07:05", "1234", "", "9:30"}) Add(ds, {{"STATION", std::string("QQ1XY")}, {"TIME", std::string(t)}});
    const std::string text = LogToAdif(ds);
    for (const char* want : {"<TIME_ON:4>0705<", "<TIME_ON:4>1234<", "<TIME_ON:0><", "<TIME_ON:4>9:30<"})
        EXPECT_NE(std::string::npos, text.find(want)) << want;
}

TEST(AdifExport, BandNumbersAndFileNames) {
    struct Band {
        const char* freq;
        double metres;
        const char* want;
    };
    // A frequency outranks the metres, so 14.000 with 40 metres gives 20M, and both band edges,
    // 14.000 and 14.350, belong to the band. The metres count only when the frequency is empty:
    // abc with 7 metres gives no band, and neither does 15.000, which lies outside the bands.
    for (const Band& b : {Band{"14.070", 0, "20M"}, Band{"14.000", 40, "20M"}, Band{"14.350", 0, "20M"},
                          Band{"146.52", 0, "2M"}, Band{"", 40, "40M"}, Band{"", 0, ""}, Band{"15.000", 0, ""},
                          Band{"abc", 7, ""}, Band{"", 160, "160M"}})
        EXPECT_EQ(b.want, AdifBandOf(b.freq, b.metres)) << b.freq << " " << b.metres;
    EXPECT_EQ("599", NumberText(599.0));
    EXPECT_EQ("12.5", NumberText(12.5));
    // Negative zero compares equal to zero but would print with a sign in plain formatting; the
    // log text must be a bare 0.
    EXPECT_EQ("0", NumberText(-0.0));
    // The flag starts as true, so the first check proves that AdifExportName clears it and does
    // not just leave it alone. The ten letters of expedition are then cut to the eight of
    // expediti, which sets it again.
    bool cut = true;
    EXPECT_EQ(QStringLiteral("portable.adi"), AdifExportName(QStringLiteral("portable.dbf"), false, &cut));
    EXPECT_FALSE(cut);
    EXPECT_EQ(QStringLiteral("expediti.txt"), AdifExportName(QStringLiteral("expedition.dbf"), true, &cut));
    EXPECT_TRUE(cut);
}

TEST(AdifStaging, RowRules) {
    // The first record gathers the spellings to be accepted: tags in lower case, a type letter
    // after the length, PFX for the prefix and TEN-TEN with a hyphen. The spaces between fields
    // lie beyond the stated lengths and so belong to no value. The second record leaves most
    // fields out to show the defaults.
    const QByteArray text =
        "header <eoh>\n"
        "<CALL:6>QQ1XY/ <comment:12>good signals <QSO_DATE:8:D>20240101 <TIME_ON:6>070512 <BAND:3>20M "
        "<RST_SENT:3>5/9 <RST_RCVD:3>??? <STX:3>017 <freq:6>14.070 <PFX:2>QQ <TEN-TEN:4>1234 <eor>\n"
        "<CALL:4>QQ2B <BAND:4>70CM <RST_RCVD:0> <DXBPFX:2>K1 <Comment:100>" +
        QByteArray(100, 'x') + " <eor>\n";
    const StagedAdif s = StageAdif(text, QStringLiteral("t.adi"), false);
    ASSERT_TRUE(s.problem.isEmpty()) << s.problem.toStdString();
    ASSERT_EQ(2u, s.rows.size());
    const StagingRow& a = s.rows[0];
    EXPECT_EQ(QStringLiteral("QQ1XY/"), a[sCall]);
    EXPECT_EQ(QStringLiteral("good signals"), a[sComment]);
    EXPECT_EQ(QStringLiteral("20240101"), a[sDate]);
    // The six digits 070512 lose their seconds, as the log holds hours and minutes.
    EXPECT_EQ(QStringLiteral("0705"), a[sTime]);
    EXPECT_EQ(QStringLiteral("20"), a[sBand]);
    EXPECT_EQ(QStringLiteral("59"), a[sRstSent]);
    // A report of question marks becomes 11, while the text as received is kept beside it in
    // sRawReport.
    EXPECT_EQ(QStringLiteral("11"), a[sRstRcvd]);
    EXPECT_EQ(QStringLiteral("???"), a[sRawReport]);
    EXPECT_EQ(QStringLiteral("017"), a[sStx]);
    EXPECT_EQ(QStringLiteral("14.070"), a[sFreq]);
    EXPECT_EQ(QStringLiteral("QQ"), a[sPrefix]);
    EXPECT_EQ(QStringLiteral("1234"), a[sTenTen]);
    const StagingRow& b = s.rows[1];
    // No date of its own stays without one, so a date-less contact comes back date-less.
    EXPECT_EQ(QString(), b[sDate]);
    EXPECT_EQ(QString(), b[sTime]);
    // The last character of the band is dropped without a look at the unit. 20M becomes 20, but
    // 70CM becomes 70C, which is no number and turns into 0 in the conversion below.
    EXPECT_EQ(QStringLiteral("70C"), b[sBand]);
    // A missing report and an empty one differ: RST_SENT does not occur in this record and gives
    // 1, while RST_RCVD is there with length 0 and gives 22.
    EXPECT_EQ(QStringLiteral("1"), b[sRstSent]);
    EXPECT_EQ(QStringLiteral("22"), b[sRstRcvd]);
    EXPECT_EQ(QStringLiteral("0"), b[sStx]);
    EXPECT_EQ(QStringLiteral("K1"), b[sPrefix]);
    EXPECT_EQ(QString(100, QLatin1Char('x')), b[sComment]);

    const StagingConversion c = ConvertStaging(s.rows, nullptr);
    ASSERT_EQ(0, c.failedRow) << c.failure.toStdString();
    // A converted record is indexed by the log's field order, not by the staging column names: 2
    // is NUMBER, 3 is STATION and 4 is BAND. The serial 017 becomes the number 17.
    EXPECT_EQ(TFieldValue(17.0), c.records[0][2]);   // NUMBER
    EXPECT_EQ(TFieldValue(20.0), c.records[0][4]);   // BAND
    EXPECT_EQ(TFieldValue(0.0), c.records[1][2]);    // no serial: "0"
    EXPECT_EQ(TFieldValue(0.0), c.records[1][4]);    // 70C is no number of metres
}

TEST(AdifStaging, ReportCleaning) {
    // Other characters are dropped and digits stay, so 5/9 gives 59 and 5NN gives 5. A minus sign
    // in front of digits is kept for reports such as -10. Two or more characters without a digit
    // give 11, a lone minus gives an empty text, and an empty report gives 22.
    const std::pair<const char*, const char*> cases[] = {
        {"5/9", "59"}, {"???", "11"}, {"??", "11"}, {"-", ""}, {"--", "11"}, {"", "22"}, {"5NN", "5"},
        {"59\\", "59"}, {"-10", "-10"}, {"599", "599"}, {"-05", "-05"}};
    for (const auto& [in, want] : cases) EXPECT_EQ(QString::fromLatin1(want), CleanReport(QString::fromLatin1(in))) << in;
}

TEST(AdifStaging, BadRowsAreNamedAndNothingIsConverted) {
    std::vector<StagingRow> rows(3);
    for (auto& r : rows) {
        r[sDate] = QStringLiteral("20240101");
        r[sTime] = QStringLiteral("1200");
    }
    struct Case {
        int column;
        const char* value;
        const char* why;
    };
    // The values fail for different reasons: month 13, a date of seven digits, minute 60, and a
    // time that has four characters but not four digits.
    for (const Case& c : {Case{sDate, "20241301", "date"}, Case{sDate, "2024011", "date"},
                          Case{sTime, "2460", "time"}, Case{sTime, "12:0", "time"}}) {
        // A fresh copy per case keeps an earlier bad value from being the one that is reported.
        // The faulty row has index 1 and is named as row 2, and the good row before it yields no
        // record either.
        auto bad = rows;
        bad[1][c.column] = QString::fromLatin1(c.value);
        const StagingConversion out = ConvertStaging(bad, nullptr);
        EXPECT_EQ(2, out.failedRow) << c.value;
        EXPECT_TRUE(out.records.empty());
        EXPECT_TRUE(out.failure.contains(QLatin1String(c.why))) << out.failure.toStdString();
    }
}

TEST_F(AdifLogTest, BadFilesCreateNoLog) {
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0", 12), "binary"},
        {QByteArray(), "no ADIF records"},
        {QByteArray("<EOH>\r\n"), "no ADIF records"},
        {QByteArray("<EOH><CALL:5>QQ1XY<EOR><CALL:5>QQ2"), "cut short"},
        {QByteArray("<EOH><CALL:5>QQ1XY<EOR><CALL:9>QQ2"), "cut short"},
    };
    for (const auto& [bytes, why] : cases) {
        const std::string problem = Import(ds, bytes, "bad.dbf");
        EXPECT_NE(std::string::npos, problem.find(why)) << problem;
    }
    // An empty folder rules out a leftover index or temporary file as well as a log.
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(AdifLogTest, OurExportComesBackWhole) {
    MakeFixtureLog(ds);
    const std::string text = LogToAdif(ds);
    const auto before = Records(ds);
    // Import builds and opens the new log through the same data set, so the fixture log is closed
    // first. Its values are already copied into before.
    ds.Close();
    ASSERT_EQ("", Import(ds, QByteArray::fromStdString(text), "again.dbf"));
    const auto after = Records(ds);
    // Both sides must hold three records. The fixture has four, so this also needs the deleted
    // contact to be passed over both in reading and in the export.
    ASSERT_EQ(before.size(), after.size());
    const int city = ds.FieldIndex("CITY"), rst = ds.FieldIndex("RST");
    for (std::size_t r = 0; r < before.size(); ++r)
        for (int f = 0; f < int(before[r].size()); ++f) {
            if (f == rst) continue;  // not exported
            // The values are variants, so equality covers the kind as well as the content: a date
            // that was unset must come back unset and not as an empty text.
            EXPECT_EQ(before[r][std::size_t(f)], after[r][std::size_t(f)])
                << "record " << r << " field " << ds.FieldDefs()[std::size_t(f)].Name;
        }
    // The loop would also be content with a CITY that is blank on both sides, so one known value
    // is checked by itself.
    EXPECT_EQ(TFieldValue(std::string("Berlin")), after[0][std::size_t(city)]);
}

// FT8 reports are negative, and a QTH fills its whole field.
TEST_F(AdifLogTest, NegativeReportsCityAndAFullQthComeBack) {
    {
        LogTable log(ds);
        ASSERT_TRUE(log.Create("ft8.dbf", nullptr));
        // The QTH is cut to 20 characters, the full width meant by this test, so a loss at either
        // end of the field would show. The two reports need their sign counted in the tag length,
        // as in RST_SENT:3 for -10.
        Add(ds, {{"DATE", TDateValue{2024, 2, 1}}, {"TIME", std::string("10:00")}, {"NUMBER", 1.0},
                 {"STATION", std::string("QQ1XY")}, {"BAND", 20.0}, {"QTH", std::string("United States of Ame")},
                 {"NRSENT", -10.0}, {"NRRCVD", -12.0}, {"MODE", std::string("FT8")},
                 {"CITY", std::string("NEWINGTON")}, {"FREQ", std::string("14.074")}});
    }
    const std::string text = LogToAdif(ds);
    EXPECT_NE(std::string::npos, text.find("<RST_SENT:3>-10<RST_RCVD:3>-12")) << text;
    EXPECT_NE(std::string::npos, text.find("<CITY:9>NEWINGTON")) << text;
    const auto before = Records(ds);
    ds.Close();
    ASSERT_EQ("", Import(ds, QByteArray::fromStdString(text), "again.dbf"));
    const auto after = Records(ds);
    ASSERT_EQ(1u, after.size());
    for (const char* field : {"NRSENT", "NRRCVD", "QTH", "CITY", "MODE"}) {
        const auto f = std::size_t(ds.FieldIndex(field));
        EXPECT_EQ(before[0][f], after[0][f]) << field;
    }
}

TEST_F(AdifLogTest, AnUnterminatedLastRecordIsImportedAndSaid) {
    // The last value is complete and just the end marker is missing, so the record is kept with a
    // notice. That differs from a file that ends inside a value, which is refused as cut short.
    // The line break after 40M lies beyond the stated length of three and stays out of the band.
    const StagedAdif staged =
        StageAdif("<EOH><CALL:5>QQ1XY<BAND:3>20M<EOR>\r\n<CALL:6>SP9STL<BAND:3>40M\r\n", QStringLiteral("in.adi"), false);
    EXPECT_TRUE(staged.problem.isEmpty()) << staged.problem.toStdString();
    ASSERT_EQ(2u, staged.rows.size());
    EXPECT_EQ(QStringLiteral("SP9STL"), staged.rows[1][sCall]);
    EXPECT_EQ(QStringLiteral("40"), staged.rows[1][sBand]);
    EXPECT_TRUE(staged.notice.contains(QLatin1String("ended without <eor>"))) << staged.notice.toStdString();
    EXPECT_EQ("", Import(ds, "<EOH><CALL:6>SP9STL<BAND:3>40M", "one.dbf"));  // a file of that record alone
    EXPECT_EQ(1u, Records(ds).size());
}

TEST_F(AdifLogTest, RecordsWithoutACallAreSkippedAndCounted) {
    // The first record has a call tag with a negative length and the last has no call tag; both
    // count as having no call. They are reported in the notice and not as a problem, since one
    // usable contact remains.
    const StagedAdif staged = StageAdif("<EOH><CALL:-1>X<QSO_DATE:8>20240101<EOR><CALL:5>QQ1XY<EOR><NAME:3>BOB<EOR>",
                                        QStringLiteral("in.adi"), false);
    ASSERT_EQ(1u, staged.rows.size());
    EXPECT_EQ(QStringLiteral("QQ1XY"), staged.rows[0][sCall]);
    EXPECT_EQ(2, staged.skippedNoCall);
    EXPECT_TRUE(staged.notice.contains(QLatin1String("2 record(s) without a call were skipped")));
    // Nothing but records without a call: nothing to import, and why.
    EXPECT_NE(std::string::npos, Import(ds, "<EOH><CALL:0><EOR>", "none.dbf").find("without a call"));
}

TEST(AdifStaging, StagedRowsOfTheTableLogTakeEntityAndZonesFromTheCall) {
    std::vector<StagingRow> rows(3);
    rows[0][sCall] = "QQ1XY";
    rows[1][sCall] = "QQ2AB";
    rows[1][sQth] = "Texas";
    rows[1][sCqz] = "4";
    rows[2][sCall] = "ZZ9ZZ";
    // The lookup knows calls that begin with QQ and returns nothing for others. Filling works cell
    // by cell: the second row keeps its Texas and its CQ zone 4 yet still receives ITU zone 28,
    // and the unknown ZZ9ZZ keeps an empty QTH.
    FillEntitiesFromCalls(rows, [](const QString& call) -> std::optional<CallEntity> {
        if (call.startsWith("QQ")) return CallEntity{"SOMEWHERE", "QQ", "14", "28"};
        return std::nullopt;
    });
    EXPECT_EQ(QStringLiteral("SOMEWHERE"), rows[0][sQth]);
    EXPECT_EQ(QStringLiteral("QQ"), rows[0][sPrefix]);
    EXPECT_EQ(QStringLiteral("14"), rows[0][sCqz]);
    EXPECT_EQ(QStringLiteral("28"), rows[0][sItuz]);
    EXPECT_EQ(QStringLiteral("Texas"), rows[1][sQth]);  // the file's own values stand
    EXPECT_EQ(QStringLiteral("4"), rows[1][sCqz]);
    EXPECT_EQ(QStringLiteral("28"), rows[1][sItuz]);
    EXPECT_TRUE(rows[2][sQth].isEmpty());
}

TEST_F(AdifLogTest, TextOutsideTheLogsCodePageIsReplacedAndCounted) {
    // The text opens with the UTF-8 byte order mark. The lengths count UTF-8 bytes, not
    // characters: NAME:4 covers three letters, the last of two bytes, and QTH:6 covers two
    // characters of three bytes each.
    const QByteArray utf8 = "\xEF\xBB\xBF<EOH><CALL:5>QQ1XY<NAME:4>Zo\xC3\xAB<QTH:6>\xE6\x9D\xB1\xE4\xBA\xAC<EOR>";
    int replaced = 0;
    ASSERT_EQ("", Import(ds, utf8, "text.dbf", false, nullptr, &replaced));
    ds.First();
    EXPECT_EQ(TFieldValue(std::string("Zo\xEB")), ds.FieldValue("SPARE1"));  // Windows-1252 in memory
    // One question mark stands for a whole character, so six bytes become two marks and the count
    // is 2. The name adds nothing to it, because its last letter has a place in Windows-1252.
    EXPECT_EQ(TFieldValue(std::string("??")), ds.FieldValue("QTH"));
    EXPECT_EQ(2, replaced);
}

TEST_F(AdifLogTest, XmlogNumbersBecomeCountriesFromTheShippedList) {
    const auto rows = radiotools::ProcessTabDelimitedFile(QStringLiteral(ZENT_LOG1_DATA "/countrycodes2.txt"));
    ASSERT_TRUE(rows);
    // In an XMLOG file the DXCC number decides the country and the QTH text moves to CITY. A
    // number that is not in the list, here 999, gives the country unknown and keeps the number
    // itself as the prefix. A null pointer in the table below stands for a field expected to be
    // blank.
    const QByteArray text = "<EOH><CALL:4>VE3A<DXCC:1>1<QTH:7>Toronto<EOR><CALL:4>QQ9Z<DXCC:3>999<EOR>"
                            "<CALL:4>DL1A<DXCC:3>230<EOR>";
    ASSERT_EQ("", Import(ds, text, "xmlog.dbf", true, &*rows));
    struct Want {
        const char *qth, *prefix, *cq, *itu, *city;
    };
    const Want want[] = {{"Canada", "VE", "5", "9", "Toronto"},
                         {"unknown", "999", nullptr, nullptr, nullptr},
                         {"Fed. Rep. of Germany", "DL", "14", "28", nullptr}};
    ds.First();
    for (const Want& w : want) {
        auto text = [&](const char* f) {
            const TFieldValue v = ds.FieldValue(f);
            // std::get throws when the variant holds something else, so an unset field is turned
            // into an empty text before the comparison.
            return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
        };
        EXPECT_EQ(w.qth, text("QTH"));
        EXPECT_EQ(w.prefix, text("PREFIX"));
        EXPECT_EQ(w.cq ? w.cq : "", text("CQZONE"));
        EXPECT_EQ(w.itu ? w.itu : "", text("ITUZONE"));
        EXPECT_EQ(w.city ? w.city : "", text("CITY"));
        ds.Next();
    }
    // Every row of the shipped list has its six cells and a unique number.
    std::set<QString> numbers;
    // Row 0 holds the column headings and is skipped. The size is asserted before cell 5, the DXCC
    // number, is read. insert reports false for a number seen before, which would leave the lookup
    // with two countries to choose from.
    for (std::size_t r = 1; r < rows->size(); ++r) {
        ASSERT_EQ(6, (*rows)[r].size()) << (*rows)[r].join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(numbers.insert((*rows)[r][5]).second);
    }
}

TEST_F(AdifLogTest, EveryRealFileImportsWithItsFirstAndLastContact) {
    namespace s = zent::adif::testing;
    if (!s::haveSamples()) GTEST_SKIP() << "the real ADIF files are not here";
    // Shell returns error output too, so an empty result means that Python started and found the
    // module. A missing interpreter leaves an error text and turns the second reader off without
    // failing the test.
    const bool dbfread = Shell("/usr/bin/python3 -c 'import dbfread'").empty();
    for (const s::Sample& sample : s::samples()) {
        SCOPED_TRACE(sample.file);
        const std::string name = "real.dbf";
        ASSERT_EQ("", Import(ds, QByteArray::fromStdString(s::readSample(sample.file)), name));
        ASSERT_EQ(int(sample.records), ds.RecordCount());
        // The lambda reads whatever record the cursor stands on, so First or Last has to come
        // before it. It rebuilds the sample's own spelling from the log's: the date as eight
        // digits, 1234 as 12:34, and 20M as the number 20 by dropping the last letter.
        auto check = [&](const s::Contact& c) {
            EXPECT_EQ(TFieldValue(std::string(c.call)), ds.FieldValue("STATION"));
            const auto d = std::get<TDateValue>(ds.FieldValue("DATE"));
            char date[16];
            std::snprintf(date, sizeof date, "%04d%02d%02d", d.Year, d.Month, d.Day);
            EXPECT_EQ(std::string(c.date), date);
            const std::string t(c.time);
            EXPECT_EQ(TFieldValue(t.substr(0, 2) + ":" + t.substr(2, 2)), ds.FieldValue("TIME"));
            EXPECT_EQ(TFieldValue(std::string(c.freq)), ds.FieldValue("FREQ"));
            const std::string band(c.band);
            EXPECT_EQ(TFieldValue(std::stod(band.substr(0, band.size() - 1))), ds.FieldValue("BAND"));
            EXPECT_EQ(TFieldValue(std::string(c.mode)), ds.FieldValue("MODE"));
        };
        ds.First();
        check(sample.first);
        ds.Last();
        check(sample.last);
        // The next sample is written under the same name, so the table is closed before the loop
        // goes round, and also before the Python reader opens it.
        ds.Close();
        if (dbfread)
            EXPECT_EQ(std::to_string(sample.records) + " " + sample.last.call + "\n",
                      Shell("/usr/bin/python3 -c \"import sys; from dbfread import DBF; r = list(DBF(sys.argv[1], "
                            "encoding='cp437')); print(len(r), r[-1]['STATION'])\" " + name));
    }
    // The new log's seven tags, as another reader lists them once the log is loaded.
    LogTable log(ds);
    // The loop has left the last sample in real.dbf, so the tags are compared for that one log.
    log.LoadPicked(folder.path("real.dbf"));
    ASSERT_EQ(7, ds.IndexTagCount());
    // The import checks above have already run by now; without the Perl module just the comparison
    // of the tags is left out.
    if (std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Perl XBase (libdbd-xbase-perl) is not installed";
    std::string ours, specs;
    for (int i = 1; i <= 7; ++i) {
        const std::string tag = ds.IndexTagName(i);
        // NUMBER and BAND have numeric keys and the other tags character keys. The type goes to
        // both listings, because the keys have to be decoded in the same way on each side to be
        // comparable.
        const char type = tag == "NUMBER" || tag == "BAND" ? 'N' : 'C';
        ours += dbftest::TagListing(ds.TableHandler()->TagByNumber(i), type);
        specs += " " + tag + ":" + type;
    }
    // The index takes the log's name in capitals, REAL.cdx beside real.dbf, which matters where
    // file names are case-sensitive.
    EXPECT_EQ(ours, dbftest::PerlTagListing(folder.path("REAL.cdx"), specs));
}

// ADIF puts no bound on a serial number or a report; the log's number
// fields hold 15 digits before the point: a longer one is treated like any
// other value that is no number, and the file still imports.
TEST_F(AdifLogTest, NumbersTooLongForTheLogFallBackLikeOtherNonNumbers) {
    const QByteArray text = "<EOH><CALL:4>QQ1A<STX:20>12345678901234567890<RST_SENT:16>1234567890123456"
                            "<TEN_TEN:18>000000000000001234<BAND:17>1234567890123456M<EOR>"
                            "<CALL:4>QQ2B<STX:15>999999999999999<TEN_TEN:21>999999999999999.99999<EOR>";
    ASSERT_EQ("", Import(ds, text, "long.dbf"));
    ds.First();
    EXPECT_EQ(TFieldValue(1.0), ds.FieldValue("NUMBER"));  // its row
    EXPECT_EQ(TFieldValue(11.0), ds.FieldValue("NRSENT"));
    EXPECT_EQ(TFieldValue(1234.0), ds.FieldValue("TENTEN"));  // leading zeros are no digits too many
    EXPECT_EQ(TFieldValue(0.0), ds.FieldValue("BAND"));
    ds.Next();
    // Fifteen digits are the longest number accepted, and a double still holds such a whole number
    // exactly.
    EXPECT_EQ(TFieldValue(999999999999999.0), ds.FieldValue("NUMBER"));
    EXPECT_EQ(TFieldValue(0.0), ds.FieldValue("TENTEN"));  // would round up to 16 digits
}

TEST_F(AdifLogTest, ANewLogReplacesTheOldOnlyWhenComplete) {
    // The old file is spelled in capitals and the new name in small letters, so finding the file
    // to be replaced must ignore case.
    dbftest::WriteFile("KEEP.DBF", "old bytes");
    // A record the table refuses stops the build: the old file stays, no temporary is left.
    std::vector<LogRecord> bad(1, LogRecord(kStagingColumns));
    // Position 2 is the numeric field NUMBER, so a text there is refused while the table is being
    // filled, after the build has begun.
    bad[0][2] = std::string("not a number");
    std::string error;
    EXPECT_FALSE(WriteNewLog(ds, {}, "keep.dbf", bad, nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::vector<std::string>{"KEEP.DBF"}, folder.files());
    EXPECT_EQ("old bytes", dbftest::ReadFile("KEEP.DBF"));
    // A complete one takes its place under the new spelling, with its index.
    std::vector<LogRecord> good(2, LogRecord(kStagingColumns));
    good[0][3] = std::string("QQ1XY");
    good[1][3] = std::string("QQ2AB");
    ASSERT_TRUE(WriteNewLog(ds, {}, "keep.dbf", good, nullptr, &error)) << error;
    // files sorts by byte value, which puts the capitals of KEEP.cdx ahead of keep.dbf. KEEP.DBF
    // must be gone, or the folder would hold two logs whose names differ in case alone.
    EXPECT_EQ((std::vector<std::string>{"KEEP.cdx", "keep.dbf"}), folder.files());
    ds.Open();
    EXPECT_EQ(2, ds.RecordCount());
}

// Files cut, flipped and stuffed with markup at random: each gives rows or a
// reason, never both, and the rows it gives convert or name their bad row.
TEST(AdifStaging, MangledFilesNeverCrash) {
    // The added record brings in what the golden export lacks: a band in centimetres, a country
    // number, a time with seconds, a date with a type letter, and a leap day.
    const std::string seed = std::string(kGolden) +
                             "<CALL:4>QQ2B<BAND:4>70CM<RST_RCVD:0><DXCC:3>230<TIME_ON:6>120000<QSO_DATE:8:D>20240229<EOR>";
    const char stuff[] = {'<', '>', ':', '0', '9', 'E', 'O', 'R', '\r', '\n', '\xC3', '\xFF'};
    // A fixed seed repeats the same 3000 files on each run, so the number i printed on failure is
    // enough to find the input again. Taking remainders of the raw generator values avoids the
    // library's distributions, whose results may differ between implementations.
    std::mt19937 rng(44);
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = seed;
        const int edits = 1 + int(rng() % 8);
        // A cut at position 0 empties the text, and a remainder by size zero is undefined, so the
        // edits stop as soon as nothing is left.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 4) {
            case 0: bytes[at] = char(rng()); break;
            case 1: bytes[at] = stuff[rng() % sizeof stuff]; break;
            case 2: bytes.insert(at, 1, stuff[rng() % sizeof stuff]); break;
            default: bytes.resize(at); break;
            }
        }
        for (bool xmlog : {false, true}) {
            const StagedAdif staged = StageAdif(QByteArray::fromStdString(bytes), QStringLiteral("m.adi"), xmlog);
            // The two flags must differ: no problem means that there are rows, and a problem means
            // that there are none. In the second case the conversion below gets an empty list and
            // has to return an empty one without a failed row.
            ASSERT_NE(staged.problem.isEmpty(), staged.rows.empty()) << i;
            const StagingConversion c = ConvertStaging(staged.rows, nullptr);
            ASSERT_EQ(c.failedRow == 0, c.records.size() == staged.rows.size()) << i;
        }
    }
}
