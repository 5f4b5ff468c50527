/*
 * Turns WAV bytes into samples and samples into WAV bytes. Reading loads the whole file and walks
 * its chunks in memory: the format chunk has to come before the data chunk, and the first data
 * chunk ends the walk. Writing builds the complete file in memory, puts it beside the target and
 * renames it. Errors travel as text, and parseWav clears its result first and fills it after the
 * last check, so a file it refuses leaves no samples behind.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zent {
namespace {

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// 1 GiB; readWav refuses a larger file before it allocates the buffer.
constexpr std::size_t kMaxBytes = std::size_t(1) << 30;
constexpr int kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
// No sound is kept at fewer samples a second; a rate below this is a damaged
// header, and playing it would stretch every sample into thousands.
constexpr int kMinRate = 1000;

// Integer samples are divided by half their range, so the lowest value gives exactly -1: in 8 bits
// 0 gives -1, 128 gives 0 and 255 gives 0.992. The default branch means 32 bits, since parseWav
// lets no other width through.
float sampleAt(const unsigned char* p, int bits, bool isFloat) {
    switch (bits) {
    case 8: return (int(p[0]) - 128) / 128.f;
    case 16: return static_cast<std::int16_t>(le16(p)) / 32768.f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Extends the sign by hand: 0xC00000 is 12582912, less 16777216 is -4194304, which gives
        // -0.5.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<float>(v / 8388608.0);
    }
    default: {
        const std::uint32_t u = le32(p);
        if (isFloat) {
            float f;
            std::memcpy(&f, &u, 4);
            // A NaN compares false with both bounds, so clamping alone would not get rid of it; it
            // becomes silence, as infinities do.
            return std::isfinite(f) ? std::clamp(f, -1.f, 1.f) : 0.f;
        }
        return static_cast<float>(static_cast<std::int32_t>(u) / 2147483648.0);
    }
    }
}

struct Writer {
    std::vector<unsigned char> b;
    void tag(const char* t) { b.insert(b.end(), t, t + 4); }
    void u32(std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); }
    void u16(std::uint16_t v) { b.push_back(static_cast<unsigned char>(v)); b.push_back(static_cast<unsigned char>(v >> 8)); }
};

std::string writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::string tmp = path + ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return "cannot create " + path;
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream buffers, so a full disk may show only after the flush, and it must be known
        // before the old file is replaced.
        f.flush();
        if (!f) {
            f.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return "cannot write " + path;
        }
    }
    std::error_code ec;
    // The stream's scope has ended, so the file is closed by now. Until this rename the target is
    // untouched, and a failed write leaves an old file as it was.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return "cannot write " + path;
    }
    return {};
}

}  // namespace

std::string parseWav(const std::vector<unsigned char>& b, WavData& out) {
    out = WavData{};
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    std::size_t pos = 12;
    int channels = 0, bits = 0, format = 0, rate = 0, align = 0;
    std::uint32_t byteRate = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        const std::uint32_t len = le32(&b[pos + 4]);
        const std::size_t body = pos + 8;
        // Compared by subtraction because body + len could wrap where size_t has 32 bits; the loop
        // condition guarantees that body is not past the end.
        if (len > b.size() - body) return "the file is cut short";
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (len < 16) return "format chunk too short";
            format = le16(&b[body]);
            channels = le16(&b[body + 2]);
            // Capped so that a huge rate stays positive as an int and is refused by the range
            // check in the data branch.
            rate = static_cast<int>(std::min<std::uint32_t>(le32(&b[body + 4]), 0x7FFFFFFF));
            byteRate = le32(&b[body + 8]);
            align = le16(&b[body + 12]);
            bits = le16(&b[body + 14]);
            // The extensible form carries the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk.
            if (format == kExtensible && len >= 40) format = le16(&b[body + 24]);
            haveFmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (!haveFmt) return "data before format";
            const bool isFloat = format == kFloat;
            if (format != kPcm && !(isFloat && bits == 32)) return "not PCM audio";
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "unsupported sample width";
            if (channels < 1 || channels > 16) return "unsupported channel count";
            if (rate < kMinRate || rate > 384000) return "unsupported sample rate";
            if (byteRate == 0) return "byte rate of 0";
            // The frame size must match exactly, 4 for 16-bit stereo, so sampleAt stays within its
            // frame and the division below never meets 0.
            if (align != channels * (bits / 8)) return "block alignment does not match the format";
            const std::size_t frame = std::size_t(align);
            // An incomplete last frame is dropped: 10 bytes in frames of 4 give 2 frames.
            const std::size_t frames = len / frame;
            if (frames == 0) return "no audio data";
            out.sampleRate = rate;
            out.channels = channels;
            out.bits = bits;
            out.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) out.samples[i] = sampleAt(&b[body + i * frame], bits, isFloat);
            return {};
        }
        // Chunks start at even offsets, so one of 13 bytes is followed by a pad byte that its
        // length does not count.
        pos = body + len + (len & 1);
    }
    return "no audio data";
}

std::string readWav(const std::string& path, WavData& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "cannot open " + path;
    f.seekg(0, std::ios::end);
    const auto end = f.tellg();
    // tellg gives -1 on failure, which has to be caught before the cast to an unsigned size.
    if (end < 0) return "cannot read " + path;
    const auto size = static_cast<std::size_t>(end);
    if (size > kMaxBytes) return "file too large";
    f.seekg(0);
    std::vector<unsigned char> bytes(size);
    f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (!f) return "cannot read " + path;
    return parseWav(bytes, out);
}

std::string writeWav(const std::string& path, const std::vector<float>& s, int rate) {
    Writer w;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    // 36 is the 44-byte header without the RIFF tag and the length field itself.
    w.tag("RIFF"); w.u32(36 + dataBytes); w.tag("WAVE"); w.tag("fmt ");
    w.u32(16); w.u16(1); w.u16(1); w.u32(static_cast<std::uint32_t>(rate)); w.u32(static_cast<std::uint32_t>(rate) * 2);
    w.u16(2); w.u16(16);
    w.tag("data"); w.u32(dataBytes);
    // Scaling by 32767 and not 32768 keeps a sample of 1 inside 16 bits; -1 becomes -32767.
    for (float v : s) w.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f))));
    return writeBytes(path, w.b);
}

std::vector<unsigned char> wavBytesU8(const std::vector<std::uint8_t>& s, int rate) {
    Writer w;
    const auto n = static_cast<std::uint32_t>(s.size());
    // 38 is what lies between the length field and the samples: 4 for the WAVE tag, 8 + 18 for the
    // format chunk and 8 for the data header.
    w.tag("RIFF"); w.u32(n + 38); w.tag("WAVE"); w.tag("fmt ");
    w.u32(18); w.u16(1); w.u16(1); w.u32(static_cast<std::uint32_t>(rate)); w.u32(static_cast<std::uint32_t>(rate));
    w.u16(1); w.u16(8); w.u16(0);
    w.tag("data"); w.u32(n);
    w.b.insert(w.b.end(), s.begin(), s.end());
    return w.b;
}

std::string writeWavU8(const std::string& path, const std::vector<float>& s, int rate) {
    std::vector<std::uint8_t> bytes(s.size());
    // Silence lies at 128 and the scale is 127, so -1 gives 1 and 1 gives 255; 0.5 gives 63.5,
    // rounded to 64 and stored as 192.
    for (std::size_t i = 0; i < s.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::clamp(std::lround(std::clamp(s[i], -1.f, 1.f) * 127.f) + 128L, 0L, 255L));
    return writeBytes(path, wavBytesU8(bytes, rate));
}

}  // namespace zent
