/*
 * Stores memo texts in a file of fixed-size blocks and reads them back, the block number being the
 * handle a caller keeps. A base class carries the shared read and write paths, while subclasses
 * supply their own block header and allocation. A write measures the old memo, lets AllocateBlocks
 * choose the place and fill HeaderBuffer, then writes whole blocks at once. CurrentBlock,
 * BlockCount and HeaderBuffer carry state between these steps, so their order matters. In shared
 * mode the memo lock is held from before the measuring until the write ends.
 */
#include "zd6_memo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "zd6_tool.h"

namespace zent::dbf {

namespace {
// The top byte is widened to unsigned first, since shifting a value of 0x80 or more by 24 as an
// int would reach the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void putBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// The longest memo the engine will read or write.
constexpr int64_t kMaxMemo = 0x7FFFFFFF - 16;
}  // namespace

// Trailing spaces go first, then the extension. A dot counts only after the last slash, so
// "data.v1/clients" becomes "data.v1/clients.dbt" and the folder keeps its dot.
std::string ZDobjMemo::MemoFileName(const std::string& tableFileName, uint8_t version) {
    std::string n = tableFileName;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    size_t slash = n.find_last_of('/');
    size_t dot = n.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.erase(dot);
    return n + ((version == 0x30 || version == 0xF5) ? ".fpt" : ".dbt");
}

// The file is opened here because the derived constructors read its header straight afterwards.
// One key serves both reading and writing, and an empty key means no encryption.
ZDobjMemo::ZDobjMemo(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite, const std::string& key,
                     const std::string& tableFileName)
    : ZDO_DiskFile(MemoFileName(tableFileName, tableVersion), shared, readWrite),
      MemoTable(table),
      TableVersion(tableVersion),
      Encrypted(!key.empty()),
      ReadKey(key),
      WriteKey(key) {
    Open();
}

ZDobjMemo4::ZDobjMemo4(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite,
                       const std::string& key, const std::string& tableFileName)
    : ZDobjMemo(table, tableVersion, shared, readWrite, key, tableFileName) {
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
    ReadAt(0, HeaderBuffer, 32);
    uint32_t bs = le32(HeaderBuffer + 20);
    // Only multiples of 64 from 64 to 65536 are accepted. Later code divides by BlockSize, so a
    // zero must not get through.
    if (bs < 64 || bs > 65536 || bs % 64 != 0) Fail("Memo record is bad in %s");
    BlockSize = static_cast<int32_t>(bs);
    // A file shorter than its header block is padded with zeros to one full block, keeping the
    // bytes it has, so that block 1 starts at a real block boundary.
    if (ReadWrite && GetSize() < BlockSize) {
        std::vector<uint8_t> block(static_cast<size_t>(BlockSize), 0);
        int64_t have = std::min<int64_t>(GetSize(), BlockSize);
        ReadAt(0, block.data(), have);
        WriteAt(0, block.data(), BlockSize);
    }
    BlockHeaderSize = 8;
}

ZDobjFXMemo20::ZDobjFXMemo20(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite,
                             const std::string& key, const std::string& tableFileName)
    : ZDobjMemo(table, tableVersion, shared, readWrite, key, tableFileName) {
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
    ReadAt(0, HeaderBuffer, 32);
    // The block size is big-endian here: bytes 00 40 give 64. Any value but zero is accepted.
    uint32_t bs = (uint32_t(HeaderBuffer[6]) << 8) | HeaderBuffer[7];
    if (bs == 0) Fail("Memo record is bad in %s");
    BlockSize = static_cast<int32_t>(bs);
    BlockHeaderSize = 8;
}

// An unknown protocol changes neither the offset nor LockProtocol, so the two stay in step.
void ZDobjMemo::SetLockProtocol(uint8_t protocol) {
    switch (protocol) {
    case Default:
    case FoxLock: MemoLockOffset = 0x7FFFFFFE; break;
    case DB4Lock: MemoLockOffset = 0xEFFFFFFF; break;
    case ClipLock: MemoLockOffset = 1000000000; break;
    default: return;
    }
    LockProtocol = protocol;
}

// The locked range depends on the protocol: two bytes starting one below the offset for DB4Lock,
// the byte at the offset for ClipLock, and otherwise the single byte just below it.
void ZDobjMemo::LockMemo() {
    bool ok = RetryLock([this] {
        switch (LockProtocol) {
        case DB4Lock: return LockRegion(int64_t(MemoLockOffset) - 1, 2);
        case ClipLock: return LockRegion(MemoLockOffset, 1);
        default: return LockRegion(int64_t(MemoLockOffset) - 1, 1);
        }
    });
    if (!ok) Fail("Can not Lock file %s");
}

int64_t ZDobjMemo::ReadBlockHeader() { return 0; }

int64_t ZDobjMemo4::ReadBlockHeader() {
    if (HeaderBuffer[0] != 0xFF || HeaderBuffer[1] != 0xFF) Fail("Memo record is bad in %s");
    return le32(HeaderBuffer + 4);
}

int64_t ZDobjFXMemo20::ReadBlockHeader() {
    uint32_t type = be32(HeaderBuffer);
    if (type != 0 && type != 1) Fail("Memo record is bad in %s");
    // The stored length covers the text alone, so the 8 header bytes are added to give a total
    // like the one ZDobjMemo4 stores directly.
    return int64_t(be32(HeaderBuffer + 4)) + 8;
}

// With a block header the result includes that header; otherwise it is the text length alone.
// Callers subtract BlockHeaderSize, which is right in both cases. It also overwrites HeaderBuffer.
int64_t ZDobjMemo::MemoLength(int32_t block) {
    if (block <= 0) return BlockHeaderSize;
    const int64_t start = int64_t(block) * BlockSize;
    const int64_t size = GetSize();
    const int64_t room = std::max<int64_t>(0, size - start);  // bytes from the block to the end of the file
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
    if (BlockHeaderSize > 0) {
        ReadAt(start, HeaderBuffer, 32);
        int64_t total = ReadBlockHeader();
        // A length that reaches beyond the file is cut at its end.
        return std::clamp<int64_t>(total, BlockHeaderSize, std::max<int64_t>(room, BlockHeaderSize));
    }
    if (EncryptedIII()) {
        uint8_t len[4] = {};
        ReadAt(start, len, 4);
        return std::clamp<int64_t>(le32(len), 0, std::max<int64_t>(room - 4, 0));
    }
    // dBase III: count up to the first 0x1A, however long, within the file.
    std::vector<uint8_t> buf(static_cast<size_t>(BlockSize));
    int64_t count = 0;
    while (count < room) {
        int64_t n = ReadAt(start + count, buf.data(), BlockSize);
        if (n <= 0) break;
        const uint8_t* hit = static_cast<const uint8_t*>(std::memchr(buf.data(), 0x1A, static_cast<size_t>(n)));
        if (hit) return count + (hit - buf.data());
        count += n;
    }
    // Without a terminator the memo runs to the end of the file.
    return std::min(count, room);
}

// On entry length is the room in buffer, on return the bytes actually read. For a block of zero or
// less a single zero byte is stored and length becomes 0.
void ZDobjMemo::ReadMemo(void* buffer, int32_t block, int64_t& length) {
    if (length <= 0) {
        length = 0;
        return;
    }
    CurrentBlock = block;
    if (block <= 0) {
        static_cast<uint8_t*>(buffer)[0] = 0;
        length = 0;
        return;
    }
    int64_t text = MemoLength(block) - BlockHeaderSize;
    if (text < 0) text = 0;
    length = std::min(text, length);
    int64_t offset = BlockHeaderSize + (EncryptedIII() ? 4 : 0);
    // The count comes from the full text, not from the part that fits the caller's buffer, and is
    // capped to fit 16 bits.
    BlockCount = static_cast<uint16_t>(std::min<int64_t>(BlocksFor(offset + text), 65535));
    int64_t got = ReadAt(int64_t(block) * BlockSize + offset, buffer, length);
    length = got;
    if (Encrypted) CryptBlock(ReadKey, buffer, buffer, static_cast<size_t>(length), false);
}

std::string ZDobjMemo::ReadMemoText(int32_t block) {
    if (block <= 0) return {};
    int64_t len = std::max<int64_t>(MemoLength(block) - BlockHeaderSize, 0);
    // The spare byte keeps the requested length above zero, so ReadMemo does not return early on
    // an empty memo. The final resize drops it.
    std::string s(static_cast<size_t>(len) + 1, '\0');
    int64_t n = len + 1;
    ReadMemo(s.data(), block, n);
    s.resize(static_cast<size_t>(n));
    return s;
}

int32_t ZDobjMemo::AppendBlocks(int64_t blocksNeeded, bool bigEndian) {
    uint8_t hdr[8] = {};
    ReadAt(0, hdr, 8);
    int64_t next = bigEndian ? be32(hdr) : le32(hdr);
    // Never hand out whole blocks that already hold data, whatever the
    // header says (a new dBase III file ends with one byte in block 1).
    int64_t eofBlock = GetSize() / BlockSize;
    if (next < eofBlock) next = eofBlock;
    if (next < 1) next = 1;
    // Block numbers are handed out as int32_t, so the next free block must stay within that range.
    if (next + blocksNeeded > 0x7FFFFFFF / 1) Fail("Error writing to %s");
    uint32_t nv = static_cast<uint32_t>(next + blocksNeeded);
    if (bigEndian)
        putBe32(hdr, nv);
    else
        putLe32(hdr, nv);
    WriteAt(0, hdr, 4);
    return static_cast<int32_t>(next);
}

void ZDobjMemo::AllocateBlocks(int64_t length) {
    int64_t needed = BlocksFor((EncryptedIII() ? 4 : 0) + length + 2);
    // The old place is kept if it has enough blocks. As BlockCount stops at 65535, a memo needing
    // more blocks than that is always appended.
    if (CurrentBlock < 1 || BlockCount < needed) CurrentBlock = AppendBlocks(needed, false);
    BlockCount = static_cast<uint16_t>(std::min<int64_t>(needed, 65535));
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
}

void ZDobjFXMemo20::AllocateBlocks(int64_t length) {
    int64_t needed = BlocksFor(length + 8);
    if (CurrentBlock < 1 || BlockCount < needed) CurrentBlock = AppendBlocks(needed, true);
    BlockCount = static_cast<uint16_t>(std::min<int64_t>(needed, 65535));
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
    putBe32(HeaderBuffer, 1);
    putBe32(HeaderBuffer + 4, static_cast<uint32_t>(length));
}

void ZDobjMemo::FreeBlocks(int32_t) {}

// Puts the memo's blocks at the head of the free chain. The first four bytes of a free run name
// the next run, the following four give its length in blocks.
void ZDobjMemo4::FreeBlocks(int32_t block) {
    if (block <= 0) return;
    uint8_t bh[8] = {};
    ReadAt(int64_t(block) * BlockSize, bh, 8);
    if (bh[0] != 0xFF || bh[1] != 0xFF) Fail("Memo record is bad in %s");
    // A stored length reaching past the end of the file is cut, so a damaged header cannot free
    // blocks that do not exist.
    int64_t total = std::min<int64_t>(le32(bh + 4), std::max<int64_t>(GetSize() - int64_t(block) * BlockSize, 8));
    uint32_t run = static_cast<uint32_t>(std::max<int64_t>(BlocksFor(total), 1));
    uint8_t hdr[8] = {};
    ReadAt(0, hdr, 8);
    uint8_t link[8];
    putLe32(link, le32(hdr));
    putLe32(link + 4, run);
    // The run is linked to the old head before the header names it, so a failure between the two
    // writes leaves the header on the old chain.
    WriteAt(int64_t(block) * BlockSize, link, 8);
    putLe32(hdr, static_cast<uint32_t>(block));
    putLe32(hdr + 4, 0);
    WriteAt(0, hdr, 8);
}

void ZDobjMemo4::AllocateBlocks(int64_t length) {
    const int64_t needed = BlocksFor(length + 8);
    // Freeing comes first and the header is read afterwards, so the old run heads the chain and is
    // the first one tried for the new text.
    if (CurrentBlock > 0) FreeBlocks(CurrentBlock);
    uint8_t hdr[8] = {};
    ReadAt(0, hdr, 8);
    int64_t size = GetSize();
    int64_t fileBlocks = size / BlockSize;
    if (size < BlockSize) {
        fileBlocks = 1;
        if (ReadWrite) WriteAt(0, hdr, 8);
    }
    auto setLink = [&](int64_t prev, int64_t value) {
        uint8_t v[4];
        putLe32(v, static_cast<uint32_t>(value));
        WriteAt(prev * BlockSize, v, 4);  // prev 0 is the file header
    };
    int64_t prev = 0;
    int64_t cur = le32(hdr);
    int64_t chosen = -1;
    // The chain is followed at most once around the file: a damaged chain
    // that loops ends there.
    for (int64_t steps = 0; cur > 0 && cur < fileBlocks && steps < fileBlocks; ++steps) {
        uint8_t run[8] = {};
        ReadAt(cur * BlockSize, run, 8);
        int64_t next = le32(run), count = le32(run + 4);
        if (count >= needed) {
            // The front of a larger run is used and the rest stays free. With 2 blocks needed from
            // a run of 5 at block 20, the memo takes 20 and 21, and a run of 3 at block 22
            // replaces it in the chain.
            if (count > needed) {
                uint8_t rest[8];
                putLe32(rest, static_cast<uint32_t>(next));
                putLe32(rest + 4, static_cast<uint32_t>(count - needed));
                WriteAt((cur + needed) * BlockSize, rest, 8);
                setLink(prev, cur + needed);
            } else {
                setLink(prev, next);
            }
            chosen = cur;
            break;
        }
        prev = cur;
        cur = next;
    }
    // No run was large enough, so the memo goes to the end of the file. With 10 blocks in the file
    // and 3 needed, it starts at block 10 and the last link becomes 13, the new end.
    if (chosen < 0) {
        chosen = fileBlocks;
        if (chosen + needed > 0x7FFFFFFF) Fail("Error writing to %s");
        setLink(prev, chosen + needed);
    }
    CurrentBlock = static_cast<int32_t>(chosen);
    BlockCount = static_cast<uint16_t>(std::min<int64_t>(needed, 65535));
    std::memset(HeaderBuffer, 0, sizeof HeaderBuffer);
    HeaderBuffer[0] = 0xFF;
    HeaderBuffer[1] = 0xFF;
    HeaderBuffer[2] = 8;
    HeaderBuffer[3] = 0;
    // This length includes the 8 header bytes, as ReadBlockHeader and FreeBlocks expect.
    putLe32(HeaderBuffer + 4, static_cast<uint32_t>(length + 8));
}

void ZDobjMemo::WriteTerminator(uint8_t* at) {
    at[0] = 0x1A;
    at[1] = 0x1A;
}

namespace {
// Releases the memo lock on every path out of a write.
struct MemoLockGuard {
    ZDobjMemo* memo = nullptr;
    ~MemoLockGuard() {
        // An exception leaving a destructor would end the program, so a failed unlock is
        // swallowed.
        if (memo) try {
                memo->Unlock();
            } catch (...) {
            }
    }
};
}  // namespace

// Passes back the block now holding the memo, which may differ from the one given, so the caller
// must keep the new number. An empty text over an existing block is still written as an empty
// memo.
int32_t ZDobjMemo::WriteMemo(const void* text, int32_t& block, int64_t& length) {
    if (length <= 0 && block <= 0) {
        length = 0;
        return 0;
    }
    if (length < 0) length = 0;
    if (length > kMaxMemo) Fail("Error writing to %s");
    MemoLockGuard guard;
    if (Shared) {
        LockMemo();
        guard.memo = this;
    }
    int64_t oldTotal = block > 0 ? MemoLength(block) : 0;
    // The old place is reused only when the new memo fits into the blocks
    // the old one surely occupies (a single terminator byte counted).
    int64_t oldBytes = BlockHeaderSize > 0 ? oldTotal : oldTotal + (EncryptedIII() ? 4 : 0) + 1;
    // AllocateBlocks takes BlockCount and CurrentBlock as the old place and replaces both with the
    // new one, so they must be set before the call.
    BlockCount = static_cast<uint16_t>(std::min<int64_t>(block > 0 ? BlocksFor(oldBytes) : 0, 65535));
    CurrentBlock = block;
    AllocateBlocks(length);
    const int64_t prefix = BlockHeaderSize > 0 ? BlockHeaderSize : (EncryptedIII() ? 4 : 0);
    const int64_t terminator = BlockHeaderSize > 0 ? 0 : 2;
    const int64_t bytes = BlocksFor(prefix + length + terminator) * BlockSize;
    // The zero fill pads the last block. Writing whole blocks keeps the file size in step with the
    // block counts that allocation derives from it.
    std::vector<uint8_t> buf(static_cast<size_t>(bytes), 0);
    if (BlockHeaderSize > 0)
        std::memcpy(buf.data(), HeaderBuffer, static_cast<size_t>(BlockHeaderSize));
    else if (EncryptedIII())
        putLe32(buf.data(), static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(buf.data() + prefix, text, static_cast<size_t>(length));
    // Only the text is encrypted. The header or length before it stays readable, so MemoLength
    // works without the key.
    if (Encrypted) CryptBlock(WriteKey, buf.data() + prefix, buf.data() + prefix, static_cast<size_t>(length), true);
    WriteTerminator(buf.data() + prefix + length);
    WriteAt(int64_t(CurrentBlock) * BlockSize, buf.data(), bytes);
    block = CurrentBlock;
    return CurrentBlock;
}

bool ZDobjMemo::RenameMemo(const std::string& newTableName) {
    Rename(MemoFileName(newTableName, TableVersion));
    // Eight name characters at most, leaving the ninth byte as a zero terminator.
    uint8_t name[9] = {};
    std::string bare = BareFileName(newTableName).substr(0, 8);
    std::memcpy(name, bare.data(), bare.size());
    if (ReadWrite) WriteAt(8, name, 9);
    return true;
}

// Only the file is renamed here; the header is left as it was.
bool ZDobjFXMemo20::RenameMemo(const std::string& newTableName) {
    return Rename(MemoFileName(newTableName, TableVersion));
}

}  // namespace zent::dbf
