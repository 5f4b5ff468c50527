// Memo files beside a table: dBase III ".dbt", dBase IV ".dbt" with its
// chain of free blocks, and FoxPro ".fpt" with big-endian numbers.
#pragma once

#include <cstdint>
#include <string>

#include "zd6_disk.h"

namespace zent::dbf {

class ZDO_dBaseDBF;

enum TzdLokProtocol : uint8_t { Default = 0, DB4Lock = 1, ClipLock = 2, FoxLock = 3 };

class ZDobjMemo : public ZDO_DiskFile {
public:
    // Opens the memo file of the table file tableFileName at once.
    ZDobjMemo(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite, const std::string& key,
              const std::string& tableFileName);

    ZDO_dBaseDBF* MemoTable;
    uint8_t TableVersion;
    int32_t CurrentBlock = 0;
    uint16_t BlockCount = 0;
    int32_t BlockSize = 512;
    uint8_t HeaderBuffer[32] = {};
    uint8_t LockProtocol = Default;
    uint32_t MemoLockOffset = 0x7FFFFFFE;
    int32_t BlockHeaderSize = 0;
    bool Encrypted = false;
    std::string ReadKey, WriteKey;

    virtual void AllocateBlocks(int64_t length);
    virtual void FreeBlocks(int32_t block);
    virtual void WriteTerminator(uint8_t* at);
    virtual int64_t ReadBlockHeader();
    virtual void SetLockProtocol(uint8_t protocol);
    virtual bool RenameMemo(const std::string& newTableName);

    int64_t MemoLength(int32_t block);
    int64_t MemoSize(int32_t block) { return MemoLength(block) - BlockHeaderSize; }
    // Reads at most `length` bytes (the buffer's capacity) of the memo at
    // block; length becomes the bytes delivered.
    void ReadMemo(void* buffer, int32_t block, int64_t& length);
    std::string ReadMemoText(int32_t block);
    int32_t WriteMemo(const void* text, int32_t& block, int64_t& length);
    void LockMemo();

    static std::string MemoFileName(const std::string& tableFileName, uint8_t version);

protected:
    bool EncryptedIII() const { return Encrypted && BlockHeaderSize == 0; }
    int64_t BlocksFor(int64_t bytes) const { return (bytes + BlockSize - 1) / BlockSize; }
    int32_t AppendBlocks(int64_t blocksNeeded, bool bigEndian);
};

class ZDobjMemo4 : public ZDobjMemo {
public:
    ZDobjMemo4(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite, const std::string& key,
               const std::string& tableFileName);
    void AllocateBlocks(int64_t length) override;
    void FreeBlocks(int32_t block) override;
    void WriteTerminator(uint8_t*) override {}
    int64_t ReadBlockHeader() override;
};

class ZDobjFXMemo20 : public ZDobjMemo {
public:
    ZDobjFXMemo20(ZDO_dBaseDBF* table, uint8_t tableVersion, bool shared, bool readWrite, const std::string& key,
                  const std::string& tableFileName);
    void AllocateBlocks(int64_t length) override;
    void WriteTerminator(uint8_t*) override {}
    int64_t ReadBlockHeader() override;
    bool RenameMemo(const std::string& newTableName) override;
};

}  // namespace zent::dbf
