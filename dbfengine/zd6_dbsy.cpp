/*
 * Lays index order, ranges and filtering over the plain record access of ZDO_dBaseFld. Movement
 * runs through GoRecord, which steps by the active tag, by the filter set or by record number, and
 * reports through AtBOF, AtEOF, PositionValid and PositionLost. RecordEvent brings the filter set
 * and the open tags in line with a changed record, while AppendRecord and WriteRecord hold the
 * index locks around it. FilterVersion is raised when the filter, the tags or the index files
 * change, so that the cached member order is made again. Long walks detach the active tag or
 * change modes such as TableState and ReadAheadOn, which must be put back before normal movement
 * resumes.
 */
#include "zd6_dbsy.h"

#include "zd6_cdx.h"
#include "zd6_mdx.h"
#include "zd6_ndx.h"
#include "zd6_ntx.h"
#include "zd6_tool.h"
#include "zdExpTableLink.h"

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zent::dbf {

namespace {

// Cuts blanks only; tabs and NUL bytes stay. For "  AB " a is 2 and b is 3, so two characters are
// kept, and a string of nothing but blanks gives an empty one.
std::string TrimText(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Works by path on a descriptor of its own, because fsync covers the file's data whichever
// descriptor wrote it. Pack calls this while the old table is still in place, so an exception here
// costs nothing but the temporary files.
void SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EZedirizError(zdFormat("Error on Flush for file %s", {path}));
    // The result is held until the descriptor is closed, so a failed sync does not leak it.
    const int r = ::fsync(fd);
    ::close(fd);
    if (r != 0) throw EZedirizError(zdFormat("Error on Flush for file %s", {path}));
}

// A rename lasts through a crash only once the folder entry is on disk as well. Failures are
// dropped here, unlike in SyncFile: Pack calls this after its renames, when the old files are
// already replaced.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// The file name without its folder (extension kept).
std::string NameOnly(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Seek passes both the wanted and the stored key image through this, so different padding at the
// end does not make equal keys differ.
std::string TrimmedImage(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace

ZDO_dBHandler::ZDO_dBHandler(const std::string& name, const std::string& password, bool readWrite, bool shared)
    : ZDO_dBaseFld(name, password, readWrite, shared) {}

// No exception may leave a destructor, so errors while closing are swallowed. The expression is
// freed before the link because it was built on a raw pointer to it.
ZDO_dBHandler::~ZDO_dBHandler() {
    try {
        CloseIndexFiles();
    } catch (...) {
    }
    FilterExpr.reset();
    FilterLink.reset();
    FilterSet.reset();
}

// ---- positioning ----

void ZDO_dBHandler::GoRecord(int32_t code) {
    // A positive code is a record number; the negative ones are moves: -1 next, -2 previous, -3
    // first, -4 last, -5 the current place or the next one after it. In any table state but 1,
    // such as the 4 set while tags are built, neither tag nor filter takes part and the base class
    // moves alone.
    if (TableState != 1) {
        ZDO_dBaseFld::GoRecord(code);
        return;
    }
    PositionLost = PositionValid = false;
    AtBOF = AtEOF = false;
    const bool relative = code < 0;
    // The first step uses the code itself; when it lands on a hidden record the walk goes on in
    // this direction. After -4, for example, a deleted last record is followed by -2 steps back to
    // the nearest visible one.
    const int32_t direction = (code == -4 || code == -2) ? -2 : -1;
    int32_t step = code;
    // One read lock for the whole walk: a narrow filter may step over many keys.
    std::optional<ReadLockScope> walkLock;
    if (ActiveTag && relative) walkLock.emplace(ActiveTag->IndexFile);
    for (int guard = 0;; ++guard) {
        // A small filter set is stepped through as a sorted list, which spares the walk over the
        // keys between members. MemberOrderUsable must be asked before every OrderedMemberStep,
        // since it makes the list anew when it is stale.
        if (ActiveTag && relative && FilterActive && MemberOrderUsable()) {
            const int32_t r = OrderedMemberStep(step);
            if (r == 0) {
                AtBOF = direction == -2;
                AtEOF = !AtBOF;
                break;
            }
            ZDO_dBaseFld::GoRecord(r);
            // The step came from the list and not from the tag, so the tag is moved along; a later
            // TagMove starts from its own position.
            ActiveTag->SyncToRecord(r);
        } else if (ActiveTag && relative) {
            // Keys outside the filter set are passed over by record number alone. A table record
            // is read only once the walk stands on a member.
            int32_t r = ActiveTag->TagMove(step);
            while (r != 0 && FilterActive && !InFilterSet(r)) r = ActiveTag->TagMove(direction);
            AtBOF = ActiveTag->TagBOF;
            AtEOF = ActiveTag->TagEOF;
            if (r == 0) {
                // A tag that yields no record and reports neither end counts as the end, or loops
                // that wait for AtEOF or AtBOF would not stop.
                if (!AtBOF && !AtEOF) AtEOF = true;
                break;
            }
            ZDO_dBaseFld::GoRecord(r);
        } else if (FilterActive && relative) {
            const int32_t r = NextFilterMember(step);
            if (r <= 0) {
                // Zero means the set has no members, so both ends are reported at once; a negative
                // result means the walk ran out on one side.
                if (r == 0) {
                    AtBOF = AtEOF = true;
                } else if (step == -3 || step == -1) {
                    AtEOF = true;
                } else {
                    AtBOF = true;
                }
                break;
            }
            ZDO_dBaseFld::GoRecord(r);
        } else {
            ZDO_dBaseFld::GoRecord(step);
        }
        if (AtBOF || AtEOF || RecNo < 1 || RecNo > RecordCount) break;
        // A move to a given record number is not skipped on, even when the record is deleted or
        // outside the filter. The caller gets the record asked for, and PositionLost tells whether
        // it fits the current view.
        if (!relative) break;
        if ((ShowDeleted || !IsDeleted()) && RecordVisible()) break;
        step = direction;
        (void)guard;
    }
    PositionValid = !AtBOF && !AtEOF;
    if (!relative && PositionValid) {
        // SyncToRecord returns a different number when the tag cannot stand on this record, for
        // instance because it holds no key for it. SelectTag reads PositionLost to decide whether
        // the old position can be kept.
        if (ActiveTag) PositionLost = ActiveTag->SyncToRecord(RecNo) != RecNo;
        if (!PositionLost && FilterActive) PositionLost = !InFilterSet(RecNo);
    }
    if (LockProtocol == ClipLock) UnlockIndexes();
}

// Walks the filter set in record-number order: 0 for an empty set, -1 when
// the walk runs out of members.
int32_t ZDO_dBHandler::NextFilterMember(int32_t code) {
    if (!FilterSet || FilterSet->Highest < 1) return 0;
    // Members above the current record count are not offered, since there is no such record to
    // read.
    const int32_t high = std::min(FilterSet->Highest, RecordCount);
    switch (code) {
    case -3:
    case -5:
        // The lower limit of 1 covers a handler that stands on no record yet: with RecNo 0, code
        // -5 starts at record 1.
        for (int32_t n = code == -5 ? std::max(RecNo, 1) : 1; n <= high; ++n)
            if (FilterSet->Contains(n)) return n;
        return -1;
    case -4:
        for (int32_t n = high; n >= 1; --n)
            if (FilterSet->Contains(n)) return n;
        return -1;
    case -1:
        // With members 3, 7 and 9 and RecNo 7, code -1 gives 9 and code -2 gives 3. From record 9,
        // code -1 finds nothing and gives -1.
        for (int32_t n = RecNo + 1; n <= high; ++n)
            if (FilterSet->Contains(n)) return n;
        return -1;
    case -2:
        for (int32_t n = std::min(RecNo - 1, high); n >= 1; --n)
            if (FilterSet->Contains(n)) return n;
        return -1;
    default: return -1;
    }
}

// Worth it while the set is small against the table: the order is made
// from one read of each member, where the walk steps over every key of the
// order that lies between two members.
bool ZDO_dBHandler::MemberOrderUsable() {
    ZDobjIndexTag* tag = ActiveTag;
    if (!FilterSet || !tag || !tag->IndexFile) return false;
    // Ranges, FOR conditions and descending orders keep the walk.
    if (tag->RangeActive() || tag->HasFor || tag->Descending || tag->NegateCompare || !tag->KeyEvaluator) return false;
    // In shared mode another program's change to the tags shows in the
    // file's change marks, looked at as the read lock is taken.
    ReadLockScope lock(tag->IndexFile);
    MemberOrder& m = Members;
    // The answer is remembered, a negative one too, so a filter that is too large is not measured
    // again at each step. It holds while the tag, the filter version, the cache generation of the
    // index file and the record count are all unchanged.
    if (m.Built && m.Tag == tag && m.Version == FilterVersion && m.Generation == tag->IndexFile->CacheGeneration &&
        m.Records == RecordCount)
        return m.Usable;
    m = MemberOrder{};
    m.Tag = tag;
    m.Version = FilterVersion;
    m.Generation = tag->IndexFile->CacheGeneration;
    m.Records = RecordCount;
    m.Built = true;
    const int32_t count = FilterSet->Count();
    // The limit grows with the table: 10,000 records allow 256 members, 1,000,000 records allow
    // 3,906. Built is already set, so this refusal is remembered as well.
    if (count > std::max<int32_t>(256, RecordCount / 256)) return false;
    const int32_t saved = RecNo;
    const bool ahead = ReadAheadOn;
    SetReadAhead(false);  // scattered records: each read alone
    ActiveTag = nullptr;  // reading members must not move the tag
    try {
        m.Entries.reserve(static_cast<size_t>(count));
        // Each member is read and its key evaluated from the record buffer, not fetched from the
        // index. The image is made by the tag itself, so it compares just as the stored keys do.
        for (int32_t r = FilterSet->NextMember(1); r > 0 && r <= RecordCount; r = FilterSet->NextMember(r + 1)) {
            ZDO_dBaseFld::GoRecord(r);
            TzdVariant key;
            tag->EvaluateKey(key);
            m.Entries.emplace_back(tag->ImageOf(key, true), r);
        }
    } catch (...) {
        ActiveTag = tag;
        ReadAheadOn = ahead;
        // Clearing the cache also clears Built, so the next call tries again instead of using a
        // half-filled list.
        m = MemberOrder{};
        throw;
    }
    ActiveTag = tag;
    ReadAheadOn = ahead;
    if (saved >= 1 && saved <= RecordCount) ZDO_dBaseFld::GoRecord(saved);
    // The tag's own order: key images byte by byte, equal keys by record
    // number where the file keeps them so.
    auto before = [](const std::pair<std::string, int32_t>& a, const std::pair<std::string, int32_t>& b) {
        const int c = ZDobjIndexTag::CompareImages(a.first, b.first, -1);
        return c != 0 ? c < 0 : a.second < b.second;
    };
    std::sort(m.Entries.begin(), m.Entries.end(), before);
    // When two members share a key in such a file, the sorted list could give them in another
    // order than the index does, so the list is given up.
    if (!tag->IndexFile->RecordOrdered) {
        // Equal keys stand in the order they were added: only the walk knows it.
        for (size_t i = 1; i < m.Entries.size(); ++i)
            if (ZDobjIndexTag::CompareImages(m.Entries[i - 1].first, m.Entries[i].first, -1) == 0) {
                m.Entries.clear();
                return false;
            }
    }
    m.ByRecord.reserve(m.Entries.size());
    // Pairs each record number with its place in Entries, then sorts by record number for a binary
    // search. Entries (A, 9), (B, 4) become (4, 1), (9, 0), so record 4 is found to stand at place
    // 1.
    for (size_t i = 0; i < m.Entries.size(); ++i) m.ByRecord.emplace_back(m.Entries[i].second, static_cast<int32_t>(i));
    std::sort(m.ByRecord.begin(), m.ByRecord.end());
    m.Usable = true;
    return true;
}

// Gives the record number of the member reached, or 0 when there is none in that direction. Needs
// a list that MemberOrderUsable has just accepted, and a record buffer that holds record RecNo,
// because the key of a non-member is evaluated from it.
int32_t ZDO_dBHandler::OrderedMemberStep(int32_t code) {
    const auto& e = Members.Entries;
    const int32_t n = static_cast<int32_t>(e.size());
    if (n == 0) return 0;
    if (code == -3) return e.front().second;
    if (code == -4) return e.back().second;
    // Where the record we stand on belongs: its own place when it is a
    // member, else between the members around its key.
    int32_t at = -1;
    bool member = false;
    // Places start at 0, so the -1 sorts before any real pair of this record and the search lands
    // on the pair itself.
    const auto it = std::lower_bound(Members.ByRecord.begin(), Members.ByRecord.end(), std::make_pair(RecNo, int32_t(-1)));
    if (it != Members.ByRecord.end() && it->first == RecNo) {
        at = it->second;
        member = true;
    } else if (RecNo >= 1 && RecNo <= RecordCount) {
        TzdVariant key;
        Members.Tag->EvaluateKey(key);
        const std::pair<std::string, int32_t> here(Members.Tag->ImageOf(key, true), RecNo);
        // The first member after the current record.
        at = static_cast<int32_t>(std::upper_bound(e.begin(), e.end(), here, [](const auto& a, const auto& b) {
                                      const int c = ZDobjIndexTag::CompareImages(a.first, b.first, -1);
                                      return c != 0 ? c < 0 : a.second < b.second;
                                  }) - e.begin());
    } else {
        // Standing on no record, a step back starts from the last member and other steps start
        // from the first.
        return code == -2 ? e.back().second : e.front().second;
    }
    switch (code) {
    case -5: break;
    // For a non-member, at already points to the member that follows, so a step forward takes it
    // as it is. With members in the order 9, 4, 7, standing on 4 leads to 7, while standing
    // between 9 and 4 leads to 4. A step back is one place less in both cases.
    case -1: at = member ? at + 1 : at; break;
    case -2: at = at - 1; break;
    default: return 0;
    }
    return at >= 0 && at < n ? e[static_cast<size_t>(at)].second : 0;
}

bool ZDO_dBHandler::RecordVisible() { return !FilterActive || InFilterSet(RecNo); }

// Searches the active tag, then steps past deleted and filtered records, and judges Found on the
// entry where it comes to rest. On a miss, SoftSeek stays at the next larger key; without it the
// last record is loaded and AtEOF set. With no active tag there is nothing to search, and the call
// ends there too with false.
bool ZDO_dBHandler::Seek(const std::string& key) {
    Found = false;
    // In a shared table a count of zero may be out of date, so the header is read again before the
    // search is given up.
    if (RecordCount == 0) RefreshHeader();
    if (RecordCount == 0) return false;
    // Under this protocol GoRecord ends with UnlockIndexes, which in table state 1 releases the
    // lock on the early return below. The call at the end of this method then does nothing if the
    // depth is already zero.
    if (LockProtocol == ClipLock) LockIndexes();
    if (!ActiveTag) {
        GoRecord(-4);
        AtEOF = true;
        return false;
    }
    ZDobjIndexKeyData entry;
    entry.PutString(key);
    entry.KeyLink = -1;
    const int32_t r = ActiveTag->TagSeek(entry);
    auto toEnd = [this] {
        GoRecord(-4);
        // Set after the move, because GoRecord clears the flag when it starts.
        AtEOF = true;
        PositionValid = false;
    };
    if (r == 0) {
        if (ActiveTag->TagEOF || !SoftSeek) {
            toEnd();
        } else {
            // The failed seek leaves the tag at the place where the key would stand; code -5 takes
            // the entry found there.
            const int32_t at = ActiveTag->TagMove(-5);
            if (at > 0) {
                ZDO_dBaseFld::GoRecord(at);
                while (((!ShowDeleted && IsDeleted()) || !RecordVisible()) && !AtEOF) Skip(1);
            } else {
                toEnd();
            }
        }
    } else {
        ZDO_dBaseFld::GoRecord(r);
        while (((!ShowDeleted && IsDeleted()) || !RecordVisible()) && !AtEOF) Skip(1);
        if (!AtEOF) {
            // Skipping hidden records may have led to another key, so the entry is compared again
            // and the seek result alone is not relied on.
            const std::string wanted = TrimmedImage(ActiveTag->ImageOf(entry, true));
            const std::string current = TrimmedImage(std::string(
                reinterpret_cast<const char*>(ActiveTag->CurrentEntry.Data()),
                static_cast<size_t>(std::max(ActiveTag->CurrentEntry.Size, 0))));
            // Without ExactMatch the wanted key need only begin the stored one: SMITH finds
            // SMITHSON. With ExactMatch both must be equal once their padding is gone.
            Found = wanted == current || (!ExactMatch && current.compare(0, wanted.size(), wanted) == 0);
        }
        if (!Found && !SoftSeek) toEnd();
    }
    PositionValid = !AtBOF && !AtEOF;
    if (LockProtocol == ClipLock) UnlockIndexes();
    return Found;
}

// Asks the first open file that has the tag, and leaves RecNo and the active tag untouched. Gives
// -1 when no open file knows the tag.
int32_t ZDO_dBHandler::KeyRecordInTag(const std::string& tagName, const std::string& key) {
    for (auto& f : IndexSlots) {
        if (!f) continue;
        if (ZDobjIndexTag* t = f->FindTag(TrimText(tagName))) {
            ZDobjIndexKeyData entry;
            entry.PutString(key);
            entry.KeyLink = -1;
            return t->FindKeyKeepPosition(entry);
        }
    }
    return -1;
}

void ZDO_dBHandler::Skip(int32_t count) {
    // A count of zero still goes through GoRecord, which reloads the record or moves on to the
    // next visible one.
    if (count == 0) {
        GoRecord(-5);
        return;
    }
    // When records can be hidden, each step must count visible ones only, so every step is a full
    // GoRecord. The faster ways below count keys or record numbers and read just the final record.
    if (FilterRequested || !ShowDeleted) {
        for (int32_t i = 0; i < std::abs(count) && !AtBOF && !AtEOF; ++i) GoRecord(count > 0 ? -1 : -2);
        return;
    }
    bool ranOff = false;
    if (ActiveTag) {
        int32_t r = 0;
        for (int32_t i = 0; i < std::abs(count); ++i) {
            r = ActiveTag->TagMove(count > 0 ? -1 : -2);
            if (r == 0) {
                // Having run past an end, the tag is put on the last or first key, so that a real
                // record stays loaded while the end flag is set.
                r = ActiveTag->TagMove(count > 0 ? -4 : -3);
                ranOff = true;
                break;
            }
        }
        if (r > 0) {
            ZDobjIndexTag* tag = ActiveTag;
            // The tag already stands on the key, so it is detached while the base class reads the
            // record, and attached again even when the read throws.
            ActiveTag = nullptr;
            try {
                ZDO_dBaseFld::GoRecord(r);
            } catch (...) {
                ActiveTag = tag;
                throw;
            }
            ActiveTag = tag;
        }
    } else {
        if (RecordCount == 0) RefreshHeader();
        // The sum is made in 64 bits so a large count cannot overflow before it is clamped. From
        // record 8 of 10, a count of 5 gives 13, which becomes 10 with AtEOF set; from record 3, a
        // count of -5 gives -2, which becomes 1 with AtBOF set.
        int64_t target = int64_t(RecNo) + count;
        if (target < 1) {
            target = 1;
            ranOff = true;
        }
        if (target > RecordCount) {
            target = RecordCount;
            ranOff = true;
        }
        // In an empty table the target is clamped to 0 and no record is read.
        if (target >= 1) ZDO_dBaseFld::GoRecord(static_cast<int32_t>(target));
    }
    if (ranOff) {
        if (count > 0)
            AtEOF = true;
        else
            AtBOF = true;
    }
    PositionValid = !AtBOF && !AtEOF;
}

// ---- locks around writes ----

bool ZDO_dBHandler::LockIndexes() {
    // Calls nest: only the outermost one takes locks, and each call needs its own UnlockIndexes.
    // Files not opened shared are passed over.
    if (IndexLockDepth++ > 0) return true;
    LockedIndexes.clear();
    try {
        for (auto& f : IndexSlots) {
            if (!f || !f->IndexDisk || !f->IndexDisk->Shared) continue;
            if (!f->LockIndexFile()) throw EZedirizError(zdFormat("Could not lock indexes for Table %s", {FileName}));
            // These are plain pointers into IndexSlots, so the files must stay open until the
            // locks are released.
            LockedIndexes.push_back(f.get());
        }
    } catch (...) {
        // It is all or nothing: when one file cannot be locked, those already locked are released
        // and the depth goes back to zero.
        for (ZDobjIndexFile* f : LockedIndexes) f->UnlockIndexFile();
        LockedIndexes.clear();
        IndexLockDepth = 0;
        throw;
    }
    return true;
}

void ZDO_dBHandler::UnlockIndexes() {
    // A call without a matching lock does nothing, so the depth never goes below zero.
    if (IndexLockDepth == 0) return;
    if (--IndexLockDepth > 0) return;
    for (ZDobjIndexFile* f : LockedIndexes) f->UnlockIndexFile();
    LockedIndexes.clear();
}

void ZDO_dBHandler::AppendRecord() {
    // The locks span the whole base append, so other programs do not meet the table and its
    // indexes halfway through the change. The catch block is needed to bring the nesting depth
    // back down.
    LockIndexes();
    try {
        ZDO_dBaseFld::AppendRecord();
    } catch (...) {
        UnlockIndexes();
        throw;
    }
    UnlockIndexes();
}

void ZDO_dBHandler::WriteRecord(int32_t n) {
    // Cleared before the write, since RecordEvent may set it again when the changed record no
    // longer has a place in the active tag or the filter.
    PositionLost = false;
    LockIndexes();
    try {
        ZDO_dBaseFld::WriteRecord(n);
    } catch (...) {
        UnlockIndexes();
        throw;
    }
    UnlockIndexes();
}

bool ZDO_dBHandler::RecordEvent(uint8_t code, int32_t value) {
    if (code == 7 && TableState == 1) {
        // A changed record can get a new key even when it stays in the filter, so the cached
        // member order is made stale in any case.
        ++FilterVersion;
        if (FilterExpr && FilterSet) {
            TzdExpValue v;
            FilterExpr->Evaluate(v);
            // Only the current record is judged again, from its buffer, which spares a rebuild of
            // the whole set.
            FilterSet->Change(RecNo, ExpBool(v) ? hsInclude : hsExclude);
        }
        for (auto& f : IndexSlots)
            if (f) f->UpdateTags(RecNo, value == 0);
        if (ActiveTag) {
            // The record may have moved within the tag or dropped out of it, so the tag is placed
            // anew once its keys are updated; syncing earlier would look for the old key.
            PositionLost = ActiveTag->SyncToRecord(RecNo) != RecNo;
            AtBOF = ActiveTag->TagBOF;
            AtEOF = ActiveTag->TagEOF;
        }
        if (!PositionLost && FilterActive) PositionLost = !InFilterSet(RecNo);
        // Without a filter the end flags follow the value passed in and replace those just taken
        // from the tag.
        if (ActiveTag && !FilterActive) {
            AtEOF = value == 0 || value == RecordCount;
            AtBOF = value == 1;
        }
    } else if (code == 8) {
        // The active tag gives up its nodes before the index files are flushed, and is set on the
        // current record again afterwards.
        if (ActiveTag) ActiveTag->ReleaseNodes();
        for (auto& f : IndexSlots)
            if (f && f->IndexDisk) f->IndexDisk->Flush();
        PositionLost = false;
        if (ActiveTag && RecNo >= 1 && RecNo <= RecordCount) PositionLost = ActiveTag->SyncToRecord(RecNo) != RecNo;
    }
    return ZDO_dBaseFld::RecordEvent(code, value);
}

bool ZDO_dBHandler::Rename(const std::string& newName) {
    const std::string oldBase = BareFileName(FileName);
    // Taken before the base class renames, because FileName changes there and the old stem is
    // needed for the comparison.
    std::string oldStem = oldBase.substr(0, oldBase.find_last_of('.'));
    ZDO_dBaseFld::Rename(newName);
    for (auto& f : IndexSlots) {
        if (!f || !f->IndexDisk) continue;
        std::string base = BareFileName(f->IndexDisk->FileName);
        base = base.substr(0, base.find_last_of('.'));
        // Index files that share the table's name follow it; others keep theirs. When ORDERS.dbf
        // is renamed, ORDERS.cdx goes along and BYDATE.ndx stays.
        if (CompareStrNoCase(base, oldStem) == 0) f->RenameIndex(FileName);
    }
    return true;
}

void ZDO_dBHandler::SetLockProtocol(uint8_t protocol) {
    ZDO_dBaseFld::SetLockProtocol(protocol);
    for (auto& f : IndexSlots)
        if (f) f->SetIndexLockProtocol(protocol);
}

// ---- read-ahead ----

void ZDO_dBHandler::AllowReadAhead(bool allowed) {
    // Permission only: reading ahead starts when a walk asks for it. Withdrawing permission ends a
    // running one at once.
    ReadAheadAllowed = allowed;
    if (!allowed) SetReadAhead(false);
}

// On only for the length of one walk over the table (a filter built, a tag
// made, the tags rebuilt); each walk starts with no block read.
void ZDO_dBHandler::SetReadAhead(bool on) {
    ReadAheadOn = on && ReadAheadAllowed;
    DropReadAhead();  // a walk never reads what an earlier one buffered
}

// ---- ranges ----

void ZDO_dBHandler::ClearRange() {
    // Null on both sides removes the bounds. The record position is left where it is.
    if (ActiveTag) ActiveTag->SetTagRange(nullptr, false, nullptr, false, false);
}

bool ZDO_dBHandler::SetRange(const std::string& low, const std::string& high, uint8_t highFirst, uint8_t lowInclusive,
                             uint8_t partial) {
    TzdVariant lo, hi;
    lo.PutString(low);
    hi.PutString(high);
    // An empty text means no bound on that side and is passed on as null.
    return SetRange(low.empty() ? nullptr : &lo, high.empty() ? nullptr : &hi, highFirst, lowInclusive, partial);
}

bool ZDO_dBHandler::SetRange(const TzdVariant* low, const TzdVariant* high, uint8_t highFirst, uint8_t lowInclusive,
                             uint8_t partial) {
    if (!ActiveTag) return false;
    // highFirst is handed on as the flag that belongs to the high bound, as lowInclusive is for
    // the low one.
    const bool changed = ActiveTag->SetTagRange(low, lowInclusive != 0, high, highFirst != 0, partial != 0);
    // The old position may lie outside the new range, so a changed range starts at its first
    // record. An unchanged one leaves the position alone.
    if (changed) GoRecord(-3);
    return changed;
}

// ---- filter ----

void ZDO_dBHandler::SetFilterExpression(const std::string& expression, bool caseInsensitive, bool partialCompare) {
    // Sets the expression but leaves open whether it is in use: the request in force before is
    // applied again at the end. The set is rebuilt only when the text or one of the two compare
    // flags differs, so repeating the same filter does not scan the table.
    ++FilterVersion;
    const bool requested = FilterRequested;
    FilterActive = false;
    if (!FilterSet) FilterSet = std::make_unique<TzdHugeSet>();
    if (TrimText(expression).empty()) {
        FilterExpr.reset();
        FilterText = expression;
        FilterSet->Clear();
    } else {
        // Made once and kept for later expressions, which hold a raw pointer to it.
        if (!FilterLink) FilterLink = MakeTableLink(FieldAccess());
        const bool changed = !FilterExpr || expression != FilterText || caseInsensitive != FilterExpr->CaseInsensitive ||
                             partialCompare != FilterExpr->PartialCompare;
        if (changed) {
            FilterText = expression;
            FilterSet->Clear();
            FilterExpr.reset();
            auto expr = std::make_unique<TzdExpHandler>(FilterLink.get(), expression, AliasName);
            expr->CaseInsensitive = caseInsensitive;
            expr->PartialCompare = partialCompare;
            // Judge the result type on a blank record when the table is
            // empty, else on the current one.
            std::vector<uint8_t> saved(CurrentRecord, CurrentRecord + RecordLength);
            TzdExpValue v;
            expr->Evaluate(v);
            std::memcpy(CurrentRecord, saved.data(), saved.size());
            // The result type is read after one evaluation. When it is not boolean the exception
            // leaves no expression, an empty set and the filter inactive.
            if (expr->ResultType != etBoolean)
                throw EZedirizError("Filter expression must return boolean result");
            FilterExpr = std::move(expr);
            BuildFilterSet();
        }
    }
    SetFilterActive(requested);
}

// A filter "FIELD = 'text'" (or 'text*') on a character field that an open
// ascending tag keys on as a whole: a member's key begins with the text, so
// only the records under those keys need judging. False when the filter or
// the tags do not have that shape; the caller then judges every record.
bool ZDO_dBHandler::FilterCandidatesFromTag(std::vector<int32_t>& records) {
    const auto* op = dynamic_cast<const TzdExpOperator*>(FilterExpr->Root.get());
    // Tag keys are compared byte by byte, so one stretch of keys holds a single spelling; a filter
    // that ignores case would find members elsewhere too.
    if (!op || op->OpCode != opEqual || op->CaseInsensitive) return false;
    const auto* var = dynamic_cast<const TzdExpFieldvar*>(op->Left.get());
    const auto* lit = dynamic_cast<const TzdExpTextLit*>(op->Right.get());
    // The field must stand on the left and the text on the right. The reverse form is judged
    // record by record.
    if (!var || !lit) return false;
    const auto* field = dynamic_cast<const TzdlDBFFieldVars*>(var->Variable);
    if (!field || field->Access().FieldType(field->FieldNumber()) != 'C') return false;
    std::string prefix = lit->Value;
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    // Without a wildcard the field, less its trailing blanks, equals the text.
    bool exact = true;
    // With '*' as ManyChar and '?' as OneChar, 'AB*' leaves the prefix AB and 'A?C*' leaves A.
    // That may take in too many records, but the caller still evaluates the whole filter on each
    // candidate. A leading '*' fixes no start of the key, so the tag cannot help.
    if (op->PartialCompare && !prefix.empty() && (prefix.front() == op->ManyChar || prefix.back() == op->ManyChar)) {
        if (prefix.front() == op->ManyChar) return false;
        prefix.resize(prefix.find_first_of(std::string{op->ManyChar, op->OneChar}));
        exact = false;
    }
    if (prefix.empty()) return false;
    const std::string fieldName = UpperStr(field->Access().FieldName(field->FieldNumber()));
    ZDobjIndexTag* tag = nullptr;
    for (const auto& f : IndexSlots) {
        if (!f || !f->Opened || f->Corrupt) continue;
        for (ZDobjIndexTag* t : f->Tags.Items) {
            // FOR conditions, unique tags and active ranges can all leave records out, and a
            // missing key would mean a missing member. Descending order would break the forward
            // walk below.
            if (t->KeyType != 'C' || t->HasFor || t->Unique || !t->Ascending || t->Descending || t->RangeActive() ||
                UpperStr(TrimText(t->KeyExpression)) != fieldName)
                continue;
            TzdVariant probe;
            probe.PutString(prefix);
            if (t->ImageOf(probe, true) != prefix) continue;  // keys stored otherwise than the text
            tag = t;
            break;
        }
        if (tag) break;
    }
    if (!tag) return false;
    ReadLockScope lock(tag->IndexFile);
    ZDobjIndexKeyData entry;
    entry.PutString(prefix);
    entry.KeyLink = -1;
    // A seek that finds no equal key but is not at the end stands before a larger one, such as
    // SMITHSON for SMITH, and code -5 picks that up as the start.
    int32_t r = tag->TagSeek(entry);
    if (r == 0 && !tag->TagEOF) r = tag->TagMove(-5);
    // Judging a large share of the table record by record costs more than one sequential pass.
    const size_t enough = static_cast<size_t>(std::max(RecordCount, 0)) / 4;
    while (r > 0) {
        const std::string_view key(reinterpret_cast<const char*>(tag->CurrentEntry.Data()),
                                   static_cast<size_t>(std::max(tag->CurrentEntry.Size, 0)));
        // Keys come in ascending order, so the first one that does not begin with the prefix ends
        // the stretch.
        if (key.substr(0, prefix.size()) != prefix) break;
        const std::string_view rest = key.substr(prefix.size());
        // For the text AB, a key of AB and blanks is taken, while "AB C" ends the walk because C
        // sorts after the blank. A key that goes on with a byte below the blank is passed over,
        // since equal keys may still follow it.
        if (exact) {
            // Blank is the lowest printable byte: past the keys with only blanks left, nothing can be equal.
            const size_t text = rest.find_first_not_of(' ');
            if (text == std::string_view::npos) records.push_back(r);
            else if (static_cast<unsigned char>(rest[text]) > ' ') break;
        } else {
            records.push_back(r);
        }
        if (records.size() > enough) return false;
        r = tag->TagMove(-1);
    }
    // Keys come in tag order; sorting by record number lets the caller read the table from front
    // to back.
    std::sort(records.begin(), records.end());
    return true;
}

// Collects the records for which the expression is true. An active range limits the walk to its
// own records, through the tag; otherwise the tag is detached and the table is read in record
// order, or only the candidates a tag can name.
void ZDO_dBHandler::BuildFilterSet() {
    ++FilterVersion;
    FilterSet->Clear();
    if (!FilterExpr) return;
    const int32_t savedRec = RecNo;
    ZDobjIndexTag* tag = ActiveTag;
    const bool ahead = ReadAheadOn;
    const bool active = FilterActive;
    // Off during the walk, or GoRecord would show only records already in the set that is being
    // filled.
    FilterActive = false;
    const bool wholeTable = !tag || !tag->RangeActive();
    if (wholeTable) {
        ActiveTag = nullptr;
        SetReadAhead(true);
    }
    auto judge = [this] {
        TzdExpValue v;
        FilterExpr->Evaluate(v);
        if (ExpBool(v)) FilterSet->Change(RecNo, hsInclude);
    };
    try {
        std::vector<int32_t> candidates;
        if (wholeTable && FilterCandidatesFromTag(candidates)) {
            SetReadAhead(false);  // a few scattered records: read each alone
            for (const int32_t r : candidates) {
                // The numbers come from an index file, so each is checked against the table before
                // it is read.
                if (r < 1 || r > RecordCount) continue;
                ZDO_dBaseFld::GoRecord(r);
                // GoRecord with a plain record number does not skip deleted records, so the rule
                // of the full walk is applied here by hand.
                if (ShowDeleted || !IsDeleted()) judge();
            }
        } else {
            for (GoRecord(-3); !AtEOF && !AtBOF; GoRecord(-1)) judge();
        }
    } catch (...) {
        ActiveTag = tag;
        FilterActive = active;
        ReadAheadOn = ahead;
        throw;
    }
    ActiveTag = tag;
    FilterActive = active;
    ReadAheadOn = ahead;
    if (savedRec >= 1 && savedRec <= RecordCount) {
        ZDO_dBaseFld::GoRecord(savedRec);
        // The read above moved only the record, so the tag is brought back to the same place.
        if (ActiveTag) ActiveTag->SyncToRecord(RecNo);
    }
}

void ZDO_dBHandler::SetFilterActive(bool requested) {
    FilterRequested = requested;
    // A request without an expression is remembered but has no effect on which records pass.
    // SetFilterExpression applies it once there is one.
    FilterActive = requested && FilterExpr && FilterExpr->Root;
}

void ZDO_dBHandler::RefreshFilter() {
    if (!FilterActive) return;
    // Cleared before the rebuild, so the filter stays inactive if evaluating a record throws.
    FilterActive = false;
    BuildFilterSet();
    SetFilterActive(true);
}

// ---- index files ----

std::string ZDO_dBHandler::IndexFilePath(const std::string& fileName) const {
    // A bare name is placed in the table's folder, and a name without extension becomes a
    // single-tag .ndx file: cust for /data/orders.dbf gives /data/cust.ndx. A name that contains a
    // slash keeps its folder.
    std::string n = TrimText(fileName);
    if (n.find('/') == std::string::npos) n = FolderOf(FileName) + "/" + n;
    if (ExtensionOf(n).empty()) n += ".ndx";
    return n;
}

// Gives the slot counted from 1, or 0 when the file is not open. Folder and letter case are
// ignored, so two files of the same name in different folders count as the same one.
int ZDO_dBHandler::FindIndexFile(const std::string& fileName) const {
    const std::string want = NameOnly(TrimText(fileName));
    int found = 0;
    for (int i = 0; i < MaxIndexFiles; ++i) {
        const auto& f = IndexSlots[static_cast<size_t>(i)];
        if (f && f->IndexDisk && CompareStrNoCase(NameOnly(f->IndexDisk->FileName), want) == 0) found = i + 1;
    }
    return found;
}

int ZDO_dBHandler::TagCount() const {
    int n = 0;
    for (const auto& f : IndexSlots)
        if (f) n += f->TagCount();
    return n;
}

ZDobjIndexTag* ZDO_dBHandler::TagByNumber(int n) const {
    // Tags are numbered from 1 across all open files in slot order. With 2 tags in the first file
    // and 3 in the second, number 4 becomes 2 and names the second tag of the second file. The
    // null past the last tag ends the loop in LocateRecord.
    if (n < 1) return nullptr;
    for (const auto& f : IndexSlots) {
        if (!f) continue;
        if (n <= f->TagCount()) return f->TagAt(n - 1);
        n -= f->TagCount();
    }
    return nullptr;
}

// The extension alone, in any letter case, decides the class. An unknown one gives null, which
// callers must check along with Opened.
std::unique_ptr<ZDobjIndexFile> OpenIndexKind(ZDO_dBaseFld* table, const std::string& path, bool readWrite,
                                              bool shared, bool create, bool overwrite) {
    const std::string ext = UpperStr(ExtensionOf(path));
    if (ext == ".CDX") return std::make_unique<ZDobjCDXFile>(table, path, readWrite, shared, create, overwrite);
    if (ext == ".MDX") return std::make_unique<ZDobjMDXFile>(table, path, readWrite, shared, create, overwrite);
    if (ext == ".NDX") return std::make_unique<ZDobjNDXFile>(table, path, readWrite, shared, create, overwrite);
    if (ext == ".NTX") return std::make_unique<ZDobjNTXFile>(table, path, readWrite, shared, create, overwrite);
    return nullptr;
}

int ZDO_dBHandler::OpenIndexFile(const std::string& fileName) {
    const std::string path = IndexFilePath(fileName);
    // A file that is already open is reported with -1, not an exception, and OpenIndexList stops
    // on it.
    if (FindIndexFile(path) != 0) return -1;
    std::unique_ptr<ZDobjIndexFile> file = OpenIndexKind(this, path, ReadWrite, Shared, false, false);
    if (!file || !file->Opened) {
        if (file && file->Corrupt) throw EZedirizError(zdFormat("Index file %s is corrupted", {path}));
        throw EZedirizError(zdFormat("File %s could not be found", {path}));
    }
    if (AddIndexFile(std::move(file)) < 0)
        throw EZedirizError(zdFormat("Too many index files open for table %s", {FileName}));
    return 0;
}

// Takes over the file and gives its slot counted from 1. When all slots are in use the result is
// -1 and the file object is destroyed together with the parameter.
int ZDO_dBHandler::AddIndexFile(std::unique_ptr<ZDobjIndexFile> file) {
    ++FilterVersion;
    for (int i = 0; i < MaxIndexFiles; ++i) {
        if (!IndexSlots[static_cast<size_t>(i)]) {
            IndexSlots[static_cast<size_t>(i)] = std::move(file);
            return i + 1;
        }
    }
    return -1;
}

void ZDO_dBHandler::CloseIndexFiles() {
    ++FilterVersion;
    if (ActiveTag) {
        try {
            ActiveTag->ReleaseNodes();
        } catch (...) {
        }
    }
    // Tags are reached through their files, so the pointer must be cleared before the files are
    // destroyed. The name goes too, which is why Reindex and Pack keep a copy of it first.
    ActiveTag = nullptr;
    ActiveTagName.clear();
    for (auto& f : IndexSlots) {
        if (!f) continue;
        for (ZDobjIndexTag* t : f->Tags.Items) {
            // An error in one tag is swallowed so that the remaining tags and files are still
            // closed.
            try {
                t->ReleaseNodes();
            } catch (...) {
            }
        }
        f.reset();
    }
}

// Replaces all open index files by those listed. Gives 1 for an empty list, 0 when all are open
// and the tag is selected, and -1 when a file is named twice; files opened before that stay open.
int ZDO_dBHandler::OpenIndexList(const std::string& fileList, const std::string& tagName) {
    CloseIndexFiles();
    if (TrimText(fileList).empty()) return 1;
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false;
    for (char c : fileList) {
        // Quotes are dropped and protect separators: a.ndx;"b,c.ndx" gives the two names a.ndx and
        // b,c.ndx.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            if (!TrimText(cur).empty()) items.push_back(TrimText(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!TrimText(cur).empty()) items.push_back(TrimText(cur));
    for (const auto& item : items)
        if (OpenIndexFile(item) != 0) return -1;
    SelectTag(tagName, true);
    return 0;
}

// An empty name returns to record order and gives 0; otherwise the result is the slot of the file
// that holds the tag. The range of the tag in use is removed, even when the same tag is chosen
// again.
int ZDO_dBHandler::SelectTag(const std::string& tagName, bool keepPosition) {
    ++FilterVersion;
    const std::string name = UpperStr(TrimText(tagName));
    if (name.empty()) {
        if (ActiveTag) {
            ActiveTag->SetTagRange(nullptr, false, nullptr, false, false);
            ActiveTag->ReleaseNodes();
        }
        ActiveTag = nullptr;
        ActiveTagName.clear();
        // Browsing in record order reads each record afresh: a block read
        // earlier would show (and let an edit post over) a stale copy of a
        // record another program has changed since.
        SetReadAhead(false);
        if (!keepPosition) GoRecord(-3);
        return 0;
    }
    ZDobjIndexTag* found = nullptr;
    int slot = 0;
    for (int i = 0; i < MaxIndexFiles && !found; ++i) {
        const auto& f = IndexSlots[static_cast<size_t>(i)];
        if (!f) continue;
        if (ZDobjIndexTag* t = f->FindTag(name)) {
            found = t;
            slot = i + 1;
        }
    }
    // Thrown before the active tag is touched, so a wrong name leaves the current order in force.
    if (!found) throw EZedirizError(zdFormat("Cannot find index tag %s", {tagName}));
    if (ActiveTag) {
        ActiveTag->SetTagRange(nullptr, false, nullptr, false, false);
        ActiveTag->ReleaseNodes();
    }
    ActiveTag = nullptr;
    SetReadAhead(false);
    ActiveTagName = name.substr(0, 16);
    ActiveTag = found;
    if (RecNo >= 1 && RecNo <= RecordCount) {
        // The record is read again first, so that the tag is placed with the key of its present
        // content.
        ZDO_dBaseFld::GoRecord(RecNo);
        ActiveTag->SyncToRecord(RecNo);
    } else {
        ActiveTag->ResetNodes(0);
    }
    if (keepPosition && RecNo >= 1 && RecNo <= RecordCount) {
        GoRecord(RecNo);
        // When the record has a place in the new tag and in the filter, it is kept. Otherwise the
        // move to the first record below applies.
        if (!PositionLost) return slot;
    }
    GoRecord(-3);
    return slot;
}

// Closes all open index files and leaves them closed, the new one included, so a caller who wants
// to use the tag has to open its file and select it.
void ZDO_dBHandler::CreateTag(const std::string& indexFile, const std::string& tagName,
                              const std::string& keyExpression, const std::string& forExpression, uint8_t duplicates,
                              uint8_t order) {
    CloseIndexFiles();
    const bool ahead = ReadAheadOn;
    SetReadAhead(true);
    const std::string path = IndexFilePath(indexFile);
    std::string ext = UpperStr(ExtensionOf(TrimText(indexFile)));
    if (ext.empty()) ext = ".NDX";
    std::string name = UpperStr(TrimText(tagName));
    const bool compound = ext == ".CDX" || ext == ".MDX";
    if (compound) {
        if (name.empty()) throw EZedirizError(zdFormat("Cannot find index tag %s", {tagName}));
    } else {
        // A single-tag file is named after its tag.
        name = BareFileName(path);
    }
    const uint8_t oldCollation = NewTagCollation;
    // Here order carries two choices: 7 and 8 select collation 2 and other values 1, while 0 and 7
    // make the tag ascending in the AddTag call below. The previous collation is put back on both
    // ways out.
    NewTagCollation = (order == 7 || order == 8) ? 2 : 1;
    // In this state GoRecord hands each move to the base class, so the active filter and the tags
    // do not steer the reading while keys are gathered.
    TableState = 4;
    try {
        // A compound file keeps its other tags; a single-tag file is made anew.
        std::unique_ptr<ZDobjIndexFile> file = OpenIndexKind(this, path, true, Shared, true, !compound);
        if (!file || !file->Opened) {
            if (file && file->Corrupt) throw EZedirizError(zdFormat("Index file %s is corrupted", {path}));
            throw EZedirizError(zdFormat("File %s could not be found", {path}));
        }
        if (!file->LockIndexFile()) throw EZedirizError(zdFormat("Can not Lock file %s", {path}));
        try {
            file->AddTag(name, keyExpression, forExpression, order == 0 || order == 7, duplicates == 0);
        } catch (...) {
            file->UnlockIndexFile();
            throw;
        }
        file->UnlockIndexFile();
    } catch (...) {
        TableState = 1;
        NewTagCollation = oldCollation;
        ReadAheadOn = ahead;
        throw;
    }
    TableState = 1;
    NewTagCollation = oldCollation;
    ReadAheadOn = ahead;
}

void ZDO_dBHandler::Reindex() {
    ++FilterVersion;
    // Kept because selecting the empty name clears ActiveTagName. That call also makes the active
    // tag give up its nodes before its file is rebuilt.
    const std::string name = ActiveTagName;
    SelectTag("", true);
    const bool ahead = ReadAheadOn;
    TableState = 4;
    SetReadAhead(true);
    try {
        for (auto& f : IndexSlots)
            if (f) f->RebuildTags();
    } catch (...) {
        TableState = 1;
        ReadAheadOn = ahead;
        throw;
    }
    // Must be back at 1 before the tag is selected again, or GoRecord would bypass it. The
    // selection then starts at the first record of the rebuilt order.
    TableState = 1;
    ReadAheadOn = ahead;
    SelectTag(name, false);
}

// ---- copies and pack ----

void ZDO_dBHandler::CopyStructure(const std::string& newFile) {
    // Copies only the field layout, with the builder chosen by the type byte. Records, memos and
    // indexes are not part of it.
    std::unique_ptr<ZDO_DBFBuild> b;
    if (TableType == 0x8B)
        b = std::make_unique<ZDO_DB4Build>(newFile);
    else if (TableType == 0xF5)
        b = std::make_unique<ZDO_DBFoxBuild>(newFile);
    else
        b = std::make_unique<ZDO_DBFBuild>(newFile);
    for (const auto& f : Fields) b->AddField(f.Name, std::string(1, f.Type), f.Length, f.Decimals);
    b->BuildTable();
}

void ZDO_dBHandler::CopyMemos(ZDO_dBHandler& target) {
    for (const auto& f : Fields) {
        if (f.Type != 'B' && f.Type != 'G' && f.Type != 'M') continue;
        // A memo field holds a block number as text; blank or "0" means the record has no memo
        // there.
        const std::string stored = TrimText(GetFieldText(f, CurrentRecord));
        if (stored.empty() || stored == "0") continue;
        int64_t length = MemoLength(f.Number);
        std::vector<uint8_t> data(static_cast<size_t>(length) + 16);
        ReadMemo(f.Number, data.data(), length);
        // The copied record still carries the block number of the source's memo file. It is
        // blanked so that the target does not take it for a block of its own.
        target.PutTextByNumber(f.Number, "");
        target.WriteMemo(f.Number, data.data(), length);
    }
}

// Copies the records that GoRecord shows, so the active tag, the filter, a range and ShowDeleted
// decide what goes over and in which order. Pack relies on this to leave deleted records behind.
void ZDO_dBHandler::CopyFile(const std::string& newFile, const std::string& password, bool copyMemos) {
    if (!RetryLock([this] { return LockWholeTable(); }))
        throw EZedirizError(zdFormat("%s requires full access to file %s", {"CopyFile", FileName}));
    // Releases the table lock on every way out, exceptions included, and swallows errors because
    // it may run while another exception is on its way.
    struct Release {
        ZDO_dBHandler* h;
        ~Release() {
            try {
                h->ReleaseLock();
            } catch (...) {
            }
        }
    } release{this};
    // The count is read again now that the lock keeps other programs from changing it.
    RefreshHeader();
    StatusReport(-1, 6, RecordCount);
    const int32_t saved = RecNo;
    CopyStructure(newFile);
    {
        ZDO_dBHandler target(newFile, "", true, false);
        target.SetPassword(password);
        target.LockWholeTable();
        for (GoRecord(-3); !AtEOF && !AtBOF; GoRecord(-1)) {
            StatusReport(6, RecNo, 0);
            // The raw record can be copied whole because the target was built from the same field
            // list. Unless memos are copied too, the memo fields keep the block numbers of the
            // source.
            std::memcpy(target.CurrentRecord, CurrentRecord, static_cast<size_t>(RecordLength));
            target.RecordModified = true;
            if (copyMemos && HasMemo) CopyMemos(target);
            target.AppendRecord();
        }
        target.ReleaseLock();
        target.Flush();
    }
    StatusReport(0, 0, 0);
    if (saved >= 1 && saved <= RecordCount) ZDO_dBaseFld::GoRecord(saved);
}

// Removes deleted records by building a new table and new indexes under temporary names, then
// renaming them into place. Up to the swap the old files are untouched, and a failure removes the
// temporary ones and puts the modes back.
void ZDO_dBHandler::Pack() {
    ++FilterVersion;
    if (Shared || !ReadWrite) throw EZedirizError(zdFormat("%s requires full access to file %s", {"Pack", FileName}));
    const std::string tagName = ActiveTagName;
    const bool ahead = ReadAheadOn, filterActive = FilterActive, showDeleted = ShowDeleted;
    // Together with the inactive filter and the detached tag, this makes CopyFile write each
    // record that is not deleted, in record order.
    ShowDeleted = false;
    FilterActive = false;
    if (ActiveTag) ActiveTag->ReleaseNodes();
    ActiveTag = nullptr;
    ActiveTagName.clear();
    auto restore = [&] {
        ShowDeleted = showDeleted;
        FilterActive = filterActive;
        ReadAheadOn = ahead;
    };
    auto step = [this](int n) {
        if (PackStepHook) PackStepHook(n);
    };

    // The temporary files go into the table's own folder, because rename works only within one
    // file system.
    const std::string folder = FolderOf(FileName);
    std::string tempTable;
    std::vector<std::string> tempIndexes, indexNames;
    auto removeTemps = [&] {
        if (!tempTable.empty()) {
            std::remove(tempTable.c_str());
            for (const char* ext : {".dbt", ".fpt", ".DBT", ".FPT"}) {
                std::string m = tempTable.substr(0, tempTable.size() - 4) + ext;
                std::remove(m.c_str());
            }
        }
        for (const auto& t : tempIndexes) std::remove(t.c_str());
    };
    try {
        // 1. The packed table beside the old one. Memo blocks are not moved:
        //    the packed records keep their block numbers, so the memo file
        //    fits the old and the new table alike and is never replaced.
        tempTable = CreateUniqueFile(folder, ".dbf");
        const std::string password = Encrypted ? ReadKey : std::string();
        CopyFile(tempTable, password, false);
        for (const char* ext : {".dbt", ".fpt"}) {
            std::string m = tempTable.substr(0, tempTable.size() - 4) + ext;
            std::remove(m.c_str());
        }
        step(1);
        // 2. Its indexes, built from the packed records.
        {
            ZDO_dBHandler packed(tempTable, password, true, false);
            packed.Memo.reset();
            packed.HasMemo = false;  // no memo is read while keys are built
            for (auto& f : IndexSlots) {
                if (!f || !f->IndexDisk) continue;
                const std::string tmp = CreateUniqueFile(folder, ExtensionOf(f->IndexDisk->FileName));
                // Noted before the index is built, so that removeTemps finds the file if building
                // throws.
                tempIndexes.push_back(tmp);
                indexNames.push_back(f->IndexDisk->FileName);
                std::unique_ptr<ZDobjIndexFile> built = OpenIndexKind(&packed, tmp, true, false, true, false);
                if (!built || !built->Opened) throw EZedirizError(zdFormat("Index file %s is corrupted", {tmp}));
                auto* cdx = dynamic_cast<ZDobjCDXFile*>(f.get());
                auto* builtCdx = dynamic_cast<ZDobjCDXFile*>(built.get());
                // The packed index keeps the marks another program put in the old one.
                if (cdx && builtCdx && builtCdx->Directory && cdx->Directory &&
                    builtCdx->Directory->LayoutBytes != cdx->Directory->LayoutBytes) {
                    builtCdx->Directory->LayoutBytes = cdx->Directory->LayoutBytes;
                    builtCdx->Directory->TagDirty = true;
                    builtCdx->Directory->WriteTagHeader();
                }
                // A multiple index file names the table it belongs to.
                if (auto* mdx = dynamic_cast<ZDobjMDXFile*>(built.get())) mdx->SetTableName(FileName);
                // The packed handler reads in plain record order while its tags are built, as in
                // CreateTag.
                packed.TableState = 4;
                for (ZDobjIndexTag* t : f->Tags.Items) {
                    const uint8_t oldCollation = NewTagCollation;
                    // A tag of this kind carries its own collation, which AddTag takes from the
                    // shared setting, so that is set for each tag and put back afterwards.
                    if (cdx) NewTagCollation = static_cast<ZDobjCDXTag*>(t)->Collation;
                    try {
                        built->AddTag(t->TagName, t->KeyExpression, t->ForExpression, t->Ascending, t->Unique);
                    } catch (...) {
                        NewTagCollation = oldCollation;
                        throw;
                    }
                    NewTagCollation = oldCollation;
                }
                packed.TableState = 1;
            }
        }
        // The new files must be on disk before the first old one is removed, or a crash could
        // leave neither version complete.
        SyncFile(tempTable);
        for (const auto& t : tempIndexes) SyncFile(t);
        step(2);
    } catch (...) {
        removeTemps();
        restore();
        if (!tagName.empty()) {
            try {
                // An error while selecting the old tag is swallowed, so that the caller receives
                // the one that stopped the pack.
                SelectTag(tagName, false);
            } catch (...) {
            }
        }
        throw;
    }
    // 3. The swap. Old indexes go first, so that a crash never pairs an
    //    index with a table it was not built for: a missing index is built
    //    again when the log is loaded. Then the table, then the new indexes.
    CloseIndexFiles();
    for (size_t i = 0; i < indexNames.size(); ++i) {
        // An index that is already gone is no failure, since the aim was to remove it.
        if (::unlink(indexNames[i].c_str()) != 0 && errno != ENOENT) {
            const std::string failed = indexNames[i];
            removeTemps();
            restore();
            // Indexes already removed are built again when the log is loaded.
            throw EZedirizError(zdFormat("Could not replace file %s", {failed}));
        }
        step(3);
    }
    // The rename puts the new table in the place of the old one in a single step, so the name
    // refers to a table at every moment.
    if (::rename(tempTable.c_str(), FileName.c_str()) != 0) {
        removeTemps();
        restore();
        throw EZedirizError(zdFormat("Could not replace file %s", {FileName}));
    }
    tempTable.clear();
    step(4);
    for (size_t i = 0; i < tempIndexes.size(); ++i) {
        // Both lists were filled in step, so position i pairs a temporary index with the name it
        // takes over.
        if (::rename(tempIndexes[i].c_str(), indexNames[i].c_str()) != 0)
            throw EZedirizError(zdFormat("Could not replace file %s", {indexNames[i]}));
        step(5);
    }
    tempIndexes.clear();
    SyncFolder(folder);

    // 4. Read the packed table through this object again.
    ZDO_DiskFile::Close();
    // The handle held until now referred to the old file, which the rename had detached from its
    // name. Opening by name reaches the packed one.
    ZDO_DiskFile::Open();
    uint8_t head[32];
    if (ReadAt(0, head, 32) < 32) Fail("Error on Read of file %s");
    std::memcpy(HeaderImage, head, 32);
    // The packed table's header was written fresh: its production flag is
    // set again below when the production index opens.
    ProductionIndex = head[28] & 1;
    // Low byte first: bytes 0x61 and 0x01 give 97 + 256 = 353.
    HeaderLength = static_cast<int32_t>(head[8] | (head[9] << 8));
    // The count comes from the file size. With a header of 353 bytes, records of 100 and a size of
    // 1,354, the 1,001 bytes left give 10 records; the division drops a single closing byte.
    RecordCount = static_cast<int32_t>((GetSize() - HeaderLength) / RecordLength);
    RecNo = 0;
    StatusReport(0, 0, 0);
    for (const auto& n : indexNames) OpenIndexFile(n);
    restore();
    // Packing changes record numbers, so the old set no longer fits. It is rebuilt after the
    // indexes are open, because they may supply the candidates.
    if (FilterExpr && FilterSet) BuildFilterSet();
    if (!tagName.empty())
        SelectTag(tagName, false);
    else
        GoRecord(-3);
}

std::string ZDO_dBHandler::TagFieldList(ZDobjIndexTag* tag) {
    if (!tag || !tag->KeyEvaluator) return {};
    return tag->KeyEvaluator->FieldList(17);
}

// Looks for the first record whose fields hold the given values, by a tag whose field list starts
// with the wanted names, else by comparing record after record. The tag that was active is put
// back before the final move, so the found record is shown in the caller's own order.
bool ZDO_dBHandler::LocateRecord(const std::string& fieldNames, const std::vector<std::optional<std::string>>& values,
                                 bool partial, bool caseInsensitive) {
    GoRecord(-3);
    if (AtBOF || AtEOF) return false;
    // The wanted values are stored in a blank record, so the tag's key expression can be evaluated
    // on them just as on a real one.
    std::vector<uint8_t> scratch(static_cast<size_t>(RecordLength) + 1, ' ');
    StoreFields(scratch.data(), fieldNames, values);
    std::vector<std::string> names;
    for (size_t pos = 0; pos < fieldNames.size();) {
        std::string n = UpperStr(TrimText(SplitName(fieldNames, pos)));
        if (!n.empty()) names.push_back(n);
    }
    std::string nameList;
    // The closing semicolon makes the comparison end on whole names: CITY; matches the start of
    // CITY;NAME; but not of CITYCODE;.
    for (const auto& n : names) nameList += n + ";";

    ZDobjIndexTag* const before = ActiveTag;
    ZDobjIndexTag* useTag = nullptr;
    // An active range must keep limiting the search, so no other tag is used then and the record
    // walk below stays inside the range.
    if (!(ActiveTag && ActiveTag->RangeActive())) {
        auto matches = [&](ZDobjIndexTag* t) {
            std::string list = TagFieldList(t);
            return list.size() >= nameList.size() && list.compare(0, nameList.size(), nameList) == 0;
        };
        if (ActiveTag && matches(ActiveTag)) useTag = ActiveTag;
        for (int i = 1; !useTag && TagByNumber(i); ++i) {
            ZDobjIndexTag* t = TagByNumber(i);
            // A tag with a FOR condition may hold no key for the wanted record, so a miss in it
            // would prove nothing.
            if (!t->HasFor && t->ForExpression.empty() && matches(t)) useTag = t;
        }
    }
    bool found = false;
    int32_t at = 0;
    if (useTag) {
        TzdVariant key;
        uint8_t* own = CurrentRecord;
        // The record buffer is pointed at the scratch record for one evaluation and must be set
        // back even on an exception, since scratch goes away with this call.
        CurrentRecord = scratch.data();
        try {
            useTag->EvaluateKey(key);
        } catch (...) {
            CurrentRecord = own;
            throw;
        }
        CurrentRecord = own;
        ActiveTag = useTag;
        ExactMatch = !partial;
        const bool soft = SoftSeek;
        // With a soft seek a miss would stop at a neighbouring key; here it has to end without a
        // hit.
        SoftSeek = false;
        try {
            found = Seek(key.AsString());
        } catch (...) {
            ActiveTag = before;
            SoftSeek = soft;
            throw;
        }
        SoftSeek = soft;
        at = RecNo;
    } else {
        std::vector<std::pair<const TzdFieldDesc*, std::string>> wanted;
        for (const auto& n : names) {
            const TzdFieldDesc& f = FieldByName(n);
            std::string w = TrimText(GetFieldText(f, scratch.data()));
            wanted.push_back({&f, caseInsensitive ? UpperStr(w) : w});
        }
        // Without a range the walk goes in record order and spares the tag; with one, the tag has
        // to stay active to hold the bounds.
        if (!(ActiveTag && ActiveTag->RangeActive())) ActiveTag = nullptr;
        try {
            for (GoRecord(-3); !AtEOF && !AtBOF; GoRecord(-1)) {
                bool all = true;
                for (size_t i = 0; i < wanted.size() && all; ++i) {
                    std::string cur = TrimText(GetFieldText(*wanted[i].first, CurrentRecord));
                    if (caseInsensitive) cur = UpperStr(cur);
                    // Only the last field may match by its beginning. For LAST and FIRST with
                    // Smith and Jo, LAST must equal Smith while FIRST may be Joan.
                    if (partial && i + 1 == wanted.size())
                        all = cur.compare(0, wanted[i].second.size(), wanted[i].second) == 0;
                    else
                        all = cur == wanted[i].second;
                }
                if (all) {
                    found = true;
                    at = RecNo;
                    break;
                }
            }
        } catch (...) {
            ActiveTag = before;
            throw;
        }
    }
    ActiveTag = before;
    if (found) GoRecord(at);
    return found;
}

}  // namespace zent::dbf
