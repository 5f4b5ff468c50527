// Helpers the index file kinds share: byte order of page fields, the
// whole-file lock held while a file is rewritten, and the key type an
// evaluated key expression gives.
#pragma once

#include <cstdint>

#include "zd6_disk.h"
#include "zd6_glbl.h"
#include "zd6_tool.h"

namespace zent::dbf::idxio {

inline uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
inline void putBe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Holds the whole-file lock of an index file while it is rewritten.
class WholeFileLock {
public:
    WholeFileLock(ZDO_DiskFile* disk, const std::string& name) : Disk(disk) {
        if (!Disk->LockAll()) throw EZedirizError(zdFormat("Can not Lock file %s", {name}));
    }
    ~WholeFileLock() { Disk->Unlock(); }
    WholeFileLock(const WholeFileLock&) = delete;
    WholeFileLock& operator=(const WholeFileLock&) = delete;

private:
    ZDO_DiskFile* Disk;
};

// The key type letter of an evaluated key: 'C' text or logical, 'N' number,
// 'D' date; 0 for any other kind.
inline char KeyTypeOf(const TzdVariant& v) {
    if (v.Kind == vkText || v.Kind == vkBoolean) return 'C';
    if (v.Kind == vkFloat) return 'N';
    if (v.Kind == vkJulian) return 'D';
    return 0;
}

}  // namespace zent::dbf::idxio
