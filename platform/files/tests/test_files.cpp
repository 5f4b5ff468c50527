#include "AnsiText.h"
#include "AtomicFile.h"
#include "FileNames.h"
#include "IniFile.h"
#include "StationFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

using namespace zent;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
}

TEST(Cp1252, TypographicCharactersUseTheirBytes) {
    EXPECT_EQ(decodeCp1252("\x80 \x93x\x94 \x96 \xE9"), QString::fromUtf8("€ “x” – é"));
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("€ Ž ÿ")), QByteArray("\x80 \x8E \xFF"));
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("Ω😀")), QByteArray("??"));
}

TEST(AnsiText, WritesCrLfAndReadsCrLfOrLf) {
    QTemporaryDir dir;
    const QString p = dir.filePath("notes.txt");
    ASSERT_TRUE(writeAnsiLines(p, {QString::fromUtf8("Preis 5 €"), "", "end"}));
    EXPECT_EQ(readAll(p), QByteArray("Preis 5 \x80\r\n\r\nend\r\n"));
    EXPECT_EQ(readAnsiLines(p), (QStringList{QString::fromUtf8("Preis 5 €"), "", "end"}));

    writeRaw(p, "a\nb\r\nc");
    EXPECT_EQ(readAnsiLines(p), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(readAnsiLines(dir.filePath("missing.txt")).has_value());
    EXPECT_FALSE(readAnsiLines(p, 3).has_value()); // larger than allowed
}

TEST(FileNames, FindsEachComponentWithoutRegardToCase) {
    QTemporaryDir dir;
    writeRaw(dir.filePath("QORlog/BASE.cdx"), "x");
    const QString root = dir.path();
    EXPECT_EQ(resolveFileName(root + "/qorlog/base.Cdx"), root + "/QORlog/BASE.cdx");
    EXPECT_EQ(resolveFileName(root, "QORLOG/base.cdx"), root + "/QORlog/BASE.cdx");
    // A missing file keeps the rest as given, inside the found folder.
    EXPECT_EQ(resolveFileName(root + "/qorlog/New.dbf"), root + "/QORlog/New.dbf");
    EXPECT_EQ(resolveFileName(root + "/nope/Base.cdx"), root + "/nope/Base.cdx");
    EXPECT_TRUE(existsAnyCase(root + "/QORLOG/BASE.CDX"));
    EXPECT_FALSE(existsAnyCase(root + "/QORLOG/BASE.DBF"));
}

TEST(FileNames, ExactSpellingWinsOverOtherCases) {
    QTemporaryDir dir;
    writeRaw(dir.filePath("a.txt"), "lower");
    writeRaw(dir.filePath("A.TXT"), "upper");
    EXPECT_EQ(resolveFileName(dir.filePath("A.TXT")), dir.filePath("A.TXT"));
    EXPECT_EQ(resolveFileName(dir.filePath("a.txt")), dir.filePath("a.txt"));
}

TEST(IniFile, WindowsLookupRules) {
    IniFile ini;
    ini.parse({"; station settings", "[Radio]", "Port = COM3", "Speed=9600", "Name=  Fair = View ", "",
               "[radio]", "Port=COM9", "[Other]", "Flag=1", "Bad=12x"});
    EXPECT_EQ(ini.readString("RADIO", "port"), "COM3");           // first section, first key
    EXPECT_EQ(ini.readString("radio", "NAME"), "Fair = View"); // rest of the line
    EXPECT_EQ(ini.readInteger("Radio", "Speed", 1), 9600);
    EXPECT_EQ(ini.readInteger("Other", "Bad", 7), 7);
    EXPECT_EQ(ini.readString("Radio", "Missing", "def"), "def");
    EXPECT_TRUE(ini.readBool("other", "flag"));
    EXPECT_EQ(ini.keys("RADIO"), (QStringList{"Port", "Speed", "Name"}));
}

TEST(IniFile, RoundTripKeepsOrderCommentsAndWritesCrLf) {
    QTemporaryDir dir;
    const QString p = dir.filePath("zent.ini");
    writeRaw(p, "; top\n[B]\nx=1\n\n[A]\ny=\x80\n");
    IniFile ini(p);
    EXPECT_EQ(ini.readString("a", "Y"), QString::fromUtf8("€"));
    ini.writeString("b", "X", "2");
    ini.writeString("B", "z", "3");
    ini.writeBool("C", "On", true);
    ini.deleteKey("a", "y");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(p), QByteArray("; top\r\n[B]\r\nx=2\r\nz=3\r\n\r\n[A]\r\n[C]\r\nOn=1\r\n"));
    EXPECT_EQ(IniFile(p).sections(), (QStringList{"B", "A", "C"}));
}

TEST(IniFile, MissingFileGivesDefaults) {
    QTemporaryDir dir;
    IniFile ini;
    EXPECT_FALSE(ini.load(dir.filePath("none.ini")));
    EXPECT_EQ(ini.readInteger("S", "K", 42), 42);
    ini.writeInteger("S", "K", 5);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(dir.filePath("none.ini")), QByteArray("[S]\r\nK=5\r\n"));
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString p = dir.filePath("log.txt");
    writeRaw(p, "old content");
    QString err;
    EXPECT_FALSE(writeFileAtomic(p, [](QIODevice& d) { d.write("half"); return false; }, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(readAll(p), QByteArray("old content"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.txt"}); // no temporary left
    ASSERT_TRUE(writeFileAtomic(p, QByteArray("new")));
    EXPECT_EQ(readAll(p), QByteArray("new"));
}

TEST(AtomicFile, UnwritableFolderFailsWithAMessage) {
    QTemporaryDir dir;
    QString err;
    EXPECT_FALSE(writeFileAtomic(dir.filePath("no/such/folder/x.txt"), QByteArray("x"), &err));
    EXPECT_FALSE(err.isEmpty());
}

// The defaults of a small data folder: files at the top and in a sub-folder.
struct DefaultData {
    QString dir;
    explicit DefaultData(const QString& d) : dir(d) {
        writeRaw(d + "/Instructions.txt", "default instructions\r\n");
        writeRaw(d + "/SpiderDX.txt", "default spider\r\n");
        writeRaw(d + "/QORlog2/ConfigLog.cfg", "N0CALL\r\n");
        writeRaw(d + "/.keep", "");
    }
};

TEST(StationFolder, EveryStartCompletesTheDefaultsAndLeavesTheOperatorsFilesAlone) {
    struct Case {
        const char* name;
        std::function<void(const QString& root)> before; // what the operator's folder holds
        QMap<QString, QByteArray> operatorFiles;          // must be byte for byte unchanged
        QStringList refused;                              // defaults left out, with a notice
    };
    const std::vector<Case> cases = {
        {"missing folder", [](const QString&) {}, {}, {}},
        {"empty folder", [](const QString& r) { QDir().mkpath(r); }, {}, {}},
        {"only the settings file written by hand",
         [](const QString& r) { writeRaw(r + "/zent2.ini", "[Port]\r\nPort=/dev/ttyUSB0\r\n"); },
         {{"zent2.ini", "[Port]\r\nPort=/dev/ttyUSB0\r\n"}},
         {}},
        {"a changed default, in other letter case, and one deleted",
         [](const QString& r) {
             writeRaw(r + "/INSTRUCTIONS.TXT", "mine");
             writeRaw(r + "/QORlog2/ConfigLog.cfg", "K1ABC\r\n");
         },
         {{"INSTRUCTIONS.TXT", "mine"}, {"QORlog2/ConfigLog.cfg", "K1ABC\r\n"}},
         {}},
        {"a folder where a default file belongs",
         [](const QString& r) { writeRaw(r + "/SpiderDX.txt/inside", "kept"); },
         {{"SpiderDX.txt/inside", "kept"}},
         {"SpiderDX.txt"}},
        {"a file where a default folder belongs",
         [](const QString& r) { writeRaw(r + "/QORlog2", "not a folder"); },
         {{"QORlog2", "not a folder"}},
         {"QORlog2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const DefaultData data(dir.filePath("data"));
        const QString root = dir.filePath("station");
        c.before(root);

        StationFolder station(root, data.dir);
        QString err;
        const bool ok = station.ensure(&err);
        if (c.refused.contains("QORlog2")) {
            // The logbook folder cannot be made either: start refused with its reason.
            EXPECT_FALSE(ok);
            EXPECT_TRUE(err.contains("QORlog2")) << err.toStdString();
        } else {
            ASSERT_TRUE(ok) << err.toStdString();
            for (const QString& sub : {station.logbook1Dir(), station.logbook2Dir(), station.pskDir()})
                EXPECT_TRUE(QFileInfo(sub).isDir()) << sub.toStdString();
        }
        for (auto it = c.operatorFiles.begin(); it != c.operatorFiles.end(); ++it)
            EXPECT_EQ(readAll(root + "/" + it.key()), it.value()) << it.key().toStdString();
        for (const char* name : {"Instructions.txt", "SpiderDX.txt", "QORlog2/ConfigLog.cfg"}) {
            const QString path = station.file(name);
            const bool refused = c.refused.contains(QString(name).section('/', 0, 0));
            EXPECT_EQ(QFileInfo(path).isFile(), !refused) << name;
            if (!refused && !c.operatorFiles.contains(QDir(root).relativeFilePath(path))) {
                EXPECT_EQ(readAll(path), readAll(data.dir + "/" + name)) << name;
            }
        }
        EXPECT_FALSE(QFile::exists(root + "/.keep"));
        EXPECT_EQ(station.notices().size(), c.refused.size()) << station.notices().join("\n").toStdString();
        for (int i = 0; i < c.refused.size() && i < station.notices().size(); ++i)
            EXPECT_TRUE(station.notices()[i].contains(c.refused[i])) << station.notices()[i].toStdString();

        // The next start changes nothing more.
        if (ok) {
            writeRaw(root + "/SpiderFilters.txt", "added later by the operator");
            EXPECT_TRUE(StationFolder(root, data.dir).ensure());
            EXPECT_EQ(readAll(root + "/SpiderFilters.txt"), QByteArray("added later by the operator"));
        }
    }
}

TEST(StationFolder, AFileTheOperatorDeletedComesBackAsTheDefault) {
    QTemporaryDir dir;
    const DefaultData data(dir.filePath("data"));
    const QString root = dir.filePath("station");
    ASSERT_TRUE(StationFolder(root, data.dir).ensure());
    QFile::remove(root + "/SpiderDX.txt");
    ASSERT_TRUE(StationFolder(root, data.dir).ensure());
    EXPECT_EQ(readAll(root + "/SpiderDX.txt"), QByteArray("default spider\r\n"));
    EXPECT_EQ(StationFolder(root, data.dir).file("zent.ini"), root + "/zent.ini");
}

TEST(StationFolder, RootComesFromZentHome) {
    const QByteArray saved = qgetenv("ZENT_HOME");
    qputenv("ZENT_HOME", "/tmp/zent-station-test/");
    EXPECT_EQ(StationFolder::defaultRoot(), "/tmp/zent-station-test");
    qunsetenv("ZENT_HOME");
    EXPECT_TRUE(StationFolder::defaultRoot().endsWith("/.local/share/zent"));
    qputenv("ZENT_HOME", saved);
}

// Whatever bytes a settings file holds, reading survives them and a rewrite
// reads back the same settings.
TEST(IniFile, RandomBytesParseAndRoundTrip) {
    std::mt19937 rng(1217);
    const char alphabet[] = "[]=;\r\n aZ\x80\xff\t";
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes;
        for (int n = rng() % 200; n > 0; --n) bytes.append(alphabet[rng() % (sizeof(alphabet) - 1)]);
        IniFile a;
        a.parse(splitLines(decodeCp1252(bytes)));
        IniFile b;
        b.parse(a.lines());
        ASSERT_EQ(b.lines(), a.lines());
        for (const QString& s : a.sections())
            for (const QString& k : a.keys(s)) ASSERT_EQ(b.readString(s, k), a.readString(s, k));
    }
}
