// The callbook on the licence files: the index build, lookups by call, the
// folder checks and the record text the window slices.
#include "LicenceCallbook.h"
#include "LogFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zent::log1;
namespace fs = std::filesystem;

namespace {

// The fixture files copied into a folder of the test's own (the index is
// written beside them).
std::string CopyFixture(const log1test::LogFolder& folder, const std::string& sub = "cb") {
    const fs::path to = folder.dir / sub;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(ZENT_CALLBOOK_FIXTURE))
        fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
    return to.string();
}

// Runs the index build of the folder to its end; the failure text.
std::string Index(LicenceCallbook& cb, const std::string& folder) {
    auto job = cb.IndexJob(folder);
    if (!job) return "no job";
    for (int i = 0; job->Step() && i < 100000; ++i) {
    }
    return job->FailureText();
}

CallbookFields Look(LicenceCallbook& cb, const std::string& folder, const std::string& call, int16_t& error) {
    std::array<char, kCallbookRecordSize> buf{};
    error = -1;
    cb.GetCallInfo(error, buf, call, folder);
    return SliceCallbookRecord(buf.data(), buf.size());
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(LicenceCallbook, IndexedFixtureCallsGiveTheirRecords) {
    log1test::LogFolder folder("licence_lookup");
    const std::string dir = CopyFixture(folder);
    LicenceCallbook cb;
    int16_t error = 0;
    uint16_t mismatch = 9;
    cb.CheckDatabaseFormat(error, mismatch, dir);
    EXPECT_EQ(kLicenceNotIndexed, error);
    Look(cb, dir, "QQ1ABC", error);
    EXPECT_EQ(kLicenceNotIndexed, error);

    ASSERT_EQ("", Index(cb, dir));
    for (const char* f : {"CALLBOOK.DBF", "CALLBOOK.CDX", "CALLBOOK.VER"}) EXPECT_TRUE(fs::exists(fs::path(dir) / f)) << f;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "CBNEW.DBF"));
    cb.CheckDatabaseFormat(error, mismatch, dir);
    EXPECT_EQ(0, error);
    EXPECT_EQ(0, mismatch);
    EXPECT_EQ(nullptr, cb.IndexJob(dir));  // nothing left to do

    struct Case {
        const char* call;
        const char* name;    // Label7
        const char* street;  // Label8
        const char* state;   // Label11
        const char* city;    // Label10
        const char* county;  // Label12
        const char* licence; // Label13
        const char* lon;     // Label14, west positive
        const char* lat;     // Label15
    } cases[] = {
        // The active licence wins over the cancelled one of the same call;
        // ZIP+4 finds the five-digit ZIP's centre.
        {"QQ1ABC", "ANNA B CARTER JR", "12 ELM ST", "IL", "SPRINGFIELD", " County", "Amateur Extra, licence active",
         "89.649879", "39.801055"},
        // A club: its entity name, a post office box, no class, a ZIP the
        // gazetteer lacks.
        {"qq2clb", "HILLTOP RADIO CLUB", "PO BOX 77", "WY", "RIVERTON", " County", "licence active", "", ""},
        // A line break inside a field, and control characters, become blanks.
        {" QQ3BRK ", "DAN E EVANS", "200 CONGRESS AVE APT 4", "TX", "AUSTIN", " County", "General, licence expired",
         "97.742589", "30.270569"},
        {"QQ4A", "", "5 BAY RD", "FL", "KEY WEST", " County", "Advanced, licence active", "81.756900", "24.580800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const CallbookFields f = Look(cb, dir, c.call, error);
        ASSERT_EQ(0, error);
        EXPECT_EQ(c.name, f.Label7);
        EXPECT_EQ(c.street, f.Label8);
        EXPECT_EQ(c.state, f.Label11);
        EXPECT_EQ(c.city, f.Label10);
        EXPECT_EQ(c.county, f.Label12);
        EXPECT_EQ(c.licence, f.Label13);
        EXPECT_EQ(c.lon, f.Label14);
        EXPECT_EQ(c.lat, f.Label15);
    }
    LicenceRecord r;
    ASSERT_EQ(0, cb.Lookup(dir, "QQ1ABC", r));
    EXPECT_EQ("62701-1234", r.Zip);
    EXPECT_EQ("QQ9OLD", r.PreviousCall);
    EXPECT_EQ("03/14/2031", r.Expires);

    // Calls not in the files, a prefix of one among them.
    for (const char* call : {"QQ9ZZZ", "QQ1", "QQ1ABCD", ""}) {
        std::array<char, kCallbookRecordSize> buf{};
        cb.GetCallInfo(error, buf, call, dir);
        EXPECT_EQ(kLicenceNotFound, error) << call;
        EXPECT_EQ('\0', buf[0]) << call;
    }
}

TEST(LicenceCallbook, FoldersWithoutUsableFilesSaySo) {
    log1test::LogFolder folder("licence_folders");
    const std::string empty = (folder.dir / "empty").string();
    fs::create_directories(empty);
    const std::string partial = CopyFixture(folder, "partial");
    fs::remove(fs::path(partial) / "AM.dat");
    const std::string other = CopyFixture(folder, "other");
    Write((fs::path(other) / "EN.dat").string(), "callsign,name\r\nQQ1ABC,ANNA\r\n");  // not the licence layout
    struct Case {
        std::string folder;
        int16_t check;
        uint16_t mismatch;
        int16_t lookup;
    } cases[] = {
        {(folder.dir / "missing").string(), kLicenceNoFolder, 0, kLicenceNoFolder},
        {"", kLicenceNoFolder, 0, kLicenceNoFolder},
        {empty, kLicenceNoFiles, 0, kLicenceNoFiles},
        {partial, kLicenceNoFiles, 0, kLicenceNoFiles},
        {other, 0, 1, kLicenceLayout},
    };
    LicenceCallbook cb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        int16_t error = -1;
        uint16_t mismatch = 9;
        cb.CheckDatabaseFormat(error, mismatch, c.folder);
        EXPECT_EQ(c.check, error);
        EXPECT_EQ(c.mismatch, mismatch);
        Look(cb, c.folder, "QQ1ABC", error);
        EXPECT_EQ(c.lookup, error);
        EXPECT_EQ(nullptr, cb.IndexJob(c.folder));  // nothing to index there
    }
    // Letter case of the file names does not matter.
    const std::string upper = CopyFixture(folder, "upper");
    fs::rename(fs::path(upper) / "EN.dat", fs::path(upper) / "en.DAT");
    ASSERT_EQ("", Index(cb, upper));
    int16_t error = -1;
    EXPECT_EQ("SPRINGFIELD", Look(cb, upper, "QQ1ABC", error).Label10);
}

TEST(LicenceCallbook, ChangedFilesAreIndexedAgainAndAFailedBuildKeepsTheOldIndex) {
    log1test::LogFolder folder("licence_stale");
    const std::string dir = CopyFixture(folder);
    LicenceCallbook cb;
    ASSERT_EQ("", Index(cb, dir));
    int16_t error = -1;
    Look(cb, dir, "QQ5NEW", error);
    EXPECT_EQ(kLicenceNotFound, error);

    // A new licence in the files: the index is stale until built again.
    {
        std::ofstream en((fs::path(dir) / "EN.dat").string(), std::ios::binary | std::ios::app);
        en << "EN|1005|||QQ5NEW|L||NED NEW|NED||NEW|||||9 NEW ST|NEWARK|NJ|07102|||000|||||||||\r\n";
    }
    Look(cb, dir, "QQ5NEW", error);
    EXPECT_EQ(kLicenceNotIndexed, error);
    // The new table cannot be written: the build fails and says so, the
    // old index stays, and lookups say the index could not be written (a
    // new build may be tried).
    fs::create_directories(fs::path(dir) / "CBNEW.DBF" / "in the way");
    const std::string failure = Index(cb, dir);
    EXPECT_NE(std::string::npos, failure.find("cannot be written")) << failure;
    EXPECT_TRUE(fs::exists(fs::path(dir) / "CALLBOOK.DBF"));
    Look(cb, dir, "QQ1ABC", error);
    EXPECT_EQ(kLicenceIndexFailed, error);

    fs::remove_all(fs::path(dir) / "CBNEW.DBF");
    ASSERT_EQ("", Index(cb, dir));
    EXPECT_EQ("NEWARK", Look(cb, dir, "QQ5NEW", error).Label10);
    EXPECT_EQ(0, error);
    // Without the gazetteer the position stays empty.
    fs::remove(fs::path(dir) / "2020_Gaz_zcta_national.txt");
    ASSERT_EQ("", Index(cb, dir));
    const CallbookFields f = Look(cb, dir, "QQ1ABC", error);
    EXPECT_EQ(0, error);
    EXPECT_EQ("", f.Label14);
    EXPECT_EQ("", f.Label15);
}

TEST(LicenceCallbook, RecordTextKeepsItsLayout) {
    LicenceRecord r;
    r.Call = "QQ1ABC";
    r.Name = std::string(120, 'N');
    r.Street = std::string(120, 'S') + "\x03";
    r.City = std::string(40, 'C');
    r.State = "IL";
    r.Class = "E";
    r.Status = "A";
    r.Lat = "39.8";
    r.Lon = "89.6";
    const std::string t = LicenceRecordText(r);
    EXPECT_LE(t.size(), kCallbookRecordSize - 1);
    // Exactly codes 1 to 18, once each and in order.
    int next = 1;
    for (char c : t)
        if (static_cast<unsigned char>(c) < 32) EXPECT_EQ(next++, c);
    EXPECT_EQ(19, next);
    const CallbookFields f = SliceCallbookRecord(t.c_str(), t.size() + 1);
    EXPECT_EQ("89.6", f.Label14);
    EXPECT_EQ("39.8", f.Label15);
    EXPECT_EQ("IL", f.Label11);
    EXPECT_EQ("Amateur Extra, licence active", f.Label13);

    const std::pair<const char*, const char*> lons[] = {
        {"-89.649879", "89.649879"}, {" -97.5 ", "97.5"}, {"144.79", "-144.79"}, {"+10", "-10"}, {"", ""}};
    for (auto [east, west] : lons) EXPECT_EQ(west, WestPositive(east)) << east;
}
