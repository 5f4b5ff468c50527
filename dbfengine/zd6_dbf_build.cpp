// Table builders: a new table file holds the header, the field descriptors,
// the terminator 0x0D and the end mark 0x1A, and no record.
#include "zd6_dbf.h"
#include "zd6_tool.h"

#include <cstring>
#include <ctime>

namespace zent::dbf {

namespace {
// Only spaces are stripped, so a tab stays, and a string of nothing but spaces comes back empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}
}  // namespace

// TableBaseName is derived from TableFileName, which works because that member is declared first
// in the class. The table is not created yet; that waits for BuildTable or the destructor.
ZDO_DBFBuild::ZDO_DBFBuild(const std::string& fileName)
    : TableFileName(ForceDefaultExt(Trim(fileName), ".DBF")), TableBaseName(BareFileName(TableFileName)) {}

ZDO_DBFBuild::~ZDO_DBFBuild() {
    try {
        // An object dropped without a call to BuildTable still leaves a table behind, even one
        // without fields. After a failed BuildTable there is no second attempt here, since Built
        // is already set.
        if (!Built) BuildTable();
    } catch (...) {
        // A destructor cannot report; a caller that needs to know calls
        // BuildTable itself.
    }
    TableFile.reset();
}

void ZDO_DBFBuild::AddField(const std::string& name, const std::string& type, int32_t length, int32_t decimals) {
    if (name.empty()) return;
    auto* block = new TzdFieldBlock;
    uint8_t* d = block->Bytes;
    // At most ten characters are kept, so byte 10 stays zero and ends the name in the zeroed
    // block.
    const std::string upper = UpperStr(name).substr(0, 10);
    std::memcpy(d, upper.data(), upper.size());
    const char t = type.empty() ? ' ' : UpperStr(type.substr(0, 1))[0];
    d[11] = static_cast<uint8_t>(t);
    switch (t) {
    case 'B':
    case 'G':
    case 'M':
        d[16] = 10;
        HasMemoField = true;
        break;
    case 'C':
        // A length of 300 is stored as 44 and 1; ZDO_dBaseFld adds it up again as 44 + 256 * 1.
        d[16] = static_cast<uint8_t>(length & 0xFF);
        d[17] = static_cast<uint8_t>((length >> 8) & 0xFF);
        break;
    case 'D': d[16] = 8; break;
    case 'L': d[16] = 1; break;
    default:
        d[16] = static_cast<uint8_t>(length);
        d[17] = static_cast<uint8_t>(decimals);
        break;
    }
    // The stored bytes are summed, not the parameters, so the record length agrees with the
    // descriptors. The sum starts at 1 for the deletion flag: a C field of 300 and a D field give
    // 1 + 300 + 8 = 309.
    BuildRecordLength += d[16] + (t == 'C' ? 256 * d[17] : 0);
    Add(block);
}

void ZDO_DBFBuild::BuildTable() {
    Built = true;
    TableFile = std::make_unique<ZDO_DiskFile>(TableFileName, false, true);
    TableFile->CreateNew();
    WriteTableHeader();
    if (HasMemoField) CreateMemoFile();
}

void ZDO_DBFBuild::WriteTableHeader() {
    std::memset(NewHeader, 0, sizeof NewHeader);
    NewHeader[0] = HasMemoField ? MemoVersion : PlainVersion;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    NewHeader[1] = static_cast<uint8_t>(tm.tm_year % 100);
    NewHeader[2] = static_cast<uint8_t>(tm.tm_mon + 1);
    NewHeader[3] = static_cast<uint8_t>(tm.tm_mday);
    const int32_t n = Count();
    // 32 bytes of header, 32 for each field and 1 for the terminator: three fields give 129. The
    // end mark is not counted, so it stands at offset 129, where the first record will begin.
    const int32_t headerLength = 32 * n + 33;
    NewHeader[8] = static_cast<uint8_t>(headerLength & 0xFF);
    NewHeader[9] = static_cast<uint8_t>((headerLength >> 8) & 0xFF);
    NewHeader[10] = static_cast<uint8_t>(BuildRecordLength & 0xFF);
    NewHeader[11] = static_cast<uint8_t>((BuildRecordLength >> 8) & 0xFF);
    std::vector<uint8_t> image(NewHeader, NewHeader + 32);
    for (TzdFieldBlock* b : Items) image.insert(image.end(), b->Bytes, b->Bytes + 32);
    image.push_back(0x0D);
    image.push_back(0x1A);
    TableFile->WriteAt(0, image.data(), static_cast<int64_t>(image.size()));
}

std::string ZDO_DBFBuild::MemoName(const std::string& ext) const {
    std::string n = TableFileName;
    size_t slash = n.find_last_of("/\\");
    size_t dot = n.find_last_of('.');
    // Only a dot after the last slash starts an extension; a dot in a directory name must stay.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.erase(dot);
    return n + ext;
}

void ZDO_DBFBuild::WriteMemoImage(const std::string& ext, const std::vector<uint8_t>& image) {
    MemoDisk = std::make_unique<ZDO_DiskFile>(MemoName(ext), false, true);
    MemoDisk->CreateNew();
    MemoDisk->WriteAt(0, image.data(), static_cast<int64_t>(image.size()));
    MemoDisk.reset();
}

void ZDO_DBFBuild::CreateMemoFile() {
    if (MemoVersion == 0x8B) {  // dBase IV memo
        std::vector<uint8_t> image(24, 0);
        image[0] = 1;
        // The name may fill bytes 8 to 17 only, because byte 18 is taken below.
        for (size_t i = 0; i < TableBaseName.size() && i < 10; ++i) image[8 + i] = static_cast<uint8_t>(TableBaseName[i]);
        image[18] = 2;
        image[19] = 1;
        image[21] = 0x02;  // block length 512
        WriteMemoImage(".DBT", image);
    } else if (MemoVersion == 0xF5) {  // FoxPro memo
        std::vector<uint8_t> image(512, 0);
        // The header takes 512 bytes, which is 8 blocks of 64, so block 8 is the first one after
        // it.
        image[3] = 8;   // next free block, big-endian
        image[7] = 64;  // block size, big-endian
        WriteMemoImage(".fpt", image);
    } else {  // dBase III memo
        std::vector<uint8_t> image(513, 0);
        image[0] = 1;
        for (size_t i = 0; i < TableBaseName.size() && 8 + i < 512; ++i)
            image[8 + i] = static_cast<uint8_t>(TableBaseName[i]);
        // The mark is the first byte of block 1, the block that byte 0 gives as the next free one.
        image[512] = 0x1A;
        WriteMemoImage(".DBT", image);
    }
}

}  // namespace zent::dbf
