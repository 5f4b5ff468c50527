// Helpers for the tests of the single and multiple index files: a table
// that keeps any number of index files up to date on every write, and a
// reader written apart from the engine that walks the nodes of a
// fixed-entry B+ tree itself and checks their structure.
#pragma once

#include "cdx_fixture.h"

#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace dbftest {

using namespace zent::dbf;

// The record writes of a table handler, reduced to what index upkeep needs.
class IndexedFiles : public ZDO_dBaseFld {
public:
    using ZDO_dBaseFld::ZDO_dBaseFld;
    ~IndexedFiles() override { Files.clear(); }
    std::vector<std::unique_ptr<ZDobjIndexFile>> Files;
    bool RecordEvent(uint8_t code, int32_t value) override {
        if (code == 7) {
            for (auto& f : Files) {
                f->LockIndexFile();
                try {
                    f->UpdateTags(RecNo, value == 0);
                } catch (...) {
                    f->UnlockIndexFile();
                    throw;
                }
                f->UnlockIndexFile();
            }
        }
        return ZDO_dBaseFld::RecordEvent(code, value);
    }
    void ReleaseAll() {
        for (auto& f : Files)
            for (ZDobjIndexTag* t : f->Tags.Items) t->ReleaseNodes();
    }
};

// A small table for the index tests: CALL (C 10), AMT (N 8.2), DAY (D);
// gives its path dir/name.DBF.
inline std::string MakeKeyTable(const std::string& dir, const std::string& name = "T") {
    const std::string path = dir + "/" + name + ".DBF";
    ZDO_DB4Build b(path);
    b.AddField("CALL", "C", 10, 0);
    b.AddField("AMT", "N", 8, 2);
    b.AddField("DAY", "D", 8, 0);
    b.BuildTable();
    return path;
}

inline void AppendKeyRow(ZDO_dBaseFld& t, const std::string& call, double amt, const std::string& day) {
    t.BlankRecord();
    t.PutTextByName("CALL", call);
    t.PutNumberByName("AMT", amt);
    t.PutTextByName("DAY", day);
    t.AppendRecord();
}

// Rows for the cross-checks: calls of 300 kinds, amounts from -50 to 50 in
// quarters (negative ones too), dates over 30 years, one in seven empty.
inline void AppendRandomRows(ZDO_dBaseFld& t, std::mt19937& rng, int n) {
    for (int i = 0; i < n; ++i) {
        const std::string day =
            rng() % 7 == 0 ? "" : std::to_string(19900101 + (rng() % 30) * 10000 + (rng() % 12) * 100 + rng() % 28);
        AppendKeyRow(t, "K" + std::to_string(rng() % 300), (static_cast<int>(rng() % 400) - 200) / 4.0, day);
    }
}

// Edits n random records of the first `records` (call and amount).
inline void EditRandomRows(ZDO_dBaseFld& t, std::mt19937& rng, int n, int records) {
    for (int i = 0; i < n; ++i) {
        const int r = static_cast<int>(rng() % static_cast<unsigned>(records)) + 1;
        t.GoRecord(r);
        t.PutTextByName("CALL", "K" + std::to_string(rng() % 300));
        t.PutNumberByName("AMT", (static_cast<int>(rng() % 400) - 200) / 4.0);
        t.WriteRecord(r);
    }
}

// The records of a tag from its first key to its last.
inline std::vector<int32_t> WalkTag(ZDobjIndexTag* tag) {
    std::vector<int32_t> r;
    for (int32_t n = tag->TagMove(-3); n != 0 && r.size() < 100000; n = tag->TagMove(-1)) r.push_back(n);
    return r;
}

inline uint32_t Le32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8) |
           (static_cast<uint8_t>(s[at + 2]) << 16) | (uint32_t(static_cast<uint8_t>(s[at + 3])) << 24);
}
inline uint32_t Le16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
}
inline double LeDouble(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// How the nodes of one tag are laid out.
struct FixedLayout {
    int NodeBytes = 512;
    int NodeHead = 4;
    bool RecordField = true;  // child and record apart (single index files)
    char Type = 'C';
    int KeyLength = 0;
    int EntrySize = 0;
    bool Descending = false;
    // Decodes a stored number or date key.
    std::function<double(const uint8_t*)> Number = LeDouble;
    // Blocks of the tree lie below this one (the header's next free block).
    uint32_t EndBlock = 0xFFFFFFFFu;
};

// Walks a tag from its root block; keys come back padded (characters) or as
// the order-preserving image of their number, with their records, in tree
// order. Throws std::runtime_error naming the first structural fault.
class FixedWalker {
public:
    FixedWalker(const std::string& file, FixedLayout layout, uint32_t root) : File(file), L(std::move(layout)) {
        std::string last;
        Walk(root, 0, true, last);
        for (size_t i = 1; i < Keys.size(); ++i) {
            const bool bad = L.Descending ? Keys[i - 1].first < Keys[i].first : Keys[i].first < Keys[i - 1].first;
            if (bad) Fail("keys out of order at " + std::to_string(i));
        }
    }
    std::vector<std::pair<std::string, uint32_t>> Keys;
    std::vector<uint32_t> Records() const {
        std::vector<uint32_t> r;
        for (auto& k : Keys) r.push_back(k.second);
        return r;
    }
    int Depth = -1;

private:
    const std::string& File;
    FixedLayout L;
    std::set<uint32_t> Seen;

    [[noreturn]] static void Fail(const std::string& what) { throw std::runtime_error(what); }
    std::string Key(size_t at) const {
        if (L.Type == 'C') return File.substr(at, static_cast<size_t>(L.KeyLength));
        return NumberImage(L.Number(reinterpret_cast<const uint8_t*>(File.data() + at)));
    }
    void Walk(uint32_t block, int level, bool root, std::string& last) {
        const size_t at = size_t(block) * 512;
        if (block == 0 || at + static_cast<size_t>(L.NodeBytes) > File.size()) Fail("bad block " + std::to_string(block));
        if (block >= L.EndBlock) Fail("block past the header's end " + std::to_string(block));
        if (!Seen.insert(block).second) Fail("block used twice " + std::to_string(block));
        const uint32_t count = Le32(File, at);
        const int cap = (L.NodeBytes - L.NodeHead) / L.EntrySize;
        if (count > static_cast<uint32_t>(cap)) Fail("count of block " + std::to_string(block));
        const size_t first = at + static_cast<size_t>(L.NodeHead);
        const bool interior = L.RecordField ? Le32(File, first) != 0
                                            : (count < static_cast<uint32_t>(cap) &&
                                               Le32(File, first + count * static_cast<size_t>(L.EntrySize)) != 0);
        const int keyAt = L.RecordField ? 8 : 4;
        if (!interior) {
            if (Depth == -1) Depth = level;
            if (Depth != level) Fail("leaves at different depths");
            if (count == 0 && !root) Fail("empty leaf " + std::to_string(block));
            for (uint32_t i = 0; i < count; ++i) {
                const size_t e = first + i * static_cast<size_t>(L.EntrySize);
                const uint32_t rec = Le32(File, e + (L.RecordField ? 4 : 0));
                if (L.RecordField && Le32(File, e) != 0) Fail("leaf entry with a child");
                Keys.emplace_back(Key(e + static_cast<size_t>(keyAt)), rec);
                last = Keys.back().first;
            }
            return;
        }
        for (uint32_t i = 0; i <= count; ++i) {
            const size_t e = first + i * static_cast<size_t>(L.EntrySize);
            std::string childLast;
            Walk(Le32(File, e), level + 1, false, childLast);
            if (i < count && Key(e + static_cast<size_t>(keyAt)) != childLast)
                Fail("separator " + std::to_string(i) + " of block " + std::to_string(block));
            last = childLast;
        }
    }
};

// A single index file's layout, read from its header.
inline FixedLayout NdxLayout(const std::string& file, uint32_t& root) {
    FixedLayout l;
    root = Le32(file, 0);
    l.EndBlock = Le32(file, 4);
    l.KeyLength = static_cast<int>(Le16(file, 12));
    l.Type = Le16(file, 16) ? 'N' : 'C';
    l.EntrySize = static_cast<int>(Le16(file, 18));
    return l;
}

// The number of a 12-byte decimal key, decoded apart from the engine.
inline double DecimalNumber(const uint8_t* p) {
    const int n = (p[1] & 0x7F) / 8;
    if (n == 0) return 0;
    std::string s = "0.";
    for (int i = 0; i < n; ++i) s += std::to_string(p[2 + i] >> 4) + std::to_string(p[2 + i] & 15);
    s += "e" + std::to_string(int(p[0]) - 52);
    const double v = std::strtod(s.c_str(), nullptr);
    return (p[1] & 0x80) ? -v : v;
}

// The tags of a multiple index file: name, layout and root block, read
// from its header area and tag headers.
struct MdxTagInfo {
    std::string Name;
    FixedLayout Layout;
    uint32_t Root = 0;
    char Type = 'C';
};
inline std::vector<MdxTagInfo> MdxTags(const std::string& file) {
    std::vector<MdxTagInfo> tags;
    if (file.size() < 2048) throw std::runtime_error("header area cut");
    const uint32_t count = Le16(file, 28);
    for (uint32_t k = 0; k < count; ++k) {
        const size_t slot = 544 + 32 * k;
        MdxTagInfo t;
        t.Name = file.substr(slot + 4, 11).c_str();
        const size_t h = size_t(Le32(file, slot)) * 512;
        if (h + 1024 > file.size()) throw std::runtime_error("tag header beyond the file");
        t.Root = Le32(file, h);
        t.Type = file[h + 9];
        if (t.Type != file[slot + 20]) throw std::runtime_error("key type of slot and header differ");
        t.Layout.NodeBytes = 1024;
        t.Layout.NodeHead = 8;
        t.Layout.RecordField = false;
        t.Layout.Type = t.Type;
        t.Layout.KeyLength = static_cast<int>(Le16(file, h + 12));
        t.Layout.EntrySize = static_cast<int>(Le16(file, h + 18));
        t.Layout.Descending = (file[h + 8] & 0x08) != 0;
        if (t.Type == 'N') t.Layout.Number = DecimalNumber;
        t.Layout.EndBlock = Le32(file, 32);
        tags.push_back(t);
    }
    return tags;
}

// A number as the keys of a Clipper-style index hold it: right-aligned in
// `length` characters, blanks as zeros, digits of negative numbers mapped
// so that they sort below the positive ones and in reverse.
inline std::string NtxNumber(double v, int length, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", length, decimals, std::fabs(v));
    std::string s(buf);
    for (char& c : s) {
        if (c == ' ') c = '0';
        if (v < 0 && c >= '0' && c <= '9') c = static_cast<char>(92 - c);
    }
    return s;
}

// Walks a Clipper-style index file in key order from the header's root:
// keys (padded) with their records. Checks that every leaf lies at the same
// depth, that items stay inside their page and that keys come in order.
class NtxWalker {
public:
    explicit NtxWalker(const std::string& file) : File(file) {
        if (File.size() < 2048) Fail("file too short");
        KeyLength = static_cast<int>(Le16(File, 14));
        EntrySize = static_cast<int>(Le16(File, 12));
        MaxKeys = static_cast<int>(Le16(File, 18));
        Descending = File[280] & 1;
        if (EntrySize != KeyLength + 8) Fail("entry size");
        if (Le16(File, 20) != static_cast<uint32_t>(MaxKeys / 2)) Fail("half page");
        Walk(Le32(File, 4), 0);
        for (size_t i = 1; i < Keys.size(); ++i) {
            const bool bad = Descending ? Keys[i - 1].first < Keys[i].first : Keys[i].first < Keys[i - 1].first;
            if (bad) Fail("keys out of order at " + std::to_string(i));
        }
    }
    std::vector<std::pair<std::string, uint32_t>> Keys;
    int KeyLength = 0, EntrySize = 0, MaxKeys = 0;
    bool Descending = false;

private:
    const std::string& File;
    int Depth = -1;
    std::set<uint32_t> Seen;
    [[noreturn]] static void Fail(const std::string& what) { throw std::runtime_error(what); }
    void Walk(uint32_t page, int level) {
        if (page == 0 || page % 1024 || page + 1024 > File.size()) Fail("bad page " + std::to_string(page));
        if (!Seen.insert(page).second) Fail("page used twice " + std::to_string(page));
        const int count = static_cast<int>(Le16(File, page));
        if (count > MaxKeys) Fail("count of page " + std::to_string(page));
        auto item = [&](int i) {
            const uint32_t off = Le16(File, page + 2 + 2 * static_cast<size_t>(i));
            if (off < 2 || off + static_cast<uint32_t>(EntrySize) > 1024) Fail("item offset in page " + std::to_string(page));
            return size_t(page) + off;
        };
        const bool interior = Le32(File, item(0)) != 0;
        if (!interior) {
            if (Depth == -1) Depth = level;
            if (Depth != level) Fail("leaves at different depths");
        }
        for (int i = 0; i < count; ++i) {
            const size_t e = item(i);
            if (interior) Walk(Le32(File, e), level + 1);
            else if (Le32(File, e) != 0) Fail("child in a leaf");
            Keys.emplace_back(File.substr(e + 8, static_cast<size_t>(KeyLength)), Le32(File, e + 4));
        }
        if (interior) Walk(Le32(File, item(count)), level + 1);
    }
};

// The keys and records of an index file as Perl XBase reads them: lines of
// "key|record", numbers with four decimals.
inline std::string PerlIndexListing(const std::string& file, char type, const std::string& tag = "") {
    const std::string cmd = "/usr/bin/perl " + std::string(ZENT_DBF_TESTSCRIPTS) + "/read_index.pl '" + file + "' " +
                            std::string(1, type) + (tag.empty() ? "" : " " + tag) + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The same listing walked by the engine.
inline std::string EngineListing(ZDobjIndexTag* tag) {
    std::ostringstream o;
    for (int32_t r = tag->TagMove(-3); r != 0; r = tag->TagMove(-1)) {
        if (tag->KeyType == 'C') {
            o << tag->CurrentEntry.AsString();
        } else {
            char b[400];  // 1e100 (no date) has 101 digits
            std::snprintf(b, sizeof b, "%.4f", DecodeDouble(tag->CurrentEntry.Data()));
            o << b;
        }
        o << "|" << r << "\n";
    }
    return o.str();
}

inline bool HavePerlXBase() { return std::system("/usr/bin/perl -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

}  // namespace dbftest
