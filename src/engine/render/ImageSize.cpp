#include "engine/render/ImageSize.h"

#include <algorithm>

#include "engine/core/FileLoader.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t Big16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Big32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t Little16(const uint8_t* p) { return (uint32_t(p[1]) << 8) | p[0]; }
uint32_t Little32(const uint8_t* p) { return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]; }

bool IsPng(const Bytes& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}
bool IsJpeg(const Bytes& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
bool IsGif(const Bytes& b) {
    return b.size() >= 6 && std::equal(b.begin(), b.begin() + 3, "GIF") &&
           (std::equal(b.begin() + 3, b.begin() + 6, "87a") || std::equal(b.begin() + 3, b.begin() + 6, "89a"));
}
bool IsBmp(const Bytes& b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }

// The PNG decoder insists on the header chunk coming first.
std::optional<ImageSize> Png(const Bytes& b) {
    if (b.size() < 24 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
    return ImageSize{Big32(&b[16]), Big32(&b[20])};
}

// Markers as the JPEG decoder finds them: bytes other than 0xFF between
// segments are skipped, fill bytes (0xFF 0xFF) are one, and 0xFF 0x00 is
// no marker. Start of image, the restart markers and TEM carry no length;
// every other marker before the frame header says its own length. The
// first frame header holds the size; a scan or the end before it means
// there is no picture.
std::optional<ImageSize> Jpeg(const Bytes& b) {
    const size_t n = b.size();
    size_t i = 2;
    for (;;) {
        while (i < n && b[i] != 0xFF) ++i;
        while (i < n && b[i] == 0xFF) ++i;
        if (i >= n) return std::nullopt;
        const uint8_t m = b[i++];
        if (m == 0x00) continue;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;
        if (m == 0xD9 || m == 0xDA) return std::nullopt;
        if (i + 2 > n) return std::nullopt;
        const size_t len = Big16(&b[i]);
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (i + 7 > n) return std::nullopt;
            return ImageSize{Big16(&b[i + 5]), Big16(&b[i + 3])};
        }
        // A length below its own two bytes: the decoder would not know
        // where the segment ends either.
        if (len < 2) return std::nullopt;
        i += len;
    }
}

// The larger of two sizes as a reason to refuse: one above the limit
// first, then the one with more pixels.
const ImageSize& Worse(const ImageSize& a, const ImageSize& b) {
    const bool aOk = WithinImageLimit(a), bOk = WithinImageLimit(b);
    if (aOk != bOk) return aOk ? b : a;
    return b.width * b.height > a.width * a.height ? b : a;
}

// A GIF as its decoder walks it: after the screen descriptor (and its
// colour table), a ';' ends the file, a '!' starts an extension (a label,
// then sub-blocks up to an empty one) and a ',' an image; any other byte
// is skipped. An image is its descriptor (position, size, flags), its own
// colour table if flagged, then its LZW code size and data sub-blocks.
// The decoder allocates a frame right after reading that code size, unless
// the code size is impossible or the frame is empty: it then carries on
// reading from there, through what would be the frame's data, so this walk
// does too. Otherwise it follows the sub-blocks to the next frame (the
// picture shows the first, an animation every one: each counts).
std::optional<ImageSize> Gif(const Bytes& b) {
    if (b.size() < 13) return std::nullopt;
    ImageSize worst{Little16(&b[6]), Little16(&b[8])};
    const size_t n = b.size();
    auto skipTable = [](uint8_t flags) { return (flags & 0x80) ? size_t(3) << ((flags & 0x07) + 1) : size_t(0); };
    auto skipBlocks = [&](size_t i) {
        while (i < n && b[i] != 0) i += 1 + size_t(b[i]);
        return std::min(n, i + 1);
    };
    size_t i = 13 + skipTable(b[10]);
    while (i < n) {
        const uint8_t c = b[i++];
        if (c == ';') break;
        if (c == '!') {
            if (i < n) i = skipBlocks(i + 1);
            continue;
        }
        if (c != ',') continue;
        if (i + 9 > n) break;
        const ImageSize frame{Little16(&b[i + 4]), Little16(&b[i + 6])};
        i += 9 + skipTable(b[i + 8]);
        if (i >= n) break;
        const uint8_t codeSize = b[i++];
        if (codeSize > 12) continue;
        worst = Worse(worst, frame);
        if (frame.width == 0 || frame.height == 0) continue;
        i = skipBlocks(i);
    }
    return worst;
}

// The Windows header gives 32-bit sizes (the height negative for rows
// top-down); the older OS/2 one, 12 bytes long, 16-bit ones.
std::optional<ImageSize> Bmp(const Bytes& b) {
    if (b.size() < 18) return std::nullopt;
    if (Little32(&b[14]) == 12) {
        if (b.size() < 22) return std::nullopt;
        return ImageSize{Little16(&b[18]), Little16(&b[20])};
    }
    if (b.size() < 26) return std::nullopt;
    const int64_t h = static_cast<int32_t>(Little32(&b[22]));
    return ImageSize{static_cast<int32_t>(Little32(&b[18])), h < 0 ? -h : h};
}

}  // namespace

ImageFormat FormatOf(const std::vector<uint8_t>& bytes) {
    if (IsPng(bytes)) return ImageFormat::Png;
    if (IsJpeg(bytes)) return ImageFormat::Jpeg;
    if (IsGif(bytes)) return ImageFormat::Gif;
    if (IsBmp(bytes)) return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

std::optional<ImageSize> ReadImageSize(const std::vector<uint8_t>& bytes) {
    switch (FormatOf(bytes)) {
    case ImageFormat::Png: return Png(bytes);
    case ImageFormat::Jpeg: return Jpeg(bytes);
    case ImageFormat::Gif: return Gif(bytes);
    case ImageFormat::Bmp: return Bmp(bytes);
    case ImageFormat::Unknown: break;
    }
    return std::nullopt;
}

bool WithinImageLimit(const ImageSize& s) {
    return s.width > 0 && s.height > 0 && s.width <= kMaxImageSide && s.height <= kMaxImageSide &&
           s.width * s.height <= kMaxImagePixels;
}

bool MayDecode(const std::vector<uint8_t>& bytes) {
    const ImageFormat f = FormatOf(bytes);
    if (f != ImageFormat::Png && f != ImageFormat::Jpeg) return false;
    auto size = ReadImageSize(bytes);
    return size && WithinImageLimit(*size);
}

bool LooksWholePngOrJpeg(const std::vector<uint8_t>& bytes) {
    static const uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    const size_t n = bytes.size();
    const ImageFormat f = FormatOf(bytes);
    const bool png = f == ImageFormat::Png && n >= 24 + 12 && std::equal(iend, iend + 12, bytes.end() - 12);
    const bool jpeg = f == ImageFormat::Jpeg && bytes[n - 2] == 0xFF && bytes[n - 1] == 0xD9;
    return (png || jpeg) && MayDecode(bytes);
}

std::string ImageSizeProblem(const std::vector<uint8_t>& bytes, const std::string& source) {
    const std::string name = source.empty() ? "a picture" : "picture '" + source + "'";
    auto size = ReadImageSize(bytes);
    if (!size) return {};  // not a picture we know: the decoder refuses it
    if (size->width <= 0 || size->height <= 0) return "Refused " + name + ": its header gives no size";
    if (!WithinImageLimit(*size))
        return "Refused " + name + ": it claims " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels, above the limit of " + std::to_string(kMaxImageSide) + " pixels a side and " +
               std::to_string(kMaxImagePixels / (1024 * 1024)) + " Mpx";
    const ImageFormat f = FormatOf(bytes);
    if (f == ImageFormat::Gif || f == ImageFormat::Bmp)
        return "Refused " + name + ": it is a " + (f == ImageFormat::Gif ? "GIF" : "BMP") +
               " file; pictures are read from PNG and JPEG files";
    return {};
}

// One read of the whole file: a byte-by-byte copy costs more than the
// header look that replaces the decoding at load. Only a regular file is
// read (a pipe would block, a device never end).
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& file) {
    FileResult r = FileLoader::ReadRegularFile(file, FileLoader::kNoSizeLimit, file);
    if (!r.ok) return std::nullopt;
    return std::vector<uint8_t>(r.data.begin(), r.data.end());
}

}  // namespace engine
