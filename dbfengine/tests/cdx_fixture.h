// Helpers for the index tests: a table that keeps its compound index up to
// date on every write, and an index reader written apart from the engine's
// B-tree code that walks the pages itself and checks their structure.
#pragma once

#include "dbf_fixture.h"
#include "zd6_cdx.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dbftest {

using namespace zent::dbf;

// The contact fields the logbook's index keys use, in a new dBase IV table
// dir/name.DBF; gives its path.
inline std::string MakeLog(const std::string& dir, const std::string& name = "LOG") {
    const std::string path = dir + "/" + name + ".DBF";
    ZDO_DB4Build b(path);
    b.AddField("DATE", "D", 8, 0);
    b.AddField("TIME", "C", 6, 0);
    b.AddField("NUMBER", "N", 20, 4);
    b.AddField("STATION", "C", 15, 0);
    b.AddField("BAND", "N", 20, 4);
    b.AddField("QTH", "C", 20, 0);
    b.AddField("STATE", "C", 3, 0);
    b.BuildTable();
    return path;
}

// The record writes of a table handler, reduced to what index upkeep needs.
class IndexedTable : public ZDO_dBaseFld {
public:
    using ZDO_dBaseFld::ZDO_dBaseFld;
    // Dropped here so the index object goes while this is still a whole IndexedTable, before the
    // base class is torn down.
    ~IndexedTable() override { Cdx.reset(); }
    std::unique_ptr<ZDobjCDXFile> Cdx;
    bool RecordEvent(uint8_t code, int32_t value) override {
        // Event 7 alone updates the index, and only once Cdx is set; other events go straight to
        // the base class. The index comes first, so when UpdateTags throws, the base never gets
        // the event.
        if (code == 7 && Cdx) {
            Cdx->LockIndexFile();
            try {
                Cdx->UpdateTags(RecNo, value == 0);
            } catch (...) {
                // The lock is released on the failing path too, then the same exception goes on to
                // the caller.
                Cdx->UnlockIndexFile();
                throw;
            }
            Cdx->UnlockIndexFile();
        }
        return ZDO_dBaseFld::RecordEvent(code, value);
    }
    // Cdx must be set before this is called.
    void ReleaseAll() {
        for (ZDobjIndexTag* t : Cdx->Tags.Items) t->ReleaseNodes();
    }
};

// The order-preserving image of a number as the index stores it.
inline std::string NumberImage(double v) {
    uint64_t bits;
    // Negative zero compares equal to 0 and becomes plain zero here. Otherwise its sign bit would
    // give it the image 7FFFFFFFFFFFFFFF, a different key from the 8000000000000000 of zero.
    if (v == 0) v = 0;
    std::memcpy(&bits, &v, 8);
    // Positive numbers get the top bit set, negative ones have all bits inverted, so larger
    // magnitudes sort lower. -2 gives 3FFF..., -1 gives 400F..., 1 gives BFF0..., in rising order.
    bits = (bits >> 63) ? ~bits : (bits | (uint64_t(1) << 63));
    std::string s(8, '\0');
    // The highest byte goes first, so comparing the strings byte by byte compares the numbers.
    for (int i = 0; i < 8; ++i) s[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return s;
}

// One tag as read from the file. Keys holds key and record number in leaf order; ForExpression
// stays empty unless bit 0x08 of Options is set.
struct WalkedTag {
    std::string Name;
    uint32_t Header = 0;
    int KeyLength = 0;
    uint8_t Options = 0;
    std::string KeyExpression, ForExpression;
    std::vector<std::pair<std::string, uint32_t>> Keys;  // padded to the key length
};

// Reads every tag of a compound index file page by page. `fills` names the
// fill byte of each tag (blank when not named). Throws std::runtime_error
// naming the first structural fault.
class CdxWalker {
public:
    explicit CdxWalker(const std::string& path, std::map<std::string, char> fills = {}) : Fills(std::move(fills)) {
        File = ReadFile(path);
        // The least a file can hold: a 1024-byte header and one 512-byte page.
        if (File.size() < 1536) Fail("file too short");
        // The tag directory at offset 0 is itself a tag: its keys are the tag names, and the
        // record number of each is the offset of that tag's header.
        WalkedTag dir = WalkTag("", 0, ' ');
        for (auto& [name, header] : dir.Keys) {
            // Directory keys are padded with blanks to the key length; trimmed, they match the
            // names in Fills and those given to Tag.
            std::string n = name;
            while (!n.empty() && n.back() == ' ') n.pop_back();
            auto it = Fills.find(n);
            Tags.push_back(WalkTag(n, header, it == Fills.end() ? ' ' : it->second));
        }
    }
    std::vector<WalkedTag> Tags;
    const WalkedTag& Tag(const std::string& name) const {
        for (auto& t : Tags)
            if (t.Name == name) return t;
        throw std::runtime_error("no tag " + name);
    }

private:
    std::string File;
    std::map<std::string, char> Fills;
    // The pages of one tree depth in the order the walk meets them, left to right, with the
    // neighbour links each page stores.
    struct Level {
        std::vector<uint32_t> Pages;
        std::vector<std::pair<uint32_t, uint32_t>> Links;  // left, right
    };
    std::vector<Level> Levels;

    [[noreturn]] static void Fail(const std::string& what) { throw std::runtime_error(what); }
    // Lowest byte first, as headers and page heads are stored; B32 reads the opposite order, used
    // in interior entries. Neither checks bounds, so the caller must know that the bytes lie
    // inside File.
    uint32_t U32(size_t at) const {
        return static_cast<uint8_t>(File[at]) | (static_cast<uint8_t>(File[at + 1]) << 8) |
               (static_cast<uint8_t>(File[at + 2]) << 16) | (uint32_t(static_cast<uint8_t>(File[at + 3])) << 24);
    }
    uint32_t U16(size_t at) const { return static_cast<uint8_t>(File[at]) | (static_cast<uint8_t>(File[at + 1]) << 8); }
    uint32_t B32(size_t at) const {
        return (uint32_t(static_cast<uint8_t>(File[at])) << 24) | (static_cast<uint8_t>(File[at + 1]) << 16) |
               (static_cast<uint8_t>(File[at + 2]) << 8) | static_cast<uint8_t>(File[at + 3]);
    }

    WalkedTag WalkTag(const std::string& name, uint32_t header, char fill) {
        WalkedTag t;
        t.Name = name;
        t.Header = header;
        if (header % 512 || header + 1024 > File.size()) Fail("bad header offset " + name);
        const uint32_t root = U32(header);
        t.KeyLength = static_cast<int>(U16(header + 12));
        t.Options = static_cast<uint8_t>(File[header + 14]);
        if (t.KeyLength < 1 || t.KeyLength > 240) Fail("bad key length " + name);
        const char* ex = File.data() + header + 512;
        t.KeyExpression = ex;
        // The two expressions are zero-terminated and stand one after the other, so the second
        // starts just past the first one's terminator.
        if (t.Options & 0x08) t.ForExpression = ex + t.KeyExpression.size() + 1;
        Levels.clear();
        std::pair<std::string, uint32_t> last;
        Walk(t, root, 0, true, fill, last);
        // Links can be checked only after the whole tree is walked, when each level's pages are
        // known. The outermost pages must carry 0xFFFFFFFF on their open side.
        for (size_t l = 0; l < Levels.size(); ++l) {
            auto& lv = Levels[l];
            for (size_t i = 0; i < lv.Pages.size(); ++i) {
                const uint32_t left = i == 0 ? 0xFFFFFFFFu : lv.Pages[i - 1];
                const uint32_t right = i + 1 == lv.Pages.size() ? 0xFFFFFFFFu : lv.Pages[i + 1];
                if (lv.Links[i].first != left || lv.Links[i].second != right)
                    Fail("neighbour links of page " + std::to_string(lv.Pages[i]) + " in " + name);
            }
        }
        // Equal keys may follow each other; only a falling key is a fault.
        for (size_t i = 1; i < t.Keys.size(); ++i)
            if (t.Keys[i] < t.Keys[i - 1]) Fail("keys out of order in " + name + " at " + std::to_string(i));
        return t;
    }

    // Walks a subtree depth first, appending its leaf keys to t.Keys. `last` returns the subtree's
    // final key and record, which the parent compares with its separator.
    void Walk(WalkedTag& t, uint32_t page, size_t level, bool root, char fill,
              std::pair<std::string, uint32_t>& last) {
        if (page % 512 || page < 1024 || page + 512 > File.size()) Fail("bad page " + std::to_string(page));
        // Also ends the recursion when child pointers form a loop.
        if (level > 20) Fail("tree too deep");
        if (Levels.size() <= level) Levels.resize(level + 1);
        Levels[level].Pages.push_back(page);
        Levels[level].Links.emplace_back(U32(page + 4), U32(page + 8));
        const uint32_t attr = U16(page);
        const int count = static_cast<int>(U16(page + 2));
        if (((attr & 1) != 0) != root) Fail("root mark of page " + std::to_string(page));
        const int kl = t.KeyLength;
        if (attr & 2) {
            // Only a root may be an empty leaf, which is how a tag without keys looks.
            if (!root && count == 0) Fail("empty leaf " + std::to_string(page));
            const int B = static_cast<uint8_t>(File[page + 23]);
            const int R = static_cast<uint8_t>(File[page + 20]), D = static_cast<uint8_t>(File[page + 21]),
                      T = static_cast<uint8_t>(File[page + 22]);
            // Each leaf entry packs record number, shared leading count and trailing fill count
            // into B whole bytes, for example 16 + 4 + 4 bits in 3 bytes.
            if (R + D + T != 8 * B) Fail("leaf layout " + std::to_string(page));
            std::string prev(static_cast<size_t>(kl), fill);
            int tail = 512, used = 0;
            for (int i = 0; i < count; ++i) {
                uint64_t v = 0;
                for (int b = B - 1; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(File[page + 24 + i * B + b]);
                const uint32_t rec = static_cast<uint32_t>(v & ((uint64_t(1) << R) - 1));
                const int dup = static_cast<int>((v >> R) & ((1u << D) - 1));
                const int trail = static_cast<int>((v >> (R + D)) & ((1u << T) - 1));
                // Only the bytes between the shared start and the trailing fill are stored. With
                // length 10, "SMYTHE" after "SMITH" has dup 2 and trail 4, leaving the 4 bytes
                // "YTHE".
                const int n = kl - dup - trail;
                if (n < 0) Fail("counts in page " + std::to_string(page));
                // Entries grow up from byte 24 while key bytes grow down from the page end, so the
                // first key's bytes lie last.
                tail -= n;
                used += B + n;
                std::string key = prev.substr(0, static_cast<size_t>(dup)) + File.substr(page + tail, static_cast<size_t>(n)) +
                                  std::string(static_cast<size_t>(trail), fill);
                prev = key;
                t.Keys.emplace_back(key, rec);
                last = {key, rec};
            }
            // 488 is the page less its 24-byte head. Two entries of 3 bytes with 4 key bytes each
            // use 14 and must leave 474 free.
            if (static_cast<int>(U16(page + 12)) != 488 - used) Fail("free bytes of page " + std::to_string(page));
            if (used > 488) Fail("page overflow " + std::to_string(page));
        } else {
            // After a 12-byte head, each entry takes the key plus 8 bytes, so keys of length 10
            // allow at most 500 / 18 = 27 entries.
            if (count == 0 || count > 500 / (kl + 8)) Fail("interior count of page " + std::to_string(page));
            for (int i = 0; i < count; ++i) {
                const size_t e = page + 12 + static_cast<size_t>(i) * static_cast<size_t>(kl + 8);
                const std::string key = File.substr(e, static_cast<size_t>(kl));
                const uint32_t rec = B32(e + static_cast<size_t>(kl)), child = B32(e + static_cast<size_t>(kl) + 4);
                std::pair<std::string, uint32_t> childLast;
                Walk(t, child, level + 1, false, fill, childLast);
                // A separator repeats the last key and record of its child, not the first.
                if (childLast.first != key || childLast.second != rec)
                    Fail("separator of child " + std::to_string(child) + " in page " + std::to_string(page));
                last = childLast;
            }
        }
    }
};

// The same listing of the named tags ("DATE:C NUMBER:N ...") as Perl XBase
// reads the file.
inline std::string PerlTagListing(const std::string& cdx, const std::string& tags) {
    // The tag list is left unquoted so the shell splits it into separate arguments; error output
    // joins the listing, where a comparison will show it.
    const std::string cmd =
        "/usr/bin/perl " + std::string(ZENT_DBF_TESTSCRIPTS) + "/read_cdx_tags.pl '" + cdx + "' " + tags + " 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Every key of a tag as "TAG|key|record" lines, walked by the engine
// (numeric keys of type 'N' decoded with four decimals).
inline std::string TagListing(ZDobjIndexTag* tag, char type) {
    // Moves the tag's own position, and CurrentEntry belongs to the latest TagMove, so each key is
    // read before the next step. Record 0 ends the walk.
    std::ostringstream o;
    for (int32_t r = tag->TagMove(-3); r != 0; r = tag->TagMove(-1)) {
        std::string key;
        if (type == 'N') {
            char b[64];
            const std::string img(reinterpret_cast<const char*>(tag->CurrentEntry.Data()), 8);
            uint64_t bits = 0;
            for (char c : img) bits = (bits << 8) | static_cast<uint8_t>(c);
            // Undoes NumberImage: a set top bit marks a number that was not negative and is
            // cleared, otherwise all bits are inverted back.
            bits = (bits >> 63) ? (bits & ~(uint64_t(1) << 63)) : ~bits;
            double v;
            std::memcpy(&v, &bits, 8);
            std::snprintf(b, sizeof b, "%.4f", v);
            key = b;
        } else {
            key = tag->CurrentEntry.AsString();
        }
        o << tag->TagName << "|" << key << "|" << r << "\n";
    }
    return o.str();
}

}  // namespace dbftest
