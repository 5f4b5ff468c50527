// Logbook to ADIF, ADIF to staging rows, staging rows to a new logbook: the
// pieces under the ADIF window, on small fixtures and on the real files of
// other logging programs.
#include "AdifExport.h"
#include "AdifReader.h"
#include "AdifStaging.h"
#include "LogbookStore.h"

#include "AdifSamples.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zent::log2;
using namespace zent::adif::testing;

namespace {

// A contact with every exported field filled.
TQsoRecord fullContact() {
    TQsoRecord r;
    r.DATE = QDate(2014, 3, 14);
    r.TIME = QStringLiteral("20:31");
    r.ID = 12;
    r.STATION = QStringLiteral("K5ABC");
    r.BAND = 20;
    r.QTH = QStringLiteral("United States");
    r.RST = QStringLiteral("59");
    r.NRSENT = QStringLiteral("59");
    r.NRRCVD = QStringLiteral("57");
    r.SPARE1 = QStringLiteral("BOB");
    r.MODE = QStringLiteral("USB");
    r.PREFIX = QStringLiteral("K");
    r.STATE = QStringLiteral("TX");
    r.CQZONE = QStringLiteral("4");
    r.ITUZONE = QStringLiteral("7");
    r.TENTEN = 1234;
    r.QSLS = QStringLiteral("Y");
    r.QSLR = QStringLiteral("N");
    r.CITY = QStringLiteral("Austin");
    r.REMARK = QStringLiteral("Nice <signal>");
    r.FREQ = QStringLiteral("14.205");
    r.COUNTY = QStringLiteral("Travis");
    r.CONTEST = QStringLiteral("CQWW");
    r.OPERATR = QStringLiteral("N0CALL");
    r.IOTA = QStringLiteral("NA-001");
    r.TXPWR = QStringLiteral("100");
    r.GRIDSQR = QStringLiteral("EM10");
    return r;
}

QByteArray sampleBytes(const char* file) {
    const std::string s = readSample(file);
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A logbook file holding `records`.
struct LogbookFile {
    QTemporaryDir dir;
    QString path;
    LogbookStore store;
    explicit LogbookFile(const std::vector<TQsoRecord>& records, const QString& name = QStringLiteral("mylog.cds")) {
        path = dir.filePath(name);
        EXPECT_TRUE(LogbookStore::create(path));
        EXPECT_EQ(store.open(path), LogbookStore::OpenResult::Opened);
        EXPECT_TRUE(store.appendMany(records));
    }
};

std::vector<StagingRow> stage(const QByteArray& adif, QString* problem = nullptr) {
    StagedFile f = stageAdif(adif, QStringLiteral("test.adi"), false);
    if (problem) *problem = f.problem;
    return f.rows;
}

} // namespace

TEST(AdifExport, OneContactIsOneLineInTheFixedOrder) {
    EXPECT_EQ(adifRecordOf(fullContact()),
              "<STX:2>12<QSO_DATE:8>20140314<TIME_ON:4>2031<CALL:5>K5ABC<RST_SENT:2>59<RST_RCVD:2>57"
              "<FREQ:6>14.205<MODE:3>USB<QTH:13>United States<NAME:3>BOB<CITY:6>Austin<BAND:3>20M<STATE:2>TX"
              "<DXBPFX:1>K<CQZ:1>4<ITUZ:1>7<TEN_TEN:4>1234<QSL_SENT:1>Y<QSL_RCVD:1>N<COMMENT:13>Nice <signal>"
              "<CNTY:6>Travis<CONTEST_ID:4>CQWW<GRIDSQUARE:4>EM10<IOTA:6>NA-001<TX_PWR:3>100<OPERATOR:6>N0CALL<EOR>");
}

TEST(AdifExport, EmptyFieldsBandsAndTextTheCodePageLacks) {
    struct Case {
        const char* what;
        std::function<void(TQsoRecord&)> change;
        QByteArray has, lacks;
    };
    const std::vector<Case> cases = {
        {"empty call keeps its tag", [](TQsoRecord& r) { r.STATION.clear(); }, "<CALL:0><RST_SENT:2>", {}},
        {"empty date leaves QSO_DATE out", [](TQsoRecord& r) { r.DATE = QDate(); }, "<STX:2>12<TIME_ON:4>", "QSO_DATE"},
        {"a frequency on a band edge is in the band", [](TQsoRecord& r) { r.FREQ = "14.000"; r.BAND = 40; }, "<BAND:3>20M", {}},
        {"a frequency just inside", [](TQsoRecord& r) { r.FREQ = "14.001"; }, "<BAND:3>20M", {}},
        {"no frequency: the stored band in metres", [](TQsoRecord& r) { r.FREQ.clear(); r.BAND = 40; }, "<BAND:3>40M", {}},
        {"band 0 and no frequency: no BAND", [](TQsoRecord& r) { r.FREQ.clear(); r.BAND = 0; }, "<STATE:", "<BAND:"},
        {"no band at all: no BAND", [](TQsoRecord& r) { r.FREQ = "abc"; r.BAND.reset(); }, "<FREQ:3>abc", "<BAND:"},
        {"UHF frequency", [](TQsoRecord& r) { r.FREQ = "432.1"; r.BAND = 0; }, "<BAND:4>70CM", {}},
        {"empty contact number", [](TQsoRecord& r) { r.ID.reset(); }, "<STX:0><QSO_DATE", {}},
        {"empty 10-10 number", [](TQsoRecord& r) { r.TENTEN.reset(); }, "<TEN_TEN:0><QSL_SENT", {}},
        {"Windows-1252 text counts bytes", [](TQsoRecord& r) { r.QTH = QStringLiteral("Montréal"); },
         "<QTH:8>Montr\xE9" "al<NAME", {}},
        {"characters outside the code page become ?", [](TQsoRecord& r) { r.SPARE1 = QStringLiteral("Łódź 😀"); },
         "<NAME:6>?\xF3" "d? ?<CITY", {}},
        {"blanks around text are trimmed", [](TQsoRecord& r) { r.REMARK = "  hi  "; r.STATE = " TX "; },
         "<COMMENT:2>hi<CNTY", "<STATE:4>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQsoRecord r = fullContact();
        c.change(r);
        const QByteArray line = adifRecordOf(r);
        EXPECT_TRUE(line.contains(c.has)) << line.constData();
        if (!c.lacks.isEmpty()) {
            EXPECT_FALSE(line.contains(c.lacks)) << line.constData();
        }
    }
    EXPECT_TRUE(adifRecordOf(fullContact()).contains("<TEN_TEN:4>1234<QSL"));
}

TEST(AdifExport, EmptyLogbookGivesTheHeaderOnly) {
    LogbookFile f({});
    EXPECT_EQ(adifOfLogbook(f.store, "mylog.cds"),
              "Version 1.01\r\nZENT Log II logbook mylog.cds\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n");
}

TEST(AdifExport, FileNamesAreCutToEightCharacters) {
    struct Case { const char* logbook; bool asText; const char* name; bool cut; };
    const Case cases[] = {
        {"mylog.cds", false, "mylog.adi", false},
        {"mylog.cds", true, "mylog.txt", false},
        {"contestlog12.cds", false, "contestl.adi", true},
        {"/x/y/a.b.cds", false, "a.adi", false},
        {"abcdefgh.cds", false, "abcdefgh.adi", false},
    };
    for (const Case& c : cases) {
        bool cut = !c.cut;
        EXPECT_EQ(adifExportName(c.logbook, c.asText, &cut), c.name);
        EXPECT_EQ(cut, c.cut) << c.logbook;
    }
}

TEST(AdifStaging, ItemsGoToTheirColumnsWithTheDefaultsOfMissingOnes) {
    const QByteArray file = "Made by hand\r\n<eoh>\r\n"
                            "<call:4>k1ab<band:3>40M<TEN-TEN:4>5678<Name:12:S>Jonathan Doe<DXBPFX:2>K1<eor>\r\n"
                            "<CALL:4>K2CD<QSO_DATE:8>20210310<TIME_ON:6>191512<RST_SENT:3>599<RST_RCVD:2>57"
                            "<TEN_TEN:3>123<BAND:4>70cm<FREQ:7>432.100<OPERATOR:5>n0cal<EOR>\r\n";
    QString problem;
    const auto rows = stage(file, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(rows.size(), 2u);
    const StagingRow& a = rows[0];
    EXPECT_EQ(a[sStation], "K1AB");
    EXPECT_EQ(a[sDate], "20000101");
    EXPECT_EQ(a[sTime], "0000");
    EXPECT_EQ(a[sQsoNr], "0");
    EXPECT_EQ(a[sBand], "40");
    EXPECT_EQ(a[sRst], "1");
    EXPECT_EQ(a[sNrSent], "1");
    EXPECT_EQ(a[sNrRcvd], "1");
    EXPECT_EQ(a[sTen10], "5678");
    EXPECT_EQ(a[sName], "Jonathan Doe");
    EXPECT_EQ(a[sPrefix], "K1");
    EXPECT_EQ(a[sFreq], "");
    const StagingRow& b = rows[1];
    EXPECT_EQ(b[sDate], "20210310");
    EXPECT_EQ(b[sTime], "1915");
    EXPECT_EQ(b[sNrSent], "599");
    EXPECT_EQ(b[sRst], "57");
    EXPECT_EQ(b[sNrRcvd], "57");
    EXPECT_EQ(b[sTen10], "123");
    EXPECT_EQ(b[sBand], "0");
    EXPECT_EQ(b[sOpr], "N0CAL");
    EXPECT_EQ(stagingCaptions().size(), kStagingColumns);
}

TEST(AdifStaging, TextIsDecodedAsItsWriterMeantIt) {
    struct Case { QByteArray file; QString name; };
    const Case cases[] = {
        {"<CALL:4>K1AB<NAME:9>Montr\xC3\xA9" "al<EOR>", QStringLiteral("Montréal")},
        {"<CALL:4>K1AB<NAME:8>Montr\xE9" "al<EOR>", QStringLiteral("Montréal")},
        {"<CALL:4>K1AB<NAME:5>\x80 12\xE9<EOR>", QStringLiteral("€ 12é")},
        {"<CALL:4>K1AB<NAME:5>Co\xC3\xB4t<NAME:1>x<EOR>\xC3\xA9", QStringLiteral("Coôt")},
        {"<CALL:4>K1AB<NAME:5>Ab\xC3\xB4\xC3\xA9<EOR>", QStringLiteral("Abô")}, // cut inside "é": only it is lost
        {"\xEF\xBB\xBF<CALL:4>K1AB<NAME:2>ab<EOR>", QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        const auto rows = stage(c.file);
        ASSERT_EQ(rows.size(), 1u) << c.file.constData();
        EXPECT_EQ(rows[0][sName], c.name) << c.file.constData();
    }
}

TEST(AdifStaging, BadFilesSayWhatIsWrong) {
    struct Case { QByteArray file; std::size_t rows; const char* problem; };
    const Case cases[] = {
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR<CALL:4>K1AB<EOR>", 33), 0, "binary"},
        {"Log\r\n<EOH>\r\n", 0, "holds no ADIF contacts"},
        {"", 0, "holds no ADIF contacts"},
        {"<CALL:4>K1AB<EOR><CALL:4>K2CD<EOR><CALL:4>K3", 2, "ends inside a contact: its 2 complete"},
        {"<CALL:4>K1AB<EOR><CALL:40>K2CD", 1, "ends inside a contact"},
    };
    for (const Case& c : cases) {
        QString problem;
        EXPECT_EQ(stage(c.file, &problem).size(), c.rows);
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
        EXPECT_TRUE(problem.startsWith(QLatin1String("test.adi"))) << problem.toStdString();
    }
}

TEST(AdifStaging, BandNames) {
    struct Case { const char* name; std::optional<qint64> band; };
    const Case cases[] = {{"20M", 20}, {"160m", 160}, {"2190m", 2190}, {"1.25m", 0}, {"70CM", 0}, {"6mm", 0},
                          {"20", 20},  {"0", std::nullopt}, {"20X", std::nullopt}, {"", std::nullopt}, {"3m", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(logbookBandOfName(c.name), c.band) << c.name;
}

TEST(AdifBuild, RowsBecomeContacts) {
    auto row = [] {
        StagingRow r;
        r[sDate] = "20000101";
        r[sTime] = "0000";
        r[sQsoNr] = "7";
        r[sStation] = "K1AB";
        r[sNrSent] = "59";
        r[sNrRcvd] = "59";
        r[sRst] = "59";
        r[sFreq] = "14.000";
        r[sTen10] = "0";
        return r;
    };
    struct Case {
        const char* what;
        std::function<void(StagingRow&)> change;
        std::function<void(const TQsoRecord&)> check;
    };
    const std::vector<Case> cases = {
        {"defaults of the import", [](StagingRow&) {},
         [](const TQsoRecord& r) {
             EXPECT_EQ(r.DATE, QDate(2000, 1, 1));
             EXPECT_EQ(r.TIME, "00:00");
             EXPECT_EQ(r.ID, 7);
             EXPECT_EQ(r.BAND, 20);
             EXPECT_EQ(r.TENTEN, 0);
         }},
        {"band edge 3.500 is 80 m", [](StagingRow& r) { r[sFreq] = "3.500"; }, [](const TQsoRecord& r) { EXPECT_EQ(r.BAND, 80); }},
        {"3.501 is 80 m", [](StagingRow& r) { r[sFreq] = "3.501"; }, [](const TQsoRecord& r) { EXPECT_EQ(r.BAND, 80); }},
        {"no frequency: the file's band", [](StagingRow& r) { r[sFreq] = ""; r[sBand] = "40"; },
         [](const TQsoRecord& r) { EXPECT_EQ(r.BAND, 40); }},
        {"a frequency outside every band: the file's band", [](StagingRow& r) { r[sFreq] = "11.0"; r[sBand] = "30"; },
         [](const TQsoRecord& r) { EXPECT_EQ(r.BAND, 30); }},
        {"report 59", [](StagingRow&) {},
         [](const TQsoRecord& r) { EXPECT_EQ(r.RST, "59"); EXPECT_EQ(r.NRRCVD, "59"); }},
        {"a report that is no number", [](StagingRow& r) { r[sRst] = r[sNrRcvd] = "5NN"; },
         [](const TQsoRecord& r) { EXPECT_EQ(r.RST, "5NN"); EXPECT_EQ(r.NRRCVD, "0"); }},
        {"empty cells stay empty", [](StagingRow& r) { r[sQsoNr] = r[sNrSent] = r[sTen10] = r[sDate] = r[sTime] = ""; },
         [](const TQsoRecord& r) {
             EXPECT_FALSE(r.ID); EXPECT_EQ(r.NRSENT, ""); EXPECT_FALSE(r.TENTEN); EXPECT_FALSE(r.DATE.isValid());
             EXPECT_EQ(r.TIME, "");
         }},
        {"text is cut to the field sizes", [](StagingRow& r) { r[sStation] = QString(40, 'K'); r[sFreq] = "1296.1000"; },
         [](const TQsoRecord& r) { EXPECT_EQ(r.STATION.size(), 15); EXPECT_EQ(r.BAND, 0); }},
        {"prefix from its column", [](StagingRow& r) { r[sPrefix] = "VP2E"; }, [](const TQsoRecord& r) { EXPECT_EQ(r.PREFIX, "VP2E"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StagingRow r = row();
        c.change(r);
        const StagingBuild b = contactsOfStaging({r});
        ASSERT_EQ(b.failedRow, 0) << b.failure.toStdString();
        ASSERT_EQ(b.records.size(), 1u);
        c.check(b.records[0]);
    }
}

TEST(AdifBuild, TheFirstBadRowStopsTheBuildAndIsNamed) {
    StagingRow good;
    good[sDate] = "20210310";
    good[sTime] = "1915";
    good[sFreq] = "7.05";
    struct Case { int column; const char* text; const char* why; };
    const Case cases[] = {
        {sDate, "2021031", "the date \"2021031\""}, {sDate, "20210230", "the date"}, {sDate, "2021-3-1", "the date"},
        {sTime, "2460", "the time \"2460\""},       {sTime, "12:3", "the time"},     {sTime, "915", "the time"},
        {sTen10, "12AB", "10-10 number \"12AB\""},
    };
    for (const Case& c : cases) {
        StagingRow bad = good;
        bad[c.column] = c.text;
        const StagingBuild b = contactsOfStaging({good, good, bad, bad});
        EXPECT_EQ(b.failedRow, 3) << c.text;
        EXPECT_TRUE(b.failure.contains(QLatin1String(c.why))) << b.failure.toStdString();
        EXPECT_TRUE(b.records.empty());
    }
}

TEST(AdifBuild, UnknownBandsAreListed) {
    StagingRow a, b;
    a[sFreq] = "14.2";
    b[sFreq] = "";
    b[sBand] = "";
    const StagingBuild built = contactsOfStaging({a, b, b});
    EXPECT_EQ(built.unknownBand, (std::vector<int>{2, 3}));
    EXPECT_FALSE(built.records[1].BAND.has_value());
}

TEST(AdifBuild, ANewLogbookReplacesAnOldOneOnlyWhenComplete) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new log.cds");
    TQsoRecord one = fullContact();
    ASSERT_TRUE(writeNewLogbook(path, {one}));
    ASSERT_TRUE(writeNewLogbook(path, {one, one, one}));
    LogbookStore s;
    ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
    EXPECT_EQ(s.count(), 3);
    s.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new log.cds"});

    QString error;
    EXPECT_FALSE(writeNewLogbook(dir.filePath("missing/x.cds"), {one}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(logbookNameOfAdif("/a/b/My Log.ADI"), "My Log");
    EXPECT_EQ(logbookNameOfAdif("x.txt.adi"), "x.txt");
    EXPECT_EQ(logbookNameOfAdif("report.adif"), "report.adif");
}

TEST(AdifRoundTrip, OurExportComesBackFieldForField) {
    std::vector<TQsoRecord> contacts;
    TQsoRecord a = fullContact();
    TQsoRecord b = fullContact();
    b.DATE = QDate(1999, 12, 31);
    b.TIME = "23:59";
    b.ID.reset();
    b.TENTEN.reset();
    b.STATION = "VP2E/P";
    b.QTH = QStringLiteral("Montréal");
    b.SPARE1 = QStringLiteral("JOSÉ");
    b.REMARK = QStringLiteral("<EOR> inside € text");
    b.FREQ = "";
    b.BAND = 40;
    b.NRSENT = "";
    b.PREFIX = "VP2E";
    TQsoRecord c = fullContact();
    c.FREQ = "432.100";
    c.BAND = 0;
    c.MODE = "FM";
    c.NRRCVD = "599";
    TQsoRecord d = fullContact(); // FT8: negative reports, a long QTH, a city
    d.MODE = "FT8";
    d.NRSENT = "-10";
    d.NRRCVD = "-12";
    d.QTH = QStringLiteral("United States of America");
    d.CITY = QStringLiteral("NEWINGTON");
    contacts = {a, b, c, d};
    LogbookFile f(contacts);
    const QByteArray adif = adifOfLogbook(f.store, "mylog.cds");
    QString problem;
    const StagingBuild back = contactsOfStaging(stage(adif, &problem));
    EXPECT_TRUE(problem.isEmpty());
    ASSERT_EQ(back.failedRow, 0) << back.failure.toStdString();
    ASSERT_EQ(back.records.size(), contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i)
        for (int field = 0; field < kFieldCount; ++field) {
            if (field == fRST) continue; // not exported
            EXPECT_EQ(back.records[i].value(field), f.store.row(int(i)).value(field))
                << "contact " << i << " field " << logbookFields()[field].name;
        }
    EXPECT_EQ(back.records[3].QTH, "United States of America");
    EXPECT_EQ(back.records[3].NRSENT, "-10");
    EXPECT_EQ(back.records[3].CITY, "NEWINGTON");
}

TEST(AdifStaging, AnUnterminatedLastContactIsReadAndSaid) {
    QString problem;
    const auto rows = stage("header\n<EOH>\n<CALL:5>K5ABC<BAND:3>20M<EOR>\n<CALL:6>SP9STL<BAND:3>40M\n", &problem);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][sStation], "SP9STL");
    EXPECT_EQ(rows[1][sBand], "40");
    EXPECT_TRUE(problem.contains("ended without <eor>")) << problem.toStdString();
    // Only the last contact: a value cut short is still left out.
    const auto cut = stage("header\n<EOH>\n<CALL:5>K5ABC<EOR>\n<CALL:6>SP9", &problem);
    EXPECT_EQ(cut.size(), 1u);
    EXPECT_TRUE(problem.contains("left out")) << problem.toStdString();
}

TEST(AdifStaging, ContactsWithoutACallAreSkippedAndCounted) {
    StagedFile f = stageAdif("header\n<EOH>\n<CALL:-1>X<QSO_DATE:8>20140314<EOR>\n<CALL:5>K5ABC<EOR>\n"
                             "<NAME:3>BOB<EOR>\n",
                             QStringLiteral("test.adi"), false);
    ASSERT_EQ(f.rows.size(), 1u);
    EXPECT_EQ(f.rows[0][sStation], "K5ABC");
    EXPECT_EQ(f.skippedNoCall, 2);
    EXPECT_TRUE(f.problem.contains("2 contact(s) without a call were skipped")) << f.problem.toStdString();
}

TEST(AdifStaging, EntityAndZonesComeFromTheCallWhereTheFileHasNone) {
    auto rows = stage("header\n<EOH>\n<CALL:6>DL1ABC<EOR>\n<CALL:5>K5ABC<QTH:5>Texas<CQZ:1>4<EOR>\n"
                      "<CALL:6>QQ1XYZ<EOR>\n");
    ASSERT_EQ(rows.size(), 3u);
    fillEntitiesFromCalls(rows, [](const QString& call) -> std::optional<CallEntity> {
        if (call.startsWith("DL")) return CallEntity{"Fed. Rep. of Germany", "14", "28", "DL"};
        if (call.startsWith("K")) return CallEntity{"United States of America", "05", "08", "K"};
        return std::nullopt;
    });
    EXPECT_EQ(rows[0][sQth], "Fed. Rep. of Germany");
    EXPECT_EQ(rows[0][sPrefix], "DL");
    EXPECT_EQ(rows[0][sCqZone], "14");
    EXPECT_EQ(rows[0][sItuZone], "28");
    EXPECT_EQ(rows[1][sQth], "Texas");  // the file's own values stand
    EXPECT_EQ(rows[1][sCqZone], "4");
    EXPECT_EQ(rows[1][sItuZone], "08"); // only the missing one is filled
    EXPECT_TRUE(rows[2][sQth].isEmpty());
    EXPECT_TRUE(rows[2][sCqZone].isEmpty());
}

TEST(AdifRoundTrip, AnIndependentReaderSeesTheSameFields) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed (scripts/install-deps)";
    TQsoRecord b = fullContact();
    b.STATION = "DL1ABC";
    b.DATE = QDate();
    b.REMARK = "a <b> c";
    LogbookFile f({fullContact(), b});
    const QByteArray adif = adifOfLogbook(f.store, "mylog.cds");
    QFile out(f.dir.filePath("mylog.adi"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(adif);
    out.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NODE_PATH", env.value("NODE_PATH") + ":/usr/lib/node_modules:/usr/local/lib/node_modules");
    p.setProcessEnvironment(env);
    p.start(node, {"-e", "const {AdifParser} = require('adif-parser-ts');"
                         "const t = require('fs').readFileSync(process.argv[1], 'latin1');"
                         "process.stdout.write(JSON.stringify(AdifParser.parseAdi(t)));",
                   out.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray err = p.readAllStandardError();
    if (err.contains("Cannot find module")) GTEST_SKIP() << "adif-parser-ts is not installed (scripts/install-deps)";
    ASSERT_EQ(p.exitCode(), 0) << err.constData();
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(doc["header"].toObject()["adif_ver"].toString(), "1.00");
    const QJsonArray records = doc["records"].toArray();
    ASSERT_EQ(records.size(), 2);

    // Our reader's view of the same file, field by field.
    const std::string bytes = adif.toStdString();
    const zent::adif::Document ours = zent::adif::parse(bytes);
    ASSERT_EQ(ours.recordCount(), 2u);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject theirs = records[i].toObject();
        const auto fields = ours.record(std::size_t(i));
        EXPECT_EQ(theirs.size(), qsizetype(fields.size())) << "record " << i;
        for (const auto& fld : fields) {
            const QString name = QString::fromLatin1(fld.name.data(), qsizetype(fld.name.size())).toLower();
            EXPECT_EQ(theirs[name].toString(), QString::fromLatin1(fld.value.data(), qsizetype(fld.value.size())))
                << "record " << i << " " << name.toStdString();
        }
    }
    EXPECT_EQ(records[1].toObject()["comment"].toString(), "a <b> c");
    EXPECT_FALSE(records[1].toObject().contains("qso_date"));
}

TEST(AdifRealFiles, EveryFileStagesAndBuildsIntoALogbook) {
    if (!haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    QTemporaryDir dir;
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.file);
        const StagedFile staged = stageAdif(sampleBytes(s.file), s.file, false);
        EXPECT_TRUE(staged.problem.isEmpty()) << staged.problem.toStdString();
        ASSERT_EQ(staged.rows.size(), s.records);
        for (const auto& [row, c] : {std::pair{staged.rows.front(), s.first}, std::pair{staged.rows.back(), s.last}}) {
            EXPECT_EQ(row[sStation], c.call);
            EXPECT_EQ(row[sDate], c.date);
            EXPECT_EQ(row[sTime], QString::fromLatin1(c.time).left(4));
            EXPECT_EQ(row[sFreq], c.freq);
            EXPECT_EQ(row[sMode], c.mode);
        }
        const StagingBuild built = contactsOfStaging(staged.rows);
        ASSERT_EQ(built.failedRow, 0) << built.failure.toStdString();
        const QString path = dir.filePath(logbookNameOfAdif(s.file) + ".cds");
        QString error;
        ASSERT_TRUE(writeNewLogbook(path, built.records, &error)) << error.toStdString();
        LogbookStore store;
        ASSERT_EQ(store.open(path), LogbookStore::OpenResult::Opened);
        EXPECT_EQ(store.count(), int(s.records));
        EXPECT_EQ(store.row(0).STATION, s.first.call);
        EXPECT_EQ(store.row(0).DATE, QDate::fromString(s.first.date, "yyyyMMdd"));
    }
}

TEST(AdifRealFiles, NamesAndPlacesKeepTheirAccents) {
    if (!haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    const StagedFile qrz = stageAdif(sampleBytes("qrz.adi"), "qrz.adi", false);
    QStringList texts;
    for (const StagingRow& r : qrz.rows)
        for (int c : {int(sQth), int(sName)})
            if (r[c].contains(QRegularExpression("[^\\x00-\\x7f]"))) texts << r[c];
    EXPECT_EQ(texts, (QStringList{"Montréal", "Hélio De Oliveira Alve", "Claude Côt", "Bernardo Lópe"}));
    EXPECT_TRUE(qrz.rawText.contains(QStringLiteral("<qth:9>Montréal")));
}
