// Long random sequences of appends, edits, deletions and seeks on a table
// with single and multiple index files, checked against an in-memory
// model: every tag is read back node by node by the separate walker and
// compared, and seeks must find what the model has. In shared mode a second
// table object on the same files seeks too, so that nodes it remembers from
// before another object's writes are never trusted.
#include "index_fixture.h"

#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// A record as the model keeps it. Its position in the model plus one is the record number; rows
// are only marked deleted, not removed, so the numbers stay valid.
struct Row {
    std::string station, qth;
    double band = 0;
    bool deleted = false;
};

// Cuts as well as pads. The 29-character place with a number added is longer than QTH, and the key
// expected must be cut to 30 just as the field is.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// One tag under test: where it lives and what the model says it holds.
struct TagCase {
    std::string name, file, expr;
    // Computes the expected key from the model, without using the engine's expression code.
    std::function<std::string(const Row&)> key;  // padded text or number image
    char type = 'C';
    std::string forExpr = "";
    bool descending = false;
    // Empty for a tag that covers all records, deleted ones included.
    std::function<bool(const Row&)> holds = nullptr;  // the FOR condition in the model
};

// How one index kind opens its files and walks a tag.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<ZDobjIndexFile>(ZDO_dBaseFld*, const std::string&, bool shared, bool create)> open;
    // Reads the tag straight from the file's bytes and gives key and record number pairs, so a
    // mistake in the engine's own walk can't hide one in the file.
    std::function<std::vector<std::pair<std::string, uint32_t>>(const std::string& file, const std::string& tag)> walk;
    // Tags with the same file name are put into one index file, those with different names into
    // files of their own.
    std::vector<TagCase> tags;
};

// Builds the three index kinds with their tags. The LIVE and DOWN tags are left to Mdx and Ntx;
// Ndx gets three plain ascending ones.
std::vector<Kind> Kinds() {
    auto station = [](const Row& r) { return Pad(r.station, 12); };
    // The key of QTH+STATION is 30 + 12 = 42 characters. QTH keeps its trailing blanks, so STATION
    // starts at the same place in each key.
    auto qthStation = [](const Row& r) { return Pad(Pad(r.qth, 30) + Pad(r.station, 12), 42); };
    auto band = [](const Row& r) { return NumberImage(r.band); };
    std::vector<Kind> kinds;
    kinds.push_back({"Ndx",
                     [](ZDO_dBaseFld* t, const std::string& f, bool shared, bool create) {
                         return std::make_unique<ZDobjNDXFile>(t, f, true, shared, create, create);
                     },
                     [](const std::string& file, const std::string&) {
                         // The tag name isn't needed, as this kind has one tag to a file.
                         // NdxLayout also finds the root that the walk starts from.
                         const std::string img = ReadFile(file);
                         uint32_t root;
                         FixedLayout l = NdxLayout(img, root);
                         return FixedWalker(img, l, root).Keys;
                     },
                     {{"STATION", "STATION.ndx", "STATION", station},
                      {"QTH", "QTH.ndx", "QTH+STATION", qthStation},
                      {"BAND", "BAND.ndx", "BAND", band, 'N'}}});
    kinds.push_back({"Mdx",
                     [](ZDO_dBaseFld* t, const std::string& f, bool shared, bool create) {
                         return std::make_unique<ZDobjMDXFile>(t, f, true, shared, create, false);
                     },
                     [](const std::string& file, const std::string& tag) {
                         const std::string img = ReadFile(file);
                         for (const MdxTagInfo& t : MdxTags(img))
                             if (t.Name == tag) return FixedWalker(img, t.Layout, t.Root).Keys;
                         // A missing tag is thrown as an error, so that it can't be taken for an
                         // empty one.
                         throw std::runtime_error("no tag " + tag);
                     },
                     {{"STATION", "RND.mdx", "STATION", station},
                      {"QTH", "RND.mdx", "QTH+STATION", qthStation},
                      {"BAND", "RND.mdx", "BAND", band, 'N'},
                      {"LIVE", "RND.mdx", "STATION", station, 'C', "BAND <= 20 .AND. .NOT. DELETED()", false,
                       [](const Row& r) { return r.band <= 20 && !r.deleted; }},
                      {"DOWN", "RND.mdx", "QTH", [](const Row& r) { return Pad(r.qth, 30); }, 'C', "", true}}});
    kinds.push_back({"Ntx",
                     [](ZDO_dBaseFld* t, const std::string& f, bool shared, bool create) {
                         return std::make_unique<ZDobjNTXFile>(t, f, true, shared, create, create);
                     },
                     [](const std::string& file, const std::string&) {
                         const std::string img = ReadFile(file);
                         return NtxWalker(img).Keys;
                     },
                     {{"STATION", "STATION.ntx", "STATION", station},
                      {"QTH", "QTH.ntx", "QTH+STATION", qthStation},
                      {"BAND", "BAND.ntx", "BAND", [](const Row& r) { return NtxNumber(r.band, 10, 2); }, 'N'},
                      {"LIVE", "LIVE.ntx", "STATION", station, 'C', "BAND <= 20 .AND. .NOT. DELETED()", false,
                       [](const Row& r) { return r.band <= 20 && !r.deleted; }},
                      {"DOWN", "DOWN.ntx", "QTH", [](const Row& r) { return Pad(r.qth, 30); }, 'C', "", true}}});
    return kinds;
}

// The parameters are a position in Kinds() and whether the files are opened shared.
class RandomFixedIndexTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// Applies each random operation to the table and to the model, lets the index files follow, and
// compares the two at intervals, after reopening and after a rebuild.
TEST_P(RandomFixedIndexTest, TagsFollowTheModel) {
    const Kind kind = Kinds()[static_cast<size_t>(std::get<0>(GetParam()))];
    const bool shared = std::get<1>(GetParam());
    const std::string dir = TempDir(std::string("idxrandom_") + kind.name + (shared ? "_s" : "_x"));
    const std::string path = dir + "/RND.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("STATION", "C", 12, 0);
        b.AddField("QTH", "C", 30, 0);
        b.AddField("BAND", "N", 10, 2);
        b.BuildTable();
    }
    IndexedFiles t(path, "", true, shared);
    std::vector<std::string> files;
    for (const TagCase& c : kind.tags) {
        // A file is created when its first tag comes up. The names are kept in the same order as
        // t.Files, so a position in one is valid in the other: five Mdx tags make one file, five
        // Ntx tags five.
        if (std::find(files.begin(), files.end(), c.file) == files.end()) {
            files.push_back(c.file);
            t.Files.push_back(kind.open(&t, dir + "/" + c.file, shared, true));
        }
        const size_t at = static_cast<size_t>(std::find(files.begin(), files.end(), c.file) - files.begin());
        t.Files[at]->AddTag(c.name, c.expr, c.forExpr, !c.descending, false);
    }
    ZDobjIndexTag* stationTag = nullptr;
    // Where each tag has its own file, FindTag gives null for all files but one, so the whole list
    // is searched.
    for (auto& f : t.Files)
        if (ZDobjIndexTag* s = f->FindTag("STATION")) stationTag = s;
    ASSERT_NE(nullptr, stationTag);
    // A second reader of the same files in shared mode.
    std::unique_ptr<IndexedFiles> other;
    ZDobjIndexTag* otherStation = nullptr;
    if (shared) {
        other = std::make_unique<IndexedFiles>(path, "", true, true);
        // Opened without create, since the first object has just made these files with their tags.
        for (const std::string& f : files) other->Files.push_back(kind.open(other.get(), dir + "/" + f, true, false));
        for (auto& f : other->Files)
            if (ZDobjIndexTag* s = f->FindTag("STATION")) otherStation = s;
        ASSERT_NE(nullptr, otherStation);
    }

    // Each of the six combinations gets a seed of its own: the kind adds 0, 7 or 14 and shared
    // mode adds 1. Raw generator output is used, so the sequence is the same with every standard
    // library.
    std::mt19937 rng(20261217 + (shared ? 1 : 0) + std::get<0>(GetParam()) * 7);
    // Gives 0 to n - 1. n must not be zero, which is why nothing is picked from the model while it
    // is empty.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Many calls are the beginning of another, so a comparison that stops too early or ignores
    // length finds the wrong key. So few different values also give long runs of equal keys.
    const std::vector<std::string> calls = {"A", "AB", "ABC", "QQ1", "QQ1A", "QQ1AB", "QQ1ABC", "ZZ9ZZZ", "N", "NE"};
    const std::vector<std::string> places = {"NEW", "NEW YORK", "NEWARK", "NEW Y", "", "PARIS", "PARIS TEXAS",
                                             "A LONG PLACE NAME OF THIRTY!!"};
    auto randomRow = [&] {
        Row r;
        r.station = calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))];
        if (pick(3) == 0) r.station += std::to_string(pick(500));
        r.qth = places[static_cast<size_t>(pick(static_cast<int>(places.size())))];
        if (pick(4) == 0) r.qth += " " + std::to_string(pick(50));
        // From -20 to 40.75 in quarters, which a double holds exactly and two decimals store
        // without rounding, so model and table agree. Both 20 and 20.25 occur, on either side of
        // the LIVE condition.
        r.band = (pick(7) - 2) * 10.0 + pick(4) * 0.25;  // negatives too
        return r;
    };
    auto store = [&](const Row& r) {
        t.PutTextByName("STATION", r.station);
        t.PutTextByName("QTH", r.qth);
        t.PutNumberByName("BAND", r.band);
    };
    std::vector<Row> model;

    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        // The table's hold on the files is released first, because the walker reads them from disk
        // on its own.
        t.ReleaseAll();
        for (const TagCase& c : kind.tags) {
            SCOPED_TRACE(c.name);
            std::vector<std::pair<std::string, uint32_t>> want;
            // The rows that the tag's condition lets in, paired with their record numbers. A key
            // left behind, missing or tied to the wrong record makes the lists differ.
            for (size_t i = 0; i < model.size(); ++i)
                if (!c.holds || c.holds(model[i])) want.emplace_back(c.key(model[i]), static_cast<uint32_t>(i + 1));
            std::sort(want.begin(), want.end());
            std::vector<std::pair<std::string, uint32_t>> got;
            try {
                got = kind.walk(dir + "/" + c.file, c.name);
            } catch (const std::exception& e) {
                // Leaves only this lambda, not the test; the failure check at the end of each step
                // stops the run.
                FAIL() << e.what();
            }
            // Equal keys keep no record order in these formats.
            std::sort(got.begin(), got.end());
            EXPECT_EQ(want, got);
        }
    };
    auto seekCheck = [&](ZDobjIndexTag* tag, ZDO_dBaseFld& table, const std::string& s, int step) {
        // Without the exact match, a seek for QQ1 could end on QQ1A. The setting is on for this
        // seek only.
        table.ExactMatch = true;
        ZDobjIndexKeyData k;
        k.PutString(s);
        k.KeyLink = -1;
        const int32_t got = tag->TagSeek(k);
        table.ExactMatch = false;
        bool any = false;
        // Deleted rows count too, because the STATION tag has no condition and keeps them.
        for (const Row& r : model) any = any || r.station == s;
        if (!any) {
            EXPECT_EQ(0, got) << "step " << step << " " << s;
        } else {
            ASSERT_GT(got, 0) << "step " << step << " " << s;
            // Several records can share a station and any of them will do, so the station is
            // compared and not the record number.
            EXPECT_EQ(s, model[static_cast<size_t>(got - 1)].station) << "step " << step;
        }
    };

    const int steps = 3000;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        try {
            // Of ten draws four append, three edit, one turns a delete mark over and two seek. An
            // empty model forces an append.
            const int op = model.empty() ? 0 : pick(10);
            if (op <= 3) {
                Row r = randomRow();
                t.BlankRecord();
                store(r);
                t.AppendRecord();
                model.push_back(r);
            } else if (op <= 6) {
                const int n = pick(static_cast<int>(model.size())) + 1;
                t.GoRecord(n);
                Row r = randomRow();
                // Storing the fields leaves the delete mark alone, so the model carries it over to
                // the new row.
                r.deleted = model[static_cast<size_t>(n - 1)].deleted;
                // One edit in three keeps the station, so that some tags keep their key while
                // others in the same write lose theirs.
                if (pick(3) == 0) r.station = model[static_cast<size_t>(n - 1)].station;
                store(r);
                t.WriteRecord(n);
                // The model changes only after the table write has returned, so both describe the
                // same state at the next step.
                model[static_cast<size_t>(n - 1)] = r;
            } else if (op == 7) {
                const int n = pick(static_cast<int>(model.size())) + 1;
                t.GoRecord(n);
                // The mark changes what DELETED() gives, so a LIVE tag must drop or take in the
                // record although no field has changed.
                if (model[static_cast<size_t>(n - 1)].deleted)
                    t.MarkUndeleted();
                else
                    t.MarkDeleted();
                model[static_cast<size_t>(n - 1)].deleted = !model[static_cast<size_t>(n - 1)].deleted;
            } else {
                // One seek in four asks for a call with X added. No station contains an X, so that
                // one must find nothing; the others ask for a station the model has.
                const std::string s =
                    pick(4) == 0 ? calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))] + "X"
                                 : model[static_cast<size_t>(pick(static_cast<int>(model.size())))].station;
                seekCheck(stationTag, t, s, step);
                if (other) {
                    // The first table may have appended records since the last seek, so the second
                    // one reads the header again before it follows an index entry to a record.
                    other->RefreshHeader();
                    seekCheck(otherStation, *other, s, step);
                }
            }
        } catch (const std::exception& e) {
            FAIL() << "step " << step << ": " << e.what();
        }
        // The full comparison reads whole files, so it runs six times in the 3000 steps, and the
        // seeks watch over the steps between.
        if (step % 500 == 0) check("step " + std::to_string(step));
        // Stops at the first step that goes wrong; later steps would only repeat the same
        // difference.
        if (HasFatalFailure() || HasFailure()) return;
    }
    // Reopened, the files read the same; a rebuild gives the same keys.
    other.reset();
    // Closes the index objects, which also ends stationTag, so the tags are not used through it
    // after this line.
    t.Files.clear();
    for (const std::string& f : files) {
        t.Files.push_back(kind.open(&t, dir + "/" + f, shared, false));
        ASSERT_TRUE(t.Files.back()->Opened) << f;
    }
    check("reopened");
    // A rebuild makes the keys anew from the records. It must give what the single insertions and
    // removals left behind.
    for (auto& f : t.Files) f->RebuildTags();
    check("rebuilt");
}

// Three kinds, each exclusive and shared, make six tests with names such as NdxShared.
INSTANTIATE_TEST_SUITE_P(Kinds, RandomFixedIndexTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Kinds().size())), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(Kinds()[static_cast<size_t>(std::get<0>(info.param))].name) +
                                    (std::get<1>(info.param) ? "Shared" : "Exclusive");
                         });

}  // namespace
