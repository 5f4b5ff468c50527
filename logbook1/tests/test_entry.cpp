// Contact entry through the window: the radio program's items, the call
// with its filter, banner, DX check, zones, bearing and prefix, Log It by
// button and hot key, the callbook window and the DX / WAS tallies.
#include "WindowFixture.h"

#include "LogReferenceTables.h"
#include "LogSchema.h"
#include "log_fixture.h"

#include <gtest/gtest.h>

#include <QShortcut>

#include <filesystem>

using namespace zent;
using namespace zent::dbf;
using namespace zent::log1;
using namespace zent::log1::testing;

namespace {

// A contact in as few words as a test needs: what is left out is empty or 0. The values go by
// position, so a row that gives the number must write out the five texts before it.
struct Row {
    const char* call;
    double band;
    const char* date;
    const char* mode = "";
    const char* state = "";
    const char* prefix = "";
    const char* qsls = "";
    const char* qslr = "";
    double number = 0;
};

// mylog.dbf with the given contacts.
void makeLog(const std::vector<Row>& rows) {
    logtest::CreateLog("mylog.dbf");
    TZedirizDataSet ds;
    ds.SetTableName("mylog.dbf");
    ds.Open();
    for (const Row& r : rows) {
        ds.Append();
        ds.SetFieldValue("DATE", std::string(r.date));
        ds.SetFieldValue("TIME", std::string("12:00"));
        ds.SetFieldValue("STATION", std::string(r.call));
        ds.SetFieldValue("BAND", r.band);
        ds.SetFieldValue("NUMBER", r.number);
        ds.SetFieldValue("MODE", std::string(r.mode));
        ds.SetFieldValue("STATE", std::string(r.state));
        ds.SetFieldValue("PREFIX", std::string(r.prefix));
        ds.SetFieldValue("QSLS", std::string(r.qsls));
        ds.SetFieldValue("QSLR", std::string(r.qslr));
        ds.Post();
    }
}

// The newest contact's fields.
std::map<std::string, std::string> lastContact(TForm1& f) {
    // A data set of its own, without the window's filter or order, so that the last record is the
    // one appended last. It reads what reached the file and not what the window shows.
    TZedirizDataSet ds;
    ds.SetTableName("mylog.dbf");
    ds.Open();
    ds.Last();
    std::map<std::string, std::string> out;
    // Field numbers start at 1 and FieldText counts from 0. The values are texts as displayed, so
    // a date reads like 03/15/2014.
    for (const auto& d : ds.FieldDefs()) out[d.Name] = ds.FieldText(d.Number - 1);
    (void)f;
    return out;
}

// A closed log gives -1, which a test can tell from an open log without contacts.
int count(TForm1& f) { return f.dbf1.Active() ? f.dbf1.RecordCount() : -1; }

}  // namespace

// The rows run on one window and build on each other, because a value the radio's items cannot
// give is kept from before. 5.357 keeps band 20 from the first row, and 1296.1 keeps band 10.
TEST(Entry, RadioItemsSetFrequencyBandModeAndReports) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    EXPECT_EQ("10", f.LogEdit7->text());
    struct Case {
        // The shown frequency has three decimals: 14.20500 becomes 14.205 and F:30.0 becomes
        // 30.000. The shown mode is the text before the first comma, at most three characters, so
        // CW-R reads CW-. That is no longer CW and gets the report 59, not 599.
        const char* freq;
        const char* mode;
        const char* shown;
        const char* band;
        const char* modeShown;
        const char* report;
    } cases[] = {
        {"14.20500", "USB , 300 , 2700 , 100", "14.205", "20", "USB", "59"},
        {"5.35700", "CW , 400 , 1000 , 100", "5.357", "20", "CW", "599"},  // no band of its own
        {"29.999", "LSB , 300 , 2700 , 100", "29.999", "10", "LSB", "59"},
        {"F:30.0", "FM , 0 , 0 , 050", "30.000", "10", "FM", "59"},
        {"1296.1", "USB , 300 , 2700 , 100", "1296.100", "10", "USB", "59"},
        {"abc", "CW-R , 400 , 1000 , 100", "1296.100", "10", "CW-", "59"},  // not a number: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq);
        // Stops the test if the items were not taken, since the later rows depend on the values of
        // the earlier ones.
        ASSERT_TRUE(b.tune(c.freq, c.mode));
        EXPECT_EQ(c.shown, f.Label4->text());
        EXPECT_EQ(c.band, f.LogEdit7->text());
        EXPECT_EQ(c.modeShown, f.Label5->text());
        EXPECT_EQ(c.report, f.LogEdit4->text());
        EXPECT_EQ(c.report, f.LogEdit5->text());
    }
}

// The configured offset is added to local time, and the date goes with it: 21:30 plus 5 hours is
// 02:30 on the next day, and 00:30 less 6 hours is 18:30 on the day before.
TEST(Entry, LogItTakesUtcFromTheOffset) {
    struct Case {
        const char* offset;
        QDateTime local;
        const char* date;
        const char* time;
    } cases[] = {
        {"5", {QDate(2014, 3, 14), QTime(21, 30)}, "03/15/2014", "02:30"},
        {"-6", {QDate(2014, 3, 15), QTime(0, 30)}, "03/14/2014", "18:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The offset belongs to the configuration the bench is made with, so each case needs a
        // window of its own.
        WindowBench b(goodConfig(c.offset));
        makeLog({});
        // Set before the window starts, so that it works with this time from the beginning.
        b.now = c.local;
        TForm1& f = b.start();
        ASSERT_TRUE(b.tune("14.07000"));
        // Call and name go in as lower case and must arrive in the log as upper case.
        b.type("qq1abc");
        f.Edit3->setText("ann");
        f.BitBtn2Click();
        const auto r = lastContact(f);
        EXPECT_EQ(c.date, r.at("DATE"));  // as the short date format shows it
        EXPECT_EQ(c.time, r.at("TIME"));
        EXPECT_EQ("QQ1ABC", r.at("STATION"));
        EXPECT_EQ("ANN", r.at("SPARE1"));
        EXPECT_EQ("14.070", r.at("FREQ"));
        EXPECT_EQ("N0CALL", r.at("OPERATR"));
        EXPECT_EQ("100", r.at("TXPWR"));
        // The entry fields are empty for the next contact; the radio's stay.
        EXPECT_EQ("", f.LogEdit3->text());
        EXPECT_EQ("", f.Edit3->text());
        EXPECT_EQ("20", f.LogEdit7->text());
        EXPECT_EQ(QStringList{}, b.boxes());
    }
}

// The same switch is tried with both sidebands: it turns USB into PSK and leaves LSB alone. The
// last row shows that USB stays USB once the switch is off.
TEST(Entry, SsbIsLoggedAsPskOnlyForUsb) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    struct Case {
        const char* mode;
        bool asPsk;
        const char* logged;
    } cases[] = {{"USB , 300 , 2700 , 100", true, "PSK"},
                 {"LSB , 300 , 2700 , 100", true, "LSB"},
                 {"USB , 300 , 2700 , 100", false, "USB"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(b.tune("14.07000", c.mode));
        f.CheckBox7->setChecked(c.asPsk);
        b.type("QQ1PSK");
        // Logs through the hot key's message, where 1 is the id that logs.
        f.WMHotKey(1);
        EXPECT_EQ(c.logged, lastContact(f).at("MODE")) << c.mode;
    }
    EXPECT_EQ(3, count(f));
    f.WMHotKey(2);  // another id logs nothing
    EXPECT_EQ(3, count(f));
}

// The highest number, 7, belongs to a contact the filter hides. A number taken from the view would
// be 2 instead of 8.
TEST(Entry, SerialNumberIgnoresTheCallFilter) {
    WindowBench b;
    makeLog({{"QQ1AA", 20, "20240101", "CW", "", "", "", "", 1},
             {"QQ2BB", 20, "20240102", "CW", "", "", "", "", 2},
             {"QQ3CC", 20, "20240103", "CW", "", "", "", "", 7}});
    TForm1& f = b.start();
    b.type("QQ1AA");
    ASSERT_TRUE(f.dbf1.Filtered());
    f.BitBtn2Click();
    // Only the first digit is compared, so the way the field writes its decimals does not matter.
    // This holds while the numbers stay below 10.
    EXPECT_EQ("8", lastContact(f).at("NUMBER").substr(0, 1));
    b.type("QQ1AA");
    f.BitBtn2Click();
    EXPECT_EQ("9", lastContact(f).at("NUMBER").substr(0, 1));
}

// The button and the hot key must refuse alike: one message, the typed call and name still there
// to be corrected, and no contact appended.
TEST(Entry, RefusedLogItKeepsTheFieldsOnBothPaths) {
    WindowBench b;
    makeLog({{"QQ1AA", 20, "20240101"}});
    TForm1& f = b.start();
    struct Case {
        const char* what;
        // Spoils a single thing, and runs after the good values are set, so that each case has one
        // reason to be refused.
        std::function<void()> set;
        const char* says;
    } cases[] = {
        {"sent", [&] { f.LogEdit4->setText("5N9"); }, "sent report is not a whole number"},
        {"received", [&] { f.LogEdit5->setText(""); }, "received report is not a whole number"},
        {"band", [&] { f.LogEdit7->setText("2m"); }, "band is not a whole number"},
        {"closed log", [&] { f.dbf1.Close(); }, "No log is open"},
    };
    for (const Case& c : cases) {
        for (bool hotKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (hotKey ? " hot key" : " button"));
            b.dialogs.clear();
            // The closed-log case leaves no open table behind; this opens the log again for the
            // next pass.
            if (!f.dbf1.Active()) f.Button9Click();
            // The last case's bad value is still in its field, because a refusal keeps the fields,
            // so all three are set again.
            f.LogEdit4->setText("59");
            f.LogEdit5->setText("59");
            f.LogEdit7->setText("20");
            b.type("QQ9ZZ");
            f.Edit3->setText("BOB");
            c.set();
            hotKey ? f.WMHotKey(1) : f.BitBtn2Click();
            ASSERT_EQ(1, b.boxes().size());
            EXPECT_TRUE(b.boxes().first().contains(QLatin1String(c.says))) << b.boxes().first().toStdString();
            EXPECT_EQ("QQ9ZZ", f.LogEdit3->text());
            EXPECT_EQ("BOB", f.Edit3->text());
            // Opens the log once more, without which the count after the closed-log case would be
            // -1. One contact means that nothing was added.
            f.Button9Click();
            EXPECT_EQ(1, count(f));
        }
    }
    b.dialogs.clear();
    f.LogEdit3->setText("");
    f.BitBtn2Click();
    EXPECT_EQ(QStringList{"Please enter callsign!"}, b.boxes());
}

TEST(Entry, CallFilterBannerAndSortRule) {
    WindowBench b;
    makeLog({{"QQ1XA", 20, "20240105"}, {"QQ1XB", 40, "20240102"}, {"QQ2O'K", 20, "20240103"}});
    TForm1& f = b.start();
    f.LogEdit7->setText("20");
    b.type("QQ1X");
    // The filter is set even though no contact has this exact call. The view is then empty and the
    // banner stays hidden.
    EXPECT_EQ("STATION = 'QQ1X'", f.dbf1.Filter());
    EXPECT_FALSE(f.StaticText1->isVisibleTo(&f));  // not worked in full yet
    b.type("QQ1XA");
    EXPECT_TRUE(f.StaticText1->isVisibleTo(&f));
    f.LogEdit7->setText("40");
    // Typed again after the change of band, so the banner is judged for 40, where QQ1XA has no
    // contact.
    b.type("QQ1XA");
    EXPECT_FALSE(f.StaticText1->isVisibleTo(&f));
    f.LogEdit7->setText("20");
    b.type("QQ2O'K");  // a quote in the call stays one literal
    EXPECT_TRUE(f.StaticText1->isVisibleTo(&f));
    // With this switch off, the typed text matches as the beginning of a call and the filter ends
    // in a star. QQ1 then finds QQ1XA on band 20, which is enough for the banner.
    f.CheckBox10->setChecked(false);
    b.type("QQ1");
    EXPECT_EQ("STATION = 'QQ1*'", f.dbf1.Filter());
    EXPECT_TRUE(f.StaticText1->isVisibleTo(&f));
    f.CheckBox10->setChecked(true);
    // An empty call takes the filter off altogether, where an empty pattern would have been one
    // more filter.
    b.type("");
    EXPECT_FALSE(f.dbf1.Filtered());
    EXPECT_FALSE(f.StaticText1->isVisibleTo(&f));

    // Typing a call is allowed only while the log is sorted by DATE; in another order the text is
    // refused and the field emptied.
    f.ComboBox5->setText("BAND");
    f.ComboBox5Change();
    // Cleared just before the typing, so the list below holds only what that one letter brought
    // up.
    b.dialogs.clear();
    f.LogEdit3->setText("Q");
    EXPECT_EQ(QStringList{"Sort must be on DATE!"}, b.boxes());  // once, though the field is emptied
    EXPECT_EQ("", f.LogEdit3->text());
}

// One typed call fills everything below: the entity goes to the QTH field and the status bar, and
// from it come the zones, the bearing and the prefix that Log It then stores.
TEST(Entry, DxCheckFillsEntityZonesBearingAndPrefix) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    ASSERT_TRUE(f.CheckBox2->checked());
    b.type("VE3ABC");
    EXPECT_EQ("Canada", f.StatusBar1->panelText(3));
    EXPECT_EQ("CANADA", f.LogEdit8->text());  // an upper-case field like every entry field
    EXPECT_EQ("Canada", b.dxStuff->Edit2->text());
    EXPECT_EQ("05", f.Edit10->text());
    EXPECT_EQ("09", f.Edit11->text());
    // Only the form of the text is checked here, not its figures; the calculator's test has worked
    // values for those.
    EXPECT_TRUE(f.StatusBar1->panelText(4).contains(QLatin1String(" deg.  at ")));
    EXPECT_TRUE(f.StatusBar1->panelText(4).endsWith(QLatin1String(" km.")));
    // The panel has the prefix behind four blanks, while prefixValue holds it bare, as it goes
    // into the log.
    EXPECT_EQ("    VE", f.StatusBar1->panelText(5));
    EXPECT_EQ("VE", f.prefixValue);
    f.BitBtn2Click();
    const auto r = lastContact(f);
    EXPECT_EQ("VE", r.at("PREFIX"));
    EXPECT_EQ("CANADA", r.at("QTH"));
    EXPECT_EQ("05", r.at("CQZONE"));
    // Cleared by Log It: the QTH, the entity and its panels go with the call.
    EXPECT_EQ("", f.LogEdit8->text());
    EXPECT_EQ("", f.StatusBar1->panelText(4));
    EXPECT_EQ("", f.StatusBar1->panelText(5));
}

// Setting the entity name alone runs the calculation. A name that is not found clears bearing,
// distance and zones together, so nothing of an earlier entity can be logged with the new call.
TEST(Calculator, WorkedValuesAndLookups) {
    struct Case {
        const char* home;
        const char* entity;
        const char* bearing;
        const char* distance;
    } cases[] = {
        {"0\r\n0", "Equator East", "90.0 deg. ", "1113.2 km."},
        {"40\r\n0", "Fifty North", "31.9 deg. ", "1360.0 km."},
        {"40\r\n0", "Atlantis", "", ""},
        {"40\r\n0", "Ca", "", ""},  // two characters never match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        // The third and fourth lines of the configuration are the home latitude and longitude, so
        // "40\r\n0" is 40 north on the zero meridian.
        WindowBench b("N0CALL\r\n1111\r\n" + std::string(c.home) + "\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n");
        makeLog({});
        TForm1& f = b.start();
        // A zone that no lookup here gives, so that it shows whether the field was filled anew or
        // cleared.
        f.Edit10->setText("77");
        f.Edit8->setText(c.entity);
        EXPECT_EQ(c.bearing, b.ctConvert->Label1->text());
        EXPECT_EQ(c.distance, b.ctConvert->Label3->text());
        // The bearing text already ends in a blank, so the panel has two before "at": "90.0 deg.
        // at 1113.2 km.".
        const QString panel = *c.bearing ? QString::fromLatin1(c.bearing) + " at " + c.distance
                                         : QString::fromLatin1(kNoZones);
        EXPECT_EQ(panel, f.StatusBar1->panelText(4));
        // No entity: the zones of whatever came before are gone, never kept.
        if (!*c.bearing) EXPECT_EQ("", f.Edit10->text());
    }
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    f.Edit8->setText("United States");
    EXPECT_EQ("37.53", b.ctConvert->Edit33->text());
    // West is negative in this field, unlike in the country file and the callbook, where west
    // longitudes are positive.
    EXPECT_EQ("-91.67", b.ctConvert->Edit44->text());
    EXPECT_EQ("05", f.Edit10->text());
    EXPECT_EQ("08", f.Edit11->text());
}

namespace {
// A callbook backend with one record, for the window's own paths.
class OneRecordCallbook : public CallbookCd {
public:
    uint16_t GetVersionNr() override { return 42; }
    void CheckDatabaseFormat(int16_t& e, uint16_t& m, const std::string&) override {
        e = 0;
        // A mismatch that is not 0 makes the window say that the library and the CD do not match,
        // although the lookup itself succeeds.
        m = 1;
    }
    void GetCallInfo(int16_t& e, std::array<char, kCallbookRecordSize>& r, const std::string& call,
                     const std::string&) override {
        // Kept so that a test can see the call as the window passed it on.
        lastCall = call;
        e = 0;
        std::string rec(1, '\x01');
        // Field k is closed by code k + 1. Fields 10 and 11 are the longitude and the latitude, so
        // they hold figures the window can reckon with; the others name their own position.
        for (int k = 1; k <= 17; ++k)
            rec += (k == 10 ? std::string("-10") : k == 11 ? std::string("50") : "F" + std::to_string(k)) + char(k + 1);
        std::copy(rec.begin(), rec.end(), r.begin());
    }
    std::string lastCall;
};
}  // namespace

TEST(Callbook, AFolderWithoutTheFilesShowsTheFailureTextsAndCannotDetermine) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    // The button follows the menu item: off at the start, on after the first trigger and off again
    // after the second.
    EXPECT_FALSE(f.BitBtn6->isEnabled());
    f.RadioAmateurCallBook1->trigger();
    EXPECT_TRUE(f.BitBtn6->isEnabled());
    EXPECT_TRUE(f.RadioAmateurCallBook1->isChecked());
    // The folder box starts on "callbook" in the current folder, which is
    // not there.
    EXPECT_EQ(QString::fromStdString(b.folder.path("callbook")), b.rac->ComboBox1->text());
    b.type("QQ1ABC");
    f.BitBtn6->click();
    EXPECT_EQ("QQ1ABC", b.rac->Edit2->text());
    EXPECT_TRUE(b.rac->isVisible());
    // Code 1 stands for a folder that is not there. Further down, the same lookup in an empty
    // folder gives code 2.
    EXPECT_EQ("ErrorCode: 1 Cannot load/find information. ", b.rac->Label1->text());
    EXPECT_EQ("Version : 1", b.rac->Label3->text());
    EXPECT_EQ("ErrorCode:1", b.rac->Label5->text());
    EXPECT_EQ("", b.rac->Label14->text());
    // Without a position from the callbook there is nothing to reckon a distance from, and the
    // panel says so instead of keeping an older text.
    EXPECT_EQ("Cannot determine.", f.StatusBar1->panelText(4));
    // A folder that is there but holds no licence files.
    std::filesystem::create_directories(b.folder.path("callbook"));
    f.BitBtn6->click();
    EXPECT_EQ("ErrorCode: 2 Cannot load/find information. ", b.rac->Label1->text());
    EXPECT_EQ("ErrorCode:2", b.rac->Label5->text());
    // With no licence files there is nothing to index, so the failed lookup starts no work in the
    // background.
    EXPECT_FALSE(b.rac->indexing());
    EXPECT_EQ("", b.rac->Label16->text());
    f.RadioAmateurCallBook1->trigger();
    EXPECT_FALSE(f.BitBtn6->isEnabled());
}

TEST(Callbook, TheLicenceFilesAreIndexedAndTheLookupGivesTheDistance) {
    // Home is 40 north and 75 west, written with west as negative. The callbook gives west as
    // positive, so 89.649879 lies further west and the bearing comes out at 273.7.
    WindowBench b("N0CALL\r\n1111\r\n40\r\n-75\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n");
    makeLog({});
    const std::filesystem::path dir = b.folder.dir / "licences";
    std::filesystem::create_directories(dir);
    // The files are copied because the index is written beside them, and the fixture folder must
    // stay as it is.
    for (const auto& e : std::filesystem::directory_iterator(ZENT_CALLBOOK_FIXTURE))
        std::filesystem::copy_file(e.path(), dir / e.path().filename());
    TForm1& f = b.start();
    b.rac->ComboBox1->setText(QString::fromStdString(dir.string()));
    f.RadioAmateurCallBook1->trigger();
    b.type("QQ1ABC");
    f.BitBtn6->click();
    // The first lookup finds the files not indexed yet: it runs again, with
    // the distance, once the index is built.
    EXPECT_EQ("ErrorCode: 3 Cannot load/find information. ", b.rac->Label1->text());
    EXPECT_TRUE(b.rac->indexing());
    // No second click is needed: by the time the indexing ends, the lookup has been repeated and
    // its labels are filled.
    ASSERT_TRUE(waitFor([&] { return !b.rac->indexing(); }, 30000));
    EXPECT_EQ("", b.rac->Label16->text());
    EXPECT_EQ("", b.rac->Label1->text());
    EXPECT_EQ("OK", b.rac->Label2->text());
    EXPECT_EQ("DatabaseFormat: ok.", b.rac->Label4->text());
    EXPECT_EQ("ErrorCode:3", b.rac->Label5->text());  // each text stays until its own check sets it again
    EXPECT_EQ("ANNA B CARTER JR", b.rac->Label7->text());
    EXPECT_EQ("12 ELM ST", b.rac->Label8->text());
    EXPECT_EQ("IL", b.rac->Label11->text());
    EXPECT_EQ("SPRINGFIELD", b.rac->Label10->text());
    EXPECT_EQ("Amateur Extra, licence active", b.rac->Label13->text());
    EXPECT_EQ("89.649879", b.rac->Label14->text());
    EXPECT_EQ("39.801055", b.rac->Label15->text());
    EXPECT_EQ("273.7 deg. at 1251.6 km.", f.StatusBar1->panelText(4));
    // Now a lookup is a seek: no waiting.
    b.type("QQ3BRK");
    f.BitBtn6->click();
    EXPECT_FALSE(b.rac->indexing());
    EXPECT_EQ("AUSTIN", b.rac->Label10->text());
    EXPECT_EQ("97.742589", b.rac->Label14->text());
    // The window's own button adds the units; a call not in the files
    // gives the error text and empty fields.
    b.rac->BitBtn1Click();
    EXPECT_EQ("97.742589 Lon.", b.rac->Label14->text());
    EXPECT_EQ("30.270569 Lat.", b.rac->Label15->text());
    b.type("QQ9ZZZ");
    f.BitBtn6->click();
    EXPECT_EQ("ErrorCode: 5 Cannot load/find information. ", b.rac->Label1->text());
    // A failed lookup empties the fields, so the previous licence holder is not shown under the
    // new call.
    EXPECT_EQ("", b.rac->Label7->text());
    EXPECT_EQ("OK", b.rac->Label2->text());  // kept from the earlier lookup
    EXPECT_EQ("Cannot determine.", f.StatusBar1->panelText(4));
}

TEST(Callbook, AnIndexThatCannotBeWrittenSaysWhy) {
    WindowBench b;
    makeLog({});
    const std::filesystem::path dir = b.folder.dir / "licences";
    // A folder takes the name the index file needs. It has something in it, so it cannot simply be
    // removed as an empty folder could.
    std::filesystem::create_directories(dir / "CBNEW.DBF" / "in the way");
    for (const auto& e : std::filesystem::directory_iterator(ZENT_CALLBOOK_FIXTURE))
        std::filesystem::copy_file(e.path(), dir / e.path().filename());
    TForm1& f = b.start();
    b.rac->ComboBox1->setText(QString::fromStdString(dir.string()));
    // The call goes straight into the callbook window, so this test does not depend on the main
    // window's button.
    b.rac->Edit2->setText("QQ1ABC");
    b.rac->BitBtn1Click();
    ASSERT_TRUE(b.rac->indexing());
    ASSERT_TRUE(waitFor([&] { return !b.rac->indexing(); }, 30000));
    EXPECT_TRUE(b.rac->Label16->text().contains("cannot be written")) << b.rac->Label16->text().toStdString();
    EXPECT_EQ("ErrorCode: 3 Cannot load/find information. ", b.rac->Label1->text());
    // The units are added even when no longitude was found.
    EXPECT_EQ(" Lon.", b.rac->Label14->text());
    // The next lookup says so by its code and tries once more.
    b.rac->Button1Click();
    // Code 4 tells that the last attempt to index failed, where code 3 only says that the files
    // are not indexed yet. In both cases a new attempt begins.
    EXPECT_EQ("ErrorCode: 4 Cannot load/find information. ", b.rac->Label1->text());
    EXPECT_EQ("ErrorCode:4", b.rac->Label5->text());
    EXPECT_TRUE(b.rac->indexing());
    // The way is cleared while the second attempt is under way, so that it can succeed. The lookup
    // then runs by itself and fills the fields below.
    std::filesystem::remove_all(dir / "CBNEW.DBF");
    ASSERT_TRUE(waitFor([&] { return !b.rac->indexing(); }, 30000));
    EXPECT_EQ("", b.rac->Label16->text());
    EXPECT_EQ("SPRINGFIELD", b.rac->Label10->text());
    EXPECT_EQ("", b.rac->Label1->text());
    (void)f;
}

TEST(Callbook, ARecordGivesItsFieldsAndTheDistance) {
    WindowBench b("N0CALL\r\n1111\r\n40\r\n0\r\n0\r\nAUTODXYES\r\nmylog.dbf\r\n");
    auto cd = std::make_unique<OneRecordCallbook>();
    // Taken before the pointer is handed over. Moving a unique_ptr leaves the object where it is,
    // so the test can still read from it while its new owner keeps it.
    OneRecordCallbook* seen = cd.get();
    // Handed over before the window starts, so that the callbook window works with this backend
    // from its first lookup.
    b.callbook = std::move(cd);
    makeLog({});
    TForm1& f = b.start();
    f.RadioAmateurCallBook1->trigger();
    // Thirteen characters, three more than are passed on.
    b.type("QQ1ABCDEFGHIJ");
    f.BitBtn6Click();
    EXPECT_EQ("QQ1ABCDEFG", seen->lastCall);  // the library takes ten characters
    EXPECT_EQ("F1", b.rac->Label7->text());
    EXPECT_EQ("F6", b.rac->Label10->text());
    EXPECT_EQ("F13 County", b.rac->Label12->text());
    EXPECT_EQ("-10", b.rac->Label14->text());
    EXPECT_EQ("50", b.rac->Label15->text());
    EXPECT_EQ("OK", b.rac->Label2->text());
    EXPECT_EQ("DLL does not match with CD", b.rac->Label6->text());
    // The record's longitude of -10 means 10 degrees east. From 40 north on the zero meridian to
    // 50 north this gives the same figures as the calculator's test has for "Fifty North".
    EXPECT_EQ("31.9 deg. at 1360.0 km.", f.StatusBar1->panelText(4));
    b.rac->BitBtn1Click();
    EXPECT_EQ("-10 Lon.", b.rac->Label14->text());
    EXPECT_EQ("50 Lat.", b.rac->Label15->text());
}

TEST(HotKey, RefusedGrabSaysSoAndTheShortcutStillLogs) {
    WindowBench b;
    // Makes the system refuse the key; set before the window starts, as the window asks for it
    // later.
    b.systemHotKey = false;
    makeLog({});
    TForm1& f = b.start();
    f.FormShow();
    // The message may come up only after FormShow has returned, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return !b.boxes().isEmpty(); }));
    EXPECT_EQ(QStringList{"Unable to assign Alt-RETURN as hotkey."}, b.boxes());
    EXPECT_FALSE(f.systemHotKeyHeld());
    auto* shortcut = f.findChild<QShortcut*>("HotKey1");
    ASSERT_NE(nullptr, shortcut);
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Return), shortcut->key());
    // The shortcut works in any window of this program, which is as far as it can reach without
    // the system's key.
    EXPECT_EQ(Qt::ApplicationShortcut, shortcut->context());
    b.type("QQ1HK");
    // The signal is sent directly, so the test needs no keyboard focus.
    emit shortcut->activated();
    EXPECT_EQ(1, count(f));
}

// Each contact is there for one rule. A mark is C for a confirmed contact, O where a card was
// sent, W for worked only and a dash for none, kept for each mode class; the band columns show YES
// or three dashes.
TEST(Tallies, MarksModeClassesBandsAndLists) {
    WindowBench b;
    makeLog({
        {"QQ1A", 20, "20240101", "CW", "TX", "VE", "", "Y"},     // TX CW confirmed, 20 m
        {"QQ1B", 40, "20240102", "SSB", "TX", "K"},              // TX phone worked
        {"QQ1C", 15, "20240103", "CW", "AL", "VK9X", "Y"},       // AL CW: O ...
        {"QQ1D", 15, "20240104", "CW", "AL", "VK9C"},            // ... not beaten by W
        {"QQ1E", 6, "20240105", "PSK31", "OK", "VK9"},           // digital, no band column; VK9 is no entity
        {"QQ1F", 2, "20240106", "FM", "ZZ", "DL"},               // a state not in the table; FM is phone
        {"QQ1G", 80, "20240107", "RTTY", "", "", "", ""},        // no state, no prefix
    });
    // Both tallies write their marks into these tables, so they must exist before the buttons are
    // used.
    ASSERT_TRUE(ensureReferenceTables(QString(), QStringLiteral("cty.dat")));
    TForm1& f = b.start();
    f.Button5Click();
    EXPECT_FALSE(f.DBGrid4->isHidden());
    EXPECT_TRUE(f.DBGrid6->isHidden());
    // ZZ is missing because the state table does not have it, and the contact without a state adds
    // nothing. The list is in alphabetical order, not in the order of the contacts.
    EXPECT_EQ((QStringList{"AL", "OK", "TX"}), f.ListBox4->items());
    EXPECT_EQ(QStringList{"TX"}, f.ListBox5->items());
    EXPECT_EQ("3", f.Label46->text());
    EXPECT_EQ("1", f.Label47->text());
    EXPECT_EQ(" WAS WRKD 3 WAS CNFM 1", f.Panel7->text());
    // Walks to the row with the key and copies its fields by name. Without such a row the map is
    // empty, and the comparison of a mark then fails on an empty text.
    auto row = [](TZedirizDataSet& ds, const char* key, const char* keyField) {
        std::map<std::string, std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldText(ds.FieldIndex(keyField)) == key) {
                for (const auto& d : ds.FieldDefs()) out[d.Name] = ds.FieldText(d.Number - 1);
                break;
            }
        return out;
    };
    auto tx = row(f.StatesData, "TX", "STATE");
    EXPECT_EQ("C", tx["CW"]);
    EXPECT_EQ("W", tx["SSB"]);
    EXPECT_EQ("-", tx["RTTY"]);
    EXPECT_EQ("YES", tx["M20"]);
    // The band columns add up over the modes: the 20 m contact was CW and the 40 m one SSB, and
    // both mark this one row.
    EXPECT_EQ("YES", tx["M40"]);
    EXPECT_EQ("---", tx["M10"]);
    auto al = row(f.StatesData, "AL", "STATE");
    // The contact with the card sent comes first and the one without comes later. The stronger
    // mark has to stay, whatever follows it.
    EXPECT_EQ("O", al["CW"]);
    EXPECT_EQ("YES", al["M15"]);
    auto ok = row(f.StatesData, "OK", "STATE");
    // PSK31 is counted under RTTY, the column for the digital modes. Its band of 6 m has no
    // column, so the state is worked although all the bands below stay empty.
    EXPECT_EQ("W", ok["RTTY"]);
    for (const char* m : {"M160", "M80", "M40", "M30", "M20", "M17", "M15", "M12", "M10"}) EXPECT_EQ("---", ok[m]);

    f.Button7Click();
    EXPECT_FALSE(f.DBGrid6->isHidden());
    // The prefix counts by itself: DL is here although that contact's state was unknown. VK9 alone
    // is no entity and is left out, while VK9C and VK9X count separately.
    EXPECT_EQ((QStringList{"DL", "K", "VE", "VK9C", "VK9X"}), f.ListBox6->items());
    EXPECT_EQ(QStringList{"VE"}, f.ListBox7->items());
    EXPECT_EQ(" DX WRKD 5 DX CNFM 1", f.Panel7->text());
    EXPECT_EQ("W", row(f.DXdata, "DL", "CTRYPFX")["SSB"]);
    EXPECT_EQ("O", row(f.DXdata, "VK9X", "CTRYPFX")["CW"]);
    EXPECT_EQ("W", row(f.DXdata, "VK9C", "CTRYPFX")["CW"]);
    // The panel shown during a tally is hidden again and the timer runs on once the tally is done.
    EXPECT_FALSE(f.Panel10->isVisibleTo(&f));
    EXPECT_TRUE(f.Timer1->enabled());

    // Only the 20 m contacts under the band filter; every mark of the last
    // run is gone.
    f.ComboBox8->setText("20");
    f.ComboBox8Change();
    f.Button5Click();
    EXPECT_EQ(QStringList{"TX"}, f.ListBox4->items());
    // AL was worked on 15 m only. Its mark goes from O back to a dash, which shows that each run
    // starts from cleared tables and does not add to the last one.
    EXPECT_EQ("-", row(f.StatesData, "AL", "STATE")["CW"]);
    EXPECT_EQ("---", row(f.StatesData, "TX", "STATE")["M40"]);
}

TEST(Tallies, MissingTableIsReportedAndTheClockRunsAgain) {
    WindowBench b;
    makeLog({{"QQ1A", 20, "20240101", "CW", "TX", "VE"}});
    TForm1& f = b.start();
    // The reference tables were not made in this test, so the tally has nothing to write its marks
    // into.
    f.Button7Click();
    ASSERT_EQ(1, b.boxes().size());
    EXPECT_FALSE(f.Panel10->isVisibleTo(&f));
    EXPECT_TRUE(f.Timer1->enabled());
    // The title still has its starting text, since no count was reached. The window also accepts
    // input again after the failure.
    EXPECT_EQ("WAS / DXCC TALLIES", f.Panel7->text());
    EXPECT_TRUE(f.isEnabled());
}

TEST(Tallies, StatisticsBoxFollowsItsSwitchAndThePage) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    f.PageControl1->setActivePage(f.TabSheet4);
    f.CheckBox9->setChecked(true);
    f.CheckBox9Click();
    EXPECT_TRUE(f.GroupBox1->isVisibleTo(&f));
    // Leaving the page switches the box off by itself, so both the switch and the box are checked
    // after the change.
    f.PageControl1->setActivePage(f.TabSheet1);
    EXPECT_FALSE(f.CheckBox9->checked());
    EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));
    f.CheckBox5->setChecked(true);
    f.CheckBox5Click();
    // The other switch on this page sets the tally grid to a larger font; its handler is called
    // directly here.
    EXPECT_EQ(12, f.DBGrid6->font().pointSize());
}

namespace {

// One entity of each continent, with a call-area zone override for W6.
const char kContinentsCty[] =
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    7J,JA,JE,JR;\n"
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,W6(3)[6];\n"
    "Brazil:                   11:  15:  SA:  -10.00:    53.00:     3.0:  PY:\n"
    "    PP,PY;\n"
    "South Africa:             38:  57:  AF:  -29.07:   -22.63:    -2.0:  ZS:\n"
    "    ZR,ZS,ZT,ZU;\n"
    "Australia:                30:  59:  OC:  -23.70:  -132.33:   -10.0:  VK:\n"
    "    VH,VK;\n"
    "Antarctica:               13:  74:  SA:  -90.00:     0.00:     0.0:  CE9:\n"
    "    CE9,KC4;\n";

// Reads the number before the first blank, as in "40.1 deg.  at ...". A panel without a number
// gives 0, which is more than 20 away from each bearing expected below and so fails the check.
double bearingOf(const QString& panel) { return panel.section(QLatin1Char(' '), 0, 0).toDouble(); }

}  // namespace

// Calls of every continent: the library's entity, the country file's zones
// (the call area's where it has its own) and the bearing of that entity.
TEST(Entry, EveryContinentLogsItsOwnEntityZonesAndBearing) {
    WindowBench b;
    // Written after the bench is made and before the window starts, so that the window reads this
    // country file.
    dbftest::WriteFile("cty.dat", kContinentsCty);
    makeLog({});
    TForm1& f = b.start();
    struct Case {
        const char *call, *qth, *prefix, *cq, *itu;
        double bearing;  // roughly, from 35.5 N 97.5 W
    } cases[] = {
        {"DL1ABC", "GERMANY", "DL", "14", "28", 40},   {"JA1XYZ", "JAPAN", "JA", "25", "45", 320},
        {"W6ABC", "UNITED STATES", "K", "3", "6", 75}, {"PY2AA", "BRAZIL", "PY", "11", "15", 130},
        {"ZS6AB", "SOUTH AFRICA", "ZS", "38", "57", 95}, {"VK2ABC", "AUSTRALIA", "VK", "30", "59", 270},
        {"CE9AA", "ANTARCTICA", "CE9", "13", "74", 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        b.type(c.call);
        const double bearing = bearingOf(f.StatusBar1->panelText(4));
        // The margin of 20 degrees is there to catch a wrong entity or a mistaken sign of the
        // longitude, not to measure the calculation.
        EXPECT_NEAR(c.bearing, bearing, 20) << f.StatusBar1->panelText(4).toStdString();
        f.BitBtn2Click();
        const auto r = lastContact(f);
        EXPECT_EQ(c.call, r.at("STATION"));
        EXPECT_EQ(c.qth, r.at("QTH"));
        EXPECT_EQ(c.prefix, r.at("PREFIX"));
        EXPECT_EQ(c.cq, r.at("CQZONE"));
        EXPECT_EQ(c.itu, r.at("ITUZONE"));
    }
    // Two calls of one entity: the second has its own area's zones.
    b.type("W6ABC");
    b.type("W1ABC");
    EXPECT_EQ("05", f.Edit10->text());
    EXPECT_EQ("08", f.Edit11->text());
}

TEST(Entry, ACallOfNoKnownEntityKeepsNothingOfThePreviousCall) {
    WindowBench b;
    dbftest::WriteFile("cty.dat", kContinentsCty);
    makeLog({});
    TForm1& f = b.start();
    b.type("JA1XYZ");
    // Makes sure that there is a zone to lose; otherwise the empty fields below would prove
    // nothing.
    ASSERT_EQ("25", f.Edit10->text());
    b.type("QQ1ABC");
    EXPECT_EQ("", f.Edit10->text());
    EXPECT_EQ("", f.Edit11->text());
    EXPECT_EQ(QString::fromLatin1(kNoZones), f.StatusBar1->panelText(4));
    f.BitBtn2Click();
    const auto r = lastContact(f);
    EXPECT_EQ("QQ1ABC", r.at("STATION"));
    // The contact itself is logged. An unknown entity leaves these fields empty and does not
    // refuse the call.
    for (const char* field : {"QTH", "PREFIX", "CQZONE", "ITUZONE"}) EXPECT_EQ("", r.at(field)) << field;
    // A name the library has but the country file lacks: no zones either.
    b.type("VE3ABC");
    EXPECT_EQ("CANADA", f.LogEdit8->text());
    EXPECT_EQ("", f.Edit10->text());
    EXPECT_EQ(QString::fromLatin1(kNoZones), f.StatusBar1->panelText(4));
}

TEST(Entry, ALinkThatDropsClearsTheRadioAndTheBandIsTypedInstead) {
    WindowBench b;
    makeLog({});
    TForm1& f = b.start();
    EXPECT_TRUE(f.RadioStateLabel->isVisibleTo(&f));  // no radio yet
    // While no radio gives the band, the operator has to be able to type it. The field is locked
    // only as long as the radio sets it.
    EXPECT_FALSE(f.LogEdit7->isReadOnly());
    ASSERT_TRUE(b.tune("7.03000", "CW , 400 , 1000 , 100"));
    EXPECT_EQ("7.030", f.Label4->text());
    EXPECT_EQ("40", f.LogEdit7->text());
    EXPECT_TRUE(f.LogEdit7->isReadOnly());
    EXPECT_FALSE(f.RadioStateLabel->isVisibleTo(&f));

    b.radio->close();  // the radio program ends
    // The window learns of the broken link a little later, so the test waits for the frequency to
    // go before it checks the rest.
    ASSERT_TRUE(waitFor([&] { return f.Label4->text().isEmpty(); }));
    EXPECT_EQ("", f.Label5->text());
    EXPECT_TRUE(f.RadioStateLabel->isVisibleTo(&f));
    EXPECT_FALSE(f.LogEdit7->isReadOnly());
    f.LogEdit7->setText("20");
    b.type("SP9STL");
    f.BitBtn2Click();
    const auto r = lastContact(f);
    EXPECT_EQ("SP9STL", r.at("STATION"));
    // Frequency and mode are logged as empty, since the radio's last values no longer hold once
    // the link is gone.
    EXPECT_EQ("", r.at("FREQ"));
    EXPECT_EQ("", r.at("MODE"));
    // Compared as a number, so that the decimals the field may show do not matter.
    EXPECT_EQ(20.0, std::stod(r.at("BAND")));
}

TEST(Tallies, DamagedReferenceTablesAreSaidAndMadeAnew) {
    WindowBench b;
    ASSERT_TRUE(ensureReferenceTables(QString(), QStringLiteral("cty.dat")));
    // The bytes of a whole table, kept both to cut it short and to compare the size of the table
    // made anew.
    const std::string states = b.file("STATES.DBF");
    // STATES cut short of its rows; DXCC not a table at all.
    dbftest::WriteFile("STATES.DBF", states.substr(0, states.size() / 2));
    dbftest::WriteFile("DXCC.DBF", "not a table");
    QStringList rebuilt;
    QString error;
    ASSERT_TRUE(ensureReferenceTables(QString(), QStringLiteral("cty.dat"), &error, &rebuilt)) << error.toStdString();
    // Both damaged tables are named, so that the caller can tell the user which ones were
    // replaced.
    EXPECT_EQ((QStringList{"STATES.DBF", "DXCC.DBF"}), rebuilt);
    EXPECT_EQ(states.size(), b.file("STATES.DBF").size());
    TZedirizDataSet ds;
    ds.SetTableName("DXCC.DBF");
    ds.Open();
    EXPECT_GT(ds.RecordCount(), 0);
    // Closed before the next call, so that the table is not held open here while it is examined
    // again.
    ds.Close();
    // Whole tables are left alone.
    rebuilt.clear();
    // The list was emptied first, so a name in it now could only come from this second call.
    ASSERT_TRUE(ensureReferenceTables(QString(), QStringLiteral("cty.dat"), &error, &rebuilt));
    EXPECT_TRUE(rebuilt.isEmpty());
}
