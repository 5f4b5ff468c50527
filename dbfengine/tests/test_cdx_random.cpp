// Long random sequences of appends, edits, deletions and seeks on a table
// with a compound index, checked against an in-memory model: every tag is
// read back page by page by the separate walker and compared, and seeks
// must find what the model finds.
#include "cdx_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zent::dbf;
using namespace dbftest;

namespace {

// Drives a table with five tags through 3000 random steps while a plain vector of rows records
// what the table should hold. Element i of the vector stands for record i + 1; rows are flagged as
// deleted but never removed, so this pairing holds throughout. Every 500 steps the expected key
// lists are computed from the vector and compared with the pages on disk, and the same check
// follows a reopening and a rebuild. The test runs once in exclusive and once in shared mode.
struct Row {
    std::string station, qth;
    double band;
    bool deleted = false;
};

// Brings a value to its field width: short ones gain blanks, and longer ones are cut.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

class RandomIndexTest : public ::testing::TestWithParam<bool> {};

TEST_P(RandomIndexTest, TagsFollowTheModel) {
    const bool shared = GetParam();
    const std::string dir = TempDir(shared ? "cdxrandom_s" : "cdxrandom_x");
    const std::string path = dir + "/RND.DBF";
    {
        ZDO_DBFBuild b(path);
        b.AddField("STATION", "C", 12, 0);
        b.AddField("QTH", "C", 30, 0);
        b.AddField("BAND", "N", 10, 2);
        b.BuildTable();
    }
    IndexedTable t(path, "", true, shared);
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "RND", true, shared, true, false);
    t.Cdx->AddTag("STATION", "STATION", "", true, false);
    t.Cdx->AddTag("QTH", "QTH+STATION", "", true, false);
    t.Cdx->AddTag("BAND", "BAND", "", true, false);
    t.Cdx->AddTag("LIVE", "STATION", "BAND <= 20 .AND. .NOT. DELETED()", true, false);
    t.Cdx->AddTag("DOWN", "QTH", "", false, false);

    std::mt19937 rng(20261217 + (shared ? 1 : 0));
    // Gives 0 to n - 1; n must be above zero, which is why an empty model forces an append below.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Few distinct values, shared prefixes and prefixes that end in a blank.
    const std::vector<std::string> calls = {"A", "AB", "ABC", "QQ1", "QQ1A", "QQ1AB", "QQ1ABC", "ZZ9ZZZ", "N", "NE"};
    const std::vector<std::string> places = {"NEW", "NEW YORK", "NEWARK", "NEW Y", "", "PARIS", "PARIS TEXAS",
                                             "A LONG PLACE NAME OF THIRTY!!"};
    auto randomRow = [&] {
        Row r;
        r.station = calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))];
        if (pick(3) == 0) r.station += std::to_string(pick(500));
        r.qth = places[static_cast<size_t>(pick(static_cast<int>(places.size())))];
        // The longest place has 29 characters, so a suffix such as " 49" makes 32 and only its
        // blank fits the field's 30. The key then equals that of the bare name.
        if (pick(4) == 0) r.qth += " " + std::to_string(pick(50));
        // Quarters are exact in binary, so the model's number and the one stored with two decimals
        // give the same key image. Values run from -20 to 40.75.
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
        t.ReleaseAll();
        CdxWalker w(dir + "/RND.cdx", {{"BAND", '\0'}});
        std::vector<std::pair<std::string, uint32_t>> st, qth, band, live, down;
        for (size_t i = 0; i < model.size(); ++i) {
            const Row& r = model[i];
            const uint32_t rec = static_cast<uint32_t>(i + 1);
            st.emplace_back(Pad(r.station, 12), rec);
            qth.emplace_back(Pad(Pad(r.qth, 30) + Pad(r.station, 12), 42), rec);
            band.emplace_back(NumberImage(r.band), rec);
            // Must match the tag's filter: 20 is in, 20.25 is out, and so is a deleted row.
            if (r.band <= 20 && !r.deleted) live.emplace_back(Pad(r.station, 12), rec);
            down.emplace_back(Pad(r.qth, 30), rec);
        }
        // Pairs sort by key bytes, then by record number, which is the order wanted among equal
        // keys.
        for (auto* v : {&st, &qth, &band, &live, &down}) std::sort(v->begin(), v->end());
        EXPECT_EQ(st, w.Tag("STATION").Keys);
        EXPECT_EQ(qth, w.Tag("QTH").Keys);
        EXPECT_EQ(band, w.Tag("BAND").Keys);
        EXPECT_EQ(live, w.Tag("LIVE").Keys);
        // The pages of the descending tag hold ascending keys as well; its direction shows only in
        // how TagMove walks.
        EXPECT_EQ(down, w.Tag("DOWN").Keys);
        // The descending tag moves from the highest key down; equal keys
        // stay in ascending record order.
        auto byKeyDown = down;
        std::stable_sort(byKeyDown.begin(), byKeyDown.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<int32_t> want;
        for (const auto& e : byKeyDown) want.push_back(static_cast<int32_t>(e.second));
        std::vector<int32_t> got;
        ZDobjIndexTag* d = t.Cdx->FindTag("DOWN");
        // Stops at one entry more than the model has, so a circular chain ends in a failed size
        // check instead of running on.
        for (int32_t r = d->TagMove(-3); r != 0 && got.size() <= model.size(); r = d->TagMove(-1)) got.push_back(r);
        ASSERT_EQ(want.size(), got.size());
        EXPECT_EQ(want, got);
        // ... and back the same way.
        std::vector<int32_t> back;
        for (int32_t r = d->TagMove(-4); r != 0 && back.size() <= model.size(); r = d->TagMove(-2)) back.push_back(r);
        EXPECT_EQ(std::vector<int32_t>(want.rbegin(), want.rend()), back);
    };

    const int steps = 3000;
    for (int step = 1; step <= steps; ++step) {
      SCOPED_TRACE(step);
      try {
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
            // An edit leaves the deletion mark alone, while randomRow returns a row that is not
            // deleted.
            r.deleted = model[static_cast<size_t>(n - 1)].deleted;
            if (pick(3) == 0) r.station = model[static_cast<size_t>(n - 1)].station;
            store(r);
            t.WriteRecord(n);
            model[static_cast<size_t>(n - 1)] = r;
        } else if (op == 7) {
            const int n = pick(static_cast<int>(model.size())) + 1;
            t.GoRecord(n);
            // No field changes here, but LIVE's filter uses DELETED(), so its key may have to
            // leave or return.
            if (model[static_cast<size_t>(n - 1)].deleted)
                t.MarkUndeleted();
            else
                t.MarkDeleted();
            model[static_cast<size_t>(n - 1)].deleted = !model[static_cast<size_t>(n - 1)].deleted;
        } else {
            // Seek a station: the first record with it, or nothing.
            const std::string s =
                pick(4) == 0 ? calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))] + "X"
                             : model[static_cast<size_t>(pick(static_cast<int>(model.size())))].station;
            int32_t want = 0;
            for (size_t i = 0; i < model.size() && !want; ++i)
                if (model[i].station == s) want = static_cast<int32_t>(i + 1);
            t.ExactMatch = true;
            ZDobjIndexKeyData k;
            k.PutString(s);
            k.KeyLink = -1;
            ASSERT_EQ(want, t.Cdx->FindTag("STATION")->TagSeek(k)) << "step " << step << " " << s;
            t.ExactMatch = false;
        }
      } catch (const std::exception& e) {
        FAIL() << "step " << step << ": " << e.what();
      }
        if (step % 500 == 0) check("step " + std::to_string(step));
        // An assertion that fails inside check leaves only the lambda, so the loop has to look for
        // failures itself.
        if (HasFatalFailure() || HasFailure()) return;
    }
    // Reopened, the file reads the same; a rebuild gives the same keys.
    t.Cdx.reset();
    t.Cdx = std::make_unique<ZDobjCDXFile>(&t, "RND", true, shared, false, false);
    ASSERT_TRUE(t.Cdx->Opened);
    check("reopened");
    t.Cdx->RebuildTags();
    check("rebuilt");
}

INSTANTIATE_TEST_SUITE_P(Modes, RandomIndexTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Shared") : std::string("Exclusive"); });

}  // namespace
