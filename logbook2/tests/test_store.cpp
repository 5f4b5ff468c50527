/*
 * Exercises the contact store against real files in temporary folders. A test typically creates a
 * logbook, opens it, changes it, and then looks at the result through a second store, a raw SQLite
 * connection or the bytes on disk, so that what reached the file is checked and not just what the
 * first store holds in memory. Contacts are addressed either by row position, counted from 0, or
 * by the ids that a filter returns. A large part is about refusal: a file that cannot be used must
 * leave the store closed and the file byte for byte as it was.
 */
#include "LogbookStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sqlite3.h>

using namespace zent::log2;

namespace {

// Fills just the five fields that sorting, filtering and duplicate checks look at; the others keep
// what a default-constructed record holds.
TQsoRecord contact(const QString& call, qint64 id, qint64 band, const QDate& d, const QString& t) {
    TQsoRecord r;
    r.STATION = call;
    r.ID = id;
    r.BAND = band;
    r.DATE = d;
    r.TIME = t;
    return r;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same here. Where that difference matters the tests also ask QFile::exists.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A new, empty logbook at `path`, opened for writing by `s`.
void openNew(LogbookStore& s, const QString& path) {
    // A failing ASSERT leaves only this helper, not the test that called it. That is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(LogbookStore::create(path));
    ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
}

} // namespace

TEST(LogbookStore, EveryFieldSurvivesReopeningInItsOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mylog.cds");
    ASSERT_TRUE(LogbookStore::create(path));
    TQsoRecord r;
    for (int i = 0; i < kFieldCount; ++i) {
        switch (logbookFields()[i].type) {
        case FieldType::Date: r.setValue(i, QDate(2014, 3, 15)); break;
        // The field index is part of both the numbers and the texts, so two columns stored in each
        // other's place would show up as a mismatch.
        case FieldType::Number: r.setValue(i, qint64(1000 + i)); break;
        // É takes two bytes in UTF-8 but counts as one character in a QString, so a cut made by
        // bytes would differ from the left(f.size) expected below.
        case FieldType::Text: r.setValue(i, QStringLiteral("É%1xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx").arg(i)); break;
        }
    }
    {
        // The inner scope destroys the writing store before the file is opened again, so the
        // values compared later can only come from the file.
        LogbookStore s;
        ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
        ASSERT_TRUE(s.append(r));
    }
    LogbookStore s;
    ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
    ASSERT_EQ(s.count(), 1);
    const TQsoRecord back = s.row(0);
    for (int i = 0; i < kFieldCount; ++i) {
        const auto& f = logbookFields()[i];
        if (f.type == FieldType::Text)
            EXPECT_EQ(back.value(i).toString(), r.value(i).toString().left(f.size)) << f.name;
        else
            EXPECT_EQ(back.value(i), r.value(i)) << f.name;
    }
    EXPECT_EQ(back.STATION.size(), 15); // cut to the field's size
}

TEST(LogbookStore, EditAndDeleteReachTheFileAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.cds");
    LogbookStore s;
    ASSERT_NO_FATAL_FAILURE(openNew(s, path));
    ASSERT_TRUE(s.append(contact("K5ABC", 1, 20, QDate(2020, 1, 1), "10:00")));
    ASSERT_TRUE(s.append(contact("W1AW", 2, 40, QDate(2020, 1, 2), "11:00")));
    ASSERT_TRUE(s.append(contact("DL1XX", 3, 15, QDate(2020, 1, 3), "12:00")));
    TQsoRecord changed = s.row(1);
    changed.QSLR = "Y";
    ASSERT_TRUE(s.update(1, changed));
    // The order matters because rows are positions. The update must address W1AW as row 1 before
    // this removal; afterwards W1AW is row 0 and row 1 is DL1XX.
    ASSERT_TRUE(s.remove(0));

    LogbookStore other; // a second reader sees the file while the first stays open
    ASSERT_EQ(other.open(path), LogbookStore::OpenResult::Opened);
    ASSERT_EQ(other.count(), 2);
    EXPECT_EQ(other.row(0).STATION, "W1AW");
    EXPECT_EQ(other.row(0).QSLR, "Y");
    EXPECT_EQ(other.row(1).STATION, "DL1XX");
    // Two contacts are left, so position 5 is out of range and the call reports failure.
    EXPECT_FALSE(s.remove(5));
}

TEST(LogbookStore, FilesThatAreNotLogbooksAreRefusedAndLeftAlone) {
    QTemporaryDir dir;
    struct Case { const char* name; QByteArray bytes; LogbookStore::OpenResult expected; };
    QByteArray otherDb;
    {
        // A database of someone else: right header, wrong table.
        const QString p = dir.filePath("other.db");
        ASSERT_TRUE(LogbookStore::create(p));
        otherDb = fileBytes(p);
        // Both names have eight letters, so no byte offset inside the database file moves. It
        // stays a readable SQLite file that merely lacks the expected table name.
        otherDb.replace("contacts", "contactz");
    }
    // The truncated case is 16 + 30 = 46 bytes: the right signature, but less than the 100 bytes
    // of a full SQLite header.
    const Case cases[] = {
        {"binary.cds", QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00\x00\x00\x00\x00", 12) + QByteArray(500, '\x07'),
         LogbookStore::OpenResult::NotALogbook},
        {"empty.cds", QByteArray(), LogbookStore::OpenResult::NotALogbook},
        {"text.cds", "DATE,TIME,STATION\r\n", LogbookStore::OpenResult::NotALogbook},
        {"truncated.cds", QByteArray("SQLite format 3\0", 16) + QByteArray(30, '\0'), LogbookStore::OpenResult::Failed},
        {"foreign.cds", otherDb, LogbookStore::OpenResult::NotALogbook},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        LogbookStore s;
        QString error;
        const auto result = s.open(path, &error);
        // Failed stands here for any refusal, so the truncated file may be reported with whichever
        // result other than Opened; the other cases must match exactly.
        if (c.expected == LogbookStore::OpenResult::Failed)
            EXPECT_NE(result, LogbookStore::OpenResult::Opened) << c.name;
        else
            EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_FALSE(s.isOpen());
        // After a refused open the store has no file behind it, and writing must return false
        // instead of creating or touching one.
        EXPECT_FALSE(s.append(contact("K5ABC", 1, 20, QDate(2020, 1, 1), "10:00")));
        if (result == LogbookStore::OpenResult::NotALogbook) {
            EXPECT_TRUE(error.contains("ADIF")) << c.name;
        }
        EXPECT_EQ(fileBytes(path), c.bytes) << c.name;
        // SQLite names its rollback journal after the database with "-journal" added. One left
        // beside the file would show that a write had been started.
        EXPECT_FALSE(QFile::exists(path + "-journal")) << c.name;
    }
    LogbookStore s;
    // Opening must not create a file as a side effect, which SQLite's plain open call would do.
    // Creating is left to create().
    EXPECT_EQ(s.open(dir.filePath("nothere.cds")), LogbookStore::OpenResult::Missing);
    EXPECT_FALSE(QFile::exists(dir.filePath("nothere.cds")));
    EXPECT_FALSE(LogbookStore::create(dir.filePath("binary.cds"))); // never over an existing file
}

TEST(LogbookStore, DamagedLogbooksAreNamedAsDamagedAndLeftAlone) {
    QTemporaryDir dir;
    const QString goodPath = dir.filePath("good.cds");
    {
        ASSERT_TRUE(LogbookStore::create(goodPath));
        LogbookStore s;
        ASSERT_EQ(s.open(goodPath), LogbookStore::OpenResult::Opened);
        std::vector<TQsoRecord> many;
        // The day runs through 1 + i % 28, that is 1 to 28, so each date is valid: i = 27 gives
        // the 28th and i = 28 the 1st again.
        for (int i = 0; i < 2000; ++i)
            many.push_back(contact(QStringLiteral("QQ%1X").arg(i), i + 1, 20, QDate(2021, 1, 1 + i % 28), "10:00"));
        ASSERT_TRUE(s.appendMany(many));
    }
    const QByteArray good = fileBytes(goodPath);
    // More than 16 pages of 4096 bytes guarantees that the second, the middle and the last page
    // are different pages in the cases below.
    ASSERT_GT(good.size(), 16 * 4096);

    // Works on a copy of the good file and overwrites one whole page, counted from 0: page 1
    // covers bytes 4096 to 8191. The fixed seed gives the same bytes on each run with the same C
    // library.
    auto withPage = [&](int page, unsigned seed) {
        QByteArray b = good;
        std::srand(seed);
        for (int i = 0; i < 4096; ++i) b[page * 4096 + i] = char(std::rand() & 0xFF);
        return b;
    };
    QByteArray headerGone = good;
    // This wipes the 100-byte database header, signature included. The result must still be
    // Damaged, while text.cds, which has no signature either, is NotALogbook, so the signature
    // alone cannot decide between the two.
    for (int i = 0; i < 100; ++i) headerGone[i] = char(0xA5);
    QByteArray foreign;
    {
        const QString p = dir.filePath("foreign.sqlite");
        sqlite3* db = nullptr;
        // Built with SQLite directly to get a sound database that has nothing to do with contacts.
        // It is closed before its bytes are read.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(p).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hello');", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        foreign = fileBytes(p);
    }
    using R = LogbookStore::OpenResult;
    struct Case { const char* name; QByteArray bytes; R expected; };
    // The cuts fall inside page one, exactly after it, halfway, and one page before the end. In
    // the schema case the good first 100 bytes are put back over the random page, so the header is
    // valid and only the schema behind it is broken.
    const Case cases[] = {
        {"cut-at-100.cds", good.left(100), R::Damaged},
        {"cut-in-first-page.cds", good.left(3000), R::Damaged},
        {"cut-after-first-page.cds", good.left(4096), R::Damaged},
        {"cut-in-half.cds", good.left(good.size() / 2), R::Damaged},
        {"cut-by-one-page.cds", good.left(good.size() - 4096), R::Damaged},
        {"header-overwritten.cds", headerGone, R::Damaged},
        {"schema-page-random.cds", withPage(0, 1).replace(0, 100, good.left(100)), R::Damaged},
        {"second-page-random.cds", withPage(1, 2), R::Damaged},
        {"middle-page-random.cds", withPage(int(good.size() / 4096 / 2), 3), R::Damaged},
        {"foreign.cds", foreign, R::NotALogbook},
        {"text.cds", "DATE,TIME,STATION\r\nQQ1X\r\n", R::NotALogbook},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        LogbookStore s;
        QString error;
        EXPECT_EQ(s.open(path, &error), c.expected) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(s.isOpen()) << c.name;
        EXPECT_EQ(s.count(), 0) << c.name;
        // Each case has its own file name, so this proves that the message names the file that was
        // actually opened.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.name))) << c.name;
        if (c.expected == R::Damaged)
            EXPECT_TRUE(error.contains("damaged")) << c.name << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.contains("ADIF")) << c.name << ": " << error.toStdString();
        EXPECT_EQ(fileBytes(path), c.bytes) << c.name;
        EXPECT_FALSE(QFile::exists(path + "-journal")) << c.name;
    }
    LogbookStore s;
    // The undamaged original must still open with all 2000 contacts; otherwise the refusals above
    // could come from the file itself and not from the damage.
    EXPECT_EQ(s.open(goodPath), R::Opened);
    EXPECT_EQ(s.count(), 2000);
}

TEST(LogbookStore, NamedSortOrders) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.cds");
    LogbookStore s;
    ASSERT_NO_FATAL_FAILURE(openNew(s, path));
    ASSERT_TRUE(s.append(contact("W1AW", 3, 40, QDate(2020, 1, 2), "09:00")));
    ASSERT_TRUE(s.append(contact("K5ABC", 1, 20, QDate(2020, 1, 2), "08:00")));
    ASSERT_TRUE(s.append(contact("DL1XX", 2, 160, QDate(2019, 12, 31), "23:59")));
    // The result lists row positions, not contact numbers. DL1XX (row 2) has the earliest date;
    // the other two share a date, so the time puts 08:00 (row 1) before 09:00 (row 0).
    EXPECT_EQ(s.sortedRows("DATE"), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(s.sortedRows("STATION"), (std::vector<int>{2, 1, 0}));
    // Bands compare as numbers: 20, 40, 160. Compared as text, 160 would come first.
    EXPECT_EQ(s.sortedRows("BAND"), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(s.sortedRows("ID"), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(s.sortedRows("NUMBER"), s.sortedRows("ID"));
    // An unknown order name is no error; the rows come back in the order they were added.
    EXPECT_EQ(s.sortedRows("nonsense"), (std::vector<int>{0, 1, 2}));
}

TEST(LogbookStore, ManyContactsInOneTransaction) {
    QTemporaryDir dir;
    const QString path = dir.filePath("m.cds");
    LogbookStore s;
    ASSERT_NO_FATAL_FAILURE(openNew(s, path));
    std::vector<TQsoRecord> many;
    for (int i = 0; i < 500; ++i) many.push_back(contact(QStringLiteral("K%1AB").arg(i), i + 1, 20, QDate(2020, 1, 1), "10:00"));
    ASSERT_TRUE(s.appendMany(many));
    EXPECT_EQ(s.count(), 500);
    LogbookStore other;
    // The first store is still open here, so the second can see the 500 contacts only if
    // appendMany had committed them before it returned.
    ASSERT_EQ(other.open(path), LogbookStore::OpenResult::Opened);
    EXPECT_EQ(other.count(), 500);
    EXPECT_EQ(other.row(499).STATION, "K499AB");
}

TEST(LogbookStore, ReadOnlyOpeningNeverChangesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mylog.cds");
    ASSERT_TRUE(LogbookStore::create(path));
    {
        LogbookStore s;
        ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
        ASSERT_TRUE(s.append(contact("K1AB", 1, 20, QDate(2014, 3, 15), "10:00")));
    }
    // Taken after the writing store is gone, so the snapshot holds its finished work.
    const QByteArray before = fileBytes(path);
    LogbookStore s;
    ASSERT_EQ(s.open(path, nullptr, LogbookStore::Access::ReadOnly), LogbookStore::OpenResult::Opened);
    EXPECT_EQ(s.count(), 1);
    QString error;
    EXPECT_FALSE(s.append(contact("K2CD", 2, 20, QDate(2014, 3, 15), "10:01"), &error));
    EXPECT_FALSE(s.appendMany({contact("K2CD", 2, 20, QDate(2014, 3, 15), "10:01")}));
    EXPECT_FALSE(s.remove(0));
    // The refused writes must not change the contacts held in memory either.
    EXPECT_EQ(s.count(), 1);
    // Closing comes before the comparison so that anything written on closing would be caught too.
    s.close();
    EXPECT_EQ(fileBytes(path), before);
}

TEST(LogbookStore, CallFilterAndDuplicateOnTheSameBand) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.cds");
    LogbookStore s;
    ASSERT_NO_FATAL_FAILURE(openNew(s, path));
    TQsoRecord noBand = contact("K5XY", 5, 0, QDate(2020, 1, 1), "10:04");
    // reset() leaves the band without a value, which is not the same as the band 0 passed in
    // above.
    noBand.BAND.reset();
    ASSERT_TRUE(s.appendMany({contact("K5ABC", 1, 20, QDate(2020, 1, 1), "10:00"), contact("K5AB", 2, 40, QDate(2020, 1, 1), "10:01"),
                              contact("W1AW", 3, 20, QDate(2020, 1, 1), "10:02"), contact("K5ABC", 4, 15, QDate(2020, 1, 1), "10:03"),
                              noBand}));
    using K = LogbookStore::Filter::Kind;
    // Turns a filter into contact numbers: ids() gives the matching contacts in ID order and each
    // is looked up again. The number is dereferenced unchecked, so contacts in this test need an
    // ID.
    auto numbers = [&](K kind, const QString& call) {
        std::vector<qint64> out;
        for (auto id : s.ids("ID", LogbookStore::Filter{kind, call, 0})) out.push_back(*s.contact(id)->ID);
        return out;
    };
    EXPECT_EQ(numbers(K::Call, "K5ABC"), (std::vector<qint64>{1, 4}));
    EXPECT_EQ(numbers(K::CallPrefix, "K5"), (std::vector<qint64>{1, 2, 4, 5}));
    EXPECT_EQ(numbers(K::Call, "K5AB"), (std::vector<qint64>{2}));
    EXPECT_EQ(numbers(K::CallPrefix, "").size(), 5u);
    EXPECT_TRUE(numbers(K::CallPrefix, "K6").empty());
    EXPECT_TRUE(numbers(K::CallPrefix, "K5'A").empty());
    // The filter's band is 0 here, and the contact without a band must not match it.
    // hasContact("K5XY", 0) below keeps the same rule.
    EXPECT_EQ(numbers(K::Band, QString()), (std::vector<qint64>{}));

    EXPECT_TRUE(s.hasContact("K5ABC", 20));
    EXPECT_TRUE(s.hasContact("K5ABC", 15));
    // A duplicate needs callsign and band to match in the same contact: K5ABC is logged on 20 and
    // 15, and 40 belongs to K5AB.
    EXPECT_FALSE(s.hasContact("K5ABC", 40));
    EXPECT_FALSE(s.hasContact("K5", 20)); // a prefix is not a contact
    EXPECT_FALSE(s.hasContact("K5XY", 0));
    ASSERT_TRUE(s.append(contact("K5", 6, 20, QDate(2020, 1, 1), "10:05")));
    EXPECT_TRUE(s.hasContact("K5", 20));
    // With K5 itself logged, the exact filter still leaves out K5ABC, K5AB and K5XY.
    EXPECT_EQ(numbers(K::Call, "K5"), (std::vector<qint64>{6}));
    EXPECT_EQ(s.highestId(), 6);
}

TEST(LogbookStore, MissingOrderIndexesAreMadeWhenOpenedForWriting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("noindex.cds");
    ASSERT_TRUE(LogbookStore::create(path));
    // Counts the indexes over a separate SQLite connection, so the store's own view is not
    // involved. It returns -1 when the query cannot run, which no real count can equal.
    auto indexes = [&] {
        sqlite3* db = nullptr;
        int n = -1;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    };
    const int all = indexes();
    EXPECT_EQ(all, 10); // one for each order, and the callsign and band in date order
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Leaves 8 of the 10 indexes, a logbook that is complete in its data but lacks two of its
        // orders.
        ASSERT_EQ(sqlite3_exec(db, "DROP INDEX \"DATE\"; DROP INDEX \"TENTEN\";", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = fileBytes(path);
    {
        LogbookStore s; // read only: the file stays exactly as it is
        ASSERT_EQ(s.open(path, nullptr, LogbookStore::Access::ReadOnly), LogbookStore::OpenResult::Opened);
    }
    EXPECT_EQ(fileBytes(path), before);
    {
        LogbookStore s;
        ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
    }
    // Opening for writing was enough to bring the count from 8 back to 10; no contact had to be
    // added.
    EXPECT_EQ(indexes(), all);
}
