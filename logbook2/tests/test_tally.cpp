// The tallies: marks, mode classes, bands and keys on small contact lists,
// and the DX / WAS page on a fixture logbook and country file.
#include "ReferenceTables.h"
#include "Tally.h"
#include "WindowFixture.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zent;
using namespace zent::log2;
using namespace zent::log2::testing;

namespace {

// The parameters are ordered by how often the tests need them, while the braces follow the member
// order of TallyContact: state, prefix, mode, sent QSL, received QSL, band.
TallyContact contact(const char* state, const char* mode, qint64 band, const char* qsls = "", const char* qslr = "",
                     const char* prefix = "") {
    return {QString::fromLatin1(state), QString::fromLatin1(prefix), QString::fromLatin1(mode),
            QString::fromLatin1(qsls), QString::fromLatin1(qslr), band};
}

// Builds unmarked rows, key and name only, anew on each call, so marks from one tally cannot reach
// another through it.
std::vector<TallyRow> stateReference() {
    std::vector<TallyRow> r;
    for (const StateRow& s : stateReferenceRows()) r.emplace_back(s.state, s.name);
    return r;
}

// The reference points into r.rows, so a result passed as a temporary may be read only within the
// same statement. An unknown key fails the test but still returns an empty row, which lets the
// remaining checks run.
const TallyRow& row(const TallyResult& r, const char* key) {
    for (const TallyRow& x : r.rows)
        if (x.key == QLatin1String(key)) return x;
    static TallyRow none;
    ADD_FAILURE() << "no row " << key;
    return none;
}

} // namespace

TEST(Tally, MarksKeepTheBestAndBandsSayYes) {
    // Texas on USB: sent QSL "O", then a received one "C", then a plain contact leaves "C".
    std::vector<TallyContact> contacts{contact("TX", "USB", 20, "Y")};
    EXPECT_EQ(row(tallyStates(stateReference(), contacts), "TX").ssb, "O");
    contacts.push_back(contact("TX", "USB", 40, "", "Y"));
    EXPECT_EQ(row(tallyStates(stateReference(), contacts), "TX").ssb, "C");
    contacts.push_back(contact("TX", "USB", 20));
    // The result is kept in a variable because tx below refers to a row inside it.
    const TallyResult r = tallyStates(stateReference(), contacts);
    const TallyRow& tx = row(r, "TX");
    // The third contact alone would give only a worked mark, and it comes last, so this shows that
    // a mark is raised but never lowered by a later contact.
    EXPECT_EQ(tx.ssb, "C");
    EXPECT_EQ(tx.cw, "-");
    EXPECT_EQ(tx.bands[tallyBandColumn(20)], "YES");
    EXPECT_EQ(tx.bands[tallyBandColumn(40)], "YES");
    EXPECT_EQ(tx.bands[tallyBandColumn(80)], "---");
    // Three contacts with one state give one entry: the lists hold keys, not contacts.
    EXPECT_EQ(r.worked, QStringList{"TX"});
    EXPECT_EQ(r.confirmed, QStringList{"TX"});
}

TEST(Tally, ModeClassesAndBandColumns) {
    struct Case {
        const char* mode;
        ModeClass cls;
    } cases[] = {{"CW", ModeClass::Cw},      {"CW-", ModeClass::Cw},      {"USB", ModeClass::Ssb},
                 {"LSB", ModeClass::Ssb},    {" SSB ", ModeClass::Ssb},   {"AM", ModeClass::Ssb},
                 {"FM", ModeClass::Ssb},     {"RTTY", ModeClass::Digital}, {"FSK", ModeClass::Digital},
                 {"TTY", ModeClass::Digital}, {"PSK", ModeClass::Digital}, {"PSK31", ModeClass::Digital},
                 {"", ModeClass::None},      {"SSTV", ModeClass::None}};
    // The table covers spaces around the mode (" SSB "), longer forms (CW-, PSK31), and modes that
    // belong to no class, such as an empty one or SSTV.
    for (const Case& c : cases) EXPECT_EQ(modeClassOf(QString::fromLatin1(c.mode)), c.cls) << c.mode;

    // Nothing carries over: an unknown mode after a CW contact marks no mode column.
    const TallyResult r = tallyStates(stateReference(), {contact("OH", "CW", 20), contact("OK", "SSTV", 0),
                                                         contact("KS", "RTTY", 2), contact("NE", "PSK", 6)});
    EXPECT_EQ(row(r, "OK").cw, "-");
    EXPECT_EQ(row(r, "OK").ssb, "-");
    // With neither a known mode nor a known band the row stays unmarked, so OK is also missing
    // from the worked list below.
    EXPECT_FALSE(row(r, "OK").worked()); // band 0 marks no band either
    for (const QString& b : row(r, "OK").bands) EXPECT_EQ(b, "---");
    EXPECT_EQ(row(r, "KS").digital, "W");
    EXPECT_EQ(row(r, "KS").bands[tallyBandColumn(2)], "YES");
    EXPECT_EQ(row(r, "NE").digital, "W");
    EXPECT_EQ(row(r, "NE").bands[tallyBandColumn(6)], "YES");
    // The contacts came as OH, OK, KS, NE; the list does not follow that order.
    EXPECT_EQ(r.worked, (QStringList{"KS", "NE", "OH"}));
}

TEST(Tally, KeysStatesByTwoLettersEntitiesByTheWholePrefix) {
    const TallyResult s = tallyStates(stateReference(), {contact("TEX", "CW", 20), contact("ZZ", "CW", 20)});
    EXPECT_TRUE(s.worked.isEmpty()); // "TEX" is searched as "TE", no state; "ZZ" is skipped
    // Only the first two letters count, whatever their case: "txx" becomes "TX".
    const TallyResult s2 = tallyStates(stateReference(), {contact("txx", "CW", 20)});
    EXPECT_EQ(s2.worked, QStringList{"TX"});

    const std::vector<TallyRow> dx{{"VP2E", "Anguilla"}, {"VP2M", "Montserrat"}, {"VP2V", "British Virgin Islands"}};
    const TallyResult d = tallyDxcc(dx, {contact("", "CW", 20, "", "Y", "VP2E"), contact("", "USB", 15, "", "", "VP2V"),
                                         contact("", "USB", 15, "", "", "VP2"), contact("", "USB", 15, "", "", "")});
    // "VP2" is the beginning of all three keys but equals none, and the last contact has no prefix
    // at all, so two of the four contacts count.
    EXPECT_EQ(d.worked, (QStringList{"VP2E", "VP2V"}));
    EXPECT_EQ(d.confirmed, QStringList{"VP2E"});
    EXPECT_EQ(row(d, "VP2M").cw, "-");
}

TEST(Tally, ARunStartsFromAFreshReference) {
    std::vector<TallyRow> reference = stateReference();
    // Leaves TX marked as confirmed in the rows that the next tally takes as its reference.
    const TallyResult first = tallyStates(reference, {contact("TX", "CW", 20, "", "Y")});
    // Feeding the marked rows back in (as a table written back would) changes nothing.
    const TallyResult again = tallyStates(first.rows, {contact("OH", "CW", 20)});
    EXPECT_EQ(again.worked, QStringList{"OH"});
    EXPECT_EQ(row(again, "TX").cw, "-");
}

namespace {
// Opens the logbook without creating it, so the file must already exist at that path. The store is
// closed on return, before the window starts.
void addContacts(const QString& path, const std::vector<TQsoRecord>& rows) {
    LogbookStore s;
    ASSERT_EQ(s.open(path), LogbookStore::OpenResult::Opened);
    ASSERT_TRUE(s.appendMany(rows));
}

TQsoRecord qso(qint64 id, const char* call, qint64 band, const char* mode, const char* state, const char* prefix,
               const char* qslr = "") {
    TQsoRecord r;
    r.ID = id;
    // The date follows the number, so ID order and date order agree: contact 1 falls on 2 March
    // 2014, contact 4 on 5 March.
    r.DATE = QDate(2014, 3, 1).addDays(id);
    r.TIME = QStringLiteral("12:00");
    r.STATION = QString::fromLatin1(call);
    r.BAND = band;
    r.MODE = QString::fromLatin1(mode);
    r.STATE = QString::fromLatin1(state);
    r.PREFIX = QString::fromLatin1(prefix);
    r.QSLR = QString::fromLatin1(qslr);
    return r;
}

// Each entity is a heading line, whose last field is the key the tally lists, followed by an
// indented line of prefixes closed by a semicolon.
const char* kCty = "Anguilla:                 08:  11:  NA:   18.23:    63.00:     4.0:  VP2E:\n"
                   "    VP2E;\n"
                   "Montserrat:               08:  11:  NA:   16.75:    62.18:     4.0:  VP2M:\n"
                   "    VP2M;\n"
                   "British Virgin Islands:   08:  11:  NA:   18.33:    64.75:     4.0:  VP2V:\n"
                   "    VP2V;\n"
                   "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
                   "    AA,K,N,W;\n";
} // namespace

TEST(TallyPage, CountsListsAndTheBandFilter) {
    WindowBench b;
    addContacts(b.programDir + "logbooks/mylog.cds",
                {qso(1, "W5AB", 20, "USB", "TX", "K", "Y"), qso(2, "VP2EA", 20, "CW", "", "VP2E"),
                 qso(3, "VP2VB", 40, "FSK", "", "VP2V", "Y"), qso(4, "K8XY", 40, "CW", "OH", "K")});
    QFile cty(b.programDir + "cty.dat");
    ASSERT_TRUE(cty.open(QIODevice::WriteOnly));
    cty.write(kCty);
    // Closing flushes the text to disk before the window can read it.
    cty.close();
    TForm1& f = b.start();

    f.Button5Click();
    // Only W5AB and K8XY carry a state, so the two VP2 contacts add nothing here. TX is confirmed
    // through its received QSL.
    EXPECT_EQ(f.ListBox4->items(), (QStringList{"OH", "TX"}));
    EXPECT_EQ(f.ListBox5->items(), QStringList{"TX"});
    EXPECT_EQ(f.Label46->caption(), "2");
    EXPECT_EQ(f.Label47->caption(), "1");
    EXPECT_EQ(f.Panel7->caption(), " WAS WRKD   2   WAS CNFM  1");
    EXPECT_EQ(f.Label66->caption(), "");
    EXPECT_TRUE(f.DBGrid4->isVisibleTo(f.TabSheet4));
    EXPECT_FALSE(f.DBGrid6->isVisibleTo(f.TabSheet4));
    EXPECT_EQ(f.Label48->caption(), "----------");

    f.Button7Click();
    // Four contacts make three entities because W5AB and K8XY both count for K. One received QSL,
    // from W5AB, is enough to confirm it.
    EXPECT_EQ(f.ListBox6->items(), (QStringList{"K", "VP2E", "VP2V"}));
    EXPECT_EQ(f.ListBox7->items(), (QStringList{"K", "VP2V"}));
    EXPECT_EQ(f.Panel7->caption(), " DX WRKD 3   DX CNFM  2");
    EXPECT_TRUE(f.Timer1->enabled());
    EXPECT_TRUE(b.spoke("The DXCC tally is done. 3 entities worked, 2 confirmed."));
    // The grid shows the marks: the FSK contact counts in RTTY/PSK.
    bool seen = false;
    // Searches for the row by its key in column 1, so the test does not depend on the row order.
    // The flag makes it fail if the row is absent, since the loop alone would then check nothing.
    for (int r = 0; r < f.DXData->rowCount(); ++r)
        if (f.DXData->item(r, 1)->text() == "VP2V") {
            seen = true;
            EXPECT_EQ(f.DXData->item(r, 4)->text(), "C");
        }
    EXPECT_TRUE(seen);

    // With the band filter on 40 only the 40 m contacts count.
    f.ComboBox8->setText("40");
    // The handler is called directly, as setting the text is not relied on to trigger it.
    f.ComboBox8Change();
    f.Button5Click();
    EXPECT_EQ(f.ListBox4->items(), QStringList{"OH"});
    f.Button7Click();
    // K stays because K8XY was worked on 40, although W5AB on 20 no longer counts; VP2E was worked
    // on 20 only and drops out.
    EXPECT_EQ(f.ListBox6->items(), (QStringList{"K", "VP2V"}));
}

TEST(TallyPage, AnUnusableCountryFileSaysSoAndLeavesThePageUsable) {
    WindowBench b;
    QFile empty(b.programDir + "cty.dat");
    // Opening for writing creates a file of zero length: the country file exists but names no
    // entity.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    TForm1& f = b.start();
    f.Button7Click();
    // Stops the test here if no dialog appeared, because the next line dereferences the last one.
    ASSERT_FALSE(b.dialogs.records().empty());
    EXPECT_TRUE(b.dialogs.last()->text.startsWith("The DXCC tally needs the country file cty.dat"));
    EXPECT_EQ(f.Label66->caption(), "");
    // The heading must not show a count from the tally that could not run.
    EXPECT_EQ(f.Panel7->caption(), "WAS / DXCC TALLIES");
    EXPECT_TRUE(f.Timer1->enabled());
    f.Button5Click(); // the other tally still runs
    // No contacts were added to this logbook, so the count is zero; the point is that the tally
    // finishes and writes its result.
    EXPECT_EQ(f.Label46->caption(), "0");
}
