/*
 * Reads picture sizes straight from PNG and JPEG headers and writes both formats byte by byte
 * without an image library. Decode tries the two header readers in turn and leaves rgba empty.
 * EncodePNG flips the bottom-up rows, wraps them in stored deflate blocks and frames the result
 * with Chunk. EncodeJPG writes its tables first, then cuts the picture into 8x8 blocks that
 * EncodeBlock transforms, quantizes and passes to one shared BitWriter. The tables written to the
 * file and those used for encoding must agree, or the picture decodes wrongly.
 */
#include "engine/render/BuiltinImageCodec.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/ImageSize.h"

namespace engine {
namespace {

uint32_t BigEndian32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

bool PngSize(const std::vector<uint8_t>& b, DecodedImage& out) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of type and 4 for
    // each side.
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return false;
    if (!std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return false;
    out.width = static_cast<int>(BigEndian32(&b[16]));
    out.height = static_cast<int>(BigEndian32(&b[20]));
    // A side of 2^31 or more turns negative in the cast and fails the first tests.
    return out.width > 0 && out.height > 0 && out.width < (1 << 16) && out.height < (1 << 16);
}

bool JpegSize(const std::vector<uint8_t>& b, DecodedImage& out) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t i = 2;
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF) return false;
        uint8_t m = b[i + 1];
        if (m == 0xFF) { ++i; continue; }
        size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
        // C4, C8 and CC lie among the frame header codes but mark other segments, so they are
        // stepped over.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            out.height = (b[i + 5] << 8) | b[i + 6];
            out.width = (b[i + 7] << 8) | b[i + 8];
            return out.width > 0 && out.height > 0;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next one at 20.
        if (len < 2) return false;
        i += 2 + len;
    }
    return false;
}

// ---- PNG (stored deflate blocks) ----
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on the way in and out lets a call continue an earlier one when given its result as
    // crc.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
    Put32(o, static_cast<uint32_t>(data.size()));
    size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), data.begin(), data.end());
    // The checksum covers type and data but not the length.
    Put32(o, Crc32(&o[start], o.size() - start));
}

// ---- JPEG ----
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
// Both base tables are stored row by row, not in zigzag order, and apply unscaled at quality 50.
const int kLumaQ[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int kChromaQ[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                          24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                          99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                          99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Packs codes into bytes, highest bit first. It appends to the caller's vector, so nothing else
// may write there between the first Put and Finish.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& o) : _o(o) {}
    void Put(uint32_t bits, int n) {
        for (int i = n - 1; i >= 0; --i) {
            _acc = static_cast<uint8_t>((_acc << 1) | ((bits >> i) & 1));
            if (++_n == 8) Flush();
        }
    }
    void Finish() {
        while (_n != 0) Put(1, 1);  // pad with ones
    }
private:
    void Flush() {
        _o.push_back(_acc);
        if (_acc == 0xFF) _o.push_back(0);  // byte stuffing
        _acc = 0;
        _n = 0;
    }
    std::vector<uint8_t>& _o;
    uint8_t _acc = 0;
    int _n = 0;
};

// Fixed-length codes: DC categories 0..11 as 4-bit codes, AC symbols (EOB,
// ZRL, run/size pairs) as 8-bit codes. Valid and simple; a bit larger.
struct Huffman {
    std::vector<uint8_t> symbols;
    int length;
    // Indexed by symbol, not by position in symbols. Symbols outside the list keep 0 and must not
    // be written.
    std::array<uint16_t, 256> code{};
};

Huffman MakeDc() {
    Huffman h;
    h.length = 4;
    for (int s = 0; s < 12; ++s) h.symbols.push_back(static_cast<uint8_t>(s));
    // A decoder rebuilds equal-length codes by counting up through the symbols in file order, so a
    // code has to equal its symbol's position.
    for (size_t i = 0; i < h.symbols.size(); ++i) h.code[h.symbols[i]] = static_cast<uint16_t>(i);
    return h;
}

Huffman MakeAc() {
    Huffman h;
    h.length = 8;
    h.symbols.push_back(0x00);
    h.symbols.push_back(0xF0);
    // Gives 162 symbols in all: 0x00 has code 0, 0xF0 code 1, 0x01 code 2 and 0x11 code 12.
    for (int r = 0; r < 16; ++r)
        for (int s = 1; s <= 10; ++s) h.symbols.push_back(static_cast<uint8_t>((r << 4) | s));
    for (size_t i = 0; i < h.symbols.size(); ++i) h.code[h.symbols[i]] = static_cast<uint16_t>(i);
    return h;
}

void WriteDht(std::vector<uint8_t>& o, int cls, int id, const Huffman& h) {
    // Two bytes for the length itself, one for class and id, sixteen counts, then the symbols: 31
    // for the DC table, 181 for the AC table.
    size_t len = 2 + 1 + 16 + h.symbols.size();
    o.insert(o.end(), {0xFF, 0xC4, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)});
    o.push_back(static_cast<uint8_t>((cls << 4) | id));
    for (int l = 1; l <= 16; ++l) o.push_back(l == h.length ? static_cast<uint8_t>(h.symbols.size()) : 0);
    o.insert(o.end(), h.symbols.begin(), h.symbols.end());
}

// Bits needed for the magnitude: 0 gives 0, while 5 and -5 both give 3.
int Category(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) { ++n; v >>= 1; }
    return n;
}

// A negative value gets a top bit of 0, which tells a decoder the sign. With n = 3, 5 is written
// as 101 and -5 as -5 + 8 - 1 = 2, or 010.
uint32_t ValueBits(int v, int n) { return v >= 0 ? static_cast<uint32_t>(v) : static_cast<uint32_t>(v + (1 << n) - 1); }

void EncodeBlock(BitWriter& bw, const float in[64], const int q[64], int& prevDc, const Huffman& dc, const Huffman& ac) {
    static float cosTable[8][8];
    static bool init = false;
    if (!init) {
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) cosTable[x][u] = std::cos((2 * x + 1) * u * 3.14159265358979f / 16);
        init = true;
    }
    // The cosine transform runs over the rows into tmp, then over the columns into coef. A flat
    // block of value c ends with about 8c in coef[0] and about 0 elsewhere.
    float tmp[64], coef[64];
    for (int y = 0; y < 8; ++y)
        for (int u = 0; u < 8; ++u) {
            float s = 0;
            for (int x = 0; x < 8; ++x) s += in[y * 8 + x] * cosTable[x][u];
            tmp[y * 8 + u] = s * (u == 0 ? 0.70710678f : 1.0f) * 0.5f;
        }
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            float s = 0;
            for (int y = 0; y < 8; ++y) s += tmp[y * 8 + u] * cosTable[y][v];
            coef[v * 8 + u] = s * (v == 0 ? 0.70710678f : 1.0f) * 0.5f;
        }
    int zz[64];
    for (int i = 0; i < 64; ++i) zz[i] = static_cast<int>(std::lround(coef[kZigzag[i]] / q[kZigzag[i]]));
    // Only the change from the previous block of the same component is stored. A black first block
    // at quality 50 has -1024 / 16 = -64, so category 7 goes out as 0111, followed by 63 in seven
    // bits.
    int diff = zz[0] - prevDc;
    prevDc = zz[0];
    int n = Category(diff);
    bw.Put(dc.code[n], dc.length);
    if (n) bw.Put(ValueBits(diff, n), n);
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        if (zz[i] == 0) { ++run; continue; }
        // A symbol has room for a run of 15, so 0xF0 stands for 16 zeros: a run of 20 writes one
        // and leaves 4.
        while (run > 15) {
            bw.Put(ac.code[0xF0], ac.length);
            run -= 16;
        }
        // The AC table stops at size 10, so size and value are capped together; 1023 is the
        // largest value of ten bits.
        int c = std::min(Category(zz[i]), 10);
        int v = std::clamp(zz[i], -1023, 1023);
        bw.Put(ac.code[(run << 4) | c], ac.length);
        bw.Put(ValueBits(v, c), c);
        run = 0;
    }
    // Trailing zeros shrink to one end-of-block symbol. When the last coefficient is nonzero the
    // block is already full and none is written.
    if (run > 0) bw.Put(ac.code[0x00], ac.length);
}

}  // namespace

bool BuiltinImageCodec::Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) {
    out = {};
    if (!MayDecode(bytes)) return false;
    return PngSize(bytes, out) || JpegSize(bytes, out);
}

std::vector<uint8_t> BuiltinImageCodec::EncodePNG(int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return {};
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(w * 4 + 1) * h);
    for (int y = h - 1; y >= 0; --y) {  // file rows go top-down
        // The filter type of the row; 0 means its pixels follow unchanged.
        raw.push_back(0);
        auto row = rgba.begin() + static_cast<size_t>(y) * w * 4;
        raw.insert(raw.end(), row, row + static_cast<size_t>(w) * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        // A stored block gives its length in 16 bits, low byte first, then the complement. 70000
        // bytes become blocks of 65535 and 4465, the second marked as last.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    // Adler-32 over the raw rows, without the block headers. Unlike the block lengths it is
    // written high byte first.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    std::vector<uint8_t> o = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(o, "IHDR", ihdr);
    Chunk(o, "IDAT", z);
    Chunk(o, "IEND", {});
    return o;
}

std::vector<uint8_t> BuiltinImageCodec::EncodeJPG(int w, int h, const std::vector<uint8_t>& rgba, int quality) {
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || rgba.size() < static_cast<size_t>(w) * h * 4) return {};
    quality = std::clamp(quality, 1, 100);
    // Quality 25 gives 200 percent of the base steps, 75 gives 50. At 100 the scale is 0 and the
    // lower clamp makes every step 1, which also avoids a division by zero in EncodeBlock.
    int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    int qy[64], qc[64];
    for (int i = 0; i < 64; ++i) {
        qy[i] = std::clamp((kLumaQ[i] * scale + 50) / 100, 1, 255);
        qc[i] = std::clamp((kChromaQ[i] * scale + 50) / 100, 1, 255);
    }
    std::vector<uint8_t> o = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    for (int t = 0; t < 2; ++t) {
        o.insert(o.end(), {0xFF, 0xDB, 0, 67, static_cast<uint8_t>(t)});
        // The file wants zigzag order, while qy and qc stay row by row for EncodeBlock.
        for (int i = 0; i < 64; ++i) o.push_back(static_cast<uint8_t>((t ? qc : qy)[kZigzag[i]]));
    }
    o.insert(o.end(), {0xFF, 0xC0, 0, 17, 8, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                       static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    Huffman dc = MakeDc(), ac = MakeAc();
    WriteDht(o, 0, 0, dc);
    WriteDht(o, 1, 0, ac);
    // All three components name Huffman tables 0, matching the EncodeBlock calls below, which
    // share dc and ac.
    o.insert(o.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
    BitWriter bw(o);
    int prev[3] = {0, 0, 0};
    float blk[3][64];
    for (int by = 0; by < h; by += 8)
        for (int bx = 0; bx < w; bx += 8) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    // Past the right or bottom edge the last column or row is repeated: with w =
                    // 10 the second block reads column 9 from x = 1 on.
                    int px = std::min(bx + x, w - 1);
                    int py = h - 1 - std::min(by + y, h - 1);  // pixels are stored bottom-up
                    const uint8_t* p = &rgba[(static_cast<size_t>(py) * w + px) * 4];
                    float r = p[0], g = p[1], b = p[2];
                    // Only luma is shifted by 128; the two colour differences are already centred
                    // on 0.
                    blk[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128;
                    blk[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
                    blk[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
                }
            EncodeBlock(bw, blk[0], qy, prev[0], dc, ac);
            EncodeBlock(bw, blk[1], qc, prev[1], dc, ac);
            EncodeBlock(bw, blk[2], qc, prev[2], dc, ac);
        }
    bw.Finish();
    o.insert(o.end(), {0xFF, 0xD9});
    return o;
}

}  // namespace engine
