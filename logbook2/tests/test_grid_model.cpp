// The log grid reads its rows on demand from the logbook's indexes. These
// cases hold its answers to the order the rows had when every row was read
// and sorted in memory: each sort order (ties in file order, empty values
// first), the filters, Log It of an old-dated and a new-dated contact, edits,
// deletes and the row the operator had selected.
#include "LogGrid.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>

#include <algorithm>
#include <random>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

// The order of the grid as it was defined when the rows were sorted in
// memory: by the order's key (DATE: date, then time; NUMBER: ID), empty
// first, ties in file order; an unknown order is file order.
bool sortsBefore(const QString& order, const TQsoRecord& a, const TQsoRecord& b) {
    const QString name = order == QLatin1String("NUMBER") ? QStringLiteral("ID") : order;
    if (!LogbookStore::sortOrderNames().contains(name)) return false;
    const int field = fieldIndex(name);
    if (field == fDATE) {
        if (a.DATE != b.DATE) return a.DATE < b.DATE; // an empty date is the smallest
        return a.TIME < b.TIME;
    }
    if (logbookFields()[size_t(field)].type == FieldType::Number) {
        const auto x = a.value(field), y = b.value(field);
        if (!x.isValid() || !y.isValid()) return !x.isValid() && y.isValid();
        return x.toLongLong() < y.toLongLong();
    }
    return a.value(field).toString() < b.value(field).toString();
}

// Contacts with many ties and empty keys; REMARK names each one ("r" + file position).
std::vector<TQsoRecord> mixedContacts(int n) {
    std::mt19937 rng(7);
    const char* calls[] = {"K5ABC", "K5AB", "W1AW", "DL1ZZ", "K5XY", "VE3AA"};
    const char* times[] = {"00:00", "09:30", "12:00", "23:59"};
    const char* states[] = {"TX", "", "OH"};
    std::vector<TQsoRecord> out;
    for (int i = 0; i < n; ++i) {
        TQsoRecord r;
        r.STATION = QString::fromLatin1(calls[rng() % 6]);
        if (rng() % 40) r.DATE = QDate(2014, 3, 1).addDays(int(rng() % 20));
        r.TIME = QString::fromLatin1(times[rng() % 4]);
        if (rng() % 10) r.ID = qint64(rng() % (n / 2 + 1)); // duplicates and a few without number
        if (rng() % 8) r.BAND = qint64(rng() % 2 ? 20 : 40);
        if (rng() % 5 == 0) r.TENTEN = qint64(rng() % 30);
        r.STATE = QString::fromLatin1(states[rng() % 3]);
        r.QTH = rng() % 2 ? QStringLiteral("Canada") : QStringLiteral("Germany");
        r.GRIDSQR = QStringLiteral("EM%1").arg(rng() % 3);
        r.REMARK = QStringLiteral("r%1").arg(i);
        out.push_back(r);
    }
    return out;
}

QStringList expectedRemarks(const QString& order, std::vector<TQsoRecord> rows,
                            const std::function<bool(const TQsoRecord&)>& keep = {}) {
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return sortsBefore(order, a, b); });
    QStringList out;
    for (const auto& r : rows)
        if (!keep || keep(r)) out << r.REMARK;
    return out;
}

QStringList shownRemarks(const LogGridModel& m) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i) out << m.index(i, 19).data().toString(); // REMARK column
    return out;
}

struct ModelBench {
    QTemporaryDir dir;
    LogbookStore store;
    std::unique_ptr<LogGridModel> model;
    std::vector<TQsoRecord> rows;

    explicit ModelBench(std::vector<TQsoRecord> contacts) : rows(std::move(contacts)) {
        app();
        const QString path = dir.filePath("grid.cds");
        LogbookStore::create(path);
        store.open(path);
        store.appendMany(rows);
        model = std::make_unique<LogGridModel>(store);
        model->reload();
    }
};

} // namespace

TEST(LogGridModel, EveryOrderMatchesTheInMemorySortFromBothEnds) {
    // Several hundred rows: windows are read from the start and from the end.
    ModelBench b(mixedContacts(700));
    for (const char* order : {"DATE", "BAND", "NUMBER", "ID", "STATION", "STATE", "QTH", "GRIDSQR", "TENTEN", "nonsense"}) {
        SCOPED_TRACE(order);
        b.model->setSortOrder(QString::fromLatin1(order));
        // Read from the end first, as the grid does when it opens on the newest contact.
        QStringList fromEnd;
        for (int i = b.model->rowCount() - 1; i >= 0; --i) fromEnd.prepend(b.model->index(i, 19).data().toString());
        EXPECT_EQ(fromEnd, expectedRemarks(QString::fromLatin1(order), b.rows));
        // Every contact is found at its row again (empty keys and ties included).
        for (int i = 0; i < b.model->rowCount(); i += 7) EXPECT_EQ(b.model->gridRowOf(b.model->contactAt(i)), i) << i;
    }
}

TEST(LogGridModel, FiltersKeepTheOrderAndLetThroughWhatTheyDid) {
    ModelBench b(mixedContacts(300));
    const struct {
        const char* order;
        std::function<void(LogGridModel&)> set;
        std::function<bool(const TQsoRecord&)> keep;
    } cases[] = {
        {"DATE", [](LogGridModel& m) { m.setCallFilter("K5AB", true); }, [](const TQsoRecord& r) { return r.STATION == "K5AB"; }},
        {"DATE", [](LogGridModel& m) { m.setCallFilter("K5", false); }, [](const TQsoRecord& r) { return r.STATION.startsWith("K5"); }},
        {"STATION", [](LogGridModel& m) { m.setBandFilter(20); }, [](const TQsoRecord& r) { return r.BAND == 20; }},
        {"DATE", [](LogGridModel& m) { m.setCallFilter("", false); }, [](const TQsoRecord&) { return true; }},
        {"DATE", [](LogGridModel& m) { m.setCallFilter("K5'A", false); }, [](const TQsoRecord&) { return false; }},
        {"TENTEN", [](LogGridModel& m) { m.clearFilter(); }, [](const TQsoRecord&) { return true; }},
    };
    for (const auto& c : cases) {
        b.model->setSortOrder(QString::fromLatin1(c.order));
        c.set(*b.model);
        EXPECT_EQ(shownRemarks(*b.model), expectedRemarks(QString::fromLatin1(c.order), b.rows, c.keep)) << c.order;
    }
    // The duplicate check answers from the whole logbook, whatever the grid shows.
    b.model->setBandFilter(40);
    const auto onTwenty = std::find_if(b.rows.begin(), b.rows.end(), [](const auto& r) { return r.BAND == 20; });
    ASSERT_NE(onTwenty, b.rows.end());
    EXPECT_TRUE(b.model->isDuplicate(onTwenty->STATION, 20));
    EXPECT_FALSE(b.model->isDuplicate("K5", 20)); // a prefix is not a contact
    EXPECT_FALSE(b.model->isDuplicate(QString(), 20));
}

TEST(LogGridModel, AppendedContactsGoInPlaceAndTheSelectionStays) {
    std::vector<TQsoRecord> rows;
    for (int i = 0; i < 300; ++i) {
        TQsoRecord r;
        r.STATION = QStringLiteral("K%1AB").arg(i % 10);
        r.DATE = QDate(2014, 1, 1).addDays(i);
        r.TIME = QStringLiteral("12:00");
        r.ID = i + 1;
        r.BAND = 20;
        r.REMARK = QStringLiteral("r%1").arg(i);
        rows.push_back(r);
    }
    ModelBench b(rows);
    QTableView view;
    view.setModel(b.model.get());
    const int selected = 250;
    view.setCurrentIndex(b.model->index(selected, 2));
    const QString selectedRemark = b.model->index(selected, 19).data().toString();
    QSignalSpy resets(b.model.get(), &QAbstractItemModel::modelReset);

    struct Case {
        const char* name;
        QDate date;
        const char* time;
        int expectedRow; // in the view after the append
    };
    const Case cases[] = {
        {"old", QDate(2014, 1, 11), "12:00", 11},    // after the contact of the same date and time
        {"older", QDate(2013, 6, 1), "08:00", 0},    // before everything
        {"newest", QDate(2016, 1, 1), "00:00", 302}, // after everything
        {"between", QDate(2014, 1, 21), "11:59", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQsoRecord r;
        r.STATION = QStringLiteral("N0NEW");
        r.DATE = c.date;
        r.TIME = QString::fromLatin1(c.time);
        r.REMARK = QString::fromLatin1(c.name);
        ASSERT_TRUE(b.store.append(r));
        b.rows.push_back(r);
        b.model->rowAppended();
        EXPECT_EQ(b.model->index(c.expectedRow, 19).data().toString(), QString::fromLatin1(c.name));
        EXPECT_EQ(shownRemarks(*b.model), expectedRemarks("DATE", b.rows));
        EXPECT_EQ(view.currentIndex().siblingAtColumn(19).data().toString(), selectedRemark);
    }
    EXPECT_EQ(resets.count(), 0); // in place, never a reload

    // A contact appended while a filter shows only some contacts.
    b.model->setCallFilter("N0NEW", true);
    TQsoRecord r;
    r.STATION = QStringLiteral("N0NEW");
    r.DATE = QDate(2014, 1, 15);
    r.TIME = QStringLiteral("00:00");
    r.REMARK = QStringLiteral("filtered");
    ASSERT_TRUE(b.store.append(r));
    b.rows.push_back(r);
    b.model->rowAppended();
    EXPECT_EQ(shownRemarks(*b.model), expectedRemarks("DATE", b.rows, [](const auto& x) { return x.STATION == "N0NEW"; }));
    r.STATION = QStringLiteral("W1AW");
    r.REMARK = QStringLiteral("not shown");
    ASSERT_TRUE(b.store.append(r));
    b.model->rowAppended();
    EXPECT_EQ(b.model->rowCount(), 5);
}

TEST(LogGridModel, EditsAndDeletesShowAndTheSelectionStays) {
    ModelBench b(mixedContacts(200));
    QTableView view;
    view.setModel(b.model.get());
    const int selected = 150;
    view.setCurrentIndex(b.model->index(selected, 2));
    const LogGridModel::ContactId contact = b.model->contactAt(selected);

    // An edit of a field that is no key: shown at once, written at once.
    ASSERT_TRUE(b.model->setData(b.model->index(selected, 5), "hans", Qt::EditRole)); // NAME
    EXPECT_EQ(b.model->index(selected, 5).data().toString(), "HANS");
    EXPECT_EQ(b.store.contact(contact)->SPARE1, "HANS");
    EXPECT_FALSE(b.model->setData(b.model->index(selected, 3), "twenty", Qt::EditRole)); // BAND must be a number

    // Deleting rows above and below the selection keeps the operator's row.
    const int before = b.model->rowCount();
    const QString doomed = b.model->index(10, 19).data().toString();
    ASSERT_TRUE(b.model->removeGridRow(10));
    ASSERT_TRUE(b.model->removeGridRow(180));
    EXPECT_EQ(b.model->rowCount(), before - 2);
    EXPECT_EQ(b.model->contactAt(view.currentIndex().row()), contact);
    EXPECT_FALSE(shownRemarks(*b.model).contains(doomed));
    EXPECT_EQ(b.store.count(), before - 2);

    // An edit of the sort key puts the contact in its new place.
    ASSERT_TRUE(b.model->setData(b.model->index(view.currentIndex().row(), 0), "01/01/2000", Qt::EditRole));
    const int at = b.model->gridRowOf(contact);
    ASSERT_GE(at, 0);
    EXPECT_EQ(b.model->index(at, 0).data().toString(), "01/01/2000");
    for (int i = 0; i < at; ++i) EXPECT_EQ(b.model->index(i, 0).data().toString(), QString()) << i; // only empty dates before it
}

TEST(LogGridWindow, LogItOfAnOldAndANewDatedContactLandsInItsRow) {
    WindowBench b;
    {
        LogbookStore s;
        ASSERT_EQ(s.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
        std::vector<TQsoRecord> rows;
        for (int i = 0; i < 400; ++i) {
            TQsoRecord r;
            r.STATION = QStringLiteral("K%1XY").arg(i % 9);
            r.DATE = QDate(2014, 1, 1).addDays(i / 4);
            r.TIME = QStringLiteral("%1:00").arg(6 * (i % 4), 2, 10, QLatin1Char('0'));
            r.ID = i + 1;
            r.BAND = 40;
            rows.push_back(r);
        }
        ASSERT_TRUE(s.appendMany(rows));
    }
    TForm1& f = b.start(false);
    f.CheckBox15->setChecked(true); // no question
    ASSERT_EQ(f.model().rowCount(), 400);
    EXPECT_EQ(f.currentGridRow(), 399); // opened on the newest contact

    const struct {
        QDateTime now;
        const char* call;
        int row;
    } cases[] = {
        {QDateTime(QDate(2014, 1, 3), QTime(7, 0)), "DL1OLD", 10},     // after 01/03 06:00
        {QDateTime(QDate(2014, 12, 31), QTime(23, 0)), "DL1NEW", 401}, // the newest
        {QDateTime(QDate(2013, 12, 31), QTime(23, 0)), "DL1OLDER", 0}, // before all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        b.now = c.now;
        f.LogEdit7->setText("20");
        b.type(QString::fromLatin1(c.call));
        f.BitBtn2Click();
        const LogGridModel::ContactId logged = f.store().lastAppended();
        EXPECT_EQ(f.model().gridRowOf(logged), c.row);
        EXPECT_EQ(f.model().recordAt(c.row)->STATION, QString::fromLatin1(c.call));
        EXPECT_EQ(f.currentGridRow(), f.model().rowCount() - 1); // Log It ends on the last row
    }
    // The rows are those of a fresh opening.
    LogbookStore again;
    ASSERT_EQ(again.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
    LogGridModel fresh(again);
    fresh.reload();
    ASSERT_EQ(fresh.rowCount(), f.model().rowCount());
    for (int i = 0; i < fresh.rowCount(); ++i) ASSERT_EQ(fresh.contactAt(i), f.model().contactAt(i)) << i;
}

TEST(LogGridWindow, CursorFollowsItsContactThroughSortsAndKeyEdits) {
    WindowBench b;
    {
        LogbookStore s;
        ASSERT_EQ(s.open(b.programDir + "logbooks/mylog.cds"), LogbookStore::OpenResult::Opened);
        ASSERT_TRUE(s.appendMany(mixedContacts(250)));
    }
    TForm1& f = b.start(false);
    f.setCurrentGridRow(40);
    const LogGridModel::ContactId contact = f.model().contactAt(40);
    for (const char* order : {"STATION", "BAND", "NUMBER", "DATE"}) {
        f.model().setSortOrder(QString::fromLatin1(order));
        EXPECT_EQ(f.model().contactAt(f.currentGridRow()), contact) << order;
    }
    // An edited date moves the contact; the cursor goes with it.
    ASSERT_TRUE(f.model().setData(f.model().index(f.currentGridRow(), 0), "12/31/2099", Qt::EditRole));
    EXPECT_EQ(f.currentGridRow(), f.model().rowCount() - 1);
    EXPECT_EQ(f.model().contactAt(f.currentGridRow()), contact);
    EXPECT_EQ(f.DBText1->caption(), "12/31/2099"); // the View page shows the contact at the cursor
}
